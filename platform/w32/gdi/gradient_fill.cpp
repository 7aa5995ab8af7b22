/*
 * Fills triangles and rectangles with colours blended between their vertices. GradientFill checks
 * its arguments and indexes, takes the context through one Drawing, and hands each piece to
 * triangle or rectangle. These describe the piece to Shading as two callbacks, one making a cairo
 * pattern and one adding the path. Shading renders them into a temporary image the size of the
 * clipped piece, then copies the covered pixels to the target surface. Pieces are drawn in mesh
 * order, so a later one overwrites an earlier one where they overlap.
 */
#include "platform/w32/gdi/gradient_fill.h"

#include "platform/w32/gdi/drawing.h"

#include <algorithm>
#include <cstring>

namespace w32 {

using namespace detail;

namespace {

// Uses only the high byte of the 16-bit value: 0xFF00 gives 1.0 and 0x8000 gives 128 / 255, about
// 0.5.
double channel(COLOR16 value) { return (value >> 8) / 255.0; }

// Shades one piece into an image of its bounds and writes the covered
// pixels through the clip: the colour pass is opaque, so cairo's coverage
// decides what is drawn; the alpha pass (only when the vertices' alphas
// differ) shades the alpha as grey.
class Shading {
public:
    // Works on a copy of the clip, so narrowing it to this piece leaves the target's own clip
    // whole for the next one. Bounds come in logical and the area is kept in surface coordinates.
    Shading(Drawing& d, const RECT& bounds) : m_d(d)
    {
        ClipArea area = d.target.clip;
        area.intersectRect(bounds.left + d.target.offset.x, bounds.top + d.target.offset.y,
                           bounds.right + d.target.offset.x, bounds.bottom + d.target.offset.y);
        m_area = area;
    }

    // `source` makes the pattern of one pass: colours (alpha false) or alpha
    // as grey (alpha true); `shape` adds the path to fill.
    template <class Source, class Shape>
    void draw(bool constantAlpha, BYTE alpha, Source source, Shape shape)
    {
        // A piece wholly clipped away needs no image, and its empty extents would give one without
        // pixels.
        if (m_area.empty())
            return;
        // The images cover just the area's bounding box. The pointer leads into m_area, which must
        // not change while it is in use.
        const pixman_box32_t* e = pixman_region32_extents(m_area.get());
        const int w = e->x2 - e->x1, h = e->y2 - e->y1;
        cairo_surface_t* colours = pass(*e, w, h, source(false), shape);
        // Skipped when all vertices share one alpha byte; that byte is then written to each
        // covered pixel as it stands.
        cairo_surface_t* alphas = constantAlpha ? nullptr : pass(*e, w, h, source(true), shape);
        const unsigned char* c = cairo_image_surface_get_data(colours);
        const int stride = cairo_image_surface_get_stride(colours);
        const unsigned char* a = alphas ? cairo_image_surface_get_data(alphas) : nullptr;
        int count = 0;
        // The bounding box may include pixels outside the clip, so only the region's own
        // rectangles are walked.
        const pixman_box32_t* boxes = pixman_region32_rectangles(m_area.get(), &count);
        for (int b = 0; b < count; ++b)
            for (int y = boxes[b].y1; y < boxes[b].y2; ++y)
                for (int x = boxes[b].x1; x < boxes[b].x2; ++x) {
                    // The image starts at the extents' corner: with x1 = 120, surface column 125
                    // is image column 5, 20 bytes into its row.
                    const std::ptrdiff_t at = std::ptrdiff_t(y - e->y1) * stride + std::ptrdiff_t(x - e->x1) * 4;
                    std::uint32_t word;
                    std::memcpy(&word, c + at, 4);
                    const unsigned coverage = word >> 24;
                    // Pixels the shape doesn't cover stay at alpha 0 in the image, and skipping
                    // them keeps what the surface already shows there.
                    if (coverage < 128)
                        continue;
                    std::uint32_t pixel = unpremultiplied(word, coverage);
                    std::uint32_t shadedAlpha = alpha;
                    if (a) {
                        std::uint32_t grey;
                        std::memcpy(&grey, a + at, 4);
                        // Red, green and blue are equal in this pass, so the low byte alone is the
                        // alpha.
                        shadedAlpha = unpremultiplied(grey, grey >> 24) & 0xFF;
                    }
                    // The pixel replaces the old one, alpha included; it is not blended with what
                    // lies beneath.
                    m_d.target.surface->write(x, y, (pixel & 0xFFFFFF) | shadedAlpha << 24);
                }
        cairo_surface_destroy(colours);
        if (alphas)
            cairo_surface_destroy(alphas);
    }

private:
    // Renders one pass into a new image. It takes over the pattern and destroys it, while the
    // returned surface belongs to the caller.
    template <class Shape>
    cairo_surface_t* pass(const pixman_box32_t& e, int w, int h, cairo_pattern_t* pattern, Shape shape)
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        // Without antialiasing a pixel is either in or out, so neighbouring triangles leave no
        // half-covered seam along a shared edge.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // Lets the callbacks draw in logical coordinates: with offset 100 and x1 = 120, logical 25
        // lands on image column 5.
        cairo_translate(cr, m_d.target.offset.x - e.x1, m_d.target.offset.y - e.y1);
        cairo_set_source(cr, pattern);
        shape(cr);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_pattern_destroy(pattern);
        // Pending drawing has to be finished before draw() reads the image's memory directly.
        cairo_surface_flush(surface);
        return surface;
    }

    // Cairo's premultiplied word back to the channels (blue low, as the
    // surfaces keep them).
    static std::uint32_t unpremultiplied(std::uint32_t word, unsigned alpha)
    {
        // At 255 the channels are already plain, and at 0 there is nothing to divide by. Otherwise
        // the result has no alpha byte, so callers mask off what they need.
        if (alpha == 255 || alpha == 0)
            return word;
        std::uint32_t out = 0;
        for (int shift : {0, 8, 16}) {
            // Adding half the divisor rounds to nearest: a stored 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128.
            const unsigned v = (word >> shift & 0xFF) * 255u + alpha / 2;
            out |= std::min(255u, v / alpha) << shift;
        }
        return out;
    }

    // A reference, so the Drawing and the lock it holds must outlive this object.
    Drawing& m_d;
    ClipArea m_area;
};

void setCorner(cairo_pattern_t* mesh, unsigned corner, const TRIVERTEX& v, bool alpha)
{
    if (alpha)
        cairo_mesh_pattern_set_corner_color_rgb(mesh, corner, channel(v.Alpha), channel(v.Alpha), channel(v.Alpha));
    else
        cairo_mesh_pattern_set_corner_color_rgb(mesh, corner, channel(v.Red), channel(v.Green), channel(v.Blue));
}

void addStop(cairo_pattern_t* linear, double offset, const TRIVERTEX& v, bool alpha)
{
    if (alpha)
        cairo_pattern_add_color_stop_rgb(linear, offset, channel(v.Alpha), channel(v.Alpha), channel(v.Alpha));
    else
        cairo_pattern_add_color_stop_rgb(linear, offset, channel(v.Red), channel(v.Green), channel(v.Blue));
}

void triangle(Drawing& d, const TRIVERTEX& a, const TRIVERTEX& b, const TRIVERTEX& c)
{
    // Right and bottom are exclusive, so the pixel of the furthest vertex needs the extra one: x
    // from 10 to 20 gives 10 to 21.
    const RECT bounds{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}) + 1,
                      std::max({a.y, b.y, c.y}) + 1};
    // Vertices sit on pixel centres, as the polygons' do.
    const TRIVERTEX* corners[3] = {&a, &b, &c};
    Shading shading(d, bounds);
    // Compares high bytes only, the part channel() uses; alphas differing just in the low byte
    // need no second pass.
    const bool constantAlpha = (a.Alpha >> 8) == (b.Alpha >> 8) && (b.Alpha >> 8) == (c.Alpha >> 8);
    shading.draw(
        constantAlpha, BYTE(a.Alpha >> 8),
        [&](bool alpha) {
            // A patch with three sides; ending it closes the outline back to the first point.
            // Corner numbers follow the order in which the points were added, so corners[] must
            // list a, b, c the same way.
            cairo_pattern_t* mesh = cairo_pattern_create_mesh();
            cairo_mesh_pattern_begin_patch(mesh);
            cairo_mesh_pattern_move_to(mesh, a.x + 0.5, a.y + 0.5);
            cairo_mesh_pattern_line_to(mesh, b.x + 0.5, b.y + 0.5);
            cairo_mesh_pattern_line_to(mesh, c.x + 0.5, c.y + 0.5);
            for (unsigned i = 0; i < 3; ++i)
                setCorner(mesh, i, *corners[i], alpha);
            cairo_mesh_pattern_end_patch(mesh);
            return mesh;
        },
        [&](cairo_t* cr) {
            cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
            cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
            cairo_line_to(cr, c.x + 0.5, c.y + 0.5);
            cairo_close_path(cr);
        });
}

void rectangle(Drawing& d, const TRIVERTEX& from, const TRIVERTEX& to, bool vertical)
{
    // Sorted for the box only; the gradient still runs from the first vertex to the second, so
    // swapping them reverses the colours. Unlike a triangle, the box leaves out its right and
    // bottom edges.
    const RECT r{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    Shading shading(d, r);
    const bool constantAlpha = (from.Alpha >> 8) == (to.Alpha >> 8);
    shading.draw(
        constantAlpha, BYTE(from.Alpha >> 8),
        [&](bool alpha) {
            // The first vertex's colour at its own edge, reached at the
            // other vertex's: pixel centres take the colour between.
            cairo_pattern_t* linear = vertical ? cairo_pattern_create_linear(0, from.y, 0, to.y)
                                               : cairo_pattern_create_linear(from.x, 0, to.x, 0);
            addStop(linear, 0, from, alpha);
            addStop(linear, 1, to, alpha);
            cairo_pattern_set_extend(linear, CAIRO_EXTEND_PAD);
            return linear;
        },
        [&](cairo_t* cr) { cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top); });
}

}  // namespace

BOOL GradientFill(HDC hdc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount, ULONG mode)
{
    // Checked before a Drawing exists, so bad arguments return without taking the lock or looking
    // up the context.
    if (!vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Every index is checked before anything is drawn.
    const ULONG corners = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    // The mesh is read as a flat run of indexes, three for a triangle and two for a rectangle, so
    // triangle 2 starts at index 6.
    const auto* indexes = static_cast<const ULONG*>(mesh);
    for (ULONG i = 0; i < meshCount * corners; ++i)
        if (indexes[i] >= vertexCount) {
            setLastErrorCode(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    Drawing d(hdc);
    // The constructor has already set the error code.
    if (!d.ok())
        return FALSE;
    // One Drawing serves the whole mesh, so the lock is held until the last piece is done. A mesh
    // count of zero draws nothing and still succeeds.
    for (ULONG m = 0; m < meshCount; ++m) {
        const ULONG* piece = indexes + m * corners;
        if (mode == GRADIENT_FILL_TRIANGLE)
            triangle(d, vertices[piece[0]], vertices[piece[1]], vertices[piece[2]]);
        else
            rectangle(d, vertices[piece[0]], vertices[piece[1]], mode == GRADIENT_FILL_RECT_V);
    }
    return TRUE;
}

}  // namespace w32
