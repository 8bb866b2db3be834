#include "BCMenu.h"

#include <algorithm>

namespace {
std::vector<UINT> g_commandTable; // one entry per image of the shared list

CImageList& SharedImages()
{
    static CImageList images;
    return images;
}

// The items of a tool-bar resource (0 for a separator) and its image size.
bool ReadToolBar(UINT toolBarId, std::vector<UINT>& ids, int& width, int& height, HINSTANCE& module)
{
    HINSTANCE candidates[2] = {AfxGetResourceHandle(), ::GetModuleHandleA(NULL)};
    for (HINSTANCE inst : candidates) {
        HRSRC res = ::FindResourceA(inst, MAKEINTRESOURCEA(toolBarId), MAKEINTRESOURCEA(241));
        if (!res)
            continue;
        DWORD size = ::SizeofResource(inst, res);
        const BYTE* raw = (const BYTE*)::LockResource(::LoadResource(inst, res));
        if (!raw || size < 8)
            return false;
        const WORD* w = (const WORD*)raw;
        ids.clear();
        if (w[0] == 1 && size >= 8 && size >= 8u + w[3] * 2u) {
            width = w[1];
            height = w[2];
            for (int i = 0; i < w[3]; ++i)
                ids.push_back(w[4 + i]);
        } else if (size >= 12) {
            const DWORD* d = (const DWORD*)raw;
            if (d[2] > 1024 || size < 12 + d[2] * 4)
                return false;
            width = (int)d[0];
            height = (int)d[1];
            for (DWORD i = 0; i < d[2]; ++i)
                ids.push_back(d[3 + i]);
        }
        module = inst;
        return width > 0 && height > 0 && width <= 256 && height <= 256;
    }
    return false;
}

HBITMAP MakeDib(int w, int h, const std::vector<DWORD>& px)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = NULL;
    HBITMAP dib = ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (dib && bits)
        std::copy(px.begin(), px.end(), (DWORD*)bits);
    return dib;
}

// 0x00RRGGBB pixels <-> COLORREF.
COLORREF PixelColour(DWORD p) { return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255); }
DWORD ColourPixel(COLORREF c)
{
    return ((DWORD)GetRValue(c) << 16) | ((DWORD)GetGValue(c) << 8) | GetBValue(c);
}
} // namespace

HBITMAP BCMenu::LoadSysColorBitmap(UINT id)
{
    HINSTANCE inst = AfxGetResourceHandle();
    HBITMAP bitmap =
        (HBITMAP)::LoadImageA(inst, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!bitmap) {
        inst = ::GetModuleHandleA(NULL);
        bitmap = (HBITMAP)::LoadImageA(inst, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                       LR_CREATEDIBSECTION);
    }
    if (!bitmap)
        return NULL;
    BITMAP bm = {};
    ::GetObjectA(bitmap, sizeof(bm), &bm);
    if (bm.bmBitsPixel <= 4) // 16 colours: map the system colours
    {
        ::DeleteObject(bitmap);
        bitmap = (HBITMAP)::LoadImageA(inst, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                       LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS);
    }
    return bitmap;
}

CImageList* BCMenu::GetSharedImages()
{
    CImageList& images = SharedImages();
    if (!images.GetSafeHandle())
        images.Attach(ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, 255, 8));
    return &images;
}

int BCMenu::CommandImage(UINT id)
{
    for (size_t i = 0; i < g_commandTable.size(); ++i)
        if (g_commandTable[i] == id)
            return (int)i;
    return -1;
}

BOOL BCMenu::CommandHasVariants(UINT id)
{
    int i = CommandImage(id);
    return i >= 0 && i + 2 < (int)g_commandTable.size() && g_commandTable[i + 1] == id &&
           g_commandTable[i + 2] == id;
}

int BCMenu::AddImageWithVariants(HBITMAP image, UINT id)
{
    HIMAGELIST list = (HIMAGELIST)GetSharedImages()->GetSafeHandle();
    if (!list || !image)
        return -1;
    const int w = 16, h = 15;
    std::vector<DWORD> px(w * h);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = ::GetDC(NULL);
    ::GetDIBits(screen, image, 0, h, px.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, screen);

    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    if (!IsXPThemed())
        shadow = LightenColor(shadow, 0.49);
    std::vector<DWORD> faded(px), silhouette(px);
    for (size_t i = 0; i < px.size(); ++i) {
        px[i] &= 0xFFFFFF;
        if (PixelColour(px[i]) == face)
            continue;
        faded[i] = ColourPixel(LightenColor(PixelColour(px[i]), 0.3));
        silhouette[i] = ColourPixel(shadow);
    }
    int first = -1;
    const std::vector<DWORD>* variants[3] = {&px, &faded, &silhouette};
    for (const auto* v : variants) {
        HBITMAP dib = MakeDib(w, h, *v);
        int index = ImageList_AddMasked(list, dib, face);
        ::DeleteObject(dib);
        if (index < 0)
            return first;
        if (first < 0)
            first = index;
        if ((int)g_commandTable.size() <= index)
            g_commandTable.resize(index + 1, 0);
        g_commandTable[index] = id;
    }
    return first;
}

int BCMenu::AddToolBarImage(UINT toolBarId, UINT id)
{
    std::vector<UINT> ids;
    int width = 0, height = 0;
    HINSTANCE module = NULL;
    if (!ReadToolBar(toolBarId, ids, width, height, module))
        return -1;
    int image = -1, n = 0;
    for (UINT item : ids) {
        if (item == 0)
            continue;
        if (item == id) {
            image = n;
            break;
        }
        ++n;
    }
    if (image < 0)
        return -1;
    HBITMAP strip = LoadSysColorBitmap(toolBarId);
    if (!strip)
        return -1;
    // The button's image at 16 x 15, the tool bar's grey as the face colour.
    std::vector<DWORD> px(16 * 15, ColourPixel(::GetSysColor(COLOR_3DFACE)));
    HBITMAP cell = MakeDib(16, 15, px);
    HDC screen = ::GetDC(NULL);
    HDC src = ::CreateCompatibleDC(screen), dst = ::CreateCompatibleDC(screen);
    HGDIOBJ oldSrc = ::SelectObject(src, strip), oldDst = ::SelectObject(dst, cell);
    ::SetStretchBltMode(dst, COLORONCOLOR);
    ::StretchBlt(dst, 0, 0, 16, 15, src, image * width, 0, width, height, SRCCOPY);
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x)
            if (::GetPixel(dst, x, y) == RGB(192, 192, 192))
                ::SetPixel(dst, x, y, face);
    ::SelectObject(src, oldSrc);
    ::SelectObject(dst, oldDst);
    ::DeleteDC(src);
    ::DeleteDC(dst);
    ::ReleaseDC(NULL, screen);
    ::DeleteObject(strip);
    int index = AddImageWithVariants(cell, id);
    ::DeleteObject(cell);
    return index;
}
