#pragma once

// In-place mirrors and quarter turns of one 128 x 128 page of 1-byte or
// 4-byte pixels. Rows count from the bottom; row r, column c.

#include <cstdint>

namespace paintcore {

enum class SquareTransform { MirrorHorizontal, MirrorVertical, TurnClockwise, TurnCounterClockwise };

constexpr int kSquareSide = 128;

void TransformSquare(void* pixels, int bytesPerPixel, SquareTransform how);

}  // namespace paintcore
