// Checks shared by the face/face new-edge tests: a face pair with crossing
// vertices placed by hand, and the sampling check of an edge pair (twins
// linked, only face A's tedge owning the 3D curve, the curve on both
// surfaces and each (u, v) curve mapping onto it).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_xff.h"

namespace xff_checks {

// Two faces over whole surfaces (owned) and the pair record of their
// crossing vertices.
struct FacePair {
    AG_FACE* A = nullptr;
    AG_FACE* B = nullptr;
    AG_XFF_PAIR pair{};
    AG_TEDL* ringA = nullptr;
    AG_TEDL* ringB = nullptr;

    FacePair(AG_SURFACE* sA, AG_SURFACE* sB, int flipA = 0, int flipB = 0)
    {
        if (sA)
            A = ag_face_new(nullptr, nullptr, nullptr, sA, flipA, 0, nullptr);
        if (sB)
            B = ag_face_new(nullptr, nullptr, nullptr, sB, flipB, 0, nullptr);
        pair.faceA = A;
        pair.faceB = B;
    }
    // Faces made elsewhere (owned from now on).
    FacePair(AG_FACE* a, AG_FACE* b) : A(a), B(b)
    {
        pair.faceA = A;
        pair.faceB = B;
    }
    ~FacePair()
    {
        ag_tedl_ring_free(&ringA);
        ag_tedl_ring_free(&ringB);
        if (pair.verts) {
            pair.verts->prev->next = nullptr;
            for (AG_XFF_VTX* v = pair.verts; v;) {
                AG_XFF_VTX* next = v->next;
                ag_dealloc(reinterpret_cast<void**>(&v), sizeof *v);
                v = next;
            }
        }
        if (A)
            ag_face_release(&A);
        if (B)
            ag_face_release(&B);
    }

    // A crossing vertex at P (on both surfaces) with tangent T; dir < 0
    // starts an edge, > 0 ends one. Its (u, v) come from the closest points.
    AG_XFF_VTX* add(int vid, const double* P, const double* T, int dir, int fftan = 0)
    {
        double uvA[2], uvB[2];
        int status = 0;
        ag_srf_closest_param(A->srf, P, uvA, &status);
        ag_srf_closest_param(B->srf, P, uvB, &status);
        AG_XFF_VTX* v = ag_ffx_vert_new(pair.verts, vid, vid, P, T, dir, fftan, uvA, uvB, nullptr, nullptr, 0, 0,
                                        nullptr, nullptr, 0, 0, 0, 0);
        if (!pair.verts)
            pair.verts = v;
        return v;
    }

    // The tangent of the intersection at P on both surfaces, unit(N_B x
    // N_A) with the faces' normals (turned by flipnorm).
    void tangent_at(const double* P, double* T) const
    {
        double uv[2], S[3], NA[3], NB[3];
        int status = 0;
        ag_srf_closest_param(A->srf, P, uv, &status);
        ag_srf_pt_normal(uv[0], uv[1], A->srf, S, NA);
        ag_srf_closest_param(B->srf, P, uv, &status);
        ag_srf_pt_normal(uv[0], uv[1], B->srf, S, NB);
        ag_v_scale(A->flipnorm ? -1.0 : 1.0, NA, NA, 3);
        ag_v_scale(B->flipnorm ? -1.0 : 1.0, NB, NB, 3);
        ag_v_cross(NB, NA, T);
        ag_v_unit(T, 3);
    }

    // A start and an end vertex on a straight intersection between p and
    // q, ordered along its tangent.
    void add_line(int vid, const double* p, const double* q)
    {
        double T[3], d[3];
        tangent_at(p, T);
        ag_v_sub(q, p, d, 3);
        const bool forward = ag_v_dot(d, T, 3) > 0;
        add(vid, forward ? p : q, T, -2);
        add(vid + 1, forward ? q : p, T, 2);
    }

    int count() const
    {
        int n = 0;
        for (AG_TEDL* e = ringA; e; e = e->next == ringA ? nullptr : e->next)
            ++n;
        return n;
    }
};

inline double srf_dist(AG_SURFACE* srf, const double* P)
{
    int bad = 0;
    double d = std::fabs(ag_srf_special_signed_dist(P, srf, &bad));
    EXPECT_EQ(bad, 0);
    return d;
}

// Checks one edge pair at n samples and returns the length of its 3D
// curve (sum of chords). With same_param each (u, v) curve maps onto the
// 3D curve at equal parameters; without, its image only lies on both
// surfaces (an exact parameter line that follows the circle, not its
// parameter).
inline double check_pair(const AG_TEDL* a, const AG_TEDL* b, AG_FACE* fA, AG_FACE* fB, double tol, int n = 1000,
                         bool same_param = true)
{
    EXPECT_EQ(a->te->twin, b->te);
    EXPECT_EQ(b->te->twin, a->te);
    EXPECT_NE(a->te->edge, nullptr);
    EXPECT_EQ(b->te->edge, nullptr);
    if (std::abs(a->lhs) == 1) {  // transversal: face B's sides are face A's turned
        EXPECT_EQ(b->lhs, -a->lhs);
        EXPECT_EQ(b->rhs, -a->rhs);
    }
    EXPECT_EQ(a->V_id0, b->V_id0);
    EXPECT_EQ(a->V_id1, b->V_id1);
    AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge);
    double dom[2], domA[2], domB[2];
    ag_crv_get_domain(edge, dom);
    ag_crv_get_domain(a->te->pedge, domA);
    ag_crv_get_domain(b->te->pedge, domB);
    EXPECT_NEAR(domA[0], dom[0], 1e-12);
    EXPECT_NEAR(domA[1], dom[1], 1e-12);
    EXPECT_NEAR(domB[0], dom[0], 1e-12);
    EXPECT_NEAR(domB[1], dom[1], 1e-12);
    double len = 0, prev[3] = {0, 0, 0}, worst_on = 0, worst_pc = 0;
    for (int i = 0; i <= n; ++i) {
        double t = dom[0] + (dom[1] - dom[0]) * i / n, P[3], uv[2], S[3];
        ag_eval_pt(t, edge, P);
        worst_on = std::fmax(worst_on, std::fmax(srf_dist(fA->srf, P), srf_dist(fB->srf, P)));
        for (int side = 0; side < 2; ++side) {
            ag_eval_pt(t, (side ? b : a)->te->pedge, uv);
            ag_eval_srf_pt(uv[0], uv[1], (side ? fB : fA)->srf, S);
            const double off = same_param ? ag_v_dist(S, P, 3) : std::fmax(srf_dist(fA->srf, S), srf_dist(fB->srf, S));
            worst_pc = std::fmax(worst_pc, off);
        }
        if (i)
            len += ag_v_dist(P, prev, 3);
        ag_v_copy(P, prev, 3);
    }
    EXPECT_LE(worst_on, tol);
    EXPECT_LE(worst_pc, tol);
    return len;
}

// Total length over both rings checked pair by pair.
inline double check_rings(const FacePair& fp, double tol, bool same_param = true)
{
    double total = 0;
    const AG_TEDL *a = fp.ringA, *b = fp.ringB;
    if (!a || !b)
        return 0;
    do {
        total += check_pair(a, b, fp.A, fp.B, tol, 1000, same_param);
        a = a->next;
        b = b->next;
    } while (a != fp.ringA && b != fp.ringB);
    EXPECT_EQ(a, fp.ringA);
    EXPECT_EQ(b, fp.ringB);
    return total;
}

}  // namespace xff_checks
