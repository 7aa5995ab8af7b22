// The default content handler and the standard error handler.
#include "foundation/xml/xml_sax.h"

#include <cstdio>

namespace kyXML {

bool SAXContentHandler::characters(const IString&) { return true; }
bool SAXContentHandler::endDocument() { return true; }
bool SAXContentHandler::endElement(const IString&, const IString&, const IString&) { return true; }
bool SAXContentHandler::endPrefixMapping(const IString&) { return true; }
bool SAXContentHandler::ignorableWhitespace(const IString&) { return true; }
bool SAXContentHandler::processingInstruction(const IString&, const IString&) { return true; }
bool SAXContentHandler::setDocumentLocator(SAXLocator&) { return true; }
bool SAXContentHandler::startDocument() { return true; }
bool SAXContentHandler::startElement(const IString&, const IString&, const IString&, const SAXAttributes&)
{
    return true;
}
bool SAXContentHandler::startPrefixMapping(const IString&, const IString&) { return true; }

namespace {

void printDiagnostic(SAXLocator& locator, const char16_t* kind, const IString& message)
{
    IString line;
    IString systemId = locator.getSystemId();
    line.format(u"%S(%d): %S: %S\n", systemId.asWChar(), locator.getLineNumber(), kind, message.asWChar());
    std::fputs(line.asUTF8(), stdout);
}

}  // namespace

bool SAXErrorHandler::error(SAXLocator& locator, const IString& message)
{
    printDiagnostic(locator, u"error", message);
    return false;
}

void SAXErrorHandler::fatalError(SAXLocator& locator, const IString& message)
{
    // Only the message is swapped; file and line still come from the locator. errorText is read
    // and not cleared here, so it stays in force for later fatal errors until its handler changes
    // it. The other two kinds of diagnostic ignore messageSource.
    if (messageSource && !messageSource->errorText.isEmpty())
        printDiagnostic(locator, u"fatal error", messageSource->errorText);
    else
        printDiagnostic(locator, u"fatal error", message);
}

bool SAXErrorHandler::warning(SAXLocator& locator, const IString& message)
{
    printDiagnostic(locator, u"warning", message);
    return true;
}

}  // namespace kyXML
