#pragma once
#include <windows.h>

#include <cstdint>

struct gui_bitmap_table;

// A decoded picture of the HTML engine (the core's bitmap table): 32-bit
// RGBA rows as the decoders write them, and the device-independent copy the
// plotter draws from, made again after each change.
class CNetsurfBitmap
{
public:
    static gui_bitmap_table* Table();

    CNetsurfBitmap(int width, int height, bool clear);
    ~CNetsurfBitmap();
    bool IsValid() const { return m_pixels != nullptr; }

    // Draws the picture at (x, y) scaled to width x height.
    void Draw(HDC dc, int x, int y, int width, int height);

    int m_width;
    int m_height;
    uint8_t* m_pixels;
    bool m_opaque = false;
    bool m_modified = true;

private:
    void Refresh(HDC dc);
    HBITMAP m_dib = NULL;
    void* m_dibBits = nullptr;
};
