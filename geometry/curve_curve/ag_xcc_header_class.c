/* The curve/curve intersection header as a kernel class: it refers to its
 * two curves, owns its ring of data points and cannot be streamed. */
#include "geometry/ag_intersect.h"
#include "geometry/ag_surface.h"
#include "geometry/kernel/ag_internal.h"

#include <stdio.h>

/* Supplies the functions the kernel calls for a curve/curve header through the hook table in
   xcc_header_class, which ag_register_xcc_header enters under AG_XCC_HEADER_ID. Both check hooks
   share run_check, and the codes that checking and comparing return are positions in the two text
   tables. Copying duplicates the data points but shares the curves, and freeing releases the
   points and leaves the curves alone. The walks over the ring turn the step back to the head into
   NULL, so an empty ring needs no special case. */
static const char* const check_texts[] = {
    "0: 4 (number of valid AG_XCC_HEADER ag_check() messages)",
    "1: The AG_XCC_HEADER object class record is corrupt.",
    "2: ->crvA is NULL",
    "3: ->crvB is NULL",
    "4: ->ccxd0 is NULL",
};

/* The position of a text is the code ag_xcc_header_compare returns, so texts and return values
   must be changed together. */
static const char* const compare_texts[] = {
    "0: 16 (number of valid AG_XCC_HEADER ag_compare() messages)",
    "1: different ->crvA curves",
    "2: different ->crvB curves",
    "3: The first header has more data points",
    "4: The second header has more data points",
    "5: different data point ->s values",
    "6: different data point ->t values",
    "7: different data point ->A values",
    "8: different data point ->B values",
    "9: different data point ->dist values",
    "10: different data point ->at_s_knot values",
    "11: different data point ->at_t_knot values",
    "12: different data point ->md_A_to_B values",
    "13: different data point ->md_B_to_A values",
    "14: different data point ->parallel values",
    "15: different data point ->from values",
    "16: different data point ->to values",
};

static const char* const* const xcc_messages[] = {check_texts, compare_texts};

/* Without report the first failing test ends the check and its code is returned. With report the
   failures are printed as they are met and the answer is 100 if there was one, otherwise 0. */
static int run_check(AG_XCC_HEADER* hdr, int report, int level)
{
    int first = 0;
/* Contains a return, so it can leave run_check in the middle; first keeps the earliest code when
   several tests fail. */
#define FAIL(n)                            \
    do {                                   \
        if (!first)                        \
            first = (n);                   \
        if (!report)                       \
            return (n);                    \
        ag_print_message(hdr, (n), level); \
    } while (0)
    if (ag_check_class(AG_XCC_HEADER_ID, 1, "AG_XCC_HEADER", sizeof(AG_XCC_HEADER)) != 0)
        FAIL(1);
    if (!hdr->crvA)
        FAIL(2);
    if (!hdr->crvB)
        FAIL(3);
    /* An empty ring counts as a failure too. With the class record in order, a header fresh from
       ag_xcc_header_create gives 2 in the quiet mode, while the report prints 2, 3 and 4 and
       returns 100. */
    if (!hdr->ccxd0)
        FAIL(4);
#undef FAIL
    return report ? (first ? 100 : 0) : first;
}

/* A null object gets the same code as a missing crvA. */
int ag_xcc_header_check(void* ob) { return ob ? run_check(ob, 0, 0) : 2; }

int ag_xcc_header_check_report(void* ob, int level) { return ob ? run_check(ob, 1, level) : 100; }

int ag_xcc_header_compare(void* a, void* b)
{
    AG_XCC_HEADER *x = a, *y = b;
    if (ag_compare(x->crvA, y->crvA) != 0)
        return 1;
    if (ag_compare(x->crvB, y->crvB) != 0)
        return 2;
    AG_CCXD *p = x->ccxd0, *q = y->ccxd0;
    /* Values are compared before lengths can differ: with two points against three, a differing s
       in the first pair gives 5, and 4 comes back only if both shared pairs agree. */
    while (p || q) {
        if (p && !q)
            return 3;
        if (q && !p)
            return 4;
        if (!ag_v_equal(&p->s, &q->s, 1))
            return 5;
        if (!ag_v_equal(&p->t, &q->t, 1))
            return 6;
        if (!ag_v_equal(p->A, q->A, 3))
            return 7;
        if (!ag_v_equal(p->B, q->B, 3))
            return 8;
        if (!ag_v_equal(&p->dist, &q->dist, 1))
            return 9;
        /* The order of these two lists is tied to the codes from 10 on: a difference at k = 3,
           md_B_to_A, returns 13. */
        const int pi[7] = {p->at_s_knot, p->at_t_knot, p->md_A_to_B, p->md_B_to_A, p->parallel, p->from, p->to};
        const int qi[7] = {q->at_s_knot, q->at_t_knot, q->md_A_to_B, q->md_B_to_A, q->parallel, q->from, q->to};
        for (int k = 0; k < 7; ++k)
            if (pi[k] != qi[k])
                return 10 + k;
        /* Both walks end together when both rings wrap to their heads. */
        p = p->next == x->ccxd0 ? NULL : p->next;
        q = q->next == y->ccxd0 ? NULL : q->next;
    }
    return 0;
}

void* ag_xcc_header_create(void)
{
    AG_XCC_HEADER* hdr = ag_alloc(sizeof *hdr);
    if (!hdr)
        return NULL;
    hdr->type = AG_XCC_HEADER_ID;
    /* Lies below any usable tolerance; ag_xcc_intersect raises an eps smaller than AG_DIST_TOL to
       that value. */
    hdr->eps = -1.0;
    hdr->crvA = hdr->crvB = NULL;
    hdr->ccxd0 = NULL;
    return hdr;
}

void* ag_xcc_header_copy(void* ob)
{
    AG_XCC_HEADER* src = ob;
    AG_XCC_HEADER* hdr = ag_xcc_header_create();
    if (!hdr)
        return NULL;
    /* The curves are shared by pointer, so they must outlive the copy as well as the source. */
    hdr->crvA = src->crvA;
    hdr->crvB = src->crvB;
    AG_CCXD* p = src->ccxd0;
    if (p) {
        do {
            /* Asks for a place between the last copied point and the head, which keeps the order
               of the source; the first point has no neighbours to name. */
            AG_CCXD* c = ag_ring_insert_new(hdr->ccxd0, hdr->ccxd0 ? hdr->ccxd0->prev : NULL, sizeof *c);
            if (!c) {
                /* The points copied so far already hang on hdr, so freeing the header releases
                   them with it. */
                void* whole = hdr;
                ag_xcc_header_free_m(&whole);
                return NULL;
            }
            /* The assignment of the whole record overwrites the links as well. Without saving and
               restoring them the new point would lead into the ring of the source. */
            AG_CCXD* next = c->next;
            AG_CCXD* prev = c->prev;
            *c = *p;
            c->next = next;
            c->prev = prev;
            if (!hdr->ccxd0)
                hdr->ccxd0 = c;
            p = p->next;
        } while (p && p != src->ccxd0);
    }
    return hdr;
}

int ag_xcc_header_free_m(void** pob)
{
    AG_XCC_HEADER* hdr = *pob;
    /* Forgets the curves without freeing them, as the header does not own them. */
    hdr->crvA = hdr->crvB = NULL;
    ag_ccxd_ring_free(&hdr->ccxd0);
    ag_dealloc(pob, sizeof *hdr);
    return 0;
}

static int ring_count(const AG_CCXD* first)
{
    int n = 0;
    for (const AG_CCXD* p = first; p; p = p->next == first ? NULL : p->next)
        ++n;
    return n;
}

int ag_xcc_header_print(void* ob, int level)
{
    AG_XCC_HEADER* hdr = ob;
    if (level <= 0)
        return 0;
    char line[256];
    snprintf(line, sizeof line, "eps = %g  crvA = %p  crvB = %p  %d points.\n", hdr->eps, (void*)hdr->crvA,
             (void*)hdr->crvB, ring_count(hdr->ccxd0));
    ag_call_print_fn(line);
    /* The dimension comes from crvA, so a header lacking a curve gets the summary line alone, as
       does level 1. */
    if (!hdr->crvA || !hdr->crvB || level == 1)
        return 0;
    int dim = hdr->crvA->dim;
    for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? NULL : p->next) {
        snprintf(line, sizeof line, "crvA(%10g) = %12g    crvB(%10g) = %12g    |A-B| = %10g\n", p->t, p->A[0], p->s,
                 p->B[0], p->dist);
        ag_call_print_fn(line);
        /* The first coordinate is already on the line above; the others follow one per line, up to
           three. */
        for (int k = 1; k < dim && k < 3; ++k) {
            snprintf(line, sizeof line, "                   %12g                       %12g\n", p->A[k], p->B[k]);
            ag_call_print_fn(line);
        }
    }
    return 0;
}

/* Serves as both the read and the write hook, which take the same two arguments. */
static int refuse_stream(void* a, void* b)
{
    (void)a;
    (void)b;
    return -2;
}

/* Each data point is drawn through a temporary point record over its
 * coordinates, so that it reaches the point-draw hook like any point. */
static void draw_at(double* coords, int dim)
{
    AG_POINT* pt = ag_point_from_coords(dim, coords);
    if (!pt)
        return;
    ag_draw(pt);
    /* The coordinates belong to the data point in the ring. They are detached before ag_free so
       that releasing the temporary point cannot touch them. */
    pt->array = NULL;
    pt->dim = 0;
    ag_free(&pt);
}

int ag_xcc_header_draw(void* ob)
{
    AG_XCC_HEADER* hdr = ob;
    if (!hdr->crvA || !hdr->crvB)
        return -1;
    int dim = hdr->crvA->dim < 3 ? hdr->crvA->dim : 3;
    for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? NULL : p->next) {
        draw_at(p->A, dim);
        /* At distance 0 both points are the same place, and one drawing is enough. */
        if (p->dist > 0)
            draw_at(p->B, dim);
    }
    return 0;
}

int ag_xcc_header_count(void* ob)
{
    (void)ob;
    return 0;
}

int ag_xcc_header_mem_size(void* ob)
{
    AG_XCC_HEADER* hdr = ob;
    /* Curves are left out because they are not owned: three points give the header size plus three
       times the size of AG_CCXD. */
    return (int)(sizeof(AG_XCC_HEADER) + sizeof(AG_CCXD) * (size_t)ring_count(hdr->ccxd0));
}

/* Hooks not named here are null, as C zeroes the members an initializer leaves out. */
static AG_CLASS xcc_header_class = {0,
                                    "AG_XCC_HEADER",
                                    0,
                                    sizeof(AG_XCC_HEADER),
                                    xcc_messages,
                                    {.check = ag_xcc_header_check,
                                     .check_report = ag_xcc_header_check_report,
                                     .compare = ag_xcc_header_compare,
                                     .copy = ag_xcc_header_copy,
                                     .create = ag_xcc_header_create,
                                     .free = ag_xcc_header_free_m,
                                     .print = ag_xcc_header_print,
                                     .read = refuse_stream,
                                     .write = refuse_stream,
                                     .count = ag_xcc_header_count,
                                     .mem_size = ag_xcc_header_mem_size,
                                     .draw = ag_xcc_header_draw,
                                     .n_params = 0}};

AG_CLASS** ag_register_xcc_header(AG_CLASS** table)
{
    return ag_class_register(table, &xcc_header_class, AG_XCC_HEADER_ID, 1);
}
