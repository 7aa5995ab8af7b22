// The face/face driver on trimmed faces: crossings of the boundaries, the
// vertices built from them, the constructor of the surfaces' types run in
// either order, and the rings that come back (twins in step, the curves on
// both surfaces, lengths against the closed forms).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/tests/face_face/curved_solids.h"
#include "geometry/tests/face_face/x_face_face_fixtures.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/surface_surface/xss_driver_cases.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using XFaceFace = KernelTest;

using xff_faces::cylinder_face;
using xff_faces::square_face;

double srf_dist(AG_SURFACE* srf, const double* P)
{
    int bad = 0;
    double d = std::fabs(ag_srf_special_signed_dist(P, srf, &bad));
    EXPECT_EQ(bad, 0);
    return d;
}

using xff_faces::FaceFaceRun;

int ring_size(const AG_TEDL* r)
{
    int n = 0;
    for (const AG_TEDL* t = r; t; t = t->next == r ? nullptr : t->next)
        ++n;
    return n;
}

// Every pair of the rings: twins linked, one 3D curve between them lying on
// both surfaces, each record's (u, v) curve mapping onto both surfaces and
// ending where the 3D curve ends. The total length of the 3D curves.
double check_rings(const FaceFaceRun& run, double tol)
{
    double total = 0;
    const AG_TEDL* a = run.hdr.nteAdp;
    const AG_TEDL* b = run.hdr.nteBdp;
    EXPECT_EQ(ring_size(a), ring_size(b));
    for (int k = 0, n = ring_size(a); k < n; ++k, a = a->next, b = b->next) {
        EXPECT_EQ(a->te->twin, b->te);
        EXPECT_EQ(b->te->twin, a->te);
        EXPECT_TRUE((a->te->edge != nullptr) != (b->te->edge != nullptr));
        AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : b->te->edge);
        double dom[2];
        ag_crv_get_domain(edge, dom);
        double len = 0, prev[3] = {0, 0, 0}, ends[2][3];
        for (int i = 0; i <= 4000; ++i) {
            double P[3];
            ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 4000, edge, P);
            EXPECT_LE(srf_dist(run.A->srf, P), tol);
            EXPECT_LE(srf_dist(run.B->srf, P), tol);
            if (i)
                len += ag_v_dist(P, prev, 3);
            ag_v_copy(P, prev, 3);
            if (i == 0 || i == 4000)
                ag_v_copy(P, ends[i ? 1 : 0], 3);
        }
        total += len;
        for (int side = 0; side < 2; ++side) {
            const AG_TEDL* r = side ? b : a;
            AG_SURFACE* srf = (side ? run.B : run.A)->srf;
            double pd[2], uv[2], S[3], first[3], last[3];
            ag_crv_get_domain(r->te->pedge, pd);
            for (int i = 0; i <= 100; ++i) {
                ag_eval_pt(pd[0] + (pd[1] - pd[0]) * i / 100, r->te->pedge, uv);
                ag_eval_srf_pt(uv[0], uv[1], srf, S);
                EXPECT_LE(srf_dist(run.A->srf, S), tol);
                EXPECT_LE(srf_dist(run.B->srf, S), tol);
                if (i == 0)
                    ag_v_copy(S, first, 3);
                ag_v_copy(S, last, 3);
            }
            const double same = ag_v_dist(first, ends[0], 3) + ag_v_dist(last, ends[1], 3);
            const double turned = ag_v_dist(first, ends[1], 3) + ag_v_dist(last, ends[0], 3);
            EXPECT_LE(std::fmin(same, turned), 1e-6);
        }
    }
    return total;
}

// The length of crv from n chords at even steps of its parameter.
double chord_length(AG_CURVE* crv, int n)
{
    double dom[2], P[3], Q[3], length = 0;
    ag_crv_get_domain(crv, dom);
    ag_eval_pt(dom[0], crv, P);
    for (int j = 1; j <= n; ++j) {
        ag_eval_pt(dom[0] + (dom[1] - dom[0]) * j / n, crv, Q);
        length += ag_v_dist(P, Q, 3);
        ag_v_copy(Q, P, 3);
    }
    return length;
}

// Every (u, v) curve of the run's records inside its surface's domain.
void expect_pcurves_in_domains(const FaceFaceRun& run)
{
    const AG_TEDL* b = run.hdr.nteBdp;
    for (const AG_TEDL* a = run.hdr.nteAdp; a && b; a = a->next == run.hdr.nteAdp ? nullptr : a->next, b = b->next)
        for (const AG_TEDL* r : {a, b}) {
            AG_SURFACE* srf = (r == a ? run.A : run.B)->srf;
            double u[2], v[2], pd[2], uv[2];
            ag_srf_domain(srf, u, v);
            ag_crv_get_domain(r->te->pedge, pd);
            for (int j = 0; j <= 100; ++j) {
                ag_eval_pt(pd[0] + (pd[1] - pd[0]) * j / 100, r->te->pedge, uv);
                EXPECT_TRUE(uv[0] >= u[0] - 1e-12 && uv[0] <= u[1] + 1e-12 && uv[1] >= v[0] - 1e-12 &&
                            uv[1] <= v[1] + 1e-12)
                    << uv[0] << " " << uv[1];
            }
        }
}

// How many of the run's edges run (in face A's record's sense) along
// N_B x N_A at their middles, and how many against: one rule orients them
// all, so one of the two counts is zero.
std::pair<int, int> senses(const FaceFaceRun& run)
{
    int along = 0, against = 0;
    for (const AG_TEDL* a = run.hdr.nteAdp; a; a = a->next == run.hdr.nteAdp ? nullptr : a->next) {
        AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(a->te));
        double dom[2], P[3], T[3], uv[2], S[3], NA[3], NB[3], D[3];
        double* vals[2] = {P, T};
        ag_crv_get_domain(edge, dom);
        ag_eval(0.5 * (dom[0] + dom[1]), edge, 1, 1, vals);
        if (a->te->revedge)
            ag_v_neg(T, T, 3);
        int status = 0;
        ag_srf_closest_param(run.A->srf, P, uv, &status);
        ag_srf_pt_normal(uv[0], uv[1], run.A->srf, S, NA);
        ag_srf_closest_param(run.B->srf, P, uv, &status);
        ag_srf_pt_normal(uv[0], uv[1], run.B->srf, S, NB);
        ag_v_cross(NB, NA, D);
        (ag_v_dot(D, T, 3) > 0 ? along : against) += 1;
    }
    return {along, against};
}

TEST_F(XFaceFace, SquareAcrossCylinderInEitherOrder)
{
    // The square [-0.8, 0.8]^2 of z = 0 against the unit cylinder: the
    // circle leaves the square through each side twice, leaving four arcs
    // near the corners, each from angle acos(0.8) to asin(0.8) about its
    // corner's diagonal. Plane first, the cylinder/plane constructor runs
    // on the swapped pair and its records come back in the plane's ring.
    const double arc = std::asin(0.8) - std::acos(0.8);
    for (int plane_first = 0; plane_first < 2; ++plane_first) {
        AG_FACE* sq = square_face(0.8);
        AG_FACE* cyl = cylinder_face();
        FaceFaceRun run(plane_first ? sq : cyl, plane_first ? cyl : sq);
        EXPECT_EQ(run.err, 0);
        EXPECT_EQ(run.made, 4);
        EXPECT_NEAR(check_rings(run, 1e-6), 4 * arc, 1e-5);
        // ids pair up: every end id appears at two ends.
        std::vector<int> ids;
        const AG_TEDL* a = run.hdr.nteAdp;
        for (int k = 0; k < 4; ++k, a = a->next) {
            ids.push_back(a->V_id0);
            ids.push_back(a->V_id1);
            EXPECT_NE(a->V_id0, a->V_id1);
        }
        for (int id : ids)
            EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1);
        // Each end learns the square's side it lies on and the parameter
        // of the arc's end point there (in the record's own sense); the
        // cylinder's records learn none.
        const AG_TEDL* sq_rec = plane_first ? run.hdr.nteAdp : run.hdr.nteBdp;
        const AG_TEDL* cyl_rec = plane_first ? run.hdr.nteBdp : run.hdr.nteAdp;
        for (int k = 0; k < 4; ++k, sq_rec = sq_rec->next, cyl_rec = cyl_rec->next) {
            EXPECT_EQ(cyl_rec->ote0, nullptr);
            EXPECT_EQ(cyl_rec->ote1, nullptr);
            ASSERT_NE(sq_rec->ote0, nullptr);
            ASSERT_NE(sq_rec->ote1, nullptr);
            EXPECT_NE(sq_rec->ote0, sq_rec->ote1);  // the arc runs from one side to the next
            AG_CURVE* edge = static_cast<AG_CURVE*>(sq_rec->te->edge ? sq_rec->te->edge : cyl_rec->te->edge);
            double dom[2], P[3], Q[3];
            ag_crv_get_domain(edge, dom);
            for (int end = 0; end < 2; ++end) {
                AG_TEDGE* side = end ? sq_rec->ote1 : sq_rec->ote0;
                ag_eval_pt(end ? sq_rec->t1 : sq_rec->t0, side->edge ? side->edge : side->twin->edge, P);
                ag_eval_pt(dom[end ^ sq_rec->te->revedge], edge, Q);  // a turned record starts at the end
                EXPECT_LT(ag_v_dist(P, Q, 3), 1e-9);
            }
        }
        // The plane's records are in nteAdp when the plane is A.
        const AG_TEDL* onPlane = plane_first ? run.hdr.nteAdp : run.hdr.nteBdp;
        double uv[2], S[3], pd[2];
        ag_crv_get_domain(onPlane->te->pedge, pd);
        ag_eval_pt(pd[0], onPlane->te->pedge, uv);
        ag_eval_srf_pt(uv[0], uv[1], sq->srf, S);
        EXPECT_NEAR(std::hypot(S[0], S[1]), 1.0, 1e-6);
    }
}

TEST_F(XFaceFace, ClosedCircleInsideBothFaces)
{
    // The square of half 2 holds the whole circle: one closed edge, made
    // without crossing vertices on the square (the seam's crossing only).
    FaceFaceRun run(square_face(2.0, 0.5), cylinder_face());
    EXPECT_EQ(run.err, 0);
    EXPECT_EQ(run.made, 1);
    EXPECT_NEAR(check_rings(run, 1e-6), 2 * M_PI, 1e-5);
}

TEST_F(XFaceFace, NothingForFacesApartOrTheSameFace)
{
    {
        FaceFaceRun run(square_face(0.5, 3.0), cylinder_face());  // the square above the cylinder's top
        EXPECT_EQ(run.made, 0);
        EXPECT_EQ(run.err, 0);
        EXPECT_EQ(run.hdr.nteAdp, nullptr);
        EXPECT_EQ(run.hdr.nteBdp, nullptr);
    }
    {
        // Boxes 1.5e-6 apart are still compared (within 2e-6): a square
        // whose side ends that far from the cylinder meets nothing but runs.
        FaceFaceRun run(square_face(0.5), cylinder_face(0.5 * std::sqrt(2.0) - 1.5e-6));
        EXPECT_EQ(run.err, 0);
    }
    AG_FACE* f = square_face(1);
    AG_XFF_HEADER hdr{};
    hdr.fA = hdr.fB = f;
    hdr.ftol = 1e-6;
    int err = 0;
    EXPECT_EQ(ag_x_face_face(&hdr, &err), 0);
    EXPECT_EQ(hdr.nteAdp, nullptr);
    ag_face_release(&f);
}

TEST_F(XFaceFace, OtherObjectsAreRefused)
{
    AG_FACE* f = square_face(1);
    AG_SURFACE* srf = f->srf;
    AG_XFF_HEADER hdr{};
    hdr.fA = f;
    hdr.fB = reinterpret_cast<AG_FACE*>(srf);
    hdr.ftol = 1e-6;
    int err = 0;
    EXPECT_EQ(ag_x_face_face(&hdr, &err), 0);
    EXPECT_EQ(err, -1);
    AG_XEF_SET* set = ag_xef_set_new(nullptr);
    err = 0;
    ag_xff_te_face_crossings(srf, f, 1e-6, 1, set, &err);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(set->first, nullptr);
    ag_xef_set_free(&set);
    ag_face_release(&f);
}

TEST_F(XFaceFace, CrossingsFiledUnderTheEdgeOwningTheCurve)
{
    // The square's four sides each cross the unit cylinder twice; the
    // cylinder's seam crosses nothing of the square (x = 1 > 0.8).
    AG_FACE* sq = square_face(0.8);
    AG_FACE* cyl = cylinder_face();
    AG_XEF_SET* set = ag_xef_set_new(nullptr);
    int err = 0;
    ag_xff_te_face_crossings(sq, cyl, 1e-6, 1, set, &err);
    EXPECT_EQ(err, 0);
    int nodes = 0, pts = 0;
    uintptr_t last = 0;
    for (AG_XEF_TENODE* n = set->first; n; n = n->next == set->first ? nullptr : n->next) {
        ++nodes;
        EXPECT_GT(reinterpret_cast<uintptr_t>(n->key), last);  // address order
        last = reinterpret_cast<uintptr_t>(n->key);
        EXPECT_NE(static_cast<AG_TEDGE*>(n->key)->edge, nullptr);
        double t = -1e300;
        for (AG_XEF_PT* p = n->pts; p; p = p->next == n->pts ? nullptr : p->next) {
            ++pts;
            EXPECT_GT(p->t, t);
            t = p->t;
            EXPECT_NEAR(std::hypot(p->P[0], p->P[1]), 1.0, 1e-9);
        }
    }
    EXPECT_EQ(nodes, 4);
    EXPECT_EQ(pts, 8);
    AG_XEF_SET* other = ag_xef_set_new(nullptr);
    ag_xff_te_face_crossings(cyl, sq, 1e-6, 1, other, &err);
    EXPECT_EQ(other->first, nullptr);
    ag_xef_set_free(&set);
    ag_xef_set_free(&other);
    ag_face_release(&sq);
    ag_face_release(&cyl);
}

AG_FFX_VERT* vert(AG_FFX_VERT* ring, int bflagA, int bflagB, int tanflag)
{
    return ag_ffx_vert_new(ring, 1, 1, nullptr, nullptr, tanflag, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr,
                           nullptr, 0, 0, bflagA, bflagB);
}

TEST_F(XFaceFace, PruningKeepsVerticesOffTheBoundariesAndOnSingularEdges)
{
    AG_FACE* f1 = square_face(1);
    AG_FACE* f2 = square_face(1, 1);
    AG_FACE* f3 = square_face(1, 2);
    AG_FFX_PAIRS pairs = {nullptr, 0};
    // Pair (f1, f2): one kept of each kind among dropped ones.
    AG_FFX_VERT* r = vert(nullptr, 1, 0, 2);
    vert(r, 0, 0, -2);
    vert(r, 0, 1, 2);
    vert(r, 1, 1, -3);
    vert(r, 1, 0, -2);
    AG_FFX_PAIR* p12 = ag_ffx_pair_add_vert(f1, f2, nullptr, &pairs);
    p12->verts = r;
    // Pair (f1, f3): every vertex on a boundary, so the pair goes.
    AG_FFX_PAIR* p13 = ag_ffx_pair_add_vert(f1, f3, nullptr, &pairs);
    AG_FFX_VERT* s = vert(nullptr, 1, 0, 2);
    vert(s, 0, 1, -2);
    p13->verts = s;
    ag_xff_pairs_prune(&pairs);
    ASSERT_NE(pairs.first, nullptr);
    EXPECT_EQ(pairs.first->next, pairs.first);
    EXPECT_EQ(pairs.first->faceB, f2);
    std::vector<int> kept;
    for (AG_FFX_VERT* v = pairs.first->verts; v; v = v->next == pairs.first->verts ? nullptr : v->next)
        kept.push_back(v->tanflag);
    EXPECT_EQ(kept, (std::vector<int>{-2, -3}));
    // Losing its last vertex empties the list.
    pairs.first->verts->tanflag = 2;
    pairs.first->verts->bflagA = 1;
    pairs.first->verts->next->bflagB = 0;
    pairs.first->verts->next->tanflag = 1;
    ag_xff_pairs_prune(&pairs);
    EXPECT_EQ(pairs.first, nullptr);
    ag_face_release(&f1);
    ag_face_release(&f2);
    ag_face_release(&f3);
}

// The direction of the first pair's 3D curve at its start, and its start.
void first_dir(const FaceFaceRun& run, double* P, double* T)
{
    const AG_TEDL* a = run.hdr.nteAdp;
    AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : a->te->twin->edge);
    double dom[2];
    ag_crv_get_domain(edge, dom);
    ag_eval_pt(0.5 * (dom[0] + dom[1]), edge, P);
    ag_crv_eval_tan_signed(0, 0.5 * (dom[0] + dom[1]), edge, T);
}

TEST_F(XFaceFace, FlippingOneFaceTurnsTheNewEdges)
{
    // The circle of the square across the cylinder runs the other way
    // round when either face's normal is flipped, and back when both are.
    double P0[3], T0[3];
    FaceFaceRun plain(square_face(0.8), cylinder_face());
    ASSERT_EQ(plain.made, 4);
    first_dir(plain, P0, T0);
    const struct {
        int flipSquare, flipCyl;
        double sense;
    } cases[] = {{1, 0, -1}, {0, 1, -1}, {1, 1, 1}};
    for (const auto& c : cases) {
        FaceFaceRun run(square_face(0.8, 0, c.flipSquare), cylinder_face(1.0, c.flipCyl));
        ASSERT_EQ(run.made, 4);
        EXPECT_NEAR(check_rings(run, 1e-6), 4 * (std::asin(0.8) - std::acos(0.8)), 1e-5);
        // The same arc, found by its middle point, runs with or against.
        bool found = false;
        const AG_TEDL* a = run.hdr.nteAdp;
        for (int k = 0; k < 4; ++k, a = a->next) {
            AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : a->te->twin->edge);
            double dom[2], P[3], T[3];
            ag_crv_get_domain(edge, dom);
            ag_eval_pt(0.5 * (dom[0] + dom[1]), edge, P);
            ag_crv_eval_tan_signed(0, 0.5 * (dom[0] + dom[1]), edge, T);
            if (ag_v_dist(P, P0, 3) < 1e-6) {
                found = true;
                EXPECT_GT(c.sense * ag_v_dot(T, T0, 3), 0) << c.flipSquare << c.flipCyl;
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(XFaceFace, SwappingAPairTwiceRestoresIt)
{
    AG_FACE* f1 = square_face(1);
    AG_FACE* f2 = square_face(1, 1);
    const double P[3] = {1, 2, 3}, T[3] = {0, 0, 1}, uvA[2] = {0.1, 0.2}, uvB[2] = {0.3, 0.4};
    const double dA[2] = {1, 0}, dB[2] = {0, 1};
    AG_FFX_PAIR pair{};
    pair.faceA = f1;
    pair.faceB = f2;
    pair.verts =
        ag_ffx_vert_new(nullptr, 3, 4, P, T, -2, 0, uvA, uvB, dA, dB, 1, 0, nullptr, nullptr, 0.25, 0.75, 1, 0);
    ag_xff_pair_swap(&pair);
    AG_FFX_VERT* v = pair.verts;
    EXPECT_EQ(pair.faceA, f2);
    EXPECT_EQ(v->vidA, 4);
    EXPECT_EQ(v->tanflag, 2);
    EXPECT_EQ(v->T[2], -1);
    EXPECT_EQ(v->uvA[0], 0.3);
    EXPECT_EQ(v->duvA[1], -1);
    EXPECT_EQ(v->tA, 0.75);
    EXPECT_EQ(v->revB, 1);
    EXPECT_EQ(v->bflagB, 1);
    ag_xff_pair_swap(&pair);
    EXPECT_EQ(pair.faceA, f1);
    EXPECT_EQ(v->vidA, 3);
    EXPECT_EQ(v->tanflag, -2);
    EXPECT_EQ(v->T[2], 1);
    EXPECT_EQ(v->duvA[0], 1);
    EXPECT_EQ(v->revA, 1);
    ag_dealloc(reinterpret_cast<void**>(&pair.verts), sizeof *pair.verts);
    ag_face_release(&f1);
    ag_face_release(&f2);
}

TEST_F(XFaceFace, BoxShellAgainstCylinderShell)
{
    // The cube [0.5, 1.5]^2 x [-0.5, 0.5] against the unit cylinder from
    // z = 0 to 1: generators on the cube's faces x = 0.5 and y = 0.5 from
    // the cylinder's bottom circle to the cube's top (0.5 each), and the
    // arc of the top face z = 0.5 from 30 to 60 degrees.
    AG_SHELL* cube = topo_test::cube_shell();
    const double off[3] = {0.5, 0.5, -0.5};
    ag_translate(cube, off);
    int code = 0;
    const double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 1};
    AG_SHELL* cyl = ag_shell_new(nullptr, nullptr, nullptr, 0, xff_faces::face_on(ag_srf_cylinder(p0, p1, 1.0, &code)));
    AG_XFF_HEADER hdr{};
    hdr.fA = reinterpret_cast<AG_FACE*>(cube);
    hdr.fB = reinterpret_cast<AG_FACE*>(cyl);
    hdr.ftol = 1e-6;
    int err = 0;
    EXPECT_EQ(ag_x_face_face(&hdr, &err), 3);
    EXPECT_EQ(err, 0);

    std::vector<double> lengths;
    for (AG_TEDL* a = hdr.nteAdp; a; a = a->next == hdr.nteAdp ? nullptr : a->next) {
        AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : a->te->twin->edge);
        double dom[2], P[3], Q[3], len = 0;
        ag_crv_get_domain(edge, dom);
        ag_eval_pt(dom[0], edge, P);
        for (int i = 1; i <= 4000; ++i) {
            ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 4000, edge, Q);
            len += ag_v_dist(P, Q, 3);
            ag_v_copy(Q, P, 3);
            EXPECT_NEAR(std::hypot(Q[0], Q[1]), 1.0, 1e-6);
        }
        lengths.push_back(len);
    }
    std::sort(lengths.begin(), lengths.end());
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_NEAR(lengths[0], 0.5, 1e-6);
    EXPECT_NEAR(lengths[1], 0.5, 1e-6);
    EXPECT_NEAR(lengths[2], M_PI / 6, 1e-5);
    ag_tedl_ring_free(&hdr.nteAdp);
    ag_tedl_ring_free(&hdr.nteBdp);
    ag_free(&cube);
    ag_free(&cyl);
}

// The largest distance from the edge's samples to a surface (closest
// points), and the edge's length.
double general_edge(AG_CURVE* edge, AG_SURFACE* a, AG_SURFACE* b, double* worst)
{
    double dom[2], P[3], Q[3], len = 0, uv[2], S[3];
    ag_crv_get_domain(edge, dom);
    ag_eval_pt(dom[0], edge, P);
    *worst = 0;
    for (int i = 0; i <= 400; ++i) {
        ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 400, edge, Q);
        for (AG_SURFACE* s : {a, b}) {
            int status = 0;
            ag_srf_closest_param(s, Q, uv, &status);
            ag_eval_srf_pt(uv[0], uv[1], s, S);
            *worst = std::fmax(*worst, ag_v_dist(S, Q, 3));
        }
        len += ag_v_dist(P, Q, 3);
        ag_v_copy(Q, P, 3);
    }
    return len;
}

TEST_F(XFaceFace, GeneralFacesGiveTheirCurveBetweenTheCrossings)
{
    // A wavy bicubic sheet over [0, 1]^2 and a bent bicubic wall reaching
    // past the sheet's y range: one curve, leaving the sheet through its
    // sides y = 0 and y = 1, the wall's boundary staying clear of the
    // sheet. Either order; the pcurves map onto the 3D curve.
    for (int wall_first = 0; wall_first < 2; ++wall_first) {
        AG_FACE* sheet = xff_faces::face_on(xss_cases::wavy_sheet());
        AG_FACE* wall = xff_faces::face_on(xss_cases::bent_wall());
        FaceFaceRun run(wall_first ? wall : sheet, wall_first ? sheet : wall);
        EXPECT_EQ(run.err, 0);
        ASSERT_EQ(run.made, 1);
        const AG_TEDL* a = run.hdr.nteAdp;
        const AG_TEDL* b = run.hdr.nteBdp;
        EXPECT_EQ(a->te->twin, b->te);
        EXPECT_NE(a->V_id0, a->V_id1);
        AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : b->te->edge);
        double worst = 0;
        const double len = general_edge(edge, sheet->srf, wall->srf, &worst);
        EXPECT_LT(worst, 1e-5);
        EXPECT_GT(len, 1.0);
        double dom[2], P[3], Q[3];
        ag_crv_get_domain(edge, dom);
        ag_eval_pt(dom[0], edge, P);
        ag_eval_pt(dom[1], edge, Q);
        EXPECT_NEAR(std::fmin(P[1], Q[1]), 0.0, 1e-6);  // from side to side of the sheet
        EXPECT_NEAR(std::fmax(P[1], Q[1]), 1.0, 1e-6);
        for (const AG_TEDL* r : {a, b}) {
            AG_SURFACE* srf = (r == a ? run.A : run.B)->srf;
            double pd[2], uv[2], S[3], C[3];
            ag_crv_get_domain(r->te->pedge, pd);
            for (int i = 0; i <= 50; ++i) {
                ag_eval_pt(pd[0] + (pd[1] - pd[0]) * i / 50, r->te->pedge, uv);
                ag_eval_srf_pt(uv[0], uv[1], srf, S);
                double t = 0;
                int flag = 0;
                ag_crv_closest_param(edge, S, &t, &flag);
                ag_eval_pt(t, edge, C);
                EXPECT_LT(ag_v_dist(S, C, 3), 1e-5);
            }
        }
    }
}

TEST_F(XFaceFace, GeneralFacesWithDifferentFlipnormTurnTheirEdges)
{
    // The sheet/wall curve starts where it ends on the flipped sheet.
    double start[2][3];
    for (int flip = 0; flip < 2; ++flip) {
        FaceFaceRun run(xff_faces::face_on(xss_cases::wavy_sheet(), flip), xff_faces::face_on(xss_cases::bent_wall()));
        ASSERT_EQ(run.made, 1);
        const AG_TEDL* a = run.hdr.nteAdp;
        AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : a->te->twin->edge);
        double dom[2];
        ag_crv_get_domain(edge, dom);
        ag_eval_pt(dom[0], edge, start[flip]);
    }
    EXPECT_NEAR(std::fabs(start[0][1] - start[1][1]), 1.0, 1e-6);
}

// The new edges of the driver run on shells A and B, each as its two ends
// with coordinate k scaled by scale[k] (whole numbers then, checked), the
// lower end first, sorted; every edge twinned.
std::vector<std::vector<long>> shell_run_edges(AG_SHELL* A, AG_SHELL* B, const double* scale, int* made, int* err)
{
    AG_XFF_HEADER hdr{};
    hdr.fA = reinterpret_cast<AG_FACE*>(A);
    hdr.fB = reinterpret_cast<AG_FACE*>(B);
    hdr.ftol = 1e-6;
    *err = 0;
    *made = ag_x_face_face(&hdr, err);
    std::vector<std::vector<long>> got;
    for (AG_TEDL* a = hdr.nteAdp; a; a = a->next == hdr.nteAdp ? nullptr : a->next) {
        EXPECT_NE(a->te->twin, nullptr);
        AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : a->te->twin->edge);
        double dom[2], P[3], Q[3];
        ag_crv_get_domain(edge, dom);
        ag_eval_pt(dom[0], edge, P);
        ag_eval_pt(dom[1], edge, Q);
        std::vector<long> p(3), q(3);
        for (int k = 0; k < 3; ++k) {
            p[k] = std::lround(scale[k] * P[k]);
            q[k] = std::lround(scale[k] * Q[k]);
            EXPECT_NEAR(scale[k] * P[k], p[k], 1e-9);
            EXPECT_NEAR(scale[k] * Q[k], q[k], 1e-9);
        }
        if (q < p)
            std::swap(p, q);
        p.insert(p.end(), q.begin(), q.end());
        got.push_back(p);
    }
    std::sort(got.begin(), got.end());
    ag_tedl_ring_free(&hdr.nteAdp);
    ag_tedl_ring_free(&hdr.nteBdp);
    return got;
}

TEST_F(XFaceFace, CubeShellsSharingPartsOfTwoPlanes)
{
    // The second cube moved by (0.5, 0.5, 0): the faces on z = 0 and on
    // z = 1 share the square [0.5, 1]^2, whose four sides are new edges on
    // each plane, and A's faces x = 1 and y = 1 cut B's faces y = 0.5 and
    // x = 0.5 in the vertical lines through (1, 0.5) and (0.5, 1).
    AG_SHELL* A = topo_test::cube_shell();
    AG_SHELL* B = topo_test::cube_shell();
    const double off[3] = {0.5, 0.5, 0};
    ag_translate(B, off);
    // Coordinates doubled, so whole numbers.
    const double scale[3] = {2, 2, 2};
    int made = 0, err = 0;
    const std::vector<std::vector<long>> got = shell_run_edges(A, B, scale, &made, &err);
    EXPECT_EQ(made, 10);
    EXPECT_EQ(err, 0);
    std::vector<std::vector<long>> want = {{1, 2, 0, 1, 2, 2}, {2, 1, 0, 2, 1, 2}};
    for (long z : {0, 2}) {
        want.push_back({1, 1, z, 1, 2, z});
        want.push_back({1, 1, z, 2, 1, z});
        want.push_back({1, 2, z, 2, 2, z});
        want.push_back({2, 1, z, 2, 2, z});
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    ag_free(&A);
    ag_free(&B);
}

// The square [-h, h]^2 of the plane at x, in (y, z).
AG_FACE* x_plane_face(double x, double h)
{
    const double o[3] = {x, 0, 0}, a[3] = {0, 1, 0}, b[3] = {0, 0, 1}, rect[4] = {-h, -h, h, h};
    return xff_faces::face_on(ag_srf_plane_rect(o, a, b, rect));
}

TEST_F(XFaceFace, AnEdgeLyingInTheOtherFaceLearnsItsOldEdge)
{
    // The square [-0.5, 0.5]^2 of z = 0 against the square [-1, 1]^2 of the
    // plane x = 0.5, in either order: the square's side x = 0.5 lies in the
    // other face and is the one new edge. Its record on the square names
    // that side at both ends (at the side's own end parameters); the other
    // face's record names no old edge. In either order the square's record
    // runs along N_wall x N_square = -y, against the side. The side is not
    // made a second time as a boundary piece.
    for (int order = 0; order < 2; ++order) {
        AG_FACE* square = xff_faces::square_face(0.5);
        AG_FACE* wall = x_plane_face(0.5, 1);
        FaceFaceRun run(order ? wall : square, order ? square : wall);
        EXPECT_EQ(run.made, 1) << order;
        EXPECT_EQ(run.err, 0);
        ASSERT_NE(run.hdr.nteAdp, nullptr);
        AG_TEDL* on_square = order ? run.hdr.nteBdp : run.hdr.nteAdp;
        AG_TEDL* on_wall = order ? run.hdr.nteAdp : run.hdr.nteBdp;
        AG_TEDGE* side = on_square->ote0;
        ASSERT_NE(side, nullptr) << order;
        EXPECT_EQ(on_square->ote1, side);
        double mid[3], dom[2];
        ag_crv_get_domain(static_cast<AG_CURVE*>(ag_te_edge(side)), dom);
        ag_eval_pt(0.5 * (dom[0] + dom[1]), ag_te_edge(side), mid);
        EXPECT_NEAR(mid[0], 0.5, 1e-12);
        EXPECT_NEAR(mid[1], 0.0, 1e-12);
        for (double t : {on_square->t0, on_square->t1})
            EXPECT_TRUE(std::fabs(t - dom[0]) < 1e-9 || std::fabs(t - dom[1]) < 1e-9) << t;
        EXPECT_NE(on_square->t0, on_square->t1);
        EXPECT_EQ(on_wall->ote0, nullptr);
        EXPECT_EQ(on_wall->ote1, nullptr);
        // The square's new tedge in its own sense.
        AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(on_square->te));
        double P[3], Q[3];
        ag_crv_get_domain(edge, dom);
        ag_eval_pt(dom[0], edge, P);
        ag_eval_pt(dom[1], edge, Q);
        EXPECT_LT((Q[1] - P[1]) * (on_square->te->revedge ? -1 : 1), -0.5) << order;
    }
}

TEST_F(XFaceFace, PlaneAcrossSpheresOffTheOrigin)
{
    // The square [-0.8, 0.8]^2 of z = 0 against unit spheres about centres
    // off the origin: the circle of radius rho = sqrt(1 - c_z^2) about
    // (c_x, c_y) gives one arc per stretch inside the square (the first
    // centre passes 0.03 from the sphere's poles). Each edge is an arc of
    // that circle from one side of the square to another, its middle
    // inside, and the lengths add up to the circle's part inside the square.
    struct Case {
        double c[3];
        int arcs;
    };
    for (const Case& k :
         {Case{{0, 0, 0.03}, 4}, Case{{0.2, 0.1, 0.03}, 2}, Case{{0.1, 0.3, 0.2}, 2}, Case{{0.3, 0.2, 0.5}, 1}}) {
        FaceFaceRun run(xff_faces::square_face(0.8), xff_faces::sphere_face(k.c, 1.0));
        EXPECT_EQ(run.made, k.arcs) << k.c[0];
        EXPECT_EQ(run.err, 0);
        const double rho = std::sqrt(1 - k.c[2] * k.c[2]);
        auto on_side = [](const double* P) {
            return std::fabs(std::fmax(std::fabs(P[0]), std::fabs(P[1])) - 0.8) < 1e-9;
        };
        double total = 0;
        for (AG_TEDL* a = run.hdr.nteAdp; a; a = a->next == run.hdr.nteAdp ? nullptr : a->next) {
            AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : a->te->twin->edge);
            double dom[2], P[3], Q[3], M[3];
            ag_crv_get_domain(edge, dom);
            ag_eval_pt(dom[0], edge, P);
            EXPECT_TRUE(on_side(P)) << k.c[0];
            ag_eval_pt(0.5 * (dom[0] + dom[1]), edge, M);
            EXPECT_LT(std::fmax(std::fabs(M[0]), std::fabs(M[1])), 0.8) << k.c[0];
            for (int i = 1; i <= 2000; ++i) {
                ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 2000, edge, Q);
                total += ag_v_dist(P, Q, 3);
                ag_v_copy(Q, P, 3);
                EXPECT_NEAR(Q[2], 0.0, 1e-9);
                EXPECT_NEAR(std::hypot(Q[0] - k.c[0], Q[1] - k.c[1]), rho, 1e-9);
            }
            EXPECT_TRUE(on_side(P)) << k.c[0];
        }
        // The circle's part inside the square, by angle samples.
        const int n = 200000;
        int inside = 0;
        for (int i = 0; i < n; ++i) {
            const double t = 2 * M_PI * (i + 0.5) / n;
            inside += std::fabs(k.c[0] + rho * std::cos(t)) < 0.8 && std::fabs(k.c[1] + rho * std::sin(t)) < 0.8;
        }
        EXPECT_NEAR(total, 2 * M_PI * rho * inside / n, 1e-4) << k.c[0];
    }
}

TEST_F(XFaceFace, APlaneThroughAConesApexDoesNotStopTheRun)
{
    // The plane x = 0 through the apex and axis of the cone about z: the
    // cone's collapsed apex side, an edge of no length, lies in the plane.
    // It bounds no piece of intersection and has no direction, so it must
    // not end the run with an error (in either order).
    for (int order = 0; order < 2; ++order) {
        AG_FACE* cone = xff_faces::cone_face(0.5);
        AG_FACE* wall = x_plane_face(0, 2);
        FaceFaceRun run(order ? wall : cone, order ? cone : wall);
        EXPECT_EQ(run.err, 0) << order;
    }
}

TEST_F(XFaceFace, APlaneThroughAConesApexAndAxisGivesBothGenerators)
{
    // The plane x = 0 holds the cone's axis: it meets the cone in the two
    // generators from the apex to (0, +-r, 1), one of them the cone's seam.
    const double r = 0.5, len = std::sqrt(1.0 + r * r);
    for (int order = 0; order < 2; ++order) {
        AG_FACE* cone = xff_faces::cone_face(r);
        AG_FACE* wall = x_plane_face(0, 2);
        FaceFaceRun run(order ? wall : cone, order ? cone : wall);
        EXPECT_EQ(run.err, 0) << order;
        ASSERT_EQ(run.made, 2) << order;
        int rims = 0;
        for (const AG_TEDL* t = run.hdr.nteAdp; t; t = t->next == run.hdr.nteAdp ? nullptr : t->next) {
            AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(t->te));
            double dom[2], P[3], Q[3];
            ag_crv_get_domain(edge, dom);
            ag_eval_pt(dom[0], edge, P);
            ag_eval_pt(dom[1], edge, Q);
            EXPECT_NEAR(ag_v_dist(P, Q, 3), len, 1e-9) << order;
            const double* apex = P[2] < Q[2] ? P : Q;
            const double* rim = P[2] < Q[2] ? Q : P;
            EXPECT_LT(ag_v_len(apex, 3), 1e-9) << order;
            EXPECT_NEAR(rim[0], 0.0, 1e-9);
            EXPECT_NEAR(std::fabs(rim[1]), r, 1e-9);
            EXPECT_NEAR(rim[2], 1.0, 1e-9);
            rims += rim[1] > 0 ? 1 : 2;
        }
        EXPECT_EQ(rims, 3) << order;
    }
}

TEST_F(XFaceFace, DiscsWhoseCircleStartsInTheCutPlane)
{
    // The solid cylinder of radius 0.25 about the vertical through (1, 0.5),
    // z 0.4..0.65, against the unit cube: the cube face x = 1 holds the axis
    // and the side's seam generator at y = 0.75, where each disc's circle
    // (alone in its loop) starts and ends. The cut is the rectangle
    // [0.25, 0.75] x [0.4, 0.65] of that face: the two generators and a line
    // across each disc, whose end at the circle's start needs that circle's
    // crossing there.
    AG_SHELL* A = topo_test::cube_shell();
    AG_SHELL* B = curved_solids::cylinder_shell(1, 0.5, 0.4, 0.25);
    // The ends on x = 1 with y in quarters and z in twentieths.
    const double scale[3] = {1, 4, 20};
    int made = 0, err = 0;
    const std::vector<std::vector<long>> got = shell_run_edges(A, B, scale, &made, &err);
    EXPECT_EQ(made, 4);
    EXPECT_EQ(err, 0);
    const std::vector<std::vector<long>> want = {
        {1, 1, 8, 1, 1, 13}, {1, 1, 8, 1, 3, 8}, {1, 1, 13, 1, 3, 13}, {1, 3, 8, 1, 3, 13}};
    EXPECT_EQ(got, want);
    ag_free(&A);
    ag_free(&B);
}

}  // namespace

// Whole faces on a sphere and on a cone of half-angle 30 degrees whose
// apex sits on the sphere's pole: the surfaces meet in the apex and in a
// circle of radius sin 60 degrees, 2 cos 30 degrees along the axis from
// the apex. The collapsed sides at the apex and the pole bound no piece,
// so the circle's edges come whole, on both surfaces and with their
// (u, v) curves: with the special records or without, either way round.
TEST_F(XFaceFace, AConesApexOnASpheresPoleGivesTheCircle)
{
    const double o[3] = {0, 0, 0}, apex[3] = {1, 0, 0}, foot[3] = {-1, 0, 0};
    for (int plain = 0; plain < 2; ++plain)
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE(testing::Message() << "plain " << plain << " order " << order);
            int code = 0;
            AG_SURFACE* sphere = ag_srf_sphere(o, 1.0, &code);
            AG_SURFACE* cone = ag_srf_cone(apex, foot, 0.0, 2 * std::tan(M_PI / 6), &code);
            if (plain)
                sphere->stype = cone->stype = 0;
            AG_FACE* sf = xff_faces::face_on(sphere);
            AG_FACE* cf = xff_faces::face_on(cone);
            FaceFaceRun run(order ? cf : sf, order ? sf : cf);
            EXPECT_EQ(run.err, 0);
            ASSERT_GE(run.made, 1);
            // The rings' records checked on the special surfaces.
            if (!plain)
                check_rings(run, 1e-6);
            const double x = 1 - 2 * std::cos(M_PI / 6) * std::cos(M_PI / 6), rho = std::sin(M_PI / 3);
            double total = 0;
            for (const AG_TEDL* a = run.hdr.nteAdp; a; a = a->next == run.hdr.nteAdp ? nullptr : a->next) {
                AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(a->te));
                double dom[2], P[3], Q[3];
                ag_crv_get_domain(edge, dom);
                ag_eval_pt(dom[0], edge, P);
                for (int i = 1; i <= 2000; ++i) {
                    ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 2000, edge, Q);
                    total += ag_v_dist(P, Q, 3);
                    ag_v_copy(Q, P, 3);
                    EXPECT_NEAR(Q[0], x, 1e-6);
                    EXPECT_NEAR(std::hypot(Q[1], Q[2]), rho, 1e-6);
                }
            }
            EXPECT_NEAR(total, 2 * M_PI * rho, 1e-5);
        }
}

// Whole faces on the cone about z from its apex at the origin (radius 0.5
// at height 1) and on spheres centred on its axis: the surfaces cross in
// the two circles about the axis at the heights h with
// (h - zc)^2 + (h / 2)^2 = R^2, of radius h / 2. At zc = 0.6, R = 0.3 the
// upper circle is a great circle through both of the sphere's poles (its
// poles lie on x), which no single (u, v) curve on the sphere can run
// through: its edges end at the poles. Turned copies keep that: the whole
// pair tilted; the cone turned about its axis so that its seam meets the
// sphere at a pole; the sphere turned about its centre so that a pole
// lies on the lower circle, or so that its poles lie on the cone's axis.
// Each circle comes whole, its edges on both surfaces, their (u, v)
// curves inside the faces' domains, in either order.
TEST_F(XFaceFace, ACoaxialSphereAndConeGiveBothCirclesWhole)
{
    enum Turn { AS_MADE, TILTED, SEAM_AT_A_POLE, POLE_ON_THE_LOWER_CIRCLE, POLES_ON_THE_AXIS };
    struct Case {
        double zc, R;
        Turn turn;
        int edges;
    } cases[] = {
        {0.6, 0.3, AS_MADE, 4},           {0.6, 0.3, TILTED, 4},
        {0.6, 0.3, SEAM_AT_A_POLE, 3},    {0.6, 0.3, POLE_ON_THE_LOWER_CIRCLE, 4},
        {0.6, 0.3, POLES_ON_THE_AXIS, 4}, {0.6, 0.4, AS_MADE, 4},
        {0.5, 0.45, AS_MADE, 4},          {0.55, 0.3, AS_MADE, 4},
        {0.6, 0.4, POLES_ON_THE_AXIS, 4},
    };
    for (const Case& k : cases)
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE(testing::Message() << k.zc << " " << k.R << " turn " << k.turn << " order " << order);
            int code = 0;
            const double centre[3] = {0, 0, k.zc}, apex[3] = {0, 0, 0}, top[3] = {0, 0, 1};
            AG_SURFACE* sphere = ag_srf_sphere(centre, k.R, &code);
            AG_SURFACE* cone = ag_srf_cone(apex, top, 0.0, 0.5, &code);
            const double y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
            double tilt[3] = {1, 2, 0.5};
            ag_v_unit(tilt, 3);
            switch (k.turn) {
            case TILTED:  // the whole pair
                ag_rotate(sphere, apex, tilt, 35);
                ag_rotate(cone, apex, tilt, 35);
                break;
            case SEAM_AT_A_POLE:
                ag_rotate(cone, apex, z, -90);
                break;
            case POLE_ON_THE_LOWER_CIRCLE:  // x onto (0.6, 0, -0.8)
                ag_rotate(sphere, centre, y, std::atan2(0.8, 0.6) * 180 / M_PI);
                break;
            case POLES_ON_THE_AXIS:
                ag_rotate(sphere, centre, y, 90);
                break;
            case AS_MADE:
                break;
            }
            AG_FACE* sf = xff_faces::face_on(sphere);
            AG_FACE* cf = xff_faces::face_on(cone);
            FaceFaceRun run(order ? cf : sf, order ? sf : cf);
            EXPECT_EQ(run.err, 0);
            EXPECT_EQ(run.made, k.edges);
            check_rings(run, 1e-6);
            const std::pair<int, int> sense = senses(run);
            EXPECT_EQ(std::min(sense.first, sense.second), 0);
            // Each edge's length to the circle its middle lies on (told by
            // its distance from the apex, h sqrt(5) / 2, unchanged by the
            // turns), and its (u, v) curves inside their surfaces' domains.
            const double root = 0.4 * std::sqrt(5 * k.R * k.R - k.zc * k.zc);
            const double h[2] = {0.8 * k.zc + root, 0.8 * k.zc - root};
            double length[2] = {0, 0};
            for (const AG_TEDL* a = run.hdr.nteAdp; a; a = a->next == run.hdr.nteAdp ? nullptr : a->next) {
                AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(a->te));
                double dom[2], M[3];
                ag_crv_get_domain(edge, dom);
                ag_eval_pt(0.5 * (dom[0] + dom[1]), edge, M);
                const double d = ag_v_len(M, 3) * 2 / std::sqrt(5.0);
                const int i = std::fabs(d - h[0]) < std::fabs(d - h[1]) ? 0 : 1;
                length[i] += chord_length(edge, 8000);
            }
            expect_pcurves_in_domains(run);
            EXPECT_NEAR(length[0], M_PI * h[0], 1e-6);
            EXPECT_NEAR(length[1], M_PI * h[1], 1e-6);
        }
}

// A sphere of radius 0.3 about (0, 0, 0.6), its poles on x, against a
// plane through its centre holding the pole axis (turned about it, one
// turn holding the sphere's seam), against a cylinder of its radius about
// an axis through the centre across the poles', touching it along that
// circle (at the last two turns with no crossing of the faces'
// boundaries), and against a larger sphere about a centre above it whose
// circle with it is that one: the great circle through both poles comes
// whole, its arcs ending at the poles, in either order.
TEST_F(XFaceFace, AGreatCircleThroughTheSpheresPolesComesWhole)
{
    const double centre[3] = {0, 0, 0.6};
    enum Other { PLANE, CYLINDER, SPHERE };
    struct Case {
        Other other;
        double turn;
        int edges;
    } cases[] = {{PLANE, 0, 2},      {PLANE, 0.5, 2},         {PLANE, M_PI / 2, 2}, {PLANE, 2, 2}, {CYLINDER, 0, 3},
                 {CYLINDER, 0.5, 3}, {CYLINDER, M_PI / 2, 2}, {CYLINDER, 2, 2},     {SPHERE, 0, 2}};
    for (const Case& k : cases)
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE(testing::Message() << k.other << " " << k.turn << " order " << order);
            const double across[3] = {0, std::cos(k.turn), std::sin(k.turn)};
            AG_FACE* other;
            if (k.other == PLANE) {
                const double x[3] = {1, 0, 0}, rect[4] = {-1, -1, 1, 1};
                other = xff_faces::face_on(ag_srf_plane_rect(centre, x, across, rect));
            } else if (k.other == CYLINDER) {
                // The axis along across turned a quarter about x.
                const double axis[3] = {0, -across[2], across[1]};
                double p[3], q[3];
                ag_v_add_scaled(centre, -1, axis, p, 3);
                ag_v_add_scaled(centre, 1, axis, q, 3);
                int code = 0;
                other = xff_faces::face_on(ag_srf_cylinder(p, q, 0.3, &code));
            } else {
                const double above[3] = {0, 0, 1.0};
                other = xff_faces::sphere_face(above, 0.5);
            }
            AG_FACE* sf = xff_faces::sphere_face(centre, 0.3);
            FaceFaceRun run(order ? other : sf, order ? sf : other);
            EXPECT_EQ(run.err, 0);
            EXPECT_EQ(run.made, k.edges);
            check_rings(run, 1e-6);
            if (k.other != CYLINDER) {  // the cylinder touches the sphere: N_B x N_A vanishes
                const std::pair<int, int> sense = senses(run);
                EXPECT_EQ(std::min(sense.first, sense.second), 0);
            }
            double length = 0;
            for (const AG_TEDL* a = run.hdr.nteAdp; a; a = a->next == run.hdr.nteAdp ? nullptr : a->next)
                length += chord_length(static_cast<AG_CURVE*>(ag_te_edge(a->te)), 8000);
            EXPECT_NEAR(length, 2 * M_PI * 0.3, 1e-6);
        }
}

// The unit sphere about the origin (poles on x) against a sphere about
// (0, 0, h) through its poles, so that they meet in the circle z = 0, the
// second sphere turned about its centre until one of its poles lies on
// that circle at angle phi: the circle runs through three poles, two of
// the first sphere and one of the second, and comes as three arcs ending
// at them (phi, pi - phi and pi long), each on both spheres, its (u, v)
// curves inside the spheres' domains, in either order.
TEST_F(XFaceFace, ACircleThroughBothSpheresPolesComesWhole)
{
    struct Case {
        double h, phi;
    } cases[] = {{0.5, 1.0}, {-0.8, 2.5}, {0.3, -2.0}};
    for (const Case& k : cases)
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE(testing::Message() << "h " << k.h << " phi " << k.phi << " order " << order);
            const double origin[3] = {0, 0, 0}, centre[3] = {0, 0, k.h};
            const double pole[3] = {std::cos(k.phi), std::sin(k.phi), 0}, x[3] = {1, 0, 0};
            const double r = std::hypot(1.0, k.h);
            double d[3], axis[3];
            ag_v_sub(pole, centre, d, 3);
            ag_v_scale(1 / r, d, d, 3);
            ag_v_cross(x, d, axis);
            ag_v_unit(axis, 3);
            int code = 0;
            AG_SURFACE* turned = ag_srf_sphere(centre, r, &code);
            ag_rotate(turned, centre, axis, std::acos(d[0]) * 180 / M_PI);
            AG_FACE* sf = xff_faces::sphere_face(origin, 1.0);
            AG_FACE* other = xff_faces::face_on(turned);
            FaceFaceRun run(order ? other : sf, order ? sf : other);
            EXPECT_EQ(run.err, 0);
            EXPECT_EQ(run.made, 3);
            check_rings(run, 1e-6);
            expect_pcurves_in_domains(run);
            std::vector<double> lengths;
            for (const AG_TEDL* a = run.hdr.nteAdp; a; a = a->next == run.hdr.nteAdp ? nullptr : a->next)
                lengths.push_back(chord_length(static_cast<AG_CURVE*>(ag_te_edge(a->te)), 8000));
            std::sort(lengths.begin(), lengths.end());
            const double a = std::fabs(k.phi), want[3] = {std::fmin(a, M_PI - a), std::fmax(a, M_PI - a), M_PI};
            ASSERT_EQ(lengths.size(), 3u);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(lengths[i], want[i], 1e-6);
        }
}

// The plane face through the unit sphere's pole (1, 0, 0), tilted by t
// from the pole axis, whose boundary runs through the pole across the
// circle of radius cos t it cuts: half that circle lies in it.
AG_FACE* plane_face_from_pole(double t)
{
    const double o[3] = {1, 0, 0}, a[3] = {-std::cos(t), 0, std::sin(t)}, b[3] = {0, 1, 0};
    const double rect[4] = {-1, 0, 3, 2};
    return xff_faces::face_on(ag_srf_plane_rect(o, a, b, rect));
}

// The cylinder about the axis through the origin at beta from x, of
// radius sin beta, turned about its axis until its seam runs through the
// unit sphere's pole (1, 0, 0): it meets the sphere in two circles, one
// through each pole, the first crossing the seam at its pole.
AG_FACE* cylinder_face_through_pole(double beta)
{
    const double origin[3] = {0, 0, 0}, pole[3] = {1, 0, 0}, d[3] = {std::cos(beta), 0, std::sin(beta)};
    double p[3], q[3];
    ag_v_add_scaled(origin, -2, d, p, 3);
    ag_v_add_scaled(origin, 2, d, q, 3);
    int code = 0;
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, std::sin(beta), &code);
    double u[2], v[2], S[3], os[3], op[3], c[3];
    ag_srf_domain(cyl, u, v);
    ag_eval_srf_pt(u[0], v[0], cyl, S);
    ag_v_add_scaled(S, -ag_v_dot(S, d, 3), d, os, 3);
    ag_v_add_scaled(pole, -ag_v_dot(pole, d, 3), d, op, 3);
    ag_v_cross(os, op, c);
    ag_rotate(cyl, origin, d, std::atan2(ag_v_dot(c, d, 3), ag_v_dot(os, op, 3)) * 180 / M_PI);
    return xff_faces::face_on(cyl);
}

// The sphere about (0, 0, 0.5) through the unit sphere's poles, meeting it
// in the circle z = 0, turned about its own pole axis until its seam runs
// through the unit sphere's pole (1, 0, 0).
AG_FACE* sphere_face_seam_through_pole()
{
    const double c[3] = {0, 0, 0.5}, x[3] = {1, 0, 0};
    int code = 0;
    AG_SURFACE* srf = ag_srf_sphere(c, std::sqrt(1.25), &code);
    double u[2], v[2], S[3];
    ag_srf_domain(srf, u, v);
    ag_eval_srf_pt(u[0], 0.5 * (v[0] + v[1]), srf, S);
    ag_rotate(srf, c, x, (std::atan2(0.0, -0.5) - std::atan2(S[1], S[2] - 0.5)) * 180 / M_PI);
    return xff_faces::face_on(srf);
}

// A crossing vertex at a pole of the unit sphere (poles on x): a plane
// face whose boundary runs through the pole, tilted at three angles (the
// first a great circle through both poles, each a vertex), a cylinder
// whose seam runs through the pole, at two angles, and a sphere whose
// seam does. The general route,
// where such pairs went, cannot fit a (u, v) curve through a pole and
// refused them; the sphere's closed forms give every arc: no error, each
// on both surfaces, its (u, v) curves inside the domains, the lengths
// whole (half the plane's circle, both of the cylinder's), in either order.
TEST_F(XFaceFace, ACrossingAtASpheresPoleTakesTheSpheresClosedForm)
{
    struct Case {
        const char* name;
        std::function<AG_FACE*()> other;
        int edges;
        double length;
    };
    const Case cases[] = {
        {"plane, great circle", [] { return plane_face_from_pole(0); }, 1, M_PI},
        {"plane tilted 0.4", [] { return plane_face_from_pole(0.4); }, 1, M_PI * std::cos(0.4)},
        {"plane tilted 1", [] { return plane_face_from_pole(1.0); }, 1, M_PI * std::cos(1.0)},
        {"cylinder at 0.6", [] { return cylinder_face_through_pole(0.6); }, 4, 4 * M_PI * std::sin(0.6)},
        {"cylinder at 1", [] { return cylinder_face_through_pole(1.0); }, 4, 4 * M_PI * std::sin(1.0)},
        {"sphere", [] { return sphere_face_seam_through_pole(); }, 2, 2 * M_PI},
    };
    const double origin[3] = {0, 0, 0};
    for (const Case& k : cases)
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE(testing::Message() << k.name << " order " << order);
            AG_FACE* sf = xff_faces::sphere_face(origin, 1.0);
            AG_FACE* other = k.other();
            heard_errors::Recording recording;
            FaceFaceRun run(order ? other : sf, order ? sf : other);
            EXPECT_EQ(run.err, 0);
            EXPECT_TRUE(heard_errors::list().empty());
            EXPECT_EQ(run.made, k.edges);
            check_rings(run, 1e-6);
            expect_pcurves_in_domains(run);
            double length = 0;
            for (const AG_TEDL* a = run.hdr.nteAdp; a; a = a->next == run.hdr.nteAdp ? nullptr : a->next)
                length += chord_length(static_cast<AG_CURVE*>(ag_te_edge(a->te)), 8000);
            EXPECT_NEAR(length, k.length, 1e-6);
        }
}

// Faces over every pair of special kinds the driver has a constructor for,
// made afresh for each run so that their records are still to be made,
// with every request of a record's size refused in turn: each run ends
// with an error heard through the error hook, or with the edges of a run
// without refusals (as many, as long to 1e-6). A record that cannot be
// made never hands the pair to another route, nor drops it.
TEST_F(XFaceFace, FacesRefusedMemoryAtEachRequestEndWithAnErrorOrTheWholeEdges)
{
    const auto cyl = [](const std::vector<double>& p, const std::vector<double>& q, double r) {
        int code = 0;
        return xff_faces::face_on(ag_srf_cylinder(p.data(), q.data(), r, &code));
    };
    const auto cone = [](const std::vector<double>& p, const std::vector<double>& q, double rp, double rq) {
        int code = 0;
        return xff_faces::face_on(ag_srf_cone(p.data(), q.data(), rp, rq, &code));
    };
    const auto sphere = [](const std::vector<double>& c, double r) { return xff_faces::sphere_face(c.data(), r); };
    struct Case {
        const char* name;
        std::function<AG_FACE*()> a, b;
        bool every_request;  // also swept over every request, not only the records'
    } cases[] = {
        {"cylinder and plane", [] { return cylinder_face(); }, [] { return square_face(0.8); }, true},
        {"plane and cylinder", [] { return square_face(0.8); }, [] { return cylinder_face(); }, true},
        {"plane and plane", [] { return square_face(0.8); }, [] { return x_plane_face(0.3, 2); }, false},
        {"sphere and plane",
         [&] {
             return sphere({0.2, 0.1, 0.03}, 1);
         },
         [] { return square_face(0.8); }, true},
        {"cone and plane", [] { return xff_faces::cone_face(0.5); }, [] { return x_plane_face(0, 2); }, false},
        {"sphere and sphere",
         [&] {
             return sphere({0, 0, 0}, 1);
         },
         [&] {
             return sphere({0.5, 0.1, 0}, 1);
         },
         true},
        {"sphere and cylinder",
         [&] {
             return sphere({0, 0, 0}, 1.5);
         },
         [] { return cylinder_face(); }, true},
        {"cylinder and cylinder", [] { return cylinder_face(); },
         [&] {
             return cyl({-2, 0, 0.1}, {2, 0, 0.1}, 0.5);
         },
         false},
        {"cylinder and cone",
         [&] {
             return cyl({0, 0, -1}, {0, 0, 2}, 0.3);
         },
         [] { return xff_faces::cone_face(0.5); }, false},
        {"cone and cone", [] { return xff_faces::cone_face(0.5); },
         [&] {
             return cone({0, 0, 1}, {0, 0, 0}, 0, 0.5);
         },
         false},
        {"sphere touching a cone",
         [&] {
             return sphere({0, 0, 1}, 1 / std::sqrt(5.0));
         },
         [] { return xff_faces::cone_face(0.5); }, false},
        {"sphere and a plane through its poles",
         [&] {
             return sphere({0, 0, 0.6}, 0.3);
         },
         [] { return square_face(0.8, 0.6); }, true},
        {"sphere and a plane through its pole", [&] { return sphere({0, 0, 0}, 1); },
         [] { return plane_face_from_pole(0.4); }, true},
        {"sphere and a cylinder whose seam runs through its pole", [&] { return sphere({0, 0, 0}, 1); },
         [] { return cylinder_face_through_pole(0.6); }, true},
        {"sphere and a sphere whose seam runs through its pole", [&] { return sphere({0, 0, 0}, 1); },
         [] { return sphere_face_seam_through_pole(); }, true},
        {"sphere crossing a cone in a great circle through its poles",
         [&] {
             return sphere({0, 0, 0.6}, 0.3);
         },
         [] { return xff_faces::cone_face(0.5); }, true},
        {"coincident cylinders", [] { return cylinder_face(); }, [] { return cylinder_face(); }, true},
    };
    kernel_test::refused_sizes() = {sizeof(AG_PLANE_DATA), sizeof(AG_CYLINDER_DATA), sizeof(AG_CONE_DATA),
                                    sizeof(AG_SPHERE_DATA)};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AG_FACE *A = nullptr, *B = nullptr;
        AG_XFF_HEADER hdr{};
        long live = 0;
        const auto make = [&] {
            live = kernel_test::live_allocations();
            A = k.a();
            B = k.b();
            hdr = AG_XFF_HEADER{};
            hdr.fA = A;
            hdr.fB = B;
            hdr.ftol = 1e-6;
        };
        // The number of edges and their total length.
        const auto run = [&](int* err) {
            heard_errors::Recording recording;
            const int made = ag_x_face_face(&hdr, err);
            if (*err) {
                EXPECT_FALSE(heard_errors::list().empty());
            }
            double total = 0;
            for (const AG_TEDL* a = hdr.nteAdp; a; a = a->next == hdr.nteAdp ? nullptr : a->next) {
                AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(a->te));
                double dom[2], P[3], Q[3];
                ag_crv_get_domain(edge, dom);
                ag_eval_pt(dom[0], edge, P);
                for (int i = 1; i <= 200; ++i) {
                    ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 200, edge, Q);
                    total += ag_v_dist(P, Q, 3);
                    ag_v_copy(Q, P, 3);
                }
            }
            return std::vector<double>{double(made), total};
        };
        const auto drop = [&] {
            ag_tedl_ring_free(&hdr.nteAdp);
            ag_tedl_ring_free(&hdr.nteBdp);
            ag_face_release(&A);
            ag_face_release(&B);
            // With the pools off nothing may stay behind a run, not even
            // until the kernel's clean-up.
            if (!kernel_test::pools_on()) {
                EXPECT_EQ(kernel_test::live_allocations(), live);
            }
        };
        make();
        int err = 0;
        const std::vector<double> whole = run(&err);
        drop();
        ASSERT_EQ(err, 0);
        EXPECT_GT(whole[0], 0);
        long refusals = 0;
        kernel_test::expect_error_or_whole(
            make, run, drop, [](int) { return true; }, 1e-6, kernel_test::sized_refusing_alloc, &refusals);
        EXPECT_GE(refusals, 2) << "both records are made in the run";
        if (k.every_request)
            kernel_test::expect_error_or_whole(
                make, run, drop, [](int) { return true; }, 1e-6);
    }
    kernel_test::refused_sizes().clear();
}
