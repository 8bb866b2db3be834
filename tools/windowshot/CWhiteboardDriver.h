#pragma once
#include <windows.h>

#include <string>

class CWindowPicture;

// Drives the whiteboard page of a running client's main window from outside,
// as a user would: shows the page, takes the meeting control and draws on
// the board, and reads what the board shows off a picture of the window.
class CWhiteboardDriver
{
public:
    // What a shown page holds of the drawing, in pixels.
    struct Drawing
    {
        int red = 0;  // the thick red line
        int blue = 0; // the blue filled ellipse
    };

    // frame: the client's main window. turn: a mutex held while the window
    // is raised above the others' for mouse input or a reading (may be null).
    CWhiteboardDriver(HWND frame, HANDLE turn);

    // Shows the main window's whiteboard page.
    void ShowPage();
    // Takes the meeting control (the edit right comes with it), waits for the
    // board's blank document and draws a thick red line and a blue filled
    // ellipse on it; false with the reason when it cannot, by the deadline
    // (a tick count).
    bool Draw(DWORD deadline, std::string* error);
    // Takes pictures of the main window until the board's shown page holds
    // both shapes in one, uncovered and painted (or the deadline passes);
    // true when it does. picture: the last one taken, drawing: what its page
    // showed, why: what it lacked.
    bool WaitForDrawing(DWORD deadline, CWindowPicture* picture, Drawing* drawing,
                        std::string* why);

    // As WaitForDrawing, for a part of the window other than the board's
    // page (say, a player's board replaying a recording).
    bool WaitForDrawingIn(HWND part, DWORD deadline, CWindowPicture* picture, Drawing* drawing,
                          std::string* why);

    // Whether a shown page holds both shapes.
    static bool Holds(const Drawing& drawing);

private:
    HWND Board() const;
    HWND ShownPage() const;
    HWND WaitForPage(DWORD deadline) const;
    Drawing Read(HWND page, CWindowPicture* picture);
    void Drag(HWND page, POINT from, POINT to);
    void Raise(bool on);

    HWND m_frame;
    HANDLE m_turn;
};
