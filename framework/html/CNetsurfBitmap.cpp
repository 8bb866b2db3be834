#include "CNetsurfBitmap.h"

#include <cstdlib>
#include <cstring>

extern "C" {
#include "utils/errors.h"
#include "netsurf/mouse.h"
#include "netsurf/bitmap.h"
}

namespace {
// Pictures larger than this are refused (the decoder then reports them bad).
const int64_t MAX_PIXELS = 64ll << 20;

CNetsurfBitmap* Of(void* p) { return static_cast<CNetsurfBitmap*>(p); }

void* Create(int width, int height, unsigned int state)
{
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > MAX_PIXELS)
        return nullptr;
    CNetsurfBitmap* b = new CNetsurfBitmap(width, height, (state & BITMAP_CLEAR_MEMORY) != 0);
    if (!b->IsValid()) {
        delete b;
        return nullptr;
    }
    b->m_opaque = (state & BITMAP_OPAQUE) != 0;
    return b;
}

void Destroy(void* p) { delete Of(p); }
void SetOpaque(void* p, bool opaque) { Of(p)->m_opaque = opaque; }
bool GetOpaque(void* p) { return Of(p)->m_opaque; }

bool TestOpaque(void* p)
{
    const CNetsurfBitmap* b = Of(p);
    const size_t n = static_cast<size_t>(b->m_width) * b->m_height;
    for (size_t i = 0; i < n; ++i)
        if (b->m_pixels[4 * i + 3] != 0xFF)
            return false;
    return true;
}

unsigned char* GetBuffer(void* p) { return Of(p)->m_pixels; }
size_t GetRowstride(void* p) { return static_cast<size_t>(Of(p)->m_width) * 4; }
int GetWidth(void* p) { return Of(p)->m_width; }
int GetHeight(void* p) { return Of(p)->m_height; }
size_t GetBpp(void*) { return 4; }
bool Save(void*, const char*, unsigned) { return false; }
void Modified(void* p) { Of(p)->m_modified = true; }
// Page thumbnails are not made by the views.
nserror Render(struct bitmap*, struct hlcache_handle*) { return NSERROR_NOT_IMPLEMENTED; }

gui_bitmap_table g_table = {Create,    Destroy,      SetOpaque, GetOpaque, TestOpaque,
                            GetBuffer, GetRowstride, GetWidth,  GetHeight, GetBpp,
                            Save,      Modified,     Render};
} // namespace

gui_bitmap_table* CNetsurfBitmap::Table() { return &g_table; }

CNetsurfBitmap::CNetsurfBitmap(int width, int height, bool clear) : m_width(width), m_height(height)
{
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    m_pixels = static_cast<uint8_t*>(clear ? calloc(bytes, 1) : malloc(bytes));
}

CNetsurfBitmap::~CNetsurfBitmap()
{
    if (m_dib)
        DeleteObject(m_dib);
    free(m_pixels);
}

void CNetsurfBitmap::Refresh(HDC dc)
{
    if (!m_dib) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = m_width;
        bi.bmiHeader.biHeight = -m_height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        m_dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &m_dibBits, NULL, 0);
        if (!m_dib)
            return;
        m_modified = true;
    }
    if (!m_modified)
        return;
    // RGBA to the premultiplied BGRA that alpha blending takes
    uint8_t* out = static_cast<uint8_t*>(m_dibBits);
    const size_t n = static_cast<size_t>(m_width) * m_height;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* in = m_pixels + 4 * i;
        const unsigned a = m_opaque ? 255 : in[3];
        out[4 * i + 0] = static_cast<uint8_t>(in[2] * a / 255);
        out[4 * i + 1] = static_cast<uint8_t>(in[1] * a / 255);
        out[4 * i + 2] = static_cast<uint8_t>(in[0] * a / 255);
        out[4 * i + 3] = static_cast<uint8_t>(a);
    }
    GdiFlush();
    m_modified = false;
}

void CNetsurfBitmap::Draw(HDC dc, int x, int y, int width, int height)
{
    Refresh(dc);
    if (!m_dib || width <= 0 || height <= 0)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, m_dib);
    if (m_opaque) {
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, x, y, width, height, source, 0, 0, m_width, m_height, SRCCOPY);
    } else {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, x, y, width, height, source, 0, 0, m_width, m_height, blend);
    }
    SelectObject(source, old);
    DeleteDC(source);
}
