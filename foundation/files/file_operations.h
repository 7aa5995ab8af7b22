#pragma once
// Whole-file operations by name: delete, copy, copy and delete, move. Each
// takes file names, UTF-8 C texts or UTF-16 C texts.
#include "foundation/core/error.h"
#include "foundation/files/filename.h"

namespace kyOS {

// Code 1 with the system's text on failure.
kyUtil::Error deleteFile(const Filename& name);
kyUtil::Error deleteFile(const char* path);
kyUtil::Error deleteFile(const char16_t* path);

// Fails when the target exists unless overwrite is set; an overwritten
// target is replaced only once the copy is complete. On failure the message
// is "Error copying <source> to <target>: <reason>" and the code is 2 for a
// missing file, 3 for an existing target, otherwise 1.
kyUtil::Error copyFile(const Filename& source, const Filename& target, bool overwrite);
kyUtil::Error copyFile(const char* source, const char* target, bool overwrite);
kyUtil::Error copyFile(const char16_t* source, const char16_t* target, bool overwrite);

// copyFile, then the source is deleted (a failed delete is not reported).
kyUtil::Error copyAndDeleteFile(const Filename& source, const Filename& target, bool overwrite);
kyUtil::Error copyAndDeleteFile(const char* source, const char* target, bool overwrite);
kyUtil::Error copyAndDeleteFile(const char16_t* source, const char16_t* target, bool overwrite);

// Renames within one directory; between directories copies (overwriting)
// and deletes. A failed rename gives code 6.
kyUtil::Error moveFile(const Filename& source, const Filename& target);
kyUtil::Error moveFile(const char* source, const char* target);
kyUtil::Error moveFile(const char16_t* source, const char16_t* target);

}  // namespace kyOS
