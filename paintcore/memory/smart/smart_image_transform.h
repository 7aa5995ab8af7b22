#pragma once

// The transform a smart image can carry: a scale per axis and a rotation,
// both about a pivot, and the filter kinds for enlarging and for reducing.
// The image makes the record on first use and deletes it with itself.
// A position p maps to R(S (p - c)) + S c (c the pivot).

#include "paintcore/memory/image/il_axis_scale.h"

#include <cstdint>

struct ilPointF {
    float x = 0, y = 0;
};

struct SmartImageTransform {
    ilAxisScale xScale;
    ilAxisScale yScale;
    // Stored and returned only; no transform operation applies them.
    float translateX = 0, translateY = 0;
    float pivotX = 0, pivotY = 0;
    // Degrees in [0, 360]; 0 below 0.001.
    float angle = 0;
    float cosAngle = 1, sinAngle = 0;
    // Filter kinds: 1 bilinear, 2 bicubic, anything else nearest.
    int32_t minifyFilter = 1;
    int32_t magnifyFilter = 1;
    int32_t reservedA = -1, reservedB = 0;
    bool unrotated = true;
};
