/* Crossings of a trimming edge with another face's boundary: the crossing
 * record (a point and parameter along the edge) with its ring of partners
 * (where the same point lies on the crossed face and its boundary edge),
 * their makers, the crossing search and the ordering of a crossing ring. */
#ifndef QM_GEOMETRY_AG_TE_CROSSING_H
#define QM_GEOMETRY_AG_TE_CROSSING_H

#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* End code of a partner: the boundary edge runs along the edge on that
 * side (an overlap); 100 otherwise. */
#define AG_TEX_OVERLAP 4
#define AG_TEX_NO_OVERLAP 100

typedef struct AG_TE_PARTNER {
    struct AG_TE_PARTNER* next;
    struct AG_TE_PARTNER* prev;
    AG_FACE* face;
    double uv[2];
    int tan[2];   /* tangency of the crossed face with the edge's face, with the twin's face */
    int ends[2];  /* on the sides of smaller and of larger t along the edge */
    AG_TEDGE* te; /* the boundary edge crossed */
    double t;     /* on te's 3D curve */
    double extra;
} AG_TE_PARTNER;

typedef struct AG_TE_CROSSING {
    struct AG_TE_CROSSING* next;
    struct AG_TE_CROSSING* prev;
    int id; /* vertex id, 0 when none yet */
    int flags;
    double pt[3];
    double pt2[3];
    double uvA[2]; /* on the edge's own face's surface */
    double uvB[2]; /* on the twin's face's surface */
    double extra[6];
    double t;       /* on the edge's 3D curve */
    double t_pc;    /* on the edge's own parameter curve */
    double t_pc_tw; /* on the twin's parameter curve */
    int tag;
    AG_TE_PARTNER* partners;
} AG_TE_CROSSING;

/* Inserted before the given record or a ring of one; every double 1e11,
 * every int 11111, pointers null, unless stated. */
AG_TE_CROSSING* ag_te_crossing_new(AG_TE_CROSSING* before, const double* pt, double t, AG_TE_PARTNER* partners);
AG_TE_PARTNER* ag_te_partner_new(AG_TE_PARTNER* before, AG_FACE* face, const double* uv, AG_TEDGE* te, double t);
/* Unlinks the crossing, frees it with its partners and clears the pointer. */
void ag_te_crossing_free(AG_TE_CROSSING** pc);
void ag_te_crossing_ring_free(AG_TE_CROSSING** pring);

/* 0 transversal (or a null pointer), 1 / -1 tangent with equal / opposite
 * oriented normals, 2 / -2 two planar faces whose planes coincide in
 * direction within half a degree. nA, nB unit surface normals at uvA, uvB. */
int ag_face_face_tangency(AG_FACE* faceA, const double* uvA, const double* nA, AG_FACE* faceB, const double* uvB,
                          const double* nB);

/* The crossings of te's 3D curve (its twin's when it has none) with every
 * boundary edge of face, one partner each, as a ring sorted by t
 * (*crossings null when none; not written when te has no curve or on an
 * error). *status 0, or 2 when the curve intersection, a refinement or an
 * edge evaluation failed; errors go through the error hook (4347). */
void ag_te_face_crossings(AG_TEDGE* te, AG_FACE* face, double eps, AG_TE_CROSSING** crossings, int* status, int* err);
/* Orders the ring by t (an overlap's start after the crossing that ends
 * the one before) and merges duplicates; *pring the new head. */
void ag_te_crossings_sort(AG_TE_CROSSING** pring);

#ifdef __cplusplus
}
#endif

#endif
