/* The standard per-patch solver of the closest-point search: start values
 * from the iso-curves of the patch's power form, a Newton projection from
 * there, and alternating iso-curve projections when Newton fails. The
 * iso-curves of a POWER01 patch are POWER01 curves whose coefficients are
 * the patch's columns (rows) summed by Horner's rule, so they cost no
 * conversion. */
#include "geometry/ag_curve.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

static const double PATCH_TOL = 1e-6;
enum { ISO_ITERATIONS = 16 };

/* The coefficients of the curve at u = s (along_u: the curve runs in v) or
 * v = s of a power-form patch into bs, a POWER01 curve of the matching
 * degree and point size. */
static void power_iso(AG_SURFACE* patch, double s, int fixed_u, AG_SPLINE* bs)
{
    int c = ag_srf_cv_size(patch);
    int inner = fixed_u ? patch->mu : patch->mv, outer = fixed_u ? patch->mv : patch->mu;
    AG_CNODE* q = bs->node0;
    AG_SNODE* line = patch->node0;
    for (int j = 0; j <= outer; ++j, q = q->next, line = fixed_u ? line->vnext : line->unext) {
        AG_SNODE* nd = fixed_u ? ag_snode_step_u(line, inner) : ag_snode_step_v(line, inner);
        ag_v_copy(nd->Pw, q->Pw, c);
        for (int i = inner - 1; i >= 0; --i) {
            nd = fixed_u ? nd->uprev : nd->vprev;
            for (int x = 0; x < c; ++x)
                q->Pw[x] = q->Pw[x] * s + nd->Pw[x];
        }
    }
}

/* A one-span POWER01 curve held on the stack, so that the iso-curves of a
 * search cost no memory: its nodes, coefficients and two knots. */
enum { ISO_MAX_DEGREE = 24, ISO_MAX_HDIM = AG_MAX_DIM + 1 };
typedef struct iso_curve {
    AG_SPLINE bs;
    AG_CNODE nodes[ISO_MAX_DEGREE + 1];
    double cvs[(ISO_MAX_DEGREE + 1) * ISO_MAX_HDIM];
    double knots[2];
} iso_curve;

/* The curve for the iso-curves of the patch in one direction (fixed_u: the
 * curve runs in v); null when the patch is too large for it. */
static AG_SPLINE* iso_curve_for(AG_SURFACE* patch, int fixed_u, iso_curve* iso)
{
    int p = fixed_u ? patch->mv : patch->mu, c = ag_srf_cv_size(patch);
    if (p < 1 || p > ISO_MAX_DEGREE || c > ISO_MAX_HDIM)
        return NULL;
    AG_SPLINE* bs = &iso->bs;
    memset(bs, 0, sizeof *bs);
    bs->type = AG_SPLINE_ID;
    bs->ctype = AG_POWER01;
    bs->dim = patch->dim;
    bs->degree = p;
    bs->spans = 1;
    bs->rat = c > patch->dim ? -1 : 0;
    iso->knots[0] = 0.0;
    iso->knots[1] = 1.0;
    for (int k = 0; k <= p; ++k) {
        AG_CNODE* q = &iso->nodes[k];
        q->next = k < p ? &iso->nodes[k + 1] : NULL;
        q->prev = k > 0 ? &iso->nodes[k - 1] : NULL;
        q->Pw = iso->cvs + k * c;
        q->t = &iso->knots[k == 0 ? 0 : 1];
    }
    bs->node0 = bs->node = &iso->nodes[0];
    bs->noden = &iso->nodes[p];
    return bs;
}

/* Closest parameter on the iso-curve at s and the squared distance there;
 * -1 when none was found. */
static double iso_closest(AG_SURFACE* patch, AG_SPLINE* bs, double s, int fixed_u, const double* P, double* t)
{
    power_iso(patch, s, fixed_u, bs);
    double d2 = -2.0;
    if (!ag_bs_span_closest(bs, NULL, NULL, P, &d2, t))
        return -1.0;
    return d2;
}

/* The nearest point of each of the nu iso-curves at fixed u and nv at fixed
 * v, as (s, t, squared distance) triples; returns how many were found. */
static int grid_candidates(AG_SURFACE* patch, const double* P, int nu, int nv, double (*cand)[3], int room)
{
    iso_curve iso_v, iso_u;
    AG_SPLINE* along_v = iso_curve_for(patch, 1, &iso_v);
    AG_SPLINE* along_u = iso_curve_for(patch, 0, &iso_u);
    int n = 0;
    for (int dir = 0; dir < 2; ++dir) {
        int count = dir == 0 ? nu : nv;
        AG_SPLINE* bs = dir == 0 ? along_v : along_u;
        for (int i = 0; bs && i < count && n < room; ++i) {
            double s = i == 0 ? 0.0 : i == count - 1 ? 1.0 : (double)i / (count - 1), t = 0.0;
            double d = iso_closest(patch, bs, s, dir == 0, P, &t);
            if (d < 0.0)
                continue;
            cand[n][0] = dir == 0 ? s : t;
            cand[n][1] = dir == 0 ? t : s;
            cand[n][2] = d;
            ++n;
        }
    }
    return n;
}

enum { MAX_CANDIDATES = 2 * (ISO_MAX_DEGREE + 1) };

void ag_srf_closest_grid(AG_SURFACE* patch, const double* P, int nu, int nv, double* uv, double* d2)
{
    double cand[MAX_CANDIDATES][3];
    int n = grid_candidates(patch, P, nu, nv, cand, MAX_CANDIDATES);
    if (n == 0) {
        uv[0] = uv[1] = 0.5;
        *d2 = -1.0;
        return;
    }
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (cand[i][2] < cand[best][2])
            best = i;
    uv[0] = cand[best][0];
    uv[1] = cand[best][1];
    *d2 = cand[best][2];
}

int ag_srf_closest_iso(AG_SURFACE* patch, const double* P, double tol, int n, double* uv, double* d2)
{
    int mapped = patch->stype != AG_POWER01;
    double st[2] = {uv[0], uv[1]};
    /* A patch is one span of its surface, of length both ways: its unit square is had. */
    if (mapped)
        (void)ag_srf_param_to_unit(st, patch, uv);
    iso_curve iso_v, iso_u;
    AG_SPLINE* along_v = iso_curve_for(patch, 1, &iso_v);
    AG_SPLINE* along_u = iso_curve_for(patch, 0, &iso_u);
    int converged = 0;
    if (along_v && along_u && patch->dim <= AG_MAX_DIM) {
        double X[AG_MAX_DIM] = {0.0}, Xprev[AG_MAX_DIM] = {0.0};
        double* values[1] = {X};
        int left = n;
        for (;;) {
            iso_closest(patch, along_v, st[0], 1, P, &st[1]);
            iso_closest(patch, along_u, st[1], 0, P, &st[0]);
            if (ag_bs_eval_derivs_values(st[0], 0, along_u, values) < 0)
                break;
            double delta = ag_v_dist2(X, Xprev, patch->dim);
            ag_v_copy(X, Xprev, patch->dim);
            *d2 = ag_v_dist2(P, X, patch->dim);
            if (!(delta > tol * tol / 4.0)) {
                converged = 1;
                break;
            }
            if (--left <= 0)
                break;
        }
    }
    if (mapped)
        ag_srf_param_from_unit(st, patch, uv);
    else
        uv[0] = st[0], uv[1] = st[1];
    return converged;
}

/* ---- Subdivision of the Bezier net ------------------------------------------------ */

/* The Bezier net of a 3D patch in homogeneous coordinates on the stack,
 * with the part of the unit square it covers. */
enum {
    NET_MAX_DEGREE = 8,
    NET_MAX_POINTS = (NET_MAX_DEGREE + 1) * (NET_MAX_DEGREE + 1),
    NET_MAX_HDIM = 4,
    SPLIT_DEPTH = 3
};
typedef struct bezier_net {
    int mu, mv, c, dim;
    double s0, s1, t0, t1;
    double pw[NET_MAX_POINTS * NET_MAX_HDIM];
} bezier_net;

static double* net_pt(bezier_net* n, int i, int j) { return n->pw + (size_t)(j * (n->mu + 1) + i) * n->c; }

static int net_from_patch(AG_SURFACE* patch, bezier_net* n)
{
    n->mu = patch->mu, n->mv = patch->mv, n->c = ag_srf_cv_size(patch), n->dim = patch->dim;
    if (n->mu > NET_MAX_DEGREE || n->mv > NET_MAX_DEGREE || n->dim != 3 || n->c > NET_MAX_HDIM)
        return -1;
    n->s0 = n->t0 = 0.0;
    n->s1 = n->t1 = 1.0;
    int weigh = n->c > n->dim && patch->ratu != -1 && patch->ratv != -1;
    AG_SNODE* row = patch->node0;
    for (int j = 0; j <= n->mv; ++j, row = row->vnext) {
        AG_SNODE* nd = row;
        for (int i = 0; i <= n->mu; ++i, nd = nd->unext) {
            double* q = net_pt(n, i, j);
            ag_v_copy(nd->Pw, q, n->c);
            if (weigh)
                for (int x = 0; x < n->dim; ++x)
                    q[x] *= q[n->dim];
        }
    }
    return 0;
}

/* Squared distance from P to the box of the net's points; 0 when a weight
 * is not positive (no bound). */
static double net_box_dist2(bezier_net* n, const double* P)
{
    double lo[3], hi[3];
    for (int k = 0; k < (n->mu + 1) * (n->mv + 1); ++k) {
        const double* q = n->pw + (size_t)k * n->c;
        double w = n->c > n->dim ? q[n->dim] : 1.0;
        if (!(w > 0.0))
            return 0.0;
        for (int x = 0; x < n->dim; ++x) {
            double y = q[x] / w;
            if (k == 0 || y < lo[x])
                lo[x] = y;
            if (k == 0 || y > hi[x])
                hi[x] = y;
        }
    }
    AG_BOX box = {lo, hi};
    return ag_box_pt_dist2(&box, P, n->dim);
}

/* Halves the net at the middle of u (along_u) or v: a keeps the lower half,
 * b receives the upper. */
static void net_split(bezier_net* a, bezier_net* b, int along_u)
{
    *b = *a;
    int p = along_u ? a->mu : a->mv, lines = along_u ? a->mv : a->mu, c = a->c;
    for (int l = 0; l <= lines; ++l) {
        double work[(NET_MAX_DEGREE + 1) * NET_MAX_HDIM];
        for (int i = 0; i <= p; ++i)
            ag_v_copy(along_u ? net_pt(a, i, l) : net_pt(a, l, i), work + i * c, c);
        /* de Casteljau at 1/2: the left edge of each level goes to a, the
         * right edge to b. */
        for (int r = 0; r <= p; ++r) {
            ag_v_copy(work, along_u ? net_pt(a, r, l) : net_pt(a, l, r), c);
            ag_v_copy(work + (p - r) * c, along_u ? net_pt(b, p - r, l) : net_pt(b, l, p - r), c);
            for (int i = 0; i < p - r; ++i)
                for (int x = 0; x < c; ++x)
                    work[i * c + x] = 0.5 * (work[i * c + x] + work[(i + 1) * c + x]);
        }
    }
    if (along_u) {
        double m = 0.5 * (a->s0 + a->s1);
        a->s1 = b->s0 = m;
    } else {
        double m = 0.5 * (a->t0 + a->t1);
        a->t1 = b->t0 = m;
    }
}

/* Keeps (st, d) when nearer than the best so far (or the first). */
static void keep_nearer(double* best, double* best_st, const double* st, double d)
{
    if (d >= 0.0 && (*best < 0.0 || d < *best)) {
        *best = d;
        best_st[0] = ag_clamp(st[0], 0.0, 1.0);
        best_st[1] = ag_clamp(st[1], 0.0, 1.0);
    }
}

/* Newton on the patch from a point of the unit square; the candidate is
 * kept when nearer. 1 when Newton converged. */
static int newton_from(AG_SURFACE* patch, const double* P, const double* st0, double* best, double* st)
{
    double uv0[2], Q[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    ag_srf_param_from_unit(st0, patch, uv0);
    double u = uv0[0], v = uv0[1];
    int ok = ag_srf_closest_param_in(patch, P, &u, &v, Q, -PATCH_TOL);
    double nuv[2] = {u, v}, nst[2];
    /* A patch is one span of its surface, of length both ways: its unit square is had. */
    (void)ag_srf_param_to_unit(nst, patch, nuv);
    if (Q[0] != HUGE_VAL)
        keep_nearer(best, st, nst, ag_v_dist2(Q, P, 3));
    return ok;
}

/* Global search inside the patch: quarters whose boxes come nearer than
 * the best point so far are split further, and Newton runs from the
 * middle of each quarter left at the depth limit. Quarters are visited
 * nearer box first, so the bound tightens early. */
static void split_search(AG_SURFACE* patch, const double* P, bezier_net* net, int depth, double* best, double* st)
{
    if (*best >= 0.0 && net_box_dist2(net, P) >= *best)
        return;
    if (depth == SPLIT_DEPTH) {
        double mid[2] = {0.5 * (net->s0 + net->s1), 0.5 * (net->t0 + net->t1)};
        newton_from(patch, P, mid, best, st);
        return;
    }
    bezier_net q[4];
    q[0] = *net;
    net_split(&q[0], &q[2], 1);
    net_split(&q[0], &q[1], 0);
    net_split(&q[2], &q[3], 0);
    double d[4];
    int order[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        d[i] = net_box_dist2(&q[i], P);
    for (int i = 1; i < 4; ++i)
        for (int k = i; k > 0 && d[order[k]] < d[order[k - 1]]; --k) {
            int t = order[k];
            order[k] = order[k - 1];
            order[k - 1] = t;
        }
    for (int i = 0; i < 4; ++i)
        split_search(patch, P, &q[order[i]], depth + 1, best, st);
}

/* Squared distance from P to the patch at a point of its unit square, or
 * -1 when it cannot be evaluated. */
static double exact_dist2(AG_SURFACE* patch, const double* P, const double* st)
{
    double uv[2], S[AG_MAX_DIM];
    ag_srf_param_from_unit(st, patch, uv);
    if (patch->dim > AG_MAX_DIM || ag_srf_eval_pt(uv[0], uv[1], patch, S) < 0)
        return -1.0;
    return ag_v_dist2(S, P, patch->dim);
}

int ag_srf_closest_patch_fn(AG_SURFACE* patch, int user, const double* P, double* uv, double* d2)
{
    (void)user;
    AG_SURFACE* power = ag_srf_copy_data(patch, NULL);
    if (!power)
        return -1;
    /* The conversion is in place and answers the copy it was given. */
    (void)ag_srf_bezier_to_power(power);
    power->stype = AG_POWER01;

    /* A folded patch has several local minima: Newton runs from the
     * nearest point of every iso-curve, not from the best one alone. The
     * best of every candidate is kept, so a failed or unfinished search
     * never replaces a nearer point found before it. */
    double cand[MAX_CANDIDATES][3];
    /* An exact evaluator makes the proxy net's degrees meaningless: a 3 x 3
     * grid of iso-curves instead. */
    int exact = ag_srf_has_tag38(patch);
    int n = grid_candidates(power, P, exact ? 3 : patch->mu, exact ? 3 : patch->mv, cand, MAX_CANDIDATES);
    double best = -1.0, st[2] = {0.5, 0.5};
    for (int i = 0; i < n; ++i) {
        if (exact) /* the proxy's distances are not the surface's */
            cand[i][2] = exact_dist2(patch, P, cand[i]);
        keep_nearer(&best, st, cand[i], cand[i][2]);
    }
    int converged = 0;
    for (int i = 0; i < n && patch->dim == 3; ++i)
        converged |= newton_from(patch, P, cand[i], &best, st);
    bezier_net net;
    if (!exact && net_from_patch(patch, &net) == 0)
        split_search(patch, P, &net, 0, &best, st);
    if (!converged) {
        double ist[2] = {st[0], st[1]}, d = -1.0;
        /* Unconverged, it leaves its last point, kept only when nearer. */
        (void)ag_srf_closest_iso(power, P, PATCH_TOL, ISO_ITERATIONS, ist, &d);
        keep_nearer(&best, st, ist, exact ? exact_dist2(patch, P, ist) : d);
    }
    ag_srf_release(&power);
    if (best < 0.0)
        return 0;
    uv[0] = st[0];
    uv[1] = st[1];
    *d2 = best;
    return 1;
}
