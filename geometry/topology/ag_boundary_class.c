/* The boundary loop's class: a ring of trimming edges whose pedges run end
 * to end around a piece of the face's (u, v) domain, outer loops turning
 * counter-clockwise and inner loops clockwise. */
#include <string.h>

#include "geometry/topology/ag_topo_internal.h"

/* Gives the generic object calls their behaviour for a trimming loop: checking, comparing,
   copying, streaming, boxing and transforming, all gathered in one method table that is registered
   at the end. Nearly every method walks the ring of edges from te0 through next until te0 comes
   round again. The check compares each edge's start with the end of the one before and finally the
   last end with the first start, then tests the turning sense. The (u, v) box is a cache: it is
   found on demand, served while set, and marked unset by an inverted range. */
static const char* const check_texts[] = {
    "0: 15 (number of valid AG_BOUNDARY ag_check() messages)",
    "1: The AG_BOUNDARY object class record is corrupt.",
    "2: The boundary contains a bad tedge.",
    "3: The boundary has a tedge with a NULL tedge->prev.",
    "4: The boundary has a tedge with a NULL tedge->next.",
    "5: The boundary has a tedge with tedge->prev->next != tedge.",
    "6: The boundary has a tedge with tedge->next->prev != tedge.",
    "7: The boundary has a tedge with tedge->owner != boundary.",
    "8: The pedge's do not form a continuous curve.",
    "9: The boundary contains a NULL tedge.",
    "10: End of last pedge not equal to the start of first pedge.",
    "11: Outer boundary does not have counter-clockwise orientation",
    "12: Inner boundary does not have clockwise orientation",
    "13: ->btype has illegal value (!=0 and !=1)",
    "14: The tedges's 3D edges do not form a continuous curve.",
    "15: End of last tedge not equal to the start of first tedge.",
};

/* Entry 0 states how many messages follow, so it has to change with the list. The other positions
   are the values ag_bnd_compare answers, which ties the order here to its return statements. */
static const char* const compare_texts[] = {
    "0: 4 (number of valid AG_BOUNDARY ag_compare() messages)",
    "1: Different ->btype flags.",
    "2: Different numbers of tedges.",
    "3: Different tedges.",
    "4: Different parameter space boxes",
};

/* The check texts come first and the compare texts second. A result code is the index within its
   own list. */
static const char* const* const messages[] = {check_texts, compare_texts};

/* The ends of a tedge in parameter space and in space (the end from the
 * left); a missing one is marked. */
typedef struct te_ends {
    /* S2 and E2 hold (u, v) points and may be read only when has2 is set. S3 and E3 hold points in
       space under has3. The two flags are separate because an edge can have a usable pedge and
       still fail to evaluate in space. */
    double S2[2], E2[2], S3[AG_MAX_DIM], E3[AG_MAX_DIM];
    int has2, has3;
} te_ends;

/* Both kinds of ends are taken at the limits of the pedge's domain, so the edge itself is
   evaluated at pedge parameters. Without a pedge or its domain neither flag is set, and run_check
   then skips the joints on both sides of this edge instead of comparing unset numbers. */
static void tedge_ends(AG_TEDGE* te, te_ends* e)
{
    double p[2];
    e->has2 = e->has3 = 0;
    if (!te->pedge || ag_domain(te->pedge, p) != 0)
        return;
    e->has2 = ag_eval_pt(p[0], te->pedge, e->S2) >= 0 && ag_eval_pt_left(p[1], te->pedge, e->E2) >= 0;
    /* The dimension is tested before evaluating because S3 and E3 have room for AG_MAX_DIM
       coordinates and no more. */
    int dim = ag_dim(te);
    e->has3 = dim > 0 && dim <= AG_MAX_DIM && ag_eval_pt(p[0], te, e->S3) >= 0 && ag_eval_pt_left(p[1], te, e->E3) >= 0;
}

/* The loop's turning sense against its type for one estimate. */
static int orientation_result(AG_BOUNDARY* bnd, int k)
{
    /* The sense is 1 for counter-clockwise, -1 for clockwise and 0 when the estimate gives no
       sense. An outer loop (btype 0) with -1 gives 11, an inner one (btype 1) with 1 gives 12. A 0
       passes only while ag_chk_flat_loops_ok allows it. */
    int o = ag_bnd_orientation(bnd, k);
    if (o == 0)
        return ag_chk_flat_loops_ok() ? 0 : bnd->btype == 0 ? 11 : 12;
    if (bnd->btype == 0)
        return o == 1 ? 0 : 11;
    if (bnd->btype == 1)
        return o == -1 ? 0 : 12;
    return 13;
}

/* One walk serves two modes. The plain mode answers a message number, or 0 for a good loop. The
   report mode answers 100 or 0, is stricter about gaps in space, and tests the orientation even
   after other failures. */
static int run_check(AG_BOUNDARY* bnd, int report, int level)
{
    void* ob = bnd;
    int first = 0;
    if (ag_check_class(AG_BOUNDARY_ID, 2, "AG_BOUNDARY", sizeof(AG_BOUNDARY)) != 0)
        AG_TOPO_FAIL(1);
    /* e0 keeps the first edge's ends until the walk is over, since the closing joint can be tested
       only when the last edge is known. prev is the edge before the current one. */
    te_ends e0 = {0}, prev = {0}, cur = {0};
    int index = 0;
    AG_TEDGE* q = bnd->te0;
    while (q) {
        if (ag_check(q) != 0)
            AG_TOPO_FAIL(2);
        if (!q->prev)
            AG_TOPO_FAIL(3);
        if (!q->next)
            AG_TOPO_FAIL(4);
        /* The links are tested for NULL again here, as the two tests above do not by themselves
           skip these dereferences. */
        if (q->prev && q->prev->next != q)
            AG_TOPO_FAIL(5);
        if (q->next && q->next->prev != q)
            AG_TOPO_FAIL(6);
        if (q->owner != bnd)
            AG_TOPO_FAIL(7);
        tedge_ends(q, &cur);
        int dim = ag_dim(q);
        if (index == 0) {
            e0 = cur;
        } else {
            if (prev.has2 && cur.has2 && !ag_v_equal(prev.E2, cur.S2, 2))
                AG_TOPO_FAIL(8);
            if (prev.has3 && cur.has3) {
                /* The gap in space is judged by the tolerance of the edge that starts at the
                   joint. In the plain mode a gap of 0.002 before an edge with e_tol 0.01 passes,
                   and before one with e_tol 0.001 it gives 14. The report mode asks ag_v_equal
                   instead and pays no regard to e_tol. */
                int apart = report ? !ag_v_equal(prev.E3, cur.S3, dim) : ag_v_dist(prev.E3, cur.S3, dim) > q->e_tol;
                if (apart)
                    AG_TOPO_FAIL(14);
            }
        }
        prev = cur;
        ++index;
        /* The walk ends on a NULL next as well as on coming back to te0, so an open chain is still
           looked at up to its last edge. */
        q = q->next;
        if (q == bnd->te0)
            break;
    }
    /* An empty loop has no ends or turning sense to test, and the lines below read te0, so the
       check has to leave here. */
    if (!bnd->te0) {
        AG_TOPO_FAIL(9);
        return report ? 100 : first;
    }
    if (prev.has2 && e0.has2 && !ag_v_equal(prev.E2, e0.S2, 2))
        AG_TOPO_FAIL(10);
    if (prev.has3 && e0.has3) {
        int dim = ag_dim(bnd->te0);
        /* The closing joint starts at te0, so its tolerance is the one that counts, as with the
           other joints. */
        int apart = report ? !ag_v_equal(prev.E3, e0.S3, dim) : ag_v_dist(prev.E3, e0.S3, dim) > bnd->te0->e_tol;
        if (apart)
            AG_TOPO_FAIL(15);
    }
    if (report) {
        int r = bnd->btype != 0 && bnd->btype != 1 ? 13 : orientation_result(bnd, 3);
        /* A loop without a turning sense is reported even where ag_chk_flat_loops_ok lets
           orientation_result answer 0 for it. */
        if (r == 0 && (bnd->btype == 0 || bnd->btype == 1) && ag_bnd_orientation(bnd, 3) == 0)
            r = bnd->btype == 0 ? 11 : 12;
        if (r)
            AG_TOPO_FAIL(r);
        return first ? 100 : 0;
    }
    /* The orientation is estimated only for a loop that passed everything above, and not at all
       when ag_chk_no_orientation says so. */
    if (first || ag_chk_no_orientation())
        return first;
    /* One agreeing estimate is enough. For an outer loop whose first estimate gives -1 and second
       gives 1, the results are 11 and then 0, and the loop passes without the third. If none
       agrees, the answer is the result of the last. */
    static const int tries[3] = {0, 3, 6};
    int r = 0;
    for (int i = 0; i < 3; ++i)
        if ((r = orientation_result(bnd, tries[i])) == 0)
            return 0;
    return r;
}

/* A NULL loop answers -1, which is apart from the message numbers. The report form answers 100,
   the same as for a loop with failures. */
int ag_bnd_check(void* bnd) { return bnd ? run_check(bnd, 0, 0) : -1; }
int ag_bnd_check_report(void* bnd, int level) { return bnd ? run_check(bnd, 1, level) : 100; }

static int tedge_count(AG_BOUNDARY* bnd) { return ag_topo_ring_count(bnd->te0); }

/* Answers the number of the first difference found, or 0. Edges are paired from each loop's te0,
   so two loops with the same edges but another starting edge count as different. The counts are
   matched first, which lets a single index bound both walks. */
int ag_bnd_compare(void* pa, void* pb)
{
    AG_BOUNDARY *a = pa, *b = pb;
    if (a->btype != b->btype)
        return 1;
    int n = tedge_count(a);
    if (n != tedge_count(b))
        return 2;
    AG_TEDGE *p = a->te0, *q = b->te0;
    for (int i = 0; i < n; ++i, p = p->next, q = q->next)
        if (ag_compare(p, q) != 0)
            return 3;
    return 0;
}

/* All links are NULL in a new loop, not a ring of one. ag_bnd_copy and ag_bnd_read close it on
   itself, and the owner is left for whoever attaches it. */
void* ag_bnd_create(void)
{
    AG_BOUNDARY* bnd = ag_alloc(sizeof *bnd);
    if (!bnd)
        return NULL;
    memset(bnd, 0, sizeof *bnd);
    bnd->type = AG_BOUNDARY_ID;
    return bnd;
}

int ag_bnd_free(void** pbnd)
{
    AG_BOUNDARY* bnd = pbnd ? *pbnd : NULL;
    if (!bnd)
        return 0;
    ag_box_free(&bnd->box, 2);
    /* A loop alone in its ring points to itself, and this is turned into NULL so that nothing is
       written through a link to the object being freed. With two loops A and B, freeing A finds B
       on both sides and leaves B pointing to itself. */
    AG_BOUNDARY* next = bnd->next == bnd ? NULL : bnd->next;
    AG_BOUNDARY* prev = bnd->prev == bnd ? NULL : bnd->prev;
    /* The face's first loop moves on to the next one, or to NULL when this was the only loop. */
    if (bnd->owner && bnd->owner->ob == bnd)
        bnd->owner->ob = next;
    if (next)
        next->prev = prev;
    if (prev)
        prev->next = next;
    int result = ag_topo_ring_free(bnd->te0);
    bnd->te0 = NULL;
    ag_dealloc(pbnd, sizeof(AG_BOUNDARY));
    return result;
}

void* ag_bnd_copy(void* ob)
{
    AG_BOUNDARY* src = ob;
    /* The copying loop below ends only on coming back to te0, so an empty or open ring is refused
       beforehand. */
    if (!src->te0 || !ag_topo_ring_closed(src->te0))
        return NULL;
    AG_BOUNDARY* bnd = ag_bnd_create();
    if (!bnd)
        return NULL;
    bnd->btype = src->btype;
    /* The copy is a ring of its own and has no owner, so freeing it half built touches no face and
       none of the source's neighbours. */
    bnd->next = bnd->prev = bnd;
    AG_TEDGE* q = src->te0;
    do {
        AG_TEDGE* te = ag_copy(q);
        if (!te) {
            ag_bnd_free((void**)&bnd);
            return NULL;
        }
        te->owner = bnd;
        ag_topo_ring_append(&bnd->te0, te);
        q = q->next;
    } while (q != src->te0);
    /* Asking for the box may compute it and store it in the source, so copying can write to the
       source. A source without a box gives a copy without one, which is no failure. */
    AG_BOX* box = ag_box(src);
    if (box) {
        bnd->box = ag_box_new(2);
        if (!bnd->box) {
            ag_bnd_free((void**)&bnd);
            return NULL;
        }
        ag_box_copy(box, bnd->box, 2);
    }
    return bnd;
}

/* Level 0 prints nothing and level 1 the header lines alone. Edges are printed two levels lower:
   at level 3 they get level 1. A failing edge does not stop the rest, but makes the answer -1. */
int ag_bnd_print(void* ob, int level)
{
    AG_BOUNDARY* bnd = ob;
    if (!bnd || level <= 0)
        return 0;
    int n = tedge_count(bnd);
    ag_topo_sayf("->owner %p  ->prev %p  ->next %p\n", (void*)bnd->owner, (void*)bnd->prev, (void*)bnd->next);
    ag_topo_sayf("->btype %d (%s", bnd->btype,
                 bnd->btype == 0   ? "outer boundary)\n"
                 : bnd->btype == 1 ? "inner boundary)\n"
                                   : "illegal value)\n");
    ag_topo_sayf("Boundary has %d boundary tedge%s", n, n == 1 ? ".\n" : "s.\n");
    if (level == 1)
        return 0;
    if (bnd->box)
        ag_box_print(bnd->box, 2);
    int result = 0;
    AG_TEDGE* q = bnd->te0;
    for (int i = 0; i < n && q; ++i, q = q->next) {
        ag_topo_sayf("\nBoundary Tedge %d of %d: ", i + 1, n);
        if (ag_print(q, level - 2) != 0)
            result = -1;
    }
    return result;
}

int ag_bnd_write(void* ob, void* stream)
{
    AG_BOUNDARY* bnd = ob;
    /* The record is the edge count, the edges, btype and the box, in the order ag_bnd_read takes
       them. An open ring is refused before anything is written. */
    int n = bnd->te0 && ag_topo_ring_closed(bnd->te0) ? tedge_count(bnd) : 0;
    if (bnd->te0 && !n)
        return -1;
    if (ag_write_int32s(&n, 1, stream) != 1)
        return -1;
    AG_TEDGE* q = bnd->te0;
    for (int i = 0; i < n; ++i, q = q->next)
        if (ag_write(q, stream) != 0)
            return -1;
    if (ag_write_int32s(&bnd->btype, 1, stream) != 1)
        return -1;
    /* Just a box already found is stored. An unset one goes out with dimension 0 and is not
       computed for the purpose. */
    AG_BOX* box = ag_box_is_set(bnd->box) ? bnd->box : NULL;
    return ag_box_write(box, box ? 2 : 0, stream);
}

int ag_bnd_read(void* stream, void* ob)
{
    AG_BOUNDARY* bnd = ob;
    bnd->next = bnd->prev = bnd;
    int n = 0;
    /* A loop read back has at least one edge, since a count of zero or less is refused. On a
       failure further down, the edges appended so far stay on the object and go with it when it is
       freed. */
    if (ag_read_int32s(&n, 1, stream) != 1 || n <= 0)
        return -1;
    /* The count is trusted only as far as records actually arrive. */
    for (int i = 0; i < n; ++i) {
        AG_TEDGE* te = ag_read(stream);
        if (!te)
            return -1;
        if (ag_type(te) != AG_TEDGE_ID) {
            /* This object has not joined the ring yet, so nothing else would release it. */
            ag_free(&te);
            return -1;
        }
        te->owner = bnd;
        ag_topo_ring_append(&bnd->te0, te);
    }
    if (ag_read_int32s(&bnd->btype, 1, stream) != 1)
        return -1;
    return ag_topo_read_box(stream, &bnd->box, 2);
}

AG_BOX* ag_bnd_box(void* ob)
{
    AG_BOUNDARY* bnd = ob;
    /* A set box is answered as it stands. Code that changes a pedge has to invalidate the box, or
       the old extent goes on being served. */
    if (ag_box_is_set(bnd->box))
        return bnd->box;
    if (!bnd->box && !(bnd->box = ag_box_new(2)))
        return NULL;
    int got = 0;
    AG_TEDGE* q = bnd->te0;
    while (q) {
        if (!q->owner)
            q->owner = bnd;
        AG_BOX* b = q->pedge ? ag_box(q->pedge) : NULL;
        if (b) {
            /* The first edge's box is copied, because the loop's box holds no meaningful extent
               yet that a union could start from. */
            if (got)
                ag_box_union(bnd->box, b, bnd->box, 2);
            else
                ag_box_copy(b, bnd->box, 2);
            got = 1;
        }
        q = q->next;
        if (q == bnd->te0)
            break;
    }
    double d[4];
    if (bnd->owner && bnd->owner->srf && ag_domain(bnd->owner->srf, d) == 0) {
        /* The surface's domain comes as umin, vmin, umax, vmax. The box is cut to it: edges
           reaching from u = -0.01 to 1 on a domain starting at 0 give a box from 0 to 1. */
        double lo[2] = {d[0], d[1]}, hi[2] = {d[2], d[3]};
        if (got) {
            for (int k = 0; k < 2; ++k) {
                if (bnd->box->min[k] < lo[k])
                    bnd->box->min[k] = lo[k];
                if (bnd->box->max[k] > hi[k])
                    bnd->box->max[k] = hi[k];
            }
            return bnd->box;
        }
        for (int k = 0; k < 2; ++k) {
            bnd->box->min[k] = lo[k];
            bnd->box->max[k] = hi[k];
        }
        return NULL;
    }
    return got ? bnd->box : NULL;
}

static int bnd_box_invalidate(void* ob)
{
    AG_BOUNDARY* bnd = ob;
    if (bnd->box && bnd->box->min && bnd->box->max) {
        /* A minimum of 1 above a maximum of -1 is an impossible range and serves as the mark for
           unset. The arrays are kept, so ag_bnd_box can fill them again without allocating. */
        bnd->box->min[0] = 1.0;
        bnd->box->max[0] = -1.0;
    }
    return 0;
}

static int bnd_get_box(void* ob, double* min, double* max)
{
    /* Going through ag_box means that an unset box is found first. Either output may be NULL when
       it is not wanted. */
    AG_BOX* box = ag_box(ob);
    if (!box)
        return -1;
    if (min)
        memcpy(min, box->min, 2 * sizeof(double));
    if (max)
        memcpy(max, box->max, 2 * sizeof(double));
    return 0;
}

static int bnd_set_box(void* ob, const double* min, const double* max)
{
    AG_BOUNDARY* bnd = ob;
    if (!bnd->box && !(bnd->box = ag_box_new(2)))
        return -1;
    /* The given values replace the cached ones unchecked and are served until the box is
       invalidated. Both arrays must hold two numbers. */
    memcpy(bnd->box->min, min, 2 * sizeof(double));
    memcpy(bnd->box->max, max, 2 * sizeof(double));
    return 0;
}

static void* bnd_next(void* ob) { return ((AG_BOUNDARY*)ob)->next; }
static void* bnd_prev(void* ob) { return ((AG_BOUNDARY*)ob)->prev; }
static void* bnd_owner(void* ob) { return ((AG_BOUNDARY*)ob)->owner; }
static void* bnd_child(void* ob, int i) { return ag_topo_ring_child(((AG_BOUNDARY*)ob)->te0, i); }
static int bnd_count(void* ob) { return tedge_count(ob); }

static int bnd_mem_size(void* ob)
{
    AG_BOUNDARY* bnd = ob;
    int size = (int)sizeof(AG_BOUNDARY) + ag_box_mem_size(bnd->box, 2);
    AG_TEDGE* q = bnd->te0;
    for (int i = tedge_count(bnd); i > 0 && q; --i, q = q->next)
        size += ag_mem_size(q);
    return size;
}

static int bnd_draw(void* ob)
{
    AG_BOUNDARY* bnd = ob;
    AG_TEDGE* q = bnd->te0;
    for (int i = tedge_count(bnd); i > 0 && q; --i, q = q->next)
        ag_draw(q);
    return 0;
}

/* This is the dimension of the space the face lies in, not that of the (u, v) plane. The box calls
   in this file therefore pass 2 themselves and do not ask for it. */
static int bnd_dim(void* ob)
{
    AG_BOUNDARY* bnd = ob;
    return bnd->owner ? ag_dim(bnd->owner) : ag_dim(bnd->te0);
}

/* Each transform goes to every edge, also after one fails; the parameter
 * box stays as it is. */
#define EACH_TEDGE(bnd, call)                                       \
    int failed = 0;                                                 \
    AG_TEDGE* q = (bnd)->te0;                                       \
    for (int i_ = tedge_count(bnd); i_ > 0 && q; --i_, q = q->next) \
        if ((call) != 0)                                            \
            failed = 1;                                             \
    return failed ? -1 : 0;

/* The call given to the macro names q, the macro's own loop variable, and the macro also supplies
   the return. A -1 can leave some edges moved and others not, as nothing is undone. */
static int bnd_mirror(void* ob, const double* p, const double* n) { EACH_TEDGE((AG_BOUNDARY*)ob, ag_mirror(q, p, n)) }
static int bnd_scale(void* ob, const double* p, double s) { EACH_TEDGE((AG_BOUNDARY*)ob, ag_scale(q, p, s)) }
static int bnd_transform(void* ob, double** rows) { EACH_TEDGE((AG_BOUNDARY*)ob, ag_transform(q, rows)) }
static int bnd_translate(void* ob, const double* v) { EACH_TEDGE((AG_BOUNDARY*)ob, ag_translate(q, v)) }

/* The name and size given here are the ones run_check hands to ag_check_class, so a change in one
   place has to be made in the other. */
static AG_CLASS boundary_class = {0,
                                  "AG_BOUNDARY",
                                  0,
                                  sizeof(AG_BOUNDARY),
                                  messages,
                                  {.check = ag_bnd_check,
                                   .check_report = ag_bnd_check_report,
                                   .compare = ag_bnd_compare,
                                   .copy = ag_bnd_copy,
                                   .create = ag_bnd_create,
                                   .free = ag_bnd_free,
                                   .print = ag_bnd_print,
                                   .read = ag_bnd_read,
                                   .write = ag_bnd_write,
                                   .next = bnd_next,
                                   .prev = bnd_prev,
                                   .owner = bnd_owner,
                                   .child = bnd_child,
                                   .count = bnd_count,
                                   .mem_size = bnd_mem_size,
                                   .draw = bnd_draw,
                                   .box = ag_bnd_box,
                                   .box_invalidate = bnd_box_invalidate,
                                   .get_box = bnd_get_box,
                                   .set_box = bnd_set_box,
                                   .dim = bnd_dim,
                                   .mirror = bnd_mirror,
                                   .scale = bnd_scale,
                                   .transform = bnd_transform,
                                   .translate = bnd_translate,
                                   .n_params = 0}};

AG_CLASS** ag_register_boundary(AG_CLASS** table)
{
    /* The last argument is the same 2 that run_check passes to ag_check_class, and the two have to
       stay equal. */
    return ag_class_register(table, &boundary_class, AG_BOUNDARY_ID, 2);
}
