/* Intersection branches at a pole of one surface through a regular point
 * of the other: the pole's leaving directions form a cone; the branches
 * are the directions of that cone tangent to the other surface, each with
 * its start direction in both parameter planes from second-order data. */
#include <math.h>
#include <string.h>

#include "geometry/ag_spline_arith.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/ag_xss_poles.h"
#include "geometry/surface_surface/ag_ssx_frames.h"

/* Edges 0 and 2 are the low and high v ends and run along u; edges 1 and 3 are the high and low u
   ends and run along v. */
static int even_edge(int edge) { return edge == 0 || edge == 2; }

/* The first node of the edge's row (even edges) or column (odd), and the
 * neighbouring row or column inside the surface. */
static AG_SNODE* edge_row(AG_SURFACE* srf, int edge, AG_SNODE** inner)
{
    /* Starts at the low corner and walks to the far column for edge 1 or the far row for edge 2.
       The inner result is null when the net has no second row or column. */
    AG_SNODE* d = srf->node0;
    if (edge == 1)
        while (d->unext)
            d = d->unext;
    if (edge == 2)
        while (d->vnext)
            d = d->vnext;
    *inner = edge == 0 ? d->vnext : edge == 1 ? d->uprev : edge == 2 ? d->vprev : d->unext;
    return d;
}

/* The control point in homogeneous form (dim coordinates) and its weight. */
static double hom_point(const AG_SURFACE* srf, int rat, const double* Pw, double* out)
{
    /* With rat 1 the net holds plain coordinates beside the weight, so they are multiplied here:
       (2, 4, 0) with weight 0.5 becomes (1, 2, 0). Other non-zero values mean they are already
       multiplied. */
    double w = rat ? Pw[srf->dim] : 1.0;
    for (int x = 0; x < srf->dim; ++x)
        out[x] = rat == 1 ? Pw[x] * w : Pw[x];
    return w;
}

/* Gives, along the collapsed edge, the direction in which the surface leaves the pole, pointing
   inwards on every edge. Only direction counts, not length. The caller releases the result; null
   means bad arguments, no inner row, or a failed allocation or spline operation. */
AG_SPLINE* ag_srf_pole_dir_bs(AG_SURFACE* srf, int edge)
{
    if (!srf || edge < 0 || edge > 3 || srf->dim > 4)
        return NULL;
    int rat = srf->ratu ? srf->ratu : srf->ratv, along_u = even_edge(edge), dim = srf->dim;
    AG_SNODE* e;
    AG_SNODE* d = edge_row(srf, edge, &e);
    if (!e)
        return NULL;
    /* Equal weights on the edge and its neighbour make the weight's derivative across the edge
       vanish, so the plain difference of control points is enough. The comparison is exact. */
    int same_w = 1;
    if (rat)
        for (AG_SNODE *a = d, *b = e; a && b; a = along_u ? a->unext : a->vnext, b = along_u ? b->unext : b->vnext)
            if (a->Pw[dim] != b->Pw[dim])
                same_w = 0;
    /* The knots of the edge's direction, from an iso-line along it. */
    AG_SPLINE* iso = ag_srf_iso_bs(along_u ? 1 : 0, along_u ? *srf->node0->v : *srf->node0->u, srf, NULL);
    if (!iso)
        return NULL;
    AG_SPLINE* R = ag_bs_alloc_like(iso, dim, NULL, NULL, 0, 0, 0, 0.0);
    AG_SPLINE *Q = NULL, *S = NULL, *W = NULL;
    if (!same_w) {
        Q = ag_bs_alloc_like(iso, dim, NULL, NULL, 0, 0, 0, 0.0);
        S = ag_bs_alloc_like(iso, 1, NULL, NULL, 0, 0, 0, 0.0);
        W = ag_bs_alloc_like(iso, 1, NULL, NULL, 0, 0, 0, 0.0);
    }
    ag_bs_release(&iso);
    if (!R || (!same_w && (!Q || !S || !W))) {
        ag_bs_release(&R);
        ag_bs_release(&Q);
        ag_bs_release(&S);
        ag_bs_release(&W);
        return NULL;
    }
    /* Q, S and W exist only when the weights differ, so their cursors stay null and unused
       otherwise. */
    AG_CNODE *r = R->node0, *q = Q ? Q->node0 : NULL, *s = S ? S->node0 : NULL, *w = W ? W->node0 : NULL;
    for (AG_SNODE *a = d, *b = e; a && b && r; a = along_u ? a->unext : a->vnext, b = along_u ? b->unext : b->vnext) {
        double Pd[4], Pe[4];
        double wd = hom_point(srf, rat, a->Pw, Pd), we = hom_point(srf, rat, b->Pw, Pe);
        ag_v_sub(Pe, Pd, r->Pw, dim);
        if (!same_w) {
            ag_v_copy(Pd, q->Pw, dim);
            w->Pw[0] = we - wd;
            s->Pw[0] = wd;
            q = q->next, s = s->next, w = w->next;
        }
        r = r->next;
    }
    /* The control points were written directly into the nodes, so a box kept with the spline would
       not fit them. */
    ag_bs_box_invalidate(R);
    if (same_w)
        return R;
    /* The quotient rule's numerator: weight times difference, minus weight difference times point.
       For edge point 2 with weight 1 and inner homogeneous 6 with weight 2, it is 1 * 4 - 1 * 2 =
       2, the true step 3 - 2 scaled by both weights. */
    AG_SPLINE* SR = ag_bs_scalar_mul(S, R);
    AG_SPLINE* WQ = ag_bs_scalar_mul(W, Q);
    AG_SPLINE* out = SR && WQ ? ag_bs_sub(SR, WQ) : NULL;
    ag_bs_release(&R);
    ag_bs_release(&Q);
    ag_bs_release(&S);
    ag_bs_release(&W);
    ag_bs_release(&SR);
    ag_bs_release(&WQ);
    return out;
}

/* -2 / +2 at the surface's first / last knot, -1 / +1 at the span's low /
 * high knot, else 0. */
static int knot_code(double x, const double* lo, const double* hi, const double* first, const double* last)
{
    /* Values decide whether x is on a knot, but addresses decide whether that knot is the
       surface's end. So lo and first must point into the same surface's knots. */
    if (x == *lo)
        return lo == first ? -2 : -1;
    if (x == *hi)
        return hi == last ? 2 : 1;
    return 0;
}

/* A zero vector stays (0, 0) instead of dividing by zero. */
static void unit2(double a, double b, double* out)
{
    double L = sqrt(a * a + b * b);
    out[0] = L > 0.0 ? a / L : 0.0;
    out[1] = L > 0.0 ? b / L : 0.0;
}

/* One branch of the root t on edge `edge` of A: 0, or -1 when A's
 * derivatives there cannot be evaluated. */
static int fill_branch(AG_XSS_BRANCH* br, AG_SURFACE* A, int edge, const AG_ZERO* z, const double* uvA, const double* N,
                       const double* Nu, const double* Nv, double n2, const AG_FRAME_VIEW* fb)
{
    /* A root that belongs to its low side (pos < 0) is evaluated in the span after it, and one of
       the high side in the span before it. */
    int even = even_edge(edge), side = z->pos < 0 ? -1 : z->pos > 0 ? 1 : 0;
    /* The span at the root on the side the root belongs to, inside from the
     * collapsed edge. */
    double s_run = side == -1 ? 1.0 : side == 1 ? -1.0 : 0.0, s_fix = edge == 0 || edge == 3 ? 1.0 : -1.0;
    /* The root lies on the surface's collapsed edge: inside its domain, so its span is found. */
    (void)ag_srf_find_span_side(uvA[0], uvA[1], even ? s_run : s_fix, even ? s_fix : s_run, A);
    AG_SNODE_DERIV2 rec;
    AG_SNODE* grid = ag_snode_deriv2_init(&rec);
    if (ag_srf_eval_part(uvA[0], uvA[1], 2, 2, A, grid) < 0)
        return -1;
    AG_FRAME_VIEW fa = ag_frame_view(grid);
    double t[3], q[3], x[3], y[3];
    /* At a pole the derivative along the edge vanishes, so the one across it gives the leaving
       direction. If that is zero too, the branch is marked degen and its directions keep the zeros
       of a new record. */
    ag_v_copy(even ? fa.Sv : fa.Su, t, 3);
    double t0 = sqrt(ag_v_dot(t, t, 3));
    if (t0 == 0.0) {
        br->degen = 1;
    } else {
        ag_v_scale(1.0 / t0, t, t, 3);
        /* For unit t, (t x a) x t is the part of a perpendicular to t. So a2 is twice the normal
           component of that part of Suv, and a3 the same for the second derivative across the
           edge, not doubled. */
        ag_v_cross(t, fa.Suv, q);
        ag_v_cross(q, t, x);
        double a2 = ag_v_dot(x, N, 3) * 2.0;
        ag_v_cross(t, even ? fa.Svv : fa.Suu, x);
        ag_v_cross(x, t, y);
        double a3 = ag_v_dot(y, N, 3);
        /* q was found non-zero. */
        if (ag_v_dot(q, q, 3) > 0.0)
            (void)ag_v_unit(q, 3);
        if (edge == 0 || edge == 1)
            ag_v_scale(-1.0, q, q, 3);
        double E = ag_v_dot(fb->Su, fb->Su, 3), F = ag_v_dot(fb->Su, fb->Sv, 3), G = ag_v_dot(fb->Sv, fb->Sv, 3);
        double tu = ag_v_dot(t, fb->Su, 3), tv = ag_v_dot(t, fb->Sv, 3);
        /* The components of t in B's parameters, larger by the factor n2. That factor is divided
           out in k and disappears in unit2 for the direction. */
        double du = tu * G - tv * F, dv = tv * E - tu * F;
        double Nt[3];
        for (int i = 0; i < 3; ++i)
            Nt[i] = du * Nu[i] + dv * Nv[i];
        /* B's normal curvature along t. The path on A must bend by the same amount: a2 * P + a3 =
           k * t0 * t0. With t0 = 2, k = 0.5, a3 = 1 and a2 = 0.5, P is (2 - 1) / 0.5 = 2, and edge
           0 starts along (2, 1) normalised. When a2 is 0, P is 0 and the path goes straight
           across. */
        double k = ag_v_dot(Nt, t, 3) / n2;
        double P = a2 != 0.0 ? (k * t0 * t0 - a3) / a2 : 0.0;
        /* On the high edges the derivative points out of the domain, so it is turned inwards. This
           must follow the curvature step, which used t and (du, dv) together. */
        if (edge == 1 || edge == 2) {
            du = -du, dv = -dv;
            ag_v_scale(-1.0, t, t, 3);
        }
        ag_v_copy(t, br->dir, 3);
        ag_v_copy(q, br->sideA, 3);
        unit2(du, dv, br->duvB);
        if (edge == 0)
            unit2(P, 1.0, br->duvA);
        else if (edge == 1)
            unit2(-1.0, -P, br->duvA);
        else if (edge == 2)
            unit2(-P, -1.0, br->duvA);
        else
            unit2(1.0, P, br->duvA);
    }
    ag_v_copy(N, br->nrmB, 3);
    /* The sign change of the tangency function around the root: from negative to positive gives -1
       on edges 0 and 1, and 1 on edges 2 and 3. Without a full change of sign the result is 0. */
    int orient = z->before < 0 && z->after > 0 ? -1 : z->before >= 1 && z->after < 0 ? 1 : 0;
    br->orient = edge >= 2 ? -orient : orient;
    br->kind = 1;
    ag_v_copy(uvA, br->uvA, 2);
    br->tag = z->kind;
    br->sgnA0 = z->after;
    br->sgnA1 = z->before;
    br->spare = br->sgnB0 = br->sgnB1 = 99;
    if (even) {
        /* The same codes as knot_code: the collapsed edge is an end of the surface, hence -2 or 2,
           while the running parameter takes the side of the root. */
        br->kuA = side;
        br->kvA = edge == 0 ? -2 : 2;
    } else {
        br->kuA = edge == 3 ? -2 : 2;
        br->kvA = side;
    }
    return 0;
}

/* The current span of srfB must already be the one holding (u, v). The caller owns the returned
   list. A null result is a failure only if err was set; it also means that no leaving direction is
   tangent. err is not cleared here, so the caller must do that first. */
AG_XSS_BRANCH* ag_xss_branches_at_pole(AG_SURFACE* srfA, int edge, AG_SURFACE* srfB, double u, double v, int* err)
{
    /* Evaluating branches moves the current span of A, so it is put back before returning. */
    AG_SNODE* saved = srfA->node;
    AG_SNODE* nb = srfB->node;
    if (!nb || !nb->unext || !nb->vnext || *nb->u == *nb->unext->u || *nb->v == *nb->vnext->v ||
        !ag_snode_uv_in_span(u, v, 0.0, nb)) {
        *err = 5;
        return NULL;
    }
    int kuB = knot_code(u, nb->u, nb->unext->u, srfB->node0->u, srfB->noden->u);
    int kvB = knot_code(v, nb->v, nb->vnext->v, srfB->node0->v, srfB->noden->v);
    if (!ag_srf_edge_singular(srfA, edge)) {
        *err = 1;
        return NULL;
    }
    AG_SNODE_DERIV2 rec;
    AG_SNODE* grid = ag_snode_deriv2_init(&rec);
    if (ag_srf_eval_part(u, v, 2, 2, srfB, grid) < 0) {
        *err = 3;
        return NULL;
    }
    AG_FRAME_VIEW fb = ag_frame_view(grid);
    double n[3], N[3], a[3], b[3], Nu[3], Nv[3];
    ag_v_cross(fb.Su, fb.Sv, n);
    double n2 = ag_v_dot(n, n, 3);
    if (n2 == 0.0) {
        *err = 3;
        return NULL;
    }
    ag_v_scale(1.0 / sqrt(n2), n, N, 3);
    /* The tangential parts of -dN/du and -dN/dv. */
    ag_v_cross(fb.Suu, fb.Sv, a);
    /* Together with the cross product before it, this is the derivative of the unnormalised normal
       Su x Sv by u, from the product rule. */
    ag_v_cross(fb.Su, fb.Suv, b);
    ag_v_add(a, b, Nu, 3);
    ag_v_cross(fb.Suv, fb.Sv, a);
    ag_v_cross(fb.Su, fb.Svv, b);
    ag_v_add(a, b, Nv, 3);
    double* grads[2] = {Nu, Nv};
    for (int k = 0; k < 2; ++k) {
        double* g = grads[k];
        for (int x = 0; x < 3; ++x)
            g[x] *= -1.0 / sqrt(n2);
        /* Removes the part along N, which comes only from the changing length of Su x Sv. */
        ag_v_add_scaled(g, -ag_v_dot(g, N, 3), N, g, 3);
    }
    AG_SPLINE* D = ag_srf_pole_dir_bs(srfA, edge);
    /* A leaving direction is tangent to B where its dot product with B's normal is zero, so the
       branches are the zeros of this scalar spline. */
    AG_SPLINE* f = D ? ag_bs_dot_vec(D, N) : NULL;
    int lost = !f;
    AG_ZERO* roots = f ? ag_bs1_zeros_auto(f, &lost) : NULL;
    ag_bs_release(&D);
    ag_bs_release(&f);
    if (lost) {
        *err = 4;
        srfA->node = saved;
        return NULL;
    }
    double fixed = edge == 0   ? *srfA->node0->v
                   : edge == 1 ? *srfA->noden->u
                   : edge == 2 ? *srfA->noden->v
                               : *srfA->node0->u;
    AG_XSS_BRANCH *first = NULL, *last = NULL;
    for (AG_ZERO* z = roots; z; z = z->next) {
        /* A zero stretch has no single direction, so it gives no branch. */
        if (!z->isolated)
            continue;
        AG_XSS_BRANCH* br = ag_xss_branch_new(last, NULL);
        if (!br) {
            ag_xss_branch_list_free(&first);
            *err = 4;
            break;
        }
        /* Linked into the list before it is filled, so a failure in fill_branch frees it with the
           others. Freeing the list also nulls first, and the break still reaches the release of
           the roots and the restoring of the span. */
        if (!first)
            first = br;
        last = br;
        double uvA[2] = {even_edge(edge) ? z->t : fixed, even_edge(edge) ? fixed : z->t};
        if (fill_branch(br, srfA, edge, z, uvA, N, Nu, Nv, n2, &fb) < 0) {
            ag_xss_branch_list_free(&first);
            *err = 4;
            break;
        }
        br->uvB[0] = u;
        br->uvB[1] = v;
        br->kuB = kuB;
        br->kvB = kvB;
    }
    ag_zero_free(&roots);
    srfA->node = saved;
    return first;
}
