#pragma once
// Temporary files: the temporary directory, unique names that are reserved
// on disk the moment they are handed out, and the clean-up of stale
// temporary files that other programs of the suite leave behind.
#include "foundation/files/filename.h"

namespace kyOS {

// $TMPDIR when it is set and not empty, else "/tmp".
Filename tempDirectory();

// A new empty file in the temporary directory, created exclusively with
// the calling process's permissions: prefix (default "OQTMP"), random
// characters, the process id in decimal, and "." plus the extension when
// that is not empty. The file stays for the caller, who deletes it. An empty
// name when no file could be made.
Filename makeTempFilename(const kyString::IString& extension, const char16_t* prefix = nullptr);
// The same in the given directory, with the default prefix "recover".
Filename makeRecoveryFilename(const Filename& directory, const char16_t* prefix, const kyString::IString& extension);

// makeTempFilename with the default prefix, as a malloc'ed C text (UTF-8 or
// UTF-16) that the caller frees with free(); null when no name was made.
char* newTempFilenameChar(const kyString::IString& extension);
char16_t* newTempFilenameWChar(const kyString::IString& extension);
// The temporary directory as such a text.
char* newTempDirectoryChar();
char16_t* newTempDirectoryWChar();

// Deletes stale temporary files of the suite's programs in the directory:
// regular files owned by the current user whose names match one of the
// known patterns and that were last modified more than seven days ago.
// Returns how many were deleted.
int cleanTempDirectory(const Filename& directory);
// The temporary directory, and "/tmp" when that is another directory.
int cleanTempFiles();

}  // namespace kyOS
