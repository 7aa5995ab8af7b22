#pragma once
// Path functions of the payload library. Paths are held with "\" separators,
// as the package stores them; posixPath is the one place where such a path
// becomes a file-system path, and every file-system call goes through it.
#include <sys/stat.h>
#include <cstdio>
#include <string>

#include "installer/libraries/payload/payload_string.h"

namespace payload {

constexpr const char* kPathSeparator = "\\";

// "/" to "\" in place.
void pathNormalise(PayloadString* path);
// The file-system path: every "\" becomes "/".
std::string posixPath(const PayloadString* path);

bool pathExists(const PayloadString* path);
bool pathStatus(const PayloadString* path, struct stat* status);
// nullptr for an empty path or when the file cannot be opened.
std::FILE* pathOpen(const PayloadString* path, const char* mode);

// New strings; the path is not changed.
PayloadString* pathFileName(const PayloadString* path);
PayloadString* pathDirectoryPart(const PayloadString* path);
// The text after the last "."; the path keeps the part before it.
PayloadString* pathTakeExtension(PayloadString* path);

void pathJoin(PayloadString* path, const PayloadString* part);
void pathPrepend(PayloadString* path, const PayloadString* part);
PayloadString* pathSplitFirst(PayloadString* path);
PayloadString* pathSplitLast(PayloadString* path);

// Creates every missing level; the result is that of creating the whole path.
bool pathMakeDirectories(const PayloadString* path);
// An open descriptor of the folder (links in the path are followed: it is
// the folder as given), making missing levels first when create is set; -1
// when it cannot be had.
int pathOpenFolder(const PayloadString* path, bool create);
bool pathChangeDirectory(const PayloadString* path);

}  // namespace payload
