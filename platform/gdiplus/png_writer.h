#pragma once
// The two roads a PNG file's rows can take to the file. Both write the same
// bytes where both apply; encodePng takes the faster one where it can.

#include "platform/gdiplus/picture.h"

namespace Gdiplus {

enum class PngRowsRoad {
    // Rows handed to libpng one at a time; it copies, reorders, filters
    // and deflates each.
    Library,
    // Rows filtered in place from the picture (PngRowFilter) and deflated
    // here, in IDAT chunks of libpng's size. libpng deflates small images
    // with a smaller window, which this road does not, so it is taken only
    // for larger ones (pngImageDataOwnRoadFits).
    OwnFilters,
};

// Whether the own road gives libpng's bytes for a picture of this size.
bool pngImageDataOwnRoadFits(int width, int height);

// 8-bit RGBA, with pHYs when the picture has a resolution; rows filtered as
// PngRowFilter chooses, deflated at level 6 with the filtered strategy.
Status writePng(const Picture& picture, PngRowsRoad road, Bytes& out);

}  // namespace Gdiplus
