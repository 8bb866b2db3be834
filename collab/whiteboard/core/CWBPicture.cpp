#include "CWBPicture.h"

#include "CFaultGuard.h"
#include "CWBJpegDecoder.h"

#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

typedef CWBPicture::Head Head;

// No page is this large; a head that says more is no page background.
const LONG kMaxSide = 32767;

LONG g_refused = 0;
LONG g_faults = 0;

DWORD U16(const BYTE* p) { return p[0] | (DWORD)p[1] << 8; }
DWORD U32(const BYTE* p) { return U16(p) | U16(p + 2) << 16; }
DWORD B16(const BYTE* p) { return (DWORD)p[0] << 8 | p[1]; }

bool IsBmp(const BYTE* b, DWORD n, Head* head)
{
    if (n < 14 + 12 || b[0] != 'B' || b[1] != 'M')
        return false;
    const DWORD header = U32(b + 14);
    if (header != 12 && header != 40 && header != 52 && header != 56 && header != 64 &&
        header != 108 && header != 124)
        return false;
    if (14 + header > n)
        return false;
    LONG width, height;
    DWORD planes, bits, compression = BI_RGB, used = 0;
    if (header == 12) {
        width = (SHORT)U16(b + 18);
        height = (SHORT)U16(b + 20);
        planes = U16(b + 22);
        bits = U16(b + 24);
    } else {
        width = (LONG)U32(b + 18);
        height = (LONG)U32(b + 22);
        planes = U16(b + 26);
        bits = U16(b + 28);
        compression = U32(b + 30);
        used = U32(b + 46);
    }
    if (planes != 1 || width <= 0 || width > kMaxSide || height == 0 || height > kMaxSide ||
        height < -kMaxSide)
        return false;
    head->claimed.cx = width;
    head->claimed.cy = height < 0 ? -height : height;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    if ((compression == BI_RLE8 && bits != 8) || (compression == BI_RLE4 && bits != 4) ||
        (compression == BI_BITFIELDS && bits != 16 && bits != 32) ||
        (compression != BI_RGB && !rle && compression != BI_BITFIELDS) || (rle && height < 0))
        return false;
    // The colour table (and the masks of a 40-byte head) follow the head.
    ULONGLONG table = 0;
    if (bits <= 8) {
        if (used > (1u << bits))
            return false;
        table = (ULONGLONG)(used ? used : 1u << bits) * (header == 12 ? 3 : 4);
    }
    if (compression == BI_BITFIELDS && header == 40)
        table += 12;
    if (14 + header + table > n)
        return false;
    const DWORD pixels = U32(b + 10);
    if (pixels < 14 + header || pixels >= n)
        return false;
    if (rle)
        return true;
    const ULONGLONG stride = ((ULONGLONG)width * bits + 31) / 32 * 4;
    const ULONGLONG rows = height < 0 ? (ULONGLONG) - (LONGLONG)height : (ULONGLONG)height;
    return pixels + stride * rows <= n;
}

bool IsJpeg(const BYTE* b, DWORD n, Head* head)
{
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF)
        return false;
    // The segments up to the first scan: each within the bytes, a frame
    // of some size before the scan, and scan data after it.
    bool frame = false, huffman = false;
    DWORD mostAcross = 1, mostDown = 1;
    DWORD at = 2;
    while (at + 4 <= n) {
        if (b[at] != 0xFF)
            return false;
        const BYTE marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0x00)
            return false;
        const DWORD length = B16(b + at + 2);
        if (length < 2 || (ULONGLONG)at + 2 + length > n)
            return false;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            if (length < 8)
                return false;
            const DWORD height = B16(b + at + 5), width = B16(b + at + 7), parts = b[at + 9];
            if (!height || !width || !parts || parts > 4 || length < 8 + 3 * parts)
                return false;
            for (DWORD i = 0; i < parts; ++i) {
                const BYTE sampling = b[at + 11 + 3 * i];
                mostAcross = std::max<DWORD>(mostAcross, sampling >> 4);
                mostDown = std::max<DWORD>(mostDown, sampling & 15);
            }
            head->claimed.cx = (LONG)width;
            head->claimed.cy = (LONG)height;
            huffman = marker <= 0xC2;
            frame = true;
        }
        if (marker == 0xDA) {
            // The coded data that follows ends with the end-of-image marker;
            // inside it a 0xFF byte is followed by 0 or a restart marker.
            if (!frame)
                return false;
            // Huffman coding spends a bit or more on every unit of 8 x 8
            // pixels (of each sampled part): fewer coded bytes than that are
            // a picture that claims more than it holds.
            const DWORD coded = at + 2 + length;
            const ULONGLONG units =
                ((ULONGLONG)head->claimed.cx + 8 * mostAcross - 1) / (8 * mostAcross) *
                (((ULONGLONG)head->claimed.cy + 8 * mostDown - 1) / (8 * mostDown));
            for (DWORD i = coded; i + 1 < n; ++i)
                if (b[i] == 0xFF && b[i + 1] == 0xD9) {
                    head->holdsTooLittle = huffman && units > (ULONGLONG)(i - coded) * 8;
                    return true;
                }
            return false;
        }
        at += 2 + length;
    }
    return false;
}

// Steps over a run of data sub-blocks (a length byte, that many bytes) to
// the byte after its empty one; false when it runs past the end.
bool SkipSubBlocks(const BYTE* b, DWORD n, DWORD* at)
{
    while (*at < n) {
        const DWORD size = b[*at];
        ++*at;
        if (size == 0)
            return true;
        *at += size;
    }
    return false;
}

bool IsGif(const BYTE* b, DWORD n, Head* head)
{
    if (n < 13 || memcmp(b, "GIF8", 4) != 0 || (b[4] != '7' && b[4] != '9') || b[5] != 'a')
        return false;
    if (U16(b + 6) == 0 || U16(b + 8) == 0)
        return false;
    head->claimed.cx = (LONG)U16(b + 6);
    head->claimed.cy = (LONG)U16(b + 8);
    // The blocks up to the trailer, each within the bytes, an image among them.
    DWORD at = 13 + ((b[10] & 0x80) ? 3u << ((b[10] & 7) + 1) : 0);
    bool image = false;
    while (at < n) {
        const BYTE kind = b[at];
        if (kind == 0x3B)
            return image;
        if (kind == 0x21) {
            at += 2;
            if (!SkipSubBlocks(b, n, &at))
                return false;
        } else if (kind == 0x2C) {
            if (at + 10 > n)
                return false;
            const BYTE flags = b[at + 9];
            at += 10 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0);
            ++at; // the code size
            if (at > n || !SkipSubBlocks(b, n, &at))
                return false;
            image = true;
        } else {
            return false;
        }
    }
    return false;
}

bool IsIcon(const BYTE* b, DWORD n, Head* head)
{
    if (n < 6 || U16(b) != 0 || (U16(b + 2) != 1 && U16(b + 2) != 2))
        return false;
    const DWORD count = U16(b + 4);
    if (count == 0 || 6 + 16 * count > n)
        return false;
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* entry = b + 6 + 16 * i;
        const DWORD size = U32(entry + 8), offset = U32(entry + 12);
        if (size < 40 || offset < 6 + 16 * count || (ULONGLONG)offset + size > n)
            return false;
        // A side of 0 stands for 256.
        head->claimed.cx = std::max<LONG>(head->claimed.cx, entry[0] ? entry[0] : 256);
        head->claimed.cy = std::max<LONG>(head->claimed.cy, entry[1] ? entry[1] : 256);
    }
    return true;
}

bool IsWmf(const BYTE* b, DWORD n)
{
    // Placeable: a 22-byte head before the metafile's own 18-byte one.
    if (n < 22 + 18 || U32(b) != 0x9AC6CDD7)
        return false;
    const BYTE* meta = b + 22;
    const DWORD kind = U16(meta), headerWords = U16(meta + 2), version = U16(meta + 4);
    const ULONGLONG bytes = (ULONGLONG)U32(meta + 6) * 2;
    if ((kind != 1 && kind != 2) || headerWords != 9 || (version != 0x100 && version != 0x300))
        return false;
    // Units per inch, and a frame of some size.
    if (U16(b + 14) == 0 || U16(b + 6) == U16(b + 10) || U16(b + 8) == U16(b + 12))
        return false;
    if (bytes < 18 || 22 + bytes > n)
        return false;
    // The records, each of three words or more and within the metafile, up
    // to the end record: a record of no length would hold its player for ever.
    for (ULONGLONG at = 18; at + 6 <= bytes;) {
        const ULONGLONG size = (ULONGLONG)U32(meta + at) * 2;
        if (size < 6 || at + size > bytes)
            return false;
        if (U16(meta + at + 4) == 0)
            return true;
        at += size;
    }
    return false;
}

bool IsEmf(const BYTE* b, DWORD n)
{
    if (n < 88 || U32(b) != 1 || U32(b + 40) != 0x464D4520)
        return false;
    const DWORD head = U32(b + 4), total = U32(b + 48);
    if (head < 88 || head % 4 || head > total || total > n || total % 4)
        return false;
    // The records, each of two words or more, whole words and within the
    // metafile, up to the end-of-file record.
    for (DWORD at = head; at + 8 <= total;) {
        const DWORD kind = U32(b + at), size = U32(b + at + 4);
        if (size < 8 || size % 4 || size > total - at)
            return false;
        if (kind == EMR_EOF)
            return at + size == total;
        at += size;
    }
    return false;
}

} // namespace

CWBPicture::CWBPicture() : m_picture(NULL), m_jpegSize{0, 0}, m_tooLarge(FALSE), m_reduced(FALSE) {}

CWBPicture::Kind CWBPicture::Examine(const void* bytes, DWORD length, Head* head)
{
    Head scratch;
    if (!head)
        head = &scratch;
    *head = Head();
    const BYTE* b = static_cast<const BYTE*>(bytes);
    if (!b || length == 0)
        return KIND_NONE;
    if (IsBmp(b, length, head))
        return KIND_BMP;
    *head = Head();
    if (IsJpeg(b, length, head))
        return KIND_JPEG;
    *head = Head();
    if (IsGif(b, length, head))
        return KIND_GIF;
    *head = Head();
    if (IsIcon(b, length, head))
        return KIND_ICON;
    *head = Head();
    if (IsWmf(b, length))
        return KIND_WMF;
    if (IsEmf(b, length))
        return KIND_EMF;
    return KIND_NONE;
}

BOOL CWBPicture::IsJpegFile(LPCTSTR lpszPath)
{
    if (!lpszPath || !*lpszPath)
        return FALSE;
    HANDLE file = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    BYTE head[3] = {};
    DWORD got = 0;
    const BOOL read = ::ReadFile(file, head, sizeof head, &got, NULL);
    ::CloseHandle(file);
    return read && got == sizeof head && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

LONG CWBPicture::RefusedCount() { return InterlockedCompareExchange(&g_refused, 0, 0); }

LONG CWBPicture::FaultCount() { return InterlockedCompareExchange(&g_faults, 0, 0); }

void CWBPicture::Forget(DWORD code, const char* where) const
{
    // The object may be broken: it is left as it is rather than released.
    m_picture = NULL;
    InterlockedIncrement(&g_faults);
    char line[160];
    snprintf(line, sizeof line, "CWBPicture: the system's picture code faulted (%08lX) in %s\n",
             (unsigned long)code, where);
    ::OutputDebugStringA(line);
}

CWBPicture::~CWBPicture() { Release(); }

void CWBPicture::Release()
{
    if (m_picture) {
        m_picture->Release();
        m_picture = NULL;
    }
    m_jpeg.clear();
    m_jpegSize = SIZE{0, 0};
    m_tooLarge = FALSE;
    m_reduced = FALSE;
}

BOOL CWBPicture::Load(const void* bytes, DWORD length)
{
    Release();
    if (!bytes || length == 0)
        return FALSE;
    Head head;
    const Kind kind = Examine(bytes, length, &head);
    if (kind == KIND_NONE) {
        InterlockedIncrement(&g_refused);
        ::OutputDebugStringA("CWBPicture: bytes that are no whole picture were refused\n");
        return FALSE;
    }
    if (head.holdsTooLittle ||
        (ULONGLONG)head.claimed.cx * (ULONGLONG)head.claimed.cy > kMaxClaimedPixels) {
        m_tooLarge = TRUE;
        InterlockedIncrement(&g_refused);
        char line[160];
        snprintf(line, sizeof line,
                 "CWBPicture: a picture claiming %ld x %ld pixels in %lu bytes was refused\n",
                 (long)head.claimed.cx, (long)head.claimed.cy, (unsigned long)length);
        ::OutputDebugStringA(line);
        return FALSE;
    }
    if (kind == KIND_JPEG) {
        try {
            m_jpeg.assign(static_cast<const BYTE*>(bytes),
                          static_cast<const BYTE*>(bytes) + length);
        } catch (const std::bad_alloc&) {
            ::OutputDebugStringA("CWBPicture: no memory to keep the picture\n");
            return FALSE;
        }
        m_jpegSize = head.claimed;
        return TRUE;
    }
    // The stream owns the memory from here on and frees it with itself.
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, length);
    if (!mem)
        return FALSE;
    memcpy(::GlobalLock(mem), bytes, length);
    ::GlobalUnlock(mem);
    IStream* stream = NULL;
    if (FAILED(::CreateStreamOnHGlobal(mem, TRUE, &stream))) {
        ::GlobalFree(mem);
        return FALSE;
    }
    IPicture* picture = NULL;
    HRESULT loaded = E_FAIL;
    auto load = [&] {
        loaded = ::OleLoadPicture(stream, (LONG)length, FALSE, IID_IPicture, (void**)&picture);
    };
    DWORD fault = 0;
    if (!CFaultGuard::Run(load, &fault)) {
        // The stream may be held by what faulted: it stays too.
        Forget(fault, "OleLoadPicture");
        return FALSE;
    }
    if (SUCCEEDED(loaded))
        m_picture = picture;
    stream->Release();
    return m_picture != NULL;
}

BOOL CWBPicture::LoadFile(LPCTSTR lpszPath)
{
    Release();
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    std::vector<BYTE> bytes;
    try {
        bytes.resize(file.GetLength());
        if (bytes.empty() || file.Read(bytes.data(), (UINT)bytes.size()) != bytes.size())
            return FALSE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return Load(bytes.data(), (DWORD)bytes.size());
}

SIZE CWBPicture::GetPixelSize() const
{
    SIZE size = {0, 0};
    if (!m_jpeg.empty())
        return m_jpegSize;
    if (!m_picture)
        return size;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    auto measure = [&] {
        m_picture->get_Width(&w);
        m_picture->get_Height(&h);
    };
    DWORD fault = 0;
    if (!CFaultGuard::Run(measure, &fault)) {
        Forget(fault, "IPicture::get_Width");
        return size;
    }
    HDC screen = ::GetDC(NULL);
    int dpiX = ::GetDeviceCaps(screen, LOGPIXELSX), dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(NULL, screen);
    size.cx = (LONG)(((LONGLONG)w * dpiX + 1270) / 2540);
    size.cy = (LONG)(((LONGLONG)h * dpiY + 1270) / 2540);
    return size;
}

BOOL CWBPicture::Render(CDC* pDC, int cx, int cy, CBitmap& bitmap, SIZE* pMade) const
{
    m_reduced = FALSE;
    if (!IsLoaded() || cx <= 0 || cy <= 0)
        return FALSE;
    if (!m_jpeg.empty()) {
        std::vector<DWORD> pixels;
        SIZE made = {0, 0};
        if (!RenderPixels(cx, cy, &pixels, &made, &m_reduced) ||
            !MakeBitmap(pDC, pixels, made, bitmap))
            return FALSE;
        if (pMade)
            *pMade = made;
        return TRUE;
    }
    const SIZE fitted = Fit(cx, cy, &m_reduced);
    cx = fitted.cx;
    cy = fitted.cy;
    if (pMade)
        *pMade = fitted;
    CDC mdc;
    if (!mdc.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, cx, cy))
        return FALSE;
    CBitmap* old = mdc.SelectObject(&bitmap);
    mdc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
    const HDC target = mdc.GetSafeHdc();
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    auto draw = [&] {
        m_picture->get_Width(&w);
        m_picture->get_Height(&h);
        // Picture units run upwards: start at the top and go down.
        m_picture->Render(target, 0, 0, cx, cy, 0, h, w, -h, NULL);
    };
    DWORD fault = 0;
    const bool drawn = CFaultGuard::Run(draw, &fault);
    mdc.SelectObject(old);
    if (!drawn) {
        Forget(fault, "IPicture::Render");
        bitmap.DeleteObject();
        return FALSE;
    }
    return TRUE;
}

void CWBPicture::Show(CDC* pDC, CBitmap& bitmap, SIZE made, int cx, int cy)
{
    if (!pDC || !bitmap.GetSafeHandle() || made.cx <= 0 || made.cy <= 0)
        return;
    CDC mdc;
    if (!mdc.CreateCompatibleDC(pDC))
        return;
    CBitmap* old = mdc.SelectObject(&bitmap);
    if (made.cx == cx && made.cy == cy) {
        pDC->BitBlt(0, 0, cx, cy, &mdc, 0, 0, SRCCOPY);
    } else {
        CRect shown;
        pDC->GetClipBox(&shown);
        if (shown.IntersectRect(shown, CRect(0, 0, cx, cy))) {
            const int sx = ::MulDiv(shown.left, made.cx, cx), sy = ::MulDiv(shown.top, made.cy, cy),
                      sr = ::MulDiv(shown.right, made.cx, cx),
                      sb = ::MulDiv(shown.bottom, made.cy, cy);
            pDC->SetStretchBltMode(COLORONCOLOR);
            pDC->StretchBlt(shown.left, shown.top, shown.Width(), shown.Height(), &mdc, sx, sy,
                            std::max(1, sr - sx), std::max(1, sb - sy), SRCCOPY);
        }
    }
    mdc.SelectObject(old);
}

SIZE CWBPicture::Fit(int cx, int cy, BOOL* reduced)
{
    *reduced = FALSE;
    if ((ULONGLONG)cx * (ULONGLONG)cy > kMaxDrawnPixels) {
        // The same shape in the pixels the budget allows.
        const double f = sqrt((double)kMaxDrawnPixels / ((double)cx * (double)cy));
        cx = std::max(1, (int)(cx * f));
        cy = std::max(1, (int)(cy * f));
        *reduced = TRUE;
    }
    return SIZE{cx, cy};
}

namespace {

BITMAPINFO TopDown32(int cx, int cy)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

BOOL CWBPicture::RenderPixels(int cx, int cy, std::vector<DWORD>* pixels, SIZE* made, BOOL* reduced,
                              const std::function<bool()>& cancelled) const
{
    pixels->clear();
    *made = SIZE{0, 0};
    *reduced = FALSE;
    if (m_jpeg.empty() || cx <= 0 || cy <= 0)
        return FALSE;
    const SIZE fitted = Fit(cx, cy, reduced);
    CWBJpegDecoder decoder;
    if (!decoder.Decode(m_jpeg.data(), (DWORD)m_jpeg.size(), fitted.cx, fitted.cy, kMaxDrawnPixels,
                        cancelled))
        return FALSE;
    // Fewer pixels than shown, and fewer than the picture has: reduced.
    if (decoder.Width() < std::min<LONG>(fitted.cx, m_jpegSize.cx) ||
        decoder.Height() < std::min<LONG>(fitted.cy, m_jpegSize.cy))
        *reduced = TRUE;
    if (decoder.Width() == fitted.cx && decoder.Height() == fitted.cy) {
        try {
            *pixels = decoder.Pixels();
        } catch (const std::bad_alloc&) {
            ::OutputDebugStringA("CWBPicture: no memory for the drawn picture\n");
            return FALSE;
        }
        *made = fitted;
        return TRUE;
    }
    // Stretched in a section of this thread's own: no device of a window's.
    const BITMAPINFO out = TopDown32(fitted.cx, fitted.cy);
    void* bits = NULL;
    HDC dc = ::CreateCompatibleDC(NULL);
    HBITMAP section = dc ? ::CreateDIBSection(dc, &out, DIB_RGB_COLORS, &bits, NULL, 0) : NULL;
    BOOL drawn = FALSE;
    if (section && bits) {
        HGDIOBJ old = ::SelectObject(dc, section);
        const BITMAPINFO in = TopDown32(decoder.Width(), decoder.Height());
        ::SetStretchBltMode(dc, HALFTONE);
        ::SetBrushOrgEx(dc, 0, 0, NULL);
        drawn =
            ::StretchDIBits(dc, 0, 0, fitted.cx, fitted.cy, 0, 0, decoder.Width(), decoder.Height(),
                            decoder.Pixels().data(), &in, DIB_RGB_COLORS, SRCCOPY) != 0;
        ::GdiFlush();
        if (drawn) {
            try {
                const DWORD* first = static_cast<const DWORD*>(bits);
                pixels->assign(first, first + (size_t)fitted.cx * fitted.cy);
                *made = fitted;
            } catch (const std::bad_alloc&) {
                ::OutputDebugStringA("CWBPicture: no memory for the drawn picture\n");
                drawn = FALSE;
            }
        }
        ::SelectObject(dc, old);
    }
    if (section)
        ::DeleteObject(section);
    if (dc)
        ::DeleteDC(dc);
    return drawn;
}

BOOL CWBPicture::MakeBitmap(CDC* pDC, const std::vector<DWORD>& pixels, SIZE made, CBitmap& bitmap)
{
    if (!pDC || made.cx <= 0 || made.cy <= 0 || pixels.size() != (size_t)made.cx * made.cy)
        return FALSE;
    // A section of the pixels' own layout: one copy, no conversion.
    const BITMAPINFO info = TopDown32(made.cx, made.cy);
    void* bits = NULL;
    HBITMAP section = ::CreateDIBSection(pDC->GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!section || !bits) {
        if (section)
            ::DeleteObject(section);
        return FALSE;
    }
    memcpy(bits, pixels.data(), pixels.size() * sizeof(DWORD));
    return bitmap.Attach(section);
}
