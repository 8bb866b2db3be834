#pragma once

class CWnd;

// The whiteboard page as the main window sees it: the program's
// composition makes the page before the window, and the window creates the
// page's window among its pages.
class IFrameWhiteboard
{
public:
    virtual ~IFrameWhiteboard() = default;

    // Creates the page's window as a child of parent; null when it cannot.
    // The page's maker keeps the page and frees it after the window is gone.
    virtual CWnd* CreatePageWindow(CWnd* parent) = 0;
};
