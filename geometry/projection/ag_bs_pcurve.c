/* The (u, v) curve of a 3D spline lying on a surface, by walking the
 * surface's span cells: the spline is cut where it crosses a cell's edge
 * and each piece is projected onto that cell's own Bezier patch, where
 * the projection is well behaved, then the pieces are joined. */
#include <math.h>
#include <stdlib.h>

#include "geometry/ag_spline_repr.h"
#include "geometry/ag_srf_cell.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_local.h"

#define SIDE_TOL 1e-6
#define SIDE_NEAR 0.1
#define TANGENT_COS 0.1
#define PROJ_DEPTH 8
#define WALK_MAX 100000

static double cell_u1(const AG_SRF_CELL* c) { return *c->node->unext->u; }
static double cell_v1(const AG_SRF_CELL* c) { return *c->node->vnext->v; }

static int cell_holds(const AG_SRF_CELL* c, const double* uv)
{
    return c && uv[0] >= *c->node->u - AG_PARAM_TOL && uv[0] <= cell_u1(c) + AG_PARAM_TOL &&
           uv[1] >= *c->node->v - AG_PARAM_TOL && uv[1] <= cell_v1(c) + AG_PARAM_TOL;
}

/* (u, v) of a point on the surface: from a pole's direction when it is at
 * one, else the closest point. 0, or -1. */
static int uv_of(AG_SURFACE* srf, const double* P, const double* D, int arrive, double* uv, int* err)
{
    double duv[2];
    int e = 0;
    if (ag_srf_pole_dir(srf, P, D, arrive, uv, duv, &e) == 1)
        return 0;
    if (e) {
        *err = e;
        return -1;
    }
    int status = 0;
    return ag_srf_closest_param(srf, P, uv, &status) && status == 0 ? 0 : -1;
}

/* Is uv on the edge a and b share? */
static int on_shared_edge(const AG_SRF_CELL* a, const AG_SRF_CELL* b, const double* uv)
{
    if (a->next_u == b || b->next_u == a) {
        double x = a->next_u == b ? cell_u1(a) : *a->node->u;
        return fabs(uv[0] - x) <= AG_PARAM_TOL;
    }
    if (a->next_v == b || b->next_v == a) {
        double y = a->next_v == b ? cell_v1(a) : *a->node->v;
        return fabs(uv[1] - y) <= AG_PARAM_TOL;
    }
    return 0;
}

AG_SRF_CELL* ag_cell_pick(AG_SPLINE* bs, double t, AG_SRF_CELL* a, AG_SRF_CELL* b, double tol, int* on_border, int* err,
                          AG_SURFACE* srf)
{
    *on_border = 0;
    double ep, sa = 0, sb = 0;
    int edge, fa = 0, fb = 0;
    if (a) {
        ag_cell_edge_crossings(bs, tol, err, srf, a);
        fa = ag_cell_crossing(t, 1, &ep, &edge, a, &sa);
    }
    if (b) {
        ag_cell_edge_crossings(bs, tol, err, srf, b);
        fb = ag_cell_crossing(t, 1, &ep, &edge, b, &sb);
    }
    if (*err)
        return NULL;
    if (fa && !fb)
        return a;
    if (fb && !fa)
        return b;
    if (fa && fb && fabs(sa - sb) >= AG_PARAM_TOL)
        return sb <= sa ? b : a;
    double at = fa ? 0.5 * (t + sa) : *bs->noden->t, P[3], D[3], uv[2];
    if (ag_eval_d1(at, bs, P, D) < 0 || uv_of(srf, P, D, 0, uv, err) < 0)
        return NULL;
    if (a && b && on_shared_edge(a, b, uv))
        *on_border = 1;
    if (cell_holds(a, uv))
        return a;
    if (cell_holds(b, uv))
        return b;
    return NULL;
}

static int sign_of(double x) { return fabs(x) < AG_PARAM_TOL ? 0 : x > 0 ? 1 : -1; }
static int toward_zero(int x) { return x > 0 ? x - 1 : x < 0 ? x + 1 : 0; }

static AG_SRF_CELL* across_u(AG_SRF_CELL* c, int x) { return c ? (x > 0 ? c->next_u : c->prev_u) : NULL; }
static AG_SRF_CELL* across_v(AG_SRF_CELL* c, int w) { return c ? (w > 0 ? c->next_v : c->prev_v) : NULL; }

typedef AG_SRF_CELL* (*cell_step)(AG_SRF_CELL*, int);

/* Leaving through one side while running along the other: the neighbour
 * across and its neighbour along the run, or, with no neighbour across,
 * the cell itself and its neighbour along the run (the walk ends). */
static void leave_running(AG_SRF_CELL* cell, cell_step leave, int lx, cell_step run, int rx, AG_SRF_CELL** a,
                          AG_SRF_CELL** b, int* end)
{
    *a = leave(cell, lx);
    if (*a) {
        *b = run(*a, rx);
        return;
    }
    *end = 1;
    *a = cell;
    *b = run(cell, rx);
}

/* The side codes (-2 min side, 2 max side, 0 none) of (u, v) or C; 0, or
 * -1 when a corner of the cell cannot be evaluated. */
static int side_codes(AG_SURFACE* srf, const AG_SRF_CELL* cell, double u, double v, const double* C, int* cu, int* cv)
{
    const double u0 = *cell->node->u, u1 = cell_u1(cell), v0 = *cell->node->v, v1 = cell_v1(cell);
    double P00[3], P10[3], P11[3], P01[3];
    if (ag_eval_srf_pt(u0, v0, srf, P00) < 0 || ag_eval_srf_pt(u1, v0, srf, P10) < 0 ||
        ag_eval_srf_pt(u1, v1, srf, P11) < 0 || ag_eval_srf_pt(u0, v1, srf, P01) < 0)
        return -1;
    const double t2 = SIDE_TOL * SIDE_TOL;
    *cu = fabs(u - u0) < SIDE_TOL || ag_v_dist2(C, P00, 3) < t2 || ag_v_dist2(C, P01, 3) < t2   ? -2
          : fabs(u - u1) < SIDE_TOL || ag_v_dist2(C, P10, 3) < t2 || ag_v_dist2(C, P11, 3) < t2 ? 2
                                                                                                : 0;
    *cv = fabs(v - v0) < SIDE_TOL || ag_v_dist2(C, P00, 3) < t2 || ag_v_dist2(C, P10, 3) < t2   ? -2
          : fabs(v - v1) < SIDE_TOL || ag_v_dist2(C, P11, 3) < t2 || ag_v_dist2(C, P01, 3) < t2 ? 2
                                                                                                : 0;
    if (*cu || *cv)
        return 0;
    /* Near a side: within a tenth of the cell, the nearer (v on a tie). */
    const double du = u1 - u0, dv = v1 - v0;
    double fu = fmin(u - u0, u1 - u) / du, fv = fmin(v - v0, v1 - v) / dv;
    int su = u - u0 < SIDE_NEAR * du ? -2 : u1 - u < SIDE_NEAR * du ? 2 : 0;
    int sv = v - v0 < SIDE_NEAR * dv ? -2 : v1 - v < SIDE_NEAR * dv ? 2 : 0;
    if (su && sv) {
        if (fv <= fu)
            su = 0;
        else
            sv = 0;
    }
    *cu = su;
    *cv = sv;
    return 0;
}

AG_SRF_CELL* ag_cell_next(AG_SURFACE* srf, AG_SPLINE* bs, double tol, double t, double u, double v, int* end, int* err,
                          AG_SRF_CELL* cell)
{
    *end = 0;
    if (t < *bs->node0->t)
        t = *bs->node0->t;
    if (t > *bs->noden->t)
        t = *bs->noden->t;
    double C[3], D[3], duv[2];
    int e = 0;
    if (ag_eval_d1(t, bs, C, D) < 0 || !ag_srf_dir_to_uv(srf, D, u, v, duv, &e))
        return NULL;
    int cu, cv;
    if (side_codes(srf, cell, u, v, C, &cu, &cv) < 0) {
        *err = 1;
        return NULL;
    }
    if (cu || cv) {
        double P[3], N[3], T[3] = {D[0], D[1], D[2]};
        if (ag_srf_pt_normal(u, v, srf, P, N) != 0 || !ag_v_unit(N, 3) || !ag_v_unit(T, 3) ||
            fabs(ag_v_dot(N, T, 3)) > TANGENT_COS)
            return NULL;
    }
    int X = toward_zero(cu + sign_of(duv[0])), W = toward_zero(cv + sign_of(duv[1]));
    AG_SRF_CELL *pick = cell, *a = NULL, *b = NULL;
    int two = 0;
    if (X == 0 && W == 0) {
        pick = cell;
    } else if (abs(X) == 2 && W == 0) {
        pick = across_u(cell, X);
    } else if (X == 0 && abs(W) == 2) {
        pick = across_v(cell, W);
    } else if (abs(X) == 2 && abs(W) == 2) {
        AG_SRF_CELL *nu = across_u(cell, X), *nv = across_v(cell, W);
        if (nu && nv)
            pick = across_v(nu, W);
        else {
            pick = nu ? nu : nv;
            *end = 1;
        }
    } else if (abs(X) == 2 && abs(W) == 1) {
        leave_running(cell, across_u, X, across_v, W, &a, &b, end);
        two = 1;
    } else if (abs(X) == 1 && abs(W) == 2) {
        leave_running(cell, across_v, W, across_u, X, &a, &b, end);
        two = 1;
    } else if (abs(X) == 1 && W == 0) {
        a = cell;
        b = across_u(cell, X);
        two = 1;
    } else if (X == 0 && abs(W) == 1) {
        a = cell;
        b = across_v(cell, W);
        two = 1;
    } else {
        *end = 1;
        return cell;
    }
    int border = 0;
    if (two)
        pick = ag_cell_pick(bs, t, a, b, tol, &border, err, srf);
    if (*err)
        return NULL;
    if (!pick) {
        *end = 1;
        return cell;
    }
    if (pick == cell) {
        *end = 2;
        return cell;
    }
    if (ag_cell_pick(bs, t, cell, pick, tol, &border, err, srf) != pick || border) {
        *end = 2;
        return *err ? NULL : cell;
    }
    return pick;
}

/* A piece that ends where the spline crosses an edge ends on that edge:
 * the walk goes on from there exactly (a seam is recognised within 1e-10). */
static void snap_to_edge(const AG_SRF_CELL* cell, int edge, double* uv)
{
    const double x[4] = {*cell->node->v, cell_u1(cell), cell_v1(cell), *cell->node->u};
    const int k = edge == 0 || edge == 2 ? 1 : 0;
    if (fabs(uv[k] - x[edge]) < SIDE_TOL)
        uv[k] = x[edge];
}

/* The cell of (u, v) anywhere in the grid. */
static AG_SRF_CELL* cell_of(AG_SURFACE* srf, AG_SRF_CELL* from, double u, double v)
{
    /* Off the domain the node is the edge span, whose cell is wanted. */
    (void)ag_srf_find_span(u, v, srf);
    return ag_cell_find(from, srf->node);
}

AG_SRF_CELL* ag_cell_next_seam(AG_SPLINE* bs, double tol, double t, double* u, double* v, AG_SRF_CELL* cell, int* err,
                               AG_SURFACE* srf)
{
    int end = 0;
    AG_SRF_CELL* next = ag_cell_next(srf, bs, tol, t, *u, *v, &end, err, cell);
    if (next && end != 1)
        return next;
    double dom[4];
    if (ag_domain(srf, dom) < 0)
        return next;
    double alt[2] = {*u, *v};
    int moved[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        int closed = k == 0 ? srf->formu >= 1 : srf->formv >= 1;
        double x = k == 0 ? *u : *v, lo = dom[k], hi = dom[k + 2];
        if (closed && fabs(x - lo) < AG_PARAM_TOL)
            alt[k] = hi, moved[k] = 1;
        else if (closed && fabs(x - hi) < AG_PARAM_TOL)
            alt[k] = lo, moved[k] = 1;
    }
    /* u alone, v alone, then both. */
    for (int pass = 0; pass < 3; ++pass) {
        int mu = pass != 1 && moved[0], mv = pass != 0 && moved[1];
        if ((pass == 0 && !mu) || (pass == 1 && !mv) || (pass == 2 && !(mu && mv)))
            continue;
        double uu = mu ? alt[0] : *u, vv = mv ? alt[1] : *v;
        AG_SRF_CELL* c = cell_of(srf, cell, uu, vv);
        int e2 = 0;
        AG_SRF_CELL* r = c ? ag_cell_next(srf, bs, tol, t, uu, vv, &e2, err, c) : NULL;
        /* Going on in the cell across the seam counts also where the
         * spline stays in it. */
        if (r && e2 != 1) {
            *u = uu;
            *v = vv;
            return r;
        }
    }
    return next;
}

/* The exact (u, v) spline of a spline of degree <= 2 on a plane. */
static AG_SPLINE* plane_uv(AG_SPLINE* bs, AG_SURFACE* srf, int* status, int* err)
{
    double uv[2], P[3], Su[3], Sv[3], N[3];
    AG_SSX_REC rec;
    /* It answers &rec; the frame is only pointed at here. */
    (void)ag_ssx_rec_set(srf, uv, P, Su, Sv, N, NULL, NULL, &rec);
    if (!ag_ssx_rec_plane(&rec)) {
        *status = -1;
        return NULL;
    }
    AG_SPLINE* out = ag_plane_bs_uv(bs, &rec, err);
    *status = out ? 0 : -1;
    return out;
}

/* The piece appended at the end of the chain's ring. */
static void chain_append(AG_SPLINE** chain, AG_SPLINE* piece)
{
    if (!*chain) {
        *chain = piece;
        return;
    }
    AG_SPLINE* first = *chain;
    if (!first->next)
        first->next = first->prev = first;
    piece->next = first;
    piece->prev = first->prev;
    first->prev->next = piece;
    first->prev = piece;
}

AG_SPLINE* ag_bs_pcurve_walk(AG_SPLINE* bs, AG_SURFACE* srf, AG_SRF_CELL* grid, double tol3d, double tolproj,
                             int* status, int* err)
{
    *status = -1;
    if (!bs || !srf || !grid)
        return NULL;
    if (bs->degree <= 2 && ag_srf_special(srf) == AG_SRF_PLANE)
        return plane_uv(bs, srf, status, err);
    double t = *bs->node0->t, t1 = *bs->noden->t, P[3], D[3], uv[2], S[3];
    if (ag_eval_d1(t, bs, P, D) < 0 || uv_of(srf, P, D, 0, uv, err) < 0 || ag_eval_srf_pt(uv[0], uv[1], srf, S) < 0 ||
        sqrt(ag_v_dist2(S, P, 3)) > tol3d + SIDE_TOL)
        return NULL;
    AG_SRF_CELL* cell = cell_of(srf, grid, uv[0], uv[1]);
    if (!cell)
        return NULL;
    ag_cell_edge_crossings(bs, tol3d, err, srf, cell);
    AG_SPLINE* chain = NULL;
    int pieces = 0, first = 1;
    for (int guard = 0; t < t1 && !*err; ++guard) {
        AG_SRF_CELL* next = guard > WALK_MAX ? NULL : ag_cell_next_seam(bs, tol3d, t, &uv[0], &uv[1], cell, err, srf);
        if (!next)
            break;
        cell = next;
        ag_cell_edge_crossings(bs, tol3d, err, srf, cell);
        if (*err)
            break;
        double F, ep;
        int edge = -1;
        if (!ag_cell_crossing(t, 1, &ep, &edge, cell, &F) || fabs(F - t1) < AG_PARAM_TOL) {
            F = t1;
            edge = -1;
        }
        AG_SPLINE* piece = ag_bs_extract(t, F, bs);
        AG_SPLINE* out = NULL;
        int r = piece ? ag_crv_project_srf(cell->patch, piece, t, first ? uv : NULL, NULL, F, NULL, NULL, tolproj,
                                           PROJ_DEPTH, &out)
                      : -1;
        if (piece)
            ag_bs_free((void**)&piece);
        /* The piece's end starts the next one. */
        if (r < 0 || !out || ag_eval_pt(*out->noden->t, out, uv) < 0) {
            if (out)
                ag_bs_free((void**)&out);
            if (!*err)
                *err = -1;
            break;
        }
        first = 0;
        ++pieces;
        if (edge >= 0)
            snap_to_edge(cell, edge, uv);
        chain_append(&chain, out);
        t = F;
    }
    /* Pieces meeting end to start become one spline; across a seam the
     * (u, v) jumps by the period and the ring keeps both sides. */
    AG_SPLINE* joined = t < t1 || *err ? NULL : ag_bs_chain_join(chain);
    if (!joined) {
        ag_free_chain(&chain);
        *status = -1;
        return NULL;
    }
    *status = pieces ? 0 : 1;
    return joined;
}

AG_SPLINE* ag_bs_pcurve(AG_SPLINE* bs, AG_SURFACE* srf, double tol3d, double tolproj, int* status, int* err)
{
    AG_SRF_CELL* grid = ag_srf_cell_grid(srf);
    if (!grid) {
        *status = -1;
        return NULL;
    }
    AG_SPLINE* out = ag_bs_pcurve_walk(bs, srf, grid, tol3d, tolproj, status, err);
    ag_srf_cell_grid_free(0, &grid);
    if (*err && out)
        ag_bs_free((void**)&out);
    return out;
}
