// The error hook's reports recorded for a test: the code and first detail
// of each, the status set to the code as the default hook sets it.
#pragma once

#include <utility>
#include <vector>

#include "geometry/ag_numeric.h"

namespace heard_errors {

inline std::vector<std::pair<int, int>>& list()
{
    static std::vector<std::pair<int, int>> v;
    return v;
}

inline void hear(int code, int detail, int, int, int* status)
{
    list().push_back({code, detail});
    if (status)
        *status = code;
}

// Records from its construction to its end, starting with an empty list.
struct Recording {
    Recording()
    {
        list().clear();
        ag_set_error_fn(hear);
    }
    ~Recording() { ag_set_error_fn(nullptr); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
};

}  // namespace heard_errors
