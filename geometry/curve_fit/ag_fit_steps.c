/* The span samples and chain steps of the conic and rational cubic fitters:
 * binding and halving them, chord-length knots, the planar Hermite guess
 * of a middle (u, v), the cutting plane through the chord midpoint, the
 * straightness tests and the inner control points of a rational cubic
 * span. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_fit_samples.h"

/* Only addresses are kept, so the caller's buffers must outlive the record, and a later write
   through it, as to the knots, lands in them. The kind is not set here. */
AG_FIT_SAMPLE3* ag_sample3_set(double* P0, double* Pm, double* P1, double* T0, double* Tm, double* T1, double* k0,
                               double* km, double* k1, AG_FIT_SAMPLE3* rec)
{
    rec->P0 = P0;
    rec->Pm = Pm;
    rec->P1 = P1;
    rec->T0 = T0;
    rec->Tm = Tm;
    rec->T1 = T1;
    rec->k0 = k0;
    rec->km = km;
    rec->k1 = k1;
    return rec;
}

/* The halves share the middle's storage, so a change to it shows in both. Their own middles and
   kinds are not set and must be bound before a test reads them. */
void ag_sample3_halves(const AG_FIT_SAMPLE3* rec, AG_FIT_SAMPLE3* first, AG_FIT_SAMPLE3* second)
{
    first->P0 = rec->P0;
    first->T0 = rec->T0;
    first->k0 = rec->k0;
    first->P1 = rec->Pm;
    first->T1 = rec->Tm;
    first->k1 = rec->km;
    second->P0 = rec->Pm;
    second->T0 = rec->Tm;
    second->k0 = rec->km;
    second->P1 = rec->P1;
    second->T1 = rec->T1;
    second->k1 = rec->k1;
}

void ag_x_step_mid_set_tm(double* M, double* TM, double* uvA, double* uvB, double* dA, double* dB, double* tm,
                          AG_X_STEP* step)
{
    step->s.Pm = M;
    step->s.Tm = TM;
    step->s.km = tm;
    step->uvAm = uvA;
    step->uvBm = uvB;
    step->dAm = dA;
    step->dBm = dB;
}

void ag_x_step_mid_set(double* M, double* TM, double* uvA, double* uvB, double* dA, double* dB, double* t0, double* tm,
                       double* t1, AG_X_STEP* step)
{
    ag_x_step_mid_set_tm(M, TM, uvA, uvB, dA, dB, tm, step);
    step->s.k0 = t0;
    step->s.k1 = t1;
}

/* The step's middle must be bound first, since it becomes the inner end of both halves. second may
   be the step itself, but first may not: its new ends would overwrite values that second still
   needs. */
void ag_x_step_split(AG_X_STEP* second, AG_X_STEP* first, const AG_X_STEP* step)
{
    ag_sample3_halves(&step->s, &first->s, &second->s);
    first->uvA0 = step->uvA0;
    first->dA0 = step->dA0;
    first->uvB0 = step->uvB0;
    first->dB0 = step->dB0;
    first->uvA1 = step->uvAm;
    first->dA1 = step->dAm;
    first->uvB1 = step->uvBm;
    first->dB1 = step->dBm;
    second->uvA0 = step->uvAm;
    second->dA0 = step->dAm;
    second->uvB0 = step->uvBm;
    second->dB0 = step->dBm;
    second->uvA1 = step->uvA1;
    second->dA1 = step->dA1;
    second->uvB1 = step->uvB1;
    second->dB1 = step->dB1;
}

void ag_x_step_chord_knots(AG_FIT_SAMPLE3* step)
{
    *step->k0 = 0.0;
    *step->k1 = ag_v_dist(step->Pm, step->P0, 3) + ag_v_dist(step->P1, step->Pm, 3);
    *step->km = *step->k1 / 2.0;
}

/* Evaluates a cubic Bezier at f, with inner points a third of the chord along each end direction.
   From (0,0) to (3,0) with directions (0,1) and (0,-1), k is 1, the inner points are (0,1) and
   (3,1), and f = 0.5 gives (1.5, 0.75). */
void ag_uv_hermite_at(double f, const double* uv0, const double* d0, const double* uv1, const double* d1, double* out)
{
    double k = ag_v_dist(uv0, uv1, 2) / 3.0;
    if (k < 1e-6) {
        ag_v_lin_comb(1.0 - f, uv0, f, uv1, out, 2);
        return;
    }
    double c[4][2];
    ag_v_copy(uv0, c[0], 2);
    ag_v_add_scaled(uv0, k, d0, c[1], 2);
    ag_v_sub_scaled(uv1, k, d1, c[2], 2);
    ag_v_copy(uv1, c[3], 2);
    /* Rising i lets each blend overwrite c[i] while c[i + 1] still holds the previous level. */
    for (int level = 3; level > 0; --level)
        for (int i = 0; i < level; ++i)
            ag_v_lin_comb(1.0 - f, c[i], f, c[i + 1], c[i], 2);
    ag_v_copy(c[0], out, 2);
}

/* Returns 0 with M and N unwritten when the ends nearly coincide, otherwise 1 with a unit N. */
int ag_fit_cut_plane(const double* P0, const double* Q0, const double* Q1, const double* P1, int kind, double* M,
                     double* N)
{
    double D[3], d[3];
    ag_v_sub(P1, P0, D, 3);
    double len = ag_v_len(D, 3);
    if (len < AG_EPS)
        return 0;
    ag_v_mid(P0, P1, M, 3);
    ag_v_scale(1.0 / len, D, d, 3);
    /* Kind 1 takes the part of the chord perpendicular to Q0 - M, so the plane contains that
       direction; kind 2 takes the plane through M, Q0 and Q1. */
    if (kind == 1 || kind == 2) {
        double a[3], b[3], n[3];
        if (kind == 1) {
            ag_v_sub(Q0, M, a, 3);
            ag_v_cross(D, a, b);
            ag_v_cross(a, b, n);
        } else {
            ag_v_sub(Q1, M, a, 3);
            ag_v_sub(Q0, M, b, 3);
            ag_v_cross(a, b, n);
        }
        double l = ag_v_len(n, 3);
        if (l >= AG_EPS) {
            ag_v_scale(1.0 / l, n, n, 3);
            /* A plane running too nearly along the chord is refused for the perpendicular one. The
               sign is ignored, so for kind 2 N may point against the chord. */
            if (fabs(ag_v_dot(n, d, 3)) >= 0.25) {
                ag_v_copy(n, N, 3);
                return 1;
            }
        }
    }
    ag_v_copy(d, N, 3);
    return 1;
}

/* Only distances to lines count here; the order of the points along them is not tested. */
int ag_x_step_on_tangents(const AG_FIT_SAMPLE3* step, double tol)
{
    return ag_v3_dist_line(step->Pm, step->P0, step->T0) < tol && ag_v3_dist_line(step->Pm, step->P1, step->T1) < tol &&
           ag_v3_dist_line(step->P0, step->Pm, step->Tm) < tol && ag_v3_dist_line(step->P1, step->Pm, step->Tm) < tol;
}

/* M within tol2 (squared) of base + s dir. */
static int near_on_line(const double* M, const double* base, double s, const double* dir, double tol2)
{
    double X[3];
    ag_v_add_scaled(base, s, dir, X, 3);
    return ag_v_dist2(M, X, 3) <= tol2;
}

int ag_x_step_is_straight(const AG_FIT_SAMPLE3* step, double tol)
{
    const double *P0 = step->P0, *M = step->Pm, *P1 = step->P1;
    double tol2 = tol * tol;
    if (ag_v_dist2(P0, P1, 3) < 1e-12 && ag_v_dist2(P0, M, 3) < 1e-12 && ag_v_dist2(M, P1, 3) < 1e-12)
        return 1;
    /* T0 and T1 must be unit vectors for b and c to give the foot of M. M has to lie ahead of P0
       and behind P1. */
    double b = ag_v_dot_diff(M, P0, step->T0, 3);
    if (b < 1e-6 || !near_on_line(M, P0, b, step->T0, tol2))
        return 0;
    double c = ag_v_dot_diff(M, P1, step->T1, 3);
    if (c > -1e-6 || !near_on_line(M, P1, c, step->T1, tol2))
        return 0;
    double D[3];
    ag_v_sub(P1, P0, D, 3);
    if (ag_v_len2(D, 3) < 1e-12)
        return 1;
    double e = ag_v_len(D, 3);
    ag_v_scale(1.0 / e, D, D, 3);
    double f = ag_v_dot_diff(M, P0, D, 3);
    /* The foot of M must also fall inside the chord, clear of both ends. */
    return f >= 1e-6 && f <= e - 1e-6 && near_on_line(M, P0, f, D, tol2);
}

/* Q0 and Q1 are replaced in place, and f1 must not be 1. With f1 = 0.6, f2 = 0.5, d is 4, c 0.75
   and both weights 4/3: if Q0 equals Q1, this is the conic of middle weight 1.5 raised to degree
   three. */
void ag_cubic_inner_cvs(double f1, double f2, const double* P0, double* Q0, double* Q1, const double* P1, double* w1,
                        double* w2)
{
    double d = (1.0 + f1) / (1.0 - f1), f = f1 * (1.0 - 2.0 * f2);
    double g = d * (f + 1.0) + 2.0 * f * f2, h = 1.0 - f2, F = d * (1.0 - f) - 2.0 * f * h;
    double c = (2.0 * (h * g + F * f2) / d + F + g) * f1 * f2 / F;
    double l = 1.0 - c, fp = F * l / g, k = h * l + f2 * fp;
    *w1 = l * (d / 3.0) / k;
    *w2 = fp * (d / 3.0) / k;
    ag_v_lin_comb(fp, P0, 1.0 - fp, Q0, Q0, 3);
    ag_v_lin_comb(l, P1, c, Q1, Q1, 3);
}

/* Straightness wins over the conic: a = 1 with conic_ok gives 1 on a straight step, otherwise 2. */
int ag_x_chain_kind_a(int a, int conic_ok, AG_FIT_SAMPLE3* step, double tol)
{
    step->kind = ag_x_step_is_straight(step, tol) ? 1 : a > 0 && conic_ok ? a + 1 : 0;
    return step->kind;
}

/* The conic wins here, so the same straight step gives 2; straightness is tested only when no
   conic is allowed. */
int ag_x_chain_kind_b(int a, int conic_ok, AG_FIT_SAMPLE3* step, double tol)
{
    step->kind = a > 0 && conic_ok ? a + 1 : ag_x_step_is_straight(step, tol) ? 1 : 0;
    return step->kind;
}
