#pragma once
// A private file next to a target, to write the target's replacement into
// and then rename over it: the old target stays whole until the new one is
// complete, and the rename never crosses a file system.
#include "foundation/files/file_descriptor.h"

#include <sys/types.h>
#include <string>

namespace kyOS {

// Creates "<target>.XXXXXX" exclusively with the given permission bits and
// returns its descriptor (closed on exec), its name in scratch. No descriptor,
// with errno set, when it cannot be made; nothing is left behind then.
FileDescriptor openScratchBeside(const std::string& target, mode_t mode, std::string& scratch);

}  // namespace kyOS
