#pragma once

// What the polygon fill's two roads share, so that both compute alike: an
// edge's crossing with a sub-line, the average of a pixel's five samples,
// and the column pass's refinement of a pixel.

#include "paintcore/memory/image/il_tile.h"
#include "paintcore/stamps/shapes/shape_edge.h"

#include <cstdint>

namespace paintcore {

// A pass over a box: rows are sampled along its width, columns along its
// height; `across` pixels of four sub-lines each, the first at `first`,
// crossings measured from `start`.
struct PassLines {
    int length;
    int across;
    float first;
    float start;

    PassLines(const ilTile& box, bool horizontal)
        : length(horizontal ? box.nx : box.ny),
          across(horizontal ? box.ny : box.nx),
          first(float(horizontal ? box.y : box.x)),
          start(float(horizontal ? box.x : box.y))
    {}
};

// An edge as a pass's sub-lines see it: across them (v) and along them (u).
struct PassEdge {
    float v0;
    float invDv;
    float u0;
    float du;
    float vMin;
    float vMax;

    PassEdge(const ShapeEdge& e, float invDx, float invDy, bool horizontal)
        : v0(horizontal ? e.y : e.x),
          invDv(horizontal ? invDy : invDx),
          u0(horizontal ? e.x : e.y),
          du(horizontal ? e.dx : e.dy)
    {
        const float dv = horizontal ? e.dy : e.dx;
        vMin = dv < 0 ? v0 + dv : v0;
        vMax = dv < 0 ? v0 : v0 + dv;
    }

    bool Reaches(float at) const { return !(at < vMin || at > vMax); }

    // Where the sub-line at `at` crosses, measured from `start` and clamped
    // to lo..hi; written so that a NaN from a degenerate edge lands on lo.
    float CrossingAt(float at, float start, float lo, float hi) const
    {
        const float u = (at - v0) * invDv * du + u0 - start;
        if (!(u >= lo))
            return lo;
        return u > hi ? hi : u;
    }
};

// Five samples summed (at most 5 x 255) back to 0..255.
inline uint8_t AverageOfFive(uint16_t sum) { return uint8_t((uint32_t(sum) * 13108u) >> 16); }

// The column pass leaves pixels whose column average is nearly 0 or 255.
inline bool IsRefined(uint8_t columnAverage) { return columnAverage > 2 && columnAverage < 253; }

// A pixel on a near-vertical edge takes the column average, one on a corner
// the mean of both; the rows around it may already be refined.
// The hard 0/255 steps around a pixel: bit 0 across the row, bit 1 across
// the column; 2 when only a neighbouring column shows a step across.
// `read(q)` gives the byte at buffer position q, or one that stands for it
// (only whether it is 0, 255 or neither counts).
template <typename Read>
inline int EdgeClassWith(int64_t pos, int stride, int rows, Read read)
{
    if (pos <= stride || pos >= int64_t(rows - 1) * stride)
        return 0;
    auto isStep = [](uint8_t p, uint8_t q) { return (p == 0 && q == 255) || (p == 255 && q == 0); };
    int edgeClass = 0;
    if (isStep(read(pos - 1), read(pos + 1)))
        edgeClass |= 1;
    if (isStep(read(pos - stride), read(pos + stride)))
        edgeClass |= 2;
    // The last pixel of the row above the last has no pixel after the one
    // below it: the buffer ends there.
    const bool rightBelowInside = pos + stride + 1 < int64_t(rows) * stride;
    if (edgeClass == 0 && (isStep(read(pos - stride - 1), read(pos + stride - 1)) ||
                           (rightBelowInside && isStep(read(pos - stride + 1), read(pos + stride + 1)))))
        edgeClass = 2;
    return edgeClass;
}

inline int EdgeClassAt(const uint8_t* buffer, int64_t pos, int stride, int rows)
{
    return EdgeClassWith(pos, stride, rows, [buffer](int64_t q) { return buffer[q]; });
}

// The refined value of a pixel of class `edgeClass` (of EdgeClassAt) holding
// `own`; classes below 2 keep it. Never 0 or 255 for a refined class.
inline uint8_t RefinedValue(int edgeClass, uint8_t own, uint8_t columnAverage)
{
    if (edgeClass == 2)
        return columnAverage;
    if (edgeClass == 3)
        return uint8_t((own + columnAverage) >> 1);
    return own;
}

inline void RefineByColumn(uint8_t* coverage, int width, int height, int y, int column, uint8_t columnAverage)
{
    const int64_t pos = int64_t(y) * width + column;
    const int edgeClass = EdgeClassAt(coverage, pos, width, height);
    if (edgeClass >= 2)
        coverage[pos] = RefinedValue(edgeClass, coverage[pos], columnAverage);
}

inline bool IsSolid(uint8_t v) { return v == 0 || v == 255; }

// A soft pixel beside a hard one takes its other neighbour's value where
// that continues the ramp; `pixel` has two neighbours on either side.
inline void CleanNotchAt(uint8_t* pixel)
{
    const int p = *pixel;
    if (IsSolid(uint8_t(p)))
        return;
    const int l = pixel[-1], r = pixel[1], l2 = pixel[-2], r2 = pixel[2];
    if ((l == 0 && r > 0 && r < p && r <= r2) || (l == 255 && r > p && r < 255 && r >= r2))
        *pixel = uint8_t(r);
    else if ((r == 0 && l > 0 && l < p && l <= l2) || (r == 255 && l > p && l < 255 && l >= l2))
        *pixel = uint8_t(l);
}

}  // namespace paintcore
