#pragma once
// kyDictionary: values under text keys, kept in key order (compared by
// UTF-16 code unit, case-sensitive). The dictionary retains every value it
// stores (null may be stored) and releases them when destroyed.
#include "services/values/value.h"

#include <map>
#include <string>

class kyArray;
class kyNumberValue;

class kyDictionary : public kyValue {
public:
    using Entries = std::map<std::u16string, kyValue*>;

    kyDictionary() = default;
    ~kyDictionary() override;

    kyString::IString description() const override;

    kyValue* valueFor(const kyString::IString& key) const;
    // The value under the key when it is of that class, else null.
    kyArray* arrayFor(const kyString::IString& key) const;
    kyDictionary* dictionaryFor(const kyString::IString& key) const;
    kyNumberValue* numberFor(const kyString::IString& key) const;
    // The value's description; empty when absent or null.
    kyString::IString stringFor(const kyString::IString& key) const;

    // Safe when the value is the one stored already: it is retained first.
    void setValue(const kyString::IString& key, kyValue* value);
    bool removeValue(const kyString::IString& key);

    int count() const { return int(entries.size()); }
    Entries::const_iterator begin() const { return entries.begin(); }
    Entries::const_iterator end() const { return entries.end(); }

    Entries entries;
};
