#pragma once
// What the brush pane is filled from: the command ids of the library's quick
// group as they were at the last rebuild, and on request every brush group
// with its brushes, each brush as its command id, display name and icon
// names. Names and icons are asked of the library each time, so an item
// always shows the preset as it is now.
#include "foundation/strings/istring.h"

#include <cstdint>
#include <vector>

struct ZnBrushItemInfo {
    std::uint32_t commandId = 0;
    kyString::IString displayName;
    // The pane item's normal, pointer-over and pressed pictures; the fourth
    // state's picture is not filled here.
    kyString::IString normalIcon;
    kyString::IString hoverIcon;
    kyString::IString pressedIcon;
    kyString::IString fourthIcon;
};

struct ZnBrushGroupInfo {
    int index = 0;
    kyString::IString displayName;
    std::vector<ZnBrushItemInfo> items;
};

class ZnQuickAccessBrushesData {
public:
    // The one object, made (and rebuilt once) on first call.
    static ZnQuickAccessBrushesData& instance();

    // Rebuilds first when asked to; answers the object either way.
    ZnQuickAccessBrushesData& refresh(bool rebuildNow);
    // Re-reads the quick group, in its order, repeats included.
    void rebuild();
    // The item of a command id; a command without a preset keeps the icon
    // names the item had. Always true.
    bool fillItem(std::uint32_t commandId, ZnBrushItemInfo& item) const;
    // Appends every group of the library, in order, to groups (which is not
    // emptied first). Always true.
    bool collectGroups(std::vector<ZnBrushGroupInfo>& groups) const;

    std::vector<std::uint32_t> quickCommands;

private:
    ZnQuickAccessBrushesData() { rebuild(); }
};
