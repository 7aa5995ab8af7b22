// The canvas, image, layer and selection-edit actions: what each refuses,
// the boxes it hands on, the numbers it keeps for the recording, and a
// property round trip of every class through the registry.
#include "canvas/document/canvas_actions.h"
#include "actions/undo/layer_actions.h"
#include "canvas/document/canvas_action_registration.h"
#include "canvas/document/edit_actions.h"
#include "tools/actions/flood_fill_action.h"
#include "tools/actions/user_actions.h"

#include "actions/undo/paint_core_undo.h"
#include "canvas/document/sketch_document.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/shown_stack.h"
#include "canvas/testing/test_view_controller.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/message_beep.h"
#include "services/actions/action_registry.h"
#include "services/values/array_value.h"
#include "services/values/dictionary_value.h"
#include "services/values/image_value.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using paintcore::PaintManager;

namespace {

// Starts the paint core with its host callbacks and registers the actions anew for each test. A
// test calls makeCanvas before it uses a layer or the view; the destructor takes down the document
// and the view.
class CanvasActions : public ::testing::Test {
protected:
    CanvasActions()
    {
        installPaintCoreHostCallbacks();
        paint.Startup();
        // Longest side and largest pixel count. The size tests below are built around these two
        // numbers, so changing them changes which cases pass.
        paint.SetImageSizeLimits(30000, 40960000);
        installPaintCoreBinding();
        registerCanvasActions();
        registerUserActions();
    }
    ~CanvasActions() override
    {
        // The document goes while its view still exists, the reverse of the order in makeCanvas.
        ZnSketchDocumentHolder::closeDocument();
        view.reset();
    }
    // Can be called again within a test: each call makes a new stack, view and document. A
    // viewHeight of 0 stands for 100.
    void makeCanvas(int width, int height, int viewHeight = 0)
    {
        stack = createShownStack(width, height);
        paint.AddLayer(nullptr, nullptr, 0, 0, 0, stack, 0, 0, 0, -2, 0, 0, 0);
        // Drops the old view first; otherwise make_unique would construct the new one while the
        // old was still alive.
        view.reset();
        view = std::make_unique<TestViewController>(stack, 100, viewHeight ? viewHeight : 100, width, height);
        ZnSketchDocumentHolder::createDocument();
        // Sends the paint core's undo records to the undo manager, which the tests then use to
        // undo and to read group names.
        paint.CreateUndoDatabase(addPaintCoreUndoRecord);
    }
    // The canvas as a tile, origin and size together. The origin matters: a canvas that grew to
    // the left or at its low y side has a negative one.
    ilTile canvas()
    {
        int x = 0, y = 0, w = 0, h = 0;
        paint.GetCanvasSize(&x, &y, &w, &h, -2);
        return ilTile(x, y, 0, w, h, 1);
    }
    int groups() { return kyUndo::Manager::global()->groupCount(false); }

    PaintManager& paint = PaintManager::Instance();
    int stack = -1;
    std::unique_ptr<TestViewController> view;
};

TEST_F(CanvasActions, CanvasSizeKeepsSidesWithinTheirRangeAndAnchorsTheChange)
{
    makeCanvas(1000, 800);
    struct Case {
        int width, height, anchorX, anchorY;
        bool accepted;
        ilTile box;
    };
    // Anchor -1 holds the low edge, 1 the high edge and 0 the middle. From 1000 to 1201 centred
    // adds 201: 100 go before the origin, giving -100, and the odd pixel goes to the far side.
    // Width 1200 with anchor 1 puts all 200 before it, giving -200. From 800 to 700 with anchor 1
    // cuts 100 at the low side, so y becomes 100. In the last case x is (1000 - 16) / 2 = 492 and
    // y is (800 - 30000) / 2 = -14600. An unchanged size is refused.
    const Case cases[] = {
        {15, 800, 0, 0, false, {}},
        {1000, 30001, 0, 0, false, {}},
        {1000, 800, 0, 0, false, {}},
        {1201, 800, 0, 0, true, {-100, 0, 0, 1201, 800, 1}},
        {1200, 900, 1, -1, true, {-200, 0, 0, 1200, 900, 1}},
        {1000, 700, -1, 1, true, {0, 100, 0, 1000, 700, 1}},
        {16, 30000, 0, 0, true, {492, -14600, 0, 16, 30000, 1}},
    };
    for (const Case& c : cases) {
        const ilTile before = canvas();
        ZnCanvasSizeAction action(c.width, c.height, c.anchorX, c.anchorY);
        EXPECT_EQ(action.perform(), c.accepted) << c.width << " x " << c.height;
        if (c.accepted) {
            EXPECT_EQ(canvas(), c.box) << c.width << " x " << c.height;
            // Undone so that the next case starts from 1000 x 800 again.
            kyUndo::Manager::global()->undoIt(nullptr);
        }
        // Covers both outcomes: a refusal left the canvas alone, and an undo restored its size and
        // origin.
        EXPECT_EQ(canvas(), before);
    }
    ZnCanvasSizeAction unset;
    EXPECT_EQ(unset.width, 0);
    EXPECT_EQ(unset.anchorY, 0);
    EXPECT_FALSE(unset.perform()) << "a default action has zero sizes";
}

TEST_F(CanvasActions, GrowCanvasTakesSixTenthsOfTheViewAndBeepsAtTheLimit)
{
    // The view is 1000 high, so an action without a dy of its own takes 600. The origin moves up
    // to -600 and the height grows from 100 to 700.
    makeCanvas(200, 100, 1000);
    ZnGrowCanvasAction grow;
    EXPECT_TRUE(grow.perform());
    EXPECT_EQ(grow.dy, 600);
    EXPECT_EQ(canvas(), ilTile(0, -600, 0, 200, 700, 1));
    // The dy worked out by perform is what gets recorded, so a replay grows by 600 whatever the
    // height of its view.
    kyDictionary* recorded = grow.properties();
    ZnGrowCanvasAction replayed;
    replayed.setProperties(*recorded);
    recorded->release();
    EXPECT_EQ(replayed.dy, 600);

    makeCanvas(16, 30000);
    const int before = groups();
    // Beeps gather in a list that outlives a single action, so it is emptied before the one
    // expected here.
    w32::detail::forgetBeeps();
    ZnGrowCanvasAction atLimit;
    atLimit.dy = 10;
    // At the full height the action still reports success, but the canvas stays as it is and no
    // undo group is added.
    EXPECT_TRUE(atLimit.perform());
    EXPECT_EQ(canvas().ny, 30000);
    EXPECT_EQ(groups(), before);
    EXPECT_EQ(w32::detail::beepsSoFar(), std::vector<w32::UINT>{w32::MB_ICONWARNING}) << "the warning beep";

    // Numbers from a recording: the largest grows to the limit, a negative
    // one is refused.
    makeCanvas(16, 100);
    ZnGrowCanvasAction huge;
    // The largest int: added to the height of 100 it would overflow, so the growth has to be
    // limited to the 29900 that are left.
    huge.dy = 2147483647;
    EXPECT_TRUE(huge.perform());
    EXPECT_EQ(canvas().ny, 30000);
    ZnGrowCanvasAction shrinking;
    shrinking.dy = -50;
    EXPECT_FALSE(shrinking.perform());
    EXPECT_EQ(canvas().ny, 30000);

    // Without a view there is no height to take the six tenths of, and this action has no dy of
    // its own.
    view.reset();
    ZnGrowCanvasAction withoutView;
    EXPECT_FALSE(withoutView.perform());
}

TEST_F(CanvasActions, ImageSizeRefusesWhatThePaintCoreCannotHold)
{
    makeCanvas(100, 100);
    struct Case {
        int width, height;
        bool accepted;
    };
    // 40000 x 1000 is within the pixel count but has too long a side; 8000 x 6000 has allowed
    // sides but 48000000 pixels. A side of 15 is too short. 6400 x 6400 is exactly 40960000, so
    // the limit itself is allowed.
    for (const Case& c : {Case{40000, 1000, false}, Case{8000, 6000, false}, Case{15, 100, false}, Case{100, 15, false},
                          Case{6400, 6400, true}}) {
        ZnImageSizeAction action(c.width, c.height, 100.0f, 0);
        EXPECT_EQ(action.perform(), c.accepted) << c.width << " x " << c.height;
    }
    // The image grows about its middle: 50 - 3200 = -3150 on both axes. The accepted case comes
    // last, so this box is its result.
    EXPECT_EQ(canvas(), ilTile(-3150, -3150, 0, 6400, 6400, 1));
    // Checked after the refusals and the success alike, so a path that left drawing blocked would
    // show up here.
    EXPECT_FALSE(view->isDrawingBlocked());

    ZnImageSizeAction unset;
    EXPECT_EQ(unset.resolution, 0.0f);
    EXPECT_FALSE(unset.perform());
    // The same kind of size that would fit is refused once the document is closed, though the view
    // is still there.
    ZnSketchDocumentHolder::closeDocument();
    EXPECT_FALSE(ZnImageSizeAction(200, 200, 100.0f, 0).perform()) << "no document";
}

TEST_F(CanvasActions, RotateAndFlipGoThroughTheCanvasOperations)
{
    makeCanvas(640, 480);
    // A quarter turn swaps the sides.
    EXPECT_TRUE(ZnRotateAction(true).perform());
    EXPECT_EQ(canvas().nx, 480);
    EXPECT_EQ(canvas().ny, 640);
    // Index -1 is the newest undo group. Its name is set apart from the action's type name, as
    // "FlipCommand" and "AdjustColor" below show.
    EXPECT_STREQ(kyUndo::Manager::global()->groupAt(-1)->name(), "Rotate");
    EXPECT_TRUE(ZnFlipAction(true, false).perform());
    EXPECT_STREQ(kyUndo::Manager::global()->groupAt(-1)->name(), "FlipCommand");
    EXPECT_TRUE(ZnImageColorAction(4, 0, 0, 0, false).perform());
    EXPECT_STREQ(kyUndo::Manager::global()->groupAt(-1)->name(), "AdjustColor");
}

TEST_F(CanvasActions, LayerTransparencyAcceptsZeroToOne)
{
    makeCanvas(32, 32);
    const int layer = paint.GetCurrentLayerPosition(-2);
    // Just outside the range on either side, so the limits are not stretched by a tolerance.
    for (float refused : {1.01f, -0.01f})
        EXPECT_FALSE(ZnLayerTransparencyAction(refused, 1.0f, layer).perform()) << refused;
    EXPECT_FALSE(ZnLayerTransparencyAction().perform()) << "a factory-made action without properties";
    // The first number is the opacity the layer ends up with. Both ends of the range are tried, as
    // they are allowed values.
    EXPECT_TRUE(ZnLayerTransparencyAction(0.0f, 1.0f, layer).perform());
    EXPECT_EQ(paint.GetLayerOpacity(layer, -2), 0.0f);
    EXPECT_TRUE(ZnLayerTransparencyAction(1.0f, 0.0f, layer).perform());
    EXPECT_EQ(paint.GetLayerOpacity(layer, -2), 1.0f);
}

TEST_F(CanvasActions, RenameLayerNeedsAnImageAndALayer)
{
    makeCanvas(32, 32);
    // The reference keeps the image alive while the actions below are given its bare pointer.
    ilImageRef thumbnail(new ilMBMemoryImg(ilSize(8, 8, 1, 4), ilUInt8, ilInterleaved));
    const int layer = paint.GetCurrentLayerPosition(-2);
    // Each refusal has one thing wrong: no image, then a negative position, then a position past
    // the layers of this stack. The accepted call differs from them only in that.
    EXPECT_FALSE(ZnRenameLayerAction(true, false, u"Sky", nullptr, layer).perform());
    EXPECT_FALSE(ZnRenameLayerAction(true, false, u"Sky", thumbnail.get(), -1).perform());
    EXPECT_FALSE(ZnRenameLayerAction(true, false, u"Sky", thumbnail.get(), 7).perform());
    EXPECT_TRUE(ZnRenameLayerAction(true, false, u"Sky", thumbnail.get(), layer).perform());
    EXPECT_STREQ(paint.GetLayerName(layer, -2), "Sky");
    EXPECT_TRUE(paint.GetLayerFlags(paint.GetLayerHandle(layer, -2), -2) & 0x80u);
}

// A port that writes down the calls it gets. It installs itself on construction and takes itself
// out on destruction, so no pointer to it remains after the test.
struct SelectionTools : ZnSelectionEditPort {
    SelectionTools() { setSelectionEditPort(this); }
    ~SelectionTools() override { setSelectionEditPort(nullptr); }
    // Only tool 2 can have a selection here; tool 8 always answers no, yet it still receives the
    // calls when tool 2 has none.
    bool hasSelection(int tool) override { return tool == 2 && rectangleHasSelection; }
    void clear(int tool) override { calls += "clear " + std::to_string(tool) + "; "; }
    void copy(int tool, bool shallow) override
    {
        calls += "copy " + std::to_string(tool) + (shallow ? " shallow; " : " merged; ");
    }
    void cut(int tool) override { calls += "cut " + std::to_string(tool) + "; "; }
    bool rectangleHasSelection = false;
    std::string calls;
};

TEST(SelectionEdits, GoToTheRectangleToolWithASelectionElseTheLasso)
{
    SelectionTools tools;
    // With no selection in tool 2, copy and clear go to tool 8. Passing false asks for the merged
    // copy; the default action below makes the shallow one.
    EXPECT_TRUE(ZnCopyAction(false).perform());
    EXPECT_TRUE(ZnClearAction().perform());
    tools.rectangleHasSelection = true;
    EXPECT_TRUE(ZnCopyAction().perform());
    EXPECT_TRUE(ZnCutAction().perform());
    // One string checks the tool, the kind of copy and the order of all four calls at once.
    EXPECT_EQ(tools.calls, "copy 8 merged; clear 8; copy 2 shallow; cut 2; ");
}

TEST_F(CanvasActions, AFloodFillReplaysAtItsImagePointWhateverTheView)
{
    makeCanvas(64, 48);
    paintcore::ViewTransform zoomed = *paint.GetViewTransform(-2);
    // Scale and pan make view coordinates differ from canvas ones, so the replay has to convert
    // (10, 10) before it fills.
    zoomed.scaleX = zoomed.scaleY = 2.0f;
    zoomed.panX = 30.0f;
    zoomed.Update();
    paint.SetViewTransform(&zoomed, -2);
    ZnFloodFillAction fill(10, 10, 0.5f, kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), false);
    kyDictionary* recorded = fill.properties();
    // Only the action rebuilt from the dictionary is performed, so the red pixel can come from
    // nothing but the recorded values.
    std::unique_ptr<kyAction> replayed(
        kyActionRegistry::instance().createAction("FloodFill", recorded, kyAction::EventList()));
    recorded->release();
    EXPECT_TRUE(replayed->perform());
    int ox = 0, oy = 0;
    ilImage* layer = paint.GetLayerImageAndOffset(&ox, &oy, paint.GetLayerHandle(1, -2));
    ASSERT_NE(layer, nullptr);
    std::uint32_t word = 0;
    // The layer's image has its own offset on the canvas, so canvas point 10 is read at 10 minus
    // that offset.
    const ilTile at(10 - ox, 10 - oy, 0, 1, 1, 1);
    layer->readTile(at, &word, at);
    // Read as one little-endian word, the lowest byte is red at 255, green and blue are 0 and the
    // top byte is alpha at 255.
    EXPECT_EQ(word, 0xFF0000FFu);
}

// Makes a text of a whole value tree, so that two dictionaries can be compared, and a mismatch
// read, as strings. It calls itself for nested items. Null becomes "null", so two actions without
// properties compare as equal.
std::string describe(const kyValue* value)
{
    if (!value)
        return "null";
    if (auto* dictionary = dynamic_cast<const kyDictionary*>(value)) {
        std::string text = "{";
        for (const auto& [key, item] : *dictionary)
            text += kyString::IString(key.c_str()).asUTF8() + std::string("=") + describe(item) + " ";
        return text + "}";
    }
    if (auto* array = dynamic_cast<const kyArray*>(value)) {
        std::string text = "[";
        for (const kyValue* item : array->items)
            text += describe(item) + " ";
        return text + "]";
    }
    // An image is compared by its size alone: a changed pixel goes unnoticed, a lost image does
    // not.
    if (auto* image = dynamic_cast<const kyImageValue*>(value))
        return image->image ? std::to_string(image->image->getXsize()) + "x" + std::to_string(image->image->getYsize())
                            : "no image";
    return value->description().asUTF8();
}

TEST(CanvasActionProperties, EveryClassComesBackFromItsDictionary)
{
    registerCanvasActions();
    registerLayerActions();
    registerUserActions();
    ilImageRef thumbnail(new ilMBMemoryImg(ilSize(6, 4, 1, 4), ilUInt8, ilInterleaved));
    // Owns the actions. A new action class belongs in this list, with values unlike its defaults,
    // so that a property lost on the way shows as a difference.
    std::vector<std::unique_ptr<kyAction>> actions;
    actions.emplace_back(new ZnCanvasSizeAction(1201, 800, -1, 1));
    // Its dy is set by hand before the list takes ownership, since the default action has none.
    auto* grow = new ZnGrowCanvasAction;
    grow->dy = 321;
    actions.emplace_back(grow);
    actions.emplace_back(new ZnImageSizeAction(640, 480, 118.11f, 1));
    actions.emplace_back(new ZnFlipAction(false, true));
    actions.emplace_back(new ZnRotateAction(false));
    actions.emplace_back(new ZnImageColorAction(2, 0.25f, -0.5f, 0.75f, true));
    actions.emplace_back(new ZnLayerTransparencyAction(0.25f, 0.5f, 3));
    // The accented letter checks that a name beyond ASCII survives the trip.
    actions.emplace_back(new ZnRenameLayerAction(true, true, u"Ink \u00e9", thumbnail.get(), 2));
    actions.emplace_back(new ZnCopyAction(false));
    actions.emplace_back(new ZnClearAction);
    actions.emplace_back(new ZnCutAction);
    actions.emplace_back(new ZnFloodFillAction(12, -7, 0.375f, kyColorRGBA(0.5f, 0.25f, 1.0f, 1.0f), true));
    for (const auto& action : actions) {
        kyDictionary* written = action->properties();
        // Built by type name through the registry, so this checks the registration as well as the
        // reading.
        std::unique_ptr<kyAction> read(
            kyActionRegistry::instance().createAction(action->typeName(), written, kyAction::EventList()));
        ASSERT_NE(read, nullptr) << action->typeName().c_str();
        kyDictionary* again = read->properties();
        EXPECT_EQ(describe(again), describe(written)) << action->typeName().c_str();
        // The caller owns what properties returns and has to release it; it can be null for an
        // action that has nothing to record.
        if (written)
            written->release();
        if (again)
            again->release();
    }
    // The factory's defaults: zeros for the three number actions.
    std::unique_ptr<kyAction> color(kyActionRegistry::instance().createActionWithoutProperties("ImageColor"));
    auto* adjust = dynamic_cast<ZnImageColorAction*>(color.get());
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(adjust->type, 0);
    EXPECT_EQ(adjust->parm1, 0.0f);
    EXPECT_FALSE(adjust->parm4);
    std::unique_ptr<kyAction> copy(kyActionRegistry::instance().createActionWithoutProperties("Copy"));
    // The registry's default matches that of the constructor: a shallow copy.
    EXPECT_TRUE(dynamic_cast<ZnCopyAction*>(copy.get())->copyShallow);
}

}  // namespace
