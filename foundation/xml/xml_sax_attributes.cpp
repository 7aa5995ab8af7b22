/*
 * Finds attribute values by name and keeps one attribute list in memory as two parallel arrays.
 * The base class turns a lookup by UTF-16 name into getValue with an empty uri, so an attribute
 * class that overrides getValue gets both forms working. In SAXAttributesImpl, append fills the
 * arrays, and the getters read them by position or search the names.
 */
#include "foundation/xml/xml_sax_attributes.h"

#include "foundation/strings/case_blind_compare.h"

namespace kyXML {

IString SAXAttributes::getValueOf(const char16_t* localName) const { return getValue(IString(), IString(localName)); }

void SAXAttributes::assignValueOf(const char16_t* localName, IString& out) const { out = getValueOf(localName); }

void SAXAttributesImpl::append(const IString& name, const IString& value)
{
    // Both arrays grow together, so one index means the same attribute in each. getLength counts
    // names alone, so code that changes either array directly must keep them equally long.
    names.pushBack(name);
    values.pushBack(value);
}

int SAXAttributesImpl::getIndex(const IString&, const IString&) const { return -1; }
int SAXAttributesImpl::getIndex(const IString&) const { return -1; }
int SAXAttributesImpl::getLength() const { return names.size(); }

IString SAXAttributesImpl::getLocalName(int index) const
{
    return index >= 0 && index < names.size() ? names[index] : IString();
}

IString SAXAttributesImpl::getValue(int index) const
{
    return index >= 0 && index < values.size() ? values[index] : IString();
}

IString SAXAttributesImpl::getValue(const IString& uri, const IString& localName) const
{
    if (!uri.isEmpty())
        return IString();
    const std::u16string& wanted = localName.text();
    // After appending "ID" as 1 and "id" as 2, a search for "Id" returns 1.
    for (int i = 0; i < names.size(); ++i) {
        const std::u16string& name = names[i].text();
        if (kyString::equalTextsNoCase(name.data(), name.size(), wanted.data(), wanted.size()))
            return values[i];
    }
    return IString();
}

IString SAXAttributesImpl::getQName(int) const { return IString(); }
IString SAXAttributesImpl::getType(int) const { return IString(); }
IString SAXAttributesImpl::getType(const IString&, const IString&) const { return IString(); }
IString SAXAttributesImpl::getType(const IString&) const { return IString(); }
IString SAXAttributesImpl::getURI(int) const { return IString(); }
IString SAXAttributesImpl::getValue(const IString&) const { return IString(); }

}  // namespace kyXML
