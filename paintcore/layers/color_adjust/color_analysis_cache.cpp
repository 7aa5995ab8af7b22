/*
 * Converts a premultiplied picture to HSV with the alpha divided out and shares the result by
 * reference count. The constructor converts every pixel at once and notes the picture's identity,
 * change count and size, which Describes compares later. AcquireColorAnalysis rebuilds the
 * holder's cache when it no longer fits and adds a reference that the caller gives back with
 * Unref. The holder's own reference lasts until ReleaseColorAnalysis.
 */
#include "paintcore/layers/color_adjust/color_analysis_cache.h"

#include "paintcore/layers/color_adjust/il_color_adjust_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/stamps/colour_conversions.h"

#include <cstring>

namespace paintcore {
namespace {

// Built in blocks so that the page accesses stay local.
constexpr int kBlock = 32;

uint32_t BitsOf(float value)
{
    // The bit pattern is copied, not converted, and FloatAt copies it back the same way, so a
    // float passes through an integer pixel exactly.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

ColorAnalysisCache::ColorAnalysisCache(ilColorAdjustImg& image)
    : width(image.getWidth()),
      height(image.getHeight()),
      imageIdentity(image.GetIdentity()),
      imageChangeCount(image.GetChangeCount())
{
    pixelCount = width * height;
    const uint32_t clear = 0;
    auto* hsv = new ilSmartImage(ilPixel(ilUInt8, 4, &clear));
    hsvImage = hsv;
    hsv->setValidBox(ilTile(0, 0, 0, 4 * width, height, 1), false);
    SmartPageDirectory& pages = hsv->pageDirectory();
    const uint32_t* pixels = static_cast<const uint32_t*>(image.getBuffer());
    for (int by = 0; by < height; by += kBlock)
        for (int bx = 0; bx < width; bx += kBlock)
            for (int y = by; y < by + kBlock && y < height; ++y)
                for (int x = bx; x < bx + kBlock && x < width; ++x) {
                    // The index is widened to 64 bits before multiplying, so a large picture does
                    // not overflow it.
                    const uint32_t p = pixels[int64_t(y) * width + x];
                    const float alpha = float(p >> 24);
                    // Alpha 0 would divide by zero; a factor of 0 turns such a pixel black
                    // instead. Red 64 at alpha 128 becomes 64 * 255 / 128 = 127.5, and the clamps
                    // catch channels larger than their alpha.
                    const float unpremultiply = alpha == 0.0f ? 0.0f : 255.0f / alpha;
                    const Color3f rgb(Clamp(float(p & 0xff) * unpremultiply, 0.0f, 255.0f),
                                      Clamp(float((p >> 8) & 0xff) * unpremultiply, 0.0f, 255.0f),
                                      Clamp(float((p >> 16) & 0xff) * unpremultiply, 0.0f, 255.0f));
                    Color3f hsvColor;
                    RgbToHsv(rgb, hsvColor);
                    pages.SetPixel(4 * x, y, BitsOf(Clamp(hsvColor.c0, 0.0f, 360.0f)));
                    pages.SetPixel(4 * x + 1, y, BitsOf(Clamp(hsvColor.c1, 0.0f, 1.0f)));
                    pages.SetPixel(4 * x + 2, y, BitsOf(Clamp(hsvColor.c2, 0.0f, 255.0f)));
                    pages.SetPixel(4 * x + 3, y, BitsOf(alpha));
                }
}

void ColorAnalysisCache::Unref()
{
    if (--refCount <= 0)
        delete this;
}

bool ColorAnalysisCache::Describes(ilColorAdjustImg& image) const
{
    return image.GetIdentity() == imageIdentity && image.GetChangeCount() == imageChangeCount &&
           image.getWidth() == width && image.getHeight() == height;
}

float ColorAnalysisCache::FloatAt(int x, int y) const
{
    const uint32_t bits = static_cast<ilSmartImage*>(hsvImage.get())->pageDirectory().GetPixel(x, y);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

kyLinear::Color3f ColorAnalysisCache::HsvAt(int x, int y) const
{
    return kyLinear::Color3f(FloatAt(4 * x, y), FloatAt(4 * x + 1, y), FloatAt(4 * x + 2, y));
}

float ColorAnalysisCache::AlphaAt(int x, int y) const { return FloatAt(4 * x + 3, y); }

ColorAnalysisCache* AcquireColorAnalysis(ColorAnalysisCache** holder, ilColorAdjustImg& image)
{
    ColorAnalysisCache* cache = *holder;
    if (!cache || !cache->Describes(image)) {
        ReleaseColorAnalysis(holder);
        // The reference a new cache is born with becomes the holder's. The Ref below is the
        // caller's, so a fresh cache leaves here with a count of 2.
        cache = new ColorAnalysisCache(image);
        *holder = cache;
    }
    cache->Ref();
    return cache;
}

void ReleaseColorAnalysis(ColorAnalysisCache** holder)
{
    if (holder && *holder) {
        (*holder)->Unref();
        *holder = nullptr;
    }
}

}  // namespace paintcore
