/* Surfaces laid out from the control points of one, two or four splines:
 * ruled surfaces between two rails, sweeps along a straight line, cubic
 * Hermite blends between two boundary splines, and ribbons that join a
 * curve to a copy moved sideways; and the control-point combination of two
 * splines. */
#include "geometry/ag_fit.h"
#include "geometry/ag_proximity.h"
#include "geometry/ag_spline_arith.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/ag_surface_prepare.h"
#include "geometry/surface_build/ag_srf_construct_internal.h"

#include <math.h>

/* The two control rows (or columns) across the ruling: the first takes
 * bs1's points, the second bs2's. A rail without weights gives weight 1
 * when the surface has them, so that nothing is read past its points. */
static void fill_rails(AG_SURFACE* srf, AG_SPLINE* bs1, AG_SPLINE* bs2, int dir)
{
    int n = ag_bs_cv_count(bs1) < ag_bs_cv_count(bs2) ? ag_bs_cv_count(bs1) : ag_bs_cv_count(bs2);
    int rational = bs1->rat != 0;
    AG_SNODE* first = srf->node0;
    AG_SNODE* second = dir ? first->vnext : first->unext;
    AG_CNODE *p = bs1->node0, *q = bs2->node0;
    for (int i = 0; i < n; ++i, p = p->next, q = q->next) {
        ag_v_copy(p->Pw, first->Pw, rational ? 4 : 3);
        ag_v_copy(q->Pw, second->Pw, 3);
        if (rational)
            second->Pw[3] = bs2->rat ? q->Pw[3] : 1.0;
        first = dir ? first->unext : first->vnext;
        second = dir ? second->unext : second->vnext;
    }
}

AG_SURFACE* ag_srf_ruled(AG_SPLINE* bs1, AG_SPLINE* bs2, double a, double b, int dir)
{
    if (!bs1 || !bs2 || bs1->dim != 3 || bs2->dim != 3 || !bs1->node0 || !bs2->node0)
        return NULL;
    AG_SPLINE* L = ag_bs_new(1, bs1->rat, AG_LINE, 3);
    if (!L)
        return NULL;
    AG_SURFACE* srf = dir ? ag_srf_new_tensor(3, bs1, L) : ag_srf_new_tensor(3, L, bs1);
    ag_bs_release(&L);
    if (!srf)
        return NULL;
    fill_rails(srf, bs1, bs2, dir);
    double* k0 = dir ? srf->node0->v : srf->node0->u;
    double* k1 = dir ? srf->node0->vnext->v : srf->node0->unext->u;
    if (a == b) {
        /* The rulings' own length: measured over the rails' direction,
         * which the knots across do not change. */
        a = 0.0;
        b = ag_srf_mean_iso_length(srf, dir, 4);
        /* No length (a ruling that cannot be evaluated, or rails that
         * meet everywhere) leaves no knot span to lay the rulings over. */
        if (!(b > 0.0)) {
            ag_srf_release(&srf);
            ag_call_error_fn(AG_SRF_RULED_ERR, 1, 904, 2, NULL);
            return NULL;
        }
    }
    *k0 = a;
    *k1 = b;
    ag_srf_box_invalidate(srf);
    (void)ag_srf_set_poles(srf); /* always answers 0 */
    return srf;
}

AG_SURFACE* ag_srf_extrude(AG_SPLINE* bs, const double* w, double s, double b, double c)
{
    if (!bs || bs->dim != 3 || !w)
        return NULL;
    AG_SPLINE* L = ag_bs_new(1, 0, AG_LINE, 3);
    if (!L)
        return NULL;
    ag_v_zero(L->node0->Pw, 3);
    ag_v_scale(s, w, L->noden->Pw, 3);
    *L->node0->t = b < c ? b : c;
    *L->noden->t = b < c ? c : b;
    AG_SURFACE* srf = ag_srf_translational(bs, L);
    ag_bs_release(&L);
    return srf;
}

static int alike(const AG_SPLINE* a, const AG_SPLINE* b)
{
    return a && b && a->node0 && b->node0 && a->spans == b->spans && a->degree == b->degree && a->dim == b->dim &&
           a->rat == b->rat;
}

AG_SURFACE* ag_srf_hermite(AG_SPLINE* c0, AG_SPLINE* d0, AG_SPLINE* c1, AG_SPLINE* d1, double a, double b, int along_v)
{
    if (!alike(c0, d0) || !alike(c0, c1) || !alike(c0, d1) || c0->rat)
        return NULL;
    int dim = c0->dim;
    AG_SPLINE* V = ag_bs_new(3, 0, AG_BEZIER, dim);
    if (!V)
        return NULL;
    *V->node0->t = a;
    *V->noden->t = b;
    AG_SURFACE* srf = ag_srf_new_tensor(dim, c0, V);
    ag_bs_release(&V);
    if (!srf)
        return NULL;
    double h = (b - a) / 3.0;
    AG_CNODE *p0 = c0->node0, *q0 = d0->node0, *p1 = c1->node0, *q1 = d1->node0;
    for (AG_SNODE* nd = srf->node0; nd && p0; nd = nd->unext) {
        AG_SNODE* r1 = nd->vnext;
        AG_SNODE* r2 = r1->vnext;
        AG_SNODE* r3 = r2->vnext;
        ag_v_copy(p0->Pw, nd->Pw, dim);
        ag_v_lin_comb(1.0 - h, p0->Pw, h, q0->Pw, r1->Pw, dim);
        ag_v_lin_comb(1.0 + h, p1->Pw, -h, q1->Pw, r2->Pw, dim);
        ag_v_copy(p1->Pw, r3->Pw, dim);
        p0 = p0->next;
        q0 = q0->next;
        p1 = p1->next;
        q1 = q1->next;
    }
    if (!along_v)
        ag_srf_swap_uv(srf);
    /* The box is a cache made again on demand: one not made now (memory
     * refused) leaves the surface whole. The pole setter always answers 0. */
    (void)ag_srf_box_calc(srf);
    (void)ag_srf_set_poles(srf);
    return srf;
}

int ag_bs_offset_dir(AG_SPLINE* crv, double t, int toward_pt, const double* pt, double* out)
{
    double C[3], D1[3], D2[3], B[3], D[3];
    int plane = 0;
    if (!crv || crv->dim != 3 || ag_eval_d2(t, crv, C, D1, D2) < 0)
        return 0;
    ag_v_cross(D1, D2, B);
    if (toward_pt && pt) {
        double T[3];
        ag_v_sub(pt, C, D, 3);
        if (ag_v_unit_tol(D1, T, 3, ag_tol.eps10))
            ag_v_dec_scaled(ag_v_dot(D, T, 3), T, D, 3);
    } else if ((plane = ag_bs_plane_normal(crv, D)) == 1) {
        /* The plane's normal as it is. */
    } else if (plane == -3) {
        /* A closed plane curve whose turning cannot be had has no side to
         * offset toward (heard where it failed). */
        return 0;
    } else if (ag_v_len(B, 3) < 1e-6) {
        double e[3] = {0, 0, 0}, X[3];
        if (fabs(D1[0]) > fabs(D1[2]))
            e[2] = 1;
        else if (fabs(D1[0]) > fabs(D1[1]))
            e[1] = 1;
        else
            e[0] = 1;
        ag_v_cross(D1, e, X);
        ag_v_cross(X, D1, D);
    } else {
        ag_v_copy(B, D, 3);
    }
    return ag_v_unit_tol(D, out, 3, ag_tol.eps10);
}

enum { RIBBON_SAMPLES = 100 };

/* The offset curve of the ribbon: the curve moved by dist along the
 * sideways direction carried from its start; a translated copy when that
 * direction does not turn. */
static AG_SPLINE* ribbon_offset(AG_SPLINE* crv, double dist, int toward_pt, const double* pt)
{
    double t0 = *crv->node0->t, t1 = *crv->noden->t, b[3], first[3];
    if (ag_bs_offset_dir(crv, t0, toward_pt, pt, b) != 1)
        return NULL;
    ag_v_copy(b, first, 3);
    double* block = ag_alloc_dbl(3 * RIBBON_SAMPLES);
    double* params = ag_alloc_dbl(RIBBON_SAMPLES);
    double** pts = ag_alloc(sizeof(double*) * RIBBON_SAMPLES);
    AG_SPLINE* off = NULL;
    int sampled = block && params && pts;
    if (sampled) {
        double change = 0.0;
        for (int i = 0; i < RIBBON_SAMPLES && sampled; ++i) {
            pts[i] = block + 3 * i;
            double f = (double)i / (RIBBON_SAMPLES - 1), t = i == RIBBON_SAMPLES - 1 ? t1 : (1 - f) * t0 + f * t1;
            double C[3], T[3];
            params[i] = i == 0 ? t0 : t;
            if (ag_eval_pt_unit_tan(params[i], crv, C, T) < 0) {
                sampled = 0;
                break;
            }
            if (i > 0) {
                double e = ag_v_dot(b, T, 3), nb[3];
                double s = sqrt(fabs(1 - e * e));
                ag_v_sub_scaled(b, e, T, nb, 3);
                if (s > 0)
                    ag_v_scale(1.0 / s, nb, nb, 3);
                double dc = ag_v_dist(nb, b, 3);
                change = dc > change ? dc : change;
                ag_v_copy(nb, b, 3);
            }
            ag_v_add_scaled(C, dist, b, pts[i], 3);
        }
        if (!sampled) {
            /* no offset without every sample */
        } else if (change < 1e-6) {
            double v[3];
            ag_v_scale(dist, first, v, 3);
            off = ag_bs_translate_copy(crv, v);
        } else {
            int m = ag_bs_n_distinct_spans(crv);
            m = m < 4 ? 4 : m > 50 ? 50 : m;
            off = ag_bs_alloc_knots(3, NULL, NULL, 0, 3, m, 0, 0, 1);
            /* A fit that fails leaves no offset, not the unfitted points. */
            if (off) {
                ag_bs_reparam(off, t0, t1);
                if (ag_bs_fit_step(off, RIBBON_SAMPLES, pts, params, NULL, NULL, NULL, NULL, 0.02, 0.0) != 0)
                    ag_free(&off);
            }
        }
    }
    ag_free_dbl(&block, 3 * RIBBON_SAMPLES);
    ag_free_dbl(&params, RIBBON_SAMPLES);
    ag_dealloc((void**)&pts, sizeof(double*) * RIBBON_SAMPLES);
    return off;
}

AG_SURFACE* ag_srf_ribbon(AG_SPLINE* crv, double dist, int toward_pt, const double* pt)
{
    if (!crv || crv->dim != 3 || !crv->node0)
        return NULL;
    AG_SPLINE* off = ribbon_offset(crv, dist, toward_pt, pt);
    AG_SPLINE* copy = off ? ag_bs_copy(crv, NULL, NULL) : NULL;
    AG_SURFACE* srf = NULL;
    if (copy) {
        ag_bs_reparam(copy, 0, 1);
        ag_bs_reparam(off, 0, 1);
        if (ag_bs_make_compatible(copy, 1e-10, off, 1e-10) == 0) {
            ag_bs_reparam(copy, 0, 1);
            ag_bs_reparam(off, 0, 1);
            srf = ag_srf_ruled(copy, off, 0, 1, 1);
        }
    }
    ag_free(&copy);
    ag_free(&off);
    return srf;
}

AG_SPLINE* ag_bs_lin_comb(double s, AG_SPLINE* bs1, double t, AG_SPLINE* bs2)
{
    if (!bs1 || !bs2)
        return NULL;
    AG_SPLINE* out = ag_bs_copy(bs1, NULL, NULL);
    if (!out)
        return NULL;
    int dim = out->dim < bs2->dim ? out->dim : bs2->dim;
    for (AG_CNODE *p = out->node0, *q = bs2->node0; p && q; p = p->next, q = q->next)
        ag_v_lin_comb(s, p->Pw, t, q->Pw, p->Pw, dim);
    ag_bs_form_reset(out);
    ag_box_invalidate(out);
    return out;
}
