#pragma once

// The five filter kinds. Nearest, bilinear and bicubic have fixed windows and
// refuse Init; the widened cubic stretches its kernel over the window Init
// gives it; the solid filter answers one colour and never reads the source.

#include "paintcore/memory/resample/resample_filter.h"

namespace paintcore {

class NearestFilter : public ResampleFilter {
public:
    NearestFilter() : ResampleFilter(Nearest, 1, 1) {}
    bool Init(int, int) override { return false; }
    void SampleChannel(uint8_t& out, double x, double y) const override;
    void SamplePixel(uint32_t& out, double x, double y) const override;
    // Reads a tile's pixels straight while the line stays in it.
    void SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const override;
};

// Weights in 1/256 steps from the fraction times 255, so the right and lower
// neighbours never weigh more than 254/256.
class BilinearFilter : public ResampleFilter {
public:
    BilinearFilter() : ResampleFilter(Bilinear, 2, 2) {}
    bool Init(int, int) override { return false; }
    void SampleChannel(uint8_t& out, double x, double y) const override;
    void SamplePixel(uint32_t& out, double x, double y) const override;
    // Reads a tile's pixels straight while the blocks stay in it.
    void SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const override;
};

// Keys' cubic over 4 x 4 samples; the weights are not renormalised, so values
// beside sharp edges overshoot and are clamped.
class BicubicFilter : public ResampleFilter {
public:
    BicubicFilter() : ResampleFilter(Bicubic, 4, 4) {}
    bool Init(int, int) override { return false; }
    void SampleChannel(uint8_t& out, double x, double y) const override;
    void SamplePixel(uint32_t& out, double x, double y) const override;
    // Reads a tile's pixels straight while the blocks stay in it.
    void SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const override
    {
        SampleCubicLine(out, count, u, v, du, dv);
    }
    void SampleBatch(const PixelSample* samples, int count) const override { SampleCubicBatch(samples, count); }
    bool PrefersBatches() const override { return true; }
};

// The same cubic stretched over a wider window (at least 4 x 4); with the
// default window it equals the bicubic filter.
class LanczosFilter : public ResampleFilter {
public:
    LanczosFilter();
    bool Init(int windowWidth, int windowHeight) override;
    void SampleChannel(uint8_t& out, double x, double y) const override;
    void SamplePixel(uint32_t& out, double x, double y) const override;
    // With the default window, the bicubic filter's line and batch of
    // samples.
    void SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const override;
    void SampleBatch(const PixelSample* samples, int count) const override;
    bool PrefersBatches() const override { return defaultWindow(); }

    double GetXScale() const { return xScale; }
    double GetYScale() const { return yScale; }

private:
    // A window of 4 x 4 taps: the bicubic filter's.
    bool defaultWindow() const { return xEnd - xStart == 4 && yEnd - yStart == 4; }
    // Sums rowWeight x (sum of columnWeight x sample) per channel, times norm.
    void accumulate(double sums[4], int channels, double x, double y) const;
    void accumulate4x4(double sums[4], int cx, int cy, double fx, double fy) const;

    int xStart = 0, yStart = 0, xEnd = 0, yEnd = 0;
    int xTaps = 0, yTaps = 0;
    double xScale = 1, yScale = 1, norm = 1;
};

class SolidFilter : public ResampleFilter {
public:
    SolidFilter() : ResampleFilter(Solid, 1, 1) {}
    void SetColor(uint32_t value) { colour = value; }
    void SampleChannel(uint8_t& out, double, double) const override { out = static_cast<uint8_t>(colour); }
    void SamplePixel(uint32_t& out, double, double) const override { out = colour; }

private:
    uint32_t colour = 0xff00ff00u;
};

}  // namespace paintcore
