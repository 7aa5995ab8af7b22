// The library model: what start-up builds from the built-in texts, how
// selections propagate between the categories, and the complementary
// colours and names that copies follow.
#include "colour/marlo/tests/marlo_test_support.h"

#include <gtest/gtest.h>

using kyString::IString;

// In categoryMode, 1 stands for "Illustration" and 2 for "Design", as the selection tests below
// show.
TEST(MarloLibraryStartUp, BuildsBothCategoriesWithTheirFirstSetsSelected)
{
    ZnMarloColorLibrary& library = builtInLibrary();
    EXPECT_EQ(library.categoryMode, 1);
    ASSERT_TRUE(library.currentCategorySet());
    EXPECT_EQ(utf8Of(library.currentCategorySet()->name()), "Illustration");
    EXPECT_EQ(library.currentEntry(), nullptr);
    EXPECT_EQ(library.findSet(u"Custom"), nullptr);

    ZnMarloColorSet* illustration = library.findSet(u"Illustration");
    ZnMarloColorSet* design = library.findSet(u"Design");
    ASSERT_TRUE(illustration && design);
    ASSERT_EQ(illustration->childCount(), 13);
    ASSERT_EQ(design->childCount(), 13);
    for (ZnMarloColorSet* category : {illustration, design}) {
        EXPECT_TRUE(category->isSelected());
        EXPECT_EQ(category->selectedChildIndex(), 0);
    }
    // The selected leaf is found by following the selected children down from the category, here
    // to its first set.
    EXPECT_EQ(illustration->selectedLeaf(), illustration->childAt(0));

    // Ids from 20001 in the order Illustration sets, then Design sets.
    int expected = 20001, entries = 0;
    for (ZnMarloColorSet* category : {illustration, design})
        for (int i = 0; i < category->childCount(); ++i)
            for (const auto& entry : category->childAt(i)->entries()) {
                // The counter moves on even after a mismatch, so one wrong id is reported once and
                // does not make the rest fail as well. With 574 entries the last id is 20574.
                EXPECT_EQ(entry->commandId(), expected++);
                ++entries;
            }
    EXPECT_EQ(entries, 574);

    // The first colour as the data file has it.
    const ZnMarloGroupRecord& firstSet = library.groupRecords().front();
    // The first group record names its colours by number, and that number is the key into the
    // colour list. The first entry of the first set must carry the values of this record, with
    // full alpha added.
    const ZnMarloColorRecord& record = library.colorList().at(firstSet.colors.front());
    const ZnMarloColorEntry* first = illustration->childAt(0)->entryAt(0);
    EXPECT_EQ(first->presetName(), record.number);
    EXPECT_EQ(first->displayName(), record.name);
    EXPECT_EQ(utf8Of(first->groupName()), utf8Of(firstSet.name));
    EXPECT_TRUE(first->color() == colorFromBytes(record.r, record.g, record.b, 255));
    // "Illustration" is the category shown, so the id is found without searching all sets.
    EXPECT_EQ(library.findEntryByCommandId(20001, false), first);
}

TEST(MarloLibrarySelection, SelectChildOutsideTheChildrenLeavesTheSetItself)
{
    ZnMarloColorLibrary& library = builtInLibrary();
    ZnMarloColorSet* illustration = library.findSet(u"Illustration");
    // With 13 children the valid indices are 0 to 12. Values below, just past and far past that
    // range all end as 13, the child count, which stands for "no child selected". Selecting child
    // 3 first makes each round start from a real selection.
    for (int index : {-1, 13, 40}) {
        illustration->selectChild(3);
        illustration->selectChild(index);
        EXPECT_TRUE(illustration->isSelected()) << index;
        EXPECT_EQ(illustration->selectedChildIndex(), 13) << index;
        EXPECT_EQ(illustration->selectedLeaf(), illustration) << index;
    }
    // Clearing a set leaves its ancestors selected.
    illustration->selectChild(2);
    // Clearing works on this one set and does not climb to the category, which stays selected
    // until it is cleared itself.
    illustration->childAt(2)->setSelected(false);
    EXPECT_TRUE(illustration->isSelected());
    illustration->setSelected(false);
    EXPECT_EQ(illustration->selectedLeaf(), nullptr);
}

TEST(MarloLibrarySelection, PickingAColourShowsItsCategoryAndTheSetAtTheSamePositionInTheOther)
{
    ZnMarloColorLibrary& library = builtInLibrary();
    ZnMarloColorSet* design = library.findSet(u"Design");
    ZnMarloColorSet* illustration = library.findSet(u"Illustration");
    // Child 2 is neither the default nor the first, so the checks on both categories cannot pass
    // by chance.
    ZnMarloColorEntry* entry = design->childAt(2)->entryAt(1);
    library.setCurrentEntry(entry);
    EXPECT_EQ(library.currentEntry(), entry);
    // Picking a "Design" colour switches the mode to 2, and "Illustration" follows to index 2
    // although the colour is not in it.
    EXPECT_EQ(library.categoryMode, 2);
    EXPECT_EQ(design->selectedChildIndex(), 2);
    EXPECT_EQ(illustration->selectedChildIndex(), 2);
    EXPECT_EQ(illustration->selectedLeaf(), illustration->childAt(2));

    // The wheel and the set bar: the index in both, the mode kept.
    library.selectSetIndex(5);
    EXPECT_EQ(library.categoryMode, 2);
    EXPECT_EQ(design->selectedChildIndex(), 5);
    EXPECT_EQ(illustration->selectedChildIndex(), 5);
    // Naming a category as well switches the mode to it; the other category still follows to the
    // same index.
    library.selectSetIndex(7, illustration);
    EXPECT_EQ(library.categoryMode, 1);
    EXPECT_EQ(design->selectedChildIndex(), 7);

    // Lookups by id without searchAll see only the category shown.
    const int designId = design->childAt(0)->entryAt(0)->commandId();
    // The mode is 1 again after the last selection, so a "Design" id is hidden unless all sets are
    // searched.
    EXPECT_EQ(library.findEntryByCommandId(designId, false), nullptr);
    EXPECT_EQ(library.findEntryByCommandId(designId, true), design->childAt(0)->entryAt(0));
    EXPECT_EQ(library.findEntryByCommandId(999, true), nullptr);
}

TEST(MarloLibrarySelection, ACustomColourChangesOnlyTheCurrentEntry)
{
    auto library = smallLibrary();
    // The source is a "Design" colour while "Illustration" is shown. If picking the copy acted
    // like picking its source, the mode would change to 2.
    ZnMarloColorEntry* copy = library->addCustomCopy(library->findSet(u"D1")->entryAt(0)->commandId());
    library->selectSetIndex(0);
    library->setCurrentEntry(copy);
    EXPECT_EQ(library->currentEntry(), copy);
    EXPECT_EQ(library->categoryMode, 1);
    // Null is accepted and leaves no entry current.
    library->setCurrentEntry(nullptr);
    EXPECT_EQ(library->currentEntry(), nullptr);
}

// The limit of five is applied to the numbers before the category filters them. That is why
// "Design" shows two colours although F, the sixth number, is in that category too.
TEST(MarloLibraryComplementary, AtMostFiveNumbersThatTheCategoryCarries)
{
    auto library = smallLibrary();
    const ZnMarloColorEntry* a = library->findSet(u"I1")->entryAt(0);
    // B, X, C, D, E are the first five; X names no colour, D and E are not
    // in "Illustration".
    const std::vector<ZnMarloColorEntry*>* list = library->complementaryEntries(a);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(utf8Of((*list)[0]->presetName()), "B");
    EXPECT_EQ(utf8Of((*list)[1]->presetName()), "C");
    // In "Design" the same colour shows D and E, not the sixth, F.
    library->categoryMode = 2;
    list = library->complementaryEntries(a);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(utf8Of((*list)[0]->presetName()), "D");
    EXPECT_EQ(utf8Of((*list)[1]->presetName()), "E");
    // A colour without complementary numbers has no list.
    EXPECT_EQ(library->complementaryEntries(library->findSet(u"D1")->entryAt(1)), nullptr);
    EXPECT_EQ(library->complementaryEntries(nullptr), nullptr);
}

// S2 comes first in the text and S1 first by name, so the test can tell the two orders apart.
TEST(MarloLibraryComplementary, AColourInTwoSetsOfACategoryShowsOneList)
{
    auto library =
        libraryFrom("<Color Number=\"A\"><Complementary>B</Complementary></Color><Color Number=\"B\"/>",
                    "<ColorGroup Name=\"S2\" Category=\"Illustration\"><Color>A</Color><Color>B</Color></ColorGroup>"
                    "<ColorGroup Name=\"S1\" Category=\"Illustration\"><Color>B</Color><Color>A</Color></ColorGroup>");
    const ZnMarloColorEntry* inS2 = library->findSet(u"S2")->entryAt(0);
    const ZnMarloColorEntry* inS1 = library->findSet(u"S1")->entryAt(1);
    ASSERT_NE(inS1, inS2);
    const auto* list = library->complementaryEntries(inS2);
    ASSERT_TRUE(list);
    // The same pointer, not just equal contents: the list belongs to the colour number within the
    // category and not to the single entry.
    EXPECT_EQ(list, library->complementaryEntries(inS1));
    // Found by name with the sets in name order: S1's entries.
    EXPECT_EQ((*list)[0], library->findSet(u"S1")->entryAt(0));
}

TEST(MarloLibraryComplementary, ACustomCopyFollowsItsBaseColour)
{
    auto library = smallLibrary();
    const ZnMarloColorEntry* a = library->findSet(u"I1")->entryAt(0);
    ZnMarloColorEntry* copy = library->addCustomCopy(a->commandId());
    // Copying a copy takes over its base "A" and not the slot name "Custom_001", so the copies do
    // not form a chain.
    ZnMarloColorEntry* copyOfCopy = library->addCustomCopy(copy->commandId());
    EXPECT_EQ(utf8Of(copyOfCopy->baseColorName()), "A");
    // Compared by pointer: the copies show the very list of A and hold none of their own.
    EXPECT_EQ(library->complementaryEntries(copy), library->complementaryEntries(a));
    EXPECT_EQ(library->complementaryEntries(copyOfCopy), library->complementaryEntries(a));
    // A stored copy has no name of its own: it shows its base colour's.
    copy->setDisplayName(IString());
    EXPECT_EQ(utf8Of(copy->displayName()), "Alder");
}

// The first two presets name each other as base and the third names itself. A search for a display
// name that simply followed the base names would never end here; it must give up with an empty
// name.
TEST(MarloLibraryNames, ALoopOfBaseColourNamesEnds)
{
    kyMarloPreset::registerOrGet(u"Custom_001", u"Custom", u"Custom_002")->setCommandId(30001);
    kyMarloPreset::registerOrGet(u"Custom_002", u"Custom", u"Custom_001")->setCommandId(30002);
    kyMarloPreset::registerOrGet(u"Custom_003", u"Custom", u"Custom_003")->setCommandId(30003);
    auto library = smallLibrary();
    ZnMarloColorSet* custom = library->findSet(u"Custom");
    ASSERT_TRUE(custom);
    ASSERT_EQ(custom->entryCount(), 3);
    for (const auto& entry : custom->entries())
        EXPECT_TRUE(entry->displayName().isEmpty());
    // No standard colour is reached through the loop, so there is no list either.
    EXPECT_EQ(library->complementaryEntries(custom->entryAt(0)), nullptr);
}
