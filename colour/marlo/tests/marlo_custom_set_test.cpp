// The "Custom" set: slot names stay with their positions while colours move
// between them, the presets follow every edit, and stored presets come back
// in slot order.
#include "colour/marlo/marlo_preset_io.h"
#include "colour/marlo/tests/marlo_test_support.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

// Counts the notifications, so a test can check that an edit reports once and a refused edit not
// at all.
class RecordingObserver : public ZnMarloCustomSetObserver {
public:
    void customSetChanged() override { ++changes; }
    int changes = 0;
};

// Each test gets a fresh small library with seven standard entries, which take the ids 20001 to
// 20007. The first custom colour therefore gets 20008.
class MarloCustomSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = smallLibrary();
        library->setCustomSetObserver(&observer);
    }
    // The set and the index must exist; neither is checked here.
    int idOf(const char16_t* set, int index) { return library->findSet(set)->entryAt(index)->commandId(); }
    // A, B and C of "I1" as custom slots.
    void addThree()
    {
        // On a fresh library this gives the ids 20008, 20009 and 20010 and three notifications,
        // the base from which the tests below count.
        for (int i = 0; i < 3; ++i)
            library->addCustomCopy(idOf(u"I1", i));
    }
    // Call this only after a custom colour was added: until then the library has no "Custom" set
    // and findSet gives null.
    ZnMarloColorSet& custom() { return *library->findSet(u"Custom"); }
    // "name:base:id" per slot.
    std::string slots()
    {
        std::string out;
        for (const auto& entry : custom().entries())
            out += utf8Of(entry->presetName()) + ":" + utf8Of(entry->baseColorName()) + ":" +
                   std::to_string(entry->commandId()) + " ";
        return out;
    }

    std::unique_ptr<ZnMarloColorLibrary> library;
    RecordingObserver observer;
};

}  // namespace

TEST_F(MarloCustomSet, AddingToALibraryWithoutCustomColoursMakesTheSet)
{
    ASSERT_EQ(library->findSet(u"Custom"), nullptr);
    // There is no next slot name while the set does not exist; after the first add it is
    // "Custom_002".
    EXPECT_TRUE(library->nextCustomName().isEmpty());
    const int source = idOf(u"I1", 1);
    ZnMarloColorEntry* entry = library->addCustomCopy(source);
    ASSERT_TRUE(library->findSet(u"Custom"));
    EXPECT_EQ(utf8Of(entry->presetName()), "Custom_001");
    EXPECT_EQ(entry->commandId(), 20008);  // above the seven standard entries
    EXPECT_EQ(utf8Of(entry->baseColorName()), "B");
    EXPECT_EQ(utf8Of(entry->displayName()), "Birch");
    EXPECT_EQ(utf8Of(entry->groupName()), "Custom");
    EXPECT_TRUE(entry->color() == library->findEntryByCommandId(source, true)->color());
    // The entry and the registry share one preset object, which is how an edit of the set reaches
    // the presets file.
    EXPECT_EQ(kyMarloPreset::lookup(u"Custom_001"), entry->preset());
    EXPECT_EQ(utf8Of(library->nextCustomName()), "Custom_002");
    EXPECT_EQ(observer.changes, 1);
}

TEST_F(MarloCustomSet, RemovingMovesTheLaterColoursBackAndDisablesTheLastSlot)
{
    addThree();
    const std::string before = slots();
    ASSERT_EQ(before, "Custom_001:A:20008 Custom_002:B:20009 Custom_003:C:20010 ");
    // B leaves the middle slot. C moves from the third slot to the second and takes its id 20010
    // along, while the slot names stay where they are.
    EXPECT_TRUE(library->removeEntry(u"Custom", 20009));
    EXPECT_EQ(slots(), "Custom_001:A:20008 Custom_002:C:20010 ");
    EXPECT_FALSE(kyMarloPreset::lookup(u"Custom_003")->isEnabled());
    // Three adds and one removal.
    EXPECT_EQ(observer.changes, 4);

    ScratchDir scratch;
    kyMarloPresetIO io;
    io.setDirectory(kyOS::Filename(utf8Text(scratch.path())));
    ASSERT_TRUE(io.write(kyMarloPreset::registry()));
    const std::string file = readText(scratch / "marloPresets.xml");
    // The blank after "marlo" keeps the root "marloPresets" out of the count. grep counts lines,
    // which works because the writer puts each element on its own line. The disabled third slot is
    // not written, so two remain.
    EXPECT_EQ(commandOutput("grep -c '<marlo ' " + shellQuoted(scratch / "marloPresets.xml")), "2\n");
    EXPECT_NE(file.find("name=\"Custom_002\" baseColorName=\"C\""), std::string::npos);

    // The id 20009 went with the removed colour, so a second removal finds nothing.
    EXPECT_FALSE(library->removeEntry(u"Custom", 20009));
    EXPECT_FALSE(library->removeEntry(u"Nowhere", 20008));
    // The built-in sets are not edited.
    EXPECT_FALSE(library->removeEntry(u"I1", idOf(u"I1", 0)));
    EXPECT_FALSE(library->swapEntries(u"I1", idOf(u"I1", 0), idOf(u"I1", 1)));
    EXPECT_EQ(library->findSet(u"I1")->entryCount(), 3);
}

TEST_F(MarloCustomSet, ARemovalNeverLeavesTheCurrentEntryOnADeletedSlot)
{
    addThree();
    // The current colour in the last slot, another one removed: the colour
    // moves one slot back and stays current.
    library->setCurrentEntry(custom().entryAt(2));
    // Removing A moves C from index 2 to index 1. The current entry has to follow the colour,
    // since the slot object it pointed to is the one that goes.
    EXPECT_TRUE(library->removeEntry(u"Custom", 20008));
    ASSERT_EQ(library->currentEntry(), custom().entryAt(1));
    EXPECT_EQ(library->currentEntry()->commandId(), 20010);
    // The current colour removed: none is current.
    EXPECT_TRUE(library->removeEntry(u"Custom", 20010));
    EXPECT_EQ(library->currentEntry(), nullptr);
}

TEST_F(MarloCustomSet, InsertingPutsTheCopyInTheTargetsSlot)
{
    addThree();
    // The new copy of E takes the second slot and the next free id, 20011. B and C each move one
    // slot on with their ids, and a fourth slot is added for C.
    ZnMarloColorEntry* inserted = library->insertCustomCopy(20009, idOf(u"D1", 1));
    ASSERT_EQ(inserted, custom().entryAt(1));
    EXPECT_EQ(slots(), "Custom_001:A:20008 Custom_002:E:20011 Custom_003:B:20009 Custom_004:C:20010 ");
    EXPECT_EQ(utf8Of(inserted->displayName()), "Elm");
    EXPECT_EQ(observer.changes, 4);
    // A custom source that moves during the insertion keeps its own base.
    inserted = library->insertCustomCopy(20008, 20010);
    // The target is the first slot, so the source C itself moves from the fourth slot to the fifth
    // while it is being copied. The base must be C and not that of the colour which now stands in
    // C's old slot.
    EXPECT_EQ(utf8Of(inserted->baseColorName()), "C");
    // Unknown targets and sources insert nothing.
    EXPECT_EQ(library->insertCustomCopy(12345, 20008), nullptr);
    EXPECT_EQ(library->insertCustomCopy(20008, 12345), nullptr);
    // Three adds and two insertions; the two refused calls added no slot.
    EXPECT_EQ(custom().entryCount(), 5);
}

TEST_F(MarloCustomSet, InsertingBeforeAColourOfAnotherSetLosesNothing)
{
    addThree();
    const std::string before = slots();
    // The target is a standard colour and has no slot in "Custom", so the copy goes to the end of
    // the set.
    ZnMarloColorEntry* inserted = library->insertCustomCopy(idOf(u"I1", 0), idOf(u"I1", 2));
    ASSERT_TRUE(inserted);
    EXPECT_EQ(slots(), before + "Custom_004:C:20011 ");
    // Into an empty set an insertion is an add.
    library->clearCustomColors();
    inserted = library->insertCustomCopy(idOf(u"I1", 0), idOf(u"I1", 1));
    // Clearing frees the slot names but not the ids: the name starts again at 001, while the id
    // goes on from 20011 to 20012.
    EXPECT_EQ(slots(), "Custom_001:B:20012 ");
}

TEST_F(MarloCustomSet, SwappingExchangesColoursAndIdsButNotNames)
{
    addThree();
    // Copies taken by value, because the swap changes the colours held by the entries themselves.
    const kyColorRGBA a = custom().entryAt(0)->color();
    const kyColorRGBA c = custom().entryAt(2)->color();
    EXPECT_TRUE(library->swapEntries(u"Custom", 20008, 20010));
    EXPECT_EQ(slots(), "Custom_001:C:20010 Custom_002:B:20009 Custom_003:A:20008 ");
    EXPECT_TRUE(custom().entryAt(0)->color() == c);
    EXPECT_TRUE(custom().entryAt(2)->color() == a);
    // A lookup by name finds the slot at its old position, whichever colour it now holds.
    EXPECT_EQ(custom().findEntryByName(u"Custom_003"), custom().entryAt(2));
    EXPECT_EQ(observer.changes, 4);
    // Swapping a colour with itself, or with an id that is not in the set, is refused and sends no
    // notification.
    EXPECT_FALSE(library->swapEntries(u"Custom", 20008, 20008));
    EXPECT_FALSE(library->swapEntries(u"Custom", 20008, 4));
    EXPECT_EQ(observer.changes, 4);
}

TEST_F(MarloCustomSet, ADisabledSlotNameIsReusedByTheNextAdd)
{
    addThree();
    library->addCustomCopy(idOf(u"D1", 0));
    // The pointer is kept across the removal to show that the preset is disabled and not deleted,
    // and that the next add takes up the same object.
    kyMarloPreset* fourth = kyMarloPreset::lookup(u"Custom_004");
    library->removeEntry(u"Custom", custom().entryAt(3)->commandId());
    EXPECT_FALSE(fourth->isEnabled());
    ZnMarloColorEntry* entry = library->addCustomCopy(idOf(u"D1", 2));
    EXPECT_EQ(entry->preset(), fourth);
    EXPECT_TRUE(fourth->isEnabled());
    // The reused slot must take base and colour from the new source F; nothing of the earlier D
    // may remain.
    EXPECT_EQ(utf8Of(fourth->baseColorName()), "F");
    EXPECT_TRUE(fourth->color() == colorFromBytes(7, 8, 9, 255));
}

TEST_F(MarloCustomSet, ClearingForgetsACustomCurrentColourOnly)
{
    addThree();
    ZnMarloColorEntry* standard = library->findSet(u"I1")->entryAt(1);
    library->setCurrentEntry(standard);
    library->clearCustomColors();
    EXPECT_EQ(library->currentEntry(), standard);
    // The set itself stays after clearing, just without entries, so custom() can still be used.
    EXPECT_EQ(custom().entryCount(), 0);
    EXPECT_FALSE(kyMarloPreset::lookup(u"Custom_002")->isEnabled());
    addThree();
    library->setCurrentEntry(custom().entryAt(1));
    library->clearCustomColors();
    EXPECT_EQ(library->currentEntry(), nullptr);
}

// "%03d" pads to three digits, so "Custom_1000" has four. In plain text order it would come right
// after "Custom_100" and before "Custom_101", at index 100. The checked indices lie around that
// place and around the step from 999 to 1000. The presets are registered before the library is
// built, because building is what merges them.
TEST(MarloCustomSetMerge, StoredSlotsComeBackInNumberOrderPastTheThousandth)
{
    for (int i = 1; i <= 1001; ++i) {
        IString name;
        name.format(u"Custom_%03d", i);
        kyMarloPreset* preset = kyMarloPreset::registerOrGet(name, u"Custom", u"A");
        preset->setCommandId(30000 + i);
    }
    auto library = smallLibrary();
    const ZnMarloColorSet* custom = library->findSet(u"Custom");
    ASSERT_EQ(custom->entryCount(), 1001);
    for (int i : {0, 99, 100, 998, 999, 1000}) {
        IString name;
        name.format(u"Custom_%03d", i + 1);
        EXPECT_EQ(custom->entryAt(i)->presetName(), name) << i;
        EXPECT_EQ(custom->entryAt(i)->commandId(), 30001 + i) << i;
    }
    // The stored ids run from 30001 to 31001, and the next one follows the highest.
    EXPECT_EQ(library->nextCommandId(), 31002);
    EXPECT_EQ(utf8Of(library->nextCustomName()), "Custom_1002");
}

TEST(MarloCustomSetMerge, GapsAndCollidingIdsComeBackAsConsecutiveSlotsWithUniqueIds)
{
    // Listed out of order on purpose. By slot number the order is A, B, C, D. B is the first to
    // hold 30000 and keeps it. A (5, too low), C (a duplicate) and D (the largest int, which
    // leaves no id above it) get new ids in slot order: 30001, 30002 and 30003.
    struct Stored {
        const char16_t* name;
        const char* base;
        int id;
    } stored[] = {
        {u"Custom_007", "C", 30000},  // the same id as Custom_005
        {u"Custom_002", "A", 5},      // an id below the standard ones
        {u"Custom_005", "B", 30000},
        {u"Custom_009", "D", 0x7FFFFFFF},
    };
    for (const Stored& s : stored)
        kyMarloPreset::registerOrGet(s.name, u"Custom", utf8Text(s.base))->setCommandId(s.id);
    // A disabled preset does not bring its colour E back, but its name counts as free, so A moves
    // into it and enables it again.
    kyMarloPreset::registerOrGet(u"Custom_001", u"Custom", u"E")->setEnabled(false);
    auto library = smallLibrary();
    std::string slots;
    for (const auto& entry : library->findSet(u"Custom")->entries())
        slots += utf8Of(entry->presetName()) + ":" + utf8Of(entry->baseColorName()) + ":" +
                 std::to_string(entry->commandId()) + " ";
    EXPECT_EQ(slots, "Custom_001:A:30001 Custom_002:B:30000 Custom_003:C:30002 Custom_004:D:30003 ");
    EXPECT_TRUE(kyMarloPreset::lookup(u"Custom_001")->isEnabled());
    // Four colours fill the slots 001 to 004. The old names beyond them are disabled, or their
    // colours would come back twice at the next start.
    for (const char16_t* old : {u"Custom_005", u"Custom_007", u"Custom_009"})
        EXPECT_FALSE(kyMarloPreset::lookup(old)->isEnabled());
    // The next add takes a free slot and touches no stored colour.
    ZnMarloColorEntry* added = library->addCustomCopy(library->findSet(u"I1")->entryAt(0)->commandId());
    EXPECT_EQ(utf8Of(added->presetName()), "Custom_005");
    EXPECT_EQ(added->commandId(), 30004);
}
