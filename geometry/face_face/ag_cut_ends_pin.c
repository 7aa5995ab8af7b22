/* Cut ends made exact before trimming: the pieces of the old boundaries
 * split at a cut end and the ends of the several new edges meeting there
 * differ by rounding, and the trimmed loops are checked at the new edges'
 * tolerance of 0. Each edge end within END_TOL of a cut end is moved onto
 * it; where cut ends lie within END_TOL of each other, the first one found
 * is the point they all take. */
#include "geometry/ag_cut_link.h"

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_topology.h"

#include <stddef.h>
#include <string.h>

#define PIN_ERR 6127
#define END_TOL 1e-9

typedef struct PIN_POINTS {
    double (*P)[3];
    int n, cap;
} PIN_POINTS;

static int fail(int detail, int* err)
{
    ag_call_error_fn(PIN_ERR, detail, 904, 2, err);
    return 1;
}

/* X added unless a point of the set lies within END_TOL; 0 when out of
 * memory. */
static int add_point(PIN_POINTS* s, const double* X)
{
    for (int i = 0; i < s->n; ++i)
        if (ag_v_dist(s->P[i], X, 3) < END_TOL)
            return 1;
    if (s->n == s->cap) {
        int cap = s->cap ? 2 * s->cap : 16;
        double(*P)[3] = ag_alloc((size_t)cap * sizeof *P);
        if (!P)
            return 0;
        if (s->n)
            memcpy(P, s->P, (size_t)s->n * sizeof *P);
        ag_dealloc((void**)&s->P, (size_t)s->cap * sizeof *s->P);
        s->P = P;
        s->cap = cap;
    }
    memcpy(s->P[s->n++], X, sizeof *s->P);
    return 1;
}

static int collect(const AG_FACE_CUTS* list, PIN_POINTS* s, int* err)
{
    for (const AG_FACE_CUTS* e = list; e; e = e->next) {
        AG_CUT* c = e->cuts;
        if (c)
            do {
                for (int end = 0; end < 2; ++end) {
                    double X[3];
                    if (!ag_te_end_pt((end ? c->tedl1 : c->tedl0)->te, end, X))
                        return fail(1, err);
                    if (!add_point(s, X))
                        return fail(2, err);
                }
                c = c->next;
            } while (c != e->cuts);
    }
    return 0;
}

/* Moves the curve's first or last control point onto X, so that its end
 * evaluates to X exactly; a rational end goes through its weight, so the
 * end weights are first made 1 (the same curve, reparametrised). */
static int pin_curve_end(AG_CURVE* crv, int end, const double* X)
{
    AG_SPLINE* bs = end ? crv->bs0->prev : crv->bs0;
    if (bs->rat && !ag_bs_set_end_weights(bs, 1.0, 1.0))
        return 0;
    AG_CNODE* n = bs->node0;
    while (end && n->next)
        n = n->next;
    for (int k = 0; k < 3; ++k)
        n->Pw[k] = X[k];
    ag_crv_box_invalidate(crv);
    return 1;
}

int ag_te_pin_ends_at(AG_TEDGE* te, const double* X, int* err)
{
    AG_CURVE* edge = ag_te_edge(te);
    if (!edge || !edge->bs0)
        return 0;
    for (int end = 0; end < 2; ++end) {
        double Q[3];
        if (!ag_te_end_pt(te, end, Q))
            return fail(1, err);
        if (ag_v_dist(Q, X, 3) < END_TOL && !pin_curve_end(edge, end != (te->revedge == 1), X))
            return fail(3, err);
    }
    return 0;
}

/* te pinned at every point of the set one of its ends lies near. */
static int pin_te(AG_TEDGE* te, const PIN_POINTS* s, int* err)
{
    for (int i = 0; i < s->n; ++i)
        if (ag_te_pin_ends_at(te, s->P[i], err))
            return 1;
    return 0;
}

static int pin_cuts(const AG_FACE_CUTS* list, const PIN_POINTS* s, int* err)
{
    for (const AG_FACE_CUTS* e = list; e; e = e->next) {
        AG_CUT* c = e->cuts;
        if (c)
            do {
                if (pin_te(c->tedl0->te, s, err) || pin_te(c->tedl1->te, s, err))
                    return 1;
                c = c->next;
            } while (c != e->cuts);
    }
    return 0;
}

static int pin_shell(AG_SHELL* shell, const PIN_POINTS* s, int* err)
{
    AG_FACE* f = shell ? shell->face0 : NULL;
    if (f)
        do {
            AG_BOUNDARY* b = f->ob;
            if (b)
                do {
                    AG_TEDGE* te = b->te0;
                    if (te)
                        do {
                            if (pin_te(te, s, err))
                                return 1;
                            te = te->next;
                        } while (te != b->te0);
                    b = b->next;
                } while (b != f->ob);
            f = f->next;
        } while (f != shell->face0);
    return 0;
}

int ag_cut_ends_pin(AG_SHELL* A, AG_SHELL* B, const AG_FACE_CUTS* listA, const AG_FACE_CUTS* listB, int* err)
{
    PIN_POINTS s = {NULL, 0, 0};
    int failed = collect(listA, &s, err) || collect(listB, &s, err) || pin_cuts(listA, &s, err) ||
                 pin_cuts(listB, &s, err) || pin_shell(A, &s, err) || pin_shell(B, &s, err);
    ag_dealloc((void**)&s.P, (size_t)s.cap * sizeof *s.P);
    return failed;
}
