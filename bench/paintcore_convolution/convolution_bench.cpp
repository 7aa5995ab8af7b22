// The fast blur of a 4096 x 4096 RGBA picture at R = 2, 10 and 50, in place
// in our convolution image, against OpenCV's GaussianBlur (sigma R/3) and
// boxFilter from a matrix over the same bytes into a matrix of their own, and
// libvips' gaussblur (sigma R/3) from memory into memory. Ours runs as the
// image applies it, in bands on every core ("ours"), and on one thread, the
// whole image in one band ("ours_1thread"); OpenCV and libvips run once told
// to use one thread ("reference_1thread") and once with their default pools
// ("reference_threads"). Clock: wall time. The fast blur's cost should stay
// flat in R.
#include "paintcore/convolution/box_blur_lines.h"
#include "paintcore/convolution/fast_box_blur.h"
#include "paintcore/convolution/il_convolution_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "ratio_reporter.h"
#include "vips_threads.h"

#include <vips/vips.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace paintcore;

namespace {

constexpr int kSide = 4096;

const std::vector<uint8_t>& Pixels()
{
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> bytes(size_t(kSide) * kSide * 4);
        std::mt19937 random(11);
        for (auto& b : bytes)
            b = uint8_t(random());
        return bytes;
    }();
    return pixels;
}

void Blur_Ours(benchmark::State& state)
{
    const int radius = int(state.range(0));
    auto* image = new ilConvolutionImg(ilSize(kSide, kSide, 1, 4), ilUInt8);
    ilImageRef hold(image);
    std::memcpy(image->getBuffer(), Pixels().data(), Pixels().size());
    ConvolutionKernel kernel;
    kernel.Init(-1.0f, float(radius), 1.0f / 3.0f);
    for (auto _ : state)
        image->Apply(kernel);
}

void Blur_OursOneThread(benchmark::State& state)
{
    std::vector<uint8_t> pixels = Pixels();
    for (auto _ : state)
        FastBoxBlur(PixelPlane{kSide, kSide, 4}, pixels.data(), pixels.data(), int(state.range(0)));
}

// The fast blur with the plain line loops and with the ones picked for this
// processor, in place as the image does it.
void BlurLines(benchmark::State& state, const BoxBlurLines& lines)
{
    std::vector<uint8_t> pixels = Pixels();
    for (auto _ : state)
        FastBoxBlur(lines, PixelPlane{kSide, kSide, 4}, pixels.data(), pixels.data(), int(state.range(0)));
}

void BlurLines_Plain(benchmark::State& state) { BlurLines(state, PlainBoxBlurLines()); }

void BlurLines_Vector(benchmark::State& state) { BlurLines(state, BoxBlurLinesForCpu()); }

cv::Mat Source() { return cv::Mat(kSide, kSide, CV_8UC4, const_cast<uint8_t*>(Pixels().data())); }

void OpenCvThreads(bool one) { cv::setNumThreads(one ? 1 : -1); }

void Blur_Gaussian(benchmark::State& state, bool oneThread)
{
    OpenCvThreads(oneThread);
    const int radius = int(state.range(0));
    cv::Mat out;
    for (auto _ : state)
        cv::GaussianBlur(Source(), out, cv::Size(2 * radius + 1, 2 * radius + 1), radius / 3.0, radius / 3.0);
}

void Blur_Box(benchmark::State& state, bool oneThread)
{
    OpenCvThreads(oneThread);
    const int radius = int(state.range(0));
    cv::Mat out;
    for (auto _ : state)
        cv::boxFilter(Source(), out, -1, cv::Size(2 * radius + 1, 2 * radius + 1));
}

void Blur_Vips(benchmark::State& state, bool oneThread)
{
    qmbench::useVipsThreads(oneThread);
    const int radius = int(state.range(0));
    for (auto _ : state) {
        VipsImage* in =
            vips_image_new_from_memory(Pixels().data(), Pixels().size(), kSide, kSide, 4, VIPS_FORMAT_UCHAR);
        VipsImage* out = nullptr;
        if (vips_gaussblur(in, &out, radius / 3.0, nullptr) == 0) {
            size_t size = 0;
            void* bytes = vips_image_write_to_memory(out, &size);
            g_free(bytes);
            g_object_unref(out);
        }
        g_object_unref(in);
    }
}

// The same picture blurred by each; "reference" is the Gaussian the fast blur
// stands in for.
void Register()
{
    const auto arguments = [](benchmark::internal::Benchmark* b) {
        b->Arg(2)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    using Peer = void (*)(benchmark::State&, bool);
    const struct {
        const char* job;
        Peer peer;
    } jobs[] = {{"Blur", Blur_Gaussian}, {"BlurVsBox", Blur_Box}, {"BlurVsVips", Blur_Vips}};
    for (const auto& job : jobs) {
        arguments(benchmark::RegisterBenchmark((std::string(job.job) + "/ours").c_str(), Blur_Ours));
        arguments(benchmark::RegisterBenchmark((std::string(job.job) + "/ours_1thread").c_str(), Blur_OursOneThread));
        arguments(benchmark::RegisterBenchmark((std::string(job.job) + "/" + qmbench::kReferenceOneThread).c_str(),
                                               job.peer, true));
        arguments(benchmark::RegisterBenchmark((std::string(job.job) + "/" + qmbench::kReferenceDefaultThreads).c_str(),
                                               job.peer, false));
    }
    benchmark::RegisterBenchmark("BlurLines/plain", BlurLines_Plain)
        ->Arg(2)
        ->Arg(50)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BlurLines/vector", BlurLines_Vector)
        ->Arg(2)
        ->Arg(50)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qmbench::startVips(argv[0]))
        return 1;
    Register();
    benchmark::Initialize(&argc, argv);
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    vips_shutdown();
    return reporter.CheckStatus();
}
