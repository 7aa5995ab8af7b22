/*
 * Maps text keys to counted value pointers, one reference for each non-null entry. Every access
 * first turns the key into a std::u16string, which gives the map its ordering. The typed getters
 * narrow what valueFor finds, so a missing key, a stored null and a value of another class look
 * the same to their callers.
 */
#include "services/values/dictionary_value.h"

#include "services/values/array_value.h"
#include "services/values/number_value.h"

namespace {

std::u16string keyText(const kyString::IString& key) { return std::u16string(key.c_str(), key.length()); }

}  // namespace

kyDictionary::~kyDictionary()
{
    for (auto& entry : entries)
        if (entry.second)
            entry.second->release();
}

kyString::IString kyDictionary::description() const
{
    kyString::IString text;
    text.format(u"kyDictionary %p {%d entries}", static_cast<const void*>(this), count());
    return text;
}

kyValue* kyDictionary::valueFor(const kyString::IString& key) const
{
    // Uses find because operator[] would insert an entry for a key that is merely looked up.
    const auto found = entries.find(keyText(key));
    return found == entries.end() ? nullptr : found->second;
}

kyArray* kyDictionary::arrayFor(const kyString::IString& key) const { return dynamic_cast<kyArray*>(valueFor(key)); }

kyDictionary* kyDictionary::dictionaryFor(const kyString::IString& key) const
{
    return dynamic_cast<kyDictionary*>(valueFor(key));
}

kyNumberValue* kyDictionary::numberFor(const kyString::IString& key) const
{
    return dynamic_cast<kyNumberValue*>(valueFor(key));
}

kyString::IString kyDictionary::stringFor(const kyString::IString& key) const
{
    const kyValue* value = valueFor(key);
    return value ? value->description() : kyString::IString();
}

void kyDictionary::setValue(const kyString::IString& key, kyValue* value)
{
    if (value)
        value->retain();
    // A new key gets a null slot here, so there is nothing to release. Storing null keeps the key
    // and still counts as an entry; only removeValue drops it.
    kyValue*& slot = entries[keyText(key)];
    if (slot)
        slot->release();
    slot = value;
}

bool kyDictionary::removeValue(const kyString::IString& key)
{
    const auto found = entries.find(keyText(key));
    if (found == entries.end())
        return false;
    // Copied first, since erase invalidates the iterator.
    kyValue* value = found->second;
    entries.erase(found);
    if (value)
        value->release();
    return true;
}
