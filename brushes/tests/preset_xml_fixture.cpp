/*
 * Turns a preset record into XML text and back. Writing goes through a temporary file, because the
 * writer is attached to a stdio stream, and the bytes are then read into a string. Reading feeds
 * the text to the SAX reader, whose handler passes each known element's attributes to the matching
 * read function. The same handler without a target only collects element names.
 */
#include "brushes/tests/preset_xml_fixture.h"

#include "foundation/xml/xml_sax.h"
#include "foundation/xml/xml_writer.h"

#include <cstdio>
#include <memory>

using kyString::IString;

std::string writeRecordDocument(const kyBrushPresetParameters& record)
{
    // The system removes this file when it is closed. If none can be made, the caller gets an
    // empty string.
    FILE* stream = std::tmpfile();
    if (!stream)
        return std::string();
    {
        // The inner scope ends the writer before the stream is read back. It is detached first,
        // and the stream is closed further down by this function.
        kyXML::XMLWriter writer;
        writer.attach(stream);
        writer.writeDeclaration();
        writer.startElement(IString(u"preset"));
        writePresetParameters(writer, record);
        writer.endAllElements();
        writer.detach();
    }
    std::string text;
    // C requires repositioning between writing and reading on one stream; this also returns to the
    // start.
    std::rewind(stream);
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        text.append(buffer, count);
    std::fclose(stream);
    return text;
}

namespace {

class RecordHandler : public kyXML::SAXContentHandler {
public:
    bool startElement(const IString&, const IString& localName, const IString&,
                      const kyXML::SAXAttributes& attributes) override
    {
        // Names are recorded before the target is checked, so a listing works without a record.
        names.push_back(localName.asUTF8());
        if (!target)
            return true;
        if (localName == IString(u"strokeParameters"))
            readStrokeParameters(attributes, target);
        else if (localName == IString(u"brushParameters"))
            readBrushParameters(attributes, target);
        else if (localName == IString(u"mediaType"))
            readMediaType(attributes, target);
        else if (localName == IString(u"metaParameter"))
            readMetaParameter(attributes, target);
        else if (localName == IString(u"personalized"))
            readPersonalized(attributes, target);
        else if (localName == IString(u"customBrush"))
            readCustomBrush(attributes, target);
        return true;
    }

    // Borrowed, and must outlive the parse; null means that only names are collected.
    kyBrushPresetParameters* target = nullptr;
    std::vector<std::string> names;
};

bool parseDocument(const std::string& document, RecordHandler& handler)
{
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    reader->contentHandler = &handler;
    return reader->parseString(IString(document.c_str(), kyString::UTF8Encoding));
}

}  // namespace

std::vector<std::string> childElementNames(const std::string& document)
{
    RecordHandler handler;
    parseDocument(document, handler);
    // The first name is the root's. The test is needed because erasing from an empty vector is
    // undefined. Depth is not tracked, so this gives the children only while they have no elements
    // of their own.
    if (!handler.names.empty())
        handler.names.erase(handler.names.begin());
    return handler.names;
}

bool readRecordDocument(const std::string& document, kyBrushPresetParameters& target)
{
    // Elements are applied as they are met, so a document that breaks off later can leave target
    // partly changed even though the result is false.
    RecordHandler handler;
    handler.target = &target;
    return parseDocument(document, handler);
}

kyXML::SAXAttributesImpl attributesOf(std::vector<std::pair<std::u16string, std::u16string>> pairs)
{
    kyXML::SAXAttributesImpl attributes;
    for (const auto& [name, value] : pairs)
        attributes.append(IString(name.c_str()), IString(value.c_str()));
    return attributes;
}
