/* Straight intersection edges: where two special surfaces meet in a line,
 * every crossing vertex that starts an intersection edge on the line is
 * paired with the nearest end vertex further along it, and the pair
 * becomes a straight 3D edge with a (u, v) edge on each face; and the
 * plane/plane case, which is only that. */
#include "geometry/ag_xff.h"

#include <math.h>

#include "geometry/ag_xff_driver.h"

#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_analytic.h"

#define TEN_EPS 2.220446049250313e-15

const AG_XFF_SIDES ag_xff_transversal = {0, 1, -1, -1, 1};

int ag_xff_vertex_on_line(const AG_XFF_VTX* V, const double* P, const double* D, double tol, double cos_tol, double* h)
{
    double w[3];
    ag_v_sub(V->P, P, w, 3);
    const double L2 = ag_v_len2(w, 3);
    *h = ag_v_dot(w, D, 3);
    /* Far from P the distance to the line is judged relative to the
     * distance along it. */
    const double t = L2 > 1.0 ? L2 : 1.0;
    if (L2 - *h * *h > t * tol * tol)
        return 0;
    return ag_v_dot(V->T, D, 3) >= cos_tol;
}

AG_XFF_VTX* ag_xff_line_end_vertex(const AG_XFF_VTX* V, const double* P, const double* D, double tol, double cos_tol,
                                   const AG_XFF_PAIR* pair, double* h)
{
    double w[3];
    ag_v_sub(V->P, P, w, 3);
    const double s0 = ag_v_dot(w, D, 3);
    AG_XFF_VTX* best = NULL;
    double best_h = 0.0;
    AG_XFF_VTX* W = pair->verts;
    if (W) {
        do {
            double hw;
            if (W != V && W->tanflag > 0 && ag_xff_vertex_on_line(W, P, D, tol, cos_tol, &hw) &&
                hw > s0 + ag_tol.dist && (!best || hw < best_h)) {
                best = W;
                best_h = hw;
            }
            W = W->next;
        } while (W != pair->verts);
    }
    if (best)
        *h = best_h;
    return best;
}

/* The tolerance of the edge on a face: how far the surface at the two
 * vertices' (u, v) lies from their points; 0 when exact, else at least
 * the distance tolerance; -1 when a surface point cannot be evaluated. */
static double face_tol(AG_SURFACE* srf, const AG_XFF_VTX* V, const AG_XFF_VTX* W, int side)
{
    double S[3];
    const double* uvV = side ? V->uvB : V->uvA;
    const double* uvW = side ? W->uvB : W->uvA;
    if (ag_eval_srf_pt(uvV[0], uvV[1], srf, S) < 0)
        return -1.0;
    double m = ag_v_dist(S, V->P, 3);
    if (ag_eval_srf_pt(uvW[0], uvW[1], srf, S) < 0)
        return -1.0;
    m = fmax(m, ag_v_dist(S, W->P, 3));
    return m < TEN_EPS ? 0.0 : fmax(m, ag_tol.dist);
}

static AG_CURVE* face_pcurve(AG_SURFACE* srf, const AG_XFF_VTX* V, const AG_XFF_VTX* W, int side, double L)
{
    const double* uvV = side ? V->uvB : V->uvA;
    const double* uvW = side ? W->uvB : W->uvA;
    /* The pair's constructor has read both faces' records: read again
     * here, they take no request. */
    if (ag_srf_special(srf) == AG_SRF_PLNQUAD)
        return ag_bilin_line_pcurve(srf, V->P, W->P, 0.0, L, uvV, uvW);
    return ag_crv_line_params(0.0, L, uvV, uvW, 2);
}

void ag_xff_line_edge_make(const AG_XFF_VTX* V, const AG_XFF_VTX* W, const AG_XFF_SIDES* sides, const AG_XFF_PAIR* pair,
                           AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    const double L = ag_v_dist(W->P, V->P, 3);
    if (*err || L < ag_tol.dist || ag_v_dist2(W->P, V->P, 3) <= 1e-12)
        return;
    AG_SURFACE *sA = pair->faceA->srf, *sB = pair->faceB->srf;
    const double tolA = face_tol(sA, V, W, 0), tolB = face_tol(sB, V, W, 1);
    AG_CURVE* edge = tolA >= 0.0 && tolB >= 0.0 ? ag_crv_line_params(0.0, L, V->P, W->P, 3) : NULL;
    AG_CURVE* pcA = edge ? face_pcurve(sA, V, W, 0, L) : NULL;
    AG_CURVE* pcB = pcA ? face_pcurve(sB, V, W, 1, L) : NULL;
    if (!pcB) {
        ag_free(&edge);
        ag_free(&pcA);
        /* An edge of the answer that cannot be made ends the pair. */
        ag_call_error_fn(AG_XFF_ERR_UNFITTED, 4, 904, 2, err);
        return;
    }
    AG_XFF_EDGE e = {edge, pcA, pcB, tolA, tolA, tolB, tolB, sides->gcon};
    if (!ag_xff_edge_add(&e, V, W, sides, ringA, ringB))
        ag_call_error_fn(6896, 1, 904, 2, err);
}

void ag_xff_line_edges(const AG_XFF_PAIR* pair, const double* P, const double* D, double tol, double cos_tol,
                       const AG_XFF_SIDES* sides, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    AG_XFF_VTX* V = pair->verts;
    if (!V)
        return;
    do {
        double h;
        if (V->tanflag < 0 && ag_xff_vertex_on_line(V, P, D, tol, cos_tol, &h)) {
            AG_XFF_VTX* W = ag_xff_line_end_vertex(V, P, D, tol, cos_tol, pair, &h);
            if (W)
                ag_xff_line_edge_make(V, W, sides, pair, ringA, ringB, err);
        }
        V = V->next;
    } while (V != pair->verts && !*err);
}

int ag_plane_plane_line(const double* pA, const double* nA, const double* nB, const double* pB, double* D, double* P)
{
    double w[3], d[3];
    ag_v_cross(nB, nA, D);
    ag_v_copy(pA, P, 3);
    if (!ag_v_unit(D, 3))
        return -1;
    ag_v_cross(D, nA, w);
    const double f = ag_v_dot(w, nB, 3);
    if (fabs(f) < TEN_EPS)
        return -1;
    ag_v_sub(pB, pA, d, 3);
    ag_v_add_scaled(pA, ag_v_dot(d, nB, 3) / f, w, P, 3);
    return 0;
}

int ag_xff_special_kind(AG_SURFACE* srf, int* err)
{
    int e = 0, kind = ag_srf_special_kind(srf, &e);
    if (e)
        ag_call_error_fn(6896, 1, 904, 2, err);
    return kind;
}

void* ag_xff_special_record(AG_SURFACE* srf, int* err)
{
    int e = 0;
    void* data = ag_srf_special_get(srf, &e);
    *err = 0;
    if (e)
        ag_call_error_fn(6896, 1, 904, 2, err);
    return data;
}

/* The plane's origin and unit normal, the normal turned with the face. */
static int face_plane(const AG_FACE* face, double* origin, double* normal, int* err)
{
    AG_PLANE_DATA* pd = ag_xff_special_record(face->srf, err);
    if (!pd)
        return 0;
    ag_v_copy(pd->origin, origin, 3);
    ag_v_scale(face->flipnorm ? -1.0 : 1.0, pd->normal, normal, 3);
    return 1;
}

void ag_xff_plane_plane(const AG_XFF_PAIR* pair, double tol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    if (*err || !pair->verts || !ag_xff_srf_is_plane(pair->faceA->srf, err) ||
        !ag_xff_srf_is_plane(pair->faceB->srf, err))
        return;
    double oA[3], nA[3], oB[3], nB[3], P[3], D[3];
    if (!face_plane(pair->faceA, oA, nA, err) || !face_plane(pair->faceB, oB, nB, err)) {
        /* A plane's record that cannot be read leaves the pair unanswered. */
        if (!*err)
            ag_call_error_fn(AG_XFF_ERR_UNFITTED, 5, 904, 2, err);
        return;
    }
    /* Parallel planes leave D no unit direction that a vertex tangent
     * could follow, so no edge comes of them. */
    if (ag_plane_plane_line(oA, nA, nB, oB, D, P) != 0)
        return;
    ag_xff_line_edges(pair, P, D, tol, AG_XFF_COS_TOL, &ag_xff_transversal, ringA, ringB, err);
}
