// An allocator for the kernel that refuses the n-th request from now (set
// refuse_at() to n; -1 refuses none), counting like the fixture's, and a
// sweep of a step with each of its requests refused in turn.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"

namespace kernel_test {

inline long& refuse_at()
{
    static long n = -1;
    return n;
}

inline void* refusing_alloc(size_t size)
{
    long& n = refuse_at();
    if (n == 0) {
        n = -1;
        return nullptr;
    }
    if (n > 0)
        --n;
    return counting_alloc(size);
}

// The sizes sized_refusing_alloc counts and refuses (a kind of record
// wherever it is made); requests of other sizes pass.
inline std::vector<size_t>& refused_sizes()
{
    static std::vector<size_t> sizes;
    return sizes;
}

inline void* sized_refusing_alloc(size_t size)
{
    for (size_t s : refused_sizes())
        if (s == size)
            return refusing_alloc(size);
    return counting_alloc(size);
}

// run with each request refused in turn, from the first, until a run meets
// no refusal: every run ends with an error that error_ok accepts or with
// the answer of a run without refusals (each number within tol of it).
// make gives each run its inputs afresh (nothing refused there) and drop
// frees them after it, so the fixture's count sees that a run keeps
// nothing. With sized_refusing_alloc as alloc, only the requests of its
// sizes are refused in turn. Into *refusals (when given) the number of
// runs that met a refusal.
inline void expect_error_or_whole(const std::function<void()>& make,
                                  const std::function<std::vector<double>(int*)>& run,
                                  const std::function<void()>& drop, const std::function<bool(int)>& error_ok,
                                  double tol = 0.0, void* (*alloc)(size_t) = refusing_alloc,
                                  long* refusals = nullptr)
{
    auto once = [&](long refuse, int* err, bool* refused) {
        make();
        ag_set_mem_fns(alloc, counting_free);
        refuse_at() = refuse;
        *err = 0;
        std::vector<double> got = run(err);
        *refused = refuse >= 0 && refuse_at() == -1;
        refuse_at() = -1;
        ag_set_mem_fns(counting_alloc, counting_free);
        drop();
        return got;
    };
    int err = 0;
    bool refused = false;
    const std::vector<double> whole = once(-1, &err, &refused);
    ASSERT_EQ(err, 0);
    for (long n = 0;; ++n) {
        ASSERT_LT(n, 1000000);
        std::vector<double> got = once(n, &err, &refused);
        if (err) {
            EXPECT_TRUE(error_ok(err)) << "refusal " << n << " err " << err;
        } else if (tol == 0.0) {
            EXPECT_EQ(got, whole) << "refusal " << n << " answered without an error";
        } else {
            ASSERT_EQ(got.size(), whole.size()) << "refusal " << n << " answered without an error";
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(got[i], whole[i], tol) << "refusal " << n << " answered without an error, at " << i;
            }
        }
        if (!refused)
            break;
        if (refusals)
            *refusals = n + 1;
    }
}

// What the error hook heard from run with the first request it makes
// refused.
inline std::vector<std::pair<int, int>> heard_with_first_refused(const std::function<void()>& run)
{
    heard_errors::Recording heard;
    ag_set_mem_fns(refusing_alloc, counting_free);
    refuse_at() = 0;
    run();
    refuse_at() = -1;
    ag_set_mem_fns(counting_alloc, counting_free);
    return heard_errors::list();
}

}  // namespace kernel_test
