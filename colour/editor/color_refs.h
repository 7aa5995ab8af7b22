#pragma once
// The colour editor's colours as GDI values: a colour as the COLORREF its
// windows paint with (premultiplied by its alpha, red in the low byte).
#include "foundation/maths/color_rgba.h"
#include "platform/w32/gdi/gdi_types.h"

// Each channel trunc(c * 255 + 0.5) cut to 8 bits, times the alpha's byte,
// over 255; the top byte 0.
w32::COLORREF colorToColorRef(const kyColorRGBA& color);
