// The document's long jobs against the work they wrap:
// - Save and open a 4096 x 4096 document of three layers as layered TIFF
//   through the threaded tasks (the job on the worker thread, the runner
//   waiting and polling on the user-interface thread), beside the image
//   file manager's write and open called directly on the calling thread.
//   Goal: the tasks cost at most a tenth more (ratio >= 0.9).
// - Scale a 4096 x 4096 layer to half its size through the canvas
//   operation (undo group, worker task, view), beside libvips' resize of the
//   same pixels with a linear kernel, told to use one thread
//   ("reference_1thread") and with its default pool ("reference_threads").
//   Goal: ratio >= 0.5.
// Clock: wall time (what a user waits for; the work runs on other threads).
#include "actions/undo/paint_core_undo.h"
#include "canvas/document/canvas_operations.h"
#include "canvas/document/sketch_document.h"
#include "canvas/document/threaded_jobs.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/shown_stack.h"
#include "canvas/testing/test_view_controller.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/manager/image_file_manager.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "ratio_reporter.h"
#include "scratch_folder.h"

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

// Last: glib defines TRUE and FALSE as macros, which our headers name.
#include "vips_threads.h"

using paintcore::PaintManager;

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 3;

std::string folder()
{
    static const BenchScratchFolder path("qm-document-bench");
    return path.path();
}

// Layer i: rings about a centre that moves with i, opaque in the middle and
// fading out, and nothing beyond a radius that shrinks with i, like a few
// broad washes of paint. Premultiplied.
std::vector<std::uint32_t> layerWords(int i)
{
    std::vector<std::uint32_t> words(std::size_t(kSide) * kSide, 0);
    const int cx = kSide / 2 + i * 200, cy = kSide / 2 - i * 150;
    const std::int64_t reach = std::int64_t(kSide / 2 - i * 250);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const std::int64_t dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
            if (d2 >= reach * reach)
                continue;
            const std::uint32_t a = std::uint32_t(255 - 200 * d2 / (reach * reach));
            const std::uint32_t ring = std::uint32_t((d2 >> 10) & 255);
            const std::uint32_t r = ring * a / 255, g = (255 - ring) * a / 255, b = std::uint32_t(i * 80) * a / 255;
            words[std::size_t(y) * kSide + std::size_t(x)] = r | g << 8 | b << 16 | a << 24;
        }
    return words;
}

ilImageRef imageOf(const std::vector<std::uint32_t>& words)
{
    ilImageRef image(new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved));
    const ilTile whole(0, 0, 0, kSide, kSide, 1);
    image->writeTile(whole, words.data(), whole);
    return image;
}

// The paint core with the application's host, one shown stack of three
// layers, a view controller over it and the document.
struct Fixture {
    Fixture()
    {
        // The memory pools first, as the program starts them.
        PCoreMemStartup();
        installPaintCoreHostCallbacks();
        paint.Startup();
        paint.SetImageSizeLimits(30000, 40960000);
        installPaintCoreBinding();
        gdiplusAcquire();
        qmbench::startVips("canvas_document_bench");
        stack = createShownStack(kSide, kSide);
        for (int i = 0; i < kLayers; ++i) {
            words.push_back(layerWords(i));
            paint.AddLayer(imageOf(words.back()).get(), nullptr, 0, 0, 0, stack, 0, 0, 0, -2, 0, 0, 0);
        }
        view = std::make_unique<TestViewController>(stack, 1000, 800, kSide, kSide);
        document = ZnSketchDocumentHolder::createDocument();
        paint.CreateUndoDatabase(addPaintCoreUndoRecord);
        flat = imageOf(words.front());
    }

    PaintManager& paint = PaintManager::Instance();
    int stack = -1;
    std::vector<std::vector<std::uint32_t>> words;
    std::unique_ptr<TestViewController> view;
    ZnSketchDocument* document = nullptr;
    ilImageRef flat;
};

Fixture& fixture()
{
    static Fixture* f = new Fixture;
    return *f;
}

kyString::IString pathOf(const char* name)
{
    return kyString::IString((folder() + "/" + name).c_str(), kyString::UTF8Encoding);
}

void BM_SaveAndOpen_ours(benchmark::State& state)
{
    Fixture& f = fixture();
    const kyString::IString path = pathOf("tasks.tif");
    const int other = f.paint.CreateLayerStack(nullptr);
    for (auto _ : state) {
        ZnThreadedTaskSaveFile save(f.flat.get(), f.stack, f.document->fileInfo(), path, "TIFF", 1);
        if (runThreadedTask(save) != kyUtil::TaskStatus::finishedNormally)
            state.SkipWithError("save failed");
        std::string format;
        bool saveAs = false;
        kyImageFileInfo info;
        ZnThreadedTaskOpenFile open(path, other, format, saveAs, &info);
        if (runThreadedTask(open) != kyUtil::TaskStatus::finishedNormally)
            state.SkipWithError("open failed");
    }
    f.paint.SetCurrentLayerStack(f.stack);
}

void BM_SaveAndOpen_reference(benchmark::State& state)
{
    Fixture& f = fixture();
    const kyOS::Filename path(pathOf("direct.tif"));
    const int other = f.paint.CreateLayerStack(nullptr);
    kyImageFileManager& files = kyImageFileManager::get();
    for (auto _ : state) {
        kyUtil::TaskStatus saving;
        if (!files.writeImage(f.flat.get(), f.stack, f.document->fileInfo(), path, "TIFF", 1, &saving))
            state.SkipWithError("save failed");
        std::string format;
        bool saveAs = false;
        kyImageFileInfo info;
        kyUtil::TaskStatus opening;
        if (!files.openDocument(path, other, format, saveAs, &info, &opening))
            state.SkipWithError("open failed");
    }
    f.paint.SetCurrentLayerStack(f.stack);
}

void BM_ScaleHalf_ours(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        const ilTile old = currentCanvasBox();
        const ilTile half(old.x + kSide / 4, old.y + kSide / 4, 0, kSide / 2, kSide / 2, 1);
        if (!performScaleCanvas(old, 100.0f, 0, half, 100.0f, 0, nullptr))
            state.SkipWithError("scale failed");
        state.PauseTiming();
        kyUndo::Manager::global()->undoIt(nullptr);
        state.ResumeTiming();
    }
}

void BM_ScaleHalf_reference(benchmark::State& state, bool oneThread)
{
    qmbench::useVipsThreads(oneThread);
    Fixture& f = fixture();
    for (auto _ : state) {
        // Every layer, as the canvas operation scales every layer.
        for (const std::vector<std::uint32_t>& words : f.words) {
            VipsImage* in =
                vips_image_new_from_memory(words.data(), words.size() * 4, kSide, kSide, 4, VIPS_FORMAT_UCHAR);
            VipsImage* out = nullptr;
            vips_resize(in, &out, 0.5, "kernel", VIPS_KERNEL_LINEAR, nullptr);
            size_t size = 0;
            void* pixels = vips_image_write_to_memory(out, &size);
            benchmark::DoNotOptimize(pixels);
            g_free(pixels);
            g_object_unref(out);
            g_object_unref(in);
        }
    }
}

BENCHMARK(BM_SaveAndOpen_ours)->Name("SaveAndOpen/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndOpen_reference)->Name("SaveAndOpen/reference")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleHalf_ours)->Name("ScaleHalf/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleHalf_reference, one, true)
    ->Name(std::string("ScaleHalf/") + qmbench::kReferenceOneThread)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleHalf_reference, pool, false)
    ->Name(std::string("ScaleHalf/") + qmbench::kReferenceDefaultThreads)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

QM_BENCHMARK_MAIN();
