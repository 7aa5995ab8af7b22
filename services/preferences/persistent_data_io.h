#pragma once
// kyPersistentDataIO: what the program's settings files share — a file name,
// its place in the user's application-data folder, and reading and writing
// a map of named settings.
#include "foundation/files/filename.h"
#include "foundation/xml/xml_sax.h"
#include "services/preferences/persistent_data.h"

namespace kyDebugTools {
class kyDebugOutput;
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
    kyOS::Filename m_file;
};

// The common base of the settings files' content handlers.
class kyPersistentDataContentHandler : public kyXML::SAXContentHandler {};

// The "persistentData" trace ("persistentData.dbg") the settings readers dump
// what they read into; made on first use.
kyDebugTools::kyDebugOutput* persistentDataOutput();
