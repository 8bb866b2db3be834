#pragma once
#include <windows.h>

#include <string>

class CWindowPicture;

// Drives the co-browsing page of a running client's main window from
// outside, as a user would: shows the page, opens an address from its
// address field (the meeting control's holder leads the pages), and reads
// what the page's view shows off a picture of the window.
class CBrowseDriver
{
public:
    // What the page's view shows of the meeting page, in pixels.
    struct Shown
    {
        int red = 0;  // the picture
        int blue = 0; // the heading's text
    };

    // frame: the client's main window. turn: a mutex held while the window
    // is raised above the others' for a reading (may be null).
    CBrowseDriver(HWND frame, HANDLE turn);

    // Shows the co-browsing page (the menu's command); false when the page
    // did not show by the deadline (a tick count).
    bool ShowPage(DWORD deadline);
    // Types the address into the page's address field and presses its
    // button; false with the reason when the field does not take it by the
    // deadline (it is enabled for the pages' leader only).
    bool Open(const std::string& address, DWORD deadline, std::string* error);
    // Takes pictures of the main window until the view shows the meeting
    // page's picture and heading in one, uncovered and painted (or the
    // deadline passes); true when it does. picture: the last one taken,
    // shown: what its view showed, why: what it lacked.
    bool WaitForPage(DWORD deadline, CWindowPicture* picture, Shown* shown, std::string* why);

    // Whether a view shows the picture (200x120, red) and the heading.
    static bool Holds(const Shown& shown);

private:
    HWND Browsing() const;
    HWND View() const;
    Shown Read(HWND view, CWindowPicture* picture);

    HWND m_frame;
    HANDLE m_turn;
};
