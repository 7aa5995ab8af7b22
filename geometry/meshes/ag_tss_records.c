/* The tessellation mesh's records: the mesh and its pool of element blocks,
 * taking elements from the blocks, the rings and polygon loops they are
 * linked into, their end data, numbering, the surface or face a mesh comes
 * from, and the tessellator's settings. */
#include <math.h>
#include <string.h>

#include "geometry/ag_numeric.h"
#include "geometry/ag_tss_mesh.h"

/* Elements are carved out of blocks that the mesh's pool owns, one ring of blocks per element
   kind, so no element is freed by itself and all of them die with the mesh. A new element is
   linked only to itself until an add function puts it in a mesh ring and raises the count. Edges
   carry a second pair of links for their polygon's loop, changed independently of the mesh ring.
   Rings have no null end, so walks are bounded by the counts, which must stay in step with the
   links. This table is indexed by the kind constants passed to take, so its order must match
   theirs. */
static const size_t ELEMENT_SIZE[3] = {sizeof(AG_TSS_POLYGON), sizeof(AG_TSS_EDGE), sizeof(AG_TSS_VERTEX)};

AG_TSS_MESH* ag_tss_mesh_new(int polygon_block, int edge_block, int vertex_block)
{
    AG_TSS_MESH* mesh = ag_alloc(sizeof *mesh);
    AG_TSS_POOL* pool = ag_alloc(sizeof *pool);
    if (!mesh || !pool) {
        ag_dealloc((void**)&mesh, sizeof *mesh);
        ag_dealloc((void**)&pool, sizeof *pool);
        return NULL;
    }
    memset(mesh, 0, sizeof *mesh);
    memset(pool, 0, sizeof *pool);
    mesh->type = AG_TSS_MESH_ID;
    /* A block size of 0 or less becomes 1, so a freshly opened block can serve at least the
       request that opened it. */
    pool->block_size[AG_TSS_POLYGONS] = polygon_block > 0 ? polygon_block : 1;
    pool->block_size[AG_TSS_EDGES] = edge_block > 0 ? edge_block : 1;
    pool->block_size[AG_TSS_VERTICES] = vertex_block > 0 ? vertex_block : 1;
    mesh->pool = pool;
    return mesh;
}

/* Frees the blocks before the pool that holds their rings, and the pool before the mesh. Pointers
   to the mesh's polygons, edges and vertices are invalid afterwards. */
void ag_tss_mesh_free(AG_TSS_MESH** pmesh)
{
    AG_TSS_MESH* mesh = pmesh ? *pmesh : NULL;
    if (!mesh)
        return;
    if (mesh->box)
        ag_box_free(&mesh->box, 3);
    AG_TSS_POOL* pool = mesh->pool;
    for (int k = 0; pool && k < 3; ++k)
        while (pool->blocks[k]) {
            /* The pop moves blocks[k] on to the next block, or to null after the last one, which
               ends the loop. */
            AG_TSS_BLOCK* b = ag_tss_ring_pop((void**)&pool->blocks[k]);
            ag_dealloc(&b->memory, (size_t)b->capacity * ELEMENT_SIZE[k]);
            ag_dealloc((void**)&b, sizeof *b);
        }
    ag_dealloc((void**)&mesh->pool, sizeof *pool);
    ag_dealloc((void**)pmesh, sizeof *mesh);
}

/* The next element of kind k from the last block, opening a block when it
 * is used up. */
static void* take(AG_TSS_MESH* mesh, int k)
{
    AG_TSS_POOL* pool = mesh->pool;
    /* The head's prev is the newest block. Only that one can have room, since another is opened
       only when it is used up. */
    AG_TSS_BLOCK* last = pool->blocks[k] ? pool->blocks[k]->prev : NULL;
    if (!last || last->free_count == 0) {
        int capacity = pool->block_size[k];
        last = ag_alloc(sizeof *last);
        void* memory = ag_alloc((size_t)capacity * ELEMENT_SIZE[k]);
        if (!last || !memory) {
            ag_dealloc((void**)&last, sizeof *last);
            ag_dealloc(&memory, (size_t)capacity * ELEMENT_SIZE[k]);
            return NULL;
        }
        memset(last, 0, sizeof *last);
        last->memory = memory;
        last->capacity = capacity;
        last->free_count = capacity;
        last->next_free = memory;
        last->next = last->prev = last;
        ag_tss_ring_append((void**)&pool->blocks[k], last);
    }
    void* x = last->next_free;
    /* next_free moves only while elements remain, so it never passes the end: with capacity 2 the
       first take advances it and the second leaves it at the last element. The third take opens a
       new block. */
    if (--last->free_count > 0)
        last->next_free += ELEMENT_SIZE[k];
    /* Block memory is not cleared when allocated, so each element is zeroed as it is handed out. */
    memset(x, 0, ELEMENT_SIZE[k]);
    return x;
}

AG_TSS_POLYGON* ag_tss_new_polygon(AG_TSS_MESH* mesh)
{
    AG_TSS_POLYGON* p = take(mesh, AG_TSS_POLYGONS);
    if (p)
        p->next = p->prev = p;
    return p;
}

AG_TSS_EDGE* ag_tss_new_edge(AG_TSS_MESH* mesh)
{
    AG_TSS_EDGE* e = take(mesh, AG_TSS_EDGES);
    if (e)
        e->next = e->prev = e->next_in_poly = e->prev_in_poly = e;
    return e;
}

AG_TSS_VERTEX* ag_tss_new_vertex(AG_TSS_MESH* mesh)
{
    AG_TSS_VERTEX* v = take(mesh, AG_TSS_VERTICES);
    if (v) {
        v->next = v->prev = v;
        v->work[2] = -1e7;
    }
    return v;
}

/* Every element kind starts with its ring links. */
typedef struct RING {
    /* These two links must come first, in this order, in whatever is passed to the ring functions,
       blocks included, because they reach them through a cast. */
    struct RING* next;
    struct RING* prev;
} RING;

/* Links x in just before the head, which is the tail of the ring: A, B becomes A, B, x with A
   still the head. x must not be in another ring, as its old links are overwritten. */
void ag_tss_ring_append(void** phead, void* x)
{
    RING *r = x, *head = *phead;
    if (!head) {
        r->next = r->prev = r;
        *phead = r;
        return;
    }
    r->next = head;
    r->prev = head->prev;
    head->prev->next = r;
    head->prev = r;
}

void* ag_tss_ring_pop(void** phead)
{
    RING* head = *phead;
    if (!head)
        return NULL;
    *phead = head->next != head ? head->next : NULL;
    head->prev->next = head->next;
    head->next->prev = head->prev;
    /* Linking a removed element to itself is what lets ring_remove recognise it later as being in
       no ring. */
    head->next = head->prev = head;
    return head;
}

/* Unlinks x from the ring at *phead; 1 when it was there to unlink. */
static int ring_remove(void** phead, void* x)
{
    RING* r = x;
    if (!*phead || !r)
        return 0;
    if (*phead == r) {
        /* The popped head is r itself, already in hand. */
        (void)ag_tss_ring_pop(phead);
        return 1;
    }
    if (r->next == r)
        return 0; /* a ring of one that is not the head: not in this ring */
    /* The ring is not searched for r, so an element with neighbours must belong to the ring at
       phead. */
    r->prev->next = r->next;
    r->next->prev = r->prev;
    r->next = r->prev = r;
    return 1;
}

void ag_tss_add_polygon(AG_TSS_MESH* mesh, AG_TSS_POLYGON* p)
{
    ag_tss_ring_append((void**)&mesh->polygons, p);
    mesh->n_polygons++;
}

void ag_tss_add_edge(AG_TSS_MESH* mesh, AG_TSS_EDGE* e)
{
    ag_tss_ring_append((void**)&mesh->edges, e);
    mesh->n_edges++;
}

void ag_tss_add_vertex(AG_TSS_MESH* mesh, AG_TSS_VERTEX* v)
{
    ag_tss_ring_append((void**)&mesh->vertices, v);
    mesh->n_vertices++;
}

/* The count drops only if p was linked, so a second removal changes nothing. The polygon's memory
   stays in the pool, and its edges are not touched. */
void ag_tss_remove_polygon(AG_TSS_POLYGON* p, AG_TSS_MESH* mesh)
{
    if (ring_remove((void**)&mesh->polygons, p))
        mesh->n_polygons--;
}

void ag_tss_remove_edge(AG_TSS_EDGE* e, AG_TSS_MESH* mesh)
{
    if (ring_remove((void**)&mesh->edges, e))
        mesh->n_edges--;
}

void ag_tss_remove_vertex(AG_TSS_VERTEX* v, AG_TSS_MESH* mesh)
{
    if (ring_remove((void**)&mesh->vertices, v))
        mesh->n_vertices--;
}

/* Links e before *place, and changes *place only when the loop was empty. Given the head of A, B,
   C, e therefore lands at the end, after C. */
void ag_tss_poly_edge_link(AG_TSS_EDGE** place, AG_TSS_EDGE* e)
{
    AG_TSS_EDGE* at = *place;
    if (!at) {
        e->next_in_poly = e->prev_in_poly = e;
        *place = e;
        return;
    }
    e->next_in_poly = at;
    e->prev_in_poly = at->prev_in_poly;
    at->prev_in_poly->next_in_poly = e;
    at->prev_in_poly = e;
}

void ag_tss_poly_add_edge(AG_TSS_POLYGON* p, AG_TSS_EDGE* e, AG_TSS_EDGE* before)
{
    p->edge_count++;
    /* Here the address of the local parameter is passed, so first_edge does not move: inserting
       before the first edge appends e to the loop. */
    if (before)
        ag_tss_poly_edge_link(&before, e);
    else
        ag_tss_poly_edge_link(&p->first_edge, e);
    e->owner = p;
}

/* e must be in p's loop; only an empty polygon is refused. e's owner is left as it was, for the
   caller to replace or clear. */
int ag_tss_poly_edge_unlink(AG_TSS_POLYGON* p, AG_TSS_EDGE* e)
{
    if (!p->first_edge || p->edge_count <= 0)
        return 0;
    if (e->next_in_poly == e) {
        p->first_edge = NULL;
    } else {
        if (p->first_edge == e)
            p->first_edge = e->next_in_poly;
        e->prev_in_poly->next_in_poly = e->next_in_poly;
        e->next_in_poly->prev_in_poly = e->prev_in_poly;
    }
    e->next_in_poly = e->prev_in_poly = e;
    p->edge_count--;
    return 1;
}

/* Resets only the polygon's own links and the caller's pointer. Neighbours are not relinked, so
   the polygon must already be out of its ring. */
void ag_tss_poly_reset(AG_TSS_POLYGON** pp)
{
    (*pp)->next = (*pp)->prev = *pp;
    *pp = NULL;
}

void ag_tss_edge_reset(AG_TSS_EDGE** pe)
{
    AG_TSS_EDGE* e = *pe;
    e->next = e->prev = e->next_in_poly = e->prev_in_poly = e;
    *pe = NULL;
}

void ag_tss_vertex_reset(AG_TSS_VERTEX** pv)
{
    (*pv)->next = (*pv)->prev = *pv;
    *pv = NULL;
}

void ag_tss_edge_set_vertex(AG_TSS_EDGE* e, int which, AG_TSS_VERTEX* v)
{
    if (which)
        e->end = v;
    else
        e->start = v;
    /* first_edge is just one of the edges at v, and the latest one set wins. The vertex that e had
       before is not updated. */
    if (v)
        v->first_edge = e;
}

/* Sets both directions, but a twin that a or b had before keeps its old pointer. Splitting twins E
   and G therefore pairs both E with H and F with G. */
void ag_tss_edge_set_twin(AG_TSS_EDGE* a, AG_TSS_EDGE* b)
{
    a->twin = b;
    if (b)
        b->twin = a;
}

void ag_tss_edge_copy_end(const AG_TSS_EDGE* a, int i, AG_TSS_EDGE* b, int j)
{
    ag_tss_edge_set_vertex(b, j, i ? a->end : a->start);
    b->ends[j] = a->ends[i];
}

/* True when a starts where b ends, within 1e-10 in u and in v separately. Vertices are not
   compared, so edges that meet in space but on opposite sides of a seam do not follow each other. */
int ag_tss_edge_follows(const AG_TSS_EDGE* a, const AG_TSS_EDGE* b)
{
    return fabs(a->ends[0].u - b->ends[1].u) <= 1e-10 && fabs(a->ends[0].v - b->ends[1].v) <= 1e-10;
}

/* uv is filled in every case, as u, v of the start and then of the end. s and t are taken only
   when both ends come from the same tedge; otherwise they are zero and te is null. */
int ag_tss_edge_tedge_params(const AG_TSS_EDGE* e, AG_TEDGE** te, double* s, double* t, double* uv)
{
    for (int k = 0; k < 2; ++k) {
        uv[2 * k] = e->ends[k].u;
        uv[2 * k + 1] = e->ends[k].v;
    }
    void* src = e->ends[0].source;
    if (src && src == e->ends[1].source && ag_type(src) == AG_TEDGE_ID) {
        *te = src;
        for (int k = 0; k < 2; ++k) {
            s[k] = e->ends[k].s;
            t[k] = e->ends[k].t;
        }
        return e->along_boundary;
    }
    *te = NULL;
    s[0] = s[1] = t[0] = t[1] = 0.0;
    return 0;
}

/* Numbers follow ring order from 0. Removal does not renumber, so polygons 0, 1, 2 without the
   middle one stay 0 and 2 until this makes them 0 and 1. */
void ag_tss_number(AG_TSS_MESH* mesh)
{
    AG_TSS_POLYGON* p = mesh->polygons;
    for (int i = 0; p && i < mesh->n_polygons; ++i, p = p->next)
        p->index = i;
    AG_TSS_EDGE* e = mesh->edges;
    for (int i = 0; e && i < mesh->n_edges; ++i, e = e->next)
        e->index = i;
    AG_TSS_VERTEX* v = mesh->vertices;
    for (int i = 0; v && i < mesh->n_vertices; ++i, v = v->next)
        v->index = i;
}

/* ---- Sources ----------------------------------------------------------------- */

void ag_tss_src_split(void* object, AG_FACE** face, AG_SURFACE** srf)
{
    *face = NULL;
    *srf = NULL;
    int type = object ? ag_type(object) : -1;
    if (type == AG_SURFACE_ID)
        *srf = object;
    else if (type == AG_FACE_ID) {
        *face = object;
        *srf = ((AG_FACE*)object)->srf;
    }
}

/* Returns 0 for any object, so one that is neither surface nor face shows only as a null src->srf.
   The node field is cleared in the surface itself, not in a copy. */
int ag_tss_src_init(void* object, AG_TSS_SOURCE* src)
{
    src->object = object;
    ag_tss_src_split(object, &src->face, &src->srf);
    if (src->srf)
        src->srf->node = NULL;
    return 0;
}

int ag_tss_src_pt(double u, double v, const AG_TSS_SOURCE* src, double* P) { return ag_eval_srf_pt(u, v, src->srf, P); }

int ag_tss_src_pt_cb(double u, double v, const AG_TSS_SOURCE* src, double* P, AG_TSS_PT_FN fn, void* user)
{
    return fn ? fn(user, u, v, P) : ag_tss_src_pt(u, v, src, P);
}

int ag_tss_src_d1(double u, double v, const AG_TSS_SOURCE* src, double* P, double* Su, double* Sv)
{
    return ag_eval_srf_d1(u, v, src->srf, P, Su, Sv);
}

int ag_tss_src_normal_cb(double u, double v, const AG_TSS_SOURCE* src, int quadrant, double* P, double* N,
                         AG_TSS_NORMAL_FN fn, void* user)
{
    if (fn)
        return fn(user, u, v, quadrant, P, N);
    double S[4], Su[4], Sv[4];
    double* out[3] = {S, Su, Sv};
    if (!src->srf || src->srf->dim != 3 || ag_srf_eval_quadrant(u, v, src->srf, quadrant, 1, out) < 0)
        return -1;
    /* P is written before the normal is normalised, so a -1 from the last line still leaves the
       point set. */
    ag_v_copy(S, P, 3);
    ag_v_cross(Su, Sv, N);
    return ag_v_unit(N, 3) ? 0 : -1;
}

int ag_tss_src_normal(double u, double v, const AG_TSS_SOURCE* src, int quadrant, double* P, double* N)
{
    return ag_tss_src_normal_cb(u, v, src, quadrant, P, N, NULL, NULL);
}

AG_TSS_PARAMS* ag_tss_params_new(void)
{
    AG_TSS_PARAMS* p = ag_alloc(sizeof *p);
    if (!p)
        return NULL;
    /* Whatever is not set below stays zero, including the value arrays and their counts, which the
       free function tests. */
    memset(p, 0, sizeof *p);
    p->mode[1] = 1;
    p->u_steps[0] = p->v_steps[0] = 2;
    p->u_steps[1] = p->v_steps[1] = 5;
    p->chord_tol = 0.001;
    p->angle_tol = 0.1;
    p->max_polygons = 100;
    p->max_depth = 5;
    p->ratio = 0.99;
    return p;
}

void ag_tss_params_free(AG_TSS_PARAMS** pparams)
{
    AG_TSS_PARAMS* p = pparams ? *pparams : NULL;
    if (!p)
        return;
    /* The settings own these arrays, and n_values must still be the allocated length when they are
       freed. */
    for (int k = 0; k < 2; ++k)
        if (p->n_values[k] > 0 && p->values[k])
            ag_free_dbl(&p->values[k], p->n_values[k]);
    ag_dealloc((void**)pparams, sizeof *p);
}
