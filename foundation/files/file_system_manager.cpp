#include "foundation/files/file_system_manager.h"

#include "foundation/files/natural_order.h"
#include "foundation/files/temp_files.h"
#include "foundation/files/user_folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <memory>

namespace {

kyString::IString specialFolder(int csidl)
{
    char16_t path[kSpecialFolderPathCapacity];
    if (!getSpecialFolderPath(csidl, nullptr, path, true))
        return kyString::IString();
    return kyString::IString(path);
}

}  // namespace

kyFileSystemManager& kyFileSystemManager::instance()
{
    static kyWinFileSystemManager manager;
    return manager;
}

bool kyFileSystemManager::testPath(const kyOS::Filename&) { return false; }

bool kyWinFileSystemManager::listFolder(const kyOS::Filename& folder, kyFileList& list)
{
    list.clear();
    const std::string folderPath = folder.path().asUTF8();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folderPath.c_str()), ::closedir);
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.')
            continue;
        const kyString::IString name(entry->d_name, kyString::UTF8Encoding);
        const kyOS::Filename path(folder.path(), name);
        struct stat info;
        if (::stat(path.path().asUTF8(), &info) != 0 || S_ISDIR(info.st_mode))
            continue;
        list.push_back(path);
    }
    return true;
}

kyString::IString kyWinFileSystemManager::documentsFolder() { return specialFolder(CSIDL_PERSONAL); }

kyString::IString kyWinFileSystemManager::picturesFolder()
{
    const kyString::IString pictures = specialFolder(CSIDL_MYPICTURES);
    return pictures.isEmpty() ? documentsFolder() : pictures;
}

kyString::IString kyWinFileSystemManager::tempFolder()
{
    const kyOS::Filename probe = kyOS::makeTempFilename(kyString::IString(), u"");
    if (probe.isEmpty())
        return kyString::IString();
    ::unlink(probe.path().asUTF8());
    return probe.directory();
}

// A file whose mode grants no one writing is read-only even for a user whom
// the system lets write anyway, as a read-only attribute would be.
bool kyWinFileSystemManager::isReadOnly(const kyOS::Filename& path)
{
    const char* name = path.path().asUTF8();
    struct stat info;
    if (::stat(name, &info) != 0)
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name, W_OK) != 0;
}

int kyWinFileSystemManager::compareFileNames(const kyOS::Filename& a, const kyOS::Filename& b)
{
    const int byName = compareNaturally(a.fileName(), b.fileName());
    if (byName != 0)
        return byName;
    return a.directory().compareNoCase(b.directory());
}

void kyWinFileSystemManager::sortFileList(kyFileList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const kyOS::Filename& a, const kyOS::Filename& b) { return compareFileNames(a, b) < 0; });
}
