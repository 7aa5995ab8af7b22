#pragma once
// Owns one open file descriptor and closes it when it goes out of scope, so
// that no error path leaks one. A closing error is lost there; where it
// matters (after writing), call close() and look at its result.
#include <unistd.h>
#include <cerrno>

namespace kyOS {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            discard();
            m_fd = other.release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // Keeps errno, so a caller can still report the failure that made it
    // give up.
    ~FileDescriptor() { discard(); }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    // Hands the descriptor to a new owner (fdopen, for one).
    int release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

    // 0, or the errno of a failed close; the descriptor is gone either way.
    int close()
    {
        if (m_fd < 0)
            return 0;
        int result = ::close(release());
        return result == 0 ? 0 : errno;
    }

private:
    void discard()
    {
        if (m_fd < 0)
            return;
        int saved = errno;
        ::close(release());
        errno = saved;
    }

    int m_fd = -1;
};

}  // namespace kyOS
