/* Makers and freers of the curve/curve result records: the header, its
 * data points, the light points and their list. */
#include "geometry/ag_intersect.h"

#include <string.h>

/* Allocates intersection records, links the two point kinds into circular doubly linked rings, and
   takes them apart again. Each point maker hands the neighbours to ag_ring_insert_new and then
   fills in the payload; a failed allocation gives NULL. The single-point freers unlink first so
   that the neighbours stay joined, while the ring freers walk on from the given record and clear
   the caller's pointer. The header and the list store curve pointers as given; freeing a list also
   frees its point ring but makes no call on the curves. */
AG_XCC_HEADER* ag_xcc_header_new(AG_CURVE* crvA, AG_CURVE* crvB, double eps, AG_CCXD* ccxd0)
{
    AG_XCC_HEADER* hdr = ag_create(AG_XCC_HEADER_ID);
    if (!hdr)
        return NULL;
    hdr->eps = eps;
    hdr->crvA = crvA;
    hdr->crvB = crvB;
    hdr->ccxd0 = ccxd0;
    return hdr;
}

void ag_xcc_header_free(AG_XCC_HEADER** phdr) { ag_free(phdr); }

static void copy_point(double* out, const double* in, int dim)
{
    /* All three coordinates are cleared first, so a planar point gets z = 0 and a null source
       gives the origin; coordinates past the third are dropped. */
    out[0] = out[1] = out[2] = 0.0;
    for (int k = 0; in && k < dim && k < 3; ++k)
        out[k] = in[k];
}

AG_CCXD* ag_ccxd_new(AG_CCXD* next, AG_CCXD* prev, double s, double t, const double* PA, const double* PB, double dist,
                     int swap, int dim)
{
    AG_CCXD* p = ag_ring_insert_new(next, prev, sizeof *p);
    if (!p)
        return NULL;
    /* The links set by the insertion are saved because the memset below wipes the whole record;
       without this the ring would be broken at p. */
    AG_CCXD* n = p->next;
    AG_CCXD* b = p->prev;
    memset(p, 0, sizeof *p);
    p->next = n;
    p->prev = b;
    /* With swap set, parameters and points change places together, so s still belongs to A and t
       to B. */
    p->s = swap ? t : s;
    p->t = swap ? s : t;
    copy_point(p->A, swap ? PB : PA, dim);
    copy_point(p->B, swap ? PA : PB, dim);
    p->dist = dist;
    return p;
}

/* Unlinks a record from its ring (first two fields next, prev). */
#define UNLINK(p)                        \
    do {                                 \
        if ((p)->next != (p)) {          \
            (p)->prev->next = (p)->next; \
            (p)->next->prev = (p)->prev; \
        }                                \
    } while (0)

void ag_ccxd_free(AG_CCXD** ppt)
{
    if (!ppt || !*ppt)
        return;
    AG_CCXD* p = *ppt;
    if (p->next && p->prev)
        UNLINK(p);
    ag_dealloc((void**)ppt, sizeof(AG_CCXD));
}

void ag_ccxd_ring_free(AG_CCXD** pring)
{
    if (!pring || !*pring)
        return;
    AG_CCXD* first = *pring;
    AG_CCXD* p = first;
    do {
        /* next has to be read before the record is released; first is afterwards only compared as
           an address, not followed. */
        AG_CCXD* next = p->next;
        ag_dealloc((void**)&p, sizeof(AG_CCXD));
        p = next;
    } while (p && p != first);
    *pring = NULL;
}

AG_XCC_PT* ag_xcc_pt_new(AG_XCC_PT* next, AG_XCC_PT* prev, double s, double t, const double* P, int dim)
{
    AG_XCC_PT* p = ag_ring_insert_new(next, prev, sizeof *p);
    if (!p)
        return NULL;
    p->s = s;
    p->t = t;
    copy_point(p->P, P, dim);
    p->mark = 0;
    return p;
}

void ag_xcc_pt_free(AG_XCC_PT** ppt)
{
    if (!ppt || !*ppt)
        return;
    AG_XCC_PT* p = *ppt;
    if (p->next && p->prev)
        UNLINK(p);
    ag_dealloc((void**)ppt, sizeof(AG_XCC_PT));
}

void ag_xcc_pt_ring_free(AG_XCC_PT** pring)
{
    if (!pring || !*pring)
        return;
    AG_XCC_PT* first = *pring;
    AG_XCC_PT* p = first;
    do {
        /* A self-linked point ends the walk as well as the wrap to the head. */
        AG_XCC_PT* next = p->next == p ? NULL : p->next;
        ag_dealloc((void**)&p, sizeof(AG_XCC_PT));
        p = next;
    } while (p && p != first);
    *pring = NULL;
}

AG_XCC_PT_LIST* ag_xcc_pt_list_new(AG_CURVE* crvA, AG_CURVE* crvB, AG_XCC_PT* ring)
{
    AG_XCC_PT_LIST* list = ag_alloc(sizeof *list);
    if (!list)
        return NULL;
    list->crvA = crvA;
    list->crvB = crvB;
    list->pt0 = ring;
    return list;
}

void ag_xcc_pt_list_free(AG_XCC_PT_LIST** plist)
{
    if (!plist || !*plist)
        return;
    ag_xcc_pt_ring_free(&(*plist)->pt0);
    ag_dealloc((void**)plist, sizeof(AG_XCC_PT_LIST));
}
