/* Whether a point of one trimming edge lies on another within tolerance,
 * measured through both faces' surfaces: the point is X's (u, v) curve on
 * X's surface, and it must be met by Y's (u, v) curve on Y's surface (found
 * through Y's 3D curve and the surface's quadtree search), so a parameter
 * curve that strays from its 3D curve is caught. */
#include "geometry/ag_curve.h"
#include "geometry/ag_sewing.h"
#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"

#include <math.h>

#define PARAM_APART 1e-6
#define SAME_PT2 1e-10

static AG_SURFACE* srf_of(const AG_TEDGE* te)
{
    return te && te->owner && te->owner->owner ? te->owner->owner->srf : NULL;
}

static double dist2_2(const double* a, const double* b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}

static double dist3(const double* a, const double* b)
{
    return sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

/* The closest parameter of uv on the 2D curve; 0 or -1. */
static int closest_on(AG_CURVE* pcrv, const double* uv, double* t, double* foot)
{
    int flag = 0;
    double q[3] = {uv[0], uv[1], 0}, F[3] = {0, 0, 0};
    if (ag_crv_closest_param(pcrv, q, t, &flag) != 1 || ag_crv_pt_at(pcrv, *t, F) != 0)
        return -1;
    foot[0] = F[0], foot[1] = F[1];
    return 0;
}

int ag_pcrv_closest_param(double* uv, AG_SURFACE* srf, AG_CURVE* pcrv, double* t)
{
    double foot[2], S[3];
    if (!srf || !pcrv || closest_on(pcrv, uv, t, foot) != 0 || ag_eval_srf_pt(uv[0], uv[1], srf, S) != 0)
        return -1;
    double best = dist2_2(uv, foot);
    double u[2], v[2];
    if (ag_srf_domain(srf, u, v) != 0)
        return 0;
    /* On a seam or pole the same surface point has other (u, v) at the
     * domain's sides: the one nearest the curve is taken. */
    double start[2] = {uv[0], uv[1]};
    for (int k = 0; k < 2; ++k)
        for (int side = 0; side < 2; ++side) {
            double alt[2] = {start[0], start[1]}, S2[3], tt = 0.0, f2[2];
            alt[k] = k ? v[side] : u[side];
            if (fabs(alt[k] - start[k]) <= PARAM_APART || ag_eval_srf_pt(alt[0], alt[1], srf, S2) != 0)
                continue;
            double d2 =
                (S2[0] - S[0]) * (S2[0] - S[0]) + (S2[1] - S[1]) * (S2[1] - S[1]) + (S2[2] - S[2]) * (S2[2] - S[2]);
            if (d2 >= SAME_PT2 || closest_on(pcrv, alt, &tt, f2) != 0)
                continue;
            if (dist2_2(alt, f2) < best) {
                best = dist2_2(alt, f2);
                uv[0] = alt[0], uv[1] = alt[1];
                *t = tt;
            }
        }
    return 0;
}

/* The direct closest (u, v) of P on the surface, from uv. */
static int direct_uv(AG_SURFACE* srf, const double* P, double* uv)
{
    double Q[3];
    double w[2] = {uv[0], uv[1]};
    if (!ag_srf_closest_param_in(srf, P, &w[0], &w[1], Q, 1e-10))
        return -1;
    uv[0] = w[0], uv[1] = w[1];
    return 0;
}

/* d = |P - S_Y(Y's 2D curve at the closest parameter to uv)|; 0 or -1. */
static int distance_through(AG_TEDGE* te_y, AG_SURFACE* srf, const double* P, double* uv, double* d)
{
    double t = 0.0, F[3] = {0, 0, 0}, R[3];
    if (ag_pcrv_closest_param(uv, srf, te_y->pedge, &t) != 0 || ag_crv_pt_at(te_y->pedge, t, F) != 0 ||
        ag_eval_srf_pt(F[0], F[1], srf, R) != 0)
        return -1;
    *d = dist3(P, R);
    return 0;
}

int ag_te_pt_near_qt(const double* P, AG_TEDGE* te_y, AG_CURVE* cy, double tol, AG_SRF_QTNODE** tree, double* d,
                     double* ty)
{
    AG_SURFACE* sy = srf_of(te_y);
    if (!cy && te_y)
        cy = (AG_CURVE*)te_y->edge;
    if (!P || !cy)
        return -2;
    double Q[3] = {0, 0, 0}, t = 0.0;
    int flag = 0;
    int found = ag_crv_closest_param(cy, P, &t, &flag);
    if (found < 0)
        return -1;
    if (!found || ag_eval_pt(t, cy, Q) != 0)
        return -2;
    if (ty)
        *ty = t;
    double dist = dist3(P, Q);
    if (sy && te_y->pedge) {
        double uv[2] = {0, 0}, best = -1.0;
        AG_SRF_QTNODE* own_tree = NULL;
        AG_SRF_QTNODE** use = tree ? tree : &own_tree;
        int found = ag_srf_closest_qt(sy, Q, &best, use, 0, *use != NULL, uv);
        if (!tree)
            ag_srf_qt_free(&own_tree);
        if (found < 0)
            return -1;
        if (!found)
            return -2;
        if (best > tol) { /* a direct search may do better */
            double w[2] = {uv[0], uv[1]}, S1[3], S2[3];
            if (direct_uv(sy, P, w) == 0 && ag_eval_srf_pt(w[0], w[1], sy, S2) == 0 &&
                ag_eval_srf_pt(uv[0], uv[1], sy, S1) == 0 && dist3(S2, P) < dist3(S1, P))
                uv[0] = w[0], uv[1] = w[1];
        }
        if (distance_through(te_y, sy, P, uv, &dist) != 0)
            return -2;
        if (dist > tol && direct_uv(sy, P, uv) == 0 && distance_through(te_y, sy, P, uv, &dist) != 0)
            return -2;
    }
    if (d)
        *d = dist;
    return dist <= tol ? 1 : -2;
}

int ag_te_pt_on_qt(double x, AG_TEDGE* te_x, AG_TEDGE* te_y, double tol, AG_SRF_QTNODE** tree, double* d, double* ty)
{
    AG_CURVE* cx = te_x ? (AG_CURVE*)te_x->edge : NULL;
    AG_CURVE* cy = te_y ? (AG_CURVE*)te_y->edge : NULL;
    AG_SURFACE* sx = srf_of(te_x);
    if (!cx || !cy)
        return -2;
    double P[3] = {0, 0, 0}, own = x, uvx[3] = {0, 0, 0};
    /* X's point through its surface when it has one, else its 3D curve. */
    if (sx && te_x->pedge && ag_te_edge_params(te_x, x, &own, NULL) == 0 && ag_crv_pt_at(te_x->pedge, own, uvx) == 0) {
        if (ag_eval_srf_pt(uvx[0], uvx[1], sx, P) != 0)
            return -2;
    } else if (ag_eval_pt(x, cx, P) != 0) {
        return -2;
    }
    return ag_te_pt_near_qt(P, te_y, cy, tol, tree, d, ty);
}

int ag_te_pt_on(double x, AG_TEDGE* te_x, AG_TEDGE* te_y, double tol, double* d, double* ty)
{
    return ag_te_pt_on_qt(x, te_x, te_y, tol, NULL, d, ty);
}
