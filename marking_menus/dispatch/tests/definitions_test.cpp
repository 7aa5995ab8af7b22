// The Rondel's menu definitions: the factory defaults, the store, the
// menus built from it (a broken definition included), writing the menus
// back, resets, and the custom-brush items.
#include "marking_menus/dispatch/rondel_mm_io.h"
#include "marking_menus/dispatch/tests/dispatch_fixture.h"

#include "foundation/files/tests/file_test_support.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using kyString::IString;

namespace {

std::map<int, int> positions(ZnMarkingMenu* menu)
{
    std::map<int, int> out;
    menu->commandsByPosition(out);
    return out;
}

// Commands a ... h read off a menu's positions.
std::vector<int> menuOrder(ZnMarkingMenu* menu)
{
    // Commands a to h sit at positions 6, 4, 2, 8, 0, 10, 12 and 14. A position the menu does not
    // report reads as 0, because operator[] on the map inserts a zero, so an empty position
    // compares equal to a stored 0.
    std::map<int, int> p = positions(menu);
    return {p[6], p[4], p[2], p[8], p[0], p[10], p[12], p[14]};
}

// The definition store is shared by the whole process, so it is emptied before and after each
// test, and the menus file is redirected into a scratch directory. The environment variable has to
// be set before anything is loaded or saved, or the tests would work on the user's own file.
class Definitions : public ::testing::Test {
protected:
    Definitions()
    {
        rondelMMDataStore().deleteAll();
        ::setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
        // This folder is relative and ends up under the directory named by the variable above,
        // which is why file() looks for it inside scratch.
        setRondelMenusFolder(kyOS::Filename(IString(u"Quillmarch/6.0")));
    }
    ~Definitions() override { rondelMMDataStore().deleteAll(); }
    std::string file() const { return scratch / "Quillmarch/6.0/RondelMMDefinition.xml"; }

    // As a member it is constructed before the constructor's body runs, so its path is ready when
    // the environment variable is set.
    ScratchDir scratch;
};

TEST_F(Definitions, TheFactoryDefaults)
{
    ZnRondelMarkingMenuMgrPlenum manager;
    EXPECT_EQ(manager.menuName(0), IString(u"MM0"));
    EXPECT_EQ(manager.menuName(6), IString(u"MM6"));
    const char16_t* titles[] = {u"Tools | Views",      u"Brushes", u"Colors", u"Edit", u"Files", u"Interface Controls",
                                u"Interface Controls", u""};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(manager.menuTitle(i), IString(titles[i])) << i;
    // Index 7 is one past the last button, and menuImages must then leave its four arguments
    // alone. The distinct letters would show a string that was overwritten or swapped.
    IString n(u"n"), d(u"d"), r(u"r"), p(u"p");
    manager.menuImages(7, n, d, r, p);
    EXPECT_EQ(n + d + r + p, IString(u"ndrp"));
    manager.menuImages(6, n, d, r, p);
    EXPECT_EQ(n, IString(u"NubMMRight.png"));
    EXPECT_EQ(d, IString(u"NubMMRight.png"));
    EXPECT_EQ(r, IString(u"NubMMRight_over.png"));
    EXPECT_EQ(p, IString(u"NubMMRight_pressed.png"));
    // The ones do the same job for defaultCommands: asked for index 7, it must hand them back
    // unchanged.
    int c[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    manager.defaultCommands(7, c);
    EXPECT_EQ(std::vector<int>(c, c + 8), std::vector<int>(8, 1));
    manager.defaultCommands(4, c);
    EXPECT_EQ(std::vector<int>(c, c + 8), (std::vector<int>{542, 543, 541, 587, 585, 550, 544, 551}));
    // In the sandboxed defaults only the fourth and fifth commands differ: 587 and 585, which the
    // dispatch ignores in a sandboxed installation, give way to 552 and 554.
    ZnRondelMarkingMenuMgrPlenum sandboxed(true);
    sandboxed.defaultCommands(4, c);
    EXPECT_EQ(std::vector<int>(c, c + 8), (std::vector<int>{542, 543, 541, 552, 554, 550, 544, 551}));
    EXPECT_TRUE(manager.persistsDefinitions());
}

TEST_F(Definitions, AFirstStartStoresTheSevenDefaultsAndWritesTheFileAtOnce)
{
    ASSERT_FALSE(pathPresent(file()));
    // Constructing the fixture's ZnMM is what fills the store and writes the file; the test itself
    // calls no save.
    DispatchFixture f;
    EXPECT_EQ(rondelMMDataStore().size(), 7u);
    ASSERT_TRUE(pathPresent(file()));
    const std::string text = readText(file());
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(text.find("<MM name=\"MM" + std::to_string(i) + "\">"), std::string::npos) << i;
    const ZnMMDefinition* mm0 = definitionFor(u"MM0");
    EXPECT_EQ(mm0->name, IString(u"MM0"));
    EXPECT_EQ(mm0->tooltip, IString(u"Tools | Views"));
    EXPECT_EQ(mm0->overlayImages,
              (std::vector<IString>{u"ToolsMM.png", u"ToolsMM.png", u"ToolsMM_over.png", u"ToolsMM_pressed.png"}));
    EXPECT_EQ(mm0->commands, (std::vector<int>{500, 502, 501, 607, 604, 606, 504, 605}));
    EXPECT_EQ(menuOrder(f.mm->menuAt(0)), mm0->commands);
    // The right-hand corner button's empty positions c, e and h stay empty.
    EXPECT_EQ(menuOrder(f.mm->menuAt(6)), (std::vector<int>{579, 575, 0, 583, 0, 581, 577, 0}));
    // An empty position has no item at all rather than an item with command 0, so code that walks
    // the positions must expect null.
    for (int position : {2, 0, 14})
        EXPECT_EQ(f.mm->menuAt(6)->markMenu()->itemAtPosition(position), nullptr) << position;
}

TEST_F(Definitions, AStoredDefinitionIsNotReplaced)
{
    ZnMMDefinition mine;
    mine.setCommands(1, 2, 3, 4, 5, 6, 7, 8);
    ZnMMDefinition* stored = storeDefinition(u"MM2", mine);
    ZnMMDefinition other;
    other.setTooltip(u"other");
    // The first definition stored under a name wins: the call returns the existing pointer and
    // ignores the new contents, so the commands and the tooltip both stay.
    EXPECT_EQ(storeDefinition(u"MM2", other), stored);
    EXPECT_EQ(stored->commands, mine.commands);
    EXPECT_EQ(stored->tooltip, IString(u"MM: no tooltip"));
    // A name never stored is made empty.
    ZnMMDefinition* empty = definitionFor(u"MM9");
    EXPECT_EQ(empty->name, unnamedDefinitionName());
    EXPECT_TRUE(empty->commands.empty());
}

TEST_F(Definitions, ABrokenDefinitionGivesItsOwnButtonTheDefaultMenu)
{
    // A file read before the tool was made: button 2 has no definition, and
    // button 3's holds four commands.
    ZnRondelMarkingMenuMgrPlenum defaults;
    for (int i : {0, 1, 3, 4, 5, 6}) {
        int c[8];
        defaults.defaultCommands(i, c);
        ZnMMDefinition d;
        // The first command becomes 530 plus the button number, a marker that tells a menu built
        // from the store from a default one: button 4 must start with 534 and button 6 with 536.
        d.setCommands(530 + i, c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        if (i == 3)
            d.commands.resize(4);
        storeDefinition(rondelMenuName(i), d);
    }
    DispatchFixture f;
    ASSERT_EQ(f.mm->menuCount(), 7);
    // Buttons 2 and 3 show the factory commands. Button 3 starts with 589 and not with its marker
    // 533, so a definition of the wrong length is passed over as a whole, not padded.
    EXPECT_EQ(menuOrder(f.mm->menuAt(2)), (std::vector<int>{558, 556, 570, 557, 566, 560, 584, 562}));
    EXPECT_EQ(menuOrder(f.mm->menuAt(3)), (std::vector<int>{589, 506, 503, 539, 534, 538, 537, 535}));
    EXPECT_EQ(menuOrder(f.mm->menuAt(4))[0], 534);
    EXPECT_EQ(menuOrder(f.mm->menuAt(6))[0], 536);
}

TEST_F(Definitions, MenusWrittenBackResetAndRebuilt)
{
    DispatchFixture f;
    // The right-hand corner button has empty positions, stored as 0.
    f.mm->menuAt(6)->setCommands(532, 575, 0, 533, 0, 581, 577, 0);
    // This copies the live menus into the store but does not touch the file, which is why the
    // rebuild at the end of the test finds 579 again.
    f.mm->saveMenusToDefinitions();
    EXPECT_EQ(definitionFor(u"MM6")->commands, (std::vector<int>{532, 575, 0, 533, 0, 581, 577, 0}));
    EXPECT_EQ(definitionFor(u"MM6")->tooltip, IString(u"Interface Controls"));
    EXPECT_EQ(definitionFor(u"MM0")->commands[0], 500);
    // The live menus go back to the factory's; the store keeps the change.
    f.mm->resetMenusToDefaults();
    EXPECT_EQ(menuOrder(f.mm->menuAt(6)), (std::vector<int>{579, 575, 0, 583, 0, 581, 577, 0}));
    EXPECT_EQ(definitionFor(u"MM6")->commands[0], 532);
    // Rebuilt from the file, which still holds the defaults.
    f.mm->rebuildMenus(true);
    EXPECT_EQ(definitionFor(u"MM6")->commands[0], 579);
    EXPECT_EQ(menuOrder(f.mm->menuAt(6))[3], 583);
}

TEST_F(Definitions, OnlyAMarkingMenuResetRestoresTheDefinitions)
{
    DispatchFixture f;
    definitionFor(u"MM0")->setCommands(1, 2, 3, 4, 5, 6, 7, 8);
    definitionFor(u"MM0")->setTooltip(u"mine");
    // The argument is a set of bits. 1 | 2 | 8 leaves out bit 4, the one that stands for the
    // marking menus, so the edited definition must survive.
    f.mm->beforeReset(1 | 2 | 8);
    EXPECT_EQ(definitionFor(u"MM0")->tooltip, IString(u"mine"));
    // The broadcast is given no pointer to the ZnMM, so this also checks that it is registered as
    // a reset handler.
    kyPreferenceResetEventHandler::notifyAll(4);
    EXPECT_EQ(definitionFor(u"MM0")->tooltip, IString(u"Tools | Views"));
    EXPECT_EQ(definitionFor(u"MM0")->commands[0], 500);
}

TEST_F(Definitions, CustomBrushItems)
{
    DispatchFixture f;
    setCatalogueEntry({10001, u"Mine", u"mine.png", u"mine_over.png"});
    setCatalogueEntry({514, u"Pencil", u"pencil_MM.png", u"pencil_MM_over.png"});
    // The same brush is put at a and h, positions 6 and 14, so that an update or a replacement
    // that stopped at the first match would fail.
    f.mm->menuAt(2)->setCommands(10001, 0, 0, 0, 0, 0, 0, 10001);
    EXPECT_TRUE(f.mm->menusContainCommand(10001));
    EXPECT_FALSE(f.mm->menusContainCommand(10002));
    f.mm->updateCustomBrushItem({10001, u"Renamed", u"renamed.png", u"renamed_over.png"});
    for (int position : {6, 14})
        EXPECT_EQ(f.mm->menuAt(2)->itemRecord(position)->label, IString(u"Renamed")) << position;
    // Removed custom brushes show the Pencil; the store keeps the ids.
    definitionFor(u"MM2")->setCommands(10001, 0, 0, 0, 0, 0, 0, 0);
    // The replacement changes the live menus only. Position 6 turns from 10001 into 514, while the
    // stored definition still begins with 10001.
    f.mm->replaceCustomBrushItems();
    EXPECT_EQ(positions(f.mm->menuAt(2))[6], 514);
    EXPECT_EQ(positions(f.mm->menuAt(2))[14], 514);
    EXPECT_EQ(definitionFor(u"MM2")->commands[0], 10001);
}

}  // namespace
