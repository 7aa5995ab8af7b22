#pragma once
// Writes every byte to a descriptor, going on after a short write or an
// interrupted call; false when the descriptor refuses one (errno says why).
#include <cstddef>

namespace kyOS {

bool writeAll(int fd, const void* bytes, std::size_t size);

}  // namespace kyOS
