#include "CProgramHtmlHost.h"

#include "CLanguageManager.h"
#include "CLogFile.h"

namespace {
const unsigned FIRST_TEXT = 61765;
} // namespace

CProgramHtmlHost::CProgramHtmlHost(const CLanguageManager& languages, CLogFile& log)
    : m_languages(languages), m_log(log)
{}

unsigned CProgramHtmlHost::TextId(HTML_NOTICE which) { return FIRST_TEXT + which; }

std::string CProgramHtmlHost::NoticeText(HTML_NOTICE which) const
{
    if (which < 0 || which >= HTML_NOTICE_COUNT)
        return std::string();
    std::string text;
    // the page's text is a format: the file's text only with the program's conversions
    if (which == HTML_NOTICE_ERROR_TEXT)
        m_languages.LoadFormatStringTo(TextId(which), text);
    else
        m_languages.LoadStringTo(TextId(which), text);
    return text;
}

void CProgramHtmlHost::Log(const char* line) { m_log.Write(0, "%s\n", line ? line : ""); }
