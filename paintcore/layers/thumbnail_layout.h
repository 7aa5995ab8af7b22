#pragma once

// Where a layer's content lands in its thumbnail: the clipped content
// region, its padding, the scale that fits the canvas box into the
// thumbnail, and the centred destination of the scaled picture.

#include "paintcore/memory/image/il_tile.h"

namespace paintcore {

struct ThumbnailRequest {
    ilTile canvasBox;  // as asked; raised to at least 16 x 16
    int shiftX = 0, shiftY = 0;
    ilTile content;                // the colour image's box
    int offsetX = 0, offsetY = 0;  // the layer's integer offset
    int thumbWidth = 110, thumbHeight = 62;
};

struct ThumbnailLayout {
    ilTile canvasBox;              // the raised box that the thumbnail shows
    int sourceX = 0, sourceY = 0;  // start of the content region
    int width = 0, height = 0;     // its size
    int padX = 0, padY = 0;        // one sixteenth, rounded down
    float scale = 0;
    float scaledWidth = 0, scaledHeight = 0;  // of the content region
    float fitWidth = 0, fitHeight = 0;        // of the canvas box
    float destX = 0, destY = 0;               // where the scaled picture goes
    float fromX = 0, fromY = 0;               // where it is read from in the scaled picture
    float copyWidth = 0, copyHeight = 0;
};

ThumbnailLayout LayOutThumbnail(const ThumbnailRequest& request);

}  // namespace paintcore
