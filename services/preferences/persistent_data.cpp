/*
 * Implements an owning, ordered map from names to settings. Lookup and storing both turn the name
 * into a view and first try the cheap test against the last key, then fall back to a tree search.
 * Replaced objects move to a retired list, and deleteAll frees both groups.
 */
#include "services/preferences/persistent_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The view borrows the name's storage and must not outlive it.
std::u16string_view keyOf(const kyString::IString& name) { return std::u16string_view(name.c_str(), name.length()); }

}  // namespace

bool kyPersistentDataMap::UnitOrder::operator()(std::u16string_view a, std::u16string_view b) const
{
    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    // Equality of the bytes says nothing of order, only where the texts part;
    // four units are loaded as one word, with no call.
    for (; i + 4 <= common; i += 4) {
        std::uint64_t left;
        std::uint64_t right;
        std::memcpy(&left, a.data() + i, sizeof left);
        std::memcpy(&right, b.data() + i, sizeof right);
        if (left != right)
            break;
    }
    // Finds the exact unit: "paletteA" and "paletteB" part in the second word, so this walks from
    // 4 to 7, where A sorts before B.
    while (i < common && a[i] == b[i])
        ++i;
    return i < common ? a[i] < b[i] : a.size() < b.size();
}

kyPersistentDataMap::~kyPersistentDataMap() { deleteAll(); }

bool kyPersistentDataMap::comesAfterAll(std::u16string_view key) const
{
    return !m_entries.empty() && m_entries.key_comp()(m_entries.rbegin()->first, key);
}

kyPersistentData* kyPersistentDataMap::find(const kyString::IString& name) const
{
    const std::u16string_view key = keyOf(name);
    if (comesAfterAll(key))
        return nullptr;
    auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : found->second;
}

void kyPersistentDataMap::store(const kyString::IString& name, kyPersistentData* object)
{
    const std::u16string_view key = keyOf(name);
    auto at = comesAfterAll(key) ? m_entries.end() : m_entries.lower_bound(key);
    if (at == m_entries.end() || at->first != key)
        at = m_entries.emplace_hint(at, std::u16string(key), nullptr);
    kyPersistentData*& slot = at->second;
    // Storing the same object again must stop here, or it would be retired while still in use and
    // deleted twice.
    if (slot == object)
        return;
    if (slot)
        m_retired.emplace_back(slot);
    slot = object;
}

void kyPersistentDataMap::deleteAll()
{
    // Entries are raw pointers and need deleting by hand; clearing the retired list frees its
    // objects.
    for (auto& entry : m_entries)
        delete entry.second;
    m_entries.clear();
    m_retired.clear();
}
