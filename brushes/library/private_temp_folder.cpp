/*
 * Ties a temporary folder's life to an object: the constructor makes it, the destructor removes
 * its tree.
 */
#include "brushes/library/private_temp_folder.h"

#include "foundation/files/temp_files.h"

#include <ftw.h>
#include <stdlib.h>
#include <cstdio>
#include <string>

using kyString::IString;

ZnPrivateTempFolder::ZnPrivateTempFolder()
{
    // mkdtemp writes the final name over the X's, so the pattern must be a writable string.
    std::string pattern = std::string(kyOS::tempDirectory().path().asUTF8()) + "/brushset-XXXXXX";
    if (::mkdtemp(&pattern[0]))
        m_path = IString(pattern.c_str(), kyString::UTF8Encoding);
}

ZnPrivateTempFolder::~ZnPrivateTempFolder()
{
    if (isValid())
        removeFolderTree(m_path);
}

// FTW_DEPTH visits contents before their folder, because remove only deletes an empty one.
void removeFolderTree(const IString& folder)
{
    ::nftw(
        folder.asUTF8(), [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}
