/* Bounds of a procedural surface from samples of the exact surface: single
 * samples folded into a box with optional bound checks, lines and refining
 * grids over a parameter rectangle, the rectangle's box widened by what the
 * last refinement still added, and the local frame with its normal cone. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <float.h>

/* Cosine and squared sine of the widest normal deviation a frame accepts. */
static const double COS_30 = 0.8660254037844386;
static const double SIN2_30 = 0.25;

int ag_srf_sample_box(AG_SURFACE* srf, double u, double v, int k, ag_srf_sample_fn f, void* data, AG_BOX* box,
                      int start, int check, const AG_SAMPLE_BOUNDS* bounds)
{
    double x[AG_MAX_DIM];
    if (k < 1 || k > AG_MAX_DIM || (!f && (!srf || k > srf->dim)))
        return AG_SAMPLE_FAILED;
    /* A sample without a value is left out; when it was to start the box,
     * the box starts empty so that the next sample sets it. One that failed
     * leaves a box of what was sampled, which bounds nothing. */
    int have = f ? f(srf, u, v, data, x) : ag_srf_eval_pt(u, v, srf, x) >= 0 ? 1 : -1;
    if (have < 0) {
        ag_call_error_fn(AG_SAMPLE_ERR, 1, 904, 2, NULL);
        return AG_SAMPLE_FAILED;
    }
    if (!have) {
        for (int j = 0; start && j < k; ++j) {
            box->min[j] = DBL_MAX;
            box->max[j] = -DBL_MAX;
        }
        return 0;
    }
    for (int j = 0; j < k; ++j) {
        if (start || x[j] < box->min[j])
            box->min[j] = x[j];
        if (start || x[j] > box->max[j])
            box->max[j] = x[j];
    }
    if (!check || !bounds)
        return 0;
    for (int j = 0; j < k; ++j)
        if ((bounds->low_on && bounds->low_on[j] && bounds->low[j] > box->min[j]) ||
            (bounds->high_on && bounds->high_on[j] && box->max[j] > bounds->high[j]))
            return 1;
    return 0;
}

/* Point i of n along the rectangle's diagonal, moved onto the line of the
 * given kind. */
static void line_point(int kind, const double* rect, int i, int n, double* u, double* v)
{
    *u = (i * rect[2] + (n - i) * rect[0]) / n;
    *v = (i * rect[3] + (n - i) * rect[1]) / n;
    switch (kind) {
    case 0:
        *v = rect[1];
        break;
    case 1:
        *u = rect[2];
        break;
    case 2:
        *v = rect[3];
        break;
    case 3:
        *u = rect[0];
        break;
    case 4:
        *v = 0.5 * (rect[1] + rect[3]);
        break;
    default:
        *u = 0.5 * (rect[0] + rect[2]);
        break;
    }
}

int ag_srf_sample_edge(AG_SURFACE* srf, int kind, const double* rect, int n, int end_rule, int k, ag_srf_sample_fn f,
                       void* data, AG_BOX* box, int check, const AG_SAMPLE_BOUNDS* bounds)
{
    int first = end_rule == 1 || end_rule == 3 ? 1 : 0;
    int last = end_rule == 0 || end_rule == 3 ? n - 1 : n;
    for (int i = first; i <= last; ++i) {
        double u, v;
        line_point(kind, rect, i, n, &u, &v);
        int r = ag_srf_sample_box(srf, u, v, k, f, data, box, 0, check, bounds);
        if (r)
            return r;
    }
    return 0;
}

int ag_srf_sample_grid(AG_SURFACE* srf, const double* rect, int n, int k, ag_srf_sample_fn f, void* data, AG_BOX* box,
                       double* growth, int check, const AG_SAMPLE_BOUNDS* bounds)
{
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    int kept = k < 3 ? k : 3;
    if (n >= 2)
        for (int j = 0; j < kept; ++j)
            lo[j] = box->min[j], hi[j] = box->max[j];
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            /* Points with both indices even were sampled at the coarser
             * level. */
            if (n != 2 && i % 2 == 0 && j % 2 == 0)
                continue;
            double u = (i * rect[2] + (n - i) * rect[0]) / n, v = (j * rect[3] + (n - j) * rect[1]) / n;
            int r = ag_srf_sample_box(srf, u, v, k, f, data, box, 0, check, bounds);
            if (r)
                return r;
        }
    double g = 0.0;
    if (n >= 2)
        for (int j = 0; j < kept; ++j) {
            g = lo[j] - box->min[j] > g ? lo[j] - box->min[j] : g;
            g = box->max[j] - hi[j] > g ? box->max[j] - hi[j] : g;
        }
    if (growth)
        *growth = g;
    return 0;
}

static void widen(AG_BOX* box, int k, double w)
{
    for (int j = 0; j < k; ++j) {
        box->min[j] -= w;
        box->max[j] += w;
    }
}

int ag_srf_region_box(AG_SURFACE* srf, const double* rect, int k, ag_srf_sample_fn f, void* data, double margin,
                      AG_BOX* box, int check, const AG_SAMPLE_BOUNDS* bounds)
{
    double uc = 0.5 * (rect[0] + rect[2]), vc = 0.5 * (rect[1] + rect[3]);
    int r = ag_srf_sample_box(srf, uc, vc, k, f, data, box, 1, check, bounds);
    static const int kinds[4] = {0, 2, 1, 3}, rules[4] = {2, 2, 3, 3};
    for (int e = 0; e < 4 && !r; ++e)
        r = ag_srf_sample_edge(srf, kinds[e], rect, 6, rules[e], k, f, data, box, check, bounds);
    if (r)
        return r;
    double g = 0.0;
    for (int n = 4; n <= 8; n *= 2) {
        if ((r = ag_srf_sample_grid(srf, rect, n, k, f, data, box, &g, check, bounds)) != 0)
            return r;
        if (g <= 0.5 * margin) {
            widen(box, k, g > 0.1 * margin ? g : 0.1 * margin);
            return 0;
        }
    }
    widen(box, k, 2.0 * g);
    return 0;
}

int ag_srf_evaluator_box(AG_SURFACE* srf, int mode, AG_BOX* box)
{
    if (!srf || !srf->node0 || !box || srf->dim > AG_MAX_DIM)
        return -1;
    double lo[AG_MAX_DIM], hi[AG_MAX_DIM];
    AG_BOX span = {lo, hi};
    int first = 1;
    AG_SNODE* row = mode == 1 && srf->node ? srf->node : srf->node0;
    for (; row && row->v != srf->noden->v; row = row->vnext) {
        if (row->v == row->vnext->v)
            continue;
        AG_SNODE* nd = row;
        for (; nd && nd->u != srf->noden->u; nd = nd->unext) {
            if (nd->u == nd->unext->u)
                continue;
            const double rect[4] = {*nd->u, *nd->v, *nd->unext->u, *nd->vnext->v};
            if (ag_srf_region_box(srf, rect, srf->dim, NULL, NULL, ag_tol.dist, &span, 0, NULL) != 0)
                return -1;
            if (first)
                ag_box_copy(&span, box, srf->dim);
            else
                ag_box_union(box, &span, box, srf->dim);
            first = 0;
            if (mode == 1)
                return 0;
        }
    }
    return 0;
}

/* The frame's origin, axes and dual axes, as the coordinates sampler
 * takes them. */
typedef struct frame_data {
    double O[3], X[3], Y[3], N[3], Xd[3], Yd[3];
} frame_data;

int ag_srf_frame_coords_cb(AG_SURFACE* srf, double u, double v, void* data, double* out)
{
    const frame_data* fd = data;
    double S[3], d[3];
    if (ag_srf_eval_pt(u, v, srf, S) < 0)
        return -1;
    ag_v_sub(S, fd->O, d, 3);
    out[0] = ag_v_dot(d, fd->Xd, 3);
    out[1] = ag_v_dot(d, fd->Yd, 3);
    out[2] = ag_v_dot(d, fd->N, 3);
    return 1;
}

int ag_srf_normal_cos_cb(AG_SURFACE* srf, double u, double v, void* data, double* out)
{
    const double* A = data;
    double N[3];
    /* No normal there (degenerate partials, or an evaluation that failed)
     * counts as the widest turn: the cone is then crossed, never narrowed,
     * which only costs a finer search. */
    if (ag_srf_normal(u, v, srf, N) < 0) {
        out[0] = 0.0;
        out[1] = 1.0;
        return 1;
    }
    double c = ag_v_dot(N, A, 3);
    out[0] = c;
    out[1] = 1.0 - c * c > 0.0 ? 1.0 - c * c : 0.0;
    return 1;
}

int ag_srf_dist_cb(AG_SURFACE* srf, double u, double v, void* data, double* out)
{
    double S[AG_MAX_DIM];
    if (srf->dim > AG_MAX_DIM || ag_srf_eval_pt(u, v, srf, S) < 0) {
        out[0] = 0.0;
        return -1;
    }
    out[0] = sqrt(ag_v_dist2(S, data, srf->dim));
    return 1;
}

int ag_srf_evaluator_cone(AG_SURFACE* srf, AG_SRF_FRAME* frame)
{
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_of(srf);
    if (rec && rec->entries && rec->entries->frame)
        return rec->entries->frame(srf, frame);
    if (!srf || !srf->node0 || srf->dim != 3)
        return 2;
    double u[2], v[2], P[3], Su[3], Sv[3];
    /* A built surface always has its corner nodes, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    if (ag_srf_eval_d1(0.5 * (u[0] + u[1]), 0.5 * (v[0] + v[1]), srf, P, Su, Sv) < 0) {
        ag_call_error_fn(AG_SAMPLE_ERR, 2, 904, 2, NULL);
        return -1;
    }
    double T = 0.001 * ag_tol.dist, lu = ag_v_len(Su, 3), lv = ag_v_len(Sv, 3);
    if (lu < T || lv < T)
        return 2;
    frame_data fd;
    ag_v_copy(P, fd.O, 3);
    ag_v_scale(1.0 / lu, Su, fd.X, 3);
    ag_v_scale(1.0 / lv, Sv, fd.Y, 3);
    ag_v_cross(fd.X, fd.Y, fd.N);
    double ln = ag_v_len(fd.N, 3);
    if (ln < T)
        return 2;
    ag_v_scale(1.0 / ln, fd.N, fd.N, 3);
    double t[3];
    ag_v_cross(fd.N, fd.Y, t);
    ag_v_scale(1.0 / ag_v_dot(t, fd.X, 3), t, fd.Xd, 3);
    ag_v_cross(fd.N, fd.X, t);
    ag_v_scale(1.0 / ag_v_dot(t, fd.Y, 3), t, fd.Yd, 3);

    double margin = ag_tol.dist;
    AG_BOX* whole = ag_srf_box(srf);
    /* The sampling margin scales with the box: without it the frame would
     * be measured more coarsely than asked. */
    if (!whole)
        return 3;
    for (int i = 0; i < 3; ++i)
        margin = 0.1 * (whole->max[i] - whole->min[i]) > margin ? 0.1 * (whole->max[i] - whole->min[i]) : margin;
    const double rect[4] = {u[0], v[0], u[1], v[1]};
    double lo[3], hi[3];
    AG_BOX box = {lo, hi};
    if (ag_srf_region_box(srf, rect, 3, ag_srf_frame_coords_cb, &fd, margin, &box, 0, NULL) != 0)
        return -1;
    for (int i = 0; i < 3; ++i)
        frame->origin[i] = P[i] + lo[0] * fd.X[i] + lo[1] * fd.Y[i] + 0.5 * (lo[2] + hi[2]) * fd.N[i];
    ag_v_copy(fd.X, frame->x, 3);
    ag_v_copy(fd.Y, frame->y, 3);
    ag_v_copy(fd.N, frame->n, 3);
    frame->ex = hi[0] - lo[0];
    frame->ey = hi[1] - lo[1];
    frame->half = 0.5 * (hi[2] - lo[2]);

    /* Normal cone: the cosine to N stays above cos 30 degrees and the
     * squared sine below sin^2 30 degrees, or the measure is 1. */
    const int low_on[2] = {1, 0}, high_on[2] = {0, 1};
    const double low[2] = {COS_30, 0.0}, high[2] = {0.0, SIN2_30};
    AG_SAMPLE_BOUNDS bounds = {low_on, high_on, low, high};
    double clo[2], chi[2];
    AG_BOX cone = {clo, chi};
    int crossed = ag_srf_region_box(srf, rect, 2, ag_srf_normal_cos_cb, fd.N, 0.001, &cone, 1, &bounds);
    if (crossed < 0)
        return -1;
    frame->deviation = crossed ? 1.0 : chi[1];
    return 0;
}
