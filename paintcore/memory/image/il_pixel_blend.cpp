#include "paintcore/memory/image/il_pixel_blend.h"

// The scalar blends keep no state between calls, so opening and closing a
// run of blends has nothing to do.
void PixelBilinearBegin() {}

void PixelBilinearEnd() {}

void PixelBilinear8(const uint8_t* firstRow, const uint8_t* secondRow, uint8_t fx, uint8_t fy, uint8_t* out)
{
    *out = bilinear1(firstRow[0], firstRow[1], secondRow[0], secondRow[1], fx, fy);
}

void PixelBilinear32(const uint32_t* firstRow, const uint32_t* secondRow, uint8_t fx, uint8_t fy, uint32_t* out)
{
    *out = bilinear4(firstRow[0], firstRow[1], secondRow[0], secondRow[1], fx, fy);
}
