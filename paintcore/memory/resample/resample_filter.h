#pragma once

// A resampling filter answers what a source image holds at a continuous
// position. Pixel (i, j) covers [i, i + 1) x [j, j + 1), so its centre is
// (i + 0.5, j + 0.5). Each kind turns the position into integer sample
// positions, passes each through the edge rule and reads the source through
// a pixel reader it does not own. Sampling only reads the filter, so one
// begun filter may serve several threads at once.

#include "foundation/core/reference_count.h"
#include "paintcore/memory/tiled/tiled_pixel_reader.h"

#include <cstdint>
#include <cstring>

namespace paintcore {

// One sample of a batch: the word at `out` is to get the sample at (u, v).
struct PixelSample {
    uint32_t* out;
    double u, v;
};

class ResampleFilter : public ky::ReferenceCount {
public:
    enum Kind { Nearest = 0, Bilinear = 1, Bicubic = 2, WidenedCubic = 3, Solid = 4, Bare = 5 };
    // Edge modes: outside is transparent, clamped to the border, or wrapped.
    enum EdgeMode { Transparent = 0, Clamp = 1, Wrap = 2 };

    // Null for a kind outside 0..4.
    static ky::RefPtr<ResampleFilter> Create(int kind, int edgeMode);
    // Same kind and edge mode, window set by Init from the given filter's.
    static ky::RefPtr<ResampleFilter> Clone(const ResampleFilter& filter);

    virtual bool Init(int windowWidth, int windowHeight);
    // False, changing nothing, while begun.
    virtual bool Begin(const kyTiledImage::PixelReader* source, int x0, int y0, int x1, int y1);
    // False when not begun.
    virtual bool End();
    virtual void SampleChannel(uint8_t& out, double x, double y) const = 0;
    virtual void SamplePixel(uint32_t& out, double x, double y) const = 0;
    // `count` pixels along a line: out[k] is SamplePixel at the position
    // reached after k steps of (du, dv) added one by one from (u, v).
    virtual void SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const;
    // Each sample's word is SamplePixel at its position, written in the
    // order given (a later sample of the same word wins).
    virtual void SampleBatch(const PixelSample* samples, int count) const;
    // Whether SampleBatch beats SamplePixels over the same positions, so
    // that a caller with many short lines does better to gather them.
    virtual bool PrefersBatches() const { return false; }

    // Whether the cubic lines of samples take their AVX form, which the
    // processor is asked for once. Setting it serves the tests that compare
    // the forms; true is refused (false returned) without AVX.
    static bool UsesAvxCubicLines();
    static bool SetAvxCubicLines(bool on);

    // Modes other than 0, 1 and 2 are stored but keep the previous rule.
    void SetEdgeMode(int mode);
    int GetKind() const { return kind; }
    void GetWindow(int& width, int& height) const
    {
        width = windowWidth;
        height = windowHeight;
    }
    int GetEdgeMode() const { return edgeMode; }
    bool IsBegun() const { return begun; }

    // Moves (ix, iy) by the edge rule; false when the sample counts as 0.
    using EdgeRule = bool (*)(const ResampleFilter& filter, int& ix, int& iy);

protected:
    ResampleFilter(int kind, int windowWidth, int windowHeight);

    // The source byte or word at an integer position after the edge rule.
    uint8_t byteAt(int ix, int iy) const;
    uint32_t wordAt(int ix, int iy) const;
    // The source word at a position inside the filter's rectangle.
    uint32_t wordOf(int ix, int iy) const
    {
        uint32_t word;
        std::memcpy(&word, source->pixelAddress(ix, iy), sizeof word);
        return word;
    }
    // The `count` words of row iy from ix on, as wordAt would give them, read
    // at once when the run lies inside the source and in one tile; false
    // (nothing read) otherwise, and the caller reads word by word.
    bool wordRun(int ix, int iy, int count, uint32_t* out) const;
    // SamplePixels of the cubic kernel over the default 4 x 4 window: a
    // block inside the source and inside one tile is read straight from the
    // tile, any other word by word through the edge rule. Same values as
    // SamplePixel.
    void SampleCubicLine(uint32_t* out, int count, double u, double v, double du, double dv) const;
    // SampleBatch of the same kernel and window, block for block as the line
    // reads them.
    void SampleCubicBatch(const PixelSample* samples, int count) const;
#ifdef __SSE2__
    // The same line and batch with each block's four channels weighed side
    // by side in AVX registers; only on a processor that has AVX.
    void SampleCubicLineAvx(uint32_t* out, int count, double u, double v, double du, double dv) const;
    void SampleCubicBatchAvx(const PixelSample* samples, int count) const;
#endif
    // The loop of the cubic samples around the form that weighs one block
    // (cubic_line.h), over the samples' places and weights
    // (cubic_samples.h).
    template <class Weigher, class Samples>
    void sampleCubicWith(Samples samples, int count) const;

    int kind;
    const kyTiledImage::PixelReader* source = nullptr;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width = 0, height = 0;
    int windowWidth, windowHeight;
    int edgeMode = Transparent;
    EdgeRule edgeFunction;
    bool begun = false;
    // While begun, a number no other Begin of any filter has given (0 when
    // not begun), so that what a thread keeps from one line of samples to
    // the next is known to belong to this begun filter and its source.
    uint64_t beginNumber = 0;

    friend bool insideRule(const ResampleFilter&, int&, int&);
    friend bool clampRule(const ResampleFilter&, int&, int&);
    friend bool wrapRule(const ResampleFilter&, int&, int&);
};

}  // namespace paintcore
