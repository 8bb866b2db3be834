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
    // Repeats the picture, scaled to width x height and placed at (x, y),
    // across the clip box along x, y or both. Small pictures are first
    // repeated into a tile of at least TILE_MIN pixels each way (kept until
    // the picture or the size changes), so a page's background of one
    // pixel costs a few dozen blends, not one per pixel.
    void DrawTiled(HDC dc, int x, int y, int width, int height, bool repeatX, bool repeatY,
                   const RECT& clip);
    enum : int { TILE_MIN = 128 };
    // Blends and copies made by the draws so far (tests count them).
    static unsigned Blits();

    int m_width;
    int m_height;
    uint8_t* m_pixels;
    bool m_opaque = false;
    bool m_modified = true;

private:
    void Refresh(HDC dc);
    // The tile of the picture scaled to width x height, repeated kx by ky
    // times; NULL when it cannot be made.
    HBITMAP Tile(HDC dc, int width, int height, int kx, int ky);
    HBITMAP m_dib = NULL;
    void* m_dibBits = nullptr;
    HBITMAP m_tile = NULL;
    int m_tileSize[4] = {0, 0, 0, 0}; // width, height, kx, ky
    bool m_tileStale = true;
};
