/* The two surface/surface headers as kernel classes: the finished result
 * (curves, isolated points, overlap curves, all owned) and the tracer's
 * working header with its three rings. Neither can be streamed. */
#include "geometry/ag_intersect.h"
#include "geometry/ag_intersect_headers.h"
#include "geometry/kernel/ag_internal.h"

/* Supplies the kernel's per-class operations (check, compare, copy, free, print, draw, count and
   so on) for both header types and hands them over as two static class records through the two
   register functions at the ends of the sections. The finished header borrows its two surfaces and
   frees its curve and point lists, which are linear. The working header also borrows its surfaces,
   but its segments and reference points are circular rings walked from a head pointer. Check and
   compare answer numbers that index the message tables, so codes and texts have to change
   together. */
static const char* const check_3d[] = {
    "0: 7 (number of valid AG_XSS_3D_HEADER ag_check() messages)",
    "1: The AG_XSS_3D_HEADER object class record is corrupt.",
    "2: ->srfA is bad",
    "3: ->srfB is bad",
    "4: ->x_crvs is bad",
    "5: ->x_pts is bad",
    "6: ->x_crvs_ov is bad",
    "7: ->ftol < 0.0",
};
/* Entry n is the text for code n answered by xss_3d_compare, and entry 0 carries the number of
   messages. Adding a compared field means a new entry, a new code and a new count. */
static const char* const compare_3d[] = {
    "0: 6 (number of valid AG_XSS_3D_HEADER ag_compare() messages)",
    "1: different ->srfA values",
    "2: different ->srfB values",
    "3: different ->x_crvs values",
    "4: different ->x_xpts values",
    "5: different ->x_crvs_ov values",
    "6: different ->ftol values",
};
/* The order matters: check texts come first and compare texts second, the same in xss_messages. */
static const char* const* const xss_3d_messages[] = {check_3d, compare_3d};

static const char* const check_xss[] = {
    "0: 11 (number of valid AG_XSS_HEADER ag_check() messages)",
    "1: The AG_XSS_HEADER object class record is corrupt.",
    "2: ->srfA is bad",
    "3: ->srfB is bad",
    "4: ->eps < 0.0",
    "5: ->ftol < 0",
    "6: ->cseg0 loop is corrupt",
    "7: cseg loop has a bad 3D curve",
    "8: cseg loop has a bad ->pcrvA",
    "9: cseg loop has a bac ->pcrvB",
    "10: pseg loop is corrupt",
    "11: refpt loop is corrupt",
};
/* Codes 1 to 4 come from xss_compare itself, the rest from the three ring comparisons. Entries 13
   to 18 must stay in the order of the integer arrays in compare_csegs, which computes those codes
   from an index. */
static const char* const compare_xss[] = {
    "0: 25 (number of valid AG_XSS_HEADER ag_compare() messages)",
    "1: different ->srfA",
    "2: different ->srfB",
    "3: different ->eps",
    "4: different ->ftol",
    "5: different number of cseg's",
    "6: different number of pseg's",
    "7: different number of refpts's",
    "8: found csegs with different ->V_id0",
    "9: found csegs with different ->V_id1",
    "10: found csegs with different 3D curves",
    "11: found csegs with different ->pcrvA",
    "12: found csegs with different ->pcrvB",
    "13: found csegs with different ->tan0",
    "14: found csegs with different ->tan1",
    "15: found csegs with different ->lhsA",
    "16: found csegs with different ->rhsA",
    "17: found csegs with different ->lhsB",
    "18: found csegs with different ->rhsB",
    "19: found refpts with different ->V_id",
    "20: found refpts with different ->Va",
    "21: found refpts with different ->Vb",
    "22: found refpts with different ->pVa",
    "23: found refpts with different ->pVb",
    "24: found refpts with different ->dist",
    "25: found refpts with different ->ptype",
};
static const char* const* const xss_messages[] = {check_xss, compare_xss};

/* Visits each member of a ring once, stopping when next leads back to first; a null first gives no
   pass at all. The argument first is evaluated again on every step and p->next is read after the
   body, so the body must neither move the head nor free or unlink p. */
#define EACH(type, p, first) for (type* p = (first); p; p = p->next == (first) ? NULL : p->next)

/* Fills both the read and the write slot of the two classes, which is why the arguments go unused;
   -2 is the answer whatever is passed. */
static int refuse_stream(void* a, void* b)
{
    (void)a;
    (void)b;
    return -2;
}
/* Fills the next, prev and owner slots: neither header is itself a member of a list or has an
   owner to name. */
static void* none(void* ob)
{
    (void)ob;
    return NULL;
}

/* ---- The finished surface/surface result ---------------------------------- */

static int run_check_3d(AG_XSS_3D_HEADER* hdr, int report, int level)
{
    AG_CHECK_RUN run = {hdr, report, level, 0};
    /* Looks at the registered class record and its size, with nothing of hdr passed in. As
       everywhere in this function, a nonzero answer from ag_check_fail ends the check at once,
       while zero lets it go on to the later tests. */
    if (ag_check_class(AG_XSS_3D_HEADER_ID, AG_OB_ID, "AG_XSS_3D_HEADER", sizeof(AG_XSS_3D_HEADER)) &&
        ag_check_fail(&run, 1))
        return ag_check_result(&run);
    void* parts[5] = {hdr->srfA, hdr->srfB, hdr->x_crvs, hdr->x_pts, hdr->x_crvs_ov};
    /* A null part is accepted, since a fresh header has none and a result may lack any kind of
       intersection. The code follows from the place in parts: x_pts at index 3 fails with 5, as in
       check_3d, so the array order is fixed. */
    for (int i = 0; i < 5; ++i)
        if (parts[i] && ag_check(parts[i]) != 0 && ag_check_fail(&run, 2 + i))
            return ag_check_result(&run);
    if (hdr->ftol < 0 && ag_check_fail(&run, 7))
        return ag_check_result(&run);
    return ag_check_result(&run);
}

/* The quiet form and the reporting form share one body, so the two cannot drift apart in what they
   test. */
static int xss_3d_check(void* ob) { return run_check_3d(ob, 0, 0); }
static int xss_3d_check_report(void* ob, int level) { return run_check_3d(ob, 1, level); }

static int xss_3d_compare(void* a, void* b)
{
    AG_XSS_3D_HEADER *x = a, *y = b;
    void* xs[5] = {x->srfA, x->srfB, x->x_crvs, x->x_pts, x->x_crvs_ov};
    void* ys[5] = {y->srfA, y->srfB, y->x_crvs, y->x_pts, y->x_crvs_ov};
    /* The code is the index plus one: x_crvs_ov at index 4 answers 5. The first difference found
       is the one answered, and the later parts are then not compared. */
    for (int i = 0; i < 5; ++i)
        if (xs[i] && ag_compare(xs[i], ys[i]) != 0)
            return 1 + i;
    /* The tolerance is compared exactly, unlike in xss_compare, which goes through ag_v_equal. */
    return x->ftol == y->ftol ? 0 : 6;
}

static void* xss_3d_create(void)
{
    AG_XSS_3D_HEADER* hdr = ag_alloc(sizeof *hdr);
    if (!hdr)
        return NULL;
    hdr->type = AG_XSS_3D_HEADER_ID;
    hdr->srfA = hdr->srfB = NULL;
    hdr->ftol = 0.0;
    hdr->x_crvs = hdr->x_crvs_ov = NULL;
    hdr->x_pts = NULL;
    return hdr;
}

static void* xss_3d_copy(void* ob)
{
    AG_XSS_3D_HEADER *src = ob, *hdr = xss_3d_create();
    if (!hdr)
        return NULL;
    hdr->ftol = src->ftol;
    /* The surfaces are shared with the source, because the header only borrows them; they must
       outlive both headers. */
    hdr->srfA = src->srfA;
    hdr->srfB = src->srfB;
    /* The lists go through ag_copy, not plain assignment: xss_3d_free releases them, so two
       headers holding the same list would release it twice. */
    hdr->x_crvs = ag_copy(src->x_crvs);
    hdr->x_pts = ag_copy(src->x_pts);
    hdr->x_crvs_ov = ag_copy(src->x_crvs_ov);
    return hdr;
}

static int xss_3d_free(void** pob)
{
    AG_XSS_3D_HEADER* hdr = *pob;
    /* Drops the borrowed surfaces without freeing them; they belong to someone else. */
    hdr->srfA = hdr->srfB = NULL;
    int result = 0;
    /* A failure is noted but does not stop the work, so the remaining lists and the header's own
       storage are still released before -1 is answered. */
    if (ag_free(&hdr->x_crvs) != 0)
        result = -1;
    if (ag_free(&hdr->x_pts) != 0)
        result = -1;
    if (ag_free(&hdr->x_crvs_ov) != 0)
        result = -1;
    ag_dealloc(pob, sizeof *hdr);
    return result;
}

static int xss_3d_print(void* ob, int level)
{
    AG_XSS_3D_HEADER* hdr = ob;
    /* Level 0 or below prints nothing, level 1 the summary alone, and anything higher the parts as
       well. */
    if (level <= 0)
        return 0;
    ag_printf("ssx header ponter:  %p\n", ob);
    ag_printf("->ftol              %g\n", hdr->ftol);
    ag_printf("->srfA              %p\n", (void*)hdr->srfA);
    ag_printf("->srfB              %p\n", (void*)hdr->srfB);
    ag_printf("->x_crvs            %p  ( %d curves )\n", (void*)hdr->x_crvs, ag_count(hdr->x_crvs));
    ag_printf("->x_pts             %p  ( %d points )\n", (void*)hdr->x_pts, ag_count(hdr->x_pts));
    ag_printf("->x_crvs_ov         %p  ( %d curves )\n", (void*)hdr->x_crvs_ov, ag_count(hdr->x_crvs_ov));
    if (level == 1)
        return 0;
    /* The parts get the level lowered by two, so level 3 prints them at level 1 and level 2 hands
       them 0. The working header lowers it by one only. */
    ag_print(hdr->srfA, level - 2);
    ag_print(hdr->srfB, level - 2);
    ag_print(hdr->x_crvs, level - 2);
    ag_print(hdr->x_pts, level - 2);
    ag_print(hdr->x_crvs_ov, level - 2);
    return 0;
}

static int xss_3d_draw(void* ob)
{
    AG_XSS_3D_HEADER* hdr = ob;
    int result = 0;
    /* Only the results are drawn, not the surfaces. A part that fails turns the answer to -1 but
       the others are still drawn. */
    void* parts[3] = {hdr->x_crvs, hdr->x_pts, hdr->x_crvs_ov};
    for (int i = 0; i < 3; ++i)
        if (parts[i] && ag_draw(parts[i]) != 0)
            result = -1;
    return result;
}

/* Negative indices walk back from the first curve, which in a linear list
 * leads nowhere. */
static void* xss_3d_child(void* ob, int i)
{
    AG_XSS_3D_HEADER* hdr = ob;
    AG_CRVS* q = hdr->x_crvs ? hdr->x_crvs->crvs0 : NULL;
    /* Counts from zero along a list that ends in null: with 3 curves, 2 gives the last one and 3
       gives null. An empty result gives null for every index. */
    for (; q && i > 0; --i)
        q = q->next;
    for (; q && i < 0; ++i)
        q = q->prev;
    return q ? q->crv : NULL;
}

static int xss_3d_count(void* ob)
{
    AG_XSS_3D_HEADER* hdr = ob;
    return hdr->x_crvs ? hdr->x_crvs->n : 0;
}

static int curves_mem_size(AG_CRVS_LIST* list)
{
    if (!list)
        return 0;
    int size = (int)sizeof(AG_CRVS_LIST);
    /* Follows next to null, not back to the head, so this walk suits the linear curve list but
       would never end on one of the tracer's rings. */
    for (AG_CRVS* q = list->crvs0; q; q = q->next)
        size += ag_mem_size(q->crv) + (int)sizeof(AG_CRVS);
    return size;
}

static int xss_3d_mem_size(void* ob)
{
    AG_XSS_3D_HEADER* hdr = ob;
    /* Counts what the header owns: itself, both curve lists with their nodes and curves, and the
       points. The borrowed surfaces are left out. */
    return (int)sizeof(AG_XSS_3D_HEADER) + curves_mem_size(hdr->x_crvs) + curves_mem_size(hdr->x_crvs_ov) +
           ag_mem_size(hdr->x_pts);
}

static AG_CLASS xss_3d_header_class = {0,
                                       "AG_XSS_3D_HEADER",
                                       0,
                                       sizeof(AG_XSS_3D_HEADER),
                                       xss_3d_messages,
                                       {.check = xss_3d_check,
                                        .check_report = xss_3d_check_report,
                                        .compare = xss_3d_compare,
                                        .copy = xss_3d_copy,
                                        .create = xss_3d_create,
                                        .free = xss_3d_free,
                                        .print = xss_3d_print,
                                        .read = refuse_stream,
                                        .write = refuse_stream,
                                        .next = none,
                                        .prev = none,
                                        .owner = none,
                                        .child = xss_3d_child,
                                        .count = xss_3d_count,
                                        .mem_size = xss_3d_mem_size,
                                        .draw = xss_3d_draw,
                                        .n_params = 0}};

/* The table receives the address of the static record, which stays valid for the whole run of the
   program. */
AG_CLASS** ag_register_xss_3d_header(AG_CLASS** table)
{
    return ag_class_register(table, &xss_3d_header_class, AG_XSS_3D_HEADER_ID, 1);
}

/* ---- The tracer's working header ----------------------------------------- */

/* Whether a record's links are answered by its neighbours. */
static int links_broken(void* rec)
{
    /* Reads any ring record as an array of pointers, so next and prev must stay the first two
       members, in that order, of every type passed here. */
    void** links = rec;
    void** next = links[0];
    void** prev = links[1];
    /* The null tests come first because the other two follow the links. A ring of one, whose links
       both point to itself, passes. */
    return !next || !prev || prev[0] != rec || next[1] != rec;
}

static int run_check_xss(AG_XSS_HEADER* hdr, int report, int level)
{
    AG_CHECK_RUN run = {hdr, report, level, 0};
/* Returns from the enclosing function when ag_check_fail says to stop, and otherwise falls through
   to the next statement. That is why the ring loops below still need their own break after it. */
#define FAIL(n)                           \
    do {                                  \
        if (ag_check_fail(&run, (n)))     \
            return ag_check_result(&run); \
    } while (0)
    if (ag_check_class(AG_XSS_HEADER_ID, AG_OB_ID, "AG_XSS_HEADER", sizeof(AG_XSS_HEADER)))
        FAIL(1);
    /* Unlike the finished header, the working header must have both surfaces: a null one is a
       failure here. */
    if (!hdr->srfA || ag_check(hdr->srfA) != 0)
        FAIL(2);
    if (!hdr->srfB || ag_check(hdr->srfB) != 0)
        FAIL(3);
    if (hdr->eps < 0)
        FAIL(4);
    if (hdr->ftol < 0)
        FAIL(5);
    /* A broken link ends the walk of its ring: its successor may be gone. */
    for (AG_XSS_CSEG* s = hdr->cseg0; s; s = s->next == hdr->cseg0 ? NULL : s->next) {
        /* This test also makes the walk end. If the links ran into a loop that misses the head,
           the record where the loop is entered would have two predecessors but only one prev, so
           one of them would be found broken here. */
        if (links_broken(s)) {
            FAIL(6);
            break;
        }
        if (ag_check(s->crv) != 0)
            FAIL(7);
        if (ag_check(s->pcrvA) != 0)
            FAIL(8);
        if (ag_check(s->pcrvB) != 0)
            FAIL(9);
    }
    /* Only the links of the psegs are tested; their items are not visited. */
    for (AG_XSS_PSEG* s = hdr->pseg0; s; s = s->next == hdr->pseg0 ? NULL : s->next)
        if (links_broken(s)) {
            FAIL(10);
            break;
        }
    for (AG_XSS_REFPT* r = hdr->refpt0; r; r = r->next == hdr->refpt0 ? NULL : r->next)
        if (links_broken(r)) {
            FAIL(11);
            break;
        }
#undef FAIL
    return ag_check_result(&run);
}

static int xss_check(void* ob) { return run_check_xss(ob, 0, 0); }
static int xss_check_report(void* ob, int level) { return run_check_xss(ob, 1, level); }

/* Walks both rings in step from their heads, so the same segments starting at a different head
   count as different. Two empty rings are equal, and one empty ring against a filled one answers
   5. */
static int compare_csegs(AG_XSS_CSEG* a0, AG_XSS_CSEG* b0)
{
    if (!a0 != !b0)
        return 5;
    AG_XSS_CSEG *a = a0, *b = b0;
    while (a && b) {
        if (a->V_id0 != b->V_id0)
            return 8;
        if (a->V_id1 != b->V_id1)
            return 9;
        if (ag_compare(a->crv, b->crv) != 0)
            return 10;
        if (ag_compare(a->pcrvA, b->pcrvA) != 0)
            return 11;
        if (ag_compare(a->pcrvB, b->pcrvB) != 0)
            return 12;
        const int ai[6] = {a->tan0, a->tan1, a->lhsA, a->rhsA, a->lhsB, a->rhsB};
        const int bi[6] = {b->tan0, b->tan1, b->lhsA, b->rhsA, b->lhsB, b->rhsB};
        /* k picks the message: a difference in rhsA, at index 3, answers 16. Both arrays must list
           the fields in the order of the texts in compare_xss. */
        for (int k = 0; k < 6; ++k)
            if (ai[k] != bi[k])
                return 13 + k;
        a = a->next;
        b = b->next;
        /* The rings have equal length only if both are back at their heads on the same step. With
           2 and 3 members, a is back after the second step while b is not, which gives 5, unless
           an earlier pair already differed and answered its own code. */
        if (a == a0 || b == b0)
            return (a == a0) == (b == b0) ? 0 : 5;
    }
    return 0;
}

/* Compares the number of psegs and nothing of their content; a mismatch answers 6. */
static int compare_psegs(AG_XSS_PSEG* a0, AG_XSS_PSEG* b0)
{
    if (!a0 != !b0)
        return 6;
    AG_XSS_PSEG *a = a0, *b = b0;
    while (a && b) {
        a = a->next;
        b = b->next;
        if (a == a0 || b == b0)
            return (a == a0) == (b == b0) ? 0 : 6;
    }
    return 0;
}

static int compare_refpts(AG_XSS_REFPT* a0, AG_XSS_REFPT* b0)
{
    if (!a0 != !b0)
        return 7;
    AG_XSS_REFPT *a = a0, *b = b0;
    while (a && b) {
        if (a->V_id != b->V_id)
            return 19;
        /* The last argument is the number of coordinates: 3 for the space points, 2 for the
           parameter points, and 1 for dist, passed by address as a vector of one. */
        if (!ag_v_equal(a->Va, b->Va, 3))
            return 20;
        if (!ag_v_equal(a->Vb, b->Vb, 3))
            return 21;
        if (!ag_v_equal(a->pVa, b->pVa, 2))
            return 22;
        if (!ag_v_equal(a->pVb, b->pVb, 2))
            return 23;
        if (!ag_v_equal(&a->dist, &b->dist, 1))
            return 24;
        if (a->ptype != b->ptype)
            return 25;
        a = a->next;
        b = b->next;
        if (a == a0 || b == b0)
            return (a == a0) == (b == b0) ? 0 : 7;
    }
    return 0;
}

static int xss_compare(void* a, void* b)
{
    AG_XSS_HEADER *x = a, *y = b;
    if (ag_compare(x->srfA, y->srfA) != 0)
        return 1;
    if (ag_compare(x->srfB, y->srfB) != 0)
        return 2;
    if (!ag_v_equal(&x->eps, &y->eps, 1))
        return 3;
    if (!ag_v_equal(&x->ftol, &y->ftol, 1))
        return 4;
    /* Each ring comparison answers a code ready for compare_xss, so the first nonzero one is
       passed on unchanged and the later rings are skipped. */
    int r = compare_csegs(x->cseg0, y->cseg0);
    if (!r)
        r = compare_psegs(x->pseg0, y->pseg0);
    if (!r)
        r = compare_refpts(x->refpt0, y->refpt0);
    return r;
}

static void* xss_create(void)
{
    AG_XSS_HEADER* hdr = ag_alloc(sizeof *hdr);
    if (!hdr)
        return NULL;
    hdr->type = AG_XSS_HEADER_ID;
    hdr->srfA = hdr->srfB = NULL;
    hdr->eps = hdr->ftol = 0.0;
    hdr->pseg0 = NULL;
    hdr->cseg0 = NULL;
    hdr->refpt0 = NULL;
    return hdr;
}

/* A working header has no copy: the answer is null for every input, so a caller cannot take null
   here as a sign of failed allocation. */
static void* xss_copy(void* ob)
{
    (void)ob;
    return NULL;
}

static int xss_free(void** pob)
{
    AG_XSS_HEADER* hdr = *pob;
    hdr->srfA = hdr->srfB = NULL;
    /* The rings are reached only through hdr, so they have to go before its storage does. The
       surfaces, cleared above, are borrowed and stay alive. */
    ag_xss_rings_free(hdr);
    ag_dealloc(pob, sizeof *hdr);
    return 0;
}

static int count_csegs(AG_XSS_HEADER* hdr)
{
    int n = 0;
    EACH(AG_XSS_CSEG, s, hdr->cseg0)
    ++n;
    return n;
}

static int xss_print(void* ob, int level)
{
    AG_XSS_HEADER* hdr = ob;
    if (level <= 0)
        return 0;
    int npseg = 0, nref = 0;
    EACH(AG_XSS_PSEG, s, hdr->pseg0)
    ++npseg;
    EACH(AG_XSS_REFPT, r, hdr->refpt0)
    ++nref;
    ag_printf("AG_XSS_SEGSHP:    %p\n", ob);
    ag_printf("->srfA            %p\n", (void*)hdr->srfA);
    ag_printf("->srfB            %p\n", (void*)hdr->srfB);
    ag_printf("->eps             %g\n", hdr->eps);
    ag_printf("->ftol            %g\n", hdr->ftol);
    ag_printf("->pseg0           %p\n", (void*)hdr->pseg0);
    ag_printf("->cseg0           %p\n", (void*)hdr->cseg0);
    ag_printf("->refpt0          %p\n", (void*)hdr->refpt0);
    ag_printf("Number of psegs:  %d\n", npseg);
    ag_printf("Number of csegs:  %d\n", count_csegs(hdr));
    ag_printf("Number of refpts: %d\n", nref);
    if (level == 1)
        return 0;
    int result = ag_print(hdr->srfA, level - 1) != 0 ? -1 : 0;
    ag_call_print_fn("\nSurface B\n");
    ag_print(hdr->srfB, level - 1);
    int i = 0;
    /* The 3D curves are listed alone first, then once more together with their parameter curves.
       The counter restarts at 0, so a segment has the same number in both passes. */
    EACH(AG_XSS_CSEG, s, hdr->cseg0)
    {
        ag_printf("\nCurve segment %d:\n", i++);
        ag_print(s->crv, level - 1);
    }
    i = 0;
    EACH(AG_XSS_CSEG, s, hdr->cseg0)
    {
        ag_printf("\nCurve segment %d:\n", i++);
        ag_call_print_fn("3D curve:\n");
        ag_print(s->crv, level - 1);
        ag_call_print_fn("srfA parameter space curve:\n");
        ag_print(s->pcrvA, level - 1);
        ag_call_print_fn("srfB parameter space curve:\n");
        ag_print(s->pcrvB, level - 1);
    }
    i = 0;
    EACH(AG_XSS_REFPT, r, hdr->refpt0)
    {
        ag_printf("\nReferenct Point %d:\n", i++);
        ag_printf("  Va = ( %g  %g  %g )\n", r->Va[0], r->Va[1], r->Va[2]);
        ag_printf("  Vb = ( %g  %g  %g )\n", r->Vb[0], r->Vb[1], r->Vb[2]);
        ag_printf("  |Va - Vb| = %g   ptype = %d\n", r->dist, r->ptype);
    }
    return result;
}

static int xss_draw(void* ob)
{
    AG_XSS_HEADER* hdr = ob;
    int result = 0;
    EACH(AG_XSS_REFPT, r, hdr->refpt0)
    {
        double mid[3];
        /* A reference point holds a position on each surface, and what is drawn is the middle of
           the two: Va = (0, 0, 0) and Vb = (0, 0, 2) draw (0, 0, 1). */
        for (int k = 0; k < 3; ++k)
            mid[k] = 0.5 * (r->Va[k] + r->Vb[k]);
        AG_POINT* pt = ag_point_from_coords(3, mid);
        if (!pt || ag_draw(pt) != 0)
            result = -1;
        /* Kept apart from the test above so that a point that was made but failed to draw is still
           released. */
        if (pt) {
            /* Detaches the coordinates so that ag_free finds no array to release; mid is a local
               array, not allocated storage. */
            pt->array = NULL;
            pt->dim = 0;
            ag_free(&pt);
        }
    }
    EACH(AG_XSS_CSEG, s, hdr->cseg0)
    if (ag_draw(s->crv) != 0)
        result = -1;
    return result;
}

static void* xss_child(void* ob, int i)
{
    AG_XSS_HEADER* hdr = ob;
    AG_XSS_CSEG* s = hdr->cseg0;
    /* The segments form a ring, so an index wraps where xss_3d_child would give null: with 3
       segments, 3 gives the first again and -1 the last. A caller must bound its loop with
       xss_count, as running past the end does not show. */
    for (; s && i > 0; --i)
        s = s->next;
    for (; s && i < 0; ++i)
        s = s->prev;
    return s ? s->crv : NULL;
}

static int xss_count(void* ob) { return count_csegs(ob); }

static int xss_mem_size(void* ob)
{
    AG_XSS_HEADER* hdr = ob;
    int size = (int)sizeof(AG_XSS_HEADER);
    /* Each segment counts with its space curve and both parameter curves, and each pseg below with
       its ring of items. The surfaces are left out, being borrowed. */
    EACH(AG_XSS_CSEG, s, hdr->cseg0)
    size += (int)sizeof(AG_XSS_CSEG) + ag_mem_size(s->crv) + ag_mem_size(s->pcrvA) + ag_mem_size(s->pcrvB);
    EACH(AG_XSS_PSEG, s, hdr->pseg0)
    {
        size += (int)sizeof(AG_XSS_PSEG);
        EACH(AG_SSX_ITEM, it, s->items)
        size += (int)sizeof(AG_SSX_ITEM);
    }
    EACH(AG_XSS_REFPT, r, hdr->refpt0)
    size += (int)sizeof(AG_XSS_REFPT);
    return size;
}

/* Has the same slots as the finished header's record, but its copy slot answers null, so code
   working through the class table can create, check and free this type but not duplicate it. */
static AG_CLASS xss_header_class = {0,
                                    "AG_XSS_HEADER",
                                    0,
                                    sizeof(AG_XSS_HEADER),
                                    xss_messages,
                                    {.check = xss_check,
                                     .check_report = xss_check_report,
                                     .compare = xss_compare,
                                     .copy = xss_copy,
                                     .create = xss_create,
                                     .free = xss_free,
                                     .print = xss_print,
                                     .read = refuse_stream,
                                     .write = refuse_stream,
                                     .next = none,
                                     .prev = none,
                                     .owner = none,
                                     .child = xss_child,
                                     .count = xss_count,
                                     .mem_size = xss_mem_size,
                                     .draw = xss_draw,
                                     .n_params = 0}};

AG_CLASS** ag_register_xss_header(AG_CLASS** table)
{
    return ag_class_register(table, &xss_header_class, AG_XSS_HEADER_ID, 1);
}
