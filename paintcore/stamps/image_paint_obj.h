#pragma once

// A paint source or texture: an image and a pyramid of reduced copies, from
// which a dab picks the copy that best fits its width and height. The
// copies are of the image as it was given: a copy of its pixels is kept,
// and the pyramid is built from it when a reduced copy is first asked for
// (a smear paints from the layer it changes and never asks for one).

#include "paintcore/memory/image/il_image.h"
#include "paintcore/ops/resource.h"
#include "paintcore/stamps/observable.h"

#include <cstdint>

namespace paintcore {

class ImagePaintObj : public Resource, public Observable {
public:
    explicit ImagePaintObj(ilImage* image);
    ~ImagePaintObj() override;

    // The smallest level at least w x h; the full image for (0, 0) or when
    // no level is that large; null without an image.
    virtual ilImage* GetImage(int w, int h);
    // Takes a reference on the image, rebuilds the pyramid and notifies the
    // observers; nothing for the current image, no notification for none.
    virtual void SetImage(ilImage* image);

    // The pyramid is built first.
    int32_t LevelCount();
    ilImage* Level(int32_t i);

private:
    void releaseLevels();
    void takeSnapshot(ilImage* image);
    void buildPyramid();

    ilImage** levels = nullptr;
    int32_t levelCount = 0;
    // The image's pixels as given, until the pyramid is built from them.
    ilImageRef snapshot;
};

}  // namespace paintcore
