#pragma once
#include "IHtmlEngineHost.h"

#include <string>

// The engine's own texts: the program's (CHtmlView::GetEngineHost), in the
// user's language, else the engine's in both of the program's languages.
class CNetsurfNotices
{
public:
    // In the system's code page, for the views' painting and events.
    static std::string Text(HTML_NOTICE which);
    // The core's messages for its own pages ("key:text" lines, UTF-8) as
    // they stand now. A host's text that would not fit the core's lines, or
    // a page text with other conversions than its one %s, is left for the
    // engine's own.
    static std::string CoreMessages();
};
