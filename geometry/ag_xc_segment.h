/* A piece of a traced intersection branch between two marching points,
 * with its middle: the record points at data its caller keeps, and the
 * operations fill, split and parameterise it and say whether it is
 * straight or bends one consistent way. */
#ifndef QM_GEOMETRY_AG_XC_SEGMENT_H
#define QM_GEOMETRY_AG_XC_SEGMENT_H

#include "geometry/ag_ssx_fit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* flag: the 3D segment's class (0, 1 straight, 2 a consistent arc, or a
 * caller's count); flagA, flagB: the class of its (u, v) segment on each
 * surface. Every other entry points at the caller's storage. */
typedef struct AG_XC_SEG {
    int flag, flagA, flagB;
    double *P0, *Pm, *P1;
    double *T0, *Tm, *T1;
    double *t0, *tm, *t1;
    double *uvA0, *uvB0, *uvAm, *uvBm, *uvA1, *uvB1;
    double *dA0, *dB0, *dAm, *dBm, *dA1, *dB1;
} AG_XC_SEG;

void ag_xc_seg_set_mid(double* P, double* T, double* uvA, double* duvA, double* uvB, double* duvB, double* t0,
                       double* tm, double* t1, AG_XC_SEG* seg);
void ag_xc_seg_set_mid_only(double* P, double* T, double* uvA, double* duvA, double* uvB, double* duvB, double* tm,
                            AG_XC_SEG* seg);
/* The start entries at the data of from, the end entries at those of to. */
void ag_xc_seg_set_ends(AG_MARCHPT* from, AG_MARCHPT* to, AG_XC_SEG* seg);
/* first = [start, middle], second = [middle, end]; the halves' own middle
 * entries are left to the caller. */
void ag_xc_seg_split(const AG_XC_SEG* seg, AG_XC_SEG* first, AG_XC_SEG* second);
/* t0 = 0, t1 = the two chords' length, tm = t1 / 2. */
void ag_xc_seg_chord_params(AG_XC_SEG* seg);
/* 1 when the middle lies within tol of the end tangent lines and the ends
 * within tol of the middle tangent line. */
int ag_xc_seg_is_straight(const AG_XC_SEG* seg, double tol);
/* count + 1 when count > 0 and use_count is set, else 1 straight or 0;
 * stored in flag. */
int ag_xc_seg_classify(int count, int use_count, AG_XC_SEG* seg, double tol);
/* The 3D segment against the line through the foot F along the unit n
 * across its chord: 1 straight within tol, 2 a consistent arc, else 0;
 * stored in flag. */
int ag_xc_seg_bulge_3d(double tol, const double* F, AG_XC_SEG* seg, const double* n);
/* The same for the (u, v) segment on surface which (1 A, 2 B), stored in
 * flagA or flagB; err set for a zero chord. */
int ag_xc_seg_bulge_2d(int which, AG_XC_SEG* seg, int* err);

/* ---- The middle point ------------------------------------------------------------------ */

/* The segment's middle on both surfaces, in the tracer's cutting plane
 * through p across n: from the (u, v) guesses at fraction f = 1/2 of the
 * cubic through each surface's end (u, v) and directions, then 1/4, 1/8
 * and 1/16 when the point cannot be solved (to 1e-8). Stores the midpoint
 * of the two surface points, the unit tangent N_B x N_A, each surface's
 * (u, v) and unit (u, v) direction of that tangent, and tm = t0 + f (t1 -
 * t0); the records are left evaluated with their normals there. 1 when
 * stored; 0 when no guess converges, a surface cannot be evaluated, the
 * normals are parallel or a (u, v) direction cannot be had (err set). */
int ag_xc_seg_mid_ssx(const double* p, const double* n, AG_SSX_REC* evalA, AG_SSX_REC* evalB, AG_XC_SEG* seg, int* err);
/* The middle of a segment between a plane and a surface (side 1: the
 * plane is A; side 2: it is B). planeA or planeB is the plane when its
 * side is the plane's (null: that record's surface); the other is not
 * read. The plane's centre normal goes into its record's N; the surface is
 * met by the line through P0 + f (P1 - P0) along unit(N x (P1 - P0)), f
 * as in ag_xc_seg_mid_ssx (a miss, a failed evaluation or parallel
 * normals try the next f). Stores the surface point, the unit tangent N_B
 * x N_A, both sides' (u, v) and (u, v) directions, the 3D class of the
 * segment against that line (ag_xc_seg_bulge_3d with tol) and tm by the
 * lengths of the two chords. The plane's answer of its (u, v) direction
 * (1) when stored; 0 for a direction across the chord of length at most
 * 1e-6, no middle after four tries, a middle farther than tol from the
 * plane, a tangent normal to the plane or a (u, v) direction that cannot
 * be had (err set). */
int ag_xc_seg_mid_plane(int side, AG_SSX_REC* evalA, AG_SSX_REC* evalB, AG_SURFACE* planeA, AG_SURFACE* planeB,
                        double tol, AG_XC_SEG* seg, int* err);

#ifdef __cplusplus
}
#endif

#endif
