#pragma once

// The HSV form of a picture's pixels, kept so that repeated previews of an
// adjustment need not convert them again. Each pixel (x, y) is four floats
// (hue, saturation, value, alpha) stored as the 32-bit pixels (4x + k, y) of
// a paged image. A cache belongs to one picture in one state: it is reused
// only while the picture is the same object with the same change count.

#include "foundation/maths/color_conversion.h"
#include "paintcore/memory/image/il_image.h"

#include <cstdint>

namespace paintcore {

class ilColorAdjustImg;

class ColorAnalysisCache {
public:
    // Analyses the image; the new cache holds one reference.
    explicit ColorAnalysisCache(ilColorAdjustImg& image);
    ColorAnalysisCache(const ColorAnalysisCache&) = delete;
    ColorAnalysisCache& operator=(const ColorAnalysisCache&) = delete;

    void Ref() { ++refCount; }
    // The last reference deletes the cache.
    void Unref();

    bool Describes(ilColorAdjustImg& image) const;
    // Hue, saturation and value of the pixel.
    kyLinear::Color3f HsvAt(int x, int y) const;
    float AlphaAt(int x, int y) const;

    int32_t pixelCount;
    ilImageRef hsvImage;
    int32_t width;
    int32_t height;
    int32_t refCount = 1;

private:
    ~ColorAnalysisCache() = default;
    float FloatAt(int x, int y) const;

    uint64_t imageIdentity;
    uint64_t imageChangeCount;
};

// The cache that fits the image: the holder's when it describes the image,
// else a new one that replaces (and releases) the holder's. The result holds
// a reference for the caller.
ColorAnalysisCache* AcquireColorAnalysis(ColorAnalysisCache** holder, ilColorAdjustImg& image);
// Drops the holder's reference and empties it.
void ReleaseColorAnalysis(ColorAnalysisCache** holder);

}  // namespace paintcore
