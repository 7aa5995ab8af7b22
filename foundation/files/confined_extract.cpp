#include "foundation/files/confined_extract.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace kyConfinedExtract {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int walk(int baseFd, const std::vector<std::string>& folders, bool create, bool* created, mode_t folderMode)
{
    if (created)
        *created = false;
    int current = ::fcntl(baseFd, F_DUPFD_CLOEXEC, 0);
    for (const std::string& folder : folders) {
        if (current < 0)
            return -1;
        int next = ::openat(current, folder.c_str(), kFolderFlags);
        if (next < 0 && errno == ENOENT && create && ::mkdirat(current, folder.c_str(), folderMode) == 0) {
            if (created)
                *created = true;
            next = ::openat(current, folder.c_str(), kFolderFlags);
        }
        ::close(current);
        current = next;
    }
    return current;
}

// A name of our own beside the target, created exclusively.
int createScratch(int folderFd, std::string& name)
{
    for (int attempt = 0; attempt < 64; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        char text[32];
        std::snprintf(text, sizeof text, ".extracting-%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2],
                      random[3], random[4], random[5]);
        int fd = ::openat(folderFd, text, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            name = text;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

}  // namespace

int openFolders(int baseFd, const std::vector<std::string>& folders, bool* created, mode_t folderMode)
{
    return walk(baseFd, folders, true, created, folderMode);
}

int openExistingFolders(int baseFd, const std::vector<std::string>& folders)
{
    return walk(baseFd, folders, false, nullptr, 0);
}

bool writeFile(int folderFd, const std::string& leaf, const std::function<bool(int fd)>& fill)
{
    std::string scratch;
    const int fd = createScratch(folderFd, scratch);
    if (fd < 0)
        return false;
    bool ok = fill(fd);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::renameat(folderFd, scratch.c_str(), folderFd, leaf.c_str()) == 0;
    if (!ok)
        ::unlinkat(folderFd, scratch.c_str(), 0);
    return ok;
}

}  // namespace kyConfinedExtract
