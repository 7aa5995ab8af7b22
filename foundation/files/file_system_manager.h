#pragma once
// kyFileSystemManager: the few questions about the user's files that the
// platform-neutral code asks: which files a folder holds, where documents,
// pictures and temporary files go, whether a file is read-only, the order in
// which file names are shown and which numbered file name is still free.
#include "foundation/files/filename.h"
#include "foundation/strings/istring.h"

#include <vector>

using kyFileList = std::vector<kyOS::Filename>;

class kyFileSystemManager {
public:
    virtual ~kyFileSystemManager() = default;

    // The process-wide manager, made on first use.
    static kyFileSystemManager& instance();

    // Empties the list, then appends the full path of every file of the
    // folder that is neither a folder nor hidden (a dot-file). False when
    // the folder cannot be read.
    virtual bool listFolder(const kyOS::Filename& folder, kyFileList& list) = 0;
    // The user's folders (created when missing); empty text on failure.
    virtual kyString::IString documentsFolder() = 0;
    virtual kyString::IString picturesFolder() = 0;
    virtual kyString::IString tempFolder() = 0;
    virtual bool testPath(const kyOS::Filename& path);
    // True for an existing file that may not be written; false for a missing one.
    virtual bool isReadOnly(const kyOS::Filename& path) = 0;
};

class kyWinFileSystemManager : public kyFileSystemManager {
public:
    bool listFolder(const kyOS::Filename& folder, kyFileList& list) override;
    kyString::IString documentsFolder() override;
    kyString::IString picturesFolder() override;
    kyString::IString tempFolder() override;
    bool isReadOnly(const kyOS::Filename& path) override;

    // Natural order of file names (<0, 0, >0): the file-name parts first,
    // then the folders without regard to case.
    static int compareFileNames(const kyOS::Filename& a, const kyOS::Filename& b);
    // Stable ascending sort by compareFileNames.
    static void sortFileList(kyFileList& list);

    // A file name (no folder) built from the base name with its trailing
    // number raised until, with checkExisting set, no file of the folder has
    // it; the digit count of the base name is the number's minimum width.
    // Empty text when the base name has no base part.
    kyString::IString uniqueNumberedFileName(const kyString::IString& folder, const kyString::IString& baseName,
                                             const kyString::IString& extension, bool checkExisting);
};
