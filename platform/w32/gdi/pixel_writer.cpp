/*
 * Puts fills, cairo shapes, coverage images and thin lines onto a target's surface, limited to its
 * clip. Fills, shapes and coverage intersect the clip with their own bounds and walk the resulting
 * boxes, while the thin line tests each point. An Ink supplies the colour, and solid inks go down
 * as whole runs where a pattern is looked up per pixel. Shapes and thin lines arrive in logical
 * coordinates and get the target's offset added; box fills and coverage images are already in
 * surface coordinates.
 */
#include "platform/w32/gdi/pixel_writer.h"

#include "platform/w32/gdi/coverage_runs.h"

#include <algorithm>
#include <cstdlib>

namespace w32::detail {

namespace {

void writeClipped(DrawTarget& t, int x, int y, std::uint32_t pixel)
{
    if (t.surface->contains(x, y) && pixman_region32_contains_point(t.clip.get(), x, y, nullptr))
        t.surface->write(x, y, pixel);
}

// The remainder of a negative value is negative in C++, so size is added before the second
// remainder: -3 in a pattern 8 wide gives 5. The size must not be 0.
int wrap(int value, int size) { return ((value % size) + size) % size; }

}  // namespace

std::uint32_t Ink::at(int x, int y) const
{
    if (!pattern)
        return pixel;
    // The mask clears the alpha byte that a 32-bit pattern may carry, so patterned pixels are
    // drawn with 0 there like solid ones.
    return pattern->read(wrap(x - origin.x, pattern->width), wrap(y - origin.y, pattern->height)) & 0xFFFFFF;
}

Ink solidInk(COLORREF color)
{
    Ink ink;
    ink.pixel = pixelOf(color);
    return ink;
}

// The ink points at the brush's own pattern, so the brush must outlive it. A pattern without width
// or height falls back to the solid colour, which also keeps wrap from dividing by zero.
Ink brushInk(const Brush& brush, const DrawTarget& target)
{
    Ink ink = solidInk(brush.color);
    if (brush.pattern.width > 0 && brush.pattern.height > 0) {
        ink.pattern = &brush.pattern;
        ink.origin = target.deviceOrigin;
    }
    return ink;
}

void fillBoxLocked(DrawTarget& t, int left, int top, int right, int bottom, const Ink& ink)
{
    ClipArea area = t.clip;
    area.intersectRect(left, top, right, bottom);
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);
    for (int b = 0; b < count; ++b)
        for (int y = boxes[b].y1; y < boxes[b].y2; ++y) {
            if (!ink.pattern) {
                t.surface->writeRun(boxes[b].x1, boxes[b].x2, y, ink.pixel);
                continue;
            }
            for (int x = boxes[b].x1; x < boxes[b].x2; ++x)
                t.surface->write(x, y, ink.at(x, y));
        }
}

void paintShapeLocked(DrawTarget& t, RECT bounds, const Ink& ink, const std::function<void(cairo_t*)>& draw)
{
    ClipArea area = t.clip;
    area.intersectRect(bounds.left + t.offset.x, bounds.top + t.offset.y, bounds.right + t.offset.x,
                       bounds.bottom + t.offset.y);
    if (area.empty())
        return;
    // The mask covers just the clipped extents, not the whole shape, so mask column 0 stands for
    // surface column e->x1.
    const pixman_box32_t* e = pixman_region32_extents(area.get());
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, e->x2 - e->x1, e->y2 - e->y1);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Maps logical coordinates to the mask: with offset 100 and e->x1 at 110, logical x 12 is
    // surface column 112 and mask column 2.
    cairo_translate(cr, t.offset.x - e->x1, t.offset.y - e->y1);
    draw(cr);
    cairo_destroy(cr);
    // Cairo may hold back drawing until a flush, so this must come before the bytes are read.
    cairo_surface_flush(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    int count = 0;
    // If cairo could not make the mask there is no data; count stays 0 and nothing is painted.
    const pixman_box32_t* boxes = data ? pixman_region32_rectangles(area.get(), &count) : nullptr;
    for (int b = 0; b < count; ++b)
        for (int y = boxes[b].y1; y < boxes[b].y2; ++y) {
            const unsigned char* coverage = data + (y - e->y1) * stride;
            forEachCoveredRun(coverage, boxes[b].x1 - e->x1, boxes[b].x2 - e->x1, [&](int start, int stop) {
                start += e->x1;
                stop += e->x1;
                // A solid ink goes down in runs of covered pixels.
                if (!ink.pattern) {
                    t.surface->writeRun(start, stop, y, ink.pixel);
                    return;
                }
                for (int x = start; x < stop; ++x)
                    t.surface->write(x, y, ink.at(x, y));
            });
        }
    cairo_surface_destroy(mask);
}

void blendCoverageLocked(DrawTarget& t, int left, int top, const unsigned char* coverage, int width, int height,
                         COLORREF color)
{
    ClipArea area = t.clip;
    area.intersectRect(left, top, left + width, top + height);
    const std::uint32_t ink = pixelOf(color);
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);
    for (int b = 0; b < count; ++b)
        for (int y = boxes[b].y1; y < boxes[b].y2; ++y)
            for (int x = boxes[b].x1; x < boxes[b].x2; ++x) {
                // Indexed from the image's own corner, not the clipped box, so clipping does not
                // shift the picture.
                const unsigned c = coverage[(y - top) * width + (x - left)];
                if (c == 0)
                    continue;
                if (c == 255) {
                    t.surface->write(x, y, ink);
                    continue;
                }
                const std::uint32_t under = t.surface->read(x, y);
                std::uint32_t mixed = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const unsigned a = (ink >> shift) & 0xFF, u = (under >> shift) & 0xFF;
                    // Adding 127 rounds to the nearest value: ink 200 over 100 at coverage 128 is
                    // (25600 + 12700 + 127) / 255 = 150. The loop stops before bit 24, leaving the
                    // alpha byte 0.
                    mixed |= ((a * c + u * (255 - c) + 127) / 255) << shift;
                }
                t.surface->write(x, y, mixed);
            }
}

// Steps along the line with an integer error term, dy being held negative. From (0,0) to (4,2) it
// draws (0,0), (1,1), (2,1) and (3,2); equal ends draw nothing. Clipping is tested per point, so
// it never changes the path taken.
void thinLineLocked(DrawTarget& t, POINT from, POINT to, COLORREF color)
{
    const std::uint32_t pixel = pixelOf(color);
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
    const int stepX = x < to.x ? 1 : -1, stepY = y < to.y ? 1 : -1;
    int error = dx + dy;
    while (x != to.x || y != to.y) {
        writeClipped(t, x + t.offset.x, y + t.offset.y, pixel);
        // Taken once before either step, so that both tests judge the same error and a diagonal
        // move is possible.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

}  // namespace w32::detail
