#pragma once
#include <windows.h>

#include <functional>
#include <vector>

// Decodes a JPEG held in memory at the size it is shown: libjpeg's scaled
// decoding picks the smallest of its eighths that still covers the size
// asked for, and never more pixels than a budget allows, so a picture that
// claims a huge size costs what is shown, not what it claims.
class CWBJpegDecoder
{
public:
    // Asked between rows: true ends the decoding (its result is no longer
    // wanted).
    typedef std::function<bool()> Cancelled;

    // Decodes bytes for showing at wantCx x wantCy; at most maxPixels pixels
    // are made (the scale goes down until they fit). FALSE when libjpeg
    // refuses the bytes, even its smallest scale is over the budget, or
    // cancelled said so. Safe on any thread.
    BOOL Decode(const BYTE* bytes, DWORD length, int wantCx, int wantCy, ULONGLONG maxPixels,
                const Cancelled& cancelled = Cancelled());

    // Top-down rows of 32-bit blue-green-red-unused pixels.
    const std::vector<DWORD>& Pixels() const { return m_pixels; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The eighths of the picture's own size it was decoded at, 1 to 8.
    static int ScaleFor(LONG width, LONG height, int wantCx, int wantCy, ULONGLONG maxPixels);
    // Pixels decoded in this process so far.
    static LONGLONG DecodedPixels();

private:
    std::vector<DWORD> m_pixels;
    int m_width = 0;
    int m_height = 0;
};
