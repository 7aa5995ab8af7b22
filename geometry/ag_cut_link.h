/* Cuts across a face and the linking of their ends at vertices: each cut
 * is a chain of new trimming edges from one vertex to another; before the
 * face is trimmed along its cuts, an end alone at a vertex takes the
 * boundary edges around it, and ends that meet are ordered by angle in the
 * face's (u, v) plane and joined pairwise. */
#ifndef QM_GEOMETRY_AG_CUT_LINK_H
#define QM_GEOMETRY_AG_CUT_LINK_H

#include "geometry/ag_intersect_headers.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One cut: the chain of AG_TEDL records from tedl0 (it starts at tedl0's
 * V_id0) along next to tedl1 (it ends at tedl1's V_id1). Cuts form a
 * ring. */
typedef struct AG_CUT {
    struct AG_CUT* next;
    struct AG_CUT* prev;
    AG_TEDL* tedl0;
    AG_TEDL* tedl1;
} AG_CUT;

/* The cuts of one face to be trimmed; a null-ended list. */
typedef struct AG_FACE_CUTS {
    struct AG_FACE_CUTS* next;
    AG_FACE* face;
    AG_CUT* cuts;
} AG_FACE_CUTS;

/* One cut end at a vertex: side 0 the cut starts there, 1 it ends there. */
typedef struct AG_CUT_END {
    struct AG_CUT_END* next;
    struct AG_CUT_END* prev;
    int side;
    AG_CUT* cut;
} AG_CUT_END;

/* A ring kept in increasing order of value, without duplicates. */
typedef struct AG_INT_SET {
    struct AG_INT_SET* next;
    struct AG_INT_SET* prev;
    int value;
} AG_INT_SET;

typedef struct AG_UV_SET {
    struct AG_UV_SET* next;
    struct AG_UV_SET* prev;
    double uv[2];
} AG_UV_SET;

/* ---- Records -------------------------------------------------------------------------- */

/* A new cut from tedl0 to tedl1, inserted before ring (at its end) or
 * alone. */
AG_CUT* ag_cut_node_new(AG_CUT* ring, AG_TEDL* tedl0, AG_TEDL* tedl1);
/* Unlinks the cut from its ring (moving *ring off it; null when it was
 * alone), frees its chain (with the tedges when free_tes is set) and the
 * record, and clears the pointer. */
void ag_cut_node_free(AG_CUT** pcut, AG_CUT** ring, int free_tes);
/* Every entry with all its cuts; the pointer is cleared. */
void ag_cut_list_free(AG_FACE_CUTS** plist, int free_tes);

struct AG_TEDL_GROUP;
/* One cut per chain of every group of new edges, in a list of one entry
 * per group's face (*plist); the groups are used up and *groups cleared.
 * 0, or 1 with kernel error 6128 / 1 (no memory) through the error hook,
 * nothing listed and the new edges freed with their records. */
int ag_cut_list_from_groups(struct AG_TEDL_GROUP** groups, AG_FACE_CUTS** plist, int* err);
/* Ties every cut of the list to its face's outer boundary before the
 * faces are trimmed: the boundary edge through a cut end is split there,
 * and the first record's ote0 names the boundary tedge ending at the cut's
 * start, the last record's ote1 the one starting at its end (null for a
 * closed cut). 0, or 1 with *err set through the error hook. */
int ag_cut_list_tie_to_boundary(AG_FACE_CUTS* list, int* err);
/* Moves every edge end of both shells and of the cuts' end edges that lies
 * within 1e-9 of a cut end exactly onto it, so that the trimmed loops
 * close at a tolerance of 0. 0, or 1 with *err set through the error hook
 * (an end could not be evaluated, memory, a weight change failed). */
/* Either end of te's 3D curve lying within 1e-9 of X moved exactly onto it;
 * 0, or 1 with *err set as above. */
int ag_te_pin_ends_at(AG_TEDGE* te, const double* X, int* err);
int ag_cut_ends_pin(AG_SHELL* A, AG_SHELL* B, const AG_FACE_CUTS* listA, const AG_FACE_CUTS* listB, int* err);

AG_CUT_END* ag_end_add(AG_CUT_END** ring, int side, AG_CUT* cut);
/* Moves e right after (flag > 0) or right before target. */
void ag_end_move(AG_CUT_END* e, AG_CUT_END* target, int flag);
void ag_ends_free(AG_CUT_END** ring);

AG_INT_SET* ag_int_set_node_new(AG_INT_SET* next, int value);
/* Inserts value in order; 0 when it was present already, -1 without
 * memory, else 1. */
int ag_int_set_add(AG_INT_SET** set, int value);
int ag_int_set_lacks(const AG_INT_SET* set, int value);
void ag_int_set_free(AG_INT_SET** set);

AG_UV_SET* ag_uv_set_node_new(AG_UV_SET* next, const double* uv);
int ag_uv_set_add(AG_UV_SET** set, const double* uv);
/* 1 when no element lies within 1e-10 of uv (L1). */
int ag_uv_set_lacks(const AG_UV_SET* set, const double* uv);
void ag_uv_set_free(AG_UV_SET** set);

/* Gives the start (end 0) or end of a cut record the boundary tedge te
 * before (before 1) or after its vertex, with the vertex's parameter on
 * te: its end or start in the loop order. A tedge already named keeps its
 * parameter. */
void ag_tedl_set_ote(AG_TEDL* r, int end, AG_TEDGE* te, int before);

/* Joins the end of A to the start of B: tedges and chains linked, the
 * boundary tedges met there cleared. For A = B (a closed loop) nothing
 * more, null. Otherwise keep (A or B) takes over the other's chain and the
 * other cut is freed (moving *ring off it) and returned; the value only
 * names what was freed. */
AG_CUT* ag_cut_join(AG_CUT* A, AG_CUT* B, AG_CUT* keep, AG_CUT** ring);

/* ---- Sector tests ------------------------------------------------------------------------ */

/* Whether c lies in the sector swept counter-clockwise about n (default
 * (0, 0, 1)) from b to -a; ties between parallel directions broken by the
 * signed curvatures of ka, kb, kc (all given, else 0). 0 outside, 1
 * inside, 2 c coincides with -a, 3 with b, 4 all coincide; -4 for a dim
 * other than 2 or 3. sense > 0 tests -c instead. */
int ag_dirs_between(const double* a, const double* ka, const double* b, const double* kb, const double* n,
                    const double* c, const double* kc, int sense, int dim);
/* The same on curves at parameters ta, tb, tc, each oriented away from
 * the point: a curve flag 1 means the curve ends there (left-hand
 * evaluation, tangent reversed). Whether C's direction lies in the sector
 * counter-clockwise from B's to A's: 0 or 1, coinc_a / coinc_b set on
 * coincidence; -1 with *err: 1 dimensions differ, 2 below 2, 3 above 3,
 * 11 / 21 / 31 an evaluation failed, 15 / 25 / 35 a tangent off the
 * plane normal to n, 113 an unexpected sector result. */
int ag_crv_dirs_between(int flag, const double* n, int flipc, double ta, void* A, int fa, double tb, void* B, int fb,
                        double tc, void* C, int* coinc_a, int* coinc_b, int* err);

/* ---- Ordering and linking ends ---------------------------------------------------------------- */

/* Whether end x lies between ends y and z in the order the ends are kept
 * (clockwise in (u, v), counter-clockwise on a flipped face): 1 between,
 * 0 not, -1 / -2 / -3 x coincides with y / z / both; 0 with *err set on
 * failure (kernel error 7740). */
int ag_end_cmp(AG_CUT_END* x, AG_CUT_END* y, AG_CUT_END* z, int flipnorm, int* err);
/* Orders the ring of count ends by angle; the end at which the cycle
 * starts (after the boundary tedge before the vertex, when given). */
AG_CUT_END* ag_ends_sort(int count, AG_CUT_END** ring, AG_TEDGE* before, int flipnorm, int* err);
AG_CUT_END* ag_ends_first(AG_TEDGE* before, int count, AG_CUT_END* ring, int flipnorm, int* err);
/* The first end takes before, the last after; the ends between are
 * joined pairwise (an end finishing a cut with the start that follows). */
int ag_ends_link(AG_CUT_END* ring, AG_CUT** cuts, int count, AG_TEDGE* before, AG_TEDGE* after, int* err);

/* ---- Vertices ----------------------------------------------------------------------------------- */

/* The number of cut ends at vertex id and the boundary tedges before and
 * after it; seam 1 / 2 / 3 on a u / v seam of a closed surface; info 1
 * when a boundary tedge there is singular (a 2D curve without 3D curve). */
int ag_vtx_ends(int id, AG_CUT* cuts, int flipnorm, AG_TEDGE** before, AG_TEDGE** after, int* seam, int* info,
                int* err);
/* The ring of the ends of vertex id whose 2D end points lie on the given
 * sides of the domain (0 low, 1 high, -1 either), their number, and the
 * boundary tedges (with 3D curves) before and after. */
AG_CUT_END* ag_vtx_ends_on_side(AG_FACE* face, int id, AG_CUT* cuts, int uside, int vside, int* count,
                                AG_TEDGE** before, AG_TEDGE** after);
/* At a singular vertex: the (u, v) of the cut's end, the boundary tedges
 * before and after it, and the number of ends at id beside the same
 * boundary tedge; -1 when the end has no record or no boundary tedge, or
 * when where an end lies on its boundary tedge cannot be told (an end
 * among the others through the error hook, as ag_end_is_te). */
int ag_vtx_ends_at_uv(int flipnorm, int id, int side, AG_CUT* cut, AG_CUT* cuts, double* uv, AG_TEDGE** after,
                      AG_TEDGE** before);
/* 1 when the boundary tedge beside the cut's start (end 0) or end at
 * vertex id is te (kernel error 7793 on a missing record, detail 3 when
 * the end's boundary tedge has no domain to place it on). */
int ag_end_is_te(AG_CUT* cut, int id, int flipnorm, AG_TEDGE* te, int end, int* err);

int ag_cut_link_vertex(int id, AG_CUT** cuts, int count, AG_TEDGE* before, AG_TEDGE* after, int flipnorm, int* err);
int ag_cut_link_seam(int seam, AG_CUT** cuts, int* err, AG_FACE* face, int id);
int ag_cut_link_pole(AG_CUT** cuts, int id, int flipnorm, int* err);
int ag_cut_link_ends(AG_TEDGE* before, int id, int flipnorm, AG_CUT** cuts, int count, AG_TEDGE* after, int* err);
/* Links every cut end of every face of the list. *count on entry
 * positive: a lone end without boundary tedges is counted instead of
 * failing; on return the number counted. 0, or -1 with *err set. */
int ag_cut_link_vertices(AG_FACE_CUTS* list, int* count, int* err);

#ifdef __cplusplus
}
#endif

#endif
