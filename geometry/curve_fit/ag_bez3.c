/* Tools on one cubic Bezier segment of n coordinates: evaluation, inner
 * control points from unit end tangents, their bend towards a target
 * point, and the parameter nearest to a point. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_numeric.h"

/* Builds and queries one cubic segment given as four points of n coordinates. The fit takes leg
   lengths from the chord and the end tangents, finds the segment's parameter nearest the target,
   then scales both legs by one factor to bring that point closer to the target. The search follows
   the sign of g = (X - P(t)) . P'(t) with bracketed Newton steps and hands what is left of the
   bracket to Brent's method. Work arrays come from a scratch record that has to be put back before
   returning. */
enum { STACK_COORDS = 16 };

/* n doubles on the stack below 16 coordinates, else from the kernel. */
typedef struct SCRATCH {
    double local[STACK_COORDS * 4];
    double* v;
    int size;
} SCRATCH;

/* Returns null when the kernel has no memory, a state scratch_put accepts. The record must not be
   copied while in use, because v may point into its own local array. */
static double* scratch_get(SCRATCH* s, int size)
{
    s->size = size;
    s->v = size <= STACK_COORDS * 4 ? s->local : ag_alloc_dbl(size);
    return s->v;
}

static void scratch_put(SCRATCH* s)
{
    if (s->v && s->v != s->local)
        ag_free_dbl(&s->v, s->size);
}

/* Either output may be null. The ends t = 0 and t = 1 are separate cases so that P0 and P3 come
   back bit for bit, without rounding from the blends. */
void ag_bez3_eval(int n, const double* P0, const double* P1, const double* P2, const double* P3, double t, double* P,
                  double* D)
{
    for (int k = 0; k < n; ++k) {
        double a = P0[k], b = P1[k], c = P2[k], d = P3[k];
        if (t == 0.0) {
            if (P)
                P[k] = a;
            if (D)
                D[k] = 3.0 * (b - a);
        } else if (t == 1.0) {
            if (P)
                P[k] = d;
            if (D)
                D[k] = 3.0 * (d - c);
        } else if (t == 0.5) {
            if (P)
                P[k] = (a + 3.0 * b + 3.0 * c + d) / 8.0;
            if (D)
                D[k] = 0.75 * (c + d - a - b);
        } else {
            double s = 1.0 - t;
            double ab = s * a + t * b, bc = s * b + t * c, cd = s * c + t * d;
            double abc = s * ab + t * bc, bcd = s * bc + t * cd;
            if (P)
                P[k] = s * abc + t * bcd;
            if (D)
                D[k] = 3.0 * (bcd - abc);
        }
    }
}

/* With r the cosine between the unit tangent and the chord, the leg is L/3 along the chord, 0.583
   L at 60 degrees and 2L/3 at a right angle. A tangent pointing backwards keeps 2L/3. L must not
   be zero. */
double ag_bez3_leg(int n, const double* T, const double* C, double L)
{
    double s = ag_v_dot(T, C, n);
    if (s < 0.0)
        return 2.0 * L / 3.0;
    double r = s / L;
    return (2.0 - r * r) * L / 3.0;
}

int ag_bez3_inner(int n, const double* P0, const double* T0, const double* P3, const double* T3, double* P1, double* P2)
{
    SCRATCH s;
    double* C = scratch_get(&s, n);
    if (!C)
        return 1;
    ag_v_sub(P3, P0, C, n);
    double L = ag_v_len(C, n);
    int r = 0;
    /* Coinciding ends leave no chord to measure legs against, so the inner points collapse onto
       the ends and 1 is returned. */
    if (L == 0.0) {
        ag_v_copy(P0, P1, n);
        ag_v_copy(P3, P2, n);
        r = 1;
    } else {
        ag_v_add_scaled(P0, ag_bez3_leg(n, T0, C, L), T0, P1, n);
        ag_v_add_scaled(P3, -ag_bez3_leg(n, T3, C, L), T3, P2, n);
    }
    scratch_put(&s);
    return r;
}

int ag_bez3_leg_scale(const double* P0, int n, const double* P3, const double* P1, const double* P2, double t,
                      const double* X, double* lambda)
{
    *lambda = 1.0;
    if (n <= 0)
        return -1;
    double b = 1.0 - t, num = 0.0, den = 0.0;
    for (int k = 0; k < n; ++k) {
        /* With both legs scaled by lambda, the point at t is G0 + lambda F, so least squares gives
           lambda = F . (X - G0) / F . F. At t = 0.5, G0 is the middle of the chord and F is 0.375
           ((P1 - P0) + (P2 - P3)). */
        double F = 3.0 * t * b * (b * (P1[k] - P0[k]) + t * (P2[k] - P3[k]));
        double G0 = b * b * (b + 3.0 * t) * P0[k] + t * t * (t + 3.0 * b) * P3[k];
        num += F * (X[k] - G0);
        den += F * F;
    }
    /* F vanishes at t = 0 or 1 and where the two legs cancel, as on a straight symmetric segment.
       The negated test also catches NaN. */
    if (!(den > 0.0))
        return -1;
    *lambda = num / den;
    return 0;
}

int ag_bez3_fit_mid(int n, const double* P0, const double* T0, const double* P3, const double* T3, const double* X,
                    double* P1, double* P2)
{
    if (n <= 0)
        return -2;
    if (ag_bez3_inner(n, P0, T0, P3, T3, P1, P2))
        return -1;
    double t = 0.5;
    if (ag_bez3_closest_t(n, P0, P1, P2, P3, 0.0, 1.0, X, -1.0, ag_tol.sqrt_eps, 8, &t) == -2)
        return -1;
    /* F shrinks with t (1 - t), so near an end a small miss would ask for a huge lambda. */
    t = t < 0.1 ? 0.1 : t > 0.9 ? 0.9 : t;
    double lambda = 1.0;
    if (ag_bez3_leg_scale(P0, n, P3, P1, P2, t, X, &lambda) != 0)
        return 0;
    /* A factor outside 0.25 to 1.5 is ignored: the legs taken from the tangents stay, and the
       result still counts as success. */
    if (lambda >= 0.25 && lambda <= 1.5 && fabs(1.0 - lambda) > ag_tol.sqrt_eps) {
        for (int k = 0; k < n; ++k) {
            P1[k] = (1.0 - lambda) * P0[k] + lambda * P1[k];
            P2[k] = (1.0 - lambda) * P3[k] + lambda * P2[k];
        }
    }
    return 0;
}

/* Squared distance from X and g = (X - P(t)) . P'(t) at t. */
typedef struct BEZ3 {
    const double *P0, *P1, *P2, *P3, *X;
    int n;
    double* P;
    double* D;
} BEZ3;

/* Positive g means the distance falls as t grows. Each call overwrites the work arrays P and D. */
static double at(BEZ3* b, double t, double* g, double* speed2)
{
    ag_bez3_eval(b->n, b->P0, b->P1, b->P2, b->P3, t, b->P, b->D);
    double d2 = 0.0, gg = 0.0, s2 = 0.0;
    for (int k = 0; k < b->n; ++k) {
        double e = b->X[k] - b->P[k];
        d2 += e * e;
        gg += e * b->D[k];
        s2 += b->D[k] * b->D[k];
    }
    if (g)
        *g = gg;
    if (speed2)
        *speed2 = s2;
    return d2;
}

static double g_of(double t, void* data)
{
    double g = 0.0;
    at(data, t, &g, NULL);
    return g;
}

static int within(double d2, double dtol) { return dtol >= 0.0 && d2 <= dtol * dtol; }

int ag_bez3_closest_brent(const double* P0, const double* P1, const double* P2, const double* P3, double a, double x,
                          double b, double* t, double dtol, double rtol, int n, int max_steps, const double* X)
{
    (void)x;
    (void)max_steps;
    SCRATCH s;
    double* work = scratch_get(&s, 2 * n);
    if (!work)
        return -2;
    BEZ3 bz = {P0, P1, P2, P3, X, n, work, work + n};
    double ga = 0.0, gb = 0.0;
    /* Where g <= 0 at a, or g >= 0 at b, the distance does not fall on moving inwards, so that end
       is taken, or the nearer one if both qualify. Otherwise g changes sign and Brent has a true
       bracket. */
    double da = at(&bz, a, &ga, NULL), db = at(&bz, b, &gb, NULL);
    double r;
    if (ga <= 0.0 && gb >= 0.0)
        r = da <= db ? a : b;
    else if (ga <= 0.0)
        r = a;
    else if (gb >= 0.0)
        r = b;
    else
        r = ag_zero_brent(a, b, ga, gb, 1e-10 + fabs(x) * (rtol > 0.0 ? rtol : 0.0), g_of, &bz);
    *t = r;
    int result = within(at(&bz, r, NULL, NULL), dtol) ? 1 : 0;
    scratch_put(&s);
    return result;
}

/* Returns 1 for a point within dtol, 0 for a parameter found without meeting it, -1 for bad
   arguments and -2 without memory. On entry *t must hold a start inside [a, b]; a negative dtol
   switches the distance test off. */
int ag_bez3_closest_t(int n, const double* P0, const double* P1, const double* P2, const double* P3, double a, double b,
                      const double* X, double dtol, double ptol, int max_steps, double* t)
{
    if (a < 0.0 || b > 1.0 || b < a || n < 1 || !t || !(*t >= a && *t <= b))
        return -1;
    if (max_steps < 5)
        max_steps = 5;
    SCRATCH s;
    double* work = scratch_get(&s, 2 * n);
    if (!work)
        return -2;
    BEZ3 bz = {P0, P1, P2, P3, X, n, work, work + n};
    int result = -3;
    double ga = 0.0, gb = 0.0, sp = 0.0;
    double da = at(&bz, a, &ga, NULL);
    double db = at(&bz, b, &gb, NULL);
    if (within(da, dtol)) {
        *t = a;
        result = 1;
    } else if (*t == a && ga < 0.0) {
        result = 0;
    } else if (within(db, dtol)) {
        *t = b;
        result = 1;
    } else if (*t == b && gb > 0.0) {
        result = 0;
    }
    /* Newton steps on g inside a bracket that keeps the minimum, from the
     * start; when the distance stops falling, the bracket goes to Brent. */
    double lo = a, hi = b, x = *t, best = da < db ? da : db;
    for (int k = 0; k < max_steps && result == -3; ++k) {
        double g = 0.0;
        double d = at(&bz, x, &g, &sp);
        if (within(d, dtol)) {
            *t = x;
            result = 1;
            break;
        }
        if (g > 0.0)
            lo = x;
        else
            hi = x;
        if (hi - lo < ptol) {
            *t = x;
            result = 0;
            break;
        }
        if (k > 0 && d >= best)
            break;
        best = d < best ? d : best;
        /* Zero speed gives no Newton step, so the bracket is halved instead. */
        if (!(sp > 0.0)) {
            x = 0.5 * (lo + hi);
            continue;
        }
        double step = g / sp;
        if (fabs(step) < ptol) {
            *t = ag_clamp(x + step, a, b);
            result = 0;
            break;
        }
        double next = x + step;
        x = next <= lo || next >= hi ? 0.5 * (lo + hi) : next;
    }
    if (result == -3)
        result = ag_bez3_closest_brent(P0, P1, P2, P3, lo, x, hi, t, dtol, ptol, n, max_steps, X);
    scratch_put(&s);
    return result;
}
