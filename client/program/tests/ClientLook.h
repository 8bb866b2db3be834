#pragma once
// How an installed client's windows look to the person in front of them,
// read from outside its process: the picture on the screen, the windows it
// shows that nobody painted, every text it shows measured against the room
// its control gives it, the texts that belong to another language, and the
// windows that lie partly off the monitor.
#include <winsock2.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "HalvernProcess.h"

namespace windowkit {

// A window's pixels as the screen shows them (0x00RRGGBB, rows from the
// top), with its rectangle on the screen.
struct PICTURE
{
    RECT where = {0, 0, 0, 0};
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

// Every paint the client has pending is done first (nothing is made to
// paint again that was not already waiting to), then the window's
// rectangle is read off the screen with its top-level window kept on top.
PICTURE ScreenPicture(HWND wnd);
// The picture as a 24-bit BMP file; false when it could not be written.
bool SavePicture(const PICTURE& picture, const std::string& path);

// The visible windows under top (top itself included) that show nothing but
// white where none of their own visible children lie, one a line: windows
// that were never painted. Windows whose own face is white are not judged:
// those of the kinds that are white (lists, edits, pages, empty labels) and
// the windows in whiteFaced (their children are).
std::vector<std::string> UnpaintedWindows(HWND top, const PICTURE& picture,
                                          const std::set<HWND>& whiteFaced = {});

// One text a window shows, the room it needs in its control's font (with
// the control's own margins) and the room the control gives it.
struct SHOWN_TEXT
{
    HWND wnd = nullptr;
    std::string where; // class, id and the top-level window's title
    std::string text;
    int needed = 0;
    int room = 0;
    // The visible sibling that lies over the text, if any.
    std::string coveredBy;
};

// The texts of the visible windows under top (top's title included): the
// texts of buttons, labels, group boxes and check boxes, the selected item
// of a drop-down list, and the items of tab strips, list headers and tool
// bars.
std::vector<SHOWN_TEXT> ShownTexts(HWND top);

// The texts whose control cuts them, one a line; empty when none is cut.
std::string CutTexts(const std::vector<SHOWN_TEXT>& texts);

// The texts of a language file's sections (every value).
std::set<std::string> LanguageFileTexts(const std::string& path);

// The shown texts that belong to the other language, one a line: in
// English any double-byte character; in Chinese any text of the English
// file (not also one of the Chinese file), whole or inside a longer text.
// Texts that hold one of userTexts (user data: names, chat, titles of
// votes) or a language's own name are not judged.
std::string OtherLanguageTexts(const std::vector<SHOWN_TEXT>& texts, bool english,
                               const std::set<std::string>& englishTexts,
                               const std::set<std::string>& chineseTexts,
                               const std::vector<std::string>& userTexts);

// Whether text drawn in face at the given pixel height comes out pixel for
// pixel as the same text drawn in the reference face: the face is mapped to
// that font.
bool DrawnAs(const std::string& face, const std::string& reference, const std::string& text,
             int height);

// The client's visible top-level windows that do not lie wholly on the
// monitor, one a line.
std::string OffScreenWindows(const HalvernProcess& client);

} // namespace windowkit
