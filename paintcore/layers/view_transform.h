#pragma once

// A view placement: pan, per-axis scale, centre and rotation in degrees. The
// layers receive it with their offsets when the stack moves them.

#include <cstdint>

namespace paintcore {

struct ViewTransform {
    float panX = 0.0f, panY = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float centerX = 0.0f, centerY = 0.0f;
    float rotation = 0.0f;
};

// A transform with the two offset words that travel with it.
struct LayerTransformRecord {
    ViewTransform transform;
    float x = 0.0f, y = 0.0f;
};

// A transform with the filter kinds for reducing and for enlarging that a
// resampling layer operation uses. Only the interactive step reads
// `displayOnly`: it then stores the transform for the renderer and leaves
// the pixels alone.
struct LayerResampleRecord {
    ViewTransform transform;
    int32_t minifyFilter = 1;
    int32_t magnifyFilter = 1;
    uint8_t displayOnly = 0;
};

}  // namespace paintcore
