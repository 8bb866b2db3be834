#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// One picture of a window as the screen shows it (the window raised above
// the others' first), taken once: what a step judges is read from the same
// pixels that are saved, never from the screen at another moment. It also
// notes, at the moment it is taken, the windows that lie over the window
// and which of its parts are shown.
class CWindowPicture
{
public:
    // Reads the window's area off the screen (the part of it on the
    // screen); false when it has no area there or the screen could not be
    // read.
    bool Take(HWND wnd);
    bool Taken() const { return !m_pixels.empty(); }

    // The pixels of a part of the window (a child, or the window itself)
    // that match.
    int Count(HWND part, const std::function<bool(COLORREF)>& match) const;
    // The part shows painted in the picture: it was shown (it and all its
    // parents) when the picture was taken, no window lay over it and at
    // most that share of it is black (a page of
    // the window: half; the whole window, whose videos may be dark: nearly
    // all). False with the reason otherwise.
    bool Painted(HWND part, std::string* why, int maxBlackPercent = 50) const;
    // The share of the part's pixels that are black, in per cent.
    int BlackPercent(HWND part) const;

    // Writes the picture as a 24-bit BMP file.
    bool Save(const char* path) const;
    // Where a picture that a step refused is written instead of path: its
    // name says so ("alice-whiteboard-refused.bmp"), so that nobody takes
    // it for the step's real picture.
    static std::string RefusedPath(const std::string& path);

    // Dark pixels, as text is drawn on a light background.
    static bool IsInk(COLORREF c);

private:
    // The part's rectangle within the picture (empty when outside it).
    RECT Within(HWND part) const;

    RECT m_rect = {};
    std::vector<COLORREF> m_pixels; // row by row from the top left
    // Windows over the picture's window when it was taken: their screen
    // rectangles and names.
    std::vector<std::pair<RECT, std::string>> m_over;
    // The window and those of its descendants that were shown.
    std::vector<HWND> m_shown;
};
