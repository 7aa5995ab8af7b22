#pragma once
// Writing below a destination folder without following any link that is
// already there: folders are walked one step at a time with O_NOFOLLOW, and
// a file is written under a fresh name and renamed over its target, so a
// link at the target is replaced, never written through. Archive extraction
// and the installer's unpacking both write this way.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace kyConfinedExtract {

// Opens each folder below baseFd in turn, creating missing ones with
// folderMode (less the umask); a link or a non-folder on the way fails.
// Returns an open folder descriptor or -1. When created is given, it tells
// whether any folder was made (then the last one was).
int openFolders(int baseFd, const std::vector<std::string>& folders, bool* created = nullptr, mode_t folderMode = 0755);
// The same walk without creating anything: a missing folder fails.
int openExistingFolders(int baseFd, const std::vector<std::string>& folders);

// Creates leaf in folderFd with the bytes that fill writes to the descriptor
// it gets; when fill fails, nothing is left behind.
bool writeFile(int folderFd, const std::string& leaf, const std::function<bool(int fd)>& fill);

}  // namespace kyConfinedExtract
