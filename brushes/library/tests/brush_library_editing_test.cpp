// Editing the library: groups and their names, custom brushes and their
// ids, moves, removals, neighbours and the reset.
#include "brushes/library/tests/library_test_support.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

// Passing false asks for a new group even when the name is taken; an empty name gets a numbered
// "Set" name.
int newGroup(ZnBrushLibrary& library, const char16_t* name = u"")
{
    int index = -1;
    library.findOrAddGroup(IString(name), index, false);
    return index;
}

// Returns the new brush's id, through which the tests follow it as it moves between groups.
int newBrush(ZnBrushLibrary& library, int group)
{
    int id = 0;
    library.newCustomBrushOfType(group, PencilMedia, id);
    return id;
}

}  // namespace

TEST(BrushLibraryEditing, CustomIdsStartAfterTenThousandAndFollowTheFile)
{
    RecordingCatalogue catalogue;
    ZnBrushLibrary library;
    const int group = newGroup(library);
    EXPECT_EQ(newBrush(library, group), 10001);
    // A preset read with id 10007 keeps it and moves the counter on, so the next new brush gets
    // 10008 and cannot collide with it.
    ZnBrushPresetRef read = makeBrushPreset();
    read->current().cmdId = 10007;
    ASSERT_TRUE(library.addBrushToGroup(group, read.get(), false));
    EXPECT_EQ(newBrush(library, group), 10008);
    // The brush that was read, 10007, is absent: addBrushToGroup puts no item for it in the
    // catalogue, unlike the making of a new brush.
    EXPECT_EQ(catalogue.customIds(), (std::set<int>{10001, 10008}));
}

TEST(BrushLibraryEditing, FileIdsAboveTheCounterRangeAreRenumbered)
{
    ZnBrushLibrary library;
    const int group = newGroup(library);
    // The largest int, a negative id and one just above 2^30 are each replaced by the next counter
    // value. Had the counter followed 2147483647 instead, adding one would overflow.
    for (int id : {2147483647, -7, (1 << 30) + 1}) {
        ZnBrushPresetRef read = makeBrushPreset();
        read->current().cmdId = id;
        ASSERT_TRUE(library.addBrushToGroup(group, read.get(), false));
        EXPECT_FALSE(library.hasBrushForCommand(id));
    }
    EXPECT_EQ(groupIds(library, group), (std::vector<int>{10001, 10002, 10003}));
    // The refused ids left no trace in the counter, which goes on from 10003.
    EXPECT_EQ(newBrush(library, group), 10004);
    expectLibraryConsistent(library);
}

TEST(BrushLibraryEditing, ReadPresetOfARegisteredIdOverwritesIt)
{
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    ZnBrushPresetRef read = makeBrushPreset();
    read->current().cmdId = 5;
    read->current().paint.maxRadius = 42;
    ASSERT_TRUE(library.addBrushToGroup(0, read.get(), false));
    // The size stays at 14 because the preset's values go into the brush that already has id 5,
    // instead of a second entry with the same id.
    EXPECT_EQ(library.groupSize(0), 14);
    EXPECT_EQ(library.brushForCommand(5).paint.maxRadius, 42);
    // Only the test still holds a reference, so the library took the values and not the preset
    // object.
    EXPECT_EQ(read->refCount(), 1);
    // The built-in groups have indexes 0 to 7, so 8 is the first invalid one.
    EXPECT_FALSE(library.addBrushToGroup(8, read.get(), false));
    EXPECT_FALSE(library.addBrushToGroup(0, nullptr, false));
}

TEST(BrushLibraryEditing, GroupNamesAreUniqueAndSanitized)
{
    ZnBrushLibrary library;
    EXPECT_EQ(utf8(library.groupAt(newGroup(library))->name()), "Set 01");
    EXPECT_EQ(utf8(library.groupAt(newGroup(library))->name()), "Set 02");
    // Names are compared without regard to case: "set 01" counts as taken, and the new group gets
    // the next number instead.
    EXPECT_EQ(utf8(library.groupAt(newGroup(library, u"set 01"))->name()), "Set 03");
    int found = -1;
    // With true as the last argument the same kind of match returns the existing group, here index
    // 1, and adds none.
    EXPECT_TRUE(library.findOrAddGroup(IString(u"SET 02"), found, true));
    EXPECT_EQ(found, 1);
    // The characters < > " & ' are dropped and the rest is kept. Only the display name changes;
    // the group's own name stays "Set 01".
    EXPECT_TRUE(library.setGroupDisplayName(0, IString(u"<A>b\"&c'")));
    EXPECT_EQ(utf8(library.groupAt(0)->displayNameField()), "Abc");
    EXPECT_EQ(utf8(library.groupAt(0)->name()), "Set 01");
    library.groupAt(1)->setLocked(true);
    EXPECT_FALSE(library.setGroupDisplayName(1, IString(u"x")));
    // Three groups exist at this point, so index 3 is one past the end.
    EXPECT_FALSE(library.setGroupDisplayName(3, IString(u"x")));
    EXPECT_FALSE(library.setGroupCollapsed(3, true));
    library.insertGroupAfter(IString(u"Between"), 0);
    EXPECT_EQ(utf8(library.groupAt(1)->name()), "Between");
    // The insertion above made it four groups, so 3 is now the last one and the new group lands at
    // index 4.
    library.insertGroupAfter(IString(u"Last"), 3);
    EXPECT_EQ(utf8(library.groupAt(4)->name()), "Last");
}

TEST(BrushLibraryEditing, CopiesAreNamedAfterTheirSource)
{
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    int id = 0;
    ASSERT_TRUE(library.copyBrushAsCustom(0, id, 0, false));
    EXPECT_EQ(utf8(library.brushDisplayName(id)), "Pencil copy");
    EXPECT_EQ(library.brushForCommand(id).mediaType, PencilMedia);
    // The factory settings must carry the copy's own id and name as well, not those of the source.
    EXPECT_EQ(library.factoryBrushForCommand(id).cmdId, id);
    EXPECT_EQ(utf8(library.factoryBrushForCommand(id).personalizedName), "Pencil copy");

    int diy = 0;
    // With true as the last argument the copy becomes a do-it-yourself brush, with its own media
    // type and label in place of the source's.
    ASSERT_TRUE(library.copyBrushAsCustom(0, diy, 2, true));
    EXPECT_EQ(library.brushForCommand(diy).mediaType, CustomMedia);
    EXPECT_EQ(utf8(library.brushDisplayName(diy)), "Do-It-Yourself Brush");

    int kept = 0;
    // Here the source's media type must survive in both the current and the factory settings.
    ASSERT_TRUE(library.duplicateBrush(2, kept, 0, -1, true, true));
    EXPECT_EQ(library.brushForCommand(kept).mediaType, MarkerMedia);
    EXPECT_EQ(library.factoryBrushForCommand(kept).mediaType, MarkerMedia);
    expectLibraryConsistent(library);
}

TEST(BrushLibraryEditing, RefusedMovesAndDuplicatesChangeNothing)
{
    ZnBrushLibrary library;
    const int a = newGroup(library), b = newGroup(library);
    const int first = newBrush(library, a), last = newBrush(library, a);
    const int other = newBrush(library, b);
    // A group of -1 means the brush's own and a target of -1 means the end, where this brush
    // already stands, so there is nothing to move.
    EXPECT_FALSE(library.moveBrush(last, -1, -1));
    EXPECT_FALSE(library.moveBrush(first, a, first));
    EXPECT_FALSE(library.moveBrush(12345, -1, -1));
    EXPECT_FALSE(library.moveBrush(first, b, 12345));
    // Group b already holds one brush, so a maximum of 1 makes it full for moves and duplicates
    // alike.
    library.setGroupMaxCount(b, 1);
    EXPECT_FALSE(library.moveBrush(first, b, -1));
    int id = 0;
    EXPECT_FALSE(library.duplicateBrush(first, id, b, -1, false, false));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(groupIds(library, a), (std::vector<int>{first, last}));
    // The refused duplicate used up no id: the three brushes have 10001 to 10003, and the next
    // gets 10004.
    EXPECT_EQ(newBrush(library, a), other + 1);
}

TEST(BrushLibraryEditing, MovesWithinAndAcrossGroups)
{
    ZnBrushLibrary library;
    const int a = newGroup(library), b = newGroup(library);
    const int x = newBrush(library, a), y = newBrush(library, a), z = newBrush(library, a);
    const int w = newBrush(library, b);
    EXPECT_TRUE(library.moveBrush(x, -1, -1));
    EXPECT_EQ(groupIds(library, a), (std::vector<int>{y, z, x}));
    // The third argument names the brush to land in front of: from {y, z, x}, placing x before y
    // restores {x, y, z}.
    EXPECT_TRUE(library.moveBrush(x, a, y));
    EXPECT_EQ(groupIds(library, a), (std::vector<int>{x, y, z}));
    EXPECT_TRUE(library.moveBrush(y, b, w));
    EXPECT_EQ(groupIds(library, b), (std::vector<int>{y, w}));
    EXPECT_TRUE(library.moveBrush(z, b, -1));
    EXPECT_EQ(groupIds(library, b), (std::vector<int>{y, w, z}));
    int copy = 0;
    // A duplicate follows the same placing rule as a move, so it lands in front of y although its
    // source is w.
    EXPECT_TRUE(library.duplicateBrush(w, copy, b, y, false, false));
    EXPECT_EQ(groupIds(library, b), (std::vector<int>{copy, y, w, z}));
    expectLibraryConsistent(library);
}

TEST(BrushLibraryEditing, RenameAndRemoveKeepTheCatalogueInStep)
{
    RecordingCatalogue catalogue;
    ZnBrushLibrary library;
    const int group = newGroup(library);
    const int id = newBrush(library, group);
    library.addQuickGroupCommand(id);
    // Angle brackets are stripped before the name is stored, and the catalogue's label must
    // receive the same cleaned text.
    library.renameBrush(id, IString(u"Sk<e>tch"));
    EXPECT_EQ(utf8(library.brushForCommand(id).personalizedName), "Sketch");
    EXPECT_EQ(utf8(catalogue.items.at(id).label), "Sketch");
    EXPECT_TRUE(library.removeBrush(id));
    EXPECT_FALSE(library.hasBrushForCommand(id));
    EXPECT_EQ(catalogue.items.count(id), 0u);
    // Removing a brush does not shorten the quick group; it still counts one entry.
    EXPECT_EQ(library.quickGroupCount(), 1);
    EXPECT_FALSE(library.removeBrush(id));
}

TEST(BrushLibraryEditing, NeighbourToSelectAfterARemoval)
{
    ZnBrushLibrary library;
    const int empty = newGroup(library);
    const int a = newGroup(library);
    const int only = newBrush(library, a);
    const int b = newGroup(library);
    const int b1 = newBrush(library, b), b2 = newBrush(library, b);
    newGroup(library);
    // The groups are now: empty, a with one brush, b with two, and another empty one. The next
    // brush in the same group is preferred, then the previous one, then a brush of another group.
    EXPECT_EQ(library.neighbourCommand(b1, -1), b2);
    EXPECT_EQ(library.neighbourCommand(b2, -1), b1);
    EXPECT_EQ(library.neighbourCommand(only, -1), b1);
    // The second argument names a group to pass over, as when it is about to go: b2 is then no
    // candidate and the choice falls on group a.
    EXPECT_EQ(library.neighbourCommand(b1, b), only);
    // A brush outside the group passed over remains its own answer.
    EXPECT_EQ(library.neighbourCommand(b1, empty), b1);
    EXPECT_EQ(library.neighbourCommand(4242, -1), 0);
    library.deleteGroup(b);
    // With b gone no other brush is left, and 0 stands for none, as it does for the unknown id
    // above.
    EXPECT_EQ(library.neighbourCommand(only, -1), 0);
}

TEST(BrushLibraryEditing, DeletingAGroupUnregistersItsBrushes)
{
    RecordingCatalogue catalogue;
    ZnBrushLibrary library;
    const int group = newGroup(library);
    const int id = newBrush(library, group);
    // The only group has index 0, so 1 is refused and the group is still there for the next call.
    EXPECT_FALSE(library.deleteGroup(1));
    EXPECT_TRUE(library.deleteGroup(group));
    EXPECT_FALSE(library.hasBrushForCommand(id));
    EXPECT_TRUE(catalogue.customIds().empty());
    EXPECT_EQ(library.groupCount(), 0);
}

TEST(BrushLibraryEditing, ResetGivesTheBuiltInsBack)
{
    RecordingCatalogue catalogue;
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    library.buildDefaultQuickGroup();
    // One custom brush goes into a built-in group and one into a group of its own, so the reset
    // has to undo both kinds of addition.
    newBrush(library, 3);
    newBrush(library, newGroup(library, u"Mine"));
    library.resetToDefaults();
    EXPECT_EQ(library.groupCount(), 8);
    EXPECT_EQ(library.groupSize(3), 17);
    EXPECT_EQ(library.quickGroupCount(), 36);
    EXPECT_TRUE(catalogue.customIds().empty());
    // The id counter starts over too, which works because no custom brush is left holding 10001.
    EXPECT_EQ(newBrush(library, 0), 10001);
    expectLibraryConsistent(library);
}
