#pragma once
// kyArray: an ordered list of values, each retained by the array (null
// items allowed) and released when the array is destroyed.
#include "services/values/value.h"

#include <vector>

class kyDictionary;
class kyNumberValue;

class kyArray : public kyValue {
public:
    kyArray() = default;
    ~kyArray() override;

    kyString::IString description() const override;

    int size() const { return int(items.size()); }
    // Null for an index outside the array.
    kyValue* itemAt(int index) const;
    // The item when it is of that class, else null.
    kyArray* arrayAt(int index) const;
    kyDictionary* dictionaryAt(int index) const;
    kyNumberValue* numberAt(int index) const;
    // The item's description; empty when there is none.
    kyString::IString stringAt(int index) const;

    void append(kyValue* value);
    // False for an index outside the array; the value is then not retained.
    bool setItemAt(int index, kyValue* value);
    bool removeAt(int index);

    std::vector<kyValue*> items;

private:
    bool contains(int index) const { return index >= 0 && index < size(); }
};
