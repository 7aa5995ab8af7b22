#pragma once
// A folder of this process's own under the temporary folder: made with a
// name nobody can guess or take first (mode 0700), and removed whole with
// everything in it when the object goes; links inside are removed, never
// followed.
#include "foundation/strings/istring.h"

class ZnPrivateTempFolder {
public:
    ZnPrivateTempFolder();
    ~ZnPrivateTempFolder();
    ZnPrivateTempFolder(const ZnPrivateTempFolder&) = delete;
    ZnPrivateTempFolder& operator=(const ZnPrivateTempFolder&) = delete;

    // Empty when the folder could not be made.
    const kyString::IString& path() const { return m_path; }
    bool isValid() const { return !m_path.isEmpty(); }

private:
    kyString::IString m_path;
};

// Removes a folder and everything below it without following links.
void removeFolderTree(const kyString::IString& folder);
