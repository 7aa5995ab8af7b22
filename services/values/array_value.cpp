/*
 * Stores raw value pointers in a vector and counts one reference for each non-null entry. Adding
 * retains, while replacing, removing and destroying release. The typed getters go through itemAt,
 * so a bad index, a null item and an item of another class all come back as null.
 */
#include "services/values/array_value.h"

#include "services/values/dictionary_value.h"
#include "services/values/number_value.h"

kyArray::~kyArray()
{
    for (kyValue* item : items)
        if (item)
            item->release();
}

kyString::IString kyArray::description() const
{
    kyString::IString text;
    text.format(u"kyArray %p {%d entries}", static_cast<const void*>(this), size());
    return text;
}

kyValue* kyArray::itemAt(int index) const { return contains(index) ? items[std::size_t(index)] : nullptr; }

kyArray* kyArray::arrayAt(int index) const { return dynamic_cast<kyArray*>(itemAt(index)); }

kyDictionary* kyArray::dictionaryAt(int index) const { return dynamic_cast<kyDictionary*>(itemAt(index)); }

kyNumberValue* kyArray::numberAt(int index) const { return dynamic_cast<kyNumberValue*>(itemAt(index)); }

kyString::IString kyArray::stringAt(int index) const
{
    const kyValue* item = itemAt(index);
    return item ? item->description() : kyString::IString();
}

void kyArray::append(kyValue* value)
{
    if (value)
        value->retain();
    items.push_back(value);
}

bool kyArray::setItemAt(int index, kyValue* value)
{
    if (!contains(index))
        return false;
    // Retained before the old item is released: if both are the same object and the array holds
    // its last reference, releasing first would destroy it.
    if (value)
        value->retain();
    kyValue*& slot = items[std::size_t(index)];
    if (slot)
        slot->release();
    slot = value;
    return true;
}

bool kyArray::removeAt(int index)
{
    if (!contains(index))
        return false;
    // The pointer is copied because erase drops the slot that holds it.
    kyValue* item = items[std::size_t(index)];
    items.erase(items.begin() + index);
    if (item)
        item->release();
    return true;
}
