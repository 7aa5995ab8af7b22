/*
 * Runs the gallery pane inside scripted modal runs and checks its layout, naming, selection,
 * hover, drawing and scrolling. duringNextRun takes steps that are carried out within the next
 * runSave or runOpen, so checks on the open pane stand in the lambdas and checks on the result
 * follow the call. Each run is ended from inside, by an accepted OK, a mouse click or
 * endPaneModal. Works reach the list in two stages: the provider reports a loaded thumbnail, and
 * the next onTimer takes the queued changes over. Positions are in the pane's units with y going
 * up.
 */
#include "gallery/browser/gallery_window.h"

#include "fileformats/manager/image_file_manager.h"
#include "fileformats/tiff/image_rows.h"
#include "foundation/files/filename.h"
#include "gallery/browser/tests/gallery_controller_fixture.h"
#include "gallery/browser/works_layouts.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "panes/framework/pane_drop_list.h"
#include "panes/framework/pane_helpers.h"
#include "ui/native_control.h"
#include "ui/win32/win_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace gallery_test;

class GalleryPane : public GalleryController {
protected:
    ZnGalleryWindow* pane() { return controller->galleryWindow(); }
    // Both signs have to agree: the button can be hit, and its picture is not in state 3, the
    // disabled look.
    bool okEnabled() { return pane()->okButton()->isHitTestable() && pane()->okButton()->rep()->state() != 3; }
    void typeName(const char16_t* name)
    {
        // Setting the text is followed by the handler call, so that the pane judges the name as it
        // does after typing.
        pane()->editBox()->setText(name);
        pane()->onEditTextChanged(pane()->editBox());
    }
    std::vector<std::string> childNames(kyUI::WindowLayoutItem* item)
    {
        std::vector<std::string> names;
        // The cast is unchecked, so the item passed in must be a layout with children.
        for (auto* child : static_cast<kyUI::WindowLayout*>(item)->children())
            names.push_back(child->name());
        return names;
    }
    Options options;
};

TEST_F(GalleryPane, IsA820By620PaneCentredOnTheMainWindowWithItsItemsInOrder)
{
    // Made before the run, so that the pane has a main window to be centred on.
    makeMainFrame(100, 50, 1920, 1080);
    duringNextRun({[&] {
        const kyUI::Rectangle frame = pane()->frame();
        EXPECT_EQ(820, frame.width());
        EXPECT_EQ(620, frame.height());
        const kyUI::Rectangle main = mainWindow()->frame();
        // Computed from the main window's actual frame, not from the numbers it was made with.
        EXPECT_EQ((main.width() - 820) / 2 + main.x(), frame.x());
        EXPECT_EQ((main.height() - 620) / 2 + main.y(), frame.y());
        kyUI::Rectangle rect;
        kyUI::WindowLayoutItem* background = findPaneItem(pane(), "Background", rect);
        ASSERT_TRUE(background);
        // 820 - 2 * 15 = 790 and 620 - 2 * 15 = 590.
        EXPECT_EQ(kyUI::Rectangle(15, 15, 790, 590), rect) << "a 15-unit shadow on every side";
        EXPECT_EQ((std::vector<std::string>{"OperationPanel", "WorksContainer", "WorksInfo", "GalleryWindow.Title"}),
                  childNames(background));
        kyUI::WindowLayoutItem* title = findPaneItem(pane(), "GalleryWindow.Title", rect);
        // The pane can be dragged by its title but not by the background around it.
        EXPECT_TRUE(pane()->isDragHandle(title));
        EXPECT_FALSE(pane()->isDragHandle(background));
        findPaneItem(pane(), "Pane.closeButton", rect);
        // Relative to the background's corner at (15, 15): the button ends at 785 + 13 = 798, a
        // little short of the background's right edge at 805.
        EXPECT_EQ(kyUI::Rectangle(15 + 770, 15 + 570 + 3, 13, 13), rect);
        controller->endPaneModal(0);
    }});
    EXPECT_EQ(0, controller->runSave(u"x", &options));
}

TEST_F(GalleryPane, SavingProposesTheNameInTheDrivesFirstFormatAndCompletesItOnOK)
{
    int result = -2;
    // Two steps: the first tries names and formats, the second confirms what the first left in the
    // edit box.
    duringNextRun({[&] {
                       EXPECT_EQ("sketch.tif", utf8(pane()->editBox()->text())) << "the name in the chosen format";
                       EXPECT_TRUE(okEnabled());
                       EXPECT_EQ("TIFF", utf8(pane()->formatKey())) << pane()->formatList()->selectedId();
                       // The drop list has PNG at 0 and TIFF at 1, so an index here is not a
                       // position in the controller's formatKeys, which begins with TIFF.
                       EXPECT_EQ(1, ZnGalleryWindow::defaultFormatIndex());
                       EXPECT_FALSE(pane()->optionsButton()->isHitTestable());
                       // Without a name there is nothing to save: OK goes off and the path is
                       // empty.
                       typeName(u"");
                       EXPECT_FALSE(okEnabled());
                       EXPECT_TRUE(pane()->path().empty());
                       typeName(u"sketch.tif");
                       // Choosing another format rewrites the extension of the name already in the
                       // box.
                       pane()->onFormatSelected(0);
                       EXPECT_EQ(IString(u"PNG"), pane()->formatKey());
                       EXPECT_EQ(IString(u"sketch.png"), pane()->editBox()->text());
                       pane()->onFormatSelected(1);
                       // Left without an extension on purpose; confirming must turn it into
                       // tree.tif.
                       typeName(u"tree");
                   },
                   [&] { EXPECT_TRUE(pane()->onOK()); }});
    result = controller->runSave(u"sketch", &options);
    EXPECT_EQ(1, result);
    EXPECT_EQ(wide(folder.file("tree.tif")), controller->selectedPath());
}

TEST_F(GalleryPane, ARefusedNameKeepsThePaneOpen)
{
    // The typed name lacks the extension, so the clash with this file shows up only after the name
    // has been completed.
    ASSERT_TRUE(writePicture(folder.file("taken.tif"), 4, 4));
    answerWith(w32::IDCANCEL);
    duringNextRun({[&] {
        typeName(u"taken");
        EXPECT_FALSE(pane()->onOK());
        EXPECT_EQ(IString(u"taken.tif"), pane()->editBox()->text()) << "the completed name is shown";
        // A refused OK leaves the pane running, so the step has to end the run itself.
        controller->endPaneModal(0);
    }});
    EXPECT_EQ(0, controller->runSave(u"", &options));
    EXPECT_EQ(1u, asked.size());
}

TEST_F(GalleryPane, OpeningShowsTheWorksAndDoubleClickOpensOne)
{
    // Made ahead of the run, so that the first step has a provider to watch.
    makeProviders();
    duringNextRun({[&] {
                       watchProvider();
                       // Written while the pane is open, so the work arrives as a change and not
                       // from the first listing.
                       ASSERT_TRUE(writePicture(folder.file("a.png"), 30, 20));
                       ASSERT_TRUE(observer.waitFor(folder.file("a.png"), 1));
                       EXPECT_FALSE(okEnabled()) << "nothing selected yet";
                       // The thumbnail is loaded by now, but the list has no cell for it until
                       // this tick.
                       pane()->onTimer(nullptr);
                       ZnWorksItemLayout* cell = pane()->lineGroup()->findItem(wide(folder.file("a.png")));
                       ASSERT_TRUE(cell);
                       pane()->selectItem(cell);
                       EXPECT_TRUE(okEnabled());
                       EXPECT_TRUE(pane()->deleteButton()->isHitTestable());
                       // Width, height and layer count are those of the file itself, not of its
                       // thumbnail.
                       EXPECT_EQ(IString(u"30 x 20, 1 layer(s)"),
                                 pane()->infoBar()->sizeAndLayersText()->textRep()->text());
                   },
                   [&] { EXPECT_TRUE(pane()->onOK()); }});
    EXPECT_EQ(1, controller->runOpen());
    EXPECT_EQ(0, modeDuringRun);
    EXPECT_EQ(wide(folder.file("a.png")), controller->selectedPath());
}

TEST_F(GalleryPane, DoubleClickingAThumbnailOpensItAndTheButtonsEndTheRun)
{
    makeProviders();
    duringNextRun({[&] {
        loadWorks({{"a.png", {30, 20}}});
        pane()->onTimer(nullptr);
        // Laid out by hand, so that the new cell has its place before the mouse looks for it.
        pane()->rootLayout()->doLayout();
        // The first cell's centre, in the pane's units (y up).
        move(pane(), 92, 452);
        // The last argument is the click count. The first cell starts at (16, 376), and 76 more
        // each way gives (92, 452).
        press(pane(), 92, 452, 2);
    }});
    EXPECT_EQ(1, controller->runOpen());
    EXPECT_EQ(wide(folder.file("a.png")), controller->selectedPath());

    // The point at x = 615 lies on Cancel and ends the run with 0; the one at x = 105, near the
    // left edge, ends it with -1.
    const struct {
        int x, y, result;
    } buttons[] = {{15 + 560 + 40, 15 + 20 + 16, 0}, {15 + 20 + 70, 15 + 20 + 16, -1}};
    for (const auto& b : buttons) {
        // No call to endPaneModal here: the click alone has to end the run.
        duringNextRun({[&] {
            move(pane(), b.x, b.y);
            press(pane(), b.x, b.y);
            release(pane(), b.x, b.y);
        }});
        EXPECT_EQ(b.result, controller->runOpen()) << b.x;
    }
}

TEST_F(GalleryPane, ChangesWithinOneTickRefreshOnceAndKeepTheSelectionWhileItExists)
{
    makeProviders();
    ASSERT_TRUE(writePicture(folder.file("keep.png"), 8, 8));
    ASSERT_TRUE(writePicture(folder.file("other.png"), 8, 8));
    // Answers the question that onDelete asks further down.
    answerWith(w32::IDOK);
    duringNextRun({[&] {
        watchProvider();
        ASSERT_TRUE(observer.waitFor(folder.file("keep.png"), 1));
        ASSERT_TRUE(observer.waitFor(folder.file("other.png"), 1));
        // The first tick builds the cells, without which there would be nothing to select.
        pane()->onTimer(nullptr);
        pane()->selectItem(pane()->lineGroup()->findItem(wide(folder.file("keep.png"))));

        // A removal and an addition are both made before the next tick, and the waits below ensure
        // that both notices have arrived.
        ASSERT_EQ(0, ::unlink(folder.file("other.png").c_str()));
        ASSERT_TRUE(writePicture(folder.file("new.png"), 8, 8));
        ASSERT_TRUE(observer.waitFor(folder.file("other.png"), 2));
        ASSERT_TRUE(observer.waitFor(folder.file("new.png"), 1));
        EXPECT_FALSE(pane()->changeQueue().empty());
        // One tick applies every change queued so far.
        pane()->onTimer(nullptr);
        // The selection is checked by path, as that is what identifies a work across a refresh.
        ASSERT_TRUE(pane()->selection());
        EXPECT_EQ(wide(folder.file("keep.png")), pane()->selection()->path());
        EXPECT_EQ(nullptr, pane()->lineGroup()->findItem(wide(folder.file("other.png"))));
        EXPECT_TRUE(pane()->lineGroup()->findItem(wide(folder.file("new.png"))));

        // The selection and the buttons change at once, while the list is examined after one more
        // tick.
        pane()->onDelete();
        EXPECT_EQ(nullptr, pane()->selection());
        EXPECT_FALSE(okEnabled());
        EXPECT_FALSE(pane()->deleteButton()->isHitTestable());
        EXPECT_EQ(-1, ::access(folder.file("keep.png").c_str(), F_OK));
        pane()->onTimer(nullptr);
        EXPECT_EQ(nullptr, pane()->lineGroup()->findItem(wide(folder.file("keep.png"))));
        controller->endPaneModal(0);
    }});
    controller->runOpen();
}

TEST_F(GalleryPane, HoverHighlightsWorksAndButtonsButNeverTheSelectionNorWhileAButtonIsHeld)
{
    makeProviders();
    duringNextRun({[&] {
        loadWorks({{"a.png", {8, 8}}, {"b.png", {8, 8}}});
        pane()->onTimer(nullptr);
        ZnWorksItemLayout* a = pane()->lineGroup()->findItem(wide(folder.file("a.png")));
        ZnWorksItemLayout* b = pane()->lineGroup()->findItem(wide(folder.file("b.png")));
        ASSERT_TRUE(a && b);
        // As used here, state 0 is plain, 1 is hovered and 2 is selected.
        const auto state = [](ZnWorksItemLayout* cell) { return cell->thumbnailItem()->rep()->state(); };
        // The two events differ in their last argument, the buttons held down.
        kyUI::MouseEvent held = mouse(pane(), 10, 10, 0, kyUI::ButtonLeft);
        kyUI::MouseEvent free = mouse(pane(), 10, 10, 0, 0);
        pane()->itemEntered(&held, a);
        EXPECT_EQ(0, state(a)) << "a held button suppresses hover";
        pane()->itemEntered(&free, a);
        EXPECT_EQ(1, state(a));
        pane()->itemLeft(&free, a);
        EXPECT_EQ(0, state(a));

        pane()->selectItem(b);
        // Set by hand, so that the hover calls have a value they could wrongly overwrite with 1 or
        // 0.
        b->setState(2);
        pane()->itemEntered(&free, b);
        pane()->itemLeft(&free, b);
        EXPECT_EQ(2, state(b)) << "the selection keeps its state";

        // Buttons go through the same enter and leave calls as the works do.
        pane()->itemEntered(&free, pane()->cancelButton());
        EXPECT_EQ(1, pane()->cancelButton()->rep()->state());
        pane()->itemLeft(&free, pane()->cancelButton());
        EXPECT_EQ(0, pane()->cancelButton()->rep()->state());
        controller->endPaneModal(0);
    }});
    controller->runOpen();
}

TEST_F(GalleryPane, ThePaneDrawsTheFramedThumbnailAndTheButtons)
{
    makeMainFrame(0, 0, 1920, 1080);
    makeProviders();
    duringNextRun({[&] {
                       // 128 by 128 fills the frame's opening exactly, so the picture is drawn
                       // without a border of its own.
                       ilImageRef red(new ilMBMemoryImg(ilSize(128, 128, 1, 4), ilUInt8, ilInterleaved));
                       // In image words red is the lowest byte, so this is opaque red; in window
                       // pixels the same colour reads 0xFFFF0000.
                       std::vector<std::uint32_t> words(128 * 128, 0xFF0000FFu);
                       writeImageBox(red.get(), PixelBox{0, 0, 128, 128}, words.data());
                       watchProvider();
                       ASSERT_TRUE(kyImageFileManager::get().writeFlatImage(
                           red.get(), kyOS::Filename(folder.file("red.png").c_str()), "PNG", nullptr));
                       ASSERT_TRUE(observer.waitFor(folder.file("red.png"), 1));
                       pane()->onTimer(nullptr);
                   },
                   [&] {},
                   [&] {
                       auto* native = dynamic_cast<kyUI::WinWindow*>(pane()->impl());
                       ASSERT_TRUE(native);
                       w32::PixelImage screen;
                       // Turns a height measured from the bottom into a row counted from the top
                       // of the 620-row image: 376 + 76 = 452 becomes row 619 - 452 = 167. It
                       // refers to screen itself, so it reads the latest picture taken.
                       const auto at = [&](int x, int yUp) {
                           return screen.pixels[std::size_t(619 - yUp) * screen.width + x];
                       };
                       // The thumbnail comes from the provider's loader thread
                       // through the pane's change queue, later on a busy
                       // machine: the pane takes the changes and paints (posted
                       // messages go before paint) until it shows it.
                       for (int look = 0; look < 2000; ++look) {
                           // Each look takes over new changes, paints and grabs the window; 2000
                           // looks with 5 ms between them allow at least ten seconds.
                           pane()->onTimer(nullptr);
                           w32::UpdateWindow(native->hwnd());
                           screen = w32test::windowImage(native->hwnd());
                           if (at(16 + 76, 376 + 76) == 0xFFFF0000u)
                               break;
                           std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       }
                       // Window pixels are 0xAARRGGBB. The first cell lies at the top
                       // left of the list, (16, 376) in the pane; its picture 12 units
                       // inside the frame.
                       EXPECT_EQ(0xFFFF0000u, at(16 + 76, 376 + 76)) << "the red thumbnail";
                       // Column 11 of the frame, the last one before the picture at 12.
                       EXPECT_EQ(0xFFFFFFFFu, at(16 + 11, 376 + 76)) << "the frame's white mat";
                       // A spot in the list that the single work does not reach.
                       EXPECT_EQ(0xFFF6F6F6u, at(400, 100 + 50)) << "the list's background";
                       EXPECT_EQ(0xFFFAFAFAu, at(15 + 560 + 4, 15 + 20 + 4)) << "the Cancel button's picture";
                       EXPECT_EQ(0xFF96BEEBu, at(15 + 675 + 4, 15 + 20 + 4)) << "OK disabled while nothing is chosen";
                       controller->endPaneModal(0);
                   }});
    controller->runOpen();
}

TEST_F(GalleryPane, ScrollingMovesTheViewportOverTheList)
{
    makeProviders();
    duringNextRun({[&] {
        watchProvider();
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE(writePicture(folder.file("w" + std::to_string(i) + ".png"), 4, 4));
        // Waits for the works to be listed; their thumbnails may still be loading, which does not
        // matter for the list's height.
        ASSERT_TRUE(eventually([&] { return controller->items().size() == 16; }));
        pane()->onTimer(nullptr);
        EXPECT_EQ(616, pane()->lineGroup()->height());
        kyUI::Rectangle view;
        ASSERT_TRUE(pane()->viewport(view));
        // With y going up, the top of a 616-unit list seen through 429 units begins at 616 - 429 =
        // 187.
        EXPECT_EQ(kyUI::Rectangle(0, 616 - 429, 770, 429), view) << "the top of the list";
        // A position of 1.0 is the far end, where the view starts at the list's bottom, y = 0.
        pane()->onScroll(nullptr, 1.0);
        ASSERT_TRUE(pane()->viewport(view));
        EXPECT_EQ(kyUI::Rectangle(0, 0, 770, 429), view);

        // Rows scrolled out of the list draw nothing over the information
        // bar above it (white) nor the operation panel below it.
        auto* native = dynamic_cast<kyUI::WinWindow*>(pane()->impl());
        ASSERT_TRUE(native);
        // The whole window is marked for repainting and painted at once, so the image taken next
        // shows the scrolled state.
        w32::InvalidateRect(native->hwnd(), nullptr, 0);
        w32::UpdateWindow(native->hwnd());
        const w32::PixelImage image = w32test::windowImage(native->hwnd());
        // The same flip from bottom-up heights to top-down rows as in the drawing test.
        const auto at = [&](int x, int yUp) { return image.pixels[std::size_t(619 - yUp) * image.width + x]; };
        // Both points share the first column of works, at x = 92, where a row drawn beyond the
        // list would show.
        EXPECT_EQ(0xFFFFFFFFu, at(92, 540)) << "the information bar";
        EXPECT_EQ(0xFFEEEEEEu, at(92, 90)) << "the operation panel";
        controller->endPaneModal(0);
    }});
    controller->runOpen();
}

}  // namespace
