/*
 * Moves raw pixel bytes through one owned file descriptor. Three ways of opening suit the writer,
 * the reader of an answer and the bridge, and differ in what they refuse. Transfers then run in
 * order from the start of the file, and the destructor closes what is still open but does not
 * delete it.
 */
#include "fileformats/bridge/bridge_pixel_file.h"

#include "foundation/files/temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lets "/tmp/" and "/tmp" compare equal; a lone "/" is kept.
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The folder is compared as text, so "/tmp/x/../QMP1" is refused even if it leads to the temporary
// folder "/tmp".
bool inTempFolderWithPrefix(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string folder = withoutTrailingSlashes(path.substr(0, slash));
    const std::string name = path.substr(slash + 1);
    const std::string temp = withoutTrailingSlashes(std::string(kyOS::tempDirectory().path().asUTF8()));
    return folder == temp && name.compare(0, 3, "QMP") == 0 && name.find('/') == std::string::npos;
}

}  // namespace

BridgePixelFile::~BridgePixelFile() { close(); }

bool BridgePixelFile::create(const std::string& path)
{
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and mode 0600 keeps a newly
    // created file to its owner.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    m_path = path;
    return m_fd >= 0;
}

bool BridgePixelFile::openAnswer(const std::string& path, std::uint64_t expectedSize)
{
    if (!inTempFolderWithPrefix(path))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    // These checks go through the open descriptor, so they describe the very file that will be
    // read, even if the name is changed meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        std::uint64_t(info.st_size) != expectedSize) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

bool BridgePixelFile::openForReading(const std::string& path)
{
    // Opening never waits (as it would on a FIFO), and only a regular file is
    // read: a request cannot keep the bridge waiting on a pipe or a device.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    // O_NONBLOCK was needed only for opening; it is cleared again so that later reads behave
    // normally.
    const int flags = fd < 0 ? -1 : ::fcntl(fd, F_GETFL);
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

bool BridgePixelFile::read(void* target, std::size_t bytes)
{
    auto* p = static_cast<char*>(target);
    while (bytes > 0) {
        // One read may deliver less than asked, so the loop goes on from where it stopped. A
        // result of 0 is the end of the file and means too few bytes.
        const ssize_t n = ::read(m_fd, p, bytes);
        if (n <= 0)
            return false;
        p += n;
        bytes -= std::size_t(n);
    }
    return true;
}

bool BridgePixelFile::write(const void* source, std::size_t bytes)
{
    auto* p = static_cast<const char*>(source);
    while (bytes > 0) {
        const ssize_t n = ::write(m_fd, p, bytes);
        if (n <= 0)
            return false;
        p += n;
        bytes -= std::size_t(n);
    }
    return true;
}

bool BridgePixelFile::close()
{
    if (m_fd < 0)
        return true;
    const bool ok = ::close(m_fd) == 0;
    // Reset even when closing failed, so the destructor cannot close a descriptor number that has
    // since been reused.
    m_fd = -1;
    return ok;
}

void BridgePixelFile::closeAndDelete()
{
    close();
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    // With the path emptied, a second call removes nothing.
    m_path.clear();
}
