#include "foundation/files/file_error.h"

#include <cerrno>
#include <cstring>

namespace kyOS {

const char* errorCodeText(int code)
{
    static const char* const texts[] = {
        "",
        "Not Implemented",
        "File Exists",
        "End Of File",
        "An I/O problem has occurred",
        "No write permission",
        "No read permission",
        "No Overwrite permission",
        "File is not open",
        "File is open",
        "Resource is not a directory",
        "Resource is not a file",
        "The path is too long",
        "The directory is not empty",
        "ErrSyscall",
        "The URL is invalid",
        "Permission Denied",
        "Authentication Failed",
        "File does not exist",
        "Cannot become the parent of a root directory",
    };
    if (code < 0 || code >= static_cast<int>(sizeof texts / sizeof texts[0]))
        return "";
    return texts[code];
}

kyUtil::Error makeError(int code)
{
    return kyUtil::Error(code, kyString::IString(errorCodeText(code), kyString::UTF8Encoding));
}

kyString::IString systemErrorText(int errorNumber)
{
    char buffer[256];
    // The GNU strerror_r returns the text, in the buffer or in static storage.
    const char* text = ::strerror_r(errorNumber, buffer, sizeof buffer);
    return kyString::IString(text, kyString::LocaleEncoding);
}

kyString::IString lastErrorText() { return systemErrorText(errno); }

}  // namespace kyOS
