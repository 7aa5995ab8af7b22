// The brush pane's data: the quick group as of the last rebuild, the groups
// with their items, the items of commands without presets, and the handles
// and map through which presets are held.
#include "tools/brush/quick_access_brushes.h"

#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset.h"

#include <gtest/gtest.h>

using kyString::IString;

namespace {

// Expects a data singleton whose quick list has not been filled before, as the first check reads
// it without a refresh.
TEST(QuickAccessBrushes, TheQuickGroupIsListedAsOfTheLastRebuild)
{
    ZnQuickAccessBrushesData& data = ZnQuickAccessBrushesData::instance();
    EXPECT_TRUE(data.quickCommands.empty()) << "the library starts without a quick group";
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    library.buildDefaultGroups();
    library.buildQuickGroup(true);
    const int first = library.quickCommandAt(0);
    // Adding the id that is already first puts it at the end as well, since duplicates are kept;
    // this is why front and back are both expected to equal it.
    ASSERT_TRUE(library.addQuickGroupCommand(first));  // the same id twice
    // Without a rebuild the list stays as it was, still empty although the library now has a quick
    // group.
    EXPECT_TRUE(data.refresh(false).quickCommands.empty());
    const std::vector<std::uint32_t>& quick = data.refresh(true).quickCommands;
    ASSERT_EQ(int(quick.size()), library.quickGroupCount());
    EXPECT_EQ(quick.front(), std::uint32_t(first));
    EXPECT_EQ(quick.back(), std::uint32_t(first));
}

TEST(QuickAccessBrushes, GroupsAreAppendedWithTheirItemsEvenWhenEmpty)
{
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    ZnQuickAccessBrushesData& data = ZnQuickAccessBrushesData::instance();
    std::vector<ZnBrushGroupInfo> groups;
    EXPECT_TRUE(data.collectGroups(groups));
    EXPECT_TRUE(groups.empty()) << "no groups, nothing appended";

    library.buildDefaultGroups();
    int empty = -1;
    // Adds a group without brushes and receives its index in empty; being the newest, it is
    // expected last among the groups.
    ASSERT_TRUE(library.findOrAddGroup(IString(u"Nothing Here"), empty, false));
    const int count = library.groupCount();
    EXPECT_TRUE(data.collectGroups(groups));
    // The second call appends instead of replacing, so with count groups the vector holds 2 *
    // count entries, and groups[count] is the first group again. Its item count must match that of
    // groups[0], which shows that items are not piled up across calls.
    EXPECT_TRUE(data.collectGroups(groups));
    ASSERT_EQ(int(groups.size()), 2 * count);
    const ZnBrushGroupInfo& last = groups[std::size_t(count - 1)];
    EXPECT_EQ(last.index, empty);
    EXPECT_EQ(last.displayName, library.groupDisplayName(empty));
    EXPECT_TRUE(last.items.empty());
    const ZnBrushItemInfo& item = groups[0].items.at(0);
    EXPECT_EQ(item.commandId, std::uint32_t(library.commandAt(0, 0)));
    EXPECT_EQ(item.displayName, library.brushDisplayName(library.commandAt(0, 0)));
    EXPECT_FALSE(item.normalIcon.isEmpty());
    EXPECT_TRUE(item.fourthIcon.isEmpty());
    EXPECT_EQ(groups[std::size_t(count)].items.size(), groups[0].items.size());
}

// The id 4000000000 is above the largest signed 32-bit value and has no preset. Filling still
// succeeds and sets the command id, but leaves the icon names alone, so a caller reusing an item
// keeps the old ones.
TEST(QuickAccessBrushes, AnItemWithoutAPresetKeepsItsIconNames)
{
    ZnBrushItemInfo item;
    item.normalIcon = IString(u"kept.png");
    EXPECT_TRUE(ZnQuickAccessBrushesData::instance().fillItem(4000000000u, item));
    EXPECT_EQ(item.commandId, 4000000000u);
    EXPECT_EQ(item.normalIcon, IString(u"kept.png"));
    EXPECT_TRUE(item.hoverIcon.isEmpty());
}

TEST(BrushPresetHandles, HandlesCountTheirHoldsAndNullOnesNothing)
{
    ZnBrushPresetRef none;
    ZnBrushPresetRef copyOfNone(none);
    EXPECT_FALSE(copyOfNone);
    releaseBrushPresetData(none);
    EXPECT_FALSE(none);

    ZnBrushPresetRef first = makeBrushPreset();
    // A raw pointer adds no hold, so the count may be read through it only while first or second
    // still holds the preset.
    ZnBrushPreset* preset = first.get();
    ZnBrushPresetRef second(first);
    EXPECT_EQ(preset->refCount(), 2);
    // Releasing empties the handle passed in and drops one hold, taking the count from 2 to 1.
    releaseBrushPresetData(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(preset->refCount(), 1);
    releaseBrushPresetData(second);  // the last: the preset goes (ASan watches)
    EXPECT_FALSE(second);
}

TEST(BrushPresetHandles, TheMapOrdersCommandIdsAsUnsignedNumbers)
{
    ZnBrushPresetMap map;
    // Inserted out of order on purpose: as signed numbers 0x80000000 and 0xFFFFFFFF would be
    // negative and come before 5.
    for (std::uint32_t id : {0x80000000u, 5u, 0xFFFFFFFFu, 300u})
        map[id] = makeBrushPreset();
    std::vector<std::uint32_t> order;
    for (const auto& entry : map)
        order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{5u, 300u, 0x80000000u, 0xFFFFFFFFu}));
    // An absent id: both bounds give the first greater one.
    EXPECT_EQ(map.lower_bound(1000u)->first, 0x80000000u);
    EXPECT_EQ(map.upper_bound(1000u)->first, 0x80000000u);
    // For an id that is present the upper bound steps past it, from 300 to 0x80000000.
    EXPECT_EQ(map.upper_bound(300u)->first, 0x80000000u);
    // A negative command id lies above every bound.
    EXPECT_EQ(map.find(std::uint32_t(-1))->first, 0xFFFFFFFFu);
}

}  // namespace
