#pragma once
// ZnTabletIconList: the icons of one tablet, by id and in insertion order,
// never more than its capacity. It owns them.
#include "brushes/images/state_icon.h"

#include <map>
#include <memory>
#include <vector>

class ZnTabletIconList {
public:
    explicit ZnTabletIconList(int capacity = 0) : m_capacity(capacity) {}

    int count() const { return int(m_icons.size()); }
    // Null out of range or for an unknown id.
    ZnStateIcon* iconAt(int index) const;
    ZnStateIcon* find(int id) const;
    // False, and the icon is dropped, once the capacity is reached.
    bool add(std::unique_ptr<ZnStateIcon> icon);
    void clear();
    void setCapacity(int capacity) { m_capacity = capacity; }
    int capacity() const { return m_capacity; }
    int lastIndex() const { return count() - 1; }

private:
    std::vector<std::unique_ptr<ZnStateIcon>> m_icons;
    std::map<int, ZnStateIcon*> m_byId;
    int m_capacity;
};
