// A 4096 x 4096 layer mirrored and turned in place on one thread (the page
// road and the forced tile-by-tile road), and libvips flipping and rotating
// the same pixels from memory into a new buffer in memory, once told to use
// one thread and once with its default pool. Clock: wall time.
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_flip.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/memory/image/il_data_type.h"
#include "ratio_reporter.h"
#include "vips_threads.h"

#include <vips/vips.h>

#include <unistd.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace paintcore;

namespace {

constexpr int kSide = 4096;

const std::vector<uint8_t>& Pixels()
{
    // Built once, on the first call, which both callers make before their timed loop. The fixed
    // seed gives ours and libvips the same bytes in every run.
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> bytes(size_t(kSide) * kSide * 4);
        std::mt19937 random(42);
        // Setting the lowest bit turns a random 0 into 1 and 254 into 255, so no channel of any
        // pixel is ever 0.
        for (auto& b : bytes)
            b = uint8_t(random() | 1);
        return bytes;
    }();
    return pixels;
}

ResourceRef<Layer> MakeLayer()
{
    ResourceRef<Layer> layer(new Layer(NewSmartImage(4, 0), nullptr, false, false, 1, 0, 0));
    layer->GetColorImage()->writeTileBox(0, 0, 0, kSide, kSide, 1, Pixels().data());
    return layer;
}

// Keeps the slow-path notes out of the benchmark's table.
struct QuietStdout {
    // The flush comes first, so that table text still buffered reaches the real output and not
    // /dev/null; the duplicate keeps that output open while descriptor 1 points elsewhere.
    QuietStdout() { std::fflush(stdout), saved = dup(1), std::freopen("/dev/null", "w", stdout); }
    ~QuietStdout()
    {
        // Notes still in the buffer must go to /dev/null before descriptor 1 is turned back, or
        // they would show up in the table.
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
    int saved;
};

// One layer serves the whole run, each pass working on the result of the one before. The layer is
// square, so a quarter turn leaves its size at 4096 x 4096.
void Ours(benchmark::State& state, bool slow, bool turn)
{
    ResourceRef<Layer> layer = MakeLayer();
    SetLayerFlipSlowPathForced(slow);
    for (auto _ : state) {
        QuietStdout quiet;
        if (turn)
            layer->Rotate(true);
        else
            layer->Flip(true, false);
    }
    // The switch outlives this function, so it is put back for the benchmarks that run next.
    SetLayerFlipSlowPathForced(false);
}

void Reference(benchmark::State& state, bool turn, bool oneThread)
{
    qmbench::useVipsThreads(oneThread);
    // libvips does not copy this memory; the static vector behind Pixels() outlives the image.
    VipsImage* in = vips_image_new_from_memory(Pixels().data(), Pixels().size(), kSide, kSide, 4, VIPS_FORMAT_UCHAR);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (turn)
            vips_rot(in, &out, VIPS_ANGLE_D90, nullptr);
        else
            vips_flip(in, &out, VIPS_DIRECTION_HORIZONTAL, nullptr);
        size_t size = 0;
        // libvips works lazily: the calls above only set up the operation, and the pixels are
        // computed here, into a new buffer the caller must free.
        void* memory = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(memory);
        g_free(memory);
        g_object_unref(out);
    }
    g_object_unref(in);
}

void Flip_Fast(benchmark::State& s) { Ours(s, false, false); }
void Flip_Slow(benchmark::State& s) { Ours(s, true, false); }
void Turn_Fast(benchmark::State& s) { Ours(s, false, true); }
void Turn_Slow(benchmark::State& s) { Ours(s, true, true); }

void Register()
{
    using Ours = void (*)(benchmark::State&);
    // The flag only picks the libvips operation, so it must match the wrapper beside it: true for
    // the Turn pair.
    const struct {
        const char* job;
        Ours ours;
        bool turn;
    } jobs[] = {{"LayerFlip", Flip_Fast, false},
                {"LayerFlipTileByTile", Flip_Slow, false},
                {"LayerTurn", Turn_Fast, true},
                {"LayerTurnTileByTile", Turn_Slow, true}};
    for (const auto& job : jobs) {
        const std::string base = std::string(job.job) + "/";
        benchmark::RegisterBenchmark((base + "ours").c_str(), job.ours)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((base + qmbench::kReferenceOneThread).c_str(), Reference, job.turn, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((base + qmbench::kReferenceDefaultThreads).c_str(), Reference, job.turn, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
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
