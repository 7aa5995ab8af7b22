/* Crossing and partner records of a trimming edge against a face's
 * boundary, and the ordering of a crossing ring along the edge with
 * duplicates merged. */
#include "geometry/ag_intersect.h"
#include "geometry/ag_te_crossing.h"

#include <math.h>

#define UNSET_D 1e11
#define UNSET_I 11111
#define SAME_PT 1e-6
#define SAME_T 1e-9 /* ten times the parameter tolerance */
#define SAME_UV 1e-9
#define STACK_PLACES 100 /* rings longer than this sort in allocated arrays */

#define UNLINK(p)                        \
    do {                                 \
        if ((p)->next != (p)) {          \
            (p)->prev->next = (p)->next; \
            (p)->next->prev = (p)->prev; \
        }                                \
    } while (0)

AG_TE_CROSSING* ag_te_crossing_new(AG_TE_CROSSING* before, const double* pt, double t, AG_TE_PARTNER* partners)
{
    AG_TE_CROSSING* c = ag_ring_insert_new(before, NULL, sizeof *c);
    if (!c)
        return NULL;
    c->id = c->flags = c->tag = UNSET_I;
    for (int i = 0; i < 3; ++i) {
        c->pt[i] = pt ? pt[i] : UNSET_D;
        c->pt2[i] = UNSET_D;
    }
    for (int i = 0; i < 2; ++i)
        c->uvA[i] = c->uvB[i] = UNSET_D;
    for (int i = 0; i < 6; ++i)
        c->extra[i] = UNSET_D;
    c->t = t;
    c->t_pc = c->t_pc_tw = UNSET_D;
    c->partners = partners;
    return c;
}

AG_TE_PARTNER* ag_te_partner_new(AG_TE_PARTNER* before, AG_FACE* face, const double* uv, AG_TEDGE* te, double t)
{
    AG_TE_PARTNER* p = ag_ring_insert_new(before, NULL, sizeof *p);
    if (!p)
        return NULL;
    p->face = face;
    p->uv[0] = uv ? uv[0] : UNSET_D;
    p->uv[1] = uv ? uv[1] : UNSET_D;
    p->tan[0] = p->tan[1] = p->ends[0] = p->ends[1] = UNSET_I;
    p->te = te;
    p->t = t;
    p->extra = UNSET_D;
    return p;
}

void ag_te_crossing_free(AG_TE_CROSSING** pc)
{
    if (!pc || !*pc)
        return;
    AG_TE_PARTNER* first = (*pc)->partners;
    if (first) {
        while (first->next != first) {
            AG_TE_PARTNER* p = first->next;
            UNLINK(p);
            ag_dealloc((void**)&p, sizeof *p);
        }
        ag_dealloc((void**)&first, sizeof *first);
    }
    UNLINK(*pc);
    ag_dealloc((void**)pc, sizeof(AG_TE_CROSSING));
    *pc = NULL;
}

void ag_te_crossing_ring_free(AG_TE_CROSSING** pring)
{
    if (!pring || !*pring)
        return;
    AG_TE_CROSSING* first = *pring;
    while (first->next != first) {
        AG_TE_CROSSING* c = first->next;
        ag_te_crossing_free(&c);
    }
    ag_te_crossing_free(&first);
    *pring = NULL;
}

static int near_pair(const AG_TE_CROSSING* a, const AG_TE_CROSSING* b)
{
    return ag_v_dist(a->pt, b->pt, 3) <= SAME_PT && fabs(a->t - b->t) <= SAME_T;
}

static int end_code(const AG_TE_CROSSING* c, int side) { return c->partners ? c->partners->ends[side] : 0; }

/* r merges into s when they are one event, unless an overlap ends at r
 * where another begins at s. */
static int merge_into(AG_TE_CROSSING* r, AG_TE_CROSSING* s)
{
    double d = 0.0, duv = 0.0;
    for (int i = 0; i < 3; ++i)
        d += fabs(r->pt[i] - s->pt[i]);
    AG_TE_PARTNER *rp = r->partners, *sp = s->partners;
    if (!rp || !sp)
        return 0;
    duv = fabs(rp->uv[0] - sp->uv[0]) + fabs(rp->uv[1] - sp->uv[1]);
    if (d > SAME_PT || fabs(r->t - s->t) > SAME_T || duv > SAME_UV)
        return 0;
    if (rp->ends[0] == AG_TEX_OVERLAP && sp->ends[1] == AG_TEX_OVERLAP)
        return 0;
    for (int side = 0; side < 2; ++side)
        if (rp->ends[side] == AG_TEX_OVERLAP) {
            sp->ends[side] = AG_TEX_OVERLAP;
            sp->te = rp->te;
            sp->t = rp->t;
        }
    return 1;
}

static void sort_places(AG_TE_CROSSING** rec, double* key, int* index, int n)
{
    AG_TE_CROSSING* c = rec[0];
    for (int i = 0; i < n; ++i, c = c->next) {
        rec[i] = c;
        key[i] = c->t;
        index[i] = i;
    }
    ag_sort_index(key, index, n);

    for (int j = 1; j < n; ++j) {
        AG_TE_CROSSING *a = rec[index[j - 1]], *b = rec[index[j]];
        if (near_pair(a, b) && (end_code(a, 1) == AG_TEX_OVERLAP || end_code(b, 0) == AG_TEX_OVERLAP)) {
            const int k = index[j - 1];
            index[j - 1] = index[j];
            index[j] = k;
        }
    }

    if (n >= 2) {
        AG_TE_CROSSING* r = NULL;
        for (int j = 0; j <= n; ++j) {
            const int place = index[j % n];
            AG_TE_CROSSING* s = rec[place];
            if (r && s && r != s && merge_into(r, s)) {
                for (int i = 0; i < n; ++i)
                    if (rec[i] == r)
                        rec[i] = NULL;
                ag_te_crossing_free(&r);
            }
            r = s;
        }
    }
}

void ag_te_crossings_sort(AG_TE_CROSSING** pring)
{
    if (!pring || !*pring)
        return;
    int n = 0;
    AG_TE_CROSSING* c = *pring;
    do {
        ++n;
        c = c->next;
    } while (c != *pring);

    AG_TE_CROSSING* rec_stack[STACK_PLACES];
    double key_stack[STACK_PLACES];
    int index_stack[STACK_PLACES];
    AG_TE_CROSSING** rec = rec_stack;
    double* key = key_stack;
    int* index = index_stack;
    if (n > STACK_PLACES) {
        rec = ag_alloc(sizeof *rec * (size_t)n);
        key = ag_alloc(sizeof *key * (size_t)n);
        index = ag_alloc(sizeof *index * (size_t)n);
        if (!rec || !key || !index) {
            /* Left as it came: better unsorted than lost. */
            if (rec)
                ag_dealloc((void**)&rec, sizeof *rec * (size_t)n);
            if (key)
                ag_dealloc((void**)&key, sizeof *key * (size_t)n);
            if (index)
                ag_dealloc((void**)&index, sizeof *index * (size_t)n);
            return;
        }
    }
    rec[0] = *pring;
    sort_places(rec, key, index, n);

    /* Relink the surviving places in order. */
    AG_TE_CROSSING *head = NULL, *tail = NULL;
    for (int j = 0; j < n; ++j) {
        AG_TE_CROSSING* x = rec[index[j]];
        if (!x)
            continue;
        if (!head)
            head = x;
        else {
            tail->next = x;
            x->prev = tail;
        }
        tail = x;
    }
    if (head) {
        tail->next = head;
        head->prev = tail;
    }
    *pring = head;
    if (rec != rec_stack) {
        ag_dealloc((void**)&rec, sizeof *rec * (size_t)n);
        ag_dealloc((void**)&key, sizeof *key * (size_t)n);
        ag_dealloc((void**)&index, sizeof *index * (size_t)n);
    }
}
