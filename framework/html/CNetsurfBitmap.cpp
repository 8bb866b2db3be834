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
// The largest tile made of a repeated picture.
const int64_t MAX_TILE_PIXELS = 1 << 20;
unsigned g_blits = 0;

// The first position of a run of tiles step apart through at that reaches
// from before low, where the run's positions are at + n * step.
int64_t FirstTile(int64_t at, int64_t step, int64_t low)
{
    if (at > low)
        return at - ((at - low + step - 1) / step) * step;
    return at + ((low - at) / step) * step;
}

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
    if (m_tile)
        DeleteObject(m_tile);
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
    m_tileStale = true;
}

void CNetsurfBitmap::Draw(HDC dc, int x, int y, int width, int height)
{
    Refresh(dc);
    if (!m_dib || width <= 0 || height <= 0)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, m_dib);
    ++g_blits;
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

unsigned CNetsurfBitmap::Blits() { return g_blits; }

HBITMAP CNetsurfBitmap::Tile(HDC dc, int width, int height, int kx, int ky)
{
    if (m_tile && !m_tileStale && m_tileSize[0] == width && m_tileSize[1] == height &&
        m_tileSize[2] == kx && m_tileSize[3] == ky)
        return m_tile;
    if (m_tile) {
        DeleteObject(m_tile);
        m_tile = NULL;
    }
    const int w = width * kx, h = height * ky;
    if (static_cast<int64_t>(w) * h > MAX_TILE_PIXELS)
        return NULL;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_tile = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!m_tile)
        return NULL;
    // the premultiplied picture, scaled to the nearest pixel, cell by cell
    const uint32_t* from = static_cast<const uint32_t*>(m_dibBits);
    uint32_t* to = static_cast<uint32_t*>(bits);
    for (int ty = 0; ty < h; ++ty) {
        const int sy = static_cast<int>(static_cast<int64_t>(ty % height) * m_height / height);
        for (int tx = 0; tx < w; ++tx) {
            const int sx = static_cast<int>(static_cast<int64_t>(tx % width) * m_width / width);
            to[static_cast<size_t>(ty) * w + tx] = from[static_cast<size_t>(sy) * m_width + sx];
        }
    }
    GdiFlush();
    m_tileSize[0] = width;
    m_tileSize[1] = height;
    m_tileSize[2] = kx;
    m_tileSize[3] = ky;
    m_tileStale = false;
    return m_tile;
}

void CNetsurfBitmap::DrawTiled(HDC dc, int x, int y, int width, int height, bool repeatX,
                               bool repeatY, const RECT& clip)
{
    Refresh(dc);
    if (!m_dib || width <= 0 || height <= 0 || clip.right <= clip.left || clip.bottom <= clip.top)
        return;
    const int kx = repeatX && width < TILE_MIN ? (TILE_MIN + width - 1) / width : 1;
    const int ky = repeatY && height < TILE_MIN ? (TILE_MIN + height - 1) / height : 1;
    HBITMAP tile = (kx > 1 || ky > 1) ? Tile(dc, width, height, kx, ky) : NULL;
    const int stepX = tile ? width * kx : width, stepY = tile ? height * ky : height;
    const int64_t x0 = repeatX ? FirstTile(x, stepX, clip.left) : x;
    const int64_t y0 = repeatY ? FirstTile(y, stepY, clip.top) : y;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, tile ? tile : m_dib);
    const int sourceW = tile ? stepX : m_width, sourceH = tile ? stepY : m_height;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (m_opaque)
        SetStretchBltMode(dc, COLORONCOLOR);
    for (int64_t ty = y0; repeatY ? ty < clip.bottom : ty == y0; ty += stepY) {
        if (!repeatY && (ty >= clip.bottom || ty + stepY <= clip.top))
            break;
        for (int64_t tx = x0; repeatX ? tx < clip.right : tx == x0; tx += stepX) {
            if (!repeatX && (tx >= clip.right || tx + stepX <= clip.left))
                break;
            ++g_blits;
            if (m_opaque)
                StretchBlt(dc, (int)tx, (int)ty, stepX, stepY, source, 0, 0, sourceW, sourceH,
                           SRCCOPY);
            else
                AlphaBlend(dc, (int)tx, (int)ty, stepX, stepY, source, 0, 0, sourceW, sourceH,
                           blend);
        }
    }
    SelectObject(source, old);
    DeleteDC(source);
}
