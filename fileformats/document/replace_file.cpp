#include "fileformats/document/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

namespace {

// umask cannot be read without setting it, which would race with other
// threads creating files; the process status shows it instead.
mode_t modeForNewFile()
{
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = mode_t(value);
                break;
            }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

}  // namespace

bool saveReplacing(const std::string& target, const std::function<bool(const std::string& temporaryPath)>& write)
{
    if (target.empty())
        return false;
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // A dot-name, so that folder listings do not show a save in progress.
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0)
        return false;
    struct stat old;
    ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : modeForNewFile());
    ::close(fd);
    bool ok = false;
    try {
        ok = write(temporary);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (ok)
        ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}
