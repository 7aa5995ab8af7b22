/*
 * Turns a float colour into GDI's COLORREF by blending it over black, in integer arithmetic on
 * rounded bytes.
 */
#include "colour/editor/color_refs.h"

namespace {

int byteOf(float channel) { return int(channel * 255.0f + 0.5f); }

}  // namespace

w32::COLORREF colorToColorRef(const kyColorRGBA& color)
{
    const int alpha = byteOf(color.a);
    return w32::RGB((byteOf(color.r) & 255) * alpha / 255, (byteOf(color.g) & 255) * alpha / 255,
                    (byteOf(color.b) & 255) * alpha / 255);
}
