#pragma once
// Binding and connecting Unix stream sockets by path. A socket address holds
// at most 107 bytes of path, less than a deep runtime folder (a build or CI
// folder, say) can need; a longer path is reached through a descriptor of
// its folder, /proc/self/fd/N/<name>, which the kernel resolves like the
// folder itself.
#include <string>

namespace w32 {
namespace unixsocket {

// Binds fd to path. False (errno set) when that fails or path is empty or
// ends in '/'.
bool bindTo(int fd, const std::string& path);
// Connects fd to the socket at path. False (errno set) when that fails or
// path is empty or ends in '/'.
bool connectTo(int fd, const std::string& path);

}  // namespace unixsocket
}  // namespace w32
