#include "foundation/xml/xml_sax_reader.h"

#include "foundation/files/file_descriptor.h"
#include "foundation/xml/xml_parser_text.h"
#include "foundation/xml/xml_sax_parser_attributes.h"

#include <libxml/parser.h>
// dict.h uses xmlChar without bringing in its header: parser.h comes first.
#include <libxml/dict.h>
#include <libxml/parserInternals.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

namespace kyXML {

namespace {

// Longest diagnostic message handed to the error handler, in bytes.
constexpr int MessageBufferSize = 256;

SAXXMLReaderImpl* readerOf(void* userData) { return static_cast<SAXXMLReaderImpl*>(userData); }

// The reader, when its handlers may still receive events.
SAXXMLReaderImpl* liveReader(void* userData)
{
    SAXXMLReaderImpl* reader = readerOf(userData);
    return reader->stopped ? nullptr : reader;
}

xmlEntityPtr onGetEntity(void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); }

void onSetDocumentLocator(void* userData, xmlSAXLocatorPtr locator) { readerOf(userData)->documentLocator = locator; }

void onStartDocument(void* userData)
{
    if (SAXXMLReaderImpl* r = liveReader(userData))
        r->deliver(r->contentHandler->startDocument());
}

void onEndDocument(void* userData)
{
    if (SAXXMLReaderImpl* r = liveReader(userData))
        r->deliver(r->contentHandler->endDocument());
}

void onStartElement(void* userData, const xmlChar* name, const xmlChar** attributes)
{
    SAXXMLReaderImpl* r = liveReader(userData);
    if (!r)
        return;
    // Read in place: only the texts the handler asks for are converted.
    const SAXParserAttributes list(attributes);
    r->deliver(r->contentHandler->startElement(r->noText, r->elementName(name), r->noText, list));
}

void onEndElement(void* userData, const xmlChar* name)
{
    if (SAXXMLReaderImpl* r = liveReader(userData))
        r->deliver(r->contentHandler->endElement(r->noText, r->elementName(name), r->noText));
}

void onCharacters(void* userData, const xmlChar* text, int byteCount)
{
    if (SAXXMLReaderImpl* r = liveReader(userData))
        r->deliver(r->contentHandler->characters(r->eventText(text, byteCount)));
}

void onIgnorableWhitespace(void* userData, const xmlChar* text, int byteCount)
{
    if (SAXXMLReaderImpl* r = liveReader(userData))
        r->deliver(r->contentHandler->ignorableWhitespace(r->eventText(text, byteCount)));
}

void onProcessingInstruction(void* userData, const xmlChar* target, const xmlChar* data)
{
    if (SAXXMLReaderImpl* r = liveReader(userData))
        r->deliver(r->contentHandler->processingInstruction(textFromParser(target), textFromParser(data)));
}

// Formats a message into the fixed buffer; a message that does not fit is
// cut at the last whole UTF-8 character that does.
void formatMessage(char (&buffer)[MessageBufferSize], const char* format, va_list args)
{
    int written = std::vsnprintf(buffer, MessageBufferSize, format, args);
    if (written < 0) {
        buffer[0] = '\0';
        return;
    }
    size_t length = std::strlen(buffer);
    if (written >= MessageBufferSize) {
        size_t end = length;
        while (end > 0 && (static_cast<unsigned char>(buffer[end - 1]) & 0xC0) == 0x80)
            --end;
        if (end > 0 && static_cast<unsigned char>(buffer[end - 1]) >= 0xC0) {
            unsigned char lead = static_cast<unsigned char>(buffer[end - 1]);
            size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (end - 1 + need > length)
                length = end - 1;
        }
        buffer[length] = '\0';
    }
    // The parser ends its messages with a line feed; the handlers add their own.
    while (length > 0 && buffer[length - 1] == '\n')
        buffer[--length] = '\0';
}

#define QM_XML_DIAGNOSTIC_CALLBACK(function, kind)                                \
    void function(void* userData, const char* format, ...)                        \
    {                                                                             \
        if (readerOf(userData)->stopped)                                          \
            return;                                                               \
        char buffer[MessageBufferSize];                                           \
        va_list args;                                                             \
        va_start(args, format);                                                   \
        formatMessage(buffer, format, args);                                      \
        va_end(args);                                                             \
        readerOf(userData)->diagnose(SAXXMLReaderImpl::Diagnostic::kind, buffer); \
    }

QM_XML_DIAGNOSTIC_CALLBACK(onWarning, Warning)
QM_XML_DIAGNOSTIC_CALLBACK(onError, Error)
QM_XML_DIAGNOSTIC_CALLBACK(onFatalError, Fatal)
#undef QM_XML_DIAGNOSTIC_CALLBACK

// The open file read in large pieces: the parser asks for 4000 bytes at a
// time, which would be a system call each.
struct FileSource {
    explicit FileSource(int fd) : fd(fd) {}
    int fd;
    size_t next = 0;
    size_t end = 0;
    char bytes[64 * 1024];
};

int readFromFile(void* source, char* buffer, int length)
{
    FileSource* file = static_cast<FileSource*>(source);
    if (file->next == file->end) {
        ssize_t n;
        do
            n = ::read(file->fd, file->bytes, sizeof file->bytes);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return -1;
        file->next = 0;
        file->end = static_cast<size_t>(n);
    }
    const size_t count = std::min(static_cast<size_t>(length), file->end - file->next);
    std::memcpy(buffer, file->bytes + file->next, count);
    file->next += count;
    return static_cast<int>(count);
}

int closeFile(void* source)
{
    FileSource* file = static_cast<FileSource*>(source);
    const int closed = ::close(file->fd);
    delete file;
    return closed;
}

// The parser may never fetch anything over the network. Without entity
// substitution libxml2 hands an ampersand in an attribute value over as
// "&#38;"; only the predefined entities exist here, so substituting cannot
// load anything. A document handed over as text is Unicode whatever its
// declaration says.
constexpr int FileParseOptions = XML_PARSE_NONET | XML_PARSE_NOENT;
constexpr int TextParseOptions = FileParseOptions | XML_PARSE_IGNORE_ENC;

}  // namespace

ParserContext* URLParserCtxtFactory::createContext()
{
    if (!source)
        return nullptr;
    const char* path = source->asUTF8();
    // Opened here, not by the parser, so that a name is only ever a local
    // path and never a URL.
    kyOS::FileDescriptor fd(::open(path, O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen())
        return nullptr;
    struct stat status;
    if (::fstat(fd.get(), &status) != 0 || S_ISDIR(status.st_mode))
        return nullptr;
    FileSource* file = new (std::nothrow) FileSource(fd.get());
    if (!file)
        return nullptr;
    fd.release();
    // The parser owns the source from here and closes it through closeFile,
    // even when it fails to start.
    xmlParserCtxtPtr ctxt =
        xmlCreateIOParserCtxt(nullptr, nullptr, &readFromFile, &closeFile, file, XML_CHAR_ENCODING_NONE);
    if (!ctxt)
        return nullptr;
    xmlCtxtUseOptions(ctxt, FileParseOptions);
    // The locator's system identifier is the path.
    if (ctxt->input && !ctxt->input->filename)
        ctxt->input->filename = reinterpret_cast<char*>(xmlStrdup(BAD_CAST path));
    return ctxt;
}

ParserContext* StringParserCtxtFactory::createContext()
{
    if (!source)
        return nullptr;
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(source->asUTF8(), static_cast<int>(source->utf8ByteSize()));
    if (ctxt)
        xmlCtxtUseOptions(ctxt, TextParseOptions);
    return ctxt;
}

int SAXLocatorImpl::getColumnNumber() const
{
    return documentLocator && context ? documentLocator->getColumnNumber(context) : 0;
}

int SAXLocatorImpl::getLineNumber() const
{
    return documentLocator && context ? documentLocator->getLineNumber(context) : 0;
}

IString SAXLocatorImpl::getPublicId() const
{
    return documentLocator && context ? textFromParser(documentLocator->getPublicId(context)) : IString();
}

IString SAXLocatorImpl::getSystemId() const
{
    return documentLocator && context ? textFromParser(documentLocator->getSystemId(context)) : IString();
}

void SAXXMLReaderImpl::diagnose(Diagnostic kind, const char* message)
{
    if (stopped || !errorHandler)
        return;
    SAXLocatorImpl locator(context, documentLocator);
    IString text = textFromParser(BAD_CAST message);
    switch (kind) {
    case Diagnostic::Warning:
        deliver(errorHandler->warning(locator, text));
        break;
    case Diagnostic::Error:
        deliver(errorHandler->error(locator, text));
        break;
    case Diagnostic::Fatal:
        errorHandler->fatalError(locator, text);
        stopped = true;
        break;
    }
}

bool SAXXMLReaderImpl::parse(const IString& path)
{
    URLParserCtxtFactory factory(&path);
    return parseWithFactory(factory);
}

bool SAXXMLReaderImpl::parseString(const IString& document)
{
    StringParserCtxtFactory factory(&document);
    return parseWithFactory(factory);
}

bool SAXXMLReaderImpl::parseWithFactory(IParserCtxtFactory& factory)
{
    stopped = false;
    documentLocator = nullptr;
    forgetNames();
    // Every event goes to the content handler without a further test.
    if (!contentHandler)
        return false;
    static std::once_flag libraryReady;
    std::call_once(libraryReady, &xmlInitParser);

    // Left uninitialised (initialized = 0), the record makes libxml2 deliver
    // elements through the plain start and end callbacks, attributes as
    // name/value pairs.
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.getEntity = &onGetEntity;
    handler.setDocumentLocator = &onSetDocumentLocator;
    handler.startDocument = &onStartDocument;
    handler.endDocument = &onEndDocument;
    handler.startElement = &onStartElement;
    handler.endElement = &onEndElement;
    handler.characters = &onCharacters;
    handler.ignorableWhitespace = &onIgnorableWhitespace;
    handler.processingInstruction = &onProcessingInstruction;
    handler.warning = &onWarning;
    handler.error = &onError;
    handler.fatalError = &onFatalError;

    xmlParserCtxtPtr ctxt = factory.createContext();
    if (!ctxt)
        return false;
    context = ctxt;
    xmlSAXHandlerPtr savedHandler = ctxt->sax;
    ctxt->sax = &handler;
    ctxt->userData = this;

    xmlParseDocument(ctxt);
    bool wellFormed = ctxt->wellFormed != 0;

    ctxt->sax = savedHandler;
    // With entity substitution on, libxml2 keeps the declared entities in a
    // document and DTD of its own; a parse that stops early leaves them to
    // the caller.
    if (ctxt->myDoc) {
        xmlFreeDoc(ctxt->myDoc);
        ctxt->myDoc = nullptr;
    }
    xmlFreeParserCtxt(ctxt);
    forgetNames();
    context = nullptr;
    documentLocator = nullptr;
    return wellFormed && !stopped;
}

const IString& SAXXMLReaderImpl::eventText(const unsigned char* text, int byteCount)
{
    assignTextFromParser(m_eventText, text, byteCount);
    return m_eventText;
}

const IString& SAXXMLReaderImpl::elementName(const unsigned char* name)
{
    for (ConvertedName& known : m_names)
        if (known.name == name && name)
            return known.text;
    // Only a name the dictionary holds keeps its pointer to itself.
    if (!name || !context || !context->dict || xmlDictOwns(context->dict, name) != 1)
        return eventText(name);
    ConvertedName& slot = m_names[m_nextName];
    m_nextName = (m_nextName + 1) % ConvertedNameCount;
    slot.name = name;
    assignTextFromParser(slot.text, name);
    return slot.text;
}

void SAXXMLReaderImpl::forgetNames()
{
    for (ConvertedName& known : m_names)
        known.name = nullptr;
    m_nextName = 0;
}

SAXXMLReader* createReader() { return new (std::nothrow) SAXXMLReaderImpl; }

}  // namespace kyXML
