#pragma once
#include "IHtmlEngineHost.h"

#include <string>

class CLanguageManager;
class CLogFile;

// The program's side of the HTML views' built-in engine: the engine's
// notices and its page for a page that cannot be shown in the language the
// user chose (the language files' string ids 61765 to 61776, 61962, 61977,
// 62020, 62030 and 62031), and the engine's faults written to the program's log.
class CProgramHtmlHost : public IHtmlEngineHost
{
public:
    CProgramHtmlHost(const CLanguageManager& languages, CLogFile& log);

    std::string NoticeText(HTML_NOTICE which) const override;
    void Log(const char* line) override;

    // The string id of a notice's text (0: none).
    static unsigned TextId(HTML_NOTICE which);

private:
    const CLanguageManager& m_languages;
    CLogFile& m_log;
};
