#include "services/preferences/persistent_data_io.h"

#include "foundation/files/user_folders.h"
#include "foundation/log/debug_output.h"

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
    m_file = kyOS::Filename(folder.path(), m_file.fileName());
}

kyDebugTools::kyDebugOutput* persistentDataOutput()
{
    static kyDebugTools::kyDebugOutput output("persistentData", "persistentData.dbg");
    return &output;
}
