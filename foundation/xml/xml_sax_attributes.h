#pragma once
// The attributes of a start tag as the reader hands them over: names and
// values in document order, without namespace processing.
#include "foundation/containers/container_array_of.h"
#include "foundation/xml/xml_sax.h"

namespace kyXML {

class SAXAttributesImpl : public SAXAttributes {
public:
    void append(const IString& name, const IString& value);

    // Always -1: the reader does not index attributes.
    int getIndex(const IString& uri, const IString& localName) const override;
    int getIndex(const IString& qName) const override;
    int getLength() const override;
    // The name or value at index; empty when index is out of range.
    IString getLocalName(int index) const override;
    IString getValue(int index) const override;
    // With an empty uri, the value of the first attribute whose name equals
    // localName without regard to case; empty otherwise or when none does.
    IString getValue(const IString& uri, const IString& localName) const override;
    // Not tracked by the reader: always empty.
    IString getQName(int index) const override;
    IString getType(int index) const override;
    IString getType(const IString& uri, const IString& localName) const override;
    IString getType(const IString& qName) const override;
    IString getURI(int index) const override;
    IString getValue(const IString& qName) const override;

    kyContainer::ArrayOf<IString> names;
    kyContainer::ArrayOf<IString> values;
};

}  // namespace kyXML
