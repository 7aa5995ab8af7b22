// Whole-grid operations: reversing, exchanging directions, mapping knots,
// span counts, collapsed edges and snapping.
#include <cmath>
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;
using surface_test::knots;
using surface_test::runs;

// Applies whole-grid operations to small surfaces with known integer knots and checks knots,
// shared runs, pole flags and evaluated points. Operations that undo themselves are run twice and
// compared with an earlier copy. The nodes form a grid linked by unext and vnext, and their u and
// v point to knot values that equal neighbours share, which is why runs are checked as well as
// values.
class SurfaceGridTest : public KernelTest {};

TEST_F(SurfaceGridTest, ReversingVNegatesKnotsAsSharedRuns)
{
    AG_SURFACE* s = grid_surface(2, 2, 3, 2, [](int i, int j) { return 0.3 * i + j * j; });
    AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
    // Set after the copy was taken. Reversing v swaps the start and end flags, turning 1 into 2,
    // and the flag is cleared again before the comparison with the copy.
    s->polev = 1;
    ag_srf_reverse_v(s);
    EXPECT_EQ(knots(s, false), (std::vector<double>{-2, -2, -2, -1, 0, 0, 0}));
    EXPECT_EQ(runs(s, false), (std::vector<int>{3, 1, 3}));
    EXPECT_EQ(s->polev, 2);
    double P[3], Q[3];
    // Reversal maps v to -v, so -0.25 here is 0.25 on the original.
    ag_srf_eval_pt(0.5, -0.25, s, P);
    ag_srf_eval_pt(0.5, 0.25, orig, Q);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(P[i], Q[i], 1e-14);
    EXPECT_EQ(ag_check(s), 0);
    ag_srf_reverse_v(s);
    s->polev = 0;
    EXPECT_EQ(ag_compare(s, orig), 0);
    ag_free(&s);
    ag_free(&orig);
}

TEST_F(SurfaceGridTest, ReversingUAndSwappingTwiceRestore)
{
    AG_SURFACE* s = grid_surface(3, 2, 2, 3, [](int i, int j) { return 0.5 * i * j - j; });
    AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
    ag_srf_swap_uv(s);
    EXPECT_EQ(s->mu, 2);
    EXPECT_EQ(s->nu, 3);
    EXPECT_EQ(ag_check(s), 0);
    double P[3], Q[3];
    // The arguments change places with the directions: (1.5, 0.5) here is (0.5, 1.5) on the
    // original.
    ag_srf_eval_pt(1.5, 0.5, s, P);
    ag_srf_eval_pt(0.5, 1.5, orig, Q);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(P[i], Q[i], 1e-14);
    ag_srf_swap_uv(s);
    EXPECT_EQ(ag_compare(s, orig), 0);
    ag_srf_reverse_u(s);
    EXPECT_EQ(knots(s, true), (std::vector<double>{-2, -2, -2, -1, 0, 0, 0}));
    ag_srf_reverse_u(s);
    // Exact equality is possible because negating a double twice loses nothing.
    EXPECT_EQ(ag_compare(s, orig), 0);
    ag_free(&s);
    ag_free(&orig);
}

TEST_F(SurfaceGridTest, ReparamHitsTheEndsExactly)
{
    AG_SURFACE* s = grid_surface(3, 3, 1, 1);
    ag_srf_reparam_u(s, 0.1, 0.7);
    std::vector<double> k = knots(s, true);
    EXPECT_EQ(k.front(), 0.1);
    EXPECT_EQ(k.back(), 0.7);
    // The knots 0, 0, 0, 1, 2, 3, 3, 3 are mapped onto [0.1, 0.7], so the first inner one becomes
    // 0.1 + 0.6 / 3 = 0.3. Inner knots may round; the ends must be hit exactly.
    EXPECT_NEAR(k[3], 0.3, 1e-15);
    ag_srf_shift_v(5.0, s);
    EXPECT_EQ(knots(s, false), (std::vector<double>{5, 6}));
    ag_free(&s);
}

TEST_F(SurfaceGridTest, SpanCountsEdgesAndSnapping)
{
    const double k3[] = {0, 0, 0, 1, 1, 2, 3, 3, 3};  // cubic, four spans, one of zero length
    int err = 0;
    AG_SURFACE* s = ag_srf_build(3, 4, k3, 1, 1, nullptr, 0, 0, nullptr, 3, 0, &err);
    ASSERT_NE(s, nullptr);
    // Only spans with some length count, [0, 1], [1, 2] and [2, 3], although nu is 4.
    EXPECT_EQ(ag_srf_n_spans_u(s), 3);
    EXPECT_EQ(ag_srf_end_mult(s, 3), 3);
    EXPECT_EQ(ag_srf_clamped_u(s), 1);
    EXPECT_EQ(ag_srf_snap_u(s, 1.05, 0.0), 1.05);
    // The knot 1 is 0.05 away, within the tolerance of 0.1; with tolerance 0 the value above came
    // back unchanged.
    EXPECT_EQ(ag_srf_snap_u(s, 1.05, 0.1), 1.0);
    EXPECT_EQ(ag_srf_edge_singular(s, 3), 0);
    // The answer follows the pole flag: setting it alone makes edge 3 singular and leaves edge 1
    // as it was.
    s->poleu = 1;
    EXPECT_EQ(ag_srf_edge_singular(s, 3), 1);
    EXPECT_EQ(ag_srf_edge_singular(s, 1), 0);
    ag_free(&s);
}

TEST_F(SurfaceGridTest, JoinTestMatchesAFarEdgeWithANearOne)
{
    AG_SURFACE* a = grid_surface(2, 2, 2, 1, [](int, int j) { return double(j * j); });
    AG_SURFACE* b = static_cast<AG_SURFACE*>(ag_copy(a));
    EXPECT_EQ(ag_srf_join_test_u(a, b), 0);
    // The net is 3 wide in x, so the shift brings b's first column onto a's last one.
    for (AG_SNODE* row = b->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext)
            nd->Pw[0] += 3.0;
    EXPECT_EQ(ag_srf_join_test_u(a, b), 1);
    EXPECT_EQ(ag_srf_join_test_v(a, b), 0);
    // Moving a single point in the middle of the shared edge by 1e-3 is enough to make the test
    // fail.
    b->node0->vnext->Pw[2] += 1e-3;
    EXPECT_EQ(ag_srf_join_test_u(a, b), 0);
    ag_free(&a);
    ag_free(&b);
}

TEST_F(SurfaceGridTest, KnotsFromASplineKeepItsSharingAndReadBack)
{
    const double uk[] = {0, 0, 0, 1, 1, 2, 2, 2};  // a double knot at 1
    std::vector<double> cps(6 * 3, 0.0);
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(3, 3, uk, 0, cps.data(), 3, 0, &err);
    ASSERT_NE(bs, nullptr);
    AG_SURFACE* srf = ag_srf_alloc(3, 0, 3, 1, 3, 1, 0, 0, 0, 0);
    ASSERT_NE(srf, nullptr);
    ASSERT_EQ(ag_srf_knots_u_from_bs(bs, srf), 0);
    ASSERT_EQ(ag_srf_uniform_knots_v(srf), 0);
    EXPECT_EQ(knots(srf, true), (std::vector<double>{0, 0, 0, 1, 1, 2, 2, 2}));
    EXPECT_EQ(runs(srf, true), (std::vector<int>{3, 2, 3}));
    // The knots are shared among the surface's nodes but not with the spline, so the two can be
    // freed independently.
    EXPECT_NE(srf->node0->unext->u, bs->node0->next->t);  // the surface's own doubles
    // ag_srf_get_knots writes one value for each span end, nu + 1 = 4 and nv + 1 = 2, leaving out
    // the repeats at the ends but keeping the inner double knot.
    double u[4], v[2];
    ASSERT_EQ(ag_srf_get_knots(srf, u, v), 0);
    EXPECT_EQ(std::vector<double>(u, u + 4), (std::vector<double>{0, 1, 1, 2}));
    EXPECT_EQ(std::vector<double>(v, v + 2), (std::vector<double>{0, 1}));
    int j = 0;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext, ++j) {
        int i = 0;
        for (AG_SNODE* nd = row; nd; nd = nd->unext, ++i)
            nd->Pw[0] = i, nd->Pw[1] = j, nd->Pw[2] = 0;
    }
    EXPECT_EQ(ag_srf_check(srf), 0);
    // A spline of another degree or span count does not fit the grid.
    EXPECT_EQ(ag_srf_knots_v_from_bs(bs, srf), -1);
    ag_free(&srf);
    ag_free(&bs);
}

TEST_F(SurfaceGridTest, ParamWindowClipsToTheDomainAndWidensTowardKnots)
{
    AG_SURFACE* srf = grid_surface(1, 4, 1, 2);  // knots 0..4 in u, 0..2 in v
    ASSERT_NE(srf, nullptr);
    // The shift does not grow with the window: 0.3 and 1.5 go out by 0.125 to 0.175 and 1.625
    // although they are 1.2 apart. A bound just past a knot ends a quarter span beyond it, so 1.9
    // becomes 1.75 and 3.05 becomes 3.25.
    struct Case {
        double in[4], out[4];
        int result;
    } cases[] = {
        {{-1, 5, -1, 3}, {0, 4, 0, 2}, 0},                 // clipped; on knots already
        {{1.5, 2.5, 0.1, 1.95}, {1.375, 2.625, 0, 2}, 0},  // an eighth out; near a knot: to it
        {{1.9, 3.05, 0.3, 1.5}, {1.75, 3.25, 0.175, 1.625}, 0},
        {{3, 3, 0, 2}, {3, 3, 0, 2}, -1},  // nothing left in u
        {{5, 6, 0, 2}, {5, 6, 0, 2}, -1},
        {{0, 4, 1, 1 + 1e-11}, {0, 4, 1, 1 + 1e-11}, -1},  // within the tolerance in v
    };
    for (const Case& c : cases) {
        // The window is passed by address and overwritten, so each case works on its own copy.
        double w[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        EXPECT_EQ(ag_srf_param_window(srf, &w[0], &w[1], &w[2], &w[3]), c.result) << c.in[0];
        for (int k = 0; k < 4 && c.result == 0; ++k)
            EXPECT_DOUBLE_EQ(w[k], c.out[k]) << c.in[0] << " corner " << k;
    }
    ag_free(&srf);
}

TEST_F(SurfaceGridTest, OrientCornersPutsTwoPointsOnTheFirstEdge)
{
    // Corners of the net (i, j, 0.1 i j): C00 (0, 0, 0), C10 (3, 0, 0),
    // C01 (0, 1, 0), C11 (3, 1, 0.3) over [0, 2] x [0, 1].
    const double C00[3] = {0, 0, 0}, C10[3] = {3, 0, 0}, C01[3] = {0, 1, 0}, C11[3] = {3, 1, 0.3}, far[3] = {9, 9, 9};
    // p has to end up at (0, 0) and q at the far end of the u axis. For C10 and C11 the common
    // edge runs along v at the end of u: reversing u brings C10 to the origin, and the exchange
    // then turns that edge into the u axis.
    struct Case {
        const double *p, *q;
        int result;
    } cases[] = {
        {C11, C01, 0},   // both directions reversed
        {C10, C11, 0},   // u reversed, then u and v exchanged
        {C00, C10, 0},   // already so
        {C00, C11, -1},  // q across the diagonal
        {far, C10, -1},
    };
    for (const Case& c : cases) {
        AG_SURFACE* s = grid_surface(2, 2, 1, 1);
        // Starting at 5 shows that the result is moved to begin at 0 while the length 2 is kept.
        ag_srf_reparam_u(s, 5.0, 7.0);
        AG_SURFACE* before = static_cast<AG_SURFACE*>(ag_copy(s));
        EXPECT_EQ(ag_srf_orient_corners(s, c.p, c.q), c.result);
        if (c.result == 0) {
            double u[2], v[2], S[3];
            ag_srf_domain(s, u, v);
            EXPECT_EQ(u[0], 0.0);
            EXPECT_EQ(v[0], 0.0);
            EXPECT_EQ(u[1], 2.0);  // the u length from before any exchange
            ag_srf_eval_pt(0.0, 0.0, s, S);
            // ag_v_dist2 gives the squared distance, hence the root before comparing with a
            // length.
            EXPECT_LT(std::sqrt(ag_v_dist2(S, c.p, 3)), 1e-12);
            ag_srf_eval_pt(u[1], 0.0, s, S);
            EXPECT_LT(std::sqrt(ag_v_dist2(S, c.q, 3)), 1e-12);
            EXPECT_EQ(ag_srf_check(s), 0);
        } else {
            EXPECT_EQ(ag_compare(before, s), 0);  // left as it was
        }
        ag_free(&before);
        ag_free(&s);
    }
}
