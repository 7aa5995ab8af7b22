/* Slabs: a patch bounded by a thickened parallelogram in its middle
 * tangent plane, with a measure of how far the control net is from flat,
 * and the distance tests between slabs and points. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

/* Lengths below this count as zero when the frame is set up. */
static const double FRAME_TOL = 1e-6 * 0.001;

AG_SLAB* ag_slab_new(void)
{
    AG_SLAB* slab = ag_alloc(sizeof(AG_SLAB));
    if (slab)
        memset(slab, 0, sizeof *slab);
    return slab;
}

void ag_slab_free(AG_SLAB** pslab)
{
    if (pslab && *pslab)
        ag_dealloc((void**)pslab, sizeof(AG_SLAB));
}

/* du, dv and nrm from the middle partials, or from whichever partial is
 * long enough, or the coordinate axes. */
static void slab_frame(const double* Su, const double* Sv, AG_SLAB* slab)
{
    double lu = ag_v_len(Su, 3), lv = ag_v_len(Sv, 3);
    static const double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
    if (lu >= FRAME_TOL && lv >= FRAME_TOL) {
        ag_v_scale(1.0 / lu, Su, slab->du, 3);
        ag_v_scale(1.0 / lv, Sv, slab->dv, 3);
        double n[3];
        ag_v_cross(slab->du, slab->dv, n);
        double ln = ag_v_len(n, 3);
        if (ln >= FRAME_TOL) {
            ag_v_scale(1.0 / ln, n, slab->nrm, 3);
            return;
        }
    }
    const double* a = lu > FRAME_TOL ? Su : lv > FRAME_TOL ? Sv : NULL;
    if (!a) {
        ag_v_copy(ex, slab->du, 3);
        ag_v_copy(ey, slab->dv, 3);
        ag_v_copy(ez, slab->nrm, 3);
        return;
    }
    /* A unit vector along the long partial and two perpendicular to it. */
    double t[3], p[3], q[3];
    ag_v_scale(1.0 / ag_v_len(a, 3), a, t, 3);
    const double* axis = fabs(t[0]) < 0.6 ? ex : fabs(t[1]) < 0.6 ? ey : ez;
    ag_v_cross(t, axis, p);
    ag_v_scale(1.0 / ag_v_len(p, 3), p, p, 3);
    ag_v_cross(t, p, q);
    if (a == Su) {
        ag_v_copy(t, slab->du, 3);
        ag_v_copy(p, slab->dv, 3);
        ag_v_cross(slab->du, slab->dv, slab->nrm);
    } else {
        ag_v_copy(t, slab->dv, 3);
        ag_v_copy(p, slab->nrm, 3);
        ag_v_cross(slab->dv, slab->nrm, slab->du);
    }
    (void)q;
}

int ag_slab_of_patch(AG_SURFACE* patch, AG_SLAB* slab)
{
    if (!patch || !patch->node0 || !slab || patch->dim != 3)
        return -1;
    if (patch->attr && ag_srf_has_tag38(patch)) {
        /* The exact surface's frame, not the proxy net's. */
        AG_SRF_FRAME f;
        int r = ag_srf_evaluator_cone(patch, &f);
        if (r == 0) {
            ag_v_copy(f.origin, slab->org, 3);
            ag_v_copy(f.x, slab->du, 3);
            ag_v_copy(f.y, slab->dv, 3);
            ag_v_copy(f.n, slab->nrm, 3);
            slab->lu = f.ex;
            slab->lv = f.ey;
            slab->half = f.half;
            slab->flat = f.deviation;
        }
        return r;
    }
    AG_SURFACE* srf = patch;
    AG_SURFACE* copy = NULL;
    if (patch->ratu == -1 || patch->ratv == -1) {
        if (!(copy = ag_srf_copy_data(patch, NULL)))
            return -1;
        /* The conversion is in place and answers the copy it was given. */
        (void)ag_srf_to_nonhomogeneous(copy);
        srf = copy;
    }
    double u[2], v[2], S[3], Su[3], Sv[3];
    /* A built surface always has its corner nodes, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    if (ag_srf_eval_d1(0.5 * (u[0] + u[1]), 0.5 * (v[0] + v[1]), srf, S, Su, Sv) < 0) {
        ag_srf_release(&copy);
        return -1;
    }
    ag_v_copy(S, slab->org, 3);
    slab_frame(Su, Sv, slab);

    /* Dual vectors: coordinates of w = P - org along du and dv within the
     * tangent plane, and along nrm. */
    double a_star[3], b_star[3], tmp[3];
    ag_v_cross(slab->nrm, slab->dv, tmp);
    ag_v_scale(1.0 / ag_v_dot(tmp, slab->du, 3), tmp, a_star, 3);
    ag_v_cross(slab->nrm, slab->du, tmp);
    ag_v_scale(1.0 / ag_v_dot(tmp, slab->dv, 3), tmp, b_star, 3);

    double amin = 0, amax = 0, bmin = 0, bmax = 0, cmin = 0, cmax = 0, slope = 0.0;
    int monotone = 1, rows = srf->mv + 1, cols = srf->mu + 1;
    enum { LOCAL_COLS = 31 };
    double local_b[LOCAL_COLS];
    double* prev_b = cols <= LOCAL_COLS ? local_b : ag_alloc_dbl(cols);
    if (!prev_b) {
        ag_srf_release(&copy);
        return -1;
    }
    AG_SNODE* row = srf->node0;
    for (int j = 0; j < rows; ++j, row = row->vnext) {
        AG_SNODE* nd = row;
        double prev_a = 0.0;
        for (int i = 0; i < cols; ++i, nd = nd->unext) {
            double w[3];
            ag_v_sub(nd->Pw, slab->org, w, 3);
            double a = ag_v_dot(w, a_star, 3), b = ag_v_dot(w, b_star, 3), c = ag_v_dot(w, slab->nrm, 3);
            amin = a < amin ? a : amin, amax = a > amax ? a : amax;
            bmin = b < bmin ? b : bmin, bmax = b > bmax ? b : bmax;
            cmin = c < cmin ? c : cmin, cmax = c > cmax ? c : cmax;
            if ((i > 0 && a < prev_a) || (j > 0 && b < prev_b[i]))
                monotone = 0;
            prev_a = a;
            prev_b[i] = b;
            /* Slope of the net's edges to the next column and row. */
            AG_SNODE* next[2] = {i + 1 < cols ? nd->unext : NULL, j + 1 < rows ? nd->vnext : NULL};
            for (int k = 0; k < 2; ++k) {
                if (!next[k])
                    continue;
                double e[3];
                ag_v_sub(next[k]->Pw, nd->Pw, e, 3);
                double e2 = ag_v_dot(e, e, 3);
                if (e2 >= FRAME_TOL * FRAME_TOL) {
                    double en = ag_v_dot(e, slab->nrm, 3);
                    double g = en * en / e2;
                    slope = g > slope ? g : slope;
                }
            }
        }
    }
    if (prev_b != local_b)
        ag_free_dbl(&prev_b, cols);
    for (int x = 0; x < 3; ++x)
        slab->org[x] += amin * slab->du[x] + bmin * slab->dv[x] + 0.5 * (cmax + cmin) * slab->nrm[x];
    slab->lu = amax - amin;
    slab->lv = bmax - bmin;
    slab->half = 0.5 * (cmax - cmin);
    if (slab->lu < 10 * FRAME_TOL || slab->lv < 10 * FRAME_TOL || !monotone) {
        slab->flat = 1.0;
    } else {
        double I = ag_v_dot(slab->du, slab->dv, 3), G = slope;
        double H = (I + 1.0) * 2.0 * G, D = H + (1.0 - I * I) * (1.0 - G);
        slab->flat = D == 0.0 ? 1.0 : H / D;
    }
    ag_srf_release(&copy);
    return 0;
}

/* Squared distance from P to the segment A + s d, 0 <= s <= len (d unit). */
static double seg_dist2(const double* A, const double* d, double len, const double* P)
{
    double w[3], X[3];
    ag_v_sub(P, A, w, 3);
    double s = ag_clamp(ag_v_dot(w, d, 3), 0.0, len);
    for (int i = 0; i < 3; ++i)
        X[i] = A[i] + s * d[i];
    return ag_v_dist2(X, P, 3);
}

/* Squared distance from P to the slab's parallelogram; st receives P's
 * in-plane coordinates clamped to it. */
static double pt_rect_dist2(const AG_SLAB* slab, const double* P, double* st)
{
    double w[3], tmp[3];
    ag_v_sub(P, slab->org, w, 3);
    ag_v_cross(slab->nrm, slab->dv, tmp);
    double a = ag_v_dot(w, tmp, 3) / ag_v_dot(tmp, slab->du, 3);
    ag_v_cross(slab->nrm, slab->du, tmp);
    double b = ag_v_dot(w, tmp, 3) / ag_v_dot(tmp, slab->dv, 3);
    double s = ag_clamp(a, 0.0, slab->lu), t = ag_clamp(b, 0.0, slab->lv);
    if (st)
        st[0] = s, st[1] = t;
    if (s == a && t == b) {
        double c = ag_v_dot(w, slab->nrm, 3);
        return c * c;
    }
    /* Outside: the nearest of the four edges. */
    double c1[3], c2[3];
    for (int i = 0; i < 3; ++i) {
        c1[i] = slab->org[i] + slab->lu * slab->du[i];
        c2[i] = slab->org[i] + slab->lv * slab->dv[i];
    }
    double d = seg_dist2(slab->org, slab->du, slab->lu, P);
    double e = seg_dist2(slab->org, slab->dv, slab->lv, P);
    double f = seg_dist2(c1, slab->dv, slab->lv, P);
    double g = seg_dist2(c2, slab->du, slab->lu, P);
    d = e < d ? e : d;
    d = f < d ? f : d;
    return g < d ? g : d;
}

int ag_srf_patch_pt_near(const AG_SLAB* slab, const double* P, double x, double* st)
{
    if (!slab || !P)
        return 0;
    double r = slab->half + x;
    return r * r >= pt_rect_dist2(slab, P, st);
}

double ag_seg_rect_dist(const double* A, const double* d, double len, const AG_SLAB* slab)
{
    return ag_seg_pgram_dist(slab->org, slab->nrm, slab->du, slab->dv, slab->lu, slab->lv, A, d, len);
}

int ag_slab_slab_near(const AG_SLAB* a, const AG_SLAB* b, double x)
{
    if (!a || !b)
        return 1;
    double r = a->half + x + b->half;
    if (r < 1e-6)
        r = 1e-6;
    if (ag_v_dist2(a->org, b->org, 3) < r * r)
        return 1;
    const AG_SLAB* pair[2][2] = {{a, b}, {b, a}};
    for (int k = 0; k < 2; ++k) {
        const AG_SLAB* s = pair[k][0];
        const AG_SLAB* o = pair[k][1];
        double c1[3], c2[3];
        for (int i = 0; i < 3; ++i) {
            c1[i] = s->org[i] + s->lu * s->du[i];
            c2[i] = s->org[i] + s->lv * s->dv[i];
        }
        if (ag_seg_rect_dist(s->org, s->du, s->lu, o) < r || ag_seg_rect_dist(c1, s->dv, s->lv, o) < r ||
            ag_seg_rect_dist(c2, s->du, s->lu, o) < r || ag_seg_rect_dist(s->org, s->dv, s->lv, o) < r)
            return 1;
    }
    return 0;
}
