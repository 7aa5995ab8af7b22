#pragma once

// Where the cubic loop's samples lie and how their taps are weighed: the
// top-left tap of each sample's centre pair and the weights of its four
// columns and rows. next() gives the word to write with them. A line's
// positions are reached by adding the step to the last, a batch's are
// given; either kind works its places and weights out sample by sample,
// as SamplePixel does. Placed samples carry them worked out beforehand,
// four at a time, with the same operations.

#include "paintcore/memory/resample/cubic_block.h"
#include "paintcore/memory/resample/resample_filter.h"
#include "paintcore/memory/resample/tile_window.h"

#include <cstdint>

namespace paintcore {

// The centre pair and the weights of the sample at (u, v).
inline void PlaceCubicSample(double u, double v, int& cx, int& cy, double wx[4], double wy[4])
{
    cx = floorToInt(u - 0.5);
    cy = floorToInt(v - 0.5);
    CubicWeights(u - cx - 0.5, v - cy - 0.5, wx, wy);
}

struct LineOfSamples {
    uint32_t* out;
    double u, v, du, dv;
    double w[8];
    uint32_t* next(int& cx, int& cy, const double*& wx, const double*& wy)
    {
        PlaceCubicSample(u, v, cx, cy, w, w + 4);
        wx = w;
        wy = w + 4;
        u += du;
        v += dv;
        return out++;
    }
};

struct BatchOfSamples {
    const PixelSample* sample;
    double w[8];
    uint32_t* next(int& cx, int& cy, const double*& wx, const double*& wy)
    {
        PlaceCubicSample(sample->u, sample->v, cx, cy, w, w + 4);
        wx = w;
        wy = w + 4;
        return (sample++)->out;
    }
};

// The places and weights of up to kCount samples of a batch.
struct CubicPlaces {
    static constexpr int kCount = 64;
    int cx[kCount], cy[kCount];
    alignas(32) double wx[kCount][4];
    alignas(32) double wy[kCount][4];
};

struct PlacedSamples {
    const PixelSample* sample;
    const CubicPlaces* places;
    int k = 0;
    uint32_t* next(int& cx, int& cy, const double*& wx, const double*& wy)
    {
        cx = places->cx[k];
        cy = places->cy[k];
        wx = places->wx[k];
        wy = places->wy[k];
        ++k;
        return (sample++)->out;
    }
};

}  // namespace paintcore
