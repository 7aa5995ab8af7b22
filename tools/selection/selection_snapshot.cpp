/*
 * Keeps a selection's polygon in its own array and reshapes it in place. Scaling and rotating both
 * go through transform, which moves the points and then derives the box from them. Setting points
 * leaves the box alone, so a caller then runs updateBounds or sets a box.
 */
#include "tools/selection/selection_snapshot.h"

#include <algorithm>

namespace tools {

void pointBounds(const SelectionPoint* points, int n, float* minX, float* minY, float* maxX, float* maxY)
{
    *minX = *maxX = points[0].x;
    *minY = *maxY = points[0].y;
    for (int i = 1; i < n; ++i) {
        *minX = std::min(*minX, points[i].x);
        *maxX = std::max(*maxX, points[i].x);
        *minY = std::min(*minY, points[i].y);
        *maxY = std::max(*maxY, points[i].y);
    }
}

void ZnSelectionSnapshot::clearPoints()
{
    points_.reset();
    count_ = 0;
}

void ZnSelectionSnapshot::setPoints(const SelectionPoint* points, int n)
{
    clearPoints();
    if (n <= 0 || points == nullptr)
        return;
    points_.reset(new SelectionPoint[n]);
    std::copy(points, points + n, points_.get());
    count_ = n;
}

// The pointer is borrowed and null when there are no points; the next setPoints or clearPoints
// frees the array.
const SelectionPoint* ZnSelectionSnapshot::points(int* n) const
{
    if (n != nullptr)
        *n = count_;
    return points_.get();
}

std::unique_ptr<ZnSelectionSnapshot> ZnSelectionSnapshot::clone() const
{
    auto copy = std::make_unique<ZnSelectionSnapshot>();
    copy->setPoints(points_.get(), count_);
    // Copied, not recomputed: setBox can give a box the points do not imply.
    copy->box_ = box_;
    copy->state_ = state_;
    copy->transformMode_ = transformMode_;
    return copy;
}

void ZnSelectionSnapshot::updateBounds()
{
    // pointBounds reads points[0] before its loop, so an empty polygon must not reach it.
    if (count_ <= 0)
        return;
    float minX, minY, maxX, maxY;
    pointBounds(points_.get(), count_, &minX, &minY, &maxX, &maxY);
    box_.x = static_cast<int32_t>(minX);
    box_.y = static_cast<int32_t>(minY);
    // Both ends count: x from 20 to 60 gives 60 - 20 + 1 = 41.
    box_.nx = static_cast<int32_t>(maxX - minX + 1.0f);
    box_.ny = static_cast<int32_t>(maxY - minY + 1.0f);
}

void ZnSelectionSnapshot::transform(const Affine2D& matrix)
{
    if (count_ <= 0)
        return;
    for (int i = 0; i < count_; ++i)
        matrix.transformPoint(&points_[i].x, &points_[i].y);
    updateBounds();
}

void ZnSelectionSnapshot::scaleAbout(float px, float py, float sx, float sy)
{
    if (sx == 1.0f && sy == 1.0f)
        return;
    transform(Affine2D::scaleAbout(px, py, sx, sy));
}

void ZnSelectionSnapshot::rotateAbout(float px, float py, float degrees)
{
    // Only an exact 0 is skipped; 360 still recomputes points and box.
    if (degrees == 0.0f)
        return;
    transform(Affine2D::rotationAbout(px, py, degrees));
}

}  // namespace tools
