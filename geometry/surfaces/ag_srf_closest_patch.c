/* The standard per-patch solver of the closest-point search: start values
 * from the iso-curves of the patch's power form, a Newton projection from
 * there, and alternating iso-curve projections when Newton fails. The
 * iso-curves of a POWER01 patch are POWER01 curves whose coefficients are
 * the patch's columns (rows) summed by Horner's rule, so they cost no
 * conversion. */
#include "geometry/ag_curve.h"
#include "geometry/ag_surface_closest.h"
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

void ag_srf_closest_grid(AG_SURFACE* patch, const double* P, int nu, int nv, double* uv, double* d2)
{
    iso_curve iso_v, iso_u;
    AG_SPLINE* along_v = iso_curve_for(patch, 1, &iso_v);
    AG_SPLINE* along_u = iso_curve_for(patch, 0, &iso_u);
    int first = 1;
    for (int dir = 0; dir < 2; ++dir) {
        int count = dir == 0 ? nu : nv;
        AG_SPLINE* bs = dir == 0 ? along_v : along_u;
        if (!bs)
            continue;
        for (int i = 0; i < count; ++i) {
            double s = i == 0 ? 0.0 : i == count - 1 ? 1.0 : (double)i / (count - 1), t = 0.0;
            double d = iso_closest(patch, bs, s, dir == 0, P, &t);
            if (d < 0.0 || (!first && d >= *d2))
                continue;
            first = 0;
            *d2 = d;
            uv[0] = dir == 0 ? s : t;
            uv[1] = dir == 0 ? t : s;
        }
    }
    if (first) {
        uv[0] = uv[1] = 0.5;
        *d2 = -1.0;
    }
}

int ag_srf_closest_iso(AG_SURFACE* patch, const double* P, double tol, int n, double* uv, double* d2)
{
    int mapped = patch->stype != AG_POWER01;
    double st[2] = {uv[0], uv[1]};
    if (mapped)
        ag_srf_param_to_unit(st, patch, uv);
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

int ag_srf_closest_patch_fn(AG_SURFACE* patch, int user, const double* P, double* uv, double* d2)
{
    (void)user;
    AG_SURFACE* power = ag_srf_copy_data(patch, NULL);
    if (!power)
        return 0;
    ag_srf_bezier_to_power(power);
    power->stype = AG_POWER01;

    double st[2] = {0.5, 0.5}, best = -1.0;
    ag_srf_closest_grid(power, P, patch->mu, patch->mv, st, &best);

    /* Newton on the patch itself from the best start; the best of every
     * candidate is kept, so a failed or unfinished search never replaces a
     * nearer point found before it. */
    double uv0[2], Q[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    ag_srf_param_from_unit(st, patch, uv0);
    double u = uv0[0], v = uv0[1];
    int newton = patch->dim == 3 && ag_srf_closest_param_in(patch, P, &u, &v, Q, -PATCH_TOL);
    if (patch->dim == 3) {
        double d = ag_v_dist2(Q, P, 3), nuv[2] = {u, v}, nst[2];
        ag_srf_param_to_unit(nst, patch, nuv);
        if (best < 0.0 || d <= best) {
            best = d;
            st[0] = ag_clamp(nst[0], 0.0, 1.0);
            st[1] = ag_clamp(nst[1], 0.0, 1.0);
        }
    }
    if (!newton) {
        double ist[2] = {st[0], st[1]}, d = -1.0;
        ag_srf_closest_iso(power, P, PATCH_TOL, ISO_ITERATIONS, ist, &d);
        if (d >= 0.0 && (best < 0.0 || d < best)) {
            best = d;
            st[0] = ist[0];
            st[1] = ist[1];
        }
    }
    ag_srf_release(&power);
    if (best < 0.0)
        return 0;
    uv[0] = st[0];
    uv[1] = st[1];
    *d2 = best;
    return 1;
}
