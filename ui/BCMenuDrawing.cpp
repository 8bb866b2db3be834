#include "BCMenu.h"

#include <algorithm>
#include <cstring>

namespace {
int g_shellType = -1;
int g_classicTheme = -1;

HFONT CreateMenuFont()
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        return (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    return ::CreateFontIndirectA(&ncm.lfMenuFont);
}

void DeleteFont(HFONT font)
{
    if (font && font != (HFONT)::GetStockObject(DEFAULT_GUI_FONT))
        ::DeleteObject(font);
}
} // namespace

int BCMenu::GetShellType()
{
    if (g_shellType >= 0)
        return g_shellType;
    OSVERSIONINFOA v = {};
    v.dwOSVersionInfoSize = sizeof(v);
    ::GetVersionExA(&v);
    int type = 0;
    if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        type = v.dwMinorVersion >= 90 ? 4 : v.dwMinorVersion >= 10 ? 3 : 2;
    else if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (v.dwMajorVersion == 4)
            type = 5;
        else if (v.dwMajorVersion == 5 && v.dwMinorVersion == 0)
            type = 6;
        else if (v.dwMajorVersion == 5 && v.dwMinorVersion == 1)
            type = 7;
        else
            type = 1;
    }
    g_shellType = type;
    return type;
}

void BCMenu::SetShellType(int type) { g_shellType = type; }

BOOL BCMenu::IsXPThemed()
{
    if (g_classicTheme < 0) {
        g_classicTheme = 0;
        char value[MAX_PATH] = "";
        LONG size = sizeof(value);
        if (::RegQueryValueA(HKEY_CURRENT_USER, "Software\\Microsoft\\Plus!\\Themes\\Current",
                             value, &size) == ERROR_SUCCESS) {
            const char* tail = "windows classic.theme";
            size_t n = std::strlen(value), t = std::strlen(tail);
            g_classicTheme = n >= t && _stricmp(value + n - t, tail) == 0;
        }
    }
    return GetShellType() == 7 && !g_classicTheme;
}

BOOL BCMenu::UsesFlatLook(HDC dc)
{
    if (!IsXPThemed())
        return FALSE;
    return !(dc && (::GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE));
}

COLORREF BCMenu::LightenColor(COLORREF c, double f)
{
    if (f < 0 || f > 1)
        return c;
    auto ch = [f](int x) { return (BYTE)(x + (255 - x) * f); };
    return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

void BCMenu::InsertSpaces()
{
    HDC dc = ::GetDC(NULL);
    HFONT font = CreateMenuFont();
    HGDIOBJ old = ::SelectObject(dc, font);
    auto width = [&](const std::wstring& s) {
        SIZE sz = {0, 0};
        ::GetTextExtentPoint32W(dc, s.c_str(), (int)s.size(), &sz);
        return (int)sz.cx;
    };
    int widest = 0;
    for (BCMenuData* d : m_items) {
        size_t tab = d->text.find(L'\t');
        if (tab != std::wstring::npos)
            widest = std::max(widest, width(d->text.substr(0, tab) + L" "));
    }
    for (size_t pos = 0; pos < m_items.size(); ++pos) {
        BCMenuData* d = m_items[pos];
        size_t tab = d->text.find(L'\t');
        if (tab == std::wstring::npos)
            continue;
        std::wstring head = d->text.substr(0, tab);
        while (width(head + L" ") < widest)
            head += L' ';
        d->text = head + d->text.substr(tab);
    }
    ::SelectObject(dc, old);
    DeleteFont(font);
    ::ReleaseDC(NULL, dc);
}

void BCMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    BCMenuData* data = (BCMenuData*)lpMIS->itemData;
    if (!data)
        return;
    const BOOL flat = UsesFlatLook();
    const int b = flat ? 7 : 4;
    if (data->menuFlags & MF_SEPARATOR) {
        lpMIS->itemWidth = 0;
        lpMIS->itemHeight = std::max(::GetSystemMetrics(SM_CYMENU) / 2, (m_iconY + b) / 2);
        return;
    }
    CWnd* main = AfxGetMainWnd();
    HWND wnd = main && main->GetSafeHwnd() ? main->GetSafeHwnd() : ::GetDesktopWindow();
    HDC dc = ::GetDC(wnd);
    HFONT font = CreateMenuFont();
    HGDIOBJ old = GetShellType() >= 2 ? ::SelectObject(dc, font) : NULL;
    SIZE sz = {0, 0};
    ::GetTextExtentPoint32W(dc, data->text.c_str(), (int)data->text.size(), &sz);
    if (old)
        ::SelectObject(dc, old);
    DeleteFont(font);
    ::ReleaseDC(wnd, dc);
    lpMIS->itemWidth = flat ? m_iconX + sz.cx + b + 8 : sz.cx + 2 * m_iconX + 1;
    lpMIS->itemHeight = std::max(::GetSystemMetrics(SM_CYMENU), m_iconY + b);
}

void BCMenu::DrawImage(HDC dc, BCMenuData* data, int x, int y, BOOL disabled)
{
    HIMAGELIST list = NULL;
    int index = data->imageIndex;
    if (data->imageList && data->imageList->GetSafeHandle()) {
        list = (HIMAGELIST)data->imageList->GetSafeHandle();
        index = index < 0 ? 0 : index;
    } else if (index >= 0)
        list = (HIMAGELIST)GetSharedImages()->GetSafeHandle();
    if (!list || index < 0 || index >= ImageList_GetImageCount(list))
        return;
    if (!disabled) {
        ImageList_Draw(list, index, dc, x, y, ILD_TRANSPARENT);
        return;
    }
    if (!data->imageList && CommandHasVariants(data->commandId) && UsesFlatLook(dc)) {
        ImageList_Draw(list, index + 2, dc, x, y, ILD_TRANSPARENT); // the silhouette
        return;
    }
    // Embossed from the image's shape: highlight offset, shadow in place.
    HICON icon = ImageList_GetIcon(list, index, ILD_TRANSPARENT);
    if (icon) {
        ::DrawStateW(dc, NULL, NULL, (LPARAM)icon, 0, x, y, 0, 0, DST_ICON | DSS_DISABLED);
        ::DestroyIcon(icon);
    }
}

namespace {
void Fill(HDC dc, const RECT& r, COLORREF c)
{
    ::SetBkColor(dc, c);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, NULL, 0, NULL);
}

void DrawTick(HDC dc, int x, int y, COLORREF c)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = ::SelectObject(dc, pen);
    for (int i = 0; i < 3; ++i) {
        ::MoveToEx(dc, x, y + 2 + i, NULL);
        ::LineTo(dc, x + 2, y + 4 + i);
        ::LineTo(dc, x + 7, y - 1 + i);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void DrawDot(HDC dc, int cx, int cy, COLORREF c)
{
    HBRUSH brush = ::CreateSolidBrush(c);
    HPEN pen = ::CreatePen(PS_SOLID, 1, c);
    HGDIOBJ ob = ::SelectObject(dc, brush), op = ::SelectObject(dc, pen);
    ::Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
    ::SelectObject(dc, ob);
    ::SelectObject(dc, op);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
}

void DrawItemText(HDC dc, const std::wstring& text, RECT r, COLORREF colour)
{
    ::SetTextColor(dc, colour);
    size_t tab = text.find(L'\t');
    std::wstring head = text.substr(0, tab);
    ::DrawTextW(dc, head.c_str(), (int)head.size(), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    if (tab != std::wstring::npos) {
        std::wstring tail = text.substr(tab + 1);
        r.right -= 8;
        ::DrawTextW(dc, tail.c_str(), (int)tail.size(), &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
}

bool IsRadioItem(HMENU menu, const BCMenuData* data, UINT itemId)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    return ::GetMenuItemInfoW(menu, itemId, FALSE, &info) && (info.fType & MFT_RADIOCHECK);
}
} // namespace

void BCMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    BCMenuData* data = (BCMenuData*)lpDIS->itemData;
    if (!data || lpDIS->CtlType != ODT_MENU)
        return;
    if (UsesFlatLook(lpDIS->hDC))
        DrawFlat(lpDIS, data);
    else
        DrawClassic(lpDIS, data);
}

void BCMenu::DrawFlat(LPDRAWITEMSTRUCT lpDIS, BCMenuData* data)
{
    RECT item = lpDIS->rcItem;
    const BOOL grayed = (lpDIS->itemState & ODS_GRAYED) != 0;
    const BOOL selected = (lpDIS->itemState & ODS_SELECTED) && !grayed;
    const BOOL checked = (lpDIS->itemState & ODS_CHECKED) != 0;
    const int w = item.right - item.left, h = item.bottom - item.top;
    // A grayed item is composed off screen and copied in one step.
    HDC target = lpDIS->hDC, dc = target;
    HDC mem = NULL;
    HBITMAP bmp = NULL;
    HGDIOBJ oldBmp = NULL;
    RECT r = item;
    if (grayed) {
        mem = ::CreateCompatibleDC(target);
        bmp = ::CreateCompatibleBitmap(target, w, h);
        oldBmp = ::SelectObject(mem, bmp);
        dc = mem;
        r = RECT{0, 0, w, h};
    }
    const int column = m_iconX + 7;
    Fill(dc, r, ::GetSysColor(COLOR_WINDOW));
    RECT col = {r.left, r.top, r.left + column, r.bottom};
    Fill(dc, col, ::GetSysColor(COLOR_3DFACE));
    if (data->menuFlags & MF_SEPARATOR) {
        RECT line = {r.left + column, r.top + (r.bottom - r.top) / 2, r.right, r.bottom};
        ::DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    } else {
        if (selected) {
            Fill(dc, r, LightenColor(::GetSysColor(COLOR_HIGHLIGHT), 0.7));
            HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT));
            ::FrameRect(dc, &r, frame);
            ::DeleteObject(frame);
        }
        const int ix = r.left + 3, iy = r.top + (r.bottom - r.top - m_iconY) / 2;
        const bool hasImage = data->imageIndex >= 0 || data->imageList;
        if (hasImage)
            DrawImage(dc, data, ix, iy, grayed);
        else if (checked) {
            const COLORREF mark = ::GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
            if (IsRadioItem(m_hMenu, data, lpDIS->itemID))
                DrawDot(dc, r.left + column / 2, r.top + (r.bottom - r.top) / 2, mark);
            else
                DrawTick(dc, r.left + column / 2 - 4, r.top + (r.bottom - r.top) / 2 - 3, mark);
        }
        HFONT font = CreateMenuFont();
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        RECT text = {r.left + column + 8, r.top, r.right, r.bottom};
        DrawItemText(dc, data->text, text, ::GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        ::SelectObject(dc, oldFont);
        DeleteFont(font);
    }
    if (mem) {
        ::BitBlt(target, item.left, item.top, w, h, mem, 0, 0, SRCCOPY);
        ::SelectObject(mem, oldBmp);
        ::DeleteObject(bmp);
        ::DeleteDC(mem);
    }
}

void BCMenu::DrawClassic(LPDRAWITEMSTRUCT lpDIS, BCMenuData* data)
{
    HDC dc = lpDIS->hDC;
    RECT r = lpDIS->rcItem;
    const BOOL grayed = (lpDIS->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const BOOL checked = (lpDIS->itemState & ODS_CHECKED) != 0;
    const COLORREF back = ::GetSysColor(IsXPThemed() ? COLOR_3DFACE : COLOR_MENU);
    Fill(dc, r, back);
    if (data->menuFlags & MF_SEPARATOR) {
        RECT line = {r.left, r.top + (r.bottom - r.top) / 2, r.right, r.bottom};
        ::DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const int box = m_iconX + 4;
    RECT imageBox = {r.left, r.top, r.left + box, r.bottom};
    RECT textArea = {r.left + box + 1, r.top, r.right, r.bottom};
    if (selected)
        Fill(dc, textArea, ::GetSysColor(COLOR_HIGHLIGHT));
    const bool hasImage = data->imageIndex >= 0 || data->imageList;
    const COLORREF hi = ::GetSysColor(COLOR_3DHILIGHT), lo = ::GetSysColor(COLOR_3DSHADOW);
    auto frame = [&](bool raised) {
        HPEN a = ::CreatePen(PS_SOLID, 1, raised ? hi : lo),
             b = ::CreatePen(PS_SOLID, 1, raised ? lo : hi);
        HGDIOBJ old = ::SelectObject(dc, a);
        ::MoveToEx(dc, imageBox.left, imageBox.bottom - 1, NULL);
        ::LineTo(dc, imageBox.left, imageBox.top);
        ::LineTo(dc, imageBox.right - 1, imageBox.top);
        ::SelectObject(dc, b);
        ::LineTo(dc, imageBox.right - 1, imageBox.bottom - 1);
        ::LineTo(dc, imageBox.left, imageBox.bottom - 1);
        ::SelectObject(dc, old);
        ::DeleteObject(a);
        ::DeleteObject(b);
    };
    const int ix = r.left + 2, iy = r.top + (r.bottom - r.top - m_iconY) / 2;
    if (hasImage) {
        if (checked) {
            RECT inner = imageBox;
            ::InflateRect(&inner, -1, -1);
            Fill(dc, inner, LightenColor(back, 0.6));
            frame(false);
        } else if (selected && !grayed)
            frame(true);
        DrawImage(dc, data, ix, iy, grayed);
    } else if (checked) {
        const COLORREF mark = ::GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
        const int cx = r.left + box / 2, cy = r.top + (r.bottom - r.top) / 2;
        if (IsRadioItem(m_hMenu, data, lpDIS->itemID))
            DrawDot(dc, cx, cy, mark);
        else
            DrawTick(dc, cx - 4, cy - 3, mark);
    }
    HFONT font = CreateMenuFont();
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    RECT text = {textArea.left + 4, r.top, r.right, r.bottom};
    if (grayed) {
        if (!selected) {
            RECT shadow = text;
            ::OffsetRect(&shadow, 1, 1);
            DrawItemText(dc, data->text, shadow, hi);
        }
        DrawItemText(dc, data->text, text, ::GetSysColor(COLOR_GRAYTEXT));
    } else
        DrawItemText(dc, data->text, text,
                     ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    ::SelectObject(dc, oldFont);
    DeleteFont(font);
}
