// Whole-grid operations: reversing, exchanging directions, mapping knots,
// span counts, collapsed edges and snapping.
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::grid_surface;
using surface_test::knots;
using surface_test::runs;

// Checks whole-surface edits on small nets given as degree and span count in u, then in v. The
// reversing and swapping tests keep an untouched copy, compare points at matching parameters, then
// apply the edit again and expect the copy back. The rest check knot values, edge flags and the
// join tests directly.
class SurfaceGridTest : public KernelTest {};

TEST_F(SurfaceGridTest, ReversingVNegatesKnotsAsSharedRuns)
{
    AG_SURFACE* s = grid_surface(2, 2, 3, 2, [](int i, int j) { return 0.3 * i + j * j; });
    AG_SURFACE* orig = static_cast<AG_SURFACE*>(ag_copy(s));
    // Set after the copy was taken, so the flag must be cleared again before the final comparison.
    // Reversing moves it to the other end, from bit 1 to bit 2.
    s->polev = 1;
    ag_srf_reverse_v(s);
    EXPECT_EQ(knots(s, false), (std::vector<double>{-2, -2, -2, -1, 0, 0, 0}));
    EXPECT_EQ(runs(s, false), (std::vector<int>{3, 1, 3}));
    EXPECT_EQ(s->polev, 2);
    double P[3], Q[3];
    ag_srf_eval_pt(0.5, -0.25, s, P);
    // Reversal maps v to -v, so -0.25 on the result is 0.25 on the copy.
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
    ag_srf_eval_pt(1.5, 0.5, s, P);
    ag_srf_eval_pt(0.5, 1.5, orig, Q);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(P[i], Q[i], 1e-14);
    ag_srf_swap_uv(s);
    EXPECT_EQ(ag_compare(s, orig), 0);
    ag_srf_reverse_u(s);
    EXPECT_EQ(knots(s, true), (std::vector<double>{-2, -2, -2, -1, 0, 0, 0}));
    ag_srf_reverse_u(s);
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
    // The knots 0 to 3 map linearly, so the knot 1 lands at 0.1 + 0.6 / 3 = 0.3. Interior knots
    // may carry rounding, but the ends must equal the given limits exactly.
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
    // The spans are 0-1, 1-1, 1-2 and 2-3; the empty one at the double knot is not counted.
    EXPECT_EQ(ag_srf_n_spans_u(s), 3);
    EXPECT_EQ(ag_srf_end_mult(s, 3), 3);
    EXPECT_EQ(ag_srf_clamped_u(s), 1);
    EXPECT_EQ(ag_srf_snap_u(s, 1.05, 0.0), 1.05);
    // The knot 1 is 0.05 away, within the tolerance of 0.1; with zero tolerance the parameter
    // stays as it is.
    EXPECT_EQ(ag_srf_snap_u(s, 1.05, 0.1), 1.0);
    EXPECT_EQ(ag_srf_edge_singular(s, 3), 0);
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
    // Shifting by 3 in x puts the near u edge of b on the far u edge of a. Heights depend on j
    // alone, so the edges agree pole by pole.
    for (AG_SNODE* row = b->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext)
            nd->Pw[0] += 3.0;
    EXPECT_EQ(ag_srf_join_test_u(a, b), 1);
    EXPECT_EQ(ag_srf_join_test_v(a, b), 0);
    // This is the second pole of b's near u edge; lifting one pole by 1e-3 is enough to break the
    // match.
    b->node0->vnext->Pw[2] += 1e-3;
    EXPECT_EQ(ag_srf_join_test_u(a, b), 0);
    ag_free(&a);
    ag_free(&b);
}
