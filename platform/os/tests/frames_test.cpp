/*
 * Checks the length-prefixed frames that travel over local sockets, in both ways of reading them,
 * and the test that decides which peers may talk to us. Blocking reads and writes run over a
 * connected socket pair, while FrameCollector is fed the same wire bytes in pieces. Both must give
 * back payloads unchanged and refuse sizes over the cap.
 */
#include "platform/os/frames.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace w32::frames;

class SocketPair : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0); }
    void TearDown() override
    {
        // A test that closes an end itself sets it to -1, so the descriptor is not closed twice.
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
    // The largest frame may not fit in the socket's buffer, so a reader must drain it meanwhile or
    // writeFrame could block forever.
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
    // Lowest byte first, these four bytes announce a payload of 0x7FFFFFFF bytes.
    ASSERT_EQ(::write(fds[0], huge, 4), 4);
    std::string got;
    EXPECT_EQ(readFrame(fds[1], got), ReadResult::Failed);
}

TEST_F(SocketPair, EndOfStreamIsClosedBetweenFramesAndFailedInside)
{
    // The header promises 10 bytes and only 2 follow before the end of the stream.
    const unsigned char cut[6] = {10, 0, 0, 0, 'a', 'b'};
    ASSERT_EQ(::write(fds[0], cut, 6), 6);
    ::close(fds[0]);
    fds[0] = -1;
    std::string got;
    EXPECT_EQ(readFrame(fds[1], got), ReadResult::Failed);

    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::close(pair[0]);
    // No byte of a next frame has come, so this is a normal end.
    EXPECT_EQ(readFrame(pair[1], got), ReadResult::Closed);
    ::close(pair[1]);
}

// Frames gathered from bytes in pieces of every size come out whole, in
// order; an oversized size fails as soon as its header is in.
TEST(FrameCollector, FramesComeWholeHoweverTheBytesArrive)
{
    const std::string first("a\0b", 3), second, third(300, 'z');
    std::string stream;
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    for (const std::string* payload : {&first, &second, &third})
        ASSERT_TRUE(writeFrameNow(pair[0], *payload));
    char buffer[512];
    for (ssize_t got; (got = ::recv(pair[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        stream.append(buffer, std::size_t(got));
    ::close(pair[0]);
    ::close(pair[1]);
    // Three headers of 4 bytes and payloads of 3, 0 and 300 make 315.
    ASSERT_EQ(stream.size(), 3u * 4u + 3u + 300u);

    // Pieces of 1 and 3 split the headers, 5 mixes header and payload bytes, and the last size
    // delivers everything at once.
    for (std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(5), stream.size()}) {
        SCOPED_TRACE(piece);
        FrameCollector collector;
        std::vector<std::string> frames;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            collector.append(stream.data() + at, std::min(piece, stream.size() - at));
            std::string payload;
            FrameCollector::Result result;
            // One append can complete several frames, so next is called until it has no more to
            // give.
            while ((result = collector.next(payload)) == FrameCollector::Result::Frame)
                frames.push_back(payload);
            ASSERT_EQ(result, FrameCollector::Result::NeedMore);
        }
        EXPECT_EQ(frames, (std::vector<std::string>{first, second, third}));
        EXPECT_FALSE(collector.partial());
    }

    FrameCollector oversized;
    const char huge[4] = {char(0xFF), char(0xFF), char(0xFF), 0x7F};
    oversized.append(huge, 4);
    std::string payload;
    EXPECT_EQ(oversized.next(payload), FrameCollector::Result::Failed);
}

TEST(PeerCredentials, OnlyOurOwnUserIsAllowed)
{
    struct ucred peer = {};
    peer.pid = 1234;
    peer.uid = 1000;
    peer.gid = 1000;
    EXPECT_TRUE(peerIsAllowed(peer, 1000));
    EXPECT_FALSE(peerIsAllowed(peer, 1001));
    // Even root is refused: the user ids must be equal.
    peer.uid = 0;
    EXPECT_FALSE(peerIsAllowed(peer, 1000));

    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // This process made both ends, so the peer has our own user id.
    EXPECT_TRUE(connectedPeerIsAllowed(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(connectedPeerIsAllowed(-1));
}

}  // namespace
