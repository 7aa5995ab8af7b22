// Cutting pieces out of a surface's node grid: sub-surfaces and in-place
// clips over uv boxes (the geometry kept, knots snapped, ends clamped),
// blocks that keep the knot sharing, plane restriction, the single-node
// operations, and running out of memory.
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface_edit.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::copy_of;
using surface_test::grid_surface;
using surface_test::knots;
using surface_test::random_surface;
using surface_test::refuse_at;
using surface_test::refusing_alloc;
using surface_test::runs;
using surface_test::sampled_difference;

namespace {

// Checks cuts against a copy of the surface taken beforehand: exactly where the node grids should
// match, by sampled points where only the shape should. A sub-surface call returns a new surface
// that the test frees, while a clip rewrites the surface it is given. Where the box really shrinks
// the surface and both are tried, the sub-surface is therefore taken first, and the two results
// must then be identical. Boxes are passed as a low and a high corner, each holding u and then v.
class SurfaceSubTest : public KernelTest {};

// Cubic in u over 0 0 0 1 2 2 3 4 4 4 (2 double), quadratic in v over
// 0 0 1 2 3 3.
AG_SURFACE* knotted_surface()
{
    // The build call is given 5 spans in u, and the zero-length one between the two knots at 2 is
    // among them. Degree 3 then needs 5 - 1 interior knots plus 3 at each end, 10 in all, and 5 +
    // 3 = 8 control points per row. In v it is 3 spans of degree 2: 6 knots and 5 rows.
    const double ku[] = {0, 0, 0, 1, 2, 2, 3, 4, 4, 4}, kv[] = {0, 0, 1, 2, 3, 3};
    std::vector<double> pts;
    // The points go in row by row with u running fastest. Each x is the column number i, so a test
    // can tell from a point's x which column it came from.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 8; ++i)
            pts.insert(pts.end(), {double(i), double(j), std::sin(0.7 * i + 0.3 * j * j)});
    int err = 0;
    return ag_srf_build(3, 5, ku, 2, 3, kv, 0, 0, pts.data(), 3, 0, &err);
}

TEST_F(SurfaceSubTest, ClippingToTheDomainKeepsTheGrid)
{
    AG_SURFACE* s = knotted_surface();
    AG_SURFACE* orig = copy_of(s);
    // The box reaches past the domain, 0 to 4 in u and 0 to 3 in v, on all four sides, so nothing
    // may be cut away or rebuilt.
    const double lo[2] = {-1, -1}, hi[2] = {9, 9};
    ag_srf_clip_uv_box(lo, hi, s);
    EXPECT_EQ(ag_compare(s, orig), 0);
    AG_SURFACE* sub = ag_srf_sub_uv_box(lo, hi, s);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(ag_compare(sub, orig), 0);
    // Empty, inverted and missing boxes.
    const double a[2] = {1, 1}, b[2] = {1 + 5e-11, 2}, c[2] = {5, 5}, d[2] = {6, 6};
    // This box is only 5e-11 wide in u and counts as empty although its v side is 1 long; one
    // degenerate direction is enough.
    EXPECT_EQ(ag_srf_sub_uv_box(a, b, s), nullptr);
    EXPECT_EQ(ag_srf_sub_uv_box(b, a, s), nullptr);
    EXPECT_EQ(ag_srf_sub_uv_box(c, d, s), nullptr);
    // A clip has no result to return, so a refused box shows only in the surface staying as it
    // was.
    ag_srf_clip_uv_box(b, a, s);
    EXPECT_EQ(ag_compare(s, orig), 0);
    ag_free(&sub);
    ag_free(&s);
    ag_free(&orig);
}

TEST_F(SurfaceSubTest, BoxEdgesNearAKnotSnapToIt)
{
    struct Case {
        double u0, u1;
        std::vector<double> domain_u;
        // Includes zero-length spans: from 1 to 3 the interior knots are 2 and 2, which gives 3
        // spans.
        int nu;
        // Lengths of the runs of equal u knots. The first and last are 3, the degree, even where
        // the source knot is single or double, because the cut ends are clamped.
        std::vector<int> runs_u;
        bool sliver;  // a span of 2e-10 is left, whose points the check finds coincident
    } cases[] = {
        {1.0 - 5e-11, 3.0 + 5e-11, {1, 3}, 3, {3, 2, 3}, false},      // both snap, onto single and double knots
        {1.0 - 2e-10, 3.0, {1.0 - 2e-10, 3}, 4, {3, 1, 2, 3}, true},  // too far below to snap
        {0.5, 2.0 + 5e-11, {0.5, 2}, 2, {3, 1, 3}, false},            // down onto the double knot
        {1.5, 1.75, {1.5, 1.75}, 1, {3, 3}, false},                   // inside one span
    };
    for (const Case& c : cases) {
        AG_SURFACE* s = knotted_surface();
        const double lo[2] = {c.u0, 0.5}, hi[2] = {c.u1, 3.0};
        AG_SURFACE* sub = ag_srf_sub_uv_box(lo, hi, s);
        ASSERT_NE(sub, nullptr) << c.u0;
        ag_srf_clip_uv_box(lo, hi, s);
        for (AG_SURFACE* piece : {sub, s}) {
            double u[2], v[2];
            ag_srf_domain(piece, u, v);
            // Exact equality is intended: after a snap the domain must end on the knot's own
            // value, 1, and not on the box's 1 - 5e-11.
            EXPECT_EQ(u[0], c.domain_u[0]) << c.u0;
            EXPECT_EQ(u[1], c.domain_u[1]) << c.u0;
            EXPECT_EQ(v[0], 0.5);
            EXPECT_EQ(v[1], 3.0);
            EXPECT_EQ(piece->nu, c.nu) << c.u0;
            EXPECT_EQ(runs(piece, true), c.runs_u) << c.u0;
            EXPECT_EQ(runs(piece, false), (std::vector<int>{2, 1, 1, 2})) << c.u0;
            if (!c.sliver) {
                EXPECT_EQ(ag_check(piece), 0) << c.u0;
            }
        }
        EXPECT_EQ(ag_compare(sub, s), 0) << "clip and sub-surface agree";
        ag_free(&sub);
        ag_free(&s);
    }
}

TEST_F(SurfaceSubTest, ATinyClipClearsTheSpecialType)
{
    for (double size : {5e-9, 2e-8}) {
        AG_SURFACE* s = grid_surface(2, 2, 2, 2);
        s->stype = AG_SRF_CYLINDER;
        // Each side is half of size: 2.5e-9 in the first round, where the type must go, and 1e-8
        // in the second, where it must stay.
        const double lo[2] = {0.5, 0.5}, hi[2] = {0.5 + size / 2, 0.5 + size / 2};
        ag_srf_clip_uv_box(lo, hi, s);
        EXPECT_EQ(s->stype, size < 1e-8 ? 0 : AG_SRF_CYLINDER) << size;
        ag_free(&s);
    }
}

TEST_F(SurfaceSubTest, ABlockSharesItsDoubleKnotAsTheSourceDoes)
{
    AG_SURFACE* s = knotted_surface();
    // The block is taken from the surface's current node, so this has to be set before the call.
    s->node = s->node0->unext;  // u = 1
    AG_SURFACE* block = ag_srf_copy_block(2, 2, s);
    ASSERT_NE(block, nullptr);
    // The block's domain is 1 to 2, its second span being the empty one at 2. The outer knots 0, 0
    // and 3, 4 are carried over from the source, so unlike a sub-surface the block is not clamped.
    EXPECT_EQ(knots(block, true), (std::vector<double>{0, 0, 1, 2, 2, 3, 4}));
    EXPECT_EQ(runs(block, true), (std::vector<int>{2, 1, 2, 1, 1}));
    // u is a pointer, so this compares addresses; two separate doubles both holding 2 would fail.
    EXPECT_EQ(block->node0->unext->u, block->node0->unext->unext->u) << "one double for the double knot";
    EXPECT_EQ(block->node0->Pw[0], 1.0);
    s->node = s->noden;
    EXPECT_EQ(ag_srf_copy_block(1, 1, s), nullptr) << "no room above and right";
    ag_free(&block);
    ag_free(&s);
}

// Random boxes over random surfaces of every point form: the piece is the
// surface there, the clip equals the sub-surface.
TEST_F(SurfaceSubTest, PiecesKeepTheGeometry)
{
    std::mt19937 rng(140);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    for (int trial = 0; trial < 45; ++trial) {
        int rat = trial % 3 == 0 ? 0 : trial % 3 == 1 ? 1 : -1;
        AG_SURFACE* s = random_surface(rng, 1 + rng() % 4, 1 + rng() % 5, 1 + rng() % 4, 1 + rng() % 5, rat);
        ASSERT_NE(s, nullptr);
        double u[2], v[2];
        ag_srf_domain(s, u, v);
        double a = f(rng), b = f(rng), c = f(rng), d = f(rng);
        // Sticks out of the domain by 20% below and 30% above, which brings the max in the domain
        // check below into play.
        if (trial % 5 == 0)
            a = -0.2, b = 1.3;  // whole u range
        double lo[2] = {u[0] + std::min(a, b) * (u[1] - u[0]), v[0] + std::min(c, d) * (v[1] - v[0])};
        double hi[2] = {u[0] + std::max(a, b) * (u[1] - u[0]), v[0] + std::max(c, d) * (v[1] - v[0])};
        if (hi[0] - lo[0] < 1e-3 || hi[1] - lo[1] < 1e-3) {
            ag_free(&s);
            continue;
        }
        AG_SURFACE* orig = copy_of(s);
        AG_SURFACE* sub = ag_srf_sub_uv_box(lo, hi, s);
        ASSERT_NE(sub, nullptr) << trial;
        ag_srf_clip_uv_box(lo, hi, s);
        EXPECT_EQ(ag_compare(sub, s), 0) << trial;
        EXPECT_LE(sampled_difference(orig, s, trial == 1 ? 201 : 41), 1e-12) << "trial " << trial << " rat " << rat;
        double su[2], sv[2];
        ag_srf_domain(s, su, sv);
        EXPECT_EQ(su[0], std::max(lo[0], u[0]));
        EXPECT_EQ(sv[1], std::min(hi[1], v[1]));
        // A random surface may fail the check by itself, so the piece is held to it only when the
        // source passes.
        if (ag_check(orig) == 0) {
            EXPECT_EQ(ag_check(s), 0) << trial;
        }
        ag_free(&sub);
        ag_free(&s);
        ag_free(&orig);
    }
}

TEST_F(SurfaceSubTest, AClipMatchesOnAThousandByThousandGrid)
{
    std::mt19937 rng(1000);
    AG_SURFACE* s = random_surface(rng, 3, 6, 3, 5, 1);
    AG_SURFACE* orig = copy_of(s);
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    const double lo[2] = {0.8 * u[0] + 0.2 * u[1], 0.6 * v[0] + 0.4 * v[1]};
    const double hi[2] = {0.1 * u[0] + 0.9 * u[1], 0.3 * v[0] + 0.7 * v[1]};
    ag_srf_clip_uv_box(lo, hi, s);
    EXPECT_LE(sampled_difference(orig, s, 1000), 1e-12);
    ag_free(&s);
    ag_free(&orig);
}

TEST_F(SurfaceSubTest, RunningOutOfMemoryGivesNoPieceAndClippingAllocatesNothing)
{
    std::mt19937 rng(4);
    AG_SURFACE* s = random_surface(rng, 3, 4, 2, 3, 1);
    AG_SURFACE* orig = copy_of(s);
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    const double lo[2] = {0.7 * u[0] + 0.3 * u[1], v[0]}, hi[2] = {u[1], 0.5 * (v[0] + v[1])};
    AG_SURFACE* sub = nullptr;
    // Counts the allocations of one successful cut, so that the loop below can make every one of
    // them fail in turn.
    long needed = surface_test::allocations_of([&] { sub = ag_srf_sub_uv_box(lo, hi, s); });
    ASSERT_NE(sub, nullptr);
    ag_free(&sub);
    ag_set_mem_fns(refusing_alloc, kernel_test::counting_free);
    for (long n = 0; n < needed; ++n) {
        long live = kernel_test::live_allocations();
        refuse_at() = n;
        EXPECT_EQ(ag_srf_sub_uv_box(lo, hi, s), nullptr) << n;
        refuse_at() = -1;
        // An equal count of live blocks shows that a cut abandoned halfway gave back all it had
        // obtained.
        EXPECT_EQ(kernel_test::live_allocations(), live) << n;
        EXPECT_EQ(ag_compare(s, orig), 0) << n;
    }
    // Refusal now starts at the very first request, so a clip that asked for memory would not get
    // it.
    refuse_at() = 0;
    ag_srf_clip_uv_box(lo, hi, s);
    refuse_at() = -1;
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    EXPECT_LE(sampled_difference(orig, s, 41), 1e-12) << "the clip needed no memory";
    ag_free(&s);
    ag_free(&orig);
}

TEST_F(SurfaceSubTest, APlanePatchIsRestrictedToTheBox)
{
    const double pts[] = {0, 0, 0, 2, 0, 0, 0, 3, 1, 2, 3, 1};
    int err = 0;
    AG_SURFACE* s = ag_srf_build(1, 1, nullptr, 1, 1, nullptr, 0, 0, pts, 3, 0, &err);
    ASSERT_NE(s, nullptr);
    AG_SURFACE* orig = copy_of(s);
    const double lo[2] = {0.25, 0.0}, hi[2] = {0.75, 0.5};
    ASSERT_EQ(ag_srf_plane_restrict(s, lo, hi), 0);
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    EXPECT_EQ(u[0], 0.25);
    EXPECT_EQ(v[1], 0.5);
    // The corners of the box fix a bilinear patch. At (0.75, 0.5), for example, both surfaces
    // should give (1.5, 1.5, 0.5).
    for (double a : {0.25, 0.75})
        for (double b : {0.0, 0.5}) {
            double P[3], Q[3];
            ag_srf_eval_pt(a, b, s, P);
            ag_srf_eval_pt(a, b, orig, Q);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(P[i], Q[i], 1e-15);
        }
    const double thin[2] = {0.25 + 1e-7, 1.0};
    EXPECT_EQ(ag_srf_plane_restrict(s, lo, thin), -1);
    AG_SURFACE* curved = grid_surface(2, 1, 2, 1);
    EXPECT_EQ(ag_srf_plane_restrict(curved, lo, hi), -1);
    ag_free(&curved);
    ag_free(&s);
    ag_free(&orig);
}

TEST_F(SurfaceSubTest, SingleNodesAndKnotSetters)
{
    const double P[3] = {1, 2, 3};
    AG_SNODE* a = ag_snode_new_pw(nullptr, nullptr, nullptr, nullptr, 3, P);
    // The second argument is the left neighbour, and the new node is linked in after it. With size
    // 0 and no point, Pw stays null.
    AG_SNODE* b = ag_snode_new_pw(nullptr, a, nullptr, nullptr, 0, nullptr);
    AG_SNODE* c = ag_snode_new_pw(nullptr, b, nullptr, nullptr, 3, P);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a->Pw, P);
    EXPECT_EQ(a->Pw[2], 3.0);
    EXPECT_EQ(b->Pw, nullptr);
    EXPECT_EQ(a->unext, b);
    EXPECT_EQ(ag_snode_set_u(b, 4.5), 4.5);
    EXPECT_EQ(*b->u, 4.5);
    ag_snode_share_u(c, b);
    EXPECT_EQ(c->u, b->u);
    // c must let go of the shared double before b is freed, or it would be left pointing at
    // released memory.
    ag_snode_clear_u(c);
    EXPECT_EQ(c->u, nullptr);
    ag_snode_set_v(b, 1.0);
    ag_snode_free(&b, 3);  // frees its own u and v doubles
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(a->unext, c);
    EXPECT_EQ(c->uprev, a);
    ag_snode_free_line(c, 1, 3);
}

}  // namespace
