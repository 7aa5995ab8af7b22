#pragma once
// Thumbnail sizing: the image scaled so that its longer side is box pixels.
#include "paintcore/memory/image/il_image.h"

// The size fitImageToBox gives a w x h image: the longer side becomes box,
// the other keeps the aspect (rounded half up, at least 1). A size or box
// below 1 gives 1 x 1.
void fittedSize(int w, int h, int box, int& outWidth, int& outHeight);

// A new four-channel 8-bit image of exactly w x h pixels with the picture
// scaled into it (bilinear). Null for a null or empty image.
ilImageRef scaleImageTo(ilImage* image, int w, int h);

// The same image (a new reference) when it already has that size; else a
// new four-channel 8-bit image of the fitted size with the picture scaled
// into it. Null for a null image.
ilImageRef fitImageToBox(ilImage* image, int box);
