// Trimming faces of the unit cube along hand-made cuts on its bottom face
// (the plane u Y + v X over [0, 1]^2), and joining the kept faces of two
// shells.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "geometry/ag_cut_link.h"
#include "geometry/ag_face_trim.h"
#include "geometry/tests/face_build/face_rebuild_fixtures.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

std::vector<int>& reported()
{
    static std::vector<int> codes;
    return codes;
}

void record_error(int code, int detail, int, int, int* status)
{
    reported().push_back(code * 10 + detail);
    if (status)
        *status = code;
}

// The bottom face's point at (u, v).
void bottom_pt(double u, double v, double* P)
{
    P[0] = v;
    P[1] = u;
    P[2] = 0.0;
}

// A new trimming edge from uv a to uv b on the bottom face with its 3D line,
// whose start is moved by shift along x.
AG_TEDGE* cut_edge(const double* a, const double* b, double shift = 0.0)
{
    double P[3], Q[3];
    bottom_pt(a[0], a[1], P);
    bottom_pt(b[0], b[1], Q);
    P[0] += shift;
    double p3[6] = {P[0], P[1], P[2], Q[0], Q[1], Q[2]};
    double knots[2] = {0, 1};
    int err = 0;
    AG_CURVE* edge = ag_crv_from_bs(ag_bs_build(1, 1, knots, 0, p3, 3, 0, &err));
    AG_CURVE* pedge = ag_crv_from_bs(uv_test::segment(a[0], a[1], b[0], b[1], 0, 1));
    AG_TEDGE* te = ag_te_new(nullptr, nullptr, nullptr, edge, 0.0, 0, -1, 0, pedge, 0.0, nullptr);
    te->next = te->prev = nullptr;
    return te;
}

// A cut through the uv points (closed when the first and last agree), its
// records and tedges chained; ote0 / ote1 the boundary edges it leaves and
// joins.
AG_CUT* make_cut(const std::vector<double>& uv, AG_TEDGE* ote0, AG_TEDGE* ote1, double shift = 0.0)
{
    AG_TEDL* ring = nullptr;
    AG_TEDGE* prev = nullptr;
    size_t n = uv.size() / 2 - 1;
    for (size_t i = 0; i < n; ++i) {
        AG_TEDGE* te = cut_edge(&uv[2 * i], &uv[2 * i + 2], i == 0 ? shift : 0.0);
        if (prev) {
            prev->next = te;
            te->prev = prev;
        }
        prev = te;
        AG_TEDL* s = ag_tedl_new(ring, te);
        if (!ring)
            ring = s;
        s->V_id0 = int(i) + 1;
        s->V_id1 = i + 1 == n && uv.front() == uv[2 * n] && uv[1] == uv[2 * n + 1] ? 1 : int(i) + 2;
    }
    ring->ote0 = ote0;
    ring->prev->ote1 = ote1;
    return ag_cut_node_new(nullptr, ring, ring->prev);
}

AG_FACE_CUTS* cuts_for(AG_FACE* face, AG_CUT* cut)
{
    auto* e = static_cast<AG_FACE_CUTS*>(ag_alloc(sizeof(AG_FACE_CUTS)));
    e->next = nullptr;
    e->face = face;
    e->cuts = cut;
    return e;
}

AG_TEDGE* side(AG_FACE* face, int i) { return static_cast<AG_TEDGE*>(ag_list_nth(i + 1, face->ob->te0)); }

// Splits a twin pair, each side keeping a 3D curve of its own, as if the
// face across had been cut along that edge and kept.
void unpair(AG_TEDGE* te)
{
    AG_TEDGE* tw = te->twin;
    te->twin = tw->twin = nullptr;
    if (!te->edge)
        te->edge = ag_copy(tw->edge);
    if (!tw->edge)
        tw->edge = ag_copy(te->edge);
}

int face_count(AG_SHELL* s) { return s->face0 ? ag_ring_count(s->face0) : 0; }

class FaceTrim : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        reported().clear();
        ag_set_error_fn(record_error);
        cube = topo_test::cube_shell();
        bottom = cube->face0;
    }
    void TearDown() override
    {
        ag_free(&cube);
        ag_set_error_fn(nullptr);
        KernelTest::TearDown();
    }
    AG_SHELL* cube = nullptr;
    AG_FACE* bottom = nullptr;
};

}  // namespace

TEST_F(FaceTrim, ACutAcrossKeepsTheSideTheBoundaryRunsBackAlong)
{
    // The diagonal from the end of the v-min side to the start of the u-min
    // side: the lower-left triangle stays, the other half goes and with it
    // every face joined to it; the two sides kept are unpaired first, as if
    // their neighbours had been cut there too (else the whole cube is one
    // piece joined to what is cut away).
    struct Case {
        double gap;
        double tol_at_least;
    };
    for (Case c : {Case{0.0, 0.0}, Case{1e-9, 1e-6}}) {
        SCOPED_TRACE(c.gap);
        if (!cube) {
            cube = topo_test::cube_shell();
            bottom = cube->face0;
        }
        AG_TEDGE* m = side(bottom, 0);
        AG_TEDGE* P = side(bottom, 3);
        unpair(m);
        unpair(P);
        AG_FACE_CUTS* list = cuts_for(bottom, make_cut({1, 0, 0, 1}, m, P, c.gap));
        int err = 0;
        ag_face_trim_cuts(list, 0, &err);
        EXPECT_EQ(err, 0);
        EXPECT_TRUE(reported().empty());
        ASSERT_EQ(face_count(cube), 1);
        EXPECT_EQ(cube->face0, bottom);
        ASSERT_EQ(ag_ring_count(bottom->ob), 1);
        EXPECT_EQ(ag_ring_count(bottom->ob->te0), 3);
        EXPECT_EQ(bottom->ob->btype, 0);
        EXPECT_EQ(ag_bnd_orientation(bottom->ob, 0), 1);
        EXPECT_EQ(m->next->next, P);
        // The gap closed by moving the boundary edge, its tolerance raised.
        double end[3], start[3];
        AG_CURVE* me = static_cast<AG_CURVE*>(ag_te_edge(m));
        AG_CURVE* ue = static_cast<AG_CURVE*>(ag_te_edge(m->next));
        ag_crv_pt_at(me, m->revedge ? 0.0 : 1.0, end);
        ag_crv_pt_at(ue, 0.0, start);
        EXPECT_EQ(end[0], start[0]);
        EXPECT_EQ(end[1], start[1]);
        EXPECT_GE(m->e_tol, c.tol_at_least);
        EXPECT_GE(m->pe_tol, c.tol_at_least);
        if (c.gap == 0.0) {
            EXPECT_EQ(m->e_tol, 0.0);
        }
        for (AG_TEDGE* te = bottom->ob->te0;;) {
            EXPECT_EQ(te->twin, nullptr);
            EXPECT_NE(ag_te_edge(te), nullptr);
            EXPECT_EQ(te->owner, bottom->ob);
            te = te->next;
            if (te == bottom->ob->te0)
                break;
        }
        ag_cut_list_free(&list, 1);
        ag_free(&cube);
    }
}

TEST_F(FaceTrim, CutEndsInsideBoundaryEdgesSplitThemAndNameTheirSides)
{
    // From the middle of the v-min side to the middle of the u-min side,
    // with no boundary edge named: tying splits both sides, names the piece
    // before the start and the one after the end, and the trim then keeps
    // the corner triangle.
    AG_TEDGE* m = side(bottom, 0);
    AG_TEDGE* P = side(bottom, 3);
    unpair(m);
    unpair(P);
    AG_CUT* across = make_cut({0.5, 0, 0, 0.5}, nullptr, nullptr);
    AG_FACE_CUTS* list = cuts_for(bottom, across);
    int err = 0;
    ASSERT_EQ(ag_cut_list_tie_to_boundary(list, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_ring_count(bottom->ob->te0), 6);
    EXPECT_EQ(across->tedl0->ote0, m);
    EXPECT_EQ(across->tedl1->ote1, P->next);
    ag_face_trim_cuts(list, 0, &err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(face_count(cube), 1);
    EXPECT_EQ(ag_ring_count(bottom->ob->te0), 3);
    EXPECT_DOUBLE_EQ(ag_box(bottom->ob)->max[0], 0.5);
    EXPECT_DOUBLE_EQ(ag_box(bottom->ob)->max[1], 0.5);
    ag_cut_list_free(&list, 1);
}

TEST_F(FaceTrim, EdgeEndsNearACutEndArePinnedOntoIt)
{
    // A start 5e-10 off the point moves onto it exactly; 1e-6 off is
    // another point and stays.
    const double a[2] = {0.2, 0.3}, b[2] = {0.7, 0.3};
    for (double shift : {5e-10, 1e-6}) {
        SCOPED_TRACE(shift);
        AG_TEDGE* te = cut_edge(a, b, shift);
        double X[3], S[3];
        bottom_pt(a[0], a[1], X);
        int err = 0;
        EXPECT_EQ(ag_te_pin_ends_at(te, X, &err), 0);
        EXPECT_EQ(err, 0);
        ASSERT_EQ(ag_te_end_pt(te, 0, S), 1);
        if (shift < 1e-9) {
            EXPECT_EQ(S[0], X[0]);
        } else {
            EXPECT_NEAR(S[0], X[0] + shift, 1e-15);
        }
        ag_free(&te);
    }
}

TEST_F(FaceTrim, AClosedCutLoopBecomesTheFaceOrAHoleByItsSense)
{
    const std::vector<double> ccw = {0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75, 0.25, 0.25};
    const std::vector<double> cw = {0.25, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25, 0.25, 0.25};
    struct Case {
        const char* name;
        const std::vector<double>* loop;
        int faces, loops;
    };
    for (Case c : {Case{"outer", &ccw, 1, 1}, Case{"inner", &cw, 6, 2}}) {
        SCOPED_TRACE(c.name);
        if (!cube) {
            cube = topo_test::cube_shell();
            bottom = cube->face0;
        }
        AG_FACE_CUTS* list = cuts_for(bottom, make_cut(*c.loop, nullptr, nullptr));
        int err = 0;
        ag_face_trim_cuts(list, 1, &err);
        EXPECT_EQ(err, 0);
        ASSERT_EQ(face_count(cube), c.faces);
        EXPECT_EQ(ag_ring_count(bottom->ob), c.loops);
        AG_BOUNDARY* cut_loop = bottom->ob->prev;
        EXPECT_EQ(ag_ring_count(cut_loop->te0), 4);
        EXPECT_EQ(cut_loop->btype, c.loops == 1 ? 0 : 1);
        EXPECT_DOUBLE_EQ(ag_box(cut_loop)->min[0], 0.25);
        EXPECT_DOUBLE_EQ(ag_box(cut_loop)->max[1], 0.75);
        ag_cut_list_free(&list, 1);
        ag_free(&cube);
    }
}

TEST_F(FaceTrim, ACutEndWithoutItsBoundaryEdgeIsRefused)
{
    AG_FACE_CUTS* list = cuts_for(bottom, make_cut({1, 0, 0, 1}, side(bottom, 0), nullptr));
    int err = 0;
    ag_face_trim_cuts(list, 0, &err);
    EXPECT_NE(err, 0);
    EXPECT_EQ(reported(), std::vector<int>{6125 * 10 + 2});
    EXPECT_EQ(face_count(cube), 6);
    ag_cut_list_free(&list, 1);
}

// A second cut between two sides the first cut cut away: the chain cut
// away runs into the second cut's loop, the trim is refused as
// inconsistent, and every tedge of the face's chains and loops is freed
// once (the fixture counts the blocks).
TEST_F(FaceTrim, ACutAcrossWhatAnotherCutAwayIsRefusedAndLeavesNothing)
{
    AG_CUT* first = make_cut({1, 0, 0, 1}, side(bottom, 0), side(bottom, 3));
    AG_CUT* second = make_cut({1, 1, 0.9, 0.8, 1, 1}, side(bottom, 1), side(bottom, 2));
    first->next = first->prev = second;
    second->next = second->prev = first;
    AG_FACE_CUTS* list = cuts_for(bottom, first);
    int err = 0;
    ag_face_trim_cuts(list, 0, &err);
    EXPECT_NE(err, 0);
    EXPECT_EQ(reported(), std::vector<int>{6125 * 10 + 9});
    EXPECT_EQ(bottom->ob, nullptr);
    EXPECT_EQ(face_count(cube), 6);
    ag_cut_list_free(&list, 1);
}

// The rings of loops, chains and faces a trim keeps refused record by
// record: each run trims whole or fails with one report of the trim's
// error and keeps nothing. The cases reach the loop set aside when a cut's
// loop replaces the outer one, a hole outside every new loop set aside,
// and the faces reached through twins from what is cut away.
TEST_F(FaceTrim, RefusedRingRecordsTrimWholeOrFailOnce)
{
    const std::vector<double> ccw = {0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75, 0.25, 0.25};
    struct Case {
        const char* name;
        std::function<AG_CUT*(AG_FACE*)> cut;
        bool hole;
    };
    const std::vector<Case> cases = {
        {"open cut",
         [](AG_FACE* f) {
             unpair(side(f, 0));
             unpair(side(f, 3));
             return make_cut({1, 0, 0, 1}, side(f, 0), side(f, 3));
         },
         false},
        {"loop replacing the outer one", [&](AG_FACE*) { return make_cut(ccw, nullptr, nullptr); }, false},
        {"hole outside the new loop", [&](AG_FACE*) { return make_cut(ccw, nullptr, nullptr); }, true},
    };
    kernel_test::refused_sizes() = {sizeof(AG_PTR_RING)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AG_FACE_CUTS* list = nullptr;
        long refusals = 0;
        kernel_test::expect_error_or_whole(
            [&] {
                if (!cube)
                    cube = topo_test::cube_shell();
                bottom = cube->face0;
                if (c.hole) {
                    AG_BOUNDARY* hole = rebuild_test::rect(0.05, 0.05, 0.15, 0.15, 1, bottom->ob);
                    hole->owner = bottom;
                }
                list = cuts_for(bottom, c.cut(bottom));
                reported().clear();
            },
            [&](int* err) {
                ag_face_trim_cuts(list, 0, err);
                if (*err) {
                    EXPECT_EQ(reported().size(), 1u);
                    EXPECT_GT(reported().at(0), 6125 * 10);  // with a detail of 1 to 10
                    EXPECT_LE(reported().at(0), 6125 * 10 + 10);
                    return std::vector<double>{};
                }
                EXPECT_TRUE(reported().empty());
                EXPECT_EQ(cube->face0, bottom);
                return std::vector<double>{double(face_count(cube)), double(ag_ring_count(bottom->ob)),
                                           double(ag_ring_count(bottom->ob->te0))};
            },
            [&] {
                ag_cut_list_free(&list, 1);
                ag_free(&cube);
            },
            [](int e) { return e == 6125; }, 0.0, kernel_test::sized_refusing_alloc, &refusals);
        EXPECT_GT(refusals, 0);
    }
    kernel_test::refused_sizes().clear();
}

TEST_F(FaceTrim, JoiningTakesTheFacesOfBothShells)
{
    AG_FACE_CUTS* none_a = nullptr;
    AG_FACE_CUTS* none_b = nullptr;
    int err = 0;
    AG_SHELL* other = topo_test::cube_shell();
    EXPECT_EQ(ag_shell_trim_join(cube, other, &none_a, &none_b, 0, &err), nullptr);
    EXPECT_EQ(err, 0);

    const std::vector<double> cw = {0.25, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25, 0.25, 0.25};
    AG_FACE_CUTS* list = cuts_for(bottom, make_cut(cw, nullptr, nullptr));
    AG_SHELL* joined = ag_shell_trim_join(cube, other, &list, &none_b, 0, &err);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(face_count(joined), 12);
    EXPECT_EQ(cube->face0, nullptr);
    EXPECT_EQ(other->face0, nullptr);
    EXPECT_EQ(joined->face0->next->owner, joined);
    ag_cut_list_free(&list, 1);
    ag_free(&joined);
    ag_free(&other);

    // A shell left without faces is an error.
    other = topo_test::cube_shell();
    AG_SHELL empty{};
    list = cuts_for(other->face0, make_cut(cw, nullptr, nullptr));
    EXPECT_EQ(ag_shell_trim_join(other, &empty, &list, &none_b, 0, &err), nullptr);
    EXPECT_EQ(reported(), std::vector<int>{6124 * 10 + 1});
    EXPECT_EQ(list, nullptr);
    ag_free(&other);
}
