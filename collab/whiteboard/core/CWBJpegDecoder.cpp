#include "CWBJpegDecoder.h"

#include "CJpegErrorTrap.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#ifndef JCS_EXTENSIONS
#error "the board's pictures need libjpeg-turbo's blue-green-red output"
#endif

namespace {

std::atomic<long long> g_decoded(0);

// A picture of several scans keeps all its coefficients, at its full size,
// while it is decoded: beyond this the decoder refuses it rather than take
// the memory.
const long kMaxDecoderMemory = 64L * 1024 * 1024;

ULONGLONG Scaled(LONG side, int eighths) { return ((ULONGLONG)side * eighths + 7) / 8; }

// Four-colour pixels in place, inverted when written the Adobe way.
void CmykToBgrx(BYTE* row, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        const unsigned black = inverted ? row[3] : 255u - row[3];
        BYTE bgr[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? row[c] : 255u - row[c];
            bgr[2 - c] = (BYTE)((ink * black + 127) / 255);
        }
        memcpy(row, bgr, 3);
        row[3] = 0;
    }
}

// The decoding itself: nothing with a destructor lives here, so that the
// error exit's jump skips nothing. The rows go to pixels, which holds the
// scaled size that ScaleFor chose; cancelled, asked between rows, ends it.
bool DecodeInto(const BYTE* bytes, DWORD length, int eighths, std::vector<DWORD>* pixels,
                int* width, int* height, const CWBJpegDecoder::Cancelled& cancelled)
{
    jpeg_decompress_struct cinfo;
    CJpegErrorTrap trap("CWBJpegDecoder");
    memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = trap.Install();
    if (setjmp(trap.back)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&cinfo, const_cast<BYTE*>(bytes), length);
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    cinfo.scale_num = eighths;
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    const JDIMENSION w = cinfo.output_width, h = cinfo.output_height;
    if (cinfo.output_components != 4 || w == 0 || h == 0 || (size_t)w * h != pixels->size()) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool inverted = cinfo.saw_Adobe_marker != 0;
    while (cinfo.output_scanline < h) {
        if (cancelled && cancelled()) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        BYTE* out = reinterpret_cast<BYTE*>(pixels->data() + (size_t)cinfo.output_scanline * w);
        JSAMPROW rows[1] = {out};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            break;
        if (cmyk)
            CmykToBgrx(out, w, inverted);
    }
    g_decoded += (long long)w * cinfo.output_scanline;
    char picture[64];
    snprintf(picture, sizeof picture, "a page picture of %u x %u", (unsigned)cinfo.image_width,
             (unsigned)cinfo.image_height);
    jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // A picture that ends early is finished in grey: said once.
    trap.Finish(picture);
    *width = (int)w;
    *height = (int)h;
    return true;
}

// The picture's own size from its head, without decoding.
bool ReadSize(const BYTE* bytes, DWORD length, LONG* width, LONG* height)
{
    jpeg_decompress_struct cinfo;
    // The decoding that follows tells what libjpeg warns of here again.
    CJpegErrorTrap trap("CWBJpegDecoder");
    memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = trap.Install();
    if (setjmp(trap.back)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<BYTE*>(bytes), length);
    jpeg_read_header(&cinfo, TRUE);
    *width = (LONG)cinfo.image_width;
    *height = (LONG)cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

int CWBJpegDecoder::ScaleFor(LONG width, LONG height, int wantCx, int wantCy, ULONGLONG maxPixels)
{
    if (width <= 0 || height <= 0)
        return 0;
    int eighths = 1;
    while (eighths < 8 && (Scaled(width, eighths) < (ULONGLONG)(wantCx > 0 ? wantCx : 0) ||
                           Scaled(height, eighths) < (ULONGLONG)(wantCy > 0 ? wantCy : 0)))
        ++eighths;
    while (eighths >= 1 && Scaled(width, eighths) * Scaled(height, eighths) > maxPixels)
        --eighths;
    return eighths;
}

LONGLONG CWBJpegDecoder::DecodedPixels() { return g_decoded.load(); }

BOOL CWBJpegDecoder::Decode(const BYTE* bytes, DWORD length, int wantCx, int wantCy,
                            ULONGLONG maxPixels, const Cancelled& cancelled)
{
    m_pixels.clear();
    m_width = m_height = 0;
    LONG width = 0, height = 0;
    if (!bytes || length == 0 || !ReadSize(bytes, length, &width, &height))
        return FALSE;
    const int eighths = ScaleFor(width, height, wantCx, wantCy, maxPixels);
    if (eighths < 1) {
        ::OutputDebugStringA("CWBJpegDecoder: the picture is over the pixel budget at any scale\n");
        return FALSE;
    }
    try {
        // White where a picture that ends early leaves rows undecoded.
        m_pixels.assign((size_t)(Scaled(width, eighths) * Scaled(height, eighths)), 0x00FFFFFF);
    } catch (const std::bad_alloc&) {
        ::OutputDebugStringA("CWBJpegDecoder: no memory for the decoded picture\n");
        return FALSE;
    }
    if (!DecodeInto(bytes, length, eighths, &m_pixels, &m_width, &m_height, cancelled)) {
        m_pixels.clear();
        m_width = m_height = 0;
        return FALSE;
    }
    return TRUE;
}
