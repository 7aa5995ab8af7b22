// Edits and queries of loops and faces: reversing a loop, natural faces,
// the walks to edges with curves and the curves of a whole loop.
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using Edits = KernelTest;

// Reverses loops, asks which faces are natural, walks edge rings and gathers loop curves, on a
// cube, a sphere face and a cylinder face with a hole. The sphere matters most for the walks, as
// its pole sides have no curve and its seam sides are each other's twins. The walks read the
// face's flipnorm, so the same link can be followed either way. The last test looks up the edge at
// a point.
TEST_F(Edits, ReversingALoopTwiceRestoresIt)
{
    AG_FACE* f = topo_test::cylinder_face_with_hole();
    AG_BOUNDARY* hole = f->ob->next;
    auto* before = static_cast<AG_BOUNDARY*>(ag_copy(hole));
    ASSERT_EQ(ag_bd_reverse(hole), 1);
    // Reversal switches the loop's type as well as its direction, from 1 to 0 here, so a second
    // call is needed to get the hole back.
    EXPECT_EQ(hole->btype, 0);
    EXPECT_EQ(hole->te0->revedge, 1);
    EXPECT_EQ(ag_bnd_orientation(hole, 0), 1);
    ASSERT_EQ(ag_bd_reverse(hole), 1);
    EXPECT_EQ(hole->btype, 1);
    EXPECT_EQ(ag_compare(before, hole), 0);
    EXPECT_EQ(ag_check(f), 0);
    ag_free(&before);
    ag_free(&f);
}

TEST_F(Edits, NaturalFaces)
{
    AG_SHELL* cube = topo_test::cube_shell();
    EXPECT_EQ(ag_face_is_natural(cube->face0), 1);
    ag_free(&cube);
    AG_FACE* f = topo_test::cylinder_face_with_hole();
    EXPECT_EQ(ag_face_is_natural(f), 0);
    // The outer loop alone still bounds the whole domain, so it is the hole that makes the face
    // not natural.
    EXPECT_EQ(ag_bnd_is_domain_rect(f->ob, f->srf), 1);
    ag_free(&f);
    AG_FACE* s = topo_test::sphere_face();
    EXPECT_EQ(ag_face_is_natural(s), 1);
    EXPECT_EQ(ag_face_count_free_te(s, 0), 0) << "pole sides and seam pairs are not free";
    ag_free(&s);
}

TEST_F(Edits, WalksSkipEdgesWithoutCurves)
{
    AG_FACE* s = topo_test::sphere_face();
    AG_TEDGE* south = s->ob->te0;
    AG_TEDGE* umax = south->next;
    AG_TEDGE* umin = umax->next->next;
    EXPECT_EQ(ag_te_next_with_edge(south), umax);
    EXPECT_EQ(ag_te_next_with_edge(umax), umin) << "the north pole has no curve";
    s->flipnorm = 1;
    // With flipnorm set, next runs backwards: from umax it passes the south pole, which has no
    // curve, and reaches umin.
    EXPECT_EQ(ag_te_next_with_edge(umax), south->next->next->next);
    EXPECT_EQ(ag_te_prev_with_edge(umin), umax);
    s->flipnorm = 0;
    EXPECT_EQ(ag_te_seam_check(umax), 1);
    EXPECT_EQ(ag_te_seam_check(umin), 3);
    // The code names the side that collapses to a point: 1 for the south pole, 3 for the north.
    EXPECT_EQ(ag_te_singular_pt(south, 1, nullptr), 1);
    EXPECT_EQ(ag_te_singular_pt(umax->next, 1, nullptr), 3);
    ag_free(&s);
}

TEST_F(Edits, LoopCurvesJoinHeadToTail)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_BOUNDARY* b = cube->face0->ob;
    AG_CURVE* c3 = ag_bd_crv3d(b);
    ASSERT_NE(c3, nullptr);
    EXPECT_EQ(c3->nbs, 4);
    AG_SPLINE* q = c3->bs0;
    // The splines form a ring, so the last step compares the fourth end with the first start and
    // proves that the loop closes.
    for (int i = 0; i < 4; ++i, q = q->next) {
        double e[3], s[3];
        ag_bs_end_pt(q, 1, e);
        ag_bs_end_pt(q->next, 0, s);
        EXPECT_LT(ag_v_dist(e, s, 3), 1e-12) << i;
    }
    ag_free(&c3);
    AG_CURVE* c2 = ag_bd_crv2d(b);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->dim, 2);
    EXPECT_EQ(c2->nbs, 4);
    ag_free(&c2);
    ag_free(&cube);
}

}  // namespace

namespace {

TEST_F(Edits, EdgeThroughAPoint)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_FACE* f = cube->face0;
    double P[3], Q[3];
    AG_TEDGE* te = f->ob->te0->next;
    topo_test::mid_point(te, P);
    AG_TE_AT_PT hit = {nullptr, 0.0};
    int error = 0;
    // The result is 1 for a point within an edge, 2 at an end shared by two edges, and 0 for no
    // edge, which leaves error at 0.
    EXPECT_EQ(ag_face_find_edge_at_pt(P, f, &hit, &error), 1);
    EXPECT_EQ(hit.te, te);
    EXPECT_NEAR(hit.t, 0.5, 1e-9);
    topo_test::point_at(te, false, Q);
    EXPECT_EQ(ag_face_find_edge_at_pt(Q, f, &hit, &error), 2);
    const double far[3] = {0.5, 0.5, 0.5};
    EXPECT_EQ(ag_face_find_edge_at_pt(far, f, &hit, &error), 0);
    EXPECT_EQ(error, 0);
    ag_free(&cube);
}

}  // namespace
