#pragma once
// kyPersistentData: a named setting that outlives the run, and the map of
// them that each settings file reads and writes. The map owns its objects
// and keeps them in name order (UTF-16 code units, case-sensitive), the
// order of the files and of their dumps.
#include "foundation/strings/istring.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class kyPersistentData {
public:
    explicit kyPersistentData(const kyString::IString& name) : name(name) {}
    virtual void resetToDefault() {}
    virtual ~kyPersistentData() = default;

    kyString::IString name;
};

class kyPersistentDataMap {
public:
    // The order of std::u16string, unit by unit, found faster: names share
    // long prefixes, and equal units are skipped four at a time. It takes
    // views, so a name is looked up without copying it to a key.
    struct UnitOrder {
        using is_transparent = void;
        bool operator()(std::u16string_view a, std::u16string_view b) const;
    };
    using Entries = std::map<std::u16string, kyPersistentData*, UnitOrder>;

    kyPersistentDataMap() = default;
    ~kyPersistentDataMap();
    kyPersistentDataMap(const kyPersistentDataMap&) = delete;
    kyPersistentDataMap& operator=(const kyPersistentDataMap&) = delete;

    // The object stored under the name, or null.
    kyPersistentData* find(const kyString::IString& name) const;
    // Stores the object under the name. An object already stored there is
    // taken out of the entries but kept alive until the map dies, because
    // pointers into it may still be in use.
    void store(const kyString::IString& name, kyPersistentData* object);
    // Deletes every object, retired ones included.
    void deleteAll();

    Entries::const_iterator begin() const { return m_entries.begin(); }
    Entries::const_iterator end() const { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }

private:
    // A file lists its entries in name order, so a map being read meets
    // each new name after all it holds: that is told by one comparison.
    bool comesAfterAll(std::u16string_view key) const;

    Entries m_entries;
    std::vector<std::unique_ptr<kyPersistentData>> m_retired;
};
