// The screen region capture's cursor and icon, compiled into the programs
// from the resource folder of the build like the controls' images: a thin
// cross with an open centre, whose hot spot is the centre, and a screen
// with a dashed selection over it.
#include "SkinCanvas.h"
#include "SkinStyle.h"

using namespace style;

namespace {
const SkinCursors cursors({
    {"res\\capture.cur",
     8,
     8,
     {
         ".......o#o",
         ".......o#o",
         ".......o#o",
         ".......o#o",
         ".......o#o",
         ".......o#o",
         ".......ooo",
         "ooooooo...ooooooo",
         "######o...o######",
         "ooooooo...ooooooo",
         ".......ooo",
         ".......o#o",
         ".......o#o",
         ".......o#o",
         ".......o#o",
         ".......o#o",
         ".......o#o",
     }},
});

void CaptureIcon(Canvas& c)
{
    const Rgb frame = MakeRgb(40, 60, 90), screen = MakeRgb(120, 170, 220);
    // The screen and its stand.
    c.FillRect(2, 4, 28, 20, frame);
    c.FillRect(4, 6, 24, 16, screen);
    c.FillRect(13, 24, 6, 3, frame);
    c.FillRect(8, 27, 16, 2, frame);
    // The selection: a dashed white rectangle with a red corner handle.
    for (int x = 8; x < 24; x += 3) {
        c.HLine(x, x + 1, 9, 0xFFFFFF);
        c.HLine(x, x + 1, 18, 0xFFFFFF);
    }
    for (int y = 9; y < 19; y += 3) {
        c.VLine(8, y, y + 1, 0xFFFFFF);
        c.VLine(23, y, y + 1, 0xFFFFFF);
    }
    c.FillRect(22, 17, 3, 3, MakeRgb(204, 32, 32));
}

const SkinIcons icons({
    {"res\\capture.ico", 32, CaptureIcon},
});
} // namespace
