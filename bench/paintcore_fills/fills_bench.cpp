// The fill of the region enclosed by a large ring in a 4096 x 4096 line
// drawing (random closed curves stroked with a hard brush on white), from
// the same seed:
// - the tolerance fill recolouring a private copy of the paged picture,
//   against OpenCV's floodFill (4-connected, fixed range, zero differences)
//   recolouring a copy of the same picture (the copies are made untimed);
// - the sketch fill growing its graded mask (the soft fringe, the mask's
//   clean-up and its finishing included), against OpenCV's floodFill
//   writing the binary mask of the same region (FLOODFILL_MASK_ONLY).
// The tolerance fill and the sketch fill's growth work on one thread, the
// sketch fill's mask finishing on up to four (one on a machine with half
// again as much work waiting as it has processors); OpenCV runs once told to
// use one thread ("reference_1thread") and once with its default
// ("reference_threads").
// Clock: wall time. Goals: the tolerance fill at least as fast as OpenCV,
// the sketch fill within three times OpenCV's binary fill (at least 0.33)
// and at most 50 ms.
#include "paintcore/fills/flood_fill.h"
#include "paintcore/fills/sketch_flood_fill.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/smart/smart_image.h"
#include "ratio_reporter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <random>

using namespace paintcore;

namespace {

constexpr int kSide = 4096;
const cv::Point kSeed(kSide / 2, kSide / 2);

const cv::Mat& Drawing()
{
    static const cv::Mat picture = [] {
        cv::Mat p(kSide, kSide, CV_8UC3, cv::Scalar(255, 255, 255));
        cv::ellipse(p, kSeed, cv::Size(1900, 1700), 0.0, 0.0, 360.0, cv::Scalar(0, 0, 0), 5, cv::LINE_8);
        std::mt19937 random(7);
        for (int i = 0; i < 300; ++i) {
            const cv::Point centre(200 + int(random() % (kSide - 400)), 200 + int(random() % (kSide - 400)));
            const int radius = 10 + int(random() % 150);
            // Curves near the seed would enclose it; keep it in the big region.
            if (std::abs(centre.x - kSeed.x) < radius + 10 && std::abs(centre.y - kSeed.y) < radius + 10)
                continue;
            cv::circle(p, centre, radius, cv::Scalar(0, 0, 0), 3, cv::LINE_8);
        }
        return p;
    }();
    return picture;
}

// The drawing as a smart image, its pages from the memory pools the program
// starts before anything else.
const ilImageRef& DrawingImage()
{
    static const ilImageRef image = [] {
        PCoreMemStartup();
        const cv::Mat& p = Drawing();
        std::vector<uint8_t> bytes(size_t(kSide) * kSide * 4);
        for (size_t i = 0; i < size_t(kSide) * kSide; ++i) {
            bytes[i * 4] = p.data[i * 3];
            bytes[i * 4 + 1] = p.data[i * 3 + 1];
            bytes[i * 4 + 2] = p.data[i * 3 + 2];
            bytes[i * 4 + 3] = 255;
        }
        const uint32_t clear = 0;
        ilImageRef image(new ilSmartImage(ilPixel(ilUInt8, 4, &clear)));
        image->writeTileBox(0, 0, 0, kSide, kSide, 1, bytes.data());
        return image;
    }();
    return image;
}

void ToleranceFill_Ours(benchmark::State& state)
{
    const kyColorRGBA red{1.0f, 0.0f, 0.0f, 1.0f};
    DrawingImage();
    for (auto _ : state) {
        state.PauseTiming();
        // A private copy of every page first, as OpenCV's clone is one too.
        ilImageRef copy(new ilSmartImage(DrawingImage().get()));
        for (int y = 0; y < kSide; y += 128)
            for (int x = 0; x < kSide; x += 128) {
                uint32_t word = 0;
                copy->readTileBox(x, y, 0, 1, 1, 1, &word);
                copy->writeTileBox(x, y, 0, 1, 1, 1, &word);
            }
        state.ResumeTiming();
        PixelPageCache cache(copy.get());
        FloodFillOperation fill(kSeed.x, kSeed.y, 0.0f, red, &cache, false);
        fill.Fill(kSeed.x, kSeed.y, 0, 0, kSide - 1, kSide - 1, false);
        benchmark::DoNotOptimize(fill.filledRight);
    }
}

void ToleranceFill_OpenCv(benchmark::State& state, bool oneThread)
{
    cv::setNumThreads(oneThread ? 1 : -1);
    for (auto _ : state) {
        state.PauseTiming();
        cv::Mat copy = Drawing().clone();
        state.ResumeTiming();
        const int area = cv::floodFill(copy, kSeed, cv::Scalar(0, 0, 255), nullptr, cv::Scalar(), cv::Scalar(),
                                       4 | cv::FLOODFILL_FIXED_RANGE);
        benchmark::DoNotOptimize(area);
    }
}

void SketchFill_Ours(benchmark::State& state)
{
    const ilTile box(0, 0, 0, kSide, kSide, 1);
    // The picture is drawn once, before the clock runs.
    ilImage* source = DrawingImage().get();
    for (auto _ : state) {
        SketchFloodFillOperation fill(box, box, 0, 0, false, false, false);
        fill.Run(kSeed.x, kSeed.y, 0.0f, source);
        benchmark::DoNotOptimize(fill.GetMask());
    }
}

void SketchFill_OpenCv(benchmark::State& state, bool oneThread)
{
    cv::setNumThreads(oneThread ? 1 : -1);
    Drawing();
    for (auto _ : state) {
        cv::Mat mask = cv::Mat::zeros(kSide + 2, kSide + 2, CV_8U);
        cv::Mat source = Drawing();
        const int area = cv::floodFill(source, mask, kSeed, cv::Scalar(), nullptr, cv::Scalar(), cv::Scalar(),
                                       4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
        benchmark::DoNotOptimize(area);
    }
}

}  // namespace

BENCHMARK(ToleranceFill_Ours)->Name("ToleranceFill/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ToleranceFill_OpenCv, one, true)
    ->Name("ToleranceFill/reference_1thread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ToleranceFill_OpenCv, pool, false)
    ->Name("ToleranceFill/reference_threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(SketchFill_Ours)->Name("SketchFill/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SketchFill_OpenCv, one, true)
    ->Name("SketchFill/reference_1thread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(SketchFill_OpenCv, pool, false)
    ->Name("SketchFill/reference_threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.CheckStatus();
}
