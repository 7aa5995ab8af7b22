/*
 * Hands a cairo context to a callback and carries the result into a word array or a device
 * context. Both entry points first cut the wanted box to the target and return early when nothing
 * is left. Pixels that cairo cannot address directly pass through a Scratch, which is filled,
 * drawn on, then compared with its state before drawing to decide what to write back. A device
 * context whose memory has cairo's own layout is drawn on directly, and a cairo clip takes the
 * place of that comparison.
 */
#include "platform/gdiplus/render_target.h"

#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/gdi/drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Gdiplus {

namespace {

// A premultiplied copy of a box of pixels and the copy before drawing.
struct Scratch {
    // These stay declared before `words`, whose size is computed from them during construction.
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint32_t> words;
    std::vector<std::uint32_t> before;

    // The box must not be empty or inverted: a negative side would become a huge size_t. Both
    // callers check first.
    explicit Scratch(const PixelBox& box)
        : left(box.left),
          top(box.top),
          width(box.right - box.left),
          height(box.bottom - box.top),
          words(std::size_t(width) * std::size_t(height))
    {}
    std::uint32_t& at(int x, int y) { return words[std::size_t(y - top) * std::size_t(width) + std::size_t(x - left)]; }
    // Valid only after draw(), which fills `before`. Skipping equal words spares them a lossy
    // round trip: straight 0x00ffffff premultiplies to 0, which no longer holds its colour.
    bool changed(int x, int y) const
    {
        const std::size_t i = std::size_t(y - top) * std::size_t(width) + std::size_t(x - left);
        return words[i] != before[i];
    }
    // The drawing's origin lies at target (originX, originY).
    void draw(const CairoDrawing& drawing, int originX, int originY)
    {
        before = words;
        cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(words.data()),
                                                                       CAIRO_FORMAT_ARGB32, width, height, width * 4);
        cairo_t* cr = cairo_create(surface);
        // With the origin at 10 and the box starting at 30 the shift is -20, so drawing x 25 lands
        // in scratch column 5, which is target x 35.
        cairo_translate(cr, originX - left, originY - top);
        drawing(cr);
        cairo_destroy(cr);
        // Cairo must finish pending work before the words are read directly.
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
};

PixelBox intersect(PixelBox a, const PixelBox& b)
{
    a.left = std::max(a.left, b.left);
    a.top = std::max(a.top, b.top);
    a.right = std::min(a.right, b.right);
    a.bottom = std::min(a.bottom, b.bottom);
    return a;
}

// Boxes that do not meet intersect to one with right below left, hence <= and not ==.
bool empty(const PixelBox& box) { return box.right <= box.left || box.bottom <= box.top; }

}  // namespace

void renderOnWords(Words& words, int width, int height, PixelBox bounds, const CairoDrawing& draw)
{
    const PixelBox box = intersect(bounds, PixelBox{0, 0, width, height});
    if (empty(box))
        return;
    Scratch scratch(box);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            scratch.at(x, y) = premultiplyWord(words[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
    scratch.draw(draw, 0, 0);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (scratch.changed(x, y))
                words[std::size_t(y) * std::size_t(width) + std::size_t(x)] = unpremultiplyWord(scratch.at(x, y));
}

namespace {

// Cairo draws straight into top-down 32-bit memory, clipped to the context's
// region: pixels outside it are never touched and those inside get what the
// scratch road would write back, without copying the box twice.
void drawInPlace(const w32::detail::DrawTarget& target, const w32::detail::ClipArea& area, const CairoDrawing& draw)
{
    const w32::detail::PixelSurface& surface = *target.surface;
    cairo_surface_t* image = cairo_image_surface_create_for_data(surface.bits, CAIRO_FORMAT_ARGB32, surface.width,
                                                                 surface.height, int(surface.stride));
    cairo_t* cr = cairo_create(image);
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);
    // The rectangles form one path, so the clip is their union. They are in surface pixels and
    // must be added before the translation.
    for (int b = 0; b < count; ++b)
        cairo_rectangle(cr, boxes[b].x1, boxes[b].y1, boxes[b].x2 - boxes[b].x1, boxes[b].y2 - boxes[b].y1);
    cairo_clip(cr);
    cairo_translate(cr, target.offset.x, target.offset.y);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    cairo_surface_destroy(image);
}

// Cairo's ARGB32 is a native-endian word, with the top row first and an int stride that is a
// multiple of 4.
bool drawsInPlace(const w32::detail::PixelSurface& surface)
{
    return surface.plainWords() && surface.topDown && surface.stride % 4 == 0 &&
           surface.stride <= std::ptrdiff_t(INT32_MAX) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

}  // namespace

bool renderOnDc(w32::HDC hdc, PixelBox bounds, const CairoDrawing& draw)
{
    w32::detail::Drawing drawing(hdc);
    if (!drawing.ok())
        return false;
    w32::detail::DrawTarget& target = drawing.target;
    w32::detail::ClipArea area = target.clip;
    area.intersectRect(bounds.left + target.offset.x, bounds.top + target.offset.y, bounds.right + target.offset.x,
                       bounds.bottom + target.offset.y);
    // Keeps the row and pixel accesses below inside the bitmap, whatever the bounds ask for.
    area.intersectRect(0, 0, target.surface->width, target.surface->height);
    if (area.empty())
        return true;
    if (drawsInPlace(*target.surface)) {
        drawInPlace(target, area, draw);
        return true;
    }
    // The extents can cover pixels outside the region. Those are drawn on in the scratch too, but
    // the last loop walks the region's rectangles and leaves them out.
    const pixman_box32_t* e = pixman_region32_extents(area.get());
    Scratch scratch(PixelBox{e->x1, e->y1, e->x2, e->y2});
    const w32::detail::PixelSurface& surface = *target.surface;
    for (int y = e->y1; y < e->y2; ++y) {
        // Words in the usual layout copy a row at a time; others are read
        // one pixel at a time.
        if (surface.plainWords() && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
            std::memcpy(&scratch.at(e->x1, y), surface.row(y) + 4 * std::ptrdiff_t(e->x1),
                        4 * std::size_t(e->x2 - e->x1));
        else
            for (int x = e->x1; x < e->x2; ++x)
                scratch.at(x, y) = surface.read(x, y);
    }
    scratch.draw(draw, target.offset.x, target.offset.y);
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);
    for (int b = 0; b < count; ++b)
        for (int y = boxes[b].y1; y < boxes[b].y2; ++y)
            for (int x = boxes[b].x1; x < boxes[b].x2; ++x)
                if (scratch.changed(x, y))
                    target.surface->write(x, y, scratch.at(x, y));
    return true;
}

}  // namespace Gdiplus
