/* The surface/surface tracer's rings: parameter segments, curve segments
 * and reference points, each a circular doubly linked ring owned by the
 * tracer's header, with the header's constructor and destructor. */
#include "geometry/ag_intersect.h"
#include "geometry/ag_intersect_headers.h"

#include <string.h>

/* A cleared record inserted before member in its ring (one of its own for
 * null); the links stay as the insertion made them. */
static void* ring_record(void* member, size_t size)
{
    /* The insertion links the new record into the ring first, so its neighbours already point at
       it before its own fields are cleared. */
    void** links = ag_ring_insert_new(member, NULL, size);
    if (!links)
        return NULL;
    /* The two links are taken to lead every record, next in slot 0 and prev in slot 1. They are
       saved because the memset wipes the whole record, and losing them would break the ring for
       its neighbours. */
    void* next = links[0];
    void* prev = links[1];
    memset(links, 0, size);
    links[0] = next;
    links[1] = prev;
    return links;
}

/* Takes a record out of its ring; answers its successor, or null when it
 * was alone. */
static void* unlink_record(void* rec)
{
    void** links = rec;
    void** next = links[0];
    void** prev = links[1];
    /* A null next counts as alone too, so a record whose links were never set can be released
       without touching any neighbour. */
    if (!next || next == links)
        return NULL;
    /* With two records a and b, taking out a makes next and prev both b, so these two writes leave
       b linked to itself, a valid ring of one. */
    next[1] = prev;
    prev[0] = next;
    /* Pointing at itself, the record no longer reaches its old ring, and unlinking it again just
       answers null. */
    links[0] = links[1] = links;
    return next;
}

/* Stores the three ring heads as given, without copying. On null nothing has been taken over, so
   the rings stay with the caller. */
AG_XSS_HEADER* ag_xss_header_new(AG_SURFACE* srfA, AG_SURFACE* srfB, double eps, double ftol, AG_XSS_PSEG* pseg0,
                                 AG_XSS_CSEG* cseg0, AG_XSS_REFPT* refpt0)
{
    AG_XSS_HEADER* hdr = ag_create(AG_XSS_HEADER_ID);
    if (!hdr)
        return NULL;
    hdr->srfA = srfA;
    hdr->srfB = srfB;
    hdr->eps = eps;
    hdr->ftol = ftol;
    hdr->pseg0 = pseg0;
    hdr->cseg0 = cseg0;
    hdr->refpt0 = refpt0;
    return hdr;
}

/* The new segment takes over the items ring, which ag_xss_pseg_free releases with it; data, data0
   and data1 are only stored and are not freed there. */
AG_XSS_PSEG* ag_xss_pseg_new(AG_XSS_PSEG* member, AG_SSX_ITEM* items, void* data, int i0, int i1, void* data0,
                             void* data1)
{
    AG_XSS_PSEG* seg = ring_record(member, sizeof *seg);
    if (!seg)
        return NULL;
    seg->items = items;
    seg->data = data;
    seg->i0 = i0;
    seg->i1 = i1;
    seg->data0 = data0;
    seg->data1 = data1;
    return seg;
}

/* The three curves belong to the segment once it is made, since ag_xss_cseg_free frees them. On
   null they are still the caller's. */
AG_XSS_CSEG* ag_xss_cseg_new(AG_XSS_CSEG* member, int V_id0, int V_id1, AG_CURVE* crv, AG_CURVE* pcrvA, AG_CURVE* pcrvB,
                             AG_XSS_CSEG_CODES codes)
{
    AG_XSS_CSEG* seg = ring_record(member, sizeof *seg);
    if (!seg)
        return NULL;
    seg->V_id0 = V_id0;
    seg->V_id1 = V_id1;
    seg->crv = crv;
    seg->pcrvA = pcrvA;
    seg->pcrvB = pcrvB;
    seg->tan0 = codes.tan0;
    seg->tan1 = codes.tan1;
    seg->lhsA = codes.lhsA;
    seg->rhsA = codes.rhsA;
    seg->lhsB = codes.lhsB;
    seg->rhsB = codes.rhsB;
    return seg;
}

AG_XSS_REFPT* ag_xss_refpt_new(AG_XSS_REFPT* member, int V_id, const double Va[3], const double Vb[3],
                               const double pVa[2], const double pVb[2], double dist, int ptype)
{
    AG_XSS_REFPT* pt = ring_record(member, sizeof *pt);
    if (!pt)
        return NULL;
    pt->V_id = V_id;
    ag_v_copy(Va, pt->Va, 3);
    ag_v_copy(Vb, pt->Vb, 3);
    ag_v_copy(pVa, pt->pVa, 2);
    ag_v_copy(pVb, pt->pVb, 2);
    pt->dist = dist;
    pt->ptype = ptype;
    return pt;
}

void ag_ssx_item_ring_free(AG_SSX_ITEM** pring)
{
    while (pring && *pring) {
        /* The successor must be read before the record is released. For a ring a, b, c the head
           moves to b, then c, then null, which ends the loop. */
        AG_SSX_ITEM* next = unlink_record(*pring);
        ag_dealloc((void**)pring, sizeof(AG_SSX_ITEM));
        *pring = next;
    }
}

void ag_xss_cseg_free(AG_XSS_CSEG** pcseg)
{
    if (!pcseg || !*pcseg)
        return;
    AG_XSS_CSEG* seg = *pcseg;
    unlink_record(seg);
    ag_free(&seg->crv);
    ag_free(&seg->pcrvA);
    ag_free(&seg->pcrvB);
    ag_dealloc((void**)pcseg, sizeof *seg);
}

void ag_xss_refpt_free(AG_XSS_REFPT** prefpt)
{
    if (!prefpt || !*prefpt)
        return;
    unlink_record(*prefpt);
    ag_dealloc((void**)prefpt, sizeof(AG_XSS_REFPT));
}

void ag_xss_pseg_free(AG_XSS_PSEG** ppseg)
{
    if (!ppseg || !*ppseg)
        return;
    unlink_record(*ppseg);
    /* The items go before the segment's own memory, because their head pointer lives inside it. */
    ag_ssx_item_ring_free(&(*ppseg)->items);
    ag_dealloc((void**)ppseg, sizeof(AG_XSS_PSEG));
}

/* The successor is read before one() unlinks and frees the head. A head that is its own successor
   is the last record, so next becomes null and the loop stops instead of following a freed
   pointer. */
#define RING_FREE(name, type, one)       \
    void name(type** pring)              \
    {                                    \
        while (pring && *pring) {        \
            type* next = (*pring)->next; \
            if (next == *pring)          \
                next = NULL;             \
            one(pring);                  \
            *pring = next;               \
        }                                \
    }

RING_FREE(ag_xss_cseg_ring_free, AG_XSS_CSEG, ag_xss_cseg_free)
RING_FREE(ag_xss_refpt_ring_free, AG_XSS_REFPT, ag_xss_refpt_free)
RING_FREE(ag_xss_pseg_ring_free, AG_XSS_PSEG, ag_xss_pseg_free)

void ag_xss_rings_free(AG_XSS_HEADER* hdr)
{
    if (!hdr)
        return;
    /* Each call leaves its head in the header null, so a second call finds nothing to free. */
    ag_xss_pseg_ring_free(&hdr->pseg0);
    ag_xss_cseg_ring_free(&hdr->cseg0);
    ag_xss_refpt_ring_free(&hdr->refpt0);
}

void ag_xss_header_free(AG_XSS_HEADER** phdr)
{
    if (!phdr || !*phdr)
        return;
    ag_free(phdr);
}
