#pragma once

// The base of the images that keep their pixels themselves: in one buffer
// (ilMemoryImg, and the picture built on it), in smart pages (ilSmartImage)
// or in tiles (ilKYTiledImage). Each of them answers the four tile
// operations and the page locks straight from its own storage rather than
// through the image base's buffered defaults, so each overrides all of them;
// what their answers check alike lives here.

#include "paintcore/memory/image/il_sid_image.h"

class ilPixelStoreImage : public ilSIDImage {
protected:
    ilPixelStoreImage() = default;

    // A caller's configuration addresses pixels in this image's coordinate
    // space: it names no space, or the image's own. A store that does not
    // map other spaces refuses them.
    bool isUsableSpace(const ilTileConfig* config) const;
};
