// Face/face vertex builders: ids shared round a boundary corner, the
// records of edges lying on the other side's faces, and of the curves
// leaving a pole along a singular tedge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/ag_xef.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using FfxVerts = KernelTest;

// An edge list over the shell: every tedge that owns its 3D curve, in
// address order, with a point at each end of its curve.
AG_XEF_SET* end_point_list(AG_SHELL* shell)
{
    std::vector<AG_TEDGE*> keys;
    for (AG_TEDGE* te : topo_test::shell_tedges(shell))
        if (te->edge)
            keys.push_back(te);
    std::sort(keys.begin(), keys.end());
    AG_XEF_SET* set = ag_xef_set_new(nullptr);
    for (AG_TEDGE* k : keys) {
        AG_XEF_TENODE* n = ag_xef_tenode_new(set->first, k, nullptr);
        if (!set->first)
            set->first = n;
        double d[2];
        ag_domain(k->edge, d);
        for (double t : d) {
            // (u, v) on the tedge's face and on its twin's, whose 2D
            // curve runs over the negated range.
            double P[3], uv[4] = {0, 0, 0, 0};
            ag_eval_pt(t, k->edge, P);
            ag_eval_pt(t, k->pedge, uv);
            if (k->twin)
                ag_eval_pt(-t, k->twin->pedge, uv + 2);
            AG_XEF_PT* p = ag_xef_pt_new(n->pts, 0, P, uv, t, t, -t, 0, nullptr);
            if (!n->pts)
                n->pts = p;
        }
    }
    return set;
}

// Every vertex record of the pairs, pair by pair.
std::vector<AG_FFX_VERT*> all_verts(const AG_FFX_PAIRS& pairs)
{
    std::vector<AG_FFX_VERT*> out;
    for (AG_FFX_PAIR* p = pairs.first; p; p = p->next == pairs.first ? nullptr : p->next)
        for (AG_FFX_VERT* v = p->verts; v; v = v->next == p->verts ? nullptr : v->next)
            out.push_back(v);
    return out;
}

TEST(FfxIntDir, CrossOfTheNormals)
{
    const double X[3] = {1, 0, 0}, Y[3] = {0, 2, 0}, nX[3] = {-3, 0, 0}, tiny[3] = {1e-20, 0, 0};
    const double nearly[3] = {1, 1e-9, 0};
    struct Case {
        const double *a, *b;
        int result;
    } cases[] = {{X, Y, 0}, {X, X, 1}, {X, nearly, 1}, {X, nX, -1}, {tiny, Y, 2}, {Y, tiny, 2}};
    for (const Case& k : cases) {
        double T[3] = {9, 9, 9};
        EXPECT_EQ(ag_ffx_int_dir(k.a, k.b, T), k.result);
        if (k.result == 0) {
            EXPECT_EQ(T[2], 1.0);  // x cross y, made unit
        } else {
            EXPECT_EQ(ag_v_len(T, 3), 0.0);
        }
    }
}

TEST_F(FfxVerts, VertexIdFoundRoundTheCorner)
{
    AG_SHELL* shell = topo_test::cube_shell();
    AG_XEF_SET* set = end_point_list(shell);
    AG_TEDGE* te0 = shell->face0->ob->te0;
    AG_TEDGE* te1 = ag_te_next_with_edge(te0);
    AG_XEF_PT* X0 = ag_ffx_te_end_pt(0, te0, set);
    AG_XEF_PT* X1 = ag_ffx_te_end_pt(1, te1, set);
    ASSERT_TRUE(X0 && X1);
    ASSERT_LT(ag_v_dist(X0->P, X1->P, 3), 1e-12);  // one corner
    EXPECT_EQ(ag_ffx_vid_find(te0, X0, te1, X1, set), 0);
    // The third edge at the corner, on neither of the two.
    AG_XEF_PT* third = nullptr;
    for (AG_XEF_TENODE* n = set->first; n; n = n->next == set->first ? nullptr : n->next) {
        AG_TEDGE* k = static_cast<AG_TEDGE*>(n->key);
        if (k == te0 || k == te0->twin || k == te1 || k == te1->twin)
            continue;
        for (AG_XEF_PT* p : {n->pts, n->pts->next})
            if (ag_v_dist(p->P, X0->P, 3) < 1e-12)
                third = p;
    }
    ASSERT_NE(third, nullptr);
    third->cls = 7;
    EXPECT_EQ(ag_ffx_vid_find(te0, X0, te1, X1, set), 7);
    X1->cls = 3;
    EXPECT_EQ(ag_ffx_vid_find(te0, X0, te1, X1, set), 3);
    X0->cls = 2;
    EXPECT_EQ(ag_ffx_vid_find(te0, X0, te1, X1, set), 2);
    // A point on one tedge alone has only its own id.
    X0->cls = 0;
    EXPECT_EQ(ag_ffx_vid_find(te0, X0, te0, X0, set), 0);
    ag_xef_set_free(&set);
    ag_free(&shell);
}

// Two planar faces z = 0: A over [0, 1]^2 and B over [0.5, 1.5] x [0, 1]
// (their own (u, v) from the lower left corner). A's side x = 1 lies on B.
struct Overlap {
    AG_FACE* A;
    AG_FACE* B;
    AG_TEDGE* side;   // A's tedge along x = 1
    AG_TEDGE* bside;  // B's tedge along y = 0
    AG_XEF_SET* list;
    AG_XEF_PT *X, *X2;
};

AG_FACE* plane_face(double x0)
{
    const double O[3] = {x0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    AG_SURFACE* srf = topo_test::plane(O, a, b);
    return ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
}

AG_TEDGE* tedge_through(AG_FACE* f, double x, double y)
{
    AG_TEDGE* te = f->ob->te0;
    do {
        double M[3];
        topo_test::mid_point(te, M);
        if (ag_v_dist(M, std::vector<double>{x, y, 0}.data(), 3) < 1e-12)
            return te;
        te = te->next;
    } while (te != f->ob->te0);
    return nullptr;
}

Overlap overlap(int mark, bool end_seen)
{
    Overlap o{};
    o.A = plane_face(0);
    o.B = plane_face(0.5);
    o.side = tedge_through(o.A, 1, 0.5);
    o.bside = tedge_through(o.B, 1, 0);
    o.list = ag_xef_set_new(nullptr);
    o.list->first = ag_xef_tenode_new(nullptr, o.side, nullptr);
    double d[2];
    ag_domain(o.side->edge, d);
    AG_XEF_PT* pts[2] = {};
    for (int i = 0; i < 2; ++i) {
        double P[3];
        ag_eval_pt(d[i], o.side->edge, P);
        const double uvA[4] = {P[0], P[1], P[0], P[1]},
                     uvB[2] = {P[0] - 0.5, P[1]};  // on the tedge's face and its twin's
        const int tan[2] = {0, 0};
        const int sides[2] = {i == 0 ? 0 : (end_seen ? mark : 1), i == 0 ? mark : 0};
        AG_TEDGE* bte = mark == 4 ? o.bside : nullptr;
        AG_XEF_CONTACT* c = ag_xef_contact_new(nullptr, o.B, uvB, tan, sides, bte, i == 0 ? 0.5 : 0.0);
        pts[i] = ag_xef_pt_new(o.list->first->pts, 0, P, uvA, d[i], d[i], -d[i], 0, c);
        if (!o.list->first->pts)
            o.list->first->pts = pts[i];
    }
    o.X = pts[0];
    o.X2 = pts[1];
    return o;
}

void release(Overlap& o, AG_FFX_PAIRS& pairs)
{
    ag_ffx_pairs_free(&pairs);
    ag_xef_set_free(&o.list);
    ag_free(&o.A);
    ag_free(&o.B);
}

int vert_count(const AG_FFX_PAIRS& pairs) { return int(all_verts(pairs).size()); }

// The boundary vertex pass over the crossings of two cubes offset by half:
// every point's vertex is built. One point spoiled (a cube edge through
// the other's face, its side marks out of range, which the crossing
// classifier refuses): no other vertex stands at its place, so the curves
// through it would lose their end, and the pass answers the kind of
// contact (1, edge on face) rather than 0.
TEST_F(FfxVerts, APointWhoseVertexCannotBeBuiltIsNotPassedOver)
{
    const double shift[3] = {0.5, 0.5, 0.5};
    for (int spoil = 0; spoil < 2; ++spoil) {
        SCOPED_TRACE(spoil);
        AG_SHELL* A = topo_test::cube_shell();
        AG_SHELL* B = topo_test::cube_shell();
        ASSERT_EQ(ag_translate(B, shift), 0);
        AG_XEF_SET* listA = ag_xef_set_new(nullptr);
        AG_XEF_SET* listB = ag_xef_set_new(nullptr);
        int err = 0;
        ag_xff_te_face_crossings(A, B, 1e-9, 1, listA, &err);
        ag_xff_te_face_crossings(B, A, 1e-9, 1, listB, &err);
        ASSERT_EQ(err, 0);
        bool spoiled = false;
        for (AG_XEF_TENODE* n = listA->first; spoil && n && !spoiled; n = n->next == listA->first ? nullptr : n->next)
            for (AG_XEF_PT* X = n->pts; X && !spoiled; X = X->next == n->pts ? nullptr : X->next)
                if (X->contacts && !X->contacts->te && ag_te_param_end(X->t, static_cast<AG_TEDGE*>(n->key)) == 0) {
                    X->contacts->side0 = X->contacts->side1 = 50;
                    spoiled = true;
                }
        EXPECT_EQ(spoiled, spoil == 1);
        AG_FFX_PAIRS pairs = {nullptr, 0};
        int vids = 0;
        EXPECT_EQ(ag_ffx_bnd_verts(listA, listB, &vids, &pairs, 1), spoil ? 1 : 0);
        EXPECT_EQ(pairs.lost, 0);
        ag_ffx_pairs_free(&pairs);
        ag_xef_set_free(&listA);
        ag_xef_set_free(&listB);
        ag_free(&A);
        ag_free(&B);
    }
}

TEST_F(FfxVerts, EdgeOnFaceGivesRecordsAtBothEnds)
{
    Overlap o = overlap(3, true);
    AG_FFX_PAIRS pairs = {nullptr, 0};
    int vids = 4, err = 0;
    EXPECT_EQ(ag_ffx_overlap_verts(o.list, nullptr, &vids, &pairs, 0, &err), o.list->first);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(vert_count(pairs), 2);
    AG_FFX_PAIR* p = pairs.first;
    EXPECT_EQ(p->faceA, o.A);
    EXPECT_EQ(p->faceB, o.B);
    AG_FFX_VERT *s = p->verts, *e = p->verts->next;
    // The edge's direction from its points; B is unflipped, so its (u, v)
    // direction comes out negated.
    double T[3];
    ag_v_sub(o.X2->P, o.X->P, T, 3);
    ag_v_unit(T, 3);
    for (AG_FFX_VERT* v : {s, e}) {
        EXPECT_LT(ag_v_dist(v->T, T, 3), 1e-12);
        EXPECT_NEAR(v->duvB[0], -T[0], 1e-12);
        EXPECT_NEAR(v->duvB[1], -T[1], 1e-12);
        EXPECT_NEAR(v->duvA[0], o.side->revedge ? -T[0] : T[0], 1e-12);
        EXPECT_NEAR(v->duvA[1], o.side->revedge ? -T[1] : T[1], 1e-12);
        EXPECT_EQ(v->teA, o.side);
        EXPECT_EQ(v->teB, nullptr);
        EXPECT_EQ(v->bflagA, 1);
        EXPECT_EQ(v->bflagB, 0);
        EXPECT_EQ(v->revB, 1);
        EXPECT_EQ(v->vidA, v->vidB);
    }
    EXPECT_EQ(s->vidA, 5);  // new ids from the counter, given to the points
    EXPECT_EQ(e->vidA, 6);
    EXPECT_EQ(o.X->cls, 5);
    EXPECT_EQ(o.X2->cls, 6);
    EXPECT_EQ(s->tanflag, -e->tanflag);
    EXPECT_EQ(s->tanflag, o.side->revedge == o.A->flipnorm ? -2 : 2);
    EXPECT_EQ(s->tA, o.X->t);
    EXPECT_EQ(e->tA, o.X2->t);
    EXPECT_EQ(s->uvB[0], 0.5);
    release(o, pairs);
}

TEST_F(FfxVerts, OverlapRecordsByMarkAndPass)
{
    struct Case {
        int mark, flag;
        bool end_seen;
        int records;
    } cases[] = {
        {3, 0, true, 2},   // on the face
        {3, 0, false, 0},  // the end point does not see the piece on the face
        {4, 0, true, 2},   // along B's boundary tedge, which owns its curve
        {4, 1, true, 0},   // ... made in the first pass only
        {3, 1, true, 2},   // the B side's pass: swapped into (B's face, A's face)
    };
    for (const Case& k : cases) {
        Overlap o = overlap(k.mark, k.end_seen);
        AG_FFX_PAIRS pairs = {nullptr, 0};
        int vids = 0, err = 0;
        ag_ffx_overlap_verts(o.list, nullptr, &vids, &pairs, k.flag, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(vert_count(pairs), k.records) << k.mark << " " << k.flag;
        if (k.records) {
            AG_FFX_VERT* v = pairs.first->verts;
            if (k.flag) {
                EXPECT_EQ(pairs.first->faceA, o.B);
                EXPECT_EQ(v->teB, o.side);
                EXPECT_EQ(v->bflagB, 1);
                EXPECT_EQ(v->tanflag, o.side->revedge == o.A->flipnorm ? 2 : -2);
            } else {
                EXPECT_EQ(v->teB, k.mark == 4 ? o.bside : nullptr);
                EXPECT_EQ(v->bflagB, k.mark == 4);
            }
        }
        release(o, pairs);
    }
}

TEST_F(FfxVerts, OverlapPieceStartingAtAPoleGivesNoRecords)
{
    // A seam edge of the sphere face (a meridian from pole to pole in the
    // plane y = 0) said to lie on a face of that plane from X to X2: with
    // X at the pole nothing is made, with X halfway up two records.
    for (int at_pole = 0; at_pole < 2; ++at_pole) {
        AG_FACE* sphere = topo_test::sphere_face();
        const double O[3] = {-2, 0, -2}, a[3] = {4, 0, 0}, b[3] = {0, 0, 4};
        AG_SURFACE* srf = topo_test::plane(O, a, b);
        AG_FACE* G = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
        AG_TEDGE* te = sphere->ob->te0;
        while (!te->edge)
            te = te->next;
        double d[2];
        ag_domain(te->edge, d);
        AG_XEF_SET* list = ag_xef_set_new(nullptr);
        list->first = ag_xef_tenode_new(nullptr, te, nullptr);
        const double ts[2] = {at_pole ? d[0] : 0.5 * (d[0] + d[1]), d[1]};
        for (int i = 0; i < 2; ++i) {
            double P[3], uv[4];  // on the tedge's face, then its twin's (the same face)
            ag_eval_pt(ts[i], te->edge, P);
            ag_eval_pt(ts[i], te->pedge, uv);
            uv[2] = uv[0];
            uv[3] = uv[1];
            const int tan[2] = {0, 0}, sides[2] = {i ? 3 : 0, i ? 0 : 3};
            const double uvG[2] = {0.5, 0.5};
            AG_XEF_CONTACT* c = ag_xef_contact_new(nullptr, G, uvG, tan, sides, nullptr, 0);
            AG_XEF_PT* p = ag_xef_pt_new(list->first->pts, 0, P, uv, ts[i], ts[i], -ts[i], 0, c);
            if (!list->first->pts)
                list->first->pts = p;
        }
        AG_FFX_PAIRS pairs = {nullptr, 0};
        int vids = 0, err = 0;
        ag_ffx_overlap_verts(list, nullptr, &vids, &pairs, 0, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(vert_count(pairs), at_pole ? 0 : 2) << at_pole;
        ag_ffx_pairs_free(&pairs);
        ag_xef_set_free(&list);
        ag_free(&sphere);
        ag_free(&G);
    }
}

// The cube's face z = 1 (its normal up).
AG_FACE* top_face(AG_SHELL* cube)
{
    AG_FACE* f = cube->face0;
    do {
        double P[3], N[3];
        ag_face_pt_normal(0.5, 0.5, f, P, N);
        if (P[2] > 0.999 && N[2] > 0.999)
            return f;
        f = f->next;
    } while (f != cube->face0);
    return nullptr;
}

TEST_F(FfxVerts, CoplanarVertexRecordsAlongItsEdges)
{
    // The cube's corner (1, 1, 1) inside a square of the plane z = 1 that
    // overlaps the top face: the faces are coplanar (class 2) and the
    // curves run along the top face's edges at the corner, into the square
    // (both, when the square faces up like the top face). Facing down, the
    // edges run out of it on the twins' side: no records.
    for (int down = 0; down < 2; ++down) {
        AG_SHELL* cube = topo_test::cube_shell();
        AG_XEF_SET* list = end_point_list(cube);
        AG_FACE* top = top_face(cube);
        ASSERT_NE(top, nullptr);
        // The top face's tedges ending and starting at (1, 1, 1).
        AG_TEDGE *p = nullptr, *q = nullptr;
        AG_TEDGE* te = top->ob->te0;
        do {
            AG_XEF_PT* e = ag_ffx_te_end_pt(0, te, list);
            if (e && ag_v_dist(e->P, std::vector<double>{1, 1, 1}.data(), 3) < 1e-12)
                p = te;
            te = te->next;
        } while (te != top->ob->te0);
        ASSERT_NE(p, nullptr);
        q = ag_te_next_with_edge(p);
        AG_XEF_PT* X = ag_ffx_te_end_pt(0, p, list);
        AG_XEF_PT* Y = ag_ffx_te_end_pt(1, q, list);
        const double O[3] = {0.5, 0.5, 1}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, mb[3] = {0, -1, 0};
        const double O2[3] = {0.5, 1.5, 1};
        AG_SURFACE* srf = down ? topo_test::plane(O2, a, mb) : topo_test::plane(O, a, b);
        AG_FACE* B = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
        const int tan[2] = {2, 2}, sides[2] = {3, 3};
        const double uvB[2] = {0.5, 0.5};
        for (AG_XEF_PT* pt : {X, Y})
            pt->contacts = ag_xef_contact_new(nullptr, B, uvB, tan, sides, nullptr, 0);
        AG_FFX_PAIRS pairs = {nullptr, 0};
        int vids = 0, err = 0;
        EXPECT_EQ(ag_ffx_vertex_face_deg(X, p, q, Y, list, &vids, &pairs, &err), 0);
        EXPECT_EQ(err, 0);
        std::vector<AG_FFX_VERT*> v = all_verts(pairs);
        if (down) {
            EXPECT_TRUE(v.empty());
        } else {
            ASSERT_EQ(v.size(), 2u);
            // +2 along the ending edge (the curve arrives along it), -2
            // along the starting one; one id; the top face's tedges named.
            EXPECT_EQ(v[0]->tanflag, 2);
            EXPECT_EQ(v[0]->teA, p);
            EXPECT_EQ(v[1]->tanflag, -2);
            EXPECT_EQ(v[1]->teA, q);
            double Tp[3], Tq[3];
            ag_v_sub(X->P, ag_ffx_te_end_pt(1, p, list)->P, Tp, 3);  // p's direction, start to end
            ag_v_sub(ag_ffx_te_end_pt(0, q, list)->P, Y->P, Tq, 3);
            EXPECT_LT(ag_v_dist(v[0]->T, Tp, 3), 1e-12);
            EXPECT_LT(ag_v_dist(v[1]->T, Tq, 3), 1e-12);
            for (AG_FFX_VERT* r : v) {
                EXPECT_EQ(r->vidA, 1);
                EXPECT_EQ(r->tan, 2);
                EXPECT_EQ(r->bflagA, 1);
            }
            EXPECT_EQ(pairs.first->faceA, top);
        }
        ag_ffx_pairs_free(&pairs);
        ag_xef_set_free(&list);
        ag_free(&B);
        ag_free(&cube);
    }
}

TEST_F(FfxVerts, CoplanarEdgeCrossingRecordsTheEdgePieceInside)
{
    // The cube's top edge x = 1 (running +y on the top face) crosses at
    // (1, 0.5, 1) the side y = 0.5 of a square of the plane z = 1. With the
    // square above y = 0.5 the piece of the edge leaving the crossing lies
    // in it (a -2 record along the edge); with the square below, the piece
    // arriving (+2). The square's side is named in both.
    for (int below = 0; below < 2; ++below) {
        AG_SHELL* cube = topo_test::cube_shell();
        AG_XEF_SET* list = end_point_list(cube);
        AG_FACE* top = top_face(cube);
        ASSERT_NE(top, nullptr);
        AG_TEDGE* p = top->ob->te0;
        for (;; p = p->next) {
            double M[3];
            topo_test::mid_point(p, M);
            if (ag_v_dist(M, std::vector<double>{1, 0.5, 1}.data(), 3) < 1e-12)
                break;
        }
        const double O[3] = {0.5, below ? -0.5 : 0.5, 1}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
        AG_SURFACE* srf = topo_test::plane(O, a, b);
        AG_FACE* B = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
        AG_TEDGE* r = B->ob->te0;  // the side along y = 0.5
        for (;; r = r->next) {
            double M[3];
            topo_test::mid_point(r, M);
            if (std::fabs(M[1] - 0.5) < 1e-12 && std::fabs(M[0] - 1) < 1e-12)
                break;
        }
        // The crossing as seen from both edges, marks of their pieces
        // against the other face (3 on it, 0 off it).
        AG_TEDGE* key = p->edge ? p : p->twin;
        double d[2], dr[2];
        ag_domain(key->edge, d);
        ag_domain(r->edge, dr);
        double tX = 0.5 * (d[0] + d[1]), tY = 0.5 * (dr[0] + dr[1]);
        double P[3], uvX[4] = {0, 0, 0, 0}, uvY[4] = {0, 0, 0, 0};
        ag_eval_pt(tX, key->edge, P);
        ag_eval_pt(tX, key->pedge, uvX);
        ag_eval_pt(-tX, key->twin->pedge, uvX + 2);
        ag_eval_pt(tY, r->pedge, uvY);
        // Does the edge's parameter grow with y?
        double P1[3];
        ag_eval_pt(d[1], key->edge, P1);
        bool up = P1[1] > 0.5;
        int inside_after = below ? 0 : 3, inside_before = below ? 3 : 0;
        int sx[2] = {up ? inside_before : inside_after, up ? inside_after : inside_before};
        const int tanX[2] = {key == p ? 2 : 0, key == p ? 0 : 2};
        AG_XEF_CONTACT* cx = ag_xef_contact_new(nullptr, B, uvY, tanX, sx, r, tY);
        AG_XEF_PT* X = ag_xef_pt_new(nullptr, 0, P, uvX, tX, tX, -tX, 0, cx);
        const int tanY[2] = {2, 2}, sy[2] = {3, 3};
        AG_XEF_CONTACT* cy = ag_xef_contact_new(nullptr, top, uvX, tanY, sy, p, tX);
        AG_XEF_PT* Y = ag_xef_pt_new(nullptr, 0, P, uvY, tY, tY, -tY, 0, cy);
        AG_FFX_PAIRS pairs = {nullptr, 0};
        int vids = 0, err = 0;
        EXPECT_EQ(ag_ffx_edge_edge_deg(p, X, p, X, list, r, Y, r, Y, &vids, &pairs, &err), 0);
        EXPECT_EQ(err, 0);
        std::vector<AG_FFX_VERT*> v = all_verts(pairs);
        ASSERT_EQ(v.size(), 1u) << below;
        EXPECT_EQ(v[0]->tanflag, below ? 2 : -2);
        EXPECT_NEAR(v[0]->T[1], 1.0, 1e-12);  // along the edge on the top face
        EXPECT_EQ(v[0]->teA, p);
        EXPECT_EQ(v[0]->teB, r);
        EXPECT_EQ(v[0]->tan, 2);
        EXPECT_EQ(v[0]->bflagA, 1);
        EXPECT_EQ(v[0]->bflagB, 0);
        EXPECT_EQ(pairs.first->faceA, top);
        ag_ffx_pairs_free(&pairs);
        ag_xef_pt_free(&X);
        ag_xef_pt_free(&Y);
        ag_xef_set_free(&list);
        ag_free(&B);
        ag_free(&cube);
    }
}

// The sphere face's south pole tedge against the square of the plane
// x = 0 through the pole: the points of the edge/face stage, one per
// branch of the great circle leaving the pole (along +y and -y).
struct PoleCase {
    AG_FACE* sphere = topo_test::sphere_face();
    AG_FACE* plane = nullptr;
    AG_XEF_SET* list = nullptr;
    AG_XEF_TENODE* node = nullptr;
    AG_FFX_PAIRS pairs = {nullptr, 0};
    int vids = 0;
    PoleCase()
    {
        const double O[3] = {0, -0.5, -1.5}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
        AG_SURFACE* srf = topo_test::plane(O, Y, Z);
        plane = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
        AG_TEDGE* south = sphere->ob->te0;
        double P[3];
        int code = ag_te_singular_pt(south, 1, P), status = 0, err = 0;
        AG_XEF_PT* ring = nullptr;
        ag_xef_singular_te(&status, code, P, south, plane, 1e-6, &ring, &err);
        list = ag_xef_set_new(nullptr);
        node = list->first = ag_xef_tenode_new(nullptr, south, ring);
    }
    ~PoleCase()
    {
        ag_ffx_pairs_free(&pairs);
        ag_xef_set_free(&list);
        ag_free(&sphere);
        ag_free(&plane);
    }
    std::vector<AG_FFX_VERT*> verts() const { return all_verts(pairs); }
};

TEST_F(FfxVerts, PoleBranchesShareOneVertex)
{
    for (int side : {1, -1}) {
        PoleCase k;
        ASSERT_NE(k.node->pts, nullptr);
        ASSERT_EQ(k.node->pts->next->next, k.node->pts);  // two points
        EXPECT_EQ(ag_ffx_singular_te(side, k.node, &k.vids, k.list, &k.pairs), 0);
        std::vector<AG_FFX_VERT*> v = k.verts();
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(k.pairs.first->faceA, side == 1 ? k.sphere : k.plane);
        EXPECT_EQ(k.vids, 1);
        AG_XEF_PT* c = k.node->pts;
        for (int i = 0; i < 2; ++i, c = c->next) {
            EXPECT_EQ(v[i]->vidA, 1);
            EXPECT_EQ(c->cls, 1);
            EXPECT_LT(ag_v_dist(v[i]->P, std::vector<double>{0, 0, -1}.data(), 3), 1e-12);
            // Tangent to both surfaces at the pole: along y.
            EXPECT_NEAR(std::fabs(v[i]->T[1]), 1.0, 1e-9);
            // The sign of tanflag follows the sense of T against the branch
            // (turned to side A's view for side B).
            double along = ag_v_dot(v[i]->T, c->branch->dir, 3) * side;
            EXPECT_EQ(v[i]->tanflag, (along > 0 ? -3 : 3) * side);
            AG_TEDGE* named = side == 1 ? v[i]->teA : v[i]->teB;
            EXPECT_EQ(named, k.node->key);
            EXPECT_EQ(side == 1 ? v[i]->tA : v[i]->tB, c->t);
            EXPECT_EQ(v[i]->bflagA, 0);
            EXPECT_EQ(v[i]->bflagB, 0);
        }
        // One oriented curve through the pole: it arrives along T on one
        // branch and leaves along T on the other.
        EXPECT_NEAR(ag_v_dot(v[0]->T, v[1]->T, 3), 1.0, 1e-9);
        EXPECT_EQ(v[0]->tanflag, -v[1]->tanflag);
    }
}

TEST_F(FfxVerts, PoleBranchRepeatedAndBadPoints)
{
    {
        PoleCase k;  // the second point repeats the first one's branch
        *k.node->pts->next->branch = *k.node->pts->branch;
        EXPECT_EQ(ag_ffx_singular_te(1, k.node, &k.vids, k.list, &k.pairs), 0);
        EXPECT_EQ(k.verts().size(), 1u);
    }
    {
        PoleCase k;
        AG_TEDGE other{};
        k.node->pts->contacts->te = &other;
        EXPECT_EQ(ag_ffx_singular_te(1, k.node, &k.vids, k.list, &k.pairs), 4);
        k.node->pts->contacts->te = nullptr;
        k.node->pts->branch->kind = 2;
        EXPECT_EQ(ag_ffx_singular_te(-1, k.node, &k.vids, k.list, &k.pairs), 3);
        EXPECT_EQ(ag_ffx_singular_te(0, k.node, &k.vids, k.list, &k.pairs), 1);
        EXPECT_TRUE(k.verts().empty());
    }
}

}  // namespace
