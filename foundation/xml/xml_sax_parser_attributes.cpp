/*
 * Serves a start tag's attributes straight from the parser's array of UTF-8 pointers, converting a
 * text only when it is asked for. The constructor counts the pairs, the index getters convert one
 * entry, and the lookups by name share valueNamed, which compares names in place. Nothing is
 * copied from the array, so it and its strings must outlive this object.
 */
#include "foundation/xml/xml_sax_parser_attributes.h"

#include "foundation/strings/case_blind_compare.h"
#include "foundation/xml/xml_parser_text.h"

namespace kyXML {

namespace {

// Whether the UTF-8 name equals the wanted units without regard to case, as
// comparing its UTF-16 form would say. An ASCII byte widens to itself, so
// the bytes are compared as units up to the first one that is not ASCII;
// only such a name is converted.
bool nameEqualsNoCase(const unsigned char* name, const char16_t* wanted, size_t wantedLength)
{
    // The loop has no bound of its own and relies on the name's terminating NUL. "Id" against
    // u"ID" passes I, finds d and D alike once lowered, and meets the NUL at 2, the wanted length,
    // so it matches; against u"IDX" the lengths differ and it fails.
    for (size_t i = 0;; ++i) {
        const unsigned char byte = name[i];
        if (byte == 0)
            return i == wantedLength;
        // The conversion starts again from the first byte, so the result does not depend on the
        // units already compared.
        if (byte >= 0x80) {
            const IString wide = textFromParser(name);
            const std::u16string& text = wide.text();
            return kyString::equalTextsNoCase(text.data(), text.size(), wanted, wantedLength);
        }
        // Must precede the read of wanted[i]: "id" against u"i" ends here at index 1.
        if (i >= wantedLength)
            return false;
        // Equal units lower alike; only a difference needs the lowering.
        if (byte != wanted[i] && kyString::lowerUnit(byte) != kyString::lowerUnit(wanted[i]))
            return false;
    }
}

// A null name counts as empty, and the ASCII comparison then stops at its length check without
// reading the pointer.
size_t lengthOf(const char16_t* name) { return name ? std::char_traits<char16_t>::length(name) : 0; }

}  // namespace

SAXParserAttributes::SAXParserAttributes(const unsigned char* const* pairs) : m_pairs(pairs)
{
    // Names and values alternate, and a null in a name's place ends the list: a, 1, b, 2, null
    // counts as 2. A null array counts as 0.
    for (const unsigned char* const* pair = pairs; pair && pair[0]; pair += 2)
        ++m_count;
}

int SAXParserAttributes::getIndex(const IString&, const IString&) const { return -1; }
int SAXParserAttributes::getIndex(const IString&) const { return -1; }
int SAXParserAttributes::getLength() const { return m_count; }

IString SAXParserAttributes::getLocalName(int index) const
{
    return index >= 0 && index < m_count ? textFromParser(m_pairs[2 * index]) : IString();
}

IString SAXParserAttributes::getValue(int index) const
{
    return index >= 0 && index < m_count ? textFromParser(m_pairs[2 * index + 1]) : IString();
}

IString SAXParserAttributes::getValue(const IString& uri, const IString& localName) const
{
    if (!uri.isEmpty())
        return IString();
    const std::u16string& wanted = localName.text();
    const unsigned char* value = valueNamed(wanted.data(), wanted.size());
    return value ? textFromParser(value) : IString();
}

IString SAXParserAttributes::getValueOf(const char16_t* localName) const
{
    const unsigned char* value = valueNamed(localName, lengthOf(localName));
    return value ? textFromParser(value) : IString();
}

void SAXParserAttributes::assignValueOf(const char16_t* localName, IString& out) const
{
    const unsigned char* value = valueNamed(localName, lengthOf(localName));
    // out may still hold the text of an earlier call, so a missing attribute has to empty it. An
    // attribute that is present but empty gives the same result.
    if (value)
        assignTextFromParser(out, value);
    else
        out.assign(u"", 0);
}

const unsigned char* SAXParserAttributes::valueNamed(const char16_t* wanted, size_t wantedLength) const
{
    // Names sit at even slots with their values right after, so attribute 1 uses slots 2 and 3.
    // The first match in array order wins.
    for (int i = 0; i < m_count; ++i)
        if (nameEqualsNoCase(m_pairs[2 * i], wanted, wantedLength))
            return m_pairs[2 * i + 1];
    return nullptr;
}

IString SAXParserAttributes::getQName(int) const { return IString(); }
IString SAXParserAttributes::getType(int) const { return IString(); }
IString SAXParserAttributes::getType(const IString&, const IString&) const { return IString(); }
IString SAXParserAttributes::getType(const IString&) const { return IString(); }
IString SAXParserAttributes::getURI(int) const { return IString(); }
IString SAXParserAttributes::getValue(const IString&) const { return IString(); }

}  // namespace kyXML
