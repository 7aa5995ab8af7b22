/* The tessellation mesh as a kernel object: its check with the domain
 * test of the edge ends, report, compare, a copy of every element with its
 * links, print, the binary stream, and its box. The class record is the
 * surfaces' placeholder, filled in by the topology's start-up. */
#include <stdint.h>
#include <string.h>

#include "geometry/ag_numeric.h"
#include "geometry/ag_tss_mesh.h"
#include "geometry/kernel/ag_internal.h"

/* An entry's position is its message code, so the order here must match the numbers run_check
   passes to AG_CHECK_FAIL. Entry 0 carries the count of the messages that follow, 25, and has to
   change when one is added. */
static const char* const check_texts[] = {
    "0: 25 (number of valid AG_TSS_MESH ag_check() messages)",
    "1: The AG_TSS_MESH object class record is corrupt",
    "2: Polygon list is not a loop",
    "3: Polygon loop is corrupted",
    "4: Polygon has no edges",
    "5: Polygon edge list is not a loop",
    "6: Polygon edge loop is corrupted",
    "7: Edge has incorrect owner",
    "8: Polygon edge loop has wrong size",
    "9: Polygon loop has wrong size",
    "10: Edge list is not a loop",
    "11: Edge loop is corrupted",
    "12: Edge has no owner",
    "13: Edge twin relationship is corrupted",
    "14: Edge twin has different vertices",
    "15: Polygon edges don't meet (polygon may have multiple components)",
    "16: Cannot get domain of pedge",
    "17: Edge s is outside pedge curve domain",
    "18: Cannot get domain of edge",
    "19: Edge t is outside edge curve domain",
    "20: Cannot get domain of surface",
    "21: Edge uv is outside surface domain",
    "22: Vertex list is not a loop",
    "23: Vertex loop is corrupted",
    "24: Vertex has no incident edges",
    "25: Vertex is not present in incident edge",
};
/* Indexed by the result of tss_compare. Entry 0 again holds the count, because a result of 0 means
   no difference and needs no text. */
static const char* const compare_texts[] = {
    "0: 4 (number of valid AG_TSS_MESH ag_compare() messages)",
    "1: Meshes have different numbers of polygons",
    "2: Meshes have different numbers of edges",
    "3: Meshes have different numbers of vertices",
    "4: Meshes have different maximum subdivision levels",
};
/* The check texts come first and the compare texts second; ag_tss_install_class hangs this pair on
   the class record. */
static const char* const* const tss_messages[] = {check_texts, compare_texts};

/* Elements a stream may declare of each kind. */
enum { READ_MAX_ELEMENTS = 1 << 22, READ_BLOCK = 1024, READ_MAX_BLOCK = 1 << 16 };

/* ---- Check -------------------------------------------------------------------- */

/* 0, 20 when the domain of the source cannot be had, 21 (after the four
 * diagnostic lines) when the end lies outside it. */
static int end_in_domain(const AG_TSS_END* end)
{
    /* An end without a source gets type -1 and passes, as does an end whose source is neither a
       surface nor a face: there is no uv domain to hold it against. */
    int type = end->source ? ag_type(end->source) : -1;
    if (type != AG_SURFACE_ID && type != AG_FACE_ID)
        return 0;
    /* Laid out as u min, v min, u max, v max, which is why u is held against d[0] and d[2], and v
       against d[1] and d[3]. */
    double d[4];
    if (ag_domain(end->source, d) != 0)
        return 20;
    /* How far the parameter sticks out of its range, 0 inside it. With a u range of 0 to 1, u =
       1.5 gives 0.5 and u = -0.25 gives 0.25. */
    double du = end->u < d[0] ? d[0] - end->u : end->u > d[2] ? end->u - d[2] : 0.0;
    double dv = end->v < d[1] ? d[1] - end->v : end->v > d[3] ? end->v - d[3] : 0.0;
    /* The squared distance is compared, so an end may lie up to 1e-10 outside the domain in
       parameter space before it counts as out; this absorbs rounding at the borders. */
    if (du * du + dv * dv <= 1e-20)
        return 0;
    ag_printf("Object: %s\n", ag_type_name(type));
    ag_printf("Parameters: %d\n", ag_n_params(end->source));
    ag_printf("Domain: (%g, %g) to (%g, %g)\n", d[0], d[1], d[2], d[3]);
    ag_printf("Point:  (%g, %g)\n", end->u, end->v);
    return 21;
}

/* Walks the three rings in turn: polygons with their edge loops, then edges with twins and
   domains, then vertices. The walks are bounded by the stored counts, so a ring that never closes
   cannot keep them running, and a null link ends or skips the part that would have to follow it. */
static int run_check(AG_TSS_MESH* mesh, int report, int level)
{
    AG_CHECK_RUN run = {mesh, report, level, 0};
    if (ag_check_class(AG_TSS_MESH_ID, AG_GOB_ID, "AG_TSS_MESH", sizeof(AG_TSS_MESH)))
        AG_CHECK_FAIL(run, 1);
    ag_tss_number(mesh);
    AG_TSS_POLYGON* p = mesh->polygons;
    int broken = 0;
    for (int i = 0; i < mesh->n_polygons; ++i) {
        if (!p || !p->next || !p->prev) {
            AG_CHECK_FAIL(run, 2);
            broken = 1;
            break;
        }
        /* Tests that the neighbour points back. A ring can be intact forwards and still be broken
           for code that unlinks or walks backwards. */
        if (p->next->prev != p)
            AG_CHECK_FAIL(run, 3);
        if (p->edge_count == 0)
            AG_CHECK_FAIL(run, 4);
        AG_TSS_EDGE* e = p->first_edge;
        /* A loop cannot hold more edges than the mesh. */
        int sized = p->edge_count <= mesh->n_edges, whole = sized;
        /* Takes exactly edge_count steps along the loop. A null link clears whole, so that the
           size test below does not judge a walk that stopped halfway. */
        for (int k = 0; whole && k < p->edge_count; ++k) {
            if (!e || !e->next_in_poly || !e->prev_in_poly) {
                AG_CHECK_FAIL(run, 5);
                whole = 0;
                break;
            }
            if (e->next_in_poly->prev_in_poly != e)
                AG_CHECK_FAIL(run, 6);
            if (e->owner != p)
                AG_CHECK_FAIL(run, 7);
            e = e->next_in_poly;
        }
        /* After edge_count steps the walk must be back at its start. A loop of 3 edges with a
           stored count of 4 ends on the second edge and gives 8. A count above the mesh's edge
           total gives 8 without any walk. */
        if (!sized || (whole && e != p->first_edge))
            AG_CHECK_FAIL(run, 8);
        p = p->next;
    }
    /* The same closing test for the polygon ring. It is skipped after a break, where p stands at
       the bad element; with no polygons p has not moved and the test passes. */
    if (!broken && p != mesh->polygons)
        AG_CHECK_FAIL(run, 9);

    AG_TSS_EDGE* e = mesh->edges;
    for (int i = 0; i < mesh->n_edges; ++i) {
        if (!e || !e->next || !e->prev) {
            AG_CHECK_FAIL(run, 10);
            break;
        }
        /* The vertex test further down reads through both loop neighbours, so an edge lacking one
           is reported and passed over, while the walk along the edge ring continues. */
        if (!e->next_in_poly || !e->prev_in_poly) {
            AG_CHECK_FAIL(run, 5);
            e = e->next;
            continue;
        }
        if (e->next->prev != e)
            AG_CHECK_FAIL(run, 11);
        if (!e->owner)
            AG_CHECK_FAIL(run, 12);
        /* Having no twin is allowed; a twin that exists must name this edge as its own twin. */
        if (e->twin && e->twin->twin != e)
            AG_CHECK_FAIL(run, 13);
        /* Twins run in opposite directions: an edge from vertex A to vertex B needs a twin from B
           to A. Vertices are compared by pointer, so two vertices at the same position do not
           count as one. */
        if (e->twin && (e->twin->start != e->end || e->twin->end != e->start))
            AG_CHECK_FAIL(run, 14);
        /* Consecutive edges of a loop must share the very same vertex element, at both ends of
           this edge. */
        if (e->start != e->prev_in_poly->end || e->end != e->next_in_poly->start)
            AG_CHECK_FAIL(run, 15);
        /* The result of end_in_domain is itself a message code, 20 or 21, and is passed on
           unchanged. */
        for (int k = 0; k < 2; ++k) {
            int r = end_in_domain(&e->ends[k]);
            if (r)
                AG_CHECK_FAIL(run, r);
        }
        e = e->next;
    }

    AG_TSS_VERTEX* v = mesh->vertices;
    for (int i = 0; i < mesh->n_vertices; ++i) {
        if (!v || !v->next || !v->prev) {
            AG_CHECK_FAIL(run, 22);
            break;
        }
        if (v->next->prev != v)
            AG_CHECK_FAIL(run, 23);
        /* The stored edge may have the vertex at either end, so an edge arriving at it is as good
           as one leaving it. */
        if (!v->first_edge)
            AG_CHECK_FAIL(run, 24);
        else if (v->first_edge->start != v && v->first_edge->end != v)
            AG_CHECK_FAIL(run, 25);
        v = v->next;
    }
    return ag_check_result(&run);
}

static int tss_check(void* ob) { return run_check(ob, 0, 0); }
static int tss_check_report(void* ob, int level) { return run_check(ob, 1, level); }

/* Compares sizes and the subdivision level, not positions or links: 0 says that the counts agree,
   not that the shapes do. The first difference found decides the code, so meshes that differ in
   polygons and in vertices give 1. */
static int tss_compare(void* pa, void* pb)
{
    const AG_TSS_MESH *a = pa, *b = pb;
    if (a->n_polygons != b->n_polygons)
        return 1;
    if (a->n_edges != b->n_edges)
        return 2;
    if (a->n_vertices != b->n_vertices)
        return 3;
    return a->max_level != b->max_level ? 4 : 0;
}

/* ---- Create, free, copy ------------------------------------------------------------ */

static void* tss_create(void) { return ag_tss_mesh_new(20, 40, 20); }

static int tss_free(void** pob)
{
    ag_tss_mesh_free((AG_TSS_MESH**)pob);
    return 0;
}

/* Index tables of a numbered mesh's rings, source and copy. */
typedef struct TABLES {
    /* The first index is the kind of element, 0 for polygons, 1 for edges and 2 for vertices; the
       second is the element's index in its ring. from[k][i] and to[k][i] are a source element and
       its copy. */
    void** from[3];
    void** to[3];
    /* Ring lengths: mapped uses them as bounds, and tables_free works out the byte counts from
       them. */
    int n[3];
} TABLES;

static void tables_free(TABLES* t)
{
    for (int k = 0; k < 3; ++k) {
        /* Must repeat the size computed in tables_open, including the one slot given to an empty
           ring, because ag_dealloc is told the byte count. */
        size_t bytes = (size_t)(t->n[k] > 0 ? t->n[k] : 1) * sizeof(void*);
        ag_dealloc((void**)&t->from[k], bytes);
        ag_dealloc((void**)&t->to[k], bytes);
    }
}

static int tables_open(TABLES* t, const int* n)
{
    /* Clearing first lets tables_free run over all three kinds when an allocation fails early: the
       kinds not reached yet hold null pointers and a length of 0. */
    memset(t, 0, sizeof *t);
    for (int k = 0; k < 3; ++k) {
        t->n[k] = n[k];
        /* An empty ring still gets one slot, so a null result stands for a failed allocation and
           not for a request of zero bytes. */
        size_t bytes = (size_t)(n[k] > 0 ? n[k] : 1) * sizeof(void*);
        t->from[k] = ag_alloc(bytes);
        t->to[k] = ag_alloc(bytes);
        if (!t->from[k] || !t->to[k]) {
            tables_free(t);
            return -1;
        }
        memset(t->from[k], 0, bytes);
        memset(t->to[k], 0, bytes);
    }
    return 0;
}

/* The copy of a source element, found by its index; null for an element
 * outside the rings. */
static void* mapped(const TABLES* t, int k, const void* x, int index)
{
    /* The index alone is not enough: an element outside the rings may carry a number that belongs
       to another one. If x says 5 but from[k][5] is a different element, the link becomes null
       instead of pointing at the wrong copy. */
    return x && index >= 0 && index < t->n[k] && t->from[k][index] == x ? t->to[k][index] : NULL;
}

/* Works in two passes, since an element can link to one that comes later in its ring: first all
   copies are made and entered in the tables, then the links are translated. The source must be
   freshly numbered. On failure it returns null and leaves the partial copy for the caller to free. */
static AG_TSS_MESH* copy_elements(AG_TSS_MESH* src, AG_TSS_MESH* copy, TABLES* t)
{
    AG_TSS_POLYGON* p = src->polygons;
    for (int i = 0; i < src->n_polygons; ++i, p = p->next) {
        AG_TSS_POLYGON* q = ag_tss_new_polygon(copy);
        if (!q)
            return NULL;
        q->level = p->level;
        q->index = i;
        q->edge_count = p->edge_count;
        ag_tss_add_polygon(copy, q);
        t->from[0][i] = p;
        t->to[0][i] = q;
    }
    AG_TSS_EDGE* e = src->edges;
    for (int i = 0; i < src->n_edges; ++i, e = e->next) {
        AG_TSS_EDGE* f = ag_tss_new_edge(copy);
        if (!f)
            return NULL;
        *f = *e;
        /* The structure assignment also brought over the source's ring links. They are reset to
           the edge itself before it joins the copy's ring; owner, twin, start and end still point
           into the source mesh until the second pass replaces them. */
        f->next = f->prev = f->next_in_poly = f->prev_in_poly = f;
        f->index = i;
        ag_tss_add_edge(copy, f);
        t->from[1][i] = e;
        t->to[1][i] = f;
    }
    AG_TSS_VERTEX* v = src->vertices;
    for (int i = 0; i < src->n_vertices; ++i, v = v->next) {
        AG_TSS_VERTEX* w = ag_tss_new_vertex(copy);
        if (!w)
            return NULL;
        *w = *v;
        /* As for the edges, the ring links are reset before insertion, and first_edge refers to
           the source until the last loop below. */
        w->next = w->prev = w;
        w->index = i;
        ag_tss_add_vertex(copy, w);
        t->from[2][i] = v;
        t->to[2][i] = w;
    }
    /* Links through the indexes of the numbered source. */
    for (int i = 0; i < src->n_polygons; ++i) {
        AG_TSS_POLYGON *a = t->from[0][i], *b = t->to[0][i];
        b->first_edge = a->first_edge ? mapped(t, 1, a->first_edge, a->first_edge->index) : NULL;
    }
    /* Each pointer taken over from the source is overwritten here, with null if its target is not
       in the rings, so no link of the copy leads back into the source mesh. */
    for (int i = 0; i < src->n_edges; ++i) {
        AG_TSS_EDGE *a = t->from[1][i], *b = t->to[1][i];
        b->next_in_poly = a->next_in_poly ? mapped(t, 1, a->next_in_poly, a->next_in_poly->index) : NULL;
        b->prev_in_poly = a->prev_in_poly ? mapped(t, 1, a->prev_in_poly, a->prev_in_poly->index) : NULL;
        b->owner = a->owner ? mapped(t, 0, a->owner, a->owner->index) : NULL;
        b->twin = a->twin ? mapped(t, 1, a->twin, a->twin->index) : NULL;
        b->start = a->start ? mapped(t, 2, a->start, a->start->index) : NULL;
        b->end = a->end ? mapped(t, 2, a->end, a->end->index) : NULL;
    }
    for (int i = 0; i < src->n_vertices; ++i) {
        AG_TSS_VERTEX *a = t->from[2][i], *b = t->to[2][i];
        b->first_edge = a->first_edge ? mapped(t, 1, a->first_edge, a->first_edge->index) : NULL;
    }
    copy->max_level = src->max_level;
    return copy;
}

/* Every element is copied with its links (an empty copy would lose the
 * tessellation); the source objects of the edge ends are shared. */
static void* tss_copy(void* ob)
{
    AG_TSS_MESH* src = ob;
    /* Has to come before copy_elements: mapped finds an element by its index, and numbers left
       from before an edit of the mesh would turn good links into null. */
    ag_tss_number(src);
    AG_TSS_MESH* copy = ag_tss_mesh_new(src->pool->block_size[0], src->pool->block_size[1], src->pool->block_size[2]);
    if (!copy)
        return NULL;
    const int n[3] = {src->n_polygons, src->n_edges, src->n_vertices};
    TABLES t;
    AG_TSS_MESH* result = tables_open(&t, n) == 0 ? copy_elements(src, copy, &t) : NULL;
    if (result)
        tables_free(&t);
    else {
        /* tables_open releases its own tables when it fails, so there is something to free here
           only if the tables were opened and copy_elements then ran out of memory. */
        if (t.from[0])
            tables_free(&t);
        ag_tss_mesh_free(&copy);
    }
    return result;
}

/* ---- Print -------------------------------------------------------------------------- */

static void print_index_line(const char* label, const void* x, int index)
{
    /* The pointer decides, not the index: callers pass 0 for a missing link, and 0 is also the
       number of a real element. */
    if (x)
        ag_printf("%s%d\n", label, index);
    else
        ag_printf("%sNULL\n", label);
}

/* Up to level 1 prints the four totals; above that it numbers the mesh and lists the elements,
   with links shown as indexes. The loops also stop at a null pointer, so a damaged mesh can be
   printed as far as it hangs together. */
static int tss_print(void* ob, int level)
{
    AG_TSS_MESH* mesh = ob;
    ag_printf("Number of polygons:        %d\n", mesh->n_polygons);
    ag_printf("Number of edges:           %d\n", mesh->n_edges);
    ag_printf("Number of vertices:        %d\n", mesh->n_vertices);
    ag_printf("Maximum subdivision level: %d\n", mesh->max_level);
    if (level <= 1)
        return 0;
    ag_tss_number(mesh);
    AG_TSS_POLYGON* p = mesh->polygons;
    for (int i = 0; p && i < mesh->n_polygons; ++i, p = p->next) {
        ag_printf("Polygon %d:\n", i);
        ag_printf("   Subdivision level:  %d\n", p->level);
        ag_printf("   Number of edges:    %d\n", p->edge_count);
        ag_printf("   Edges:             ");
        AG_TSS_EDGE* e = p->first_edge;
        for (int k = 0; e && k < p->edge_count; ++k, e = e->next_in_poly)
            ag_printf(" %d", e->index);
        ag_printf("\n");
    }
    AG_TSS_EDGE* e = mesh->edges;
    for (int i = 0; e && i < mesh->n_edges; ++i, e = e->next) {
        ag_printf("Edge %d:\n", i);
        print_index_line("   Next in polygon:     ", e->next_in_poly, e->next_in_poly ? e->next_in_poly->index : 0);
        print_index_line("   Previous in polygon: ", e->prev_in_poly, e->prev_in_poly ? e->prev_in_poly->index : 0);
        ag_printf("   Along boundary:      %s\n", e->along_boundary ? "yes" : "no");
        print_index_line("   Owner polygon:       ", e->owner, e->owner ? e->owner->index : 0);
        print_index_line("   Twin edge:           ", e->twin, e->twin ? e->twin->index : 0);
        /* A missing vertex shows as -1, which cannot be mistaken for an index. */
        ag_printf("   Start vertex:        %d (%g, %g)\n", e->start ? e->start->index : -1, e->ends[0].u, e->ends[0].v);
        ag_printf("   End vertex:          %d (%g, %g)\n", e->end ? e->end->index : -1, e->ends[1].u, e->ends[1].v);
    }
    AG_TSS_VERTEX* v = mesh->vertices;
    for (int i = 0; v && i < mesh->n_vertices; ++i, v = v->next) {
        ag_printf("Vertex %d:\n", i);
        print_index_line("   First incident edge: ", v->first_edge, v->first_edge ? v->first_edge->index : 0);
        ag_printf("   Position:            (%g, %g, %g)\n", v->P[0], v->P[1], v->P[2]);
    }
    return 0;
}

/* ---- Stream ------------------------------------------------------------------------- */

/* Nonzero on a short transfer. */
static int put_ints(const int* v, int n, void* stream) { return ag_write_int32s(v, n, stream) != n; }
static int put_doubles(const double* v, int n, void* stream) { return ag_write_doubles(v, n, stream) != n; }
static int get_ints(int* v, int n, void* stream) { return ag_read_int32s(v, n, stream) != n; }
static int get_doubles(double* v, int n, void* stream) { return ag_read_doubles(v, n, stream) != n; }

/* Stored form of a link, with -1 for none. The caller has to guard the index argument itself,
   because it is evaluated before x is tested. */
static int index_of(const void* x, int index) { return x ? index : -1; }

/* Writes the header of three counts and the level, then polygons, edges, vertices and the pool's
   block sizes; tss_read depends on this order. Previous links and owners are not stored, since
   resolve rebuilds them, and neither are the source objects of the edge ends. */
static int tss_write(void* ob, void* stream)
{
    AG_TSS_MESH* mesh = ob;
    ag_tss_number(mesh);
    const int head[4] = {mesh->n_polygons, mesh->n_edges, mesh->n_vertices, mesh->max_level};
    if (put_ints(head, 4, stream))
        return -1;
    AG_TSS_POLYGON* p = mesh->polygons;
    for (int i = 0; i < mesh->n_polygons; ++i, p = p->next) {
        const int rec[3] = {p->level, p->edge_count, index_of(p->first_edge, p->first_edge ? p->first_edge->index : 0)};
        /* A polygon without edges is written as two integers, without the first-edge index. The
           reader applies the same test to the edge count, so both sides must change together. */
        if (put_ints(rec, p->edge_count > 0 ? 3 : 2, stream))
            return -1;
    }
    AG_TSS_EDGE* e = mesh->edges;
    for (int i = 0; i < mesh->n_edges; ++i, e = e->next) {
        /* The twin is stored as index + 1 with 0 for none, unlike the other links, which use the
           plain index and -1. A twin with index 0 is thus written as 1, and an edge without a twin
           as 0. */
        const int rec[5] = {index_of(e->next_in_poly, e->next_in_poly ? e->next_in_poly->index : 0), e->along_boundary,
                            e->twin ? e->twin->index + 1 : 0, index_of(e->start, e->start ? e->start->index : 0),
                            index_of(e->end, e->end ? e->end->index : 0)};
        const double d[8] = {e->ends[0].u, e->ends[0].v, e->ends[0].s, e->ends[0].t,
                             e->ends[1].u, e->ends[1].v, e->ends[1].s, e->ends[1].t};
        if (put_ints(rec, 5, stream) || put_doubles(d, 8, stream))
            return -1;
    }
    AG_TSS_VERTEX* v = mesh->vertices;
    for (int i = 0; i < mesh->n_vertices; ++i, v = v->next) {
        const int first = index_of(v->first_edge, v->first_edge ? v->first_edge->index : 0);
        if (put_ints(&first, 1, stream) || put_doubles(v->P, 3, stream))
            return -1;
    }
    return put_ints(mesh->pool->block_size, 3, stream) ? -1 : 0;
}

/* The n elements of one ring in index order, for resolving stored
 * indexes; null when memory runs out. */
static void** ring_table(void* head, int n)
{
    void** t = ag_alloc((size_t)(n > 0 ? n : 1) * sizeof(void*));
    struct RING {
        struct RING* next;
    }* x = head;
    /* Steps through the ring by treating the start of an element as its next pointer, so next must
       remain the first member of polygons, edges and vertices alike. The ring must hold at least n
       elements, or entries would repeat. */
    for (int i = 0; t && i < n; ++i, x = x->next)
        t[i] = x;
    return t;
}

/* A stored -1 and an index out of range both come out as null, so a damaged index turns into a
   missing link and not into a read outside the table. */
static void* at(void** table, int n, int i) { return i >= 0 && i < n ? table[i] : NULL; }

/* Stored indexes of the edges, kept until every edge is read: next in
 * polygon, twin + 1, start, end. */
typedef struct LINKS {
    /* A flat array in which each edge takes four integers, so the links of edge i start at 4 * i.
       The polygons' list uses the same type with one integer each. */
    int* v;
    /* Both count integers, not records or bytes. */
    int count, cap;
} LINKS;

static int links_push(LINKS* l, const int* values, int n)
{
    /* Capacity starts at 64 and doubles: pushing 4 values onto 64 full ones gives 128. With the
       limit of 4194304 edges the list ends at 16777216 integers, well within int. */
    if (l->count + n > l->cap) {
        int cap = l->cap ? 2 * l->cap : 64;
        while (cap < l->count + n)
            cap *= 2;
        int* grown = ag_alloc((size_t)cap * sizeof(int));
        if (!grown)
            return -1;
        if (l->v)
            memcpy(grown, l->v, (size_t)l->count * sizeof(int));
        /* The old block is released with the old capacity, so this must precede the update of cap.
           If the allocation above failed, the old block is still in place for tss_read to free. */
        ag_dealloc((void**)&l->v, (size_t)l->cap * sizeof(int));
        l->v = grown;
        l->cap = cap;
    }
    memcpy(l->v + l->count, values, (size_t)n * sizeof(int));
    l->count += n;
    return 0;
}

/* Elements are taken from blocks no larger than READ_BLOCK while reading,
 * so that memory grows with what the stream really holds; the stored
 * block sizes are set at the end. */
static int read_elements(void* stream, AG_TSS_MESH* mesh, const int* n, LINKS* poly_first, LINKS* edge_links)
{
    for (int k = 0; k < 3; ++k)
        mesh->pool->block_size[k] = n[k] < READ_BLOCK ? (n[k] > 0 ? n[k] : 1) : READ_BLOCK;
    for (int i = 0; i < n[0]; ++i) {
        /* The third value stays -1 when the record has no first edge. */
        int rec[3] = {0, 0, -1};
        if (get_ints(rec, 2, stream) || (rec[1] > 0 && get_ints(rec + 2, 1, stream)))
            return -1;
        AG_TSS_POLYGON* p = ag_tss_new_polygon(mesh);
        /* A value is pushed for each polygon, even -1, because resolve finds the entry by the
           polygon's index. */
        if (!p || links_push(poly_first, rec + 2, 1))
            return -1;
        p->level = rec[0];
        p->edge_count = rec[1];
        p->index = i;
        ag_tss_add_polygon(mesh, p);
    }
    for (int i = 0; i < n[1]; ++i) {
        int rec[5];
        double d[8];
        if (get_ints(rec, 5, stream) || get_doubles(d, 8, stream))
            return -1;
        AG_TSS_EDGE* e = ag_tss_new_edge(mesh);
        /* rec[1], the boundary flag, is no link and is left out, so the twin moves to position 1,
           where resolve looks for it. */
        const int links[4] = {rec[0], rec[2], rec[3], rec[4]};
        if (!e || links_push(edge_links, links, 4))
            return -1;
        e->along_boundary = rec[1];
        e->index = i;
        /* The first end takes values 0 to 3 and the second 4 to 7, in the order u, v, s, t used by
           tss_write. */
        for (int k = 0; k < 2; ++k) {
            e->ends[k].u = d[4 * k];
            e->ends[k].v = d[4 * k + 1];
            e->ends[k].s = d[4 * k + 2];
            e->ends[k].t = d[4 * k + 3];
        }
        ag_tss_add_edge(mesh, e);
    }
    /* All edges exist by now, so a vertex can get its first edge at once. The edges' own links had
       to wait, as they refer to later edges and to vertices not yet read. */
    void** edges = ring_table(mesh->edges, n[1]);
    if (!edges)
        return -1;
    int r = 0;
    for (int j = 0; j < n[2] && !r; ++j) {
        int first;
        double P[3];
        AG_TSS_VERTEX* v = NULL;
        if (get_ints(&first, 1, stream) || get_doubles(P, 3, stream) || !(v = ag_tss_new_vertex(mesh))) {
            r = -1;
            break;
        }
        v->first_edge = at(edges, n[1], first);
        ag_v_copy(P, v->P, 3);
        v->index = j;
        ag_tss_add_vertex(mesh, v);
    }
    ag_dealloc((void**)&edges, (size_t)(n[1] > 0 ? n[1] : 1) * sizeof(void*));
    return r;
}

static int resolve(AG_TSS_MESH* mesh, const int* n, const LINKS* poly_first, const LINKS* edge_links)
{
    void** polys = ring_table(mesh->polygons, n[0]);
    void** edges = ring_table(mesh->edges, n[1]);
    void** verts = ring_table(mesh->vertices, n[2]);
    int r = polys && edges && verts ? 0 : -1;
    /* An edge's ring position is its stored index, which ties edges[i] to the four integers at 4 *
       i. */
    for (int i = 0; !r && i < n[1]; ++i) {
        AG_TSS_EDGE* e = edges[i];
        const int* l = edge_links->v + 4 * i;
        AG_TSS_EDGE* next = at(edges, n[1], l[0]);
        /* A damaged stream may link an edge to itself or twice; the loop
         * links are only what the indexes say, which the check judges. */
        e->next_in_poly = next;
        /* The stream holds forward links only, so the backward link is derived from them. If two
           edges name the same successor, the later one in the ring wins. */
        if (next)
            next->prev_in_poly = e;
        e->twin = l[1] > 0 ? at(edges, n[1], l[1] - 1) : NULL;
        e->start = at(verts, n[2], l[2]);
        e->end = at(verts, n[2], l[3]);
    }
    /* Owners are rebuilt by walking each polygon's loop. The walk also stops after n[1] steps, so
       a stored edge count of 1000000 in a mesh of 12 edges costs 12 steps. */
    for (int i = 0; !r && i < n[0]; ++i) {
        AG_TSS_POLYGON* p = polys[i];
        p->first_edge = at(edges, n[1], poly_first->v[i]);
        AG_TSS_EDGE* e = p->first_edge;
        for (int k = 0; e && k < p->edge_count && k < n[1]; ++k, e = e->next_in_poly)
            e->owner = p;
    }
    ag_dealloc((void**)&polys, (size_t)(n[0] > 0 ? n[0] : 1) * sizeof(void*));
    ag_dealloc((void**)&edges, (size_t)(n[1] > 0 ? n[1] : 1) * sizeof(void*));
    ag_dealloc((void**)&verts, (size_t)(n[2] > 0 ? n[2] : 1) * sizeof(void*));
    return r;
}

/* Fills an existing mesh, whose rings should be empty, because stored indexes are counted from the
   ring heads. On -1 the mesh may be partly filled and remains the caller's to free. */
static int tss_read(void* stream, void* ob)
{
    AG_TSS_MESH* mesh = ob;
    int head[4];
    if (get_ints(head, 4, stream))
        return -1;
    /* The counts are tested before they size anything; 4194304 of a kind is still accepted. */
    for (int k = 0; k < 3; ++k)
        if (head[k] < 0 || head[k] > READ_MAX_ELEMENTS)
            return -1;
    mesh->max_level = head[3];
    LINKS poly_first = {0}, edge_links = {0};
    int r = read_elements(stream, mesh, head, &poly_first, &edge_links);
    if (!r)
        r = resolve(mesh, head, &poly_first, &edge_links);
    /* The link lists are freed before the result is looked at, so success and failure share this
       path. */
    ag_dealloc((void**)&poly_first.v, (size_t)poly_first.cap * sizeof(int));
    ag_dealloc((void**)&edge_links.v, (size_t)edge_links.cap * sizeof(int));
    int sizes[3];
    if (r || get_ints(sizes, 3, stream))
        return -1;
    /* The stored sizes only shape later blocks; a damaged one must not
     * make the next block huge. */
    for (int k = 0; k < 3; ++k)
        mesh->pool->block_size[k] = sizes[k] < 1 ? 1 : sizes[k] > READ_MAX_BLOCK ? READ_MAX_BLOCK : sizes[k];
    return 0;
}

/* ---- Box and the other slots -------------------------------------------------------- */

static AG_BOX* tss_box(void* ob)
{
    AG_TSS_MESH* mesh = ob;
    /* The box is made on first request and marked invalid, so that the test below sends it on to
       be computed. */
    if (!mesh->box) {
        if (!(mesh->box = ag_box_new(3)))
            return NULL;
        ag_box_mark_invalid(mesh->box);
    }
    /* max below min in x marks a box as out of date; otherwise the stored one is returned without
       looking at the vertices. Code that moves vertices must therefore invalidate the box. A mesh
       without vertices returns the box as it stands. */
    if (mesh->box->max[0] >= mesh->box->min[0] || !mesh->vertices)
        return mesh->box;
    AG_TSS_VERTEX* v = mesh->vertices;
    /* Starting from the first vertex rather than from zero keeps the origin out of the box; the
       loop then adds the remaining n_vertices - 1 points. */
    ag_v_copy(v->P, mesh->box->min, 3);
    ag_v_copy(v->P, mesh->box->max, 3);
    for (int i = 1; i < mesh->n_vertices; ++i) {
        v = v->next;
        ag_box_add_pt(mesh->box, v->P, mesh->box, 3);
    }
    return mesh->box;
}

static int tss_box_invalidate(void* ob)
{
    ag_box_mark_invalid(((AG_TSS_MESH*)ob)->box);
    return 0;
}

static int tss_get_box(void* ob, double* min, double* max)
{
    AG_BOX* box = ag_box(ob);
    if (!box)
        return -1;
    /* Either corner may be null if the caller does not want it. */
    if (min)
        ag_v_copy(box->min, min, ag_dim(ob));
    if (max)
        ag_v_copy(box->max, max, ag_dim(ob));
    return 0;
}

/* Overwrites the given corners and leaves a null one alone. As long as max[0] is not below min[0],
   tss_box hands these values out instead of computing its own. */
static int tss_set_box(void* ob, const double* min, const double* max)
{
    AG_TSS_MESH* mesh = ob;
    int n = ag_dim(ob);
    if (!mesh->box && !(mesh->box = ag_box_new(n)))
        return -1;
    if (min)
        ag_v_copy(min, mesh->box->min, n);
    if (max)
        ag_v_copy(max, mesh->box->max, n);
    return 0;
}

static void* none(void* ob)
{
    (void)ob;
    return NULL;
}
static void* no_child(void* ob, int i)
{
    (void)ob, (void)i;
    return NULL;
}
/* Serves the count, mem_size and draw slots, so a change here affects all three. */
static int zero(void* ob)
{
    (void)ob;
    return 0;
}
static int three(void* ob)
{
    (void)ob;
    return 3;
}
/* This and the three functions below refuse their operation with -1 and leave the mesh untouched. */
static int no_mirror(void* ob, const double* p, const double* n)
{
    (void)ob, (void)p, (void)n;
    return -1;
}
static int no_scale(void* ob, const double* p, double s)
{
    (void)ob, (void)p, (void)s;
    return -1;
}
static int no_transform(void* ob, double** rows)
{
    (void)ob, (void)rows;
    return -1;
}
static int no_translate(void* ob, const double* v)
{
    (void)ob, (void)v;
    return -1;
}

static const AG_METHODS tss_methods = {.check = tss_check,
                                       .check_report = tss_check_report,
                                       .compare = tss_compare,
                                       .copy = tss_copy,
                                       .create = tss_create,
                                       .free = tss_free,
                                       .print = tss_print,
                                       .read = tss_read,
                                       .write = tss_write,
                                       .next = none,
                                       .prev = none,
                                       .owner = none,
                                       .child = no_child,
                                       .count = zero,
                                       .mem_size = zero,
                                       .draw = zero,
                                       .box = tss_box,
                                       .box_invalidate = tss_box_invalidate,
                                       .get_box = tss_get_box,
                                       .set_box = tss_set_box,
                                       .dim = three,
                                       .mirror = no_mirror,
                                       .scale = no_scale,
                                       .transform = no_transform,
                                       .translate = no_translate};

void ag_tss_install_class(void)
{
    /* The message tables are attached only if the methods were installed; on failure the record's
       messages are left alone. */
    if (ag_install_class_methods(AG_TSS_MESH_ID, &tss_methods, (int)sizeof(AG_TSS_MESH)) == 0)
        ag_class_of(AG_TSS_MESH_ID)->messages = tss_messages;
}
