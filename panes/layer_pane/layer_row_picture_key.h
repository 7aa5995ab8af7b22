#pragma once
// What a layer row's picture is drawn from. A row keeps its picture while
// the key it was drawn for stays the same, so a refresh that changes
// nothing about a layer draws nothing for it. The thumbnail is held by
// identity: the paint core rebuilds a changed thumbnail as a new picture,
// and the key's reference keeps the old one's address from being reused.

#include "paintcore/memory/image/il_image.h"

#include <cstdint>
#include <optional>
#include <string>

struct ZnLayerRowPictureKey {
    int scale = 1;
    int handle = -1;
    uint32_t flags = 0;
    int blendMode = 0;
    bool locked = false, preservesTransparency = false, hidden = false, current = false;
    bool dragged = false, dragMoved = false, dropAfter = false, dropBefore = false;
    std::string name;
    ilImageRef thumbnail;  // the scaled thumbnail shown, when shown
    ilImageRef icon;       // the layer's own picture (null until made)

    bool operator==(const ZnLayerRowPictureKey& other) const;
    bool operator!=(const ZnLayerRowPictureKey& other) const { return !(*this == other); }
};

// The row state a picture is asked for besides the layer's own.
struct ZnLayerRowPictureRequest {
    int position = 0;
    int stackIndex = -2;
    int scale = 1;
    bool current = false;
    bool dragged = false, dragMoved = false, dropAfter = false, dropBefore = false;
};

// The key of the picture of the layer at request.position, read from the
// paint core; none when the picture must be drawn afresh whatever it showed
// before: no layer there, its display flags not yet taken from the
// preferences, or its thumbnail waiting for an edit to be finished.
std::optional<ZnLayerRowPictureKey> layerRowPictureKey(const ZnLayerRowPictureRequest& request);
