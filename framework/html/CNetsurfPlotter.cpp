#include "CNetsurfPlotter.h"

#include "CNetsurfBitmap.h"
#include "CNetsurfFonts.h"

#include <cmath>
#include <string>
#include <vector>

extern "C" {
#include "utils/errors.h"
#include "netsurf/mouse.h"
#include "netsurf/plotters.h"
#include "netsurf/types.h"
}

namespace {
const double PI = 3.14159265358979323846;

HDC Dc(const redraw_context* ctx) { return static_cast<CNetsurfPlotter*>(ctx->priv)->Dc(); }

COLORREF Colour(colour c) { return static_cast<COLORREF>(c & 0xFFFFFF); }

// A pen for the style's stroke, or NULL when it has none.
HPEN Pen(const plot_style_t* style)
{
    if (style->stroke_type == PLOT_OP_TYPE_NONE)
        return NULL;
    int width = plot_style_fixed_to_int(style->stroke_width);
    if (width < 1)
        width = 1;
    int kind = PS_SOLID;
    if (style->stroke_type == PLOT_OP_TYPE_DOT)
        kind = PS_DOT;
    else if (style->stroke_type == PLOT_OP_TYPE_DASH)
        kind = PS_DASH;
    if (kind != PS_SOLID)
        width = 1; // the GDI draws dotted and dashed lines one pixel wide only
    return CreatePen(kind, width, Colour(style->stroke_colour));
}

nserror Clip(const redraw_context* ctx, const struct rect* clip)
{
    HRGN region = CreateRectRgn(clip->x0, clip->y0, clip->x1, clip->y1);
    SelectClipRgn(Dc(ctx), region);
    DeleteObject(region);
    return NSERROR_OK;
}

// Draws a closed shape with the style's fill and stroke.
template <class SHAPE>
void Shape(HDC dc, const plot_style_t* style, SHAPE draw)
{
    HPEN pen = Pen(style);
    HBRUSH brush =
        style->fill_type != PLOT_OP_TYPE_NONE ? CreateSolidBrush(Colour(style->fill_colour)) : NULL;
    HGDIOBJ oldPen = SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush =
        SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
    draw(dc, pen != NULL);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (pen)
        DeleteObject(pen);
    if (brush)
        DeleteObject(brush);
}

nserror Arc(const redraw_context* ctx, const plot_style_t* style, int x, int y, int radius,
            int angle1, int angle2)
{
    HDC dc = Dc(ctx);
    HPEN pen = Pen(style);
    if (!pen)
        return NSERROR_OK;
    HGDIOBJ old = SelectObject(dc, pen);
    const double a1 = angle1 * PI / 180, a2 = angle2 * PI / 180;
    ::Arc(dc, x - radius, y - radius, x + radius, y + radius, x + (int)(radius * cos(a1)),
          y - (int)(radius * sin(a1)), x + (int)(radius * cos(a2)), y - (int)(radius * sin(a2)));
    SelectObject(dc, old);
    DeleteObject(pen);
    return NSERROR_OK;
}

nserror Disc(const redraw_context* ctx, const plot_style_t* style, int x, int y, int radius)
{
    Shape(Dc(ctx), style, [&](HDC dc, bool) {
        Ellipse(dc, x - radius, y - radius, x + radius + 1, y + radius + 1);
    });
    return NSERROR_OK;
}

nserror Line(const redraw_context* ctx, const plot_style_t* style, const struct rect* line)
{
    HDC dc = Dc(ctx);
    HPEN pen = Pen(style);
    if (!pen)
        return NSERROR_OK;
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, line->x0, line->y0, NULL);
    LineTo(dc, line->x1, line->y1);
    SelectObject(dc, old);
    DeleteObject(pen);
    return NSERROR_OK;
}

nserror Rectangle(const redraw_context* ctx, const plot_style_t* style, const struct rect* r)
{
    HDC dc = Dc(ctx);
    if (style->fill_type != PLOT_OP_TYPE_NONE) {
        RECT box = {r->x0, r->y0, r->x1, r->y1};
        HBRUSH brush = CreateSolidBrush(Colour(style->fill_colour));
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }
    if (style->stroke_type != PLOT_OP_TYPE_NONE) {
        HPEN pen = Pen(style);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, r->x0, r->y0, r->x1 + 1, r->y1 + 1);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
    }
    return NSERROR_OK;
}

nserror Polygon(const redraw_context* ctx, const plot_style_t* style, const int* p, unsigned int n)
{
    std::vector<POINT> points(n);
    for (unsigned i = 0; i < n; ++i)
        points[i] = {p[2 * i], p[2 * i + 1]};
    Shape(Dc(ctx), style, [&](HDC dc, bool) { ::Polygon(dc, points.data(), (int)n); });
    return NSERROR_OK;
}

// Paths come from vector pictures, which the views do not decode; drawn
// as straight segments through their points all the same.
nserror Path(const redraw_context* ctx, const plot_style_t* style, const float* p, unsigned int n,
             const float transform[6])
{
    std::vector<POINT> points;
    auto at = [&](float x, float y) {
        return POINT{(LONG)(transform[0] * x + transform[2] * y + transform[4]),
                     (LONG)(transform[1] * x + transform[3] * y + transform[5])};
    };
    for (unsigned i = 0; i < n;) {
        const int command = (int)p[i];
        if ((command == PLOTTER_PATH_MOVE || command == PLOTTER_PATH_LINE) && i + 2 < n) {
            points.push_back(at(p[i + 1], p[i + 2]));
            i += 3;
        } else if (command == PLOTTER_PATH_BEZIER && i + 6 < n) {
            points.push_back(at(p[i + 5], p[i + 6]));
            i += 7;
        } else {
            ++i;
        }
    }
    if (points.size() > 1)
        Shape(Dc(ctx), style,
              [&](HDC dc, bool) { Polyline(dc, points.data(), (int)points.size()); });
    return NSERROR_OK;
}

nserror Bitmap(const redraw_context* ctx, struct bitmap* bitmap, int x, int y, int width,
               int height, colour bg, bitmap_flags_t flags)
{
    (void)bg;
    CNetsurfBitmap* b = reinterpret_cast<CNetsurfBitmap*>(bitmap);
    if (!b || width <= 0 || height <= 0)
        return NSERROR_OK;
    HDC dc = Dc(ctx);
    const bool repeatX = (flags & BITMAPF_REPEAT_X) != 0;
    const bool repeatY = (flags & BITMAPF_REPEAT_Y) != 0;
    if (!repeatX && !repeatY) {
        b->Draw(dc, x, y, width, height);
        return NSERROR_OK;
    }
    // tiles over the clipped area only
    RECT clip;
    if (GetClipBox(dc, &clip) == ERROR)
        return NSERROR_OK;
    b->DrawTiled(dc, x, y, width, height, repeatX, repeatY, clip);
    return NSERROR_OK;
}

nserror Text(const redraw_context* ctx, const plot_font_style_t* style, int x, int y,
             const char* text, size_t length)
{
    HDC dc = Dc(ctx);
    std::wstring wide;
    std::vector<size_t> offsets;
    CNetsurfFonts::ToWide(text, length, wide, offsets);
    HGDIOBJ old = SelectObject(dc, CNetsurfFonts::Get().Font(style));
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Colour(style->foreground));
    TextOutW(dc, x, y, wide.c_str(), (int)wide.size());
    SelectObject(dc, old);
    return NSERROR_OK;
}

const plotter_table g_table = {
    Clip, Arc, Disc, Line, Rectangle, Polygon, Path, Bitmap, Text, NULL, NULL, NULL, true,
};
} // namespace

const plotter_table* CNetsurfPlotter::Table() { return &g_table; }
