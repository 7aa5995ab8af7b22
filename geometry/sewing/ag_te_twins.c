/* Pairing two tedges of different faces as twins where they overlap: the
 * common stretch found by the overlap test, each tedge cut in place at its
 * ends (the new tedge following the old one in its loop), and the matching
 * pieces linked, one keeping its 3D curve, the other re-timed onto it with
 * the measured deviation added to its tolerances. */
#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_sewing.h"
#include "geometry/ag_uv_trim.h"

#include <math.h>

static AG_FACE* face_of(const AG_TEDGE* te) { return te && te->owner ? te->owner->owner : NULL; }

static int flip_of(const AG_TEDGE* te)
{
    AG_FACE* f = face_of(te);
    return f ? f->flipnorm != 0 : 0;
}

/* A tedge runs with its face's orientation when revedge equals flipnorm. */
static int eff(const AG_TEDGE* te) { return (te->revedge != 0) == flip_of(te); }

int ag_te_te_dir(AG_TEDGE* a, AG_TEDGE* b) { return eff(a) != eff(b) ? 1 : -1; }

int ag_te_twin_revedge(AG_TEDGE* y)
{
    if (!y || !y->twin)
        return 0;
    return ((y->revedge != 0) != flip_of(y)) == flip_of(y->twin);
}

int ag_crv_prep_split(AG_CURVE* crv, double t, const double* P, const double* T, const double* T2)
{
    if (!crv || !crv->bs0)
        return 1;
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
    double m = te->revedge ? -t_pedge : t_pedge;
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
    AG_CURVE *keep_e = te->revedge ? edge : e_front, *new_e = te->revedge ? e_front : edge;
    AG_CURVE* new_p = te->pedge;
    te->pedge = p_front;
    te->edge = keep_e;
    if (fabs(t_edge - m) > 1e-10) {
        /* Remapping answers null only for a curve without splines: never an edge's. */
        (void)ag_crv_reparam(keep_e, te->revedge ? m : d[0], te->revedge ? d[1] : m);
        (void)ag_crv_reparam(new_e, te->revedge ? d[0] : m, te->revedge ? m : d[1]);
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
    /* Remapping answers null only for a curve without splines: never a pedge's. */
    if (ag_te_twin_revedge(tw))
        (void)ag_crv_reparam(te->pedge, -d[1], -d[0]);
    else
        (void)ag_crv_reparam(te->pedge, d[0], d[1]);
    return 1;
}

static int knots_of(const AG_TEDGE* te)
{
    const AG_CURVE* c = (const AG_CURVE*)te->edge;
    return c && c->bs0 ? c->bs0->spans + 2 * c->bs0->degree - 1 : 0;
}

static void floor_tol(double* t)
{
    if (*t < ag_tol.eps10)
        *t = 0.0;
    else if (*t < 1e-6)
        *t = 1e-6;
}

void ag_te_pair(double tol, double dev, AG_TEDGE* te1, int* err, AG_TEDGE* te2)
{
    *err = 0;
    te1->twin = te2;
    te2->twin = te1;
    AG_TEDGE* drop;
    if ((te1->e_tol < ag_tol.eps10) != (te2->e_tol < ag_tol.eps10))
        drop = te1->e_tol < ag_tol.eps10 ? te2 : te1;
    else
        drop = knots_of(te1) >= knots_of(te2) ? te1 : te2;
    AG_TEDGE* keep = drop == te1 ? te2 : te1;
    drop->e_tol = drop->e_tol + keep->e_tol + dev;
    drop->pe_tol = dev + keep->e_tol + drop->pe_tol;
    floor_tol(&te2->e_tol);
    floor_tol(&te2->pe_tol);
    floor_tol(&te1->e_tol);
    floor_tol(&te1->pe_tol);
    if (!ag_te_pedge_to_twin_edge(drop, tol, err))
        return;
    drop->revedge = ag_te_twin_revedge(keep);
    ag_free(&drop->edge);
    te1->gcon = te2->gcon = -1;
    int flag = 0;
    /* A continuity that cannot be decided stays -1, to be tried again when
     * asked for. */
    (void)ag_te_gcon(te2, &flag);
}

/* A parameter of the 3D edge before te was cut at t_edge, on the piece it
 * lies on after the cut: the pieces are re-timed onto [d0, m] and [m, d1]
 * when the cut's pedge parameter m (negated on a reversed tedge) differs. */
static double edge_param_after_cut(double x, const double* d, double t_edge, double m)
{
    if (fabs(t_edge - m) <= 1e-10)
        return x;
    if (x >= t_edge)
        return d[1] > t_edge ? m + (x - t_edge) * (d[1] - m) / (d[1] - t_edge) : m;
    return t_edge > d[0] ? d[0] + (x - d[0]) * (m - d[0]) / (t_edge - d[0]) : d[0];
}

/* te cut at the ends of its segments but the last, the pieces in tedge
 * order into pieces[]; 1 on failure (*err set by the cut). */
static int cut_at_segments(AG_TEDGE* te, AG_TE_SEG* segs, int n, AG_TEDGE** pieces, int* err)
{
    pieces[0] = te;
    AG_TE_SEG* s = segs;
    double cut_edge = 0.0, cut_m = 0.0, d[2] = {0, 0};
    for (int i = 1; i < n; ++i, s = s->next) {
        double es = s->es1;
        if (i > 1)
            es = edge_param_after_cut(es, d, cut_edge, cut_m);
        AG_CURVE* e = pieces[i - 1]->edge;
        if (!e || ag_crv_get_domain(e, d) != 0)
            return 1;
        cut_edge = es;
        cut_m = te->revedge ? -s->ps1 : s->ps1;
        if (!(pieces[i] = ag_te_split_at(pieces[i - 1], s->ps1, es, err)))
            return 1;
    }
    return 0;
}

int ag_te_te_pair_overlap(AG_TEDGE* te_a, AG_TEDGE* te_b, double tol, int* err)
{
    *err = 0;
    int na = 0, nb = 0, made = 0;
    AG_TE_SEG *sa = NULL, *sb = NULL;
    AG_TEDGE *pa[3], *pb[3];
    if (ag_te_te_overlap(te_a, te_b, tol, &na, &sa, &nb, &sb, err) > 0 && !*err && na <= 3 && nb <= 3 &&
        !cut_at_segments(te_a, sa, na, pa, err) && !cut_at_segments(te_b, sb, nb, pb, err)) {
        AG_TE_SEG* s = sa;
        for (int i = 0; i < na; ++i, s = s->next) {
            if (s->match <= 0)
                continue;
            ag_te_pair(tol, s->dev, pb[s->match - 1], err, pa[i]);
            if (*err) {
                made = 0;
                break;
            }
            ++made;
        }
    }
    ag_te_seg_list_free(&sa);
    ag_te_seg_list_free(&sb);
    return made;
}
