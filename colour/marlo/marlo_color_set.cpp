/*
 * Implements a tree node that owns its entries and child sets and handles selection, lookup and
 * slot editing. Edits leave the entry objects in place and move data between them, so a pointer to
 * an entry stands for a position, not for a particular colour. The name index holds raw pointers
 * into the owned entries and is rebuilt after each such edit.
 */
#include "colour/marlo/marlo_color_set.h"

using kyString::IString;

ZnMarloColorSet::ZnMarloColorSet(const IString& name, const kyColorRGBA& color, const IString& category)
    : m_name(name), m_color(color), m_category(category)
{}

ZnMarloColorSet::~ZnMarloColorSet() = default;

ZnMarloColorEntry* ZnMarloColorSet::entryAt(int index) const
{
    // The range test comes before the cast, so the -1 of a failed position search gives null here.
    return index >= 0 && index < entryCount() ? m_entries[size_t(index)].get() : nullptr;
}

ZnMarloColorSet* ZnMarloColorSet::childAt(int index) const
{
    return index >= 0 && index < childCount() ? m_children[size_t(index)].get() : nullptr;
}

void ZnMarloColorSet::setSelected(bool selected)
{
    if (selected) {
        // Ancestors are marked too because the search for the selected leaf starts at a set and
        // goes down only through marked ones.
        for (ZnMarloColorSet* set = this; set; set = set->m_parent)
            set->m_selected = true;
        return;
    }
    m_selected = false;
    for (auto& child : m_children)
        child->setSelected(false);
}

void ZnMarloColorSet::selectChild(int index)
{
    // Clearing first keeps a sibling from staying marked. Selecting the child then marks this set
    // again through the parent chain.
    setSelected(false);
    if (ZnMarloColorSet* child = childAt(index))
        child->setSelected(true);
    else
        setSelected(true);
}

int ZnMarloColorSet::selectedChildIndex() const
{
    for (int i = 0; i < childCount(); ++i)
        if (m_children[size_t(i)]->m_selected)
            return i;
    // This value is out of range for a child: with 3 children and none selected it is 3, and
    // selecting child 3 selects the set itself.
    return childCount();
}

ZnMarloColorSet* ZnMarloColorSet::selectedLeaf()
{
    if (!m_selected)
        return nullptr;
    if (m_children.empty())
        return this;
    for (auto& child : m_children)
        if (ZnMarloColorSet* leaf = child->selectedLeaf())
            return leaf;
    return this;
}

void ZnMarloColorSet::addChild(ZnMarloColorSet* child)
{
    child->m_parent = this;
    m_children.emplace_back(child);
    m_childIndex[child->name()] = child;
}

void ZnMarloColorSet::addEntry(ZnMarloColorEntry* entry)
{
    m_entries.emplace_back(entry);
    // The key is the name at this moment; a later rename needs an index rebuild.
    m_entryIndex[entry->presetName()] = entry;
}

void ZnMarloColorSet::rebuildEntryIndex()
{
    m_entryIndex.clear();
    for (auto& entry : m_entries)
        m_entryIndex[entry->presetName()] = entry.get();
}

ZnMarloColorEntry* ZnMarloColorSet::findEntryByCommandId(int id) const { return entryAt(positionOfCommandId(id)); }

int ZnMarloColorSet::positionOfCommandId(int id) const
{
    for (int i = 0; i < entryCount(); ++i)
        if (m_entries[size_t(i)]->commandId() == id)
            return i;
    return -1;
}

ZnMarloColorEntry* ZnMarloColorSet::findEntryByName(const IString& name) const
{
    auto found = m_entryIndex.find(name);
    if (found != m_entryIndex.end())
        return found->second;
    for (const auto& child : m_childIndex)
        if (ZnMarloColorEntry* entry = child.second->findEntryByName(name))
            return entry;
    return nullptr;
}

void ZnMarloColorSet::moveData(ZnMarloColorEntry& slot, const ZnMarloColorEntry& from)
{
    // Taken as a copy, since a reference could change along with the slot during the assignment.
    const IString name = slot.presetName();
    slot.assignFrom(from);
    slot.setPresetName(name);
}

bool ZnMarloColorSet::swapAt(int i, int j)
{
    ZnMarloColorEntry* first = entryAt(i);
    ZnMarloColorEntry* second = entryAt(j);
    // Unknown ids arrive here as -1 and are refused as well.
    if (i == j || !first || !second)
        return false;
    ZnMarloColorEntry temporary(ZnMarloColorEntry::Mode::Private, IString(), IString(), IString());
    temporary.assignFrom(*first);
    moveData(*first, *second);
    moveData(*second, temporary);
    rebuildEntryIndex();
    return true;
}

bool ZnMarloColorSet::swapByCommandId(int a, int b) { return swapAt(positionOfCommandId(a), positionOfCommandId(b)); }

ZnMarloColorEntry* ZnMarloColorSet::insertBefore(int targetId, ZnMarloColorEntry* entry)
{
    // Searched before the append, so the new entry cannot be mistaken for the target.
    const int target = positionOfCommandId(targetId);
    addEntry(entry);
    if (target < 0)
        return entry;
    ZnMarloColorEntry temporary(ZnMarloColorEntry::Mode::Private, IString(), IString(), IString());
    temporary.assignFrom(*entry);
    // Runs from the back so that each slot is read before it is overwritten. Inserting X before B
    // in A B C: the append gives A B C X, the loop gives A B B C, and the saved X then makes A X B
    // C. The entry object passed in ends up as the last slot, holding C.
    for (int k = entryCount() - 1; k > target; --k)
        moveData(*m_entries[size_t(k)], *m_entries[size_t(k - 1)]);
    ZnMarloColorEntry* slot = m_entries[size_t(target)].get();
    moveData(*slot, temporary);
    rebuildEntryIndex();
    return slot;
}

bool ZnMarloColorSet::removeByCommandId(int id)
{
    const int position = positionOfCommandId(id);
    if (position < 0)
        return false;
    // Runs forward: removing B from A B C D gives A C D D, and the last slot is then dropped. The
    // object destroyed is therefore the last one, not the one that held the id.
    for (int k = position; k + 1 < entryCount(); ++k)
        moveData(*m_entries[size_t(k)], *m_entries[size_t(k + 1)]);
    // The last slot's preset stays registered, disabled, so the next save
    // leaves it out.
    m_entries.back()->setEnabled(false);
    m_entries.pop_back();
    // Until this runs, the index still points to the deleted entry.
    rebuildEntryIndex();
    return true;
}

void ZnMarloColorSet::clearEntries()
{
    for (auto& entry : m_entries)
        entry->setEnabled(false);
    m_entries.clear();
    rebuildEntryIndex();
}
