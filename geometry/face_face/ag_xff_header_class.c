/* The face/face intersection header as a kernel class: it refers to its two
 * faces and owns a ring of new trimming edges for each. It cannot be
 * streamed, copied or compared. */
#include "geometry/ag_intersect.h"
#include "geometry/ag_intersect_headers.h"
#include "geometry/kernel/ag_internal.h"

#include <string.h>

/* The number given to ag_check_fail in run_check is the index of its text here, and text 0 states
   how many follow. A new check therefore needs its text at the matching place and a higher count
   in text 0. */
static const char* const check_texts[] = {
    "0: 4 (number of valid AG_XFF_HEADER ag_check() messages)",
    "1: The AG_XFF_HEADER object class record is corrupt.",
    "2: ->fA is bad",
    "3: ->fB is bad",
    "4: ->ftol < 0.0",
};
static const char* const compare_texts[] = {
    "0: 0 (number of valid AG_XFF_HEADER ag_compare() messages)",
};
static const char* const* const xff_messages[] = {check_texts, compare_texts};

/* Walks a closed ring once, starting at first, and runs no turn at all when first is null. The
   step reads p->next after the body, so the body must neither free p nor relink it. */
#define EACH(p, first) for (AG_TEDL* p = (first); p; p = p->next == (first) ? NULL : p->next)

AG_TEDL* ag_tedl_new(AG_TEDL* next, AG_TEDGE* te)
{
    AG_TEDL* e = ag_ring_insert_new(next, NULL, sizeof *e);
    if (!e)
        return NULL;
    /* The insertion has already linked the record into the ring, and clearing the whole record
       would wipe those links, so they are saved here and put back after the memset. */
    AG_TEDL* n = e->next;
    AG_TEDL* p = e->prev;
    memset(e, 0, sizeof *e);
    e->next = n;
    e->prev = p;
    e->te = te;
    return e;
}

/* Frees each record with its te and leaves the caller's pointer null, so a second call does
   nothing. The ote0 and ote1 edges are not freed, as a record only refers to them. */
void ag_tedl_ring_free(AG_TEDL** pring)
{
    if (!pring || !*pring)
        return;
    AG_TEDL* e = *pring;
    /* Cutting the ring behind its first record turns it into a list ending in null. In a ring of
       one, prev is the record itself, so the loop runs once. */
    e->prev->next = NULL;
    while (e) {
        AG_TEDL* next = e->next;
        ag_free(&e->te);
        ag_dealloc((void**)&e, sizeof *e);
        e = next;
    }
    *pring = NULL;
}

/* Each test that fails is passed to ag_check_fail, whose non-zero answer ends the run at once; on
   zero the later tests still run. A header fresh from xff_create fails tests 2 and 3, since both
   faces are null, but passes 4, since a tolerance of 0 is allowed. */
static int run_check(AG_XFF_HEADER* hdr, int report, int level)
{
    AG_CHECK_RUN run = {hdr, report, level, 0};
    if (ag_check_class(AG_XFF_HEADER_ID, AG_OB_ID, "AG_XFF_HEADER", sizeof(AG_XFF_HEADER)) && ag_check_fail(&run, 1))
        return ag_check_result(&run);
    if ((!hdr->fA || ag_check(hdr->fA) != 0) && ag_check_fail(&run, 2))
        return ag_check_result(&run);
    if ((!hdr->fB || ag_check(hdr->fB) != 0) && ag_check_fail(&run, 3))
        return ag_check_result(&run);
    if (hdr->ftol < 0 && ag_check_fail(&run, 4))
        return ag_check_result(&run);
    return ag_check_result(&run);
}

static int xff_check(void* ob) { return run_check(ob, 0, 0); }
static int xff_check_report(void* ob, int level) { return run_check(ob, 1, level); }

static int xff_compare(void* a, void* b)
{
    (void)a;
    (void)b;
    return -2;
}

static void* xff_copy(void* ob)
{
    (void)ob;
    return NULL;
}

static void* xff_create(void)
{
    AG_XFF_HEADER* hdr = ag_alloc(sizeof *hdr);
    if (!hdr)
        return NULL;
    hdr->type = AG_XFF_HEADER_ID;
    hdr->fA = hdr->fB = NULL;
    hdr->ftol = 0.0;
    hdr->nteAdp = hdr->nteBdp = NULL;
    return hdr;
}

static int xff_free(void** pob)
{
    /* The faces are only let go, not freed, while both rings go with their edges. The header
       itself must go last, because the rings are reached through it. */
    AG_XFF_HEADER* hdr = *pob;
    hdr->fA = hdr->fB = NULL;
    ag_tedl_ring_free(&hdr->nteAdp);
    ag_tedl_ring_free(&hdr->nteBdp);
    ag_dealloc(pob, sizeof *hdr);
    return 0;
}

static int ring_count(AG_TEDL* first)
{
    int n = 0;
    EACH(e, first)
    ++n;
    return n;
}

static void print_ring(AG_TEDL* first, const char* title, int level)
{
    ag_call_print_fn(title);
    int j = 0;
    EACH(e, first)
    {
        ag_printf("->nteAdp %3d:     V_id0 = %4d     V_id1 = %4d\n", j++, e->V_id0, e->V_id1);
        ag_printf("                  eonf0 = %4d     eonf1 = %4d\n", e->eonf0, e->eonf1);
        ag_printf("                ff_tan0 = %4d   ff_tan1 = %4d\n", e->ff_tan0, e->ff_tan1);
        ag_printf("                    lhs = %4d       rhs = %4d\n", e->lhs, e->rhs);
        /* Level 2 shows the edge as a bare address. Deeper levels print it in full with two levels
           used up, so level 4 prints te at level 2 and, further down, the ote edges at level 1. */
        if (level == 2)
            ag_printf("                ->te = %p\n", (void*)e->te);
        else
            ag_print(e->te, level - 2);
        /* These strings are used as print formats: each label must take exactly one pointer and
           each param exactly one double. */
        const struct {
            const char* label;
            const char* param;
            AG_TEDGE* ote;
            double t;
        } ends[2] = {{"ote0: %p\n", "  (t0 = %g)\n", e->ote0, e->t0}, {"ote1: %p\n", "  (t1 = %g)\n", e->ote1, e->t1}};
        for (int k = 0; k < 2; ++k) {
            ag_printf(ends[k].label, (void*)ends[k].ote);
            if (ends[k].ote) {
                ag_printf(ends[k].param, ends[k].t);
                if (level > 3)
                    ag_print(ends[k].ote, level - 3);
            } else {
                ag_call_print_fn("\n");
            }
        }
    }
}

static int xff_print(void* ob, int level)
{
    AG_XFF_HEADER* hdr = ob;
    if (level <= 0)
        return 0;
    ag_printf("AG_FFXHP:  %p\n", ob);
    ag_printf("->fA       %p\n", (void*)hdr->fA);
    ag_printf("->fB       %p\n", (void*)hdr->fB);
    ag_printf("->ftol     %g\n", hdr->ftol);
    ag_printf("->nteAdp   %p\n", (void*)hdr->nteAdp);
    ag_printf("->nteBdp   %p\n", (void*)hdr->nteBdp);
    ag_printf("Number new face A tedges:  %d\n", ring_count(hdr->nteAdp));
    ag_printf("Number new face B tedges:  %d\n", ring_count(hdr->nteBdp));
    /* Level 1 stops after the summary, so print_ring is only entered with a level of 2 or more. */
    if (level == 1)
        return 0;
    print_ring(hdr->nteAdp, "\nList of AG_TEDLs in ->nteAdp\n", level);
    print_ring(hdr->nteBdp, "\nList of AG_TEDLs in ->nteBdp\n", level);
    return 0;
}

static int refuse_stream(void* a, void* b)
{
    (void)a;
    (void)b;
    return -2;
}

/* A failed edge does not stop the drawing: the remaining edges of both rings are still tried, and
   the answer is -1 if at least one failed. */
static int xff_draw(void* ob)
{
    AG_XFF_HEADER* hdr = ob;
    int result = 0;
    AG_TEDL* rings[2] = {hdr->nteAdp, hdr->nteBdp};
    for (int i = 0; i < 2; ++i)
        EACH(e, rings[i])
    if (ag_draw(e->te) != 0)
        result = -1;
    return result;
}

/* Counts what xff_free would release: the header, the ring records and their te edges. With two
   records on one ring and one on the other, that is the header plus three records and three edges.
   The faces and ote edges are left out. */
static int xff_mem_size(void* ob)
{
    AG_XFF_HEADER* hdr = ob;
    int size = (int)sizeof(AG_XFF_HEADER);
    AG_TEDL* rings[2] = {hdr->nteAdp, hdr->nteBdp};
    for (int i = 0; i < 2; ++i)
        EACH(e, rings[i])
    size += (int)sizeof(AG_TEDL) + ag_mem_size(e->te);
    return size;
}

/* The header reports no neighbours, owner or children, so a generic walk does not reach its faces
   or rings; the null child and the zero count have to agree. */
static void* none(void* ob)
{
    (void)ob;
    return NULL;
}
static void* no_child(void* ob, int i)
{
    (void)ob;
    (void)i;
    return NULL;
}
static int zero(void* ob)
{
    (void)ob;
    return 0;
}

/* The stream entries and compare answer -2 and copy answers null, so callers must be ready for a
   refusal from these four. */
static AG_CLASS xff_header_class = {0,
                                    "AG_XFF_HEADER",
                                    0,
                                    sizeof(AG_XFF_HEADER),
                                    xff_messages,
                                    {.check = xff_check,
                                     .check_report = xff_check_report,
                                     .compare = xff_compare,
                                     .copy = xff_copy,
                                     .create = xff_create,
                                     .free = xff_free,
                                     .print = xff_print,
                                     .read = refuse_stream,
                                     .write = refuse_stream,
                                     .next = none,
                                     .prev = none,
                                     .owner = none,
                                     .child = no_child,
                                     .count = zero,
                                     .mem_size = xff_mem_size,
                                     .draw = xff_draw,
                                     .n_params = 0}};

AG_CLASS** ag_register_xff_header(AG_CLASS** table)
{
    return ag_class_register(table, &xff_header_class, AG_XFF_HEADER_ID, 1);
}
