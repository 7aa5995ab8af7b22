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

#ifdef __cplusplus
}
#endif

#endif
