#include "platform/os/unix_socket_path.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace w32 {
namespace unixsocket {

namespace {

// The address of path, with the descriptor of its folder held open while a
// long path is used through it.
class SocketAddress {
public:
    explicit SocketAddress(const std::string& path)
    {
        std::memset(&m_address, 0, sizeof m_address);
        m_address.sun_family = AF_UNIX;
        if (path.empty() || path.back() == '/') {
            errno = EINVAL;
            return;
        }
        std::string shown = path;
        if (shown.size() >= sizeof m_address.sun_path) {
            const std::size_t slash = path.rfind('/');
            const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
            m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (m_folder < 0)
                return;
            shown = "/proc/self/fd/" + std::to_string(m_folder) + "/" + path.substr(slash + 1);
            if (shown.size() >= sizeof m_address.sun_path) {
                errno = ENAMETOOLONG;
                return;
            }
        }
        std::memcpy(m_address.sun_path, shown.c_str(), shown.size() + 1);
        m_valid = true;
    }
    ~SocketAddress()
    {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool valid() const { return m_valid; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&m_address); }

private:
    sockaddr_un m_address;
    int m_folder = -1;
    bool m_valid = false;
};

}  // namespace

bool bindTo(int fd, const std::string& path)
{
    const SocketAddress address(path);
    return address.valid() && ::bind(fd, address.get(), sizeof(sockaddr_un)) == 0;
}

bool connectTo(int fd, const std::string& path)
{
    const SocketAddress address(path);
    return address.valid() && ::connect(fd, address.get(), sizeof(sockaddr_un)) == 0;
}

}  // namespace unixsocket
}  // namespace w32
