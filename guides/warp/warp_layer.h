#pragma once

// What the warp reads from and writes into the current layer of the current
// layer stack: the layer and its box, the live preview and the commit.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

namespace paintcore {
class Layer;
}

// The current layer of the current stack, null when there is none.
paintcore::Layer* warpCurrentLayer();
// Bakes the current layer's offset into its pixels, shrink-wraps it exactly
// and gives its placed bounds; false without a current layer.
bool warpCurrentLayerBox(ilTile& out);
// Clears `clearBox` of the current layer's colour image to its fill value
// and copies `box` of the picture into it at the same place; the colour
// image, or null when there is no picture, no layer, or no smart colour
// image with content.
ilImage* writeWarpPreview(ilImage* picture, const ilTile& box, const ilTile& clearBox);
// Gives the current layer a new colour image holding `box` of the picture
// (cleared over `clearBox`), keeping the layer's offset; false without a
// current stack or layer.
bool commitWarpResult(ilImage* picture, const ilTile& box, const ilTile& clearBox);
