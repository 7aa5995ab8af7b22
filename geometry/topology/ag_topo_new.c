/* Constructors that link a new record into its ring and take ownership of
 * a child ring, their release wrappers and ring release. */
#include "geometry/topology/ag_topo_internal.h"

/* Common head of the topology records: link_new and ag_ring_free reach any record through it, so
   each one must begin with its type id, then next, then prev. The constructors follow one path:
   create the record, link it beside a sibling, fill its fields, then make it the owner of the
   child ring passed in. Children therefore exist before their parent, and the owner's own pointer
   to its first child is not touched here. */
typedef struct ring_record {
    int type;
    struct ring_record* next;
    struct ring_record* prev;
} ring_record;

/* Before next when given, else after prev, else a ring of one. */
static void link_new(void* record, void* next, void* prev)
{
    ring_record *r = record, *n = next, *p = prev;
    if (n) {
        /* A neighbour without a prev link is treated as a ring of one. The prev argument is
           overwritten here, so it has no effect when next is given. */
        p = n->prev ? n->prev : n;
        r->next = n;
        r->prev = p;
        p->next = r;
        n->prev = r;
    } else if (p) {
        n = p->next ? p->next : p;
        r->prev = p;
        r->next = n;
        p->next = r;
        n->prev = r;
    } else {
        r->next = r->prev = r;
    }
}

/* Every member of a child ring gets the new record as owner; the owner
 * field follows the links in every topology record. */
#define ADOPT(type, first, parent) \
    do {                           \
        type* m_ = (first);        \
        while (m_) {               \
            m_->owner = (parent);  \
            m_ = m_->next;         \
            if (m_ == (first))     \
                break;             \
        }                          \
    } while (0)

AG_PART* ag_part_new(AG_PART* next, AG_PART* prev, AG_ASSEMBLY* owner, AG_SHELL* shells)
{
    /* Creation comes before any link changes, so on NULL the siblings and the child ring are as
       they were and remain the caller's. */
    AG_PART* part = ag_create(AG_PART_ID);
    if (!part)
        return NULL;
    link_new(part, next, prev);
    part->owner = owner;
    part->oshell = shells;
    ADOPT(AG_SHELL, shells, part);
    return part;
}

AG_SHELL* ag_shell_new(AG_SHELL* next, AG_SHELL* prev, AG_PART* owner, int outer, AG_FACE* faces)
{
    AG_SHELL* shell = ag_create(AG_SHELL_ID);
    if (!shell)
        return NULL;
    link_new(shell, next, prev);
    shell->owner = owner;
    shell->outer = outer;
    shell->face0 = faces;
    ADOPT(AG_FACE, faces, shell);
    return shell;
}

AG_FACE* ag_face_new(AG_FACE* next, AG_FACE* prev, AG_SHELL* owner, AG_SURFACE* srf, int flipnorm, int ftype,
                     AG_BOUNDARY* loops)
{
    AG_FACE* face = ag_create(AG_FACE_ID);
    if (!face)
        return NULL;
    link_new(face, next, prev);
    face->owner = owner;
    face->srf = srf;
    face->flipnorm = flipnorm;
    face->ftype = ftype;
    face->ob = loops;
    ADOPT(AG_BOUNDARY, loops, face);
    return face;
}

AG_BOUNDARY* ag_bnd_new(AG_BOUNDARY* next, AG_BOUNDARY* prev, AG_FACE* owner, int btype, AG_TEDGE* tedges)
{
    AG_BOUNDARY* bnd = ag_create(AG_BOUNDARY_ID);
    if (!bnd)
        return NULL;
    link_new(bnd, next, prev);
    bnd->owner = owner;
    bnd->btype = btype;
    bnd->te0 = tedges;
    ADOPT(AG_TEDGE, tedges, bnd);
    return bnd;
}

AG_TEDGE* ag_te_new(AG_TEDGE* next, AG_TEDGE* prev, AG_BOUNDARY* owner, void* edge, double e_tol, int revedge, int gcon,
                    int mono, AG_CURVE* pedge, double pe_tol, AG_TEDGE* twin)
{
    AG_TEDGE* te = ag_create(AG_TEDGE_ID);
    if (!te)
        return NULL;
    link_new(te, next, prev);
    te->owner = owner;
    te->edge = edge;
    te->e_tol = e_tol;
    te->revedge = revedge;
    te->gcon = gcon;
    te->mono = mono;
    te->pedge = pedge;
    te->pe_tol = pe_tol;
    te->twin = twin;
    /* Pairing is mutual, so the twin is made to name this edge in return. */
    if (twin)
        twin->twin = te;
    return te;
}

int ag_face_release(AG_FACE** pface) { return ag_free(pface); }
int ag_bnd_release(AG_BOUNDARY** pbnd) { return ag_free(pbnd); }
int ag_te_release(AG_TEDGE** pte) { return ag_free(pte); }

/* Frees the given member first and then walks back along prev: a ring A, B, C given at A goes in
   the order A, C, B. A failure gives -1 but does not stop the walk, and the caller's pointer is
   cleared either way. */
int ag_ring_free(void* pmember)
{
    ring_record** p = pmember;
    if (!p || !*p)
        return 0;
    ring_record* start = *p;
    int result = 0;
    ring_record* q = start;
    do {
        ring_record* prev = q->prev;
        q->next = q->prev = NULL;
        /* When the walk reaches the member after start, prev is start, which is already freed; it
           may be compared but not read through. */
        if (prev && prev != start && prev->next == q)
            prev->next = NULL;
        void* ob = q;
        if (ag_free(&ob) != 0)
            result = -1;
        q = prev;
    } while (q && q != start);
    *p = NULL;
    return result;
}

int ag_te_ring_free(void* pmember) { return ag_ring_free(pmember); }
