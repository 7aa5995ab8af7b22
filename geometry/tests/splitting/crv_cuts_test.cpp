// From cuts to loops: refinement puts each cut exactly on the edge it hits
// (and the curve through that edge point), each inside stretch becomes a
// loop whose ends sit on the surface and on the edges they reach, and the
// trimming-edge end questions and moves answer as the loop building needs.
#include <cmath>
#include <vector>

#include "geometry/ag_crv_cut_list.h"
#include "geometry/ag_spline.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/splitting/imprint_fixtures.h"
#include "geometry/tests/splitting/trim_fixtures.h"

namespace {

using CrvCuts = KernelTest;
using imprint_test::line3;
using trim_test::ring_members;

double dist(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

std::vector<double> pt(void* crv, double t)
{
    std::vector<double> P(3, 0.0);
    EXPECT_EQ(ag_eval_pt(t, crv, P.data()), 0);
    return P;
}

// The segment from a to b over [0, 1] in 3D.
AG_CURVE* seg(const double* a, const double* b) { return topo_test::line(a, b, 3, 0, 1); }

TEST_F(CrvCuts, RefinementPutsEachCutOnItsEdgeAndTheCurveThroughIt)
{
    struct {
        double z;      // the curve's height over the face's plane
        double shift;  // added to every cut's t before refining
    } cases[] = {{0.0, 3e-6}, {1e-7, 0.0}, {1e-7, -2e-6}, {0.0, 5e-8}};
    for (auto& k : cases) {
        AG_FACE* face = trim_test::unit_square();
        const double a[3] = {0.4, -0.5, k.z}, b[3] = {0.4, 1.5, k.z};
        AG_CURVE* crv = seg(a, b);
        int err = 0;
        AG_CRV_CUT* ring = ag_face_crv_cut_list(face, crv, 1e-6, &err);
        ASSERT_NE(ring, nullptr);
        std::vector<AG_CRV_CUT*> cuts = ring_members(ring);
        ASSERT_EQ(cuts.size(), 4u);
        for (AG_CRV_CUT* c : cuts)
            if (c->te)
                c->t += k.shift;
        ASSERT_EQ(ag_cut_list_refine(crv, ring, 1e-6, &err), 0);
        EXPECT_EQ(err, 0);
        for (int i : {1, 2}) {
            AG_CRV_CUT* c = cuts[i];
            ASSERT_NE(c->te, nullptr);
            std::vector<double> E = pt(ag_te_edge(c->te), c->s), C = pt(crv, c->t);
            EXPECT_LE(dist(E.data(), C.data()), 1e-15) << k.z << " " << k.shift;
            // A shift below 1e-7 is kept; a larger one is undone.
            double want = i == 1 ? 0.25 : 0.75;
            EXPECT_NEAR(c->t, std::fabs(k.shift) > 1e-7 ? want : want + k.shift, 1e-12) << k.shift;
        }
        ag_crv_cut_list_free(&ring);
        ag_free((void**)&crv);
        ag_free((void**)&face);
    }
}

// A closed curve that starts on an edge (a circle below the square,
// touching its bottom side where it starts) meets it at both ends of its
// domain; the closest point to the edge point may be found at either end,
// and neither end cut jumps to the other.
TEST_F(CrvCuts, RefinementKeepsTheEndsOfAClosedCurveApart)
{
    AG_FACE* face = trim_test::unit_square();
    int status = 0;
    const double c[3] = {0.5, -0.25, 0.0}, z[3] = {0, 0, 1};
    AG_CURVE* crv = ag_crv_from_bs(ag_bs_circle(c, 0.25, z, 3, &status));
    ASSERT_NE(crv, nullptr);
    double d[2];
    ASSERT_EQ(ag_crv_get_domain(crv, d), 0);
    int err = 0;
    AG_CRV_CUT* ring = ag_face_crv_cut_list(face, crv, 1e-6, &err);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->te, nullptr);  // the start lies on the bottom edge
    ASSERT_NE(ring->prev->te, nullptr);
    ASSERT_EQ(ag_cut_list_refine(crv, ring, 1e-6, &err), 0);
    EXPECT_NEAR(ring->t, d[0], 1e-12);
    EXPECT_NEAR(ring->prev->t, d[1], 1e-12);
    for (AG_CRV_CUT* k : ring_members(ring))
        if (k->te) {
            std::vector<double> E = pt(ag_te_edge(k->te), k->s), C = pt(crv, k->t);
            EXPECT_LE(dist(E.data(), C.data()), 1e-15) << k->t;
        }
    ag_crv_cut_list_free(&ring);
    ag_free((void**)&crv);
    ag_free((void**)&face);
}

TEST_F(CrvCuts, RefinementOfACutOffItsEdgeFails)
{
    AG_FACE* face = trim_test::unit_square();
    AG_CURVE* crv = line3(0.4, -0.5, 0.4, 1.5);
    int err = 0;
    AG_CRV_CUT* ring = ag_face_crv_cut_list(face, crv, 1e-6, &err);
    ASSERT_NE(ring, nullptr);
    ring->next->s = 7.0;  // outside the bottom edge's [0, 1]
    heard_errors::Recording rec;
    EXPECT_EQ(ag_cut_list_refine(crv, ring, 1e-6, &err), 1);
    EXPECT_EQ(err, 7449);
    ASSERT_EQ(heard_errors::list().size(), 1u);
    EXPECT_EQ(heard_errors::list()[0], std::make_pair(7449, 1));
    ag_crv_cut_list_free(&ring);
    ag_free((void**)&crv);
    ag_free((void**)&face);
}

TEST_F(CrvCuts, InsideStretchesBecomeLoopsEndingOnTheEdgesTheyReach)
{
    struct {
        double x0, y0, x1, y1;
        int loops;
        int on_edges;  // loop ends that lie on a face edge
    } cases[] = {
        {0.4, -0.5, 0.4, 1.5, 1, 2},  // across
        {0.2, 0.3, 0.8, 0.6, 1, 0},   // wholly inside: the whole curve
        {0.5, 0.5, 1.5, 0.5, 1, 1},   // from inside out through a side
        {0.2, 0.0, 0.8, 0.0, 0, 0},   // along the bottom edge
        {2.0, 2.0, 3.0, 3.0, 0, 0},   // outside
    };
    for (auto& k : cases) {
        AG_FACE* face = trim_test::unit_square();
        AG_CURVE* crv = line3(k.x0, k.y0, k.x1, k.y1);
        int err = -1;
        AG_CRV_CUT* ring = ag_face_crv_cuts(face, crv, 1e-6, 1e-6, 1, &err);
        ASSERT_NE(ring, nullptr) << k.x0;
        EXPECT_EQ(err, 0);
        int loops = 0, on_edges = 0;
        for (AG_CRV_CUT* c : ring_members(ring)) {
            if (!c->loop)
                continue;
            ++loops;
            EXPECT_EQ(c->flag, 0);
            EXPECT_EQ(c->loop->owner, face);
            AG_TEDGE* ends[2] = {c->loop->te0, c->loop->te0->prev};
            AG_CRV_CUT* cut_at[2] = {c, c->next};
            for (int e = 0; e < 2; ++e) {
                double uv[2], P[3], S[3];
                ASSERT_EQ(ag_te_end_pts(ends[e], e, uv, P, S), 1);
                EXPECT_LE(dist(P, S), 1e-15);
                if (AG_TEDGE* te = cut_at[e]->te) {
                    ++on_edges;
                    std::vector<double> E = pt(ag_te_edge(te), cut_at[e]->s);
                    EXPECT_LE(dist(P, E.data()), 1e-15) << k.x0 << " end " << e;
                }
            }
        }
        EXPECT_EQ(loops, k.loops) << k.x0 << " " << k.y0;
        EXPECT_EQ(on_edges, k.on_edges) << k.x0 << " " << k.y0;
        EXPECT_EQ(ag_check(face), 0);
        ag_crv_cut_list_free(&ring);
        ag_free((void**)&crv);
        ag_free((void**)&face);
    }
}

TEST_F(CrvCuts, FailuresFreeTheRingAndReportTheStep)
{
    // A curve of separate strokes has no cuts (and no error).
    AG_FACE* face = trim_test::unit_square();
    AG_CURVE* strokes = line3(0.1, 0.1, 0.3, 0.3);
    AG_CURVE* more = line3(0.6, 0.6, 0.8, 0.9);
    trim_test::append_splines(strokes, &more);
    strokes->form = -1;
    int err = -1;
    EXPECT_EQ(ag_face_crv_cuts(face, strokes, 1e-6, 1e-6, 1, &err), nullptr);
    EXPECT_EQ(err, 0);
    ag_free((void**)&strokes);
    // A face without a surface gives no cut list.
    AG_CURVE* crv = line3(0.4, -0.5, 0.4, 1.5);
    AG_SURFACE* srf = face->srf;
    face->srf = nullptr;
    {
        heard_errors::Recording rec;
        EXPECT_EQ(ag_face_crv_cuts(face, crv, 1e-6, 1e-6, 1, &err), nullptr);
        EXPECT_EQ(err, 6189);
        ASSERT_EQ(heard_errors::list().size(), 1u);
        EXPECT_EQ(heard_errors::list()[0], std::make_pair(6189, 1));
    }
    face->srf = srf;
    // Once on a face of its own, so that the curve's cached box is made.
    AG_CRV_CUT* warm = ag_face_crv_cuts(face, crv, 1e-6, 1e-6, 0, &err);
    ASSERT_NE(warm, nullptr);
    ag_crv_cut_list_free(&warm);
    ag_free((void**)&face);
    // Every refused allocation fails the whole call, leaving nothing but
    // what the face and the curve hold (the face's edges are moved).
    for (long n = 0;; ++n) {
        long live = kernel_test::live_allocations();
        face = trim_test::unit_square();
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        err = 0;
        AG_CRV_CUT* ring = ag_face_crv_cuts(face, crv, 1e-6, 1e-6, 0, &err);
        bool refused = kernel_test::refuse_at() == -1;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        if (!refused) {
            ASSERT_NE(ring, nullptr);
            EXPECT_EQ(ring_members(ring).size(), 4u);
            ag_crv_cut_list_free(&ring);
            ag_free((void**)&face);
            break;
        }
        EXPECT_EQ(ring, nullptr) << n;
        EXPECT_EQ(err, 6189) << n;
        ag_crv_cut_list_free(&ring);
        ag_free((void**)&face);
        if (!kernel_test::pools_on()) {
            EXPECT_EQ(kernel_test::live_allocations(), live) << n << ": left over";
        }
    }
    ag_free((void**)&crv);
}

TEST_F(CrvCuts, EdgeEndPointsNeedBothCurvesOverTheEnd)
{
    AG_FACE* face = trim_test::unit_square();
    AG_TEDGE* bottom = trim_test::side(face, 0);
    double uv[2], P[3], S[3];
    ASSERT_EQ(ag_te_end_pts(bottom, 1, uv, P, S), 1);
    EXPECT_EQ(uv[0], 1.0);
    EXPECT_EQ(uv[1], 0.0);
    EXPECT_EQ(P[0], 1.0);
    EXPECT_EQ(S[0], 1.0);
    // A reversed edge on its twin's curve: the end parameter is negated.
    AG_FACE* two = trim_test::two_squares(true);
    AG_TEDGE* left_of_right = trim_test::side(two->next, 3);
    ASSERT_EQ(left_of_right->revedge, 1);
    ASSERT_EQ(ag_te_end_pts(left_of_right, 0, uv, P, nullptr), 1);
    EXPECT_EQ(uv[0], 0.0);
    EXPECT_EQ(uv[1], 1.0);
    EXPECT_EQ(P[0], 1.0);
    EXPECT_EQ(P[1], 1.0);
    // No pedge, or a pedge whose end lies off the 3D curve's domain.
    AG_CURVE* pedge = bottom->pedge;
    bottom->pedge = nullptr;
    EXPECT_EQ(ag_te_end_pts(bottom, 0, uv, P, S), 0);
    bottom->pedge = pedge;
    ag_crv_reparam(pedge, 0.0, 2.0);
    EXPECT_EQ(ag_te_end_pts(bottom, 1, uv, P, S), 0);
    EXPECT_EQ(ag_te_end_pts(bottom, 0, uv, P, S), 1);
    for (AG_FACE* f : ring_members(two))
        ag_free((void**)&f);
    ag_free((void**)&face);
}

TEST_F(CrvCuts, ASeamEdgeHandsOverToTheTwinPassingNearer)
{
    // The square's right and left sides paired on the one face, as a seam.
    AG_FACE* face = trim_test::unit_square();
    AG_TEDGE *right = trim_test::side(face, 1), *left = trim_test::side(face, 3);
    topo_test::make_twins(right, left);
    struct {
        double t, u, v;
        int twin;
    } cases[] = {{0.5, 0.01, 0.5, 1}, {0.5, 0.99, 0.5, 0}, {0.2, 0.4, 0.2, 1}, {0.2, 0.6, 0.2, 0}};
    for (auto& k : cases)
        EXPECT_EQ(ag_te_pick_twin(right, k.t, k.u, k.v), k.twin) << k.u;
    // No twin, or a twin on another face: the edge itself.
    EXPECT_EQ(ag_te_pick_twin(trim_test::side(face, 0), 0.5, 0.5, 0.0), 0);
    AG_FACE* two = trim_test::two_squares(true);
    EXPECT_EQ(ag_te_pick_twin(trim_test::side(two, 1), 0.5, 1.0, 0.5), 0);
    for (AG_FACE* f : ring_members(two))
        ag_free((void**)&f);
    ag_free((void**)&face);
}

TEST_F(CrvCuts, EdgeMovesPassThroughTheGivenPoints)
{
    AG_FACE* face = trim_test::unit_square();
    AG_TEDGE* bottom = trim_test::side(face, 0);
    const double uv[2] = {0.5, 1e-7}, P[3] = {0.5, 1e-7, 0.0};
    double t = 0.5, out[3];
    ASSERT_EQ(ag_te_snap_pt(bottom, &t, uv, P, out), 1);
    EXPECT_EQ(dist(out, P), 0.0);
    std::vector<double> q = pt(bottom->pedge, t);
    EXPECT_EQ(q[0], uv[0]);
    EXPECT_EQ(q[1], uv[1]);
    // Its ends stay where they were.
    std::vector<double> a = pt(bottom->edge, 0.0), b = pt(bottom->edge, 1.0);
    EXPECT_EQ(a, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(b, (std::vector<double>{1, 0, 0}));
    // Off the domain, or without a 3D curve: nothing done.
    t = 1.5;
    EXPECT_EQ(ag_te_snap_pt(bottom, &t, uv, P, out), 0);
    AG_FACE* two = trim_test::two_squares(false);
    AG_TEDGE* lone = trim_test::side(two, 0);
    ag_free(&lone->edge);
    t = 0.5;
    EXPECT_EQ(ag_te_snap_pt(lone, &t, uv, P, out), 0);

    // An edge whose 3D end lies off the surface point of its pedge's end is
    // moved onto it; without a face there is no surface to ask.
    AG_TEDGE* top = trim_test::side(face, 2);
    AG_CURVE* edge = static_cast<AG_CURVE*>(top->edge);
    edge->bs0->prev->noden->Pw[2] = 1e-7;
    ag_box_invalidate(edge->bs0->prev);
    ag_box_invalidate(edge);
    ASSERT_EQ(ag_te_end_snap(top, 1), 1);
    double uv2[2], E[3], S[3];
    ASSERT_EQ(ag_te_end_pts(top, 1, uv2, E, S), 1);
    EXPECT_EQ(dist(E, S), 0.0);
    AG_BOUNDARY* owner = top->owner;
    top->owner = nullptr;
    EXPECT_EQ(ag_te_end_snap(top, 0), 0);
    top->owner = owner;
    for (AG_FACE* f : ring_members(two))
        ag_free((void**)&f);
    ag_free((void**)&face);
}

}  // namespace
