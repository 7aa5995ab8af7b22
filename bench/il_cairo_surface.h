#pragma once
// A cairo surface holding a copy of a paint-core picture, for benchmarks
// whose peer draws with cairo what ours draws from paint-core pictures: the
// picture's rows run from the bottom and its words swap red and blue
// against cairo's ARGB32.
#include "paintcore/memory/image/il_memory_img.h"
#include "platform/gdiplus/pixel_words.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>

inline cairo_surface_t* cairoSurfaceOf(ilImage* picture)
{
    const int w = picture->getXsize(), h = picture->getYsize();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* target = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    const auto* source = static_cast<const std::uint32_t*>(static_cast<ilMemoryImg*>(picture)->getBuffer());
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    for (int y = 0; y < h; ++y)
        Gdiplus::copySwappingRedBlue(target + y * stride, source + std::size_t(h - 1 - y) * std::size_t(w),
                                     std::size_t(w));
    cairo_surface_mark_dirty(surface);
    return surface;
}
