/* The spline record: making headers and node lists, building complete
 * splines from knots and control points, copying, counting and freeing. */
#include "geometry/curves/ag_spline_internal.h"

#include <string.h>

/* Builds, copies and frees splines made of a header and a doubly linked node list: degree - 1
   leading nodes hold knots alone, then spans + degree nodes hold control points too, starting at
   node0, with noden spans nodes further on. Equal knots in a run point to one shared double, and
   copying and freeing depend on that sharing. Headers are linked in a ring, a lone spline being
   its own neighbour. Builders make the list first, then set knots and point values, and free the
   unfinished spline when an allocation fails. */
void* ag_bs_create(void)
{
    AG_SPLINE* bs = ag_alloc(sizeof *bs);
    if (!bs)
        return NULL;
    memset(bs, 0, sizeof *bs);
    bs->type = AG_SPLINE_ID;
    bs->next = bs->prev = bs;
    bs->form = -2;
    return bs;
}

AG_SPLINE* ag_bs_new_header(int dim, AG_SPLINE* next, AG_SPLINE* prev, int ctype, int degree, int spans, int rat,
                            int form)
{
    AG_SPLINE* bs = ag_create(AG_SPLINE_ID);
    if (!bs)
        return NULL;
    bs->dim = dim;
    bs->ctype = ctype;
    bs->degree = degree;
    bs->spans = spans;
    bs->rat = rat;
    bs->form = form;
    ag_bs_ring_insert(bs, next, prev);
    return bs;
}

/* With one neighbour given, the other is taken from the ring: next = B in a ring of A and B puts
   bs between A and B. If both are given they must already be adjacent, or the headers between them
   drop out. With neither, bs keeps its own links. */
void ag_bs_ring_insert(AG_SPLINE* bs, AG_SPLINE* next, AG_SPLINE* prev)
{
    if (!next && !prev)
        return;
    if (!next)
        next = prev->next;
    if (!prev)
        prev = next->prev;
    bs->next = next;
    bs->prev = prev;
    prev->next = bs;
    next->prev = bs;
}

/* Frees a spline whose node list was cut short by a failed allocation;
 * `some` is any node of the list built so far, or NULL. */
static AG_SPLINE* ag_bs_alloc_failed(AG_SPLINE* bs, AG_CNODE* some)
{
    bs->node0 = some;
    ag_bs_free((void**)&bs);
    return NULL;
}

/* Returns NULL for a dimension, degree or span count below 1, or when an allocation fails. Without
   uniform, the knots are left for the caller to set. */
AG_SPLINE* ag_bs_alloc_knots(int dim, AG_SPLINE* next, AG_SPLINE* prev, int ctype, int degree, int spans, int rat,
                             int form, int uniform)
{
    if (dim < 1 || degree < 1 || spans < 1)
        return NULL;
    AG_SPLINE* bs = ag_bs_new_header(dim, next, prev, ctype, degree, spans, rat, form);
    if (!bs)
        return NULL;
    int n = ag_bs_cv_size(bs);
    AG_CNODE* last = NULL;
    /* Degree 3 with 2 spans makes 5 nodes with points here, node0 at k = 0 and noden at k = 2; the
       next loop puts 2 knot-only nodes in front, 7 in all. */
    for (int k = 0; k < spans + degree; ++k) {
        AG_CNODE* node = ag_cnode_new(NULL, last, NULL, NULL);
        if (!node)
            return ag_bs_alloc_failed(bs, last);
        last = node;
        ag_cnode_set_cv(last, n, NULL);
        if (!last->Pw)
            return ag_bs_alloc_failed(bs, last);
        if (k == 0)
            bs->node0 = last;
        if (k == spans)
            bs->noden = last;
    }
    AG_CNODE* first = bs->node0;
    for (int k = 1; k < degree; ++k) {
        AG_CNODE* node = ag_cnode_new(first, NULL, NULL, NULL);
        if (!node)
            return ag_bs_alloc_failed(bs, first);
        first = node;
    }
    bs->node = bs->node0;
    /* Domain knots run from 0 to spans. For degree 3 and 2 spans, form 2 continues the steps
       outward as -2, -1, 0, 1, 2, 3, 4, while other forms share the end doubles and give 0, 0, 0,
       1, 2, 2, 2. */
    if (uniform) {
        int i = 0;
        for (AG_CNODE* q = bs->node0; q != bs->noden->next; q = q->next) {
            ag_cnode_set_knot(q, i++);
            if (!q->t)
                return ag_bs_alloc_failed(bs, q);
        }
        AG_CNODE* q = bs->node0->prev;
        for (int k = 1; k < degree; ++k, q = q->prev) {
            if (form == 2) {
                ag_cnode_set_knot(q, -k);
                if (!q->t)
                    return ag_bs_alloc_failed(bs, q);
            } else {
                q->t = bs->node0->t;
            }
        }
        q = bs->noden->next;
        for (int k = 1; k < degree; ++k, q = q->next) {
            if (form == 2) {
                ag_cnode_set_knot(q, spans + k);
                if (!q->t)
                    return ag_bs_alloc_failed(bs, q);
            } else {
                q->t = bs->noden->t;
            }
        }
    }
    return bs;
}

AG_SPLINE* ag_bs_alloc(int dim, AG_SPLINE* next, AG_SPLINE* prev, int ctype, int degree, int spans, int rat, int form)
{
    return ag_bs_alloc_knots(dim, next, prev, ctype, degree, spans, rat, form, 0);
}

/* Takes degree, spans and knots from tmpl; the control points are allocated but their values are
   not copied, as dimension and rationality may differ. */
AG_SPLINE* ag_bs_alloc_like(const AG_SPLINE* tmpl, int dim, AG_SPLINE* next, AG_SPLINE* prev, int ctype, int rat,
                            int form, double tol)
{
    if (!tmpl)
        return NULL;
    AG_SPLINE* bs = ag_bs_alloc(dim, next, prev, ctype, tmpl->degree, tmpl->spans, rat, form);
    if (!bs)
        return NULL;
    const AG_CNODE* s = ag_bs_first_node(tmpl);
    AG_CNODE* d = ag_bs_first_node(bs);
    double* run = NULL;
    for (; s && d; s = s->next, d = d->next) {
        /* Distance is measured from the first knot of the run, not from the neighbour, so small
           steps cannot add up: with tol 0.01, knots 0, 0.006, 0.012 become 0, 0, 0.012. */
        if (!run || fabs(*s->t - *run) > tol) {
            ag_cnode_set_knot(d, *s->t);
            if (!d->t) {
                ag_bs_free((void**)&bs);
                return NULL;
            }
            run = d->t;
        } else {
            d->t = run;
        }
    }
    bs->node = bs->node0;
    return bs;
}

/* Knot values must ascend in runs no longer than the degree, and the domain
 * must have a length; the tolerance grows with long domains. */
static int knots_valid(int p, int s, const double* knots, double* tol)
{
    /* The domain lies between knots p - 1 and s + p - 1: for degree 3 and 2 spans, indices 2 and 4
       of 0 to 6. */
    double L = knots[s + p - 1] - knots[p - 1];
    if (L <= ag_tol.param)
        return 0;
    *tol = L > 1.0 ? ag_tol.param * L : ag_tol.param;
    double first = knots[0];
    int run = 1;
    for (int i = 1; i < s + 2 * p - 1; ++i) {
        if (fabs(knots[i] - first) <= *tol) {
            if (++run > p)
                return 0;
        } else {
            if (knots[i] < first)
                return 0;
            first = knots[i];
            run = 1;
        }
    }
    return 1;
}

/* *err is -1 for a bad degree, -2 for bad spans and -3 for bad knots; NULL with *err at 0 means
   ag_bs_alloc gave no spline. */
AG_SPLINE* ag_bs_build(int degree, int spans, const double* knots, int stride, const double* cps, int dim, int rational,
                       int* err)
{
    int dummy;
    if (!err)
        err = &dummy;
    *err = 0;
    if (degree <= 0) {
        *err = -1;
        return NULL;
    }
    if (spans <= 0) {
        *err = -2;
        return NULL;
    }
    double c = ag_tol.param;
    if (knots && !knots_valid(degree, spans, knots, &c)) {
        *err = -3;
        return NULL;
    }
    AG_SPLINE* bs = ag_bs_alloc(dim, NULL, NULL, 0, degree, spans, rational ? -1 : 0, 0);
    if (!bs)
        return NULL;
    int i = 0;
    AG_CNODE* prev = NULL;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next, ++i) {
        double v;
        /* Without knots the ends are clamped around unit spans: degree 3 and 2 spans give 0, 0, 0,
           1, 2, 2, 2. */
        if (knots)
            v = knots[i];
        else if (i < degree)
            v = 0.0;
        else if (i - degree + 1 <= spans)
            v = i - degree + 1;
        else
            v = spans;
        /* Uses the tolerance knots_valid settled on and again measures from the run's first value,
           so the runs formed here are those it checked against the degree. */
        if (!prev || v - *prev->t > c) {
            ag_cnode_set_knot(q, v);
            if (!q->t) {
                ag_bs_free((void**)&bs);
                return NULL;
            }
        } else {
            q->t = prev->t;
        }
        prev = q;
    }
    int n = ag_bs_cv_size(bs);
    /* The stride counts doubles from one point to the next; zero or less means tightly packed
       points. */
    if (stride <= 0)
        stride = n;
    int k = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++k) {
        if (cps) {
            ag_v_copy(cps + (size_t)k * stride, q->Pw, n);
        } else {
            ag_v_zero(q->Pw, n);
            q->Pw[0] = k;
            if (rational)
                q->Pw[dim] = 1.0;
        }
    }
    /* The points went in as given, so their coordinates are taken as not multiplied by the
       weights, which is what rat 1 stands for. */
    if (rational)
        bs->rat = 1;
    bs->node = bs->node0;
    return bs;
}

/* Accepts a null argument or a null spline. The box and nodes go before the header because their
   sizes are worked out from it, and the ring is closed around the spline first. */
int ag_bs_free(void** pbs)
{
    AG_SPLINE* bs = pbs ? *pbs : NULL;
    if (!bs)
        return 0;
    ag_box_free(&bs->box, bs->dim);
    ag_attr_clear(&bs->attributes);
    if (bs->next)
        bs->next->prev = bs->prev;
    if (bs->prev)
        bs->prev->next = bs->next;
    ag_bs_free_nodes(bs);
    ag_dealloc(pbs, sizeof(AG_SPLINE));
    return 0;
}

void ag_bs_free_nodes(AG_SPLINE* bs)
{
    AG_CNODE* first = ag_bs_first_node(bs);
    /* The points are freed with this size, so dim and rat of a live spline may change just when it
       stays the same, as in ag_bs_pool_put. */
    int n = ag_bs_cv_size(bs);
    /* Each distinct knot double once, then the nodes with their points. */
    for (AG_CNODE* q = first; q;) {
        AG_CNODE* next = q->next;
        /* The last node of a run releases the shared double: of three nodes on one knot, the first
           two merely drop their pointers. This needs sharing nodes to be adjacent. */
        if (q->t && !(next && next->t == q->t))
            ag_cnode_free_knot(q);
        q->t = NULL;
        ag_cnode_free_cv(q, n);
        ag_dealloc((void**)&q, sizeof(AG_CNODE));
        q = next;
    }
    bs->node0 = bs->noden = bs->node = NULL;
}

/* Copies the sharing as well as the values, so multiplicities carry over. dst should come without
   knots, since pointers are simply overwritten where src shares. */
int ag_bs_copy_knots(const AG_SPLINE* src, AG_SPLINE* dst)
{
    const AG_CNODE* s = ag_bs_first_node(src);
    AG_CNODE* d = ag_bs_first_node(dst);
    const AG_CNODE* sprev = NULL;
    AG_CNODE* dprev = NULL;
    for (; s && d; sprev = s, dprev = d, s = s->next, d = d->next) {
        if (sprev && sprev->t == s->t) {
            d->t = dprev->t;
        } else {
            ag_cnode_set_knot(d, *s->t);
            if (!d->t)
                return -1;
        }
    }
    return 0;
}

/* The copy is a ring of its own with node at node0; attributes are not carried over. */
void* ag_bs_copy_m(void* ob)
{
    AG_SPLINE* bs = ob;
    if (!bs)
        return NULL;
    AG_SPLINE* c = ag_bs_alloc(bs->dim, NULL, NULL, bs->ctype, bs->degree, bs->spans, bs->rat, bs->form);
    if (!c)
        return NULL;
    /* Whatever cannot be allocated gives no copy rather than one with a
     * missing knot or box. */
    if (bs->box) {
        c->box = ag_box_new(bs->dim);
        if (!c->box) {
            ag_bs_free((void**)&c);
            return NULL;
        }
        ag_box_copy(bs->box, c->box, bs->dim);
    }
    if (ag_bs_copy_knots(bs, c) != 0) {
        ag_bs_free((void**)&c);
        return NULL;
    }
    int n = ag_bs_cv_size(bs);
    for (AG_CNODE *s = bs->node0, *d = c->node0; s && d; s = s->next, d = d->next)
        ag_v_copy(s->Pw, d->Pw, n);
    c->node = c->node0;
    return c;
}

/* Headers form a ring, so a walk ends on meeting its start again, not at NULL; a lone spline
   returns itself. */
void* ag_bs_next(void* bs) { return bs ? ((AG_SPLINE*)bs)->next : NULL; }
void* ag_bs_prev(void* bs) { return bs ? ((AG_SPLINE*)bs)->prev : NULL; }
void* ag_bs_owner(void* bs)
{
    (void)bs;
    return NULL;
}
void* ag_bs_child(void* bs, int i)
{
    (void)bs;
    (void)i;
    return NULL;
}

/* Counts control points: 2 spans of degree 3 have 5. */
int ag_bs_count(void* ob)
{
    AG_SPLINE* bs = ob;
    return bs ? bs->spans + bs->degree : 0;
}

int ag_bs_mem_size(void* ob)
{
    AG_SPLINE* bs = ob;
    if (!bs)
        return 0;
    int size = (int)sizeof(AG_SPLINE);
    int n = ag_bs_cv_size(bs);
    const AG_CNODE* prev = NULL;
    for (const AG_CNODE* q = ag_bs_first_node(bs); q; prev = q, q = q->next) {
        size += (int)sizeof(AG_CNODE);
        if (prev && q->t != prev->t)
            size += (int)sizeof(double);
        if (q->Pw)
            size += n * (int)sizeof(double);
    }
    if (bs->box)
        size += ag_box_mem_size(bs->box, bs->dim);
    return size;
}

/* Converts in two steps, to Bezier form in target and from there to power form. A null target
   makes a new spline to hold the result; a given one is overwritten. */
AG_SPLINE* ag_bs_span_power(AG_SPLINE* bs, AG_SPLINE* target, void** out)
{
    if (out)
        *out = NULL;
    if (!bs)
        return NULL;
    if (!target)
        target = ag_bs_new(bs->degree, bs->rat, bs->ctype, bs->dim);
    if (!target)
        return NULL;
    if (!ag_bs_span_bezier(bs, target))
        return NULL;
    return ag_bs_bezier_to_power(target);
}
