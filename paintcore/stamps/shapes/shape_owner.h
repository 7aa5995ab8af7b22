#pragma once

// What a shape needs of the layer that links it: its handle and its bounds
// as the facade reports them (the box shapes clip to and inverted fills
// cover).

#include "paintcore/memory/image/il_tile.h"

namespace paintcore {

class ShapeOwner {
public:
    virtual int GetOwnerHandle() const = 0;
    virtual ilTile GetOwnerBounds() const = 0;

protected:
    ~ShapeOwner() = default;
};

}  // namespace paintcore
