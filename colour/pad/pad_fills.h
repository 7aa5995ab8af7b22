#pragma once
// The pixel work of the colour pad's pictures: one-channel masks taken from
// pictures, blank pictures of a mask's size, a colour kept inside a mask,
// and pictures laid over one another.
#include "foundation/maths/color_rgba.h"
#include "paintcore/memory/image/il_image.h"

// A one-channel mask of the picture: a one-channel picture copied, a
// four-channel one's alpha; empty (zero) for other channel counts; null for
// null.
ilImageRef alphaMask(ilImage* image);
// A new clear four-channel picture of the mask's size; null for null.
ilImageRef blankImageLike(ilImage* mask);
// The whole target filled with the colour (premultiplied), then kept inside
// the mask over the two pictures' common box.
void fillMasked(ilImage* target, ilImage* mask, const kyColorRGBA& colour);
// Every channel of the target scaled by the mask.
void applyMask(ilImage* target, ilImage* mask);
void clearImage(ilImage* target);
// The target cleared, then the source laid over it: a copy of the common
// box when both have the same channels.
void copyInto(ilImage* target, ilImage* source);
// The source laid over the target (premultiplied over) from both origins, or
// at (x, y) of the target.
void blendOver(ilImage* target, ilImage* source, int x = 0, int y = 0);
