#pragma once

// One line segment of a polygon outline: from (x, y) to (x + dx, y + dy).

namespace paintcore {

struct ShapeEdge {
    float x;
    float y;
    float dx;
    float dy;
};

}  // namespace paintcore
