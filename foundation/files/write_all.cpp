/*
 * Calls write in a loop, moving the pointer and the remaining count by what each call took; a size
 * of zero succeeds without any call.
 */
#include "foundation/files/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace kyOS {

bool writeAll(int fd, const void* bytes, std::size_t size)
{
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        size -= std::size_t(written);
    }
    return true;
}

}  // namespace kyOS
