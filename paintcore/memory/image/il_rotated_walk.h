#pragma once

// The walk of a rotated read: every pixel of the placed rectangle's bounding
// box, in rows, with the source position it maps back to. Positions are fixed
// point with 65535 units per pixel; pixel = value >> 16 and fraction byte =
// (value >> 8) & 0xFF, as in the other kernels.

#include "paintcore/memory/image/il_quad.h"

#include <cstdint>

struct ilRotatedWalk {
    int width = 0, height = 0;  // the destination box
    Quad source;                // its corners mapped back, relative to the rectangle's origin

    // The box and the source corners of rectangle (x, y, w, h) placed by the
    // scales, the angle in degrees and the pivot.
    ilRotatedWalk(float x, float y, float w, float h, float sx, float sy, float degrees, float pivotX, float pivotY);

    // Calls visit(column, row, X, Y) for every pixel, rows first.
    template <typename Visit>
    void run(Visit&& visit) const;

    // Calls rowStart(row, along) for every row, in order, with the stepper
    // that gives the row's columns: each column advances it once and takes
    // its position. Rows are independent of each other once started.
    template <typename RowStart>
    void eachRow(RowStart&& rowStart) const;
};

namespace ilRotated {

constexpr float kUnitsPerStep = 65537.0f / 4294967296.0f;

inline float toFixed(float v) { return static_cast<float>(static_cast<int64_t>(v * 65535.0f + 0.5f)); }

struct Stepper {
    float x = 0, y = 0, stepX = 0, stepY = 0;
    Stepper() = default;
    Stepper(float x0, float y0, float x1, float y1, float steps)
        : x(x0), y(y0), stepX((x1 - x0) * (1.0f / steps)), stepY((y1 - y0) * (1.0f / steps))
    {}
    void advance()
    {
        x += stepX;
        y += stepY;
    }
};

}  // namespace ilRotated

template <typename RowStart>
void ilRotatedWalk::eachRow(RowStart&& rowStart) const
{
    using namespace ilRotated;
    if (width <= 0 || height <= 0)
        return;
    const float rows = static_cast<float>(height);
    Stepper left(toFixed(source.x(0)), toFixed(source.y(0)), toFixed(source.x(1)), toFixed(source.y(1)), rows);
    Stepper right(toFixed(source.x(3)), toFixed(source.y(3)), toFixed(source.x(2)), toFixed(source.y(2)), rows);
    // Slightly more steps than pixels, so a row never reaches its far end.
    const float columns = static_cast<float>(static_cast<int64_t>(width) << 16) * kUnitsPerStep;
    for (int row = 0; row < height; ++row) {
        left.advance();
        right.advance();
        rowStart(row, Stepper(left.x, left.y, right.x, right.y, columns));
    }
}

template <typename Visit>
void ilRotatedWalk::run(Visit&& visit) const
{
    eachRow([&](int row, ilRotated::Stepper along) {
        for (int col = 0; col < width; ++col) {
            along.advance();
            visit(col, row, static_cast<int64_t>(along.x), static_cast<int64_t>(along.y));
        }
    });
}
