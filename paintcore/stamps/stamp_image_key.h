#pragma once

// What makes two dab images interchangeable: the quantised shape, profile,
// opacity level, texture and (optionally) paint source of a stamp.

#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_shape.h"

#include <cstdint>

namespace paintcore {

struct StampImageKey {
    GenericFunction* profile = nullptr;
    ImagePaintObj* paintSource = nullptr;
    ImagePaintObj* texture = nullptr;
    int32_t level = -1;
    int32_t lutSize = -1;
    int32_t subPixelX = 0, subPixelY = 0;
    int32_t paintChannels = 0;
    StampMatrix matrix;

    StampImageKey() = default;
    // Copies hold their own references.
    StampImageKey(const StampImageKey& other);
    StampImageKey& operator=(const StampImageKey& other);
    ~StampImageKey();

    // The sub-pixel fraction takes no part; a paint source only when this
    // key has one.
    bool Matches(const StampImageKey& other) const;
    uint32_t Hash() const;
};

StampImageKey MakeStampImageKey(Stamp& stamp, float fx, float fy, bool withoutPaint);

}  // namespace paintcore
