#pragma once

// Cairo's antialiased even-odd fill of a polygon into an A8 surface over a
// box: the outside reference for the polygon fill.

#include "paintcore/memory/image/il_tile.h"
#include "paintcore/stamps/shapes/tests/random_polygons.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace paintcore_shapes_testing {

// The fill into a new A8 surface of the box, which the caller destroys.
inline cairo_surface_t* CairoFillSurface(const std::vector<Point>& points, const ilTile& box)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, box.nx, box.ny);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_translate(cr, -box.x, -box.y);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// Rows top to bottom, box.nx bytes each.
inline std::vector<uint8_t> CairoFill(const std::vector<Point>& points, const ilTile& box)
{
    cairo_surface_t* surface = CairoFillSurface(points, box);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> pixels(size_t(box.nx) * size_t(box.ny));
    for (int y = 0; y < box.ny; ++y)
        for (int x = 0; x < box.nx; ++x)
            pixels[size_t(y) * box.nx + x] = data[size_t(y) * stride + x];
    cairo_surface_destroy(surface);
    return pixels;
}

// The polygon's box widened by four pixels, as the selection code makes it.
inline ilTile BoxAround(const std::vector<Point>& points)
{
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Point& p : points) {
        minX = p.x < minX ? p.x : minX;
        maxX = p.x > maxX ? p.x : maxX;
        minY = p.y < minY ? p.y : minY;
        maxY = p.y > maxY ? p.y : maxY;
    }
    const int x0 = int(minX), x1 = int(maxX), y0 = int(minY), y1 = int(maxY);
    return ilTile(x0 - 4, y0 - 4, 0, x1 - x0 + 8, y1 - y0 + 8, 1);
}

}  // namespace paintcore_shapes_testing
