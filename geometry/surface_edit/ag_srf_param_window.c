/* A parameter window clipped to the surface's domain and widened a little
 * toward the knots around its corners, so that work restricted to it (a
 * subdivision, a search) starts and ends on or near knot lines instead of
 * arbitrarily close to them. */
#include "geometry/surfaces/ag_srf_internal.h"

/* The span [o, e] of the direction that holds x strictly inside; 0 when x
 * lies on a knot or outside the domain. */
static int span_around(const AG_SURFACE* srf, int along_u, double x, double* o, double* e)
{
    AG_SNODE* nd = srf->node0;
    int spans = along_u ? srf->nu : srf->nv;
    for (int i = 0; i < spans && nd; ++i) {
        AG_SNODE* next = along_u ? nd->unext : nd->vnext;
        if (!next)
            return 0;
        double a = along_u ? *nd->u : *nd->v, b = along_u ? *next->u : *next->v;
        if (a < x && x < b) {
            *o = a;
            *e = b;
            return 1;
        }
        nd = next;
    }
    return 0;
}

/* The lower corner moves down toward the span's start, the upper one up
 * toward its end, in steps of an eighth of the span. */
static double widen_low(const AG_SURFACE* srf, int along_u, double x, double tol)
{
    double o, e;
    if (!span_around(srf, along_u, x, &o, &e))
        return x;
    double h = e - o;
    if (h > tol && x > o + h / 4)
        return x >= o + 7 * h / 8 ? o + 3 * h / 4 : x - h / 8;
    return o;
}

static double widen_high(const AG_SURFACE* srf, int along_u, double x, double tol)
{
    double o, e;
    if (!span_around(srf, along_u, x, &o, &e))
        return x;
    double h = e - o;
    if (h > tol && x < o + 3 * h / 4)
        return x <= o + h / 8 ? o + h / 4 : x + h / 8;
    return e;
}

int ag_srf_param_window(AG_SURFACE* srf, double* u0, double* u1, double* v0, double* v1)
{
    if (!srf || !srf->node0 || !srf->noden)
        return -1;
    double U0 = *srf->node0->u, U1 = *srf->noden->u, V0 = *srf->node0->v, V1 = *srf->noden->v;
    double tol_u = 1e-10 * fmax(1.0, U1 - U0), tol_v = 1e-10 * fmax(1.0, V1 - V0);
    double a = fmax(*u0, U0), b = fmin(*u1, U1);
    if (b - a <= tol_u)
        return -1;
    double c = fmax(*v0, V0), d = fmin(*v1, V1);
    if (d - c <= tol_v)
        return -1;
    *u0 = widen_low(srf, 1, a, tol_u);
    *v0 = widen_low(srf, 0, c, tol_v);
    *u1 = widen_high(srf, 1, b, tol_u);
    *v1 = widen_high(srf, 0, d, tol_v);
    return 0;
}
