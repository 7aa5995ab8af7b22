// The layer pane over the headless window layer on a real paint core: its
// first place, the rows by layer count, the current row's controls, the
// eye and lock, the opacity drag, the row drag, the footer's buttons and
// blend chooser, and the resize bar's limits.

#include "layer_pane_fixture.h"

#include "dialogs/layers/layers_editor_controller.h"
#include "panes/framework/pan_layout_items.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "panes/framework/pane_scroll_bar.h"
#include "panes/layer_pane/layer_pane_chrome.h"
#include "panes/layer_pane/layer_rows.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool.h"
#include "tools/core/tool_ids.h"
#include "ui/image.h"
#include "ui/rep.h"
#include "ui/timer.h"
#include "ui/visit_context.h"
#include "ui/widgets/resize_bar.h"

#include <functional>
#include <string>
#include <vector>

using namespace layer_pane_test;

namespace {

// rows() dereferences pane, which stays null until showPane has run, so a test must show the pane
// before using the helpers that take an item or a row.
class LayerPaneWindowTest : public LayerPaneTest {
protected:
    ZnLayersLayout& rows() { return *pane->rows(); }
    // Counts by visibility, since the number of row objects says little: rows out of view, and
    // rows whose layer is hidden from the list, stay in the vector.
    int shownRows()
    {
        int n = 0;
        for (ZnLayerLayout* row : rows().rows())
            n += row->isVisible() ? 1 : 0;
        return n;
    }
    // The centre of an item in window coordinates.
    kyUI::Point centreOf(kyUI::WindowLayoutItem* item)
    {
        // An EXPECT is used because the function returns a value, and the ASSERT macros of Google
        // Test work only in functions returning void. The item's name in the message tells which
        // lookup failed.
        kyUI::Rectangle r;
        EXPECT_TRUE(itemFrameInWindow(pane, item, r)) << item->name();
        return kyUI::Point(r.x() + r.width() / 2, r.y() + r.height() / 2);
    }
    void click(kyUI::WindowLayoutItem* item)
    {
        // The point is worked out once, before the press, because the press can select another row
        // and lay the pane out anew. Running until idle at the end lets queued work finish before
        // the caller looks at the result.
        const kyUI::Point p = centreOf(item);
        move(pane, p.x, p.y);
        press(pane, p.x, p.y);
        release(pane, p.x, p.y);
        w32test::runUntilIdle();
    }
    // The row shows exactly the picture a build of its layer gives now.
    ::testing::AssertionResult showsFreshPicture(ZnLayerLayout* row)
    {
        // The chain is tested link by link, since a row that has not been drawn yet may lack a
        // rep, an image or the pixels behind it.
        if (!row->rep() || !row->rep()->image() || !row->rep()->image()->image())
            return ::testing::AssertionFailure() << "no picture";
        ilImage* shown = row->rep()->image()->image();
        ilImageRef fresh = controller->layerThumbnail(row->layerPosition(), false, false, false, false, false);
        if (!fresh)
            return ::testing::AssertionFailure() << "no layer";
        // Converts the fresh picture in place to the channel order of the shown one; without this,
        // equal pictures would differ in their words.
        toBackBufferOrder(fresh.get());
        const int w = fresh->getXsize(), h = fresh->getYsize();
        // The sizes must agree before the pixels are read, because both buffers below are sized
        // for w by h and both images are read over that same area.
        if (shown->getXsize() != w || shown->getYsize() != h)
            return ::testing::AssertionFailure() << "another size";
        std::vector<uint32_t> a(size_t(w) * h), b(size_t(w) * h);
        shown->readTile(0, 0, 0, w, h, 1, a.data(), 0, 0, 0, w, h, 1);
        fresh->readTile(0, 0, 0, w, h, 1, b.data(), 0, 0, 0, w, h, 1);
        if (a != b)
            return ::testing::AssertionFailure() << "other pixels";
        return ::testing::AssertionSuccess();
    }
    static std::string imageName(kyUI::WindowLayoutItem* item, int state)
    {
        // The cast gives null both for an item without a rep and for a rep of another class, and
        // either case yields an empty name.
        auto* rep = dynamic_cast<ZnPaneGenericItemRep*>(item->rep());
        return rep ? rep->imageName(state).asUTF8() : "";
    }
};

TEST_F(LayerPaneWindowTest, TheFirstStartPlacesThePaneTenFromTheMainWindowsRightEdgeCentred)
{
    makeLayers(3);
    showPane();
    // SetUp stored 32767, 32767 as the editor's position, and this test takes that as no
    // remembered place, so the pane has to choose its own.
    const kyUI::Rectangle main = mainWindow()->frame(), f = pane->frame();
    EXPECT_EQ(f.width(), ZnLayerPane::kWidth);
    EXPECT_NEAR(f.right(), main.right() - 10, 1.0);
    EXPECT_NEAR(f.y() + f.height() / 2, main.y() + main.height() / 2, 1.0);
    // Moving it keeps the top-left corner.
    controller->movePaneBy(-20, 0);
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().layersEditorPosition(x, y);
    EXPECT_EQ(x, int(pane->frame().x()));
    // Window y grows upward, so the top edge is y plus height. The stored position is that
    // top-left corner, not the frame's origin at the bottom.
    EXPECT_EQ(y, int(pane->frame().y() + pane->frame().height()));
}

TEST_F(LayerPaneWindowTest, ThePaneIsAsHighAsItsRowsUpToSixAndThenScrolls)
{
    struct Case {
        int layers;
        int rows;
        bool scrolls;
    } cases[] = {{1, 1, false}, {3, 3, false}, {20, 6, true}};
    // makeLayers only ever adds layers, so the cases must rise in layer count. The pane is shown
    // in the first round only; in the later ones refreshLayers has to resize a pane that is
    // already open.
    for (const Case& c : cases) {
        makeLayers(c.layers);
        controller->refreshLayers(true);
        if (!pane)
            showPane();
        EXPECT_EQ(shownRows(), c.rows) << c.layers;
        EXPECT_EQ(rows().isScrolling(), c.scrolls) << c.layers;
        // For 20 layers the list stops at six rows, 6 x 67 - 1 = 401 units, and the fixed parts of
        // the pane come on top.
        EXPECT_EQ(pane->frame().height(), rows().contentHeight(c.rows) + pane->fixedHeight()) << c.layers;
        // The rows shown are the topmost page.
        EXPECT_TRUE(rows().rowAt(c.layers)->isVisible()) << c.layers;
    }
    // Three rows are 3 x 67 - 1 high.
    EXPECT_EQ(rows().contentHeight(3), 200);
    // The resize bar keeps the pane between one row and all rows.
    EXPECT_EQ(pane->resizeBar()->minimumSize(), rows().contentHeight(1) + pane->fixedHeight());
    // A count of 0 means all displayed rows, here 20 x 67 - 1 = 1339 units of list.
    EXPECT_EQ(pane->resizeBar()->maximumSize(), rows().contentHeight(0) + pane->fixedHeight());
    // Sets the height directly, as a drag of the resize bar would end. Two rows need 2 x 67 - 1 =
    // 133 units plus the fixed height.
    pane->onResize(rows().contentHeight(2) + pane->fixedHeight());
    EXPECT_EQ(shownRows(), 2);
    // Scrolling by a row shows the next one down.
    EXPECT_TRUE(rows().scrollTowardFirstRow());
    // Rows 20 and 19 were in view; one step toward the first row leaves 19 and 18.
    EXPECT_FALSE(rows().rowAt(20)->isVisible());
    EXPECT_TRUE(rows().rowAt(18)->isVisible());
    // A structural change returns to the top page.
    core.addLayer();
    controller->refreshLayers(true);
    EXPECT_TRUE(rows().rowAt(21)->isVisible());
    // The offset was 1 after the scroll above, so 0 shows that the added layer reset it.
    EXPECT_EQ(rows().rowsAbove(), 0);
}

// Rows out of view get their pictures when they come into view, made from
// the layer as it is then.
TEST_F(LayerPaneWindowTest, ARowScrolledIntoViewShowsItsLayerAsItIsNow)
{
    makeLayers(20);
    controller->refreshLayers(true);
    showPane();
    ASSERT_TRUE(rows().isScrolling());
    ZnLayerLayout* low = rows().rowAt(3);
    ASSERT_FALSE(low->isVisible());
    // Renamed while row 3 is out of view, so the refresh may only note that its picture is due.
    // The first page holds rows 20 to 15.
    core.paint.SetLayerName("Renamed out of view", 3, -2);
    controller->refreshLayers(true);
    // With six rows in view, row 3 appears once 12 rows lie above: rows 8 to 3. The ASSERT leaves
    // the test if the list stops scrolling first, so the loop cannot run forever.
    while (!low->isVisible())
        ASSERT_TRUE(rows().scrollTowardFirstRow());
    EXPECT_TRUE(showsFreshPicture(low));
}

// A row keeps its picture through a refresh that changes nothing about its
// layer, and draws it again after any change the picture shows.
TEST_F(LayerPaneWindowTest, ARowKeepsItsPictureOnlyWhileItsLayerIsUnchanged)
{
    makeLayers(4);
    controller->refreshLayers(true);
    showPane();
    // The refresh decides which rows need a new picture, and updateNow carries out the pending
    // update at once, so the checks that follow see a finished state.
    const auto refresh = [&] {
        controller->refreshLayers(true);
        pane->updateNow();
    };
    // The first pictures waited for the new layers' thumbnails.
    refresh();
    // Compares image objects, not pixels: an unchanged layer must leave the row with the very
    // image it had. Positions start at 1 and this vector at 0, hence the - 1 below.
    std::vector<kyUI::Image*> before;
    for (int position = 1; position <= 4; ++position)
        before.push_back(rows().rowAt(position)->rep()->image());
    refresh();
    for (int position = 1; position <= 4; ++position)
        EXPECT_EQ(rows().rowAt(position)->rep()->image(), before[size_t(position - 1)]) << position;

    // The changes pile up on one stack, each on top of those before it. All four rows are compared
    // after each one, because a reorder or a new current layer can alter rows other than the one
    // named.
    struct Change {
        const char* what;
        std::function<void()> make;
    } const changes[] = {
        {"a rename", [&] { core.paint.SetLayerName("Renamed", 2, -2); }},
        {"a hidden layer", [&] { core.paint.SetLayerVisible(0, 1, -2, 0); }},
        {"a shown layer", [&] { core.paint.SetLayerVisible(1, 1, -2, 0); }},
        {"new pixels",
         [&] {
             fill(3, 0xff0000ffu);
             // fill() writes straight into the layer's image, so the paint core has to be told
             // that the layer's thumbnail is out of date.
             core.paint.MarkLayerThumbnailDirty(handle(3), -2);
         }},
        {"a reorder", [&] { controller->moveLayer(3, 1); }},
        {"a blend mode", [&] { core.paint.SetLayerBlendMode(1, handle(2), -2); }},
        {"a locked layer", [&] { core.paint.SetLayerLocked(1, 2, -2); }},
        {"locked transparency", [&] { core.paint.SetPreserveTransparency(1, 4, -2); }},
        {"another current layer", [&] { core.paint.SetCurrentLayer(1, -2, 1, 1); }},
    };
    for (const Change& change : changes) {
        change.make();
        refresh();
        for (int position = 1; position <= 4; ++position)
            EXPECT_TRUE(showsFreshPicture(rows().rowAt(position))) << change.what << ", row " << position;
    }
}

// The container's colour is laid only around the rows whose opaque pictures
// are copied over it: the pane looks as it does with the colour laid under
// every row, the gaps between rows and the scrolled view included.
TEST_F(LayerPaneWindowTest, ThePaneLooksTheSameWithItsColourLaidOnlyAroundOpaqueRows)
{
    // Nine layers are more than the six rows of a page, which makes an offset of 2 possible; the
    // largest would be 9 - 6 = 3.
    makeLayers(9);
    controller->refreshLayers(true);
    showPane();
    pane->updateNow();
    const int w = int(pane->rootLayout()->size().x), h = int(pane->rootLayout()->size().y);
    const auto render = [&] {
        ky::RefPtr<kyUI::Image> target(kyUI::Image::createImage(w, h, nullptr));
        // The target is cleared to zero first, so places that nothing draws on hold the same words
        // in both renderings and cannot cause a chance difference.
        std::vector<uint32_t> pixels(size_t(w) * h, 0);
        target->image()->writeTile(0, 0, 0, w, h, 1, pixels.data(), 0, 0, 0, w, h, 1);
        ky::RefPtr<kyUI::WindowUpdateContext> context(new kyUI::WindowUpdateContext(pane, target.get()));
        // Traverses the pane with a context aimed at the test's own image, which yields the pixels
        // without reading them back from a window.
        pane->traverse(*context);
        target->image()->readTile(0, 0, 0, w, h, 1, pixels.data(), 0, 0, 0, w, h, 1);
        return pixels;
    };
    for (int scrolled : {0, 2}) {
        rows().setView(rows().visibleRows(), scrolled);
        // setView only records the offset as far as this test relies on it; the new layout is what
        // places the rows for it before rendering.
        pane->relayoutPane();
        const std::vector<uint32_t> around = render();
        std::vector<kyUI::Image*> opaque;
        for (ZnLayerLayout* row : rows().rows())
            if (row->isVisible() && row->rep() && row->rep()->image() && row->rep()->image()->isOpaque())
                opaque.push_back(row->rep()->image());
        // With no opaque row there would be no flag to flip, and the comparison below would set
        // two identical renderings against each other.
        ASSERT_FALSE(opaque.empty()) << scrolled;
        for (kyUI::Image* picture : opaque)
            picture->setOpaque(false);
        // Only the opaque flag has been cleared, so the pictures are unchanged while the pane
        // treats the rows as see-through and lays its colour beneath them. The flag is set again
        // before the next offset is tried.
        const std::vector<uint32_t> under = render();
        for (kyUI::Image* picture : opaque)
            picture->setOpaque(true);
        EXPECT_EQ(around, under) << "rows above the view: " << scrolled;
    }
}

TEST_F(LayerPaneWindowTest, TheCurrentRowShowsItsControlsAndTextLayersKeepTheirSlots)
{
    makeLayers(1);
    showPane();
    ZnLayerLayout* only = rows().rowAt(1);
    ASSERT_TRUE(only->showsControls());
    EXPECT_FALSE(only->moveHandle()->isVisible()) << "one layer cannot move";
    makeLayers(3);
    core.paint.SetLayerFlags(0xA5, handle(2), -2);  // a text layer
    core.paint.SetCurrentLayer(3, -2, 1, 0);
    controller->refreshLayers(true);
    EXPECT_FALSE(rows().rowAt(2)->isVisible());
    EXPECT_TRUE(rows().rowAt(1)->isVisible());
    // rows() is indexed from 0 and rowAt() by position from 1, so the first element stands for
    // position 1. The text layer at position 2 hides its row but does not shift the numbering.
    EXPECT_EQ(rows().rows()[0]->layerPosition(), 1) << "rows keep the paint core's positions";
    ZnLayerLayout* top = rows().rowAt(3);
    EXPECT_EQ(rows().currentIndex(), 3);
    EXPECT_TRUE(top->moveHandle()->isVisible());
    EXPECT_EQ(top->rowName(), "LayerPane.layerLayout3");
    for (kyUI::WindowLayoutItem* item : rows().rowAt(1)->currentRowControls())
        EXPECT_FALSE(item->isVisible()) << item->name();

    // The slider's fill and marker by opacity.
    struct Case {
        float opacity;
        int fill, marker;
    } cases[] = {{0.5f, 32, 29}, {1.0f, 64, 59}, {0.0f, 0, 0}};
    // The fill is the opacity times 64 and the marker the opacity times 59, cut to whole units:
    // 0.5 gives 32 and 29 (from 29.5), and 1.0 gives 64 and 59.
    for (const Case& c : cases) {
        top->setOpacityDisplay(c.opacity, false);
        EXPECT_EQ(int(top->opacityFill()->size().y), c.fill) << c.opacity;
        EXPECT_EQ(int(top->opacityMarker()->position().y), c.marker) << c.opacity;
    }
    // A locked layer's row: disabled slider without fill or marker, no lock button.
    core.paint.SetLayerLocked(1, 3, -2);
    // The lock was set directly on the paint core, so the row has to be refreshed by hand before
    // its controls reflect it.
    top->refresh(true);
    EXPECT_EQ(top->opacitySlider()->rep()->state(), kyUI::WindowLayoutItemRep::Disabled);
    EXPECT_EQ(imageName(top->opacitySlider(), 3), "SliderBkg_disabled.png");
    EXPECT_FALSE(top->opacityFill()->isVisible());
    EXPECT_FALSE(top->lock()->isVisible());
}

TEST_F(LayerPaneWindowTest, TheEyeHidesAndShowsItsLayerAndTheLockLocksTransparency)
{
    makeLayers(3);
    showPane();
    ZnLayerLayout* middle = rows().rowAt(2);
    click(middle->eye());
    EXPECT_FALSE(core.paint.IsLayerVisible(2, -2));
    middle = rows().rowAt(2);
    // Checked stands for hidden: the eye then shows its closed picture, while its label names what
    // the next press will do.
    EXPECT_TRUE(middle->eye()->isChecked());
    EXPECT_EQ(imageName(middle->eye(), 0), "LayerEyeClose.png");
    EXPECT_EQ(middle->eye()->label(), "Show Layer");
    EXPECT_EQ(std::string(undo().groupAt(-1)->name()), "HideLayer");
    click(rows().rowAt(2)->eye());
    EXPECT_TRUE(core.paint.IsLayerVisible(2, -2));

    ZnLayerLayout* top = rows().rowAt(3);
    click(top->lock());
    EXPECT_NE(core.paint.GetPreserveTransparency(3, -2), 0);
    top = rows().rowAt(3);
    EXPECT_EQ(imageName(top->lock(), 0), "LayerLockTrans.png");
    EXPECT_EQ(top->lock()->label(), "Unlock Transparency");
}

TEST_F(LayerPaneWindowTest, APressOnARowSelectsItsLayerAndLeftOfItsLast45UnitsOpensTheLayerMenu)
{
    makeLayers(3);
    showPane();
    kyUI::Rectangle r;
    ASSERT_TRUE(itemFrameInWindow(pane, rows().rowAt(1), r));
    // Takes only x, since the menu part and the plain part of a row differ only across its width.
    // The height is always the middle of the frame last read into r.
    auto pressAt = [&](double x) {
        const double y = r.y() + r.height() / 2;
        move(pane, x, y);
        press(pane, x, y);
        release(pane, x, y);
        w32test::runUntilIdle();
    };
    // 20 units from the right edge lies within the last 45, so this press selects the row and must
    // leave shownMenu null.
    pressAt(r.x() + r.width() - 20);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(rows().currentIndex(), 1);
    EXPECT_TRUE(rows().rowAt(1)->showsControls());
    EXPECT_FALSE(rows().rowAt(3)->showsControls());
    EXPECT_EQ(controller->shownMenu, nullptr);

    // In the menu part: the layer menu, whose choice is performed. A tap
    // shows the menu only on the row that was current already, so the press
    // that chooses a row can go straight on to its handle.
    ASSERT_TRUE(itemFrameInWindow(pane, rows().rowAt(2), r));
    controller->menuAnswer = 597;
    // Set to true beforehand, so the false expected below can only come from popupMenu having been
    // called with tapOpens false.
    controller->shownOnTap = true;
    pressAt(r.x() + 80);
    EXPECT_EQ(current(), 2);
    EXPECT_NE(controller->shownMenu, nullptr);
    EXPECT_FALSE(controller->shownOnTap) << "the row was not current";
    EXPECT_FALSE(core.paint.IsLayerVisible(2, -2)) << "Hide Layer chosen";
    // With no command chosen, the second press on the same row changes no layer and shows just how
    // the menu was opened.
    controller->menuAnswer = -1;
    pressAt(r.x() + 80);
    EXPECT_TRUE(controller->shownOnTap) << "the row was current";
}

// A current tool that logs what the row press asks of a selection tool; the
// pending operation it adds commits by dropping the floating layer.
std::vector<std::string>* g_keepLog = nullptr;
// The commit below is a static function that receives nothing but the tool manager, so it reaches
// the test's log and paint core through these globals.
paintcore::PaintManager* g_keepPaint = nullptr;

class KeepingTool : public ZnTool {
public:
    using ZnTool::ZnTool;
    // Answers with the rectangle selection tool's id, so setCurrentTool with that id makes this
    // tool current and the row press reaches its three selection calls.
    int id() const override { return kRectSelectToolId; }
    kyString::CString typeName() const override { return "KeepingTool"; }
    void rememberSelection() override { g_keepLog->push_back("remember"); }
    void restoreRememberedSelection() override { g_keepLog->push_back("restore"); }
    void discardRememberedSelection() override { g_keepLog->push_back("discard"); }
    static void commit(ZnSketchToolManager&)
    {
        // The operation stays registered for the process; later tests run
        // it with nothing to log into.
        if (!g_keepLog || !g_keepPaint)
            return;
        const int top = g_keepPaint->GetLayerCount(-2);
        const char* name = g_keepPaint->GetLayerName(top, -2);
        // Without a floating layer on top the commit returns before logging, which is why the case
        // with nothing floating expects an empty log.
        if (!name || std::string(name) != ZnLayersEditorController::kTempSelectionLayerName)
            return;
        g_keepLog->push_back("commit");
        // DeleteLayer works on the current layer, so the floating one is selected first. With
        // three layers, top is 3; once it is gone, layer 2 becomes current, as top - 1.
        g_keepPaint->SetCurrentLayer(top, -2, 1, 0);
        g_keepPaint->DeleteLayer(-2);
        g_keepPaint->SetCurrentLayer(top - 1, -2, 1, 0);
    }
};

TEST_F(LayerPaneWindowTest, APressOnARowKeepsAFloatingSelectionOnlyOntoALayerThatTakesPaint)
{
    std::vector<std::string> log;
    g_keepLog = &log;
    g_keepPaint = &core.paint;
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    tools->addTool(new KeepingTool(tools));
    ASSERT_TRUE(tools->setCurrentTool(kRectSelectToolId));
    ZnSketchToolManager::addPendingOperation(&KeepingTool::commit);
    showPane();

    struct Case {
        const char* what;
        bool floating, hidden, locked;
        // Serves two ends: a negative value places the press in the last 45 units, and other
        // values place it in the menu part and become the menu's answer, where 0 stands for no
        // choice.
        int menuAnswer;  // -1 outside the menu part
        std::vector<std::string> calls;
    } cases[] = {
        {"floating onto a plain layer", true, false, false, -1, {"remember", "commit", "restore"}},
        {"onto a hidden layer", true, true, false, -1, {"remember", "commit", "discard"}},
        {"onto a locked layer", true, false, true, -1, {"remember", "commit", "discard"}},
        {"menu closed without a choice", true, false, false, 0, {"remember", "commit", "restore"}},
        {"menu command chosen", true, false, false, 597, {"remember", "commit", "discard"}},
        {"nothing floating", false, false, false, -1, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from two layers. A surviving layer can still be hidden or locked from
        // the case before, so both states are written out below even when the case wants neither.
        while (count() > 1)
            core.paint.DeleteLayer(-2);
        makeLayers(2);
        core.paint.SetLayerVisible(c.hidden ? 0 : 1, 1, -2, 0);
        core.paint.SetLayerLocked(c.locked ? 1 : 0, 1, -2);
        if (c.floating) {
            core.addLayer();
            core.paint.SetLayerName(ZnLayersEditorController::kTempSelectionLayerName, 3, -2);
        }
        controller->refreshLayers(true);
        kyUI::Rectangle r;
        ASSERT_TRUE(itemFrameInWindow(pane, rows().rowAt(1), r)) << c.what;
        const double x = c.menuAnswer < 0 ? r.x() + r.width() - 20 : r.x() + 80;
        const double y = r.y() + r.height() / 2;
        controller->menuAnswer = c.menuAnswer;
        // Emptied after the setup, so the log holds only the calls made by the press. Their order
        // matters: the selection is remembered before the commit drops the floating layer, and
        // restored or discarded after it.
        log.clear();
        move(pane, x, y);
        press(pane, x, y);
        release(pane, x, y);
        w32test::runUntilIdle();
        EXPECT_EQ(log, c.calls) << c.what;
        EXPECT_EQ(current(), 1) << c.what;
    }
    g_keepLog = nullptr;
    g_keepPaint = nullptr;
}

TEST_F(LayerPaneWindowTest, DraggingTheOpacitySliderRecordsOneUndoStepAtTheRelease)
{
    makeLayers(2);
    showPane();
    ZnLayerLayout* top = rows().rowAt(2);
    kyUI::Rectangle r;
    ASSERT_TRUE(itemFrameInWindow(pane, top->opacitySlider(), r));
    const double x = r.x() + r.width() / 2;
    const int groups = undo().groupCount(false);
    // y grows upward, so two units below the frame's top edge is close to full opacity. The drags
    // that follow go down to half the slider's height.
    move(pane, x, r.y() + r.height() - 2);
    press(pane, x, r.y() + r.height() - 2);
    for (double f : {0.8, 0.6, 0.5})
        drag(pane, x, r.y() + r.height() * f);
    // The full fill is 64 units, so one unit is about 0.016 of opacity; a tolerance of 0.02 allows
    // for rounding by one unit.
    EXPECT_NEAR(core.paint.GetLayerOpacity(2, -2), 0.5f, 0.02f);
    EXPECT_EQ(undo().groupCount(false), groups) << "nothing recorded while dragging";
    release(pane, x, r.y() + r.height() * 0.5);
    EXPECT_EQ(undo().groupCount(false), groups + 1);
    ASSERT_TRUE(undo().undoIt(nullptr));
    // Undo returns to the opacity from before the press, not to the 0.6 passed on the way, so the
    // single step spans the whole drag.
    EXPECT_NEAR(core.paint.GetLayerOpacity(2, -2), 1.0f, 0.001f);
}

TEST_F(LayerPaneWindowTest, ARowDraggedByMoreThanHalfAStepMovesTheDropTargetAndReleasingOnItsPlaceKeepsTheOrder)
{
    makeLayers(3);
    showPane();
    core.paint.SetLayerName("top", 3, -2);
    controller->refreshLayers(true);
    ZnLayerLayout* top = rows().rowAt(3);
    const kyUI::Point handle = centreOf(top->moveHandle());
    const kyUI::Point rowCentre = centreOf(top);
    const int step = pane->rowHeight() + 2;
    // The press has to land on the handle to start a drag, while the later points are measured
    // from the row's centre.
    move(pane, handle.x, handle.y);
    press(pane, handle.x, handle.y);
    ASSERT_TRUE(pane->isRowDragging());
    // A little more than half a step down: one row lower.
    drag(pane, handle.x, rowCentre.y - step / 2 - 3);
    EXPECT_EQ(pane->dropTarget(), 2);
    EXPECT_TRUE(rows().rowAt(2)->dropBefore());
    // Back over its own place: no mark, and the release submits nothing.
    drag(pane, handle.x, rowCentre.y - 3);
    EXPECT_EQ(pane->dropTarget(), 3);
    EXPECT_FALSE(rows().rowAt(2)->dropBefore());
    release(pane, handle.x, rowCentre.y - 3);
    w32test::runUntilIdle();
    // The name identifies the layer whatever its position, so finding "top" at 3 shows that the
    // order is unchanged.
    EXPECT_EQ(std::string(core.paint.GetLayerName(3, -2)), "top");

    // Dropped two rows down: the layer moves there after the release.
    move(pane, handle.x, handle.y);
    press(pane, handle.x, handle.y);
    drag(pane, handle.x, rowCentre.y - 2 * step);
    EXPECT_EQ(pane->dropTarget(), 1);
    release(pane, handle.x, rowCentre.y - 2 * step);
    EXPECT_EQ(std::string(core.paint.GetLayerName(3, -2)), "top") << "not before the drop timer";
    // Runs the drop timer's handler directly instead of waiting for it, so the test does not
    // depend on the length of the delay.
    pane->onDropTimer(pane->dropTimer());
    EXPECT_EQ(std::string(core.paint.GetLayerName(1, -2)), "top");
}

TEST_F(LayerPaneWindowTest, ARowDraggedBelowThePaneScrollsOneRowEachTenthOfASecond)
{
    makeLayers(20);
    showPane();
    ZnLayerLayout* top = rows().rowAt(20);
    const kyUI::Point handle = centreOf(top->moveHandle());
    move(pane, handle.x, handle.y);
    press(pane, handle.x, handle.y);
    ASSERT_TRUE(pane->isRowDragging());
    ASSERT_EQ(rows().rowsAbove(), 0);
    // Below the pane (window y grows upward): toward the first rows.
    drag(pane, handle.x, -5);
    EXPECT_DOUBLE_EQ(pane->autoscrollTimer()->interval(), 0.1);
    // The milliseconds add up: at 99 nothing has happened, 1 more reaches 100 and the first step,
    // and another 100 the second. The target is -1 until a step is made, then 20 - 1 = 19 and 18.
    struct Step {
        int milliseconds, rowsAbove, dropTarget;
    } steps[] = {{99, 0, -1}, {1, 1, 19}, {100, 2, 18}};
    for (const Step& step : steps) {
        clock.advanceMilliseconds(step.milliseconds);
        // Moving the clock makes the timer due; the event loop still has to run for it to fire.
        w32test::runUntilIdle();
        EXPECT_EQ(rows().rowsAbove(), step.rowsAbove) << step.milliseconds;
        EXPECT_EQ(pane->dropTarget(), step.dropTarget) << step.milliseconds;
    }
    // Back over the pane: the scrolling stops.
    drag(pane, handle.x, handle.y);
    // 300 ms would be three more steps if the timer still ran, so an offset that stays at 2 proves
    // it stopped.
    clock.advanceMilliseconds(300);
    w32test::runUntilIdle();
    EXPECT_EQ(rows().rowsAbove(), 2);
    release(pane, handle.x, handle.y);
}

TEST_F(LayerPaneWindowTest, AReleaseBelowThePaneAfterOneScrollStepDropsTheRowOneFurther)
{
    makeLayers(20);
    showPane();
    core.paint.SetLayerName("top", 20, -2);
    const kyUI::Point handle = centreOf(rows().rowAt(20)->moveHandle());
    move(pane, handle.x, handle.y);
    press(pane, handle.x, handle.y);
    // Straight out of the pane: no target was shown before the step.
    drag(pane, handle.x, -5);
    // One interval is one scroll step, which is what gives the drag its first target, 20 - 1 = 19.
    clock.advanceMilliseconds(100);
    w32test::runUntilIdle();
    release(pane, handle.x, -5);
    pane->onDropTimer(pane->dropTimer());
    EXPECT_EQ(std::string(core.paint.GetLayerName(19, -2)), "top") << "one below its place, not at the bottom";
}

TEST_F(LayerPaneWindowTest, TheBlendChooserFollowsTheLayerAndWrapsAroundBothWays)
{
    makeLayers(2);
    showPane();
    ZnLayerBlendControl* blend = pane->footer()->blendControl();
    // The chooser numbers its entries from 1 to 4 as Add, Multiply, Screen and Normal. The paint
    // core uses other numbers for the same modes, with Normal as 0 and Add as 2, so the two must
    // not be mixed.
    EXPECT_EQ(blend->current(), 4);
    EXPECT_EQ(std::string(blend->modeItem(4)->textRep()->text().asUTF8()), "Normal");
    // Next on Normal wraps to Add and sets it on the current layer.
    click(blend->nextButton());
    EXPECT_EQ(blend->current(), 1);
    EXPECT_EQ(core.paint.GetLayerBlendMode(handle(2), -2), 2);
    // Previous on Add wraps to Normal.
    click(blend->previousButton());
    EXPECT_EQ(blend->current(), 4);
    EXPECT_EQ(core.paint.GetLayerBlendMode(handle(2), -2), 0);
    // A layer in Multiply shows it at the next footer update.
    core.paint.SetLayerBlendMode(1, handle(2), -2);
    // The mode was set behind the pane's back. Marking the footer and then updating makes the
    // chooser read the layer again.
    pane->invalidateFooter();
    pane->updateNow();
    EXPECT_EQ(blend->current(), 2);
    // The last entry is a value the chooser does not know: 9 gives index 0, which has no operation
    // (-1), and the name falls back to "Normal".
    struct Case {
        int value, index, operation;
        const char* name;
    } table[] = {{0, 4, 613, "Normal"},
                 {1, 2, 615, "Multiply"},
                 {2, 1, 614, "Add"},
                 {3, 3, 616, "Screen"},
                 {9, 0, -1, "Normal"}};
    for (const Case& c : table) {
        EXPECT_EQ(blendChooserIndex(c.value), c.index) << c.value;
        EXPECT_EQ(blendOperationForIndex(c.index), c.operation) << c.value;
        EXPECT_EQ(std::string(blendModeName(c.value).asUTF8()), c.name) << c.value;
    }
}

TEST_F(LayerPaneWindowTest, TheFooterButtonsAddALayerAndOnlyPaintableLayersTakeAnImageOrAClear)
{
    makeLayers(2);
    showPane();
    ZnLayerPaneFooterLayout* footer = pane->footer();
    EXPECT_EQ(ZnLayerPaneFooterLayout::buttonMargin(167), 11);
    EXPECT_EQ(footer->blendControl()->marginLeft(), 9);
    click(footer->addLayerButton());
    EXPECT_EQ(count(), 3);
    // The added layer becomes the current one, and the cases below change layer 3 for that reason:
    // the buttons follow the current layer.
    EXPECT_EQ(current(), 3);
    EXPECT_TRUE(rows().rowAt(3)->isVisible());

    // The cases build on each other: showing undoes hiding and unlocking undoes locking, so each
    // refusal has a single cause. The text flag comes last because nothing here clears it.
    struct Case {
        std::function<void()> make;
        bool disabled;
    } cases[] = {
        {[&] {}, false},
        {[&] { core.paint.SetLayerVisible(0, 3, -2, 1); }, true},
        {[&] { core.paint.SetLayerVisible(1, 3, -2, 1); }, false},
        {[&] { core.paint.SetLayerLocked(1, 3, -2); }, true},
        {[&] { core.paint.SetLayerLocked(0, 3, -2); }, false},
        {[&] { core.paint.SetLayerFlags(0xA5, handle(3), -2); }, true},
    };
    for (const Case& c : cases) {
        c.make();
        // Called directly, since the cases change the paint core without going through the pane.
        footer->updateButtons();
        EXPECT_EQ(footer->addImageButton()->isDisabled(), c.disabled);
        EXPECT_EQ(footer->clearButton()->isDisabled(), c.disabled);
        // Adding a layer or a text does not paint on the current layer, so these two buttons stay
        // enabled in each case, even on a hidden, locked or text layer.
        EXPECT_FALSE(footer->addLayerButton()->isDisabled());
        EXPECT_FALSE(footer->addTextButton()->isDisabled());
    }
}

}  // namespace
