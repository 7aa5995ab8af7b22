/* Closest point of a surface to a point within a parameter rectangle by a
 * descent that never leaves the rectangle: a Newton step where the
 * second-order model is usable, else the negative gradient, else a step
 * along one parameter axis or along the boundary, each with a line search
 * closed by cubic interpolation. */
#include <float.h>
#include <math.h>
#include <string.h>

#include "geometry/ag_srf_project.h"

/* sqrt(2^-52). */
#define SMALL 1.4901161193847656e-08
/* Running through all of these without an ending makes ag_srf_closest_param_from return 0. */
#define MAX_ITERATIONS 40
/* Limits both the halvings of a stepping search and the retreats from the boundary. */
#define MAX_HALVINGS 5
#define MAX_TRIALS 1000

/* Line-search outcomes: a bracket, a stationary point, the boundary, a hit
 * (the point lies on the surface). */
enum { LS_BRACKET = 0, LS_STATIONARY = 1, LS_BOUNDARY = 2, LS_HIT = 3 };

/* Fills one record with the surface point, the squared distance F and its gradient, which is 2 (S
   - p) . Su and 2 (S - p) . Sv. On a negative return F and the gradient are not set. */
int ag_srf_dist2_eval(double u, double v, const double* p, AG_SURFACE* srf, AG_SRF_DIST2* rec)
{
    int r = ag_srf_normal_side(u, v, srf, 1, rec->P, rec->Su, rec->Sv, rec->N);
    if (r < 0)
        return r;
    double D[3];
    ag_v_sub(rec->P, p, D, 3);
    rec->gu = 2.0 * ag_v_dot(D, rec->Su, 3);
    rec->gv = 2.0 * ag_v_dot(D, rec->Sv, 3);
    rec->F = ag_v_dot(D, D, 3);
    return r;
}

/* Codes 1 to 4 are the low v, high u, high v and low u edges. Codes 5 to 8 are the corners (high
   u, low v), (high u, high v), (low u, high v) and (low u, low v). Inside is 0, and more than
   SMALL outside is -1. */
int ag_uv_box_locate(const double* box, double u, double v)
{
    if (u < box[0] - SMALL || u > box[2] + SMALL || v < box[1] - SMALL || v > box[3] + SMALL)
        return -1;
    int u0 = fabs(u - box[0]) <= SMALL, u1 = fabs(u - box[2]) <= SMALL;
    int v0 = fabs(v - box[1]) <= SMALL, v1 = fabs(v - box[3]) <= SMALL;
    /* Corners are tested first because a corner also passes two of the edge tests. */
    if (u1 && v0)
        return 5;
    if (u1 && v1)
        return 6;
    if (u0 && v1)
        return 7;
    if (u0 && v0)
        return 8;
    return v0 ? 1 : u1 ? 2 : v1 ? 3 : u0 ? 4 : 0;
}

int ag_uv_dir_leaves(int code, double du, double dv)
{
    /* A point outside the box has no admissible direction. */
    if (code < 0)
        return 1;
    return (du > 0.0 && (code == 2 || code == 5 || code == 6)) || (du < 0.0 && (code == 4 || code == 7 || code == 8)) ||
           (dv > 0.0 && (code == 3 || code == 6 || code == 7)) || (dv < 0.0 && (code == 1 || code == 5 || code == 8));
}

/* Returns -2 when practically no room is left, which includes points outside, -1 when the room is
   below SMALL, else 0. */
int ag_uv_box_margin(const double* box, double u, double v)
{
    double m = fmin(fmin(u - box[0], v - box[1]), fmin(box[2] - u, box[3] - v));
    return m < 10.0 * DBL_EPSILON ? -2 : m < SMALL ? -1 : 0;
}

/* Room from x to the boundary that a step component d points to. */
static double room(double x, double d, double lo, double hi) { return d > 0.0 ? hi - x : d < 0.0 ? x - lo : HUGE_VAL; }

/* Both components shrink by the same factor, which keeps the direction. In the unit box at (0.5,
   0.5), step (1, 0.25) has factors 0.5 and 2, so it becomes (0.5, 0.125). On -2 the step is left
   as it was. */
int ag_uv_step_clip(const double* box, double u, double v, double* du, double* dv)
{
    double len = hypot(*du, *dv);
    if (len < SMALL)
        return ag_uv_box_margin(box, u, v);
    double s = HUGE_VAL;
    if (*du != 0.0)
        s = fmin(s, room(u, *du, box[0], box[2]) / fabs(*du));
    if (*dv != 0.0)
        s = fmin(s, room(v, *dv, box[1], box[3]) / fabs(*dv));
    if (s >= 1.0)
        return 0;
    double travel = s * len;
    if (travel < 10.0 * DBL_EPSILON)
        return -2;
    *du *= s;
    *dv *= s;
    return travel < SMALL ? -1 : 0;
}

/* Returns 1 when no downhill move along the boundary exists, else 0 with a unit direction. On an
   edge only the gradient component along it counts; moves into the interior belong to the Newton
   and gradient steps. */
int ag_uv_edge_dir(int code, double gu, double gv, double* du, double* dv)
{
    *du = *dv = 0.0;
    switch (code) {
    case 2:
    case 4:
        if (fabs(gv) <= SMALL)
            return 1;
        *dv = gv > 0.0 ? -1.0 : 1.0;
        return 0;
    case 1:
    case 3:
        if (fabs(gu) <= SMALL)
            return 1;
        *du = gu > 0.0 ? -1.0 : 1.0;
        return 0;
    case 5:
        if (gu <= SMALL && gv >= -SMALL)
            return 1;
        /* Only -u and +v stay in the box at this corner, and the steeper one wins: gu = 3, gv = -1
           gives -1 > -3 and so du = -1. The other corners compare in the same way with their own
           signs. */
        if (gv > -gu)
            *du = -1.0;
        else
            *dv = 1.0;
        return 0;
    case 6:
        if (gu <= SMALL && gv <= SMALL)
            return 1;
        if (gu >= gv)
            *du = -1.0;
        else
            *dv = -1.0;
        return 0;
    case 7:
        if (gu >= -SMALL && gv <= SMALL)
            return 1;
        if (gu < -gv)
            *du = 1.0;
        else
            *dv = -1.0;
        return 0;
    case 8:
        if (gu >= -SMALL && gv >= -SMALL)
            return 1;
        if (gv > gu)
            *du = 1.0;
        else
            *dv = 1.0;
        return 0;
    /* Inside the box or outside it there is no edge to follow. */
    default:
        return 1;
    }
}

/* The knot span of one direction that holds x, on a knot the one d points
 * to; runs of equal knots count once. */
static void span_at(const AG_SURFACE* srf, int along_u, double x, double d, double* lo, double* hi)
{
    /* With distinct knots 0, 1, 2 and x = 1, a negative d yields the span 0 to 1 and any other d
       the span 1 to 2. The last span is kept when x lies at the end. */
    const AG_SNODE* nd = srf->node0;
    double end = along_u ? *srf->noden->u : *srf->noden->v;
    double a = along_u ? *nd->u : *nd->v, b = end;
    for (; nd; nd = along_u ? nd->unext : nd->vnext) {
        double k = along_u ? *nd->u : *nd->v;
        if (k <= a)
            continue;
        /* k is the next distinct knot after a. */
        if (x < k - SMALL || (fabs(x - k) <= SMALL && d < 0.0) || k >= end) {
            b = k;
            break;
        }
        a = k;
    }
    *lo = a;
    *hi = b > a ? b : end;
}

/* The result is ordered low u, low v, high u, high v, like the search box, so dir_step can use
   either one. */
int ag_srf_span_box_at(const AG_SURFACE* srf, double u, double v, double du, double dv, double* span)
{
    if (!srf || !srf->node0 || !srf->noden)
        return -1;
    span_at(srf, 1, u, du, &span[0], &span[2]);
    span_at(srf, 0, v, dv, &span[1], &span[3]);
    return 0;
}

/* ---- The descent ------------------------------------------------------------------------------- */

typedef struct {
    AG_SURFACE* srf;
    const double* box;
    const double* p;
    /* A negative value makes dir_step size its first step by the knot span and the degree rather
       than by the box. */
    int steps;
    double u, v;
    /* Belongs to the current u and v; the three must change together, as move_to does. */
    AG_SRF_DIST2 rec;
} descent;

/* A point of a line search: parameter t along the direction and its record. */
typedef struct {
    /* The search directions have unit length, so t is a distance in the parameter plane. */
    double t;
    AG_SRF_DIST2 rec;
} line_pt;

typedef struct {
    descent* d;
    double u0, v0, du, dv;
} line;

/* The derivative of F along the line; negative means the distance still falls. */
static double slope(const line* L, const AG_SRF_DIST2* rec) { return rec->gu * L->du + rec->gv * L->dv; }

/* No box test happens here, so callers must keep t within the box. */
static int probe(const line* L, double t, line_pt* out)
{
    out->t = t;
    return ag_srf_dist2_eval(L->u0 + t * L->du, L->v0 + t * L->dv, L->d->p, L->d->srf, &out->rec) < 0 ? -2 : 0;
}

/* Cubic phase on [lo, hi] with slopes s_lo <= 0 <= s_hi: the result point
 * in *lo. */
static int line_min(const line* L, line_pt* lo, line_pt* hi)
{
    /* The minimum is only enclosed while F falls at lo and rises at hi; other input is refused. */
    if (slope(L, &lo->rec) > 0.0 || slope(L, &hi->rec) < 0.0)
        return -1;
    int bisect = 0;
    for (int i = 0; i < MAX_TRIALS; ++i) {
        double slo = slope(L, &lo->rec), shi = slope(L, &hi->rec), w = hi->t - lo->t;
        if (fabs(shi - slo) < SMALL)
            return LS_STATIONARY;
        double x = 0.5;
        if (!bisect) {
            /* Fits F(x) = F(lo) + c x + b x^2 + a x^3 over the bracket scaled to 0..1 and takes
               the root of its derivative that is a minimum. With w = 1, slopes -1.92 and 1.08 and
               an F difference of -0.92, c = -1.92, a = 1, b = 0 and r = 2.4 / 3 = 0.8. */
            double c = slo * w, a = (shi * w - c) - 2.0 * (hi->rec.F - lo->rec.F - c);
            double b = (hi->rec.F - lo->rec.F - c) - a, disc = b * b - 3.0 * a * c;
            /* Without a usable cubic term or a real root, x stays 0.5 and the bracket is halved. */
            if (fabs(a) >= SMALL && disc >= 0.0) {
                double r = (-b + sqrt(disc)) / (3.0 * a);
                if (r > 0.0 && r < 1.0)
                    x = r;
            }
        }
        double t = lo->t + x * w;
        if (t - lo->t < SMALL)
            return LS_STATIONARY;
        /* The trial falls practically on hi, so hi becomes the result; the caller reads it from
           *lo. */
        if (hi->t - t < SMALL) {
            *lo = *hi;
            return LS_STATIONARY;
        }
        line_pt m;
        if (probe(L, t, &m) < 0)
            return -2;
        double s = slope(L, &m.rec);
        if (m.rec.F < DBL_EPSILON || fabs(s) <= SMALL) {
            *lo = m;
            return m.rec.F < DBL_EPSILON ? LS_HIT : LS_STATIONARY;
        }
        /* Halving is forced for one trial only: after a higher but still falling point, hi lacks
           the rising slope that the cubic relies on. */
        bisect = 0;
        if (s > 0.0)
            *hi = m;
        else if (m.rec.F < lo->rec.F)
            *lo = m;
        else {
            /* Falling yet higher than lo: not convex here, halve instead. */
            *hi = m;
            bisect = 1;
        }
        if (hi->t - lo->t < SMALL)
            return LS_STATIONARY;
    }
    return -1;
}

/* Probes t and applies the tests that end the stepping phase: an
 * evaluation failure, a hit, a rising slope (a bracket) or a flat one;
 * GO_ON otherwise, with the probe in *m. */
enum { GO_ON = 100 };
/* *acc changes only on a hit or a stationary point and *hi only on a bracket. GO_ON lies outside
   the line-search outcomes, so callers can pass on any other result as it is. */
static int probe_ends(const line* L, double t, line_pt* m, line_pt* acc, line_pt* hi)
{
    if (probe(L, t, m) < 0)
        return -2;
    double s = slope(L, &m->rec);
    if (m->rec.F < DBL_EPSILON) {
        *acc = *m;
        return LS_HIT;
    }
    if (s > SMALL) {
        *hi = *m;
        return LS_BRACKET;
    }
    if (s >= -SMALL) {
        *acc = *m;
        return LS_STATIONARY;
    }
    return GO_ON;
}

/* Stepping phase from t = 0 with the first step h; *acc holds the accepted
 * point, [*acc, *hi] the bracket on LS_BRACKET. */
static int line_step(line* L, double h, line_pt* acc, line_pt* hi)
{
    /* Negligible components are zeroed so that they neither limit tmax nor push the point over an
       edge it runs along. */
    if (fabs(L->du) < SMALL)
        L->du = 0.0;
    if (fabs(L->dv) < SMALL)
        L->dv = 0.0;
    const double* box = L->d->box;
    if (acc->rec.F < DBL_EPSILON)
        return LS_HIT;
    double s0 = slope(L, &acc->rec);
    /* A direction that climbs from the start is refused, and the caller then tries another kind of
       step. */
    if (s0 > SMALL)
        return -1;
    if (s0 > -SMALL)
        return LS_STATIONARY;
    /* The largest t that stays in the box, set by whichever edge is reached first. */
    double tmax = HUGE_VAL;
    if (L->du != 0.0)
        tmax = fmin(tmax, room(L->u0, L->du, box[0], box[2]) / fabs(L->du));
    if (L->dv != 0.0)
        tmax = fmin(tmax, room(L->v0, L->dv, box[1], box[3]) / fabs(L->dv));
    if (tmax < SMALL)
        return LS_BOUNDARY;
    double t = h;
    int halvings = 0;
    while (t < tmax) {
        line_pt m;
        int r = probe_ends(L, t, &m, acc, hi);
        if (r != GO_ON)
            return r;
        if (h < SMALL)
            return LS_STATIONARY;
        if (m.rec.F >= acc->rec.F) {
            /* Goes back halfway to the accepted point: with 1 accepted, h = 1 and t = 2 too high,
               h becomes 0.5 and t 1.5. Halvings count over the whole search and h does not grow
               again. */
            if (++halvings > MAX_HALVINGS)
                return -1;
            h *= 0.5;
            t -= h;
        } else {
            *acc = m;
            t += h;
        }
    }
    /* The boundary, then backing off towards the last accepted point. */
    t = tmax;
    for (int k = 0; k <= MAX_HALVINGS; ++k) {
        line_pt m;
        int r = probe_ends(L, t, &m, acc, hi);
        if (r != GO_ON)
            return r;
        if (m.rec.F < acc->rec.F) {
            /* Only the boundary point itself may end the search as LS_BOUNDARY. After backing off,
               only a bracket, a hit or a stationary point counts as success. */
            if (k > 0)
                return -1;
            *acc = m;
            return LS_BOUNDARY;
        }
        t = acc->t + 0.5 * (t - acc->t);
    }
    return -1;
}

/* Stepping phase and, on a bracket, the cubic phase; the result in *acc. */
static int line_search(line* L, double h, line_pt* acc)
{
    line_pt hi;
    int r = line_step(L, h, acc, &hi);
    /* hi is filled only on LS_BRACKET, so the cubic phase must not run on another outcome. */
    if (r == LS_BRACKET)
        r = line_min(L, acc, &hi);
    return r;
}

/* Moves the descent to a point of its line; -1 when the move is below
 * sqrt(eps), else 1 for a hit and 0. */
static int move_to(descent* d, const line* L, const line_pt* at, int r)
{
    double nu = L->u0 + at->t * L->du, nv = L->v0 + at->t * L->dv;
    double m2 = (nu - d->u) * (nu - d->u) + (nv - d->v) * (nv - d->v);
    /* Position and record are updated even when the move turns out too short and -1 is returned,
       so the next kind of step starts from the new place. */
    d->u = nu;
    d->v = nv;
    d->rec = at->rec;
    /* A hit ends the descent however short the move was, so it is tested before the length. */
    if (r == LS_HIT)
        return 1;
    return m2 < DBL_EPSILON ? -1 : 0;
}

static int dir_step(descent* d, double du, double dv)
{
    if (fabs(du) <= 10.0 * DBL_EPSILON)
        du = 0.0;
    if (fabs(dv) <= 10.0 * DBL_EPSILON)
        dv = 0.0;
    if (du == 0.0 && dv == 0.0)
        return -1;
    double ext[4];
    const double* e = d->box;
    /* The span box only sizes the first step; line_step still limits the search by the descent's
       own box. */
    if (d->steps < 0 && ag_srf_span_box_at(d->srf, d->u, d->v, du, dv, ext) == 0)
        e = ext;
    double extent = HUGE_VAL;
    if (du != 0.0)
        extent = fmin(extent, fabs((e[2] - e[0]) / du));
    if (dv != 0.0)
        extent = fmin(extent, fabs((e[3] - e[1]) / dv));
    int deg = d->srf->mu > d->srf->mv ? d->srf->mu : d->srf->mv;
    /* With an extent of 4 and 3 steps the first step is 1. In span mode a surface of highest
       degree 3 starts with a quarter of the span. */
    double h = extent / (d->steps < 0 ? deg + 1 : d->steps + 1);
    line L = {d, d->u, d->v, du, dv};
    line_pt acc = {0.0, d->rec};
    int r = line_search(&L, h, &acc);
    if (r < 0)
        return -1;
    return move_to(d, &L, &acc, r);
}

static int newton_step(descent* d)
{
    double q[3], w[3];
    ag_v_sub(d->p, d->rec.P, q, 3);
    /* Removing the part of q along the normal leaves the tangential error. Once that vanishes, p
       lies straight above the surface point and the descent is done. */
    ag_v_sub_scaled(q, ag_v_dot(q, d->rec.N, 3), d->rec.N, w, 3);
    if (ag_v_len(w, 3) <= SMALL)
        return 1;
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
    if (ag_eval_srf_d2(d->u, d->v, d->srf, S, Su, Sv, Suu, Suv, Svv) < 0)
        return -1;
    const double *a = d->rec.Su, *b = d->rec.Sv;
    /* These are half the second derivatives of F, and r0, r1 half its negative gradient, so the
       factor 2 cancels. On a plane with orthonormal partials the matrix is the identity and the
       step (r0, r1) lands on the foot point at once. */
    double h00 = ag_v_dot(a, a, 3) - ag_v_dot(q, Suu, 3), h01 = ag_v_dot(a, b, 3) - ag_v_dot(q, Suv, 3);
    double h11 = ag_v_dot(b, b, 3) - ag_v_dot(q, Svv, 3), r0 = ag_v_dot(q, a, 3), r1 = ag_v_dot(q, b, 3);
    double det = h00 * h11 - h01 * h01;
    if (fabs(det) < DBL_EPSILON)
        return -1;
    /* A component larger than 1 / SMALL comes from a nearly singular system and is dropped,
       leaving the other one to act alone. */
    double n0 = r0 * h11 - h01 * r1, n1 = h00 * r1 - h01 * r0, cap = fabs(det) / SMALL;
    double du = fabs(n0) > cap ? 0.0 : n0 / det, dv = fabs(n1) > cap ? 0.0 : n1 / det;
    if (du == 0.0 && dv == 0.0)
        return -1;
    double len = hypot(du, dv);
    if (len < SMALL)
        return 1;
    double eu = du / len, ev = dv / len;
    /* Away from a minimum the Newton direction can point uphill, so it must be downhill and stay
       in the box, or the gradient step takes over. */
    if (d->rec.gu * eu + d->rec.gv * ev > -SMALL || ag_uv_dir_leaves(ag_uv_box_locate(d->box, d->u, d->v), eu, ev))
        return -1;
    /* Too little room to shorten the step to leaves it whole, past the box:
     * no step, as for a direction that leaves it; a short one is kept. */
    if (ag_uv_step_clip(d->box, d->u, d->v, &du, &dv) == -2)
        return -1;
    line L = {d, d->u, d->v, eu, ev};
    line_pt lo = {0.0, d->rec}, hi;
    if (probe(&L, hypot(du, dv), &hi) < 0)
        return -1;
    /* The point is lower and F does not rise there yet, so the minimum may lie further along the
       same line. */
    if (hi.rec.F < lo.rec.F && slope(&L, &hi.rec) <= 0.0) {
        /* Accepted: go on along the same direction. */
        move_to(d, &L, &hi, LS_BRACKET);
        if (hi.rec.F < DBL_EPSILON)
            return 1;
        /* If this continuation fails, the Newton move above still stands and the gradient step
           starts from it. */
        return dir_step(d, eu, ev);
    }
    /* The step overshot: search the segment. */
    if (slope(&L, &lo.rec) >= -SMALL)
        return -1;
    int r = LS_BRACKET;
    if (slope(&L, &hi.rec) <= SMALL) {
        /* Not a bracket yet: midpoints until one is. */
        for (;;) {
            if (hi.t - lo.t < SMALL) {
                r = LS_STATIONARY;
                break;
            }
            line_pt m;
            if (probe(&L, 0.5 * (lo.t + hi.t), &m) < 0)
                return -1;
            double s = slope(&L, &m.rec);
            if (m.rec.F < DBL_EPSILON || fabs(s) <= SMALL) {
                lo = m;
                r = m.rec.F < DBL_EPSILON ? LS_HIT : LS_STATIONARY;
                break;
            }
            if (s > 0.0) {
                hi = m;
                break;
            }
            /* Keeps the lower part of the segment until a rising midpoint closes a bracket or the
               segment becomes too short. */
            if (m.rec.F < lo.rec.F)
                lo = m;
            else
                hi = m;
        }
    }
    if (r == LS_BRACKET)
        r = line_min(&L, &lo, &hi);
    if (r < 0)
        return -1;
    return move_to(d, &L, &lo, r);
}

static int gradient_step(descent* d)
{
    double len = hypot(d->rec.gu, d->rec.gv);
    if (len < SMALL)
        return 1;
    double du = -d->rec.gu / len, dv = -d->rec.gv / len;
    /* At the boundary the gradient may point outwards; -1 passes the work to axis_step, which can
       slide along the edge. */
    if (ag_uv_dir_leaves(ag_uv_box_locate(d->box, d->u, d->v), du, dv))
        return -1;
    return dir_step(d, du, dv);
}

static int axis_step(descent* d)
{
    double gu = d->rec.gu, gv = d->rec.gv, du = 0.0, dv = 0.0;
    if (hypot(gu, gv) <= SMALL)
        return 1;
    int code = ag_uv_box_locate(d->box, d->u, d->v);
    if (code < 0)
        return -1;
    if (code == 0) {
        /* Inside the box the steeper axis is followed downhill: gu = 2, gv = -5 gives dv = 1. */
        if (fabs(gv) > fabs(gu))
            dv = gv > 0.0 ? -1.0 : 1.0;
        else
            du = gu > 0.0 ? -1.0 : 1.0;
    } else if (ag_uv_edge_dir(code, gu, gv, &du, &dv))
        return -1;
    return dir_step(d, du, dv);
}

/* Tries the kinds of step from fastest to most robust, each only when the one before returned a
   negative result. 0 asks for another iteration and 1 ends the descent. */
static int iterate(descent* d)
{
    int r = newton_step(d);
    if (r < 0)
        r = gradient_step(d);
    if (r < 0) {
        r = axis_step(d);
        /* When even the last kind cannot improve the point, it is taken as the closest one within
           the box. */
        if (r == -1)
            r = 1;
    }
    return r;
}

/* Returns 1 when the descent ended by itself, 0 when the iterations ran out and -1 on bad input or
   a failed first evaluation, which leaves u and v untouched. The start should lie in the box: from
   further outside than SMALL each direction counts as leaving, and the point stays where it is. */
int ag_srf_closest_param_from(AG_SURFACE* srf, const double* box, const double* p, double* u, double* v, int steps,
                              double* dist)
{
    if (!srf || !box || !p || !u || !v || srf->dim != 3)
        return -1;
    descent d;
    memset(&d, 0, sizeof d);
    d.srf = srf, d.box = box, d.p = p, d.steps = steps, d.u = *u, d.v = *v;
    if (ag_srf_dist2_eval(d.u, d.v, p, srf, &d.rec) < 0)
        return -1;
    int r = 0;
    for (int i = 0; i < MAX_ITERATIONS && r == 0; ++i)
        r = iterate(&d);
    *u = d.u;
    *v = d.v;
    /* The distance is written only when the descent ended, while u and v are updated in either
       case. */
    if (r != 0 && dist)
        *dist = sqrt(d.rec.F);
    return r;
}

/* nu and nv count the samples between the edges, which are sampled too: nu = 1 over 0 to 4
   evaluates u at 0, 2 and 4. Among equal distances the first sample wins. */
int ag_srf_grid_closest(int nu, const double* box, int nv, AG_SURFACE* srf, const double* p, double* u, double* v,
                        double* dist)
{
    double best = HUGE_VAL;
    for (int i = 0; i <= nu + 1; ++i)
        for (int j = 0; j <= nv + 1; ++j) {
            double a = box[0] + i * (box[2] - box[0]) / (nu + 1), b = box[1] + j * (box[3] - box[1]) / (nv + 1);
            double P[3];
            if (ag_eval_srf_pt(a, b, srf, P) < 0)
                return -1;
            double d2 = ag_v_dist2(P, p, 3);
            if (d2 < best) {
                best = d2;
                *u = a;
                *v = b;
            }
            /* Earlier samples were all at least DBL_EPSILON away in squared distance, so u and v
               already hold this one and the scan can stop. */
            if (d2 < DBL_EPSILON) {
                *dist = sqrt(d2);
                return 1;
            }
        }
    *dist = sqrt(best);
    return 0;
}

int ag_srf_closest_param_grid(AG_SURFACE* srf, const double* box, const double* p, int nu, int nv, double* u, double* v,
                              double* dist)
{
    if (!srf || !box || !p || !u || !v || !dist || nu < 0 || nv < 0)
        return -1;
    /* A hit on the grid (1) or a failure (-1) is final; only 0 needs refining. */
    int r = ag_srf_grid_closest(nu, box, nv, srf, p, u, v, dist);
    if (r != 0)
        return r;
    /* One less than the larger count makes the first step the extent divided by that count: 3 and
       5 give 4 steps and a fifth. With both counts 0 the value is -1, which selects the span-based
       step. */
    return ag_srf_closest_param_from(srf, box, p, u, v, (nu > nv ? nu : nv) - 1, dist);
}
