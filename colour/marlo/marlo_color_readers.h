#pragma once
// The readers of the Marlo library's built-in texts. Element and attribute
// names are compared exactly; unknown elements and attributes are passed
// over, and every event goes on, so a malformed text keeps what was read
// before the error.
//
// Colour list: root "Colors" (not checked) holding "Color" elements with
// "Number", "Name", "R", "G", "B" and "Complementary" children whose text is
// a colour number. Group list: root "ColorGroups" (not checked) holding
// "ColorGroup" elements with "Name", "R", "G", "B", "Category" and "Color"
// children whose text is a colour number. Channels are byte texts: base 16
// with "0x", else base 10; no number, or 256 and more, reads 0. A text split
// over several character events keeps its last piece.
#include "colour/marlo/marlo_color_records.h"
#include "foundation/xml/xml_sax.h"

class MarloColorPresetsXMLContentHandler : public kyXML::SAXContentHandler {
public:
    bool characters(const kyXML::IString& text) override;
    bool endElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName) override;
    bool startElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName,
                      const kyXML::SAXAttributes& attributes) override;

    // A later "Color" with a number already read replaces the record whole.
    ZnMarloColorList colors;

private:
    ZnMarloColorRecord* m_currentColor = nullptr;
    kyString::IString* m_textTarget = nullptr;
};

class MarloColorGroupPresetsXMLContentHandler : public kyXML::SAXContentHandler {
public:
    bool characters(const kyXML::IString& text) override;
    bool endElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName) override;
    bool startElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName,
                      const kyXML::SAXAttributes& attributes) override;

    // Records with equal names stay separate.
    ZnMarloGroupList groups;

private:
    ZnMarloGroupRecord* m_currentGroup = nullptr;
    kyString::IString* m_textTarget = nullptr;
};

// The resource names of the two texts.
extern const char16_t* const kMarloColorsResource;       // "MarloColors.xml"
extern const char16_t* const kMarloColorGroupsResource;  // "MarloColorGroups_Plenum.xml"

// The records a text holds; an empty or unreadable text gives none.
ZnMarloColorList readMarloColorList(const kyString::IString& text);
ZnMarloGroupList readMarloGroupList(const kyString::IString& text);
