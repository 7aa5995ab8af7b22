/*
 * Routes each incoming event by whether child is set, with depth telling when the child's subtree
 * ends. startElement raises depth and endElement lowers it; at zero the child is released and
 * childFinished runs. When a child refuses an event, its errorText is copied here before false is
 * returned, so with nested delegating handlers the message climbs to the outermost one. Handlers
 * are held by plain pointer and not deleted here.
 */
#include "foundation/xml/xml_sax_delegating_handler.h"

namespace kyXML {

// Needs child to be set. It returns false so that callers can write it after ||, where it runs
// only on a refusal; the copy replaces errorText even when the child left none.
bool SAXDelegatingContentHandler::childRefused()
{
    errorText = child->errorText;
    return false;
}

bool SAXDelegatingContentHandler::delegateTo(SAXContentHandler* handler)
{
    // One child and one depth describe a single subtree, so a second delegation is refused until
    // the first ends. Deeper nesting works when the child delegates in turn.
    if (!handler || child)
        return false;
    child = handler;
    // The element being started is already open, and startElement did not count it because no
    // child was set then. Delegating at a in <a><b/></a> gives 1, then 2 at b, 1 at its end and 0
    // at the end of a.
    depth = 1;
    return true;
}

bool SAXDelegatingContentHandler::delegateElement(SAXContentHandler* handler, const IString& uri,
                                                  const IString& localName, const IString& qName,
                                                  const SAXAttributes& attributes)
{
    if (!delegateTo(handler))
        return false;
    // Calls the child directly, since going through this object's startElement would count the
    // element twice and keep the child past its end tag.
    if (child->startElement(uri, localName, qName, attributes))
        return true;
    // Must come before child is cleared, because the message is read through it.
    childRefused();
    child = nullptr;
    depth = 0;
    return false;
}

bool SAXDelegatingContentHandler::startElement(const IString& uri, const IString& localName, const IString& qName,
                                               const SAXAttributes& attributes)
{
    if (!child)
        return onStartElement(uri, localName, qName, attributes);
    ++depth;
    return child->startElement(uri, localName, qName, attributes) || childRefused();
}

bool SAXDelegatingContentHandler::endElement(const IString& uri, const IString& localName, const IString& qName)
{
    if (!child)
        return onEndElement(uri, localName, qName);
    if (!child->endElement(uri, localName, qName))
        return childRefused();
    if (--depth > 0)
        return true;
    // Clearing child first lets childFinished delegate again at once; the saved pointer still
    // tells it which handler ended.
    SAXContentHandler* finished = child;
    child = nullptr;
    return childFinished(finished);
}

bool SAXDelegatingContentHandler::characters(const IString& text)
{
    if (!child)
        return onCharacters(text);
    return child->characters(text) || childRefused();
}

bool SAXDelegatingContentHandler::ignorableWhitespace(const IString& text)
{
    if (!child)
        return onIgnorableWhitespace(text);
    return child->ignorableWhitespace(text) || childRefused();
}

bool SAXDelegatingContentHandler::processingInstruction(const IString& target, const IString& data)
{
    if (!child)
        return onProcessingInstruction(target, data);
    return child->processingInstruction(target, data) || childRefused();
}

bool SAXDelegatingContentHandler::setDocumentLocator(SAXLocator& locator)
{
    if (!child)
        return onSetDocumentLocator(locator);
    return child->setDocumentLocator(locator) || childRefused();
}

bool SAXDelegatingContentHandler::startPrefixMapping(const IString& prefix, const IString& uri)
{
    if (!child)
        return onStartPrefixMapping(prefix, uri);
    return child->startPrefixMapping(prefix, uri) || childRefused();
}

bool SAXDelegatingContentHandler::endPrefixMapping(const IString& prefix)
{
    if (!child)
        return onEndPrefixMapping(prefix);
    // A child that accepts the end of a mapping does not end the matter: onEndPrefixMapping runs
    // as well, and its result is returned. A refusal skips it.
    if (!child->endPrefixMapping(prefix))
        return childRefused();
    return onEndPrefixMapping(prefix);
}

bool SAXDelegatingContentHandler::onCharacters(const IString&) { return true; }
bool SAXDelegatingContentHandler::onEndPrefixMapping(const IString&) { return true; }
bool SAXDelegatingContentHandler::onIgnorableWhitespace(const IString&) { return true; }
bool SAXDelegatingContentHandler::onProcessingInstruction(const IString&, const IString&) { return true; }
bool SAXDelegatingContentHandler::onSetDocumentLocator(SAXLocator&) { return true; }
bool SAXDelegatingContentHandler::onStartPrefixMapping(const IString&, const IString&) { return true; }

}  // namespace kyXML
