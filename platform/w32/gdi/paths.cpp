#include "platform/w32/gdi/paths.h"

#include "platform/w32/gdi/path_rasterising.h"

#include <algorithm>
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

// Beyond this a coordinate is no pixel of any surface.
constexpr double kLargestCoordinate = 1 << 28;

// The box of a path that is one closed figure of four axis-aligned sides
// between integer corners (moves before it start nothing), as frames with
// square corners are drawn; false for any other path. Pixel centres lie on
// the integer grid, so its fill is known without rasterising: the corners'
// box less its right column and bottom row.
bool integerRectangle(const Steps& steps, RECT* box)
{
    size_t first = 0;
    while (first + 1 < steps.size() && steps[first + 1].kind == PathStep::Kind::Move)
        ++first;
    const size_t end = steps.size() - (!steps.empty() && steps.back().kind == PathStep::Kind::Close ? 1 : 0);
    if (end != first + 5 || steps[first].kind != PathStep::Kind::Move)
        return false;
    for (size_t i = first; i < end; ++i) {
        const PathStep& s = steps[i];
        if ((i > first && s.kind != PathStep::Kind::Line) || std::fabs(s.x) > kLargestCoordinate ||
            std::fabs(s.y) > kLargestCoordinate || s.x != std::floor(s.x) || s.y != std::floor(s.y))
            return false;
    }
    const PathStep& start = steps[first];
    if (steps[end - 1].x != start.x || steps[end - 1].y != start.y)
        return false;
    // Sides of some length, each across the one before.
    bool lastAlongX = false;
    for (size_t i = first + 1; i < end; ++i) {
        const double dx = steps[i].x - steps[i - 1].x, dy = steps[i].y - steps[i - 1].y;
        if ((dx == 0) == (dy == 0) || (i > first + 1 && (dx != 0) == lastAlongX))
            return false;
        lastAlongX = dx != 0;
    }
    double left = start.x, right = start.x, top = start.y, bottom = start.y;
    for (size_t i = first + 1; i < end; ++i) {
        left = std::min(left, steps[i].x);
        right = std::max(right, steps[i].x);
        top = std::min(top, steps[i].y);
        bottom = std::max(bottom, steps[i].y);
    }
    *box = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
    return true;
}

// Whether the logical box's left and top sides lie inside the extents of
// the drawing's clip area, and its right and bottom ones inside them or just
// past them (as a window's frame round its whole picture does).
bool insideClipExtents(const Drawing& d, const RECT& box)
{
    const pixman_box32_t* e = pixman_region32_extents(d.target.clip.get());
    const POINT o = d.target.offset;
    return box.left + o.x >= e->x1 && box.right + o.x <= e->x2 && box.top + o.y >= e->y1 && box.bottom + o.y <= e->y2;
}

void strokeSteps(Drawing& d, const Steps& steps)
{
    RECT r;
    // A one-pixel pen along such a frame covers the pixels whose centres lie
    // on it: the corners' box, right column and bottom row included, less
    // its inside, known without rasterising. Where a side lies further out
    // the rasteriser inks pixels inside the corners, and on narrow boxes more
    // than the outline, so those still go through it.
    if (d.hasPen() && d.pen->width == 1 && integerRectangle(steps, &r) && r.right - r.left >= 3 &&
        r.bottom - r.top >= 3 && insideClipExtents(d, r)) {
        const Ink ink = solidInk(d.pen->color);
        d.fill(r.left, r.top, r.right + 1, r.top + 1, ink);
        d.fill(r.left, r.bottom, r.right + 1, r.bottom + 1, ink);
        d.fill(r.left, r.top + 1, r.left + 1, r.bottom, ink);
        d.fill(r.right, r.top + 1, r.right + 1, r.bottom, ink);
        return;
    }
    rasteriseStroke(d, steps);
}

void fillSteps(Drawing& d, const Steps& steps)
{
    if (!d.hasBrush() || steps.empty())
        return;
    RECT r;
    if (integerRectangle(steps, &r)) {
        d.fill(r.left, r.top, r.right, r.bottom, d.brushInk());
        return;
    }
    rasteriseFill(d, steps);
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

namespace detail {

// Pixel centres sit on integer coordinates, as for the other shapes.
void rasteriseStroke(Drawing& d, const std::vector<PathStep>& steps)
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

void rasteriseFill(Drawing& d, const std::vector<PathStep>& steps)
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

}  // namespace detail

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
