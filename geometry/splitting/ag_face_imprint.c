/* Imprinting a curve on a ring of faces, all or nothing: the faces are
 * copied (the twin pairs inside the ring paired again), the copies split by
 * the curve, and only when that succeeds do the originals take the copies'
 * contents. A failure at any step leaves the ring untouched. */
#include "geometry/ag_face_imprint.h"

#include <math.h>

#include "geometry/ag_crv_cut_list.h"
#include "geometry/ag_cut_insert.h"
#include "geometry/ag_face_rebuild.h"
#include "geometry/face_build/ag_face_walk.h"
#include "geometry/splitting/ag_alloc_watch.h"

#define PARAM_EQ 1e-10

typedef struct TE_LIST {
    AG_TEDGE** all;
    int n;
} TE_LIST;

static int add_te(AG_TEDGE* te, AG_BOUNDARY* bnd, void* data)
{
    (void)bnd;
    TE_LIST* list = data;
    list->all[list->n++] = te;
    return 0;
}

/* Every tedge of the first n faces of the ring, in ring order, into a new
 * array; the count (*out null when there is none or memory ran out). */
static int list_tedges(AG_FACE* first, int n, AG_TEDGE*** out)
{
    int total = 0;
    AG_FACE* f = first;
    for (int i = 0; i < n; ++i, f = f->next)
        total += ag_te_count_in_face(f);
    TE_LIST list = {total > 0 ? ag_alloc(total * sizeof *list.all) : NULL, 0};
    *out = list.all;
    if (!list.all)
        return 0;
    f = first;
    /* add_te answers 0 for every edge (the array holds them all), so the
     * walk does too. */
    for (int i = 0; i < n; ++i, f = f->next)
        (void)ag_face_each_te(f, add_te, &list);
    return list.n;
}

static int index_of(AG_TEDGE** all, int n, const AG_TEDGE* te)
{
    for (int i = 0; i < n; ++i)
        if (all[i] == te)
            return i;
    return -1;
}

static int crv_spans(void* crv)
{
    if (!crv || ag_type(crv) != AG_CURVE_ID)
        return crv ? -1 : 0;
    int n = 0;
    AG_SPLINE* bs = ((AG_CURVE*)crv)->bs0;
    for (int i = 0; i < ((AG_CURVE*)crv)->nbs && bs; ++i, bs = bs->next)
        n += bs->spans + 1;
    return n;
}

/* 1 when the copy holds everything its source does (a copy that ran out
 * of memory part way may come back short). */
static int copy_complete(AG_FACE* src, AG_FACE* copy)
{
    if (!copy->srf != !src->srf)
        return 0;
    AG_BOUNDARY *a = src->ob, *b = copy->ob;
    do {
        if (!b)
            return 0;
        AG_TEDGE *s = a->te0, *c = b->te0;
        do {
            if (!c || crv_spans(s->pedge) != crv_spans(c->pedge) ||
                (s->edge && crv_spans(s->edge) != crv_spans(c->edge)))
                return 0;
            s = s->next;
            c = c->next;
        } while (s != a->te0 && c != b->te0);
        if (s != a->te0 || c != b->te0)
            return 0;
        a = a->next;
        b = b->next;
    } while (a != src->ob && b != copy->ob);
    return a == src->ob && b == copy->ob;
}

static void free_list(AG_TEDGE*** list, int n)
{
    if (*list) {
        void* p = *list;
        ag_dealloc(&p, n * sizeof **list);
        *list = NULL;
    }
}

/* The work copy of the ring: every face copied (a twin's curve coming
 * along), the pairs inside the ring made again (the side that had no curve
 * dropping its copy). src and dst list the tedges of both in the same
 * order; *count their number. Null when memory ran out. */
static AG_FACE* work_copy(AG_FACE* first, int n, AG_TEDGE*** src, AG_TEDGE*** dst, int* count)
{
    AG_FACE* out = NULL;
    AG_FACE* f = first;
    for (int i = 0; i < n; ++i, f = f->next) {
        AG_FACE* c = ag_face_copy(f, 1);
        if (!c || !copy_complete(f, c)) {
            ag_free((void**)&c);
            ag_ring_free(&out);
            return NULL;
        }
        if (!out)
            out = c;
        else {
            c->next = out;
            c->prev = out->prev;
            out->prev->next = c;
            out->prev = c;
        }
    }
    int ns = list_tedges(first, n, src), nd = *src ? list_tedges(out, n, dst) : 0;
    if (!*src || !*dst || ns != nd) {
        free_list(src, ns);
        free_list(dst, nd);
        ag_ring_free(&out);
        return NULL;
    }
    int total = ns;
    *count = total;
    for (int i = 0; i < total; ++i) {
        AG_TEDGE *s = (*src)[i], *c = (*dst)[i];
        int j = s->twin ? index_of(*src, total, s->twin) : -1;
        if (j < 0)
            continue;
        c->twin = (*dst)[j];
        c->gcon = s->gcon;
        if (!s->edge)
            ag_free(&c->edge);
    }
    return out;
}

/* 1 when the two pedges span the same parameters (the edge was not cut). */
static int same_range(AG_TEDGE* a, AG_TEDGE* b)
{
    double da[2], db[2];
    if (!a->pedge || !b->pedge || ag_crv_get_domain(a->pedge, da) != 0 || ag_crv_get_domain(b->pedge, db) != 0)
        return 0;
    return da[0] == db[0] && da[1] == db[1];
}

/* Pairs made by the cut (marked -2) whose sides now lie in two faces are
 * smooth: gcon 1. */
static int mark_cut_pair(AG_TEDGE* te, AG_BOUNDARY* bnd, void* data)
{
    (void)data;
    if (te->gcon == -2 && te->twin && ag_te_face(te->twin) != bnd->owner)
        te->gcon = te->twin->gcon = 1;
    return 0;
}

static void mark_cut_pairs(AG_FACE* first)
{
    AG_FACE* f = first;
    /* mark_cut_pair answers 0 for every edge, so the walk does too. */
    do {
        (void)ag_face_each_te(f, mark_cut_pair, NULL);
        f = f->next;
    } while (f != first);
}

/* The contents (surface, loops, box) of two face records exchanged. */
static void swap_contents(AG_FACE* a, AG_FACE* b)
{
    AG_SURFACE* srf = a->srf;
    a->srf = b->srf;
    b->srf = srf;
    AG_BOUNDARY* ob = a->ob;
    a->ob = b->ob;
    b->ob = ob;
    AG_BOX* box = a->box;
    a->box = b->box;
    b->box = box;
    AG_FACE* faces[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        AG_BOUNDARY* l = faces[k]->ob;
        if (l)
            do {
                l->owner = faces[k];
                l = l->next;
            } while (l != faces[k]->ob);
        ag_box_invalidate(faces[k]);
    }
}

/* The curve cut into every original face of the work ring (n of them):
 * each face's loops from the curve (on a copy of it, which the cuts'
 * refinement moves onto the edges) inserted into the face and the faces
 * split off it. The faces made, -1 when nothing changed, -2 on an
 * error. */
static int imprint_work(AG_FACE* work, int n, AG_CURVE* crv, double tol, double ptol, int* err)
{
    int total = 0, any = 0;
    AG_FACE* f = work;
    for (int i = 0; i < n; ++i) {
        int e = 0, nf = 0, nj = 0, no = 0;
        AG_CURVE* own = ag_crv_copy(crv, NULL);
        AG_CRV_CUT* ring = own ? ag_face_crv_cuts(f, own, tol, ptol, 1, &e) : NULL;
        ag_free((void**)&own);
        if (!ring) {
            *err = 1;
            return -2;
        }
        int r = ag_face_insert_cuts(f, ring, &nf, &nj, &no, &e);
        ag_crv_cut_list_free(&ring);
        if (r == 0 && e) {
            /* The step's own code went through the error hook. */
            *err = 1;
            return -2;
        }
        if (r != -1)
            any = 1;
        total += nf;
        for (int j = 0; j <= nf; ++j)
            f = f->next;
    }
    return any ? total : -1;
}

int ag_face_imprint_crv(AG_FACE* faces, AG_CURVE* crv, double tol, double ptol, int* err)
{
    if (err)
        *err = 0;
    if (!faces || !crv || !faces->ob)
        return -1;
    if (ptol < tol)
        ptol = tol;
    int n = ag_ring_count(faces), count = 0;
    AG_TEDGE **src = NULL, **dst = NULL;
    /* Nothing below may allocate once the work copy replaces the faces;
     * until then every request is watched. */
    int watching = ag_alloc_watch();
    /* The work copies of the faces, then the faces themselves. */
    AG_FACE** copies = ag_alloc(2 * n * sizeof *copies);
    AG_FACE* work = copies ? work_copy(faces, n, &src, &dst, &count) : NULL;
    if (!work) {
        /* Failed already: whether a request failed adds nothing. */
        (void)ag_alloc_unwatch(watching);
        void* p = copies;
        ag_dealloc(&p, 2 * n * sizeof *copies);
        if (err)
            *err = 1;
        return 0;
    }
    AG_FACE* w0 = work;
    for (int i = 0; i < n; ++i, w0 = w0->next)
        copies[i] = w0;
    int e = 0;
    int r = imprint_work(work, n, crv, tol, ptol, &e), made = r > 0 ? r : 0;
    if (ag_alloc_unwatch(watching) && r != -2) {
        /* A step below ran out of memory without saying so: its result
         * cannot be trusted. */
        r = -2;
        e = 1;
    }
    if (r == -2 || e || r < 0) {
        /* Failed, or nothing to imprint: the originals stay. */
        free_list(&src, count);
        free_list(&dst, count);
        ag_ring_free(&work);
        void* p = copies;
        ag_dealloc(&p, 2 * n * sizeof *copies);
        if (r == -2 || e) {
            if (err)
                *err = e ? e : 1;
            return 0;
        }
        return -1;
    }
    mark_cut_pairs(work);
    /* Pairs with faces outside the ring pass to the copies where the edge
     * was not cut; a cut one comes apart when its old record is freed
     * (the outside side keeping the curve). */
    for (int i = 0; i < count; ++i) {
        AG_TEDGE *s = src[i], *c = dst[i], *o = s->twin;
        if (!o || c->twin || index_of(src, count, o) >= 0 || !same_range(s, c))
            continue;
        if (!s->edge)
            ag_free(&c->edge);
        c->twin = o;
        o->twin = c;
        c->gcon = s->gcon;
        s->twin = NULL;
    }
    free_list(&src, count);
    free_list(&dst, count);
    /* The originals take their copies' contents and the ring takes the
     * work ring's order (each face made follows the face it came from);
     * the copy records, now holding the old contents, go. */
    AG_FACE** originals = copies + n;
    AG_FACE* f = faces;
    for (int i = 0; i < n; ++i, f = f->next) {
        swap_contents(f, copies[i]);
        originals[i] = f;
    }
    int total = ag_ring_count(work);
    AG_FACE *w = work, *prev = NULL;
    for (int k = 0; k < total; ++k) {
        AG_FACE* next = w->next;
        AG_FACE* x = w;
        for (int i = 0; i < n; ++i)
            if (copies[i] == w)
                x = originals[i];
        if (x == w)
            x->owner = faces->owner;
        if (prev) {
            prev->next = x;
            x->prev = prev;
        }
        prev = x;
        w = next;
    }
    prev->next = faces;
    faces->prev = prev;
    for (int i = 0; i < n; ++i) {
        copies[i]->owner = NULL;
        copies[i]->next = copies[i]->prev = copies[i];
        ag_free((void**)&copies[i]);
    }
    void* p = copies;
    ag_dealloc(&p, 2 * n * sizeof *copies);
    return made;
}
