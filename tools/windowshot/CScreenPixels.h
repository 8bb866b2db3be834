#pragma once
#include <windows.h>

#include <vector>

// The pixels a window shows, read off the screen (the window must be
// raised above the others' windows, or they are read instead).
class CScreenPixels
{
public:
    // The window's pixels, row by row from its top left; empty when it has
    // no area or the screen could not be read.
    static std::vector<COLORREF> Read(HWND wnd);
};
