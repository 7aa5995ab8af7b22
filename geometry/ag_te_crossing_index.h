/* The crossing index of two faces' intersection: one entry per trimming
 * edge, sorted by the edge's address, each holding that edge's crossings
 * with the other face sorted by t. Merging new crossings, lookups by edge
 * and parameter, vertex ids shared around boundary vertices, and snapping
 * crossings at edge ends onto the exact end parameters. */
#ifndef QM_GEOMETRY_AG_TE_CROSSING_INDEX_H
#define QM_GEOMETRY_AG_TE_CROSSING_INDEX_H

#include "geometry/ag_te_crossing.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AG_TE_CROSSINGS {
    struct AG_TE_CROSSINGS* next;
    struct AG_TE_CROSSINGS* prev;
    AG_TEDGE* te;
    AG_TE_CROSSING* crossings; /* ring sorted by t, or null */
} AG_TE_CROSSINGS;

/* A new entry for te without crossings, linked in front of before (a ring
 * of one when before is null); null when it cannot be allocated. */
AG_TE_CROSSINGS* ag_te_crossings_new(AG_TE_CROSSINGS* before, AG_TEDGE* te);
/* Frees every entry with its crossings and clears *index. */
void ag_tex_free(AG_TE_CROSSINGS** index);

/* The entry of te, made and inserted in address order when absent (the
 * head moves to it when its address is the smallest); null when it
 * cannot be made. */
AG_TE_CROSSINGS* ag_tex_entry(AG_TE_CROSSINGS** index, AG_TEDGE* te);
/* The entry of te, of its twin when te has no 3D curve but a twin; null. */
AG_TE_CROSSINGS* ag_tex_find(AG_TEDGE* te, AG_TE_CROSSINGS* index);
/* The entry's crossing whose t is within 1e-10 of t, or null. */
AG_TE_CROSSING* ag_tex_at_param(AG_TE_CROSSINGS* entry, double t);
/* te's crossing nearest its end (which 0) or start (which 1) in the sense
 * its face runs it (face flipnorm equal to revedge: forward), or null. */
AG_TE_CROSSING* ag_tex_end_crossing(int which, AG_TEDGE* te, AG_TE_CROSSINGS* index);
/* The crossing's partner on face; on a surface closed in u or v its uv
 * must also lie within 1e-10 (sum of absolute differences) of uv. */
AG_TE_PARTNER* ag_tex_partner_on_face(AG_FACE* face, const double* uv, AG_TE_CROSSING* c);
/* c1's id when set, else c2's, else the first id found at the crossings
 * around the boundary vertex between te1 and te2 (first walking from te1
 * to te2, then back from te2 to te1); 0 when none. */
int ag_tex_vertex_id(AG_TEDGE* te1, AG_TE_CROSSING* c1, AG_TEDGE* te2, AG_TE_CROSSING* c2, AG_TE_CROSSINGS* index);
/* Merges the ring *ring (sorted by t) into te's crossings: a new crossing
 * within 1e-7 of an existing one joins its partners to it (taking its
 * point and parameters when its first partner sits at an edge end, which
 * then snaps every partner of the existing one to its edge's end), the
 * others are linked in t order. *ring is cleared; an entry that cannot
 * be made reports kernel error 6896 / 1 and frees nothing. */
void ag_tex_merge(AG_TEDGE* te, AG_TE_CROSSING** ring, AG_TE_CROSSINGS** index, int* err);
/* For the crossings of either index lying within 1e-10 of an end of their
 * edge whose first partner has an edge: every partner snapped against
 * the other index by ag_tex_snap_partner. */
void ag_tex_snap_ends(AG_TE_CROSSINGS* A, AG_TE_CROSSINGS* B);
/* When p's edge has a 3D curve and p's t lies within 1e-6 of an end of
 * it: every crossing of the index within 1e-6 of pt moves to the nearer
 * end of its edge, and so do its partners on face (on their edges). */
void ag_tex_snap_partner(AG_TE_PARTNER* p, const double* pt, AG_TE_CROSSINGS* index, AG_FACE* face);
/* The crossing on c's first partner's edge at the partner's t that is
 * the same event (its first partner's t within 1e-7 of c's t), its
 * partner ring turned to start at the partner on te; null when none. */
AG_TE_CROSSING* ag_tex_same_event(AG_TEDGE* te, AG_TE_CROSSING* c, AG_TE_CROSSINGS* index);

#ifdef __cplusplus
}
#endif

#endif
