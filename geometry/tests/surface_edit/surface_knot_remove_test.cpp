// Knot removal: it undoes an insertion exactly in every weight convention,
// measures without changing anything, and the searches remove what is
// removable and nothing else.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface_knot_remove.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;
using surface_test::random_surface;

namespace {

// Removes knots and checks how far the control net or the sampled surface moves. The knot to
// remove is chosen by pointing srf->node at a node that holds it; ag_srf_remove_knot then either
// measures the error, with its fourth argument 1, or removes the knot, with 0. Measuring must come
// first, since removal changes the net in place. The searches pick knots themselves and are judged
// by the spans that remain.
class SurfaceKnotRemoveTest : public KernelTest {};

// Flattens the control net row by row, unext inside vnext, taking ag_srf_cv_size doubles per
// point. Two nets can be compared entry by entry only if they were walked in this same order.
std::vector<double> net(AG_SURFACE* srf)
{
    std::vector<double> out;
    int c = ag_srf_cv_size(srf);
    for (AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext)
            out.insert(out.end(), nd->Pw, nd->Pw + c);
    return out;
}

double max_diff(const std::vector<double>& a, const std::vector<double>& b)
{
    // Nets of different size get a value no tolerance accepts. A knot that was not removed leaves
    // an extra row or column and so shows up here.
    if (a.size() != b.size())
        return 1e300;
    double m = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        m = std::max(m, std::fabs(a[i] - b[i]));
    return m;
}

// The node of node0's row (dir 0) or column (dir 1) holding knot x.
AG_SNODE* node_at(AG_SURFACE* srf, int dir, double x)
{
    // Knots are compared exactly, so x must be a value stored unchanged. The walk starts at node0
    // and does not see knots before it; among equal knots the first one met is returned.
    for (AG_SNODE* nd = srf->node0; nd; nd = dir == 0 ? nd->unext : nd->vnext)
        if ((dir == 0 ? *nd->u : *nd->v) == x)
            return nd;
    return nullptr;
}

TEST_F(SurfaceKnotRemoveTest, RemovalUndoesAnInsertion)
{
    std::mt19937 rng(5);
    for (int rat : {0, 1, -1})
        for (int dir = 0; dir < 2; ++dir) {
            AG_SURFACE* srf = random_surface(rng, 3, 3, 2, 3, rat);
            std::vector<double> before = net(srf);
            int check_before = ag_srf_check(srf);  // random nets need not be G1
            double u[2], v[2];
            ag_srf_domain(srf, u, v);
            double x = dir == 0 ? 0.37 * u[0] + 0.63 * u[1] : 0.41 * v[0] + 0.59 * v[1];
            ASSERT_EQ(ag_srf_insert_knot(x, 1, srf, dir, 1e-10), 1);
            AG_SNODE* nd = node_at(srf, dir, x);
            ASSERT_NE(nd, nullptr);
            // Selects the knot for both calls below. The measuring call has to leave this choice
            // alone, because the removal relies on it.
            srf->node = nd;
            int err = 0;
            EXPECT_LT(ag_srf_remove_knot(srf, dir, -1, 1, &err), 1e-9) << rat << dir;
            EXPECT_EQ(srf->node, nd);
            EXPECT_EQ(ag_srf_remove_knot(srf, dir, -1, 0, &err), 0.0);
            EXPECT_EQ(err, 0);
            // The node left behind is a surviving control-point node of the
            // same row (column), where span searches may start.
            ASSERT_NE(srf->node, nullptr);
            EXPECT_NE(srf->node->Pw, nullptr);
            // Nodes of one row share their v knot and nodes of one column their u knot, so
            // comparing the pointers, not the values, shows that the node lies in node0's row or
            // column.
            EXPECT_EQ(dir == 0 ? srf->node->v : srf->node->u, dir == 0 ? srf->node0->v : srf->node0->u);
            EXPECT_EQ(dir == 0 ? srf->nu : srf->nv, 3);
            EXPECT_LT(max_diff(net(srf), before), 1e-12) << rat << dir;
            EXPECT_EQ(ag_srf_check(srf), check_before) << rat << dir;
            ag_srf_release(&srf);
        }
}

TEST_F(SurfaceKnotRemoveTest, MeasureReportsARealChange)
{
    // The sine heights do not come from inserting a knot into a simpler surface, so taking out the
    // first interior knot must change the shape. The second call passes 0 as third argument, which
    // is reported through err.
    AG_SURFACE* srf = grid_surface(2, 3, 2, 2, [](int i, int j) { return std::sin(1.3 * i + 0.7 * j); });
    srf->node = srf->node0->unext;
    int err = 0;
    EXPECT_GT(ag_srf_remove_knot(srf, 0, -1, 1, &err), 1e-3);
    ag_srf_remove_knot(srf, 0, 0, 1, &err);
    EXPECT_EQ(err, 1);
    ag_srf_release(&srf);
}

TEST_F(SurfaceKnotRemoveTest, SearchesRemoveOnlyWhatIsRemovable)
{
    AG_SURFACE* bez = grid_surface(3, 1, 2, 1);
    bez->node = bez->node0->unext;
    AG_SNODE* keep = bez->node;
    int dir = -1;
    // A single span each way has no interior knot. The search says so with the value 9999999.99
    // and leaves the current node where it was.
    EXPECT_EQ(ag_srf_best_removal(bez, 3, &dir), 9999999.99);
    EXPECT_EQ(bez->node, keep);

    std::vector<double> before = net(bez);
    ASSERT_EQ(ag_srf_insert_knot_u(0.4, 2, bez, 1e-10), 2);
    ASSERT_EQ(ag_srf_insert_knot_v(0.7, 1, bez, 1e-10), 1);
    int err = 0;
    // A tolerance of zero removes nothing, even though the next search finds an error below 1e-9.
    // The third argument selects directions: 3 takes in both, while 1 further down clears the two
    // u knots and leaves the v knot.
    EXPECT_EQ(ag_srf_remove_knots_tol(bez, 0.0, 3, &err), 0);
    EXPECT_EQ(bez->nu, 3);
    EXPECT_LT(ag_srf_best_removal(bez, 3, &dir), 1e-9);

    EXPECT_EQ(ag_srf_remove_knots_tol(bez, 1e-9, 1, &err), 2);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bez->nu, 1);
    EXPECT_EQ(bez->nv, 2);
    EXPECT_EQ(ag_srf_remove_knots_auto(bez), 0);
    EXPECT_EQ(bez->nv, 1);
    EXPECT_LT(max_diff(net(bez), before), 1e-9);
    EXPECT_EQ(ag_srf_check(bez), 0);
    EXPECT_EQ(ag_srf_remove_knots_auto(nullptr), -1);
    ag_srf_release(&bez);
}

// On random polynomial surfaces the measured removal error bounds how far
// the surface moves when the knot goes.
TEST_F(SurfaceKnotRemoveTest, TheMeasureBoundsTheSampledDeviation)
{
    std::mt19937 rng(104);
    int checked = 0;
    // Degrees run from 1 to 4 in u and 1 to 3 in v, so the 24 trials meet each of the 12 pairs
    // twice.
    for (int trial = 0; trial < 24; ++trial) {
        int dir = trial % 2;
        AG_SURFACE* srf = random_surface(rng, 1 + trial % 4, 3, 1 + (trial / 4) % 3, 3, 0);
        AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(srf));
        // The first interior knot of node0's row (column).
        AG_SNODE* nd = srf->node0;
        // Steps past every node that shares node0's knot, by pointer, to reach the next knot in
        // the chosen direction.
        while (nd && (dir == 0 ? nd->u == srf->node0->u : nd->v == srf->node0->v))
            nd = dir == 0 ? nd->unext : nd->vnext;
        ASSERT_NE(nd, nullptr);
        srf->node = nd;
        int err = 0;
        double bound = ag_srf_remove_knot(srf, dir, -1, 1, &err);
        ASSERT_EQ(err, 0);
        ag_srf_remove_knot(srf, dir, -1, 0, &err);
        double u[2], v[2];
        ag_srf_domain(orig, u, v);
        double worst = 0.0;
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 40; ++j) {
                double P[3], Q[3];
                ag_srf_eval_pt(u[0] + (u[1] - u[0]) * i / 40, v[0] + (v[1] - v[0]) * j / 40, orig, P);
                ag_srf_eval_pt(u[0] + (u[1] - u[0]) * i / 40, v[0] + (v[1] - v[0]) * j / 40, srf, Q);
                // The sum of the three coordinate differences is at least the distance between the
                // points, so keeping it under the bound keeps the distance under it too.
                worst = std::max(worst, std::fabs(P[0] - Q[0]) + std::fabs(P[1] - Q[1]) + std::fabs(P[2] - Q[2]));
            }
        EXPECT_LE(worst, bound * (1 + 1e-12) + 1e-14) << trial;
        // Counts removals with a real error; a bound near zero would make the comparison say
        // little.
        checked += bound > 1e-6;
        ag_free(&srf);
        ag_free(&orig);
    }
    EXPECT_GT(checked, 12) << "most removals change the surface";
}

}  // namespace
