/* Segment records of a traced branch: filled from marching points and a
 * middle, split at the middle, given chord-length parameters, and told
 * straight, a consistent arc, or neither. */
#include "geometry/ag_xc_segment.h"

#include "geometry/ag_numeric.h"

#include <float.h>
#include <math.h>

/* Only pointers are stored: the segment borrows the caller's buffers, which must outlive it, and a
   middle found later is written straight into them. */
void ag_xc_seg_set_mid_only(double* P, double* T, double* uvA, double* duvA, double* uvB, double* duvB, double* tm,
                            AG_XC_SEG* seg)
{
    seg->Pm = P;
    seg->Tm = T;
    seg->uvAm = uvA;
    seg->dAm = duvA;
    seg->uvBm = uvB;
    seg->dBm = duvB;
    seg->tm = tm;
}

void ag_xc_seg_set_mid(double* P, double* T, double* uvA, double* duvA, double* uvB, double* duvB, double* t0,
                       double* tm, double* t1, AG_XC_SEG* seg)
{
    ag_xc_seg_set_mid_only(P, T, uvA, duvA, uvB, duvB, tm, seg);
    seg->t0 = t0;
    seg->t1 = t1;
}

void ag_xc_seg_set_ends(AG_MARCHPT* from, AG_MARCHPT* to, AG_XC_SEG* seg)
{
    seg->P0 = from->P, seg->T0 = from->T;
    seg->uvA0 = from->uvA, seg->dA0 = from->dA, seg->uvB0 = from->uvB, seg->dB0 = from->dB;
    seg->P1 = to->P, seg->T1 = to->T;
    seg->uvA1 = to->uvA, seg->dA1 = to->dA, seg->uvB1 = to->uvB, seg->dB1 = to->dB;
}

/* Both halves still hold the whole's middle pointers, and that middle is now their shared end.
   Give each half new buffers through ag_xc_seg_set_mid_only before finding its own middle, or the
   shared point is overwritten. */
void ag_xc_seg_split(const AG_XC_SEG* seg, AG_XC_SEG* first, AG_XC_SEG* second)
{
    *first = *seg;
    *second = *seg;
    first->P1 = seg->Pm, first->T1 = seg->Tm, first->t1 = seg->tm;
    first->uvA1 = seg->uvAm, first->dA1 = seg->dAm, first->uvB1 = seg->uvBm, first->dB1 = seg->dBm;
    second->P0 = seg->Pm, second->T0 = seg->Tm, second->t0 = seg->tm;
    second->uvA0 = seg->uvAm, second->dA0 = seg->dAm, second->uvB0 = seg->uvBm, second->dB0 = seg->dBm;
}

void ag_xc_seg_chord_params(AG_XC_SEG* seg)
{
    *seg->t0 = 0.0;
    *seg->t1 = ag_v_dist(seg->P0, seg->Pm, 3) + ag_v_dist(seg->Pm, seg->P1, 3);
    *seg->tm = 0.5 * *seg->t1;
}

/* Checking both ways matters: a middle lying on both end tangents still fails when its own tangent
   tilts away from the ends. */
int ag_xc_seg_is_straight(const AG_XC_SEG* seg, double tol)
{
    return ag_v_dist_line(seg->Pm, seg->P0, seg->T0, 3) <= tol && ag_v_dist_line(seg->Pm, seg->P1, seg->T1, 3) <= tol &&
           ag_v_dist_line(seg->P0, seg->Pm, seg->Tm, 3) <= tol && ag_v_dist_line(seg->P1, seg->Pm, seg->Tm, 3) <= tol;
}

int ag_xc_seg_classify(int count, int use_count, AG_XC_SEG* seg, double tol)
{
    /* A count in use gives at least 2 (3 gives 4), so it cannot be mistaken for the straight
       test's 0 or 1. */
    seg->flag = count > 0 && use_count ? count + 1 : ag_xc_seg_is_straight(seg, tol);
    return seg->flag;
}

/* Where the tangent line through P along T crosses the line through F
 * along n, as a height along n; 0 (skipped) when the two run parallel. */
static double tangent_height(const double* F, const double* P, const double* T, const double* n, int dim)
{
    /* Needs unit n and T. With F (0,0), n (0,1), P (-1,0) and T (0.6,0.8), c is 0.8, k is 0.36 and
       the height is 0.48 / 0.36 = 4/3. */
    double c = ag_v_dot(n, T, dim), k = 1.0 - c * c, FP[3];
    if (fabs(k) <= sqrt(DBL_EPSILON))
        return 0.0;
    ag_v_sub(F, P, FP, dim);
    return (c * ag_v_dot(FP, T, dim) - ag_v_dot(FP, n, dim)) / k;
}

/* 1 straight, 2 a consistent arc (both tangent heights beyond far on one
 * side, the middle between near and them), else 0. */
static int bulge(double hs, double he, double hm, double straight, double far, double near)
{
    /* Tested first, so in (u, v), where straight is 1e-4, heights of 5e-5 count as straight
       although they exceed far. */
    if (fabs(hs) < straight && fabs(he) < straight && fabs(hm) < straight)
        return 1;
    /* Heights 0.02 and 0.02 with the middle at 0.01 make an arc; a middle at 0.03 lies beyond the
       tangents and gives 0. */
    if (hs > far && he > far && hm > near && hm < fmin(hs, he) - near)
        return 2;
    if (hs < -far && he < -far && -hm > near && -hm < fmin(-hs, -he) - near)
        return 2;
    return 0;
}

int ag_xc_seg_bulge_3d(double tol, const double* F, AG_XC_SEG* seg, const double* n)
{
    /* The middle point must already be set. The result replaces whatever ag_xc_seg_classify left
       in the same flag. */
    double hs = tangent_height(F, seg->P0, seg->T0, n, 3), he = tangent_height(F, seg->P1, seg->T1, n, 3);
    double hm = ag_v_dot_diff(seg->Pm, F, n, 3);
    seg->flag = bulge(hs, he, hm, tol, 1e-5, 1e-6);
    return seg->flag;
}

int ag_xc_seg_bulge_2d(int which, AG_XC_SEG* seg, int* err)
{
    const double* a = which == 1 ? seg->uvA0 : seg->uvB0;
    const double* m = which == 1 ? seg->uvAm : seg->uvBm;
    const double* b = which == 1 ? seg->uvA1 : seg->uvB1;
    const double* d0 = which == 1 ? seg->dA0 : seg->dB0;
    const double* d1 = which == 1 ? seg->dA1 : seg->dB1;
    double c[2] = {b[0] - a[0], b[1] - a[1]}, len = hypot(c[0], c[1]);
    /* Coincident ends give no chord direction. The stored flag stays as it was, and only err tells
       this 0 from "neither". */
    if (len == 0.0) {
        if (err)
            *err = 1;
        return 0;
    }
    double u[2] = {c[0] / len, c[1] / len}, n[2] = {-u[1], u[0]};
    /* F is the foot of the middle on the chord, so hm is the middle's signed offset: ends (0,0)
       and (4,0) with middle (1,0.5) give F (1,0) and hm 0.5. */
    double s = (m[0] - a[0]) * u[0] + (m[1] - a[1]) * u[1];
    double F[2] = {a[0] + s * u[0], a[1] + s * u[1]};
    /* The heights are read along unit tangents. */
    double l0 = hypot(d0[0], d0[1]), l1 = hypot(d1[0], d1[1]);
    /* A zero derivative stays a zero vector, and its height comes out as 0 because F and the end
       both lie on the chord; that rules out an arc. */
    double t0[2] = {l0 > 0 ? d0[0] / l0 : 0, l0 > 0 ? d0[1] / l0 : 0},
           t1[2] = {l1 > 0 ? d1[0] / l1 : 0, l1 > 0 ? d1[1] / l1 : 0};
    double hs = tangent_height(F, a, t0, n, 2), he = tangent_height(F, b, t1, n, 2);
    double hm = ag_v_dot_diff(m, F, n, 2);
    int flag = bulge(hs, he, hm, 1e-4, 1e-5, 1e-6);
    if (which == 1)
        seg->flagA = flag;
    else
        seg->flagB = flag;
    return flag;
}
