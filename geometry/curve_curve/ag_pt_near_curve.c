/* Whether a point lies within a tolerance of a curve, found top down by
 * boxes (the curve's, each spline's, each span's control points', the
 * span's Bezier segment's) before the exact test on the segment, which also
 * reports the nearer segment end and the nearest perpendicular foot. */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_intersect.h"

#include <math.h>

/* Candidates of the distance polynomial of a degree-32 segment. */
#define MAX_FEET 300

/* Zero, negative and very small tolerances are raised to AG_DIST_TOL. Raising twice changes
   nothing, so callers may pass either the raw or the raised value down. */
static double working_tol(double tol) { return tol > AG_DIST_TOL ? tol : AG_DIST_TOL; }

static void clear(AG_PONCRV* res)
{
    /* Only the flags are reset. The foot fields t, T and dT mean something only while perp is set. */
    res->at_knot = 0;
    res->perp = 0;
}

int ag_bez_perp_params(AG_SPLINE* bez, const double* P, double tol, double* t1, int* found, double* ts, int n)
{
    (void)tol;
    double on[MAX_FEET], ext[MAX_FEET];
    int n_on = 0, n_ext = 0;
    *found = 0;
    /* A sphere of radius 0 about P meets the segment only where P lies on it. Such a hit is
       returned alone through t1 with found set; otherwise the extrema of the distance go to ts, at
       most n of them. */
    if (ag_bez_sphere_params(bez, P, 0.0, on, &n_on, ext, &n_ext) < 0)
        return -1;
    if (n_on > 0) {
        *found = 1;
        *t1 = on[0];
        return 1;
    }
    int count = 0;
    for (int i = 0; i < n_ext && count < n; ++i)
        ts[count++] = ext[i];
    return count;
}

int ag_bez_pt_near(const double* P, AG_SPLINE* bez, double tol, AG_PONCRV* res)
{
    clear(res);
    tol = working_tol(tol);
    int dim = bez->dim;
    if (dim > 3)
        return -1;
    double E0[3] = {0, 0, 0}, E1[3] = {0, 0, 0};
    if (ag_bs_end_pt(bez, 0, E0) < 0 || ag_bs_end_pt(bez, 1, E1) < 0)
        return -1;
    double t0 = (*(bez->node0)->t), t1 = (*(bez->noden)->t);
    double cand[MAX_FEET], one = 0.0;
    int found = 0, count = 0;
    if (ag_bs_has_evaluator(bez))
        count = ag_bs_perp_params(P, bez, t0, t1, cand, 10);
    else
        count = ag_bez_perp_params(bez, P, tol, &one, &found, cand, MAX_FEET);
    if (count < 0)
        return -1;
    if (found) {
        cand[0] = one;
        count = 1;
    }
    for (int i = 0; i < count; ++i) {
        double X[3] = {0, 0, 0};
        if (ag_eval_pt(cand[i], bez, X) < 0)
            return -1;
        double d = ag_v_dist(X, P, dim);
        /* Candidates can include far feet as well as near ones, so the smallest distance is kept.
           perp therefore means that a foot exists, not that it is within tolerance. */
        if (!res->perp || d < res->dT) {
            res->perp = 1;
            res->t = cand[i];
            ag_v_copy(X, res->T, 3);
            res->dT = d;
        }
    }
    double d0 = ag_v_dist(E0, P, dim), d1 = ag_v_dist(E1, P, dim);
    /* On a tie the start of the segment is reported. */
    int second = d1 < d0;
    res->s = second ? t1 : t0;
    ag_v_copy(second ? E1 : E0, res->S, 3);
    res->dS = second ? d1 : d0;
    res->at_knot = res->dS < tol;
    return (res->perp && res->dT < tol) || res->at_knot;
}

int ag_bs_span_box_near(const double* P, double tol2, AG_SPLINE* bs)
{
    int dim = bs->dim;
    AG_BOX* box = ag_box_new_empty(dim);
    if (!box)
        return -1;
    AG_CNODE* q = bs->node;
    ag_v_copy(q->Pw, box->min, dim);
    ag_v_copy(q->Pw, box->max, dim);
    int homog = bs->rat == -1;
    /* The degree + 1 control points from the current node on govern this span, and with positive
       weights their box encloses it, so a point far from the box is far from the curve. */
    for (int i = 0; i <= bs->degree && q; ++i, q = q->next) {
        double X[AG_MAX_DIM];
        if (homog)
            ag_v_scale(1.0 / q->Pw[dim], q->Pw, X, dim);
        else
            ag_v_copy(q->Pw, X, dim);
        ag_box_add_pt(box, X, box, dim);
    }
    int near = ag_box_pt_near(box, P, tol2, dim);
    ag_box_release_any(&box, dim);
    return near;
}

/* The local answer replaces the caller's end and foot where it is better. */
static void keep_better(const AG_PONCRV* local, AG_PONCRV* res)
{
    /* End and foot are judged separately, so the result may combine the end of one span with the
       foot of another. */
    if (local->at_knot && (!res->at_knot || local->dS < res->dS)) {
        res->at_knot = 1;
        res->s = local->s;
        ag_v_copy(local->S, res->S, 3);
        res->dS = local->dS;
    }
    if (local->perp && (!res->perp || local->dT < res->dT)) {
        res->perp = 1;
        res->t = local->t;
        ag_v_copy(local->T, res->T, 3);
        res->dT = local->dT;
    }
}

int ag_bs_pt_near(const double* P, AG_SPLINE* bs, double tol, AG_PONCRV* res)
{
    clear(res);
    tol = working_tol(tol);
    double tol2 = tol * tol;
    int dim = bs->dim;
    AG_BOX* box = ag_box(bs);
    if (!box)
        return -1;
    if (!ag_box_pt_near(box, P, tol2, dim))
        return 0;
    AG_CNODE* saved = bs->node;
    int near = 0;
    for (AG_CNODE* q = bs->node0; q && q != bs->noden && near >= 0; q = q->next) {
        /* Nodes sharing one knot value by pointer are passed over to reach the last of them; the
           test below then drops spans whose two knots are equal in value. */
        while (q->next && q->next != bs->noden && q->t == q->next->t)
            q = q->next;
        if (!q->next || (*(q)->t) == (*(q->next)->t))
            continue;
        /* The box test and the segment extraction both work on the spline's current node, so it is
           moved along here and put back after the loop, on errors too. */
        bs->node = q;
        int r = ag_bs_span_box_near(P, tol2, bs);
        if (r <= 0) {
            near = r < 0 ? -1 : near;
            continue;
        }
        /* A span whose segment or box cannot be had is not ruled out. */
        AG_SPLINE* bez = ag_bs_span_bezier(bs, NULL);
        if (!bez) {
            near = -1;
            continue;
        }
        /* It answers its argument, which is not null here. */
        (void)ag_bs_to_nonhomogeneous(bez);
        AG_BOX* bb = ag_box(bez);
        if (!bb) {
            near = -1;
        } else if (ag_box_pt_near(bb, P, tol2, dim)) {
            AG_PONCRV local;
            r = ag_bez_pt_near(P, bez, tol, &local);
            if (r < 0)
                near = -1;
            else {
                /* A hit does not end the loop: later spans may hold a nearer end or foot. A miss
                   leaves near as it was, though its foot can still be recorded. */
                if (r)
                    near = 1;
                keep_better(&local, res);
            }
        }
        ag_bs_release(&bez);
    }
    bs->node = saved;
    return near;
}

int ag_crv_pt_near(const double* P, AG_CURVE* crv, const double* t_hint, double tol, AG_PONCRV* res)
{
    clear(res);
    double w = working_tol(tol);
    AG_BOX* box = ag_box(crv);
    if (!box)
        return -1;
    if (!ag_box_pt_near(box, P, w * w, crv->dim))
        return 0;
    AG_SPLINE* hinted = NULL;
    if (t_hint) {
        /* A copy is passed because the locator takes an address and the caller's hint is const. */
        double t = *t_hint;
        hinted = ag_crv_locate_bs(crv, &t);
        if (hinted) {
            /* The hint only sets which spline is tried first. A hit or an error ends the search;
               after a miss the whole curve is scanned. */
            int r = ag_bs_pt_near(P, hinted, tol, res);
            if (r)
                return r;
        }
    }
    AG_SPLINE* bs = crv->bs0;
    /* The count bounds the walk, since splines linked in a ring never reach a null next. The first
       spline within tolerance wins, even if a later one is nearer. */
    for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next) {
        int r = ag_bs_pt_near(P, bs, tol, res);
        if (r)
            return r;
    }
    return 0;
}
