#include "platform/os/frames.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

using namespace w32::frames;

class SocketPair : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0); }
    void TearDown() override
    {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    int fds[2] = {-1, -1};
};

TEST_F(SocketPair, FramesArriveWholeInOrderWithTheirNulBytes)
{
    const std::string first("a\0b", 3), empty, largest(kMaxFrameBytes, 'x');
    ASSERT_TRUE(writeFrame(fds[0], first));
    ASSERT_TRUE(writeFrame(fds[0], empty));
    std::string got;
    ASSERT_EQ(readFrame(fds[1], got), ReadResult::Frame);
    EXPECT_EQ(got, first);
    ASSERT_EQ(readFrame(fds[1], got), ReadResult::Frame);
    EXPECT_EQ(got, empty);
    std::string received;
    std::thread reader([&] { EXPECT_EQ(readFrame(fds[1], received), ReadResult::Frame); });
    ASSERT_TRUE(writeFrame(fds[0], largest));
    reader.join();
    EXPECT_EQ(received, largest);
}

TEST_F(SocketPair, OversizedOrCutFramesAreRefused)
{
    EXPECT_FALSE(writeFrame(fds[0], std::string(kMaxFrameBytes + 1, 'x')));
    // A size above the cap is refused before anything is allocated.
    const unsigned char huge[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    ASSERT_EQ(::write(fds[0], huge, 4), 4);
    std::string got;
    EXPECT_EQ(readFrame(fds[1], got), ReadResult::Failed);
}

TEST_F(SocketPair, EndOfStreamIsClosedBetweenFramesAndFailedInside)
{
    const unsigned char cut[6] = {10, 0, 0, 0, 'a', 'b'};
    ASSERT_EQ(::write(fds[0], cut, 6), 6);
    ::close(fds[0]);
    fds[0] = -1;
    std::string got;
    EXPECT_EQ(readFrame(fds[1], got), ReadResult::Failed);

    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::close(pair[0]);
    EXPECT_EQ(readFrame(pair[1], got), ReadResult::Closed);
    ::close(pair[1]);
}

TEST(PeerCredentials, OnlyOurOwnUserIsAllowed)
{
    struct ucred peer = {};
    peer.pid = 1234;
    peer.uid = 1000;
    peer.gid = 1000;
    EXPECT_TRUE(peerIsAllowed(peer, 1000));
    EXPECT_FALSE(peerIsAllowed(peer, 1001));
    peer.uid = 0;
    EXPECT_FALSE(peerIsAllowed(peer, 1000));

    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(connectedPeerIsAllowed(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(connectedPeerIsAllowed(-1));
}

}  // namespace
