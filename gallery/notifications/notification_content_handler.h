#pragma once
// The feed's XML: the first "notification" element that reaches a
// "zipUrl" element supplies the announcement (its id, type, time window,
// link and archive address); a later notification element starts afresh.
// Element names are compared without regard to case.
#include "foundation/xml/xml_sax.h"

// One announcement as the feed gives it; id -1 is none.
struct ZnNotificationContent {
    int id = -1;
    kyString::IString type;
    kyString::IString beginTime;
    kyString::IString endTime;
    kyString::IString link;
    kyString::IString zipUrl;
};

class ZnNotificationContentHandler : public kyXML::SAXContentHandler {
public:
    bool startDocument() override;
    bool startElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName,
                      const kyXML::SAXAttributes& attributes) override;
    bool characters(const kyXML::IString& text) override;
    // False (the parse stops) once zipUrl has ended.
    bool endElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName) override;

    void reset();
    const ZnNotificationContent& content() const { return m_content; }
    bool inNotification() const { return m_inNotification; }

private:
    ZnNotificationContent m_content;
    bool m_inNotification = false;
    kyString::IString m_text;
};
