#pragma once
// A copied floating selection as it shows under its transform: the pixels
// drawn through the transform's scales and turn (its move is not used) into
// a new picture just large enough for them.
#include "paintcore/layers/view_transform.h"
#include "paintcore/memory/image/il_image.h"

class ilMBMemoryImg;

// The resampling quality a transform needs: 0 (none) for an unscaled,
// unturned one; 2 when a scale is above 2 or below 0.5; else 1.
int copyQuality(const paintcore::ViewTransform& transform);

// A new 8-bit picture of the image's channel count holding the image drawn
// through the transform's scales and turn at quality q (the image's two
// filters are set to it); transparent where the turned picture leaves room.
// Null when the image cannot be drawn.
ilImageRef renderTransformed(ilMBMemoryImg* image, const paintcore::ViewTransform& transform, int quality);
