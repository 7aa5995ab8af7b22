/* The curve/surface intersection header as a kernel class: it refers to
 * its curve and surface, owns its ring of data points and cannot be
 * streamed. */
#include "geometry/ag_intersect.h"
#include "geometry/ag_intersect_headers.h"
#include "geometry/kernel/ag_internal.h"

#include <math.h>
#include <string.h>

/* Supplies the operations of the AG_XCS_HEADER record and gathers them in one class table, which
   ag_register_xcs_header enters under the type id. Check and compare answer with message numbers
   whose texts stand in the two arrays. The data points form a closed ring headed by csxd0, null
   when there are none; counting, comparing, copying, printing and drawing walk it from that head.
   ag_csxd_new makes a point inside a ring and ag_csxd_ring_free takes a whole ring apart, and copy
   and free are built on these two. */
static const char* const check_texts[] = {
    "0: 5 (number of valid AG_XCS_HEADER ag_check() messages)",
    "1: The AG_XCS_HEADER object class record is corrupt.",
    "2: ->crv is bad",
    "3: ->srf is bad",
    "4: ->eps < 0.0",
    "5: |->C - ->S| != ->dist",
};
/* Entry n is the text for the return value n of xcs_compare, so the order here and the order of
   the tests there must stay in step. */
static const char* const compare_texts[] = {
    "0: 18 (number of valid AG_XCS_HEADER ag_compare() messages)",
    "1: different ->crv values",
    "2: different ->srf values",
    "3: different numbers of data points",
    "4: data points have different ->t values",
    "5: data points have different ->uv[0] values",
    "6: data points have different ->uv[1] values",
    "7: data points have different ->C values",
    "8: data points have different ->S values",
    "9: data points have different ->at_t_knot values",
    "10: data points have different ->at_u_knot values",
    "11: data points have different ->at_v_knot values",
    "12: data points have different ->md_C_to_su values",
    "13: data points have different ->md_C_to_su values",
    "14: data points have different ->md_S_to_C values",
    "15: data points have different ->parallel values",
    "16: data points have different ->from values",
    "17: data points have different ->to values",
    "18: different ->eps values",
};
static const char* const* const xcs_messages[] = {check_texts, compare_texts};

/* Rounding allowed between a stored distance and the one recomputed. */
#define DIST_EPS 2.220446049250313e-16
#define POINT_TOL2 1e-12

/* A null first gives no pass. The step reads p->next after the body has run, so the body must not
   free or unlink p. */
#define EACH_PT(p, first) for (AG_CSXD* p = (first); p; p = p->next == (first) ? NULL : p->next)

/* uv, C and S may each be null and then stay zero. With only one of C and S given, the distance is
   measured to the origin: C = (3, 4, 0) alone gives 5. */
AG_CSXD* ag_csxd_new(AG_CSXD* next, double t, const double uv[2], const double C[3], const double S[3])
{
    AG_CSXD* p = ag_ring_insert_new(next, NULL, sizeof *p);
    if (!p)
        return NULL;
    /* The new record already hangs in its ring and the memset would wipe its links, so they are
       saved and put back. */
    AG_CSXD* n = p->next;
    AG_CSXD* v = p->prev;
    memset(p, 0, sizeof *p);
    p->next = n;
    p->prev = v;
    p->t = t;
    if (uv)
        ag_v_copy(uv, p->uv, 2);
    if (C)
        ag_v_copy(C, p->C, 3);
    if (S)
        ag_v_copy(S, p->S, 3);
    /* Both points zero: their distance is the zero memset left. */
    if (C || S)
        p->dist = ag_v_dist(p->C, p->S, 3);
    return p;
}

void ag_csxd_ring_free(AG_CSXD** pring)
{
    if (!pring || !*pring)
        return;
    AG_CSXD* p = *pring;
    /* Cutting the link back to the start turns the ring into a plain list, so the walk ends at
       null; the ring may be entered at any of its points. */
    p->prev->next = NULL;
    while (p) {
        AG_CSXD* next = p->next;
        ag_dealloc((void**)&p, sizeof *p);
        p = next;
    }
    *pring = NULL;
}

static int ring_count(AG_CSXD* first)
{
    int n = 0;
    EACH_PT(p, first)
    ++n;
    return n;
}

static int run_check(AG_XCS_HEADER* hdr, int report, int level)
{
    AG_CHECK_RUN run = {hdr, report, level, 0};
#define FAIL(n)                           \
    do {                                  \
        if (ag_check_fail(&run, (n)))     \
            return ag_check_result(&run); \
    } while (0)
    if (ag_check_class(AG_XCS_HEADER_ID, AG_OB_ID, "AG_XCS_HEADER", sizeof(AG_XCS_HEADER)))
        FAIL(1);
    if (hdr->crv && ag_check(hdr->crv) != 0)
        FAIL(2);
    if (hdr->srf && ag_check(hdr->srf) != 0)
        FAIL(3);
    if (hdr->eps < 0)
        FAIL(4);
    EACH_PT(p, hdr->csxd0)
    {
        /* Squares are compared, so the slack on the distance itself depends on its size: where C
           and S coincide, a stored distance up to about 1.5e-8 passes. */
        if (fabs(p->dist * p->dist - ag_v_dist2(p->C, p->S, 3)) > DIST_EPS) {
            FAIL(5);
            break;
        }
    }
#undef FAIL
    return ag_check_result(&run);
}

static int xcs_check(void* ob) { return run_check(ob, 0, 0); }
static int xcs_check_report(void* ob, int level) { return run_check(ob, 1, level); }

static int xcs_compare(void* a, void* b)
{
    AG_XCS_HEADER *x = a, *y = b;
    if (ag_compare(x->crv, y->crv) != 0)
        return 1;
    if (ag_compare(x->srf, y->srf) != 0)
        return 2;
    /* Equal counts let the loop below step both rings together without q wrapping round. Points
       are paired from the two heads, so the same ring headed at another point can compare as
       different. */
    if (ring_count(x->csxd0) != ring_count(y->csxd0))
        return 3;
    AG_CSXD* q = y->csxd0;
    EACH_PT(p, x->csxd0)
    {
        if (fabs(p->t - q->t) > AG_PARAM_TOL)
            return 4;
        if (fabs(p->uv[0] - q->uv[0]) > AG_PARAM_TOL)
            return 5;
        if (fabs(p->uv[1] - q->uv[1]) > AG_PARAM_TOL)
            return 6;
        if (!ag_v_within2(p->C, q->C, POINT_TOL2, 3))
            return 7;
        if (!ag_v_within2(p->S, q->S, POINT_TOL2, 3))
            return 8;
        /* Both arrays list the flags in the order of messages 9 to 17: a difference at k = 6
           returns 15, the one for parallel. */
        const int pi[9] = {p->at_t_knot, p->at_u_knot, p->at_v_knot, p->md_C_to_su, p->md_C_to_sv,
                           p->md_S_to_C, p->parallel,  p->from,      p->to};
        const int qi[9] = {q->at_t_knot, q->at_u_knot, q->at_v_knot, q->md_C_to_su, q->md_C_to_sv,
                           q->md_S_to_C, q->parallel,  q->from,      q->to};
        for (int k = 0; k < 9; ++k)
            if (pi[k] != qi[k])
                return 9 + k;
        q = q->next;
    }
    return x->eps == y->eps ? 0 : 18;
}

static void* xcs_create(void)
{
    AG_XCS_HEADER* hdr = ag_alloc(sizeof *hdr);
    if (!hdr)
        return NULL;
    hdr->type = AG_XCS_HEADER_ID;
    hdr->eps = 0.0;
    hdr->crv = NULL;
    hdr->srf = NULL;
    hdr->csxd0 = NULL;
    return hdr;
}

static int xcs_free(void** pob)
{
    AG_XCS_HEADER* hdr = *pob;
    hdr->crv = NULL;
    hdr->srf = NULL;
    ag_csxd_ring_free(&hdr->csxd0);
    ag_dealloc(pob, sizeof *hdr);
    return 0;
}

static void* xcs_copy(void* ob)
{
    AG_XCS_HEADER *src = ob, *hdr = xcs_create();
    if (!hdr)
        return NULL;
    hdr->eps = src->eps;
    hdr->crv = src->crv;
    hdr->srf = src->srf;
    EACH_PT(p, src->csxd0)
    {
        AG_CSXD* c = ag_csxd_new(hdr->csxd0, 0, NULL, NULL, NULL);
        if (!c) {
            void* whole = hdr;
            /* The points copied so far already hang on hdr, so freeing it releases them too. */
            xcs_free(&whole);
            return NULL;
        }
        /* Assigning the whole record also overwrites the links with the source's, so the copy's
           own are kept aside and restored. */
        AG_CSXD* next = c->next;
        AG_CSXD* prev = c->prev;
        *c = *p;
        c->next = next;
        c->prev = prev;
        if (!hdr->csxd0)
            hdr->csxd0 = c;
    }
    return hdr;
}

static const char* knot_mark(int on) { return on ? "(knot)" : ""; }

/* Level 1 prints the summary, 2 adds the points, and 3 or more also prints the curve and surface
   at level - 2, so 4 shows them at 2. */
static int xcs_print(void* ob, int level)
{
    AG_XCS_HEADER* hdr = ob;
    if (level <= 0)
        return 0;
    ag_printf("eps = %g  crv = %p  srf = %p  %d intersection points.\n", hdr->eps, (void*)hdr->crv, (void*)hdr->srf,
              ring_count(hdr->csxd0));
    if (level == 1)
        return 0;
    static const char* const from_text[] = {"left end of curve", "below surface", "within surface", "above surface"};
    static const char* const to_text[] = {"right end of curve.\n", "below surface.\n", "within surface.\n",
                                          "above surface.\n"};
    EACH_PT(p, hdr->csxd0)
    {
        ag_printf("\nC = crv(%g%s) = (%g  %g  %g)\n", p->t, knot_mark(p->at_t_knot), p->C[0], p->C[1], p->C[2]);
        ag_printf("S = srf(%g%s  %g%s) = (%g  %g  %g)\n", p->uv[0], knot_mark(p->at_u_knot), p->uv[1],
                  knot_mark(p->at_v_knot), p->S[0], p->S[1], p->S[2]);
        ag_printf("|C - S| = %g\n", p->dist);
        if (p->parallel) {
            ag_call_print_fn("The curve's tangent is perpidicular to ");
            ag_call_print_fn("the surface's normal.\n");
        }
        ag_call_print_fn("Curve is from ");
        /* Codes from -2 to 1 index the texts after adding 2, so -1 reads "below surface". Others,
           such as the 2 or 99 used while points are being classified, must not reach the array and
           print no text. */
        if (p->from >= -2 && p->from <= 1)
            ag_call_print_fn(from_text[p->from + 2]);
        ag_call_print_fn(", to ");
        if (p->to >= -2 && p->to <= 1)
            ag_call_print_fn(to_text[p->to + 2]);
    }
    if (level >= 3) {
        ag_print(hdr->crv, level - 2);
        ag_print(hdr->srf, level - 2);
    }
    return 0;
}

static int refuse_stream(void* a, void* b)
{
    (void)a;
    (void)b;
    return -2;
}

/* Points go through a temporary point record over each data point's
 * coordinates, so that they reach the point-draw hook like any point. */
static void draw_at(double* coords)
{
    AG_POINT* pt = ag_point_from_coords(3, coords);
    if (!pt)
        return;
    ag_draw(pt);
    /* The coordinates belong to the data point, so they are detached before the point record is
       freed. */
    pt->array = NULL;
    pt->dim = 0;
    ag_free(&pt);
}

static int xcs_draw(void* ob)
{
    AG_XCS_HEADER* hdr = ob;
    EACH_PT(p, hdr->csxd0)
    {
        draw_at(p->C);
        if (p->dist > 0)
            draw_at(p->S);
        AG_CSXD* q = p->next;
        /* The curve between two neighbours is drawn where p leaves and q arrives within the
           surface (code 0) and t rises: to = 0 at 0.2 and from = 0 at 0.7 draw the part between.
           The test against the head keeps the last point from pairing with the first. */
        if (hdr->crv && q && q != hdr->csxd0 && p->to == 0 && q->from == 0 && q->t > p->t) {
            void* piece = ag_extract(hdr->crv, p->t, q->t);
            ag_draw(piece);
            ag_free(&piece);
        }
    }
    return 0;
}

static int xcs_count(void* ob) { return ring_count(((AG_XCS_HEADER*)ob)->csxd0); }

/* Counts the header and its points, but not the curve and surface it refers to. */
static int xcs_mem_size(void* ob) { return (int)(sizeof(AG_XCS_HEADER) + sizeof(AG_CSXD) * (size_t)xcs_count(ob)); }

static void* xcs_none(void* ob)
{
    (void)ob;
    return NULL;
}
static void* xcs_child(void* ob, int i)
{
    (void)ob;
    (void)i;
    return NULL;
}

/* The operations take void* so that they fit these shared slots. The id and size that run_check
   tests must agree with what is registered here. */
static AG_CLASS xcs_header_class = {0,
                                    "AG_XCS_HEADER",
                                    0,
                                    sizeof(AG_XCS_HEADER),
                                    xcs_messages,
                                    {.check = xcs_check,
                                     .check_report = xcs_check_report,
                                     .compare = xcs_compare,
                                     .copy = xcs_copy,
                                     .create = xcs_create,
                                     .free = xcs_free,
                                     .print = xcs_print,
                                     .read = refuse_stream,
                                     .write = refuse_stream,
                                     .next = xcs_none,
                                     .prev = xcs_none,
                                     .owner = xcs_none,
                                     .child = xcs_child,
                                     .count = xcs_count,
                                     .mem_size = xcs_mem_size,
                                     .draw = xcs_draw,
                                     .n_params = 0}};

AG_CLASS** ag_register_xcs_header(AG_CLASS** table)
{
    return ag_class_register(table, &xcs_header_class, AG_XCS_HEADER_ID, 1);
}
