#include "CWBClipper.h"

#include <math.h>

namespace {
// Beyond the clip box a shape may reach this far and still be drawn by the
// platform unchanged: every shape of an ordinary page at any offered zoom.
const double kDirectReach = 2048;
// The largest side the platform is ever given unchanged.
const double kDirectSide = 16384;
// Columns sampled along one half ellipse at the most.
const double kMaxColumns = 65536;

void Order(double& a, double& b)
{
    if (a > b) {
        double t = a;
        a = b;
        b = t;
    }
}
} // namespace

CWBClipper::CWBClipper(CDC* pDC, int penWidth)
    : m_bEmpty(TRUE), m_l(0), m_t(0), m_r(0), m_b(0), m_dl(0), m_dt(0), m_dr(0), m_db(0)
{
    CRect box;
    if (!pDC || !pDC->GetSafeHdc() || pDC->GetClipBox(&box) == ERROR || box.IsRectEmpty())
        return;
    // The pen reaches half its width beyond its line; the margin keeps the
    // cut edges of a shape out of sight.
    const double margin = (penWidth < 1 ? 1 : penWidth) + 4.0;
    m_l = box.left - margin;
    m_t = box.top - margin;
    m_r = box.right + margin;
    m_b = box.bottom + margin;
    m_dl = box.left - kDirectReach;
    m_dt = box.top - kDirectReach;
    m_dr = box.right + kDirectReach;
    m_db = box.bottom + kDirectReach;
    m_bEmpty = FALSE;
}

BOOL CWBClipper::Touches(double l, double t, double r, double b) const
{
    Order(l, r);
    Order(t, b);
    return !m_bEmpty && r >= m_l && l <= m_r && b >= m_t && t <= m_b;
}

BOOL CWBClipper::FitsDirect(double l, double t, double r, double b) const
{
    Order(l, r);
    Order(t, b);
    return !m_bEmpty && l >= m_dl && r <= m_dr && t >= m_dt && b <= m_db && r - l <= kDirectSide &&
           b - t <= kDirectSide;
}

POINT CWBClipper::ToPoint(const Pt& p)
{
    POINT r = {(LONG)floor(p.x + 0.5), (LONG)floor(p.y + 0.5)};
    return r;
}

// Liang and Barsky: the part of a-b within the area.
BOOL CWBClipper::ClipSegment(Pt& a, Pt& b) const
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - m_l, m_r - a.x, a.y - m_t, m_b - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return FALSE;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return FALSE;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return FALSE;
            if (t < t1)
                t1 = t;
        }
    }
    const Pt from = {a.x + t0 * dx, a.y + t0 * dy}, to = {a.x + t1 * dx, a.y + t1 * dy};
    a = from;
    b = to;
    return TRUE;
}

void CWBClipper::DrawLines(CDC* pDC, const std::vector<Pt>& pts, BOOL closed) const
{
    if (m_bEmpty || !pDC || pts.size() < 2)
        return;
    std::vector<POINT> run;
    auto flush = [&]() {
        if (run.size() >= 2)
            pDC->Polyline(run.data(), (int)run.size());
        run.clear();
    };
    const size_t n = pts.size(), segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        Pt a = pts[i], b = pts[(i + 1) % n];
        const BOOL startCut = a.x < m_l || a.x > m_r || a.y < m_t || a.y > m_b;
        if (!ClipSegment(a, b)) {
            flush();
            continue;
        }
        if (startCut || run.empty()) {
            flush();
            run.push_back(ToPoint(a));
        }
        run.push_back(ToPoint(b));
        const Pt& end = pts[(i + 1) % n];
        if (end.x < m_l || end.x > m_r || end.y < m_t || end.y > m_b)
            flush();
    }
    flush();
}

void CWBClipper::DrawConvex(CDC* pDC, const std::vector<Pt>& pts) const
{
    if (m_bEmpty || !pDC || pts.size() < 3)
        return;
    // Sutherland and Hodgman, one edge of the area after the other.
    std::vector<Pt> in = pts, out;
    for (int edge = 0; edge < 4 && !in.empty(); ++edge) {
        auto inside = [&](const Pt& p) {
            switch (edge) {
            case 0:
                return p.x >= m_l;
            case 1:
                return p.x <= m_r;
            case 2:
                return p.y >= m_t;
            default:
                return p.y <= m_b;
            }
        };
        auto cross = [&](const Pt& a, const Pt& b) {
            double t;
            switch (edge) {
            case 0:
                t = (m_l - a.x) / (b.x - a.x);
                break;
            case 1:
                t = (m_r - a.x) / (b.x - a.x);
                break;
            case 2:
                t = (m_t - a.y) / (b.y - a.y);
                break;
            default:
                t = (m_b - a.y) / (b.y - a.y);
                break;
            }
            Pt p = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            return p;
        };
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const Pt& a = in[i];
            const Pt& b = in[(i + 1) % in.size()];
            const bool ina = inside(a), inb = inside(b);
            if (ina)
                out.push_back(a);
            if (ina != inb)
                out.push_back(cross(a, b));
        }
        in.swap(out);
    }
    if (in.size() < 3)
        return;
    std::vector<POINT> poly(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        poly[i] = ToPoint(in[i]);
    pDC->Polygon(poly.data(), (int)poly.size());
}

void CWBClipper::AppendHalfEllipse(std::vector<Pt>& out, double cx, double cy, double rx, double ry,
                                   double x0, double x1, BOOL upper) const
{
    const double sign = upper ? -1 : 1;
    auto y = [&](double x) {
        double u = rx > 0 ? (x - cx) / rx : 0;
        double s = 1 - u * u;
        return cy + sign * ry * (s > 0 ? sqrt(s) : 0);
    };
    out.push_back(Pt{x0, y(x0)});
    double lo = x0 < x1 ? x0 : x1, hi = x0 < x1 ? x1 : x0;
    if (!m_bEmpty) {
        // Only the columns that can show are sampled; the ends join them by
        // chords that lie beside the area.
        if (lo < m_l - 1)
            lo = m_l - 1;
        if (hi > m_r + 1)
            hi = m_r + 1;
        if (lo < hi) {
            double first = ceil(lo), last = floor(hi);
            double step = (last - first) / kMaxColumns;
            step = step > 1 ? ceil(step) : 1;
            if (x0 <= x1) {
                for (double x = first; x <= last; x += step)
                    out.push_back(Pt{x, y(x)});
            } else {
                for (double x = last; x >= first; x -= step)
                    out.push_back(Pt{x, y(x)});
            }
        }
    }
    out.push_back(Pt{x1, y(x1)});
}
