/* Families of compatible splines fitted together on one knot vector: each
 * member is fitted to its own samples by the adaptive fit, the knots a fit
 * adds go into every other member, and the members fitted before the last
 * change are fitted again. The members differ in where their samples,
 * parameters and end conditions come from: point lists, existing splines,
 * or the trimming edges of two faces. */
#include "geometry/ag_curve_families.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

#include <math.h>
#include <string.h>

/* One member's data: samples with optional tangents and normals, their
 * parameters, and the hard constraints. */
typedef struct {
    int n, dim, ncon;
    double* block; /* 3 n dim: points, tangents, normals */
    double** pts;
    double** tans;
    double** nrms;
    double* params;
    double* cblock; /* 3 ncon dim */
    double** cpts;
    double** ctans;
    double** cnrms;
    double* cparams;
    double L;
} MEMBER;

static int member_alloc(MEMBER* m, int n, int dim, int ncon)
{
    memset(m, 0, sizeof *m);
    m->n = n;
    m->dim = dim;
    m->ncon = ncon;
    size_t pb = sizeof(double*) * (size_t)(n > 0 ? n : 1), cb = sizeof(double*) * (size_t)(ncon > 0 ? ncon : 1);
    m->block = ag_alloc_dbl(3 * n * dim);
    m->pts = ag_alloc(pb);
    m->tans = ag_alloc(pb);
    m->nrms = ag_alloc(pb);
    m->params = ag_alloc_dbl(n);
    m->cblock = ag_alloc_dbl(3 * (ncon > 0 ? ncon : 1) * dim);
    m->cpts = ag_alloc(cb);
    m->ctans = ag_alloc(cb);
    m->cnrms = ag_alloc(cb);
    m->cparams = ag_alloc_dbl(ncon > 0 ? ncon : 1);
    if (!m->block || !m->pts || !m->tans || !m->nrms || !m->params || !m->cblock || !m->cpts || !m->ctans ||
        !m->cnrms || !m->cparams)
        return ag_fit_refused(8);
    for (int i = 0; i < n; ++i) {
        m->pts[i] = m->block + i * dim;
        m->tans[i] = m->nrms[i] = NULL;
    }
    for (int j = 0; j < ncon; ++j) {
        m->cpts[j] = m->ctans[j] = m->cnrms[j] = NULL;
        m->cparams[j] = 0.0;
    }
    return 0;
}

static void member_free(MEMBER* m)
{
    int n = m->n, dim = m->dim, ncon = m->ncon;
    size_t pb = sizeof(double*) * (size_t)(n > 0 ? n : 1), cb = sizeof(double*) * (size_t)(ncon > 0 ? ncon : 1);
    ag_free_dbl(&m->block, 3 * n * dim);
    ag_dealloc((void**)&m->pts, pb);
    ag_dealloc((void**)&m->tans, pb);
    ag_dealloc((void**)&m->nrms, pb);
    ag_free_dbl(&m->params, n);
    ag_free_dbl(&m->cblock, 3 * (ncon > 0 ? ncon : 1) * dim);
    ag_dealloc((void**)&m->cpts, cb);
    ag_dealloc((void**)&m->ctans, cb);
    ag_dealloc((void**)&m->cnrms, cb);
    ag_free_dbl(&m->cparams, ncon > 0 ? ncon : 1);
}

/* Slot k of a constraint's point (0), tangent (1) or normal (2). */
static double* con_slot(MEMBER* m, int j, int k) { return m->cblock + (3 * j + k) * m->dim; }
static double* tan_slot(MEMBER* m, int i) { return m->block + (m->n + i) * m->dim; }
static double* nrm_slot(MEMBER* m, int i) { return m->block + (2 * m->n + i) * m->dim; }

/* Normalised chord-length parameters; L the chord length (at least 1e-6). */
static void chord_params(MEMBER* m)
{
    m->params[0] = 0.0;
    for (int i = 1; i < m->n; ++i)
        m->params[i] = m->params[i - 1] + ag_v_dist(m->pts[i], m->pts[i - 1], m->dim);
    double total = m->n > 1 ? m->params[m->n - 1] : 0.0;
    m->L = total > 1e-6 ? total : 1e-6;
    for (int i = 1; i < m->n - 1; ++i)
        m->params[i] /= m->L;
    if (m->n > 1)
        m->params[m->n - 1] = 1.0;
}

/* ---- The shared procedure ---------------------------------------------------------------------- */

typedef struct {
    int count;
    MEMBER* m;
    AG_SPLINE** bs;
    double tol_d, tol_a1, tol_a2;
    int first_err, second_err;
    int keep_params;     /* the targets keep the sources' parameters */
    int tolerate_change; /* a second-pass span change merges again */
} FAMILY;

static int fit_member(FAMILY* f, int i)
{
    MEMBER* m = &f->m[i];
    return ag_bs_fit_adaptive(f->bs[i], m->n, m->pts, m->tans, m->nrms, m->params, m->ncon, m->cpts, m->ctans, m->cnrms,
                              m->cparams, f->tol_d, f->tol_a1, f->tol_a2, 0.001);
}

/* The merge leaves a periodic target's knot-only nodes at the old spacing:
 * they are continued from the new one. 0, or -1 when a merge or the
 * continued knots failed. */
static int spread_knots(FAMILY* f, int from)
{
    for (int k = 0; k < f->count; ++k)
        if (k != from) {
            if (ag_bs_merge_knots(f->bs[from], f->bs[k], 1e-10) != 0)
                return -1;
            if (f->bs[k]->form == 2 && ag_bs_periodic_knots(f->bs[k]) != 1)
                return -1;
        }
    return 0;
}

static int family_run(FAMILY* f)
{
    if (!f->keep_params)
        for (int i = 0; i < f->count; ++i)
            ag_bs_reparam(f->bs[i], 0.0, 1.0);
    int last_changed = -1;
    for (int i = 0; i < f->count; ++i) {
        int spans = f->bs[i]->spans;
        int rr = fit_member(f, i);
        if (rr != 0)
            return f->first_err;
        if (f->bs[i]->spans != spans) {
            if (spread_knots(f, i) != 0)
                return f->first_err;
            last_changed = i;
        }
    }
    int changes = 0;
    for (int i = 0; i < last_changed; ++i) {
        int spans = f->bs[i]->spans;
        if (fit_member(f, i) != 0)
            return f->second_err;
        if (f->bs[i]->spans != spans) {
            if (!f->tolerate_change || spread_knots(f, i) != 0)
                return f->second_err;
            if (++changes == 2)
                break;
        }
    }
    if (!f->keep_params) {
        double S = 0.0;
        for (int i = 0; i < f->count; ++i)
            S += f->m[i].L;
        for (int i = 0; i < f->count; ++i)
            ag_bs_reparam(f->bs[i], 0.0, S / f->count);
    }
    return 0;
}

static int compatible(int count, AG_SPLINE** bs)
{
    for (int i = 0; i < count; ++i)
        if (!bs[i] || !bs[i]->node0 || !ag_bs_same_knots(bs[0], bs[i]) || bs[i]->dim != bs[0]->dim)
            return 0;
    return 1;
}

static void members_free(MEMBER* m, int count)
{
    if (!m)
        return;
    for (int i = 0; i < count; ++i)
        member_free(&m[i]);
    ag_dealloc((void**)&m, sizeof(MEMBER) * (size_t)count);
}

static MEMBER* members_new(int count)
{
    MEMBER* m = ag_alloc(sizeof(MEMBER) * (size_t)count);
    if (m)
        memset(m, 0, sizeof(MEMBER) * (size_t)count);
    else
        (void)ag_fit_refused(8); /* the report; the failure is answered below */
    return m;
}

static void free_created(int count, AG_SPLINE** bs)
{
    for (int i = 0; i < count; ++i)
        ag_free(&bs[i]);
}

/* Runs the family unless its set-up failed (result non-zero), releases the
 * members and, on failure, the targets made here. */
static int finish(FAMILY* f, int result, int created)
{
    if (!result)
        result = family_run(f);
    members_free(f->m, f->count);
    if (result && created)
        free_created(f->count, f->bs);
    return result;
}

/* Targets made here: count splines from make (degree, dim); -1 (none left)
 * when one cannot be made (heard where it was refused). */
static int make_targets(int count, AG_SPLINE** bs, AG_SPLINE* (*make)(int degree, int dim), int degree, int dim)
{
    for (int i = 0; i < count; ++i)
        bs[i] = make(degree, dim);
    for (int i = 0; i < count; ++i)
        if (!bs[i]) {
            free_created(count, bs);
            return -1;
        }
    return 0;
}

static AG_SPLINE* open_target(int degree, int dim)
{
    AG_SPLINE* bs = ag_bs_new(degree, 0, 0, dim);
    if (!bs)
        (void)ag_fit_refused(8); /* the report; the failure is answered below */
    return bs;
}

/* ---- Samples of splines and curves ------------------------------------------------------------- */

static double sample_density(double tol)
{
    if (tol < 1e-6)
        tol = 0.001;
    return tol <= 1 ? 0.5 / sqrt(tol) : 5.0;
}

/* The sample parameters of n splines of a ring (a curve's, or one spline):
 * the start, then for each span of nonzero length s samples; the count, or
 * fills t when given. extra[j] (when given) raises span j's count. */
static int spline_samples(AG_SPLINE* first, int nbs, double tol, const int* at_least, double* t, double* ends)
{
    double density = sample_density(tol);
    int total = 1, j = 0;
    AG_SPLINE* bs = first;
    if (t)
        t[0] = *first->node0->t;
    for (int b = 0; b < nbs; ++b, bs = bs->next) {
        int spans = ag_bs_n_distinct_spans(bs);
        int* counts = ag_alloc(sizeof(int) * (size_t)(spans > 0 ? spans : 1));
        if (!counts)
            return ag_fit_refused(8);
        (void)ag_bs_span_samples(density, counts, bs); /* always 0 */
        int k = 0;
        for (AG_CNODE* q = ag_bs_first_span(bs); q && k < spans; q = ag_bs_next_span(bs, q), ++k, ++j) {
            int c = counts[k];
            if (at_least && at_least[j] > c)
                c = at_least[j];
            double t0 = *q->t, t1 = *q->next->t;
            for (int s = 1; s <= c; ++s, ++total)
                if (t)
                    t[total] = s == c ? t1 : t0 + s * (t1 - t0) / c;
            if (ends)
                ends[j] = total - 1;
        }
        ag_dealloc((void**)&counts, sizeof(int) * (size_t)(spans > 0 ? spans : 1));
    }
    return total;
}

/* Points and end conditions of a member from one object (a spline or a
 * curve) at the parameters t: point and unit tangent at the start (side +1)
 * and, unless periodic, at the end (side -1). */
static int end_conditions(MEMBER* m, void* ob, double t0, double t1, int periodic)
{
    double K[AG_MAX_DIM];
    m->cpts[0] = con_slot(m, 0, 0);
    m->ctans[0] = con_slot(m, 0, 1);
    if (ag_eval_frenet(t0, ob, 1, m->cpts[0], m->ctans[0], K) < 0)
        return -1;
    m->cparams[0] = m->params[0];
    if (!periodic && m->ncon > 1) {
        m->cpts[1] = con_slot(m, 1, 0);
        m->ctans[1] = con_slot(m, 1, 1);
        if (ag_eval_frenet(t1, ob, -1, m->cpts[1], m->ctans[1], K) < 0)
            return -1;
        m->cparams[1] = m->params[m->n - 1];
    }
    return 0;
}

/* A member sampled from a spline source (keep: its own parameters). */
static int member_from_spline(MEMBER* m, AG_SPLINE* src, double tol, int periodic, int keep, const int* at_least,
                              int extra_cons)
{
    int n = spline_samples(src, 1, tol, at_least, NULL, NULL);
    if (n < 2 || member_alloc(m, n, src->dim, (periodic ? 1 : 2) + extra_cons) != 0 ||
        spline_samples(src, 1, tol, at_least, m->params, NULL) < 0)
        return -1;
    for (int i = 0; i < n; ++i)
        if (ag_eval_pt(m->params[i], src, m->pts[i]) < 0)
            return ag_fit_unreadable(1);
    double t0 = m->params[0], t1 = m->params[n - 1];
    if (!keep)
        chord_params(m);
    else
        m->L = 1.0;
    return end_conditions(m, src, t0, t1, periodic) == 0 ? 0 : ag_fit_unreadable(1);
}

/* ---- Members on point lists -------------------------------------------------------------------- */

/* 1 for missing or too short lists or targets, 2 for targets that do not
 * share their knots, else 0. */
static int point_lists_refused(int count, const int* npts, double** const* pts, AG_SPLINE** bs)
{
    if (count < 1 || !npts || !pts || !bs)
        return 1;
    for (int i = 0; i < count; ++i)
        if (npts[i] < 2 || !pts[i] || !bs[i])
            return 1;
    return compatible(count, bs) ? 0 : 2;
}

int ag_bs_fit_family_points(int count, const int* npts, double** const* pts, const int* const* endkind,
                            double** const* endvec, double tol_d, AG_SPLINE** bs)
{
    int bad = point_lists_refused(count, npts, pts, bs);
    if (bad)
        return bad;
    int dim = bs[0]->dim, periodic = ag_bs_form(bs[0]) == 2, result = 0;
    MEMBER* m = members_new(count);
    if (!m)
        return 3;
    for (int i = 0; i < count && !result; ++i) {
        if (member_alloc(&m[i], npts[i], dim, periodic ? 1 : 2) != 0) {
            result = 3;
            break;
        }
        for (int k = 0; k < npts[i]; ++k)
            ag_v_copy(pts[i][k], m[i].pts[k], dim);
        chord_params(&m[i]);
        for (int e = 0; e < m[i].ncon; ++e) {
            int at = e == 0 ? 0 : npts[i] - 1;
            m[i].cpts[e] = m[i].pts[at];
            m[i].cparams[e] = m[i].params[at];
            int kind = endkind && endkind[i] ? endkind[i][e] : 0;
            const double* vec = endvec && endvec[i] ? endvec[i][e] : NULL;
            if (kind == 1 && vec) {
                m[i].ctans[e] = con_slot(&m[i], e, 1);
                ag_v_copy(vec, m[i].ctans[e], dim);
            } else if (kind == 2 && vec) {
                m[i].cnrms[e] = con_slot(&m[i], e, 2);
                ag_v_copy(vec, m[i].cnrms[e], dim);
            }
        }
    }
    FAMILY f = {count, m, bs, tol_d, 0.1, 0.1, 3, 4, 0, 0};
    return finish(&f, result, 0);
}

int ag_bs_fit_family_constrained(int count, const int* npts, double** const* pts, double** const* tans,
                                 double** const* nrms, const int* const* flags, double tol_d, double tol_a1,
                                 double tol_a2, AG_SPLINE** bs)
{
    int bad = point_lists_refused(count, npts, pts, bs);
    if (bad)
        return bad;
    int dim = bs[0]->dim, result = 0;
    MEMBER* m = members_new(count);
    if (!m)
        return 3;
    for (int i = 0; i < count && !result; ++i) {
        int ncon = 0;
        for (int k = 0; flags && flags[i] && k < npts[i]; ++k)
            ncon += flags[i][k] != 0;
        if (member_alloc(&m[i], npts[i], dim, ncon) != 0) {
            result = 3;
            break;
        }
        for (int k = 0; k < npts[i]; ++k) {
            ag_v_copy(pts[i][k], m[i].pts[k], dim);
            if (tans && tans[i] && tans[i][k]) {
                m[i].tans[k] = tan_slot(&m[i], k);
                ag_v_copy(tans[i][k], m[i].tans[k], dim);
            }
            if (nrms && nrms[i] && nrms[i][k]) {
                m[i].nrms[k] = nrm_slot(&m[i], k);
                ag_v_copy(nrms[i][k], m[i].nrms[k], dim);
            }
        }
        chord_params(&m[i]);
        for (int k = 0, j = 0; j < ncon && k < npts[i]; ++k) {
            if (!flags[i][k])
                continue;
            m[i].cpts[j] = m[i].pts[k];
            m[i].ctans[j] = m[i].tans[k];
            m[i].cnrms[j] = m[i].nrms[k];
            m[i].cparams[j++] = m[i].params[k];
        }
    }
    FAMILY f = {count,
                m,
                bs,
                tol_d < 1e-6 ? 0.001 : tol_d,
                tol_a1 < 1e-6 ? 0.01745 : tol_a1,
                tol_a2 < 1e-6 ? 0.01745 : tol_a2,
                3,
                4,
                0,
                0};
    return finish(&f, result, 0);
}

/* ---- Members sampled from splines ------------------------------------------------------------------ */

static int sources_alike(int count, AG_SPLINE** src, int same_degree)
{
    for (int i = 0; i < count; ++i)
        if (!src[i] || !src[i]->node0 || src[i]->dim != src[0]->dim ||
            (same_degree && src[i]->degree != src[0]->degree))
            return 0;
    return 1;
}

/* A periodic target of the degree with max(degree + 1, 4) uniform spans on
 * [0, 1], the knot-only nodes continuing the spacing; null when it cannot
 * be had whole. */
static AG_SPLINE* periodic_target(int degree, int dim)
{
    int spans = degree + 1 > 4 ? degree + 1 : 4;
    AG_SPLINE* bs = ag_bs_alloc_knots(dim, NULL, NULL, 0, degree, spans, 0, 2, 1);
    if (!bs) {
        (void)ag_fit_refused(8); /* the report; the failure is answered below */
        return NULL;
    }
    bs->form = 2;
    ag_bs_reparam(bs, 0.0, 1.0);
    if (ag_bs_periodic_knots(bs) != 1)
        ag_free(&bs);
    return bs;
}

int ag_bs_fit_family_to_degree(int count, AG_SPLINE** src, double tol, int degree, AG_SPLINE** bs)
{
    if (count < 1 || !src || !bs || !sources_alike(count, src, 0))
        return 1;
    int created = bs[0] == NULL, all_periodic = 1;
    for (int i = 0; i < count; ++i)
        all_periodic = all_periodic && ag_bs_form(src[i]) == 2;
    if (created) {
        if (degree < 1)
            return 1;
        if (make_targets(count, bs, all_periodic ? periodic_target : open_target, degree, src[0]->dim) != 0)
            return 3;
    } else if (!compatible(count, bs)) {
        return 2;
    }
    int periodic = ag_bs_form(bs[0]) == 2, result = 0;
    MEMBER* m = members_new(count);
    if (!m)
        result = 3;
    for (int i = 0; i < count && !result; ++i)
        if (member_from_spline(&m[i], src[i], tol, periodic, 0, NULL, 0) != 0)
            result = 3;
    FAMILY f = {count, m, bs, tol < 1e-6 ? 0.001 : tol, 0.1, 0.1, 3, 4, 0, 1};
    return finish(&f, result, created);
}

int ag_bs_fit_family_onto(int count, AG_SPLINE** src, double tol, AG_SPLINE** bs)
{
    if (count < 1 || !src || !bs)
        return 1;
    for (int i = 0; i < count; ++i)
        if (!src[i] || !bs[i])
            return 2;
    if (!compatible(count, src) || !compatible(count, bs))
        return 2;
    if (fabs(*src[0]->node0->t - *bs[0]->node0->t) > 1e-10 || fabs(*src[0]->noden->t - *bs[0]->noden->t) > 1e-10)
        return 3;
    int periodic = ag_bs_form(bs[0]) == 2, result = 0;
    MEMBER* m = members_new(count);
    if (!m)
        return 4;
    for (int i = 0; i < count && !result; ++i)
        if (member_from_spline(&m[i], src[i], tol, periodic, 1, NULL, 0) != 0)
            result = 4;
    FAMILY f = {count, m, bs, tol < 1e-6 ? 0.001 : tol, 0.1, 0.1, 4, 5, 1, 0};
    return finish(&f, result, 0);
}

/* ---- Averaged breakpoints ------------------------------------------------------------------------ */

/* The degree-2 map R of one source taking its breakpoint fractions c to
 * the averaged ones a (m > 1 spans): 2m spans on 0, c1/2, c1, (c1 + c2)/2,
 * c2, ..., c(m-1), (c(m-1) + 1)/2, 1, so that the value at each cj (the
 * knot of node 2j) comes from the control points 2j and 2j + 1 of that
 * node and the next; there the two points are placed on one line through
 * aj, so R(cj) = aj with a continuous slope. */
static AG_SPLINE* breakpoint_map(int m, const double* c, const double* a)
{
    int nk = 2 * m + 3, ncv = 2 * m + 2;
    double* knots = ag_alloc_dbl(nk);
    double* cv = ag_alloc_dbl(ncv);
    AG_SPLINE* R = NULL;
    if (knots && cv) {
        int k = 0;
        knots[k++] = 0.0;
        knots[k++] = 0.0;
        knots[k++] = 0.5 * c[1];
        for (int j = 1; j < m; ++j) {
            knots[k++] = c[j];
            knots[k++] = 0.5 * (c[j] + c[j + 1]);
        }
        knots[k++] = 1.0;
        knots[k++] = 1.0;
        cv[0] = 0.0;
        cv[ncv - 1] = 1.0;
        for (int j = 1; j < m; ++j) {
            double rs = (c[j + 1] - c[j]) / (c[j] - c[j - 1]), ra = (a[j + 1] - a[j]) / (a[j] - a[j - 1]);
            double before, after;
            if (ra <= rs) {
                after = a[j] + 0.25 * (a[j + 1] - a[j]);
                before = a[j] - (after - a[j]) / rs;
            } else {
                before = a[j] - 0.25 * (a[j] - a[j - 1]);
                after = a[j] + (a[j] - before) * rs;
            }
            cv[2 * j] = before;
            cv[2 * j + 1] = after;
            if (j == 1)
                cv[1] = before / 3;
            if (j == m - 1)
                cv[2 * m] = 1 - (1 - after) / 3;
        }
        int err = 0;
        R = ag_bs_build(2, 2 * m, knots, 1, cv, 1, 0, &err);
    }
    ag_free_dbl(&knots, nk);
    ag_free_dbl(&cv, ncv);
    return R;
}

int ag_bs_fit_family_avg_breaks(int count, AG_SPLINE** src, double tol, AG_SPLINE** bs)
{
    if (count < 1 || !src || !bs || !sources_alike(count, src, 1))
        return 1;
    int periodic = ag_bs_form(src[0]) == 2, m = src[0]->spans, dim = src[0]->dim, degree = src[0]->degree;
    for (int i = 0; i < count; ++i)
        if ((ag_bs_form(src[i]) == 2) != periodic)
            return 1;
    for (int i = 0; i < count; ++i)
        if (src[i]->spans != m || ag_bs_n_distinct_spans(src[i]) != m)
            return 2;
    if (m > 64)
        return 2;
    /* Span j of every source gets the largest sample count any has. */
    int most[64];
    double density = sample_density(tol);
    for (int j = 0; j < m; ++j)
        most[j] = 0;
    for (int i = 0; i < count; ++i) {
        int counts[64];
        (void)ag_bs_span_samples(density, counts, src[i]); /* always 0 */
        for (int j = 0; j < m; ++j)
            most[j] = counts[j] > most[j] ? counts[j] : most[j];
    }
    MEMBER* mem = members_new(count);
    double* a = ag_alloc_dbl(m + 1);
    double* c = ag_alloc_dbl((m + 1) * count);
    int result = mem ? 0 : 3;
    if (!result && (!a || !c)) {
        (void)ag_fit_refused(8); /* the report; the failure is answered below */
        result = 3;
    }
    double ends[64];
    for (int i = 0; i < count && !result; ++i) {
        if (member_from_spline(&mem[i], src[i], tol, periodic, 0, most, m - 1) != 0 ||
            spline_samples(src[i], 1, tol, most, NULL, ends) < 0) {
            result = 3;
            break;
        }
        double* ci = c + (m + 1) * i;
        ci[0] = 0.0;
        for (int j = 1; j < m; ++j)
            ci[j] = mem[i].params[(int)ends[j - 1]];
        ci[m] = 1.0;
    }
    for (int j = 0; j <= m && !result; ++j) {
        a[j] = 0.0;
        for (int i = 0; i < count; ++i)
            a[j] += c[(m + 1) * i + j] / count;
    }
    if (!result) {
        a[0] = 0.0;
        a[m] = 1.0;
    }
    for (int i = 0; i < count && !result; ++i) {
        MEMBER* mi = &mem[i];
        const double* ci = c + (m + 1) * i;
        if (m > 1) {
            AG_SPLINE* R = breakpoint_map(m, ci, a);
            if (!R) {
                result = 3;
                break;
            }
            for (int k = 1; k < mi->n - 1; ++k) {
                double x = mi->params[k];
                /* R is the plain quadratic made just above, read inside its
                 * domain: its evaluation has no case to fail. */
                (void)ag_eval_pt(x, R, &mi->params[k]);
            }
            ag_free(&R);
        }
        for (int j = 1; j < m; ++j) {
            int at = (int)ends[j - 1];
            mi->params[at] = a[j];
            int slot = (periodic ? 1 : 2) + j - 1;
            mi->cpts[slot] = mi->pts[at];
            mi->cparams[slot] = a[j];
        }
    }
    int created = 0;
    if (!result) {
        created = 1;
        for (int i = 0; i < count; ++i) {
            bs[i] = ag_bs_alloc_knots(dim, NULL, NULL, 0, degree, m, 0, periodic ? 2 : 0, 1);
            if (!bs[i]) {
                result = 3;
                continue;
            }
            bs[i]->form = periodic ? 2 : 0;
            ag_bs_reparam(bs[i], 0.0, 1.0);
            if (ag_bs_knots_set(a, bs[i]) < 0) {
                result = 3;
                continue;
            }
            if (periodic && ag_bs_periodic_knots(bs[i]) != 1)
                result = 3;
        }
    }
    ag_free_dbl(&a, m + 1);
    ag_free_dbl(&c, (m + 1) * count);
    FAMILY f = {count, mem, bs, tol < 1e-6 ? 0.001 : tol, 0.1, 0.1, 3, 4, 0, 0};
    return finish(&f, result, created);
}

/* ---- The trimming edges of two faces --------------------------------------------------------------- */

/* A member from one trimming edge: samples of its 3D edge (reversed as the
 * face's orientation asks), each point after the first taken on the face's
 * surface at the parameter-space edge's point. */
static int member_from_edge(MEMBER* m, AG_TEDGE* te, int reverse_when_equal, double tol)
{
    AG_CURVE* edge = ag_te_edge(te);
    AG_FACE* face = te->owner ? te->owner->owner : NULL;
    if (!edge || edge->dim != 3 || !face || !face->srf || !te->pedge)
        return -1;
    int same = te->revedge == face->flipnorm;
    int reversed = reverse_when_equal ? same : !same;
    AG_CURVE* copy = ag_crv_copy(edge, NULL);
    if (!copy)
        return -1;
    if (reversed)
        ag_crv_reverse(copy);
    int n = spline_samples(copy->bs0, copy->nbs, tol, NULL, NULL, NULL), r = -1;
    if (n >= 2 && member_alloc(m, n, 3, 2) == 0 && spline_samples(copy->bs0, copy->nbs, tol, NULL, m->params, NULL) >= 0) {
        double t0 = m->params[0], t1 = m->params[n - 1];
        r = ag_eval_pt(t0, copy, m->pts[0]) < 0 ? -1 : 0;
        for (int i = 1; i < n && r == 0; ++i) {
            double v = reversed != te->revedge ? -m->params[i] : m->params[i], uv[2];
            if (ag_eval_pt(v, te->pedge, uv) < 0 || ag_eval_srf_pt(uv[0], uv[1], face->srf, m->pts[i]) < 0)
                r = -1;
        }
        if (r == 0) {
            chord_params(m);
            r = end_conditions(m, copy, t0, t1, 0);
        }
        if (r != 0)
            r = ag_fit_unreadable(1);
    }
    ag_free(&copy);
    return r;
}

int ag_te_fit_edge_pair(AG_TEDGE** te, double tol, int degree, AG_SPLINE** bs)
{
    if (!te || !te[0] || !bs)
        return 1;
    int count = te[1] ? 2 : 1, created = bs[0] == NULL;
    if (created) {
        if (degree < 1)
            return 1;
        if (make_targets(count, bs, open_target, degree, 3) != 0)
            return 3;
    } else if (!compatible(count, bs)) {
        return 2;
    }
    MEMBER* m = members_new(count);
    int result = m ? 0 : 3;
    for (int i = 0; i < count && !result; ++i)
        if (member_from_edge(&m[i], te[i], i == 0, tol) != 0)
            result = 1;
    FAMILY f = {count, m, bs, tol < 1e-6 ? 0.001 : tol, 0.1, 0.1, 3, 4, 0, 0};
    return finish(&f, result, created);
}
