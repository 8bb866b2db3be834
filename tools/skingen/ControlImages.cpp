// The images the controls load by their own file names (outside the
// skin-name table): the bitmap tab strip of the login and remote-settings
// dialogs, the vote result bars, the participants tab's buttons, the chat
// pane's status button, the presentation board's and the video wall's
// backgrounds.
#include "SkinCanvas.h"
#include "SkinStyle.h"

using namespace style;

namespace {
// A tab of the bitmap tab strip: rounded top corners over the strip's
// light background, open at the bottom (edges 5 and 30 along x).
void StripTab(Canvas& c, Rgb top, Rgb bottom, Rgb border)
{
    c.FillRect(0, 0, c.Width(), c.Height(), 0xEFEFEF);
    c.RoundRectGradient(0, 0, c.Width(), c.Height() + 6, 5, top, bottom, border);
}

// A vertical result bar (edges 10 and 20 along y): a rounded cap at the top,
// a plain middle and a flat foot.
void ResultBar(Canvas& c)
{
    c.FillRect(0, 0, c.Width(), c.Height(), 0xFFFFFF);
    c.GradientH(0, 0, c.Width(), c.Height(), 0x8CC4F2, 0x2F7FCC);
    c.VLine(0, 0, c.Height() - 1, 0x2A65A5);
    c.VLine(c.Width() - 1, 0, c.Height() - 1, 0x2A65A5);
    c.HLine(0, c.Width() - 1, 0, 0x2A65A5);
    c.HLine(1, c.Width() - 2, 1, 0xC4E2FA);
    c.HLine(0, c.Width() - 1, c.Height() - 1, 0x2A65A5);
}

const Look kFaceOrder[4] = {Normal, Hover, Pressed, Disabled};

// A strip of four plain faces (normal, mouse-over, pressed, disabled): the
// buttons draw their own texts over them.
void Faces(Canvas& c) { ButtonStrip(c, kFaceOrder, nullptr, 3); }

// Four faces of a filled bar (the vote results and the capture button): a
// green fill with a light top line, lighter under the mouse, darker pressed,
// grey disabled.
void BarFaces(Canvas& c)
{
    const int w = c.Width() / 4, h = c.Height();
    const Rgb tops[4] = {0x8FD694, 0xB2E6B5, 0x4CAF50, 0xD8DDE2};
    const Rgb bottoms[4] = {0x3E9E43, 0x5DBB62, 0x2E7D32, 0xB4BEC8};
    const Rgb borders[4] = {0x2E7D32, 0x2E7D32, 0x1B5E20, kDisabledLine};
    for (int i = 0; i < 4; ++i) {
        c.RoundRectGradient(i * w, 0, w, h, 2, tops[i], bottoms[i], borders[i]);
        c.HLine(i * w + 2, i * w + w - 3, 1, Mix(tops[i], 0xFFFFFF, 0.5));
    }
}

// The presentation board's picture while no page shows: a screen on its
// stand with a bar chart and a title bar, on the board's light background.
void PresentationBoard(Canvas& c)
{
    c.FillRect(0, 0, c.Width(), c.Height(), kDialogBack);
    const int x = 40, y = 24, w = c.Width() - 80, h = c.Height() - 80;
    c.Line(c.Width() / 2.0, y + h, c.Width() / 2.0, c.Height() - 14, 0x8A9AAB, 4);
    c.Line(c.Width() / 2.0 - 40, c.Height() - 12, c.Width() / 2.0 + 40, c.Height() - 12, 0x8A9AAB,
           4);
    c.RoundRectGradient(x - 6, y - 6, w + 12, h + 12, 6, 0xC9D5E2, 0xA9B9CA, kBorder);
    c.RoundRect(x, y, w, h, 3, 0xFFFFFF, kFrameLine);
    c.FillRect(x + 14, y + 12, w - 28, 10, kCaptionBottom);
    const double heights[4] = {0.35, 0.6, 0.45, 0.8};
    const Rgb colours[4] = {kAccent, kGreen, 0xF0B030, kClose};
    const int chartBottom = y + h - 14, chartTop = y + 34, bar = (w - 60) / 4;
    for (int i = 0; i < 4; ++i) {
        const int top = chartBottom - static_cast<int>((chartBottom - chartTop) * heights[i]);
        c.RoundRect(x + 22 + i * (bar + 6), top, bar, chartBottom - top, 2, colours[i],
                    Mix(colours[i], 0x000000, 0.3));
    }
    c.HLine(x + 14, x + w - 15, chartBottom, kFrameLine);
}

// The video wall's background: the dark of an empty video window with a
// camera in its middle.
void VideoBackground(Canvas& c)
{
    c.GradientV(0, 0, c.Width(), c.Height(), 0x2B3A4C, 0x18222E);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    c.RoundRect(static_cast<int>(cx - 22), static_cast<int>(cy - 14), 34, 28, 4, 0x3E5068,
                0x4E6480);
    c.Triangle(cx + 13, cy - 4, cx + 24, cy - 11, cx + 24, cy + 11, 0x3E5068);
    c.Disc(cx - 5, cy, 7, 0x2B3A4C);
    c.Ring(cx - 5, cy, 7, 2, 0x5A7090);
}

const SkinImages images({
    {"skins\\L0.bmp", 40, 24, [](Canvas& c) { StripTab(c, 0xF5F8FB, 0xDDE5EE, 0xA9B9CA); }},
    {"Skins\\L1.bmp", 40, 24, [](Canvas& c) { StripTab(c, 0xFFFFFF, 0xEFF5FB, kAccent); }},
    {"skins\\myvh.bmp", 30, 30, ResultBar},
    // The participants tab's head count and room buttons (82 x 14 and 75 x 14).
    {"Skins\\AllUser.bmp", 4 * 82, 14, Faces},
    // The chat pane's status button.
    {"Skins\\mesg.bmp", 4 * 24, 22, Faces},
    // The vote result bars and the whiteboard's capture button.
    {"Skins\\jindu.bmp", 4 * 24, 18, BarFaces},
    {"Skins\\pptbg.bmp", 360, 260, PresentationBoard},
    {"Skins\\VideoBg.bmp", 176, 144, VideoBackground},
});
} // namespace
