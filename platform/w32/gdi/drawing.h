/*
 * Resolves a context handle into a surface, offset, clip, pen and brush, and holds the layer's
 * lock for as long as the Drawing object lives. Callers construct one, stop if ok() is false, and
 * ask hasPen() or hasBrush() before relying on a tool. Boxes are moved from logical to surface
 * coordinates here, while lines go to the shared helpers in logical coordinates together with the
 * target.
 */
#pragma once
// What a drawing call finds under the lock: the context, where it draws and
// its selected pen and brush, with the fills and lines the primitives share.

#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/pixel_writer.h"

#include <algorithm>

namespace w32::detail {

// The context's target and selected tools, found under the lock.
class Drawing {
public:
    // Declared first, so it is taken before the constructor looks anything up and released after
    // the other members are gone.
    UserLock lock;
    DeviceContext* dc = nullptr;
    DrawTarget target;
    const Pen* pen = nullptr;
    const Brush* brush = nullptr;

    explicit Drawing(HDC hdc)
    {
        dc = findDc(hdc);
        if (!dc || !drawTargetLocked(dc, &target)) {
            dc = nullptr;
            setLastErrorCode(ERROR_INVALID_HANDLE);
            return;
        }
        pen = findPen(dc->state.pen);
        brush = findBrush(dc->state.brush);
    }
    bool ok() const { return dc != nullptr; }
    bool hasPen() const { return pen && pen->style != PS_NULL; }
    bool hasBrush() const { return brush && !brush->hollow; }
    // Dereferences the brush, so hasBrush() has to be true first.
    Ink brushInk() const { return detail::brushInk(*brush, target); }
    // Logical box to surface coordinates.
    void fill(int left, int top, int right, int bottom, const Ink& ink)
    {
        fillBoxLocked(target, left + target.offset.x, top + target.offset.y, right + target.offset.x,
                      bottom + target.offset.y, ink);
    }
    void fill(int left, int top, int right, int bottom, COLORREF color)
    {
        fill(left, top, right, bottom, solidInk(color));
    }
    // The band between an outer and an inner box.
    void band(RECT outer, RECT inner, const Ink& color)
    {
        // Clamped so that an inner box reaching past the outer one cannot make a strip draw
        // outside it.
        inner.left = std::max(inner.left, outer.left);
        inner.right = std::min(inner.right, outer.right);
        inner.top = std::max(inner.top, outer.top);
        inner.bottom = std::min(inner.bottom, outer.bottom);
        if (inner.right <= inner.left || inner.bottom <= inner.top) {
            fill(outer.left, outer.top, outer.right, outer.bottom, color);
            return;
        }
        // Four strips that never overlap: for outer 0,0,10,10 and inner 2,2,8,8 the top covers
        // rows 0-1, the bottom rows 8-9, and the sides rows 2-7 only.
        fill(outer.left, outer.top, outer.right, inner.top, color);
        fill(outer.left, inner.bottom, outer.right, outer.bottom, color);
        fill(outer.left, inner.top, inner.left, inner.bottom, color);
        fill(inner.right, inner.top, outer.right, inner.bottom, color);
    }
    void line(POINT from, POINT to)
    {
        if (!hasPen())
            return;
        if (pen->width <= 1) {
            thinLineLocked(target, from, to, pen->color);
            return;
        }
        const int w = pen->width;
        // Room for the round caps, plus one because right and bottom are exclusive: width 3 from
        // (10,10) to (20,10) gives 7,7,24,14.
        const RECT bounds{std::min(from.x, to.x) - w, std::min(from.y, to.y) - w, std::max(from.x, to.x) + w + 1,
                          std::max(from.y, to.y) + w + 1};
        paintShapeLocked(target, bounds, pen->color, [&](cairo_t* cr) {
            cairo_set_line_width(cr, w);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
            cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
            cairo_stroke(cr);
        });
    }
};

}  // namespace w32::detail
