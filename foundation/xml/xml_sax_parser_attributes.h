#pragma once
// The attributes of a start tag read in place from the parser's own
// name/value pairs: a text is converted to UTF-16 only when it is asked
// for, and a name is looked up without converting it. It answers every
// question as SAXAttributesImpl holding the same pairs would.
#include "foundation/xml/xml_sax.h"

#include <cstddef>

namespace kyXML {

class SAXParserAttributes : public SAXAttributes {
public:
    // pairs: name, value, name, value, ..., then null; null for none. The
    // texts must outlive the object (the startElement call).
    explicit SAXParserAttributes(const unsigned char* const* pairs);

    int getIndex(const IString& uri, const IString& localName) const override;
    int getIndex(const IString& qName) const override;
    int getLength() const override;
    IString getLocalName(int index) const override;
    IString getValue(int index) const override;
    IString getValue(const IString& uri, const IString& localName) const override;
    IString getQName(int index) const override;
    IString getType(int index) const override;
    IString getType(const IString& uri, const IString& localName) const override;
    IString getType(const IString& qName) const override;
    IString getURI(int index) const override;
    IString getValue(const IString& qName) const override;
    IString getValueOf(const char16_t* localName) const override;
    void assignValueOf(const char16_t* localName, IString& out) const override;

private:
    // The parser's text of the first attribute so named, or null.
    const unsigned char* valueNamed(const char16_t* wanted, size_t wantedLength) const;

    const unsigned char* const* m_pairs;
    int m_count = 0;
};

}  // namespace kyXML
