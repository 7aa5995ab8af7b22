/*
 * Samples the source at fractional positions by weighing a 4 x 4 block with the cubic kernel,
 * first along each row, then down the four row sums. Both methods place the block through the same
 * two helpers; one sums a single byte channel, the other a word's four channels together.
 */
#include "paintcore/memory/resample/cubic_kernel.h"
#include "paintcore/memory/resample/resample_filters.h"
#include "paintcore/memory/resample/weighted_words.h"

#include <cmath>

namespace paintcore {

namespace {

// The top-left of the 4 x 4 block's centre pair and the fraction past it.
void cubicStep(double p, int& base, double& fraction)
{
    // Floor, not a cast alone, keeps this right below zero: p = 0.25 gives base -1 and fraction
    // 0.75, where truncation would give 0 and -0.25.
    base = static_cast<int>(std::floor(p - 0.5));
    fraction = p - base - 0.5;
}

void cubicWeights(double f, double w[4])
{
    w[0] = cubicKernel(-(1 + f));
    w[1] = cubicKernel(-f);
    w[2] = cubicKernel(1 - f);
    w[3] = cubicKernel(2 - f);
}

}  // namespace

void BicubicFilter::SampleChannel(uint8_t& out, double x, double y) const
{
    int cx, cy;
    double fx, fy, wx[4], wy[4];
    cubicStep(x, cx, fx);
    cubicStep(y, cy, fy);
    cubicWeights(fx, wx);
    cubicWeights(fy, wy);
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        double row = 0;
        for (int j = 0; j < 4; ++j)
            row += wx[j] * byteAt(cx - 1 + j, cy - 1 + i);
        sum += wy[i] * row;
    }
    out = clampToByte(sum);
}

void BicubicFilter::SamplePixel(uint32_t& out, double x, double y) const
{
    int cx, cy;
    double fx, fy, wx[4], wy[4];
    cubicStep(x, cx, fx);
    cubicStep(y, cy, fy);
    cubicWeights(fx, wx);
    cubicWeights(fy, wy);
    double sum[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        double row[4] = {0, 0, 0, 0};
        uint32_t run[4];
        if (!wordRun(cx - 1, cy - 1 + i, 4, run))
            for (int j = 0; j < 4; ++j)
                run[j] = wordAt(cx - 1 + j, cy - 1 + i);
        AddWeightedWords(wx, run, 4, row);
        for (int c = 0; c < 4; ++c)
            sum[c] += wy[i] * row[c];
    }
    uint32_t result = 0;
    // The 1e-8 keeps a sum that rounding left just under a whole number, such as 199.9999999999,
    // from truncating to 199.
    for (int c = 0; c < 4; ++c)
        result |= static_cast<uint32_t>(clampToByte(sum[c] + 1e-8)) << (8 * c);
    out = result;
}

}  // namespace paintcore
