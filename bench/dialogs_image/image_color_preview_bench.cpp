// One move of the Image Color dialog's brightness slider: the preview of the
// current layer (the fourth of five) made again at 800 x 600 from a
// 4000 x 3000 or a 6400 x 6400 canvas, with every layer above Normal
// ("normal") or the top one in Multiply ("multiply").
// - ".../ours": the preview renderer's update: the current layer resampled
//   to preview size, adjusted by the paint core, composited with the
//   layers below and above, which the renderer resampled once when the
//   dialog opened.
// - ".../reference_*": libvips doing the same job: vips_resize of the
//   current layer to the preview scale (linear kernel), the same linear
//   brightness on its colour bands (vips_linear), then vips_composite
//   (premultiplied OVER, MULTIPLY for the top layer in "multiply") of the
//   background and the layers resized once beforehand (held in memory, as
//   the renderer holds its resampled layers: a vips image is lazy, and
//   would otherwise resize them again on every composite), written to memory;
//   told to use one thread and with its default pool.
// Goal: ratio >= 0.5 (ours at most twice the peer's time). The counter
// "peak_MB" is the process's peak resident size after the run.
// Clock: wall time.
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/shown_stack.h"
#include "dialogs/image/image_color_controller.h"
#include "dialogs/image/image_color_preview_renderer.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "ratio_reporter.h"

#include <sys/resource.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// Last: glib defines TRUE and FALSE as macros, which our headers name.
#include "vips_threads.h"

using paintcore::PaintManager;

namespace {

constexpr int kPreviewWidth = 800;
constexpr int kPreviewHeight = 600;
constexpr int kLayers = 5;
constexpr int kCurrent = 4;  // the current layer's position, from 1 at the bottom
constexpr int kMultiply = 1;

struct Canvas {
    int width, height;
};
constexpr Canvas kCanvases[] = {{4000, 3000}, {6400, 6400}};

// Brightness and contrast from fields the benchmark sets.
class SliderColor : public ZnImageColorController {
public:
    SliderColor() : ZnImageColorController(kBrightnessContrast) {}
    bool run(ZnSketchWindowController*) override { return false; }
    void setValueRange(int, int, int) override {}
    void showValue(int value, int slider) override { fields[size_t(value)] = slider; }
    int fieldValue(int value) const override { return fields[size_t(value)]; }
    bool isPreviewOn() const override { return true; }
    bool isApplyToGreyOn() const override { return false; }
    bool isShowAllOn() const override { return true; }
    std::array<int, kValueCount> fields{};
};

// Layer i: bands of colour, half of them transparent, premultiplied.
std::vector<std::uint32_t> layerWords(const Canvas& canvas, int i)
{
    std::vector<std::uint32_t> words(std::size_t(canvas.width) * std::size_t(canvas.height), 0);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const int band = (x + y * (i + 1)) / (64 + 32 * i);
            if ((band + i) % 2)
                continue;
            const std::uint32_t a = 160 + std::uint32_t(i) * 20;
            const std::uint32_t r = (std::uint32_t(band * 37) & 255) * a / 255;
            const std::uint32_t g = (std::uint32_t(i * 60) & 255) * a / 255, b = 120 * a / 255;
            words[std::size_t(y) * std::size_t(canvas.width) + std::size_t(x)] = r | g << 8 | b << 16 | a << 24;
        }
    return words;
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The paint core with one shown stack of five layers of the canvas.
struct Fixture {
    explicit Fixture(const Canvas& canvas, bool multiply) : canvas(canvas)
    {
        static const bool started = [] {
            // The memory pools first, as the program starts them.
            PCoreMemStartup();
            installPaintCoreHostCallbacks();
            PaintManager::Instance().Startup();
            PaintManager::Instance().SetImageSizeLimits(30000, 40960000);
            installPaintCoreBinding();
            qmbench::startVips("dialogs_image_bench");
            return true;
        }();
        (void)started;
        PaintManager& paint = PaintManager::Instance();
        stack = createShownStack(canvas.width, canvas.height);
        for (int i = 0; i < kLayers; ++i) {
            words.push_back(layerWords(canvas, i));
            ilImageRef image(new ilMBMemoryImg(ilSize(canvas.width, canvas.height, 1, 4), ilUInt8, ilInterleaved));
            const ilTile whole(0, 0, 0, canvas.width, canvas.height, 1);
            image->writeTile(whole, words.back().data(), whole);
            paint.AddLayer(image.get(), nullptr, 0, 0, 0, stack, 0, 0, 0, -2, 0, 0, 0);
        }
        if (multiply)
            paint.SetLayerBlendMode(kMultiply, paint.GetLayerHandle(paint.GetCurrentLayerPosition(stack), stack),
                                    stack);
        // The stack's own bottom layer comes first, so position + 1.
        paint.SetCurrentLayer(kCurrent + 1, stack, 0, 1);
    }
    ~Fixture() { PaintManager::Instance().DeleteLayerStack(stack); }

    Canvas canvas;
    int stack = -1;
    std::vector<std::vector<std::uint32_t>> words;
};

float previewScale(const Canvas& canvas)
{
    return std::min(float(kPreviewWidth) / float(canvas.width), float(kPreviewHeight) / float(canvas.height));
}

void BM_PreviewUpdate_ours(benchmark::State& state, int canvasIndex, bool multiply)
{
    Fixture fixture(kCanvases[canvasIndex], multiply);
    SliderColor colour;
    ZnImageColorPreviewRenderer renderer(kPreviewWidth, kPreviewHeight, -1, &colour);
    renderer.update();
    int slider = 0;
    for (auto _ : state) {
        slider = slider == 40 ? 41 : 40;
        colour.fields[ZnImageColorController::kBrightness] = slider;
        renderer.update();
        benchmark::DoNotOptimize(renderer.outputImage());
    }
    state.counters["peak_MB"] = double(peakMegabytes());
}

VipsImage* vipsOf(const std::vector<std::uint32_t>& words, const Canvas& canvas)
{
    VipsImage* bands =
        vips_image_new_from_memory(words.data(), words.size() * 4, canvas.width, canvas.height, 4, VIPS_FORMAT_UCHAR);
    VipsImage* image = nullptr;
    vips_copy(bands, &image, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
    g_object_unref(bands);
    return image;
}

VipsImage* resized(VipsImage* in, double scale)
{
    VipsImage* out = nullptr;
    vips_resize(in, &out, scale, "kernel", VIPS_KERNEL_LINEAR, nullptr);
    return out;
}

// A resized copy whose pixels are computed now and kept, not on each read.
VipsImage* resizedInMemory(VipsImage* in, double scale)
{
    VipsImage* lazy = resized(in, scale);
    if (lazy == nullptr)
        return nullptr;
    VipsImage* held = vips_image_copy_memory(lazy);
    g_object_unref(lazy);
    return held;
}

void BM_PreviewUpdate_reference(benchmark::State& state, int canvasIndex, bool multiply, bool oneThread)
{
    qmbench::useVipsThreads(oneThread);
    Fixture fixture(kCanvases[canvasIndex], multiply);
    const Canvas& canvas = fixture.canvas;
    const double scale = previewScale(canvas);
    // The background and the layers around the current one, resized once.
    std::vector<VipsImage*> around;
    std::vector<std::uint32_t> white(std::size_t(canvas.width) * std::size_t(canvas.height), 0xFFFFFFFFu);
    VipsImage* background = vipsOf(white, canvas);
    around.push_back(resizedInMemory(background, scale));
    g_object_unref(background);
    for (int i = 0; i < kLayers; ++i) {
        if (i == kCurrent - 1)
            continue;
        VipsImage* layer = vipsOf(fixture.words[size_t(i)], canvas);
        around.push_back(resizedInMemory(layer, scale));
        g_object_unref(layer);
    }
    for (VipsImage* image : around)
        if (image == nullptr) {
            state.SkipWithError(vips_error_buffer());
            for (VipsImage* held : around)
                if (held != nullptr)
                    g_object_unref(held);
            return;
        }
    VipsImage* current = vipsOf(fixture.words[size_t(kCurrent - 1)], canvas);
    std::vector<int> modes(kLayers, VIPS_BLEND_MODE_OVER);
    if (multiply)
        modes.back() = VIPS_BLEND_MODE_MULTIPLY;
    int slider = 0;
    for (auto _ : state) {
        slider = slider == 40 ? 41 : 40;
        VipsImage* small = resized(current, scale);
        // Brightness on the colour bands, alpha kept.
        const double offset = 255.0 * slider / 150.0;
        const double a[4] = {1, 1, 1, 1}, b[4] = {offset, offset, offset, 0};
        VipsImage* adjusted = nullptr;
        vips_linear(small, &adjusted, a, b, 4, "uchar", TRUE, nullptr);
        std::vector<VipsImage*> in(around.begin(), around.end());
        in.insert(in.begin() + kCurrent, adjusted);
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
        g_object_unref(adjusted);
        g_object_unref(small);
    }
    g_object_unref(current);
    for (VipsImage* image : around)
        g_object_unref(image);
    state.counters["peak_MB"] = double(peakMegabytes());
}

void Register()
{
    for (int c = 0; c < 2; ++c)
        for (const bool multiply : {false, true}) {
            const std::string name = "PreviewUpdate" + std::to_string(kCanvases[c].width) + "x" +
                                     std::to_string(kCanvases[c].height) + (multiply ? "Multiply" : "Normal") + "/";
            benchmark::RegisterBenchmark((name + "ours").c_str(), BM_PreviewUpdate_ours, c, multiply)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + qmbench::kReferenceOneThread).c_str(), BM_PreviewUpdate_reference, c,
                                         multiply, true)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + qmbench::kReferenceDefaultThreads).c_str(), BM_PreviewUpdate_reference,
                                         c, multiply, false)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
}

const bool registered = (Register(), true);

}  // namespace

QM_BENCHMARK_MAIN();
