/* A straight segment against a cylinder in closed form. The span route
 * finds the roots of the segment's quadratic by a general polynomial
 * search, then builds every knot iso-curve near the segment and tries the
 * segment's ends. On a segment that clearly passes through the cylinder or
 * clearly misses it, with its ends off the surface and every crossing at a
 * clear angle and away from every knot ruling and end circle, none of that
 * can add a point: the roots come from the quadratic directly. Anything
 * less clear is left to the span route. */
#include "geometry/ag_constants.h"
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>

/* Farther than this from a boundary or from the surface, a case is clear:
 * ten times the general route's distance tolerance. */
#define MARGIN (10.0 * AG_DIST_TOL)
/* A segment at a smaller sine to the axis, or crossing the surface at a
 * smaller sine, is left to the span route. */
#define MIN_SINE 1e-2
/* A stationary point this close to a span end in the unit parameter is
 * left to the span route, whose reference choice differs there. */
#define END_GAP 1e-6

/* Plain three-vector arithmetic: this test runs for every segment before
 * any point is made, so it stays clear of the general n-vector calls. */
static double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

/* Part of W across the unit axis a. */
static void radial(const double* W, const double* a, double* out)
{
    double k = dot3(W, a);
    for (int i = 0; i < 3; ++i)
        out[i] = W[i] - k * a[i];
}

static void sub3(const double* a, const double* b, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] - b[i];
}

static double len3(const double* a) { return sqrt(dot3(a, a)); }

/* Where the crossing X, at which the segment of unit direction D meets
 * the cylinder, lies against the surface's knot iso-curves and axial
 * range: ON clear inside the range, OFF clear outside it, or UNCLEAR
 * within the reach of the iso-curve pass of a ruling or end circle, or at
 * too small an angle. */
enum { UNCLEAR = -1, OFF = 0, ON = 1 };

/* No ruling within r of the radial offset N. */
static int rulings_beyond(const AG_CYLINDER_DATA* c, const double* N, double r)
{
    for (int k = 0; k <= c->n_arcs; ++k) {
        double R[3];
        sub3(N, c->rulings[k], R);
        if (dot3(R, R) < r * r)
            return 0;
    }
    return 1;
}

static int crossing_class(const AG_CYLINDER_DATA* c, const double* X, const double* D, double eps, double reach_max)
{
    double W[3], N[3];
    sub3(X, c->centre0, W);
    double a = dot3(W, c->axis);
    radial(W, c->axis, N);
    /* Most crossings lie at a clear angle and clear of every ruling and
     * end by the largest reach any allowed angle gives: those are ON
     * without the square root and the two quotients below. The sine test
     * is squared with room for its rounding, and reach_max, the reach at
     * the smallest sine, bounds every reach the same operations give, so
     * a crossing told ON here is ON below too. */
    double nn = dot3(N, N), dn = fabs(dot3(D, N));
    if (nn > 0.0 && dn * dn > MIN_SINE * MIN_SINE * nn * (1.0 + 1e-12) && a >= reach_max &&
        a <= c->height - reach_max && rulings_beyond(c, N, reach_max))
        return ON;
    double ln = len3(N);
    if (!(ln > 0.0))
        return UNCLEAR;
    double sine = fabs(dot3(D, N)) / ln;
    if (sine < MIN_SINE)
        return UNCLEAR;
    /* A point of the segment within eps of an iso-curve lies within eps of
     * the surface, so within eps / sine of X along the segment. */
    double reach = 100.0 * (eps + AG_DIST_TOL) / sine + MARGIN;
    if (a < -reach || a > c->height + reach)
        return OFF;
    if (a < reach || a > c->height - reach)
        return UNCLEAR;
    return rulings_beyond(c, N, reach) ? ON : UNCLEAR;
}

int ag_xcs_segment_cyl_clear(AG_SPLINE* seg, AG_XCS_HEADER* hdr, double* roots, int* nroots, int* on, double* stat,
                             int* nstat, AG_XCS_SIDE_DISTS* dists)
{
    *nroots = *nstat = 0;
    const AG_CYLINDER_DATA* c = ag_xcs_straight_cyl(hdr->srf, ag_srf_special(hdr->srf));
    return c && ag_xcs_segment_cyl_clear_rec(seg, hdr, c, roots, nroots, on, stat, nstat, dists);
}

int ag_xcs_segment_cyl_clear_rec(AG_SPLINE* seg, AG_XCS_HEADER* hdr, const AG_CYLINDER_DATA* c, double* roots,
                                 int* nroots, int* on, double* stat, int* nstat, AG_XCS_SIDE_DISTS* dists)
{
    *nroots = *nstat = 0;
    if (!ag_bs_is_plain_segment(seg) || seg->dim != 3)
        return 0;
    double eps = hdr->eps, R = c->radius;
    if (!(c->height > 0.0) || !(R > eps + MARGIN))
        return 0;
    const double *P0 = seg->node0->Pw, *P1 = seg->noden->Pw;
    double t0 = *seg->node0->t, t1 = *seg->noden->t;
    double D[3], W[3], w[3], d[3];
    sub3(P1, P0, D);
    double L = len3(D);
    if (!(L > MARGIN) || !(t1 > t0))
        return 0;
    sub3(P0, c->centre0, W);
    radial(W, c->axis, w);
    radial(D, c->axis, d);
    double A = dot3(d, d);
    if (A < MIN_SINE * MIN_SINE * L * L)
        return 0;
    /* Both ends clearly off the surface: the end pass adds nothing and no
     * root lies at an end. */
    double e[3] = {w[0] + d[0], w[1] + d[1], w[2] + d[2]};
    double lw = len3(w), le = len3(e);
    if (fabs(lw - R) <= eps + MARGIN || fabs(le - R) <= eps + MARGIN)
        return 0;
    /* |w + s d| = R about the closest approach s0 at distance delta, which
     * must lie clearly inside (two crossings) or clearly outside (none):
     * either way the stationary point is no touching point. */
    double s0 = -dot3(w, d) / A, M[3] = {w[0] + s0 * d[0], w[1] + s0 * d[1], w[2] + s0 * d[2]};
    double delta = len3(M);
    if (fabs(delta - R) <= eps + MARGIN)
        return 0;
    if (fabs(s0) < END_GAP || fabs(1.0 - s0) < END_GAP)
        return 0;
    double h = delta < R ? sqrt((R - delta) * (R + delta) / A) : 0.0, s[2] = {s0 - h, s0 + h};
    double U[3] = {D[0] / L, D[1] / L, D[2] / L};
    /* The bound holds for a reach that grows as the sine falls. */
    double reach_max = eps + AG_DIST_TOL >= 0.0 ? 100.0 * (eps + AG_DIST_TOL) / MIN_SINE + MARGIN : HUGE_VAL;
    for (int k = 0; k < 2 && delta < R; ++k) {
        if (!(s[k] > 0.0 && s[k] < 1.0))
            continue;
        double X[3] = {P0[0] + s[k] * D[0], P0[1] + s[k] * D[1], P0[2] + s[k] * D[2]};
        int where = crossing_class(c, X, U, eps, reach_max);
        if (where == UNCLEAR) {
            *nroots = 0;
            return 0;
        }
        on[*nroots] = where;
        roots[(*nroots)++] = t0 * (1.0 - s[k]) + t1 * s[k];
    }
    if (s0 > 0.0 && s0 < 1.0)
        stat[(*nstat)++] = t0 * (1.0 - s0) + t1 * s0;
    /* The radial distances above, signed as the surface's normal points:
     * each lies clearly off the surface, so its side is sure. */
    double sense = c->sense == -1 ? -1.0 : 1.0;
    dists->end[0] = sense * (lw - R);
    dists->end[1] = sense * (le - R);
    dists->stat[0] = sense * (delta - R);
    return 1;
}
