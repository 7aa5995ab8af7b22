/* The records of new face/face edges: the result header, the tolerance of a
 * crossing vertex, the AG_TEDL rings with their twin tedges, and the
 * segments of the marching constructors, merged where one continues
 * another before they become edge pairs. */
#include "geometry/ag_xff.h"

#include <math.h>
#include <string.h>

#include "geometry/ag_curve.h"
#include "geometry/ag_intersect.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface_analytic.h"

/* On NULL nothing was stored, and the caller still holds the faces and both rings. Otherwise the
   header keeps these very pointers, so the rings must be complete enough for their heads not to
   change afterwards, or nteAdp and nteBdp must be set again. */
AG_XFF_HEADER* ag_xff_header_new(AG_FACE* fA, AG_FACE* fB, AG_TEDL* nteAdp, AG_TEDL* nteBdp, double ftol)
{
    AG_XFF_HEADER* hdr = ag_create(AG_XFF_HEADER_ID);
    if (!hdr)
        return NULL;
    hdr->fA = fA;
    hdr->fB = fB;
    hdr->ftol = ftol;
    hdr->nteAdp = nteAdp;
    hdr->nteBdp = nteBdp;
    return hdr;
}

void ag_xff_header_free(AG_XFF_HEADER** phdr) { ag_free(phdr); }

int ag_xff_srf_is_plane(AG_SURFACE* srf, int* err)
{
    const int t = ag_xff_special_kind(srf, err);
    return t == AG_SRF_PLANE || t == AG_SRF_PLNQUAD;
}

/* The largest of tol and the tedge's two tolerances; a vertex without a tedge on that side leaves
   tol as it came. */
static double te_tol(double tol, const AG_TEDGE* te) { return te ? fmax(tol, fmax(te->e_tol, te->pe_tol)) : tol; }

/* Starting at ag_tol.dist makes that the floor. If teA has an e_tol of 1e-4 and teB a pe_tol of
   3e-4, both above the floor, the answer is 3e-4. */
double ag_xff_vertex_tol(const AG_XFF_VTX* v) { return v ? te_tol(te_tol(ag_tol.dist, v->teA), v->teB) : ag_tol.dist; }

/* ---- AG_TEDL rings ---------------------------------------------------------------- */

AG_TEDL* ag_tedl_append(AG_TEDL* head, AG_TEDL* tail, int V_id0, int V_id1, AG_TEDGE* te, int ff_tan0, int ff_tan1,
                        int lhs, int rhs)
{
    /* A ring may be named by its tail alone. With neither head nor tail the record starts a ring
       of its own, and the caller has to store it as the head, since the head pointer is passed by
       value. */
    if (!head)
        head = tail;
    if (!tail && head)
        tail = head->prev; /* after the last record: the ring's end */
    AG_TEDL* e = ag_ring_insert_new(head, head ? tail : NULL, sizeof *e);
    if (!e)
        return NULL;
    /* The insertion has already set the links, so they are saved over the memset, which would
       otherwise cut the record out of its ring. */
    AG_TEDL* next = e->next;
    AG_TEDL* prev = e->prev;
    memset(e, 0, sizeof *e);
    e->next = next;
    e->prev = prev;
    e->V_id0 = V_id0;
    e->V_id1 = V_id1;
    e->te = te;
    e->ff_tan0 = ff_tan0;
    e->ff_tan1 = ff_tan1;
    e->lhs = lhs;
    e->rhs = rhs;
    return e;
}

/* Unlinks the record, then frees it with its tedge. A caller whose ring head is this record must
   move the head first. The value of pass comes back unchanged on every path. */
int ag_tedl_free(int pass, AG_TEDL** ptedl)
{
    if (!ptedl || !*ptedl)
        return pass;
    AG_TEDL* e = *ptedl;
    /* A record alone in its ring points at itself and has no neighbours to relink. */
    if (e->next && e->next != e) {
        e->next->prev = e->prev;
        e->prev->next = e->next;
    }
    ag_free(&e->te);
    ag_dealloc((void**)ptedl, sizeof *e);
    return pass;
}

static void reverse_crv(AG_CURVE* crv)
{
    if (!crv)
        return;
    ag_crv_reverse(crv);
    ag_crv_reverse_params(crv);
}

/* Turns the direction of each pair while the order of the records in the rings stays. A pair
   running 3 to 7 with tangency flags 1, 0 becomes 7 to 3 with 0, 1. The result is the last pair's
   flag at its new end, here 1, or 0 when a ring is missing. */
int ag_tedl_pairs_reverse(AG_TEDL* ringA, AG_TEDL* ringB)
{
    int last = 0;
    if (!ringA || !ringB)
        return last;
    AG_TEDL *a = ringA, *b = ringB;
    do {
        AG_TEDGE *ta = a->te, *tb = b->te;
        /* The 3D curve belongs to the pair and may hang on either tedge. It is turned through one
           of them only, because a second turn of the same curve would undo the first. */
        if (ta && ta->edge)
            reverse_crv(ta->edge);
        else if (tb && tb->edge)
            reverse_crv(tb->edge);
        if (ta)
            reverse_crv(ta->pedge);
        if (tb)
            reverse_crv(tb->pedge);
        int id = a->V_id0;
        a->V_id0 = a->V_id1;
        a->V_id1 = id;
        int tan = a->ff_tan0;
        a->ff_tan0 = a->ff_tan1;
        a->ff_tan1 = tan;
        /* B's ids and flags are copied from A's swapped ones, not swapped themselves, so both
           records agree afterwards whatever B held before. */
        b->V_id0 = a->V_id0;
        b->V_id1 = a->V_id1;
        b->ff_tan0 = a->ff_tan0;
        b->ff_tan1 = a->ff_tan1;
        last = tan;
        a = a->next;
        /* The rings are walked in step and must match record for record; the walk ends as soon as
           either comes round. */
        b = b->next;
    } while (a != ringA && b != ringB);
    return last;
}

/* ---- Edge pairs -------------------------------------------------------------------- */

static AG_CURVE* wrap(AG_SPLINE* bs)
{
    AG_CURVE* crv = ag_crv_new(bs->dim);
    if (crv)
        ag_crv_append_bs(crv, bs);
    return crv;
}

/* rec becomes the head of *ring, linked in front of the old head. */
static void link_as_head(AG_TEDL* rec, AG_TEDL** ring)
{
    if (*ring) {
        AG_TEDL* head = *ring;
        /* The old last record is reached through head->prev, so head->prev is overwritten last. In
           a ring of one, that record is the head itself, and its next and prev both end up at rec. */
        rec->next = head;
        rec->prev = head->prev;
        head->prev->next = rec;
        head->prev = rec;
    } else {
        rec->next = rec->prev = rec;
    }
    *ring = rec;
}

/* Takes over the three splines whether it succeeds or not. On 0 the new records are the heads of
   both rings, which is where callers look for them; on -1 the rings are untouched. */
int ag_tedl_pair_new(AG_SPLINE* bs, AG_SPLINE* pbsA, AG_SPLINE* pbsB, AG_TEDL** ringA, AG_TEDL** ringB)
{
    AG_CURVE *edge = wrap(bs), *pcA = NULL, *pcB = NULL;
    /* A spline pointer is cleared once a curve holds it, so the releases on failure reach only
       splines that no curve took. */
    if (edge)
        bs = NULL;
    if (edge && (pcA = wrap(pbsA)) != NULL)
        pbsA = NULL;
    if (pcA && (pcB = wrap(pbsB)) != NULL)
        pbsB = NULL;
    /* Each step runs only if the one before it succeeded, so recB alone tells whether everything
       was made. The 3D curve goes to teA; teB gets none and names teA as its twin. */
    AG_TEDGE* teA = pcB ? ag_te_new(NULL, NULL, NULL, edge, 0.0, 0, 0, 0, pcA, 0.0, NULL) : NULL;
    AG_TEDGE* teB = teA ? ag_te_new(NULL, NULL, NULL, NULL, 0.0, 0, 0, 0, pcB, 0.0, teA) : NULL;
    AG_TEDL* recA = teB ? ag_tedl_new(NULL, NULL) : NULL;
    AG_TEDL* recB = recA ? ag_tedl_new(NULL, NULL) : NULL;
    if (!recB) {
        /* The tedges are not yet hung on the records here, so records and tedges are freed
           separately. */
        if (recA)
            ag_dealloc((void**)&recA, sizeof *recA);
        if (teB)
            ag_free(&teB);
        else
            ag_free(&pcB); /* a tedge refused leaves its (u, v) curve to us */
        if (teA)
            ag_free(&teA);
        else {
            ag_free(&edge);
            ag_free(&pcA);
            ag_free(&pcB);
        }
        ag_bs_release(&bs);
        ag_bs_release(&pbsA);
        ag_bs_release(&pbsB);
        return -1;
    }
    recA->te = teA;
    recB->te = teB;
    link_as_head(recA, ringA);
    link_as_head(recB, ringB);
    return 0;
}

/* The ends of the record cleared: flags, old edges and their data. */
static void clear_ends(AG_TEDL* e)
{
    /* The record may have held end data from an earlier use, so every end field is reset along
       with the new ids and flags. */
    e->eonf0 = e->eonf1 = 0;
    e->ote0 = e->ote1 = NULL;
    e->pt0 = e->t0 = e->tw_t0 = e->pt1 = e->t1 = e->tw_t1 = 0.0;
    ag_v_zero(e->tw_uv0, 2);
    ag_v_zero(e->tw_uv1, 2);
}

void ag_tedl_pair_set_flags(AG_TEDL* headA, AG_TEDL* headB, int V_id0, int V_id1, int ff_tan0, int ff_tan1, int lhs,
                            int rhs)
{
    AG_TEDL* recs[2] = {headA, headB};
    for (int i = 0; i < 2; ++i) {
        AG_TEDL* e = recs[i];
        e->V_id0 = V_id0;
        e->V_id1 = V_id1;
        e->ff_tan0 = ff_tan0;
        e->ff_tan1 = ff_tan1;
        /* The sides are mirrored on face B: lhs 1 and rhs -1 on A become -1 and 1 on B. The ids
           and tangency flags are the same on both. */
        e->lhs = i ? -lhs : lhs;
        e->rhs = i ? -rhs : rhs;
        clear_ends(e);
    }
}

void ag_tedl_pair_set_tols(AG_TEDL* headA, AG_TEDL* headB, int gcon, double e_tol, double pe_tolA, double pe_tolB)
{
    /* Both records must already have their tedges. The 3D tolerance is common to the pair, while
       each (u, v) curve has its own. */
    AG_TEDGE* tes[2] = {headA->te, headB->te};
    for (int i = 0; i < 2; ++i) {
        tes[i]->e_tol = e_tol;
        tes[i]->gcon = gcon;
        tes[i]->mono = 0;
        tes[i]->pe_tol = i ? pe_tolB : pe_tolA;
    }
}

/* The curves in e are taken over in either case: 1 puts them in the rings, 0 frees them. New
   records go to the end of each ring, so an existing head stays. */
int ag_xff_edge_add(AG_XFF_EDGE* e, const AG_XFF_VTX* V, const AG_XFF_VTX* W, const AG_XFF_SIDES* sides,
                    AG_TEDL** ringA, AG_TEDL** ringB)
{
    AG_TEDGE* teA = ag_te_new(NULL, NULL, NULL, e->edge, e->e_tolA, 0, e->gcon, 0, e->pcA, e->pe_tolA, NULL);
    AG_TEDGE* teB = teA ? ag_te_new(NULL, NULL, NULL, NULL, e->e_tolB, 0, e->gcon, 0, e->pcB, e->pe_tolB, teA) : NULL;
    AG_TEDL* a =
        teB ? ag_tedl_append(*ringA, NULL, V->vidA, W->vidA, teA, V->tan, W->tan, sides->lhsA, sides->rhsA) : NULL;
    AG_TEDL* b =
        a ? ag_tedl_append(*ringB, NULL, V->vidA, W->vidA, teB, V->tan, W->tan, sides->lhsB, sides->rhsB) : NULL;
    if (!b) {
        /* Once a exists it owns teA, and freeing it also takes it out of ring A. Before that teA,
           or the bare curves, must be freed directly. */
        if (a)
            ag_tedl_free(0, &a);
        else if (teA)
            ag_free(&teA);
        else {
            ag_free(&e->edge);
            ag_free(&e->pcA);
        }
        if (teB)
            ag_free(&teB); /* it took over the 3D curve */
        else
            ag_free(&e->pcB);
        return 0;
    }
    /* The heads are stored only when both records exist, so a failure never leaves an empty ring
       pointing at a freed record. */
    if (!*ringA)
        *ringA = a;
    if (!*ringB)
        *ringB = b;
    return 1;
}

AG_CURVE* ag_xff_crv_piece(AG_CURVE* crv, double a, double b)
{
    /* The error code is dropped; callers judge by the returned curve alone. */
    int err = 0;
    return ag_crv_extract(crv, a, b, &err);
}

/* ---- Segments -------------------------------------------------------------------- */

AG_XFF_SEG* ag_xff_seg_push(AG_SPLINE* bs, AG_SPLINE* pbsA, AG_SPLINE* pbsB, int V_id0, int V_id1, int ff_tan0,
                            int ff_tan1, int lhs, int rhs, int gcon, double e_tol, double pe_tolA, double pe_tolB,
                            AG_XFF_SEG** list)
{
    /* The segment goes in front of the list. On NULL the list is unchanged and the splines are
       still the caller's. */
    AG_XFF_SEG* s = ag_alloc(sizeof *s);
    if (!s)
        return NULL;
    *s = (AG_XFF_SEG){*list, bs, pbsA, pbsB, V_id0, V_id1, ff_tan0, ff_tan1, lhs, rhs, gcon, e_tol, pe_tolA, pe_tolB};
    *list = s;
    return s;
}

static int same_form(const AG_SPLINE* a, const AG_SPLINE* b) { return a->rat == b->rat && a->degree == b->degree; }

/* b's (u, v) spline ends within 1e-10 of where a's starts. */
static int pcurves_join(AG_SPLINE* a, AG_SPLINE* b)
{
    double end[2], start[2];
    if (!same_form(a, b) || ag_bs_end_pt(b, 1, end) != 0 || ag_bs_end_pt(a, 0, start) != 0)
        return 0;
    return ag_v_within(end, start, AG_PARAM_TOL, 2);
}

int ag_xff_seg_follows(const AG_XFF_SEG* a, const AG_XFF_SEG* b)
{
    /* Equal vertex ids are not enough. Where the 3D curve runs on over a seam, the (u, v) curve
       may jump, say from u = 1 to u = 0, and the pieces must stay separate edges. An end flagged
       tangent also stays an edge end. */
    return b->V_id1 == a->V_id0 && same_form(b->bs, a->bs) && b->ff_tan1 == 0 && a->ff_tan0 == 0 &&
           pcurves_join(a->pbsA, b->pbsA) && pcurves_join(a->pbsB, b->pbsB);
}

/* first takes over second's splines and end, second freed: 1; or 0 when
 * a joint's weights cannot be read (heard in the error hook), both
 * segments then as they were. The three factors are read before any join,
 * so the three splines join all or none. */
static int absorb(AG_XFF_SEG* first, AG_XFF_SEG* second)
{
    double f, fA, fB;
    if (ag_bs_join_factor(first->bs, second->bs, &f) < 0 || ag_bs_join_factor(first->pbsA, second->pbsA, &fA) < 0 ||
        ag_bs_join_factor(first->pbsB, second->pbsB, &fB) < 0)
        return 0;
    ag_bs_join_scaled(first->bs, &second->bs, f);
    ag_bs_join_scaled(first->pbsA, &second->pbsA, fA);
    ag_bs_join_scaled(first->pbsB, &second->pbsB, fB);
    /* Only the end moves over; first keeps its own start, sides, gcon and tolerances. */
    first->V_id1 = second->V_id1;
    first->ff_tan1 = second->ff_tan1;
    ag_bs_release(&second->bs);
    ag_bs_release(&second->pbsA);
    ag_bs_release(&second->pbsB);
    ag_dealloc((void**)&second, sizeof *second);
    return 1;
}

/* Puts seg into a list whose members are already merged with each other. A grown segment is taken
   out and offered to the rest, as its new end may meet another. With 1-2 and 3-4 in the list, seg
   2-3 first makes 1-3, then 1-4. */
AG_XFF_SEG* ag_xff_seg_merge(AG_XFF_SEG* seg, AG_XFF_SEG* list)
{
    if (!list) {
        /* The old link of seg may lead to segments already merged or freed, so it is cut here. */
        seg->next = NULL;
        return seg;
    }
    /* Read before absorb, which may free list. */
    AG_XFF_SEG* rest = list->next;
    if (ag_xff_seg_follows(list, seg)) {
        if (absorb(seg, list))
            return ag_xff_seg_merge(seg, rest);
    } else if (ag_xff_seg_follows(seg, list) && absorb(list, seg)) {
        return ag_xff_seg_merge(list, rest);
    }
    /* Reached also when absorb refuses: both segments then stay as separate list members. */
    list->next = ag_xff_seg_merge(seg, rest);
    return list;
}

AG_XFF_SEG* ag_xff_segs_merge_all(AG_XFF_SEG* list)
{
    if (!list)
        return NULL;
    /* Works from the back, so each segment meets a tail that is already merged. The recursion goes
       as deep as the list is long. */
    return ag_xff_seg_merge(list, ag_xff_segs_merge_all(list->next));
}

void ag_xff_segs_to_tedls(AG_XFF_SEG* list, AG_TEDL** ringA, AG_TEDL** ringB)
{
    while (list) {
        AG_XFF_SEG* s = list;
        list = s->next;
        /* The pair takes over the splines, or releases them on failure, so only the segment itself
           is freed below. */
        if (ag_tedl_pair_new(s->bs, s->pbsA, s->pbsB, ringA, ringB) == 0) {
            ag_tedl_pair_set_flags(*ringA, *ringB, s->V_id0, s->V_id1, s->ff_tan0, s->ff_tan1, s->lhs, s->rhs);
            ag_tedl_pair_set_tols(*ringA, *ringB, s->gcon, s->e_tol, s->pe_tolA, s->pe_tolB);
        }
        ag_dealloc((void**)&s, sizeof *s);
    }
}

void ag_xff_segs_free(AG_XFF_SEG** list)
{
    while (list && *list) {
        AG_XFF_SEG* s = *list;
        *list = s->next;
        ag_bs_release(&s->bs);
        ag_bs_release(&s->pbsA);
        ag_bs_release(&s->pbsB);
        ag_dealloc((void**)&s, sizeof *s);
    }
}

/* ---- Joining traced pieces ------------------------------------------------------------ */

/* *P followed by N as one spline in a new curve (N is emptied): 0, or -1
 * when that spline or its curve cannot be had (heard here; *P then holds
 * both as a curve of its own pieces). */
static int join_crv(AG_CURVE** P, AG_CURVE* N)
{
    /* A missing curve on either side leaves *P as it is and counts as success. */
    if (!*P || !N)
        return 0;
    (void)ag_crv_join(*P, N); /* two curves are relinked: no failure */
    AG_SPLINE* bs = ag_crv_to_bs(*P);
    AG_CURVE* joined = bs ? ag_crv_from_bs(bs) : NULL;
    if (!joined) {
        ag_bs_release(&bs);
        ag_call_error_fn(AG_TEDL_JOIN_ERR, 1, 0, 0, NULL);
        return -1;
    }
    /* The old curve goes only after its replacement exists. */
    ag_free(P);
    *P = joined;
    return 0;
}

/* Extends the head pair of the rings by the new pair, whose start must be the head pair's end: 5-6
   and 6-9 give 5-9. The new records are used up in every case, moved into empty rings or freed
   after the join. */
int ag_tedl_pair_join(AG_TEDL** ringA, AG_TEDL** newA, AG_TEDL** ringB, AG_TEDL** newB)
{
    if (!*ringA) {
        *ringA = *newA;
        *ringB = *newB;
        *newA = *newB = NULL;
        return 0;
    }
    AG_TEDL *PA = *ringA, *PB = *ringB, *NA = *newA, *NB = *newB;
    AG_TEDGE *pa = PA->te, *pb = PB->te, *na = NA->te, *nb = NB->te;
    /* The 3D curve is looked for on the A tedges only, so both pairs must carry it there. */
    int r = join_crv((AG_CURVE**)&pa->edge, na->edge);
    if (r == 0)
        r = join_crv(&pa->pedge, na->pedge);
    if (r == 0)
        r = join_crv(&pb->pedge, nb->pedge);
    if (r == 0) {
        /* The joined curve is only as good as its worse part: 1e-6 and 4e-6 give 4e-6. */
        pa->e_tol = fmax(pa->e_tol, na->e_tol);
        pa->pe_tol = fmax(pa->pe_tol, na->pe_tol);
        pb->pe_tol = fmax(pb->pe_tol, nb->pe_tol);
        pa->twin = pb;
        pb->twin = pa;
        PA->V_id1 = PB->V_id1 = NA->V_id1;
        PA->ff_tan1 = PB->ff_tan1 = NA->ff_tan1;
    }
    ag_tedl_free(0, newA);
    ag_tedl_free(0, newB);
    return r;
}

static int finish_crv(double t, AG_CURVE* crv)
{
    /* A missing or empty curve has nothing to finish and counts as done. */
    if (!crv || !crv->bs0)
        return 0;
    if (ag_crv_join_splines(t, crv) == AG_CRV_JOIN_REFUSED)
        return -1;
    AG_SPLINE* bs = crv->bs0;
    /* The splines may have changed in the join, so the forms kept for them and for the curve are
       dropped before the form is worked out again. */
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next)
        ag_bs_form_reset(bs);
    crv->form = -2;
    (void)ag_crv_form(crv); /* called to cache the form afresh */
    return 0;
}

/* Ring B comes first in the argument list, unlike in the other ring functions. The walk stops at
   the first refusal, with earlier pairs already finished. */
int ag_tedl_pairs_finish(AG_TEDL* ringB, AG_TEDL* ringA)
{
    if (!ringA || !ringB)
        return 0;
    AG_TEDL *a = ringA, *b = ringB;
    do {
        AG_CURVE* edge = a->te->edge ? a->te->edge : b->te->edge;
        if (edge && edge->bs0) {
            /* Taken by value before the edge is joined, as the join may alter its nodes. The edge
               and both (u, v) curves get this same t. */
            const double t = *edge->bs0->node0->t;
            if (finish_crv(t, edge) != 0 || finish_crv(t, a->te->pedge) != 0 || finish_crv(t, b->te->pedge) != 0)
                return AG_CRV_JOIN_REFUSED;
        }
        a = a->next;
        b = b->next;
    } while (a != ringA && b != ringB);
    return 0;
}
