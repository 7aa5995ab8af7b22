/* Tests of a surface's ends and edges: spans, end multiplicities, clamped,
 * periodic and closed directions, collapsed edges, and the pole, form and
 * plane marks computed from them. */
#include "geometry/surfaces/ag_srf_internal.h"

int ag_srf_domain(const AG_SURFACE* srf, double* u, double* v)
{
    if (!srf || !srf->node0 || !srf->noden)
        return -1;
    if (u) {
        u[0] = *srf->node0->u;
        u[1] = *srf->noden->u;
    }
    if (v) {
        v[0] = *srf->node0->v;
        v[1] = *srf->noden->v;
    }
    return 0;
}

/* Equal knots share one stored double, so comparing knot pointers tells a real span from an empty
   one. With knots a, b, b, c over nu = 3 steps, the result is 2. */
int ag_srf_n_spans_u(const AG_SURFACE* srf)
{
    if (srf->nu < 2)
        return srf->nu;
    int n = 0;
    AG_SNODE* nd = srf->node0;
    for (int i = 0; i < srf->nu && nd && nd->unext; ++i, nd = nd->unext)
        n += nd->u != nd->unext->u;
    return n;
}

int ag_srf_n_spans_v(const AG_SURFACE* srf)
{
    if (srf->nv < 2)
        return srf->nv;
    int n = 0;
    AG_SNODE* nd = srf->node0;
    for (int i = 0; i < srf->nv && nd && nd->vnext; ++i, nd = nd->vnext)
        n += nd->v != nd->vnext->v;
    return n;
}

/* Edges 0 and 2 are the v start and v end, 3 and 1 the u start and u end. The walk starts at the
   domain corner and goes outward, counting nodes that point to the same knot, so repeats on the
   inner side are not counted. node0 and noden must be set. */
int ag_srf_end_mult(const AG_SURFACE* srf, int edge)
{
    if (!srf || edge < 0 || edge > 3)
        return 0;
    AG_SNODE* nd = edge == 0 || edge == 3 ? srf->node0 : srf->noden;
    int along_u = edge == 1 || edge == 3;
    double* knot = along_u ? nd->u : nd->v;
    int n = 0;
    while (nd && (along_u ? nd->u : nd->v) == knot) {
        ++n;
        nd = edge == 0 ? nd->vprev : edge == 1 ? nd->unext : edge == 2 ? nd->vnext : nd->uprev;
    }
    return n;
}

int ag_srf_clamped_u(const AG_SURFACE* srf)
{
    /* A span of degree p uses 2p knots, p of them at or before its start, so p equal knots clamp
       an end. Degree 1 passes without a walk because the corner node alone counts as one. */
    return srf->mu == 1 || (ag_srf_end_mult(srf, 3) >= srf->mu && ag_srf_end_mult(srf, 1) >= srf->mu);
}

int ag_srf_clamped_v(const AG_SURFACE* srf)
{
    return srf->mv == 1 || (ag_srf_end_mult(srf, 0) >= srf->mv && ag_srf_end_mult(srf, 2) >= srf->mv);
}

int ag_srf_is_periodic_u(const AG_SURFACE* srf)
{
    return srf->formu == 2 && ag_srf_end_mult(srf, 3) == 1 && ag_srf_end_mult(srf, 1) == 1;
}

int ag_srf_is_periodic_v(const AG_SURFACE* srf)
{
    return srf->formv == 2 && ag_srf_end_mult(srf, 0) == 1 && ag_srf_end_mult(srf, 2) == 1;
}

/* Compares the first and last control-point column (along_u) or row. */
static int closed_test(const AG_SURFACE* srf, double tol2, int along_u)
{
    /* Returns -1 for a direction that is not clamped, 0 when the points differ, 1 when closed, and
       -2 when the points agree but the weights do not. */
    if (!srf || !srf->node0 || !(along_u ? ag_srf_clamped_u(srf) : ag_srf_clamped_v(srf)))
        return -1;
    AG_SNODE* first = srf->node0;
    /* A direction has nu + mu control points: degree 3 with 2 spans gives 5, so the last is 4
       steps from the first. */
    AG_SNODE* last =
        along_u ? ag_snode_step_u(first, srf->nu + srf->mu - 1) : ag_snode_step_v(first, srf->nv + srf->mv - 1);
    for (AG_SNODE *p = first, *q = last; p && q; p = along_u ? p->vnext : p->unext, q = along_u ? q->vnext : q->unext)
        if (ag_v_dist2(p->Pw, q->Pw, srf->dim) > tol2)
            return 0;
    if ((along_u ? srf->ratv : srf->ratu) == 0)
        return 1;
    /* Weights need only be proportional along the two lines. First weights 1, 2 against last
       weights 3, 6 give 3 * 2 - 1 * 6 = 0 and pass. */
    double a = first->Pw[srf->dim], b = last->Pw[srf->dim];
    for (AG_SNODE *p = first, *q = last; p && q; p = along_u ? p->vnext : p->unext, q = along_u ? q->vnext : q->unext)
        if (fabs(b * p->Pw[srf->dim] - a * q->Pw[srf->dim]) > 2.0 * a * b * tol2)
            return -2;
    return 1;
}

int ag_srf_closed_u_test(const AG_SURFACE* srf, double tol2) { return closed_test(srf, tol2, 1); }
int ag_srf_closed_v_test(const AG_SURFACE* srf, double tol2) { return closed_test(srf, tol2, 0); }

/* Squared tolerance of coincident control points: relative to the control
 * net's extent when a box is known. */
static double coincidence_tol2(AG_SURFACE* srf)
{
    if (srf->box && ag_box_is_set(srf->box)) {
        double d2 = ag_v_dist2(srf->box->min, srf->box->max, srf->dim);
        /* This is a squared tolerance, so the distance allowed is sqrt(eps) times the box
           diagonal. */
        return ag_tol.eps * d2;
    }
    return ag_tol.dist2;
}

/* Squared distance between two control points in coordinates, worked out
 * one coordinate at a time so that no dimension needs a buffer; -1 when a
 * homogeneous weight is too small to divide by. */
static double cv_dist2(const AG_SURFACE* srf, const double* A, const double* B)
{
    int dim = srf->dim, homogeneous = srf->ratu == -1 || srf->ratv == -1;
    double a = 1.0, b = 1.0;
    if (homogeneous) {
        /* A squared distance is never negative, so -1 cannot be mistaken for one;
           ag_srf_edge_singular takes it as not coincident. */
        if (fabs(A[dim]) <= ag_tol.eps || fabs(B[dim]) <= ag_tol.eps)
            return -1.0;
        a = 1.0 / A[dim];
        b = 1.0 / B[dim];
    }
    double d2 = 0.0;
    for (int i = 0; i < dim; ++i) {
        double d = (homogeneous ? a * A[i] : A[i]) - (homogeneous ? b * B[i] : B[i]);
        d2 += d * d;
    }
    return d2;
}

int ag_srf_edge_singular(AG_SURFACE* srf, int edge)
{
    if (!srf || !srf->node0 || edge < 0 || edge > 3)
        return 0;
    /* Once a pole is marked in either direction, the marks answer for all four edges and the
       points are not looked at. */
    if (srf->poleu || srf->polev)
        return ag_srf_pole_declared(srf, edge);
    if (ag_srf_end_mult(srf, edge) < (edge == 0 || edge == 2 ? srf->mv : srf->mu))
        return 0;
    int along_u = edge == 0 || edge == 2;
    AG_SNODE* first = ag_srf_edge_first(srf, edge);
    double tol2 = coincidence_tol2(srf);
    /* Each point is measured against the first, not its neighbour, so small steps cannot add up to
       a long edge that still passes. */
    for (AG_SNODE* nd = along_u ? first->unext : first->vnext; nd; nd = along_u ? nd->unext : nd->vnext) {
        double d2 = cv_dist2(srf, first->Pw, nd->Pw);
        if (d2 < 0.0 || d2 > tol2)
            return 0;
    }
    return 1;
}

int ag_srf_set_poles(AG_SURFACE* srf)
{
    /* The old marks must go first, or ag_srf_edge_singular would just return them. For the same
       reason all four answers are gathered before either field is set. */
    srf->poleu = srf->polev = 0;
    int e0 = ag_srf_edge_singular(srf, 0), e1 = ag_srf_edge_singular(srf, 1);
    int e2 = ag_srf_edge_singular(srf, 2), e3 = ag_srf_edge_singular(srf, 3);
    /* 1 marks the start and 2 the end, so a surface collapsed at both v ends gets polev = 3. */
    srf->polev = e0 + 2 * e2;
    srf->poleu = e3 + 2 * e1;
    return 0;
}

int ag_srf_set_forms(AG_SURFACE* srf)
{
    /* A singular direction's edges coincide trivially; they do not close. */
    srf->formu = ag_srf_closed_u_test(srf, ag_tol.dist2) == 1 ? 1 : srf->formu == 2 ? 2 : 0;
    /* A periodic mark of 2 survives a failed test, since unclamped ends make the test return -1; a
       stale 1 is cleared. */
    srf->formv = ag_srf_closed_v_test(srf, ag_tol.dist2) == 1 ? 1 : srf->formv == 2 ? 2 : 0;
    return 0;
}

/* Returns 0 if a type is already set or the corners are not planar, 1 if the surface is no
   candidate, otherwise the new type. */
int ag_srf_set_plane_type(AG_SURFACE* srf)
{
    if (srf->stype != 0)
        return 0;
    if (srf->mu != 1 || srf->mv != 1 || srf->nu != 1 || srf->nv != 1 || srf->ratu || srf->ratv || srf->formu ||
        srf->formv || srf->dim != 3)
        return 1;
    const double* P00 = srf->node0->Pw;
    const double* P10 = srf->node0->unext->Pw;
    const double* P01 = srf->node0->vnext->Pw;
    const double* P11 = srf->noden->Pw;
    double a[3], b[3], c[3], n[3];
    ag_v_sub(P10, P00, a, 3);
    ag_v_sub(P01, P00, b, 3);
    ag_v_sub(P11, P00, c, 3);
    ag_v_cross(a, b, n);
    double len = ag_v_len(n, 3);
    /* Dividing the dot product by len would give the fourth corner's distance from the plane of
       the other three; multiplying the tolerance avoids the division. Zero area fails first. */
    if (!(len > 0.0) || fabs(ag_v_dot(n, c, 3)) > ag_tol.dist * len)
        return 0;
    double d[3];
    ag_v_add(a, b, d, 3);
    /* A parallelogram has c = a + b. With a = (1,0,0) and b = (0,1,0), c = (1,1,0) gives a plane
       and c = (2,2,0) a planar quad. */
    srf->stype = ag_v_dist(d, c, 3) <= ag_tol.dist ? AG_SRF_PLANE : AG_SRF_PLNQUAD;
    return srf->stype;
}

int ag_srf_domain_m(void* ob, double* out)
{
    AG_SURFACE* srf = ob;
    /* Zeroed first, so a failed call still leaves defined values; out itself must not be null. */
    out[0] = out[1] = out[2] = out[3] = 0.0;
    if (!srf || !srf->node0 || !srf->noden || !srf->node0->u || !srf->node0->v || !srf->noden->u || !srf->noden->v)
        return -1;
    /* The order of every two-parameter domain: u0, v0, u1, v1. */
    out[0] = *srf->node0->u;
    out[1] = *srf->node0->v;
    out[2] = *srf->noden->u;
    out[3] = *srf->noden->v;
    return 0;
}

/* One parameter against [a, b] with tolerance g: 0 outside, 1 inside, 2 on
 * an end, 3 just outside. */
static int classify(double t, double a, double b)
{
    double g = 1e-10 * (b - a);
    if (t < a - g || t > b + g)
        return 0;
    /* Must precede the boundary test, which a value just outside would also pass. On [0, 2], g is
       2e-10: -1e-10 gives 3, 1e-10 gives 2. */
    if (t < a || t > b)
        return 3;
    if (t <= a + g || t >= b - g)
        return 2;
    return 1;
}

/* Outside in either direction is outside; then just outside, then on the
 * boundary, as the weaker of the two answers. */
int ag_srf_param_class(void* ob, double u, double v)
{
    double d[4];
    if (ag_srf_domain_m(ob, d) != 0)
        return -1;
    /* Parameters are not wrapped on closed directions here, unlike in ag_srf_eval_m. */
    int cu = classify(u, d[0], d[2]), cv = classify(v, d[1], d[3]);
    if (cu == 0 || cv == 0)
        return 0;
    if (cu == 3 || cv == 3)
        return 3;
    return cu == 2 || cv == 2 ? 2 : 1;
}

int ag_srf_n_spans_m(void* ob, int* nu, int* nv)
{
    AG_SURFACE* srf = ob;
    if (!srf || !srf->node0)
        return -1;
    if (nu)
        *nu = ag_srf_n_spans_u(srf);
    if (nv)
        *nv = ag_srf_n_spans_v(srf);
    return 0;
}

/* The distinct knots of the domain in one direction. */
static int breaks(const AG_SURFACE* srf, int along_u, double* out)
{
    int n = 0;
    AG_SNODE* end = srf->noden;
    for (AG_SNODE* nd = srf->node0;; nd = along_u ? nd->unext : nd->vnext) {
        double* k = along_u ? nd->u : nd->v;
        /* The first knot is taken without looking back past the domain start. Knots a, b, b, c
           give a, b, c. */
        if (n == 0 || k != (along_u ? nd->uprev->u : nd->vprev->v))
            out[n++] = *k;
        /* Tested after the store so that the end knot is included. */
        if (k == (along_u ? end->u : end->v))
            break;
    }
    return n;
}

/* The count is not returned; each array needs room for one more than the span count from
   ag_srf_n_spans_m. */
int ag_srf_breaks_m(void* ob, double* u, double* v)
{
    AG_SURFACE* srf = ob;
    if (!srf || !srf->node0)
        return -1;
    if (u)
        breaks(srf, 1, u);
    if (v)
        breaks(srf, 0, v);
    return 0;
}
