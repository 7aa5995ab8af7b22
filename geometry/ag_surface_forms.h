/* One surface patch in several forms (non-homogeneous, homogeneous, power)
 * with a quadtree of sub-patches bounded by slabs, and the point-on test
 * that searches that tree. */
#ifndef QM_GEOMETRY_AG_SURFACE_FORMS_H
#define QM_GEOMETRY_AG_SURFACE_FORMS_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A rectangle org + s du + t dv (0 <= s <= lu, 0 <= t <= lv) thickened by
 * half along nrm; flat 1 means not flat enough for a Newton finish. */
typedef struct AG_SLAB {
    double org[3], du[3], dv[3], nrm[3];
    double lu, lv, half, flat;
} AG_SLAB;

/* One node of the quadtree over a patch's parameter rectangle; children 0
 * lower-left, 1 lower-right, 2 upper-right, 3 upper-left. count holds the
 * references caches keep on a root. */
typedef struct AG_SRF_SEG {
    double umin, umax, vmin, vmax;
    int count;
    struct AG_SRF_SEG* parent;
    struct AG_SRF_SEG* child[4];
    AG_SLAB* bound;
} AG_SRF_SEG;

typedef struct AG_SRF_FORMS {
    AG_SURFACE* nonhom;
    AG_SURFACE* hom;
    AG_SURFACE* power;
    AG_SRF_SEG* segs;
    int keep;
} AG_SRF_FORMS;

/* ---- Slabs ----------------------------------------------------------------------------- */

AG_SLAB* ag_slab_new(void);
void ag_slab_free(AG_SLAB** pslab);
/* The slab of a one-span dim-3 surface; 0, -1 when it cannot be made. */
int ag_slab_of_patch(AG_SURFACE* patch, AG_SLAB* slab);
/* 1 when P is within half + x of the slab's rectangle; st receives P's
 * clamped rectangle coordinates. */
int ag_srf_patch_pt_near(const AG_SLAB* slab, const double* P, double x, double* st);
/* Distance between the segment A + s d (0 <= s <= len, d a unit vector)
 * and the slab's rectangle, its thickness left out. */
double ag_seg_rect_dist(const double* A, const double* d, double len, const AG_SLAB* slab);
/* 1 when the two slabs come within x of each other (or either is null). */
int ag_slab_slab_near(const AG_SLAB* a, const AG_SLAB* b, double x);

/* ---- Bezier patch splitting -------------------------------------------------------------- */

/* Splits a one-span (Bezier) surface at u (v) inside its domain: srf keeps
 * the part after it, before receives the part before (a surface of the
 * same degrees and point size). -1 when t is not inside. */
int ag_bez_srf_split_u(AG_SURFACE* srf, double t, AG_SURFACE* before);
int ag_bez_srf_split_v(AG_SURFACE* srf, double t, AG_SURFACE* before);

/* ---- Forms cache and quadtree -------------------------------------------------------------- */

AG_SRF_FORMS* ag_srf_forms_new(void);
void ag_srf_forms_free(AG_SRF_FORMS** pforms);
/* Each form, made and kept on first request; null when no form is held to
 * make it from, or when memory for its copy was refused (nothing kept,
 * AG_FORMS_ERR through the error hook, details 4 nonhom, 5 hom, 6 power). */
AG_SURFACE* ag_srf_forms_nonhom(AG_SRF_FORMS* forms);
AG_SURFACE* ag_srf_forms_hom(AG_SRF_FORMS* forms);
AG_SURFACE* ag_srf_forms_power(AG_SRF_FORMS* forms);
/* The quadtree's root over the nonhom form; null with *error 1 when that
 * form, the root or its bound cannot be had (null at once when *error is
 * already set). A refused root or bound is heard once, AG_FORMS_ERR detail
 * 7 through the error hook. */
AG_SRF_SEG* ag_srf_forms_segments(AG_SRF_FORMS* forms, int* error);
AG_SURFACE* ag_srf_forms_span_patch(AG_SURFACE* srf, AG_SRF_FORMS** pforms, int* error);
/* A root bounding the patch; null without a patch or when its node or
 * bound cannot be had. */
AG_SRF_SEG* ag_srf_seg_new(AG_SURFACE* srf);
/* The node's four quarters under it, each bounding its part of srf; none
 * when any of them cannot be had whole. */
void ag_srf_seg_split(AG_SRF_SEG* node, AG_SURFACE* srf);
void ag_srf_seg_free(AG_SRF_SEG** pnode);

/* ---- Point-on test ----------------------------------------------------------------------------- */

/* Newton projection on the record's power form from (u, v): 1 converged
 * foot point, 2 foot point at the iteration limit, 0 no solution inside the
 * domain, -1 failure. dist is signed by the side of Su x Sv. */
int ag_srf_patch_newton(AG_SRF_FORMS* forms, const double* P, double* uv, double* pt, double* dist);
/* 1 found, 0 not found, -1 not found and the depth limit (16) reached
 * where the point may lie, or Newton's step failed or never settled
 * there. */
int ag_srf_pt_on_tree(AG_SRF_FORMS* forms, AG_SRF_SEG* node, const double* P, double x, int depth, double* uv,
                      double* pt, double* dist, int* status);
/* 1 when P lies within x of the forms' surface (uv, pt and dist set), 0
 * when not, or 0 with *status set: 1 when a form, its box or its segment
 * tree cannot be had or a segment cannot be split, 2 when it cannot be told
 * (the depth limit was reached near P, or Newton's step there failed or
 * never settled, and P was found nowhere else). */
int ag_srf_pt_on_search(double x, double* uv, double* pt, double* dist, const double* P, AG_SRF_FORMS* forms,
                        int* status);
/* What a curve/edge intersection found on one edge of a patch: up to two
 * candidates, each with its parameter along the edge. */
typedef struct AG_PTON_EDGE {
    struct {
        int present;
        double t;
        double dist;
    } hit[2];
} AG_PTON_EDGE;

/* A point-on question with edge hints: u is the fixed u of the edge hit
 * along v, v that of the edge hit along u; uv receives the answer's (u, v),
 * pt the foot point and dist its signed distance. */
typedef struct AG_PTON {
    int uhit;
    double u;
    AG_PTON_EDGE uedge;
    int vhit;
    double v;
    AG_PTON_EDGE vedge;
    int on;
    double* uv;
    double pt[3];
    double dist;
} AG_PTON;

/* Records that the point was found on edge 0 (v = the span's lower v), 1
 * (u = its upper u), 2 (v = its upper v) or 3 (u = its lower u) of the span
 * at node; a null hint records nothing. */
void ag_pton_set_edge_hit(AG_PTON* result, const AG_SNODE* node, int edge, const AG_PTON_EDGE* hint);
/* The point-on test of the record's current span, started from the edge
 * hints when any is given: 1 when an edge hit was recorded or the point is
 * on the patch within x, else 0 (also when status reports a failure or
 * that it cannot tell). */
int ag_srf_pt_on_hits(const double* P, AG_SRF_FORMS* forms, double x, const AG_PTON_EDGE* const hints[4],
                      AG_PTON* result, int* status);
int ag_srf_pt_on_test(const double* P, AG_SRF_FORMS* forms, double x, AG_PTON* result, int* status);

/* The class's point-on slot: 1 on the surface within tol (uv set), 0 not,
 * -1 failure or cannot tell. */
int ag_srf_pt_on(void* srf, const double* P, double tol, double* uv);

#ifdef __cplusplus
}
#endif

#endif
