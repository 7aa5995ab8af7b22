// The custom colour palette: how many slots a screen has, where they sit and
// what hits them, storing and inserting colours with their preferences, the
// colour-palette reset, the slot pictures, and the palette window's clicks
// and colour drags.
#include "colour/editor/color_palette.h"
#include "colour/editor/color_palette_window.h"

#include "colour/editor/tests/colour_editor_support.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/preferences/user_preference.h"
#include "services/preferences/user_preference_io.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace w32;
using kyString::IString;

namespace {

// Checks the palette on two levels: first the bare object, driven by image coordinates and slot
// numbers, then the same object inside a live window driven by pen events. Colours travel as
// packed 32-bit words: a test sets the current colour, stores or inserts it at a slot, and
// compares both the slot and the preference named after it. Those preferences sit in a registry
// shared by the process, which is how the reset and the file test reach them from outside the
// palette. The layout built here, 648 points high with 72 slots in rows of four, underlies the
// coordinates used below.
const ZnCustomPaletteLayout kScreen1080 = customPaletteLayoutFor(1080);

// The pictures come from the resources, which must exist before a palette.
const ZnCustomPaletteLayout& withResources(const ZnCustomPaletteLayout& layout)
{
    useProgramResources();
    return layout;
}

// Packs an opaque colour with red in bits 16 to 23 and blue lowest, so word(10, 20, 30) is
// 0xFF0A141E. Components are not masked: a value above 255 would spill into its neighbour.
uint32_t word(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Slots count from 0 and names from 1, so slot 0 is "Custom 01" and slot 71 "Custom 72". The
// lookup is dereferenced unchecked, so the preference must already be registered. The result is a
// reference, which lets a test overwrite the stored value.
kyColorRGBA& preference(int slot)
{
    IString name;
    name.format(u"Custom %02d", slot + 1);
    return *kyUserPreferenceColor::valueFor(name);
}

// The preference takes its red from the word's lowest byte, the reverse of word(): the empty
// colour, red 216 in its word, is held as (213, 213, 216). Packing swaps it back, so the result
// compares directly with a slot's colour.
uint32_t preferenceWord(int slot)
{
    uint32_t packed = 0;
    preference(slot).toPackedRGBA(&packed);
    return packed;
}

// The centre of a slot's part (0 left, 1 centre, 2 right) in image points.
void partOf(const kyColorPalette& palette, int slot, int part, int& x, int& y)
{
    const kyColorPaletteSlot& s = palette.slot(slot);
    // The offsets avoid the borders at the slot's edge and between its parts. Slot 5 starts at
    // (36, 575), so its right part gives (67, 593).
    x = s.x() + (part == 0 ? 4 : part == 1 ? 18 : 31);
    y = s.y() + 18;
}

// Works on a palette without a window. Several tests rely on the slots they do not fill being
// empty at the start.
class Palette : public ::testing::Test {
protected:
    void SetUp() override
    {
        useProgramResources();
        palette.rebuildImage();
    }
    // Slots from `first` filled with distinct colours.
    void fill(int first, int last)
    {
        // Both ends are included. Red encodes the slot a colour started in, so after a shift it
        // tells where the colour came from: slot 5 gets red 15, slot 71 red 81.
        for (int i = first; i <= last; ++i) {
            palette.setCurrentColor(word(10 + i, 20, 30));
            palette.storeCurrentColor(i);
        }
    }
    // The results used here are 2 for an insertion after the slot, 0 for a replacement and -1 for
    // a point on no slot.
    int dropKind(int slot, int part)
    {
        int x = 0, y = 0;
        partOf(palette, slot, part, x, y);
        return palette.dropKindAt(x, y);
    }

    // Members are constructed before SetUp runs, so loading the resources there would be too late;
    // the initializer does it while passing the layout on.
    kyColorPalette palette{withResources(kScreen1080)};
};

TEST(PaletteLayout, RowsOfFourForEach36PixelsAbove400)
{
    struct Case {
        int screen, height, slots;
    };
    // 1080 leaves 680 pixels above 400, which hold 18 whole rows: 18 * 36 = 648 and 18 * 4 = 72.
    // 436 is the smallest height with a row, and heights below 400 must give zero, not negative
    // counts.
    for (const Case& c :
         {Case{1080, 648, 72}, Case{436, 36, 4}, Case{435, 0, 0}, Case{400, 0, 0}, Case{300, 0, 0}, Case{-50, 0, 0}}) {
        const ZnCustomPaletteLayout layout = customPaletteLayoutFor(c.screen);
        EXPECT_EQ(layout.height, c.height) << c.screen;
        EXPECT_EQ(layout.slotCount, c.slots) << c.screen;
    }
}

TEST(PaletteLayout, ANegativeCountMakesNoSlotsAndRegistersNoPreferences)
{
    useProgramResources();
    kyColorPalette none(ZnCustomPaletteLayout{-36, -4});
    EXPECT_EQ(none.slotCount(), 0);
    EXPECT_EQ(kyUserPreference::registry().find(IString(u"Custom 01")), nullptr);
}

TEST_F(Palette, SlotsStandInRowsFromTheTopAndOnlyTheirInsidesHit)
{
    ASSERT_EQ(palette.slotCount(), 72);
    EXPECT_EQ(palette.slot(0).x(), 0);
    // y grows upwards while slots are numbered from the top row down, so slot 0 has the highest y,
    // 611.
    EXPECT_EQ(palette.slot(0).y(), 648 - 37);
    EXPECT_EQ(palette.slot(5).x(), 36);
    EXPECT_EQ(palette.slot(5).y(), 648 - 36 - 37);
    // Slot 71 is in row 17, so its y is 648 - 612 - 37 = -1, one point below the image's bottom
    // edge.
    EXPECT_EQ(palette.slot(71).y(), 648 - 17 * 36 - 37);
    EXPECT_EQ(palette.slotIndexAt(36 + 18, 575 + 18), 5);
    // The borders between slots and between a slot's parts belong to none.
    EXPECT_EQ(palette.slotIndexAt(36, 575 + 18), -1);
    EXPECT_EQ(palette.slotIndexAt(9, 611 + 18), -1);
    EXPECT_EQ(palette.slotIndexAt(18, 611), -1);
    // Four columns of 36 end at x 144, so 200 lies to the right of every slot.
    EXPECT_EQ(palette.slotAt(200, 10), nullptr);
}

TEST_F(Palette, ADropOnTheRightPartInsertsOnlyBetweenFilledNeighbours)
{
    fill(0, 1);
    EXPECT_EQ(dropKind(0, 2), 2) << "slot 0 and slot 1 are filled";
    EXPECT_EQ(dropKind(1, 2), 0) << "slot 2 is empty: a replacement";
    EXPECT_EQ(dropKind(0, 1), 0);
    EXPECT_EQ(dropKind(0, 0), 0);
    // Slot 71 and the one before it are both filled, so only the missing successor can turn the
    // insertion into a replacement.
    fill(70, 71);
    EXPECT_EQ(dropKind(71, 2), 0) << "nothing after the last slot";
    EXPECT_EQ(palette.dropKindAt(150, 10), -1);
}

TEST_F(Palette, InsertingMovesTheLaterColoursIntoTheFirstEmptySlot)
{
    // Slots 0 to 4 are empty too, but lie before the insertion point; the shift has to stop at
    // slot 10, the first empty one after it.
    fill(5, 9);
    const uint32_t inserted = word(200, 100, 50);
    palette.setCurrentColor(inserted);
    palette.insertCurrentColor(5);
    EXPECT_EQ(palette.slot(5).color(), word(15, 20, 30)) << "slot 5 keeps its colour";
    EXPECT_EQ(palette.slot(6).color(), inserted);
    // Slot 7 must now hold what slot 6 had, red 10 + 7 - 1 = 16, and so on up to slot 10, which
    // takes slot 9's colour.
    for (int i = 7; i <= 10; ++i) {
        EXPECT_EQ(palette.slot(i).color(), word(10 + i - 1, 20, 30)) << i;
        EXPECT_EQ(preferenceWord(i), palette.slot(i).color()) << "the preference follows " << i;
    }
    EXPECT_TRUE(palette.isEmpty(11));
    EXPECT_EQ(preferenceWord(6), inserted);
}

TEST_F(Palette, InsertingWithNoEmptySlotLosesTheLastColour)
{
    fill(0, 71);
    palette.setCurrentColor(word(1, 2, 3));
    palette.insertCurrentColor(0);
    EXPECT_EQ(palette.slot(0).color(), word(10, 20, 30));
    EXPECT_EQ(palette.slot(1).color(), word(1, 2, 3));
    EXPECT_EQ(palette.slot(71).color(), word(10 + 70, 20, 30)) << "the old last colour is gone";
    // Out of range: nothing.
    palette.insertCurrentColor(71);
    palette.storeCurrentColor(72);
    palette.storeCurrentColor(-1);
    EXPECT_EQ(palette.slot(71).color(), word(80, 20, 30));
}

TEST_F(Palette, TheColourPaletteResetEmptiesEverySlotAndPreference)
{
    fill(0, 3);
    // The notification is static and names no palette, so the object has to react through its own
    // handler and tell the kinds apart by number: 1 must leave it alone, 2 must empty it.
    kyPreferenceResetEventHandler::notifyAll(1);
    EXPECT_FALSE(palette.isEmpty(0)) << "a brush reset leaves the palette";
    kyPreferenceResetEventHandler::notifyAll(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(palette.isEmpty(i)) << i;
        EXPECT_EQ(preferenceWord(i), palette.emptyColor()) << i;
    }
    // The empty colour's word read byte by byte: (213, 213, 216) / 255.
    EXPECT_EQ(preference(0), kyColorRGBA(213 / 255.0f, 213 / 255.0f, 216 / 255.0f, 1.0f));
}

TEST_F(Palette, ASlotColourComesBackFromThePreferencesFileAsTheSameWord)
{
    const uint32_t stored = word(201, 7, 99);
    palette.setCurrentColor(stored);
    palette.storeCurrentColor(0);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/colour_editor_XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated buffer
    // instead of the string's constant text.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    kyUserPreferenceIO io;
    io.setDirectory(kyOS::Filename(IString(name.data(), kyString::UTF8Encoding)));
    ASSERT_TRUE(io.write(kyUserPreference::registry()));
    std::ifstream file(std::string(name.data()) + "/userPreferences.xml");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("name=\"Custom 01\""), std::string::npos);

    // The next start: the value back at its default, then read.
    preference(0) = kyColorRGBA(0, 0, 0, 1);
    // Black was written over the preference just before, so the stored colour can only return
    // through the file.
    ASSERT_TRUE(io.read(kyUserPreference::registry()));
    // The first palette still holds the colour in its slot, so the check needs a second one, which
    // takes its colours from the preferences when constructed.
    kyColorPalette restarted(kScreen1080);
    EXPECT_EQ(restarted.slot(0).color(), stored);
}

TEST_F(Palette, SlotPicturesShowTheColourTheShapeAndTheBackground)
{
    fill(0, 0);
    kyColorPaletteSlot& filled = const_cast<kyColorPaletteSlot&>(palette.slot(0));
    kyColorPaletteSlot& empty = const_cast<kyColorPaletteSlot&>(palette.slot(1));
    // Indexes 32-bit pixels with a fixed row length of 36, which is why the picture's width is
    // asserted before the first read.
    auto pixel = [](ilImage* image, int x, int y) {
        return static_cast<const uint32_t*>(static_cast<ilMBMemoryImg*>(image)->getBuffer())[y * 36 + x];
    };
    ilImage* normal = filled.compose(0);
    ASSERT_EQ(normal->getWidth(), 36);
    EXPECT_EQ(pixel(normal, 0, 0), word(10, 20, 30)) << "a filled slot shows its colour over the whole square";
    EXPECT_EQ(pixel(normal, 18, 18), word(10, 20, 30));
    // The centre lies inside the slot's mask and the corner outside it, so these two pixels tell
    // the colour from the highlight around it.
    ilImage* highlighted = filled.compose(1);
    EXPECT_EQ(pixel(highlighted, 18, 18), word(10, 20, 30));
    EXPECT_EQ(pixel(highlighted, 0, 0), word(243, 180, 84)) << "the highlight outside the mask";
    ilImage* hollow = empty.compose(0);
    EXPECT_EQ(pixel(hollow, 18, 18), emptyPaletteWord()) << "the empty colour inside the mask";
    EXPECT_EQ(pixel(hollow, 0, 0), word(131, 144, 156)) << "the column picture outside it";
}

// The window

class PaletteWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = ZnWinColorPaletteDibWindow::create(10, 10, host.window, kScreen1080);
        ASSERT_TRUE(window);
        window->setVisibleHeight(180);
        MoveWindow(window->handle(), 10, 10, 144, 180, TRUE);
        // Drops whatever the host was told during creation and resizing, so a test sees only the
        // codes it causes.
        host.codes.clear();
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed, so the window may be null
        // here.
        if (window && window->handle())
            DestroyWindow(window->handle());
    }
    // A window point (y up from its bottom edge) inside a slot's part.
    ZnPenEvent over(int slot, int part)
    {
        int x = 0, y = 0;
        partOf(window->palette(), slot, part, x, y);
        // The window shows the top 180 of the image's 648 points, so image y 468 is window y 0.
        // Slot 2's centre at y 629 becomes 161.
        return ZnPenEvent(float(x), float(y - 648 + 180), 1.0f, 0, ZnPenEvent::kMouse, 1.0f);
    }

    // Declared before the window so that it is destroyed after it: the window's parent outlives
    // the window object.
    ControlHost host{144, 648, false};
    std::unique_ptr<ZnWinColorPaletteDibWindow> window;
};

TEST_F(PaletteWindow, AClickedSlotsColourBecomesTheOneToMakeCurrent)
{
    kyColorPalette& palette = window->palette();
    palette.setCurrentColor(word(255, 0, 0));
    palette.storeCurrentColor(2);
    // Clears the current colour, so the red expected after the press must come from slot 2.
    palette.setCurrentColor(0);
    window->onPenDown(over(2, 1));
    EXPECT_EQ(host.codes, std::vector<int>{ZnWinColorPaletteDibWindow::kSlotClicked});
    EXPECT_EQ(window->currentColor(), kyColorRGBA(1, 0, 0, 1));
    window->onPenDown(over(3, 1));
    EXPECT_EQ(window->currentColor(), kyColorRGBA(216 / 255.0f, 213 / 255.0f, 213 / 255.0f, 1.0f))
        << "an empty slot gives the empty colour";
    host.codes.clear();
    // x 36 is the border between the first two columns.
    window->onPenDown(ZnPenEvent(36, 100, 1, 0, ZnPenEvent::kMouse, 1));
    EXPECT_TRUE(host.codes.empty()) << "between slots nothing happens";
    // The window shows the image's top rows: slot 2 at the window's top.
    window->refresh();
    EXPECT_EQ(host.shownAt(72 + 18, 1 + 18), 0xFF0000u);
}

TEST_F(PaletteWindow, ADraggedColourHighlightsStoresOrInsertsAndEndsTheDrag)
{
    kyColorPalette& palette = window->palette();
    window->setCurrentColor(kyColorRGBA(0, 0, 1, 1));
    window->beginColorDrag();
    ASSERT_TRUE(window->isDragging());
    EXPECT_TRUE(window->plainDragCursor());
    EXPECT_TRUE(window->insertDragCursor());
    window->colorDragMoved(over(4, 1));
    EXPECT_EQ(palette.highlightedSlot(), 4);
    window->colorDragReleased(over(4, 1));
    EXPECT_FALSE(window->isDragging());
    EXPECT_EQ(palette.slot(4).color(), word(0, 0, 255));
    EXPECT_EQ(palette.highlightedSlot(), 4) << "until the pen leaves the window";

    // Onto the right part of 4 with 5 filled: inserted after 4.
    palette.setCurrentColor(word(9, 9, 9));
    // With 4 and 5 both filled, the right part of 4 means insertion; with 5 empty the same drop
    // would replace slot 4.
    palette.storeCurrentColor(5);
    window->setCurrentColor(kyColorRGBA(0, 1, 0, 1));
    window->beginColorDrag();
    window->colorDragMoved(over(4, 2));
    EXPECT_EQ(palette.highlightedSlot(), -1) << "nothing highlighted over an insertion";
    window->colorDragReleased(over(4, 2));
    // The new colour takes slot 5 and the old one moves to slot 6, the first empty slot.
    EXPECT_EQ(palette.slot(5).color(), word(0, 255, 0));
    EXPECT_EQ(palette.slot(6).color(), word(9, 9, 9));
}

TEST_F(PaletteWindow, ADragReleasedElsewhereOrCancelledStoresNothingAndEnds)
{
    kyColorPalette& palette = window->palette();
    window->setCurrentColor(kyColorRGBA(1, 1, 0, 1));
    window->beginColorDrag();
    // This point is far outside the 144 by 180 window, so the release meets no slot but must still
    // end the drag.
    window->colorDragReleased(ZnPenEvent(500, -300, 1, 0, ZnPenEvent::kMouse, 1));
    EXPECT_FALSE(window->isDragging());
    EXPECT_FALSE(window->plainDragCursor());
    window->beginColorDrag();
    window->colorDragCancelled();
    EXPECT_FALSE(window->isDragging());
    for (int i = 0; i < palette.slotCount(); ++i)
        ASSERT_TRUE(palette.isEmpty(i)) << i;
    // Without a drag, moves and releases do nothing.
    window->onPenUp(over(0, 1));
    EXPECT_TRUE(palette.isEmpty(0));
}

}  // namespace
