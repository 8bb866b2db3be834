#include "ScreenBroadcastEndToEnd.h"

namespace screen_e2e {

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

COLORREF ScreenPixel(HWND hWnd, int x, int y)
{
    POINT at = {x, y};
    ::ClientToScreen(hWnd, &at);
    HDC dc = ::GetDC(NULL);
    const COLORREF c = ::GetPixel(dc, at.x, at.y);
    ::ReleaseDC(NULL, dc);
    return c;
}

bool Reddish(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }

bool Greenish(COLORREF c) { return GetGValue(c) > 200 && GetRValue(c) < 60 && GetBValue(c) < 60; }
} // namespace screen_e2e
