// Two surface/surface intersections and two curve fits on four threads at
// once give, bit for bit, what each gives when it runs alone: every call
// keeps its scratch in records of its own. The pools are shared by design,
// so the suite guards them with the pool hooks, as a threaded host must;
// its second build runs with the pools off and so with no lock at all,
// where nothing orders the threads' steps and ThreadSanitizer (the build
// with -DQM_SANITIZE=thread) sees every access to state they still share.
// The allocation hooks stay the kernel's own for the same reason: a
// counter shared by the threads would order them too.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "geometry/ag_kernel.h"
#include "geometry/ag_param_fit.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/tests/surface_surface/xss_driver_cases.h"

namespace {

#ifndef QM_AG_POOLS_OFF
std::recursive_mutex pool_lock;

void lock_pools() { pool_lock.lock(); }
void unlock_pools() { pool_lock.unlock(); }
#endif

using Numbers = std::vector<double>;

// Knots and control points of every span of the spline, in order.
void append_spline(const AG_SPLINE* bs, Numbers& out)
{
    const int width = bs->dim + (bs->rat ? 1 : 0);
    out.insert(out.end(), {double(bs->dim), double(bs->degree), double(bs->rat)});
    for (const AG_CNODE* q = bs->node0; q; q = q == bs->noden ? nullptr : q->next) {
        if (q->t)
            out.push_back(*q->t);
        out.insert(out.end(), q->Pw, q->Pw + width);
    }
}

// An intersection's outcome as numbers: its error, then each curve's
// splines, the overlap curves and the point count.
Numbers intersect(AG_SURFACE* (*make_a)(), AG_SURFACE* (*make_b)())
{
    AG_SURFACE* A = make_a();
    AG_SURFACE* B = make_b();
    AG_XSS_3D_HEADER x3d = {};
    x3d.srfA = A;
    x3d.srfB = B;
    x3d.ftol = 1e-5;
    int err = 0;
    ag_x_srf_srf(&x3d, 1e-6, 0, 1, &err);
    Numbers out = {double(err)};
    for (AG_CRVS_LIST* list : {x3d.x_crvs, x3d.x_crvs_ov}) {
        out.push_back(list ? list->n : -1);
        for (AG_CRVS* l = list ? list->crvs0 : nullptr; l; l = l->next) {
            AG_SPLINE* bs = l->crv->bs0;
            for (int k = 0; k < l->crv->nbs; ++k, bs = bs->next)
                append_spline(bs, out);
        }
    }
    out.push_back(x3d.x_pts ? x3d.x_pts->n : -1);
    ag_crvs_list_free(&x3d.x_crvs);
    ag_crvs_list_free(&x3d.x_crvs_ov);
    void* p = x3d.x_pts;
    ag_free(&p);
    p = A;
    ag_free(&p);
    p = B;
    ag_free(&p);
    return out;
}

// A helix and a tilted ellipse as callback curves: point and unit tangent.
int helix(double t, void*, double* P, double* T)
{
    P[0] = std::cos(t), P[1] = std::sin(t), P[2] = 0.3 * t;
    if (T) {
        const double l = std::sqrt(1.09);
        T[0] = -std::sin(t) / l, T[1] = std::cos(t) / l, T[2] = 0.3 / l;
    }
    return 0;
}

int ellipse(double t, void*, double* P, double* T)
{
    P[0] = 2 * std::cos(t), P[1] = std::sin(t), P[2] = 0.5;
    if (T) {
        const double dx = -2 * std::sin(t), dy = std::cos(t), l = std::hypot(dx, dy);
        T[0] = dx / l, T[1] = dy / l, T[2] = 0;
    }
    return 0;
}

Numbers fit_result(AG_SPLINE* bs, int err)
{
    Numbers out = {double(err)};
    if (bs) {
        append_spline(bs, out);
        ag_bs_release(&bs);
    }
    return out;
}

// The helix fitted backwards (its tangents negated while the fit runs), and
// the ellipse fitted forwards by conic arcs at the same time: neither may
// see the other's direction.
Numbers fit_helix_backwards()
{
    int err = -1;
    AG_SPLINE* bs = ag_x_param_crv_fit(6, 0.5, helix, nullptr, 1e-7, &err);
    return fit_result(bs, err);
}

Numbers fit_ellipse_forwards()
{
    const double normal[3] = {0, 0, 1};
    int err = -1;
    AG_SPLINE* bs = ag_x_param_crv_fit_conic(0, 5, ellipse, nullptr, normal, 1e-7, &err);
    return fit_result(bs, err);
}

class KernelThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ag_init();
#ifdef QM_AG_POOLS_OFF
        ag_set_bs_pool(nullptr, nullptr);
#else
        ag_set_bs_pool(lock_pools, unlock_pools);
#endif
    }
    void TearDown() override { ag_cleanup(); }
};

}  // namespace

TEST_F(KernelThreadsTest, IntersectionsAndFitsOnFourThreadsMatchSerialRuns)
{
    const std::vector<std::function<Numbers()>> jobs = {
        [] { return intersect(xss_cases::wavy_sheet, xss_cases::bent_wall); },
        [] { return intersect(xss_cases::wavy_sheet, xss_cases::arch_wall); },
        fit_helix_backwards,
        fit_ellipse_forwards,
    };
    std::vector<Numbers> serial;
    for (const auto& job : jobs)
        serial.push_back(job());
    ASSERT_EQ(serial[0][0], 0) << "the first intersection fails on its own";
    ASSERT_EQ(serial[1][0], 0) << "the second intersection fails on its own";
    ASSERT_EQ(serial[0][1], 1) << "sheet and wall meet along one branch";
    ASSERT_EQ(serial[1][1], 2) << "sheet and arch meet along two branches";
    ASSERT_EQ(serial[2][0], 0);
    ASSERT_EQ(serial[3][0], 0);

    // Each thread repeats its job so that the runs overlap throughout.
    const int rounds = 3;
    std::vector<std::vector<Numbers>> parallel(jobs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < jobs.size(); ++i)
        threads.emplace_back([&, i] {
            for (int r = 0; r < rounds; ++r)
                parallel[i].push_back(jobs[i]());
        });
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < jobs.size(); ++i)
        for (int r = 0; r < rounds; ++r)
            EXPECT_EQ(parallel[i][r], serial[i]) << "job " << i << " round " << r;
}
