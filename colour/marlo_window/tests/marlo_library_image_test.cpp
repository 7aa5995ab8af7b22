// The library image and its panels: sizes from the model, collapsing, hit
// order, presses, tooltips and the current-colour view.
#include "colour/marlo_window/marlo_library_image.h"
#include "colour/marlo_window/marlo_images.h"
#include "colour/marlo_window/tests/marlo_window_support.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/preferences/user_preference.h"

namespace {

// Builds the library image on a controller without a window and checks its layout, hit testing,
// presses and drawing directly. The image takes its contents from the shared library and from the
// controller, so a test changes one of these, lays the image out again and then measures it.
// Coordinates start at the bottom left with y growing upwards: the brand picture is at the top and
// the custom panel at the bottom. A press arms an element and a following click completes it, both
// addressed by panel number and element id.
class MarloLibraryImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        programLibrary();
        ZnMarloLibraryController::setHost(&host);
        controller = std::make_unique<RecordingController>();
        image = std::make_unique<ZnMarloLibraryImage>(*controller, 1);
        // build fixes the layout, so it must come before width and height are read for the target.
        image->build();
        image->setTarget(newMarloImage(image->width(), image->height()));
    }
    void TearDown() override { ZnMarloLibraryController::setHost(nullptr); }
    void rebuild()
    {
        // Changes to the library or the collapse preferences show only after a new layout. The
        // height may differ afterwards, so a target of the new size is needed as well.
        image->applyCollapsePreferences();
        image->setTarget(newMarloImage(image->width(), image->height()));
    }
    // The middle of a cell, image coordinates.
    static void centre(const ZnStateIcon& cell, int& x, int& y)
    {
        // Half of a 32-pixel cell.
        x = cell.x() + 16;
        y = cell.y() + 16;
    }

    RecordingHost host;
    std::unique_ptr<RecordingController> controller;
    std::unique_ptr<ZnMarloLibraryImage> image;
};

}  // namespace

TEST_F(MarloLibraryImage, BothPanelsExpandedMakeA146By639Image)
{
    EXPECT_EQ(image->width(), 146);
    EXPECT_EQ(image->standardPanel()->height(), 359);
    EXPECT_EQ(image->customPanel()->height(), 160);
    EXPECT_EQ(image->height(), 40 + 359 + 80 + 160);
    // An expanded panel has one cell for each colour of the set shown, here the first set.
    EXPECT_EQ(int(image->standardPanel()->cells().size()),
              programLibrary().findSet(u"Illustration")->childAt(0)->entryCount());
    image->render();
    EXPECT_FALSE(image->isDirty());
}

TEST_F(MarloLibraryImage, TheDesignCategoryHas24CellsTheIllustrationOne36)
{
    programLibrary().categoryMode = 2;
    rebuild();
    // Four cells make a row, and rows are 32 high with gaps of 3. 24 cells take 6 rows, 6 * 32 + 5
    // * 3 = 207, and 36 take 9 rows, 9 * 32 + 8 * 3 = 312. Both panels add 47 to that, which gives
    // 254 and 359.
    EXPECT_EQ(image->standardPanel()->cellCount(), 24);
    EXPECT_EQ(image->standardPanel()->height(), 254);
    programLibrary().categoryMode = 1;
    rebuild();
    EXPECT_EQ(image->standardPanel()->cellCount(), 36);
    EXPECT_EQ(image->standardPanel()->height(), 359);
}

TEST_F(MarloLibraryImage, TwentyCustomColoursTakeFiveRows)
{
    // The index repeats after five, so each colour is copied four times; equal copies stay
    // separate entries.
    for (int i = 0; i < 20; ++i)
        programLibrary().addCustomCopy(standardId(0, i % 5));
    rebuild();
    EXPECT_EQ(image->customPanel()->cellCount(), 20);
    // 160 for the rows, 12 for the gaps between them and 23 for the rest of the panel: 195.
    EXPECT_EQ(image->customPanel()->height(), 5 * 32 + 4 * 3 + 23);
    EXPECT_EQ(image->customPanel()->cells().size(), 20u);
}

TEST_F(MarloLibraryImage, CollapsingTheCustomPanelIsStoredAndShrinksTheImage)
{
    const int before = image->height();
    ZnMarloColorGroup* custom = image->customPanel();
    // The press arms the button; the click below acts only because of it.
    ASSERT_TRUE(image->press(3, custom->titleButtonId()));
    EXPECT_TRUE(image->clickAt(3, custom->titleButtonId()));
    EXPECT_FALSE(custom->expanded);
    // The preference stores the opposite of expanded, so true means collapsed.
    EXPECT_TRUE(*kyUserPreferenceBool::valueFor(u"MarloCustomGroupCollapsed"));
    rebuild();
    // The empty custom panel was 160 high, so 17 remain when it is collapsed.
    EXPECT_EQ(image->height(), before - 143);
    // A click without a press on the button does nothing.
    EXPECT_FALSE(image->clickAt(3, custom->titleButtonId()));
    EXPECT_FALSE(custom->expanded);
}

TEST_F(MarloLibraryImage, HitsAskTheCustomPanelFirstAndTheBrandLast)
{
    // The panels need their places before a point can be matched to one.
    image->positionPanels();
    // The panels from the top: brand 639..599, standard ..240, info ..160,
    // custom ..0.
    EXPECT_EQ(image->panelAt(70, 620), 0);
    EXPECT_EQ(image->panelAt(70, 500), 1);
    EXPECT_EQ(image->panelAt(70, 200), 2);
    EXPECT_EQ(image->panelAt(70, 100), 3);
    EXPECT_EQ(image->panelAt(-1, 100), -1);
    EXPECT_EQ(image->panelAt(70, 700), -1);
    // A point where the custom panel's title button and the standard panel
    // would both answer goes to the custom panel.
    int x = 0, y = 0;
    centre(*image->standardPanel()->cells()[0], x, y);
    EXPECT_EQ(image->hitTest(x, y), standardId(0, 0));
    const ZnStateIcon* button = image->customPanel()->iconFor(image->customPanel()->titleButtonId());
    EXPECT_EQ(image->hitTest(button->x() + 6, button->y() + 6), image->customPanel()->titleButtonId());
    // The same point belongs to panel 0 above, so being inside a panel does not imply hitting an
    // element.
    EXPECT_EQ(image->hitTest(70, 620), -1);  // the brand picture has no elements
}

TEST_F(MarloLibraryImage, PressingACellMovesTheSelectedLookButACollapseButtonDoesNot)
{
    const auto& cells = image->standardPanel()->cells();
    image->press(1, cells[0]->id());
    image->press(1, cells[2]->id());
    // State 2 is the selected look and 0 the plain one. The second press has to take the look away
    // from the first cell.
    EXPECT_EQ(cells[0]->state(), 0);
    EXPECT_EQ(cells[2]->state(), 2);
    image->press(3, image->customPanel()->titleButtonId());
    EXPECT_EQ(cells[2]->state(), 2);
    // The collapse button does not become the pressed icon, so the image still knows which cell to
    // reset at the next pick.
    EXPECT_EQ(image->pressedIcon(), cells[2].get());
}

TEST_F(MarloLibraryImage, CellTooltipsNameTheSourceColour)
{
    ZnMarloColorEntry* source = programLibrary().findSet(u"Illustration")->childAt(0)->entryAt(1);
    programLibrary().addCustomCopy(source->commandId());
    rebuild();
    // The tooltip is the preset name, a line break and the display name. The copy's cell has an id
    // of its own but must show the text of the colour it was made from.
    const std::string expected = utf8Of(source->presetName()) + "\n" + utf8Of(source->displayName());
    EXPECT_EQ(utf8Of(image->customPanel()->tooltipText(image->customPanel()->cells()[0]->id())), expected);
    EXPECT_EQ(utf8Of(image->standardPanel()->tooltipText(source->commandId())), expected);
    bool found = false;
    // The layout registers its tooltips with the controller, which records them; the text may
    // stand anywhere among them.
    for (const kyString::IString& tip : controller->tips)
        found = found || utf8Of(tip) == expected;
    EXPECT_TRUE(found);
}

TEST_F(MarloLibraryImage, TheInfoViewShowsTheCurrentColourAndItsComplementaryBar)
{
    ZnMarloColorLibrary& colors = programLibrary();
    ZnMarloColorEntry* entry = nullptr;
    // A colour whose complementary colours are in the category shown.
    for (const auto& each : colors.findSet(u"Illustration")->childAt(0)->entries())
        if (colors.complementaryEntries(each.get()) && !colors.complementaryEntries(each.get())->empty()) {
            entry = each.get();
            break;
        }
    ASSERT_TRUE(entry);
    controller->select(entry->commandId(), 1);
    ZnCurrentColorInfoView* view = image->colorInfoView();
    // This controller's refresh only counts, so the test has to render by itself after a pick.
    image->render();
    ASSERT_TRUE(view->preview());
    EXPECT_EQ(view->shownId(), entry->commandId());
    EXPECT_EQ(view->code(), entry->presetName());
    ASSERT_TRUE(view->complementaryBar());
    const auto* list = colors.complementaryEntries(entry);
    EXPECT_EQ(view->complementaryBar()->colorCount(), int(list->size()));
    // The preview answers as the current colour's cell.
    EXPECT_EQ(view->hitTest(view->x() + 20, view->top() - 20), entry->commandId());
    // Pressing the n-th segment makes the n-th complementary colour current.
    const int last = int(list->size()) - 1;
    ZnMarloColorEntry* wanted = (*list)[size_t(last)];
    // The press takes the segment from this controller field, not from its arguments. 140 lies in
    // the last segment.
    controller->complementaryBarX = 140;
    const int barId = view->complementaryBar()->hotId();
    EXPECT_TRUE(image->press(2, barId));
    // The press only notes the colour; the library's current entry changes with the click.
    EXPECT_EQ(controller->pendingComplementaryId, wanted->commandId());
    EXPECT_TRUE(image->clickAt(2, barId));
    EXPECT_EQ(colors.currentEntry(), wanted);
    EXPECT_EQ(view->code(), wanted->presetName());
    // Past the list no colour is chosen.
    controller->complementaryBarX = 2;
    EXPECT_FALSE(image->press(2, view->complementaryBar()->hotId()));
}

TEST_F(MarloLibraryImage, InBlenderModeThePreviewIsNotHitAndTheBlenderShows)
{
    controller->select(standardId(0, 0), 1);
    image->render();
    ZnCurrentColorInfoView* view = image->colorInfoView();
    controller->setBlenderMode(true);
    // Switching the mode asks for a repaint, not a rebuild, since the layout stays the same.
    EXPECT_EQ(controller->repaints, 1);
    controller->setBlenderMode(true);
    EXPECT_EQ(controller->repaints, 1);  // unchanged: no redraw
    EXPECT_EQ(view->hitTest(view->x() + 20, view->top() - 20), -1);
    image->render();
    // The blender marker's picture sits where the preview was: its grey
    // outline, not the colour.
    ilImage* target = image->target();
    // y is taken down from the view's top, and the pixel is found at y * width + x with x = 25.
    // Only this one pixel is compared.
    const int y = view->top() - 2 - 23;
    const uint32_t shown = marloPixels(target)[y * target->getWidth() + 25];
    EXPECT_NE(shown, marloPixel(programLibrary().findEntryByCommandId(standardId(0, 0), true)->color()));
    EXPECT_EQ(utf8Of(marloLocalized(u"Clearmix")), "Clearmix");
}

TEST_F(MarloLibraryImage, WithoutACurrentColourTheViewSaysSo)
{
    image->render();
    EXPECT_FALSE(image->colorInfoView()->preview());
    // With no colour picked, the spot of the preview must not return an id.
    EXPECT_EQ(image->colorInfoView()->hitTest(20, image->colorInfoView()->top() - 20), -1);
}
