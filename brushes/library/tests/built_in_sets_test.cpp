// The built-in content: eight groups of 101 presets under fixed ids, the
// default quick group, and what a second run of each step does.
#include "brushes/library/brush_presets_version_manager.h"
#include "brushes/library/tests/library_test_support.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

// Both ends of each range count, so the four ranges give 20 + 18 + 9 + 54 = 101 ids, the same
// total as the sizes table in the first test.
std::set<int> expectedBuiltInIds()
{
    std::set<int> ids;
    for (auto range : {std::pair<int, int>{0, 19}, {100, 117}, {149, 157}, {201, 254}})
        for (int id = range.first; id <= range.second; ++id)
            ids.insert(id);
    return ids;
}

std::set<int> registeredIds(const ZnBrushLibrary& library)
{
    std::set<int> ids;
    for (const auto& entry : library.commandMap())
        ids.insert(entry.first);
    return ids;
}

}  // namespace

TEST(BuiltInSets, EightGroupsOfOneHundredAndOnePresets)
{
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    const char* names[] = {"Basic",   "Marlo", "Synthetic Paint", "Traditional",
                           "Texture", "Shape", "Splatter",        "Smudge"};
    const int sizes[] = {14, 6, 18, 17, 17, 13, 7, 9};
    // A fatal check, because the loop below dereferences groupAt(g) for eight groups.
    ASSERT_EQ(library.groupCount(), 8);
    for (int g = 0; g < 8; ++g) {
        EXPECT_EQ(utf8(library.groupAt(g)->name()), names[g]);
        EXPECT_EQ(library.groupSize(g), sizes[g]) << names[g];
        EXPECT_EQ(library.groupMaxCount(g), 36);
    }
    EXPECT_EQ(registeredIds(library), expectedBuiltInIds());
    // The comparison of id sets above cannot see order. This one can: 18 and 19 come before 14 to
    // 17.
    EXPECT_EQ(groupIds(library, 1), (std::vector<int>{18, 19, 14, 15, 16, 17}));
    EXPECT_EQ(library.commandAt(3, 0), 201);
    EXPECT_EQ(utf8(library.groupAt(3)->presetAt(0)->name()), "Hard Pencil");
    EXPECT_EQ(utf8(library.groupAt(3)->presetAt(0)->iconName()), "Pencil_Sharp");
    EXPECT_EQ(utf8(library.groupAt(2)->presetAt(0)->name()), "Synthetic Soft Round Brush");
    EXPECT_EQ(library.brushForCommand(153).mediaType, SmudgeMedia);
    expectLibraryConsistent(library);
}

TEST(BuiltInSets, BasicAndMarloHoldClonesTexturedEntriesAreTheMapsObjects)
{
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    ZnBrushPreset* groupPencil = library.groupAt(0)->presetAt(0);
    EXPECT_NE(groupPencil, library.basicPresets()[0].get());
    // Differing addresses alone would not prove separate parameters, so a write through the
    // group's preset must leave the type preset's radius as it was.
    groupPencil->current().paint.maxRadius = 99;
    EXPECT_NE(library.basicPresets()[0]->current().paint.maxRadius, 99);
    EXPECT_EQ(library.prototypeMap().at(PencilMedia).get(), library.basicPresets()[0].get());
    EXPECT_EQ(library.prototypeMap().at(MarloOvalMedia).get(), library.marloPresets()[2].get());
    EXPECT_EQ(library.groupAt(3)->presetAt(0), library.commandMap().at(201).get());
    for (const ZnBrushPresetRef& nib : library.marloPresets()) {
        const IString name = nib->name();
        EXPECT_EQ(name.find(u"Marlo "), 0u);
        // "Marlo " is six characters long, so searching from index 6 skips the prefix's own space
        // and demands a single word after it.
        EXPECT_EQ(name.find(u' ', 6), IString::npos) << utf8(name);
    }
}

TEST(BuiltInSets, SecondRunsAppendGroupsButLeaveTypePresets)
{
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    ZnBrushPreset* first201 = library.commandMap().at(201).get();
    library.buildDefaultGroups();
    EXPECT_EQ(library.groupCount(), 16);
    // Group 11 is 8 + 3, the second run's counterpart of group 3. Id 201 now leads to the newer
    // preset, so a pointer taken from the map before a rebuild no longer matches what the id
    // finds.
    EXPECT_EQ(library.commandMap().at(201).get(), library.groupAt(11)->presetAt(0));
    EXPECT_NE(library.commandMap().at(201).get(), first201);

    ZnBrushPreset* pencil = library.basicPresets()[0].get();
    ZnBrushPreset* smudge = library.smudgePrototype().get();
    // The library already has its type presets here. Appending would give 28 and 12 entries, and
    // replacing would change the two addresses taken above; the checks rule out both.
    ZnBrushPresetsVersionManager().fillTypePresets(library);
    EXPECT_EQ(library.basicPresets().size(), 14u);
    EXPECT_EQ(library.marloPresets().size(), 6u);
    EXPECT_EQ(library.basicPresets()[0].get(), pencil);
    EXPECT_EQ(library.smudgePrototype().get(), smudge);
}

TEST(BuiltInSets, DefaultQuickGroupNamesBuiltInPresets)
{
    ZnBrushLibrary library;
    library.buildDefaultGroups();
    library.buildDefaultQuickGroup();
    ASSERT_EQ(library.quickGroupCount(), 36);
    for (int i = 0; i < 36; ++i)
        EXPECT_TRUE(library.hasBrushForCommand(library.quickCommandAt(i))) << library.quickCommandAt(i);
    EXPECT_EQ(library.quickCommandAt(6), 18);
    EXPECT_EQ(library.quickCommandAt(35), 218);
}

TEST(BuiltInSets, ExtraPrototypesServeNewBrushesOfTheirTypes)
{
    // No groups are built, so the prototypes checked here exist from construction on.
    ZnBrushLibrary library;
    EXPECT_EQ(library.syntheticPaintPrototype()->current().stroke.stampBlendStyle, 3);
    EXPECT_EQ(library.smudgePrototype()->current().mediaType, SmudgeMedia);
    EXPECT_EQ(library.clearmixPrototype()->current().stroke.stampBlendStyle, 4);
    // The prototype map has no smudge entry, so the creation below cannot get its parameters from
    // there.
    EXPECT_EQ(library.prototypeMap().count(SmudgeMedia), 0u);
    int group = -1;
    library.findOrAddGroup(IString(u"Mine"), group, false);
    int id = 0;
    ASSERT_TRUE(library.newCustomBrushOfType(group, SmudgeMedia, id));
    // The new brush reports the custom type, not the one asked for. Its blend style shows where it
    // came from: 2, against 3 and 4 for the other two prototypes.
    EXPECT_EQ(library.brushForCommand(id).mediaType, CustomMedia);
    EXPECT_EQ(library.brushForCommand(id).stroke.stampBlendStyle, 2);
    // A type number without a prototype is refused through the return value.
    EXPECT_FALSE(library.newCustomBrushOfType(group, 40, id));
}
