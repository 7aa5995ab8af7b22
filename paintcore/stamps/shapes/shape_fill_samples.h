#pragma once

// What the polygon fill's two roads share once a pixel's five samples are
// summed: the average, and the column pass's refinement of a pixel.

#include "paintcore/stamps/shapes/shape_fill_renderer.h"

#include <cstdint>

namespace paintcore {

// Five samples summed (at most 5 x 255) back to 0..255.
inline uint8_t AverageOfFive(uint16_t sum) { return uint8_t((uint32_t(sum) * 13108u) >> 16); }

// The column pass leaves pixels whose column average is nearly 0 or 255.
inline bool IsRefined(uint8_t columnAverage) { return columnAverage > 2 && columnAverage < 253; }

// A pixel on a near-vertical edge takes the column average, one on a corner
// the mean of both; the rows around it may already be refined.
inline void RefineByColumn(uint8_t* coverage, int width, int height, int y, int column, uint8_t columnAverage)
{
    const int64_t pos = int64_t(y) * width + column;
    const int edgeClass = ShapeFillRenderer::EdgeClass(coverage, pos, width, height);
    if (edgeClass == 2)
        coverage[pos] = columnAverage;
    else if (edgeClass == 3)
        coverage[pos] = uint8_t((coverage[pos] + columnAverage) >> 1);
}

}  // namespace paintcore
