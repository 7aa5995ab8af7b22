// Layer commands on a real paint core: warnings, merges as one undo step,
// hidden and locked layers in Merge All, rasterizing, blend modes, reorder,
// and a new text layer placed at the display scale.
#include "dialogs/layers/tests/layers_fixture.h"

#include "canvas/testing/test_view_controller.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "windows/drawing/rtf_text_converter.h"
#include "windows/drawing/tests/text_obj_support.h"
#include "windows/drawing/text_layer_image.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace layers_testing;

// Pixels hold red in the lowest byte, blue in the third and alpha in the highest, so both colours
// are opaque.
constexpr uint32_t kRed = 0xff0000ffu;
constexpr uint32_t kBlue = 0xffff0000u;

class Operations : public LayersTest {};

// A view whose pixels are twice its window's.
struct DoubleScaleView : TestViewController {
    // A 400 by 300 window with a view of 800 by 600, which makes the display scale 2.
    DoubleScaleView() : TestViewController(0, 400, 300) {}
    int viewWidth() const override { return clientWidth() * 2; }
    int viewHeight() const override { return clientHeight() * 2; }
};

TEST_F(Operations, MergeDownOnTheBottomLayerDoesNothing)
{
    makeLayers(2);
    // Layer positions count from 1 at the bottom, so the current layer has nothing below it to
    // merge into.
    core.paint.SetCurrentLayer(1, -2, 1, 0);
    model.performCommand(kMergeDown);
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(model.warnings.empty());
    EXPECT_EQ(undo().groupCount(false), 0);
}

TEST_F(Operations, MergingAHiddenLowerLayerWarnsClearsItAndIsOneUndoStep)
{
    makeLayers(2);
    fill(1, kRed);
    fill(2, kBlue);
    // The leading 0 hides the layer at position 1, the one that Merge Down would merge into.
    core.paint.SetLayerVisible(0, 1, -2, 1);
    // False plays the Cancel button, true the OK button.
    model.warningAnswer = false;
    model.performCommand(kMergeDown);
    EXPECT_EQ(model.warnings, std::vector<std::string>{"Warning: Merging hidden layer"});
    EXPECT_EQ(count(), 2) << "Cancel submits nothing";
    EXPECT_EQ(undo().groupCount(false), 0);

    model.warningAnswer = true;
    model.performCommand(kMergeDown);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(pixel(1, 10, 10), kBlue) << "the hidden red was cleared before the merge";
    // The clearing and the merge have to share one group; with two, a single undo would bring back
    // the layers but leave the red cleared.
    ASSERT_EQ(undo().groupCount(false), 1);
    EXPECT_STREQ(undo().groupAt(-1)->name(), "Merge Layers");
    // The count must return to 0, or the layer list would stay blocked from refreshing after the
    // command.
    EXPECT_EQ(model.refreshBlockCount(), 0);
    ZnUndoAction().perform();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(pixel(1, 10, 10), kRed) << "one undo brings back both layers and the cleared pixels";
}

// The warning as the program shows it: a message box with OK and Cancel.
struct MessageBoxWarnings : ScriptedController {
    // The scripted controller answers warnings itself; calling the base class again lets the real
    // message box be asked.
    bool confirmWarning(const kyString::IString& text, const kyString::IString& detail) override
    {
        return ZnLayersEditorController::confirmWarning(text, detail);
    }
};

// Uses its own paint core, model and pane because the fixture's model never gets as far as a
// message box.
TEST(MessageBoxWarning, CancelInTheMessageBoxSubmitsNoMerge)
{
    PaintCoreStack core;
    MessageBoxWarnings model;
    ModelPane pane(model);
    core.addLayer();
    core.paint.SetLayerVisible(0, 1, -2, 1);
    std::vector<w32::detail::MessageBoxQuestion> asked;
    int answer = w32::IDCANCEL;
    // The answer is captured by reference, so changing the variable later turns the same hook from
    // Cancel to OK.
    w32test::answerMessageBoxes([&](const w32::detail::MessageBoxQuestion& question) {
        asked.push_back(question);
        return answer;
    });
    model.performCommand(kMergeDown);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find(u"Warning: Merging hidden layer"), std::u16string::npos);
    EXPECT_NE(asked[0].text.find(u"The information on the hidden layer(s) will be lost."), std::u16string::npos);
    EXPECT_EQ(asked[0].buttons, (std::vector<int>{w32::IDOK, w32::IDCANCEL}));
    EXPECT_EQ(core.paint.GetLayerCount(-2), 2) << "Cancel submits nothing";
    answer = w32::IDOK;
    model.performCommand(kMergeDown);
    EXPECT_EQ(core.paint.GetLayerCount(-2), 1);
    // The hook refers to local variables of this test and must be taken out before they go.
    w32test::answerMessageBoxes(nullptr);
}

TEST_F(Operations, MergeAllWarnsOnceDropsHiddenLayersAndRasterizesText)
{
    makeLayers(5);
    // Only layer 2 is red. Layers 3 and 5 are hidden and layer 4 is locked below, so both reasons
    // for a warning are present at once, yet one combined warning is expected.
    for (int p = 1; p <= 5; ++p)
        fill(p, p == 2 ? kRed : kBlue);
    core.paint.SetLayerVisible(0, 3, -2, 1);
    core.paint.SetLayerVisible(0, 5, -2, 1);
    core.paint.SetLayerLocked(1, 4, -2);
    model.performCommand(kMergeAll);
    EXPECT_EQ(model.warnings, std::vector<std::string>{"Warning: Merging locked/hidden layer"});
    ASSERT_EQ(count(), 1);
    // The one layer left must be visible and unlocked, whatever state the merged layers were in.
    EXPECT_TRUE(core.paint.IsLayerVisible(1, -2));
    EXPECT_FALSE(core.paint.IsLayerLocked(1, -2));
    EXPECT_EQ(undo().groupCount(false), 1);
    EXPECT_STREQ(undo().groupAt(-1)->name(), "Merge Layers");
    EXPECT_EQ(model.layerCounter(), 1);

    // A text result loses its text bit and keeps its pixels.
    core.paint.SetLayerFlags(0xA5, handle(1), -2);
    core.addLayer();
    core.paint.SetCurrentLayer(1, -2, 1, 0);
    model.performOperation(kMergeAll, -1, kyString::IString());
    ASSERT_EQ(count(), 1);
    const uint32_t flags = core.paint.GetLayerFlags(handle(1), -2);
    EXPECT_EQ(flags & 0x4, 0u);
}

TEST_F(Operations, RasterizingTurnsATextLayerIntoAnImageLayer)
{
    makeLayers(2);
    fill(2, kRed);
    // Layer 2 is still an image layer here, so the command must leave no undo group.
    model.performCommand(kRasterizeTextLayer);
    EXPECT_EQ(undo().groupCount(false), 0) << "only a text layer is rasterized";
    core.paint.SetLayerFlags(0xA5, handle(2), -2);
    model.performCommand(kRasterizeTextLayer);
    // Only the text bit goes: 0xA5 without 0x4 is 0xA1, and the other flags stay.
    EXPECT_EQ(core.paint.GetLayerFlags(handle(2), -2) & 0xFF, 0xA1u);
    EXPECT_EQ(pixel(2, 5, 5), kRed);
}

TEST_F(Operations, BlendCommandsSetThePaintCoreModes)
{
    makeLayers(2);
    struct Case {
        unsigned command;
        int mode;
    };
    // Normal comes last, after Screen has set 3, so its 0 has to be written and cannot be a
    // leftover.
    for (Case c : {Case{kAddBlend, 2}, Case{kMultiplyBlend, 1}, Case{kScreenBlend, 3}, Case{kNormalBlend, 0}}) {
        model.performCommand(c.command);
        EXPECT_EQ(core.paint.GetLayerBlendMode(handle(2), -2), c.mode) << c.command;
    }
    // The document's marks are counted before the call, since the earlier blend commands may have
    // added some; an ignored command adds none.
    const int marks = core.document.marks;
    model.performCommand(617);  // only reaches the dispatch as 613
    EXPECT_EQ(core.document.marks, marks);
}

TEST_F(Operations, ReorderMovesOneAboveTheDestinationWhenMovingUp)
{
    makeLayers(5);
    // The handles in their first order; index 0 is unused because positions start at 1. Handles
    // stay with their layers, so they show where each one went.
    const int h[6] = {0, handle(1), handle(2), handle(3), handle(4), handle(5)};
    // The paint core is asked for position 5 and puts the layer at 4.
    model.reorderLayers(2, 4);
    // Moving 2 to 4 turns the order 1 2 3 4 5 into 1 3 4 2 5, and the move from 4 to 2 restores
    // it.
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(handle(4), h[2]);
    EXPECT_EQ(handle(2), h[3]);
    model.reorderLayers(4, 2);
    EXPECT_EQ(handle(2), h[2]);
    EXPECT_EQ(handle(3), h[3]);
    const int before = undo().groupCount(false);
    // Source and destination are the same, so nothing moves and no undo group is recorded.
    model.reorderLayers(3, 3);
    EXPECT_EQ(undo().groupCount(false), before);
    // Through the recorded action and its pane.
    model.submitReorderLayers(1, 2);
    // The order is now 2 1 3 4 5, so the former bottom layer is second.
    EXPECT_EQ(handle(2), h[1]);
}

TEST_F(Operations, TogglesAreUndoableCommandsInTheirOwnGroups)
{
    makeLayers(2);
    struct Case {
        unsigned command;
        const char* group;
    };
    // Each command that sets a state is followed by the one that takes it back, so every step
    // really changes something. Both directions share one group name.
    for (Case c : {Case{kLockLayer, "LockLayer"}, Case{kUnlockLayer, "LockLayer"}, Case{kHideLayer, "HideLayer"},
                   Case{kShowLayer, "HideLayer"}, Case{kLockTransparency, "PreserveTransparency"}}) {
        model.performCommand(c.command);
        EXPECT_STREQ(undo().groupAt(-1)->name(), c.group) << c.command;
    }
    EXPECT_NE(core.paint.GetPreserveTransparency(2, -2), 0);
    // The duplicate adds a third layer, and the delete brings the count back to two.
    model.performCommand(kDuplicateLayer);
    EXPECT_EQ(count(), 3);
    model.performCommand(kDeleteLayer);
    EXPECT_EQ(count(), 2);
}

// Runs a command with page memory refused after `refusals` pages; the
// messages it reported. Refused page memory is short only when no page can
// be evicted, so every layer's resident pages are held meanwhile.
std::vector<std::string> RunWithPagesRefused(PaintCoreStack& core, int refusals, const std::function<void()>& command)
{
    std::vector<SmartPage*> pinned;
    // Walks the current stack from the bottom layer upwards until no layer is above, so that no
    // layer is left with pages that could be evicted.
    for (paintcore::Layer* layer = core.paint.GetCurrentLayerStack()->GetBottomLayer(); layer;
         layer = layer->GetAbove())
        for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(layer->GetColorImage())))
            pinned.push_back(page);
    // Cleared after the pinning, so the reports gathered below come from the command alone.
    core.host.clearCalls();
    // The first argument is how many pages are still granted, the second how many are refused
    // after that, large enough to last through the command.
    SmartPageMemoryFailAfter(refusals, 1 << 30);
    command();
    // Refusing stops before the pages are released and before the caller reads pixels, since both
    // the release and the checks should find memory working normally.
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    std::vector<std::string> reports;
    for (const std::string& call : core.host.calls())
        if (call.rfind("reportMessage", 0) == 0)
            reports.push_back(call);
    return reports;
}

TEST_F(Operations, ADuplicateTheMemoryRefusesAddsNothingAndSaysWhyOnce)
{
    makeLayers(2);
    fill(2, kRed);
    const int groups = undo().groupCount(false);
    const std::vector<std::string> told{
        "reportMessage(-1, -1, 16, There is not enough memory to duplicate the layer.\n)"};
    int refusals = 0;
    // Starts with no page granted and grants one more each round until the duplicate succeeds, so
    // the command is stopped once at each page it asks for. The limit of 1000 ends the test if it
    // never succeeds.
    for (;; ++refusals) {
        ASSERT_LT(refusals, 1000);
        const auto reports = RunWithPagesRefused(core, refusals, [&] { model.performCommand(kDuplicateLayer); });
        if (count() == 3)
            break;
        // A failed round must leave two layers and the old number of undo groups, so the next
        // round starts from the same state.
        ASSERT_EQ(count(), 2);
        EXPECT_EQ(undo().groupCount(false), groups);
        // Comparing the whole list also catches a second message, not just a wrong one.
        ASSERT_EQ(reports, told) << "after " << refusals << " pages";
    }
    // If the first round had already succeeded, no refusal would have been tested at all.
    EXPECT_GT(refusals, 0);
    EXPECT_EQ(pixel(3, 5, 5), kRed);
}

// A merge the memory refuses is no step at all: the hidden layer cleared or
// dropped for it comes back, no undo group is left, the painter is told once
// (before a merge down, that the hidden layer could not be cleared, when the
// memory runs out there).
TEST_F(Operations, AMergeTheMemoryRefusesLeavesEveryLayerAsItWasAndSaysWhyOnce)
{
    const std::vector<std::string> told{"reportMessage(-1, -1, 16, There is not enough memory to merge the layers.\n)"};
    const std::vector<std::string> notCleared{
        "reportMessage(-1, -1, 16, There is not enough memory to clear the layer.\n)"};
    for (const int command : {int(kMergeDown), int(kMergeAll)}) {
        SCOPED_TRACE(command == kMergeDown ? "merge down" : "merge all");
        int refusals = 0;
        for (;; ++refusals) {
            ASSERT_LT(refusals, 1000);
            // Built anew in every round, so that damage left by one refused merge cannot hide in
            // the next.
            makeLayers(3);
            fill(1, kRed);
            fill(2, kBlue);
            fill(3, kRed);
            // The hidden layer lies directly below the current one, so Merge Down has to clear it
            // first and Merge All has to drop it.
            core.paint.SetLayerVisible(0, 1, -2, 1);
            core.paint.SetCurrentLayer(2, -2, 1, 0);
            model.warningAnswer = true;
            // Counted after the setup, so only groups left by the merge can make a difference.
            const int groups = undo().groupCount(false);
            const auto reports = RunWithPagesRefused(core, refusals, [&] { model.performCommand(command); });
            // Success leaves two layers after Merge Down and one after Merge All, so fewer than
            // three covers both.
            if (count() < 3)
                break;
            // The neighbouring layers have different colours, so layers that came back in the
            // wrong order would fail the pixel checks as well as missing ones.
            EXPECT_EQ(undo().groupCount(false), groups);
            EXPECT_EQ(pixel(1, 10, 10), kRed) << "the hidden layer is back, after " << refusals << " pages";
            EXPECT_EQ(pixel(2, 10, 10), kBlue);
            EXPECT_EQ(pixel(3, 10, 10), kRed);
            // Merge Down may run short while it is still clearing the hidden layer, and then
            // reports only that. Merge All has no such stage and must give the merge message.
            if (command == kMergeDown && reports == notCleared)
                continue;
            ASSERT_EQ(reports, told) << "after " << refusals << " pages";
        }
        EXPECT_GT(refusals, 0);
    }
}

TEST_F(Operations, AnAddedTextLayerIsScaledAndCentredAtTheDisplayScale)
{
    DoubleScaleView view;
    ASSERT_EQ(view.displayScale(), 2.0f);
    // Plays the text editor: the pointer is passed by reference, and release() hands the new text
    // object over to the model. Returning true means OK.
    model.textEditor = [](paintcore::LayerTextObj*& text) {
        text =
            makeTextObj(
                {{"Hello", makeTextRunStyle("DejaVu Sans", 6, kyColorRGBA(0, 0, 0, 1), true, false, false, false, 0)}})
                .release();
        return true;
    };
    model.performCommand(kAddTextLayer);
    // The view is a local object, so it must not stay the current one after the test.
    ZnSketchViewController::setCurrent(nullptr);
    ASSERT_EQ(count(), 2);
    EXPECT_TRUE(core.paint.IsTextLayer(2, -2));
    paintcore::LayerTextObj* text = core.paint.GetLayerTextObj(handle(2));
    ASSERT_NE(text, nullptr);
    float sx = 0, sy = 0;
    text->GetScale(&sx, &sy);
    // The text takes over the display scale of 2.
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 2.0f);
    float w = 0, h = 0;
    text->GetExtent(&w, &h);
    EXPECT_GT(w, 0.0f);
    int cx = 0, cy = 0, cw = 0, ch = 0;
    core.paint.GetCanvasSize(&cx, &cy, &cw, &ch, -2);
    float px = 0, py = 0;
    text->GetPosition(&px, &py);
    // The text's position is the centre of the canvas, while the layer offset checked below is its
    // top left corner.
    EXPECT_EQ(px, float(cx + cw / 2));
    EXPECT_EQ(py, float(cy + ch / 2));
    int ox = 0, oy = 0;
    core.paint.GetLayerOffset(&ox, &oy, 2, -2);
    // The extent is unscaled, so it is doubled before centring: a canvas 400 wide from 0 and a
    // text 30.5 wide give (400 - 61) >> 1 = 169. For a text wider than the canvas the shift rounds
    // downwards: -61 becomes -31, where a division would give -30.
    EXPECT_EQ(ox, ((cw - int(w * 2)) >> 1) + cx);
    EXPECT_EQ(oy, ((ch - int(2 * h)) >> 1) + cy);
}

TEST_F(Operations, ACancelledTextEditorSubmitsNothing)
{
    model.textEditor = [](paintcore::LayerTextObj*&) { return false; };
    model.performCommand(kAddTextLayer);
    // The editor was really opened once, so the missing layer comes from the cancel and not from a
    // command that did nothing.
    EXPECT_EQ(model.textEdits, 1);
    EXPECT_EQ(count(), 1);
    // A cancelled command has to release its refresh block too.
    EXPECT_EQ(model.refreshBlockCount(), 0);
    // Skips the editor and hands the operation an empty string directly.
    model.performOperation(kAddTextLayer, -1, kyString::IString());
    EXPECT_EQ(count(), 1) << "an empty text gives no text layer";
}

TEST_F(Operations, RenameSubmitsTheDialogsValuesOnlyOnOk)
{
    makeLayers(2);
    core.paint.SetLayerName("Sky", 2, -2);
    // The callback stands for the dialog: it checks the values offered, changes the name and then
    // returns false as Cancel would, so the change must not reach the layer.
    model.nameLayer = [](ZnLayerNameEdit& edit) {
        EXPECT_EQ(edit.name, kyString::IString(u"Sky"));
        EXPECT_EQ(edit.y, 202);
        EXPECT_TRUE(edit.icon);
        edit.name = u"Sea";
        return false;
    };
    model.performCommand(kRenameLayer);
    EXPECT_STREQ(core.paint.GetLayerName(2, -2), "Sky");
    model.nameLayer = [](ZnLayerNameEdit& edit) {
        edit.name = u"Sea";
        // Hiding the name is submitted with the new name and must leave bit 0x80 of the layer's
        // flags clear.
        edit.textVisible = false;
        return true;
    };
    model.performCommand(kRenameLayer);
    EXPECT_STREQ(core.paint.GetLayerName(2, -2), "Sea");
    EXPECT_EQ(core.paint.GetLayerFlags(handle(2), -2) & 0x80, 0u);
    EXPECT_STREQ(undo().groupAt(-1)->name(), "RenameLayer");
}

}  // namespace
