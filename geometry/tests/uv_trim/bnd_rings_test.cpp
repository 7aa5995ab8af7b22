// Boundaries taken from spares, moved, retired and freed, and the tests on
// a loop the face rebuilding asks: its domain-rectangle sense, points
// beside it, its span count, monotone pedges and containment of loops.
#include <vector>

#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using BndRings = KernelTest;

int count(void* head)
{
    struct m {
        int type;
        m* next;
    };
    if (!head)
        return 0;
    int n = 0;
    m* q = static_cast<m*>(head);
    do {
        ++n;
        q = q->next;
    } while (q != head && n < 100);
    return n;
}

AG_TEDGE* lone_tedge()
{
    const double a[2] = {0, 0}, b[2] = {1, 0};
    return ag_te_new(nullptr, nullptr, nullptr, nullptr, 0, 0, -1, 0, topo_test::line(a, b, 2, 0, 1), 0, nullptr);
}

TEST_F(BndRings, TakeReusesSparesAndMakesNewOnesWithoutThem)
{
    AG_BOUNDARY* spare = nullptr;
    AG_TEDGE* t1 = lone_tedge();
    AG_BOUNDARY* b1 = ag_bnd_take(t1, &spare);
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->btype, -1);
    EXPECT_EQ(b1->te0, t1);
    EXPECT_EQ(t1->owner, b1);
    EXPECT_EQ(b1->next, b1);

    // Two spares, the first with a known btype: taking one moves the spare
    // ring on and keeps the btype; the edges keep their old owner.
    AG_BOUNDARY* s1 = ag_bnd_new(nullptr, nullptr, nullptr, 1, nullptr);
    ag_bnd_new(nullptr, s1, nullptr, 0, nullptr);
    spare = s1;
    AG_TEDGE* t2 = lone_tedge();
    AG_BOUNDARY* b2 = ag_bnd_take(t2, &spare);
    EXPECT_EQ(b2, s1);
    EXPECT_EQ(b2->btype, 1);
    EXPECT_EQ(b2->te0, t2);
    EXPECT_EQ(t2->owner, nullptr);
    EXPECT_EQ(b2->next, b2);
    EXPECT_EQ(count(spare), 1);
    AG_BOUNDARY* b3 = ag_bnd_take(nullptr, &spare);
    EXPECT_EQ(b3->btype, 0);
    EXPECT_EQ(spare, nullptr);

    for (AG_TEDGE* t : {t1, t2})
        ag_free(&t);
    for (AG_BOUNDARY* b : {b1, b2, b3}) {
        b->te0 = nullptr;
        ag_free(&b);
    }
}

TEST_F(BndRings, MoveRetireAndFree)
{
    // A ring of three boundaries.
    AG_BOUNDARY* a = ag_bnd_new(nullptr, nullptr, nullptr, 0, nullptr);
    AG_BOUNDARY* b = ag_bnd_new(nullptr, a, nullptr, 1, nullptr);
    AG_BOUNDARY* c = ag_bnd_new(nullptr, b, nullptr, 1, nullptr);
    AG_BOUNDARY* other = ag_bnd_new(nullptr, nullptr, nullptr, 1, nullptr);
    AG_BOUNDARY* spare = nullptr;

    EXPECT_EQ(ag_bnd_retire(other, a, &spare), a) << "not in the ring: nothing changes";
    EXPECT_EQ(count(a), 3);
    EXPECT_EQ(spare, nullptr);

    EXPECT_EQ(ag_bnd_retire(b, a, &spare), a);
    EXPECT_EQ(count(a), 2);
    EXPECT_EQ(spare, b) << "moved into an empty ring it becomes the head";
    EXPECT_EQ(ag_bnd_retire(a, a, &spare), c) << "the head retired: its successor leads";
    EXPECT_EQ(count(spare), 2);
    EXPECT_EQ(spare->prev, a) << "appended at the ring's end";
    EXPECT_EQ(ag_bnd_retire(c, c, &spare), nullptr) << "the last one leaves an empty ring";
    EXPECT_EQ(count(spare), 3);

    // Moving a member from one ring to another.
    void* target = other;
    EXPECT_EQ(ag_ring_move(a, &target), a);
    EXPECT_EQ(count(other), 2);
    EXPECT_EQ(count(spare), 2);
    EXPECT_EQ(ag_ring_move(nullptr, &target), nullptr);

    // Freeing a ring leaves the edges alone.
    AG_TEDGE* t = lone_tedge();
    other->te0 = t;
    AG_BOUNDARY* ring = other;
    ag_bnd_ring_free(&ring);
    EXPECT_EQ(ring, nullptr);
    EXPECT_EQ(t->type, AG_TEDGE_ID);
    ag_free(&t);
    ag_bnd_ring_free(&spare);
    ag_bnd_ring_free(&spare);  // empty: nothing to do
}

TEST_F(BndRings, DomainRectangleSense)
{
    const double O[3] = {1, 2, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    AG_SURFACE* srf = topo_test::plane(O, X, Y);
    ag_srf_reparam_u(srf, 3.0, 5.0);  // away from the origin: the tolerances are not zero
    AG_FACE* face = ag_face_from_srf(srf);
    AG_BOUNDARY* b = face->ob;
    EXPECT_EQ(ag_bnd_domain_rect_sense(b), 1);
    b->te0->next->pe_tol = 1e-7;
    EXPECT_EQ(ag_bnd_domain_rect_sense(b), 2);
    b->te0->next->pe_tol = 0;
    ag_bd_reverse(b);
    EXPECT_EQ(ag_bnd_domain_rect_sense(b), -1);
    ag_bd_reverse(b);

    // A pedge end off its corner by a few units in the last place still
    // matches; by 1e-9 it does not.
    AG_CNODE* end = b->te0->pedge->bs0->noden;
    double keep = end->Pw[0];
    end->Pw[0] = keep + 4 * DBL_EPSILON * keep;
    EXPECT_EQ(ag_bnd_domain_rect_sense(b), 1);
    end->Pw[0] = keep + 1e-9;
    EXPECT_EQ(ag_bnd_domain_rect_sense(b), 0);
    end->Pw[0] = keep;

    // One edge reversed: mixed directions.
    ag_crv_reverse(b->te0->pedge);
    EXPECT_EQ(ag_bnd_domain_rect_sense(b), 0);
    ag_crv_reverse(b->te0->pedge);
    // Three edges.
    AG_TEDGE* last = b->te0->prev;
    last->prev->next = b->te0;
    b->te0->prev = last->prev;
    EXPECT_EQ(ag_bnd_domain_rect_sense(b), 0);
    ag_free(&last);
    ag_free(&face);
}

TEST_F(BndRings, PointsBesideSpansAndContainment)
{
    AG_FACE* face = topo_test::cylinder_face_with_hole();
    AG_BOUNDARY* outer = face->ob;
    AG_BOUNDARY* hole = outer->next;
    ASSERT_EQ(hole->btype, 1);
    int err = 0;
    for (AG_BOUNDARY* b : {outer, hole}) {
        double l[2], r[2];
        ag_bnd_pt_left(l, b);
        ag_bnd_pt_right(r, b);
        // Left of a counter-clockwise outer loop and right of a clockwise
        // hole is the face's region.
        bool left_inside = b == outer;
        EXPECT_EQ(ag_bnd_pt_in(l[0], l[1], b->te0, 1, &err), left_inside ? 1 : 0);
        EXPECT_EQ(ag_bnd_pt_in(r[0], r[1], b->te0, 1, &err), left_inside ? 0 : 1);
    }
    EXPECT_EQ(ag_bnd_n_pedge_spans(hole), 4);

    EXPECT_EQ(ag_bnd_inside_bnd(hole, outer, &err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ag_bnd_inside_bnd(outer, hole, &err), 0);

    // A loop not yet monotone is made so; a second pass has nothing to do.
    for (AG_BOUNDARY* b : {outer, hole}) {
        AG_TEDGE* te = b->te0;
        do {
            te->mono = 0;
            te = te->next;
        } while (te != b->te0);
    }
    int status = 0;
    EXPECT_EQ(ag_face_mono_pedges(face, &status), 4 + 4);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ag_face_mono_pedges(face, &status), 0);
    ag_free(&face);
}

TEST_F(BndRings, SurfaceEdgesOntoALoop)
{
    const double O[3] = {0, 0, 0}, X[3] = {2, 0, 0}, Y[3] = {0, 1, 1};
    AG_SURFACE* srf = topo_test::plane(O, X, Y);
    AG_BOUNDARY* b = ag_srf_boundary(srf, 0);
    ASSERT_EQ(ag_te_edge(b->te0->next), nullptr);
    AG_CURVE* e = ag_bnd_te_set_srf_edge(1, b, srf);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(b->te0->next->edge, e);
    double S[3], P[3];
    ag_crv_end_pt(e, 0, P);
    ag_srf_eval_pt(1, 0, srf, S);
    EXPECT_LT(ag_v_dist(S, P, 3), 1e-15) << "side 1 starts at the corner (u1, v0)";
    EXPECT_EQ(ag_bnd_te_set_srf_edge(1, nullptr, srf), nullptr);
    ag_free(&b);
    ag_srf_free((void**)&srf);
}

}  // namespace

namespace {

double domain_start(AG_CURVE* crv)
{
    double d[2];
    EXPECT_EQ(ag_crv_get_domain(crv, d), 0);
    return d[0];
}

// A face whose edges were left on odd ranges: a 3D curve turned against
// its pedge (no twin), curves and pedges starting elsewhere than 0, and a
// twin whose curve runs against it. Aligned, each edge still traces its
// pedge's image and every range is the standard one.
TEST_F(BndRings, AlignedEdgesStartAtZeroAndRunWithTheirPedges)
{
    const double O[3] = {0, 0, 0}, X[3] = {2, 0, 0}, Y[3] = {0, 1, 1};
    AG_SURFACE* srf = topo_test::plane(O, X, Y);
    AG_FACE* face = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
    AG_SURFACE* other_srf = topo_test::plane(O, X, Y);
    AG_FACE* other = ag_face_new(nullptr, nullptr, nullptr, other_srf, 0, 0, ag_srf_boundary(other_srf, 1));
    AG_TEDGE* te0 = face->ob->te0;
    AG_TEDGE* te1 = te0->next;
    AG_TEDGE* twin = other->ob->te0;
    ASSERT_NE(te0->edge, nullptr);
    ag_crv_reverse(static_cast<AG_CURVE*>(te0->edge));
    te0->revedge = 1;
    ag_crv_set_start_param(5.0, static_cast<AG_CURVE*>(te1->edge));
    ag_crv_set_start_param(3.0, te1->pedge);
    te1->twin = twin;
    twin->revedge = 1;
    int err = 0;
    ASSERT_EQ(ag_face_align_edges(face, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(te0->revedge, 0);
    AG_TEDGE* te = te0;
    do {
        AG_CURVE* edge = static_cast<AG_CURVE*>(te->edge);
        EXPECT_EQ(domain_start(edge), 0.0);
        EXPECT_EQ(domain_start(te->pedge), 0.0);
        // The curve's start is the pedge's start on the surface.
        double uv[3], S[3], C[3];
        ag_crv_end_pt(te->pedge, 0, uv);
        ag_srf_eval_pt(uv[0], uv[1], srf, S);
        ag_crv_end_pt(edge, 0, C);
        EXPECT_LT(std::sqrt(ag_v_dist2(S, C, 3)), 1e-12);
        te = te->next;
    } while (te != te0);
    double d[2];
    ASSERT_EQ(ag_crv_get_domain(twin->pedge, d), 0);
    EXPECT_EQ(d[1], 0.0);  // the reversed twin's pedge ends at 0
    EXPECT_LT(d[0], 0.0);
    te1->twin = nullptr;
    EXPECT_EQ(ag_face_align_edges(nullptr, &err), -1);
    EXPECT_NE(err, 0);
    ag_free(reinterpret_cast<void**>(&face));
    ag_free(reinterpret_cast<void**>(&other));
}

}  // namespace
