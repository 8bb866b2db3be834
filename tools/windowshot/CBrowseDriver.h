#pragma once
#include <windows.h>

#include <string>

// Drives the co-browsing page of a running client's main window from
// outside, as a user would: shows the page, opens an address from its
// address field (the meeting control's holder leads the pages), and reads
// back off the screen what the page's view shows.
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
    // Waits until the view shows the meeting page's picture and heading (or
    // the deadline passes); true when it does. shown: what it showed last.
    bool WaitForPage(DWORD deadline, Shown* shown);

    // Whether a view shows the picture (200x120, red) and the heading.
    static bool Holds(const Shown& shown);

private:
    HWND Browsing() const;
    HWND View() const;
    Shown Read(HWND view);

    HWND m_frame;
    HANDLE m_turn;
};
