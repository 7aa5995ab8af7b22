/* Where a 3D curve meets a face's edges: a ring of cut records sorted by
 * the curve's parameter, starting with the curve's two domain ends, each
 * saying how the stretch from it to the next one lies against the face. */
#ifndef QM_GEOMETRY_AG_CRV_CUT_LIST_H
#define QM_GEOMETRY_AG_CRV_CUT_LIST_H

#include "geometry/ag_intersect.h"
#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* t on the curve, s on the hit edge's 3D curve (te null for the curve's
 * own ends), d the distance between them there. While the ring is built
 * flag is 1 for an exact crossing; once classified it tells the stretch to
 * the next cut: 0 inside the face, 1 along or too near an edge, 2
 * outside. loop is the trimming loop made from the stretch that starts
 * at this cut (see ag_face_crv_cuts), freed with the ring. */
typedef struct AG_CRV_CUT {
    struct AG_CRV_CUT* next;
    struct AG_CRV_CUT* prev;
    double t;
    double s;
    AG_TEDGE* te;
    double d;
    int flag;
    AG_BOUNDARY* loop;
} AG_CRV_CUT;

/* A record linked between prev and next (a ring of its own without
 * either); null when memory ran out. */
AG_CRV_CUT* ag_cut_new(AG_CRV_CUT* prev, AG_CRV_CUT* next, double t, double s, AG_TEDGE* te, double d, int flag);
/* Every record and its loop freed; *pring nulled. */
void ag_crv_cut_list_free(AG_CRV_CUT** pring);
/* The curve/edge records (t of this curve in s, the edge's in t) merged
 * into the ring by parameter: a record within 1e-10 of a cut replaces it
 * when it is an exact crossing and the cut is not, when the cut has no
 * edge and the record lies within tol + 1e-6, or when it lies closer;
 * one strictly between two cuts is inserted. 0, or -1 when memory ran
 * out. */
int ag_cut_list_merge(AG_CURVE* crv, AG_CCXD* records, double tol, AG_CRV_CUT* ring, AG_TEDGE* te);
/* The classified cut ring of the curve against the first face of the
 * ring: every edge with a 3D curve intersected (tolerance its e_tol plus
 * tol, at least 1e-6), each stretch's middle point tested. Null with *err
 * set when an intersection failed or memory ran out. */
AG_CRV_CUT* ag_face_crv_cut_list(AG_FACE* face, AG_CURVE* crv, double tol, int* err);
/* Every cut on an edge moved onto it: the curve's closest parameter to the
 * edge point at s is taken when it moves the cut by more than 1e-7 without
 * jumping between the first and last tenth of the domain, and where the
 * curve passes within 1e-6 + tol of that point it is made to pass through
 * it (keeping its directions) and the cut takes that t. The curve is
 * changed. 0, or 1 with kernel error 7449 / 1 through the error hook (an
 * edge without a 3D curve over s, a failed closest point or move). */
int ag_cut_list_refine(AG_CURVE* crv, AG_CRV_CUT* ring, double tol, int* err);
/* The classified cut ring of the curve against the first face of the ring
 * (refined when refine is set; the curve is then changed), cuts within
 * 1e-10 of the next made one, and on every inside stretch a trimming loop
 * built on the face (its owner is the face; it is not in the face's ring)
 * with its ends on the surface; where a stretch ends on an edge, that edge
 * (or its twin on the same face, whichever passes nearer) is made to pass
 * through the loop's end. Null for a curve of negative form (*err 0). On
 * failure the ring is freed, kernel error 6189 / n goes through the error
 * hook (n 1 the cut list, 2 the refinement, 3 a loop or an end snap
 * failed) and null is returned. */
AG_CRV_CUT* ag_face_crv_cuts(AG_FACE* face, AG_CURVE* crv, double tol, double ptol, int refine, int* err);

/* ---- Trimming edge ends ------------------------------------------------------------------------- */

/* At te's start (end 0) or end (1): the pedge's (u, v) point, its 3D
 * curve's point (own or twin's, the parameter negated for revedge) and,
 * when S is given, the face's surface point at (u, v). 1 when both curves
 * hold that parameter and every point was evaluated, else 0. */
int ag_te_end_pts(AG_TEDGE* te, int end, double* uv, double* P, double* S);
/* 1 when te has a twin on its own face (a seam) whose pedge, at t of the
 * 3D curve, passes nearer (L1) to (u, v) than te's own; else 0. */
int ag_te_pick_twin(AG_TEDGE* te, double t, double u, double v);
/* te's 3D curve made to pass through P and its pedge through uv at *t
 * (pedge parameter negated for revedge), both keeping their directions;
 * out, when given, the 3D point reached. 1, or 0 with nothing promised
 * (no curves, t off a domain, a periodic curve). */
int ag_te_snap_pt(AG_TEDGE* te, double* t, const double* uv, const double* P, double* out);
/* te's 3D curve made to end (end 1) or start (0) at the surface point of
 * its pedge's end; 1, or 0 when te has no face, surface or curves or the
 * curve cannot be moved. */
int ag_te_end_snap(AG_TEDGE* te, int end);

#ifdef __cplusplus
}
#endif

#endif
