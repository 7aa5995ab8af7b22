/* The general face pair: the surfaces' intersection curves from the
 * surface/surface driver, cut at the pair's crossing vertices, the pieces
 * inside both faces made into twin edge pairs. */
#include <math.h>
#include <string.h>

#include "geometry/ag_xff_driver.h"

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_xss_driver.h"

typedef struct {
    double t;
    const AG_XFF_VTX* v;
} xff_cut;

/* The point of crv at t and its feet on both surfaces. */
static void feet(AG_CURVE* crv, double t, const AG_XFF_PAIR* pair, double* P, double* uvA, double* uvB)
{
    int status = 0;
    ag_eval_pt(t, crv, P);
    ag_srf_closest_param(pair->faceA->srf, P, uvA, &status);
    ag_srf_closest_param(pair->faceB->srf, P, uvB, &status);
}

/* A vertex record standing for a piece end without a crossing vertex (a
 * closed curve, or an end inside both faces). */
static void stand_in(int* count, const double* P, const double* uvA, const double* uvB, AG_XFF_VTX* out)
{
    memset(out, 0, sizeof *out);
    out->vidA = out->vidB = ++*count;
    ag_v_copy(P, out->P, 3);
    out->uvA[0] = uvA[0], out->uvA[1] = uvA[1];
    out->uvB[0] = uvB[0], out->uvB[1] = uvB[1];
}

/* 1 when crv's tangent at t runs against N_B x N_A (unflipped normals). */
static int runs_against(AG_CURVE* crv, double t, const AG_XFF_PAIR* pair)
{
    double P[3], uvA[2], uvB[2], NA[3], NB[3], D[3], T[3];
    feet(crv, t, pair, P, uvA, uvB);
    if (!ag_srf_unit_normal(uvA[0], uvA[1], pair->faceA->srf, 0, NA) ||
        !ag_srf_unit_normal(uvB[0], uvB[1], pair->faceB->srf, 0, NB) || ag_crv_eval_tan_signed(0, t, crv, T) < 0)
        return 0;
    ag_v_cross(NB, NA, D);
    return ag_v_dot(D, T, 3) < 0;
}

/* One piece [a, b] of crv when its middle lies in both faces. */
static int add_piece(int* count, const AG_XFF_PAIR* pair, AG_CURVE* crv, const xff_cut* a, const xff_cut* b, double x,
                     AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    double P[3], uvA[2], uvB[2];
    feet(crv, 0.5 * (a->t + b->t), pair, P, uvA, uvB);
    if (!ag_xff_face_uv_inside(pair->faceA, uvA, 0, err) || *err || !ag_xff_face_uv_inside(pair->faceB, uvB, 0, err) ||
        *err)
        return 0;
    AG_XFF_VTX sa, sb;
    const AG_XFF_VTX* V = a->v;
    const AG_XFF_VTX* W = b->v;
    if (!V) {
        feet(crv, a->t, pair, P, uvA, uvB);
        stand_in(count, P, uvA, uvB, &sa);
        V = &sa;
    }
    if (!W) {
        feet(crv, b->t, pair, P, uvA, uvB);
        stand_in(count, P, uvA, uvB, &sb);
        W = &sb;
    }
    AG_CURVE* piece = ag_crv_extract(crv, a->t, b->t);
    if (!piece)
        return 0;
    /* A piece runs along N_B x N_A of the surfaces themselves; the faces'
     * flipnorm is applied to the whole pair afterwards. */
    if (runs_against(crv, 0.5 * (a->t + b->t), pair)) {
        ag_crv_reverse(piece);
        const AG_XFF_VTX* s = V;
        V = W;
        W = s;
    }
    const double tol = x > 1e-6 ? x : 1e-6;
    AG_CURVE* pcA = ag_srf_pcurve_fit(tol, pair->faceA->srf, piece, V->uvA, W->uvA);
    AG_CURVE* pcB = pcA ? ag_srf_pcurve_fit(tol, pair->faceB->srf, piece, V->uvB, W->uvB) : NULL;
    if (!pcB) {
        ag_free(&piece);
        ag_free(&pcA);
        return 0;
    }
    AG_XFF_EDGE e = {piece, pcA, pcB, x, tol, 0.0, tol, 0};
    return ag_xff_edge_add(&e, V, W, &ag_xff_transversal, ringA, ringB);
}

/* crv cut at the pair's vertices lying on it (and at its ends). */
static void cut_curve(int* count, const AG_XFF_PAIR* pair, AG_CURVE* crv, double x, AG_TEDL** ringA, AG_TEDL** ringB,
                      int* err)
{
    double dom[2];
    if (ag_crv_domain(crv, dom) < 0)
        return;
    int nv = 0;
    for (const AG_XFF_VTX* v = pair->verts; v; v = v->next == pair->verts ? NULL : v->next)
        ++nv;
    xff_cut* cuts = ag_alloc((size_t)(nv + 2) * sizeof *cuts);
    if (!cuts) {
        *err = -1;
        return;
    }
    int n = 0;
    for (const AG_XFF_VTX* v = pair->verts; v; v = v->next == pair->verts ? NULL : v->next) {
        double t, Q[3];
        int flag = 0;
        if (ag_crv_closest_param(crv, v->P, &t, &flag) < 0)
            continue;
        ag_eval_pt(t, crv, Q);
        const double tv = fmax(10.0 * ag_xff_vertex_tol(v), 1e-5);
        if (ag_v_dist(Q, v->P, 3) <= tv)
            cuts[n++] = (xff_cut){t, v};
    }
    cuts[n++] = (xff_cut){dom[0], NULL};
    cuts[n++] = (xff_cut){dom[1], NULL};
    for (int i = 1; i < n; ++i) {
        xff_cut c = cuts[i];
        int j = i;
        while (j > 0 && cuts[j - 1].t > c.t) {
            cuts[j] = cuts[j - 1];
            --j;
        }
        cuts[j] = c;
    }
    /* A domain end at a vertex takes the vertex. */
    int m = 0;
    for (int i = 0; i < n; ++i) {
        if (m && cuts[i].t - cuts[m - 1].t < 1e-9) {
            if (!cuts[m - 1].v)
                cuts[m - 1].v = cuts[i].v;
            continue;
        }
        cuts[m++] = cuts[i];
    }
    for (int i = 0; i + 1 < m && !*err; ++i)
        add_piece(count, pair, crv, &cuts[i], &cuts[i + 1], x, ringA, ringB, err);
    ag_dealloc((void**)&cuts, (size_t)(nv + 2) * sizeof *cuts);
}

void ag_xff_pair_general(int* count, AG_XFF_PAIR* pair, double x, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    AG_SURFACE* srfA = pair->faceA->srf;
    AG_SURFACE* srfB = pair->faceB->srf;
    AG_BOX* bA = ag_box(srfA);
    AG_BOX* bB = ag_box(srfB);
    if (bA && bB && !ag_box_overlap(bA, bB, x, 3))
        return;
    AG_XSS_3D_HEADER x3d;
    memset(&x3d, 0, sizeof x3d);
    x3d.srfA = srfA;
    x3d.srfB = srfB;
    x3d.ftol = x;
    ag_x_srf_srf(&x3d, x > 1e-6 ? x : 1e-6, 0, 1, err);
    if (!*err && x3d.x_crvs)
        for (AG_CRVS* l = x3d.x_crvs->crvs0; l && !*err; l = l->next)
            cut_curve(count, pair, l->crv, x, ringA, ringB, err);
    /* Released on every way out, an error included. */
    ag_crvs_list_free(&x3d.x_crvs);
    ag_crvs_list_free(&x3d.x_crvs_ov);
    void* pts = x3d.x_pts;
    ag_free(&pts);
}
