// The Rondel page's model over a marking-menu tool of its own: picking
// buttons and items by presses, giving buttons other pictures, putting
// commands on items, the command list, applying, resetting and the
// picture's rebuilds per scale.
#include "dialogs/rondel_editor/rondel_editor_controller.h"
#include "dialogs/rondel_editor/tests/rondel_fixture.h"
#include "marking_menus/menus/mark_menu.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "marking_menus/rondel/rondel_compositor.h"
#include "marking_menus/rondel/rondel_overlay.h"

#include <map>

using kyString::IString;

namespace {

// The values getState() gives for a button: the selected one reports 3, the other five 0.
constexpr int kPressed = 3, kNormal = 0;

// Each test gets an editor of its own over the fixture's tool, so a selection made in one test is
// not carried into the next.
class PreferencesRondel : public RondelFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first because it creates the tool that the editor is built on.
        RondelFixture::SetUp();
        editor = std::make_unique<ZnRondelEditorController>(mm);
    }
    void TearDown() override
    {
        // Releases the editor before the base clears the menu data; left to the member's own
        // destruction, it would go only after TearDown has finished.
        editor.reset();
        RondelFixture::TearDown();
    }
    ZnPreferencesRondel& page() { return editor->page(); }
    static ZnPenEvent at(float x, float y) { return ZnPenEvent(x, y, 1.0f, 0, 0, 1.0f); }
    // Asks the page for each button again instead of keeping pointers, because giving a button
    // another picture puts a new overlay in the old one's place.
    std::vector<int> buttonStates()
    {
        std::vector<int> states;
        for (unsigned i = 0; i < 6; ++i)
            states.push_back(page().button(i)->getState());
        return states;
    }
    std::vector<std::string> buttonNames(unsigned button)
    {
        std::vector<std::string> names;
        for (int k = 0; k < 4; ++k)
            names.push_back(page().button(button)->imageName(k).asUTF8());
        return names;
    }
    // Reads the tool's own menu, keyed by position, so a test sees whether a change made through
    // the editor has reached it.
    std::map<int, int> liveCommands(int menu)
    {
        std::map<int, int> out;
        mm->menuAt(menu)->commandsByPosition(out);
        return out;
    }

    std::unique_ptr<ZnRondelEditorController> editor;
};

TEST_F(PreferencesRondel, APressPicksTheButtonWhoseSpotIsNearest)
{
    EXPECT_EQ(page().currentButton(), 0u);
    EXPECT_EQ(buttonStates(), std::vector<int>({kPressed, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(editor->pressRondelPreview(at(96, 111)));
    EXPECT_EQ(page().currentButton(), 1u);
    // The press need not hit the centre: 5.6, 140.7 is half a pixel from button 5's spot at 6,
    // 141.
    EXPECT_TRUE(editor->pressRondelPreview(at(5.6f, 140.7f)));
    EXPECT_EQ(page().currentButton(), 5u);
    // The nearest spot centre, button 5's, is about 141 pixels from 0, 0, while the largest radius
    // is 35. The press is refused and the selection stays.
    EXPECT_FALSE(editor->pressRondelPreview(at(0, 0)));
    EXPECT_EQ(page().currentButton(), 5u);
    // The buttons sit at their spots in the picture.
    EXPECT_EQ(page().button(1)->positionX(), 96);
    EXPECT_EQ(page().button(1)->positionY(), 111);
}

TEST_F(PreferencesRondel, SelectingAButtonShowsItsMenuWithTheFirstItemHighlighted)
{
    page().selectButton(3);
    EXPECT_EQ(buttonStates(), std::vector<int>({0, 0, 0, kPressed, 0, 0}));
    kyMarkMenu* menu = editor->currentMarkMenu();
    // The editor hands out the tool's own menu object, not a copy, so highlights set through the
    // preview are set on that menu.
    ASSERT_EQ(menu, mm->menuAt(3)->markMenu());
    ASSERT_GT(menu->itemCount(), 1);
    EXPECT_EQ(menu->currentItem(), menu->itemAt(0));
    EXPECT_EQ(menu->itemAt(0)->getState(), kyMarkItem::Highlighted);
    // One rectangle per item around its centre; a press there picks it.
    ASSERT_EQ(page().itemRegion().items.size(), size_t(menu->itemCount()));
    // The centre is asked of the item, so the test does not depend on how the menu lays out its
    // items.
    float x = 0, y = 0;
    menu->itemAt(1)->centrePoint(x, y);
    EXPECT_TRUE(editor->pressMarkingMenuPreview(at(x, y)));
    EXPECT_EQ(menu->currentItem(), menu->itemAt(1));
    EXPECT_EQ(menu->itemAt(0)->getState(), kyMarkItem::Normal);
    // A miss leaves every item normal and the current one as it was.
    EXPECT_TRUE(editor->pressMarkingMenuPreview(at(0, 0)));
    // The press returned true although it hit nothing, unlike a miss on the Rondel preview. Only
    // the highlight goes, so the current item can be one that is not highlighted.
    EXPECT_EQ(menu->currentItem(), menu->itemAt(1));
    EXPECT_EQ(menu->itemAt(1)->getState(), kyMarkItem::Normal);
}

TEST_F(PreferencesRondel, AButtonTakesAnotherPictureButMM5KeepsItsOwn)
{
    const std::vector<std::string> mm5 = buttonNames(5);
    page().selectButton(5);
    EXPECT_FALSE(editor->assignImageToCurrentButton(2));
    EXPECT_EQ(buttonNames(5), mm5);

    page().selectButton(1);
    ASSERT_TRUE(editor->assignImageToCurrentButton(2));
    // Picture 2 brings three files for four names: the plain one fills the first two, then come
    // the over and pressed ones.
    EXPECT_EQ(buttonNames(1), std::vector<std::string>(
                                  {"ColoursMM.png", "ColoursMM.png", "ColoursMM_over.png", "ColoursMM_pressed.png"}));
    // Button 1 is the current one, so its replacement has to come up pressed and at the same spot.
    EXPECT_EQ(page().button(1)->getState(), kPressed);
    EXPECT_EQ(page().button(1)->positionX(), 96);
    EXPECT_EQ(page().button(1)->positionY(), 111);
    EXPECT_EQ(page().rondelImage()->overlayAt(1), page().button(1)) << "in the old one's place";
    EXPECT_NE(page().button(1)->currentImage().get(), nullptr);
    // Applying writes the six buttons' names and leaves MM6 alone.
    const std::vector<std::string> mm6 = imageNames(6);
    // The names a to d act as markers: if applying went past the sixth button, it would overwrite
    // them and the check on menu 6 below would fail.
    definitionFor(rondelMenuName(6))->setOverlayImages(IString(u"a"), IString(u"b"), IString(u"c"), IString(u"d"));
    editor->applyButtonImages();
    EXPECT_EQ(imageNames(1), buttonNames(1));
    EXPECT_EQ(imageNames(5), mm5);
    EXPECT_EQ(imageNames(6), std::vector<std::string>({"a", "b", "c", "d"}));
    EXPECT_EQ(editor->markingMenuImage(2), page().menuImage(2));
    // Picture indexes run from 0 to 9; 10 is one past the end and gives null.
    EXPECT_NE(editor->markingMenuImage(9), nullptr);
    EXPECT_EQ(editor->markingMenuImage(10), nullptr);
}

TEST_F(PreferencesRondel, ACommandGoesOnTheCurrentItemOfTheLiveMenu)
{
    page().selectButton(2);
    kyMarkMenu* menu = editor->currentMarkMenu();
    const int position = mm->menuAt(2)->selectedPosition();
    editor->assignCommandToCurrentItem(541);
    // Looking up a position that is missing from the map would yield 0, so this also fails if the
    // command landed on another position.
    EXPECT_EQ(liveCommands(2)[position], 541);
    EXPECT_EQ(menu->currentItem()->getValue(), 541);
}

TEST_F(PreferencesRondel, ResetBringsBackTheDefaultPicturesAndCommands)
{
    std::vector<std::vector<std::string>> defaults;
    for (int i = 0; i < 7; ++i)
        defaults.push_back(imageNames(i));
    const std::map<int, int> commands = liveCommands(0);
    page().selectButton(0);
    editor->assignImageToCurrentButton(7);
    editor->applyButtonImages();
    editor->assignCommandToCurrentItem(541);
    definitionFor(rondelMenuName(6))->setOverlayImages(IString(u"a"), IString(u"b"), IString(u"c"), IString(u"d"));
    // Makes sure something did change; otherwise the comparisons after the reset would prove
    // nothing.
    ASSERT_NE(imageNames(0), defaults[0]);

    // The reset has three kinds of change to undo: the applied names of menu 0, the command on its
    // live menu, and the names of menu 6, which the page itself does not apply.
    editor->resetToFactoryDefaults();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(imageNames(i), defaults[size_t(i)]) << i;
    EXPECT_EQ(liveCommands(0), commands);
    EXPECT_EQ(buttonNames(0), defaults[0]);
    EXPECT_TRUE(page().rondelImage()->isDirty());
    EXPECT_EQ(page().buttonRegion().items.size(), 6u);
}

TEST_F(PreferencesRondel, ThePictureIsRebuiltOnlyWhenTheScaleChanges)
{
    ilImage* first = editor->rondelImage(1.0f);
    ASSERT_NE(first, nullptr);
    // The compositor's address tells whether a rebuild took place: asking again at the same scale
    // must keep the same object.
    ZnRondelCompositor* built = page().rondelImage();
    editor->rondelImage(1.0f);
    EXPECT_EQ(page().rondelImage(), built);
    editor->rondelImage(2.0f);
    // At scale 2 the button at 96, 111 is placed at 2 x 96 = 192 and 2 x 111 = 222.
    EXPECT_EQ(page().button(1)->positionX(), 192);
    EXPECT_EQ(page().button(1)->positionY(), 222);
    // The spots stay in layout pixels.
    EXPECT_TRUE(editor->pressRondelPreview(at(96, 111)));
    editor->rondelImage(1.0f);
    EXPECT_EQ(page().button(1)->positionX(), 96);
    EXPECT_EQ(page().currentButton(), 1u) << "the selection outlives a rebuild";
    EXPECT_EQ(buttonStates(), std::vector<int>({0, kPressed, 0, 0, 0, 0}));
}

TEST_F(PreferencesRondel, TheCommandListPutsIndentedCommandsUnderTheirHeaders)
{
    // The entry is added before the list is asked for, so that the list has a command from outside
    // the built-in ones to place.
    setCatalogueEntry(ZnMMCatalogueDescription{10001, IString(u"My Brush"), IString(), IString()});
    const ZnRondelCommandMap& list = editor->commandList();
    // A fatal check, because the at() calls below throw when an id is missing.
    ASSERT_TRUE(list.count(683) && list.count(541) && list.count(691) && list.count(10001));
    EXPECT_EQ(list.at(683).row, 0);
    EXPECT_EQ(list.at(541).row, 1);
    EXPECT_EQ(list.at(10001).row, list.at(691).row + 1);
    for (int id : {575, 586, 524, 531, 613, 639, 654, 622})
        EXPECT_EQ(list.count(id), 0u) << id;
    int headers = 0;
    std::map<int, int> rows;
    for (const auto& [id, entry] : list) {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix of five blanks.
        const bool indented = std::string(entry.label.asUTF8()).rfind("     ", 0) == 0;
        // The ids 683 to 691 are the nine headers counted below; the entries outside that range
        // must be indented.
        const bool header = id >= 683 && id <= 691;
        headers += header;
        EXPECT_EQ(indented, !header) << id;
        rows[entry.row] += 1;
    }
    EXPECT_EQ(headers, 9);
    // Two entries sharing a row would raise its count to 2, so this proves that the row numbers
    // are unique.
    for (const auto& [row, count] : rows)
        EXPECT_EQ(count, 1) << "row " << row;
    // The catalogue is not a member of the fixture, so the entry is taken out by hand to keep it
    // from later tests.
    removeCatalogueEntry(10001);
}

}  // namespace
