// The error hook's reports recorded for a test: the code and first detail
// of each, the status set to the code as the default hook sets it.
#pragma once

#include <gtest/gtest.h>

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

// A failed step heard exactly one report, of code; a whole one none.
inline void expect_one_report_if(bool failed, int code)
{
    if (failed) {
        EXPECT_EQ(list().size(), 1u);
        if (!list().empty()) {
            EXPECT_EQ(list()[0].first, code);
        }
    } else {
        EXPECT_TRUE(list().empty());
    }
}

}  // namespace heard_errors
