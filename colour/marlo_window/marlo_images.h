#pragma once
// What the Marlo window's images share: the pixel word of a colour, new
// 32-bit images, pictures loaded by name at a scale, and a text image.
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"

#include <cstdint>

class ilMBMemoryImg;

// The paint core's word of the colour (red in the low byte).
uint32_t marloPixel(const kyColorRGBA& color);
uint32_t marloPixel(int r, int g, int b, int a);
// A new cleared 4-channel image (count 0); a side below 1 becomes 1.
ilMBMemoryImg* newMarloImage(int width, int height);
// The picture of the resources' name, its "@2x" variant above scale 1;
// none when missing.
ilImageRef loadMarloPicture(const kyString::IString& name, int scale);
// A copy of the image's pixels in a new 4-channel in-memory image.
ilImageRef marloImageCopy(ilImage* image);
// The words of an in-memory image, row 0 at the bottom; none for another.
uint32_t* marloPixels(ilImage* image);

// Text drawn at (2, 2) of an image maxWidth wide and height high, shortened
// with "..." to fit.
struct ZnMarloText {
    kyString::IString text;
    int maxWidth = 0;
    int height = 18;
    uint32_t rgba = 0xFF000000;  // red in the low byte
    float size = 8;
    kyString::IString font = u"Microsoft Sans Serif";
    bool bold = false;
    bool centred = false;
    // The image only as wide as the text (and its margins) needs.
    bool fitWidth = false;
};
ilImageRef marloTextImage(const ZnMarloText& text);

// The localised text of the key, the key itself (or the fallback) without
// a translation.
kyString::IString marloLocalized(const char16_t* key);
kyString::IString marloLocalizedOr(const char16_t* key, const char16_t* fallback);
