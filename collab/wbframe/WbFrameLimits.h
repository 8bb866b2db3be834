#pragma once
#include <cstdint>

// A document's pages are named by one byte on the wire.
const int kMaxDocumentPages = 255;

inline int ClampSide(int32_t v, int fallback, int limit)
{
    if (v <= 0)
        return fallback;
    return v > limit ? limit : v;
}
