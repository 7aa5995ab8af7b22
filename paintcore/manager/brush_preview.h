#pragma once

// What a brush preview draws: the brush as two parameter records, the
// picture it is drawn into, the background behind it and the sample values.

#include "paintcore/manager/stroke_parms.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/ops/paint_parms.h"
#include "paintcore/stamps/image_paint_obj.h"

#include <cstdint>

namespace paintcore {

struct BrushPreview {
    ilImage* target = nullptr;
    StrokeParms strokeParms;
    PaintParms paintParms;
    // Not owned; none paints the brush colour.
    ImagePaintObj* paintSource = nullptr;
    uint8_t background[3] = {255, 255, 255};
    // The single dab: its distance from the picture's centre and its values.
    float offsetX = 0.0f, offsetY = 0.0f;
    float radius = 8.0f, opacity = 1.0f;
    float squish = 1.0f, angle = 0.0f;
    // The sample stroke swells from the first to the second value and back.
    float radiusRange[2] = {1.0f, 8.0f};
    float opacityRange[2] = {1.0f, 1.0f};
};

}  // namespace paintcore
