/*
 * Bridges the brush library and the brush pane: rebuild() snapshots the quick group's command ids,
 * and fillItem() turns one id into what the pane shows. collectGroups() walks the library directly
 * through fillItem(), neither reading nor changing the snapshot.
 */
#include "tools/brush/quick_access_brushes.h"

#include "brushes/library/brush_library.h"

ZnQuickAccessBrushesData& ZnQuickAccessBrushesData::instance()
{
    static ZnQuickAccessBrushesData data;
    return data;
}

ZnQuickAccessBrushesData& ZnQuickAccessBrushesData::refresh(bool rebuildNow)
{
    if (rebuildNow)
        rebuild();
    return *this;
}

void ZnQuickAccessBrushesData::rebuild()
{
    // Emptied first so a rebuild replaces the list: a group of 3 read twice leaves 3 ids, not 6.
    quickCommands.clear();
    const ZnBrushLibrary& library = ZnBrushLibrary::instance();
    const int count = library.quickGroupCount();
    for (int i = 0; i < count; ++i)
        quickCommands.push_back(std::uint32_t(library.quickCommandAt(i)));
}

bool ZnQuickAccessBrushesData::fillItem(std::uint32_t commandId, ZnBrushItemInfo& item) const
{
    const ZnBrushLibrary& library = ZnBrushLibrary::instance();
    item.commandId = commandId;
    item.displayName = library.brushDisplayName(int(commandId));
    library.loadIconForCommand(int(commandId), item.normalIcon, item.hoverIcon, item.pressedIcon);
    return true;
}

bool ZnQuickAccessBrushesData::collectGroups(std::vector<ZnBrushGroupInfo>& groups) const
{
    const ZnBrushLibrary& library = ZnBrushLibrary::instance();
    const int count = library.groupCount();
    for (int g = 0; g < count; ++g) {
        ZnBrushGroupInfo group;
        group.index = g;
        group.displayName = library.groupDisplayName(g);
        const int brushes = library.groupSize(g);
        for (int j = 0; j < brushes; ++j) {
            // Fresh for each brush, so one without a preset gets empty icon names rather than its
            // predecessor's.
            ZnBrushItemInfo item;
            fillItem(std::uint32_t(library.commandAt(g, j)), item);
            group.items.push_back(item);
        }
        // Stores a copy, so the items must already be in.
        groups.push_back(group);
    }
    return true;
}
