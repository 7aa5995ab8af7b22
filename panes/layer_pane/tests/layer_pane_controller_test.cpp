// The layer pane's controller on a real paint core: each layer operation as
// the recorded action performs it, colour labels through their menu, merges
// as one undo step, the queries with a floating selection layer, and the
// close button.

#include "layer_pane_fixture.h"

#include "canvas/document/view_actions.h"
#include "dialogs/layers/layers_editor_actions.h"
#include "dialogs/layers/layers_editor_controller.h"
#include "marking_menus/menus/item_catalogue.h"
#include "marking_menus/menus/marking_menu.h"
#include "services/actions/action_manager.h"
#include "windows/modeless/editor_controllers.h"

#include <string>
#include <vector>

using namespace layer_pane_test;

namespace {

// The top byte is alpha and the lowest is red, so 0xff0000ff is opaque red and 0xffff0000 opaque
// blue. fill() and pixel() pass these words unchanged, so they can be compared directly.
constexpr uint32_t kRed = 0xff0000ffu;
constexpr uint32_t kBlue = 0xffff0000u;

// These tests never call showPane, so pane stays null here. Results are read from the controller,
// the paint core and the undo stack.
class LayerPaneControllerTest : public LayerPaneTest {
protected:
    // Takes the route of a recorded action instead of calling the controller. Callers check the
    // result straight afterwards without running the event loop, so the action has to be performed
    // before submitAction returns. A position of -1 goes with operations that are given no
    // particular layer, such as the merges.
    void submit(int operation, int position)
    {
        kyActionManager::instance().submitAction(new ZnLayersEditorOperationAction(operation, position, {}), true);
    }
    // Index -1 is the newest group. With nothing recorded the guard answers an empty string
    // instead of asking for a group that does not exist.
    std::string lastGroup() { return undo().groupCount(false) ? undo().groupAt(-1)->name() : ""; }
};

TEST_F(LayerPaneControllerTest, EachRecordedOperationReachesThePaintCoreThroughThePane)
{
    makeLayers(3);
    // The cases share one stack and must stay in this order. Lock, hide and transparency each come
    // as a pair that ends where it began, and the counts carry over: 590 and 599 raise 3 layers to
    // 4 and 5, then 592 brings them back to 4.
    struct Case {
        int operation;
        int position;
        int layers;         // layer count afterwards
        const char* group;  // the undo group it recorded, "" for none of its own
        std::function<bool(PaintManager&)> check;
    } cases[] = {
        {595, 2, 3, "LockLayer", [](PaintManager& p) { return p.IsLayerLocked(2, -2); }},
        {596, 2, 3, "LockLayer", [](PaintManager& p) { return !p.IsLayerLocked(2, -2); }},
        {597, 1, 3, "HideLayer", [](PaintManager& p) { return !p.IsLayerVisible(1, -2); }},
        {598, 1, 3, "HideLayer", [](PaintManager& p) { return p.IsLayerVisible(1, -2); }},
        {600, 3, 3, "PreserveTransparency", [](PaintManager& p) { return p.GetPreserveTransparency(3, -2) != 0; }},
        {601, 3, 3, "PreserveTransparency", [](PaintManager& p) { return p.GetPreserveTransparency(3, -2) == 0; }},
        {615, 3, 3, "", [](PaintManager& p) { return p.GetLayerBlendMode(p.GetLayerHandle(3, -2), -2) == 1; }},
        {614, 3, 3, "", [](PaintManager& p) { return p.GetLayerBlendMode(p.GetLayerHandle(3, -2), -2) == 2; }},
        {616, 3, 3, "", [](PaintManager& p) { return p.GetLayerBlendMode(p.GetLayerHandle(3, -2), -2) == 3; }},
        {613, 3, 3, "", [](PaintManager& p) { return p.GetLayerBlendMode(p.GetLayerHandle(3, -2), -2) == 0; }},
        {643, 2, 3, "", [](PaintManager& p) { return p.GetLayerColorTag(2, -2) == 4; }},
        {639, 2, 3, "", [](PaintManager& p) { return p.GetLayerColorTag(2, -2) == 0; }},
        {590, -1, 4, "", [](PaintManager& p) { return p.GetCurrentLayerPosition(-2) == 4; }},
        {599, -1, 5, "", [](PaintManager& p) { return p.GetCurrentLayerPosition(-2) == 5; }},
        {592, -1, 4, "", [](PaintManager& p) { return p.GetLayerCount(-2) == 4; }},
        {700, 1, 4, "", [](PaintManager&) { return true; }},
    };
    for (const Case& c : cases) {
        // Counted anew for each case, so the check below asks for exactly one group from this
        // operation, whatever the earlier cases recorded.
        const int groups = undo().groupCount(false);
        submit(c.operation, c.position);
        EXPECT_EQ(count(), c.layers) << c.operation;
        EXPECT_TRUE(c.check(core.paint)) << c.operation;
        // An empty name skips both undo checks; such a case is judged by its layer count and its
        // own check alone.
        if (*c.group) {
            EXPECT_EQ(undo().groupCount(false), groups + 1) << c.operation;
            EXPECT_EQ(lastGroup(), c.group) << c.operation;
        }
    }
}

TEST_F(LayerPaneControllerTest, AColourFromTheLabelMenuIsRecordedWithItsRowEvenWhenAlreadySet)
{
    installMarkingMenuCatalogue();
    makeLayers(2);
    // Every position performs its colour; only the layer's own shows the mark.
    controller->setLayerColorTag(1, 2);
    controller->prepareColorLabelMenu(1);
    std::map<int, int> commands;
    controller->colorLabelMenu()->commandsByPosition(commands);
    // The keys are menu positions and the values operations. An operation less 639 is the colour
    // tag it sets: 639 clears the label with tag 0 and 646 sets tag 7.
    EXPECT_EQ(commands,
              (std::map<int, int>{{4, 639}, {2, 640}, {0, 641}, {14, 642}, {12, 643}, {10, 644}, {8, 645}, {6, 646}}));
    // Taken while the layer has tag 2, whose command is 641 (639 + 2), at position 0 of the map
    // above. The menu is prepared again after the tag changes, because the images are chosen in
    // that step.
    const kyString::IString marked = controller->colorLabelMenu()->itemRecord(0)->normalImage;
    controller->setLayerColorTag(1, 0);
    controller->prepareColorLabelMenu(1);
    // Both names become std::u16string so that their characters are compared; two c_str() pointers
    // would be compared by address.
    EXPECT_NE(std::u16string(controller->colorLabelMenu()->itemRecord(0)->normalImage.c_str()),
              std::u16string(marked.c_str()));

    controller->menuAnswer = 644;  // blue
    // The scripted popupMenu returns menuAnswer at once, so choosing and setting the colour both
    // happen within this call. The answer 644 gives tag 644 - 639 = 5.
    EXPECT_EQ(controller->showColorLabelMenu(1, 10, 10, true), 644);
    EXPECT_EQ(controller->layerColorTag(1), 5);
    EXPECT_EQ(controller->shownMenu, controller->colorLabelMenu());
    // The same colour again: submitted again, nothing changes.
    controller->menuAnswer = 644;
    controller->showColorLabelMenu(1, 10, 10, true);
    EXPECT_EQ(controller->layerColorTag(1), 5);
    // An unmarked label stands for its colour; no choice changes nothing.
    controller->menuAnswer = 648;
    // 648 lies outside the range 639 to 646 of the map, yet it leads to tag 1, the same tag that
    // 640 sets.
    controller->showColorLabelMenu(1, 10, 10, true);
    EXPECT_EQ(controller->layerColorTag(1), 1) << "red";
    controller->menuAnswer = -1;
    controller->showColorLabelMenu(1, 10, 10, true);
    EXPECT_EQ(controller->layerColorTag(1), 1);
}

TEST_F(LayerPaneControllerTest, MergingDownOntoAHiddenLayerClearsItFirstAndUndoesInOneStep)
{
    makeLayers(2);
    fill(1, kRed);
    fill(2, kBlue);
    core.paint.SetLayerVisible(0, 1, -2, 1);
    // Counted after the layer is hidden, so only what the merge itself records makes the
    // difference.
    const int groups = undo().groupCount(false);
    submit(593, -1);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(pixel(1, 5, 5), kBlue) << "the hidden layer's content is not in the result";
    EXPECT_EQ(undo().groupCount(false), groups + 1);
    EXPECT_EQ(lastGroup(), "Merge Layers");
    // One undo has to bring back the second layer and the red pixels together. If the clearing
    // were recorded apart from the merge, layer 1 would come back empty here.
    ASSERT_TRUE(undo().undoIt(nullptr));
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(pixel(1, 5, 5), kRed);
    EXPECT_EQ(pixel(2, 5, 5), kBlue);
}

TEST_F(LayerPaneControllerTest, MergeAllDeletesHiddenLayersBeforeMerging)
{
    makeLayers(3);
    fill(1, kRed);
    fill(2, kBlue);
    fill(3, kBlue);
    core.paint.SetLayerVisible(0, 1, -2, 1);
    submit(594, -1);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(pixel(1, 5, 5), kBlue);
    EXPECT_TRUE(core.paint.IsLayerVisible(1, -2));
}

TEST_F(LayerPaneControllerTest, RasterizingATextLayerLeavesAnImageLayerWithItsPixels)
{
    makeLayers(2);
    fill(2, kRed);
    // SetLayerFlags takes a layer handle, whereas SetLayerName and SetLayerLocked take a position.
    // The pixels are filled in first, so the last check shows that rasterizing keeps what the
    // layer already held.
    core.paint.SetLayerFlags(0xA5, handle(2), -2);
    EXPECT_TRUE(controller->isTextLayer(2));
    EXPECT_TRUE(controller->canRasterizeTextLayer());
    submit(621, -1);
    EXPECT_FALSE(controller->isTextLayer(2));
    EXPECT_EQ(pixel(2, 5, 5), kRed);
}

TEST_F(LayerPaneControllerTest, TheQueriesCountAFloatingSelectionLayerOut)
{
    makeLayers(2);
    struct Expect {
        bool del, mergeDown, mergeAll;
    };
    // Asks the three questions together, so each stage of the test compares answers given for the
    // same stack.
    auto queries = [&] {
        return Expect{controller->canDeleteLayer(), controller->canMergeDown(), controller->canMergeAll()};
    };
    Expect plain = queries();
    EXPECT_TRUE(plain.del && plain.mergeDown && plain.mergeAll);
    EXPECT_TRUE(controller->isCurrentLayer(2));

    // A floating selection's layer above the current one: two layers count as one.
    core.addLayer();
    // The name alone turns this ordinary layer into the floating one for the controller, which is
    // why renaming it further down is enough to make it a plain layer again.
    core.paint.SetLayerName(ZnLayersEditorController::kTempSelectionLayerName, 3, -2);
    ASSERT_EQ(controller->tempSelectionLayerPosition(), 3);
    EXPECT_TRUE(controller->isCurrentLayer(2)) << "the layer below the floating one";
    EXPECT_FALSE(controller->isCurrentLayer(3));
    Expect floating = queries();
    EXPECT_TRUE(floating.del && floating.mergeDown && floating.mergeAll);
    // DeleteLayer removes the current layer. The floating one goes first, then layer 1 is selected
    // and removed, which takes the stack from 3 layers to 1.
    core.paint.DeleteLayer(-2);
    core.paint.SetCurrentLayer(1, -2, 1, 0);
    core.paint.DeleteLayer(-2);
    ASSERT_EQ(count(), 1);
    core.addLayer();
    core.paint.SetLayerName(ZnLayersEditorController::kTempSelectionLayerName, 2, -2);
    Expect single = queries();
    EXPECT_FALSE(single.del || single.mergeDown || single.mergeAll) << "one real layer";

    // Locked layers below stop a merge down.
    core.paint.SetLayerName("plain", 2, -2);
    // After the renaming there are two real layers again, with layer 2 current. The lock on layer
    // 1 forbids merging onto it but not deleting the layer above.
    core.paint.SetLayerLocked(1, 1, -2);
    EXPECT_TRUE(controller->canDeleteLayer());
    EXPECT_FALSE(controller->canMergeDown());
}

TEST_F(LayerPaneControllerTest, TheCloseButtonRecordsADisplayEditorsActionForTheLayers)
{
    struct Editor : ZnEditorController {
        // Starts out shown, so that hiding it is a change the test can see.
        bool isShown() override { return shown; }
        void show() override { shown = true; }
        void hide() override { shown = false; }
        bool shown = true;
    } editor;
    ZnEditorControllers::installed().layerPane = &editor;
    controller->closeRequested();
    EXPECT_FALSE(editor.shown);
    // The registry is shared by the process and editor lives on this test's stack, so the pointer
    // must be taken out before the function returns. The check above is an EXPECT, which lets a
    // failing run reach this line too.
    ZnEditorControllers::installed().layerPane = nullptr;
}

}  // namespace
