#pragma once
// DrawDib: a DIB's pixels drawn on a context, as a plain blit (stretched to
// the nearest pixel when the sizes differ).

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

struct HDRAWDIB__;
using HDRAWDIB = HDRAWDIB__*;

constexpr UINT DDF_SAME_HDC = 0x0004;

HDRAWDIB DrawDibOpen();
BOOL DrawDibClose(HDRAWDIB handle);
// Source coordinates count from the image's top row.
BOOL DrawDibDraw(HDRAWDIB handle, HDC hdc, int x, int y, int width, int height, const BITMAPINFOHEADER* header,
                 const void* bits, int sx, int sy, int sw, int sh, UINT flags);

}  // namespace w32
