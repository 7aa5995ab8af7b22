/* Groundwork of the surface/surface tracer: where an intersection curve
 * starts between two surfaces, which way a segment end leaves a span's
 * domain edge, stepping between spans across their edges, and rings of
 * records: sorted rings of the surface nodes segments pass, and rings whose
 * members name an owner. Ring members begin with next, prev and owner. */
#ifndef QM_GEOMETRY_AG_SSX_SUPPORT_H
#define QM_GEOMETRY_AG_SSX_SUPPORT_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One surface's side of a start: its span, (u, v), the parameter direction
 * of the curve there, and a flag (1 on the first side, 0 on the second). */
typedef struct AG_SSX_START_SIDE {
    AG_SNODE* node;
    double u, v, du, dv;
    int flag;
    int words[5];
    void* ptr;
} AG_SSX_START_SIDE;

/* A start of an intersection curve, a member of a ring. dir: 2 or -2 by the
 * side of the first surface, a code of ag_ssx_boundary_dir, or 4. */
typedef struct AG_SSX_START {
    struct AG_SSX_START* next;
    struct AG_SSX_START* prev;
    void* owner1;
    void* owner2;
    int status;
    int dir;
    double P[3];
    double T[3];
    int flag;
    AG_SSX_START_SIDE side[2];
} AG_SSX_START;

/* (u, v) of the point at value along the edge dir (0 bottom, 1 right, 2
 * top, 3 left) of the span whose lower-left node is node. */
void ag_srf_edge_uv(const AG_SNODE* node, int dir, double value, double* uv);
/* 1 when that edge of the span lies on the surface's domain boundary. */
int ag_node_on_domain_edge(const AG_SNODE* node, int dir, const AG_SURFACE* srf);
/* The lower-left node of the span across edge (zero-length spans of
 * repeated knots skipped; across the boundary of a closed direction to the
 * span at the other end) into *out and the same edge seen from there into
 * *code; 0 when the edge is on the boundary of an open direction. */
int ag_srf_node_step_edge(AG_SURFACE* srf, AG_SNODE* node, int edge, AG_SNODE** out, int* code);

/* The end of a traced segment as ag_ssx_boundary_dir reads it. */
typedef struct AG_SSX_END_AT {
    int flagged;
    double uv1[2], uv2[2];
} AG_SSX_END_AT;
/* Which way the curve at the end leaves the edge dir of surface which (1
 * or 2; the other surface's normal decides): 1 into that surface's span, -1
 * out of it, 4 along the edge, 3 when the end is already flagged or the
 * edge's derivative vanishes. */
int ag_ssx_boundary_dir(AG_SURFACE* s1, AG_SURFACE* s2, AG_SNODE* n1, AG_SNODE* n2, int which, int dir,
                        const AG_SSX_END_AT* end);

/* A direction code of ag_ssx_boundary_dir for an end on edge dir of the
 * span of surface which: into (1) or out of (-1) the span becomes 2 or -2
 * when that edge is the domain's own, where the curve ends rather than
 * passing on to the next span; other codes stay. */
int ag_ssx_dir_on_edge(AG_SURFACE* s1, AG_SURFACE* s2, AG_SNODE* n1, AG_SNODE* n2, int which, int dir, int code);

/* A start record where the surfaces meet at uv1 on s1 (span n1) and uv2 on
 * s2 (span n2), or null when a partial vanishes, the surfaces touch
 * (parallel normals) or memory runs out. edge is the domain edge of
 * surface which the point lies on (-1 for none: direction code 4). */
AG_SSX_START* ag_ssx_start_at(AG_SURFACE* s1, AG_SURFACE* s2, AG_SNODE* n1, AG_SNODE* n2, int which, int edge,
                              const double* uv1, const double* uv2, void* owner, int* err);
void ag_ssx_start_free(AG_SSX_START** start);

/* ---- Sorted node rings ---------------------------------------------------------------------- */

/* An entry of a node ring, sorted by its node's (u, v) (u first); each
 * entry of the first level holds a second ring (sub) of the same kind. */
typedef struct AG_SSX_NODE_ENTRY {
    struct AG_SSX_NODE_ENTRY* next;
    struct AG_SSX_NODE_ENTRY* prev;
    void* owner;
    AG_SNODE* node;
    struct AG_SSX_NODE_ENTRY* sub;
} AG_SSX_NODE_ENTRY;

/* The node's entry in the ring *ring owned by owner, found or inserted
 * before the first larger (u, v); 1 made, 0 found, -1 no memory. */
int ag_ssx_node_insert(AG_SNODE* node, void* owner, AG_SSX_NODE_ENTRY** ring, AG_SSX_NODE_ENTRY** entry);
/* The same in the second ring of entry. */
int ag_ssx_node_insert2(AG_SNODE* node, AG_SSX_NODE_ENTRY* entry, AG_SSX_NODE_ENTRY** out);
/* n1 into the first level and n2 under it; -1 when memory runs out. */
int ag_ssx_node_register(AG_SNODE* n1, AG_SNODE* n2, void* owner, AG_SSX_NODE_ENTRY** ring);
/* Frees both levels; *ring becomes null. */
void ag_ssx_node_ring_free(AG_SSX_NODE_ENTRY** ring);

/* ---- Rings of owned records ------------------------------------------------------------------ */

/* Appends record (beginning with next, prev) to the ring *ring. */
void ag_ring_append(void* record, void** ring);
/* 1 when a member of the ring (beginning with next, prev, owner) has the
 * given owner. */
int ag_ring_has_owner(void* ring, const void* owner);
/* Moves the members of *ring with the given owner to the end of *target
 * (only the first when all is 0); the number moved. */
int ag_ring_move_owned(const void* owner, int all, void** ring, void** target);

#ifdef __cplusplus
}
#endif

#endif
