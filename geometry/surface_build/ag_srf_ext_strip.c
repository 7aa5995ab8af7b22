/* Growing a surface beyond one of its sides: a ruled strip that leaves the
 * side along the surface's cross direction, or a strip that continues the
 * polynomial pieces next to the side (reduced to a continuity order) over
 * a given length; and joining a strip onto the surface. Sides: 0 low v,
 * 1 high u, 2 high v, 3 low u. */
#include "geometry/ag_spline_arith.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_grid.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/surface_build/ag_srf_construct_internal.h"

#include <math.h>
#include <stdlib.h>

/* ---- Ruled strips ----------------------------------------------------------------------------- */

/* The boundary row (or column) of control points at the side, and the one
 * next to it inside: side 0 the first row, 2 the last, 3 the first column,
 * 1 the last. */
static void side_rows(AG_SURFACE* srf, int side, AG_SNODE** edge, AG_SNODE** inner)
{
    AG_SNODE* nd = srf->node0;
    if (side == 1)
        while (nd->unext)
            nd = nd->unext;
    if (side == 2)
        while (nd->vnext)
            nd = nd->vnext;
    *edge = nd;
    *inner = side == 0 ? nd->vnext : side == 1 ? nd->uprev : side == 2 ? nd->vprev : nd->unext;
}

/* A spline with the boundary curve's knots whose control points are taken
 * along the boundary row from start, as k = 0 the coordinates, 1 the
 * homogeneous coordinates, 2 the weight. */
static AG_SPLINE* row_spline(AG_SPLINE* boundary, AG_SNODE* start, int along_u, int dim, int k)
{
    AG_SPLINE* out = ag_bs_alloc_like(boundary, k == 2 ? 1 : dim, NULL, NULL, 0, 0, 0, 0.0);
    if (!out)
        return NULL;
    AG_SNODE* nd = start;
    for (AG_CNODE* q = out->node0; q && nd; q = q->next, nd = along_u ? nd->unext : nd->vnext) {
        if (k == 2)
            q->Pw[0] = nd->Pw[dim];
        else if (k == 1)
            ag_v_scale(nd->Pw[dim], nd->Pw, q->Pw, dim);
        else
            ag_v_copy(nd->Pw, q->Pw, dim);
    }
    return out;
}

/* The direction out of the surface across the side, along the boundary. */
static AG_SPLINE* cross_direction(AG_SURFACE* srf, int side, AG_SPLINE* boundary)
{
    AG_SNODE *edge, *inner;
    side_rows(srf, side, &edge, &inner);
    int along_u = side == 0 || side == 2, dim = srf->dim;
    if (!(srf->ratu || srf->ratv)) {
        AG_SPLINE* d = row_spline(boundary, edge, along_u, dim, 0);
        AG_SNODE* nd = inner;
        for (AG_CNODE* q = d ? d->node0 : NULL; q && nd; q = q->next, nd = along_u ? nd->unext : nd->vnext)
            ag_v_sub(q->Pw, nd->Pw, q->Pw, dim);
        return d;
    }
    /* d = (Wi Hs - Ws Hi) / (Ws Ws), the quotient rule's numerator over a
     * positive denominator. */
    int homogeneous = srf->ratu == -1 || srf->ratv == -1;
    AG_SPLINE* Hs = row_spline(boundary, edge, along_u, dim, homogeneous ? 0 : 1);
    AG_SPLINE* Hi = row_spline(boundary, inner, along_u, dim, homogeneous ? 0 : 1);
    AG_SPLINE* Ws = row_spline(boundary, edge, along_u, dim, 2);
    AG_SPLINE* Wi = row_spline(boundary, inner, along_u, dim, 2);
    AG_SPLINE *a = NULL, *b = NULL, *P = NULL, *C = NULL, *d = NULL;
    if (Hs && Hi && Ws && Wi && (a = ag_bs_scalar_mul(Wi, Hs)) && (b = ag_bs_scalar_mul(Ws, Hi)) &&
        (P = ag_bs_sub(a, b)) && (C = ag_bs_scalar_mul(Ws, Ws)) && P->spans == C->spans && P->degree == C->degree) {
        /* The numerator's copy is polynomial: made rational (1), its
         * weights become the denominator's; a refused copy or weight
         * leaves no direction rather than the numerator's. */
        d = ag_bs_copy(P, NULL, NULL);
        if (d && ag_bs_make_rational(d) == 1) {
            for (AG_CNODE *q = d->node0, *c = C->node0; q && c; q = q->next, c = c->next)
                q->Pw[dim] = c->Pw[0];
            d->rat = -1;
            (void)ag_bs_to_nonhomogeneous(d); /* answers d itself */
        } else {
            ag_free(&d);
        }
    }
    ag_free(&Hs);
    ag_free(&Hi);
    ag_free(&Ws);
    ag_free(&Wi);
    ag_free(&a);
    ag_free(&b);
    ag_free(&P);
    ag_free(&C);
    return d;
}

/* One degree and knot vector for the boundary and the offset curve, both
 * keeping their parametrisation (no end weights normalised), so that the
 * strip's edge runs with the surface's. */
static int same_structure(AG_SPLINE* a, AG_SPLINE* b)
{
    if (a->degree < b->degree && ag_bs_raise_degree_to(a, b->degree) != 0)
        return -1;
    if (b->degree < a->degree && ag_bs_raise_degree_to(b, a->degree) != 0)
        return -1;
    if (ag_bs_merge_knots(a, b, 1e-10) != 0 || ag_bs_match_mult(a, b, 1e-10) != 0)
        return -1;
    if (a->rat && !b->rat && ag_bs_make_rational(b) < 0)
        return -1;
    if (b->rat && !a->rat && ag_bs_make_rational(a) < 0)
        return -1;
    return 0;
}

AG_SURFACE* ag_srf_ruled_strip(AG_SURFACE* srf, int side, double len)
{
    double u[2], v[2];
    if (!srf || srf->dim != 3 || side < 0 || side > 3 || ag_srf_domain(srf, u, v) != 0)
        return NULL;
    AG_SPLINE* boundary = side == 0   ? ag_srf_iso_bs_v(v[0], srf, NULL)
                          : side == 1 ? ag_srf_iso_bs_u(u[1], srf, NULL)
                          : side == 2 ? ag_srf_iso_bs_v(v[1], srf, NULL)
                                      : ag_srf_iso_bs_u(u[0], srf, NULL);
    AG_SPLINE* d = boundary ? cross_direction(srf, side, boundary) : NULL;
    AG_SURFACE* strip = NULL;
    if (d) {
        double a = *d->node0->t, b = *d->noden->t, m = 0.0, D[3];
        for (int i = 0; i <= 10 && m >= 0.0; ++i)
            m = ag_eval_pt(a + (b - a) * i / 10, d, D) < 0 ? -1.0 : m + ag_v_len(D, 3) / 11;
        /* A direction that cannot be evaluated gives no step, so no strip. */
        AG_SPLINE* step = m > 0 ? ag_bs_scale_copy(d, len / m) : NULL;
        AG_SPLINE* offset = step ? (d->rat ? ag_bs_add(boundary, step) : ag_bs_copy(boundary, NULL, NULL)) : NULL;
        if (offset && !d->rat)
            for (AG_CNODE *q = offset->node0, *s = step->node0; q && s; q = q->next, s = s->next)
                ag_v_add(q->Pw, s->Pw, q->Pw, 3);
        if (offset && offset->rat == -1)
            (void)ag_bs_to_nonhomogeneous(offset); /* answers offset itself */
        if (offset &&
            (offset->spans != boundary->spans || offset->degree != boundary->degree || offset->rat != boundary->rat) &&
            same_structure(boundary, offset) != 0)
            ag_free(&offset);
        if (offset) {
            ag_box_invalidate(offset);
            if (side == 1)
                strip = ag_srf_ruled(boundary, offset, u[1], u[1] + len, 0);
            else if (side == 2)
                strip = ag_srf_ruled(boundary, offset, v[1], v[1] + len, 1);
            else if (side == 3)
                strip = ag_srf_ruled(offset, boundary, u[0] - len, u[0], 0);
            else
                strip = ag_srf_ruled(offset, boundary, v[0] - len, v[0], 1);
        }
        ag_free(&step);
        ag_free(&offset);
    }
    ag_free(&d);
    ag_free(&boundary);
    return strip;
}

/* ---- Strips continuing the polynomial pieces ------------------------------------------------------ */

/* Turns the copy so that the side is its high u end (undo: reverse). */
static void orient(AG_SURFACE* s, int side, int undo)
{
    if (side == 0) {
        if (!undo) {
            ag_srf_swap_uv(s);
            ag_srf_reverse_u(s);
        } else {
            ag_srf_reverse_u(s);
            ag_srf_swap_uv(s);
        }
    } else if (side == 2) {
        ag_srf_swap_uv(s);
    } else if (side == 3) {
        ag_srf_reverse_u(s);
    }
}

/* The mean length of the control polygons of the u rows. */
static double row_polygon_length(AG_SURFACE* s)
{
    double sum = 0.0;
    int rows = 0;
    for (AG_SNODE* row = s->node0; row; row = row->vnext, ++rows)
        for (AG_SNODE* nd = row; nd->unext; nd = nd->unext)
            sum += ag_v_dist(nd->Pw, nd->unext->Pw, s->dim);
    return rows ? sum / (s->mv + s->nv) : 0.0;
}

/* Truncates each u row's polynomial to degree cont (positions and the
 * first cont derivatives at the low end kept), then raises it back to mu
 * (keep) or returns a surface of degree cont in u. The rows are in
 * homogeneous form. */
static AG_SURFACE* reduce_rows(AG_SURFACE* s, int cont, int keep)
{
    int mu = s->mu, c = ag_srf_cv_size(s);
    double* P[AG_POOL_MAX_DEGREE + 1];
    for (AG_SNODE* row = s->node0; row; row = row->vnext) {
        AG_SNODE* nd = row;
        for (int i = 0; i <= mu; ++i, nd = nd->unext)
            P[i] = nd->Pw;
        /* From degree n to n - 1 keeping the start: Q_i = (n P_i - i Q_(i-1))
         * / (n - i). */
        for (int n = mu; n > cont; --n)
            for (int i = 1; i < n; ++i) {
                double f = (double)i / (n - i);
                for (int m = 0; m < c; ++m)
                    P[i][m] = (1 + f) * P[i][m] - f * P[i - 1][m];
            }
        if (keep)
            for (int k = cont; k < mu; ++k) {
                ag_v_copy(P[k], P[k + 1], c);
                for (int j = k; j >= 1; --j) {
                    double f = (double)j / (k + 1);
                    for (int m = 0; m < c; ++m)
                        P[j][m] = f * P[j - 1][m] + (1 - f) * P[j][m];
                }
            }
    }
    if (keep)
        return s;
    AG_SURFACE* r = ag_srf_alloc(s->dim, 0, cont, s->mv, 1, s->nv, s->ratu, s->ratv, 0, s->formv);
    if (!r)
        return NULL;
    double u[2], v[2];
    /* s is the strip in use and r has its grid: neither can fail. */
    (void)ag_srf_domain(s, u, v);
    if (ag_srf_uniform_knots_u(r) < 0 || ag_srf_copy_knots_v(s, r) < 0) {
        ag_free(&r);
        return NULL;
    }
    (void)ag_srf_reparam_u(r, u[0], u[1]);
    for (AG_SNODE *row = s->node0, *out = r->node0; row && out; row = row->vnext, out = out->vnext) {
        AG_SNODE *nd = row, *o = out;
        for (int i = 0; i <= cont; ++i, nd = nd->unext, o = o->unext)
            ag_v_copy(nd->Pw, o->Pw, c);
    }
    return r;
}

/* Fits the strip's high u end so that its rows' mean polygon length is len. */
static void fit_extent(AG_SURFACE* s, double len)
{
    double u[2], v[2];
    (void)ag_srf_domain(s, u, v); /* the strip in use */
    double lo = u[0], L_lo = 0.0, hi = 0.0, L_hi = 0.0, e = u[1];
    int upper = 0;
    for (int round = 1; round <= 10; ++round) {
        double L = row_polygon_length(s);
        if (L <= 0)
            return;
        double miss = fabs(1 - fabs(len / L));
        if (miss < 1e-10 || (round >= 4 && miss < 0.001))
            return;
        if (L < len) {
            lo = e;
            L_lo = L;
        } else {
            hi = e;
            L_hi = L;
            upper = 1;
        }
        if (upper && fabs(L_hi - L_lo) < 1e-10 * len)
            return;
        double next = upper ? lo + (len - L_lo) * (hi - lo) / (L_hi - L_lo) : u[0] + (e - u[0]) * len / L;
        if (!ag_srf_reclamp_u1(s, next))
            return;
        e = next;
    }
}

AG_SURFACE* ag_srf_ext_strip(AG_SURFACE* srf, int side, int cont, double len)
{
    if (cont == 0 || !srf || side < 0 || side > 3)
        return NULL;
    int keep = cont < 0;
    cont = abs(cont);
    if (side == 1)
        srf->node = ag_srf_node_at(srf, srf->nu - 1, 0);
    else if (side == 2)
        srf->node = ag_srf_node_at(srf, 0, srf->nv - 1);
    else
        srf->node = srf->node0;
    AG_SURFACE* s = side == 1 || side == 3 ? ag_srf_copy_block(1, srf->nv, srf) : ag_srf_copy_block(srf->nu, 1, srf);
    srf->node = srf->node0;
    if (!s)
        return NULL;
    orient(s, side, 0);
    double u[2], v[2];
    (void)ag_srf_domain(s, u, v); /* a copy just made, with its grid */
    double g = u[0], h = u[1];
    ag_srf_reclamp_u1(s, 2 * h - g);
    ag_srf_reclamp_u0(s, h);
    if (cont < s->mu && s->mu <= AG_POOL_MAX_DEGREE) {
        int was_cartesian = (s->ratu || s->ratv) && s->ratu != -1 && s->ratv != -1;
        if (was_cartesian)
            (void)ag_srf_to_homogeneous(s); /* fails only without a surface */
        AG_SURFACE* r = reduce_rows(s, cont, keep);
        if (r != s) {
            ag_free(&s);
            s = r;
        }
        if (s && was_cartesian)
            (void)ag_srf_to_nonhomogeneous(s); /* answers s itself */
    }
    if (!s)
        return NULL;
    if (len > 0)
        fit_extent(s, len);
    orient(s, side, 1);
    /* Beyond a low side the strip ends where the surface begins. */
    /* Both surfaces are in use, with their grids, so the domains and
     * reparametrisations cannot fail; the flag setters always answer 0. */
    double su[2], sv[2], ou[2], ov[2];
    (void)ag_srf_domain(s, su, sv);
    (void)ag_srf_domain(srf, ou, ov);
    if (side == 3)
        (void)ag_srf_reparam_u(s, ou[0] - (su[1] - su[0]), ou[0]);
    if (side == 0)
        (void)ag_srf_reparam_v(s, ov[0] - (sv[1] - sv[0]), ov[0]);
    ag_srf_box_invalidate(s);
    (void)ag_srf_set_poles(s);
    (void)ag_srf_set_forms(s);
    return s;
}

/* ---- Joining a strip -------------------------------------------------------------------------------- */

static int raise_to(AG_SURFACE** ps, int mu, int mv)
{
    while (*ps && (*ps)->mu < mu) {
        AG_SURFACE* r = ag_srf_elevate_u(*ps);
        if (!r)
            return -1;
        ag_free(ps);
        *ps = r;
    }
    while (*ps && (*ps)->mv < mv) {
        AG_SURFACE* r = ag_srf_elevate_v(*ps);
        if (!r)
            return -1;
        ag_free(ps);
        *ps = r;
    }
    return 0;
}

int ag_srf_join_strip(AG_SURFACE** psrf, int side, AG_SURFACE* strip)
{
    if (!strip)
        return 1;
    if (!psrf || !*psrf || side < 0 || side > 3) {
        ag_free(&strip);
        return 1;
    }
    strip->ratu = (*psrf)->ratu;
    strip->ratv = (*psrf)->ratv;
    if (raise_to(&strip, (*psrf)->mu, (*psrf)->mv) < 0 || raise_to(psrf, strip->mu, strip->mv) < 0) {
        ag_free(&strip);
        return 1;
    }
    int r;
    if (side == 0 || side == 3) {
        r = side == 0 ? ag_srf_join_v(strip, psrf) : ag_srf_join_u(strip, psrf);
        if (r == 0)
            *psrf = strip;
    } else {
        r = side == 1 ? ag_srf_join_u(*psrf, &strip) : ag_srf_join_v(*psrf, &strip);
    }
    if (r != 0) {
        ag_free(&strip);
        return 1;
    }
    ag_srf_box_invalidate(*psrf);
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(*psrf);
    (void)ag_srf_set_forms(*psrf);
    return 0;
}

int ag_srf_extend_ruled(AG_SURFACE** psrf, int side, double len)
{
    AG_SURFACE* strip = psrf ? ag_srf_ruled_strip(*psrf, side, len) : NULL;
    return strip ? ag_srf_join_strip(psrf, side, strip) : 1;
}

int ag_srf_extend_natural(AG_SURFACE** psrf, int side, int cont, double len)
{
    AG_SURFACE* strip = psrf ? ag_srf_ext_strip(*psrf, side, cont, len) : NULL;
    return strip ? ag_srf_join_strip(psrf, side, strip) : 1;
}
