// Opening a 4096 x 4096 PNG through the window controller (the open action,
// the threaded open, the document and the view) until the canvas window has
// painted the first frame of it, beside libpng's own decode of the same file
// into memory. Goal: the open costs at most twice the decode (ratio >= 0.5).
// Clock: wall time (what a user waits for; the open's work runs on another
// thread).
#include "actions/undo/paint_core_undo.h"
#include "canvas/document/sketch_document.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/main_window/file_actions.h"
#include "canvas/main_window/win_sketch_window_controller.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "platform/w32/dialogs/dialogs.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "ratio_reporter.h"
#include "services/resources/resource_manager.h"

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 4096;

// Soft diagonal bands with a little noise, opaque: a picture that
// compresses like a painting rather than like a flat colour.
std::string writePicture()
{
    std::string pattern = "/tmp/qm-main-window-bench-XXXXXX";
    const std::string path = std::string(::mkdtemp(&pattern[0])) + "/picture.png";
    std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide * 4);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            noise = noise * 214013u + 2531011u;
            std::uint8_t* p = &pixels[(std::size_t(y) * kSide + std::size_t(x)) * 4];
            p[0] = std::uint8_t((x + y) / 32 + ((noise >> 16) & 7));
            p[1] = std::uint8_t(x / 16);
            p[2] = std::uint8_t(255 - y / 16);
            p[3] = 255;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
    return path;
}

const std::string& picture()
{
    static const std::string* path = new std::string(writePicture());
    // The picture is large: its folder goes when the run ends.
    static const int removed = std::atexit([] {
        const std::string& file = *path;
        ::unlink(file.c_str());
        ::rmdir(file.substr(0, file.rfind('/')).c_str());
    });
    (void)removed;
    return *path;
}

// A plain overlapped window as the controller's frame.
class BenchFrame : public ZnSketchFrameWindow {
public:
    bool create() override
    {
        registerClass(u"BenchSketchFrame", nullptr, nullptr, nullptr, 0);
        return createWindow(u"BenchSketchFrame", u"Quillmarch Brisk", nullptr,
                            w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 0, nullptr, 0, 0, 1024, 768);
    }
};

struct Fixture {
    Fixture()
    {
        if (!kyResourceManager::instance())
            kyResourceManager::createInstance();
        // The memory pools first, as the program starts them.
        PCoreMemStartup();
        installPaintCoreHostCallbacks();
        paint.Startup();
        paint.SetImageSizeLimits(30000, 40960000);
        installPaintCoreBinding();
        gdiplusAcquire();
        paint.CreateUndoDatabase(addPaintCoreUndoRecord);
        registerFileActions();
        w32test::answerMessageBoxes([this](const w32::detail::MessageBoxQuestion& question) {
            ++boxes;
            return question.defaultButton ? question.defaultButton : int(w32::IDOK);
        });
        controller = std::make_unique<ZnWinSketchWindowController>(
            [](ZnWinSketchWindowController&) { return std::make_unique<BenchFrame>(); });
        ok = controller->createWindow() && controller->newDocument(nullptr);
        w32test::runUntilIdle();
    }

    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    std::unique_ptr<ZnWinSketchWindowController> controller;
    int boxes = 0;
    bool ok = false;
};

Fixture& fixture()
{
    static Fixture* f = new Fixture;
    return *f;
}

void BM_OpenPng_ours(benchmark::State& state)
{
    Fixture& f = fixture();
    const kyString::IString path(picture().c_str(), kyString::UTF8Encoding);
    if (!f.ok)
        state.SkipWithError("no window controller");
    for (auto _ : state) {
        if (!f.controller->openFile(path) || !f.controller->document()) {
            state.SkipWithError("open failed");
            break;
        }
        // The first frame of the picture: the canvas window paints it.
        w32::UpdateWindow(f.controller->canvas()->window().handle());
        w32test::runUntilIdle();
    }
    if (f.boxes != 0)
        state.SkipWithError("the open asked a question");
}

void BM_OpenPng_reference(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, picture().c_str())) {
            state.SkipWithError("libpng could not read the picture");
            break;
        }
        image.format = PNG_FORMAT_BGRA;
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}

}  // namespace

BENCHMARK(BM_OpenPng_ours)->Name("OpenPng/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenPng_reference)->Name("OpenPng/reference")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

QM_BENCHMARK_MAIN();
