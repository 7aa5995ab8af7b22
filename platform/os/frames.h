#pragma once
// Length-prefixed frames over a stream socket: a 4-byte little-endian size,
// then that many bytes. Frames above the cap are refused on both sides, so
// a peer can never make us allocate more than the cap.
#include <sys/socket.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace w32 {
namespace frames {

constexpr std::size_t kMaxFrameBytes = 64 * 1024;
// A peer that has begun a frame has this many milliseconds of program time
// to send the rest of it (2000 unless set); a receiver that never blocks
// closes it after that. A setting for the whole process.
std::int64_t frameDeadlineMs();
void setFrameDeadlineMs(std::int64_t milliseconds);

// False when the payload is above the cap or the socket fails.
bool writeFrame(int fd, const std::string& payload);
// The same without waiting: false also when the socket cannot take the
// whole frame at once (the frame may then be cut, and the peer is to be
// closed).
bool writeFrameNow(int fd, const std::string& payload);

enum class ReadResult { Frame, Closed, Failed };
// Blocks until a whole frame arrived. A size above the cap is Failed.
ReadResult readFrame(int fd, std::string& payload);

// Frames taken from bytes as they arrive, for a reader that never waits for
// the rest of a frame.
class FrameCollector {
public:
    enum class Result { Frame, NeedMore, Failed };
    void append(const char* bytes, std::size_t count);
    // The next whole frame; Failed for a size above the cap.
    Result next(std::string& payload);
    // Bytes of a frame not yet complete are held.
    bool partial() const { return m_bytes.size() > m_taken; }

private:
    std::string m_bytes;
    // Bytes at the front already handed out as frames: they are dropped when
    // more arrive, not per frame, so a burst of small frames costs no copy of
    // the rest for each one.
    std::size_t m_taken = 0;
};

// Only a peer running as our own user may talk to us.
bool peerIsAllowed(const struct ucred& peer, uid_t self);
// The connected peer's credentials checked against our user.
bool connectedPeerIsAllowed(int fd);

}  // namespace frames
}  // namespace w32
