/*
 * Moves payloads over a stream socket as frames and checks which user holds the other end. Both
 * writers go through sendFrame and differ only in the flag given to send. Reading has two routes:
 * readFrame blocks on the socket, while FrameCollector touches no socket and cuts frames from
 * bytes its caller appends. Both check the decoded size against the cap before using it.
 */
#include "platform/os/frames.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace w32 {
namespace frames {

namespace {

std::atomic<std::int64_t> g_frameDeadlineMs{2000};

bool writeAll(int fd, const char* bytes, std::size_t size, int flags = 0)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error; without it SIGPIPE would by
        // default end the process.
        const ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL | flags);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

// 1 when complete, 0 at end of stream before any byte, -1 on failure or a
// stream that ends inside the bytes.
int readAll(int fd, char* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::recv(fd, bytes + done, size - done, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            return done == 0 ? 0 : -1;
        if (got < 0)
            return -1;
        done += std::size_t(got);
    }
    return 1;
}

std::string frameOf(const std::string& payload)
{
    const std::uint32_t size = std::uint32_t(payload.size());
    // Lowest byte first whatever the host's byte order: a size of 300 gives 2C 01 00 00.
    const char header[4] = {char(size & 0xFF), char(size >> 8 & 0xFF), char(size >> 16 & 0xFF),
                            char(size >> 24 & 0xFF)};
    std::string frame(header, 4);
    frame += payload;
    return frame;
}

// The payload as one frame, sent whole; false for a payload above the cap.
bool sendFrame(int fd, const std::string& payload, int flags)
{
    if (payload.size() > kMaxFrameBytes)
        return false;
    const std::string frame = frameOf(payload);
    return writeAll(fd, frame.data(), frame.size(), flags);
}

std::uint32_t sizeOf(const unsigned char* header)
{
    return std::uint32_t(header[0]) | std::uint32_t(header[1]) << 8 | std::uint32_t(header[2]) << 16 |
           std::uint32_t(header[3]) << 24;
}

}  // namespace

std::int64_t frameDeadlineMs() { return g_frameDeadlineMs.load(); }

void setFrameDeadlineMs(std::int64_t milliseconds) { g_frameDeadlineMs.store(milliseconds); }

bool writeFrame(int fd, const std::string& payload) { return sendFrame(fd, payload, 0); }

// MSG_DONTWAIT covers this call alone, so the descriptor stays blocking for others; a full buffer
// gives EAGAIN, which writeAll reports as false.
bool writeFrameNow(int fd, const std::string& payload) { return sendFrame(fd, payload, MSG_DONTWAIT); }

ReadResult readFrame(int fd, std::string& payload)
{
    unsigned char header[4];
    const int got = readAll(fd, reinterpret_cast<char*>(header), 4);
    if (got == 0)
        return ReadResult::Closed;
    if (got < 0)
        return ReadResult::Failed;
    const std::uint32_t size = sizeOf(header);
    if (size > kMaxFrameBytes)
        return ReadResult::Failed;
    payload.assign(size, '\0');
    // A stream that ends right after the header makes readAll return 0, which is a failure here
    // and not Closed.
    if (size > 0 && readAll(fd, &payload[0], size) != 1)
        return ReadResult::Failed;
    return ReadResult::Frame;
}

void FrameCollector::append(const char* bytes, std::size_t count)
{
    m_bytes.erase(0, m_taken);
    m_taken = 0;
    m_bytes.append(bytes, count);
}

FrameCollector::Result FrameCollector::next(std::string& payload)
{
    const std::size_t held = m_bytes.size() - m_taken;
    if (held < 4)
        return Result::NeedMore;
    const std::uint32_t size = sizeOf(reinterpret_cast<const unsigned char*>(m_bytes.data() + m_taken));
    // Nothing is consumed on failure, so later calls fail too: without a usable size the next
    // frame cannot be found.
    if (size > kMaxFrameBytes)
        return Result::Failed;
    // The check above guarantees held is at least 4, so this unsigned subtraction cannot wrap.
    if (held - 4 < size)
        return Result::NeedMore;
    payload.assign(m_bytes, m_taken + 4, size);
    // With 10 bytes held and a size of 3, this advances by 7 and leaves 3, too few for another
    // header.
    m_taken += 4 + std::size_t(size);
    return Result::Frame;
}

bool peerIsAllowed(const struct ucred& peer, uid_t self) { return peer.uid == self; }

bool connectedPeerIsAllowed(int fd)
{
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peerIsAllowed(peer, ::geteuid());
}

}  // namespace frames
}  // namespace w32
