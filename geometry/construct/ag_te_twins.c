/* Pairing two tedges of different faces as twins where they overlap: the
 * common stretch found by the overlap test, each tedge cut in place at its
 * ends (the new tedge following the old one in its loop), and the matching
 * pieces linked, one keeping its 3D curve, the other re-timed onto it with
 * the measured deviation added to its tolerances. */
#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_sewing.h"
#include "geometry/ag_uv_trim.h"

#include <float.h>
#include <math.h>

/* Links tedges of two faces as twins along their common stretch. The overlap test gives cut
   parameters and matching pieces, ag_te_split_at cuts both tedges there, and ag_te_pair joins each
   match so that a single 3D curve serves both sides. Directions are compared through revedge and
   flipnorm together, since a flipped face reverses the meaning of revedge. The cuts change the
   loops and curves in place, and all of them are made before the first pair is linked. */
#define TINY_TOL (10.0 * DBL_EPSILON)

static AG_FACE* face_of(const AG_TEDGE* te) { return te && te->owner ? te->owner->owner : NULL; }

/* Normalised to 0 or 1 so that it can be compared directly with a truth value; a tedge without a
   face counts as not flipped. */
static int flip_of(const AG_TEDGE* te)
{
    AG_FACE* f = face_of(te);
    return f ? f->flipnorm != 0 : 0;
}

/* A tedge runs with its face's orientation when revedge equals flipnorm. */
static int eff(const AG_TEDGE* te) { return (te->revedge != 0) == flip_of(te); }

/* Gives 1 when the two run against each other once face flips are counted, as twins do, and -1
   when they run the same way. */
int ag_te_te_dir(AG_TEDGE* a, AG_TEDGE* b) { return eff(a) != eff(b) ? 1 : -1; }

int ag_te_twin_revedge(AG_TEDGE* y)
{
    if (!y || !y->twin)
        return 0;
    /* The value the twin's revedge must have to run against y. With neither face flipped and
       y->revedge 0, this gives 1; flipping just one of the faces gives 0. */
    return ((y->revedge != 0) != flip_of(y)) == flip_of(y->twin);
}

int ag_crv_prep_split(AG_CURVE* crv, double t, const double* P, const double* T, const double* T2)
{
    if (!crv || !crv->bs0)
        return 1;
    /* Form 2 has to be clamped at the start of its first spline and the end of its last, reached
       through prev, before it is treated as form 1. */
    if (crv->form == 2) {
        if (ag_bs_clamp_ends(crv->bs0, 0) != 0 || ag_bs_clamp_ends(crv->bs0->prev, 1) != 0)
            return 1;
        crv->form = 1;
    }
    double x = t;
    return ag_crv_set_pt_tan(crv, &x, P, T, T2 ? T2 : T);
}

/* The curve's point and first derivative at t. */
static int pt_tan(void* crv, double t, double* P, double* D)
{
    double* out[2] = {P, D};
    return ag_eval(t, crv, 0, 1, out) == 0 ? 0 : -1;
}

/* te keeps the first part in loop order and the returned tedge carries the rest. t_pedge and
   t_edge are parameters of the two curves for the same place; *err stays 1 until everything has
   succeeded. */
AG_TEDGE* ag_te_split_at(AG_TEDGE* te, double t_pedge, double t_edge, int* err)
{
    *err = 1;
    AG_CURVE* edge = te ? (AG_CURVE*)te->edge : NULL;
    if (!edge || !te->pedge)
        return NULL;
    double uv[2], duv[2], P[3], T[3], d[2];
    if (pt_tan(te->pedge, t_pedge, uv, duv) || pt_tan(edge, t_edge, P, T) ||
        ag_crv_prep_split(te->pedge, t_pedge, uv, duv, duv) != 0 || ag_crv_prep_split(edge, t_edge, P, T, T) != 0)
        return NULL;
    /* On a reversed tedge the 3D curve runs as the negative of the pedge parameter, so t_pedge =
       -2 corresponds to 2 on the edge. */
    double m = te->revedge ? -t_pedge : t_pedge;
    /* The domain is read before the cut, because afterwards edge holds only part of it. */
    if (ag_crv_get_domain(edge, d) != 0)
        return NULL;
    AG_CURVE* e_front = ag_crv_split(edge, t_edge);
    if (!e_front || e_front == edge)
        return NULL;
    AG_CURVE* p_front = ag_crv_split(te->pedge, t_pedge);
    if (!p_front || p_front == te->pedge) {
        /* Put the 3D curve back together before giving up. */
        te->edge = ag_crv_join(e_front, edge);
        return NULL;
    }
    /* A reversed tedge starts at the high end of its 3D curve, so its first part is the back
       piece. */
    AG_CURVE *keep_e = te->revedge ? edge : e_front, *new_e = te->revedge ? e_front : edge;
    AG_CURVE* new_p = te->pedge;
    te->pedge = p_front;
    te->edge = keep_e;
    /* Re-times both 3D pieces to meet at the pedge's cut. For a forward tedge on 0..10 cut at
       t_edge 4.2 and t_pedge 4, they become 0..4 and 4..10. */
    if (fabs(t_edge - m) > 1e-10) {
        ag_crv_reparam(keep_e, te->revedge ? m : d[0], te->revedge ? d[1] : m);
        ag_crv_reparam(new_e, te->revedge ? d[0] : m, te->revedge ? m : d[1]);
    }
    AG_TEDGE* nt =
        ag_te_new(te->next, te, te->owner, new_e, te->e_tol, te->revedge, te->gcon, te->mono, new_p, te->pe_tol, NULL);
    if (!nt)
        return NULL;
    AG_FACE* face = face_of(te);
    if (face && face->srf) {
        int e1 = 0;
        ag_te_chain_monotone(te, nt, face->srf, &e1);
        if (e1)
            return NULL;
    }
    keep_e->form = new_e->form = p_front->form = new_p->form = 0;
    *err = 0;
    return nt;
}

int ag_te_pedge_to_twin_edge(AG_TEDGE* te, double tol, int* err)
{
    (void)tol;
    AG_TEDGE* tw = te ? te->twin : NULL;
    double d[2];
    if (!tw || !tw->edge || !te->pedge || ag_crv_get_domain((AG_CURVE*)tw->edge, d) != 0) {
        *err = 1;
        return 0;
    }
    /* A twin edge on 2..5 puts the pedge on -5..-2 when reversed and on 2..5 otherwise. *err is
       not cleared on success, so the caller sets it beforehand. */
    if (ag_te_twin_revedge(tw))
        ag_crv_reparam(te->pedge, -d[1], -d[0]);
    else
        ag_crv_reparam(te->pedge, d[0], d[1]);
    return 1;
}

static int knots_of(const AG_TEDGE* te)
{
    const AG_CURVE* c = (const AG_CURVE*)te->edge;
    /* Four cubic spans give 4 + 6 - 1 = 9; only the first spline is counted, and a missing curve
       gives 0. */
    return c && c->bs0 ? c->bs0->spans + 2 * c->bs0->degree - 1 : 0;
}

static void floor_tol(double* t)
{
    /* Rounding noise becomes exactly 0 and any other small value is raised, so 3e-8 turns into
       1e-6. */
    if (*t < TINY_TOL)
        *t = 0.0;
    else if (*t < 1e-6)
        *t = 1e-6;
}

void ag_te_pair(double tol, double dev, AG_TEDGE* te1, int* err, AG_TEDGE* te2)
{
    *err = 0;
    /* Linked first, since the re-timing and the revedge rule below both read twin. */
    te1->twin = te2;
    te2->twin = te1;
    AG_TEDGE* drop;
    /* If just one 3D curve has a negligible tolerance, that one is kept. Otherwise the one with
       more knots goes, and te1's goes on a tie. */
    if ((te1->e_tol < TINY_TOL) != (te2->e_tol < TINY_TOL))
        drop = te1->e_tol < TINY_TOL ? te2 : te1;
    else
        drop = knots_of(te1) >= knots_of(te2) ? te1 : te2;
    AG_TEDGE* keep = drop == te1 ? te2 : te1;
    /* With dev 2e-5, a dropped e_tol of 1e-5 and a kept one of 0, the sum is 3e-5. */
    drop->e_tol = drop->e_tol + keep->e_tol + dev;
    drop->pe_tol = dev + keep->e_tol + drop->pe_tol;
    floor_tol(&te2->e_tol);
    floor_tol(&te2->pe_tol);
    floor_tol(&te1->e_tol);
    floor_tol(&te1->pe_tol);
    ag_te_pedge_to_twin_edge(drop, tol, err);
    if (*err)
        return;
    drop->revedge = ag_te_twin_revedge(keep);
    /* Freed only after the pedge was re-timed, so a failure above leaves the curve in place. */
    ag_free(&drop->edge);
    te1->gcon = te2->gcon = -1;
    int flag = 0;
    ag_te_gcon(te2, &flag);
}

int ag_te_te_pair_overlap(AG_TEDGE* te_a, AG_TEDGE* te_b, double tol, int* err)
{
    *err = 0;
    int counts[2], match[2][3];
    double tpar[2][4], epar[2][4], dmax = 0.0;
    int n =
        ag_te_pair_overlap(te_a, te_b, counts, match, tpar, epar, tol, tol, 0, 5, NULL, NULL, &dmax, NULL, NULL, NULL);
    if (n <= 0)
        return 0;
    AG_TEDGE* te[2] = {te_a, te_b};
    AG_TEDGE* pieces[2][3];
    for (int x = 0; x < 2; ++x) {
        /* Cut from the start on: each cut leaves the rest in the new
         * tedge, in the order the tedge runs. */
        int rev = te[x]->revedge != 0;
        int k = counts[x];
        pieces[x][0] = te[x];
        for (int i = 1; i < k; ++i) {
            /* Cut parameters are numbered along the 3D curve, so a reversed tedge in three pieces
               is cut at 2 first, then at 1. */
            int c = rev ? k - i : i;
            double own = tpar[x][c];
            /* The pedge parameter is found again on the remaining piece, with the overlap test's
               value as fallback. */
            if (ag_te_edge_params(pieces[x][i - 1], epar[x][c], &own, NULL) != 0)
                own = tpar[x][c];
            if (!(pieces[x][i] = ag_te_split_at(pieces[x][i - 1], own, epar[x][c], err)))
                return 0;
        }
    }
    int made = 0;
    for (int i = 0; i < counts[0]; ++i) {
        /* Matches count from 1, and 0 means the piece has no partner. */
        int j = match[0][i];
        if (!j)
            continue;
        /* Piece numbers follow the 3D curve but pieces[] follows the tedge: of three pieces on a
           reversed tedge, number 0 is at index 2. */
        int ia = te_a->revedge ? counts[0] - 1 - i : i;
        int jb = te_b->revedge ? counts[1] - j : j - 1;
        ag_te_pair(tol, dmax, pieces[1][jb], err, pieces[0][ia]);
        if (*err)
            return 0;
        ++made;
    }
    return made;
}
