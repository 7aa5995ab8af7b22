/* The polygon mesh: rings of vertices, edges and faces that it owns, built
 * from index arrays or element by element, copied with its incidences
 * relinked through label tables, compared, checked, printed with its
 * statistics, renumbered, and boxed. */
#include <string.h>

#include "geometry/meshes/ag_mesh_internal.h"

/* Texts for ag_check(), indexed by failure number. Entry 0 is a heading that carries the highest
   valid number, and run_check raises 1 for the class record and 2 + k for ring k (0 vertices, 1
   edges, 2 faces). A text added or moved here has to be matched by the numbers raised there and by
   the count in entry 0. */
static const char* const check_texts[] = {
    "0: 4 (number of valid AG_MESH ag_check() messages)",
    "1: The AG_MESH object class record is corrupt.",
    "2: mesh contains a bad vertex",
    "3: mesh contains a bad edge",
    "4: mesh contains a bad face",
};
/* Texts for the return values of mesh_compare: 1 + k when two elements of ring k differ and 4 + k
   when the rings have different lengths. With k = 1 that gives 2, edges differ, and 5, different
   number of edges. */
static const char* const compare_texts[] = {
    "0: 6 (number of valid AG_MESH ag_compare() messages)",
    "1: vertices differ",
    "2: edges differ",
    "3: faces differ",
    "4: different number of vertices",
    "5: different number of edges",
    "6: different number of faces",
};
/* The check texts come first and the compare texts second, the same order as in the element
   classes. The class record at the end of the file points here. */
static const char* const* const mesh_messages[] = {check_texts, compare_texts};

/* Every element record starts with the type id, next and prev, and the
 * three rings are walked alike through this view. */
typedef struct RING_ELEMENT {
    /* These fields have to keep the order and types found at the start of the vertex, edge and
       face records, because their pointers are simply cast to this view. The label belongs to the
       shared part too: renumbering, copying and the label tables reach it through here. */
    int type_id;
    struct RING_ELEMENT* next;
    struct RING_ELEMENT* prev;
    int label;
} RING_ELEMENT;

/* Returns the address of the mesh's head pointer, not the head itself, so that appending to an
   empty ring and freeing can replace it. A k other than 0 or 1 selects the faces, so callers keep
   k within 0 to 2. */
static RING_ELEMENT** ring_head(AG_MESH* mesh, int k)
{
    return k == 0   ? (RING_ELEMENT**)&mesh->vertices
           : k == 1 ? (RING_ELEMENT**)&mesh->edges
                    : (RING_ELEMENT**)&mesh->faces;
}

/* Puts x at the end of a circular doubly linked ring in constant time, since the last member is
   head->prev. The old links of x are overwritten, so x must not be a member of another ring at
   that moment. */
static int ring_append(RING_ELEMENT** phead, RING_ELEMENT* x, int label)
{
    if (!x)
        return -1;
    /* Label 0 means "keep the label x already has"; it cannot be used to clear one. */
    if (label)
        x->label = label;
    RING_ELEMENT* head = *phead;
    if (!head) {
        /* A single member is its own next and prev. The walks in this file rely on that closed
           form to find the end of a ring. */
        x->next = x->prev = x;
        *phead = x;
        return 0;
    }
    /* head->prev is read for the old last member before it is overwritten. Appending C to the ring
       A, B sets C->next = A, C->prev = B, then B->next = C and finally A->prev = C; setting
       A->prev earlier would lose B. */
    x->next = head;
    x->prev = head->prev;
    head->prev->next = x;
    head->prev = x;
    return 0;
}

/* Links the vertex as the last one and hands it to the mesh, which frees it with its rings. A null
   mesh or a null vertex gives -1 and changes nothing. */
int ag_mesh_add_vertex(AG_MESHVERTEX* mv, int label, AG_MESH* mesh)
{
    return mesh ? ring_append(ring_head(mesh, 0), (RING_ELEMENT*)mv, label) : -1;
}

/* Only the ring is changed here. The edge arrays of the two end vertices are not touched, so the
   edge has to come with its incidences already set. */
int ag_mesh_add_edge(AG_MESHEDGE* me, int label, AG_MESH* mesh)
{
    return mesh ? ring_append(ring_head(mesh, 1), (RING_ELEMENT*)me, label) : -1;
}

/* As for edges, this links the ring only; the face's edges and their face arrays stay as they are. */
int ag_mesh_add_face(AG_MESHFACE* mf, int label, AG_MESH* mesh)
{
    return mesh ? ring_append(ring_head(mesh, 2), (RING_ELEMENT*)mf, label) : -1;
}

/* Members of a ring; a broken ring stops at its null link. */
static int ring_count(RING_ELEMENT* head)
{
    int n = 0;
    RING_ELEMENT* x = head;
    if (!x)
        return 0;
    /* The test comes after the step because the walk starts at the head, which is also the value
       that ends it. */
    do {
        ++n;
        x = x->next;
    } while (x && x != head);
    return n;
}

/* Counts by walking the ring, so the cost grows with the mesh. A k of 3 is accepted and answers 0,
   while a null mesh or another k gives -1. The cast drops const only to share ring_head; nothing
   is written. */
int ag_mesh_count(const AG_MESH* mesh, int k)
{
    if (!mesh || k < 0 || k > 3)
        return -1;
    return k == 3 ? 0 : ring_count(*ring_head((AG_MESH*)mesh, k));
}

/* Vertices minus edges plus faces: a closed tetrahedron gives 4 - 6 + 4 = 2. For a null mesh each
   count is -1, and the sum is -1 as well. */
int ag_mesh_euler(const AG_MESH* mesh)
{
    return ag_mesh_count(mesh, 0) - ag_mesh_count(mesh, 1) + ag_mesh_count(mesh, 2);
}

/* Numbers the members 1, 2, 3 and so on in ring order, which leaves no gaps or duplicates. Label 0
   is not given out, because table_get and the print methods treat it as "no label". */
static void relabel(RING_ELEMENT* head)
{
    int label = 0;
    RING_ELEMENT* x = head;
    if (!x)
        return;
    do {
        x->label = ++label;
        x = x->next;
    } while (x && x != head);
}

/* Each letter of text, v, e or f, renumbers one ring. The answer is 0 when all letters were used,
   1 when a letter was repeated, 2 when an unknown one was met and -1 without a mesh. Known letters
   still take effect when others are not, so "vxe" renumbers vertices and edges and answers 2. */
int ag_mesh_renumber(AG_MESH* mesh, const char* text)
{
    if (!mesh)
        return -1;
    if (!text)
        text = "vefr";
    int done[3] = {0, 0, 0}, result = 0;
    for (; *text; ++text) {
        int k = *text == 'v' ? 0 : *text == 'e' ? 1 : *text == 'f' ? 2 : -1;
        if (k < 0) {
            result = 2;
            continue;
        }
        if (done[k]) {
            /* A repeated letter does not lower an earlier 2 to 1, and an unknown letter after a
               repeat raises 1 to 2, so the larger value wins in either order. */
            if (result == 0)
                result = 1;
            continue;
        }
        done[k] = 1;
        relabel(*ring_head(mesh, k));
    }
    return result;
}

/* ---- Create, free ------------------------------------------------------------------ */

static void* mesh_create(void)
{
    AG_MESH* mesh = ag_alloc(sizeof *mesh);
    if (!mesh)
        return NULL;
    /* Zeroing makes the three rings empty and leaves the box null, which mesh_box takes as "not
       computed yet". */
    memset(mesh, 0, sizeof *mesh);
    mesh->type = AG_MESH_ID;
    return mesh;
}

/* Faces go first, then edges, then vertices, each taken from the head of
 * its ring: whatever the incidences, every element is freed once. */
static int mesh_free(void** pob)
{
    AG_MESH* mesh = *pob;
    int result = 0;
    if (mesh->box)
        ag_box_free(&mesh->box, 3);
    for (int k = 2; k >= 0; --k) {
        RING_ELEMENT** phead = ring_head(mesh, k);
        while (*phead) {
            /* The head moves on before x is freed, because freeing x relinks its neighbours and
               then releases the memory that holds x->next. The last member points to itself, so
               the head becomes null and the loop ends. */
            RING_ELEMENT* x = *phead;
            *phead = x->next && x->next != x ? x->next : NULL;
            /* A failure is remembered but does not stop the loop, so the remaining elements and
               the mesh record are still released. */
            if (ag_free(&x) != 0)
                result = -1;
        }
    }
    ag_dealloc(pob, sizeof *mesh);
    return result;
}

/* ---- Label tables ----------------------------------------------------------------- */

/* Label-indexed table of new elements: on the stack for up to
 * AG_MESH_STACK_LABELS entries, else allocated. */
typedef struct {
    /* Points either to local in this same struct or to allocated memory. A table copied by value
       would therefore still refer to the local array of the original, so it is passed by pointer. */
    void** entries;
    int size;
    void* local[AG_MESH_STACK_LABELS + 1];
} LABEL_TABLE;

/* Makes a table for labels 1 to count with all entries null. After a failure entries is null and
   there is nothing to close. */
static int table_open(LABEL_TABLE* t, int count)
{
    /* One more than count because labels start at 1 and are used as the index directly: 5 elements
       need indices up to 5, so size is 6. Entry 0 stays unused. */
    t->size = count + 1;
    t->entries = t->size <= AG_MESH_STACK_LABELS + 1 ? t->local : ag_alloc((size_t)t->size * sizeof(void*));
    if (!t->entries)
        return -1;
    memset(t->entries, 0, (size_t)t->size * sizeof(void*));
    return 0;
}

/* Frees only an allocated table, with the same byte count that table_open asked for. Clearing
   entries afterwards makes a second close harmless. */
static void table_close(LABEL_TABLE* t)
{
    if (t->entries && t->entries != t->local) {
        void* p = t->entries;
        ag_dealloc(&p, (size_t)t->size * sizeof(void*));
    }
    t->entries = NULL;
}

/* Finds the new element that stands for an old one, using the old one's label as the index. A null
   element, a label of 0 or below and a label past the table all give null, so a missing link in
   the source stays a null link in the copy. */
static void* table_get(const LABEL_TABLE* t, const void* old)
{
    int label = old ? ((const RING_ELEMENT*)old)->label : 0;
    return label > 0 && label < t->size ? t->entries[label] : NULL;
}

/* ---- Copy --------------------------------------------------------------------------- */

static int copy_ring(RING_ELEMENT* head, AG_MESH* copy, int k, LABEL_TABLE* t)
{
    /* Copies one ring in order and records each copy under the label of its source. The source
       labels have to lie within 1 to the ring's count, since the table is indexed without a test;
       mesh_copy renumbers first to make that so. */
    RING_ELEMENT* x = head;
    if (!x)
        return 0;
    do {
        /* The element's copy method brings its own fields and null links only, so no copy points
           back into the source mesh. */
        RING_ELEMENT* y = ag_copy(x);
        if (!y || ring_append(ring_head(copy, k), y, x->label) != 0) {
            ag_free(&y);
            return -1;
        }
        t->entries[x->label] = y;
        x = x->next;
    } while (x && x != head);
    return 0;
}

/* Works in two passes: all three rings are copied first, then the links are set. Vertices refer to
   edges and edges to faces and back, so the targets of every link must exist before the first one
   can be translated. */
static AG_MESH* copy_into(AG_MESH* src, AG_MESH* copy, LABEL_TABLE* tables)
{
    if (copy_ring((RING_ELEMENT*)src->vertices, copy, 0, &tables[0]) != 0 ||
        copy_ring((RING_ELEMENT*)src->edges, copy, 1, &tables[1]) != 0 ||
        copy_ring((RING_ELEMENT*)src->faces, copy, 2, &tables[2]) != 0)
        return NULL;
    /* The copies carry null links; they are relinked through the labels. */
    for (AG_MESHVERTEX* mv = src->vertices; mv;) {
        /* Translates the edge array entry by entry, which keeps its order. The copy already has an
           array with the same edgecnt, so nothing is allocated in this pass. */
        AG_MESHVERTEX* nv = table_get(&tables[0], mv);
        for (int i = 0; i < (int)mv->edgecnt && mv->edge; ++i)
            nv->edge[i] = table_get(&tables[1], mv->edge[i]);
        mv = mv->next == src->vertices ? NULL : mv->next;
    }
    for (AG_MESHEDGE* me = src->edges; me;) {
        /* An edge is linked both ways, down to its two end vertices and up to its faces. A loop
           has the same vertex at both ends and gets the same copy twice. */
        AG_MESHEDGE* ne = table_get(&tables[1], me);
        for (int k = 0; k < 2; ++k)
            ne->vertex[k] = table_get(&tables[0], me->vertex[k]);
        for (int i = 0; i < (int)me->facecnt && me->face; ++i)
            ne->face[i] = table_get(&tables[2], me->face[i]);
        me = me->next == src->edges ? NULL : me->next;
    }
    for (AG_MESHFACE* mf = src->faces; mf;) {
        /* The order of the three edges is kept, and with it the meaning of the reverse flags that
           the face copy already carries. */
        AG_MESHFACE* nf = table_get(&tables[2], mf);
        for (int k = 0; k < 3; ++k)
            nf->edge[k] = table_get(&tables[1], mf->edge[k]);
        mf = mf->next == src->faces ? NULL : mf->next;
    }
    return copy;
}

/* Copies the mesh, and changes the source in doing so: its labels are replaced by 1, 2, 3 and so
   on in each ring, and the copy has the same ones. A caller who needs the old labels has to save
   them first. The box is not copied; the copy computes its own when asked. */
static void* mesh_copy(void* ob)
{
    AG_MESH* src = ob;
    /* Each ring is named once and the mesh is there: the renumbering answers 0. */
    (void)ag_mesh_renumber(src, "vef");
    AG_MESH* copy = ag_create(AG_MESH_ID);
    if (!copy)
        return NULL;
    LABEL_TABLE tables[3];
    /* Counts the tables that were really opened, so that after a failure only those are closed and
       no uninitialised one is touched. */
    int opened = 0;
    while (opened < 3 && table_open(&tables[opened], ag_mesh_count(src, opened)) == 0)
        ++opened;
    AG_MESH* result = opened == 3 ? copy_into(src, copy, tables) : NULL;
    for (int k = 0; k < opened; ++k)
        table_close(&tables[k]);
    /* The partial copy already owns the elements appended to it, so freeing it releases them too. */
    if (!result)
        ag_free(&copy);
    return result;
}

/* ---- From arrays --------------------------------------------------------------------- */

static AG_MESHVERTEX* vertex_at(const LABEL_TABLE* t, int nv, int i)
{
    /* Indices in the input arrays start at 1. With nv = 4, the values 1 to 4 are found, and 0, 5
       or a negative value give null. */
    return i >= 1 && i <= nv ? t->entries[i] : NULL;
}

/* Adding an element, never null here, to the mesh, never null, answers 0. */
static int build_from_arrays(AG_MESH* mesh, LABEL_TABLE* t, int nv, int ne, int nf, const double* points,
                             const int* pairs, const int* triples)
{
    /* Without points the vertices are still made, with the zero coordinates of a new record. The
       point of vertex i starts at 3 * (i - 1), so vertex 2 takes the doubles 3, 4 and 5. */
    for (int i = 1; i <= nv; ++i) {
        AG_MESHVERTEX* mv = ag_mv_new(points ? points + 3 * (i - 1) : NULL);
        if (!mv)
            return -1;
        (void)ag_mesh_add_vertex(mv, i, mesh);
        t->entries[i] = mv;
    }
    for (int p = 1; p <= ne && pairs; ++p) {
        int a = pairs[2 * (p - 1)], b = pairs[2 * (p - 1) + 1];
        AG_MESHVERTEX *va = vertex_at(t, nv, a), *vb = vertex_at(t, nv, b);
        /* A pair with an index out of range or with equal ends is skipped and is not an error. Its
           label p is skipped too, so labels still match the positions in the input. */
        if (!va || !vb || a == b)
            continue;
        AG_MESHEDGE* me = ag_mesh_new_edge(va, vb);
        if (!me)
            return -1;
        (void)ag_mesh_add_edge(me, p, mesh);
    }
    /* Edges made for triangles are numbered after all given pairs, so they cannot share a label
       with one, even when some pairs were skipped. */
    int next_label = ne;
    for (int f = 1; f <= nf && triples; ++f) {
        const int* tri = triples + 3 * (f - 1);
        AG_MESHVERTEX* v[3];
        int ok = 1;
        /* After the first missing corner the others are not looked up and stay unset; the test
           below leaves the triangle before they are read. */
        for (int k = 0; k < 3; ++k)
            ok = ok && (v[k] = vertex_at(t, nv, tri[k])) != NULL;
        if (!ok || tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
            continue;
        /* Sides b→c, c→a, a→b, so that the corners C0, C1, C2 are a, b, c. */
        AG_MESHEDGE* side[3];
        int reversed[3];
        for (int k = 0; k < 3; ++k) {
            /* With corners a, b, c, k = 0 gives b to c, k = 1 gives c to a and k = 2 gives a to b. */
            AG_MESHVERTEX *from = v[(k + 1) % 3], *to = v[(k + 2) % 3];
            /* An edge between the two vertices is reused, which is what joins neighbouring
               triangles. For (1,2,3) and (3,2,4) the first makes 2 to 3; the second needs 3 to 2,
               finds that edge with vertex[0] = 2 and marks it reversed. With no pairs given, the
               two triangles together get 5 edges, not 6. */
            side[k] = ag_mesh_find_edge(from, to);
            reversed[k] = side[k] && side[k]->vertex[0] != from;
            if (!side[k]) {
                if (!(side[k] = ag_mesh_new_edge(from, to)))
                    return -1;
                (void)ag_mesh_add_edge(side[k], ++next_label, mesh);
            }
        }
        AG_MESHFACE* mf = ag_mesh_new_face(side[0], reversed[0], side[1], reversed[1], side[2], reversed[2]);
        if (!mf)
            return -1;
        (void)ag_mesh_add_face(mf, f, mesh);
    }
    return 0;
}

/* Builds a mesh of nv vertices, ne edges and nf triangles, where any of the three arrays may be
   null. Bad pairs and triples are left out silently, so the mesh can hold fewer elements than
   asked for. Negative counts give null. */
AG_MESH* ag_mesh_from_arrays(int nv, int ne, int nf, const double* points, const int* pairs, const int* triples)
{
    if (nv < 0 || ne < 0 || nf < 0)
        return NULL;
    AG_MESH* mesh = ag_create(AG_MESH_ID);
    LABEL_TABLE t;
    /* The table is opened only when the mesh exists, and opened then decides whether it is closed. */
    int opened = mesh && table_open(&t, nv) == 0;
    int r = opened ? build_from_arrays(mesh, &t, nv, ne, nf, points, pairs, triples) : -1;
    if (opened)
        table_close(&t);
    if (r != 0)
        ag_free(&mesh);
    return mesh;
}

/* ---- Check, compare -------------------------------------------------------------------- */

static int run_check(AG_MESH* mesh, int report, int level)
{
    /* Carries the state of one check from failure to failure. A nonzero answer of ag_check_fail
       ends the walk at once; on zero it goes on to the next element. */
    AG_CHECK_RUN run = {mesh, report, level, 0};
    if (ag_check_class(AG_MESH_ID, AG_GOB_ID, "AG_MESH", sizeof(AG_MESH)) && ag_check_fail(&run, 1))
        return ag_check_result(&run);
    for (int k = 0; k < 3; ++k) {
        RING_ELEMENT* head = *ring_head(mesh, k);
        RING_ELEMENT* x = head;
        if (!x)
            continue;
        do {
            /* Each element runs its own class check, and the mesh adds 2, 3 or 4 to say in which
               ring the bad one lies. */
            if (ag_check(x) != 0 && ag_check_fail(&run, 2 + k))
                return ag_check_result(&run);
            x = x->next;
        } while (x && x != head);
    }
    return ag_check_result(&run);
}

static int mesh_check(void* ob) { return run_check(ob, 0, 0); }
static int mesh_check_report(void* ob, int level) { return run_check(ob, 1, level); }

static int mesh_compare(void* pa, void* pb)
{
    /* Elements are paired by their position in the rings, so the same elements in another order
       count as different. */
    for (int k = 0; k < 3; ++k) {
        RING_ELEMENT *ha = *ring_head(pa, k), *hb = *ring_head(pb, k);
        if (!ha)
            continue;
        if (!hb)
            return 4 + k;
        RING_ELEMENT *a = ha, *b = hb;
        do {
            if (ag_compare(a, b) != 0)
                return 1 + k;
            /* Becomes null when the walk is back at its head. A ring that still has members when
               the other has ended leaves one of the pointers set, which gives the 4 + k below. */
            a = a->next == ha ? NULL : a->next;
            b = b->next == hb ? NULL : b->next;
        } while (a && b);
        if (a || b)
            return 4 + k;
    }
    return 0;
}

/* ---- Print ------------------------------------------------------------------------------- */

static void print_count(int n, const char* text)
{
    /* Classes without members print no line. */
    if (n)
        ag_printf(text, n);
}

static void print_vertex_classes(AG_MESH* mesh)
{
    /* Counts vertices by their number of edges and by the directions of those edges; the index is
       that of the matching text in texts below. */
    int c[10] = {0};
    for (AG_MESHVERTEX* mv = mesh->vertices; mv; mv = mv->next == mesh->vertices ? NULL : mv->next) {
        AG_MESHEDGE** e = mv->edge;
        if (mv->edgecnt == 0)
            ++c[0];
        else if (mv->edgecnt == 1)
            ++c[!e || !e[0] ? 3 : e[0]->vertex[0] == mv ? 1 : e[0]->vertex[1] == mv ? 2 : 3];
        else if (mv->edgecnt == 2) {
            /* s says that the vertex is the start of an edge and t that it is the end. One of each
               gives class 4, a path running through; two starts give 5 and two ends give 6. A
               single loop is listed twice and also lands in class 4. Missing edges leave all flags
               0, which gives class 7. */
            int s0 = e && e[0] && e[0]->vertex[0] == mv, t0 = e && e[0] && e[0]->vertex[1] == mv;
            int s1 = e && e[1] && e[1]->vertex[0] == mv, t1 = e && e[1] && e[1]->vertex[1] == mv;
            ++c[(s0 && t1) || (t0 && s1) ? 4 : s0 && s1 ? 5 : t0 && t1 ? 6 : 7];
        } else
            ++c[mv->edgecnt == 3 ? 8 : 9];
    }
    ag_printf("%u vertices\n", (unsigned)ag_mesh_count(mesh, 0));
    static const char* const texts[10] = {"  %3d isolated   *\n",
                                          "  %3d start  *--->---\n",
                                          "  %3d end    --->---*\n",
                                          "  %3d bad vertices with edgecnt = 1\n",
                                          "  %3d middle --->---*--->---\n",
                                          "  %3d middle ---<---*--->---\n",
                                          "  %3d middle --->---*---<---\n",
                                          "  %3d bad vertices with edgecnt = 2\n",
                                          "  %3d vertices with three edges.\n",
                                          "  %3d vertices with four or more edges.\n"};
    for (int i = 0; i < 10; ++i)
        print_count(c[i], texts[i]);
}

/* The reverse flag of an edge in a face, or -1 when the face does not use it. */
static int reverse_in(const AG_MESHFACE* mf, const AG_MESHEDGE* me)
{
    /* A null face skips the loop and also gives -1. */
    for (int k = 0; mf && k < 3; ++k)
        if (mf->edge[k] == me)
            return ag_mesh_face_reversed(mf, k);
    return -1;
}

static void print_edge_classes(AG_MESH* mesh)
{
    int c[7] = {0}; /* bad face, wire, boundary, oriented, non-oriented, three, more */
    for (AG_MESHEDGE* me = mesh->edges; me; me = me->next == mesh->edges ? NULL : me->next) {
        if (me->facecnt == 0)
            ++c[1];
        else if (me->facecnt == 1)
            ++c[2];
        else if (me->facecnt == 2) {
            /* Two faces agree in orientation when they run along their common edge in opposite
               directions. Flags 0 and 1 therefore count as oriented, class 3, and equal flags as
               non-oriented, class 4. */
            int r0 = me->face ? reverse_in(me->face[0], me) : -1, r1 = me->face ? reverse_in(me->face[1], me) : -1;
            ++c[r0 < 0 || r1 < 0 ? 0 : r0 == r1 ? 4 : 3];
        } else
            ++c[me->facecnt == 3 ? 5 : 6];
    }
    ag_printf("%u edges\n", (unsigned)ag_mesh_count(mesh, 1));
    static const char* const texts[7] = {"  %3d edges with a bad face attached.\n",
                                         "  %3d wire edges.\n",
                                         "  %3d manifold boundary edges (one face)\n",
                                         "  %3d oriented manifold interior edges (two faces)\n",
                                         "  %3d non-oriented manifold interior edges (two faces)\n",
                                         "  %3d edges with three faces.\n",
                                         "  %3d edges with four or more faces.\n"};
    for (int i = 0; i < 7; ++i)
        print_count(c[i], texts[i]);
}

static int mesh_print(void* ob, int level)
{
    AG_MESH* mesh = ob;
    /* Level 1 prints the statistics only; from level 2 on the elements follow, each with the level
       lowered by 2. */
    if (level <= 0)
        return 0;
    if (mesh->box)
        ag_box_print(mesh->box, 3);
    print_vertex_classes(mesh);
    print_edge_classes(mesh);
    ag_printf("%u faces\nEuler Number: %d\n", (unsigned)ag_mesh_count(mesh, 2), ag_mesh_euler(mesh));
    if (level == 1)
        return 0;
    static const char* const names[3] = {"Mesh Vertex #%3d ", "Mesh Edge #%3d ", "Mesh Face #%3d "};
    for (int k = 0; k < 3; ++k) {
        RING_ELEMENT* head = *ring_head(mesh, k);
        int j = 0;
        for (RING_ELEMENT* x = head; x; x = ag_next(x) == head ? NULL : ag_next(x)) {
            ag_printf(names[k], ++j);
            ag_print(x, level - 2);
        }
    }
    return 0;
}

/* ---- Box and other slots ----------------------------------------------------------------- */

static AG_BOX* mesh_box(void* ob)
{
    AG_MESH* mesh = ob;
    /* Answers the mesh's own cached box, which the caller must not free. A mesh without vertices
       has none. */
    if (!mesh->vertices)
        return NULL;
    if (!mesh->box) {
        if (!(mesh->box = ag_box_new(3)))
            return NULL;
        /* A minimum above the maximum in the first coordinate marks the box as not computed. A new
           box gets this mark so that the test below does not take it for a finished one. */
        mesh->box->min[0] = 1.0;
        mesh->box->max[0] = -1.0;
    }
    if (mesh->box->min[0] <= mesh->box->max[0])
        return mesh->box;
    AG_MESHVERTEX* mv = mesh->vertices;
    /* Starting from the first vertex makes the box right for a mesh of one vertex, and the others
       can only enlarge it. */
    ag_v_copy(mv->P, mesh->box->min, 3);
    ag_v_copy(mv->P, mesh->box->max, 3);
    for (mv = mv->next; mv && mv != mesh->vertices; mv = mv->next)
        ag_box_add_pt(mesh->box, mv->P, mesh->box, 3);
    return mesh->box;
}

/* Keeps the memory and only sets the mark, so the next mesh_box computes the box again in place. */
static int mesh_box_invalidate(void* ob)
{
    AG_MESH* mesh = ob;
    if (mesh->box) {
        mesh->box->min[0] = 1.0;
        mesh->box->max[0] = -1.0;
    }
    return 0;
}

/* Either output may be null when only the other corner is wanted. */
static int mesh_get_box(void* ob, double* min, double* max)
{
    AG_BOX* box = mesh_box(ob);
    if (!box)
        return -1;
    if (min)
        ag_v_copy(box->min, min, 3);
    if (max)
        ag_v_copy(box->max, max, 3);
    return 0;
}

/* The given corners replace the cached ones, and mesh_box then returns them without looking at the
   vertices, until the box is invalidated. */
static int mesh_set_box(void* ob, const double* min, const double* max)
{
    AG_MESH* mesh = ob;
    if (!mesh->box && !(mesh->box = ag_box_new(3)))
        return -1;
    if (min)
        ag_v_copy(min, mesh->box->min, 3);
    if (max)
        ag_v_copy(max, mesh->box->max, 3);
    return 0;
}

static int mesh_refuse_read(void* stream, void* ob)
{
    (void)stream, (void)ob;
    return -1;
}

static int mesh_refuse_write(void* ob, void* stream)
{
    (void)stream, (void)ob;
    return -1;
}

/* The children are the heads of the three rings, null for an empty one. The index is not wrapped
   here, unlike in the elements. */
static void* mesh_child(void* ob, int i)
{
    AG_MESH* mesh = ob;
    return i == 0 ? (void*)mesh->vertices : i == 1 ? (void*)mesh->edges : i == 2 ? (void*)mesh->faces : NULL;
}

static int mesh_count3(void* ob)
{
    (void)ob;
    return 3;
}

static int mesh_dim(void* ob)
{
    (void)ob;
    return 3;
}

static int mesh_mem_size(void* ob)
{
    AG_MESH* mesh = ob;
    int size = (int)sizeof *mesh;
    for (int k = 0; k < 3; ++k) {
        RING_ELEMENT* head = *ring_head(mesh, k);
        for (RING_ELEMENT* x = head; x; x = x->next == head ? NULL : x->next)
            size += ag_mem_size(x);
    }
    return size;
}

/* ---- Geometry: only the vertices move, but every element is asked --------- */

typedef struct MESH_OP {
    /* Holds the arguments of one operation so that a single ring walk serves all five. Only the
       fields that kind needs are set; the others are null or zero. */
    int kind;
    const double* P;
    const double* N;
    double s;
    double** rows;
} MESH_OP;

enum { OP_MIRROR, OP_SCALE, OP_TRANSFORM, OP_TRANSLATE, OP_DRAW };

static int apply_one(void* x, const MESH_OP* op)
{
    switch (op->kind) {
    case OP_MIRROR:
        return ag_mirror(x, op->P, op->N);
    case OP_SCALE:
        return ag_scale(x, op->P, op->s);
    case OP_TRANSFORM:
        return ag_transform(x, op->rows);
    case OP_TRANSLATE:
        return ag_translate(x, op->P);
    default:
        return ag_draw(x);
    }
}

/* The operation on every element of the rings from first down to last
 * (2 faces, 1 edges, 0 vertices); -1 when any of them failed. */
static int apply_rings(AG_MESH* mesh, int first, int last, const MESH_OP* op)
{
    if (!mesh)
        return -1;
    int result = 0;
    for (int k = first; k >= last; --k) {
        RING_ELEMENT* head = *ring_head(mesh, k);
        /* The walk goes on after a failure, so one bad element does not keep the rest from being
           moved. */
        for (RING_ELEMENT* x = head; x; x = x->next == head ? NULL : x->next)
            if (apply_one(x, op) < 0)
                result = -1;
    }
    return result;
}

static int mesh_mirror(void* ob, const double* P, const double* N)
{
    MESH_OP op = {OP_MIRROR, P, N, 0.0, NULL};
    return apply_rings(ob, 2, 0, &op);
}

static int mesh_scale(void* ob, const double* P, double s)
{
    MESH_OP op = {OP_SCALE, P, NULL, s, NULL};
    return apply_rings(ob, 2, 0, &op);
}

static int mesh_transform(void* ob, double** rows)
{
    MESH_OP op = {OP_TRANSFORM, NULL, NULL, 0.0, rows};
    return apply_rings(ob, 2, 0, &op);
}

static int mesh_translate(void* ob, const double* T)
{
    MESH_OP op = {OP_TRANSLATE, T, NULL, 0.0, NULL};
    return apply_rings(ob, 2, 0, &op);
}

/* Edges, then the vertices (each draws itself only when it has no edge);
 * faces are not drawn. */
static int mesh_draw(void* ob)
{
    /* Starting at ring 1 is what leaves out the faces. */
    MESH_OP op = {OP_DRAW, NULL, NULL, 0.0, NULL};
    return apply_rings(ob, 1, 0, &op);
}

static AG_CLASS mesh_class = {0,
                              "AG_MESH",
                              0,
                              sizeof(AG_MESH),
                              mesh_messages,
                              {.check = mesh_check,
                               .check_report = mesh_check_report,
                               .compare = mesh_compare,
                               .copy = mesh_copy,
                               .create = mesh_create,
                               .free = mesh_free,
                               .print = mesh_print,
                               .read = mesh_refuse_read,
                               .write = mesh_refuse_write,
                               .child = mesh_child,
                               .count = mesh_count3,
                               .mem_size = mesh_mem_size,
                               .box = mesh_box,
                               .box_invalidate = mesh_box_invalidate,
                               .get_box = mesh_get_box,
                               .set_box = mesh_set_box,
                               .dim = mesh_dim,
                               .draw = mesh_draw,
                               .mirror = mesh_mirror,
                               .scale = mesh_scale,
                               .transform = mesh_transform,
                               .translate = mesh_translate,
                               .n_params = 0}};

AG_CLASS** ag_register_mesh(AG_CLASS** table) { return ag_class_register(table, &mesh_class, AG_MESH_ID, AG_GOB_ID); }
