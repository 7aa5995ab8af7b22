#pragma once
// The one reader implementation, over libxml2 in its non-namespace SAX
// mode. Only the five predefined entities are known; the document type and
// comments are not reported; namespace declarations arrive as attributes.
// The reader never touches the network: parse takes local paths only.
#include "foundation/xml/xml_sax.h"

struct _xmlParserCtxt;
struct _xmlSAXLocator;

namespace kyXML {

using ParserContext = struct ::_xmlParserCtxt;
using DocumentLocator = struct ::_xmlSAXLocator;

// Creates the parser context for one parse (null when it cannot).
class IParserCtxtFactory {
public:
    virtual ParserContext* createContext() = 0;

protected:
    ~IParserCtxtFactory() = default;
};

// A context reading the file at a local path (never a URL).
class URLParserCtxtFactory : public IParserCtxtFactory {
public:
    explicit URLParserCtxtFactory(const IString* path) : source(path) {}
    ParserContext* createContext() override;
    const IString* source;
};

// A context reading a whole document held in text.
class StringParserCtxtFactory : public IParserCtxtFactory {
public:
    explicit StringParserCtxtFactory(const IString* document) : source(document) {}
    ParserContext* createContext() override;
    const IString* source;
};

// The parser's position, read through libxml2's document locator.
class SAXLocatorImpl : public SAXLocator {
public:
    SAXLocatorImpl(ParserContext* context, const DocumentLocator* documentLocator)
        : context(context), documentLocator(documentLocator)
    {}
    int getColumnNumber() const override;
    int getLineNumber() const override;
    IString getPublicId() const override;
    IString getSystemId() const override;

    ParserContext* context;
    const DocumentLocator* documentLocator;
};

class SAXXMLReaderImpl : public SAXXMLReader {
public:
    bool parse(const IString& path) override;
    bool parseString(const IString& document) override;
    bool parseWithFactory(IParserCtxtFactory& factory);

    // Called by the libxml2 callbacks.
    void deliver(bool goOn) { stopped = stopped || !goOn; }
    enum class Diagnostic { Warning, Error, Fatal };
    void diagnose(Diagnostic kind, const char* message);

    // The event's name or text in the one text every such event reuses
    // (handlers see it only for the length of the call).
    const IString& eventText(const unsigned char* text, int byteCount = -1);
    // An element's name: the parser keeps names in its dictionary for the
    // whole parse, so a name it gave before is handed over as converted then.
    const IString& elementName(const unsigned char* name);
    // The namespace URI and qualified name, never given by this reader.
    const IString noText;

    ParserContext* context = nullptr;
    const DocumentLocator* documentLocator = nullptr;
    // A handler asked to stop: no further event or diagnostic is delivered.
    bool stopped = false;

private:
    IString m_eventText;
    // The latest names from the dictionary, by the parser's pointer; emptied
    // for every parse, as each has a dictionary of its own.
    struct ConvertedName {
        const unsigned char* name = nullptr;
        IString text;
    };
    static constexpr int ConvertedNameCount = 8;
    ConvertedName m_names[ConvertedNameCount];
    int m_nextName = 0;
    void forgetNames();
};

}  // namespace kyXML
