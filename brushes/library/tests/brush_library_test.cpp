// Lookups, group queries, the quick group, marking-menu items and the
// start-up steps of the library.
#include "brushes/library/tests/library_test_support.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

// Returns the index of the new group; with no ids the group stays empty. The local reference ends
// with each round, so the group has to hold its own. The presets keep default parameters apart
// from the id.
int addGroupOfIds(ZnBrushLibrary& library, const char16_t* name, std::vector<int> ids)
{
    int group = -1;
    library.findOrAddGroup(IString(name), group, false);
    for (int id : ids) {
        ZnBrushPresetRef preset = makeBrushPreset();
        preset->current().cmdId = id;
        library.addBrushToGroup(group, preset.get(), false);
    }
    return group;
}

}  // namespace

TEST(BrushLibrary, UnregisteredIdsAnswerDefaults)
{
    ZnBrushLibrary library;
    const kyBrushPresetParameters defaults;
    // An unknown id answers with default parameters, not with an error, so callers that need to
    // know must ask hasBrushForCommand.
    EXPECT_EQ(library.brushForCommand(77).paint.maxRadius, defaults.paint.maxRadius);
    EXPECT_EQ(library.factoryBrushForCommand(-5).mediaType, defaults.mediaType);
    EXPECT_FALSE(library.hasBrushForCommand(77));
    EXPECT_EQ(utf8(library.mediaTypeKeyForCommand(77)), "");
    EXPECT_EQ(utf8(library.kindNameForCommand(77)), "");
    EXPECT_EQ(library.groupIndexOfCommand(77), -1);
    EXPECT_FALSE(library.allowsDragOutForCommand(77));
    EXPECT_EQ(utf8(library.brushDisplayName(77)), "");
    // 10005 is not registered either, yet it answers "Custom " with a trailing space, while 77
    // gives an empty name.
    EXPECT_EQ(utf8(library.brushDisplayName(10005)), "Custom ");
    EXPECT_EQ(utf8(library.groupDisplayName(0)), "");
    EXPECT_EQ(library.groupSize(3), 0);
    // A group that does not exist is not full, just as its size is 0.
    EXPECT_FALSE(library.isGroupFull(5));
}

TEST(BrushLibrary, CommandKindsAndRangesCompareUnsigned)
{
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    EXPECT_TRUE(library.isFloodFillCommand(12));
    EXPECT_TRUE(library.isFloodFillAllCommand(13));
    EXPECT_TRUE(library.isBlurCommand(8));
    EXPECT_TRUE(library.isSharpenCommand(9));
    EXPECT_TRUE(library.isBrushTypeCommand(19));
    EXPECT_FALSE(library.isBrushTypeCommand(100));
    EXPECT_TRUE(library.isTexturePresetCommand(230));
    EXPECT_FALSE(library.isTexturePresetCommand(157));
    int group = addGroupOfIds(library, u"Odd", {});
    // An id that isn't 0 is kept as given, so the brush really is registered under -3.
    int negative = -3;
    library.addCustomBrush(group, kyBrushPresetParameters(), kyBrushPresetParameters(), negative, false, false,
                           IString());
    // Compared as unsigned, -3 becomes 4294967293 and lies above the range, so one upper bound
    // also rejects negative ids. A signed comparison would let it through.
    EXPECT_FALSE(library.isBrushTypeCommand(-3));
    EXPECT_EQ(library.groupIndexOfCommand(-3), group);
    // With an empty name argument the brush is named after its media type, which is the default
    // here.
    EXPECT_EQ(utf8(library.brushDisplayName(-3)), "Pencil");
    EXPECT_EQ(utf8(library.kindNameForCommand(10)), "Eraser");
    EXPECT_EQ(utf8(library.brushDisplayName(5)), "Paintbrush");
}

TEST(BrushLibrary, CustomBrushNamesByType)
{
    ZnBrushLibrary library;
    EXPECT_EQ(utf8(library.typeDisplayName(BrushMedia)), "Paintbrush");
    EXPECT_EQ(utf8(library.typeDisplayName(CustomMedia)), "Do-It-Yourself Brush");
    // Smudge has no type name of its own, so the answer is empty.
    EXPECT_EQ(utf8(library.typeDisplayName(SmudgeMedia)), "");
    int group = addGroupOfIds(library, u"Mine", {});
    kyBrushPresetParameters paint;
    paint.mediaType = BrushMedia;
    int id = 0;
    library.addCustomBrush(group, paint, paint, id, false, false, IString());
    EXPECT_EQ(utf8(library.brushDisplayName(id)), "Paintbrush");
    paint.mediaType = CustomMedia;
    // The call writes the new id back into the variable. It must be 0 again, or the second brush
    // would ask for the first one's id.
    id = 0;
    library.addCustomBrush(group, paint, paint, id, false, false, IString());
    EXPECT_EQ(utf8(library.brushDisplayName(id)), "Do-It-Yourself Brush");
}

TEST(BrushLibrary, GroupListIsFullAboveSeventeenGroups)
{
    ZnBrushLibrary library;
    // Every call adds another group although the names are equal, so the loop ends with 17.
    for (int i = 0; i < 17; ++i)
        addGroupOfIds(library, u"", {});
    // Index -1 asks about the list of groups, not about one group: 17 groups still leave room, the
    // eighteenth fills it.
    EXPECT_FALSE(library.isGroupFull(-1));
    addGroupOfIds(library, u"", {});
    EXPECT_TRUE(library.isGroupFull(-1));
    EXPECT_FALSE(library.isLibraryFull());
    // The library is full only when the list and its groups are. A maximum of 0 makes an empty
    // group full, since its size 0 has reached it.
    for (int g = 0; g < library.groupCount(); ++g)
        library.setGroupMaxCount(g, 0);
    EXPECT_TRUE(library.isLibraryFull());
}

TEST(BrushLibrary, QuickGroupFromGroupsTakesEvenPositionsFirst)
{
    ZnBrushLibrary library;
    // The positions taken are 0, 2, 4 and then 1, 3, so the ids 7, 8, 9, 10, 11 come out as 7, 9,
    // 11, 8, 10.
    addGroupOfIds(library, u"Five", {7, 8, 9, 10, 11});
    library.buildQuickGroup(false);
    std::vector<int> quick;
    for (int i = 0; i < library.quickGroupCount(); ++i)
        quick.push_back(library.quickCommandAt(i));
    EXPECT_EQ(quick, (std::vector<int>{7, 9, 11, 8, 10}));
    EXPECT_TRUE(library.isQuickCommand(9));
    EXPECT_TRUE(library.groupHasQuickCommand(0));
    EXPECT_FALSE(library.addQuickGroupCommand(400));
    EXPECT_TRUE(library.addQuickGroupCommand(7));
    // The two calls above together add one entry to the five.
    EXPECT_EQ(library.quickGroupCount(), 6);
    EXPECT_FALSE(library.replaceQuickCommand(400, 7));
    EXPECT_TRUE(library.replaceQuickCommand(8, 500));
}

TEST(BrushLibrary, MarloGroupAddedOnlyWhenMissing)
{
    ZnBrushLibrary library;
    // The name is matched without regard to case, and an empty group is enough to count as
    // present.
    addGroupOfIds(library, u"mARLO", {});
    library.addMarloGroupIfMissing();
    EXPECT_EQ(library.groupCount(), 1);
    EXPECT_FALSE(library.isModified());

    ZnBrushLibrary other;
    addGroupOfIds(other, u"Mine", {3});
    other.addQuickGroupCommand(3);
    other.addMarloGroupIfMissing();
    ASSERT_EQ(other.groupCount(), 2);
    EXPECT_EQ(utf8(other.groupAt(1)->name()), "Marlo");
    EXPECT_TRUE(other.isModified());
    // The id already listed stays in front, and adding the group brings six more: 1 + 6 = 7.
    EXPECT_EQ(other.quickGroupCount(), 7);
    EXPECT_EQ(other.quickCommandAt(0), 3);
}

TEST(BrushLibrary, MarkingMenuItemsSkipTexturedPresetsAndFollowTheCatalogue)
{
    // The catalogue must exist before the library registers its items, because this object is what
    // records them.
    RecordingCatalogue catalogue;
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    ZnMarkingMenuItem known;
    known.cmdId = 4;
    known.label = IString(u"old");
    // An item with id 4 is already stored. Registering replaces its old label with the brush's
    // present name.
    catalogue.store(known);
    library.registerMarkingMenuItems();
    // 47 items in all. Textured presets such as 201 get none, so the total is below the number of
    // built-in brushes.
    EXPECT_EQ(catalogue.items.size(), 20u + 18u + 9u);
    EXPECT_EQ(catalogue.items.count(201), 0u);
    EXPECT_EQ(utf8(catalogue.items.at(4).label), "Ballpoint Pen");
    EXPECT_EQ(utf8(catalogue.items.at(0).normalImage), "pencil_MM.png");
    EXPECT_EQ(utf8(catalogue.items.at(0).highlightedImage), "pencil_MM_over.png");
    EXPECT_EQ(utf8(catalogue.items.at(100).normalImage), "Soft_round_brush_MM.png");

    kyBrushPresetParameters textured;
    textured.cmdId = 10002;
    textured.customBrushName = IString(u"Grain.tif");
    textured.personalizedName = IString(u"Mine");
    ZnMarkingMenuItem item;
    library.markingMenuItemForParameters(textured, item);
    EXPECT_EQ(item.cmdId, 10002);
    EXPECT_EQ(utf8(item.label), "Mine");
    // The image name comes from the texture's file name without its extension, Grain.tif giving
    // Grain_MM.png, while the label comes from the personal name.
    EXPECT_EQ(utf8(item.normalImage), "Grain_MM.png");
}

TEST(BrushLibrary, CustomMarkingMenuItemsComeFromGroups)
{
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    int id = 0;
    library.newCustomBrushOfType(0, PencilMedia, id);
    std::map<int, ZnMarkingMenuItem> items;
    // This entry must be gone afterwards: the map is emptied before it is filled, so callers can't
    // use it to add to earlier items.
    items[3] = ZnMarkingMenuItem();
    library.collectCustomMarkingMenuItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.begin()->first, 10001);
    // A custom brush without a texture name gets the DIY image, although its medium is a pencil.
    EXPECT_EQ(utf8(items.begin()->second.normalImage), "DIY_MM.png");
}
