/* Degree elevation of surfaces: in place for a Bezier direction, and into a
 * new surface for a general B-spline direction, where every new control
 * point is the mean of blossom values of the old row curve. Everything is
 * allocated before anything changes. */
#include "geometry/ag_surface_edit.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

enum { MAX_ELEVATED_DEGREE = 31 };

void ag_snode_link_rows(AG_SNODE* lower, AG_SNODE* upper)
{
    for (; lower && upper; lower = lower->unext, upper = upper->unext) {
        if (!lower->vnext)
            lower->vnext = upper;
        if (!upper->vprev)
            upper->vprev = lower;
    }
}

/* 1 when the points are stored as (x, w): the weights must be multiplied
 * in before any blending that is not the rational one. */
static int stored_with_weights(const AG_SURFACE* srf) { return srf->ratu == 1 || srf->ratv == 1; }

/* ---- Bezier directions in place ------------------------------------------------ */

int ag_srf_bezier_elevate(AG_SURFACE* srf, int dir)
{
    if (!srf || !srf->node0 || !srf->noden)
        return -1;
    int along_u = dir == 0;
    int p = along_u ? srf->mu : srf->mv;
    if ((along_u ? srf->nu : srf->nv) != 1 || !(along_u ? ag_srf_clamped_u(srf) : ag_srf_clamped_v(srf)))
        return -1;
    int len = ag_srf_cv_size(srf);
    int lines = along_u ? ag_srf_col_len(srf) : ag_srf_row_len(srf);
    int cv_first = (along_u ? srf->mv : srf->mu) - 1; /* first control line */
    /* Two nodes per grid line, a point for each control line. */
    AG_SNODE** fresh = ag_alloc((size_t)2 * lines * sizeof(AG_SNODE*));
    if (!fresh)
        return -1;
    int made = 0, ok = 1;
    for (; made < 2 * lines && ok; ++made) {
        fresh[made] = ag_alloc(sizeof(AG_SNODE));
        if (!fresh[made])
            ok = 0;
        else
            memset(fresh[made], 0, sizeof(AG_SNODE));
        if (ok && made % 2 == 1 && made / 2 >= cv_first && !(fresh[made]->Pw = ag_alloc_dbl(len)))
            ok = 0;
    }
    if (!ok) {
        for (int i = 0; i < made; ++i)
            if (fresh[i]) {
                if (fresh[i]->Pw)
                    ag_free_dbl(&fresh[i]->Pw, len);
                ag_dealloc((void**)&fresh[i], sizeof(AG_SNODE));
            }
        ag_dealloc((void**)&fresh, (size_t)2 * lines * sizeof(AG_SNODE*));
        return -1;
    }

    int rational = srf->ratu || srf->ratv;
    if (rational)
        (void)ag_srf_to_homogeneous(srf); /* fails only without a surface */
    /* A node before the first and after the last of every line, sharing
     * their knots; each new pair linked to the pair of the line before. */
    AG_SNODE* line = ag_srf_corner(srf);
    for (int l = 0; l < lines; ++l, line = ag_snode_next(line, !along_u)) {
        AG_SNODE* first = line;
        AG_SNODE* last = line;
        while (ag_snode_next(last, along_u))
            last = ag_snode_next(last, along_u);
        AG_SNODE* a = fresh[2 * l];
        AG_SNODE* b = fresh[2 * l + 1];
        a->u = first->u;
        a->v = first->v;
        b->u = last->u;
        b->v = last->v;
        if (along_u) {
            a->unext = first, first->uprev = a;
            b->uprev = last, last->unext = b;
        } else {
            a->vnext = first, first->vprev = a;
            b->vprev = last, last->vnext = b;
        }
        if (l > 0) {
            AG_SNODE *pa = fresh[2 * l - 2], *pb = fresh[2 * l - 1];
            if (along_u) {
                pa->vnext = a, a->vprev = pa;
                pb->vnext = b, b->vprev = pb;
            } else {
                pa->unext = a, a->uprev = pa;
                pb->unext = b, b->uprev = pb;
            }
        }
        if (l < cv_first)
            continue;
        /* Q(p + 1) = P(p), then Q(i) from P(i - 1) and P(i), right to left
         * so that each P(i - 1) is still the old one. */
        AG_SNODE* P = ag_snode_step(line, p - 1 + p, along_u); /* P(p) */
        memcpy(b->Pw, P->Pw, (size_t)len * sizeof(double));
        for (int i = p; i >= 1; --i, P = ag_snode_prev(P, along_u)) {
            const double* prev = ag_snode_prev(P, along_u)->Pw;
            double a0 = (double)i / (p + 1), a1 = (double)(p + 1 - i) / (p + 1);
            for (int x = 0; x < len; ++x)
                P->Pw[x] = a0 * prev[x] + a1 * P->Pw[x];
        }
    }
    ag_dealloc((void**)&fresh, (size_t)2 * lines * sizeof(AG_SNODE*));
    if (along_u)
        ++srf->mu;
    else
        ++srf->mv;
    if (rational) {
        srf->ratu = srf->ratu ? -1 : 0;
        srf->ratv = srf->ratv ? -1 : 0;
        (void)ag_srf_to_nonhomogeneous(srf); /* answers srf itself */
    }
    ag_srf_box_invalidate(srf);
    ag_srf_geometry_changed(srf);
    return 0;
}

int ag_srf_raise_degree(AG_SURFACE* srf, int du, int dv)
{
    if (!srf)
        return -1;
    while (srf->mu < du)
        if (ag_srf_bezier_elevate(srf, 0) != 0)
            return -1;
    while (srf->mv < dv)
        if (ag_srf_bezier_elevate(srf, 1) != 0)
            return -1;
    return 0;
}

/* ---- General directions into a new surface -------------------------------------- */

/* The blossom b(a[0], ..., a[p - 1]) of the polynomial piece of span k
 * (t[k] < t[k + 1]) of the curve with control points P (len doubles each)
 * over the full knot vector t; d is work space of (p + 1) len doubles and
 * receives the value in its last point. */
static const double* blossom(const double* P, const double* t, int p, int k, const double* a, int len, double* d)
{
    memcpy(d, P + (size_t)(k - p) * len, (size_t)(p + 1) * len * sizeof(double));
    for (int r = 1; r <= p; ++r)
        for (int idx = p; idx >= r; --idx) {
            int i = k - p + idx;
            double al = (a[r - 1] - t[i]) / (t[i + p + 1 - r] - t[i]);
            double* D = d + (size_t)idx * len;
            const double* E = D - len;
            for (int x = 0; x < len; ++x)
                D[x] = (1.0 - al) * E[x] + al * D[x];
        }
    return d + (size_t)p * len;
}

/* What one elevation needs besides the new surface. */
typedef struct {
    double *t, *s, *P, *Q, *d, *args;
    int nt, ns, nP, nQ, nd, na;
} ELEVATE_WORK;

static void work_free(ELEVATE_WORK* w)
{
    double** bufs[] = {&w->t, &w->s, &w->P, &w->Q, &w->d, &w->args};
    int sizes[] = {w->nt, w->ns, w->nP, w->nQ, w->nd, w->na};
    for (int i = 0; i < 6; ++i)
        if (*bufs[i])
            ag_free_dbl(bufs[i], sizes[i]);
}

static int work_alloc(ELEVATE_WORK* w)
{
    double** bufs[] = {&w->t, &w->s, &w->P, &w->Q, &w->d, &w->args};
    int sizes[] = {w->nt, w->ns, w->nP, w->nQ, w->nd, w->na};
    for (int i = 0; i < 6; ++i)
        if (!(*bufs[i] = ag_alloc_dbl(sizes[i]))) {
            work_free(w);
            return 0;
        }
    return 1;
}

static AG_SURFACE* elevate(AG_SURFACE* srf, int along_u)
{
    if (!srf || !srf->node0 || !srf->noden)
        return NULL;
    int p = along_u ? srf->mu : srf->mv;
    if (p > MAX_ELEVATED_DEGREE)
        return NULL;
    /* Work on a copy clamped at the domain ends when the direction is not. */
    AG_SURFACE* src = srf;
    if (!(along_u ? ag_srf_clamped_u(srf) : ag_srf_clamped_v(srf))) {
        if (!(src = ag_srf_copy_data(srf, NULL)))
            return NULL;
        double lo = **ag_snode_knot(src->node0, along_u), hi = **ag_snode_knot(src->noden, along_u);
        /* A copy just made has its grid, all a clamp needs. */
        (void)(along_u ? ag_srf_clamp_u : ag_srf_clamp_v)(lo, hi, src);
    }
    int n = along_u ? src->nu : src->nv;
    int grid_len = n + 2 * p - 1;
    /* Distinct knots of the line, each gaining one copy. */
    int runs = 0;
    for (AG_SNODE* nd = ag_srf_corner(src); nd; nd = ag_snode_next(nd, along_u))
        if (!ag_snode_prev(nd, along_u) ||
            *ag_snode_knot(ag_snode_prev(nd, along_u), along_u) != *ag_snode_knot(nd, along_u))
            ++runs;
    int n_new = n + runs - 2, q = p + 1;
    int len = ag_srf_cv_size(src), dim = src->dim;
    int weights = stored_with_weights(src);
    ELEVATE_WORK w = {0};
    w.nt = grid_len + 2;
    w.ns = grid_len + runs + 2;
    w.nP = (n + p) * len;
    w.nQ = (n_new + q) * len;
    w.nd = (p + 1) * len;
    w.na = q;
    AG_SURFACE* out = NULL;
    if (!work_alloc(&w))
        goto done;
    /* Full knot vectors: the grid's knots with the (clamped) ends repeated
     * once more on either side. */
    int k = 1, j = 1;
    for (AG_SNODE* nd = ag_srf_corner(src); nd; nd = ag_snode_next(nd, along_u)) {
        double x = **ag_snode_knot(nd, along_u);
        w.t[k++] = x;
        w.s[j++] = x;
        AG_SNODE* next = ag_snode_next(nd, along_u);
        if (!next || *ag_snode_knot(next, along_u) != *ag_snode_knot(nd, along_u))
            w.s[j++] = x;
    }
    w.t[0] = w.t[1];
    w.t[grid_len + 1] = w.t[grid_len];
    w.s[0] = w.s[1];
    w.s[j] = w.s[j - 1];

    out = along_u ? ag_srf_alloc(dim, 0, q, src->mv, n_new, src->nv, src->ratu, src->ratv, src->formu, src->formv)
                  : ag_srf_alloc(dim, 0, src->mu, q, src->nu, n_new, src->ratu, src->ratv, src->formu, src->formv);
    if (!out)
        goto done;
    if (ag_srf_assign_knots(out, along_u, w.s + 1, 0.0) < 0 ||
        (along_u ? ag_srf_copy_knots_v(src, out) : ag_srf_copy_knots_u(src, out)) < 0) {
        ag_free(&out);
        goto done;
    }
    ag_srf_propagate_knots(out);

    AG_SNODE* in_line = src->node0;
    AG_SNODE* out_line = out->node0;
    for (; in_line && out_line;
         in_line = ag_snode_next(in_line, !along_u), out_line = ag_snode_next(out_line, !along_u)) {
        int i = 0;
        for (AG_SNODE* nd = in_line; nd; nd = ag_snode_next(nd, along_u), ++i) {
            double* dst = w.P + (size_t)i * len;
            memcpy(dst, nd->Pw, (size_t)len * sizeof(double));
            if (weights)
                for (int x = 0; x < dim; ++x)
                    dst[x] *= dst[dim];
        }
        /* New point i: window s(i + 1 .. i + q), any non-empty span of its
         * support inside the domain gives the piece to take blossoms of. */
        for (i = 0; i < n_new + q; ++i) {
            int l = i > q ? i : q;
            int l_end = i + q < n_new + q - 1 ? i + q : n_new + q - 1;
            while (l < l_end && !(w.s[l] < w.s[l + 1]))
                ++l;
            int kk = p;
            while (kk < n + p - 1 && !(w.t[kk] == w.s[l] && w.t[kk] < w.t[kk + 1]))
                ++kk;
            double* Qi = w.Q + (size_t)i * len;
            memset(Qi, 0, (size_t)len * sizeof(double));
            for (int drop = 0; drop < q; ++drop) {
                for (int a = 0, b = 0; a < q; ++a)
                    if (a != drop)
                        w.args[b++] = w.s[i + 1 + a];
                const double* B = blossom(w.P, w.t, p, kk, w.args, len, w.d);
                for (int x = 0; x < len; ++x)
                    Qi[x] += B[x];
            }
            for (int x = 0; x < len; ++x)
                Qi[x] /= q;
            if (weights && Qi[dim] != 0.0)
                for (int x = 0; x < dim; ++x)
                    Qi[x] /= Qi[dim];
        }
        i = 0;
        for (AG_SNODE* nd = out_line; nd; nd = ag_snode_next(nd, along_u), ++i)
            memcpy(nd->Pw, w.Q + (size_t)i * len, (size_t)len * sizeof(double));
    }
    out->poleu = src->poleu;
    out->polev = src->polev;
    /* A periodic direction clamped for the elevation is closed now. */
    if (src != srf && (along_u ? out->formu : out->formv) == 2)
        *(along_u ? &out->formu : &out->formv) = 1;
    out->node = out->node0;
done:
    work_free(&w);
    if (src != srf)
        ag_free(&src);
    return out;
}

AG_SURFACE* ag_srf_elevate_u(AG_SURFACE* srf) { return elevate(srf, 1); }

AG_SURFACE* ag_srf_elevate_v(AG_SURFACE* srf) { return elevate(srf, 0); }

AG_SURFACE* ag_srf_elevate_uv(AG_SURFACE* srf)
{
    AG_SURFACE* once = elevate(srf, 1);
    AG_SURFACE* twice = elevate(once, 0);
    ag_free(&once);
    return twice;
}
