#pragma once
// kyPersistentDataIO: what the program's settings files share — a file name,
// its place in the user's application-data folder, and reading and writing
// a map of named settings.
#include "foundation/files/filename.h"
#include "foundation/xml/xml_sax.h"
#include "services/preferences/persistent_data.h"

#include <functional>

namespace kyDebugTools {
class kyDebugOutput;
}
namespace kyXML {
class XMLWriter;
}

class kyPersistentDataIO {
public:
    kyPersistentDataIO();
    virtual ~kyPersistentDataIO() = default;

    // Puts the file into folder inside the application-data folder, creating
    // it when missing; false (file unchanged) when that fails.
    virtual bool setApplicationFolder(const kyOS::Filename& folder);
    virtual bool write(const kyPersistentDataMap& map) = 0;
    virtual bool read(kyPersistentDataMap& map) = 0;

    // Keeps the file's name and puts it in the folder.
    void setDirectory(const kyOS::Filename& folder);

protected:
    // Writes one entry of the map under its name; true when written or
    // left out on purpose.
    using EntryWriter =
        std::function<bool(kyXML::XMLWriter& writer, const kyString::IString& name, const kyPersistentData* entry)>;

    // Writes the file as the declaration and the root element of that
    // version around the entries, in the map's order, under a temporary
    // name that replaces the file only when everything was written and
    // closed; after a failed entry no other is written. False when the path
    // is empty or anything failed (the old file then stays as it was).
    bool writeEntries(const kyPersistentDataMap& map, const char16_t* root, const char16_t* version,
                      const EntryWriter& writeEntry);
    // Parses the file with the handler; false when the path is empty, no
    // reader could be made or the file is missing or not well formed.
    bool parseWith(kyXML::SAXContentHandler& handler);

    kyOS::Filename m_file;
};

// The common base of the settings files' content handlers.
class kyPersistentDataContentHandler : public kyXML::SAXContentHandler {};

// The "persistentData" trace ("persistentData.dbg") the settings readers dump
// what they read into; made on first use.
kyDebugTools::kyDebugOutput* persistentDataOutput();
