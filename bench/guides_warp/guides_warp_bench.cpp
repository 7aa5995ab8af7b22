// The final render of a warped layer (fine grid, cubic filter, written into
// the layer) of 1000 x 750, 2000 x 1500 and 4000 x 3000 pixels with the top
// right corner pulled in, beside OpenCV's warpPerspective (bicubic, the same
// kernel over the same 4 x 4 window) of the same pixels onto the same
// corners, told to use one thread and with its default pool. Then one
// interactive drag step of a 2000 x 1500 layer (coarse grid, nearest
// filter), whose goal is under 16 ms. Wall time throughout.
#include "ratio_reporter.h"
#include "single_layer_paint_core.h"

#include "guides/warp/warp_engine.h"
#include "guides/warp/warp_layer.h"
#include "paintcore/layers/layer.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using kyLinear::Vec3f;

// Opaque grid lines over a gradient.
uint32_t pixelAt(int x, int y)
{
    const bool line = (x % 20) < 2 || (y % 20) < 2;
    const uint32_t r = line ? 40u : uint32_t(100 + (x / 8) % 150), g = line ? 60u : 180u,
                   b = line ? 90u : uint32_t(60 + (y / 8) % 190);
    return r | g << 8 | b << 16 | 0xffu << 24;
}

struct Layer {
    int width, height;
    std::vector<uint32_t> words;
    cv::Mat mat;
    Layer(int w, int h) : width(w), height(h), words(size_t(w) * size_t(h)), mat(h, w, CV_8UC4)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = pixelAt(x, y);
                words[size_t(y) * size_t(w) + size_t(x)] = p;
                mat.at<cv::Vec4b>(y, x) = cv::Vec4b(uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24));
            }
    }
    Vec3f leftTop() const { return Vec3f(0, float(height), 0); }
    Vec3f rightBottom() const { return Vec3f(float(width), 0, 0); }
    Vec3f pulledRightTop() const { return Vec3f(float(width) * 0.7f, float(height) * 0.95f, 0); }
};

// The engine reports each grid build and draw on standard output; a timed
// loop sends that to /dev/null.
class QuietStdout {
public:
    explicit QuietStdout(bool on) : on(on)
    {
        if (!on)
            return;
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        if (!on)
            return;
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }

private:
    bool on;
    int saved = -1;
};

qmbench::SingleLayerPaintCore& paintCore()
{
    static qmbench::SingleLayerPaintCore core(64, nullptr);
    return core;
}

// The current layer holds the picture; a warp is opened on it.
void load(const Layer& layer, WarpEngine& engine)
{
    paintcore::Layer* target = warpCurrentLayer();
    ilImage* colour = target->GetColorImage();
    const uint8_t zero[4] = {0, 0, 0, 0};
    colour->fillTile(ilTile(0, 0, 0, 4000, 3000, 1), zero);
    colour->writeTileBox(0, 0, 0, layer.width, layer.height, 1, layer.words.data());
    ilTile box;
    warpCurrentLayerBox(box);
    engine.setSourceBox(box);
    engine.setCorners(layer.leftTop(), Vec3f(0, 0, 0), layer.rightBottom(),
                      Vec3f(float(layer.width), float(layer.height), 0));
    engine.prepare();
}

void FinalRender_Ours(benchmark::State& state)
{
    paintCore();
    const Layer layer(int(state.range(0)), int(state.range(0)) * 3 / 4);
    WarpEngine engine;
    load(layer, engine);
    engine.setInteractive(false);
    engine.setFilter(WarpEngine::kLanczosFilter, 4, 4);
    QuietStdout quiet(std::getenv("QM_WARP_BENCH_TALK") == nullptr);
    for (auto _ : state) {
        engine.setCorners(layer.leftTop(), Vec3f(0, 0, 0), layer.rightBottom(), layer.pulledRightTop());
        ilTile out;
        if (!engine.render(out)) {
            state.SkipWithError("the warp drew nothing");
            break;
        }
    }
}

void FinalRender_Reference(benchmark::State& state, bool oneThread)
{
    const Layer layer(int(state.range(0)), int(state.range(0)) * 3 / 4);
    const float w = float(layer.width), h = float(layer.height);
    const Vec3f rt = layer.pulledRightTop();
    const cv::Point2f from[4] = {{-0.5f, -0.5f}, {w - 0.5f, -0.5f}, {w - 0.5f, h - 0.5f}, {-0.5f, h - 0.5f}};
    const cv::Point2f to[4] = {{-0.5f, -0.5f}, {w - 0.5f, -0.5f}, {rt.x - 0.5f, rt.y - 0.5f}, {-0.5f, h - 0.5f}};
    const cv::Mat transform = cv::getPerspectiveTransform(from, to);
    cv::setNumThreads(oneThread ? 1 : -1);
    cv::Mat out;
    for (auto _ : state) {
        cv::warpPerspective(layer.mat, out, transform, layer.mat.size(), cv::INTER_CUBIC, cv::BORDER_CONSTANT,
                            cv::Scalar(0, 0, 0, 0));
        benchmark::DoNotOptimize(out.data);
    }
    cv::setNumThreads(-1);
}

void InteractiveStep(benchmark::State& state)
{
    paintCore();
    const Layer layer(2000, 1500);
    WarpEngine engine;
    load(layer, engine);
    engine.setInteractive(true);
    engine.setFilter(WarpEngine::kNearestFilter, 4, 4);
    QuietStdout quiet(std::getenv("QM_WARP_BENCH_TALK") == nullptr);
    float x = layer.pulledRightTop().x;
    for (auto _ : state) {
        x += 1;
        engine.setCorners(layer.leftTop(), Vec3f(0, 0, 0), layer.rightBottom(), Vec3f(x, 1400, 0));
        ilTile out;
        if (!engine.render(out)) {
            state.SkipWithError("the warp drew nothing");
            break;
        }
    }
}

// Each size's rows one after another, ours and the threaded peer first: the
// goal's ratio compares those two, and on a shared machine whose load swings
// from one second to the next, rows timed far apart compare two loads as
// much as two renders.
void registerFinalRenders()
{
    for (const int side : {1000, 2000, 4000}) {
        benchmark::RegisterBenchmark("FinalRender/ours", FinalRender_Ours)
            ->Arg(side)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("FinalRender/reference_threads", FinalRender_Reference, false)
            ->Arg(side)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("FinalRender/reference_1thread", FinalRender_Reference, true)
            ->Arg(side)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("InteractiveStep2000x1500/goal_16ms", InteractiveStep)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

const bool registered = (registerFinalRenders(), true);

}  // namespace

QM_BENCHMARK_MAIN();
