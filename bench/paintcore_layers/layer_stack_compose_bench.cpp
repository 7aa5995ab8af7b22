// Composing 256 x 256 pixels of stacks of 1 to 200 layers of noise over a
// white background.
// - "ComposeStack256/ours": from scratch, as libvips does it: a stack whose
//   canvas is the 256 x 256 rectangle drops its composite cache, builds the
//   composites under and over its middle layer from every layer and composes
//   the damaged canvas from them, all on one thread.
// - "ComposeStack256/reference_*": libvips' composite (premultiplied OVER) of
//   the same layers' rectangles from memory into a new buffer, told to use
//   one thread and with its default pool.
// - "ComposeStroke256/cached": the road a stroke takes, its own row without a
//   peer: a 256 x 256 damage rectangle of a 320 x 320 canvas composed from
//   the composites built before the stroke; its time should stay flat in the
//   number of layers.
// - "CompositeBelowSwitch50": the composite under the current layer built
//   from the bottom against restarted from the composite cache.
// Clock: wall time.

#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "ratio_reporter.h"
#include "vips_threads.h"

#include <vips/vips.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace paintcore;

namespace {

constexpr int kView = 320;
constexpr int kSide = 256;
constexpr int kAt = 32;

// A host with one in-memory view of side pixels square; nothing else is
// asked of it here.
class BenchHost : public PaintCoreHostCallbacks, public PaintManagerServices {
public:
    explicit BenchHost(int side = kView) : side(side), pixels(size_t(side) * side, 0u)
    {
        PaintCoreHostCallbacks::install(this);
        PaintManagerServices::install(this);
    }
    ~BenchHost() override
    {
        PaintCoreHostCallbacks::install(nullptr);
        PaintManagerServices::install(nullptr);
    }
    void* createView(int, ViewerParms*) override { return this; }
    void* viewImage(void* view) override { return view; }
    void* viewImagePixels(void*) override { return pixels.data(); }
    void viewImageSize(void*, int* width, int* height) override { *width = *height = side; }
    const kyColorRGBA* GetBackgroundColor(int) override { return &white; }
    bool IsStrokeActive() override { return stroke; }

    bool stroke = false;

private:
    int side;
    std::vector<uint32_t> pixels;
    kyColorRGBA white{1.0f, 1.0f, 1.0f, 1.0f};
};

// Premultiplied noise for layer `index`, over the whole view.
const std::vector<uint32_t>& LayerPixels(int index)
{
    static std::vector<std::vector<uint32_t>> layers;
    while (int(layers.size()) <= index) {
        std::mt19937 random(unsigned(layers.size()) + 1);
        std::vector<uint32_t> words(size_t(kView) * kView);
        for (uint32_t& word : words) {
            const uint32_t a = random() % 256;
            word = (a ? random() % (a + 1) : 0) | (a ? random() % (a + 1) : 0) << 8 |
                   (a ? random() % (a + 1) : 0) << 16 | a << 24;
        }
        layers.push_back(std::move(words));
    }
    return layers[size_t(index)];
}

void BuildStack(LayerStack& stack, int layers)
{
    for (int i = 0; i < layers; ++i) {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        stack.GetCurrentLayer()->GetColorImage()->writeTileBox(0, 0, 0, kView, kView, 1, LayerPixels(i).data());
    }
}

// The damage rectangle's pixels of layer `index`, kSide words a row.
std::vector<uint32_t> RectanglePixels(int index)
{
    std::vector<uint32_t> rect(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            rect[size_t(y) * kSide + size_t(x)] = LayerPixels(index)[size_t(y + kAt) * kView + size_t(x + kAt)];
    return rect;
}

// Every layer from its pixels, with no composite kept between iterations.
void ComposeFromScratch(benchmark::State& state)
{
    BenchHost host(kSide);
    LayerStack stack(nullptr, 0);
    const int layers = int(state.range(0));
    for (int i = 0; i < layers; ++i) {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        stack.GetCurrentLayer()->GetColorImage()->writeTileBox(0, 0, 0, kSide, kSide, 1, RectanglePixels(i).data());
    }
    stack.SetCurrentLayer(std::max(1, layers / 2), true, true);
    const ilTile damage(0, 0, 0, kSide, kSide, 1);
    for (auto _ : state) {
        stack.GetCompositeCache().clear();
        stack.InvalidateBelow();
        stack.InvalidateAbove();
        stack.AddDirtyBox(damage);
        stack.ComposeIfNeeded();
        stack.ResetPaintDamage();
    }
}

void ComposeDuringStroke(benchmark::State& state)
{
    BenchHost host;
    LayerStack stack(nullptr, 0);
    BuildStack(stack, int(state.range(0)));
    stack.SetCurrentLayer(std::max(1, int(state.range(0)) / 2), true, true);
    host.stroke = true;
    const ilTile damage(kAt, kAt, 0, kSide, kSide, 1);
    for (auto _ : state) {
        stack.AddDirtyBox(damage);
        stack.ComposeIfNeeded();
        stack.ResetPaintDamage();
    }
    host.stroke = false;
}

void VipsComposite(benchmark::State& state, bool oneThread)
{
    qmbench::useVipsThreads(oneThread);
    const int layers = int(state.range(0));
    // The background and the layers' rectangles, bottom first.
    std::vector<std::vector<uint32_t>> rects(size_t(layers) + 1, std::vector<uint32_t>(size_t(kSide) * kSide));
    std::fill(rects[0].begin(), rects[0].end(), 0xffffffffu);
    for (int i = 0; i < layers; ++i)
        rects[size_t(i) + 1] = RectanglePixels(i);
    std::vector<VipsImage*> in;
    for (const auto& rect : rects) {
        // Bytes R, G, B, A as the words hold them; libvips must be told they
        // are sRGB, not four unrelated bands.
        VipsImage* bands = vips_image_new_from_memory(rect.data(), rect.size() * 4, kSide, kSide, 4, VIPS_FORMAT_UCHAR);
        VipsImage* image = nullptr;
        vips_copy(bands, &image, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
        g_object_unref(bands);
        in.push_back(image);
    }
    std::vector<int> modes(size_t(layers), VIPS_BLEND_MODE_OVER);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (vips_composite(in.data(), &out, int(in.size()), modes.data(), "premultiplied", TRUE, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        VipsImage* bytes = nullptr;
        vips_cast(out, &bytes, VIPS_FORMAT_UCHAR, nullptr);
        size_t size = 0;
        void* memory = vips_image_write_to_memory(bytes, &size);
        benchmark::DoNotOptimize(memory);
        g_free(memory);
        g_object_unref(bytes);
        g_object_unref(out);
    }
    for (VipsImage* image : in)
        g_object_unref(image);
}

// Switching the current layer between two neighbours in a 50-layer stack
// rebuilds the composite below; `cached` keeps the snapshots between
// switches.
void SwitchCurrentLayer(benchmark::State& state, bool cached)
{
    BenchHost host;
    LayerStack stack(nullptr, 0);
    BuildStack(stack, 50);
    int position = 40;
    for (auto _ : state) {
        if (!cached)
            stack.GetCompositeCache().clear();
        position = position == 40 ? 41 : 40;
        stack.SetCurrentLayer(position, false, false);
        stack.InvalidateBelow();
    }
}

void BelowCold(benchmark::State& s) { SwitchCurrentLayer(s, false); }
void BelowCached(benchmark::State& s) { SwitchCurrentLayer(s, true); }

void Register()
{
    const auto layerCounts = [](benchmark::internal::Benchmark* b) {
        b->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond)->UseRealTime();
    };
    layerCounts(benchmark::RegisterBenchmark("ComposeStack256/ours", ComposeFromScratch));
    layerCounts(benchmark::RegisterBenchmark((std::string("ComposeStack256/") + qmbench::kReferenceOneThread).c_str(),
                                             VipsComposite, true));
    layerCounts(benchmark::RegisterBenchmark(
        (std::string("ComposeStack256/") + qmbench::kReferenceDefaultThreads).c_str(), VipsComposite, false));
    layerCounts(benchmark::RegisterBenchmark("ComposeStroke256/cached", ComposeDuringStroke));
    benchmark::RegisterBenchmark("CompositeBelowSwitch50/cold", BelowCold)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("CompositeBelowSwitch50/cached", BelowCached)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    // The paint core's memory pools first, as the program starts them.
    PCoreMemStartup();
    if (!qmbench::startVips(argv[0]))
        return 1;
    Register();
    benchmark::Initialize(&argc, argv);
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    vips_shutdown();
    return reporter.CheckStatus();
}
