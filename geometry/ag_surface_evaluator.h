/* A surface's attached exact evaluator (property 38): the record, its
 * dispatch, the proxy control net refreshed from it, and the sampled
 * boxes and frames of such procedural surfaces. */
#ifndef QM_GEOMETRY_AG_SURFACE_EVALUATOR_H
#define QM_GEOMETRY_AG_SURFACE_EVALUATOR_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AG_ATTR_SRF_EVALUATOR 38

/* Evaluation entry: partials up to (du, dv) in the layout of
 * ag_srf_eval_list; 0 done. */
typedef int (*ag_srf_evaluator_fn)(double u, double v, int du, int dv, AG_SURFACE* srf, double** out);

/* Local frame of a patch: origin, axes X, Y and N, extents along X and Y,
 * half extent along N and the normal deviation measure (1: more than 30
 * degrees). */
typedef struct AG_SRF_FRAME {
    double origin[3], x[3], y[3], n[3];
    double ex, ey, half, deviation;
} AG_SRF_FRAME;

struct AG_SRF_EVALUATOR;
/* A null entry lets the kernel's own method run. */
typedef struct AG_SRF_EVALUATOR_ENTRIES {
    void* (*isocurve)(AG_SURFACE* srf, void* crv, int direction, double value);
    ag_srf_evaluator_fn evaluate;
    int (*copy)(AG_SURFACE* src, AG_SURFACE* dst, int mode);
    void (*unused)(void);
    int (*box)(AG_SURFACE* srf, int mode, AG_BOX* box);
    int (*frame)(AG_SURFACE* srf, AG_SRF_FRAME* frame);
    int (*release)(struct AG_SRF_EVALUATOR** prec);
} AG_SRF_EVALUATOR_ENTRIES;

/* master is the record the caller made; copies point at it and share its
 * user data, and only the master's release runs the release entry. */
typedef struct AG_SRF_EVALUATOR {
    AG_SURFACE* owner;
    double value;
    int integer;
    struct AG_SRF_EVALUATOR* master;
    void* user;
    AG_SRF_EVALUATOR_ENTRIES* entries;
} AG_SRF_EVALUATOR;

AG_SRF_EVALUATOR* ag_srf_evaluator_new(AG_SURFACE* owner, double value, int integer, AG_SRF_EVALUATOR* master,
                                       void* user, ag_srf_evaluator_fn evaluate, int (*box)(AG_SURFACE*, int, AG_BOX*),
                                       int (*release)(AG_SRF_EVALUATOR**));
/* Attaches a record as the surface's tag 38; -1 when that fails (the
 * record is then freed). */
int ag_srf_evaluator_attach(AG_SURFACE* srf, AG_SRF_EVALUATOR* rec);
int ag_srf_has_tag38(const AG_SURFACE* srf);
AG_SRF_EVALUATOR* ag_srf_evaluator_of(const AG_SURFACE* srf);
/* The evaluate entry of the surface's record; 0 when it has none. */
ag_srf_evaluator_fn ag_srf_evaluator_entry(const AG_SURFACE* srf);
int ag_srf_evaluator_eval(double u, double v, int du, int dv, AG_SURFACE* srf, double** out);
/* 1 when src has no record or the copy's record cannot be had; else 0 (or
 * the copy entry's result). */
int ag_srf_evaluator_copy(AG_SURFACE* src, AG_SURFACE* dst, int mode);
int ag_srf_evaluator_free(AG_SRF_EVALUATOR** prec);
/* The property list's release of a tag-38 block. */
void ag_srf_evaluator_release(void** pdata);
/* Control points, box and poles made again from the evaluator; 0, or -1
 * without an evaluate entry, or when a point, the box or the poles cannot
 * be had (heard once: AG_SAMPLE_ERR through the error hook, detail 4 for a
 * failed evaluation, the control points then not all made again, 5 for a
 * refused box, the poles' own report). */
int ag_srf_evaluator_refresh(AG_SURFACE* srf);
/* The poles found by sampling each edge: 0, or -1 for an unusable surface
 * or a failed sample (AG_SAMPLE_ERR through the error hook, detail 3 for
 * an edge's corner; the poles then not all set). */
int ag_srf_evaluator_poles(AG_SURFACE* srf);
/* The iso-curve at u = value (direction 0) or v = value (nonzero) that
 * evaluates through the surface's evaluator: entry 0 when present, else
 * crv (its property list cleared) or, when null, the proxy's iso-spline,
 * with a curve evaluator attached and its points made exact at its knots
 * (a record with neither entry gives the net's iso-spline). Every copy of
 * the curve's evaluator owns its own iso data, so pieces cut from the
 * curve outlive it; all refer to the surface, which must outlive them.
 * Null when the surface has no evaluator, the value is off its domain,
 * memory ran out or an exact point cannot be had (heard once:
 * AG_BS_EVALUATOR_ERR; a given crv then keeps its control points). */
AG_SPLINE* ag_srf_evaluator_isocurve(AG_SURFACE* srf, AG_SPLINE* crv, int direction, double value);
/* That curve's evaluator entry (0 done, 2 when the curve or its surface
 * has nothing to evaluate with) and its release of the iso data. */
int ag_iso_evaluator_eval(double t, int n, void* crv, double** out);
int ag_iso_evaluator_free(AG_BS_EVALUATOR* rec);
/* 1 when the surface's record can give exact iso-curves (an iso-curve or
 * an evaluate entry). */
int ag_srf_has_exact_iso(const AG_SURFACE* srf);
/* The iso-curve of any surface: through its evaluator when it has one,
 * else ag_srf_iso_bs. dir 0 fixes u, 1 fixes v. */
AG_SPLINE* ag_srf_iso_bs_exact(int dir, double x, AG_SURFACE* srf, AG_SPLINE* out);
/* Entry 4 when present, else the sampled box; 0, or non-zero when no box
 * was had. */
int ag_srf_evaluator_box_cb(AG_SURFACE* srf, int mode, AG_BOX* box);

/* ---- Sampled bounds --------------------------------------------------------------------- */

/* A sampler: k coordinates of a quantity at (u, v) into out, 1 when it
 * has a value there, 0 when it has none (the sample is left out), -1 when
 * it failed; the surface point when absent. */
typedef int (*ag_srf_sample_fn)(AG_SURFACE* srf, double u, double v, void* data, double* out);

/* Bound checks per coordinate: enabled flags and the bounds. */
typedef struct AG_SAMPLE_BOUNDS {
    const int* low_on;
    const int* high_on;
    const double* low;
    const double* high;
} AG_SAMPLE_BOUNDS;

/* The rectangle [u0, u1] x [v0, v1]: rect = {u0, v0, u1, v1}. Each
 * returns 0, 1 when a checked bound was crossed, or AG_SAMPLE_FAILED when
 * a sample failed (AG_SAMPLE_ERR, detail 1, through the error hook) or k
 * does not fit
 * the sampler; the box is then no bound of anything. */
enum { AG_SAMPLE_FAILED = -1, AG_SAMPLE_ERR = 7422 };
int ag_srf_sample_box(AG_SURFACE* srf, double u, double v, int k, ag_srf_sample_fn f, void* data, AG_BOX* box,
                      int start, int check, const AG_SAMPLE_BOUNDS* bounds);
int ag_srf_sample_edge(AG_SURFACE* srf, int kind, const double* rect, int n, int end_rule, int k, ag_srf_sample_fn f,
                       void* data, AG_BOX* box, int check, const AG_SAMPLE_BOUNDS* bounds);
int ag_srf_sample_grid(AG_SURFACE* srf, const double* rect, int n, int k, ag_srf_sample_fn f, void* data, AG_BOX* box,
                       double* growth, int check, const AG_SAMPLE_BOUNDS* bounds);
int ag_srf_region_box(AG_SURFACE* srf, const double* rect, int k, ag_srf_sample_fn f, void* data, double margin,
                      AG_BOX* box, int check, const AG_SAMPLE_BOUNDS* bounds);
/* Union of the sampled boxes of every span (mode 0) or of the current
 * span (mode 1): 0, or -1 for an unusable surface or a failed sample. */
int ag_srf_evaluator_box(AG_SURFACE* srf, int mode, AG_BOX* box);
int ag_srf_frame_coords_cb(AG_SURFACE* srf, double u, double v, void* data, double* out);
int ag_srf_normal_cos_cb(AG_SURFACE* srf, double u, double v, void* data, double* out);
int ag_srf_dist_cb(AG_SURFACE* srf, double u, double v, void* data, double* out);
/* 0 done, 2 degenerate partials at the centre, 3 when the surface's box
 * cannot be had, -1 when a sample failed (AG_SAMPLE_ERR through the error
 * hook, detail 2 for the centre's partials). */
int ag_srf_evaluator_cone(AG_SURFACE* srf, AG_SRF_FRAME* frame);

#ifdef __cplusplus
}
#endif

#endif
