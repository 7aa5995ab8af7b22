#pragma once
// A content handler that can hand the subtree of one element to a child
// handler. While a child is set, every event goes to the child; when the
// delegated element's end tag has reached the child, the child is dropped
// and childFinished is called. Without a child, events go to the on...
// operations.
#include "foundation/xml/xml_sax.h"

namespace kyXML {

class SAXDelegatingContentHandler : public SAXContentHandler {
public:
    bool characters(const IString& text) override;
    bool endElement(const IString& uri, const IString& localName, const IString& qName) override;
    bool endPrefixMapping(const IString& prefix) override;
    bool ignorableWhitespace(const IString& text) override;
    bool processingInstruction(const IString& target, const IString& data) override;
    bool setDocumentLocator(SAXLocator& locator) override;
    bool startElement(const IString& uri, const IString& localName, const IString& qName,
                      const SAXAttributes& attributes) override;
    bool startPrefixMapping(const IString& prefix, const IString& uri) override;

    virtual bool childFinished(SAXContentHandler* finished) = 0;
    virtual bool onCharacters(const IString& text);
    virtual bool onEndElement(const IString& uri, const IString& localName, const IString& qName) = 0;
    virtual bool onEndPrefixMapping(const IString& prefix);
    virtual bool onIgnorableWhitespace(const IString& text);
    virtual bool onProcessingInstruction(const IString& target, const IString& data);
    virtual bool onSetDocumentLocator(SAXLocator& locator);
    virtual bool onStartElement(const IString& uri, const IString& localName, const IString& qName,
                                const SAXAttributes& attributes) = 0;
    virtual bool onStartPrefixMapping(const IString& prefix, const IString& uri);

    // Hands the contents of the element being started to handler (which does
    // not see that start tag). False when handler is null or a child is set.
    bool delegateTo(SAXContentHandler* handler);
    // Hands the element being started, its start tag included, to handler.
    bool delegateElement(SAXContentHandler* handler, const IString& uri, const IString& localName, const IString& qName,
                         const SAXAttributes& attributes);

    SAXContentHandler* child = nullptr;
    // Open elements of the delegated subtree, counting the one at which the
    // delegation began.
    int depth = 0;

private:
    // Takes over the child's message after it refused an event.
    bool childRefused();
};

}  // namespace kyXML
