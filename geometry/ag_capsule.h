/* Capsules (an axis segment with a radius) that bound pieces of a Bezier
 * segment, the tree of parameter intervals that carries them during
 * subdivision, and the spline-forms cache's capsule tree with its
 * point-on-segment test. Capsules and intervals sit with the curves
 * because the forms cache owns and frees its tree. */
#ifndef QM_GEOMETRY_AG_CAPSULE_H
#define QM_GEOMETRY_AG_CAPSULE_H

#include "geometry/ag_spline.h"

#ifdef __cplusplus
extern "C" {
#endif

/* flat: 0 for a straight or degenerate piece; 1 - (smallest cos^2 between
 * a control-polygon leg and the axis) when the polygon runs monotonically
 * along the axis; 3 when it does not. Axis points are 3D. */
typedef struct AG_CAPSULE {
    double P[3];
    double dir[3];
    double len;
    double radius;
    double flat;
} AG_CAPSULE;

/* A parameter interval of a Bezier segment; refs counts the pairs on a
 * work stack that hold it. */
typedef struct AG_CCI_INTERVAL {
    double t0, t1;
    int refs;
    struct AG_CCI_INTERVAL* parent;
    struct AG_CCI_INTERVAL* left;
    struct AG_CCI_INTERVAL* right;
    AG_CAPSULE* capsule;
} AG_CCI_INTERVAL;

AG_CAPSULE* ag_capsule_new(void);
void ag_capsule_free(AG_CAPSULE** pcap);
/* Copies into `to`, or into a new capsule when `to` is null. */
AG_CAPSULE* ag_capsule_copy(const AG_CAPSULE* from, AG_CAPSULE* to, int dim);
/* Distance between the two capsules' surfaces, 0 when they overlap. */
double ag_capsule_dist(const AG_CAPSULE* a, const AG_CAPSULE* b, int dim);
int ag_capsule_pt_within(const AG_CAPSULE* cap, const double* P, double tol, int dim);

/* Capsules of the n pieces [t_i, t_(i+1)] of a one-span segment; status 1
 * when an attached evaluator failed, 2 when a weight vanished (both also
 * reported as kernel error 5010). */
void ag_bez_capsules(AG_SPLINE* seg, int n, const double* t, AG_CAPSULE** caps, int* status);

AG_CCI_INTERVAL* ag_cci_interval_new(double t0, double t1, int refs, AG_CCI_INTERVAL* parent, const AG_CAPSULE* cap,
                                     int dim);
/* Makes the two halves of an interval with their capsules; status 1, and
 * no halves, when a half was refused (AG_FORMS_ERR detail 8 through the
 * error hook) or a capsule failed (heard as the capsule's error). */
void ag_cci_interval_split(AG_CCI_INTERVAL* iv, AG_SPLINE* seg, int* status);
/* Frees an interval that no pair references and that has no parent, with
 * its children. */
void ag_cci_interval_free(AG_CCI_INTERVAL** piv);

/* 1 when every control point lies within 100 epsilon (relative, L1) of
 * the first. */
int ag_bs_is_degenerate(const AG_SPLINE* bs);

/* ---- The forms cache's capsule tree ------------------------------------ */

/* A spline with the span it is at and a flag asking for the span's box to
 * be refreshed into `box` (of the spline's dimension). */
typedef struct AG_BS_SPAN {
    AG_SPLINE* bs;
    AG_CNODE* node;
    int refresh;
    AG_BOX* box;
} AG_BS_SPAN;

/* The forms of the span's segment into *pforms, 1 when its box was
 * refreshed; null with *err 1 when the segment or its cache cannot be had
 * (AG_FORMS_ERR detail 1 through the error hook, unless no span is given). */
int ag_bs_forms_from_span(AG_BS_SPAN* span, AG_BS_FORMS** pforms, int* err);
AG_CCI_INTERVAL* ag_bs_forms_segments(AG_BS_FORMS* forms, int* err);
/* 1 with t when P lies on the segment; status 1 when a form, its box or
 * the tree could not be made, 2 when the search failed. */
int ag_bs_forms_pt_on(AG_BS_FORMS* forms, const double* P, double* t, AG_CCI_INTERVAL** tree, int* status);
/* Lowers the tree's count by the cache's hold and frees it when unheld. */
void ag_bs_forms_release_tree(AG_BS_FORMS* forms);
int ag_bs_forms_find_pt(AG_BS_FORMS* forms, AG_CCI_INTERVAL** piv, const double* P, double* t, int* status);

#ifdef __cplusplus
}
#endif

#endif
