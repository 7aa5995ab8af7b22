#pragma once
// The error codes of the file-system layer, each with its fixed text, and
// the texts of the system's own error numbers.
#include "foundation/core/error.h"
#include "foundation/strings/istring.h"

namespace kyOS {

enum ErrorCode {
    ErrNone = 0,
    ErrNotImplemented = 1,
    ErrFileExists = 2,
    ErrEndOfFile = 3,
    ErrIO = 4,
    ErrNoWritePermission = 5,
    ErrNoReadPermission = 6,
    ErrNoOverwritePermission = 7,
    ErrFileNotOpen = 8,
    ErrFileOpen = 9,
    ErrNotADirectory = 10,
    ErrNotAFile = 11,
    ErrPathTooLong = 12,
    ErrDirectoryNotEmpty = 13,
    ErrSyscall = 14,
    ErrInvalidURL = 15,
    ErrPermissionDenied = 16,
    ErrAuthenticationFailed = 17,
    ErrFileDoesNotExist = 18,
    ErrNoParentOfRoot = 19,
};

// The standard text of a code ("" for ErrNone and for unknown codes).
const char* errorCodeText(int code);

// An Error with the code and its standard text as message.
kyUtil::Error makeError(int code);

// The system's text for an errno value, and for the current errno.
kyString::IString systemErrorText(int errorNumber);
kyString::IString lastErrorText();

}  // namespace kyOS
