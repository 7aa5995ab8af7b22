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

// False when the payload is above the cap or the socket fails.
bool writeFrame(int fd, const std::string& payload);

enum class ReadResult { Frame, Closed, Failed };
// Blocks until a whole frame arrived. A size above the cap is Failed.
ReadResult readFrame(int fd, std::string& payload);

// Only a peer running as our own user may talk to us.
bool peerIsAllowed(const struct ucred& peer, uid_t self);
// The connected peer's credentials checked against our user.
bool connectedPeerIsAllowed(int fd);

}  // namespace frames
}  // namespace w32
