/*
 * Keeps one tablet's icons in two forms: a vector that owns them and gives them by index, and a
 * map that finds the same objects by id.
 */
#include "brush_editor/palette_image/tablet_icon_list.h"

ZnStateIcon* ZnTabletIconList::iconAt(int index) const
{
    return index >= 0 && index < count() ? m_icons[size_t(index)].get() : nullptr;
}

ZnStateIcon* ZnTabletIconList::find(int id) const
{
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

bool ZnTabletIconList::add(std::unique_ptr<ZnStateIcon> icon)
{
    if (!icon || count() >= m_capacity)
        return false;
    // Must precede the move, which leaves icon null. A repeated id makes find() give the newer
    // icon.
    m_byId[icon->id()] = icon.get();
    m_icons.push_back(std::move(icon));
    return true;
}

void ZnTabletIconList::clear()
{
    m_byId.clear();
    m_icons.clear();
}
