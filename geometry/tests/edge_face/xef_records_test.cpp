// Edge/face intersection point records and the passes over a point ring:
// rings built and freed (the fixture balances the allocations), side marks
// from curve/surface data points, the filters, exact ends and duplicates,
// fusing of points and contacts, classification against a unit-square face,
// the straight-edge side marks and the edge lying in the face.
#include <vector>

#include "geometry/ag_xef.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using XefRecords = KernelTest;

const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};

// The unit square in z = h, normal +z, bounded by its natural loop (te0 the
// v = 0 side, along x from (0, 0, h) to (1, 0, h)).
AG_FACE* square_face(double h = 0.0, int flipnorm = 0)
{
    const double o[3] = {0, 0, h};
    AG_SURFACE* srf = topo_test::plane(o, X, Y);
    return ag_face_new(nullptr, nullptr, nullptr, srf, flipnorm, 0, ag_srf_boundary(srf, 1));
}

struct Owned {
    std::vector<AG_FACE*> faces;
    std::vector<AG_TEDGE*> tedges;
    AG_XEF_TENODE* node = nullptr;
    ~Owned()
    {
        ag_xef_tenode_free(&node);
        for (AG_TEDGE* te : tedges)
            ag_free(&te);
        for (AG_FACE* f : faces)
            ag_free(&f);
    }
    AG_FACE* face(double h = 0.0, int flip = 0) { return faces.emplace_back(square_face(h, flip)); }
    // A free-standing tedge along the straight 3D edge a -> b over [t0, t1].
    AG_TEDGE* line_te(const double* a, const double* b, double t0 = 0, double t1 = 1, int revedge = 0)
    {
        return tedges.emplace_back(ag_te_new(nullptr, nullptr, nullptr, topo_test::line(a, b, 3, t0, t1), 0, revedge, 0,
                                             0, nullptr, 0, nullptr));
    }
    AG_XEF_TENODE* new_node(void* key)
    {
        node = ag_xef_tenode_new(nullptr, key, nullptr);
        return node;
    }
};

// A point with one contact, appended to the node's ring.
AG_XEF_PT* add_pt(AG_XEF_TENODE* node, AG_FACE* face, const double* P, double t, const double* uv, int side0 = 100,
                  int side1 = 100, AG_TEDGE* te = nullptr, double te_t = 1e11)
{
    const int sides[2] = {side0, side1};
    AG_XEF_CONTACT* c = ag_xef_contact_new(nullptr, face, uv, nullptr, sides, te, te_t);
    AG_XEF_PT* p = ag_xef_pt_new(node->pts, -999, P, nullptr, t, t, -t, 0, c);
    if (!node->pts)
        node->pts = p;
    return p;
}

std::vector<AG_XEF_PT*> ring(AG_XEF_TENODE* node)
{
    std::vector<AG_XEF_PT*> out;
    if (AG_XEF_PT* p = node->pts)
        do {
            out.push_back(p);
            p = p->next;
        } while (p != node->pts);
    return out;
}

void snap_ends(AG_TEDGE* te, AG_XEF_TENODE* node)
{
    int err = 0;
    ag_xef_snap_ends(te, node, &err);
    EXPECT_EQ(err, 0);
}

void merge_equal(AG_XEF_TENODE* node)
{
    int err = 0;
    ag_xef_merge_equal(node, &err);
    EXPECT_EQ(err, 0);
}

int contact_count(const AG_XEF_PT* p)
{
    int n = 0;
    if (const AG_XEF_CONTACT* c = p->contacts)
        do {
            ++n;
            c = c->next;
        } while (c != p->contacts);
    return n;
}

TEST_F(XefRecords, RingsAppendAtTheEndAndFreeCompletely)
{
    AG_XEF_TENODE* n1 = ag_xef_tenode_new(nullptr, nullptr, nullptr);
    AG_XEF_TENODE* n2 = ag_xef_tenode_new(n1, nullptr, nullptr);
    EXPECT_EQ(n1->prev, n2);
    EXPECT_EQ(n2->next, n1);
    AG_XEF_SET* set = ag_xef_set_new(n1);
    const double P[3] = {1, 2, 3}, uv[2] = {0.5, 0.25};
    for (AG_XEF_TENODE* n : {n1, n2})
        for (int i = 0; i < 3; ++i) {
            AG_XEF_CONTACT* c = ag_xef_contact_new(nullptr, nullptr, uv, nullptr, nullptr, nullptr, 1e11);
            ag_xef_contact_new(c, nullptr, uv, nullptr, nullptr, nullptr, 1e11);
            AG_XEF_PT* p = ag_xef_pt_new(n->pts, i, P, nullptr, i, i, -i, 0, c);
            if (!n->pts)
                n->pts = p;
        }
    // Inserting before the head appends: the ring runs in making order.
    EXPECT_EQ(n1->pts->cls, 0);
    EXPECT_EQ(n1->pts->next->cls, 1);
    EXPECT_EQ(n1->pts->prev->cls, 2);
    ag_xef_set_free(&set);
    EXPECT_EQ(set, nullptr);

    // A ring of one point.
    AG_XEF_PT* one = ag_xef_pt_new(nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, nullptr);
    ag_xef_pt_ring_free(&one);
    EXPECT_EQ(one, nullptr);
    ag_xef_pt_ring_free(&one);  // an empty ring is left alone
}

TEST_F(XefRecords, NewRecordsHaveNoStaleVectors)
{
    AG_XEF_CONTACT* c = ag_xef_contact_new(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1e11);
    AG_XEF_PT* p = ag_xef_pt_new(nullptr, -999, nullptr, nullptr, 0.5, 0.5, -0.5, 0, c);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p->P[i], 1e20);
        EXPECT_EQ(p->dP[i], 0.0);
        EXPECT_EQ(p->side_vec[i], 0.0);
        EXPECT_EQ(p->aux_vec[i], 0.0);
        EXPECT_EQ(c->vec[i], 0.0);
    }
    EXPECT_EQ(p->uv_te[0], 1e20);
    EXPECT_EQ(p->uv_tw[1], 1e20);
    EXPECT_EQ(p->branch, nullptr);
    EXPECT_EQ(c->dist, 0.0);
    ag_xef_pt_free(&p);
    EXPECT_EQ(p, nullptr);
}

TEST_F(XefRecords, SideMarksFromCurveSurfaceData)
{
    struct Row {
        int from, to, parallel, flip;
        int side0, side1;
    } rows[] = {
        {1, -1, 0, 0, 1, -1}, {1, -1, 0, 1, -1, 1}, {1, -1, 1, 1, -2, 2},
        {-1, 1, 1, 0, -2, 2}, {0, 1, 0, 0, 3, 1},   {-2, 0, 0, 0, 0, 3},
    };
    Owned o;
    AG_FACE* plain = o.face(0, 0);
    AG_FACE* flipped = o.face(0, 1);
    for (const Row& r : rows) {
        const double uv[2] = {0.25, 0.75}, C[3] = {0.25, 0.75, 0};
        AG_CSXD* d = ag_csxd_new(nullptr, 0.4, uv, C, C);
        d->from = r.from;
        d->to = r.to;
        d->parallel = r.parallel;
        AG_CSXD* e = ag_csxd_new(d, 0.6, uv, C, C);  // a second point, after the first
        e->from = e->to = -2;
        AG_XCS_HEADER hdr = {0, 1e-6, nullptr, plain->srf, d};
        AG_XEF_TENODE* node = o.new_node(nullptr);
        int err = 0;
        ag_xef_pts_from_xcs(&hdr, r.flip ? flipped : plain, node, &err);
        EXPECT_EQ(err, 0);
        std::vector<AG_XEF_PT*> pts = ring(node);
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_EQ(pts[0]->t, 0.4);
        EXPECT_EQ(pts[1]->t, 0.6);
        const AG_XEF_CONTACT* c = pts[0]->contacts;
        EXPECT_EQ(c->side0, r.side0) << r.from << " " << r.parallel << " " << r.flip;
        EXPECT_EQ(c->side1, r.side1) << r.to << " " << r.parallel << " " << r.flip;
        EXPECT_EQ(pts[0]->cls, -999);
        EXPECT_EQ(pts[0]->uv_te[0], 1e11);
        EXPECT_EQ(pts[0]->t_te, 1e11);
        EXPECT_EQ(c->tan_te, 11111);
        EXPECT_EQ(c->te_t, 1e11);
        EXPECT_NE(c->te, nullptr);  // the placeholder until classified
        EXPECT_EQ(c->uv[1], 0.75);
        EXPECT_EQ(ag_xcs_has_overlap(&hdr), r.from == 0 || r.to == 0);
        ag_csxd_ring_free(&hdr.csxd0);
        ag_xef_tenode_free(&o.node);
    }
    AG_XCS_HEADER empty = {0, 1e-6, nullptr, nullptr, nullptr};
    EXPECT_EQ(ag_xcs_has_overlap(&empty), 0);
}

TEST_F(XefRecords, FiltersDropTheRightPoints)
{
    Owned o;
    AG_FACE* f = o.face();
    AG_XEF_TENODE* node = o.new_node(nullptr);
    const double P[3] = {0, 0, 0}, uv[2] = {0, 0};
    for (int i = 0; i < 4; ++i)
        add_pt(node, f, P, i, uv);
    ag_xef_drop_low(node, -5);  // every cls is -999
    EXPECT_EQ(node->pts, nullptr);

    const int cls[5] = {-7, 0, -6, -1, -9};
    for (int i = 0; i < 5; ++i)
        add_pt(node, f, P, i, uv, 100, 3, i % 2 ? f->ob->te0 : nullptr)->cls = cls[i];
    ag_xef_unknown_to_on(node->pts);
    EXPECT_EQ(node->pts->contacts->side0, 3);
    ag_xef_drop_low(node, -5);
    std::vector<AG_XEF_PT*> left = ring(node);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->t, 1);
    EXPECT_EQ(left[1]->t, 3);
    ag_xef_clear_cls(node);
    EXPECT_EQ(left[1]->cls, 0);
    ag_xef_drop_on_boundary(node);  // both lie on te0
    EXPECT_EQ(node->pts, nullptr);
}

TEST_F(XefRecords, EndsAreSnappedWithTheTedgeSigns)
{
    struct Row {
        int revedge, twin, at_end;
    } rows[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    const double a[3] = {0, 0, 1}, b[3] = {2, 0, -1};
    for (const Row& r : rows) {
        Owned o;
        AG_FACE* f = o.face();
        AG_TEDGE* te = o.line_te(a, b, 1, 3, r.revedge);
        AG_TEDGE* other = o.line_te(a, b);
        te->twin = r.twin ? other : nullptr;
        AG_XEF_TENODE* node = o.new_node(te);
        const double end = r.at_end ? 3 : 1;
        const double* E = r.at_end ? b : a;
        const double near_P[3] = {E[0] + 4e-7, E[1] - 3e-7, E[2]}, uv[2] = {0.5, 0.5};
        const double mid[3] = {1, 0, 0};
        AG_XEF_PT* p = add_pt(node, f, near_P, end + (r.at_end ? -5e-8 : 5e-8), uv);
        p->t_tw = 1e11;
        add_pt(node, f, mid, 2, uv);
        snap_ends(te, node);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p->P[i], E[i]);
        EXPECT_EQ(p->t, end);
        EXPECT_EQ(p->t_te, r.revedge ? -end : end);
        EXPECT_EQ(p->t_tw, r.twin ? (r.revedge ? end : -end) : 1e11);
        EXPECT_EQ(ring(node).size(), 2u);
    }
}

TEST_F(XefRecords, DuplicatesKeepTheBetterPoint)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    Owned o;
    AG_FACE* f = o.face();
    AG_TEDGE* te = o.line_te(a, b);
    AG_TEDGE* bnd = f->ob->te0;
    // off and off2 lie within 1e-6 of on and of each other, but farther than
    // that from the edge's points at their own t.
    const double on[3] = {0.5, 0, 0}, off[3] = {0.5 - 6e-7, 6e-7, 0}, off2[3] = {0.5 - 6e-7, -3e-7, 0};
    const double t_on = 0.5, t_off = 0.5 + 5e-7;
    const double uv[2] = {0.5, 0.0}, uv_far[2] = {0.71, 0.0};
    AG_XEF_TENODE* node = o.new_node(te);

    // Close in space, more than a fifth of the u range apart: both stay.
    add_pt(node, f, off, t_off, uv);
    add_pt(node, f, on, t_on, uv_far);
    snap_ends(te, node);
    EXPECT_EQ(ring(node).size(), 2u);
    ag_xef_pt_ring_free(&node->pts);

    // The point exactly on the edge survives, whichever comes first, and
    // takes the other's outer side mark.
    for (int on_first = 0; on_first < 2; ++on_first) {
        AG_XEF_PT* p = add_pt(node, f, on_first ? on : off, on_first ? t_on : t_off, uv, 1, 0);
        AG_XEF_PT* q = add_pt(node, f, on_first ? off : on, on_first ? t_off : t_on, uv, 0, -1);
        snap_ends(te, node);
        std::vector<AG_XEF_PT*> left = ring(node);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0], on_first ? p : q);
        EXPECT_EQ(left[0]->contacts->side0, 1);
        EXPECT_EQ(left[0]->contacts->side1, -1);
        ag_xef_pt_ring_free(&node->pts);
    }
    // Both off the edge: the one on a boundary tedge survives; neither on
    // one: the nearer.
    add_pt(node, f, off2, t_off, uv);
    AG_XEF_PT* with_te = add_pt(node, f, off, t_off, uv, 100, 100, bnd, 0.5);
    snap_ends(te, node);
    ASSERT_EQ(ring(node).size(), 1u);
    EXPECT_EQ(node->pts, with_te);
    ag_xef_pt_ring_free(&node->pts);
    add_pt(node, f, off, t_off, uv);
    AG_XEF_PT* nearer = add_pt(node, f, off2, t_off, uv);
    snap_ends(te, node);
    ASSERT_EQ(ring(node).size(), 1u);
    EXPECT_EQ(node->pts, nearer);
}

// An edge, or a point's boundary edge, whose domain cannot be had stops the
// end snapping and the fusing with one report instead of measuring ends at 0.
TEST_F(XefRecords, EndPassesFailWhereAnEdgeDomainIsMissing)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const double P[3] = {0.5, 0, 0}, uv[2] = {0.5, 0};
    for (int pass = 0; pass < 3; ++pass) {
        Owned o;
        AG_FACE* f = o.face();
        AG_TEDGE* te = o.line_te(a, b);
        AG_TEDGE* bnd = f->ob->te0;
        AG_XEF_TENODE* node = o.new_node(te);
        add_pt(node, f, P, 0.5, uv, 100, 100, bnd, 0.5);
        add_pt(node, f, P, 0.5, uv, 100, 100, bnd, 0.5);
        // pass 0: the edge's own curve; 1 and 2: the boundary edge's.
        AG_CURVE* broken = static_cast<AG_CURVE*>(ag_te_edge(pass == 0 ? te : bnd));
        AG_SPLINE* kept = broken->bs0;
        broken->bs0 = nullptr;
        int err = 0;
        {
            heard_errors::Recording recording;
            if (pass < 2)
                ag_xef_snap_ends(te, node, &err);
            else
                ag_xef_merge_equal(node, &err);
            EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_XEF_REFINE_ERR, 1}})) << pass;
        }
        broken->bs0 = kept;
        EXPECT_EQ(err, AG_XEF_REFINE_ERR) << pass;
    }
}

TEST_F(XefRecords, CoincidentPointsAndContactsAreFused)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    Owned o;
    AG_FACE* f = o.face();
    AG_FACE* g = o.face(0, 1);
    AG_TEDGE* te = o.line_te(a, b);
    AG_TEDGE* bnd = f->ob->te0;  // along x over [0, 1]
    AG_XEF_TENODE* node = o.new_node(te);
    const double P[3] = {1, 0, 0}, Q[3] = {1, 1e-7, 0}, R[3] = {0.2, 0, 0};
    const double uv[2] = {1, 0}, uv2[2] = {0.5, 0.5};
    AG_XEF_PT* p = add_pt(node, f, Q, 0.9999999, uv, 100, 100, bnd, 0.9999);
    AG_XEF_PT* q = add_pt(node, g, P, 1.0, uv2, 4, 0, bnd, 1.0);
    q->cls = 2;
    add_pt(node, f, R, 0.2, uv);
    merge_equal(node);
    std::vector<AG_XEF_PT*> left = ring(node);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], p);
    EXPECT_EQ(contact_count(p), 2);
    EXPECT_EQ(p->cls, 2);
    // q lay at its boundary edge's end: its point and parameters win.
    EXPECT_EQ(p->P[1], 0.0);
    EXPECT_EQ(p->t, 1.0);
    EXPECT_EQ(p->contacts->next->face, g);

    // Contacts at one (u, v): the later one's boundary marks and tedge pass
    // to the first, which stays.
    AG_XEF_PT* s = left[1];
    AG_XEF_CONTACT* c0 = s->contacts;
    c0->te = nullptr;
    const int sides[2] = {4, 3};
    ag_xef_contact_new(c0, f, uv, nullptr, sides, bnd, 0.2);
    ag_xef_contact_new(c0, f, uv2, nullptr, sides, bnd, 0.7);  // elsewhere: kept
    ag_xef_merge_contacts(node);
    EXPECT_EQ(s->contacts, c0);
    EXPECT_EQ(contact_count(s), 2);
    EXPECT_EQ(c0->side0, 4);
    EXPECT_EQ(c0->side1, 3);
    EXPECT_EQ(c0->te, bnd);
    EXPECT_EQ(c0->te_t, 0.2);
}

TEST_F(XefRecords, ContactsAreClassifiedAgainstTheFace)
{
    Owned o;
    AG_FACE* f = o.face();
    AG_XEF_TENODE* node = o.new_node(nullptr);
    const double P[3] = {0, 0, 0};
    struct Row {
        double u, v;
        int cls;
        bool on_bnd;
    } rows[] = {{0.5, 0.5, -1, false}, {0.5, 0.0, -3, true}, {1.5, 0.5, -7, false}, {0.5, 1.5e-6, -2, false}};
    for (const Row& r : rows) {
        const double uv[2] = {r.u, r.v};
        add_pt(node, f, P, 0, uv, 100, 100, ag_xef_te_placeholder());
    }
    int err = 0;
    ag_xef_classify_contacts(node, 1e-6, &err);
    EXPECT_EQ(err, 0);
    std::vector<AG_XEF_PT*> pts = ring(node);
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_EQ(pts[i]->cls, rows[i].cls) << i;
        EXPECT_EQ(pts[i]->contacts->te != nullptr, rows[i].on_bnd) << i;
    }
    EXPECT_EQ(pts[1]->contacts->te, f->ob->te0);
    EXPECT_NEAR(pts[1]->contacts->te_t, 0.5, 1e-9);
    ag_xef_drop_low(node, -5);
    EXPECT_EQ(ring(node).size(), 3u);  // the outside point goes

    // A point on a boundary of one face and inside another keeps only the
    // boundary contact.
    ag_xef_pt_ring_free(&node->pts);
    AG_FACE* g = o.face();
    const double in[2] = {0.5, 0.5}, edge[2] = {0.25, 0.0};
    AG_XEF_PT* p = add_pt(node, f, P, 0, in);
    ag_xef_contact_new(p->contacts, g, edge, nullptr, nullptr, nullptr, 1e11);
    ag_xef_classify_contacts(node, 1e-6, &err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(contact_count(p), 1);
    EXPECT_EQ(p->contacts->face, g);
    EXPECT_EQ(p->contacts->te, g->ob->te0);
}

// A contact whose distance to the face's boundary cannot be had (the
// boundary edge's box refused: the pass's first request on a face whose
// boxes are still to be made) ends the pass with an error through the
// hook: the edge was skipped, and the point on it taken for inside.
TEST_F(XefRecords, AContactWhoseBoundaryCannotBeMeasuredEndsThePass)
{
    Owned o;
    AG_FACE* f = o.face();
    AG_XEF_TENODE* node = o.new_node(nullptr);
    const double P[3] = {0, 0, 0}, uv[2] = {0.5, 0.0};
    add_pt(node, f, P, 0, uv, 100, 100, ag_xef_te_placeholder());
    heard_errors::Recording recording;
    ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
    kernel_test::refuse_at() = 0;
    int err = 0;
    ag_xef_classify_contacts(node, 1e-6, &err);
    const bool refused = kernel_test::refuse_at() == -1;
    kernel_test::refuse_at() = -1;
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    ASSERT_TRUE(refused);
    EXPECT_EQ(err, AG_XEF_MEMORY_ERR);
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_XEF_MEMORY_ERR, 4}}));
}

TEST_F(XefRecords, StraightEdgeSideMarks)
{
    Owned o;
    AG_FACE* f = o.face();
    // Once through the face, against its normal (+z): above, then below.
    for (int flip = 0; flip < 2; ++flip) {
        AG_FACE* face = flip ? o.face(0, 1) : f;
        const double a[3] = {0.5, 0.5, 1}, b[3] = {0.5, 0.5, -1}, P[3] = {0.5, 0.5, 0}, uv[2] = {0.5, 0.5};
        AG_TEDGE* te = o.line_te(a, b);
        AG_XEF_TENODE* node = o.new_node(te);
        add_pt(node, face, P, 0.5, uv);
        EXPECT_EQ(ag_xef_line_sides(node), 0);
        EXPECT_EQ(node->pts->contacts->side0, flip ? -1 : 1);
        EXPECT_EQ(node->pts->contacts->side1, flip ? 1 : -1);
        ag_xef_tenode_free(&o.node);
    }
    // Along the face's plane, entering at x = 0 and leaving at x = 1: the
    // stretch between lies in the face; the outer sides count for nothing.
    {
        const double a[3] = {-0.5, 0.5, 0}, b[3] = {1.5, 0.5, 0};
        AG_TEDGE* te = o.line_te(a, b);
        AG_XEF_TENODE* node = o.new_node(te);
        const double P0[3] = {0, 0.5, 0}, P1[3] = {1, 0.5, 0}, uv0[2] = {0, 0.5}, uv1[2] = {1, 0.5};
        add_pt(node, f, P0, 0.25, uv0, 3, 100);
        add_pt(node, f, P1, 0.75, uv1, 100, 3);
        EXPECT_EQ(ag_xef_line_sides(node), 0);
        std::vector<AG_XEF_PT*> pts = ring(node);
        EXPECT_EQ(pts[0]->contacts->side0, 0);
        EXPECT_EQ(pts[0]->contacts->side1, 3);
        EXPECT_EQ(pts[1]->contacts->side0, 3);
        EXPECT_EQ(pts[1]->contacts->side1, 0);
        ag_xef_tenode_free(&o.node);
    }
    // Two points along the plane but outside the face between them, the
    // first at the edge's start (moved onto it exactly).
    {
        const double a[3] = {1.5, 0.5, 0}, b[3] = {3.5, 0.5, 0};
        AG_TEDGE* te = o.line_te(a, b, 2, 4, 1);
        te->twin = te;
        AG_XEF_TENODE* node = o.new_node(te);
        const double P0[3] = {1.5, 0.5, 1e-7}, P1[3] = {3, 0.5, 0}, uv[2] = {2, 0.5};
        AG_XEF_PT* p = add_pt(node, f, P0, 2.0000001, uv, 1, 3);
        add_pt(node, f, P1, 3.5, uv, 3, -1);
        EXPECT_EQ(ag_xef_line_sides(node), 0);
        EXPECT_EQ(p->P[2], 0.0);
        EXPECT_EQ(p->t, 2.0);
        EXPECT_EQ(p->t_te, -2.0);
        EXPECT_EQ(p->t_tw, 2.0);
        EXPECT_EQ(p->contacts->side0, 0);  // at the start
        EXPECT_EQ(p->contacts->side1, 0);
        EXPECT_EQ(p->next->contacts->side0, 0);
        EXPECT_EQ(p->next->contacts->side1, -1);
        te->twin = nullptr;
    }
}

TEST_F(XefRecords, StraightEdgeWhoseEndsCannotBeEvaluatedIsNotMarked)
{
    Owned o;
    AG_FACE* f = o.face();
    const double a[3] = {0.5, 0.5, 1}, b[3] = {0.5, 0.5, -1}, P[3] = {0.5, 0.5, 0}, uv[2] = {0.5, 0.5};
    AG_TEDGE* te = o.line_te(a, b);
    unreadable_spline::make_unreadable(static_cast<AG_CURVE*>(ag_te_edge(te))->bs0);
    AG_XEF_TENODE* node = o.new_node(te);
    add_pt(node, f, P, 0.5, uv);
    EXPECT_EQ(ag_xef_line_sides(node), 1);
}

TEST_F(XefRecords, EdgeLyingInTheFaceOrBesideIt)
{
    Owned o;
    AG_FACE* f = o.face();
    AG_TEDGE* te = f->ob->te0;  // along x in z = 0
    const double uv0[2] = {0.3, 0.2}, uv1[2] = {0.6, 0.2};
    struct Row {
        double h;  // height of the contact face
        int result;
    } rows[] = {{0.0, 1}, {0.5, 2}, {-0.5, 2}};
    for (const Row& r : rows) {
        AG_FACE* g = o.face(r.h);
        AG_XEF_TENODE* node = o.new_node(te);
        const double P0[3] = {0.3, 2e-7, 0}, P1[3] = {0.6, 0, 0};
        add_pt(node, g, P0, 0.3, uv0, 0, 3);
        add_pt(node, g, P1, 0.6, uv1, 3, 0);
        int result = -1, status = -1;
        ag_xef_overlap_sides(node, te, &result, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(result, r.result) << r.h;
        std::vector<AG_XEF_PT*> pts = ring(node);
        EXPECT_NEAR(pts[0]->P[1], 0.0, 1e-12);  // projected onto the edge
        EXPECT_NEAR(pts[0]->contacts->dist, -r.h, 1e-9);
        EXPECT_NEAR(pts[0]->contacts->uv[0], 0.3, 1e-9);
        EXPECT_NEAR(pts[0]->contacts->uv[1], 0.0, 1e-9);
        if (r.h != 0.0) {  // off the surface: the stretch is marked above or below
            EXPECT_EQ(pts[0]->contacts->side1, r.h > 0 ? -2 : 2);
            EXPECT_EQ(pts[1]->contacts->side0, r.h > 0 ? -2 : 2);
        }
        ag_xef_tenode_free(&o.node);
    }
    // A crossing somewhere (a side mark 1): not this routine's case.
    AG_XEF_TENODE* node = o.new_node(te);
    const double P[3] = {0.3, 0, 0};
    add_pt(node, f, P, 0.3, uv0, 1, -1);
    int result = -1, status = -1;
    ag_xef_overlap_sides(node, te, &result, &status);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(node->pts->P[0], 0.3);
}

TEST_F(XefRecords, KeepNearestDataPoint)
{
    Owned o;
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 1};
    AG_TEDGE* te = o.line_te(a, b, 0, 2);
    const double uv[2] = {0, 0}, C[3] = {0, 0, 0};
    AG_XCS_HEADER hdr = {0, 1e-6, static_cast<AG_CURVE*>(te->edge), nullptr, nullptr};
    // Only the curve's ends: nothing remains.
    hdr.csxd0 = ag_csxd_new(nullptr, 0.0, uv, C, C);
    ag_csxd_new(hdr.csxd0, 2.0, uv, C, C);
    ag_xcs_keep_nearest(&hdr);
    EXPECT_EQ(hdr.csxd0, nullptr);
    // Ends and three interior points: the nearest interior one.
    const double dists[5] = {0, 0.3, 0.1, 0.2, 0};
    const double ts[5] = {0, 0.5, 1.0, 1.5, 2};
    for (int i = 0; i < 5; ++i) {
        AG_CSXD* d = ag_csxd_new(hdr.csxd0, ts[i], uv, C, C);
        d->dist = dists[i];
        if (!hdr.csxd0)
            hdr.csxd0 = d;
    }
    ag_xcs_keep_nearest(&hdr);
    ASSERT_NE(hdr.csxd0, nullptr);
    EXPECT_EQ(hdr.csxd0->next, hdr.csxd0);
    EXPECT_EQ(hdr.csxd0->t, 1.0);
    ag_csxd_ring_free(&hdr.csxd0);
}

}  // namespace
