#pragma once
// An interactive preview needs its pixels only where a view shows them.
// This render is ilSmartImage::renderTransformed limited to `shown`, a box
// in the target's coordinates (the transformed box's corner at (0, 0)):
// the destination tiles of the polygon shader that meet `shown` get exactly
// the pixels the whole render gives them, and nothing else of the target is
// written. Only the source pixels those tiles read are copied.
// Status: 17 when the target is missing, the first failure of the copies
// or the drawing (ilNoMemory when pages cannot be had), otherwise 0.
#include "paintcore/memory/image/il_tile.h"

class ilSmartImage;

int renderTransformedShown(ilSmartImage& image, float x, float y, float w, float h, ilSmartImage* target,
                           const ilTile& shown);
