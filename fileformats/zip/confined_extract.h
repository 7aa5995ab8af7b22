#pragma once
// Writing below a destination folder without following any link that is
// already there: folders are walked one step at a time with O_NOFOLLOW, and
// a file is written under a fresh name and renamed over its target, so a
// link at the target is replaced, never written through.
#include <functional>
#include <string>
#include <vector>

namespace kyConfinedExtract {

// Opens each folder below baseFd in turn, creating missing ones; a link or a
// non-folder on the way fails. Returns an open folder descriptor or -1.
int openFolders(int baseFd, const std::vector<std::string>& folders);

// Creates leaf in folderFd with the bytes that fill writes to the descriptor
// it gets; when fill fails, nothing is left behind.
bool writeFile(int folderFd, const std::string& leaf, const std::function<bool(int fd)>& fill);

}  // namespace kyConfinedExtract
