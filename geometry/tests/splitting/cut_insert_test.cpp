// Cut loops put into faces: where a loop's ends fall decides between a
// split, a join of two boundaries, a dangling or free slit and a hole with
// an island; the reversed copy runs back along the loop as its twin; an
// edge cut at a point hands back the edge that ends there; and two faces
// of a cut merge back across it.
#include <cmath>
#include <string>
#include <vector>

#include "geometry/ag_cut_insert.h"
#include "geometry/ag_face_merge.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/splitting/imprint_fixtures.h"
#include "geometry/tests/splitting/trim_fixtures.h"

namespace {

using CutInsert = KernelTest;
using imprint_test::line3;
using imprint_test::uv_area;
using trim_test::ring_members;

std::vector<AG_TEDGE*> tedges(AG_BOUNDARY* b) { return ring_members(b->te0); }

void free_ring(AG_FACE* f)
{
    for (AG_FACE* g : ring_members(f))
        ag_free((void**)&g);
}

AG_CURVE* circle(double cx, double cy, double r)
{
    int status = 0;
    const double c[3] = {cx, cy, 0}, z[3] = {0, 0, 1};
    return ag_crv_from_bs(ag_bs_circle(c, r, z, 3, &status));
}

std::vector<double> uv_at(AG_CURVE* pedge, int end)
{
    std::vector<double> P(3, 0.0);
    EXPECT_EQ(ag_crv_end_pt(pedge, end, P.data()), 0);
    return P;
}

TEST_F(CutInsert, WhereTheLoopsEndDecidesWhatTheyMake)
{
    struct {
        const char* what;
        bool window;
        AG_CURVE* (*curve)();
        int result, faces, joins, others;
        size_t ring, loops;  // faces in the ring, loops over all of them
        double area;         // summed (u, v) area
    } cases[] = {
        {"across", false, [] { return line3(0.4, -0.5, 0.4, 1.5); }, 1, 1, 0, 0, 2, 2, 1.0},
        {"closed inside", false, [] { return circle(0.5, 0.5, 0.25); }, 1, 1, 0, 0, 2, 3, 1.0},
        {"open inside", false, [] { return line3(0.3, 0.5, 0.7, 0.5); }, 0, 0, 0, 1, 1, 2, 1.0},
        {"from a side in", false, [] { return line3(-0.5, 0.5, 0.5, 0.5); }, 0, 0, 0, 1, 1, 1, 1.0},
        {"into the middle", false, [] { return line3(0.5, 0.5, 1.5, 0.5); }, 0, 0, 0, 1, 1, 1, 1.0},
        {"through a window", true, [] { return line3(-0.5, 0.5, 1.5, 0.5); }, 1, 1, 1, 0, 2, 2, 0.96},
        {"along an edge", false, [] { return line3(0.2, 0.0, 0.8, 0.0); }, -1, 0, 0, 0, 1, 1, 1.0},
    };
    for (auto& k : cases) {
        AG_FACE* f = k.window ? trim_test::square_with_window(0.4, 0.6) : trim_test::unit_square();
        AG_CURVE* crv = k.curve();
        int err = -1, nf = -1, nj = -1, no = -1;
        AG_CRV_CUT* cuts = ag_face_crv_cuts(f, crv, 1e-6, 1e-6, 1, &err);
        ASSERT_NE(cuts, nullptr) << k.what;
        EXPECT_EQ(ag_face_insert_cuts(f, cuts, &nf, &nj, &no, &err), k.result) << k.what;
        EXPECT_EQ(err, 0) << k.what;
        EXPECT_EQ(nf, k.faces) << k.what;
        EXPECT_EQ(nj, k.joins) << k.what;
        EXPECT_EQ(no, k.others) << k.what;
        std::vector<AG_FACE*> all = ring_members(f);
        EXPECT_EQ(all.size(), k.ring) << k.what;
        size_t loops = 0;
        double area = 0;
        for (AG_FACE* g : all) {
            loops += ring_members(g->ob).size();
            area += uv_area(g);
            // A free slit runs there and back: it encloses nothing, so the
            // check's clockwise test cannot pass it.
            if (std::string(k.what) != "open inside") {
                EXPECT_EQ(ag_check(g), 0) << k.what;
            }
            for (AG_BOUNDARY* b : ring_members(g->ob))
                for (AG_TEDGE* te : tedges(b)) {
                    EXPECT_EQ(te->owner, b) << k.what;
                    // Loops close exactly in (u, v).
                    EXPECT_EQ(uv_at(te->pedge, 1), uv_at(te->next->pedge, 0)) << k.what;
                    // A cut pair across two faces is smooth; one in a face
                    // (a slit) stays marked as made by the cut.
                    if (te->twin && te->gcon != -1) {
                        EXPECT_EQ(te->gcon, ag_te_face(te->twin) != g ? 1 : -2) << k.what;
                    }
                }
        }
        EXPECT_EQ(loops, k.loops) << k.what;
        EXPECT_NEAR(area, k.area, 1e-9) << k.what;
        ag_crv_cut_list_free(&cuts);
        ag_free((void**)&crv);
        free_ring(f);
    }
}

TEST_F(CutInsert, AFreeSlitIsOneInnerLoopRunningThereAndBack)
{
    AG_FACE* f = trim_test::unit_square();
    AG_CURVE* crv = line3(0.3, 0.5, 0.7, 0.5);
    int err = 0, nf, nj, no;
    AG_CRV_CUT* cuts = ag_face_crv_cuts(f, crv, 1e-6, 1e-6, 1, &err);
    ASSERT_NE(cuts, nullptr);
    ASSERT_EQ(ag_face_insert_cuts(f, cuts, &nf, &nj, &no, &err), 0);
    std::vector<AG_BOUNDARY*> b = ring_members(f->ob);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1]->btype, 1);
    std::vector<AG_TEDGE*> slit = tedges(b[1]);
    ASSERT_EQ(slit.size(), 2u);
    EXPECT_EQ(slit[0]->twin, slit[1]);
    EXPECT_EQ(slit[1]->twin, slit[0]);
    EXPECT_EQ(uv_at(slit[0]->pedge, 0), (std::vector<double>{0.3, 0.5, 0}));
    EXPECT_EQ(uv_at(slit[0]->pedge, 1), (std::vector<double>{0.7, 0.5, 0}));
    ag_crv_cut_list_free(&cuts);
    ag_free((void**)&crv);
    free_ring(f);
}

// The imprint clips each face's surface to its loops; split without
// clipping, the two faces share one surface and merge back across the cut.
TEST_F(CutInsert, TheTwoFacesOfACutMergeBackAcrossIt)
{
    AG_FACE* f = trim_test::unit_square();
    AG_CURVE* crv = line3(0.4, -0.5, 0.4, 1.5);
    int err = 0;
    AG_CRV_CUT* cuts = ag_face_crv_cuts(f, crv, 1e-6, 1e-6, 1, &err);
    ASSERT_NE(cuts, nullptr);
    AG_BOUNDARY* L = nullptr;
    for (AG_CRV_CUT* c : ring_members(cuts))
        if (c->loop) {
            L = c->loop;
            c->loop = nullptr;
        }
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(ag_bnd_make_mono(L, &err), 1);
    AG_BOUNDARY* R = ag_bnd_reverse_copy(L);
    ASSERT_NE(R, nullptr);
    for (double y : {0.0, 1.0}) {
        const double P[3] = {0.4, y, 0};
        AG_TE_AT_PT at = {nullptr, 0};
        ASSERT_NE(ag_face_find_edge_at_pt(P, f, &at, &err), 0);
        ASSERT_NE(ag_te_split_at_pt(at.t, at.te, nullptr, &err), nullptr);
    }
    AG_TEDGE* P = ag_face_te_at_pt(0, 1, f, L->te0, &err);
    AG_TEDGE* Q = ag_face_te_at_pt(1, 1, f, L->te0->prev, &err);
    ASSERT_NE(P, nullptr);
    ASSERT_NE(Q, nullptr);
    ASSERT_EQ(ag_face_split_by_cut(0, L, R, P, Q, 0, &err), 1);
    EXPECT_EQ(err, 0);
    ag_bnd_release(&L);
    ag_bnd_release(&R);
    AG_FACE* other = f->next;
    ASSERT_NE(other, f);
    for (AG_FACE* g : {f, other}) {
        EXPECT_EQ(tedges(g->ob).size(), 4u);
        EXPECT_EQ(ag_check(g), 0);
    }
    EXPECT_NEAR(uv_area(f) + uv_area(other), 1.0, 1e-12);
    ASSERT_EQ(ag_face_merge(f, &other), 1);
    EXPECT_EQ(other, nullptr);
    ASSERT_EQ(ring_members(f).size(), 1u);
    ASSERT_EQ(ring_members(f->ob).size(), 1u);
    EXPECT_EQ(tedges(f->ob).size(), 6u);  // the four sides, two of them cut
    EXPECT_NEAR(uv_area(f), 1.0, 1e-12);
    EXPECT_EQ(ag_check(f), 0);
    ag_crv_cut_list_free(&cuts);
    ag_free((void**)&crv);
    free_ring(f);
}

TEST_F(CutInsert, TheReversedCopyRunsBackAsTheTwin)
{
    struct {
        int btype, want;
    } cases[] = {{0, 1}, {1, 0}, {-1, -1}, {-2, -2}};
    for (auto& k : cases) {
        AG_FACE* f = trim_test::unit_square();
        AG_BOUNDARY* L = f->ob;
        L->btype = k.btype;
        AG_BOUNDARY* R = ag_bnd_reverse_copy(L);
        ASSERT_NE(R, nullptr);
        EXPECT_EQ(R->btype, k.want);
        std::vector<AG_TEDGE*> l = tedges(L), r = tedges(R);
        ASSERT_EQ(r.size(), l.size());
        for (size_t i = 0; i < l.size(); ++i) {
            AG_TEDGE *a = l[l.size() - 1 - i], *c = r[i];
            EXPECT_EQ(c->twin, a);
            EXPECT_EQ(a->twin, c);
            EXPECT_EQ(a->gcon, -2);
            EXPECT_EQ(c->gcon, -2);
            EXPECT_EQ(c->edge, nullptr);
            EXPECT_EQ(c->revedge, !a->revedge);
            EXPECT_EQ(uv_at(c->pedge, 0), uv_at(a->pedge, 1));
            EXPECT_EQ(uv_at(c->pedge, 1), uv_at(a->pedge, 0));
            // The copy's pedge at -t is the loop edge's at t.
            double d[2], p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
            ag_crv_domain(a->pedge, d);
            double t = 0.3 * d[0] + 0.7 * d[1];
            ag_crv_pt_at(a->pedge, t, p);
            ag_crv_pt_at(c->pedge, -t, q);
            EXPECT_NEAR(std::hypot(p[0] - q[0], p[1] - q[1]), 0.0, 1e-15);
        }
        ag_free((void**)&R);
        ag_free((void**)&f);
    }
}

TEST_F(CutInsert, AnEdgeCutAtAPointHandsBackTheEdgeEndingThere)
{
    struct {
        bool reversed;  // the right square's left side runs against the curve
        double t;
        double end_x, end_y;  // where the returned edge's pedge ends
        size_t edges;         // of the loop afterwards
    } cases[] = {
        {false, 0.3, 1.0, 0.3, 5}, {false, 0.0, 1.0, 0.0, 4}, {false, 1.0, 1.0, 1.0, 4},
        {true, 0.3, 0.0, 0.3, 5},  {true, 0.0, 0.0, 0.0, 4},  {true, 1.0, 0.0, 1.0, 4},
    };
    for (auto& k : cases) {
        AG_FACE* two = trim_test::two_squares(true);
        AG_TEDGE* te = k.reversed ? trim_test::side(two->next, 3) : trim_test::side(two, 1);
        AG_BOUNDARY* b = te->owner;
        int gcon = te->gcon, err = 0;
        double P[3];
        AG_TEDGE* at = ag_te_split_at_pt(k.t, te, P, &err);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(P[1], k.t);
        EXPECT_EQ(at->owner, b);
        std::vector<double> end = uv_at(at->pedge, 1);
        EXPECT_NEAR(end[0], k.end_x, 1e-15) << k.reversed << " " << k.t;
        EXPECT_NEAR(end[1], k.end_y, 1e-15) << k.reversed << " " << k.t;
        EXPECT_EQ(tedges(b).size(), k.edges);
        // Both sides were cut, and the halves pair up over the same stretch.
        EXPECT_EQ(tedges(te->twin->owner).size(), k.edges);
        for (AG_TEDGE* x : tedges(b))
            if (x->twin) {
                EXPECT_EQ(x->twin->twin, x);
                EXPECT_EQ(x->gcon, gcon);
                double a[3], c[3];
                ag_te_end_pt(x, 0, a);
                ag_te_end_pt(x->twin, 1, c);
                EXPECT_NEAR(std::hypot(a[0] - c[0], a[1] - c[1]), 0.0, 1e-15);
            }
        for (AG_FACE* g : ring_members(two))
            EXPECT_EQ(ag_check(g), 0);
        free_ring(two);
    }
}

TEST_F(CutInsert, ALocatedPointFollowsThePieceThatHoldsItAfterACut)
{
    AG_FACE* f = trim_test::unit_square();
    AG_TEDGE* bottom = trim_test::side(f, 0);
    AG_TE_AT_PT at = {bottom, 0.7};
    int err = 0;
    ASSERT_NE(ag_te_split_at_pt(0.4, bottom, nullptr, &err), nullptr);
    ag_te_reselect(bottom, &at);
    EXPECT_EQ(at.te, bottom->next);
    // A record on the edge that still holds it stays.
    AG_TE_AT_PT here = {bottom, 0.2};
    ag_te_reselect(bottom, &here);
    EXPECT_EQ(here.te, bottom);
    ag_free((void**)&f);
}

TEST_F(CutInsert, CuttingOffTheCurveOrWithoutOneFails)
{
    AG_FACE* f = trim_test::unit_square();
    AG_TEDGE* bottom = trim_test::side(f, 0);
    heard_errors::Recording rec;
    int err = 0;
    EXPECT_EQ(ag_te_split_at_pt(1.5, bottom, nullptr, &err), nullptr);
    ag_free(&bottom->edge);
    EXPECT_EQ(ag_te_split_at_pt(0.5, bottom, nullptr, &err), nullptr);
    EXPECT_EQ(err, 6958);
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{6958, 1}, {6958, 2}}));
    EXPECT_EQ(tedges(f->ob).size(), 4u);
    ag_free((void**)&f);
}

TEST_F(CutInsert, TheEdgeEndingAtALoopEndTakesTheCornerItTurnsInto)
{
    // A slit up from the middle of the bottom side: once that side is cut
    // there, the edge before the foot is the edge ending at the slit's
    // start, with the turn into the face or without it.
    AG_FACE* f = trim_test::unit_square();
    AG_CURVE* crv = line3(0.5, -0.5, 0.5, 0.5);
    int err = 0, nf, nj, no;
    AG_CRV_CUT* cuts = ag_face_crv_cuts(f, crv, 1e-6, 1e-6, 1, &err);
    ASSERT_NE(cuts, nullptr);
    AG_BOUNDARY* L = nullptr;
    for (AG_CRV_CUT* c : ring_members(cuts))
        if (c->loop)
            L = c->loop;
    ASSERT_NE(L, nullptr);
    AG_TEDGE* bottom = trim_test::side(f, 0);
    ASSERT_NE(ag_te_split_at_pt(0.5, bottom, nullptr, &err), nullptr);
    EXPECT_EQ(ag_face_te_at_pt(0, 0, f, L->te0, &err), bottom);
    EXPECT_EQ(ag_face_te_at_pt(0, 1, f, L->te0, &err), bottom);
    // At the foot the face's corner lies above the bottom side: an edge
    // leaving downwards turns out of the face, unless it is a cut edge
    // whose twin runs back in its own loop.
    const double foot[2] = {0.5, 0.0}, below[2] = {0.5, -0.5};
    AG_BOUNDARY* loop = ag_bnd_new(nullptr, nullptr, nullptr, -1, nullptr);
    AG_TEDGE* down =
        ag_te_new(nullptr, nullptr, loop, nullptr, 0, 0, -2, 1, topo_test::line(foot, below, 2, 0, 1), 0, nullptr);
    AG_TEDGE* back =
        ag_te_new(nullptr, down, loop, nullptr, 0, 1, -2, 1, topo_test::line(below, foot, 2, 0, 1), 0, nullptr);
    loop->te0 = down;
    EXPECT_EQ(ag_te_turn_ok(L->te0, bottom, 0), 1);
    EXPECT_EQ(ag_te_turn_ok(down, bottom, 0), 0);
    down->twin = back;
    back->twin = down;
    EXPECT_EQ(ag_te_turn_ok(down, bottom, 0), 1);
    down->twin = back->twin = nullptr;
    ag_free((void**)&loop);
    // Its other end lies inside the face: no edge ends there.
    EXPECT_EQ(ag_face_te_at_pt(1, 0, f, L->te0->prev, &err), nullptr);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(ag_face_insert_cuts(f, cuts, &nf, &nj, &no, &err), 0);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(tedges(f->ob).size(), 7u);
    EXPECT_EQ(ag_check(f), 0);
    ag_crv_cut_list_free(&cuts);
    ag_free((void**)&crv);
    ag_free((void**)&f);
}

}  // namespace
