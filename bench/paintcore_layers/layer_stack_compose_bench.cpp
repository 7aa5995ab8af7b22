// Composing a 256 x 256 damage rectangle during a stroke in stacks of 1 to
// 200 layers, beside libvips compositing the same layers over the same
// rectangle; and the composite under the current layer built from the bottom
// against restarted from the composite cache. The stack's time should stay
// flat in the number of layers: everything under and over the current layer
// is composed before the stroke.

#include "paintcore/layers/layer_stack.h"
#include "ratio_reporter.h"

#include <vips/vips.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace paintcore;

namespace {

constexpr int kView = 320;
constexpr int kSide = 256;
constexpr int kAt = 32;

// A host with one in-memory view; nothing else is asked of it here.
class BenchHost : public PaintCoreHostCallbacks, public PaintManagerServices {
public:
    BenchHost() : pixels(size_t(kView) * kView, 0u)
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
    void viewImageSize(void*, int* width, int* height) override { *width = *height = kView; }
    const kyColorRGBA* GetBackgroundColor(int) override { return &white; }
    bool IsStrokeActive() override { return stroke; }

    bool stroke = false;

private:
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

void VipsComposite(benchmark::State& state)
{
    const int layers = int(state.range(0));
    // The background and the layers' rectangles, bottom first.
    std::vector<std::vector<uint32_t>> rects(size_t(layers) + 1, std::vector<uint32_t>(size_t(kSide) * kSide));
    std::fill(rects[0].begin(), rects[0].end(), 0xffffffffu);
    for (int i = 0; i < layers; ++i)
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                rects[size_t(i) + 1][size_t(y) * kSide + size_t(x)] =
                    LayerPixels(i)[size_t(y + kAt) * kView + size_t(x + kAt)];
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

}  // namespace

BENCHMARK(ComposeDuringStroke)
    ->Name("ComposeStroke256/ours")
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(VipsComposite)
    ->Name("ComposeStroke256/reference")
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BelowCold)->Name("CompositeBelowSwitch50/cold")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BelowCached)->Name("CompositeBelowSwitch50/cached")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0]))
        return 1;
    benchmark::Initialize(&argc, argv);
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    vips_shutdown();
    return 0;
}
