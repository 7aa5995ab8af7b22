/*
 * Samples a source through a cubic kernel stretched over a window of at least 4 by 4 taps. Init
 * turns the window size into tap ranges and scales, which accumulate uses to sum weighted columns
 * into rows and weighted rows into per-channel totals. The single-sample methods clamp those
 * totals to bytes. Lines and batches go to the shared cubic loop for the default window and to the
 * base class for other sizes.
 */
#include "paintcore/memory/resample/cubic_kernel.h"
#include "paintcore/memory/resample/resample_filters.h"
#include "paintcore/memory/resample/weighted_words.h"

#include <cmath>
#include <vector>

namespace paintcore {

LanczosFilter::LanczosFilter() : ResampleFilter(WidenedCubic, 4, 4) { LanczosFilter::Init(4, 4); }

bool LanczosFilter::Init(int w, int h)
{
    w = w < 4 ? 4 : w;
    h = h < 4 ? 4 : h;
    // The taps are offsets from the centre pair's first pixel, with the end exclusive. A width of
    // 4 gives -1 up to 3, and a width of 8 gives 1 - (9 >> 1) = -3 up to 5.
    xStart = 1 - ((w + 1) >> 1);
    xEnd = xStart + w;
    yStart = 1 - ((h + 1) >> 1);
    yEnd = yStart + h;
    xTaps = w | 1;
    yTaps = h | 1;
    // The odd tap count sets the stretch: width 4 counts as 5 and gives scale 1, the plain cubic,
    // while width 8 counts as 9 and gives 5/9. A wider window puts more taps under the kernel, so
    // norm brings the sums back down.
    xScale = 5.0 / xTaps;
    yScale = 5.0 / yTaps;
    norm = xScale * yScale;
    windowWidth = w;
    windowHeight = h;
    return true;
}

void LanczosFilter::accumulate(double sums[4], int channels, double x, double y) const
{
    // Pixel centres lie at half positions. For x = 10.2, cx is floor(9.7) = 9 and fx is 0.7, so
    // the default taps 8 to 11 lie 1.7, 0.7, 0.3 and 1.3 from the sample.
    const int cx = static_cast<int>(std::floor(x - 0.5));
    const int cy = static_cast<int>(std::floor(y - 0.5));
    const double fx = x - cx - 0.5;
    const double fy = y - cy - 0.5;
    const int columns = xEnd - xStart;
    if (channels == 4 && columns == 4 && yEnd - yStart == 4) {
        accumulate4x4(sums, cx, cy, fx, fy);
        return;
    }

    // The column weights are the only scratch; they live on the stack for
    // ordinary windows and in a per-thread buffer, kept between samples, for
    // wide ones, so that sampling neither allocates per call nor shares state
    // between threads.
    constexpr int kStackColumns = 64;
    double stackWeights[kStackColumns];
    thread_local std::vector<double> wideWeights;
    double* wx = stackWeights;
    if (columns > kStackColumns) {
        // The buffer only grows, so a narrower window later on the same thread reuses it.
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
        if (channels == 1) {
            for (int j = 0; j < columns; ++j)
                row[0] += wx[j] * byteAt(cx + xStart + j, iy);
        } else {
            // The row's words, read at once where they can be, a stack
            // window's worth at a time.
            for (int first = 0; first < columns; first += kStackColumns) {
                // A row of 100 columns is read as 64 words and then 36, so run never overflows.
                const int count = columns - first < kStackColumns ? columns - first : kStackColumns;
                uint32_t run[kStackColumns];
                const int ix = cx + xStart + first;
                // A run that cannot be read whole is fetched word by word through the edge rule
                // instead.
                if (!wordRun(ix, iy, count, run))
                    for (int j = 0; j < count; ++j)
                        run[j] = wordAt(ix + j, iy);
                AddWeightedWords(wx + first, run, count, row);
            }
        }
        for (int c = 0; c < channels; ++c)
            sums[c] += wy * row[c];
    }
    for (int c = 0; c < channels; ++c)
        sums[c] *= norm;
}

// The default window: the same sums as the general loop, without its
// scratch.
void LanczosFilter::accumulate4x4(double sums[4], int cx, int cy, double fx, double fy) const
{
    double wx[4];
    for (int j = 0; j < 4; ++j)
        wx[j] = cubicKernel(std::fabs((static_cast<double>(xStart + j) - fx) * xScale));
    for (int c = 0; c < 4; ++c)
        sums[c] = 0;
    const int ix = cx + xStart;
    for (int i = 0; i < 4; ++i) {
        const double wy = cubicKernel(std::fabs((static_cast<double>(yStart + i) - fy) * yScale));
        const int iy = cy + yStart + i;
        uint32_t run[4];
        if (!wordRun(ix, iy, 4, run))
            for (int j = 0; j < 4; ++j)
                run[j] = wordAt(ix + j, iy);
        double row[4] = {0, 0, 0, 0};
        AddWeightedWords(wx, run, 4, row);
        for (int c = 0; c < 4; ++c)
            sums[c] += wy * row[c];
    }
    for (int c = 0; c < 4; ++c)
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
    // Channel 0 goes into the lowest byte of the word and channel 3 into the highest.
    for (int c = 0; c < 4; ++c)
        result |= static_cast<uint32_t>(clampToByte(sum[c] + 1e-8)) << (8 * c);
    out = result;
}

void LanczosFilter::SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const
{
    // The shared cubic loop reads fixed blocks of 4 by 4 taps, so other window sizes must not
    // reach it.
    if (defaultWindow())
        SampleCubicLine(out, count, u, v, du, dv);
    else
        ResampleFilter::SamplePixels(out, count, u, v, du, dv);
}

void LanczosFilter::SampleBatch(const PixelSample* samples, int count) const
{
    if (defaultWindow())
        SampleCubicBatch(samples, count);
    else
        ResampleFilter::SampleBatch(samples, count);
}

}  // namespace paintcore
