#pragma once

// What the warp reads from and writes into the current layer of the current
// layer stack: the layer and its box, the live preview and the commit.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

namespace paintcore {
class Layer;
class WorkerCrew;
}  // namespace paintcore

// The current layer of the current stack, null when there is none.
paintcore::Layer* warpCurrentLayer();
// Bakes the current layer's offset into its pixels, shrink-wraps it exactly
// and gives its placed bounds; false without a current layer, or when the
// offset could not be baked (the layer is then as it was and the user has
// been told).
bool warpCurrentLayerBox(ilTile& out);
// Tells the user once that a warp step failed with `status`.
void tellWarpFailure(int status);
// Clears `clearBox` of the current layer's colour image to its fill value
// and copies `box` of the picture into it at the same place. Answers 0,
// ilNoSource when there is no picture, no layer, or no smart colour image
// with content (nothing is written then), or the status of the fill or copy
// that failed (the layer then holds the picture only in places). A tiled
// picture's whole pages are copied on `crew` when one is lent.
int writeWarpPreview(ilImage* picture, const ilTile& box, const ilTile& clearBox,
                     paintcore::WorkerCrew* crew = nullptr);
// A new smart image of the picture's fill value holding `box` of the
// picture, cleared over `clearBox`, in `made`. Answers 0, ilNoSource without
// a picture, or the status of the fill or copy that failed (`made` is then
// null).
int makeWarpResult(ilImage* picture, const ilTile& box, const ilTile& clearBox, ilImageRef& made);
// Gives the current layer `image` (from makeWarpResult) as its colour
// image, keeping the layer's offset, and shows `box` and `clearBox` again.
// Answers 0, or ilNoSource without a current stack, layer or image (the
// layer is then as it was).
int commitWarpResult(ilImage* image, const ilTile& box, const ilTile& clearBox);
