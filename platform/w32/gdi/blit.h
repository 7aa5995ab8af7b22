#pragma once
// Block transfers between device contexts.

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
// Negative extents mirror. HALFTONE averages the source pixels a destination
// pixel covers; every other mode takes the nearest one.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop);
// Source over destination with premultiplied colours.
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend);

}  // namespace w32
