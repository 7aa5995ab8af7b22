#pragma once

// Small image helpers shared by the layer operations.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/smart/smart_image.h"

#include <cstdint>

namespace paintcore {

// A new smart image of 1 or 4 8-bit channels, every channel of its fill
// value `fill`; no reference is taken.
ilSmartImage* NewSmartImage(int channels, uint8_t fill);
// A new smart image with the fill value of `source` holding a copy of its
// box; the copy's valid box is set to that box. Null when the copy is not
// whole (page memory refused).
ilImageRef CopyToSmartImage(ilImage* source);
// A copy of a smart image that is a new image seeded by it: the two share
// pages until either writes, so making it needs no page memory, and the
// seed must not change while the copy reads through to it. Any other image
// is copied (null when that copy is not whole).
ilImageRef SeededCopy(ilImage* image);
// The valid-data box of a smart image, the whole extent of any other image,
// and six zeros for none. Inline, so that the box stays in registers: every
// canvas-box refresh asks for it.
inline ilTile ImageBox(ilImage* image)
{
    if (!image)
        return ilTile(0, 0, 0, 0, 0, 0);
    if (ilSmartImage* smart = ilSmartImage::isSmartImage(image))
        return smart->getBounds();
    return ilTile(0, 0, 0, image->getXsize(), image->getYsize(), image->getZsize());
}
// Copies `box` of `source` into `target` at the same place; answers the
// copy's status (0, or ilNoMemory when page memory is refused).
int CopyBox(ilImage* target, ilImage* source, const ilTile& box);
// Copies `box` of `source` into `target`, moved by (dx, dy); answers the
// copy's status.
int CopyBoxMoved(ilImage* target, ilImage* source, const ilTile& box, int dx, int dy);
// Fills `box` with the image's own fill value; answers the fill's status.
int FillWithFillValue(ilImage* image, const ilTile& box);
// The status of a write of byte pixels into a layer's picture through paint
// operations, which answer the pages' status or -1 for a failed write: a
// layer's own write fails only when pages of the picture cannot be had, so
// any failure is ilNoMemory; 0 stays 0.
int PaintWriteStatus(int opsStatus);
// Whether what the image holds outside its box, its fill value, shows (is
// anything but clear); false for none.
bool FillShows(ilImage* image);

}  // namespace paintcore

namespace paintcore {

// The layout that reads a 1-channel coverage image for all four channels of
// a 4-channel target.
const ilTileConfig* CoverageAsFourChannels();

}  // namespace paintcore
