/*
 * Reads from an open descriptor at explicit offsets, so its own file position never moves; readAll
 * is readSome plus a check that nothing is missing.
 */
#include "platform/gdiplus/file_source.h"

#include <unistd.h>

#include <cerrno>

namespace Gdiplus {

std::size_t FileSource::readSome(std::uint64_t offset, void* target, std::size_t count) const
{
    auto* bytes = static_cast<char*>(target);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, bytes + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file; both it and an error leave the count short.
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

bool FileSource::readAll(std::uint64_t offset, void* target, std::size_t count) const
{
    return readSome(offset, target, count) == count;
}

}  // namespace Gdiplus
