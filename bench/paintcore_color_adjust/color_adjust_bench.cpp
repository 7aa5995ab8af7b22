// The colour adjustments on a 1024 x 1024 picture. "cold" applies to a fresh
// copy of the picture with an empty cache holder, so brightness/contrast and
// colour balance analyse the pixels first; "warm" runs the kernel with the
// analysis of the same pixels already built.
// No peer; one thread. Clock: wall time.

#include "paintcore/layers/color_adjust/color_adjust_kernels.h"
#include "paintcore/layers/color_adjust/color_analysis_cache.h"
#include "paintcore/layers/color_adjust/il_color_adjust_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "ratio_reporter.h"

#include <cstring>
#include <vector>

namespace {

using namespace paintcore;

constexpr int kSide = 1024;

// The words are built on the first call and shared by every later one, so the cold and warm rows
// work on identical pixels. The fixed seed makes the sequence repeat from run to run.
const std::vector<uint32_t>& Source()
{
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> p(size_t(kSide) * kSide);
        uint32_t state = 12345;
        for (uint32_t& v : p) {
            // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
            state = state * 214013u + 2531011u;
            // Setting bit 0x40 keeps alpha between 64 and 255, so no pixel is fully transparent.
            // Scaling by alpha keeps each channel at or below it, as premultiplied colour needs: a
            // top byte of 5 gives alpha 69, and a channel of 200 becomes 200 * 69 / 255 = 54.
            const uint32_t a = (state >> 24) | 0x40;
            const uint32_t r = ((state >> 4) & 0xff) * a / 255, g = ((state >> 12) & 0xff) * a / 255,
                           b = ((state >> 16) & 0xff) * a / 255;
            v = r | g << 8 | b << 16 | a << 24;
        }
        return p;
    }();
    return pixels;
}

// The caller owns the reference taken here and must drop it with unref().
ilColorAdjustImg* FreshPicture()
{
    auto* image = new ilColorAdjustImg(ilSize(kSide, kSide, 1, 4));
    image->ref();
    image->writeTile(0, 0, 0, kSide, kSide, 1, Source().data(), 0, 0, 0, kSide, kSide, 1);
    return image;
}

// Modes outside the three named branches carry no amounts, only the mode number.
ColorAdjustParm ParmFor(int mode)
{
    ColorAdjustParm parm;
    if (mode == kAdjustBrightnessContrast) {
        parm.SetBrightnessContrast(kAllRanges, 0.2f, 0.3f);
    } else if (mode == kAdjustColorBalance) {
        parm.SetColorBalance(kAllRanges, kBlue, 0.3f);
        parm.SetColorBalance(kAllRanges, kGreen, 0.2f);
    } else if (mode == kAdjustHueSaturationLightness) {
        const float h[2] = {0, 40}, s[2] = {0, 0.2f}, l[2] = {0, 0.1f};
        parm.SetHueSaturationLightness(h, s, l);
    } else {
        parm.SetMode(mode);
    }
    return parm;
}

void Cold(benchmark::State& state)
{
    const ColorAdjustParm parm = ParmFor(int(state.range(0)));
    for (auto _ : state) {
        // Making the picture is inside the timed loop, so a cold row includes allocating and
        // filling 4 MiB as well as the adjustment.
        ilColorAdjustImg* image = FreshPicture();
        // A null holder on each pass, released below, keeps one pass from reusing the analysis of
        // another.
        ColorAnalysisCache* holder = nullptr;
        image->Apply(&parm, &holder);
        ReleaseColorAnalysis(&holder);
        image->unref();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void Warm(benchmark::State& state)
{
    const int mode = int(state.range(0));
    const ColorAdjustParm parm = ParmFor(mode);
    ilColorAdjustImg* image = FreshPicture();
    ColorAnalysisCache* holder = nullptr;
    // Acquired before the loop, so its cost stays out of the timing. The returned pointer and the
    // holder are given up separately at the end.
    ColorAnalysisCache* cache = AcquireColorAnalysis(&holder, *image);
    const uint32_t clear = 0;
    for (auto _ : state) {
        // Each pass writes into a new image but reads the unchanged source words, so adjustments
        // never pile up. The job points into this image's page directory, so result must outlive
        // it.
        ilImageRef result(new ilSmartImage(ilPixel(ilUInt8, 4, &clear)));
        auto* smart = static_cast<ilSmartImage*>(result.get());
        const ColorAdjustJob job{Source().data(), kSide, kSide, &smart->pageDirectory()};
        if (mode == kAdjustBrightnessContrast)
            AdjustBrightnessContrast(job, parm);
        else if (mode == kAdjustColorBalance)
            AdjustColorBalance(job, parm, *cache);
        else if (mode == kAdjustHueSaturationLightness)
            AdjustHueSaturationLightness(job, parm);
        else
            InvertColors(job);
        benchmark::DoNotOptimize(smart);
    }
    cache->Unref();
    ReleaseColorAnalysis(&holder);
    image->unref();
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

// The arguments are mode numbers that reach ParmFor through state.range(0). Both registrations
// list the same four, so each cold row has a warm counterpart.
BENCHMARK(Cold)->Name("ColorAdjust/cold")->Arg(0)->Arg(2)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Warm)->Name("ColorAdjust/warm")->Arg(0)->Arg(2)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
