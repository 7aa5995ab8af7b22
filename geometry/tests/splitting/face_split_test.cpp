// Splitting faces by curves: a unit square cut by a line (two faces whose
// areas add up, the face record keeping the side left of the curve), a
// closed circle inside (a hole and an island), a line ending within the
// tolerance of two corners (it ends exactly on them and no edge is cut
// there), a cylinder face cut round its seam into two bands, every loop
// closing exactly; the inside point of a circle either way round.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/splitting/ag_x_crv_face.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/splitting/trim_fixtures.h"

namespace {

using FaceSplit = KernelTest;

struct FaceRing {
    AG_FACE* first;
    explicit FaceRing(AG_FACE* f) : first(f) {}
    ~FaceRing()
    {
        for (AG_FACE* f : all())
            ag_free(&f);
    }
    std::vector<AG_FACE*> all() const { return trim_test::ring_members(first); }
};

using trim_test::unit_square;
using Line = trim_test::Segment;

std::vector<AG_BOUNDARY*> loops(AG_FACE* f) { return trim_test::ring_members(f->ob); }
std::vector<AG_TEDGE*> tedges(AG_BOUNDARY* b) { return trim_test::ring_members(b->te0); }

// The (u, v) area of the face (outer loop positive, holes negative) from
// dense samples of the pedges (exact on straight pieces); every loop must
// close exactly and every tedge must belong to its loop and face.
double uv_area(AG_FACE* f)
{
    double area = 0;
    for (AG_BOUNDARY* b : loops(f)) {
        EXPECT_EQ(b->owner, f);
        for (AG_TEDGE* te : tedges(b)) {
            EXPECT_EQ(te->owner, b);
            double end[3] = {0, 0, 0}, start[3] = {0, 0, 0};
            ag_crv_end_pt(te->pedge, 1, end);
            ag_crv_end_pt(te->next->pedge, 0, start);
            EXPECT_EQ(end[0], start[0]);
            EXPECT_EQ(end[1], start[1]);
            int failed = -1;
            area += ag_crv_signed_area(te->pedge, 2000, &failed);
            EXPECT_EQ(failed, 0);
        }
    }
    return area;
}

// The circle of radius r about (cx, cy) in the plane, counter-clockwise
// unless reversed.
AG_CURVE* circle2d(double cx, double cy, double r, bool reversed = false)
{
    std::vector<double> pts;
    for (int i = 0; i < 9; ++i) {
        double c[3];
        topo_test::circle_point(reversed ? 8 - i : i, c);
        pts.insert(pts.end(), {cx + r * c[0], cy + r * c[1], c[2]});
    }
    int err = 0;
    return ag_crv_from_bs(ag_bs_build(2, 7, topo_test::circle_knots(), 0, pts.data(), 2, 1, &err));
}

// The (u, v) curve of two separate straight strokes a -> b (t in [0, 1])
// and c -> d (t in [1, 2]).
AG_CURVE* strokes_2d(const double* a, const double* b, const double* c, const double* d)
{
    AG_CURVE* uv = topo_test::line(a, b, 2, 0, 1);
    AG_CURVE* second = topo_test::line(c, d, 2, 1, 2);
    trim_test::append_splines(uv, &second);
    return uv;
}

TEST_F(FaceSplit, LineAcrossASquareGivesTwoFacesWhoseAreasAddUp)
{
    for (double v : {0.3, 0.5}) {
        SCOPED_TRACE(v);
        FaceRing ring(unit_square());
        Line across(-0.5, v, 1.5, v);
        int made = -1, seams = -1, err = -1;
        EXPECT_EQ(ag_face_split_by_crv(ring.first, across.xyz, across.uv, 0, 1e-6, 0, &made, &seams, &err), 1);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(seams, 1);  // the new twin pair is marked -2
        EXPECT_EQ(err, 0);
        std::vector<AG_FACE*> f = ring.all();
        ASSERT_EQ(f.size(), 2u);
        // The face record keeps the region left of the curve (above it).
        EXPECT_NEAR(uv_area(f[0]), 1.0 - v, 1e-12);
        EXPECT_NEAR(uv_area(f[1]), v, 1e-12);
        EXPECT_EQ(tedges(f[0]->ob).size(), 4u);  // two cut sides, the top and the new edge
        EXPECT_EQ(tedges(f[1]->ob).size(), 4u);
        // The new edge and its reverse are twins across the two faces.
        AG_TEDGE* N = nullptr;
        for (AG_TEDGE* te : tedges(f[0]->ob))
            if (te->twin && ag_te_face(te->twin) == f[1])
                N = te;
        ASSERT_NE(N, nullptr);
        EXPECT_EQ(N->twin->twin, N);
        EXPECT_NE(N->edge, nullptr);
        EXPECT_EQ(N->twin->edge, nullptr);
        // The reverse runs on the negated parameters of the 3D curve.
        double dn[2], dr[2];
        ag_crv_domain(N->edge, dn);
        ag_crv_domain(N->twin->pedge, dr);
        EXPECT_EQ(N->twin->revedge, 1);
        EXPECT_DOUBLE_EQ(dr[0], -dn[1]);
        EXPECT_DOUBLE_EQ(dr[1], -dn[0]);
    }
}

// Running out of memory anywhere in a split is answered as an error; a
// split that reports none is the whole split, and nothing is left over.
TEST_F(FaceSplit, ARefusedAllocationIsAnsweredAsAnError)
{
    int failures = 0;
    for (long n = 0;; ++n) {
        long live = kernel_test::live_allocations();
        bool refused = false;
        {
            FaceRing ring(unit_square());
            Line across(-0.5, 0.3, 1.5, 0.3);
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            kernel_test::refuse_at() = n;
            int made = -1, seams = -1, err = -1;
            int r = ag_face_split_by_crv(ring.first, across.xyz, across.uv, 0, 1e-6, 0, &made, &seams, &err);
            refused = kernel_test::refuse_at() == -1;
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            if (err == 0) {
                EXPECT_EQ(r, 1) << n;
                EXPECT_EQ(made, 1) << n;
                std::vector<AG_FACE*> f = ring.all();
                ASSERT_EQ(f.size(), 2u) << n;
                EXPECT_NEAR(uv_area(f[0]), 0.7, 1e-12) << n;
                EXPECT_NEAR(uv_area(f[1]), 0.3, 1e-12) << n;
            } else {
                EXPECT_EQ(r, -2) << n;
                ++failures;
            }
        }
        if (!kernel_test::pools_on()) {  // pools keep blocks for later records
            EXPECT_EQ(kernel_test::live_allocations(), live) << n << ": left over";
        }
        if (!refused)
            break;
    }
    EXPECT_GT(failures, 10);
}

TEST_F(FaceSplit, ClosedCurveInsideGivesAHoleAndAnIsland)
{
    FaceRing ring(unit_square());
    AG_CURVE* c = circle2d(0.5, 0.5, 0.25);
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(ring.first, nullptr, c, 0, 1e-6, 0, &made, &seams, &err), 1);
    ag_free(&c);
    std::vector<AG_FACE*> f = ring.all();
    ASSERT_EQ(f.size(), 2u);
    const double disc = M_PI / 16;
    // The circle runs counter-clockwise: the face record takes the island.
    EXPECT_EQ(loops(f[0]).size(), 1u);
    EXPECT_NEAR(uv_area(f[0]), disc, 1e-4);
    ASSERT_EQ(loops(f[1]).size(), 2u);
    EXPECT_EQ(loops(f[1])[1]->btype, 1);
    EXPECT_NEAR(uv_area(f[1]), 1.0 - disc, 1e-4);
    EXPECT_EQ(seams, 0);
}

TEST_F(FaceSplit, HoleInsideANewLoopGoesToTheIsland)
{
    // A hole of radius 0.1 first, then a circle of 0.3 round it: the hole
    // belongs to the ring-shaped island, not to the square outside.
    FaceRing ring(unit_square());
    AG_CURVE* small = circle2d(0.5, 0.5, 0.1);
    AG_CURVE* big = circle2d(0.5, 0.5, 0.3);
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(ring.first, nullptr, small, 0, 1e-6, 0, &made, &seams, &err), 1);
    AG_FACE* holed = ring.all()[1];
    ASSERT_EQ(loops(holed).size(), 2u);
    EXPECT_EQ(ag_face_split_by_crv(holed, nullptr, big, 0, 1e-6, 0, &made, &seams, &err), 1);
    ag_free(&small);
    ag_free(&big);
    std::vector<AG_FACE*> f = ring.all();
    ASSERT_EQ(f.size(), 3u);
    std::vector<std::pair<double, size_t>> got;
    for (AG_FACE* face : f)
        got.emplace_back(uv_area(face), loops(face).size());
    std::sort(got.begin(), got.end());
    const double tol = 1e-4;
    EXPECT_NEAR(got[0].first, 0.01 * M_PI, tol);  // the first island
    EXPECT_EQ(got[0].second, 1u);
    EXPECT_NEAR(got[1].first, 0.08 * M_PI, tol);  // the ring between the circles
    EXPECT_EQ(got[1].second, 2u);
    EXPECT_NEAR(got[2].first, 1 - 0.09 * M_PI, tol);  // the square with the big hole only
    EXPECT_EQ(got[2].second, 2u);
    for (AG_FACE* face : f)
        for (AG_BOUNDARY* b : loops(face))
            EXPECT_EQ(b->owner, face);
}

TEST_F(FaceSplit, ClippedIslandKeepsOnlyItsOwnPartOfTheSurface)
{
    for (int clip : {0, 1}) {
        SCOPED_TRACE(clip);
        FaceRing ring(unit_square());
        AG_CURVE* c = circle2d(0.5, 0.5, 0.25);
        int made = -1, seams = -1, err = -1;
        EXPECT_EQ(ag_face_split_by_crv(ring.first, nullptr, c, clip, 1e-6, 0, &made, &seams, &err), 1);
        ag_free(&c);
        std::vector<AG_FACE*> f = ring.all();
        ASSERT_EQ(f.size(), 2u);
        double u[2], v[2];
        for (int i = 0; i < 2; ++i) {
            ag_srf_domain(f[i]->srf, u, v);
            const bool island = i == 0, cut = island && clip;
            EXPECT_NEAR(u[0], cut ? 0.25 : 0.0, 1e-9) << i;
            EXPECT_NEAR(u[1], cut ? 0.75 : 1.0, 1e-9) << i;
            EXPECT_NEAR(v[0], cut ? 0.25 : 0.0, 1e-9) << i;
            EXPECT_NEAR(v[1], cut ? 0.75 : 1.0, 1e-9) << i;
        }
        // The island's surface is the same plane on what is left of it.
        double P[3] = {0, 0, 0};
        EXPECT_EQ(ag_eval_srf_pt(0.6, 0.4, f[0]->srf, P), 0);
        EXPECT_NEAR(P[0], 0.6, 1e-12);
        EXPECT_NEAR(P[1], 0.4, 1e-12);
        EXPECT_NEAR(uv_area(f[0]), M_PI / 16, 1e-4);
    }
}

TEST_F(FaceSplit, EndsWithinTheToleranceOfCornersLandOnThem)
{
    FaceRing ring(unit_square());
    const double off = 3e-7;
    Line diagonal(-0.5, -0.5 + off, 1.5, 1.5 + off);
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(ring.first, diagonal.xyz, diagonal.uv, 0, 1e-6, 0, &made, &seams, &err), 1);
    std::vector<AG_FACE*> f = ring.all();
    ASSERT_EQ(f.size(), 2u);
    // No side was cut: two sides and the new edge each.
    EXPECT_EQ(tedges(f[0]->ob).size(), 3u);
    EXPECT_EQ(tedges(f[1]->ob).size(), 3u);
    EXPECT_NEAR(uv_area(f[0]), 0.5, 1e-12);
    EXPECT_NEAR(uv_area(f[1]), 0.5, 1e-12);
    for (AG_TEDGE* te : tedges(f[0]->ob))
        if (te->twin && ag_te_face(te->twin) == f[1]) {
            double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, A[3], B[3];
            ag_crv_end_pt(te->pedge, 0, a);
            ag_crv_end_pt(te->pedge, 1, b);
            ag_crv_end_pt(static_cast<AG_CURVE*>(te->edge), 0, A);
            ag_crv_end_pt(static_cast<AG_CURVE*>(te->edge), 1, B);
            EXPECT_EQ(a[0], 0.0);
            EXPECT_EQ(a[1], 0.0);
            EXPECT_EQ(b[0], 1.0);
            EXPECT_EQ(b[1], 1.0);
            EXPECT_EQ(A[1], 0.0);
            EXPECT_EQ(B[1], 1.0);
        }
}

TEST_F(FaceSplit, CylinderCutRoundItsSeamGivesTwoBands)
{
    FaceRing ring(ag_face_from_srf(topo_test::cylinder()));
    Line round(0.0, 0.5, 1.0, 0.5);  // from the seam all the way round to it
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(ring.first, nullptr, round.uv, 0, 1e-6, 0, &made, &seams, &err), 1);
    EXPECT_EQ(err, 0);
    std::vector<AG_FACE*> f = ring.all();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_NEAR(uv_area(f[0]), 0.5, 1e-9);  // the upper band
    EXPECT_NEAR(uv_area(f[1]), 0.5, 1e-9);
    int e = 0;
    EXPECT_EQ(ag_face_pt_in(f[0], 0.5, 0.75, &e), 1);
    EXPECT_EQ(ag_face_pt_in(f[1], 0.5, 0.25, &e), 1);
    EXPECT_EQ(ag_face_pt_in(f[0], 0.5, 0.25, &e), 0);
    // The new edge is the full circle at height 0.5.
    for (AG_TEDGE* te : tedges(f[0]->ob))
        if (te->twin && ag_te_face(te->twin) == f[1] && te->edge) {
            for (int i = 0; i <= 10; ++i) {
                double P[3] = {0, 0, 0};
                ag_crv_pt_at(te->edge, 0.1 * i, P);
                EXPECT_NEAR(std::hypot(P[0], P[1]), 1.0, 1e-6);
                EXPECT_NEAR(P[2], 0.5, 1e-6);
            }
        }
}

TEST_F(FaceSplit, NothingToSplit)
{
    FaceRing ring(unit_square());
    Line outside(1.5, 0.2, 1.8, 0.9);
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(ring.first, outside.xyz, outside.uv, 0, 1e-6, 0, &made, &seams, &err), -1);
    EXPECT_EQ(ag_face_split_by_crv(ring.first, outside.xyz, nullptr, 0, 1e-6, 0, &made, &seams, &err), -1);
    EXPECT_EQ(ring.all().size(), 1u);
}

TEST_F(FaceSplit, InteriorPointOfAClosedCurve)
{
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        AG_CURVE* c = circle2d(2.0, -1.0, 0.5, reversed);
        double p[2] = {0, 0};
        int r = ag_crv2d_interior_pt(c, p);
        ag_free(&c);
        double d = std::hypot(p[0] - 2.0, p[1] + 1.0);
        // Counter-clockwise the island is the face kept: a point inside;
        // clockwise the outer region: a point outside.
        EXPECT_EQ(r, reversed ? 0 : 1);
        if (r == 1)
            EXPECT_LT(d, 0.5);
        else
            EXPECT_GT(d, 0.5);
    }
    const double a[2] = {0, 0}, b[2] = {1, 0};
    AG_CURVE* flat = topo_test::line(a, b, 2, 0, 1);
    double p[2];
    EXPECT_EQ(ag_crv2d_interior_pt(flat, p), 2);
    ag_free(&flat);
}

TEST_F(FaceSplit, RingOfFacesSplitAcrossTheirSharedEdge)
{
    // Two unit squares side by side, paired along x = 1; the same (u, v)
    // line crosses both (each face's plane has its own origin).
    AG_FACE* left = trim_test::two_squares(true);
    AG_FACE* right = left->next;
    FaceRing ring(left);
    Line across(-0.5, 0.5, 1.5, 0.5);
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_faces_split_by_crv(left, nullptr, across.uv, 1e-6, 0, &made, &seams, &err), 2);
    EXPECT_EQ(made, 2);
    std::vector<AG_FACE*> f = ring.all();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[2], right);  // each face's new face right after it
    for (AG_FACE* g : f)
        EXPECT_NEAR(uv_area(g), 0.5, 1e-12);
    // The shared edge was cut once, at (1, 0.5): its halves are twinned
    // with the halves of the same stretch.
    int shared = 0;
    for (AG_FACE* g : {f[0], f[1]})
        for (AG_TEDGE* te : tedges(g->ob))
            if (te->twin && ag_te_face(te->twin) != f[0] && ag_te_face(te->twin) != f[1]) {
                ++shared;
                AG_CURVE* e3 = static_cast<AG_CURVE*>(ag_te_edge(te));
                double a[3], b[3];
                ag_crv_end_pt(e3, 0, a);
                ag_crv_end_pt(e3, 1, b);
                EXPECT_EQ(a[0], 1.0);
                EXPECT_EQ(std::fabs(b[1] - a[1]), 0.5);
                for (double w : {0.0, 1.0})  // the twin's pedge ends image onto the same points
                {
                    double uv[3] = {0, 0, 0}, S[3];
                    ag_crv_end_pt(te->twin->pedge, int(w), uv);
                    ag_srf_eval_pt(uv[0], uv[1], ag_te_face(te->twin)->srf, S);
                    EXPECT_TRUE((std::fabs(S[1] - a[1]) < 1e-12 || std::fabs(S[1] - b[1]) < 1e-12));
                    EXPECT_NEAR(S[0], 1.0, 1e-12);
                }
            }
    EXPECT_EQ(shared, 2);
}

TEST_F(FaceSplit, LineThroughAHoleJoinsTheLoopsThenSplits)
{
    FaceRing ring(trim_test::square_with_window(0.4, 0.6));
    Line across(-0.5, 0.5, 1.5, 0.5);
    int made = -1, seams = -1, err = -1;
    // Two pieces: the first joins the outer loop and the window's, the
    // second cuts that one loop in two.
    EXPECT_EQ(ag_face_split_by_crv(ring.first, across.xyz, across.uv, 0, 1e-6, 0, &made, &seams, &err), 1);
    std::vector<AG_FACE*> f = ring.all();
    ASSERT_EQ(f.size(), 2u);
    for (AG_FACE* g : f) {
        EXPECT_EQ(loops(g).size(), 1u);
        EXPECT_NEAR(uv_area(g), 0.48, 1e-12);
    }
}

TEST_F(FaceSplit, PieceEndingInsideIsASlit)
{
    FaceRing ring(unit_square());
    Line in(-0.5, 0.5, 0.5, 0.5);  // from the u-min side to the middle
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(ring.first, in.xyz, in.uv, 0, 1e-6, 0, &made, &seams, &err), 0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(seams, 1);
    ASSERT_EQ(ring.all().size(), 1u);
    // The loop runs in along the slit and back out: the cut side's two
    // halves, the three other sides, in and out; the area is unchanged.
    EXPECT_EQ(tedges(ring.first->ob).size(), 7u);
    EXPECT_NEAR(uv_area(ring.first), 1.0, 1e-12);
}

TEST_F(FaceSplit, PiecesWhoseFreeEndsNearlyMeetAreJoined)
{
    AG_FACE* sq = unit_square();
    FaceRing ring(sq);
    Line first(-0.5, 0.5, 0.5, 0.5), second(0.5 + 5e-7, 0.5, 1.5, 0.5);
    int err = 0;
    AG_TEDL* pieces = ag_x_crv_face_pieces(sq, first.uv, first.xyz, 1e-6, 1, &err);
    AG_TEDL* more = ag_x_crv_face_pieces(sq, second.uv, second.xyz, 1e-6, 1, &err);
    ASSERT_NE(pieces, nullptr);
    ASSERT_NE(more, nullptr);
    AG_TEDL* last = pieces->prev;  // one ring of the two records
    last->next = more, more->prev->next = pieces;
    pieces->prev = more->prev, more->prev = last;
    int made = -1, seams = -1;
    // The first is a slit; the second starts where it ends and cuts the
    // loop through it in two.
    EXPECT_EQ(ag_face_split_by_tedls(sq, 1e-6, pieces, 0, &made, &seams, &err), 1);
    ag_tedl_ring_free(&pieces);
    std::vector<AG_FACE*> f = ring.all();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_NEAR(uv_area(f[0]), 0.5, 1e-12);
    EXPECT_NEAR(uv_area(f[1]), 0.5, 1e-12);
}

// A piece whose 3D curve cannot be evaluated is refused, heard once, the
// face as it was: never a split made from points that were not evaluated.
TEST_F(FaceSplit, PieceThatCannotBeEvaluatedIsRefused)
{
    AG_FACE* sq = unit_square();
    FaceRing ring(sq);
    Line across(-0.5, 0.5, 1.5, 0.5);
    int err = 0;
    AG_TEDL* pieces = ag_x_crv_face_pieces(sq, across.uv, across.xyz, 1e-6, 1, &err);
    ASSERT_NE(pieces, nullptr);
    AG_SPLINE* bs = static_cast<AG_CURVE*>(pieces->te->edge)->bs0;
    trim_test::fail_evaluations(bs);
    heard_errors::Recording heard;
    int made = -1, seams = -1;
    EXPECT_EQ(ag_face_split_by_tedls(sq, 1e-6, pieces, 0, &made, &seams, &err), -2);
    EXPECT_EQ(err, 2);
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_X_CRV_FACE_ERR, AG_X_CRV_FACE_NO_END}}));
    ag_tedl_ring_free(&pieces);
    EXPECT_EQ(ring.all().size(), 1u);
}

TEST_F(FaceSplit, CornersSharperThanFiveDegreesCutTheCurve)
{
    // Two straight spans meeting at (0.5, 0.5): turning by 90 degrees (two
    // new edges, the corner a vertex) or by 3 degrees (one edge).
    for (double turn : {90.0, 3.0}) {
        SCOPED_TRACE(turn);
        const double a = turn * M_PI / 180;
        const double dir[2] = {std::cos(a), std::sin(a)};
        const double pts[3][2] = {{-0.5, 0.5}, {0.5, 0.5}, {0.5 + 2 * dir[0], 0.5 + 2 * dir[1]}};
        const double knots[3] = {0, 1, 2};
        const double pts3[3][3] = {{pts[0][0], pts[0][1], 0}, {pts[1][0], pts[1][1], 0}, {pts[2][0], pts[2][1], 0}};
        int err = 0;
        AG_CURVE* uv = ag_crv_from_bs(ag_bs_build(1, 2, knots, 0, &pts[0][0], 2, 0, &err));
        AG_CURVE* xyz = ag_crv_from_bs(ag_bs_build(1, 2, knots, 0, &pts3[0][0], 3, 0, &err));
        FaceRing ring(unit_square());
        int made = -1, seams = -1;
        EXPECT_EQ(ag_face_split_by_crv(ring.first, xyz, uv, 0, 1e-6, 0, &made, &seams, &err), 1);
        ag_free(&uv);
        ag_free(&xyz);
        std::vector<AG_FACE*> f = ring.all();
        ASSERT_EQ(f.size(), 2u);
        int shared = 0;
        for (AG_TEDGE* te : tedges(f[0]->ob))
            shared += te->twin && ag_te_face(te->twin) == f[1];
        EXPECT_EQ(shared, turn > 5 ? 2 : 1);
        double total = uv_area(f[0]) + uv_area(f[1]);
        EXPECT_NEAR(total, 1.0, 1e-9);
        if (turn > 5) {
            EXPECT_NEAR(uv_area(f[0]), 0.25, 1e-12);  // the corner region left of the curve
            EXPECT_NEAR(uv_area(f[1]), 0.75, 1e-12);
        }
    }
}

// A curve of two separate straight splines at v = 0.3 and v = 0.7 (the
// second from (u0, 0.7) to (u1, 0.7)), over t in [0, 1] and [1, 2], in the
// plane's (u, v) and in z = 0.
struct TwoStrokes {
    AG_CURVE* uv = nullptr;
    AG_CURVE* xyz = nullptr;
    TwoStrokes(double u0, double u1)
    {
        const double ends[2][2][2] = {{{-0.5, 0.3}, {1.5, 0.3}}, {{u0, 0.7}, {u1, 0.7}}};
        for (int i = 0; i < 2; ++i) {
            const double a3[3] = {ends[i][0][0], ends[i][0][1], 0}, b3[3] = {ends[i][1][0], ends[i][1][1], 0};
            AG_CURVE* c2 = topo_test::line(ends[i][0], ends[i][1], 2, i, i + 1);
            AG_CURVE* c3 = topo_test::line(a3, b3, 3, i, i + 1);
            if (i == 0) {
                uv = c2, xyz = c3;
            } else {
                trim_test::append_splines(uv, &c2);
                trim_test::append_splines(xyz, &c3);
            }
        }
    }
    TwoStrokes(const TwoStrokes&) = delete;
    TwoStrokes& operator=(const TwoStrokes&) = delete;
    ~TwoStrokes()
    {
        ag_free(&uv);
        ag_free(&xyz);
    }
};

TEST_F(FaceSplit, SeparateSplinesCutTheFaceOneByOne)
{
    // The second stroke running the same way as the first (no turn where
    // the splines meet in the list) or back.
    for (auto [u0, u1] : {std::pair{-0.5, 1.5}, std::pair{1.5, -0.5}}) {
        SCOPED_TRACE(u0);
        for (int given = 0; given < 3; ++given) {  // both curves, the 3D curve alone, the (u, v) curve alone
            SCOPED_TRACE(given);
            TwoStrokes strokes(u0, u1);
            ASSERT_EQ(ag_crv_form(strokes.uv), -1);
            FaceRing ring(unit_square());
            int made = -1, seams = -1, err = -1;
            EXPECT_EQ(ag_face_split_by_crv(ring.first, given == 2 ? nullptr : strokes.xyz,
                                           given == 1 ? nullptr : strokes.uv, 0, 1e-6, 0, &made, &seams, &err),
                      2);
            EXPECT_EQ(made, 2);
            EXPECT_EQ(err, 0);
            std::vector<AG_FACE*> f = ring.all();
            ASSERT_EQ(f.size(), 3u);
            std::vector<double> areas;
            for (AG_FACE* face : f)
                areas.push_back(uv_area(face));
            std::sort(areas.begin(), areas.end());
            EXPECT_NEAR(areas[0], 0.3, 1e-9);
            EXPECT_NEAR(areas[1], 0.3, 1e-9);
            EXPECT_NEAR(areas[2], 0.4, 1e-9);
        }
    }
    // Separate splines paired by position: the counts must agree.
    TwoStrokes strokes(-0.5, 1.5);
    Line one(-0.5, 0.5, 1.5, 0.5);
    FaceRing ring(unit_square());
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(ring.first, one.xyz, strokes.uv, 0, 1e-6, 0, &made, &seams, &err), -1);
    EXPECT_EQ(ring.all().size(), 1u);
}

// A curve whose spline ends cannot be evaluated has no form to tell one
// stroke from several: the split is refused, heard once (from the form),
// the face as it was.
TEST_F(FaceSplit, ACurveWhoseEndsCannotBeEvaluatedIsRefused)
{
    for (int given = 0; given < 2; ++given) {  // both curves, the 3D curve alone
        SCOPED_TRACE(given);
        TwoStrokes strokes(-0.5, 1.5);
        // The second 3D stroke starts where its weight is zero (unclamped).
        ag_free(&strokes.xyz);
        const double a[3] = {-0.5, 0.3, 0}, b[3] = {1.5, 0.3, 0};
        strokes.xyz = topo_test::line(a, b, 3, 0, 1);
        ag_crv_append_bs(strokes.xyz, spline_test::make(2, {-1, 0, 1, 2, 3, 4},
                                                        {{1, 0.7, 0, 0}, {1, 0.7, 0, 0}, {-1, 0.7, 0, 1}}, true));
        FaceRing ring(unit_square());
        int made = -1, seams = -1, err = -1;
        heard_errors::Recording heard;
        EXPECT_EQ(ag_face_split_by_crv(ring.first, strokes.xyz, given == 1 ? nullptr : strokes.uv, 0, 1e-6, 0, &made,
                                       &seams, &err),
                  -1);
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_CRV_JOIN_ERR, 3}}));
        EXPECT_EQ(ring.all().size(), 1u);
    }
}

TEST_F(FaceSplit, PiecesMeetingOnAnEdgeWithinTheToleranceShareOnePoint)
{
    // A line up at u = 0.5 and one from 3e-7 to its right on the bottom
    // (tolerance 1e-6) up to (1, 0.5): both cut the bottom at one point, so
    // no sliver edge is left between them.
    const double off = 3e-7;
    const double a[2] = {0.5, -0.5}, b[2] = {0.5, 1.5}, c[2] = {0.25 + off, -0.25}, d[2] = {1.25 + off, 0.75};
    AG_CURVE* uv = strokes_2d(a, b, c, d);
    FaceRing ring(unit_square());
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(ring.first, nullptr, uv, 0, 1e-6, 0, &made, &seams, &err), 2);
    ag_free(&uv);
    std::vector<AG_FACE*> f = ring.all();
    ASSERT_EQ(f.size(), 3u);
    std::vector<double> areas;
    int on_bottom = 0;
    for (AG_FACE* face : f) {
        areas.push_back(uv_area(face));
        for (AG_TEDGE* te : tedges(face->ob)) {
            double s[3] = {0, 0, 0}, e[3] = {0, 0, 0};
            ag_crv_end_pt(te->pedge, 0, s);
            ag_crv_end_pt(te->pedge, 1, e);
            if (s[1] == 0 && e[1] == 0) {
                ++on_bottom;
                EXPECT_TRUE(s[0] == 0.5 || e[0] == 0.5 || s[0] == 0 || e[0] == 1) << s[0] << " " << e[0];
            }
        }
    }
    EXPECT_EQ(on_bottom, 2);  // the bottom cut once
    // The triangle from (0.5, 0): to (1, 0) and up to where the second line
    // meets the right side, 0.5 - off.
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 0.25 * (0.5 - off), 1e-12);
    EXPECT_NEAR(areas[1], 0.5 - 0.25 * (0.5 - off), 1e-12);
    EXPECT_NEAR(areas[2], 0.5, 1e-12);
}

TEST_F(FaceSplit, PiecesMeetingAcrossTheSeamWithinTheToleranceShareOnePoint)
{
    // On the cylinder one piece runs from the bottom to the seam side u = 1
    // at v = 0.25, the other leaves the seam side u = 0 3e-7 higher: the
    // same place on the cylinder within the tolerance, so each seam side is
    // cut once (no sliver edge on either).
    const double off = 3e-7;
    const double a[2] = {0.5, -0.25}, b[2] = {1.25, 0.5}, c[2] = {-0.25, off}, d[2] = {0.75, 1 + off};
    AG_CURVE* uv = strokes_2d(a, b, c, d);
    FaceRing ring(ag_face_from_srf(topo_test::cylinder()));
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(ring.first, nullptr, uv, 0, 1e-6, 0, &made, &seams, &err), 2);
    ag_free(&uv);
    int on_seam[2] = {0, 0};
    for (AG_FACE* face : ring.all())
        for (AG_TEDGE* te : tedges(face->ob)) {
            double s0[3] = {0, 0, 0}, s1[3] = {0, 0, 0};
            ag_crv_end_pt(te->pedge, 0, s0);
            ag_crv_end_pt(te->pedge, 1, s1);
            for (int k = 0; k < 2; ++k)
                on_seam[k] += std::fabs(s0[0] - k) < 1e-12 && std::fabs(s1[0] - k) < 1e-12;
        }
    EXPECT_EQ(on_seam[0], 2);
    EXPECT_EQ(on_seam[1], 2);
}

// Moving the pieces' ends together needs the closest point on the twin
// across the seam: a refusal there (or anywhere in the split) fails the
// split; a split that answers must cut each seam side once, as without one.
TEST_F(FaceSplit, ARefusalWhileEndsAreMovedTogetherFailsTheSplit)
{
    const double off = 3e-7;
    const double a[2] = {0.5, -0.25}, b[2] = {1.25, 0.5}, c[2] = {-0.25, off}, d[2] = {0.75, 1 + off};
    int failures = 0;
    for (long n = 0;; ++n) {
        FaceRing ring(ag_face_from_srf(topo_test::cylinder()));
        AG_CURVE* first = topo_test::line(a, b, 2, 0, 1);
        AG_CURVE* second = topo_test::line(c, d, 2, 1, 2);
        int err = 0;
        AG_TEDL* pieces = ag_x_crv_face_pieces(ring.first, first, nullptr, 1e-6, 1, &err);
        AG_TEDL* more = ag_x_crv_face_pieces(ring.first, second, nullptr, 1e-6, 1, &err);
        ag_free(&first);
        ag_free(&second);
        ASSERT_NE(pieces, nullptr);
        ASSERT_NE(more, nullptr);
        AG_TEDL* last = pieces->prev;
        last->next = more, more->prev->next = pieces;
        pieces->prev = more->prev, more->prev = last;
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        int made = -1, seams = -1;
        err = 0;
        const int r = ag_face_split_by_tedls(ring.first, 1e-6, pieces, 0, &made, &seams, &err);
        const bool refused = kernel_test::refuse_at() == -1;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        ag_tedl_ring_free(&pieces);
        if (r < 0) {
            ++failures;
        } else {
            EXPECT_EQ(r, 2) << "refusal " << n;
            int on_seam[2] = {0, 0};
            for (AG_FACE* face : ring.all())
                for (AG_TEDGE* te : tedges(face->ob)) {
                    double s0[3] = {0, 0, 0}, s1[3] = {0, 0, 0};
                    ag_crv_end_pt(te->pedge, 0, s0);
                    ag_crv_end_pt(te->pedge, 1, s1);
                    for (int k = 0; k < 2; ++k)
                        on_seam[k] += std::fabs(s0[0] - k) < 1e-12 && std::fabs(s1[0] - k) < 1e-12;
                }
            EXPECT_EQ(on_seam[0], 2) << "refusal " << n;
            EXPECT_EQ(on_seam[1], 2) << "refusal " << n;
        }
        if (!refused)
            break;
    }
    EXPECT_GT(failures, 0);
}

// The pieces of a curve inside a face, each request refused in turn: the
// whole set of pieces, or err 1 with the failure heard by the error hook
// exactly once (whichever step beneath or the imprint itself reported it);
// with the 3D curve given, made from the (u, v) curve, or alone and
// projected onto the surface (whole or spline by spline).
TEST_F(FaceSplit, ARefusedPieceIsHeardOnceAndFailsTheImprint)
{
    enum Given { BOTH, UV_ONLY, XYZ_ONLY, XYZ_BY_SPLINE };
    for (const Given given : {BOTH, UV_ONLY, XYZ_ONLY, XYZ_BY_SPLINE}) {
        SCOPED_TRACE(given);
        AG_FACE* sq = nullptr;
        Line* across = nullptr;
        kernel_test::expect_error_or_whole(
            [&] {
                sq = unit_square();
                across = new Line(-0.5, 0.3, 1.5, 0.6);
            },
            [&](int* err) {
                heard_errors::Recording recording;
                AG_TEDL* ring =
                    given == XYZ_BY_SPLINE
                        ? ag_x_splines_face_pieces(sq, across->xyz, 1e-6, 1, err)
                        : ag_x_crv_face_pieces(sq, given == XYZ_ONLY ? nullptr : across->uv,
                                               given == UV_ONLY ? nullptr : across->xyz, 1e-6, 1, err);
                std::vector<double> got;
                if (*err) {
                    EXPECT_EQ(heard_errors::list().size(), 1u)
                        << (heard_errors::list().empty() ? 0 : heard_errors::list().back().first);
                }
                for (AG_TEDL* r : trim_test::ring_members(ring)) {
                    double d[2] = {0, 0};
                    ag_crv_domain(r->te->pedge, d);
                    got.insert(got.end(), {d[0], d[1], double(r->ote0 != nullptr), double(r->ote1 != nullptr)});
                }
                ag_tedl_ring_free(&ring);
                return got;
            },
            [&] {
                delete across;
                ag_free(&sq);
            },
            [](int e) { return e == 1; });
    }
}

TEST_F(FaceSplit, PoleSidesRunOverTheirCoordinate)
{
    // The sphere's pole sides (no 3D curve, no twin) put on the parameters
    // [3, 4] first; splitting the face gives them back the u range they
    // cover, each still running its own way. The square's sides, on a
    // surface without poles, keep theirs.
    for (bool on_sphere : {true, false}) {
        SCOPED_TRACE(on_sphere);
        FaceRing ring(on_sphere ? topo_test::sphere_face() : unit_square());
        std::vector<AG_TEDGE*> sides = tedges(ring.first->ob);
        std::vector<std::vector<double>> starts;
        for (AG_TEDGE* te : sides) {
            AG_SPLINE* bs = te->pedge->bs0;
            if (!te->twin && (on_sphere ? !te->edge : true) && bs->degree == 1 && bs->spans == 1) {
                *bs->node0->t = 3;
                *bs->noden->t = 4;
            }
            double P[3] = {0, 0, 0};
            ag_crv_end_pt(te->pedge, 0, P);
            starts.push_back({P[0], P[1]});
        }
        AG_CURVE* c = circle2d(0.5, 0.5, 0.1);
        int made = -1, seams = -1, err = -1;
        EXPECT_EQ(ag_face_split_by_crv(ring.first, nullptr, c, 0, 1e-6, 0, &made, &seams, &err), 1);
        ag_free(&c);
        int moved = 0, kept = 0;
        for (size_t i = 0; i < sides.size(); ++i) {
            AG_TEDGE* te = sides[i];
            double d[2], P[3] = {0, 0, 0};
            ag_crv_domain(te->pedge, d);
            ag_crv_end_pt(te->pedge, 0, P);
            EXPECT_EQ(P[0], starts[i][0]);
            EXPECT_EQ(P[1], starts[i][1]);
            if (!te->twin) {
                moved += d[0] == 0 && d[1] == 1;
                kept += d[0] == 3 && d[1] == 4;
            }
        }
        EXPECT_EQ(moved, on_sphere ? 2 : 0);
        EXPECT_EQ(kept, on_sphere ? 0 : 4);
    }
}

TEST_F(FaceSplit, CornerTestAtTheSquaresLowerRightVertex)
{
    // E is the bottom side (ending at (1, 0)), its successor the right side;
    // the face's corner there opens up and to the left.
    FaceRing ring(unit_square());
    AG_TEDGE* E = trim_test::side(ring.first, 0);
    const struct {
        double dx, dy;
        int inside;
    } cases[] = {
        {-1, 1, 1},      // into the face
        {1, 1, 0},       // out to the right
        {-1, -1, 0},     // below the bottom
        {0.1, 1, 0},     // just right of the right side
        {-1, 1e-3, 1},   // just above the bottom side
        {-1, -1e-5, 1},  // along the bottom within 0.01 degrees: taken along it
        {-1, -1e-3, 0},
    };
    for (const auto& c : cases)
        for (int end : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " end " << end);
            const double V[2] = {1, 0}, W[2] = {1 + 0.3 * c.dx, 0.3 * c.dy};
            AG_CURVE* p = end ? topo_test::line(W, V, 2, 0, 1) : topo_test::line(V, W, 2, 0, 1);
            AG_TEDGE* N = ag_te_new(nullptr, nullptr, nullptr, nullptr, 0, 0, -1, 0, p, 0, nullptr);
            EXPECT_EQ(ag_te_corner_test(E, N, end), c.inside);
            ag_free(&N);
        }
}

TEST_F(FaceSplit, PieceFromAVertexPassedTwiceTakesTheCornerItLeavesInto)
{
    // A slit up from (0.5, 0) to (0.5, 0.5), then a line from the slit's
    // foot to (1, 0.5): the boundary passes (0.5, 0) twice (the bottom's
    // left half ends there, and the slit's way back down). The line leaves
    // into the corner right of the slit, so the triangle it cuts off has
    // three edges and the slit stays with the rest.
    const double a[2] = {0.5, -0.5}, b[2] = {0.5, 0.5}, c[2] = {0.25, -0.25}, d[2] = {1.25, 0.75};
    AG_CURVE* uv = strokes_2d(a, b, c, d);
    FaceRing ring(unit_square());
    int made = -1, seams = -1, err = -1;
    EXPECT_EQ(ag_face_split_by_crv(ring.first, nullptr, uv, 0, 1e-6, 0, &made, &seams, &err), 1);
    ag_free(&uv);
    std::vector<AG_FACE*> f = ring.all();
    ASSERT_EQ(f.size(), 2u);
    AG_FACE* triangle = uv_area(f[0]) < uv_area(f[1]) ? f[0] : f[1];
    AG_FACE* rest = triangle == f[0] ? f[1] : f[0];
    EXPECT_NEAR(uv_area(triangle), 0.125, 1e-12);
    EXPECT_NEAR(uv_area(rest), 0.875, 1e-12);
    EXPECT_EQ(tedges(triangle->ob).size(), 3u);
    int slit_sides = 0;  // tedges whose twin lies in the same loop
    for (AG_TEDGE* te : tedges(rest->ob))
        slit_sides += te->twin && te->twin->owner == rest->ob;
    EXPECT_EQ(slit_sides, 2);
}

TEST_F(FaceSplit, ListsOfCurvesSplitTheFaceAndTheFacesSplitOffIt)
{
    for (bool in_3d : {false, true}) {
        SCOPED_TRACE(in_3d ? "3D curves projected" : "(u, v) curves lifted");
        // The square in a ring with a second face that the curves leave alone.
        AG_FACE* sq = trim_test::two_squares(false);
        AG_FACE* other = sq->next;
        FaceRing ring(sq);
        AG_CRVS_LIST* list = nullptr;
        for (double v : {0.3, 0.7}) {
            // The 3D curves run from edge to edge: the projection cuts a curve
            // leaving the domain only to about 2e-4 of the edge.
            const double a2[2] = {-0.5, v}, b2[2] = {0.8, v}, a3[3] = {0, v, 0}, b3[3] = {0.8, v, 0};
            const double c2[2] = {0.8, v}, d2[2] = {1.5, v}, c3[3] = {0.8, v, 0}, d3[3] = {1, v, 0};
            AG_CURVE* c = in_3d ? topo_test::line(a3, b3, 3, 0, 1) : topo_test::line(a2, b2, 2, 0, 1);
            AG_CURVE* d = in_3d ? topo_test::line(c3, d3, 3, 1, 2) : topo_test::line(c2, d2, 2, 1, 2);
            c = ag_crv_join(c, d);  // one curve of two splines, straight through
            ag_free(&d);
            if (!list)
                list = ag_crvs_list_new(c);
            else
                ag_crvs_list_append(list, c);
        }
        int made = -1, err = -1;
        int r = in_3d ? ag_faces_split_by_crvs3d(sq, list, 1e-6, 0, &made, &err)
                      : ag_faces_split_by_crvs2d(sq, list, 1e-6, &made, &err);
        ag_crvs_list_free(&list);
        EXPECT_EQ(r, 2);
        EXPECT_EQ(made, 2);
        EXPECT_EQ(err, 0);
        std::vector<AG_FACE*> f = ring.all();
        ASSERT_EQ(f.size(), 4u);
        EXPECT_EQ(f[3], other);  // the new faces follow the square, then the ring goes on
        std::vector<double> areas;
        for (int i = 0; i < 3; ++i)
            areas.push_back(uv_area(f[i]));
        std::sort(areas.begin(), areas.end());
        EXPECT_NEAR(areas[0], 0.3, 1e-9);
        EXPECT_NEAR(areas[1], 0.3, 1e-9);
        EXPECT_NEAR(areas[2], 0.4, 1e-9);
        EXPECT_NEAR(uv_area(other), 1.0, 1e-12);
    }
}

TEST_F(FaceSplit, NearestFaceToACurve)
{
    AG_FACE* left = trim_test::two_squares(false);
    AG_FACE* right = left->next;
    FaceRing ring(left);
    const double a[3] = {1.5, 0.5, 0}, b[3] = {1.6, 0.5, 0};
    AG_CURVE* near_right = topo_test::line(a, b, 3, 0, 1);
    EXPECT_EQ(ag_face_find_nearest(left, near_right), right);
    EXPECT_EQ(ag_face_find_nearest(right, near_right), right);  // the left one lies farther: refused
    const double c[3] = {0.4, 0.5, 0}, d[3] = {0.5, 0.5, 0};
    AG_CURVE* near_left = topo_test::line(c, d, 3, 0, 1);
    EXPECT_EQ(ag_face_find_nearest(left, near_left), left);
    EXPECT_EQ(ag_face_find_nearest(nullptr, near_left), nullptr);
    ag_free(&near_right);
    ag_free(&near_left);
}

TEST_F(FaceSplit, SeamTurnedAwayFromACurveCrossingIt)
{
    AG_SURFACE* cyl = topo_test::cylinder();  // the seam along (1, 0, z)
    cyl->stype = AG_SRF_CYLINDER;
    const double a[3] = {1, -0.3, 0.2}, b[3] = {1, 0.3, 0.8}, c[3] = {-1, -0.3, 0.2}, d[3] = {-1, 0.3, 0.8};
    AG_CURVE* across = topo_test::line(a, b, 3, 0, 1);
    AG_CURVE* away = topo_test::line(c, d, 3, 0, 1);
    EXPECT_EQ(ag_srf_seam_clear(cyl, away, 1e-6), 0);  // opposite the seam already
    EXPECT_EQ(ag_srf_seam_clear(cyl, across, 1e-6), 1);
    // The same cylinder, its seam now opposite the curve, at x = -1.
    double S[3];
    ag_srf_eval_pt(0.0, 0.5, cyl, S);
    EXPECT_NEAR(S[0], -1.0, 1e-9);
    EXPECT_NEAR(S[1], 0.0, 1e-9);
    ag_srf_eval_pt(0.3, 0.25, cyl, S);
    EXPECT_NEAR(std::hypot(S[0], S[1]), 1.0, 1e-9);
    EXPECT_EQ(ag_srf_seam_clear(cyl, across, 1e-6), 0);  // nothing crossed any more
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    AG_SURFACE* plane = topo_test::plane(O, X, Y);
    EXPECT_EQ(ag_srf_seam_clear(plane, across, 1e-6), 0);
    ag_free(&plane);
    AG_SURFACE* unknown = topo_test::cylinder();  // the same shape, not known as a cylinder
    EXPECT_EQ(ag_srf_seam_clear(unknown, across, 1e-6), -2);
    ag_free(&unknown);
    // A surface of revolution is never turned here, and the record read to
    // tell its kind is given back (the fixture counts every block).
    const double knots[7] = {0, 0, 0, 0.4, 1, 1, 1},
                 cps[5][3] = {{3, 0, 1}, {2, 0, 2}, {4, 0, 3}, {3, 0, 5}, {5, 0, 6}}, z[3] = {0, 0, 1};
    int err = 0, code = 0;
    AG_SPLINE* profile = ag_bs_build(3, 2, knots, 0, &cps[0][0], 3, 0, &err);
    AG_SURFACE* rev = ag_srf_revolve(profile, O, z, 0, 0, &code);
    ASSERT_NE(rev, nullptr);
    ASSERT_EQ(rev->stype, AG_SRF_REV);
    const double e[3] = {3, -0.3, 1.2}, f[3] = {3, 0.3, 1.8};
    AG_CURVE* onRev = topo_test::line(e, f, 3, 0, 1);
    EXPECT_LE(ag_srf_seam_clear(rev, onRev, 1e-6), 0);
    ag_free(&onRev);
    ag_free(&rev);
    ag_free(&profile);
    ag_free(&across);
    ag_free(&away);
    ag_free(&cyl);
}

}  // namespace
