/*
 * Creates a uniquely named file beside a target and removes it again if its permission bits cannot
 * be set.
 */
#include "foundation/files/scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace kyOS {

FileDescriptor openScratchBeside(const std::string& target, mode_t mode, std::string& scratch)
{
    scratch = target + ".XXXXXX";
    FileDescriptor fd(::mkostemp(&scratch[0], O_CLOEXEC));
    if (!fd.isOpen())
        return fd;
    if (::fchmod(fd.get(), mode) != 0) {
        // close and unlink may overwrite errno, so fchmod's error is kept for the caller.
        int e = errno;
        fd.close();
        ::unlink(scratch.c_str());
        errno = e;
        return FileDescriptor();
    }
    return fd;
}

}  // namespace kyOS
