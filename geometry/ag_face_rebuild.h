/* Rebuilding trimmed faces after they are cut: small operations on rings of
 * faces, the pointer rings the face splitter keeps its bookkeeping in, the
 * chains of new trimming edges per face, and the containment tree of a cut
 * face's loops from which the faces are made again. */
#ifndef QM_GEOMETRY_AG_FACE_REBUILD_H
#define QM_GEOMETRY_AG_FACE_REBUILD_H

#include "geometry/ag_intersect_headers.h"
#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Rings of faces --------------------------------------------------------------- */

/* Records of a ring linked through ->next (any kernel record that starts
 * with its type and next link); a chain that is not closed is counted to
 * its end; 0 for null. */
int ag_ring_count(void* first);
/* Every other face of the ring whose surface differs has it freed and takes
 * the first face's. 0. */
int ag_face_ring_share_srf(AG_FACE* face);
/* Every other face of the ring gets its own copy of the first face's
 * surface. -1 for a null pointer or face; -2, with nothing changed, when a
 * face holds a surface that is neither the first face's nor null (it
 * would be lost); -3 when a copy failed (the faces done keep theirs); 0. */
int ag_face_ring_copy_srf(AG_FACE** pface);
/* Every face of the ring takes srf and has its box invalidated; the first
 * face's previous surface is freed when free_old is set (null returned),
 * else returned. */
AG_SURFACE* ag_face_ring_set_srf(AG_FACE* face, AG_SURFACE* srf, int free_old);
/* The first face's surface restricted to the union of the (u, v) boxes of
 * the first boundaries of the ring's faces. 0. */
int ag_face_ring_clip_srf(AG_FACE* face);

/* Appends to the list (without ownership) each straight trimming edge of
 * the face's first boundary that runs along a seam of its closed surface,
 * once per seam side it lies on. The list's length, or -1 when a link
 * cannot be had (the edges listed so far stay). */
int ag_bnd_seam_tedges(AG_FACE* face, AG_LIST* list);
/* Removes from both lists the pairs whose images on the surface run
 * between the same points (either way, within the distance tolerance). 1
 * when any pair went. */
int ag_seam_tedges_pair(AG_SURFACE* srf, AG_LIST* list1, AG_LIST* list2);
/* Appends (owned) a spline copy of every parameter curve of the ring's
 * faces that does not lie along a side of its surface's parameter
 * rectangle. -1 for a null ring, or when a curve cannot be told on a side
 * or copied (the list keeps what was appended), else 0. */
int ag_faces_bnd_pcrvs(AG_FACE* ring, AG_LIST* list);

/* Removes every seam pair (a tedge and its twin in one loop, continuity
 * -2) of the ring's faces: neighbours close the loop over them, others cut
 * it in two (the new loop outer when it runs counter-clockwise, the old one
 * then inner); an emptied loop goes. Then faces joined across a smooth
 * twin pair inside their surface's domain are merged (ag_face_merge; the
 * ring's first face stays), and the pass starts again until nothing
 * changes. -1 for a null ring, when memory ran out or when a merge could
 * not move a joined end (heard once), else 0. */
int ag_faces_merge_internal(AG_FACE* ring);

/* ---- Pointer rings ------------------------------------------------------------------ */

/* A ring of records naming faces or the first tedges of tedge rings, held
 * through a pointer to its head. */
typedef struct AG_PTR_RING {
    struct AG_PTR_RING* next;
    struct AG_PTR_RING* prev;
    void* item;
} AG_PTR_RING;

/* Appends a record for item before the head; returns it (null when memory
 * runs out). */
AG_PTR_RING* ag_ptr_ring_add(void* item, AG_PTR_RING** list);
/* Appends only when item is not listed; the record of item. */
AG_PTR_RING* ag_ptr_ring_add_unique(void* item, AG_PTR_RING** list);
/* 1 when item is not in the list (also for an empty list), else 0. */
int ag_ptr_ring_absent(AG_PTR_RING** list, void* item);
/* Removes the record of item; the head becomes the removed record's
 * predecessor (null when it was the only one). 1 removed, 0 not listed. */
int ag_ptr_ring_remove(void* item, AG_PTR_RING** list);
/* Removes the record of item; the head moves to the next record only when
 * the head itself goes. 1 removed, 0 not listed. */
int ag_ptr_ring_remove_keep_head(void* item, AG_PTR_RING** list);
void ag_ptr_ring_free(AG_PTR_RING** list);
/* Frees every tedge of every listed ring, and the records. */
void ag_te_rings_free(AG_PTR_RING** list);
/* Frees every tedge reached forward from the items of either list, each
 * once however their chains run into one another, and the records of both.
 * The tedges' owner and prev links are spent on the way. */
void ag_te_chains_free_once(AG_PTR_RING** a, AG_PTR_RING** b);
/* Removes a record whose ring is already reached from an earlier record's
 * ring. */
void ag_te_rings_dedup(AG_PTR_RING** list);
/* *out 1 when a tedge of a ring of list1 is an item of list2, 2 when a ring
 * of list1 is broken (a tedge's next does not point back to it), else 0. */
void ag_te_rings_check(AG_PTR_RING** list1, AG_PTR_RING** list2, int* out);
/* Adds to faces every face across a twin link of the listed rings' tedges
 * (not the tedge's own face) and clears the twin's back link: 0, or -1
 * when memory ran out (no link cleared; the faces listed so far stay on
 * the list). */
int ag_te_rings_twin_faces(AG_PTR_RING** rings, AG_PTR_RING** faces);
/* Closes the face list under twin links, detaches those links, takes the
 * faces out of their shells and frees them; the list is freed. 0, or -1
 * when memory ran out closing the list (no face touched, the list the
 * caller's to free). */
int ag_faces_delete_connected(AG_PTR_RING** faces);

/* ---- Chains of new trimming edges per face ------------------------------------------ */

/* A chain of AG_TEDL records linked through next and prev (null at the
 * ends); closed when the last record continues into the first. */
typedef struct AG_TEDL_CHAIN {
    struct AG_TEDL_CHAIN* link0;
    struct AG_TEDL_CHAIN* link1;
    AG_TEDL* first;
    AG_TEDL* last;
} AG_TEDL_CHAIN;

/* The new edges of one face; groups form a ring ordered by the records'
 * own addresses, the lowest at the head. */
typedef struct AG_TEDL_GROUP {
    struct AG_TEDL_GROUP* link0;
    struct AG_TEDL_GROUP* link1;
    AG_FACE* face;
    AG_TEDL_CHAIN* chains;
} AG_TEDL_GROUP;

/* A record linked between the two given ones (each links to it where
 * given; both null leaves its links null). */
AG_TEDL_CHAIN* ag_tedl_chain_new(AG_TEDL_CHAIN* link0, AG_TEDL_CHAIN* link1, AG_TEDL* first, AG_TEDL* last);
AG_TEDL_GROUP* ag_tedl_group_new(AG_TEDL_GROUP* link0, AG_TEDL_GROUP* link1, AG_FACE* face, AG_TEDL_CHAIN* chains);
/* The group of the face, made (in address order) when absent. */
AG_TEDL_GROUP* ag_tedl_group_find(AG_FACE* face, AG_TEDL_GROUP** groups);
/* Moves every record of the ring to the front of the group's collecting
 * chain, each opened (its links and its tedge's ring links cleared). 0, or
 * -1 with the ring left whole when there is no group or its chain cannot
 * be made (memory). */
int ag_tedl_group_collect(AG_TEDL* ring, AG_TEDL_GROUP* group);
/* 1 when the vertex at that end (which 1: V_id1, 0: V_id0) of s is met at
 * most once by the chains and the remaining records. */
int ag_tedl_junction_unique(AG_TEDL* s, AG_TEDL* rest, int which, AG_TEDL_CHAIN* chains);
/* Adds s to the group's chains: after a chain ending where it starts, before
 * one starting where it ends (both: joined, or closed into a loop), else a
 * chain of its own; links the tedges alike. 0, or -1 when that chain cannot
 * be made (memory): s is then opened and filed nowhere. */
int ag_tedl_chain_add(AG_TEDL* s, int end_unique, int start_unique, AG_TEDL_GROUP* group);
struct AG_FFX_PAIRS;
/* The new edges of every face pair of A and B whose boxes overlap within
 * 2e-6 (the pair's crossing vertices from the list, none when it has no
 * entry), grouped per face (groupsA, groupsB) and chained; *count the
 * running vertex id. The number of edge pairs; *err the face/face error,
 * kernel error 6896 / 1 through the error hook when a pair's edges cannot
 * be gathered (memory: they are freed), or 1 when the progress callback
 * asks to stop (the groups made so far stay with the caller). */
int ag_x_shell_shell_edges(AG_SHELL* A, AG_SHELL* B, struct AG_FFX_PAIRS* list, int* count, double tol,
                           AG_TEDL_GROUP** groupsA, AG_TEDL_GROUP** groupsB, int* err);
/* Re-chains every group's collected records. 0, or -1 when a chain cannot
 * be made (memory): the records not yet chained are freed with their
 * tedges, the chains made stay. */
int ag_tedl_groups_chain(AG_TEDL_GROUP** groups);
/* Unlinks the chain, frees its records (their tedges too when asked) and
 * the chain. */
void ag_tedl_chain_free(AG_TEDL_CHAIN** chain, int free_tedges);
void ag_tedl_groups_free(AG_TEDL_GROUP** groups, int free_tedges);

/* ---- Loop containment tree ------------------------------------------------------------ */

typedef struct AG_LOOP_NODE {
    struct AG_LOOP_NODE* link0;
    struct AG_LOOP_NODE* link1;
    int outer;
    AG_BOUNDARY* bnd;
    struct AG_LOOP_NODE* children;
} AG_LOOP_NODE;

/* Error number of a loop tree that cannot be made into faces. */
#define AG_LOOP_TREE_ERR 6024

/* 1 when loop a lies inside loop b (the (u, v) boxes within 1e-11, then a
 * point of a against b's edges), 0 when not; *err set when a box cannot be
 * had, no edge of a gives a point or the point test failed. */
int ag_bnd_in_bnd(AG_BOUNDARY* a, AG_BOUNDARY* b, int* err);
/* Takes the boundary out of its ring (its face's first boundary moving on)
 * and appends it, without owner, to the ring *list. */
void ag_bnd_move_to_list(AG_BOUNDARY* b, AG_BOUNDARY** list);
/* A node inserted between the two (link0's link1 and link1's link0 point
 * to it), or a ring of one when both are null. */
AG_LOOP_NODE* ag_loop_node_new(AG_LOOP_NODE* link0, AG_LOOP_NODE* link1, int outer, AG_BOUNDARY* bnd,
                               AG_LOOP_NODE* children);
/* Frees the node and its whole children subtree (the loops are not
 * touched); a node still in a ring is unlinked first. */
void ag_loop_tree_free(AG_LOOP_NODE** node);
/* The deepest node of the subtree whose loop contains bnd, or null when the
 * node's own loop does not (or on error). */
AG_LOOP_NODE* ag_loop_tree_find(AG_BOUNDARY* bnd, AG_LOOP_NODE* node, int* err);
/* Places p in the subtree of parent by containment; loops p contains move
 * into its children. On an error the tree is left without p as it was (the
 * order of a ring of children aside), and p is the caller's. */
void ag_loop_tree_insert(AG_LOOP_NODE* p, AG_LOOP_NODE* parent, int* err);
/* Every inner boundary of the ring goes under the deepest outer loop of the
 * roots that contains it; one lying in no outer loop, or in a hole, has its
 * tedge ring listed and detached and moves to the removed boundaries. *err
 * 1 when memory ran out (the boundary met then stays in the ring). */
void ag_loop_tree_add_holes(AG_BOUNDARY* ring, AG_LOOP_NODE* roots, AG_BOUNDARY** removed_bnds,
                            AG_PTR_RING** removed_tedge_rings, int* err);
/* The link0 neighbour of the node whose loop box spans the most control
 * points of srf, so that node is visited last. */
AG_LOOP_NODE* ag_loop_ring_largest(AG_LOOP_NODE* ring, AG_SURFACE* srf);
/* For a node whose first child is an outer loop: the node's loop is set
 * aside (its tedge ring too unless keep), the node freed and its children
 * ring returned; otherwise the node itself. Null when memory ran out
 * listing the ring (the node and its loop as they were). */
AG_LOOP_NODE* ag_loop_node_lift(AG_LOOP_NODE* node, int keep, AG_BOUNDARY** removed_bnds,
                                AG_PTR_RING** removed_tedge_rings);
/* Each outer node of N's ring with its holes becomes a face on F's surface
 * (clip: a sub-surface over the widened (u, v) box, else a copy); the last
 * node of the top level keeps F, the others become new faces after F. The
 * visited nodes are freed. Errors: AG_LOOP_TREE_ERR with 1 a top-level hole,
 * 2 a child of an outer loop that is not a hole, 3 a node that is its own
 * child, 4 a face that cannot be made; the faces made stay, the boundaries
 * of the loops not made into faces join F's and every node is freed. */
void ag_faces_from_loop_tree(AG_FACE* F, AG_LOOP_NODE* N, int clip, int depth, int* err);

#ifdef __cplusplus
}
#endif

#endif
