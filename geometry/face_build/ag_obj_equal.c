/* Tolerant equality of surfaces, splines, curves, trimming edges, loops and
 * faces: the structure (types, degrees, span counts, flags, ring lengths)
 * must match exactly while every number may differ by the kernel's
 * distance tolerance. The answers are 1 (equal) or 0. */
#include "geometry/ag_sewing.h"
#include "geometry/ag_surface_grid.h"

#include <math.h>

/* Works from the whole object down: ag_obj_equal picks the comparison by type, a face goes on to
   its surface, boundaries, tedges, curves, splines and nodes, and the first difference met gives
   0. Surfaces and faces take the tolerance from ag_tol.dist, while the lower levels are handed
   theirs. The comparison writes to its arguments: ag_bnd_equal may move the second boundary's te0
   for good, and ag_te_equal reverses 3D curves in place until it returns. */
static int within(const double* a, const double* b, double t, int n)
{
    /* The negated test makes a NaN on either side count as a difference; a gap of exactly t still
       passes. */
    for (int i = 0; i < n; ++i)
        if (!(fabs(a[i] - b[i]) <= t))
            return 0;
    return 1;
}

static int box_equal(AG_BOX* b, double t, AG_BOX* a, int n)
{
    /* A missing box counts as a difference, even when both are missing. */
    if (!a || !b || !a->min || !b->min || !a->max || !b->max)
        return 0;
    return within(a->min, b->min, t, n) && within(a->max, b->max, t, n);
}

int ag_snode_equal(AG_SNODE* b, double t, AG_SNODE* a, int n)
{
    if (!a || !b)
        return 0;
    /* A part is compared only when both nodes carry it, so a null Pw, u or v on one side matches
       whatever the other holds. */
    if (a->Pw && b->Pw && !within(a->Pw, b->Pw, t, n))
        return 0;
    if (a->u && b->u && !(fabs(*a->u - *b->u) <= t))
        return 0;
    return !(a->v && b->v && !(fabs(*a->v - *b->v) <= t));
}

int ag_cnode_equal(AG_CNODE* b, double t, AG_CNODE* a, int n)
{
    if (!a || !b)
        return 0;
    if (a->Pw && b->Pw && !within(a->Pw, b->Pw, t, n))
        return 0;
    return !(a->t && b->t && !(fabs(*a->t - *b->t) <= t));
}

int ag_srf_equal(AG_SURFACE* a, AG_SURFACE* b)
{
    if (!a || !b)
        return 0;
    if (a == b)
        return 1;
    if (a->dim != b->dim || a->stype != b->stype || a->mu != b->mu || a->mv != b->mv || a->nu != b->nu ||
        a->nv != b->nv || a->ratu != b->ratu || a->ratv != b->ratv || a->formu != b->formu || a->formv != b->formv ||
        a->poleu != b->poleu || a->polev != b->polev || !a->node0 || !b->node0)
        return 0;
    double t = ag_tol.dist;
    /* A surface rational in either direction has one more number per node, so dim 3 compares 4
       values of Pw. */
    int n = a->dim + (a->ratu || a->ratv || b->ratu || b->ratv ? 1 : 0);
    AG_SNODE* ra = ag_srf_first_node(a);
    AG_SNODE* rb = ag_srf_first_node(b);
    /* The walk stops quietly at the first null link on either side, so the grid sizes rest on the
       fields compared above. */
    for (; ra && rb; ra = ra->vnext, rb = rb->vnext)
        for (AG_SNODE *p = ra, *q = rb; p && q; p = p->unext, q = q->unext)
            if (!ag_snode_equal(q, t, p, n))
                return 0;
    return box_equal(ag_box(b), t, ag_box(a), a->dim);
}

int ag_bs_equal(AG_SPLINE* a, AG_SPLINE* b, double t)
{
    if (!a || !b)
        return 0;
    if (a->ctype != b->ctype || a->dim != b->dim || a->degree != b->degree || a->spans != b->spans ||
        a->rat != b->rat || ag_bs_form(a) != ag_bs_form(b) || !a->node0 || !b->node0)
        return 0;
    /* A's first node, and B's the same number of steps back from node0. */
    AG_CNODE *p = a->node0, *q = b->node0;
    while (p->prev && q->prev) {
        p = p->prev;
        q = q->prev;
    }
    int n = a->dim + (a->rat ? 1 : 0);
    for (; p && q; p = p->next, q = q->next)
        if (!ag_cnode_equal(q, t, p, n))
            return 0;
    return box_equal(ag_box(b), t, ag_box(a), a->dim);
}

int ag_crv_equal(AG_CURVE* a, AG_CURVE* b, double t)
{
    if (!a || !b)
        return 0;
    if (a->dim != b->dim || a->nbs != b->nbs || ag_crv_form(a) != ag_crv_form(b))
        return 0;
    AG_SPLINE *p = a->bs0, *q = b->bs0;
    /* Counting by nbs goes over the splines once even where they are linked in a ring; a chain
       that runs out early gives 0. */
    for (int i = 0; i < a->nbs; ++i, p = p->next, q = q->next)
        if (!p || !q || !ag_bs_equal(p, q, t))
            return 0;
    return box_equal(ag_box(b), t, ag_box(a), a->dim);
}

/* The tedge's 3D curve turned round with revedge toggled, so that two
 * tedges are compared in the direction of their pedges; undone by
 * calling again. Singular tedges (at a collapsed side) are left alone. */
static int turn(AG_TEDGE* te)
{
    double P[3];
    AG_CURVE* e = (AG_CURVE*)ag_te_edge(te);
    if (!e || ag_te_singular_pt(te, 0, P) != 0)
        return 0;
    ag_crv_reverse(e);
    te->revedge = !te->revedge;
    return 1;
}

int ag_te_equal(double t, AG_TEDGE* a, AG_TEDGE* b)
{
    /* Leaves before anything is turned, so there is nothing to undo here. */
    if (!a || !b || !(fabs(a->e_tol - b->e_tol) <= t))
        return 0;
    double P[3];
    int ta = turn(a), tb = turn(b);
    /* From here on a mismatch only clears ok: a direct return would leave the caller's curves
       reversed and revedge toggled. */
    int ok = 1;
    /* The directions are compared only when neither tedge is singular, since turn leaves a
       singular one as it was. */
    if (ag_te_singular_pt(a, 1, P) == 0 && ag_te_singular_pt(b, 1, P) == 0 && a->revedge != b->revedge)
        ok = 0;
    /* A gcon of -1 on either side matches any value: 1 against -1 passes, 1 against 2 does not. */
    if (ok && a->gcon != b->gcon && a->gcon != -1 && b->gcon != -1)
        ok = 0;
    if (ok && (a->mono != b->mono || !(fabs(a->pe_tol - b->pe_tol) <= t)))
        ok = 0;
    if (ok)
        ok = ag_crv_equal((AG_CURVE*)ag_te_edge(a), (AG_CURVE*)ag_te_edge(b), t) && ag_crv_equal(a->pedge, b->pedge, t);
    if (tb)
        turn(b);
    if (ta)
        turn(a);
    return ok;
}

static int same_ends(AG_CURVE* a, AG_CURVE* b, double t)
{
    double a0[2], a1[2], b0[2], b1[2];
    /* The end points are read into arrays of two, so only 2D curves may go on. */
    if (!a || !b || a->dim != 2 || b->dim != 2)
        return 0;
    if (ag_crv_end_pt(a, 0, a0) || ag_crv_end_pt(a, 1, a1) || ag_crv_end_pt(b, 0, b0) || ag_crv_end_pt(b, 1, b1))
        return 0;
    /* The ends may match in either order, and nothing between them is looked at. */
    return (within(a0, b0, t, 2) && within(a1, b1, t, 2)) || (within(a0, b1, t, 2) && within(a1, b0, t, 2));
}

int ag_bnd_align(AG_BOUNDARY* b1, AG_BOUNDARY* b2)
{
    if (!b1 || !b2 || !b1->te0 || !b2->te0)
        return 0;
    AG_TEDGE* te = b2->te0;
    do {
        /* The first tedge whose ends match becomes b2's new start, and stays so even if the
           boundaries later prove different. */
        if (same_ends(b1->te0->pedge, te->pedge, ag_tol.dist)) {
            b2->te0 = te;
            return 1;
        }
        te = te->next;
    } while (te && te != b2->te0);
    return 0;
}

int ag_bnd_equal(AG_BOUNDARY* b2, double t, AG_BOUNDARY* b1)
{
    if (!b1 || !b2 || b1->btype != b2->btype)
        return 0;
    /* Not found leaves b2 as it was, compared from where it starts: the
     * edge test below then decides. */
    (void)ag_bnd_align(b1, b2);
    /* Read after the alignment, which may have changed b2's te0. */
    AG_TEDGE *p = b1->te0, *q = b2->te0;
    if (!p || !q)
        return 0;
    do {
        if (p->owner != b1 || q->owner != b2 || !ag_te_equal(t, p, q))
            return 0;
        p = p->next;
        q = q->next;
    } while (p && q && p != b1->te0 && q != b2->te0);
    /* A null next reached on either side gives 0. */
    return p && q;
}

int ag_face_equal(AG_FACE* a, AG_FACE* b)
{
    if (!a || !b || !ag_srf_equal(a->srf, b->srf))
        return 0;
    double t = ag_tol.dist;
    AG_FACE *fa = a, *fb = b;
    /* Follows the next links, so the faces after a are compared too, each with its counterpart
       after b. */
    do {
        if (!fb || fa->flipnorm != fb->flipnorm)
            return 0;
        AG_BOUNDARY *p = fa->ob, *q = fb->ob;
        if (!p || !q)
            return 0;
        /* Boundaries are paired strictly in ring order; unlike tedges, they get no search for a
           matching start. */
        do {
            if (p->owner != fa || q->owner != fb || !ag_bnd_equal(q, t, p))
                return 0;
            p = p->next;
            q = q->next;
        } while (p && q && p != fa->ob && q != fb->ob);
        if (!box_equal(ag_box(fb), t, ag_box(fa), 3))
            return 0;
        fa = fa->next;
        fb = fb->next;
    } while (fa && fa != a);
    return 1;
}

int ag_obj_equal(void* a, void* b)
{
    /* Tested before the null check, so two null pointers are equal. */
    if (a == b)
        return 1;
    if (!a || !b)
        return 0;
    int ta = ag_type(a), tb = ag_type(b);
    if (ta == AG_SURFACE_ID && tb == AG_SURFACE_ID)
        return ag_srf_equal((AG_SURFACE*)a, (AG_SURFACE*)b);
    if (ta == AG_FACE_ID && tb == AG_FACE_ID)
        return ag_face_equal((AG_FACE*)a, (AG_FACE*)b);
    /* Mixed types end here, as do two distinct objects of any type other than surface or face. */
    return 0;
}
