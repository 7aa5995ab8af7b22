// Palette images: the header buttons by column count, hit tests across the
// header and the tablets, pressing and releasing icons, the tablets of the
// brush library's sets, titles, the render at known pixels, and the brush
// palette's marking menu and header buttons.
#include "brush_editor/palette_image/palette_image.h"
#include "brush_editor/palette_image/tests/pictures_fixture.h"

#include "brush_editor/palette/brush_palette_controller.h"
#include "brushes/library/brush_library.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "tools/pads/brush_resize_pad.h"
#include "windows/modeless/editor_controllers.h"

#include <map>
#include <string>
#include <vector>

using kyString::IString;

namespace {

// A palette of two tablets of three cells each, laid out.
std::unique_ptr<ZnPaletteImage> twoTablets(int columns)
{
    auto palette = std::make_unique<ZnPaletteImage>();
    palette->reset();
    palette->setColumns(columns);
    for (int index = 0; index < 2; ++index) {
        auto t = std::make_unique<ZnBrushTablet>(index, 40, 40, 3, columns, 3, 2);
        // Ids are 100 to 102 in the first tablet and 200 to 202 in the second, so an id seen in a
        // test tells which tablet its icon belongs to.
        for (int i = 0; i < 3; ++i)
            t->addIcon(100 * (index + 1) + i, IString(u"palette_cell.png"), IString(), IString());
        palette->addTablet(std::move(t));
    }
    // The tests read positions of icons and tablets, so the layout runs last, once both tablets
    // are in.
    palette->layout();
    return palette;
}

}  // namespace

// Without any tablet the palette is just its header: 26 units high and three columns of 43 units,
// 129, wide. No picture is needed for this, so the test does without the Pictures fixture.
TEST(PaletteImage, StandardTabletHeight)
{
    ZnPaletteImage palette;
    palette.reset();
    EXPECT_EQ(palette.tabletHeightFor(0), 0);
    EXPECT_EQ(palette.tabletHeightFor(1), 275);
    EXPECT_EQ(palette.width(), 3 * 43);
    EXPECT_EQ(palette.height(), 26);
}

// The positions follow from the sizes of the pictures that the fixture registers, so a change of
// size there changes the numbers expected here.
TEST_F(Pictures, HeaderButtonsAndHitTests)
{
    auto palette = twoTablets(3);
    // The picture's y axis points up, so the header takes the highest 26 units and top is its
    // lower edge.
    const int top = palette->height() - 26;
    ASSERT_NE(palette->iconById(-3), nullptr);
    EXPECT_EQ(palette->iconById(-4)->x(), 7);
    EXPECT_EQ(palette->iconById(-4)->y(), top + 5);
    // The edit picture is 14 wide, so half of it, 7, is taken from the middle: 64 - 7 - 1 = 56.
    // The button covers x from 56 to 69, and the hit at 60 below falls inside.
    EXPECT_EQ(palette->iconById(-3)->x(), 129 / 2 - 7 - 1);
    EXPECT_EQ(palette->iconById(-2)->x(), 129 - 10 - 20 - 3);
    EXPECT_EQ(palette->hitTest(10, top + 10), -4);
    EXPECT_EQ(palette->hitTest(60, top + 10), -3);
    // The 16-wide resize button that starts at 7 ends before 23 and the edit button starts at 56,
    // so 40 touches neither.
    EXPECT_EQ(palette->hitTest(40, top + 10), -1) << "between the buttons";
    // The first cell of the second tablet (its 20-unit picture 60 below the
    // tablet's top) and a gap beside it.
    const ZnBrushTablet* second = palette->tablet(1);
    // The icon reaches from 60 to 40 below the tablet's top, which makes 50 its middle row.
    EXPECT_EQ(palette->hitTest(10, second->y() - 50), 200);
    EXPECT_EQ(palette->hitTest(41, second->y() - 50), -1);
    // A point 30 below the top lies above the icons. It still belongs to the tablet, because
    // tabletIndexAt() asks for the area and not for an icon.
    EXPECT_EQ(palette->tabletIndexAt(10, second->y() - 30), 1);
    EXPECT_EQ(palette->tabletIndexAt(-1, second->y() - 30), -1);
    EXPECT_TRUE(palette->isItemId(200));
    // Arrow ids start at 0xFFFFD0 and take two per tablet, so this one is an arrow of the second
    // tablet. Arrows and header buttons have ids but are no items, and the drawing window relies
    // on that to tell them from brushes.
    EXPECT_FALSE(palette->isItemId(0xFFFFD0 + 2));
    EXPECT_FALSE(palette->isItemId(-2));

    auto narrow = twoTablets(2);
    EXPECT_EQ(narrow->iconById(-3), nullptr) << "two columns: no edit button";
    const int narrowTop = narrow->height() - 26;
    // The whole width is swept, because a missing icon must leave no hot spot behind either.
    for (int x = 0; x < narrow->width(); ++x)
        EXPECT_NE(narrow->hitTest(x, narrowTop + 10), -3);
}

TEST_F(Pictures, PressingAndReleasingIcons)
{
    auto palette = twoTablets(3);
    ZnStateIcon* first = palette->iconById(100);
    ZnStateIcon* other = palette->iconById(201);
    ASSERT_TRUE(palette->pressIcon(0, 100));
    EXPECT_EQ(first->state(), ZnStateIcon::Pressed);
    EXPECT_FALSE(palette->pressIcon(0, 100)) << "a second press changes nothing";
    EXPECT_EQ(first->state(), ZnStateIcon::Pressed);
    // The second press is in another tablet on purpose: the palette has one pressed icon in all,
    // not one per tablet.
    ASSERT_TRUE(palette->pressIcon(1, 201));
    EXPECT_EQ(first->state(), ZnStateIcon::Normal) << "the previous choice is released";
    EXPECT_EQ(palette->pressedIcon(), other);

    EXPECT_TRUE(palette->setHoverIcon(first));
    EXPECT_EQ(first->state(), ZnStateIcon::Over);
    // The refused call leaves the earlier hover icon in place, which is why clearing it on the
    // next line still reports a change.
    EXPECT_FALSE(palette->setHoverIcon(other)) << "the pressed icon is no hover";
    EXPECT_TRUE(palette->setHoverIcon(nullptr));
    EXPECT_EQ(first->state(), ZnStateIcon::Normal);

    // Icon 201 is pressed at this point, but a brush stays pressed after the pen is lifted.
    // Releasing is for arrows.
    EXPECT_FALSE(palette->releaseIcon(201)) << "no arrow was pressed";
    const int arrow = 0xFFFFD0 + 1;  // the collapse arrow of tablet 0
    ASSERT_TRUE(palette->pressIcon(0, arrow));
    EXPECT_TRUE(palette->isArrowPressed());
    EXPECT_TRUE(palette->releaseIcon(arrow));
    // The pen is still over the arrow after the release, so the arrow goes to the hover state. No
    // brush is pressed now, since pressing the arrow took the place of 201; the owner has to press
    // the current brush again.
    EXPECT_EQ(palette->hoverIcon(), palette->iconById(arrow));
    EXPECT_EQ(palette->pressedIcon(), nullptr);
}

TEST_F(Pictures, RenderDrawsThePageTheHeaderAndTheTablets)
{
    auto palette = twoTablets(3);
    // Four interleaved channels of one byte make one 32-bit word per pixel, which lets the test
    // compare whole words.
    ilMBMemoryImg* target =
        new ilMBMemoryImg(ilSize(palette->width(), palette->height(), 1, 4), ilUInt8, ilInterleaved);
    // This reference keeps the image alive to the end of the test, as the raw pixel pointer below
    // depends on it.
    ilImageRef targetRef(target);
    palette->setTargetImage(target);
    palette->render();
    const auto* pixels = static_cast<const std::uint32_t*>(target->getBuffer());
    // Row 0 of the buffer is the bottom of the picture, so y can be used as it is, without turning
    // it over.
    auto at = [&](int x, int y) { return pixels[y * palette->width() + x]; };
    const int top = palette->height() - 26;
    // Red is the low byte of a word and alpha the high one: 55 with 255 shifted by 24 is an opaque
    // dark red value of 55, with no green or blue.
    EXPECT_EQ(at(40, top), 55u | 255u << 24) << "the dark line under the header";
    EXPECT_EQ(at(40, top + 3), 134u | 132u << 8 | 132u << 16 | 255u << 24);
    EXPECT_EQ(at(10, top + 10), 255u << 24) << "the resize button";
    EXPECT_EQ(at(10, palette->tablet(0)->y() - 50), 200u | 255u << 24) << "an icon of the first tablet";
    // The sample is 30 below the tablet's top, above the icon row, so the page shows through
    // there.
    EXPECT_EQ(at(10, palette->tablet(0)->y() - 30), 240u | 240u << 8 | 240u << 16 | 255u << 24) << "the page";
}

TEST(PaletteImage, SetTitlesAreUnique)
{
    ZnPaletteImage palette;
    auto t = std::make_unique<ZnBrushTablet>(0, 40, 40, 3, 3, 3, 2);
    t->setTitle(IString(u"Set 01"));
    palette.addTablet(std::move(t));
    // An empty wish gets a numbered title. Set 01 is taken by the tablet above, so the next number
    // is used, while a free name such as Inks comes back unchanged.
    EXPECT_EQ(palette.uniqueSetTitle(IString()), IString(u"Set 02"));
    EXPECT_EQ(palette.uniqueSetTitle(IString(u"Inks")), IString(u"Inks"));
}

TEST(BrushPaletteImage, OneTabletPerSetAndACollapsedSetShowsOnlyItsTitle)
{
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    // The library is one object for the whole process, so an earlier test may have filled it
    // already.
    if (library.commandMap().empty())
        library.buildDefaultGroups();
    ASSERT_GE(library.groupCount(), 2);
    // The flag has to be set before rebuildFromLibrary(), which makes the tablets from the state
    // the library has at that moment.
    library.setGroupCollapsed(1, true);
    ZnBrushPaletteImage palette(1);
    palette.rebuildFromLibrary();
    ASSERT_EQ(palette.tabletCount(), library.groupCount());
    EXPECT_EQ(palette.tablet(1)->height(), 17);
    EXPECT_EQ(palette.tablet(1)->iconCount(), 0);
    EXPECT_EQ(palette.tablet(0)->iconCount(), library.groupSize(0));
    EXPECT_FALSE(palette.tablet(0)->hasTitleBar() && palette.tablet(0)->title().isEmpty());
    EXPECT_EQ(palette.tablet(2)->title(), library.groupDisplayName(2));
    // The library outlives this test, so the set is opened again for the tests that follow.
    library.setGroupCollapsed(1, false);
}

namespace {

// The palette's owner: which operations it allows and which ran.
class RecordingPalette : public ZnBrushPaletteController, public ZnToolTipController {
public:
    void addToolTip(int, int, int, int, const IString& text) override { tips.push_back(text.asUTF8()); }
    void clearToolTips() override { tips.clear(); }
    void destroyWindow() override {}
    bool isShown() override { return true; }
    void refresh(bool) override {}
    void fitWindow() override {}
    void syncToCurrentBrush() override {}
    bool chooseImportFile(IString&, int) override { return false; }
    bool chooseExportFile(IString&, int) override { return false; }
    void nameEditorOrigin(int& x, int& y) override { x = y = 0; }
    bool deleteBrush() override { return ran("delete brush"); }
    bool exportBrushSet() override { return ran("export set"); }
    // The one refusal among the answers: the menu test expects the item for this operation to be
    // disabled.
    bool canDeleteBrushSet() override { return false; }
    bool canDeleteBrush() override { return true; }
    // Notes the operation and reports success, so the overrides above can return its result
    // directly. The order of the calls is kept.
    bool ran(const char* what)
    {
        done.push_back(what);
        return true;
    }
    std::vector<std::string> tips, done;
};

// Replaces the step that puts the menu on the screen with a prepared answer, so the code that
// carries out a chosen command runs without a user. The answer -1 means that nothing was chosen.
class ScriptedPaletteImage : public ZnBrushPaletteImage {
public:
    using ZnBrushPaletteImage::ZnBrushPaletteImage;
    int answer = -1;

protected:
    int runContextMenu(int, int) override { return answer; }
};

// An editor with no window, whose visibility is a plain flag that the header button test can read.
class ShownFlag : public ZnEditorController {
public:
    bool isShown() override { return shown; }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    bool shown = false;
};

}  // namespace

TEST_F(Pictures, TheBrushPaletteMenuRunsTheOwnersCommandsAsItAllows)
{
    ScriptedPaletteImage palette(1);
    palette.reset();
    ASSERT_NE(palette.contextMenu(), nullptr);
    std::map<int, int> commands;
    palette.contextMenu()->commandsByPosition(commands);
    const std::map<int, int> places = {{6, 524}, {4, 527},  {2, 528},  {8, 526},
                                       {0, 529}, {10, 525}, {12, 530}, {14, 531}};
    // Looking up a position that the menu lacks gives 0, which equals none of the expected
    // commands, so a missing item fails here too.
    for (const auto& [position, command] : places)
        EXPECT_EQ(commands[position], command) << "position " << position;

    RecordingPalette owner;
    // Commands 525 and 531 are the items at positions 10 and 14. The third round answers -1 and
    // must leave no entry in the owner's list.
    palette.answer = 525;
    palette.showContextMenu(&owner, 10, 10);
    palette.answer = 531;
    palette.showContextMenu(&owner, 10, 10);
    palette.answer = -1;
    palette.showContextMenu(&owner, 10, 10);
    EXPECT_EQ(owner.done, (std::vector<std::string>{"delete brush", "export set"}));
    // The states are read after the menu has run, because the palette learns what an owner allows
    // from the one passed to showContextMenu().
    kyWinMarkMenu* widget = palette.contextMenu()->markMenu();
    ASSERT_NE(widget->itemAtPosition(2), nullptr);
    EXPECT_EQ(widget->itemAtPosition(2)->state, kyMarkItem::Disabled) << "Delete Set, which the owner refuses";
    EXPECT_EQ(widget->itemAtPosition(10)->state, kyMarkItem::Normal) << "Delete Brush";
}

TEST_F(Pictures, TheBrushPaletteHeaderButtonsToggleThePadAndTheEditorWithTheirTips)
{
    ShownFlag editor;
    // The registry keeps a bare pointer to a local object, so it is set back to null at the end of
    // the test.
    ZnEditorControllers::installed().brushEditor = &editor;
    RecordingPalette owner;
    ScriptedPaletteImage palette(1);
    palette.reset();
    palette.setToolTipController(&owner);
    palette.layout();
    // The pad is shared by the whole process and may be open or closed here, so the expectations
    // are worded relative to its state at the start.
    const bool padShown = ZnBrushResizePad::instance().isShown();
    EXPECT_EQ(palette.resizeButtonToolTip().asUTF8(),
              std::string(padShown ? "Hide Brush Resize" : "Show Brush Resize"));
    palette.onResizeButton();
    EXPECT_NE(ZnBrushResizePad::instance().isShown(), padShown);
    // Clearing the tips empties the list, so the front entry is the resize button's newly
    // registered tip and not the one from the first layout.
    EXPECT_EQ(owner.tips.front(), std::string(padShown ? "Show Brush Resize" : "Hide Brush Resize"))
        << "the tool tip follows";

    EXPECT_EQ(palette.editButtonToolTip().asUTF8(), std::string("Show Brush Properties"));
    palette.onEditButton(true);
    EXPECT_TRUE(editor.shown);
    EXPECT_EQ(palette.editButtonToolTip().asUTF8(), std::string("Hide Brush Properties"));
    palette.onEditButton(false);
    EXPECT_TRUE(editor.shown) << "without toggle it only shows";
    palette.onEditButton(true);
    EXPECT_FALSE(editor.shown);
    ZnEditorControllers::installed().brushEditor = nullptr;
}
