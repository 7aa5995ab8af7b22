/*
 * Implements the GDI drawing calls on top of a Drawing, which each call builds from the device
 * context and checks before touching anything. Straight-edged work goes through its fill, band and
 * line helpers; polygon interiors and ellipses are handed to cairo through paintShapeLocked.
 * MoveToEx and LineTo share the current position kept in the context's state, and with a path open
 * they and Polyline record steps instead of drawing. Interiors are painted before outlines.
 */
#include "platform/w32/gdi/primitives.h"

#include "platform/w32/gdi/drawing.h"

#include <algorithm>
#include <cmath>

namespace w32 {

using namespace detail;

namespace {

// Corners may come in any order; afterwards left <= right and top <= bottom, which the inset
// arithmetic of the callers relies on.
RECT normalised(int left, int top, int right, int bottom)
{
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Drawing d(hdc);
    const Brush* b = findBrush(brush);
    if (!d.ok() || !rect || !b)
        return 0;
    // A hollow brush paints nothing, yet the call still counts as a success.
    if (!b->hollow)
        d.fill(rect->left, rect->top, rect->right, rect->bottom, brushInk(*b, d.target));
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Drawing d(hdc);
    const Brush* b = findBrush(brush);
    if (!d.ok() || !rect || !b)
        return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top || b->hollow)
        return 1;
    // The frame is one pixel thick whatever pen is selected, and takes the brush's ink: a
    // rectangle (0,0)-(10,8) has the inner edge (1,1)-(9,7).
    d.band(*rect, RECT{rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1}, brushInk(*b, d.target));
    return 1;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    Drawing d(hdc);
    if (!d.ok())
        return FALSE;
    // The old position has to be handed out before the next statement overwrites it.
    if (previous)
        *previous = d.dc->state.position;
    d.dc->state.position = POINT{x, y};
    if (d.dc->state.pathOpen)
        d.dc->state.path.push_back(PathStep{PathStep::Kind::Move, double(x), double(y)});
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    Drawing d(hdc);
    if (!d.ok())
        return FALSE;
    if (d.dc->state.pathOpen)
        d.dc->state.path.push_back(PathStep{PathStep::Kind::Line, double(x), double(y)});
    else
        d.line(d.dc->state.position, POINT{x, y});
    // The position advances in both cases, so a following LineTo continues from here even while a
    // path is being recorded.
    d.dc->state.position = POINT{x, y};
    return TRUE;
}

// Uses its own points only: the current position is neither read nor moved. In an open path it
// therefore begins with a Move step, which keeps it from joining on to the figure before.
BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    Drawing d(hdc);
    if (!d.ok() || !points || count < 2)
        return FALSE;
    if (d.dc->state.pathOpen) {
        d.dc->state.path.push_back(PathStep{PathStep::Kind::Move, double(points[0].x), double(points[0].y)});
        for (int i = 1; i < count; ++i)
            d.dc->state.path.push_back(PathStep{PathStep::Kind::Line, double(points[i].x), double(points[i].y)});
        return TRUE;
    }
    // Each segment omits its last point, which the next one draws as its first; the end of the
    // whole line stays undrawn.
    for (int i = 1; i < count; ++i)
        d.line(points[i - 1], points[i]);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    Drawing d(hdc);
    if (!d.ok() || !points || count < 2)
        return FALSE;
    if (d.hasBrush()) {
        // Right and bottom are exclusive, hence the + 1: points (2,3) and (7,9) need the bounds
        // (2,3)-(8,10).
        RECT bounds{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
        for (int i = 1; i < count; ++i)
            bounds = RECT{std::min(bounds.left, points[i].x), std::min(bounds.top, points[i].y),
                          std::max(bounds.right, points[i].x + 1), std::max(bounds.bottom, points[i].y + 1)};
        // Alternate filling, pixels whose centres lie inside.
        paintShapeLocked(d.target, bounds, d.brushInk(), [&](cairo_t* cr) {
            // The two rules differ where outlines overlap: the middle of a five-pointed star drawn
            // in one stroke is filled under WINDING and left empty otherwise.
            cairo_set_fill_rule(
                cr, d.dc->state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            // Integer points name pixels, whose centres lie half a unit in from cairo's pixel
            // edges.
            cairo_translate(cr, 0.5, 0.5);
            cairo_move_to(cr, points[0].x, points[0].y);
            for (int i = 1; i < count; ++i)
                cairo_line_to(cr, points[i].x, points[i].y);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
    }
    // The remainder brings the last segment back to the first point, so callers need not repeat
    // it.
    for (int i = 0; i < count; ++i)
        d.line(points[i], points[(i + 1) % count]);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Drawing d(hdc);
    if (!d.ok())
        return FALSE;
    const RECT r = normalised(left, top, right, bottom);
    if (!d.hasPen()) {
        // Without an outline the fill stops one pixel short on the right and bottom.
        if (d.hasBrush())
            d.fill(r.left, r.top, r.right - 1, r.bottom - 1, d.brushInk());
        return TRUE;
    }
    const int w = d.pen->width;
    RECT outer, inner;
    if (d.pen->style == PS_INSIDEFRAME) {
        outer = r;
        inner = RECT{r.left + w, r.top + w, r.right - w, r.bottom - w};
    } else {
        // A wide pen is centred on the one-pixel outline.
        const int before = w / 2, after = (w - 1) / 2;
        outer = RECT{r.left - before, r.top - before, r.right + after, r.bottom + after};
        inner = RECT{r.left + after + 1, r.top + after + 1, r.right - 1 - before, r.bottom - 1 - before};
    }
    if (d.hasBrush())
        d.fill(inner.left, inner.top, inner.right, inner.bottom, d.brushInk());
    d.band(outer, inner, solidInk(d.pen->color));
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    Drawing d(hdc);
    if (!d.ok())
        return FALSE;
    const RECT r = normalised(left, top, right, bottom);
    // A box under two pixels either way draws nothing but still succeeds.
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return TRUE;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    const double penWidth = d.hasPen() ? d.pen->width : 0;
    // The outline lies inside the bounding box, the fill inside the outline.
    auto ellipse = [&](cairo_t* cr, double inset) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx - inset, ry - inset);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // The path survives the restore but the scaling does not, so the stroke keeps an even
        // width round a flattened ellipse.
        cairo_restore(cr);
    };
    if (d.hasBrush())
        paintShapeLocked(d.target, r, d.brushInk(), [&](cairo_t* cr) {
            ellipse(cr, penWidth / 2);
            cairo_fill(cr);
        });
    // The path runs half a pen width inside the box: in a box 20 wide with a pen of 4 its radius
    // is 8 and the stroke covers 6 to 10. The fill reaches radius 8, so the stroke must come
    // second to cover its rim.
    if (d.hasPen())
        paintShapeLocked(d.target, r, d.pen->color, [&](cairo_t* cr) {
            ellipse(cr, penWidth / 2);
            cairo_set_line_width(cr, penWidth);
            cairo_stroke(cr);
        });
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Drawing d(hdc);
    if (!d.ok())
        return CLR_INVALID;
    const int sx = x + d.target.offset.x, sy = y + d.target.offset.y;
    // The surface read does no bounds test of its own, so the position is checked first. Points
    // outside the clip are refused as well.
    if (!d.target.surface->contains(sx, sy) || !pixman_region32_contains_point(d.target.clip.get(), sx, sy, nullptr))
        return CLR_INVALID;
    return colorOf(d.target.surface->read(sx, sy));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    Drawing d(hdc);
    if (!d.ok())
        return CLR_INVALID;
    const int sx = x + d.target.offset.x, sy = y + d.target.offset.y;
    if (!d.target.surface->contains(sx, sy) || !pixman_region32_contains_point(d.target.clip.get(), sx, sy, nullptr))
        return CLR_INVALID;
    d.target.surface->write(sx, sy, pixelOf(color));
    // Reads back what was stored, which can differ from the request on a palette surface: with
    // only black and white entries, RGB(200, 200, 200) comes back as white.
    return colorOf(d.target.surface->read(sx, sy));
}

}  // namespace w32
