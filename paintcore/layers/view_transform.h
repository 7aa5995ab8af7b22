#pragma once

// A view placement: pan, per-axis scale, centre and rotation in degrees,
// with the reciprocal scales and the sines cached. It maps image points to
// the view the user sees and back; the layers receive it with their offsets
// when the stack moves them.

#include "paintcore/memory/image/il_tile.h"

#include <cmath>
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

// The two point conversions sit here, inline: a pen sample goes through
// several of them, and a call each, with the point passed through memory,
// cost as much as the arithmetic.
namespace detail {
inline bool bothNearOne(float a, float b) { return std::fabs(a - 1.0f) < 1e-6f && std::fabs(b - 1.0f) < 1e-6f; }
}  // namespace detail

// view = R(r) (s p - t - c) + c with a rotation, s p - t + c without one.
inline void ViewTransform::ImageToView(float* x, float* y, int, bool withoutRotation) const
{
    float qx = *x, qy = *y;
    if (!detail::bothNearOne(scaleX, scaleY)) {
        qx = qx * scaleX;
        qy = qy * scaleY;
    }
    if (rotation == 0.0f) {
        qx = qx + centerX - panX;
        qy = qy + centerY - panY;
    } else {
        qx = qx - panX;
        qy = qy - panY;
    }
    qx = qx - centerX;
    qy = qy - centerY;
    if (!withoutRotation && rotation != 0.0f) {
        const float rx = qx * cosine - qy * sine;
        const float ry = qx * sine + qy * cosine;
        qx = rx;
        qy = ry;
    }
    *x = qx + centerX;
    *y = qy + centerY;
}

// The exact inverse of ImageToView, for every centre and rotation.
inline void ViewTransform::ViewToImage(float* x, float* y, int, bool withoutRotation) const
{
    float qx = *x - centerX, qy = *y - centerY;
    if (!withoutRotation && rotation != 0.0f) {
        const float rx = qx * inverseCosine - qy * inverseSine;
        const float ry = qx * inverseSine + qy * inverseCosine;
        qx = rx;
        qy = ry;
    }
    if (rotation != 0.0f) {
        qx = qx + centerX + panX;
        qy = qy + centerY + panY;
    } else {
        // Without a rotation ImageToView added the centre once; taking it
        // off once here keeps the two directions inverse.
        qx = qx + panX;
        qy = qy + panY;
    }
    if (!detail::bothNearOne(inverseScaleX, inverseScaleY)) {
        qx = qx * inverseScaleX;
        qy = qy * inverseScaleY;
    }
    *x = qx;
    *y = qy;
}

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
