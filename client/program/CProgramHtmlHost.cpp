#include "CProgramHtmlHost.h"

#include "CLanguageManager.h"
#include "CLogFile.h"
#include "TextIds.h"

namespace {
// Each notice's text in the language files.
const struct
{
    HTML_NOTICE notice;
    unsigned id;
} TEXTS[] = {
    {HTML_NOTICE_STOPPED_TITLE, 61765},
    {HTML_NOTICE_STOPPED_TEXT, 61766},
    {HTML_NOTICE_NESTING_CUT, 61767},
    {HTML_NOTICE_FIELD_CUT, TEXT_HTML_FIELD_CUT},
    {HTML_NOTICE_ELEMENTS_CUT, TEXT_HTML_ELEMENTS_CUT},
    {HTML_NOTICE_STYLE_CUT, TEXT_HTML_STYLE_CUT},
    {HTML_NOTICE_SHEET_CUT, TEXT_HTML_SHEET_CUT},
    {HTML_NOTICE_TEXT_CUT, TEXT_HTML_TEXT_CUT},
    {HTML_NOTICE_ERROR_TITLE, 61768},
    {HTML_NOTICE_ERROR_TEXT, 61769},
    {HTML_NOTICE_ERROR_BACK, 61770},
    {HTML_NOTICE_ERROR_RETRY, 61771},
    {HTML_NOTICE_UNFINISHED, 61772},
    {HTML_NOTICE_REDIRECT_LOOP, 61773},
    {HTML_NOTICE_UNREADABLE, 61774},
    {HTML_NOTICE_NO_MEMORY, 61775},
    {HTML_NOTICE_TIMEOUT, 61776},
};
static_assert(sizeof(TEXTS) / sizeof(TEXTS[0]) == HTML_NOTICE_COUNT,
              "every notice of the engine has its text in the language files");
} // namespace

CProgramHtmlHost::CProgramHtmlHost(const CLanguageManager& languages, CLogFile& log)
    : m_languages(languages), m_log(log)
{}

unsigned CProgramHtmlHost::TextId(HTML_NOTICE which)
{
    for (const auto& text : TEXTS)
        if (text.notice == which)
            return text.id;
    return 0;
}

std::string CProgramHtmlHost::NoticeText(HTML_NOTICE which) const
{
    const unsigned id = TextId(which);
    if (!id) {
        m_log.Write(0, "HTML engine: notice %d has no text in the language files\n", (int)which);
        return std::string();
    }
    std::string text;
    // the page's text is a format: the file's text only with the program's conversions
    if (which == HTML_NOTICE_ERROR_TEXT)
        m_languages.LoadFormatStringTo(id, text);
    else
        m_languages.LoadStringTo(id, text);
    return text;
}

void CProgramHtmlHost::Log(const char* line) { m_log.Write(0, "%s\n", line ? line : ""); }
