#pragma once

// Base of the renderers that turn a shape into a one-channel coverage mask:
// the mask itself, whether it must be rebuilt, and a process-wide count of
// live renderers that the diagnostic mode reports.

#include "paintcore/memory/image/il_image.h"

namespace paintcore {

class ShapeRenderer {
public:
    ShapeRenderer();
    // Takes over the flags and shares the other renderer's mask.
    ShapeRenderer(const ShapeRenderer& other);
    ShapeRenderer& operator=(const ShapeRenderer&) = delete;
    virtual ~ShapeRenderer();

    ilImage* GetMask() const { return mask.get(); }
    // A null image is ignored.
    void SetMask(ilImage* image);
    bool IsMaskDirty() const { return maskDirty != 0; }
    void SetMaskDirty(bool dirty) { maskDirty = dirty; }

    static int LiveCount();

protected:
    uint8_t maskDirty = 0;
    ilImageRef mask;
};

}  // namespace paintcore
