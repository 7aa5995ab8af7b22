// The warp tool in the program's main frame, driven through the canvas
// window's mouse messages on the headless screen: the top-right grip of a
// painted patch dragged 150 pixels left and ok pressed warp the layer as
// OpenCV's perspective warp of the same pixels onto the same corners does,
// the brush comes back, the document saved as PNG (read back by PIL) shows
// the same, and Edit > Undo puts the layer and the saved file back pixel for
// pixel.
// No button, menu item or hot key makes the warp tool current (the tool
// layout has no row for it), so the test makes it current through the tool
// manager.
#include "app/commands/command_ids.h"
#include "app/program/sketch_window.h"
#include "app/program/tests/main_frame_start.h"
#include "canvas/document/sketch_document.h"
#include "canvas/host/paint_core_host.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/core/program_clock.h"
#include "foundation/files/tests/file_test_support.h"
#include "foundation/undo/undo.h"
#include "guides/warp/tests/homography_reference.h"
#include "guides/warp/warp_tool.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/core/view_coordinates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace w32;
using kyLinear::Vec3f;

namespace {

class ProgramWarp : public ::testing::Test {
protected:
    // The patch, in image pixels.
    const ilTile patch{150, 150, 0, 300, 200, 1};
    const ilTile around{0, 0, 0, 700, 560, 1};

    void SetUp() override
    {
        ASSERT_TRUE(startMainFrame(frame, 900, 700));
        // A layer of its own holding an opaque grid, as an opened picture.
        paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
        paint.GetCurrentLayerStack()->AddLayer(nullptr, nullptr, false, false, 0, false, 0,
                                               paintcore::LayerStack::kCurrent, false, 0, 0, false);
        std::vector<uint32_t> words(size_t(patch.nx) * size_t(patch.ny));
        for (int y = 0; y < patch.ny; ++y)
            for (int x = 0; x < patch.nx; ++x) {
                const bool line = x % 25 < 3 || y % 25 < 3;
                words[size_t(y) * size_t(patch.nx) + size_t(x)] = line ? 0xff5a3c28u : 0xffa0b4c8u + uint32_t(x / 30);
            }
        paintcore::WritePixels(layerImage(), patch, words);
        paint.AddDirtyRect(around, paintcore::PaintManager::kCurrentStack);
        paint.UpdateCurrentView();
        w32test::runUntilIdle();
    }

    ilImage* layerImage() const
    {
        return paintcore::PaintManager::Instance().GetCurrentLayerStack()->GetCurrentLayer()->GetColorImage();
    }
    std::vector<uint32_t> layerPixels() const { return paintcore::PixelsOf(layerImage(), around); }
    // Canvas-window client coordinates (rows from the top) of an image point.
    POINT onScreenOfImage(float x, float y) const
    {
        imageToView(x, y);
        return onScreenOfView(x, y);
    }
    POINT onScreenOfView(float x, float y) const
    {
        POINT point{int(x), frame.canvas()->clientHeight() - int(y)};
        ClientToScreen(frame.canvas()->window().handle(), &point);
        return point;
    }
    void click(POINT at)
    {
        injectMouseInput(InjectedMouse::Move, 0, at, 0);
        injectMouseInput(InjectedMouse::Down, 0, at, 0);
        injectMouseInput(InjectedMouse::Up, 0, at, 0);
        w32test::runUntilIdle();
    }
    // The document saved as a PNG file and read back by PIL: the canvas's
    // pixels as words over `around`, rows from the bottom (0 outside the
    // canvas).
    std::vector<uint32_t> savedPixels(const std::string& name)
    {
        const std::string png = scratch / (name + ".png"), raw = scratch / (name + ".rgba");
        ZnSketchDocument* document = frame.controller().document();
        EXPECT_NE(document, nullptr);
        if (!document || !document->saveCopyAs(kyString::IString(png.c_str(), kyString::UTF8Encoding)))
            return {};
        const std::string read =
            "/usr/bin/python3 -c \"import sys; from PIL import Image; "
            "im = Image.open(sys.argv[1]).convert('RGBA'); "
            "open(sys.argv[2], 'wb').write(im.tobytes()); print(im.size[0], im.size[1])\" " +
            png + " " + raw;
        FILE* pipe = popen(read.c_str(), "r");
        int width = 0, height = 0;
        if (!pipe || std::fscanf(pipe, "%d %d", &width, &height) != 2)
            width = height = 0;
        if (pipe)
            pclose(pipe);
        int cx = 0, cy = 0, cw = 0, ch = 0;
        paintcore::PaintManager::Instance().GetCanvasSize(&cx, &cy, &cw, &ch, paintcore::PaintManager::kCurrentStack);
        EXPECT_EQ(width, cw);
        EXPECT_EQ(height, ch);
        std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 4);
        if (FILE* in = std::fopen(raw.c_str(), "rb")) {
            EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
            std::fclose(in);
        }
        std::vector<uint32_t> words(size_t(around.nx) * size_t(around.ny), 0);
        for (int y = 0; y < around.ny; ++y)
            for (int x = 0; x < around.nx; ++x) {
                const int column = x - cx, row = height - 1 - (y - cy);
                if (column < 0 || column >= width || row < 0 || row >= height)
                    continue;
                const uint8_t* p = &bytes[(size_t(row) * size_t(width) + size_t(column)) * 4];
                words[size_t(y) * size_t(around.nx) + size_t(x)] =
                    uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            }
        return words;
    }
    void command(int id)
    {
        SendMessageW(frame.handle(), WM_COMMAND, static_cast<WPARAM>(id), 0);
        w32test::runUntilIdle();
    }

    ZnSketchMainWindow frame;
    ScratchDir scratch;
};

}  // namespace

TEST_F(ProgramWarp, DraggingTheTopRightGripAndOkWarpsTheLayerAndUndoPutsItBack)
{
    ASSERT_NE(kyUndo::Manager::global(), nullptr) << "the document's";
    const std::vector<uint32_t> original = layerPixels();
    const std::vector<uint32_t> originalFile = savedPixels("original");
    ASSERT_FALSE(originalFile.empty());
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    tools->setCurrentTool(kWarpToolId);
    auto* warp = dynamic_cast<ZnWarpTool*>(tools->currentTool());
    ASSERT_NE(warp, nullptr);
    ASSERT_TRUE(warp->manipulator()->isLive());

    // The grip 150 view pixels left, in small steps.
    const float right = float(patch.x + patch.nx), top = float(patch.y + patch.ny);
    const POINT grip = onScreenOfImage(right, top);
    injectMouseInput(InjectedMouse::Move, 0, grip, 0);
    w32test::runUntilIdle();
    injectMouseInput(InjectedMouse::Down, 0, grip, 0);
    for (int step = 5; step <= 150; step += 5)
        injectMouseInput(InjectedMouse::Move, 0, POINT{grip.x - step, grip.y}, 0);
    injectMouseInput(InjectedMouse::Up, 0, POINT{grip.x - 150, grip.y}, 0);
    w32test::runUntilIdle();
    const Vec3f moved = warp->manipulator()->findHandle(kWarpRightTop)->position(true);
    float viewX = right, viewY = top;
    imageToView(viewX, viewY);
    float expectX = viewX - 150, expectY = viewY;
    viewToImage(expectX, expectY);
    ASSERT_NEAR(moved.x, expectX, 0.01);
    ASSERT_NEAR(moved.y, expectY, 0.01);

    // Ok, pressed and released on the button; the previous tool comes back
    // once the pen event has been handled.
    const Vec3f ok = warp->manipulator()->findHandle(kWarpOkButton)->position(false);
    {
        // The switch waits for a timer; the program clock is moved by hand
        // (saving, below, runs on the real one).
        kyOS::ScopedManualClock clock;
        click(onScreenOfView(ok.x, ok.y));
        w32test::advanceAndRun(clock.clock(), 20);
    }
    EXPECT_EQ(tools->currentTool()->id(), kBrushToolId);
    EXPECT_FALSE(warp->manipulator()->isActive());
    kyUndo::Manager* undo = kyUndo::Manager::global();
    ASSERT_GE(undo->groupCount(false), 1);
    EXPECT_STREQ(undo->groupAt(-1)->name(), "WarpLayer");

    // The committed layer beside OpenCV's perspective warp of the same pixels.
    const std::vector<uint32_t> warped = layerPixels();
    const Vec3f quad[4] = {Vec3f(float(patch.x), float(patch.y), 0), Vec3f(right, float(patch.y), 0), moved,
                           Vec3f(float(patch.x), top, 0)};
    const warp_test::Agreement agreement =
        warp_test::agreementWithOpenCV(original, warped, around.nx, around.ny, patch, quad);
    ASSERT_GT(agreement.samples, 100000u);
    EXPECT_LE(agreement.mean, 1.0);
    EXPECT_LE(agreement.percentile99, 8);
    // The same for the saved file, over the white background.
    const warp_test::Agreement saved =
        warp_test::agreementWithOpenCV(original, savedPixels("warped"), around.nx, around.ny, patch, quad);
    ASSERT_EQ(saved.samples, agreement.samples);
    EXPECT_LE(saved.mean, 1.0);
    EXPECT_LE(saved.percentile99, 8);
    // The corner the grip left is empty now.
    EXPECT_EQ(warped[size_t(top - 5) * size_t(around.nx) + size_t(right - 5)], 0u);

    command(kCmdUndo);
    EXPECT_EQ(layerPixels(), original);
    EXPECT_EQ(savedPixels("undone"), originalFile) << "the saved file, pixel for pixel";
    command(kCmdRedo);
    EXPECT_EQ(layerPixels(), warped);
}
