#pragma once
#include "afxwin.h"

#include <vector>

// The part of a device context that a shape can show: its clip box in logical
// units, widened by a margin for the pen. A shape that lies well within it is
// drawn by the platform as it is; a larger one is cut to this area first, in
// floating point, so that no coordinate beyond what the platform draws
// safely and fast ever reaches it, whatever a page holds or the zoom is.
class CWBClipper
{
public:
    struct Pt
    {
        double x, y;
    };

    // penWidth: the drawn (scaled) pen width in pixels.
    CWBClipper(CDC* pDC, int penWidth);

    // Nothing of the device context can be drawn on.
    BOOL IsEmpty() const { return m_bEmpty; }
    // The shape's bound (any corner order) meets the area at all.
    BOOL Touches(double l, double t, double r, double b) const;
    // The shape's bound lies so well within the area that the platform may
    // draw it unchanged.
    BOOL FitsDirect(double l, double t, double r, double b) const;

    // Segments, each cut to the area; connected visible stretches are drawn as
    // one line so that the pen's pattern runs on.
    void DrawLines(CDC* pDC, const std::vector<Pt>& pts, BOOL closed) const;
    // A convex polygon cut to the area, outlined with the selected pen and
    // filled with the selected brush.
    void DrawConvex(CDC* pDC, const std::vector<Pt>& pts) const;

    // Appends the points of one half of the ellipse with that centre and
    // radii, x running from x0 to x1 (either way), on the upper (smaller y)
    // or the lower half: one point per pixel column within the area, and the
    // two ends however far away they lie.
    void AppendHalfEllipse(std::vector<Pt>& out, double cx, double cy, double rx, double ry,
                           double x0, double x1, BOOL upper) const;

    // The area, for tests.
    double Left() const { return m_l; }
    double Top() const { return m_t; }
    double Right() const { return m_r; }
    double Bottom() const { return m_b; }

private:
    BOOL ClipSegment(Pt& a, Pt& b) const;
    static POINT ToPoint(const Pt& p);

    BOOL m_bEmpty;
    double m_l, m_t, m_r, m_b;     // the clip box widened by the margin
    double m_dl, m_dt, m_dr, m_db; // where the platform still draws unchanged
};
