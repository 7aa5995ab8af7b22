/*
 * Checks bindTo and connectTo on real Unix sockets, with paths that fit into a socket address and
 * paths that don't. Listener and client live in one thread, and a byte sent across proves that the
 * two ends are really joined. The second test goes through paths where no socket can be reached.
 */
#include "platform/os/unix_socket_path.h"

#include "private_folder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using namespace w32::unixsocket;

int streamSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

bool isSocket(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Short and deep paths alike: the socket appears at the path given and a
// peer reaches it there.
TEST(UnixSocketPath, BindsAndConnectsAtPathsOfEveryLength)
{
    PrivateFolder folder;
    // With 150 characters in one folder name, the path is longer than the 108 bytes Linux allows
    // in a socket address, so it can't be passed to bind as it stands.
    const std::string deep = folder.path() + "/" + std::string(150, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    for (const std::string& path : {folder.path() + "/short.sock", deep + "/endpoint-12345.sock"}) {
        SCOPED_TRACE(path);
        const int listener = streamSocket(), peer = streamSocket();
        ASSERT_TRUE(bindTo(listener, path));
        ASSERT_EQ(::listen(listener, 1), 0);
        EXPECT_TRUE(isSocket(path));
        // The connection completes while it waits in the listener's queue, so connecting before
        // accept doesn't block this single thread.
        EXPECT_TRUE(connectTo(peer, path));
        const int accepted = ::accept(listener, nullptr, nullptr);
        EXPECT_GE(accepted, 0);
        char byte = 'q';
        EXPECT_EQ(::write(peer, &byte, 1), 1);
        // Cleared so that the 'q' checked below can only have come through the socket.
        byte = 0;
        EXPECT_EQ(::read(accepted, &byte, 1), 1);
        EXPECT_EQ(byte, 'q');
        ::close(accepted);
        ::close(peer);
        ::close(listener);
    }
}

TEST(UnixSocketPath, RefusesWhatNamesNoSocket)
{
    PrivateFolder folder;
    const std::string deepMissing = folder.path() + "/" + std::string(150, 'm') + "/x.sock";
    // In turn: an empty path, a folder with no file name, a missing parent with a short and with a
    // long path, and a name in an existing folder that nothing is bound to.
    for (const std::string& path : {std::string(), folder.path() + "/", folder.path() + "/missing/x.sock", deepMissing,
                                    folder.path() + "/nobody.sock"}) {
        SCOPED_TRACE(path);
        const int fd = streamSocket();
        EXPECT_FALSE(connectTo(fd, path));
        ::close(fd);
    }
}

}  // namespace
