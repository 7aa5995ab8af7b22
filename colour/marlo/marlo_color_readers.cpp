/*
 * Turns the two XML texts into record containers with SAX handlers. Each handler keeps two raw
 * pointers as its state: the record that is open and the string that receives character data.
 * Start events store a record and aim the pointers, character events write through the text
 * pointer, and end events clear what they close. The two read functions run a local handler
 * through the shared parse helper and move its container out.
 */
#include "colour/marlo/marlo_color_readers.h"

#include "foundation/xml/xml_value_text.h"

#include <memory>

using kyString::IString;

const char16_t* const kMarloColorsResource = u"MarloColors.xml";
const char16_t* const kMarloColorGroupsResource = u"MarloColorGroups_Plenum.xml";

namespace {

uint8_t byteOf(const IString& text) { return kyXML::parseByte(text, 0); }

// Sets the channel named by the attribute; false for another name.
bool readChannel(const IString& name, const IString& value, uint8_t& r, uint8_t& g, uint8_t& b)
{
    // A channel whose attribute is absent keeps the record's default of 0.
    if (name == IString(u"R"))
        r = byteOf(value);
    else if (name == IString(u"G"))
        g = byteOf(value);
    else if (name == IString(u"B"))
        b = byteOf(value);
    else
        return false;
    return true;
}

void parseText(const IString& text, kyXML::SAXContentHandler& handler)
{
    // Without a reader, or with an empty text, the handler gets no events and the caller returns
    // an empty container.
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    if (reader && !text.isEmpty()) {
        reader->contentHandler = &handler;
        reader->errorHandler = nullptr;
        // What was read before an error stays; the result is not needed.
        reader->parseString(text);
        // The handler lives on the caller's stack, so the reader must not keep its address after
        // the parse.
        reader->contentHandler = nullptr;
    }
}

}  // namespace

bool MarloColorPresetsXMLContentHandler::startElement(const IString&, const IString& localName, const IString&,
                                                      const kyXML::SAXAttributes& attributes)
{
    if (localName == IString(u"Color")) {
        // The record is filled locally first because its map key, the number, is known only once
        // the attributes have been read; they may come in any order.
        ZnMarloColorRecord record;
        for (int i = 0; i < attributes.getLength(); ++i) {
            const IString name = attributes.getLocalName(i);
            const IString value = attributes.getValue(i);
            if (name == IString(u"Number"))
                record.number = value;
            else if (name == IString(u"Name"))
                record.name = value;
            else
                readChannel(name, value, record.r, record.g, record.b);
        }
        // The record replaced may hold the text target: it goes first.
        m_textTarget = nullptr;
        // Map nodes stay in place when others are added, so the pointer to this record holds for
        // as long as the element is open. A colour without a number is stored under the empty key.
        ZnMarloColorRecord& stored = colors[record.number];
        stored = std::move(record);
        m_currentColor = &stored;
    } else if (localName == IString(u"Complementary") && m_currentColor) {
        // Growing the list may move the earlier strings, so the target is taken from the new last
        // one. An element without text leaves an empty string in the list.
        m_currentColor->complementary.emplace_back();
        m_textTarget = &m_currentColor->complementary.back();
    }
    return true;
}

bool MarloColorPresetsXMLContentHandler::characters(const IString& text)
{
    // Text with no target, such as the white space between elements, is dropped.
    if (m_textTarget)
        *m_textTarget = text;
    return true;
}

bool MarloColorPresetsXMLContentHandler::endElement(const IString&, const IString& localName, const IString&)
{
    if (localName == IString(u"Color")) {
        m_currentColor = nullptr;
        // A "Complementary" left open belongs to the record that ended.
        m_textTarget = nullptr;
    } else if (localName == IString(u"Complementary")) {
        m_textTarget = nullptr;
    }
    return true;
}

bool MarloColorGroupPresetsXMLContentHandler::startElement(const IString&, const IString& localName, const IString&,
                                                           const kyXML::SAXAttributes& attributes)
{
    if (localName == IString(u"ColorGroup")) {
        ZnMarloGroupRecord record;
        for (int i = 0; i < attributes.getLength(); ++i) {
            const IString name = attributes.getLocalName(i);
            const IString value = attributes.getValue(i);
            if (name == IString(u"Name"))
                record.name = value;
            else if (name == IString(u"Category"))
                record.category = value;
            else
                readChannel(name, value, record.r, record.g, record.b);
        }
        // Appending may move the records the text target points into.
        m_textTarget = nullptr;
        // Unlike the map of the colour list, this vector can move its records when it grows, so
        // the pointer to the open group is taken only after the append.
        groups.push_back(std::move(record));
        m_currentGroup = &groups.back();
    } else if (localName == IString(u"Color") && m_currentGroup) {
        // In this text a "Color" element is just a reference to a colour number, and one outside a
        // group is ignored.
        m_currentGroup->colors.emplace_back();
        m_textTarget = &m_currentGroup->colors.back();
    }
    return true;
}

bool MarloColorGroupPresetsXMLContentHandler::characters(const IString& text)
{
    if (m_textTarget)
        *m_textTarget = text;
    return true;
}

bool MarloColorGroupPresetsXMLContentHandler::endElement(const IString&, const IString& localName, const IString&)
{
    if (localName == IString(u"ColorGroup")) {
        m_currentGroup = nullptr;
        m_textTarget = nullptr;
    } else if (localName == IString(u"Color")) {
        m_textTarget = nullptr;
    }
    return true;
}

ZnMarloColorList readMarloColorList(const IString& text)
{
    MarloColorPresetsXMLContentHandler handler;
    parseText(text, handler);
    // A member of a local object is not moved implicitly on return; without the explicit move the
    // whole map would be copied.
    return std::move(handler.colors);
}

ZnMarloGroupList readMarloGroupList(const IString& text)
{
    MarloColorGroupPresetsXMLContentHandler handler;
    parseText(text, handler);
    return std::move(handler.groups);
}
