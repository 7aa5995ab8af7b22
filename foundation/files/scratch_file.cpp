#include "foundation/files/scratch_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kyOS {

int openScratchBeside(const std::string& target, mode_t mode, std::string& scratch)
{
    scratch = target + ".XXXXXX";
    int fd = ::mkostemp(&scratch[0], O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fchmod(fd, mode) != 0) {
        int e = errno;
        ::close(fd);
        ::unlink(scratch.c_str());
        errno = e;
        return -1;
    }
    return fd;
}

} // namespace kyOS
