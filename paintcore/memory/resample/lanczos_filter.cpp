#include "paintcore/memory/resample/cubic_kernel.h"
#include "paintcore/memory/resample/resample_filters.h"

#include <cmath>
#include <vector>

namespace paintcore {

LanczosFilter::LanczosFilter() : ResampleFilter(WidenedCubic, 4, 4) { LanczosFilter::Init(4, 4); }

bool LanczosFilter::Init(int w, int h)
{
    w = w < 4 ? 4 : w;
    h = h < 4 ? 4 : h;
    xStart = 1 - ((w + 1) >> 1);
    xEnd = xStart + w;
    yStart = 1 - ((h + 1) >> 1);
    yEnd = yStart + h;
    xTaps = w | 1;
    yTaps = h | 1;
    xScale = 5.0 / xTaps;
    yScale = 5.0 / yTaps;
    norm = xScale * yScale;
    windowWidth = w;
    windowHeight = h;
    return true;
}

void LanczosFilter::accumulate(double sums[4], int channels, double x, double y) const
{
    const int cx = static_cast<int>(std::floor(x - 0.5));
    const int cy = static_cast<int>(std::floor(y - 0.5));
    const double fx = x - cx - 0.5;
    const double fy = y - cy - 0.5;
    const int columns = xEnd - xStart;

    // The column weights are the only scratch; they live on the stack for
    // ordinary windows and in a per-thread buffer, kept between samples, for
    // wide ones, so that sampling neither allocates per call nor shares state
    // between threads.
    constexpr int kStackColumns = 64;
    double stackWeights[kStackColumns];
    thread_local std::vector<double> wideWeights;
    double* wx = stackWeights;
    if (columns > kStackColumns) {
        if (static_cast<int>(wideWeights.size()) < columns)
            wideWeights.resize(static_cast<size_t>(columns));
        wx = wideWeights.data();
    }
    // The tap offset is formed in integers first, so that the default window
    // gives exactly the bicubic filter's weights.
    for (int j = 0; j < columns; ++j)
        wx[j] = cubicKernel(std::fabs((static_cast<double>(xStart + j) - fx) * xScale));

    for (int c = 0; c < channels; ++c)
        sums[c] = 0;
    for (int i = 0; i < yEnd - yStart; ++i) {
        const double wy = cubicKernel(std::fabs((static_cast<double>(yStart + i) - fy) * yScale));
        const int iy = cy + yStart + i;
        double row[4] = {0, 0, 0, 0};
        for (int j = 0; j < columns; ++j) {
            const int ix = cx + xStart + j;
            if (channels == 1) {
                row[0] += wx[j] * byteAt(ix, iy);
            } else {
                const uint32_t word = wordAt(ix, iy);
                for (int c = 0; c < 4; ++c)
                    row[c] += wx[j] * static_cast<double>((word >> (8 * c)) & 0xff);
            }
        }
        for (int c = 0; c < channels; ++c)
            sums[c] += wy * row[c];
    }
    for (int c = 0; c < channels; ++c)
        sums[c] *= norm;
}

void LanczosFilter::SampleChannel(uint8_t& out, double x, double y) const
{
    double sum[4];
    accumulate(sum, 1, x, y);
    out = clampToByte(sum[0]);
}

void LanczosFilter::SamplePixel(uint32_t& out, double x, double y) const
{
    double sum[4];
    accumulate(sum, 4, x, y);
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c)
        result |= static_cast<uint32_t>(clampToByte(sum[c] + 1e-8)) << (8 * c);
    out = result;
}

}  // namespace paintcore
