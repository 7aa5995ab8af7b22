/*
 * Collects one announcement from SAX events: a start tag clears the text, characters keeps it, and
 * the end tag files it under the element's name. The end of zipUrl stops the parse, so fields
 * placed after it are not read.
 */
#include "gallery/notifications/notification_content_handler.h"

#include <cstdlib>

namespace {

bool named(const kyXML::IString& name, const char16_t* expected)
{
    return name.compareNoCase(kyXML::IString(expected)) == 0;
}

}  // namespace

void ZnNotificationContentHandler::reset()
{
    m_content = ZnNotificationContent();
    m_inNotification = false;
}

bool ZnNotificationContentHandler::startDocument()
{
    reset();
    return true;
}

bool ZnNotificationContentHandler::startElement(const kyXML::IString&, const kyXML::IString& localName,
                                                const kyXML::IString&, const kyXML::SAXAttributes&)
{
    if (named(localName, u"notification")) {
        // Without this, a notification that lacks a link would keep the link of the one before it.
        reset();
        m_inNotification = true;
    }
    // An element with no text of its own then ends with an empty value, not its predecessor's.
    m_text = kyXML::IString();
    return true;
}

bool ZnNotificationContentHandler::characters(const kyXML::IString& text)
{
    m_text = text;
    return true;
}

bool ZnNotificationContentHandler::endElement(const kyXML::IString&, const kyXML::IString& localName,
                                              const kyXML::IString&)
{
    if (!m_inNotification || named(localName, u"notification"))
        return true;
    // Text that is no number gives 0, while a missing id element leaves -1.
    if (named(localName, u"id"))
        m_content.id = std::atoi(m_text.asChar());
    else if (named(localName, u"type"))
        m_content.type = m_text;
    else if (named(localName, u"begintime"))
        m_content.beginTime = m_text;
    else if (named(localName, u"endtime"))
        m_content.endTime = m_text;
    else if (named(localName, u"link"))
        m_content.link = m_text;
    else if (named(localName, u"zipUrl")) {
        m_content.zipUrl = m_text;
        return false;
    }
    return true;
}
