/* Crossings of a trimming curve with a face's boundary: the crossing record
 * AG_TRIMPT, its rings ordered along the parameter-space curve (inserting
 * records and overlap pairs with tolerances, merging one edge's ring into
 * the face's), the inside/outside classification of the stretches between
 * crossings, and snapping a crossing exactly onto its edge's ends. */
#ifndef QM_GEOMETRY_AG_TRIMPT_H
#define QM_GEOMETRY_AG_TRIMPT_H

#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A parameter or coordinate that has no value. */
#define AG_TRIMPT_UNSET 99999.0

/* Side codes of after / before: 0 the curve runs along the boundary there
 * (an overlap); 1 / -1 inside / outside once classified (before that any
 * other nonzero value means isolated, still to classify); 4 / -4 at the end
 * / start of the edge curve; 5 at an end of the trimming curve; 6 / -6 both;
 * 2 (after) / -2 (before) a crossing at the curve's end / start; 3 / -3 the
 * record stands for the curve's end / start. */
typedef struct AG_TRIMPT {
    struct AG_TRIMPT* next;
    struct AG_TRIMPT* prev;
    AG_FACE* face;
    AG_TEDGE* te; /* null for a record of the curve's own end */
    double t;     /* on the 3D curve */
    double P[3];
    double pt; /* on the parameter-space curve: the ring's sort key */
    double uv[2];
    double te_t; /* on the tedge's 3D edge */
    double te_P[3];
    double pe_t; /* on the tedge's pedge */
    double pe_uv[2];
    double tw_t; /* on the twin's pedge */
    double tw_uv[2];
    double d3; /* |P - te_P| */
    double d2; /* |uv - pe_uv|: smaller is the better record */
    int after;
    int before;
    int from2d; /* 1 from the parameter-space intersection, 0 from the 3D one */
} AG_TRIMPT;

/* A new record linked in as the last of the ring at *head (a ring of one
 * made the head when *head is null). Null points give zeros. */
AG_TRIMPT* ag_trimpt_new(AG_TRIMPT** head, AG_FACE* face, AG_TEDGE* te, double t, const double* P, double pt,
                         const double* uv, double te_t, const double* te_P, double pe_t, const double* pe_uv,
                         double tw_t, const double* tw_uv, double d3, double d2, int before, int after, int from2d);
/* Frees every record and nulls *head. */
void ag_trimpt_ring_free(AG_TRIMPT** head);
/* A copy of rec linked in as the last record of *head's ring. */
AG_TRIMPT* ag_trimpt_copy(const AG_TRIMPT* rec, AG_TRIMPT** head);
/* A copy of the whole ring in the same order; null for null, and null
 * (nothing kept) when a record is refused. */
AG_TRIMPT* ag_trimpt_ring_copy(const AG_TRIMPT* ring);

/* Inserts rec into the ring sorted by pt. A record within tol of one
 * already there is merged with it: the one with the smaller d2 stays (ties
 * keep the ring's) and takes the other's curve-end codes (5); a record that
 * falls inside an overlap is dropped. Returns the head. */
AG_TRIMPT* ag_trimpt_insert(AG_TRIMPT* rec, AG_TRIMPT** head, double tol);
/* Merges the overlap pair (a ring of two, start then end; *pair emptied)
 * into the ring: records within [start - tol0, end + tol1] are dropped, an
 * overlap of the ring running across either end absorbs that end. Returns
 * the head. */
AG_TRIMPT* ag_trimpt_merge_overlap(AG_TRIMPT** pair, AG_TRIMPT** head, double tol0, double tol1);
/* Moves every record of *add (emptied) into *acc: isolated records one by
 * one, overlap pairs together, tolerances taken as parameter steps at each
 * record (ag_pcrv_param_tol_at). */
void ag_trimpt_merge(AG_TRIMPT** add, AG_TRIMPT** acc, AG_CURVE* pcrv, AG_SURFACE* srf, double tol);
/* Classifies each isolated stretch between consecutive records as inside
 * (1) or outside (-1) the face by sampling the pcurve between them (nearer
 * the curve's own start or end records first); writes R->after and
 * R->next->before. 0; -2 when some stretch stayed undecided (marked -1);
 * -1 for a null ring or a ring of one; -3 when a sample point or its test
 * failed (the ring then only partly classified), with AG_TRIMPT_CLASSIFY_ERR
 * through the error hook, detail 1 the point, 2 the inside test. */
enum { AG_TRIMPT_CLASSIFY_ERR = 7414 };
int ag_trimpt_classify(AG_TRIMPT* ring, AG_CURVE* pcrv, AG_FACE* face);
/* Sets the record exactly onto its tedge's start or end (3D edge, pedge
 * and twin's pedge data) when its parameters match one within 1e-9 or its
 * edge point lies within tol of it; otherwise, or without a 3D edge, it
 * is left alone; 0. -1 when an end point that decides it cannot be
 * evaluated: the record is left alone, heard once (AG_TRIMPT_CLASSIFY_ERR,
 * detail 3). */
int ag_trimpt_snap_te_end(AG_TRIMPT* rec, double tol);
/* The distance tol as a step of the pcurve's parameter at pt: tol over the
 * speed of the curve's image on srf, or 100 where the image stands (nearly)
 * still or cannot be evaluated. */
double ag_pcrv_param_tol_at(double pt, double tol, AG_CURVE* pcrv, AG_SURFACE* srf);

/* The distance tol as a step in the parameter plane of srf along pcrv (a
 * 2D curve): tol over the largest |Su|^2 + |Sv|^2 root at 11 samples, at
 * least 2^-26. *flat 1 (and max(tol, 2^-26)) when that size is below 2^-26,
 * and 1 with tol itself when the curve or surface is missing or the curve
 * is not 2D; else 0. */
double ag_pcrv_param_tol(AG_CURVE* pcrv, AG_SURFACE* srf, double tol, int* flat);
/* One edge's crossings from its two intersections combined into one ring:
 * the parameter-space ring *r2 is the base; of the 3D ring *r3 only the
 * overlap pairs and the crossings at the trimming curve's own ends (5) are
 * used, merged in with eps3 taken as parameter steps at each record (eps3
 * itself without a pcurve). Both rings are emptied; the result is new. */
AG_TRIMPT* ag_trimpt_rings_combine(AG_TRIMPT** r2, AG_TRIMPT** r3, AG_CURVE* pcrv, AG_SURFACE* srf, double eps3);

/* The crossings of a trimming curve (pcrv in the face's parameter plane,
 * crv3 its 3D image, either may be null; one parameterisation) with one
 * tedge of the face, as a new ring sorted along the curve; isolated
 * crossings from the parameter-space intersection, overlaps and the
 * curve's own ends also from the 3D one. Null when there is no crossing,
 * both curves are null, the tedge lacks a pedge, boundary, face or
 * surface, or the boxes are apart. An edge on a collapsed side of the
 * surface meets the curve where the curve passes its pole. Null with *err
 * 1 when the crossings are not known, AG_TE_TRIM_ERR through the error
 * hook with the reason as its detail: an intersection failed
 * (AG_TE_TRIM_NO_INTERSECTION), a crossing found that neither the local nor
 * the global closest-point search places on the curves or the surface, or
 * whose edge parameters cannot be mapped (AG_TE_TRIM_UNPLACED), or a
 * record's memory was refused (AG_TE_TRIM_RECORD_REFUSED). */
enum {
    AG_TE_TRIM_NO_INTERSECTION = 1,
    AG_TE_TRIM_UNPLACED = 2,
    AG_TE_TRIM_RECORD_REFUSED = 3,
    AG_TE_TRIM_ERR = 7412
};
AG_TRIMPT* ag_te_trim_crossings(AG_CURVE* pcrv, AG_CURVE* crv3, AG_TEDGE* te, double tol, int* err);

#ifdef __cplusplus
}
#endif

#endif
