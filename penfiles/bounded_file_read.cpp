#include "penfiles/bounded_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Epos {

FileReadResult readBoundedFile(const std::string& path, uint64_t maxSize, std::string& bytes)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FileReadResult::Unreadable;
    struct stat info;
    FileReadResult result = FileReadResult::Read;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        result = FileReadResult::Unreadable;
    else if (static_cast<uint64_t>(info.st_size) > maxSize)
        result = FileReadResult::TooLarge;
    if (result != FileReadResult::Read) {
        ::close(fd);
        return result;
    }
    bytes.assign(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, &bytes[done], bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return FileReadResult::Read;
}

}  // namespace Epos
