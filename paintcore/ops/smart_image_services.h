#pragma once

// What the paint operations need of the smart images: creation, recognition,
// bounds, clearing and trimming. By default the smart images of the image
// memory serve; another implementation may be installed in their place.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

class ilSmartImage;

namespace paintcore {

class SmartImageServices {
public:
    virtual ~SmartImageServices() = default;
    virtual bool isSmartImage(ilImage* image) = 0;
    // A new smart image (count 0) with the attributes of `like` (its size,
    // data type, order and the channel count of `fill`) and `fill` as fill
    // value; every pixel reads as the fill value.
    virtual ilImage* createImage(ilImage* like, const ilPixel& fill) = 0;
    // A new unbounded smart image (count 0) of the paint core's own, every
    // pixel `fill`: the pictures of layers, selections and their renders.
    virtual ilSmartImage* newSmartImage(const ilPixel& fill);
    // A new smart image (count 0) that reads as `seed` until written, and
    // shares its pages until then.
    virtual ilSmartImage* newSeededImage(ilImage* seed);
    // True and the box for a smart image with fixed bounds.
    virtual bool fixedBounds(ilImage* image, ilTile& box) = 0;
    // The image's data box (valid data) of a smart image, else its extent.
    virtual ilTile dataBounds(ilImage* image) = 0;
    virtual void clearToFill(ilImage* image, const ilTile& box) = 0;
    virtual void shrinkWrap(ilImage* image) = 0;
};

// Installs `services` in place of the smart images (null restores them).
void SetSmartImageServices(SmartImageServices* services);
SmartImageServices& GetSmartImageServices();

}  // namespace paintcore
