#pragma once

// A view placement: pan, per-axis scale, centre and rotation in degrees,
// with the reciprocal scales and the sines cached. It maps image points to
// the view the user sees and back; the layers receive it with their offsets
// when the stack moves them.

#include "paintcore/memory/image/il_tile.h"

#include <cstdint>

namespace paintcore {

struct ViewTransform {
    float panX = 0.0f, panY = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float centerX = 0.0f, centerY = 0.0f;
    float rotation = 0.0f;
    // Cache of the seven values above; whoever changes a scale or the
    // rotation calls Update.
    float inverseScaleX = 1.0f, inverseScaleY = 1.0f;
    float sine = 0.0f, cosine = 1.0f;
    float inverseSine = 0.0f, inverseCosine = 1.0f;
    float spare[2] = {0.0f, 0.0f};

    ViewTransform() = default;
    // The placement at which the host shows `viewImage` (null: identity).
    explicit ViewTransform(void* viewImage);

    void setIdentity();
    void Update();

    // Points in and out. `withoutRotation` skips the rotation step.
    void ImageToView(float* x, float* y, int unused, bool withoutRotation) const;
    void ViewToImage(float* x, float* y, int unused, bool withoutRotation) const;
    // Boxes (x, y, width, height; z and depth untouched). Mode 0 scales,
    // mode 2 scales only when zoomed out, any other mode only moves.
    void ImageBoxToView(ilTile* box, int mode, int unused) const;
    void ViewBoxToImage(ilTile* box, int mode, int unused) const;

    // Equal when the seven stored values are; the cache is not compared.
    bool operator==(const ViewTransform& other) const;
    bool operator!=(const ViewTransform& other) const { return !(*this == other); }
};

// A transform with the two offset words that travel with it.
struct LayerTransformRecord {
    ViewTransform transform;
    float x = 0.0f, y = 0.0f;
};

// A transform with the filter kinds for reducing and for enlarging that a
// resampling layer operation uses. Only the interactive step reads
// `displayOnly`: it then stores the transform for the renderer and leaves
// the pixels alone. An interactive step with a non-empty `shown` (a box of
// the canvas) needs its pixels right only there: what a view shows.
struct LayerResampleRecord {
    ViewTransform transform;
    int32_t minifyFilter = 1;
    int32_t magnifyFilter = 1;
    uint8_t displayOnly = 0;
    ilTile shown{0, 0, 0, 0, 0, 1};
};

}  // namespace paintcore
