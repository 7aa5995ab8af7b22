#include "foundation/files/safe_save.h"

#include "foundation/files/write_all.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>

namespace kyOS {

namespace {

const std::string kTag = ".qmsave-";
constexpr std::size_t kRandomLength = 6;
// Room for the tag and the random characters within a file name's 255 bytes.
constexpr std::size_t kLongestNamePart = 200;

// Temporaries of the saves that run in this process.
std::mutex g_activeMutex;
std::set<std::string> g_active;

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

std::string namePart(const std::string& name)
{
    return name.size() > kLongestNamePart ? name.substr(0, kLongestNamePart) : name;
}

// A temporary of a save of name: "." + name + tag + random characters. The
// bridge program saves into the temporary of the program's save, so a
// temporary of a temporary of name counts as well.
bool isTemporaryOf(const std::string& candidate, const std::string& name)
{
    const std::size_t fixed = 1 + kTag.size() + kRandomLength;
    if (candidate.size() <= fixed || candidate[0] != '.' ||
        candidate.compare(candidate.size() - kRandomLength - kTag.size(), kTag.size(), kTag) != 0)
        return false;
    const std::string inner = candidate.substr(1, candidate.size() - fixed);
    return inner == namePart(name) || isTemporaryOf(inner, name);
}

bool olderThan(const struct stat& status, const timespec& moment)
{
    return status.st_mtim.tv_sec < moment.tv_sec ||
           (status.st_mtim.tv_sec == moment.tv_sec && status.st_mtim.tv_nsec < moment.tv_nsec);
}

// Removes one leftover when it is still what was listed, ours, older than
// the save and not locked by a save that still writes it.
void removeIfStale(int folderFd, const char* entry, const timespec& started)
{
    const int fd = ::openat(folderFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened, named;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        olderThan(opened, started) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folderFd, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        ::unlinkat(folderFd, entry, 0);
    ::close(fd);
}

void removeStaleTemporaries(const std::string& folder, const std::string& name, const timespec& started)
{
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    const int listingFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    DIR* listing = listingFd < 0 ? nullptr : ::fdopendir(listingFd);
    if (!listing) {
        if (listingFd >= 0)
            ::close(listingFd);
        ::close(folderFd);
        return;
    }
    while (const dirent* entry = ::readdir(listing))
        if (isTemporaryOf(entry->d_name, name))
            removeIfStale(folderFd, entry->d_name, started);
    ::closedir(listing);
    ::close(folderFd);
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The writer may have put another file in the temporary's place: the file
// now there gets the mode and is flushed.
bool finishTemporary(const std::string& temporary, mode_t mode)
{
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ok = ok && ((status.st_mode & 07777) == mode || ::fchmod(fd, mode) == 0);
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

class ActiveTemporary {
public:
    explicit ActiveTemporary(const std::string& path) : m_path(path)
    {
        std::lock_guard<std::mutex> lock(g_activeMutex);
        g_active.insert(m_path);
    }
    ~ActiveTemporary()
    {
        std::lock_guard<std::mutex> lock(g_activeMutex);
        g_active.erase(m_path);
    }
    ActiveTemporary(const ActiveTemporary&) = delete;
    ActiveTemporary& operator=(const ActiveTemporary&) = delete;

private:
    std::string m_path;
};

bool isActiveTemporary(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_activeMutex);
    return g_active.count(path) != 0;
}

}  // namespace

bool saveReplacing(const std::string& target, const std::function<bool(const std::string& temporaryPath)>& write)
{
    if (target.empty())
        return false;
    timespec started;
    ::clock_gettime(CLOCK_REALTIME, &started);
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    removeStaleTemporaries(folder, name, started);

    // A dot-name, so that folder listings do not show a save in progress.
    std::string temporary = folder + "." + namePart(name) + kTag + std::string(kRandomLength, 'X');
    const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    // Held until the save ends, so that another save's clean-up leaves the
    // file alone however old it grows.
    ::flock(fd, LOCK_EX | LOCK_NB);
    struct stat old;
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : modeForNewFile();
    ::fchmod(fd, mode);
    bool ok = false;
    try {
        ActiveTemporary active(temporary);
        ok = write(temporary);
    } catch (...) {
        ::unlink(temporary.c_str());
        ::close(fd);
        throw;
    }
    ok = ok && finishTemporary(temporary, mode);
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    // The new name goes to the disk as well. The save is done either way:
    // the old file is gone, so a failure here cannot be undone.
    if (ok)
        syncFolder(folder);
    else
        ::unlink(temporary.c_str());
    ::close(fd);
    return ok;
}

bool saveBytesReplacing(const std::string& path, const void* bytes, std::size_t size)
{
    auto writeInto = [&](const std::string& file) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool written = writeAll(fd, bytes, size);
        return ::close(fd) == 0 && written;
    };
    if (isActiveTemporary(path))
        return writeInto(path);
    return saveReplacing(path, writeInto);
}

}  // namespace kyOS
