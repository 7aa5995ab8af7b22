#pragma once

// Draws a layer's pixels (or the tinted overlay of a mask or stencil layer)
// into a paint operation's target, scaled by opacity, an overlay factor and
// an optional coverage image.

#include "foundation/maths/color_rgba.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/ops/paint_ops.h"

namespace paintcore {

struct LayerComposeArgs {
    const ilTile* box = nullptr;  // the source's box when null
    PaintOps* ops = nullptr;
    ilImage* source = nullptr;
    ilImage* coverage = nullptr;
    float opacity = 1.0f;
    bool mask = false;
    bool stencil = false;
    kyColorRGBA tint;
    float factor = 1.0f;
};

// 0, or ilNoMemory when a fill or copy failed (a page of the target or the
// source could not be had): the target is then drawn in part.
int ComposeLayerImage(const LayerComposeArgs& args);

// The byte for a factor in 0..1, rounded half away from zero.
inline uint8_t FactorByte(float v) { return uint8_t(int(v * 255.0f + 0.5f)); }

// Factors at or above this count as 1 and skip their multiply pass.
constexpr float kOpaqueFactor = 0.998f;
// Layers at or below this opacity take no part in a composite.
constexpr float kInvisibleOpacity = 0.002f;

}  // namespace paintcore
