// Splitting a spline where its height along a direction has an inflection:
// a cubic whose height is an S gets one knot at the turn, a rational arc
// one where its projection turns, and lines and plain quadratics none.
#include <cmath>
#include <vector>

#include "geometry/ag_spline_height.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/owning_fixture.h"

namespace {

class ProjInflectionsTest : public OwningKernelTest {
protected:
    // An open spline of the degree through the control points (3D), with
    // uniform inner knots.
    AG_SPLINE* make(int degree, const std::vector<std::vector<double>>& cps)
    {
        int spans = static_cast<int>(cps.size()) - degree, err = 0;
        std::vector<double> flat;
        for (const auto& p : cps)
            flat.insert(flat.end(), p.begin(), p.end());
        return own(ag_bs_build(degree, spans, nullptr, 0, flat.data(), 3, 0, &err));
    }
    static std::vector<double> knots(AG_SPLINE* bs)
    {
        std::vector<double> out;
        for (AG_CNODE* q = bs->node0; q; q = q->next) {
            out.push_back(*q->t);
            if (q == bs->noden)
                break;
        }
        return out;
    }
};

TEST_F(ProjInflectionsTest, AnSShapedHeightGetsOneKnotAtItsTurn)
{
    // Heights 0, 1, -1, 0: h(s) = 3 s (1 - s)(1 - 2 s), h'' = 0 at s = 1/2.
    AG_SPLINE* bs = make(3, {{0, 0, 0}, {1, 0, 1}, {2, 0, -1}, {3, 0, 0}});
    double up[3] = {0, 0, 1}, along[3] = {1, 0, 0};
    EXPECT_EQ(ag_bs_split_at_proj_inflections(bs, along), 0);  // x is linear in s
    EXPECT_EQ(ag_bs_split_at_proj_inflections(bs, up), 1);
    auto k = knots(bs);
    ASSERT_EQ(k.size(), 3u);
    EXPECT_NEAR(k[1], 0.5, 1e-12);
    // Split there, neither half has a turn left.
    EXPECT_EQ(ag_bs_split_at_proj_inflections(bs, up), 0);
}

TEST_F(ProjInflectionsTest, LinesAndPlainQuadraticsGetNoKnot)
{
    double d[3] = {0.3, 0.5, 0.8};
    EXPECT_EQ(ag_bs_split_at_proj_inflections(make(1, {{0, 0, 0}, {1, 2, 3}, {4, 0, 1}}), d), 0);
    EXPECT_EQ(ag_bs_split_at_proj_inflections(make(3, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}), d), 0);
    EXPECT_EQ(ag_bs_split_at_proj_inflections(make(2, {{0, 0, 0}, {1, 3, 1}, {2, -1, 0}, {3, 2, 2}}), d), 0);
}

TEST_F(ProjInflectionsTest, ARationalArcSplitsWhereItsProjectionTurns)
{
    // The arc from 45 to 135 degrees: x = cos(angle) turns at 90 degrees.
    double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
    AG_SPLINE* arc = own(ag_bs_arc_angles(c, n, 1, ref, M_PI / 4, 3 * M_PI / 4, 3));
    ASSERT_TRUE(arc && arc->rat);
    double d[3] = {1, 0, 0};
    ASSERT_EQ(ag_bs_split_at_proj_inflections(arc, d), 1);
    auto k = knots(arc);
    ASSERT_EQ(k.size(), 3u);
    double P[3];
    ag_eval_pt(k[1], arc, P);
    EXPECT_NEAR(P[0], 0.0, 1e-12);
    EXPECT_NEAR(P[1], 1.0, 1e-12);
    // The span form reports the same root in its own interval.
    AG_SPLINE* seg = own(ag_bs_span_bezier(own(ag_bs_arc_angles(c, n, 1, ref, M_PI / 4, 3 * M_PI / 4, 3)), nullptr));
    double roots[8];
    ASSERT_EQ(ag_bs_span_proj_inflections(seg, d, roots), 1);
    EXPECT_NEAR(roots[0], k[1], 1e-12);
}

}  // namespace
