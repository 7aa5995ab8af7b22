#include "services/preferences/persistent_data.h"

namespace {

std::u16string_view keyOf(const kyString::IString& name) { return std::u16string_view(name.c_str(), name.length()); }

}  // namespace

kyPersistentDataMap::~kyPersistentDataMap() { deleteAll(); }

kyPersistentData* kyPersistentDataMap::find(const kyString::IString& name) const
{
    auto found = m_entries.find(keyOf(name));
    return found == m_entries.end() ? nullptr : found->second;
}

void kyPersistentDataMap::store(const kyString::IString& name, kyPersistentData* object)
{
    const std::u16string_view key = keyOf(name);
    auto at = m_entries.lower_bound(key);
    if (at == m_entries.end() || at->first != key)
        at = m_entries.emplace_hint(at, std::u16string(key), nullptr);
    kyPersistentData*& slot = at->second;
    if (slot == object)
        return;
    if (slot)
        m_retired.emplace_back(slot);
    slot = object;
}

void kyPersistentDataMap::deleteAll()
{
    for (auto& entry : m_entries)
        delete entry.second;
    m_entries.clear();
    m_retired.clear();
}
