// Evaluators come from the pools: once warm, evaluation through the pooled
// entries allocates nothing. Every allocation of this program goes through
// the replacement operator new below, which counts while asked to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>

#include "geometry/compact/ag_compact_classes.h"
#include "geometry/compact/compact_spline.h"
#include "geometry/compact/compact_spline_eval.h"
#include "geometry/compact/compact_surface.h"
#include "geometry/compact/compact_surface_eval.h"
#include "geometry/compact/tests/compact_test_helpers.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace {
bool counting = false;
long allocations = 0;
// While set, every allocation fails.
bool failing = false;
}  // namespace

void* operator new(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = failing ? nullptr : std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting)
        ++allocations;
    return failing ? nullptr : std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class CompactPoolTest : public KernelTest {};

}  // namespace

TEST_F(CompactPoolTest, SteadyStateEvaluationAllocatesNothing)
{
    if (!kernel_test::pools_on())
        GTEST_SKIP() << "pools are off in this build";
    std::mt19937 rng(1);
    AG_SPLINE* bs = compact_test::randomSpline(rng, 3, 6, 3, true);
    AG_SURFACE* srf = surface_test::random_surface(rng, 3, 3, 3, 3, 0);
    kyAG::agCompactSpline spline(bs);
    kyAG::agCompactSurface surface(srf);
    double P[3], D[3], S[3], Su[3], Sv[3];
    double t0, t1, u0, u1, v0, v1;
    spline.paramRange(&t0, &t1);
    surface.domainU(&u0, &u1);
    surface.domainV(&v0, &v1);
    ASSERT_TRUE(spline.evalAt(t0, P, D));
    ASSERT_TRUE(surface.evalAt(u0, v0, S, Su, Sv));
    allocations = 0;
    counting = true;
    bool ok = true;
    for (int k = 0; k <= 100; ++k) {
        ok = spline.evalAt(t0 + (t1 - t0) * k / 100.0, P, D) && ok;
        ok = surface.evalAt(u0 + (u1 - u0) * k / 100.0, v1 - (v1 - v0) * k / 100.0, S, Su, Sv) && ok;
    }
    counting = false;
    EXPECT_TRUE(ok);
    EXPECT_EQ(allocations, 0);
    ag_bs_free(reinterpret_cast<void**>(&bs));
    ag_srf_free(reinterpret_cast<void**>(&srf));
}

TEST_F(CompactPoolTest, AllocationFailuresGiveNothingAndLeakNothing)
{
    ASSERT_EQ(ag_compact_init(), 0);
    std::mt19937 rng(2);
    AG_SPLINE* bs = compact_test::randomSpline(rng, 3, 4, 3, false);
    AG_SURFACE* srf = surface_test::random_surface(rng, 3, 2, 3, 2, 0);
    kyAG::agCompactSpline spline(bs);
    kyAG::agCompactSurface surface(srf);
    double P[3];
    failing = true;
    kyAG::agCompactSpline emptySpline(bs);
    kyAG::agCompactSurface emptySurface(srf);
    AG_COMPACT_SPLINE* splineObject = ag_cbs_from_spline(bs);
    AG_COMPACT_SURFACE* surfaceObject = ag_csrf_from_surface(srf);
    // A fresh pool has no evaluator to hand out.
    kyAG::agCompactSplineEval* e = kyAG::acquireSplineEval(9, 3, 3);
    bool copied = emptySpline.assign(spline);
    failing = false;
    EXPECT_EQ(emptySpline.buffer, nullptr);
    EXPECT_EQ(emptySurface.buffer, nullptr);
    EXPECT_EQ(emptySpline.toSpline(), nullptr);
    EXPECT_EQ(emptySurface.toSurface(), nullptr);
    EXPECT_FALSE(emptySpline.evalAt(0.0, P));
    EXPECT_EQ(splineObject, nullptr);
    EXPECT_EQ(surfaceObject, nullptr);
    EXPECT_EQ(e, nullptr);
    EXPECT_FALSE(copied);
    ag_bs_free(reinterpret_cast<void**>(&bs));
    ag_srf_free(reinterpret_cast<void**>(&srf));
}
