#pragma once
// Names from a package that become parts of a path below the target folder.

namespace payload {

// True for a relative path that stays below its starting folder: not
// absolute, no drive letter, no ".." component, with either separator.
// The empty path qualifies.
bool staysBelow(const char* path);
// True for a name that can be a file in a folder: non-empty, not "." or "..",
// without separators.
bool isPlainFileName(const char* name);

}  // namespace payload
