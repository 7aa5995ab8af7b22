#include "platform/w32/gdi/paths.h"

#include "platform/w32/gdi/drawing.h"

#include <cmath>
#include <utility>

namespace w32 {

using namespace detail;

namespace {

using Steps = std::vector<PathStep>;

double radians(double degrees) { return degrees * M_PI / 180.0; }

// Screen y grows downwards, so counter-clockwise angles go the other way in cairo.
void trace(cairo_t* cr, const Steps& steps)
{
    for (const PathStep& s : steps)
        switch (s.kind) {
        case PathStep::Kind::Move:
            cairo_move_to(cr, s.x, s.y);
            break;
        case PathStep::Kind::Line:
            cairo_line_to(cr, s.x, s.y);
            break;
        case PathStep::Kind::Arc:
            if (s.sweep >= 0)
                cairo_arc_negative(cr, s.x, s.y, s.radius, radians(-s.start), radians(-(s.start + s.sweep)));
            else
                cairo_arc(cr, s.x, s.y, s.radius, radians(-s.start), radians(-(s.start + s.sweep)));
            break;
        case PathStep::Kind::Close:
            cairo_close_path(cr);
            break;
        }
}

RECT boundsOf(const Steps& steps, int margin)
{
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const PathStep& s : steps) {
        const double r = s.kind == PathStep::Kind::Arc ? s.radius : 0;
        left = std::min(left, s.x - r);
        top = std::min(top, s.y - r);
        right = std::max(right, s.x + r);
        bottom = std::max(bottom, s.y + r);
    }
    return RECT{static_cast<LONG>(std::floor(left)) - margin, static_cast<LONG>(std::floor(top)) - margin,
                static_cast<LONG>(std::ceil(right)) + margin + 1, static_cast<LONG>(std::ceil(bottom)) + margin + 1};
}

// Pixel centres sit on integer coordinates, as for the other shapes.
void strokeSteps(Drawing& d, const Steps& steps)
{
    if (!d.hasPen() || steps.empty())
        return;
    const int width = d.pen->width;
    paintShapeLocked(d.target, boundsOf(steps, width + 1), d.pen->color, [&](cairo_t* cr) {
        cairo_translate(cr, 0.5, 0.5);
        trace(cr, steps);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    });
}

void fillSteps(Drawing& d, const Steps& steps)
{
    if (!d.hasBrush() || steps.empty())
        return;
    const bool winding = d.dc->state.polyFillMode == WINDING;
    paintShapeLocked(d.target, boundsOf(steps, 1), d.brushInk(), [&](cairo_t* cr) {
        cairo_translate(cr, 0.5, 0.5);
        trace(cr, steps);
        cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    });
}

// Draws the finished path and discards it; false when there is none.
BOOL drawPath(HDC hdc, bool fill, bool stroke)
{
    Drawing d(hdc);
    if (!d.ok() || d.dc->state.pathOpen || d.dc->state.path.empty())
        return FALSE;
    const Steps steps = std::move(d.dc->state.path);
    d.dc->state.path.clear();
    if (fill)
        fillSteps(d, steps);
    if (stroke)
        strokeSteps(d, steps);
    return TRUE;
}

}  // namespace

BOOL BeginPath(HDC hdc)
{
    Drawing d(hdc);
    if (!d.ok())
        return FALSE;
    d.dc->state.path.clear();
    d.dc->state.pathOpen = true;
    const POINT p = d.dc->state.position;
    d.dc->state.path.push_back(PathStep{PathStep::Kind::Move, double(p.x), double(p.y)});
    return TRUE;
}

BOOL EndPath(HDC hdc)
{
    Drawing d(hdc);
    if (!d.ok() || !d.dc->state.pathOpen)
        return FALSE;
    d.dc->state.pathOpen = false;
    return TRUE;
}

BOOL CloseFigure(HDC hdc)
{
    Drawing d(hdc);
    if (!d.ok() || !d.dc->state.pathOpen)
        return FALSE;
    d.dc->state.path.push_back(PathStep{PathStep::Kind::Close});
    return TRUE;
}

BOOL StrokePath(HDC hdc) { return drawPath(hdc, false, true); }

BOOL FillPath(HDC hdc) { return drawPath(hdc, true, false); }

BOOL StrokeAndFillPath(HDC hdc) { return drawPath(hdc, true, true); }

BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, float start, float sweep)
{
    Drawing d(hdc);
    if (!d.ok())
        return FALSE;
    const POINT from = d.dc->state.position;
    PathStep arc{PathStep::Kind::Arc, double(x), double(y), double(radius), double(start), double(sweep)};
    if (d.dc->state.pathOpen)
        d.dc->state.path.push_back(arc);
    else
        strokeSteps(d, Steps{PathStep{PathStep::Kind::Move, double(from.x), double(from.y)}, arc});
    const double end = radians(double(start) + double(sweep));
    d.dc->state.position = POINT{static_cast<LONG>(std::lround(x + radius * std::cos(end))),
                                 static_cast<LONG>(std::lround(y - radius * std::sin(end)))};
    return TRUE;
}

int SetPolyFillMode(HDC hdc, int mode)
{
    Drawing d(hdc);
    if (!d.ok() || (mode != ALTERNATE && mode != WINDING))
        return 0;
    return std::exchange(d.dc->state.polyFillMode, mode);
}

int GetPolyFillMode(HDC hdc)
{
    Drawing d(hdc);
    return d.ok() ? d.dc->state.polyFillMode : 0;
}

}  // namespace w32
