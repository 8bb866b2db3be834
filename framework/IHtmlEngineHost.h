#pragma once
#include <string>

// The texts the HTML views' built-in engine shows of its own: its notices
// and the page it shows for a page that cannot be shown.
enum HTML_NOTICE {
    HTML_NOTICE_STOPPED_TITLE, // a view's title once the engine stopped
    HTML_NOTICE_STOPPED_TEXT,  // what the view says then (the fault follows)
    HTML_NOTICE_NESTING_CUT,   // the band under a page nested too deep
    HTML_NOTICE_FIELD_CUT,     // ... under a page whose text field was cut
    HTML_NOTICE_ELEMENTS_CUT,  // ... under a page of too many elements
    HTML_NOTICE_STYLE_CUT,     // ... under a page whose element's style was cut
    HTML_NOTICE_SHEET_CUT,     // ... under a page whose style sheet's rules were cut
    HTML_NOTICE_TEXT_CUT,      // ... under a page whose text, or a run of it, was cut
    HTML_NOTICE_ERROR_TITLE,   // a page that cannot be shown: its title
    HTML_NOTICE_ERROR_TEXT,    // ... what it says: one %s, the server's name
    HTML_NOTICE_ERROR_BACK,    // ... its button back
    HTML_NOTICE_ERROR_RETRY,   // ... its button to try again
    HTML_NOTICE_UNFINISHED,    // the page did not finish loading
    HTML_NOTICE_REDIRECT_LOOP, // the page redirects to itself too often
    HTML_NOTICE_UNREADABLE,    // the page could not be read
    HTML_NOTICE_NO_MEMORY,     // not enough memory for the page
    HTML_NOTICE_TIMEOUT,       // the server did not answer in time
    HTML_NOTICE_COUNT
};

// What the program hands the HTML views' built-in engine
// (CHtmlView::SetEngineHost): those texts in the user's current language,
// and the log the engine's faults are written to. Without a host the
// engine shows its texts in both of the program's languages at once and
// writes its faults to the debugger's output.
class IHtmlEngineHost
{
public:
    virtual ~IHtmlEngineHost() {}
    // The text in the system's code page; empty: the engine's own text in
    // both languages. Asked whenever the text is shown (the language may
    // change meanwhile).
    virtual std::string NoticeText(HTML_NOTICE which) const = 0;
    // One line (without newline) into the program's log.
    virtual void Log(const char* line) = 0;
};
