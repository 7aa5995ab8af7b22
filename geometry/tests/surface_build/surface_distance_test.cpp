// Distances of points from a surface whose evaluation fails: the failure
// is told and heard once, never a distance from a point never evaluated.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "geometry/ag_fit.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using SurfaceDistance = KernelTest;

int failing_evaluation(double, double, int, int, AG_SURFACE*, double**) { return -1; }

TEST_F(SurfaceDistance, ASurfaceThatCannotBeEvaluatedIsToldNotMeasured)
{
    const double ku[] = {0, 1}, kv[] = {0, 1};
    const double pts[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(1, 1, ku, 1, 1, kv, 0, 0, pts, 3, 0, &err);
    ASSERT_NE(srf, nullptr);
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_new(srf, 0.0, 0, nullptr, nullptr, failing_evaluation, nullptr, nullptr);
    ASSERT_EQ(ag_srf_evaluator_attach(srf, rec), 0);
    double target[3] = {0.5, 0.5, 1.0}, start[2] = {0.5, 0.5};
    double* T[1] = {target};
    double* uv[1] = {start};
    for (int steps : {0, 3}) {  // the last evaluation alone, or the steps' first
        SCOPED_TRACE(steps);
        heard_errors::Recording heard;
        double d = NAN;
        int flag = -1;
        ag_srf_pts_distance(srf, T, uv, 1, steps, &d, &flag);
        EXPECT_EQ(flag, 2);
        EXPECT_TRUE(std::isnan(d));
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_SRF_PTS_DISTANCE_ERR, 1}}));
    }
    ag_free(&srf);
}

}  // namespace
