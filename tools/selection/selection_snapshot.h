#pragma once

// One selection as undo commands and gestures keep it: the polygon in image
// coordinates, its integer bounding box, the owning tool's state and its
// transform-mode flag. Owns its point array.

#include "paintcore/memory/image/il_tile.h"
#include "tools/selection/affine_2d.h"

#include <cstdint>
#include <memory>

namespace tools {

struct SelectionPoint {
    float x = 0.0f, y = 0.0f;
};

// The smallest and largest coordinates of n > 0 points.
void pointBounds(const SelectionPoint* points, int n, float* minX, float* minY, float* maxX, float* maxY);

class ZnSelectionSnapshot {
public:
    ZnSelectionSnapshot() = default;
    ZnSelectionSnapshot(const ZnSelectionSnapshot&) = delete;
    ZnSelectionSnapshot& operator=(const ZnSelectionSnapshot&) = delete;

    void clearPoints();
    // Copies n pairs; n <= 0 leaves no points.
    void setPoints(const SelectionPoint* points, int n);
    const SelectionPoint* points(int* n) const;

    void setBox(const ilTile& box) { box_ = box; }
    const ilTile& box() const { return box_; }
    void setState(int32_t state) { state_ = state; }
    int32_t state() const { return state_; }
    void setTransformMode(uint8_t mode) { transformMode_ = mode; }
    uint8_t transformMode() const { return transformMode_; }

    std::unique_ptr<ZnSelectionSnapshot> clone() const;

    // Box x, y, width, height from the points, truncated toward zero; z and
    // depth stay. Without points the box stays.
    void updateBounds();
    // Every point through the matrix, then updateBounds.
    void transform(const Affine2D& matrix);
    // Nothing at (1, 1), so the box is not recomputed.
    void scaleAbout(float px, float py, float sx, float sy);
    // Nothing at 0 degrees.
    void rotateAbout(float px, float py, float degrees);

private:
    std::unique_ptr<SelectionPoint[]> points_;
    int32_t count_ = 0;
    ilTile box_{0, 0, 0, 0, 0, 1};
    int32_t state_ = 0;
    uint8_t transformMode_ = 1;
};

}  // namespace tools
