/* Face/face intersection vertex records: the pairs of faces that meet,
 * each with the ring of its vertices (the ends of intersection curves on
 * the faces' boundaries), their makers, the lookups over the edge lists of
 * edge/face points that the vertex builders share, and the snapping of
 * records with one vertex id to one point. */
#ifndef QM_GEOMETRY_AG_FFX_H
#define QM_GEOMETRY_AG_FFX_H

#include "geometry/ag_xef.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AG_FFX_VERT {
    struct AG_FFX_VERT* next;
    struct AG_FFX_VERT* prev;
    int vidA, vidB;
    double P[3];
    double T[3]; /* unit direction of the intersection curve at P */
    int tanflag; /* +-2 crossing or contact, +-3 on a singular tedge */
    int tan;     /* 0 transversal, +-1 tangential, 2 degenerate */
    double uvA[2], uvB[2];
    double duvA[2], duvB[2];
    int revA, revB;
    AG_TEDGE* teA;
    AG_TEDGE* teB;
    double tA, tB;
    int bflagA, bflagB;
} AG_FFX_VERT;

typedef struct AG_FFX_PAIR {
    struct AG_FFX_PAIR* next;
    struct AG_FFX_PAIR* prev;
    AG_FACE* faceA;
    AG_FACE* faceB;
    AG_FFX_VERT* verts;
} AG_FFX_PAIR;

/* The holder of a pair ring ordered by the address of faceA, then faceB. */
typedef struct AG_FFX_PAIRS {
    AG_FFX_PAIR* first;
    /* Set when a vertex could not be filed (memory): the pairs lack it. */
    int lost;
} AG_FFX_PAIRS;

/* Inserted before ring (at its end) or alone; a null vector gives zeros. */
AG_FFX_VERT* ag_ffx_vert_new(AG_FFX_VERT* ring, int vidA, int vidB, const double* P, const double* T, int tanflag,
                             int tan, const double* uvA, const double* uvB, const double* duvA, const double* duvB,
                             int revA, int revB, AG_TEDGE* teA, AG_TEDGE* teB, double tA, double tB, int bflagA,
                             int bflagB);
/* Exchanges the A and B data and negates tanflag; flip also negates T,
 * duvA and duvB. */
void ag_ffx_vert_swap(AG_FFX_VERT* vert, int flip);
/* The pair (faceA, faceB), inserted in order when missing; vert appended
 * to its ring. Null when memory runs out (vert is then not filed). */
AG_FFX_PAIR* ag_ffx_pair_add_vert(AG_FACE* faceA, AG_FACE* faceB, AG_FFX_VERT* vert, AG_FFX_PAIRS* pairs);
/* A builder's new vertex filed under (faceA, faceB); a vertex that could
 * not be made (null) or filed (freed) marks the pairs lost. */
void ag_ffx_file_vert(AG_FACE* faceA, AG_FACE* faceB, AG_FFX_VERT* vert, AG_FFX_PAIRS* pairs);
/* Every pair with its vertices; the holder is left empty. */
void ag_ffx_pairs_free(AG_FFX_PAIRS* pairs);

/* -1 at the start of crv's domain (within 1e-10), 1 at its end, 0
 * between, 2 for a null curve, AG_PARAM_END_UNKNOWN when the curve has no
 * domain to tell it by: neither an end nor between. */
enum { AG_PARAM_END_UNKNOWN = 3 };
int ag_crv_param_end(double t, void* crv);
/* The same on the tedge's 3D edge (its own or its twin's), else its pedge. */
int ag_te_param_end(double t, AG_TEDGE* te);

/* The node of te in the set ordered by key address (te's twin when te
 * owns no 3D edge); null when absent. */
AG_XEF_TENODE* ag_ffx_edge_find(AG_TEDGE* te, AG_XEF_SET* set);
/* The point of the other side's set that is the same edge/edge crossing as
 * X on te; the contact naming te becomes its first. Null when none. */
AG_XEF_PT* ag_ffx_match_pt(AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* other);
/* The contact of pt on face (on a closed surface also at uv within 1e-10). */
AG_XEF_CONTACT* ag_ffx_contact_find(AG_FACE* face, const double* uv, AG_XEF_PT* pt);
/* The point of te's node at te's start in its loop (which 1) or its end
 * (which 0); null when te has no node or no points. */
AG_XEF_PT* ag_ffx_te_end_pt(int which, AG_TEDGE* te, AG_XEF_SET* set);

/* Every id present among the records' vidA: their points replaced by the
 * mean of the records carrying it. */
void ag_ffx_average_verts(AG_FFX_PAIRS* pairs);
/* vid into every point of the set without one (cls 0) within 1e-6 of P. */
void ag_ffx_set_vid_near(AG_XEF_SET* set, int vid, const double* P);

#ifdef __cplusplus
}
#endif

#endif
