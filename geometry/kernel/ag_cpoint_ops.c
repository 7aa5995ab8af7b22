/* Chains of control points, the control-point list built on them and the
 * list of such lists: constructors, destructors and small edits. */
#include "geometry/kernel/ag_internal.h"

/* A new point's coordinates are set to a value no real point has, so that
 * one left unfilled shows. */
#define UNFILLED 999.0

/* Inserts a new point between prev and next, either of which may be NULL. The neighbours are
   relinked only after both allocations succeed, so a failure leaves them untouched. A count n of 0
   or less gives a point with no coordinates, which is not an error. */
AG_CPOINT* ag_cpoint_new(AG_CPOINT* next, AG_CPOINT* prev, int n)
{
    AG_CPOINT* cp = ag_alloc(sizeof *cp);
    if (!cp)
        return NULL;
    cp->P = n > 0 ? ag_alloc_dbl(n) : NULL;
    if (n > 0 && !cp->P) {
        ag_dealloc((void**)&cp, sizeof *cp);
        return NULL;
    }
    ag_v_fill(cp->P, UNFILLED, n);
    cp->next = next;
    cp->prev = prev;
    if (next)
        next->prev = cp;
    if (prev)
        prev->next = cp;
    return cp;
}

/* Creates n linked points between prev and next and returns the first. With n of 0 or less it
   joins prev and next directly and returns NULL, so NULL does not always mean a failed allocation. */
AG_CPOINT* ag_cpoint_chain_new(AG_CPOINT* next, AG_CPOINT* prev, int n, int dim)
{
    if (n <= 0) {
        if (next)
            next->prev = prev;
        if (prev)
            prev->next = next;
        return NULL;
    }
    /* The chain grows from back to front: each new point goes before the one made last and after
       prev. For n = 3 the third point is made first, and the last one made is the head that is
       returned. */
    AG_CPOINT* made = next;
    for (int i = 0; i < n; ++i) {
        AG_CPOINT* cp = ag_cpoint_new(made, prev, dim);
        if (!cp) {
            /* Freeing relinks past each point, so prev and next meet again. */
            while (made && made != next) {
                AG_CPOINT* after = made->next;
                ag_cpoint_free(&made, dim);
                made = after;
            }
            return NULL;
        }
        made = cp;
    }
    return made;
}

/* Unlinks the point and joins its neighbours before freeing it. dim must be the size the
   coordinates were allocated with. The cp1, cpn and n of an owning list are not touched; callers
   such as ag_cp_remove_dups adjust them. */
void ag_cpoint_free(AG_CPOINT** pcp, int dim)
{
    if (!pcp || !*pcp)
        return;
    AG_CPOINT* cp = *pcp;
    if (cp->next)
        cp->next->prev = cp->prev;
    if (cp->prev)
        cp->prev->next = cp->next;
    ag_free_dbl(&cp->P, dim);
    ag_dealloc((void**)pcp, sizeof *cp);
}

void ag_node_ring_free(AG_CPOINT** pfirst, int dim)
{
    if (!pfirst || !*pfirst)
        return;
    AG_CPOINT* first = *pfirst;
    AG_CPOINT* start = first;
    /* Backs up to the head of an open chain, so any of its points may be passed in; in a ring the
       walk stops just after first. */
    while (start->prev && start->prev != first)
        start = start->prev;
    /* In a ring the link from the last point to first is cut, so the freeing loop ends at NULL. */
    if (start->prev == first) {
        first->prev->next = NULL;
        first->prev = NULL;
        start = first;
    }
    while (start) {
        AG_CPOINT* next = start->next;
        start->next = start->prev = NULL;
        ag_free_dbl(&start->P, dim);
        ag_dealloc((void**)&start, sizeof *start);
        start = next;
    }
    *pfirst = NULL;
}

/* ---- Control-point lists ------------------------------------------------- */

static AG_CPOINT* chain_last(AG_CPOINT* first, int* count)
{
    int n = 0;
    AG_CPOINT* last = NULL;
    for (AG_CPOINT* q = first; q; q = q->next == first ? NULL : q->next) {
        last = q;
        ++n;
    }
    if (count)
        *count = n;
    return last;
}

AG_CP_LIST* ag_cpl_new(AG_CP_LIST* next, AG_CP_LIST* prev, int n, int dim)
{
    AG_CP_LIST* list = ag_create(AG_CP_LIST_ID);
    if (!list)
        return NULL;
    list->dim = dim;
    list->next = next;
    list->prev = prev;
    if (next)
        next->prev = list;
    if (prev)
        prev->next = list;
    if (n > 0) {
        list->cp1 = ag_cpoint_chain_new(NULL, NULL, n, dim);
        list->cpn = chain_last(list->cp1, NULL);
        list->n = list->cp1 ? n : 0;
        if (!list->cp1)
            ag_free(&list);
    }
    return list;
}

/* Wraps existing points without copying them, so the list takes them over. The new list is linked
   to itself as a ring of one. */
AG_CP_LIST* ag_cp_from_chain(AG_CPOINT* first, int dim)
{
    AG_CP_LIST* list = ag_create(AG_CP_LIST_ID);
    if (!list)
        return NULL;
    list->next = list->prev = list;
    list->dim = dim;
    list->cp1 = first;
    list->cpn = chain_last(first, &list->n);
    return list;
}

void ag_cp_append_chain(AG_CP_LIST* list, AG_CPOINT* first)
{
    if (!list || !first)
        return;
    int count = 0;
    AG_CPOINT* last = chain_last(first, &count);
    /* Both ring tests must come before the joining below, which overwrites the links they read. */
    int ring = first->prev == last && last->next == first;
    int list_ring = list->cp1 && list->cp1->prev;
    if (list->cpn) {
        list->cpn->next = first;
        first->prev = list->cpn;
    } else {
        list->cp1 = first;
    }
    list->cpn = last;
    list->n += count;
    /* The result is closed only if both parts were rings: a ring of 3 and a ring of 2 give a ring
       of 5. Any other mix, including an empty list, ends as an open chain. */
    if (ring && list_ring) {
        list->cpn->next = list->cp1;
        list->cp1->prev = list->cpn;
    } else {
        list->cp1->prev = NULL;
        list->cpn->next = NULL;
    }
}

/* Returns 1 on success and 0 on failure. A NULL P leaves the coordinates at UNFILLED. dim should
   equal list->dim, because ag_cp_remove_dups frees points with that size. */
int ag_cp_add_pt(AG_CP_LIST* list, const double* P, int dim)
{
    if (!list)
        return 0;
    AG_CPOINT* cp = ag_cpoint_new(NULL, list->cpn, dim);
    if (!cp)
        return 0;
    if (P)
        ag_v_copy(P, cp->P, dim);
    if (!list->cp1)
        list->cp1 = cp;
    list->cpn = cp;
    ++list->n;
    return 1;
}

/* Returns the point that was last before the call, not the new one, so adding to an empty list
   gives NULL even on success. */
AG_CPOINT* ag_cp_append_pt(AG_CP_LIST* list, const double* P, int dim)
{
    if (!list)
        return NULL;
    AG_CPOINT* former = list->cpn;
    (void)ag_cp_add_pt(list, P, dim);
    return former;
}

/* Only n is brought in line with the chain; cpn stays as it is. */
int ag_cp_recount(AG_CP_LIST* list)
{
    if (!list)
        return 0;
    chain_last(list->cp1, &list->n);
    return list->n;
}

/* Points closer than this, squared, to the last kept point are repeats. */
#define DUP_DIST2 1e-12

int ag_cp_remove_dups(AG_CP_LIST* list)
{
    if (!list || list->n < 2 || !list->cp1)
        return 0;
    int removed = 0;
    AG_CPOINT* kept = list->cp1;
    AG_CPOINT* q = kept->next;
    while (q && q != list->cp1) {
        AG_CPOINT* next = q->next;
        /* Each point is compared with the last kept one, not with a removed neighbour, so small
           steps cannot add up unnoticed. At 0, 0.6e-6 and 1.2e-6 along one axis, the second goes
           and the third stays. */
        if (ag_v_within2(q->P, kept->P, DUP_DIST2, list->dim)) {
            /* The end pointer has to move back before the point is freed, while q->prev can still
               be read. */
            if (list->cpn == q)
                list->cpn = q->prev;
            ag_cpoint_free(&q, list->dim);
            --list->n;
            ++removed;
        } else {
            kept = q;
        }
        q = next;
    }
    return removed;
}

int ag_cp_far_pair(AG_CP_LIST* list, double** first, double** second, double tol)
{
    if (!list || list->n < 2 || list->n % 2 != 0 || !list->cp1)
        return 0;
    /* Starting below zero lets the first pair be taken even when its points coincide. Pairs do not
       overlap: four points give 1-2 and 3-4, never 2-3. The outputs point into the points' own
       coordinates. */
    double best = -1.0, last = 0.0;
    AG_CPOINT* q = list->cp1;
    for (int i = 0; i + 1 < list->n && q && q->next; i += 2, q = q->next->next) {
        last = ag_v_dist2(q->P, q->next->P, list->dim);
        if (last > best) {
            best = last;
            if (first)
                *first = q->P;
            if (second)
                *second = q->next->P;
        }
    }
    return last >= tol ? 1 : 0;
}

/* Copies coordinates into a list of another dimension, creating dst if it is NULL. An existing dst
   keeps its point count, and the copy stops at the shorter chain; its points must hold dim
   coordinates. */
AG_CP_LIST* ag_cp_copy_dim(AG_CP_LIST* src, AG_CP_LIST* dst, int dim)
{
    if (!src)
        return dst;
    if (dst)
        ag_box_mark_invalid(dst->box);
    else if (!(dst = ag_cpl_new(NULL, NULL, src->n, dim)))
        return NULL;
    /* Going from 2 to 3 dimensions copies two coordinates and zeroes the third; going from 3 to 2
       drops the third. */
    int k = src->dim < dim ? src->dim : dim;
    AG_CPOINT *p = src->cp1, *q = dst->cp1;
    for (int i = 0; i < src->n && p && q; ++i, p = p->next, q = q->next) {
        ag_v_copy(p->P, q->P, k);
        ag_v_zero(q->P + k, dim - k);
    }
    return dst;
}

/* ---- Lists of control-point lists --------------------------------------- */

AG_CPL_LIST* ag_cpl_list_new(int n, AG_CP_LIST* cpl1, AG_CP_LIST* cpln)
{
    AG_CPL_LIST* list = ag_create(AG_CPL_LIST_ID);
    if (!list)
        return NULL;
    list->n = n;
    list->cpl1 = cpl1;
    list->cpln = cpln;
    return list;
}

/* Takes over cpl without copying it and overwrites its links, so it must not still be in another
   chain. */
void ag_cpl_list_append(AG_CPL_LIST* list, AG_CP_LIST* cpl)
{
    if (!list || !cpl)
        return;
    cpl->next = NULL;
    cpl->prev = list->cpln;
    if (list->cpln)
        list->cpln->next = cpl;
    else
        list->cpl1 = cpl;
    list->cpln = cpl;
    ++list->n;
    ag_box_mark_invalid(list->box);
}

void ag_cpl_list_append_chain(AG_CPL_LIST* list, AG_CP_LIST* first)
{
    if (!list || !first)
        return;
    int count = 1;
    AG_CP_LIST* last = first;
    /* The count starts at 1 for first itself, which must be the head. A ring is followed once
       round and opened below. */
    while (last->next && last->next != first) {
        last = last->next;
        ++count;
    }
    first->prev = list->cpln;
    if (list->cpln)
        list->cpln->next = first;
    else
        list->cpl1 = first;
    last->next = NULL;
    list->cpln = last;
    list->n += count;
    ag_box_mark_invalid(list->box);
}

/* Unlinks and frees cpl, so the caller's pointer is dead after a 0. Returns 1 for a NULL argument
   and 2 if cpl is not among the first n members, leaving the list unchanged. */
int ag_cpl_list_remove(AG_CPL_LIST* list, AG_CP_LIST* cpl)
{
    if (!list || !cpl)
        return 1;
    AG_CP_LIST* q = list->cpl1;
    for (int i = 0; q && q != cpl && i < list->n; ++i)
        q = q->next;
    if (q != cpl)
        return 2;
    /* The ends are moved while cpl still has its links; removing the only member of an open chain
       sets both to NULL. */
    if (list->cpl1 == cpl)
        list->cpl1 = cpl->next;
    if (list->cpln == cpl)
        list->cpln = cpl->prev;
    if (cpl->prev)
        cpl->prev->next = cpl->next;
    if (cpl->next)
        cpl->next->prev = cpl->prev;
    cpl->next = cpl->prev = NULL;
    ag_free(&cpl);
    --list->n;
    ag_box_mark_invalid(list->box);
    return 0;
}
