/* The entity-pair cache of the surface/surface boundary search: every
 * answer about a corner, edge or whole patch of surface A against one of
 * surface B is stored once, keyed by the knot pointers of the entities
 * (shared by every patch touching them, and normalised so that a closed
 * seam or a collapsed edge gives one key for one point or edge). */
#ifndef QM_GEOMETRY_AG_SSX_CACHE_H
#define QM_GEOMETRY_AG_SSX_CACHE_H

#include <stdint.h>

#include "geometry/ag_xss_box_tree.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t AG_SSX_KEY;

/* Levels 1 to 3: A's two keys, then B's first; rings sorted by key. */
typedef struct AG_SSX_CACHE_LEVEL {
    void* up;
    struct AG_SSX_CACHE_LEVEL* prev;
    struct AG_SSX_CACHE_LEVEL* next;
    AG_SSX_KEY key;
    void* down;
} AG_SSX_CACHE_LEVEL;

/* done: 2-bit fields, 01 once the answer is known (found or not); see the
 * AG_SSX_DONE_ shifts. */
typedef struct AG_SSX_CACHE_LEAF {
    AG_SSX_CACHE_LEVEL* up;
    struct AG_SSX_CACHE_LEAF* prev;
    struct AG_SSX_CACHE_LEAF* next;
    AG_SSX_KEY key;
    unsigned done;
    AG_SRF_PT_REPORT* cp_report;
    AG_SRF_PT_REPORT* pc_report;
    AG_PONCRV* ce_near[2];
    AG_PONCRV* ec_near[2];
    AG_CCXD* ee[4];
    AG_CCXD* ee_swapped[4];
} AG_SSX_CACHE_LEAF;

enum {
    AG_SSX_DONE_CP = 0,
    AG_SSX_DONE_PC = 2,
    AG_SSX_DONE_CE = 4,  /* + 2 for the v slot */
    AG_SSX_DONE_EC = 8,  /* + 2 for the v slot */
    AG_SSX_DONE_EE = 12, /* + 2 index */
    AG_SSX_DONE_EE_SWAPPED = 20
};

typedef struct AG_SSX_CACHE {
    AG_SSX_CACHE_LEVEL* first;
    AG_SSX_CACHE_LEAF* cursor;
} AG_SSX_CACHE;

/* What a path request names besides the A entity: the cache, B's surface,
 * both leaf patches, and B's entity (mode 0 corner, 1 edge, 2 whole patch;
 * index 0..3). */
typedef struct AG_SSX_CACHE_REQ {
    AG_SSX_CACHE* cache;
    AG_SURFACE* srfB;
    AG_XSS_BOX_NODE* leafA;
    AG_XSS_BOX_NODE* leafB;
    int indexB;
    int modeB;
} AG_SSX_CACHE_REQ;

AG_SSX_CACHE* ag_ssx_cache_new(void);
/* Frees every level, every leaf and the results in its slots. */
void ag_ssx_cache_free(AG_SSX_CACHE** pcache);

/* The record with the key in the owner's ring, made in its sorted place
 * unless find_only (then null when missing). */
AG_SSX_CACHE_LEVEL* ag_ssx_cache_level1(AG_SSX_CACHE* owner, AG_SSX_KEY key, int find_only);
AG_SSX_CACHE_LEVEL* ag_ssx_cache_level2(AG_SSX_CACHE_LEVEL* owner, AG_SSX_KEY key, int find_only);
AG_SSX_CACHE_LEVEL* ag_ssx_cache_level3(AG_SSX_CACHE_LEVEL* owner, AG_SSX_KEY key, int find_only);
AG_SSX_CACHE_LEAF* ag_ssx_cache_leaf(AG_SSX_KEY key, int find_only, AG_SSX_CACHE_LEVEL* owner);

/* Sets the cache's cursor to the leaf of the pair of entities (null when
 * find_only and a level is missing). */
void ag_ssx_cache_path(AG_SSX_CACHE_REQ* req, int modeA, int indexA, AG_SURFACE* srfA, int find_only);
/* The leaf of the pair of entities if the cache holds it, whatever the
 * cursor was (a find-only path without a cursor finds nothing); the cursor
 * is left at it, or null. */
AG_SSX_CACHE_LEAF* ag_ssx_cache_find(AG_SSX_CACHE_REQ* req, int modeA, int indexA, AG_SURFACE* srfA);

void ag_ssx_corner_key(const AG_SNODE* start, const AG_SURFACE* srf, int index, AG_SSX_KEY* key1, AG_SSX_KEY* key2);
/* dir: 0 along u (edges 0, 2), 1 along v (edges 1, 3). */
void ag_ssx_edge_key(const AG_SNODE* start, const AG_SURFACE* srf, int index, AG_SSX_KEY* key1, AG_SSX_KEY* key2,
                     int* dir);

/* Exchanges s with t, A with B and the two knot flags of every point. */
void ag_ccxd_ring_swap(AG_CCXD* ring);
/* The near record of a point against a one-span edge (ag_bez_pt_near). */
void ag_bs_near_copy(AG_PONCRV* to, const AG_PONCRV* from);
/* The iso-line parts are copied only when their flags are set. */
void ag_srf_pt_report_copy(const AG_SRF_PT_REPORT* from, AG_SRF_PT_REPORT* to);

#ifdef __cplusplus
}
#endif

#endif
