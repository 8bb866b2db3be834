#include "ScreenFit.h"

#include <algorithm>

RECT FitOnMonitor(const RECT& rect)
{
    RECT area = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (HMONITOR monitor = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST))
        if (::GetMonitorInfoA(monitor, &info))
            area = info.rcWork;
    const LONG width = std::min(rect.right - rect.left, area.right - area.left);
    const LONG height = std::min(rect.bottom - rect.top, area.bottom - area.top);
    RECT out;
    out.left = std::max(area.left, std::min(rect.left, area.right - width));
    out.top = std::max(area.top, std::min(rect.top, area.bottom - height));
    out.right = out.left + width;
    out.bottom = out.top + height;
    return out;
}

RECT FitOnMonitor(int x, int y, int width, int height)
{
    const RECT rect = {x, y, x + width, y + height};
    return FitOnMonitor(rect);
}
