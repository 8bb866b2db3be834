#include "CWindowPicture.h"

#include <algorithm>
#include <cstdio>

namespace {
BOOL CALLBACK NoteShown(HWND wnd, LPARAM param)
{
    if (::IsWindowVisible(wnd))
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(wnd);
    return TRUE;
}
} // namespace

bool CWindowPicture::Take(HWND wnd)
{
    m_pixels.clear();
    m_over.clear();
    m_shown.clear();
    // The window as far as it lies on the screen (a maximised one reaches
    // past its edges, and a read past them gives nothing).
    RECT whole, r;
    const RECT screenArea = {0, 0, ::GetSystemMetrics(SM_CXSCREEN),
                             ::GetSystemMetrics(SM_CYSCREEN)};
    if (!::GetWindowRect(wnd, &whole) || !::IntersectRect(&r, &whole, &screenArea))
        return false;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // What lies over the window now: every shown window above it in the
    // order of the screen (a box of its own included).
    for (HWND above = ::GetWindow(wnd, GW_HWNDPREV); above;
         above = ::GetWindow(above, GW_HWNDPREV)) {
        RECT a, both;
        if (!::IsWindowVisible(above) || !::GetWindowRect(above, &a) ||
            !::IntersectRect(&both, &a, &r))
            continue;
        char title[128] = {}, cls[64] = {};
        ::GetWindowTextA(above, title, sizeof title - 1);
        ::GetClassNameA(above, cls, sizeof cls - 1);
        m_over.emplace_back(a, std::string("\"") + title + "\" (" + cls + ")");
    }
    // Which of its parts show now (IsWindowVisible: with every parent).
    if (::IsWindowVisible(wnd))
        m_shown.push_back(wnd);
    ::EnumChildWindows(wnd, NoteShown, (LPARAM)&m_shown);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ::SelectObject(dc, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> pixels((size_t)w * h);
    if (::GetDIBits(dc, bitmap, 0, h, pixels.data(), &info, DIB_RGB_COLORS) == h) {
        m_pixels.reserve(pixels.size());
        for (DWORD p : pixels)
            m_pixels.push_back(RGB((p >> 16) & 255, (p >> 8) & 255, p & 255));
        m_rect = r;
    }
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    // Shown all the while the screen was read: before and after it.
    std::vector<HWND> after;
    if (::IsWindowVisible(wnd))
        after.push_back(wnd);
    ::EnumChildWindows(wnd, NoteShown, (LPARAM)&after);
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(),
                                 [&](HWND part) {
                                     return std::find(after.begin(), after.end(), part) ==
                                            after.end();
                                 }),
                  m_shown.end());
    return Taken();
}

RECT CWindowPicture::Within(HWND part) const
{
    RECT p = {}, both = {};
    if (!Taken() || !::GetWindowRect(part, &p) || !::IntersectRect(&both, &p, &m_rect))
        return RECT{};
    ::OffsetRect(&both, -m_rect.left, -m_rect.top);
    return both;
}

int CWindowPicture::Count(HWND part, const std::function<bool(COLORREF)>& match) const
{
    const RECT r = Within(part);
    const int width = m_rect.right - m_rect.left;
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            count += match(m_pixels[(size_t)y * width + x]) ? 1 : 0;
    return count;
}

int CWindowPicture::BlackPercent(HWND part) const
{
    const RECT r = Within(part);
    const long long all = (long long)(r.right - r.left) * (r.bottom - r.top);
    if (all <= 0)
        return 100;
    const int black = Count(part, [](COLORREF c) {
        return GetRValue(c) < 16 && GetGValue(c) < 16 && GetBValue(c) < 16;
    });
    return (int)(black * 100 / all);
}

bool CWindowPicture::Painted(HWND part, std::string* why, int maxBlackPercent) const
{
    RECT p = {}, both = {};
    const RECT within = Within(part);
    if (!Taken() || !::GetWindowRect(part, &p) || ::IsRectEmpty(&within)) {
        *why = "no picture of it";
        return false;
    }
    if (std::find(m_shown.begin(), m_shown.end(), part) == m_shown.end()) {
        *why = "not shown when the picture was taken";
        return false;
    }
    for (const auto& over : m_over)
        if (::IntersectRect(&both, &over.first, &p)) {
            *why = "covered by " + over.second;
            return false;
        }
    const int black = BlackPercent(part);
    if (black > maxBlackPercent) {
        *why = std::to_string(black) + "% black";
        return false;
    }
    return true;
}

std::string CWindowPicture::RefusedPath(const std::string& path)
{
    const size_t name = path.find_last_of("\\/:");
    const size_t dot = path.rfind('.');
    const size_t at = dot != std::string::npos && (name == std::string::npos || dot > name + 1)
                          ? dot
                          : path.size();
    return path.substr(0, at) + "-refused" + path.substr(at);
}

bool CWindowPicture::Save(const char* path) const
{
    if (!Taken())
        return false;
    const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    const DWORD stride = ((DWORD)w * 3 + 3) & ~3u;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h; // bottom-up rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = stride * (DWORD)h;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<unsigned char> bits(info.biSizeImage, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = m_pixels[(size_t)y * w + x];
            unsigned char* out = &bits[(size_t)(h - 1 - y) * stride + (size_t)x * 3];
            out[0] = GetBValue(c);
            out[1] = GetGValue(c);
            out[2] = GetRValue(c);
        }
    FILE* f = fopen(path, "wb");
    if (!f)
        return false;
    bool ok = fwrite(&file, sizeof file, 1, f) == 1 && fwrite(&info, sizeof info, 1, f) == 1 &&
              fwrite(bits.data(), 1, bits.size(), f) == bits.size();
    return fclose(f) == 0 && ok;
}

bool CWindowPicture::IsInk(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100;
}
