#pragma once
// Runs one cairo drawing over the pixels of a bitmap or a device context,
// inside the context's clip, so untouched pixels keep their exact values.
// Top-down 32-bit context memory is drawn on where it lies; other pixels are
// copied into a premultiplied scratch image, drawn on, and only those that
// changed are written back.

#include "platform/gdiplus/read_buffer.h"
#include "platform/gdiplus/types.h"
#include "platform/w32/gdi/gdi_types.h"

#include <cairo.h>

#include <functional>
#include <vector>

namespace Gdiplus {

// [left, right) x [top, bottom) in target coordinates.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

using CairoDrawing = std::function<void(cairo_t*)>;

// Straight words, top row first.
void renderOnWords(Words& words, int width, int height, PixelBox bounds, const CairoDrawing& draw);
// Logical coordinates of the context; false for a bad context.
bool renderOnDc(w32::HDC hdc, PixelBox bounds, const CairoDrawing& draw);

}  // namespace Gdiplus
