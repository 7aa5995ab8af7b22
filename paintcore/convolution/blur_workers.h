#pragma once

// Runs the parts of one blur at once: part 0 on the calling thread, every
// other part on a worker thread of its own, and returns when all are done.
// A part whose thread cannot be started runs on the calling thread instead
// of being left undone.

#include <functional>

namespace paintcore {

void RunBlurParts(int count, const std::function<void(int part)>& part);

}  // namespace paintcore
