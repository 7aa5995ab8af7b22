#pragma once
// libvips as a benchmark peer: started once per program, its default worker
// count remembered so that each run can ask for one thread or the default.
#include <vips/vips.h>

namespace qmbench {

inline int& vipsDefaultThreads()
{
    static int threads = 0;
    return threads;
}

// False when libvips could not start.
inline bool startVips(const char* programName)
{
    if (VIPS_INIT(programName))
        return false;
    vipsDefaultThreads() = vips_concurrency_get();
    return true;
}

inline void useVipsThreads(bool oneThread) { vips_concurrency_set(oneThread ? 1 : vipsDefaultThreads()); }

}  // namespace qmbench
