// Closest points on curves by marching: agreement with the global closest
// parameter from nearby starts, corner knots and domain ends reported
// exactly, junctions of splines that do not join left uncrossed, and the
// single-spline form's start samples.
#include <cmath>
#include <random>

#include "geometry/ag_srf_project.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/owning_fixture.h"

namespace {

class CrvClosestMarchTest : public OwningKernelTest {};

using spline_test::make;

double distance(const std::vector<double>& a, const std::vector<double>& b)
{
    return std::sqrt(ag_v_dist2(a.data(), b.data(), (int)a.size()));
}

}  // namespace

TEST_F(CrvClosestMarchTest, AgreesWithTheGlobalClosestParameterFromNearbyStarts)
{
    AG_SPLINE* shapes[] = {spline_test::cubic(), spline_test::quintic()};
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0), off(-0.2, 0.2);
    for (AG_SPLINE* bs : shapes) {
        AG_CURVE* crv = own(ag_crv_from_bs(bs));
        double d[2];
        ASSERT_EQ(ag_crv_domain(crv, d), 0);
        for (int k = 0; k < 20; ++k) {
            double s = d[0] + unit(rng) * (d[1] - d[0]);
            std::vector<double> P = spline_test::point(crv, s);
            for (double& x : P)
                x += off(rng);
            double tg = 0.0;
            int flag = 0;
            ASSERT_GE(ag_crv_closest_param(crv, P.data(), &tg, &flag), 1);
            double dg = distance(spline_test::point(crv, tg), P);
            double t = std::min(d[1], std::max(d[0], tg + 0.03 * (d[1] - d[0]) * (k % 2 ? 1 : -1))), dist = -1;
            EXPECT_EQ(ag_crv_closest_march(P.data(), crv, &t, &dist), 1);
            EXPECT_NEAR(t, tg, 1e-6) << "start near " << tg;
            EXPECT_NEAR(dist, dg, 1e-10);
            // The spline form, started from its own samples, finds a local
            // minimum no farther than its best sample.
            double tb = 0.0, db = -1;
            EXPECT_EQ(ag_bs_closest_march(P.data(), bs, &tb, &db), 1);
            EXPECT_NEAR(db, distance(spline_test::point(crv, tb), P), 1e-12);
            EXPECT_GE(db, dg - 1e-10);
        }
    }
}

TEST_F(CrvClosestMarchTest, CornerKnotsAndDomainEndsAreReportedExactly)
{
    // An L-shaped polyline with its corner at the knot 1.
    AG_CURVE* crv = own(ag_crv_from_bs(make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {1, 1}})));
    struct Case {
        double P[2], start, t;
    } cases[] = {
        {{2, -1}, 0.2, 1.0},     // the corner from before it
        {{2, -1}, 1.7, 1.0},     // and from after it
        {{-1, -0.5}, 0.6, 0.0},  // the curve's start
        {{1.5, 3}, 1.2, 2.0},    // its end
        {{0.5, 0.3}, 0.1, 0.5},  // a regular foot: slopes within 2^-26 are flat
    };
    for (const Case& c : cases) {
        double t = c.start, dist = -1;
        EXPECT_EQ(ag_crv_closest_march(c.P, crv, &t, &dist), 1);
        EXPECT_NEAR(t, c.t, c.t == 0.5 ? 1e-8 : 0.0) << c.P[0] << " " << c.P[1] << " from " << c.start;
    }
    // Outside the domain there is nothing to march on.
    double P[2] = {0, 0}, t = 5.0;
    EXPECT_EQ(ag_crv_closest_march(P, crv, &t, nullptr), -1);
}

TEST_F(CrvClosestMarchTest, SplinesThatDoNotJoinAreNotCrossed)
{
    for (double gap : {0.0, 0.5}) {
        AG_CURVE* crv = own(ag_crv_from_bs(make(1, {0, 1}, {{0, 0}, {1, 0}})));
        ag_crv_append_bs(crv, make(1, {1, 2}, {{1, gap}, {3, gap}}));
        double P[2] = {2, 0.6}, t = 0.2, dist = -1;
        EXPECT_EQ(ag_crv_closest_march(P, crv, &t, &dist), 1);
        if (gap == 0.0) {
            EXPECT_NEAR(t, 1.5, 1e-9);
            EXPECT_NEAR(dist, 0.6, 1e-9);
        } else {
            EXPECT_EQ(t, 1.0);  // stopped at the first spline's end
            EXPECT_NEAR(dist, std::hypot(1.0, 0.6), 1e-12);
        }
    }
}

TEST_F(CrvClosestMarchTest, StraightSplineStartsFromItsEnds)
{
    AG_SPLINE* line = make(1, {}, {{0, 0, 0}, {4, 0, 0}});
    AG_CURVE* owner = own(ag_crv_from_bs(line));
    (void)owner;
    struct Case {
        double P[3], t, dist;
    } cases[] = {{{1, 2, 0}, 0.25, 2}, {{-3, 0, 4}, 0.0, 5}, {{7, 4, 0}, 1.0, 5}};
    for (const Case& c : cases) {
        double t = -1, dist = -1;
        EXPECT_EQ(ag_bs_closest_march(c.P, line, &t, &dist), 1);
        EXPECT_NEAR(t, c.t, 1e-12);
        EXPECT_NEAR(dist, c.dist, 1e-12);
    }
    // The cursor record comes from the allocation hook and goes back to it.
    double P[3] = {1, 1, 1};
    AG_CRV_CURSOR* c = ag_crv_cursor_new(P, 0.5, owner);
    ASSERT_NE(c, nullptr);
    ag_crv_cursor_locate(c);
    EXPECT_EQ(c->state, 0);
    ag_crv_cursor_free(&c);
    EXPECT_EQ(c, nullptr);
}
