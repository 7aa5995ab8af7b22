#pragma once
// kyXML: the program's event-driven XML reading interfaces. A content
// handler of the application receives the document as a stream of events;
// every text reaches it as UTF-16. Each event returns true to go on and
// false to stop the parse.
#include "foundation/strings/istring.h"

namespace kyXML {

using kyString::IString;

// The attributes of one start tag; valid only during the startElement call.
class SAXAttributes {
public:
    virtual ~SAXAttributes() = default;
    virtual int getIndex(const IString& uri, const IString& localName) const = 0;
    virtual int getIndex(const IString& qName) const = 0;
    virtual int getLength() const = 0;
    virtual IString getLocalName(int index) const = 0;
    virtual IString getQName(int index) const = 0;
    virtual IString getType(int index) const = 0;
    virtual IString getType(const IString& uri, const IString& localName) const = 0;
    virtual IString getType(const IString& qName) const = 0;
    virtual IString getURI(int index) const = 0;
    virtual IString getValue(int index) const = 0;
    virtual IString getValue(const IString& uri, const IString& localName) const = 0;
    virtual IString getValue(const IString& qName) const = 0;
    // As getValue(IString(), localName), without making a text of either.
    virtual IString getValueOf(const char16_t* localName) const;
    // As getValueOf, into out, whose storage is reused.
    virtual void assignValueOf(const char16_t* localName, IString& out) const;
};

// Where in the document the parser is.
class SAXLocator {
public:
    virtual ~SAXLocator() = default;
    virtual int getColumnNumber() const = 0;
    virtual int getLineNumber() const = 0;
    virtual IString getPublicId() const = 0;
    virtual IString getSystemId() const = 0;
};

// The base of every content handler: each event does nothing and goes on.
class SAXContentHandler {
public:
    virtual ~SAXContentHandler() = default;
    virtual bool characters(const IString& text);
    virtual bool endDocument();
    virtual bool endElement(const IString& uri, const IString& localName, const IString& qName);
    virtual bool endPrefixMapping(const IString& prefix);
    virtual bool ignorableWhitespace(const IString& text);
    virtual bool processingInstruction(const IString& target, const IString& data);
    virtual bool setDocumentLocator(SAXLocator& locator);
    virtual bool startDocument();
    virtual bool startElement(const IString& uri, const IString& localName, const IString& qName,
                              const SAXAttributes& attributes);
    virtual bool startPrefixMapping(const IString& prefix, const IString& uri);

    // A message a handler may leave when it returns false.
    IString errorText;
};

// The error handler every caller uses: diagnostics go to standard output as
// "<file>(<line>): <kind>: <message>"; an error stops the parse, a warning
// does not.
class SAXErrorHandler {
public:
    virtual ~SAXErrorHandler() = default;
    virtual bool error(SAXLocator& locator, const IString& message);
    virtual void fatalError(SAXLocator& locator, const IString& message);
    virtual bool warning(SAXLocator& locator, const IString& message);

    // When set and its errorText is not empty, a fatal error prints that
    // text in place of the parser's message.
    SAXContentHandler* messageSource = nullptr;
};

// A reader drives contentHandler (which must be set) through one document
// and reports diagnostics to errorHandler (which may be null). Both are
// owned by the caller.
class SAXXMLReader {
public:
    virtual ~SAXXMLReader() = default;
    // Reads the file at a local path. True when the document was read
    // completely, was well-formed and no handler asked to stop.
    virtual bool parse(const IString& path) = 0;
    // Reads a whole document held in text.
    virtual bool parseString(const IString& document) = 0;

    SAXContentHandler* contentHandler = nullptr;
    SAXErrorHandler* errorHandler = nullptr;
};

// A new reader (null when it cannot be allocated); the caller deletes it.
SAXXMLReader* createReader();

}  // namespace kyXML
