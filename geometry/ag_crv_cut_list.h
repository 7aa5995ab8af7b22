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
 * outside. loop is unused here and freed with the ring. */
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
AG_CRV_CUT* ag_crv_cut_new(AG_CRV_CUT* prev, AG_CRV_CUT* next, double t, double s, AG_TEDGE* te, double d, int flag);
/* Every record and its loop freed; *pring nulled. */
void ag_crv_cut_list_free(AG_CRV_CUT** pring);
/* The curve/edge records (t of this curve in s, the edge's in t) merged
 * into the ring by parameter: a record within 1e-10 of a cut replaces it
 * when it is an exact crossing and the cut is not, when the cut has no
 * edge and the record lies within tol + 1e-6, or when it lies closer;
 * one strictly between two cuts is inserted. 0, or -1 when memory ran
 * out. */
int ag_crv_cut_list_merge(AG_CURVE* crv, AG_CCXD* records, double tol, AG_CRV_CUT* ring, AG_TEDGE* te);
/* The classified cut ring of the curve against the first face of the
 * ring: every edge with a 3D curve intersected (tolerance its e_tol plus
 * tol, at least 1e-6), each stretch's middle point tested. Null with *err
 * set when an intersection failed or memory ran out. */
AG_CRV_CUT* ag_face_crv_cut_list(AG_FACE* face, AG_CURVE* crv, double tol, int* err);

#ifdef __cplusplus
}
#endif

#endif
