#pragma once
// The brush tool on the headless canvas: the paint core over the fake host
// with one stack of a white layer shown by a test view controller at 100 %,
// the program's clock standing still until a test advances it, and a brush
// that logs every sample it hands the paint core.
#include "actions/core/action_event_types.h"
#include "brushes/apply/brush_application.h"
#include "brushes/built_in_presets.h"
#include "brushes/library/brush_library.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/test_view_controller.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "services/actions/action_manager.h"
#include "services/actions/testing/jumping_clock.h"
#include "services/shell/message_pump.h"
#include "tools/brush/brush_action.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "windows/records/pen_event.h"
#include "windows/records/viewer_parms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace brush_test {

// Every resident page of every image goes to the swap file (or becomes
// solid), so that while page memory is refused no page can be read back
// and none can be evicted to make room.
inline void SwapEverythingOut() { paintcore::SwapAllPagesOut(); }

struct Sample {
    float x, y, radius, opacity;
};

// The damage the paint core kept after a sample: the current stack's last
// dirty box.
struct Damage {
    int x, y, nx, ny;
};

// A command of the built-in sets whose preset is of the brush type (the
// library's default groups built on first use); -1 when none is.
inline int commandOfType(int mediaType)
{
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    if (library.commandMap().empty())
        library.buildDefaultGroups();
    for (const auto& entry : library.commandMap())
        if (entry.second->current().mediaType == mediaType)
            return int(entry.first);
    return -1;
}

class LoggingBrush : public ZnBrush {
public:
    using ZnBrush::ZnBrush;
    std::vector<Sample> samples;
    std::vector<Damage> damage;

protected:
    void strokeSample(float x, float y, float radius, float opacity, float squish, float angle) override
    {
        samples.push_back({x, y, radius, opacity});
        ZnBrush::strokeSample(x, y, radius, opacity, squish, angle);
        paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
        if (const paintcore::LayerStack* stack = paint.GetLayerStack(paintcore::PaintManager::kCurrentStack)) {
            const ilTile& box = stack->GetLastDirtyBox();
            damage.push_back({box.x, box.y, box.nx, box.ny});
        }
    }
};

class CountingView : public TestViewController {
public:
    using TestViewController::TestViewController;
    void showWhiteMarkerMessage() override { ++warnings; }
    void showNothingToBlurMessage() override { ++warnings; }
    void showLockedTransparencyMessage() override { ++warnings; }
    int warnings = 0;
};

struct QuietPump : ZnWin32MessagePump {
    QuietPump() { setInstance(this); }
    ~QuietPump() override { setInstance(nullptr); }
    void pump() override {}
};

class BrushFixture : public ::testing::Test {
protected:
    static constexpr int kSide = 200;

    BrushFixture()
    {
        installPaintCoreHostCallbacks();
        paint.Startup();
        paint.SetUndoSuspended(true);
        // The canvas's host makes the stack's view, on which the tool's
        // overlays go.
        ViewerParms parms;
        parms.height = kSide;
        parms.viewImage = new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved);
        parms.viewImage->ref();
        stack = paint.CreateLayerStack(&parms);
        parms.releaseImage();
        white = ilImageRef(new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved));
        const std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide, 0xFFFFFFFFu);
        const ilTile whole(0, 0, 0, kSide, kSide, 1);
        white->writeTile(whole, pixels.data(), whole);
        paint.GetLayerStack(stack)->AddLayer(white.get(), nullptr, false, false, 0, false, 0,
                                             paintcore::LayerStack::kCurrent, false, 0, 0, false);
        view = std::make_unique<CountingView>(stack, kSide, kSide);
        registerActionEvents();
        registerBrushTool();
        tools = ZnSketchToolManager::instance();
        // The logging brush takes the place of the one the manager made.
        brush = new LoggingBrush(tools);
        tools->addTool(brush);
        tools->setCurrentTool(kBrushToolId);
        view->setToolManagerPort(&tools->port());
        applyBrushParameters(*typeBaseBrushParameters(PencilMedia));
    }
    ~BrushFixture() override
    {
        kyActionManager::instance().stopRecording();
        kyActionManager::instance().clearRecording();
        tools->deleteAllTools();
    }

    // The pen through the tool manager's signals, as the canvas gives it.
    void press(float x, float y, int modifiers = 0)
    {
        tools->penPressed.emit<const ZnPenEvent&>(ZnPenEvent(x, y, 1.0f, modifiers, ZnPenEvent::kMouse, 1.0f));
    }
    void drag(float x, float y, float pressure = 1.0f)
    {
        tools->penDragged.emit<const ZnPenEvent&>(ZnPenEvent(x, y, pressure, 0, ZnPenEvent::kMouse, 1.0f));
    }
    void release(float x, float y)
    {
        tools->penReleased.emit<const ZnPenEvent&>(ZnPenEvent(x, y, 0.0f, 0, ZnPenEvent::kMouse, 1.0f));
    }
    void hoverAt(float x, float y)
    {
        tools->penHovered.emit<const ZnPenEvent&>(ZnPenEvent(x, y, 0.0f, 0, ZnPenEvent::kMouse, 1.0f));
    }

    // The current layer's pixels.
    std::vector<std::uint32_t> layerPixels()
    {
        ilImage* image = paint.GetCurrentLayerImage(stack);
        const ilTile whole(0, 0, 0, kSide, kSide, 1);
        std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide);
        image->readTile(whole, pixels.data(), whole);
        return pixels;
    }
    // The pixels of the stack's view image, which only the damage composes.
    std::vector<std::uint32_t> viewPixels()
    {
        ilImage* image = paint.GetStackViewerParms(stack)->viewImage;
        const ilTile whole(0, 0, 0, kSide, kSide, 1);
        std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide);
        image->readTile(whole, pixels.data(), whole);
        return pixels;
    }
    void clearLayer()
    {
        const std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide, 0xFFFFFFFFu);
        const ilTile whole(0, 0, 0, kSide, kSide, 1);
        paint.GetCurrentLayerImage(stack)->writeTile(whole, pixels.data(), whole);
    }

    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    JumpingClock clock;
    QuietPump pump;
    int stack = -1;
    ilImageRef white;
    std::unique_ptr<CountingView> view;
    ZnSketchToolManager* tools = nullptr;
    LoggingBrush* brush = nullptr;
};

}  // namespace brush_test
