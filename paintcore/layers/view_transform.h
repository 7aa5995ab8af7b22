#pragma once

// A view placement: pan, per-axis scale, centre and rotation in degrees. The
// layers receive it with their offsets when the stack moves them.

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

}  // namespace paintcore
