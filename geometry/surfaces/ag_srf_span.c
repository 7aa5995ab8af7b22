/* Span lookup on the node grid: walks from the cached `node` (or node0) to
 * the lower-left node of the span that holds (u, v). */
#include "geometry/surfaces/ag_srf_internal.h"

/* The cache is a usable start only when it is a control-point node (the
 * knot-only nodes left of and below node0 have none) with a whole span
 * above and right of it. */
static int usable_start(const AG_SURFACE* srf, const AG_SNODE* nd)
{
    /* Knots are compared by address: nodes that share a knot pointer have no width between them,
       so nd and its right and upper neighbours must point at different knots. The column and row
       of noden are ruled out because no span of the domain starts there. */
    return nd && nd->Pw && nd->unext && nd->vnext && nd->u != srf->noden->u && nd->u != nd->unext->u &&
           nd->v != srf->noden->v && nd->v != nd->vnext->v;
}

/* One direction of the walk; *inside tells whether x lay in the domain. */
static AG_SNODE* walk(AG_SNODE* S, double x, double lo_end, double hi_end, int along_u, int* inside)
{
#define K(nd) (*(along_u ? (nd)->u : (nd)->v))
#define NEXT(nd) (along_u ? (nd)->unext : (nd)->vnext)
#define PREV(nd) (along_u ? (nd)->uprev : (nd)->vprev)
    double lo = K(S), hi = K(NEXT(S));
    if (x > hi) {
        *inside = 0;
        /* P is the upper end of the span being tried, so the node before it is the answer. For
           knots 0, 1, 1, 2 and x = 1.5 from the first node, P stops at 2 and PREV(P) is the second
           1, the copy with a whole span after it. */
        AG_SNODE* P = NEXT(S);
        if (hi < hi_end) {
            do {
                P = NEXT(P);
                if (x <= K(P))
                    *inside = 1;
            } while (!(K(P) >= hi_end || *inside));
        }
        return PREV(P);
    }
    /* Both ends count as inside, so an x exactly on a knot stays in whichever of the two spans the
       walk started from. */
    if (x >= lo) {
        *inside = 1;
        return S;
    }
    *inside = 0;
    /* Going down, the first node at or below x is the last copy of its knot. For an x before the
       domain the walk stops at lo_end with *inside still 0. */
    if (lo > lo_end) {
        do {
            S = PREV(S);
            if (K(S) <= x)
                *inside = 1;
        } while (!(K(S) <= lo_end || *inside));
    }
    return S;
#undef K
#undef NEXT
#undef PREV
}

int ag_srf_find_span(double u, double v, AG_SURFACE* srf)
{
    double umin = *srf->node0->u, vmin = *srf->node0->v;
    double umax = *srf->noden->u, vmax = *srf->noden->v;
    if (!srf->node)
        srf->node = srf->node0;
    AG_SNODE* S = usable_start(srf, srf->node) ? srf->node : srf->node0;
    int in_u, in_v;
    S = walk(S, u, umin, umax, 1, &in_u);
    /* The v walk starts in the column the u walk chose. The cache takes the result even for a
       point outside, which leaves it on a border span. */
    S = walk(S, v, vmin, vmax, 0, &in_v);
    srf->node = S;
    return in_u && in_v;
}

int ag_srf_find_span_side(double u, double v, double su, double sv, AG_SURFACE* srf)
{
    int r = ag_srf_find_span(u, v, srf);
    AG_SNODE* N = srf->node;
    double tol = ag_tol.param;
    double* lo = N->u;
    double* hi = N->unext->u;
    /* Within tol of a knot, the sign of su picks one of the two spans that meet there. Asking for
       the side beyond the domain gives 0 and keeps the border span. */
    if (u < *lo + tol && su < -tol) {
        if (lo == srf->node0->u)
            r = 0;
        else
            while (N->u == lo)
                N = N->uprev;
    } else if (u > *hi - tol && su > tol) {
        if (hi == srf->noden->u) {
            r = 0;
        } else {
            N = N->unext;
            while (N->unext->u == hi)
                N = N->unext;
        }
    }
    lo = N->v;
    hi = N->vnext->v;
    if (v < *lo + tol && sv < -tol) {
        if (lo == srf->node0->v)
            r = 0;
        else
            while (N->v == lo)
                N = N->vprev;
    } else if (v > *hi - tol && sv > tol) {
        if (hi == srf->noden->v) {
            r = 0;
        } else {
            N = N->vnext;
            while (N->vnext->v == hi)
                N = N->vnext;
        }
    }
    srf->node = N;
    return r;
}

AG_SNODE* ag_srf_find_span_wrap(AG_SURFACE* srf, double* u, double* v)
{
    if (!srf || !srf->node0 || !srf->noden || !srf->node0->u || !srf->node0->v || !srf->noden->u || !srf->noden->v)
        return NULL;
    double umin = *srf->node0->u, vmin = *srf->node0->v;
    double umax = *srf->noden->u, vmax = *srf->noden->v;
    if (srf->formu && (*u < umin || *u >= umax))
        *u = ag_wrap(*u, umin, umax);
    if (srf->formv && (*v < vmin || *v >= vmax))
        *v = ag_wrap(*v, vmin, vmax);
    AG_SNODE* last_u = srf->noden->uprev;
    AG_SNODE* last_v = srf->noden->vprev;
    /* The cache is only read here: the span goes back to the caller and srf->node stays as it was. */
    AG_SNODE* T = srf->node;
    if (T) {
        /* Pull the cache into the domain's span range. */
        while (T->u != last_u->u && *T->u > *last_u->u && T->uprev)
            T = T->uprev;
        while (T->v != last_v->v && *T->v > *last_v->v && T->vprev)
            T = T->vprev;
        while (*T->u < *srf->node0->u && T->unext)
            T = T->unext;
        while (*T->v < *srf->node0->v && T->vnext)
            T = T->vnext;
    } else if (srf->nu < srf->nv) {
        /* Without a cache the walk starts from the corner nearer in the direction with the larger
           count: on a v domain of 0 to 10, v = 3 starts at node0 and v = 8 at the far end. */
        T = vmin + vmax >= 2.0 * *v ? srf->node0 : srf->noden->uprev->vprev;
    } else {
        T = 2.0 * *u <= umin + umax ? srf->node0 : srf->noden->uprev->vprev;
    }
    if (*u < *srf->node0->unext->u) {
        while (T->u != srf->node0->u)
            T = *T->u > umin ? T->uprev : T->unext;
    } else if (*u >= *last_u->u) {
        while (T->u != last_u->u)
            T = *T->u > *last_u->u ? T->uprev : T->unext;
    } else {
        while (*u < *T->u)
            T = T->uprev;
        /* Spans are half-open here: with knots 0, 1, 2, u = 1 gives the span from 1 to 2, while
           ag_srf_find_span may keep the one from 0 to 1. */
        while (*u >= *T->unext->u)
            T = T->unext;
    }
    while (T->u == T->unext->u)
        T = T->unext;
    if (*v < *srf->node0->vnext->v) {
        while (T->v != srf->node0->v)
            T = *T->v > vmin ? T->vprev : T->vnext;
    } else if (*v >= *last_v->v) {
        while (T->v != last_v->v)
            T = *T->v > *last_v->v ? T->vprev : T->vnext;
    } else {
        while (*v < *T->v)
            T = T->vprev;
        while (*v >= *T->vnext->v)
            T = T->vnext;
    }
    while (T->v == T->vnext->v)
        T = T->vnext;
    return T;
}
