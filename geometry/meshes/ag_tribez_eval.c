/* Evaluation of triangular Bezier patches: de Casteljau over the control
 * net down to second differences, and the quotient rules that turn
 * homogeneous values into rational points and derivatives, with the limit
 * form at a vanishing weight. */
#include <math.h>
#include <string.h>

#include "geometry/ag_tribezier.h"

#define STACK_NET 112
#define STACK_SCRATCH 30

/* One step at (w, u, v) on a net of degree d: point (s, j) of levels
 * 0..d - 1 becomes w·P(s, j) + u·P(s + 1, j) + v·P(s + 1, j + 1). Level s + 1
 * is still untouched when level s is written, so the step works in place. */
static void casteljau_step(int k, double w, double u, double v, int d, double* net)
{
    for (int s = 0; s < d; ++s) {
        double* row = net + (size_t)k * (s * (s + 1) / 2);
        double* below = net + (size_t)k * ((s + 1) * (s + 2) / 2);
        for (int j = 0; j <= s; ++j)
            for (int x = 0; x < k; ++x)
                row[j * k + x] = w * row[j * k + x] + u * below[j * k + x] + v * below[(j + 1) * k + x];
    }
}

static void put_or_zero(double* out, const double* value, int k)
{
    if (!out)
        return;
    if (value)
        ag_v_copy(value, out, k);
    else
        ag_v_zero(out, k);
}

void ag_tribez_decasteljau(int k, double w, double u, double v, int n, const double* net, double* P, double* Du,
                           double* Dv, double* Duu, double* Duv, double* Dvv)
{
    int count = k * ag_tribez_n_points(n);
    double local[STACK_NET];
    double* work = count <= STACK_NET ? local : ag_alloc_dbl(count);
    if (!work)
        return;
    ag_v_copy(net, work, count);
    for (int d = n; d > 2; --d)
        casteljau_step(k, w, u, v, d, work);
    if (n >= 2) {
        const double *Q200 = work, *Q110 = work + k, *Q101 = work + 2 * k;
        const double *Q020 = work + 3 * k, *Q002 = work + 5 * k;
        for (int x = 0; x < k; ++x) {
            if (Duu)
                Duu[x] = Q020[x] - 2.0 * Q110[x] + Q200[x];
            if (Dvv)
                Dvv[x] = Q002[x] - 2.0 * Q101[x] + Q200[x];
        }
        casteljau_step(k, w, u, v, 2, work);
    } else {
        put_or_zero(Duu, NULL, k);
        put_or_zero(Dvv, NULL, k);
    }
    put_or_zero(Duv, NULL, k);
    if (n >= 1) {
        if (Du)
            ag_v_sub(work + k, work, Du, k);
        if (Dv)
            ag_v_sub(work + 2 * k, work, Dv, k);
        casteljau_step(k, w, u, v, 1, work);
    } else {
        put_or_zero(Du, NULL, k);
        put_or_zero(Dv, NULL, k);
    }
    put_or_zero(P, work, k);
    if (work != local)
        ag_free_dbl(&work, count);
}

/* Number of outputs of an evaluation of order m: point, then the first
 * and the second derivatives. */
static int outputs_of_order(int m) { return m <= 0 ? 1 : m == 1 ? 3 : 6; }

int ag_tribez_eval_m(double u, double v, void* ob, int quadrant, int nu, int nv, double** out)
{
    (void)quadrant;
    AG_TRIBEZIER* tb = ob;
    int m = nu > nv ? nu : nv;
    if (!tb || !tb->P || !out || m < 0 || m > 2)
        return -1;
    double w = 1.0 - u - v;
    int d = (int)tb->dim, k = d + (int)tb->rat, wanted = outputs_of_order(m);
    double local[6 * STACK_SCRATCH];
    double* scratch = 6 * k <= 6 * STACK_SCRATCH ? local : ag_alloc_dbl(6 * k);
    if (!scratch)
        return -1;
    double* slot[6];
    for (int i = 0; i < 6; ++i)
        slot[i] = scratch + i * k;
    int result;
    if (!tb->rat) {
        for (int i = 0; i < wanted; ++i)
            if (out[i])
                slot[i] = out[i];
        ag_tribez_decasteljau(k, w, u, v, tb->degree, tb->P, slot[0], slot[1], slot[2], slot[3], slot[4], slot[5]);
        result = 0;
    } else {
        ag_tribez_decasteljau(k, w, u, v, tb->degree, tb->P, slot[0], slot[1], slot[2], slot[3], slot[4], slot[5]);
        double* o[6] = {NULL, NULL, NULL, NULL, NULL, NULL};
        for (int i = 0; i < wanted; ++i)
            o[i] = out[i];
        result =
            ag_rat_derivs2(d, slot[0], slot[1], slot[2], slot[3], slot[4], slot[5], o[0], o[1], o[2], o[3], o[4], o[5]);
        if (result < m)
            result = -1;
    }
    if (scratch != local)
        ag_free_dbl(&scratch, 6 * k);
    return result;
}

/* ---- Quotient rules ------------------------------------------------------------ */

#define EPS 2.220446049250313e-16 /* 2^-52 */

/* out = a·A + b·B + c·C over d values, any of A, B, C null counting as zero. */
static void combine(int d, double a, const double* A, double b, const double* B, double c, const double* C, double* out)
{
    for (int x = 0; x < d; ++x)
        out[x] = (A ? a * A[x] : 0.0) + (B ? b * B[x] : 0.0) + (C ? c * C[x] : 0.0);
}

static int homogeneous_zero(int d, const double* H) { return ag_v_len2(H, d) <= EPS * d; }

/* Where the weight vanishes the point is the limit of H/w along the
 * derivative whose weight is larger; only first derivatives have a limit
 * form here. */
static int limit_derivs2(int d, const double* H, const double* Hu, const double* Hv, const double* Huu,
                         const double* Huv, const double* Hvv, double* P, double* Su, double* Sv)
{
    if (!homogeneous_zero(d, H))
        return -2;
    int along_u;
    if (Hu && (!Hv || fabs(Hv[d]) < fabs(Hu[d])))
        along_u = 1;
    else if (Hv)
        along_u = 0;
    else
        return -1;
    const double* Ho = along_u ? Hu : Hv;
    double o = Ho[d];
    if (!(o * o > EPS))
        return -1;
    if (P)
        ag_v_scale(1.0 / o, Ho, P, d);
    int complete = 1;
    double o2 = o * o;
    /* The derivative along the limit direction comes from the second
     * derivative of that direction, the cross one from the mixed one. */
    const double* Hoo = along_u ? Huu : Hvv;
    const double* Hx = along_u ? Hv : Hu;
    double* So = along_u ? Su : Sv;
    double* Sx = along_u ? Sv : Su;
    if (So) {
        if (Hoo)
            combine(d, 0.5 / o, Hoo, -0.5 * Hoo[d] / o2, Ho, 0.0, NULL, So);
        else
            complete = 0;
    }
    if (Sx) {
        if (Hoo && Huv && Hx) {
            for (int x = 0; x < d; ++x)
                Sx[x] = (0.5 * Hoo[d] * Hx[x] - Huv[d] * Ho[x]) / o2 + Huv[x] / o - 0.5 * Hx[d] / o2 * Hoo[x];
        } else {
            complete = 0;
        }
    }
    return complete ? 1 : 0;
}

int ag_rat_derivs2(int d, const double* H, const double* Hu, const double* Hv, const double* Huu, const double* Huv,
                   const double* Hvv, double* P, double* Su, double* Sv, double* Suu, double* Suv, double* Svv)
{
    if (!H)
        return -1;
    double w = H[d];
    if (w * w <= EPS)
        return limit_derivs2(d, H, Hu, Hv, Huu, Huv, Hvv, P, Su, Sv);
    int complete = 1;
    double w2 = w * w, w3 = w2 * w;
    if (P)
        ag_v_scale(1.0 / w, H, P, d);
    if (Su) {
        if (Hu)
            combine(d, 1.0 / w, Hu, -Hu[d] / w2, H, 0.0, NULL, Su);
        else
            complete = 0;
    }
    if (Sv) {
        if (Hv)
            combine(d, 1.0 / w, Hv, -Hv[d] / w2, H, 0.0, NULL, Sv);
        else
            complete = 0;
    }
    if (Suu && Hu && Huu)
        combine(d, 1.0 / w, Huu, -2.0 * Hu[d] / w2, Hu, (2.0 * Hu[d] * Hu[d] - Huu[d] * w) / w3, H, Suu);
    if (Svv && Hv && Hvv)
        combine(d, 1.0 / w, Hvv, -2.0 * Hv[d] / w2, Hv, (2.0 * Hv[d] * Hv[d] - Hvv[d] * w) / w3, H, Svv);
    if (Suv && Hu && Hv && Huv) {
        double c = (2.0 * Hu[d] * Hv[d] / w - Huv[d]) / w2;
        for (int x = 0; x < d; ++x)
            Suv[x] = Huv[x] / w - Hv[d] / w2 * Hu[x] - Hu[d] / w2 * Hv[x] + c * H[x];
    }
    return complete ? 2 : 0;
}

int ag_rat_derivs1(int d, const double* H, const double* H1, const double* H2, double* P, double* D1, double* D2)
{
    if (!H)
        return -1;
    double w = H[d];
    if (w * w <= EPS) {
        if (!homogeneous_zero(d, H))
            return -2;
        if (!H1)
            return -1;
        double o1 = H1[d];
        if (o1 * o1 > EPS) {
            if (P)
                ag_v_scale(1.0 / o1, H1, P, d);
            if (D1) {
                if (H2)
                    combine(d, 0.5 / o1, H2, -H2[d] / (o1 * o1), H1, 0.0, NULL, D1);
                else
                    ag_v_zero(D1, d);
            }
            return 1;
        }
        if (!homogeneous_zero(d, H1))
            return -2;
        if (!H2 || !(H2[d] * H2[d] > EPS))
            return -1;
        if (P)
            ag_v_scale(1.0 / H2[d], H2, P, d);
        return 0;
    }
    double w2 = w * w;
    if (P)
        ag_v_scale(1.0 / w, H, P, d);
    if (D1 && H1)
        combine(d, 1.0 / w, H1, -H1[d] / w2, H, 0.0, NULL, D1);
    if (D2 && H1 && H2)
        combine(d, 1.0 / w, H2, -2.0 * H1[d] / w2, H1, (2.0 * H1[d] * H1[d] - H2[d] * w) / (w2 * w), H, D2);
    return 2;
}
