// Walking the crossing of two surfaces from a point of it: the plane z = 0
// and the saddle z = c (1 - x)(y - 1/2) over the unit square cross along
// y = 1/2, where the saddle's slope c (1 - x) dies away towards x = 1.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using XffCrossingWalk = KernelTest;

constexpr double kSlope = 2.0;
constexpr double kTol = 1e-6;

struct StopAt {
    double x;  // the walk stops once past this x (a negative: never)
};

int stop_past(void* ctx, AG_XFF_WALK_PT* at, double, const AG_XFF_WALK_PT*)
{
    const StopAt* s = static_cast<const StopAt*>(ctx);
    return s->x >= 0 && at->P[0] >= s->x ? 1 : 0;
}

struct WalkCase {
    const char* name;
    double dir;     // along +x or -x
    double stop_x;  // for the stop, or -1
    int result;
    double end_lo, end_hi;  // where the last point's x must lie
};

// Towards -x the walk meets the domain's side x = 0; towards +x the
// surfaces' angle closes under what the tolerance resolves before the
// side x = 1 (where the saddle is tangent to the plane); asked to stop, it
// stops at the first point past the mark.
const WalkCase kCases[] = {
    {"to the side", -1, -1, AG_XFF_WALK_SIDE, 0.0, 0.0},
    {"into the tangency", 1, -1, AG_XFF_WALK_TANGENT, 1 - 2e-3 / kSlope, 1 - 0.5e-3 / kSlope},
    {"stopped", 1, 0.5, AG_XFF_WALK_MET, 0.5, 0.6},
};

TEST_F(XffCrossingWalk, WalksToASideATangencyOrTheStopAndFitsWhatItWalked)
{
    const double o[3] = {0, 0, 0}, y1[3] = {0, 1, 0}, x1[3] = {1, 0, 0}, xy[3] = {1, 1, 0};
    const double so[3] = {0, 0, -kSlope / 2}, sy[3] = {0, 1, kSlope / 2};
    for (const WalkCase& c : kCases) {
        SCOPED_TRACE(c.name);
        AG_SURFACE* plane = ag_srf_bilinear_new(o, y1, x1, xy);
        AG_SURFACE* saddle = ag_srf_bilinear_new(so, sy, x1, xy);
        ASSERT_NE(plane, nullptr);
        ASSERT_NE(saddle, nullptr);
        AG_XFF_WALK_PT start = {{0.2, 0.5, 0}, {c.dir, 0, 0}, {0.2, 0.5}, {0.2, 0.5}};
        AG_XFF_WALK walk = {nullptr, 0, 0};
        StopAt stop = {c.stop_x};
        const int r = ag_xff_walk_crossing(plane, saddle, &start, 0.05, kTol, stop_past, &stop, &walk);
        EXPECT_EQ(r, c.result);
        ASSERT_GT(walk.n, 1);
        const AG_XFF_WALK_PT& last = walk.pts[walk.n - 1];
        EXPECT_GE(last.P[0], c.end_lo - 1e-9);
        EXPECT_LE(last.P[0], c.end_hi + 1e-9);
        for (int i = 0; i < walk.n; ++i) {
            EXPECT_NEAR(walk.pts[i].P[1], 0.5, kTol);
            EXPECT_NEAR(walk.pts[i].P[2], 0.0, kTol);
        }
        AG_CURVE* crv = ag_xff_walk_curve(plane, saddle, &walk, kTol);
        ASSERT_NE(crv, nullptr);
        double d[2], P[3];
        ASSERT_EQ(ag_crv_get_domain(crv, d), 0);
        for (int i = 0; i <= 50; ++i) {
            ASSERT_GE(ag_eval_pt(d[0] + (d[1] - d[0]) * i / 50, crv, P), 0);
            EXPECT_NEAR(P[1], 0.5, kTol);
            EXPECT_NEAR(P[2], 0.0, kTol);
        }
        ag_eval_pt(d[1], crv, P);
        EXPECT_NEAR(P[0], last.P[0], kTol);
        ag_free(&crv);
        ag_xff_walk_free(&walk);
        ag_srf_release(&plane);
        ag_srf_release(&saddle);
    }
}

}  // namespace
