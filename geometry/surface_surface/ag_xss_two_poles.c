/* Intersection branches where collapsed edges of two surfaces meet in one
 * point: the curves leaving that point run along directions common to both
 * surfaces' cones of leaving directions. The cones are intersected as
 * curves (projected onto a plane where one coordinate is 1 when both stay
 * on one side of it, else through a circle and a plane), and each common
 * direction gets its start directions on both parameter planes from
 * second-order data at the poles. */
#include <math.h>
#include <string.h>

#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_intersect.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_xss_poles.h"
#include "geometry/surface_surface/ag_ssx_frames.h"

#define SIN_HALF_DEGREE 0.0087265354983739347
#define SQRT_EPS 1.4901161193847656e-08

AG_SPLINE* ag_bs_project_coord(AG_SPLINE* bs, int k)
{
    int n = bs ? bs->dim : 0;
    if (!bs || k < 0 || k >= n || n <= 1)
        return NULL;
    AG_SPLINE* out = ag_bs_alloc_like(bs, n - 1, NULL, NULL, bs->ctype, -1, bs->form, 0.0);
    if (!out)
        return NULL;
    AG_CNODE* d = out->node0;
    for (const AG_CNODE* s = bs->node0; s && d; s = s->next, d = d->next) {
        double w = bs->rat == 1 ? s->Pw[n] : 1.0;
        for (int i = 0, j = 0; i < n; ++i)
            if (i != k)
                d->Pw[j++] = w * s->Pw[i];
        d->Pw[n - 1] = w * s->Pw[k];
    }
    if (out->node0->Pw[n - 1] < 0.0)
        for (AG_CNODE* c = out->node0; c; c = c->next)
            ag_v_scale(-1.0, c->Pw, c->Pw, n);
    /* The form is stored in the new spline, which only has control points to read. */
    (void)ag_bs_compute_form(out);
    ag_bs_box_invalidate(out);
    return out;
}

int ag_srf_pole_frame(double* d, double* b2, int edge, double* const* derivs, double* side, double* mixed)
{
    int even = edge == 0 || edge == 2;
    const double *Suu = derivs[2], *Suv = derivs[4], *Svv = derivs[5];
    ag_v_copy(even ? derivs[3] : derivs[1], d, 3);
    if (edge == 1 || edge == 2)
        ag_v_scale(-1.0, d, d, 3);
    double c = ag_v_dot(d, d, 3), x[3];
    ag_v_cross(d, Suv, side);
    ag_v_cross(side, d, mixed);
    ag_v_cross(d, even ? Svv : Suu, x);
    ag_v_cross(x, d, b2);
    if (even)
        ag_v_scale(-1.0, side, side, 3);
    /* side was found non-zero. */
    if (ag_v_dot(side, side, 3) > 0.0)
        (void)ag_v_unit(side, 3);
    /* A vanishing cross derivative leaves no curvature terms to divide. */
    double s = c > 0.0 ? 1.0 / (c * c) : 0.0;
    ag_v_scale(s, mixed, mixed, 3);
    ag_v_scale(s, b2, b2, 3);
    return 0;
}

/* Collinear within sin 0.5 degree, or two of the points within 1e-6. */
static int collinear3(const double* P, const double* Q, const double* R)
{
    double a[3], b[3], c[3];
    ag_v_sub(Q, P, a, 3);
    ag_v_sub(R, P, b, 3);
    double la = ag_v_len(a, 3), lb = ag_v_len(b, 3);
    if (la <= 1e-6 || lb <= 1e-6 || ag_v_dist(Q, R, 3) <= 1e-6)
        return 1;
    ag_v_cross(a, b, c);
    return ag_v_len(c, 3) <= SIN_HALF_DEGREE * la * lb;
}

/* The unit direction at t; 0 when it is (nearly) zero. */
static int unit_at(AG_SPLINE* bs, double t, double* out)
{
    if (ag_bs_eval_pt(t, bs, out) < 0 || ag_v_dot(out, out, 3) <= 1e-12)
        return 0;
    return ag_v_unit(out, 3) != 0;
}

int ag_bs_dir_samples(double* pmid, double* pend, AG_SPLINE* bs, double* pstart)
{
    double t0 = *bs->node0->t, t1 = *bs->noden->t, tm = 0.5 * (t0 + t1);
    if (!unit_at(bs, t0, pstart) || !unit_at(bs, tm, pmid) || !unit_at(bs, t1, pend))
        return 1;
    if (!collinear3(pstart, pmid, pend))
        return 0;
    if (!unit_at(bs, 0.5 * (t0 + tm), pend))
        return 1;
    return collinear3(pstart, pmid, pend);
}

static AG_XCC_HEADER* intersect_curves(AG_CURVE* a, AG_CURVE* b, int* status)
{
    AG_XCC_HEADER* hdr = a && b ? ag_xcc_header_new(a, b, ag_tol.dist, NULL) : NULL;
    *status = hdr ? 0 : 1;
    if (hdr)
        ag_xcc_intersect(hdr, status);
    return hdr;
}

/* Where a direction set DA (a cone of unit directions on a circle) meets
 * the plane of DB's unit directions: the polyline L through the common
 * directions (scaled to DB's box) and the origin, intersected with DA.
 * 1 when a set is unusable; 0 with *xcc null when they do not meet. */
static int dirs_by_cone(AG_SPLINE* DA, AG_SPLINE* DB, AG_CURVE** crvA, AG_CURVE** crvL, AG_XCC_HEADER** xcc,
                        double dirs[2][3], int* ndirs)
{
    double a0[3], a1[3], a2[3], b0[3], b1[3], b2[3], centre[3], axis[3], radius, N[3];
    *crvA = *crvL = NULL;
    *xcc = NULL;
    *ndirs = 0;
    if (ag_bs_dir_samples(a1, a2, DA, a0) || ag_circle_3pt_3d(a0, a1, a2, centre, &radius, axis) ||
        ag_bs_dir_samples(b1, b2, DB, b0))
        return 1;
    /* The samples were found not collinear, so the normal is the plane's. */
    (void)ag_plane_normal3(b0, b1, b2, N);
    int n = ag_circle_pln_x(centre, axis, radius, b0, N, SQRT_EPS, 1e-6, dirs);
    if (n <= 0)
        return 0;
    *ndirs = n;
    AG_BOX* box = ag_bs_box(DB);
    double size = box ? sqrt(ag_v_dot(box->min, box->min, 3) + ag_v_dot(box->max, box->max, 3)) : 1.0;
    double knots[3] = {0.0, 1.0, 2.0}, cps[3][3];
    ag_v_scale(size, dirs[0], cps[0], 3);
    memset(cps[1], 0, sizeof cps[1]);
    if (n == 2)
        ag_v_scale(size, dirs[1], cps[2], 3);
    int err = 0;
    AG_SPLINE* L = ag_bs_build(1, n, knots, 3, &cps[0][0], 3, 0, &err);
    AG_SPLINE* A = ag_bs_copy_m(DA);
    if (!L || !A || err) {
        ag_bs_release(&L);
        ag_bs_release(&A);
        return 1;
    }
    *crvA = ag_crv_from_bs(A);
    *crvL = ag_crv_from_bs(L);
    int status = 0;
    *xcc = intersect_curves(*crvA, *crvL, &status);
    return status ? 1 : 0;
}

int ag_xss_pole_dirs_by_cone(AG_SPLINE* dirA, AG_SPLINE* dirB, AG_CURVE** crvA, AG_CURVE** crvL, AG_XCC_HEADER** xcc)
{
    double dirs[2][3];
    int n;
    return dirs_by_cone(dirA, dirB, crvA, crvL, xcc, dirs, &n);
}

static void free_curve(AG_CURVE** c)
{
    void* p = *c;
    ag_crv_free(&p);
    *c = NULL;
}

/* The edge's pole: its fixed parameter, the code of that parameter and the
 * running parameter's knot range. */
typedef struct POLE_EDGE {
    AG_SURFACE* srf;
    int edge, even, fixed_code;
    double fixed, lo, hi;
} POLE_EDGE;

static void pole_edge(AG_SURFACE* srf, int edge, POLE_EDGE* pe)
{
    pe->srf = srf;
    pe->edge = edge;
    pe->even = edge == 0 || edge == 2;
    pe->fixed = edge == 0 ? *srf->node0->v : edge == 1 ? *srf->noden->u : edge == 2 ? *srf->noden->v : *srf->node0->u;
    pe->fixed_code = edge == 0 || edge == 3 ? -2 : 2;
    pe->lo = pe->even ? *srf->node0->u : *srf->node0->v;
    pe->hi = pe->even ? *srf->noden->u : *srf->noden->v;
}

/* 1 when x is exactly an interior knot of the running parameter. */
static int on_interior_knot(const POLE_EDGE* pe, double x)
{
    if (x <= pe->lo || x >= pe->hi)
        return 0;
    for (AG_SNODE* nd = pe->srf->node0; nd; nd = pe->even ? nd->unext : nd->vnext)
        if (*(pe->even ? nd->u : nd->v) == x)
            return 1;
    return 0;
}

/* The running codes of x: one (0 or ±2) or two (+1 below and -1 above a
 * knot); the parameter clamped into the edge. */
static int run_codes(const POLE_EDGE* pe, double* x, int* codes)
{
    if (*x <= pe->lo) {
        *x = pe->lo;
        codes[0] = -2;
        return 1;
    }
    if (*x >= pe->hi) {
        *x = pe->hi;
        codes[0] = 2;
        return 1;
    }
    if (on_interior_knot(pe, *x)) {
        codes[0] = 1;
        codes[1] = -1;
        return 2;
    }
    codes[0] = 0;
    return 1;
}

/* Second-order data at the pole parameter x with running code `code`, in
 * the span that code names; the pole's (u, v) out. */
static int pole_data(const POLE_EDGE* pe, double x, int code, double* uv, double* d, double* b2, double* side,
                     double* mixed, double* Suv)
{
    uv[0] = pe->even ? x : pe->fixed;
    uv[1] = pe->even ? pe->fixed : x;
    double s_run = code == 1 || code == 2 ? -1.0 : code == -1 || code == -2 ? 1.0 : 0.0;
    double s_fix = pe->edge == 0 || pe->edge == 3 ? 1.0 : -1.0;
    /* The point lies on the collapsed edge: inside the domain, so its span is found. */
    (void)ag_srf_find_span_side(uv[0], uv[1], pe->even ? s_run : s_fix, pe->even ? s_fix : s_run, pe->srf);
    AG_SNODE_DERIV2 rec;
    AG_SNODE* grid = ag_snode_deriv2_init(&rec);
    if (ag_srf_eval_part(uv[0], uv[1], 2, 2, pe->srf, grid) < 0)
        return 0;
    AG_FRAME_VIEW f = ag_frame_view(grid);
    double* derivs[6] = {(double*)f.S, (double*)f.Su, (double*)f.Suu, (double*)f.Sv, (double*)f.Suv, (double*)f.Svv};
    /* It always answers 0. */
    (void)ag_srf_pole_frame(d, b2, pe->edge, derivs, side, mixed);
    ag_v_copy(f.Suv, Suv, 3);
    return ag_v_dot(d, d, 3) > 0.0;
}

static int largest_component(const double* v)
{
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (fabs(v[i]) > fabs(v[k]))
            k = i;
    return k;
}

/* c and b of x mixedA + y mixedB = b2B - b2A (c = x, b = -y), least
 * squares, with the parallel and vanishing cases. */
static void curvature_terms(const double* mixedA, const double* mixedB, const double* b2A, const double* b2B, double* c,
                            double* b)
{
    double delta[3];
    ag_v_sub(b2B, b2A, delta, 3);
    double aa = ag_v_dot(mixedA, mixedA, 3), bb = ag_v_dot(mixedB, mixedB, 3), ab = ag_v_dot(mixedA, mixedB, 3);
    double ad = ag_v_dot(mixedA, delta, 3), bd = ag_v_dot(mixedB, delta, 3);
    if (aa == 0.0) {
        *c = 0.0;
        int k = largest_component(mixedB);
        *b = bb == 0.0 ? 0.0 : -delta[k] / mixedB[k];
        return;
    }
    if (bb == 0.0) {
        *b = 0.0;
        int k = largest_component(mixedA);
        *c = delta[k] / mixedA[k];
        return;
    }
    double det = aa * bb - ab * ab;
    if (det == 0.0) {
        *c = ad / (2.0 * aa);
        *b = ab != 0.0 ? bd / (2.0 * ab) : 0.0;
        return;
    }
    *c = (bb * ad - ab * bd) / det;
    *b = -((aa * bd - ab * ad) / det);
}

static void pole_duv(int edge, double c, double* out)
{
    double a = edge == 0 ? c : edge == 1 ? -1.0 : edge == 2 ? -c : 1.0;
    double b = edge == 0 ? 1.0 : edge == 1 ? -c : edge == 2 ? -1.0 : c;
    double L = sqrt(a * a + b * b);
    out[0] = a / L;
    out[1] = b / L;
}

static int sign_of(double x) { return x > 0.0 ? 1 : x < 0.0 ? -1 : 0; }

static void set_codes(AG_XSS_BRANCH* br, const POLE_EDGE* pe, int run, int onB)
{
    int ku = pe->even ? run : pe->fixed_code, kv = pe->even ? pe->fixed_code : run;
    if (onB) {
        br->kuB = ku;
        br->kvB = kv;
    } else {
        br->kuA = ku;
        br->kvA = kv;
    }
}

/* One branch at edge parameters s (A) and t (B) with their running codes;
 * degen when a cross derivative vanishes. */
static void fill_two_pole_branch(AG_XSS_BRANCH* br, const POLE_EDGE* pa, const POLE_EDGE* pb, double s, int ca,
                                 double t, int cb)
{
    double dA[3], b2A[3], sideA[3], mixedA[3], SuvA[3], dB[3], b2B[3], sideB[3], mixedB[3], SuvB[3], x[3];
    int okA = pole_data(pa, s, ca, br->uvA, dA, b2A, sideA, mixedA, SuvA);
    int okB = pole_data(pb, t, cb, br->uvB, dB, b2B, sideB, mixedB, SuvB);
    br->kind = 2;
    br->tag = br->spare = 99;
    set_codes(br, pa, ca, 0);
    set_codes(br, pb, cb, 1);
    if (!okA || !okB) {
        br->degen = 1;
        return;
    }
    double c, b;
    curvature_terms(mixedA, mixedB, b2A, b2B, &c, &b);
    pole_duv(pa->edge, c, br->duvA);
    pole_duv(pb->edge, b, br->duvB);
    ag_v_cross(sideB, sideA, x);
    br->orient = sign_of(ag_v_dot(x, dA, 3));
    ag_v_copy(dA, br->dir, 3);
    /* dA is non-zero when pole_data succeeds. */
    (void)ag_v_unit(br->dir, 3);
    ag_v_copy(sideA, br->sideA, 3);
    ag_v_copy(sideB, br->nrmB, 3);
    br->sgnA1 = sign_of(ag_v_dot(SuvA, sideB, 3));
    br->sgnA0 = -br->sgnA1;
    br->sgnB1 = sign_of(ag_v_dot(SuvB, sideA, 3));
    br->sgnB0 = -br->sgnB1;
}

/* A's edge parameter s with B's t: one to four branches appended. */
static int add_branches(AG_XSS_BRANCH** first, AG_XSS_BRANCH** last, const POLE_EDGE* pa, const POLE_EDGE* pb, double s,
                        double t)
{
    int codesA[2], codesB[2];
    int na = run_codes(pa, &s, codesA), nb = run_codes(pb, &t, codesB);
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j) {
            AG_XSS_BRANCH* br = ag_xss_branch_new(*last, NULL);
            if (!br)
                return 0;
            if (!*first)
                *first = br;
            *last = br;
            fill_two_pole_branch(br, pa, pb, s, codesA[i], t, codesB[j]);
        }
    return 1;
}

/* -1 / +1 when the box of coordinate i lies entirely below / above 0, 0
 * when it straddles 0; 2 for a box touching 0 from above, -2 from below. */
static int box_side(const AG_BOX* box, int i)
{
    if (box->min[i] > 0.0)
        return 1;
    if (box->max[i] < 0.0)
        return -1;
    if (box->min[i] == 0.0)
        return 2;
    if (box->max[i] == 0.0)
        return -2;
    return 0;
}

AG_XSS_BRANCH* ag_xss_branches_at_two_poles(AG_SURFACE* srfA, int edgeA, AG_SURFACE* srfB, int edgeB, int* err)
{
    *err = 0;
    if (!ag_srf_edge_singular(srfA, edgeA)) {
        *err = 1;
        return NULL;
    }
    if (!ag_srf_edge_singular(srfB, edgeB)) {
        *err = 2;
        return NULL;
    }
    AG_SNODE *savedA = srfA->node, *savedB = srfB->node;
    POLE_EDGE pa, pb;
    pole_edge(srfA, edgeA, &pa);
    pole_edge(srfB, edgeB, &pb);
    AG_SPLINE* DA = ag_srf_pole_dir_bs(srfA, edgeA);
    AG_SPLINE* DB = ag_srf_pole_dir_bs(srfB, edgeB);
    AG_BOX* boxA = DA ? ag_bs_box(DA) : NULL;
    AG_BOX* boxB = DB ? ag_bs_box(DB) : NULL;
    AG_CURVE *crvA = NULL, *crvB = NULL;
    AG_XCC_HEADER* xcc = NULL;
    AG_XSS_BRANCH *first = NULL, *last = NULL;
    int fallback = 1, status = 0;
    for (int i = 0; boxA && boxB && i < 3 && fallback; ++i) {
        int sa = box_side(boxA, i), sb = box_side(boxB, i);
        if ((sa == 1 && sb == -1) || (sa == -1 && sb == 1))
            goto done;
        /* A set that reaches the plane would divide by a vanishing weight
         * there: only sets strictly on one side are projected. */
        if (sa != sb || (sa != 1 && sa != -1))
            continue;
        fallback = 0;
        AG_SPLINE* pA = ag_bs_project_coord(DA, i);
        AG_SPLINE* pB = ag_bs_project_coord(DB, i);
        crvA = ag_crv_from_bs(ag_bs_to_nonhomogeneous(pA));
        crvB = ag_crv_from_bs(ag_bs_to_nonhomogeneous(pB));
        /* A spline that no curve could take is still ours. */
        if (!crvA)
            ag_bs_release(&pA);
        if (!crvB)
            ag_bs_release(&pB);
        xcc = intersect_curves(crvA, crvB, &status);
    }
    if (!boxA || !boxB)
        status = 1;
    if (fallback && !status) {
        double dirs[2][3];
        int ndirs;
        status = dirs_by_cone(DA, DB, &crvA, &crvB, &xcc, dirs, &ndirs);
        (void)dirs;
        /* The second parameter of each point is one of the polyline's: B's
         * edge parameter comes from B's own cone meeting the same segment. */
        const AG_CCXD* p0 = xcc && !status ? xcc->ccxd0 : NULL;
        AG_CURVE* crvDB = p0 ? ag_crv_from_bs(ag_bs_copy_m(DB)) : NULL;
        AG_XCC_HEADER* onL = p0 ? intersect_curves(crvDB, crvB, &status) : NULL;
        /* Every one of B's parameters on the point's segment of L, however
         * many the segment meets. */
        const AG_CCXD* b0 = onL && !status ? onL->ccxd0 : NULL;
        for (const AG_CCXD* q = p0; q && !*err; q = q->next == p0 ? NULL : q->next) {
            double lo = q->t <= 1.0 ? 0.0 : 1.0;
            for (const AG_CCXD* r = b0; r && !*err; r = r->next == b0 ? NULL : r->next)
                if (r->t >= lo && r->t <= lo + 1.0 && !add_branches(&first, &last, &pa, &pb, q->s, r->s))
                    *err = 4;
        }
        ag_xcc_header_free(&onL);
        free_curve(&crvDB);
        if (status)
            *err = 3;
        goto done;
    }
    if (status) {
        *err = 3;
        goto done;
    }
    const AG_CCXD* p0 = xcc ? xcc->ccxd0 : NULL;
    for (const AG_CCXD* q = p0; q && !*err; q = q->next == p0 ? NULL : q->next)
        if (!add_branches(&first, &last, &pa, &pb, q->s, q->t))
            *err = 4;
done:
    if (*err)
        ag_xss_branch_list_free(&first);
    srfA->node = savedA;
    srfB->node = savedB;
    ag_xcc_header_free(&xcc);
    free_curve(&crvA);
    free_curve(&crvB);
    ag_bs_release(&DA);
    ag_bs_release(&DB);
    return first;
}
