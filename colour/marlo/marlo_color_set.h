#pragma once
// ZnMarloColorSet: one node of the Marlo library's tree: a category set
// ("Illustration", "Design"), one of their colour sets, or the "Custom" set.
// A set owns its children and its entries. Its name indexes (entries by
// preset name, children by name) are in code-unit order; a later entry of
// an equal name replaces an earlier one in the index.
//
// The editing operations keep slot names with their positions: data move
// between slots (everything but the preset name), so the custom slot names
// stay consecutive in display order.
#include "colour/marlo/marlo_color_entry.h"

#include <map>
#include <memory>
#include <vector>

class ZnMarloColorSet {
public:
    ZnMarloColorSet(const kyString::IString& name, const kyColorRGBA& color, const kyString::IString& category);
    ~ZnMarloColorSet();
    ZnMarloColorSet(const ZnMarloColorSet&) = delete;
    ZnMarloColorSet& operator=(const ZnMarloColorSet&) = delete;

    const kyString::IString& name() const { return m_name; }
    const kyColorRGBA& color() const { return m_color; }
    const kyString::IString& category() const { return m_category; }
    ZnMarloColorSet* parent() const { return m_parent; }

    const std::vector<std::unique_ptr<ZnMarloColorEntry>>& entries() const { return m_entries; }
    int entryCount() const { return int(m_entries.size()); }
    // None outside 0 .. entryCount - 1.
    ZnMarloColorEntry* entryAt(int index) const;
    int childCount() const { return int(m_children.size()); }
    // None outside 0 .. childCount - 1.
    ZnMarloColorSet* childAt(int index) const;
    const std::map<kyString::IString, ZnMarloColorSet*>& children() const { return m_childIndex; }

    bool isSelected() const { return m_selected; }
    // True marks this set and every ancestor; false clears this set and
    // every descendant.
    void setSelected(bool selected);
    // Clears the selection below and here, then selects the child at index,
    // or this set itself when there is none there.
    void selectChild(int index);
    // The first selected child; childCount when none is.
    int selectedChildIndex() const;
    // None when not selected; this set when it has no children; else the
    // first child with a selected leaf, or this set.
    ZnMarloColorSet* selectedLeaf();

    // Takes ownership.
    void addChild(ZnMarloColorSet* child);
    void addEntry(ZnMarloColorEntry* entry);
    void rebuildEntryIndex();
    // Own entries only, the first in display order.
    ZnMarloColorEntry* findEntryByCommandId(int id) const;
    // The own index, then each child in name order, recursively.
    ZnMarloColorEntry* findEntryByName(const kyString::IString& name) const;
    // Position of the first entry with the id; -1 when none.
    int positionOfCommandId(int id) const;

    // False for equal positions or one outside the entries.
    bool swapAt(int i, int j);
    bool swapByCommandId(int a, int b);
    // Appends the entry (taking ownership), then moves the data from the
    // target's slot on one slot further and puts the entry's data into the
    // target's slot, which is returned. Without the target in this set the
    // entry stays appended and is returned.
    ZnMarloColorEntry* insertBefore(int targetId, ZnMarloColorEntry* entry);
    // Moves the data after the entry one slot back, disables the last slot's
    // preset and deletes the last slot; false when the id is not here.
    bool removeByCommandId(int id);
    // Every preset disabled and every entry deleted.
    void clearEntries();

private:
    // The slot takes the data of another and keeps its own preset name.
    static void moveData(ZnMarloColorEntry& slot, const ZnMarloColorEntry& from);

    kyString::IString m_name;
    kyColorRGBA m_color;
    kyString::IString m_category;
    ZnMarloColorSet* m_parent = nullptr;
    bool m_selected = false;
    std::vector<std::unique_ptr<ZnMarloColorEntry>> m_entries;
    std::map<kyString::IString, ZnMarloColorEntry*> m_entryIndex;
    std::vector<std::unique_ptr<ZnMarloColorSet>> m_children;
    std::map<kyString::IString, ZnMarloColorSet*> m_childIndex;
};
