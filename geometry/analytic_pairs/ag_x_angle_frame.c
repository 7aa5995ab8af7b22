/* The passes every angle family shares: the angle list (normalised,
 * sorted, merged, closed over a full turn, validated per branch), the
 * pieces between consecutive valid angles, and the valid points that end
 * no piece. All lists are bounded; a family that would overflow one gives
 * the pair up so that the general intersection runs. */
#include <math.h>

#include "geometry/ag_analytic_families.h"
#include "geometry/ag_param_fit.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_vec3.h"

#define TWO_PI 6.283185307179586
#define ANGLE_TOL 1e-7

int ag_angle_pt_on(AG_SURFACE* srf, const double* P, double tol, int* err)
{
    double u, v, d;
    int on = ag_srf_special_project(srf, P, &u, &v, tol, &d, err);
    return !*err && on;
}

/* ag_angle_pt_on for surface i of the family at the pass tolerance, its
 * kind and record looked up once per work: every point of a pass is tested
 * against the same two surfaces. */
static int pt_on_surface(AG_ANGLE_WORK* work, const AG_ANGLE_FAMILY* fam, int i, const double* P, int* err)
{
    AG_SURFACE* srf = fam->srf[i];
    if (work->known_srf[i] != srf) {
        int kind = ag_srf_special(srf), e = 0;
        /* A record refused here is looked up again by each test, as before. */
        work->known_record[i] = ag_srf_kind_is_analytic(kind) ? ag_srf_special_get(srf, &e) : NULL;
        work->known_kind[i] = kind;
        work->known_srf[i] = srf;
    }
    double u, v, d;
    int on = ag_srf_special_project_of(srf, work->known_kind[i], work->known_record[i], P, &u, &v, ANGLE_TOL, &d, err);
    return !*err && on;
}

/* The point at theta on a branch when it exists and lies on both surfaces
 * (a point test's error into err). */
static int valid_pt(AG_ANGLE_WORK* work, const AG_ANGLE_FAMILY* fam, int branch, double theta, double* P, int* err)
{
    if (!fam->pt(theta, fam->pair[branch], P))
        return 0;
    int e = 0;
    int on = pt_on_surface(work, fam, 0, P, &e) && pt_on_surface(work, fam, 1, P, &e);
    if (e)
        *err = e;
    return !e && on;
}

/* Tries P as a new entry of the point list: 1 added or already there, 0
 * when the list is full. */
static int add_new_pt(AG_ANGLE_WORK* work, const double* P)
{
    ag_v3_copy(P, work->pts[work->n_pts]);
    if (!ag_pt_is_new(&work->pts[0][0], work->n_pts))
        return 1;
    if (work->n_pts == AG_ANGLE_MAX) {
        work->full = 1;
        return 0;
    }
    ++work->n_pts;
    return 1;
}

int ag_angle_pass(AG_ANGLE_WORK* work, const AG_ANGLE_FAMILY* fam, int* err)
{
    double* a = work->angles;
    int n = work->n_angles;
    for (int i = 0; i < n; ++i) {
        while (a[i] > TWO_PI)
            a[i] -= TWO_PI;
        while (a[i] < 0.0)
            a[i] += TWO_PI;
    }
    ag_sort_dbl(a, n);
    int kept = n ? 1 : 0;
    for (int i = 1; i < n; ++i)
        if (a[i] > a[kept - 1] + ANGLE_TOL)
            a[kept++] = a[i];
    n = kept;
    if (n == 0) {
        a[0] = 0.0; /* any start serves a full turn */
        a[1] = TWO_PI;
        n = 2;
    } else if (n == 1 || fabs(fabs(a[0] - a[n - 1]) - TWO_PI) > ANGLE_TOL) {
        if (n == AG_ANGLE_MAX) {
            work->full = 1;
            return 0;
        }
        a[n] = a[0] + TWO_PI;
        ++n;
    }
    /* The closing angle added here names the first angle's point again:
     * its test is the first angle's. */
    int closing = kept == n ? -1 : n - 1;
    work->n_angles = n;
    work->n_valid[0] = work->n_valid[1] = 0;
    for (int i = 0; i < n; ++i)
        for (int b = 0; b < fam->branches; ++b) {
            double P[3];
            int *valid = work->valid[b], *count = &work->n_valid[b];
            if (i == closing) {
                if (*count > 0 && valid[0] == 0) {
                    ag_v3_copy(work->valid_pts[b][0], work->valid_pts[b][*count]);
                    valid[(*count)++] = i;
                }
                continue;
            }
            if (valid_pt(work, fam, b, a[i], P, err)) {
                ag_v3_copy(P, work->valid_pts[b][*count]);
                valid[(*count)++] = i;
            }
            if (*err)
                return 0;
        }
    return 1;
}

int ag_angle_pieces(AG_ANGLE_WORK* work, const AG_ANGLE_FAMILY* fam, AG_CURVE* crv, int* err)
{
    work->n_pts = 0;
    for (int b = 0; b < fam->branches; ++b)
        for (int k = 0; !fam->skip[b] && k + 1 < work->n_valid[b]; ++k) {
            double a0 = work->angles[work->valid[b][k]], a1 = work->angles[work->valid[b][k + 1]], M[3];
            work->start = a0;
            work->end = a1;
            int mid = valid_pt(work, fam, b, 0.5 * (a0 + a1), M, err);
            if (*err)
                return 0;
            if (!mid || (fam->mid_ok && !fam->mid_ok(fam->pair[b], work, a0, a1)))
                continue;
            /* Branch -1 runs the other way round. */
            double t0 = b ? a1 : a0, t1 = b ? a0 : a1;
            int e = 0;
            AG_SPLINE* bs = fam->exact ? fam->exact(fam->pair[b], t0, t1, &e)
                            : fam->plane_normal ? ag_x_param_crv_fit_conic(t0, t1, fam->eval, fam->pair[b],
                                                                           fam->plane_normal, fam->ftol, &e)
                                                : ag_x_param_crv_fit(t0, t1, fam->eval, fam->pair[b], fam->ftol, &e);
            if (bs)
                ag_crv_append_bs(crv, bs);
            else if (e) {
                *err = e;
                return 0;
            }
            for (int end = 0; end < 2; ++end)
                if (!add_new_pt(work, work->valid_pts[b][k + end]))
                    return 0;
        }
    work->n_ends = work->n_pts;
    return 1;
}

int ag_angle_iso_pts(AG_ANGLE_WORK* work, const AG_ANGLE_FAMILY* fam, AG_XSS_3D_HEADER* hdr, int* err)
{
    /* The angle pass has tested every angle on both surfaces: its valid
     * positions (ascending on each branch) are the points, in the order
     * angle by angle, branch by branch. */
    int next[2] = {0, 0};
    for (int i = 0; i < work->n_angles; ++i)
        for (int b = 0; b < fam->branches; ++b) {
            if (next[b] >= work->n_valid[b] || work->valid[b][next[b]] != i)
                continue;
            if (!add_new_pt(work, work->valid_pts[b][next[b]++]))
                return 0;
        }
    for (int i = work->n_ends; i < work->n_pts; ++i)
        if (!ag_xss_pt_add(hdr, work->pts[i], err))
            return 0;
    return 1;
}

int ag_angle_bnd_pts(AG_ANGLE_WORK* work, AG_SURFACE* A, AG_SURFACE* B, int* err)
{
    int n = ag_x_ss_bnd_pts_cap(A, B, &work->pts[0][0], AG_ANGLE_MAX, err);
    if (n < 0) {
        work->full = 1;
        n = 0;
    }
    work->n_pts = n;
    return work->full ? -1 : n;
}

void ag_angle_keep_line_pts(AG_ANGLE_WORK* work, const double* angles, int n)
{
    if (n > AG_ANGLE_LINE_MAX) {
        work->n_line = -1;
        return;
    }
    for (int i = 0; i < n; ++i) {
        ag_v3_copy(work->pts[i], work->line_pts[i]);
        work->line_angles[i] = angles[i];
    }
    work->n_line = n;
}

static int add_segment(AG_CURVE* crv, const double* P, const double* Q, int* err)
{
    AG_SPLINE* bs = ag_bs_line(P, Q, 3);
    if (!bs) {
        *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    ag_crv_append_bs(crv, bs);
    return 1;
}

int ag_angle_apex_lines(const AG_ANGLE_WORK* work, const double* apex, AG_CURVE* crv, int* err)
{
    int n = work->n_line;
    if (n == 0)
        return 1;
    if (n == 2 || n == 4) {
        int order[4];
        ag_sort_index(work->line_angles, order, n);
        return add_segment(crv, work->line_pts[order[0]], work->line_pts[order[1]], err) &&
               (n == 2 || add_segment(crv, work->line_pts[order[2]], work->line_pts[order[3]], err));
    }
    if (n == 3 && apex) {
        const double(*p)[3] = work->line_pts;
        for (int i = 0; i < 3; ++i)
            if (ag_v3_dist(p[i], apex) <= 1e-6) {
                /* The point at the apex joins the other two. */
                static const int from[3][4] = {{1, 0, 0, 2}, {0, 1, 1, 2}, {0, 2, 2, 1}};
                return add_segment(crv, p[from[i][0]], p[from[i][1]], err) &&
                       add_segment(crv, p[from[i][2]], p[from[i][3]], err);
            }
    }
    /* An odd count, more than fit, or more than two segments: no pairing
     * of the points is known to be right. */
    *err = AG_XSS_ERR_UNTRACED;
    return 0;
}

AG_CURVE* ag_angle_curve_new(void)
{
    AG_CURVE* crv = ag_crv_new(3);
    if (crv)
        crv->form = -1;
    return crv;
}

int ag_angle_attach(AG_XSS_3D_HEADER* hdr, AG_CURVE* crv, int* err)
{
    if (!crv)
        return 1;
    if (crv->bs0)
        return ag_xss_crv_add(&hdr->x_crvs, crv, err);
    void* p = crv;
    ag_free(&p);
    return 1;
}

int ag_angle_finish(AG_XSS_3D_HEADER* hdr, AG_CURVE* crv, int ok, int* err)
{
    if (ok)
        return ag_angle_attach(hdr, crv, err);
    void* p = crv;
    ag_free(&p);
    return 0;
}
