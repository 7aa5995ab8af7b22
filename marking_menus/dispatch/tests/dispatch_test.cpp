// The dispatch of command ids: what every id does (actions submitted, tools
// made current, application commands and other slots called), the re-entry
// guard, which ids finish pending tool work, the colour and mode tables,
// the guides excluding each other, and the menus' enabled items.
#include "marking_menus/dispatch/tests/dispatch_fixture.h"

#include "marking_menus/menus/mark_items.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// One expected outcome: the complete log, in order, and the current tool. An empty log with
// another tool means that the command only switches tools, as 502 does to tool 5.
struct Case {
    int id;
    Log log;
    int tool;  // the current tool afterwards (the fixture starts with 2)
};

// Every id with an effect; every id missing here, from 0 to 1000, has none.
std::vector<Case> commandTable()
{
    std::vector<Case> cases = {
        {500, {"ActualSize"}, 2},
        {501, {"ZoomToFit"}, 2},
        {502, {}, 5},
        {503, {}, 8},
        {504, {"DisplayEditors 1"}, 2},
        {505, {"LastBrush refresh"}, 0},
        {506, {}, 2},
        {507, {"selectAll"}, 2},
        {508, {"deselect"}, 2},
        {513, {"DisplayEditors 2"}, 2},
        {522, {"ChangeBrush 12"}, 6},
        {523, {"ChangeBrush 13"}, 7},
        {532, {"Undo"}, 2},
        {533, {"Redo"}, 2},
        {534, {"clear"}, 2},
        {535, {"copyLayer"}, 2},
        {536, {"selectAll", "copyMerged"}, 2},
        {537, {"paste"}, 2},
        {538, {"cut"}, 2},
        {539, {"cropToSelection"}, 2},
        {540, {"cropTool"}, 2},
        {541, {"File541"}, 0},
        {542, {"File542"}, 0},
        {543, {"File543"}, 2},
        {544, {"addImage"}, 2},
        {545, {"brightnessContrast"}, 2},
        {546, {"hueSaturation"}, 2},
        {547, {"colorBalance"}, 2},
        {548, {"grayscale"}, 2},
        {549, {"invert"}, 2},
        {550, {"rotateCanvasLeft"}, 2},
        {551, {"rotateCanvasRight"}, 2},
        {552, {"mirrorCanvas"}, 2},
        {553, {"flipCanvasVertical"}, 2},
        {554, {"mirrorLayer"}, 2},
        {555, {"flipLayerVertical"}, 2},
        {559, {"DisplayEditors 4"}, 2},
        {582, {"Nub full left"}, 2},
        {583, {"Nub full"}, 2},
        {585, {"File585"}, 2},
        {587, {"File587"}, 2},
        {589, {}, 4},
        {604, {"snap guide off"}, 0},
        {605, {"snap guide off"}, 0},
        {637, {"snap guide off"}, 0},
        {606, {"symmetryX"}, 2},
        {607, {"symmetryY"}, 2},
        {608, {"snap guide off", "leave flood fill"}, 0},
        {609, {"snap guide off", "leave flood fill"}, 0},
        {610, {"snap guide off", "leave flood fill"}, 0},
        {611, {"snap guide off", "leave flood fill"}, 0},
        {638, {"snap guide off", "leave flood fill"}, 0},
        {612, {"leave flood fill", "snap guide off", "highlight 0 on"}, 0},
        {622, {"DisplayEditors 5"}, 2},
        {682, {"notifications"}, 2},
    };
    for (int id = 574; id <= 581; ++id) {
        // The offset from 574 is read as three bits: 1 for left-handed, 2 for nub, 4 for full
        // screen. Id 577 gives 3 and so "Nub nub left"; id 580 gives 6 and so "Nub nub
        // fullscreen". Ids 582 and 583 are listed by hand because they depend on the current mode.
        const int bits = id - 574;
        std::string mode = std::string("Nub ") + (bits & 2 ? "nub" : "full") + (bits & 4 ? " fullscreen" : "") +
                           (bits & 1 ? " left" : "");
        cases.push_back({id, {mode}, 2});
    }
    // Ids already in the table are skipped by the loop below, so a hand-written row takes
    // precedence. Row 522 needs this to expect tool 6 where a generated brush row would expect 0.
    std::set<int> listed;
    for (const Case& c : cases)
        listed.insert(c.id);
    for (int id = 0; id < 1000; ++id) {
        if (listed.count(id))
            continue;
        kyColorRGBA colour;
        // The expected colour comes from the same function the dispatch can use, so these rows
        // check that a colour command has its three effects in order and selects the brush. The
        // colour values themselves are checked by TheColourTableSnapsItsColours.
        if (colorForCommand(id, &colour)) {
            uint32_t packed = 0;
            colour.toPackedRGBA(&packed);
            char hex[16];
            std::snprintf(hex, sizeof hex, " %08x", packed);
            cases.push_back({id, {std::string("ChangeColor") + hex, "brush windows", "marlo clear"}, 0});
        }
        int brush = 0;
        if (brushIdForCommand(id, &brush))
            cases.push_back({id, {"ChangeBrush " + std::to_string(brush)}, 0});
        // The layer commands all go to one slot with their id and leave the current tool alone.
        if ((id >= 590 && id <= 603) || (id >= 613 && id <= 616) || id == 621)
            cases.push_back({id, {"layer " + std::to_string(id)}, 2});
    }
    return cases;
}

TEST(Dispatch, EveryIdHasItsEffectAndNoOther)
{
    std::map<int, Case> table;
    // An id that fell into two of the groups, say both a colour and a brush, would be listed twice
    // and stop the test here.
    for (const Case& c : commandTable())
        ASSERT_TRUE(table.emplace(c.id, c).second) << "listed twice: " << c.id;
    // The brush rows are the catalogue's brush map.
    for (int id : {509, 510, 511, 512, 514, 521, 655, 681})
        EXPECT_EQ(table.at(id).log.front().rfind("ChangeBrush", 0), 0u) << id;
    // Starting below zero checks that negative ids are ignored as well.
    for (int id = -2; id <= 1000; ++id) {
        // A new fixture for each id keeps a tool or guide left on by one command from changing the
        // result of the next.
        DispatchFixture f;
        f.mm->performCommand(id);
        const auto found = table.find(id);
        if (found == table.end()) {
            EXPECT_EQ(f.take(), Log{}) << id;
            EXPECT_EQ(f.currentTool(), 2) << id;
        } else {
            EXPECT_EQ(f.take(), found->second.log) << id;
            EXPECT_EQ(f.currentTool(), found->second.tool) << id;
        }
    }
}

TEST(Dispatch, IdsFromTenThousandSelectThatCustomBrush)
{
    // The limit is tested from both sides: 9999 does nothing, while 10000 is the first custom
    // brush. From there on the id itself is the brush type, so 123456 logs "ChangeBrush 123456".
    for (int id : {9999, 10000, 10001, 123456}) {
        DispatchFixture f;
        f.mm->performCommand(id);
        if (id == 9999) {
            EXPECT_EQ(f.take(), Log{});
            continue;
        }
        EXPECT_EQ(f.take(), Log{"ChangeBrush " + std::to_string(id)});
        EXPECT_EQ(f.currentTool(), 0);
    }
}

TEST(Dispatch, ACommandArrivingWhileAnotherRunsIsDroppedForGood)
{
    DispatchFixture f;
    // The application's command runs a nested loop that asks for Undo.
    struct Nested : RecordingCommands {
        using RecordingCommands::RecordingCommands;
        // Logs the command as usual and then asks for Undo while 507 is still being performed, as
        // a nested event loop could.
        void selectAll() override
        {
            RecordingCommands::selectAll();
            mm->performCommand(532);
        }
        ZnMM* mm = nullptr;
    } nested(f.log);
    nested.mm = f.mm;
    ZnMMServices::installed().commands = &nested;
    f.mm->performCommand(507);
    EXPECT_EQ(f.take(), Log{"selectAll"});
    EXPECT_FALSE(f.mm->isPerforming());
    // Had the nested Undo been queued instead of dropped, it would show up in the log by now. The
    // entry for 500 alone also proves that the guard was released.
    f.mm->performCommand(500);
    EXPECT_EQ(f.take(), Log{"ActualSize"});
}

TEST(Dispatch, TheGuardIsClearedWhenACommandThrows)
{
    DispatchFixture f;
    // Makes command 682 fail in the middle of its work. If the guard were not released while the
    // exception unwinds, the following 500 would be taken for a nested command and its log would
    // be empty.
    ZnMMServices::installed().showNotificationPane = [] { throw 1; };
    EXPECT_THROW(f.mm->performCommand(682), int);
    f.mm->performCommand(500);
    EXPECT_EQ(f.take(), Log{"ActualSize"});
}

TEST(Dispatch, ExactlyTheViewAndClipboardIdsLeavePendingToolWorkAlone)
{
    // These ids, with 574 to 583 added below, are the ones that may run while a tool still has
    // work pending. Neighbours can differ: copying with 535 is in the set, while 536 and 537 are
    // not.
    std::set<int> leave = {500, 501, 504, 513, 532, 533, 534, 535, 538, 539, 559, 682};
    for (int id = 574; id <= 583; ++id)
        leave.insert(id);
    // The range takes in ids that have no effect, and these too count as needing the tools
    // finished: an id outside the set gets true.
    for (int id = -1; id <= 10001; ++id)
        EXPECT_EQ(ZnMM::commandNeedsToolsFinished(id), !leave.count(id)) << id;
}

TEST(Dispatch, TheColourTableSnapsItsColours)
{
    struct Row {
        int id;
        kyColorRGBA colour;
    };
    const Row rows[] = {
        {556, {0, 0, 0, 1}},
        {557, {0, 1, 0, 1}},
        {558, {1, 0, 0, 1}},
        {560, {0, 0, 1, 1}},
        {561, {1, 0, 1, 1}},
        {562, {1, 1, 1, 1}},
        {563, {1, 1, 0, 1}},
        {564, {1, 0.627451f, 0, 1}},
        {565, {0.9f, 0.9f, 0.9f, 1}},
        {569, {0.5f, 0.5f, 0.5f, 1}},
        {573, {0.1f, 0.1f, 0.1f, 1}},
        {584, {0, 0, 0, 0}},
        {629, {166 / 255.0f, 188 / 255.0f, 64 / 255.0f, 1}},
        {636, {98 / 255.0f, 102 / 255.0f, 104 / 255.0f, 1}},
    };
    for (const Row& row : rows) {
        kyColorRGBA colour;
        ASSERT_TRUE(colorForCommand(row.id, &colour)) << row.id;
        uint32_t got = 0, want = 0;
        colour.toPackedRGBA(&got);
        // Both colours are compared in packed form, so a row written with rounded decimals such as
        // 0.627451f still matches a table value held as 160/255.
        row.colour.toPackedRGBA(&want);
        EXPECT_EQ(got, want) << row.id;
    }
    kyColorRGBA orange;
    colorForCommand(564, &orange);
    // Here the float itself is compared, which shows that the table holds an exact multiple of
    // 1/255 and not merely something that packs to the same byte.
    EXPECT_EQ(orange.g, 160.0f / 255.0f);
    kyColorRGBA unused;
    // These ids lie just outside the runs of colour commands, for example 555 before 556 and 637
    // after 636, to catch a range that is one too wide.
    for (int id : {555, 559, 574, 585, 628, 637})
        EXPECT_FALSE(colorForCommand(id, &unused)) << id;
}

TEST(Dispatch, TheRondelModeTable)
{
    struct Row {
        int id;
        bool nub, fullScreen, leftHanded;
    };
    const Row rows[] = {{574, false, false, false}, {575, false, false, true}, {576, true, false, false},
                        {577, true, false, true},   {578, false, true, false}, {579, false, true, true},
                        {580, true, true, false},   {581, true, true, true}};
    for (const Row& row : rows) {
        bool nub, full, left;
        ASSERT_TRUE(rondelModeForCommand(row.id, &nub, &full, &left));
        EXPECT_EQ(std::make_tuple(nub, full, left), std::make_tuple(row.nub, row.fullScreen, row.leftHanded)) << row.id;
    }
    bool a, b, c;
    // The ids on either side of the table. 582 does change the mode, but it is no fixed mode and
    // so has no entry here.
    EXPECT_FALSE(rondelModeForCommand(573, &a, &b, &c));
    EXPECT_FALSE(rondelModeForCommand(582, &a, &b, &c));
    // Right and left keep the Rondel's nub and the window's full screen.
    DispatchFixture f;
    // Both flags are set so that losing either would show in the log. The second command sees the
    // same mode as the first, because the fixture deletes the submitted action without performing
    // it.
    f.nub = true;
    f.fullScreen = true;
    f.mm->performCommand(583);
    f.mm->performCommand(582);
    EXPECT_EQ(f.take(), (Log{"Nub nub fullscreen", "Nub nub fullscreen left"}));
}

TEST(Dispatch, GuidesExcludeEachOtherAndASecondToggleTurnsOneOff)
{
    DispatchFixture f;
    // Commands 605, 604 and 637 engage tools 14, 13 and 22. Each new guide must disengage the one
    // before it.
    f.mm->performCommand(605);
    EXPECT_TRUE(f.engaged(14));
    f.mm->performCommand(604);
    EXPECT_TRUE(f.engaged(13));
    EXPECT_FALSE(f.engaged(14));
    f.mm->performCommand(637);
    EXPECT_TRUE(f.engaged(22));
    EXPECT_FALSE(f.engaged(13));
    f.take();
    // Off again: the brush is not touched.
    f.manager.setCurrentTool(kLassoToolId);
    f.mm->performCommand(637);
    EXPECT_FALSE(f.engaged(22));
    EXPECT_EQ(f.currentTool(), kLassoToolId);
    EXPECT_EQ(f.take(), Log{});
}

TEST(Dispatch, AGuideSuspendsTheStrokeShapeToolAndAShapeLeavesTheGuide)
{
    DispatchFixture f;
    f.mm->performCommand(608);
    EXPECT_TRUE(f.engaged(17));
    f.mm->performCommand(609);
    EXPECT_FALSE(f.engaged(17));
    EXPECT_TRUE(f.engaged(18));
    // Guide and shape are exclusive in both directions: 604 disengages shape tool 18 here, and 612
    // then disengages guide tool 13.
    f.mm->performCommand(604);
    EXPECT_TRUE(f.engaged(13));
    EXPECT_FALSE(f.engaged(18));
    f.mm->performCommand(612);
    EXPECT_FALSE(f.engaged(13));
}

TEST(Dispatch, SwappingBrushesDependsOnTheCurrentTool)
{
    {
        // From a tool such as the lasso, the command returns to the brush in use, logged as
        // "refresh". With the flood-fill tool current, as in the next block, the same command
        // swaps to the previous brush, logged as "toggle".
        DispatchFixture f(kLassoToolId);
        f.mm->performCommand(505);
        EXPECT_EQ(f.take(), Log{"LastBrush refresh"});
        EXPECT_EQ(f.currentTool(), kBrushToolId);
    }
    {
        DispatchFixture f(kFloodFillToolId);
        f.mm->performCommand(505);
        EXPECT_EQ(f.take(), Log{"LastBrush toggle"});
        // The default tool of the brush in use (no flood fill here).
        EXPECT_EQ(f.currentTool(), kBrushToolId);
    }
    {
        // New and Open keep a flood-fill tool.
        DispatchFixture f(kFloodFillAllToolId);
        // In the command table 541 moves from tool 2 to tool 0; a flood-fill tool that is already
        // current must stay.
        f.mm->performCommand(541);
        EXPECT_EQ(f.currentTool(), kFloodFillAllToolId);
    }
}

TEST(Dispatch, ASandboxedInstallationHasNoNextOrPreviousImage)
{
    DispatchFixture f;
    // Set after construction, which works because the slot reads the flag at each call. Without it
    // these two ids submit "File585" and "File587".
    f.sandboxed = true;
    f.mm->performCommand(585);
    f.mm->performCommand(587);
    EXPECT_EQ(f.take(), Log{});
}

TEST(Dispatch, NoApplicationCommandsMeansNothingHappens)
{
    DispatchFixture f;
    // The pointer may be null, and commands that go through it must then be dropped without being
    // logged or crashing.
    ZnMMServices::installed().commands = nullptr;
    for (int id : {507, 534, 537, 606})
        f.mm->performCommand(id);
    EXPECT_EQ(f.take(), Log{});
}

TEST(Dispatch, MenusByButtonIndex)
{
    DispatchFixture f;
    ASSERT_EQ(f.mm->menuCount(), 7);
    // An index outside 0 to 6 gives null, so callers can pass a button number without checking it
    // first.
    EXPECT_EQ(f.mm->menuAt(-1), nullptr);
    EXPECT_EQ(f.mm->menuAt(7), nullptr);
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(f.mm->menuAt(i), nullptr);
}

TEST(Dispatch, ItemStatesFollowTheDocumentAndTheTools)
{
    DispatchFixture f;
    // A menu built by the test, not one of the tool's own. The fifth command is 0, which leaves
    // position 0 without an item.
    ZnMarkingMenu menu(nullptr, 534, 535, 537, 592, 0, 538, 593, 500);
    kyWinMarkMenu* widget = menu.markMenu();
    // The position must hold an item, as the pointer is used unchecked; for that reason position 0
    // is compared with null directly.
    auto enabled = [&](int position) { return widget->itemAtPosition(position)->getState() != kyMarkItem::Disabled; };
    // Positions of a ... h: 6, 4, 2, 8, 0, 10, 12, 14.
    f.mm->updateItemStates(&menu);
    EXPECT_FALSE(enabled(6));  // clear: not paintable
    EXPECT_FALSE(enabled(4));  // copy: no selection
    EXPECT_FALSE(enabled(2));  // paste
    EXPECT_FALSE(enabled(8));  // delete layer
    EXPECT_EQ(widget->itemAtPosition(0), nullptr);
    EXPECT_TRUE(enabled(14));  // actual size: always
    f.commands.paintable = true;
    f.commands.clipboard = true;
    f.commands.selection = true;
    // Layer commands are asked about one by one: with 593 enabled, position 12 lights up while
    // position 8, holding 592, stays disabled.
    f.commands.enabledLayerCommand = 593;
    f.mm->updateItemStates(&menu);
    EXPECT_TRUE(enabled(6));
    EXPECT_TRUE(enabled(4));  // the rectangle select tool is current
    EXPECT_TRUE(enabled(2));
    EXPECT_FALSE(enabled(8));
    EXPECT_TRUE(enabled(12));
    // The selection is still active, yet copy and cut at positions 4 and 10 go dark: they need a
    // selection and a suitable tool at once.
    f.manager.setCurrentTool(kBrushToolId);
    f.mm->updateItemStates(&menu);
    EXPECT_FALSE(enabled(4));
    EXPECT_FALSE(enabled(10));
    // Without the application's commands nothing changes.
    ZnMMServices::installed().commands = nullptr;
    f.manager.setCurrentTool(kLassoToolId);
    f.mm->updateItemStates(&menu);
    EXPECT_FALSE(enabled(4));
    // A null menu must be accepted and do nothing; the test passes if this call returns.
    f.mm->updateItemStates(nullptr);
}

}  // namespace
