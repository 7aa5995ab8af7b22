#pragma once
// How the drawing primitives put colour on a target: inside its clip only,
// and, as GDI does, with 0 in the alpha byte of every pixel they draw.
// Shapes other than boxes are rasterised by cairo, without antialiasing,
// into a coverage mask that decides which pixels are drawn.

#include "platform/w32/gdi/gdi_state.h"

#include <cairo.h>

#include <functional>

namespace w32::detail {

// What a fill puts down: one colour, or a pattern repeated from a surface
// position.
struct Ink {
    std::uint32_t pixel = 0;
    const PixelSurface* pattern = nullptr;
    POINT origin{};
    std::uint32_t at(int x, int y) const;
};
Ink solidInk(COLORREF color);
// A brush's ink on a target: patterns start at the context's device origin.
Ink brushInk(const Brush& brush, const DrawTarget& target);

// Fills [left, right) x [top, bottom) in surface coordinates.
void fillBoxLocked(DrawTarget& target, int left, int top, int right, int bottom, const Ink& ink);
inline void fillBoxLocked(DrawTarget& target, int left, int top, int right, int bottom, COLORREF color)
{
    fillBoxLocked(target, left, top, right, bottom, solidInk(color));
}
// Paints every pixel a cairo shape covers; the shape is built in logical
// coordinates (pixel edges on integers) and filled or stroked by `draw`.
// bounds (logical) must hold everything the shape can cover.
void paintShapeLocked(DrawTarget& target, RECT bounds, const Ink& ink, const std::function<void(cairo_t*)>& draw);
inline void paintShapeLocked(DrawTarget& target, RECT bounds, COLORREF color, const std::function<void(cairo_t*)>& draw)
{
    paintShapeLocked(target, bounds, solidInk(color), draw);
}
// Lays colour over the pixels through a coverage image (0-255, rows
// top-down, `width` bytes a row) whose top-left lies at surface (left, top).
void blendCoverageLocked(DrawTarget& target, int left, int top, const unsigned char* coverage, int width, int height,
                         COLORREF color);
// A one-pixel line without its last point.
void thinLineLocked(DrawTarget& target, POINT from, POINT to, COLORREF color);

}  // namespace w32::detail
