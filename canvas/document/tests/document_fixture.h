#pragma once
// A paint core with the application's host, the file formats' binding and
// the undo bridge, one stack shown by a test view controller, and the
// document; helpers to fill layers and read pixels back.
#include "actions/undo/paint_core_undo.h"
#include "canvas/document/sketch_document.h"
#include "canvas/document/threaded_task.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/shown_stack.h"
#include "canvas/testing/test_view_controller.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "foundation/threads/idle_tasks.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using paintcore::PaintManager;

// Premultiplied words: red in bits 0-7, alpha in 24-31.
constexpr std::uint32_t kOpaqueRed = 0xFF0000FFu;
constexpr std::uint32_t kOpaqueBlue = 0xFFFF0000u;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kHalfGreen = 0x80008000u;

inline ilImageRef solidImage(int width, int height, std::uint32_t word)
{
    ilImageRef image(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    const std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), word);
    const ilTile whole(0, 0, 0, width, height, 1);
    image->writeTile(whole, pixels.data(), whole);
    return image;
}

inline std::vector<std::uint32_t> readPixels(ilImage* image, const ilTile& box)
{
    std::vector<std::uint32_t> pixels(std::size_t(box.nx) * std::size_t(box.ny));
    image->readTile(box, pixels.data(), ilTile(box.x, box.y, 0, box.nx, box.ny, 1));
    return pixels;
}

// Emulates the progress window: records that it was shown and what the
// runner said, may cancel at once, and waits for the end as the window does.
struct ProgressWindowDouble : ZnThreadedTaskProgressUI {
    ProgressWindowDouble() { setThreadedTaskProgressUI(this); }
    ~ProgressWindowDouble() override { setThreadedTaskProgressUI(nullptr); }
    void runModal(ZnThreadedTaskRunner& runner) override
    {
        ++shown;
        message = runner.message().asUTF8();
        cancellable = runner.isCancellable();
        viewFrozen = ZnSketchViewController::current() && ZnSketchViewController::current()->isDisabled();
        if (cancelAtOnce)
            runner.cancel();
        while (!runner.isFinished()) {
            kyUtil::IdleTasks::instance().runNext();
            if (!runner.isFinished())
                ZnThreadedTaskRunner::sleepOnePoll();
        }
        if (cancelAfterTheEnd)
            runner.cancel();
    }
    int shown = 0;
    std::string message;
    bool cancellable = false;
    bool viewFrozen = false;
    bool cancelAtOnce = false;
    bool cancelAfterTheEnd = false;
};

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest()
    {
        installPaintCoreHostCallbacks();
        paint.Startup();
        paint.SetImageSizeLimits(30000, 40960000);
        installPaintCoreBinding();
        // The platform codecs write the flat formats.
        gdiplusAcquire();
    }
    ~DocumentTest() override
    {
        ZnSketchDocumentHolder::closeDocument();
        view.reset();
        gdiplusRelease();
    }

    // A stack shown at width x height with one layer of the given picture
    // (none: an empty layer), a view controller over it, and the document.
    void makeCanvas(int width, int height, ilImage* firstLayer = nullptr)
    {
        stack = createShownStack(width, height);
        paint.AddLayer(firstLayer, nullptr, 0, 0, 0, stack, 0, 0, 0, -2, 0, 0, 0);
        view.reset();
        view = std::make_unique<TestViewController>(stack, width, height);
        document = ZnSketchDocumentHolder::createDocument();
        paint.CreateUndoDatabase(addPaintCoreUndoRecord);
    }
    int addLayer(ilImage* image) { return paint.AddLayer(image, nullptr, 0, 0, 0, stack, 0, 0, 0, -2, 0, 0, 0); }
    ilTile canvas()
    {
        int x = 0, y = 0, w = 0, h = 0;
        paint.GetCanvasSize(&x, &y, &w, &h, -2);
        return ilTile(x, y, 0, w, h, 1);
    }
    // The layer's pixels over the canvas box (transparent outside its image).
    std::vector<std::uint32_t> layerPixels(int position)
    {
        const ilTile box = canvas();
        std::vector<std::uint32_t> out(std::size_t(box.nx) * std::size_t(box.ny), 0u);
        int ox = 0, oy = 0;
        ilImage* image = paint.GetLayerImageAndOffset(&ox, &oy, paint.GetLayerHandle(position, -2));
        if (!image)
            return out;
        int originX = 0, originY = 0;
        paint.GetCanvasOrigin(&originX, &originY, -2);
        for (int y = 0; y < box.ny; ++y)
            for (int x = 0; x < box.nx; ++x) {
                const int ix = x + box.x - ox, iy = y + box.y - oy;
                if (ix < 0 || iy < 0 || ix >= image->getXsize() || iy >= image->getYsize())
                    continue;
                std::uint32_t word = 0;
                image->readTile(ilTile(ix, iy, 0, 1, 1, 1), &word, ilTile(ix, iy, 0, 1, 1, 1));
                out[std::size_t(y) * std::size_t(box.nx) + std::size_t(x)] = word;
            }
        return out;
    }
    std::string temporaryFolder() const
    {
        const char* folder = std::getenv("TMPDIR");
        return folder ? folder : "/tmp";
    }

    PaintManager& paint = PaintManager::Instance();
    int stack = -1;
    std::unique_ptr<TestViewController> view;
    ZnSketchDocument* document = nullptr;
};
