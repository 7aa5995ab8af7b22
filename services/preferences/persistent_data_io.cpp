/*
 * Gives settings files their shared location, writing and parsing. A caller places the file first,
 * then writeEntries frames the output and calls back for each entry, while parseWith feeds the
 * file to the caller's handler. Both work on the current m_file and report failure as false.
 */
#include "services/preferences/persistent_data_io.h"

#include "foundation/files/user_folders.h"
#include "foundation/log/debug_output.h"
#include "foundation/xml/xml_writer.h"

#include <memory>

kyPersistentDataIO::kyPersistentDataIO() : m_file("persistentData.xml") {}

bool kyPersistentDataIO::setApplicationFolder(const kyOS::Filename& folder)
{
    char16_t path[kSpecialFolderPathCapacity];
    if (!getSpecialFolderPath(CSIDL_APPDATA, folder.path().c_str(), path, true))
        return false;
    setDirectory(kyOS::Filename(kyString::IString(path)));
    return true;
}

void kyPersistentDataIO::setDirectory(const kyOS::Filename& folder)
{
    // Only the folder changes, so a file name chosen earlier survives the move.
    m_file = kyOS::Filename(folder.path(), m_file.fileName());
}

bool kyPersistentDataIO::writeEntries(const kyPersistentDataMap& map, const char16_t* root, const char16_t* version,
                                      const EntryWriter& writeEntry)
{
    if (m_file.isEmpty())
        return false;
    kyXML::XMLWriter writer;
    if (!writer.open(m_file.path()))
        return false;
    // The chain stops at the first failure, and the loop below then writes no entry.
    bool written = writer.writeDeclaration() && writer.startElement(root) && writer.writeAttribute(u"version", version);
    // One text for every entry's name: its storage is reused.
    kyString::IString name;
    for (const auto& entry : map) {
        if (!written)
            break;
        name.assign(entry.first.c_str(), static_cast<unsigned>(entry.first.size()));
        // Plain assignment cannot hide an earlier failure, because the loop ends once written is
        // false.
        written = writeEntry(writer, name, entry.second);
    }
    // The call stands left of && so that it runs even after a failed entry; close below is placed
    // first for the same reason.
    written = writer.endAllElements() && written;
    return writer.close() && written;
}

bool kyPersistentDataIO::parseWith(kyXML::SAXContentHandler& handler)
{
    if (m_file.isEmpty())
        return false;
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    if (!reader)
        return false;
    kyXML::SAXErrorHandler errors;
    reader->contentHandler = &handler;
    reader->errorHandler = &errors;
    const bool parsed = reader->parse(m_file.path());
    // The handler belongs to the caller, so the reader lets go of it before returning.
    reader->contentHandler = nullptr;
    return parsed;
}

kyDebugTools::kyDebugOutput* persistentDataOutput()
{
    // Built on the first call and shared by all later ones, so callers must not delete it.
    static kyDebugTools::kyDebugOutput output("persistentData", "persistentData.dbg");
    return &output;
}
