/*
 * Frames brush data as a preset document and feeds such documents back into a library. The write
 * methods differ only in the body they pass to writeDocument, which adds the declaration, the root
 * element and the version. The read methods meet in readWithMode, which connects a parser to a
 * content handler that changes the library during the parse.
 */
#include "brushes/library/brush_preset_io.h"

#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset.h"
#include "brushes/library/brush_preset_content_handler.h"
#include "foundation/xml/xml_value_text.h"
#include "foundation/xml/xml_writer.h"

#include <functional>
#include <memory>

using kyString::IString;

namespace {

// The document frame around body; the file takes its name only when
// everything was written, so a failed save keeps the previous file.
bool writeDocument(const IString& path, const std::function<bool(kyXML::XMLWriter&)>& body)
{
    if (path.isEmpty())
        return false;
    kyXML::XMLWriter writer;
    if (!writer.open(path))
        return false;
    // Every step runs even after an earlier one failed, so the writer is closed on each path from
    // here and ok carries the failure to the end.
    bool ok = writer.writeDeclaration();
    ok = writer.startElement(IString(u"brushPresets")) && ok;
    ok = writer.writeAttribute(IString(u"version"), IString(u"1.3")) && ok;
    ok = body(writer) && ok;
    ok = writer.endAllElements() && ok;
    return writer.close() && ok;
}

}  // namespace

ZnBrushPresetIO::ZnBrushPresetIO(bool importMode) : m_importMode(importMode)
{
    // A bare file name; setApplicationFolder must be called before the library's own file is read
    // or written in that folder.
    m_file = kyOS::Filename("brushPresets.xml");
}

bool ZnBrushPresetIO::writeLibrary(const ZnBrushLibrary& library) { return writeLibraryFile(library, m_file.path()); }

bool ZnBrushPresetIO::writeLibraryFile(const ZnBrushLibrary& library, const IString& path)
{
    return writeDocument(path, [&](kyXML::XMLWriter& writer) { return library.writeGroups(writer); });
}

bool ZnBrushPresetIO::writeGroupFile(const ZnBrushLibrary& library, int groupIndex, const IString& path)
{
    return writeDocument(path, [&](kyXML::XMLWriter& writer) {
        // An index that is not valid gives a document with an empty root element and counts as
        // success.
        return !library.isValidGroupIndex(groupIndex) || library.writeGroup(groupIndex, writer);
    });
}

bool ZnBrushPresetIO::writeBrushFile(const IString& name, const kyBrushPresetParameters& current,
                                     const kyBrushPresetParameters& factory, const IString& path)
{
    return writeDocument(path,
                         [&](kyXML::XMLWriter& writer) { return writeBrushElement(writer, name, current, factory); });
}

// Passes false whatever the constructor was given, so loading the library's own file does not turn
// its groups into new ones.
bool ZnBrushPresetIO::readLibrary(ZnBrushLibrary& library) { return readWithMode(library, m_file.path(), false); }

bool ZnBrushPresetIO::readFile(ZnBrushLibrary& library, const IString& path)
{
    return readWithMode(library, path, m_importMode);
}

// False does not mean that the library is unchanged: groups and brushes completed before the parse
// failed are already in it.
bool ZnBrushPresetIO::readWithMode(ZnBrushLibrary& library, const IString& path, bool importMode)
{
    if (path.isEmpty())
        return false;
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    if (!reader)
        return false;
    kyXML::SAXErrorHandler errors;
    ZnBrushPresetContentHandler handler(library, importMode);
    // The reader gets plain pointers to two locals, which is enough because the parse ends before
    // they go out of scope.
    reader->contentHandler = &handler;
    reader->errorHandler = &errors;
    return reader->parse(path);
}
