#pragma once
// One transient picture laid over the canvas (a tool's outline, a guide, a
// transform's handles): drawn by the layer-stack view in z order, never part
// of the document.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

#include <climits>

// Opacities above this draw the picture itself; below the lower one nothing
// is drawn.
constexpr float kOverlayOpaque = 0.996f;
constexpr float kOverlayInvisible = 0.13333334f;

struct ZnOverlayItem {
    ilImageRef image;
    // The picture with its opacity applied; null when the image itself is
    // drawn or nothing is.
    ilImageRef faded;
    int x = 0;
    int y = 0;
    float opacity = 1.0f;
    int z = 0;
    // Used instead of the image's own bounds when it has a size.
    ilTile box{0, 0, 0, 0, 0, 0};

    ilTile bounds() const;
};

// The z `steps` (0 or more) above z, held at the largest int: an item above
// one at the top of the range (the Rondel) shares its z and stays in the
// pass above the picture, where one more would wrap into the pass below.
constexpr int overlayZAbove(int z, int steps) { return z > INT_MAX - steps ? INT_MAX : z + steps; }

// The image scaled by the alpha byte of opacity * 225 + 30 (so opacities
// 0.1333..0.996 give bytes 60..254), or null when the opacity shows the
// image unchanged or hides it.
ilImageRef makeFadedCopy(ilImage* image, float opacity);
