// Menus of eight commands: positions, records kept apart from the
// catalogue, updates in place, and one whole stroke over a menu of eight
// built-in items on the headless screen.
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/tests/menu_test_support.h"
#include "marking_menus/menus/tests/popup_script.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "platform/gdiplus/graphics.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using kyString::IString;

// Builds menus from eight command ids, checks the record a menu keeps for a position and the item
// its widget shows there, and ends with one scripted stroke. Positions run counterclockwise from 0
// on the right, so 4 is up, 8 left and 12 down; the constructor takes its ids for positions 6, 4,
// 2, 8, 0, 10, 12 and 14, in that order. Every ZnMarkingMenu here is built after a SizedImages,
// which starts GDI+ and supplies the pictures, and so is destroyed before it.
TEST(MarkingMenu, ArgumentsGoToTheirDirections)
{
    SizedImages images;
    ZnMarkingMenu menu(nullptr, 532, 533, 534, 535, 536, 537, 538, 539);
    std::map<int, int> commands;
    menu.commandsByPosition(commands);
    EXPECT_EQ(commands,
              (std::map<int, int>{{0, 536}, {2, 534}, {4, 533}, {6, 532}, {8, 535}, {10, 537}, {12, 538}, {14, 539}}));
    // The widget gets its items in the walking order, which settles ties.
    const int order[] = {4, 2, 0, 14, 12, 10, 8, 6};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(menu.markMenu()->itemAt(i)->placement.position, order[i]);
    EXPECT_EQ(menu.markMenu()->valueAtPosition(12), 538);
    EXPECT_FALSE(menu.markMenu()->keepOnScreen);
    EXPECT_EQ(menu.itemRecord(4)->label, IString(u"Redo (Ctrl+Y)"));
    auto* up = static_cast<kyMarkImageItem*>(menu.markMenu()->itemAtPosition(4));
    EXPECT_EQ(up->imageName, IString(u"redo.png"));
    EXPECT_EQ(up->disabledImageName, IString(u"redo_disabled.png"));
    EXPECT_EQ(up->tooltip, IString(u"Redo (Ctrl+Y)"));
}

TEST(MarkingMenu, UnknownAndZeroIdsLeaveTheirPositionsEmpty)
{
    SizedImages images;
    // Even with Pencil in the catalogue, an unknown id shows nothing.
    setCatalogueEntry({514, IString(u"Pencil"), IString(u"pencil_MM.png"), IString(u"pencil_MM_over.png")});
    ZnMarkingMenu menu(nullptr, 0, 4242, 0, 0, 532, 0, 0, 0);
    EXPECT_EQ(menu.markMenu()->itemCount(), 1);
    EXPECT_EQ(menu.itemRecord(4), nullptr);
    std::map<int, int> commands;
    menu.commandsByPosition(commands);
    // The map gets an entry for all eight positions, with 0 for an empty one, so 4242 at position
    // 4 reads back as 0 and not as the id that was passed.
    EXPECT_EQ(commands.size(), 8u);
    EXPECT_EQ(commands[4], 0);
    EXPECT_EQ(commands[0], 532);
}

TEST(MarkingMenu, EmptyMenuChoosesNothing)
{
    kyOS::ScopedManualClock clock;
    SizedImages images;
    PopupScript script(clock.clock());
    ZnMarkingMenu menu(nullptr, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(menu.markMenu()->itemCount(), 0);
    // These steps are only queued here; they run inside popup below. The pointer goes 60 pixels
    // right and rests, which would choose an item at position 0 if there were one.
    script.mouseTo(460, 300).wait(100).release(460, 300);
    EXPECT_EQ(menu.markMenu()->popup(400, 300, true), -1);
}

TEST(MarkingMenu, NewCommandUpdatesTheItemInPlace)
{
    SizedImages images;
    ZnMarkingMenu menu(nullptr, 0, 532, 0, 0, 0, 0, 0, 0);
    kyMarkItem* item = menu.markMenu()->itemAtPosition(4);
    // Disabled before the command changes, to see that setItemCommand replaces the value, tooltip
    // and image names but leaves the state alone.
    menu.setItemEnabled(4, false);
    menu.setItemCommand(4, 541);
    EXPECT_EQ(menu.markMenu()->itemAtPosition(4), item);
    EXPECT_EQ(menu.markMenu()->itemCount(), 1);
    EXPECT_EQ(item->value, 541);
    EXPECT_EQ(item->tooltip, IString(u"New (Ctrl+N)"));
    EXPECT_EQ(static_cast<kyMarkImageItem*>(item)->imageName, IString(u"new.png"));
    EXPECT_EQ(static_cast<kyMarkImageItem*>(item)->disabledImageName, IString());
    EXPECT_EQ(item->state, kyMarkItem::Disabled);
    menu.setItemCommand(4, 0);
    EXPECT_EQ(item->value, 541) << "id 0 changes nothing";

    menu.setItemEnabled(6, false);
    menu.setItemVisible(6, false);
    EXPECT_EQ(menu.markMenu()->itemCount(), 1) << "an empty position stays empty";
    menu.setItemVisible(4, false);
    EXPECT_FALSE(item->visible);
}

TEST(MarkingMenu, SelectedPositionFollowsTheCurrentItem)
{
    SizedImages images;
    ZnMarkingMenu partial(nullptr, 0, 532, 0, 0, 533, 0, 0, 0);
    // Nothing is current yet. In the walking order 4, 2, 0, 14 and so on, position 4 holds an item
    // and position 2 holds none; that null equals the null current item, so 2 comes back.
    EXPECT_EQ(partial.selectedPosition(), 2) << "the first empty position matches no current item";
    // Indexes count only the items present: the widget got position 4 and then position 0, so
    // index 1 is position 0.
    partial.markMenu()->selectIndex(1);
    EXPECT_EQ(partial.selectedPosition(), 0);

    ZnMarkingMenu full(nullptr, 532, 533, 534, 535, 536, 537, 538, 539);
    // With no empty position nothing matches the missing current item, and 4 comes back all the
    // same. The result alone does not tell that an item is current.
    EXPECT_EQ(full.selectedPosition(), 4);
    full.markMenu()->selectIndex(7);
    EXPECT_EQ(full.selectedPosition(), 6);
}

TEST(MarkingMenu, ClearingForgetsTheRecordButKeepsTheItem)
{
    SizedImages images;
    ZnMarkingMenu menu(nullptr, 0, 532, 0, 0, 0, 0, 0, 0);
    // Only the record goes. The widget still holds its item, so from here on itemCount says 1
    // while the command map says 0.
    menu.clearItem(4);
    EXPECT_EQ(menu.itemRecord(4), nullptr);
    EXPECT_EQ(menu.markMenu()->itemCount(), 1);
    std::map<int, int> commands;
    menu.commandsByPosition(commands);
    EXPECT_EQ(commands[4], 0);
}

TEST(MarkingMenu, CopyTakesRecordsAndOwner)
{
    SizedImages images;
    // An address to compare and nothing more; no object lives there, so nothing may be called
    // through it.
    auto* owner = reinterpret_cast<kyPreferenceResetEventHandler*>(std::uintptr_t(0x1000));
    ZnMarkingMenu source(owner, 0, 532, 0, 0, 533, 0, 0, 0);
    ZnMarkingMenu target(nullptr, 534, 535, 0, 0, 0, 0, 0, 0);
    // Positions that are empty in the source are copied too: target starts with 534 at position 6
    // and 535 at 4, and ends with 0 at 6 and 532 at 4.
    target.copyFrom(source);
    std::map<int, int> commands;
    target.commandsByPosition(commands);
    EXPECT_EQ(commands[4], 532);
    EXPECT_EQ(commands[0], 533);
    EXPECT_EQ(commands[6], 0);
    EXPECT_EQ(target.getOwner(), owner);
    EXPECT_NE(target.itemRecord(4), source.itemRecord(4)) << "each menu keeps its own copy";
}

TEST(MarkingMenu, RecordOutlivesTheCatalogueEntry)
{
    SizedImages images;
    setCatalogueEntry({10005, IString(u"My very own custom brush"), IString(u"mine.png"), IString(u"mine_over.png")});
    ZnMarkingMenu menu(nullptr, 0, 10005, 0, 0, 0, 0, 0, 0);
    // The entry is removed and another added before the record is read, so a menu that held a
    // pointer into the catalogue could not count on finding this label.
    removeCatalogueEntry(10005);
    setCatalogueEntry({10006, IString(u"Something else entirely"), IString(u"x.png"), IString(u"x_over.png")});
    ASSERT_NE(menu.itemRecord(4), nullptr);
    EXPECT_EQ(menu.itemRecord(4)->label, IString(u"My very own custom brush"));
    EXPECT_EQ(menu.markMenu()->itemAtPosition(4)->tooltip, IString(u"My very own custom brush"));
}

TEST(MarkingMenu, RadiiReachTheWidget)
{
    kyMarkingMenu menu(nullptr);
    menu.setRingRadius(50);
    menu.setInnerRadius(30);
    EXPECT_EQ(menu.markMenu()->ringRadius, 50);
    EXPECT_EQ(menu.markMenu()->innerRadius, 30);
}

// Each image a flat colour of its own, from its name.
std::uint32_t colourOf(const IString& name)
{
    // The unsigned product wraps modulo 2^32, so a name gives the same colour on every run.
    // Setting the top byte to FF makes the colour opaque, and an opaque fill lands on the screen
    // unblended, which the exact comparison in the stroke test needs.
    std::uint32_t hash = 2166136261u;
    for (unsigned i = 0; i < name.length(); ++i)
        hash = (hash ^ name[i]) * 16777619u;
    return 0xFF000000u | (hash & 0x00FFFFFFu);
}

Gdiplus::Image* flatImage(const IString& name)
{
    auto* bitmap = new Gdiplus::Bitmap(32, 32);
    Gdiplus::Graphics graphics(bitmap);
    Gdiplus::SolidBrush brush{Gdiplus::Color(colourOf(name))};
    graphics.FillRectangle(&brush, 0, 0, 32, 32);
    return bitmap;
}

TEST(MarkingMenu, StrokeOverEightBuiltInItems)
{
    kyOS::ScopedManualClock clock;
    SizedImages images;
    // Has to follow SizedImages, whose constructor installs its own loader and would replace this
    // one; its destructor resets the loader for the next test.
    kyMarkMenu::setImageLoader(flatImage);
    PopupScript script(clock.clock());
    ZnMarkingMenu menu(nullptr, 532, 533, 534, 535, 536, 537, 538, 539);
    std::map<int, std::uint32_t> seen;
    script
        .mouseTo(403, 301)  // a press wobbles by a pixel or two
        .wait(150)
        .then([&] {
            const w32::PixelImage screen = w32test::screenImage();
            for (kyMarkItem* item : menu.markMenu()->items) {
                float x, y;
                item->centrePoint(x, y);
                // Item centres are relative to the menu's centre with y pointing up, while screen
                // rows count downward, hence the minus: an item at (0, 60) is read at (400, 240).
                const int sx = 400 + int(x), sy = 300 - int(y);
                seen[item->placement.position] = screen.pixels[size_t(sy * screen.width + sx)] | 0xFF000000u;
            }
        })
        .mouseTo(400 - 85, 300 - 85)  // 120 pixels up and to the left
        .release(400 - 85, 300 - 85);
    // The last move is 85 pixels left and 85 up, about 120 in all, toward position 6, which holds
    // the first argument, 532.
    EXPECT_EQ(menu.markMenu()->popup(400, 300, true), 532);
    // Stops the test if the reading step did not cover all the items; the loop below would pass on
    // an empty map.
    ASSERT_EQ(seen.size(), 8u);
    for (const auto& pair : seen) {
        const ZnMMItemInfo* record = menu.itemRecord(pair.first);
        // Screen words hold red in bits 16-23, as the images' ARGB words do.
        EXPECT_EQ(pair.second, colourOf(record->normalImage)) << pair.first;
    }
}

}  // namespace
