#pragma once
// The rectangle selection tool current on the headless canvas of the brush
// tests, with a program-wide undo manager of its own.
#include "tools/brush/tests/brush_fixture.h"

#include "foundation/undo/undo.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/dialogs/message_box.h"
#include "platform/w32/testing/w32test.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/view_coordinates.h"
#include "tools/selection/select_tool.h"
#include "tools/selection/selection_clipboard.h"
#include "tools/selection/xform_selection.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace select_test {

using namespace brush_test;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFF0000FFu;

// A clipboard that keeps what it is given, or refuses it.
class KeptClipboard : public ZnSelectionClipboardPort {
public:
    bool setImage(ilImage* image) override
    {
        if (refuse)
            return false;
        kept = image;
        return true;
    }
    ilImageRef image() override { return kept; }
    ilImageRef kept;
    bool refuse = false;
};

struct SelectionRegistrations {
    SelectionRegistrations() { registerSelectionTools(); }
};

class SelectFixture : private SelectionRegistrations, public BrushFixture {
protected:
    SelectFixture()
    {
        kyUndo::Manager::setGlobal(kyUndo::Manager::create());
        // The canvas shows in a view of its own size.
        paint.GetLayerStack(stack)->SetRenderTarget(renderPixels.data(), kSide, kSide);
        tools->setCurrentTool(kRectSelectToolId);
        // Messages are answered at once and kept.
        w32test::answerMessageBoxes([this](const w32::detail::MessageBoxQuestion& question) {
            messages.push_back(question.text);
            return 1;
        });
    }
    ~SelectFixture() override
    {
        w32test::answerMessageBoxes(nullptr);
        paint.GetLayerStack(stack)->SetRenderTarget(nullptr, 0, 0);
        kyUndo::Manager::setGlobal(nullptr);
    }

    ZnSelect* tool() const { return dynamic_cast<ZnSelect*>(tools->toolById(kRectSelectToolId)); }
    // A pen move as the canvas gives it, handed on at once as the
    // compressor's next tick would.
    void drag(float x, float y, float pressure = 1.0f)
    {
        BrushFixture::drag(x, y, pressure);
        if (auto* current = dynamic_cast<ZnSelect*>(tools->currentTool()); current && current->penCompressor())
            current->penCompressor()->forwardQueuedMove();
    }
    // A drag in view coordinates through the tool manager's signals.
    void select(float x0, float y0, float x1, float y1)
    {
        press(x0, y0);
        drag(x1, y1);
        release(x1, y1);
    }
    // A red square of image pixels 60..79 on the white layer.
    void paintRedSquare()
    {
        std::vector<std::uint32_t> red(20 * 20, kRed);
        const ilTile square(60, 60, 0, 20, 20, 1);
        paint.GetCurrentLayerImage(stack)->writeTile(square, red.data(), square);
    }
    // Selects the image rectangle 50..89 (in view terms from image points).
    void selectAroundTheSquare()
    {
        float x0 = 50, y0 = 50, x1 = 90, y1 = 90;
        imageToView(x0, y0);
        imageToView(x1, y1);
        select(x0, y0, x1, y1);
    }
    // The pen over the square's centre (cx, cy in view terms) shows the
    // transform puck there.
    void puckOnTheSquare(float& cx, float& cy)
    {
        cx = cy = 70;
        imageToView(cx, cy);
        tool()->transformPuckNow().setOffset(0, 0);
        hoverAt(cx, cy);
        ASSERT_TRUE(tool()->transformPuckNow().isShown());
    }
    // Drags the floating selection by (dx, dy) view pixels on its puck's
    // move band, from the square's centre.
    void moveBy(float dx, float dy)
    {
        float cx = 0, cy = 0;
        puckOnTheSquare(cx, cy);
        hoverAt(cx + 55, cy);
        press(cx + 55, cy);
        ASSERT_NE(tool()->gesture(), nullptr);
        ASSERT_EQ(tool()->gesture()->kind(), ZnXFormSelection::kMove);
        drag(cx + 55 + dx, cy + dy);
        release(cx + 55 + dx, cy + dy);
    }
    // The canvas pixel at an image point as the view shows it: every
    // layer with the masks' tints.
    std::uint32_t shownPixel(int x, int y) const
    {
        ilImageRef shown;
        paint.GetLayerStack(stack)->RenderFlattened(shown, true);
        std::uint32_t value = 0;
        if (!shown)
            return value;
        const ilTile one(x, y, 0, 1, 1, 1);
        shown->readTile(one, &value, one);
        return value;
    }
    // Whether the paint core's selection over the canvas, in play or not, is
    // committed: nothing in it selected (255 everywhere).
    bool selectionCommitted() const
    {
        paintcore::Layer* selection = paint.GetLayerStack(stack)->GetSelectionLayer();
        ilImage* mask = selection ? selection->GetColorImage() : nullptr;
        if (!mask)
            return true;
        std::vector<std::uint8_t> values(std::size_t(kSide) * kSide);
        mask->readTileBox(0, 0, 0, kSide, kSide, 1, values.data());
        for (const std::uint8_t value : values)
            if (value != 255)
                return false;
        return true;
    }
    // Runs `run` with page memory refused from the n-th allocation on and
    // no page of a layer's or the selection's free to make room.
    void refusingFrom(int n, const std::function<void()>& run)
    {
        std::vector<ilImage*> images{paint.GetSelectionMaskImage(stack)};
        for (int position = 1; position <= paint.GetLayerCount(stack); ++position) {
            int x = 0, y = 0;
            images.push_back(paint.GetLayerImageAndOffset(&x, &y, paint.GetLayerHandle(position, stack)));
        }
        std::vector<SmartPage*> pinned;
        for (ilImage* image : images)
            for (; ilSmartImage* smart = ilSmartImage::isSmartImage(image); image = smart->getSeedImage())
                for (SmartPage* page : PinResidentPages(*smart))
                    pinned.push_back(page);
        SmartPageMemoryFailAfter(n, 1 << 30);
        run();
        SmartPageMemoryFailAfter(0, 0);
        for (SmartPage* page : pinned)
            page->Unpin();
    }
    std::vector<std::u16string> messages;
    std::vector<std::uint32_t> renderPixels = std::vector<std::uint32_t>(std::size_t(kSide) * kSide);
    // The image point of a view point.
    static std::pair<float, float> image(float x, float y)
    {
        viewToImage(x, y);
        return {x, y};
    }
};

}  // namespace select_test
