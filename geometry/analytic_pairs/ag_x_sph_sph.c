/* Two special spheres meet in a circle, a touching point or nothing, found
 * in closed form; with the circle tools other special pairs share: the
 * plane of a knot iso-curve, a circle's crossings with all knot iso-curves
 * of a surface, a full circle split at given points, and its trimming to
 * the parts that lie on both surfaces. */
#include <math.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_analytic_xss.h"
#include "geometry/ag_constants.h"
#include "geometry/ag_spline_shapes.h"

/* Cuts a circle where it crosses the knot curves of the surfaces, so that each arc between cuts
   can be judged by its midpoint alone. ag_circle_srf_isos_tol runs first, once per surface on the
   same list; ag_circle_arcs then sorts that list and builds the arcs, and
   ag_circle_trim_to_srfs_tol keeps those on both surfaces and adds isolated contact points of the
   others. The list's points need four coordinates, the last being overwritten with the angle.
   ag_x_sph_sph enters this chain through ag_x_circle_output. */
#define SQRT_EPS 1.4901161193847656e-08
#define TWO_PI 6.283185307179586

enum { MAX_KNOTS = 512 };

/* The first span of the direction across the iso-curve: its two ends. */
static int first_span(AG_SURFACE* srf, int along_v, double* a, double* b)
{
    double k[3];
    int n = ag_srf_iso_knots(srf, along_v ? 1 : 0, k, 2);
    if (n < 2)
        return 0;
    *a = k[0];
    *b = k[1];
    return 1;
}

/* A straight iso-curve gets the plane through it and the surface normal. A curved one gets the
   plane spanned by its tangents at the two ends of its first span, which presumes that the curve
   is planar. Returns 0 where no plane can be fixed, as on an iso-curve shrunk to a point. */
int ag_srf_iso_plane(AG_SURFACE* srf, int dir, double x, double* point, double* normal)
{
    /* dir 0: u = x, the iso-curve runs along v. */
    int along_v = dir == 0, degree = along_v ? srf->mv : srf->mu;
    double a, b, S[3], Su[3], Sv[3];
    if (!first_span(srf, along_v, &a, &b))
        return 0;
    if (degree == 1) {
        double m = 0.5 * (a + b), line[3], other[3];
        if ((along_v ? ag_srf_eval_d1(x, m, srf, S, Su, Sv) : ag_srf_eval_d1(m, x, srf, S, Su, Sv)) < 0)
            return 0;
        if (!ag_v_unit_tol(along_v ? Sv : Su, line, 3, 1e-6))
            return 0;
        const double* o = along_v ? Su : Sv;
        /* Removing the part along the line leaves the cross direction square to it, which serves
           as the plane's normal. */
        ag_v_sub_scaled(o, ag_v_dot(o, line, 3), line, other, 3);
        if (!ag_v_unit_tol(other, normal, 3, 1e-6))
            return 0;
        ag_v_copy(S, point, 3);
        return 1;
    }
    double d0[3], n[3];
    for (int end = 0; end < 2; ++end) {
        double t = end ? b : a;
        if ((along_v ? ag_srf_eval_d1(x, t, srf, S, Su, Sv) : ag_srf_eval_d1(t, x, srf, S, Su, Sv)) < 0)
            return 0;
        if (end == 0)
            ag_v_copy(along_v ? Sv : Su, d0, 3);
    }
    /* d0 is the tangent at the first end, while Su and Sv still hold the derivatives at the
       second. Over exactly half a turn of a circle the tangents are opposite, so their product
       vanishes and 0 is returned. */
    ag_v_cross(d0, along_v ? Sv : Su, n);
    if (!ag_v_unit_tol(n, normal, 3, 1e-6))
        return 0;
    ag_v_copy(S, point, 3);
    return 1;
}

/* 1 when P lies within 1e-6 of a point already in the list. */
static int listed(const AG_CP_LIST* list, const double* P)
{
    for (AG_CPOINT* c = list->cp1; c; c = c->next)
        if (ag_v_dist2(c->P, P, 3) <= 1e-12)
            return 1;
    return 0;
}

int ag_circle_srf_isos(AG_SURFACE* srf, const double* centre, const double* axis, double radius, double tol,
                       AG_CP_LIST* list, int* err)
{
    return ag_circle_srf_isos_tol(srf, centre, axis, radius, tol, 1e-6, list, err);
}

int ag_circle_srf_isos_tol(AG_SURFACE* srf, const double* centre, const double* axis, double radius, double tol,
                           double dist_tol, AG_CP_LIST* list, int* err)
{
    double knots[MAX_KNOTS], U[2], V[2];
    (void)ag_srf_domain(srf, U, V); /* the sphere being intersected has one */
    for (int dir = 0; dir < 2; ++dir) {
        int n = ag_srf_iso_knots(srf, dir, knots, MAX_KNOTS), pole = dir == 0 ? srf->poleu : srf->polev;
        double range = dir == 0 ? U[1] - U[0] : V[1] - V[0];
        for (int i = 0; i < n; ++i) {
            /* An end flagged as a pole is a single point, not a curve, so it has no plane to cut
               with; bit 1 stands for the first knot and bit 2 for the last. */
            if ((i == 0 && (pole & 1)) || (i == n - 1 && (pole & 2)))
                continue;
            double q[3], nrm[3], pts[2][3];
            if (!ag_srf_iso_plane(srf, dir, knots[i], q, nrm))
                continue;
            int m = ag_circle_pln_x(centre, axis, radius, q, nrm, tol, dist_tol, pts);
            for (int k = 0; k < m; ++k) {
                if (listed(list, pts[k]))
                    continue;
                double u = 0.0, v = 0.0, d = 0.0;
                int on = ag_srf_special_project(srf, pts[k], &u, &v, dist_tol, &d, err);
                if (err && *err)
                    return 0;
                /* The plane of a sphere's meridian also holds the opposite one, so it yields
                   crossings half a turn away. With u from 0 to 4 and a knot at 1, a point
                   projecting to u = 3 is off by 2, beyond the limit of 0.4, and is dropped. */
                if (on && fabs((dir == 0 ? u : v) - knots[i]) < 0.1 * range) {
                    double P4[4] = {pts[k][0], pts[k][1], pts[k][2], 0.0};
                    if (!ag_cp_add_pt(list, P4, 4)) {
                        if (err)
                            *err = AG_XSS_ERR_MEMORY;
                        return 0;
                    }
                }
            }
        }
    }
    return 1;
}

/* The points' angles about the circle into their fourth slot, sorted. */
static void sort_by_angle(AG_CP_LIST* list, const double* centre, const double* d1, const double* d2)
{
    /* Angles count from d1 towards d2 and are brought into [0, 2 pi): atan2's -pi/2 becomes 3
       pi/2. */
    for (AG_CPOINT* c = list->cp1; c; c = c->next) {
        double w[3];
        ag_v_sub(c->P, centre, w, 3);
        double a = atan2(ag_v_dot(w, d2, 3), ag_v_dot(w, d1, 3));
        c->P[3] = a < 0.0 ? a + TWO_PI : a;
    }
    /* Swapping all four values moves each point together with its angle while the list's links
       stay as they are. */
    for (AG_CPOINT* c = list->cp1; c; c = c->next)
        for (AG_CPOINT* e = c->next; e; e = e->next)
            if (e->P[3] < c->P[3])
                ag_v_swap(c->P, e->P, 4);
}

AG_CURVE* ag_circle_arcs(const double* centre, const double* axis, double radius, const double* start, double sweep,
                         AG_CP_LIST* list)
{
    double d1[3], d2[3];
    ag_v_sub(start, centre, d1, 3);
    ag_v_cross(axis, d1, d2);
    if (!ag_v_unit(d1, 3) || !ag_v_unit(d2, 3))
        return NULL;
    double angles[MAX_KNOTS];
    int n = 0;
    if (list) {
        sort_by_angle(list, centre, d1, d2);
        /* The start and the end of the sweep are cuts already, so points within 1e-6 of arc length
           of them would only make slivers. With radius 2, a full sweep and points at 0, 1.5 and 4,
           angles becomes 1.5, 4, 6.283 and gives three arcs. One slot stays free for sweep. */
        for (AG_CPOINT* c = list->cp1; c && n < MAX_KNOTS - 1; c = c->next)
            if (radius * c->P[3] > 1e-6 && radius * (sweep - c->P[3]) > 1e-6)
                angles[n++] = c->P[3];
    }
    angles[n++] = sweep;
    AG_SPLINE* bs = NULL;
    double a0 = 0.0;
    for (int i = 0; i < n; ++i) {
        if (angles[i] - a0 <= 0.0)
            continue;
        AG_SPLINE* arc = ag_bs_arc_angles(centre, axis, radius, start, a0, angles[i], 3);
        if (!arc) {
            ag_bs_release(&bs);
            return NULL;
        }
        if (bs)
            (void)ag_bs_join(bs, &arc); /* quadratic arcs: end weights read without work memory */
        else
            bs = arc;
        a0 = angles[i];
    }
    if (!bs)
        return NULL;
    bs->ctype = AG_CIRCLE;
    AG_CURVE* crv = ag_crv_from_bs(bs);
    if (!crv)
        ag_bs_release(&bs);
    return crv;
}

/* Takes over crv in either case: a failed add frees it, so the caller must not touch it
   afterwards. */
int ag_xss_crv_add(AG_CRVS_LIST** list, AG_CURVE* crv, int* err)
{
    if (*list ? ag_crvs_list_append(*list, crv) : (*list = ag_crvs_list_new(crv)) != NULL)
        return 1;
    void* p = crv;
    ag_free(&p);
    *err = AG_XSS_ERR_MEMORY;
    return 0;
}

int ag_xss_pt_add(AG_XSS_3D_HEADER* hdr, const double* P, int* err)
{
    if (!hdr->x_pts)
        hdr->x_pts = ag_cpl_new(NULL, NULL, 0, 3);
    if (hdr->x_pts && ag_cp_add_pt(hdr->x_pts, P, 3))
        return 1;
    *err = AG_XSS_ERR_MEMORY;
    return 0;
}

/* On both surfaces within tol and inside their domains. */
static int on_both(AG_XSS_3D_HEADER* hdr, const double* P, double tol, int* err)
{
    double u, v, d;
    int a = ag_srf_special_project(hdr->srfA, P, &u, &v, tol, &d, err);
    if (*err || !a)
        return 0;
    int b = ag_srf_special_project(hdr->srfB, P, &u, &v, tol, &d, err);
    return !*err && b;
}

void ag_circle_trim_to_srfs(AG_XSS_3D_HEADER* hdr, AG_SPLINE* bs, int* err)
{
    ag_circle_trim_to_srfs_tol(hdr, bs, 1e-6, err);
}

void ag_circle_trim_to_srfs_tol(AG_XSS_3D_HEADER* hdr, AG_SPLINE* bs, double tol, int* err)
{
    AG_CURVE* out = NULL;
    int closed = ag_bs_is_closed(bs), remembered = 0, marked = 0;
    AG_CNODE* last = NULL;
    for (AG_CNODE* q = bs->node0; q != bs->noden; q = q->next)
        if (*q->t < *q->next->t)
            last = q;
    for (AG_CNODE* q = bs->node0; q && q != bs->noden; q = q->next) {
        double t0 = *q->t, t1 = *q->next->t;
        if (!(t0 < t1))
            continue;
        int first = q == bs->node0, is_last = q == last;
        double M[3], S[3], E[3];
        bs->node = q;
        if (ag_eval_pt(0.5 * (t0 + t1), bs, M) < 0) {
            *err = AG_XSS_ERR_UNTRACED; /* the circle's part here unknown */
            break;
        }
        int in = on_both(hdr, M, tol, err);
        if (*err)
            break;
        if (in) {
            /* The call below names no span, so node has to point at this one; it is put back to
               node0 after the loop. */
            bs->node = q;
            AG_SPLINE* piece = ag_bs_span_bezier(bs, NULL);
            if (piece && out) {
                ag_crv_append_bs(out, piece);
            } else if (piece) {
                out = ag_crv_from_bs(piece);
                if (out)
                    out->form = -1;
                else
                    ag_bs_free((void**)&piece);
            }
            if (!piece || !out) {
                /* A span that cannot be kept refuses the whole circle. */
                *err = AG_XSS_ERR_MEMORY;
                break;
            }
            marked = 0;
            continue;
        }
        if (ag_eval_pt(t0, bs, S) < 0 || ag_eval_pt(t1, bs, E) < 0) {
            *err = AG_XSS_ERR_UNTRACED;
            break;
        }
        if (on_both(hdr, S, tol, err)) {
            /* A contact point between two dropped spans belongs to no kept piece and is added on
               its own, but once: marked says the previous span was dropped with its end on both
               surfaces. On a closed circle the first start is also the last end, so remembered
               defers it to the last span; if the first span was kept, its piece covers that point. */
            if ((first && !closed) || (!first && marked)) {
                if (!ag_xss_pt_add(hdr, S, err))
                    break;
            } else if (first && closed)
                remembered = 1;
        }
        if (*err)
            break;
        marked = 0;
        if (on_both(hdr, E, tol, err)) {
            if (is_last) {
                if ((!closed || remembered) && !ag_xss_pt_add(hdr, E, err))
                    break;
            } else {
                marked = 1;
            }
        }
        if (*err)
            break;
    }
    bs->node = bs->node0;
    /* Curves reach the header only if the loop over the spans ended without error, while contact
       points were added as they were found. */
    if (out && !*err && !ag_crv_split_chains(0.0, out, 0, tol, &hdr->x_crvs))
        *err = AG_XSS_ERR_MEMORY;
    if (out) {
        void* p = out;
        ag_free(&p);
    }
}

/* The records are read as spheres without a check of the surfaces' kinds, so both must be spheres.
   Classes other than 2, 3 and 5 return 1 with nothing written, and so does a touching point
   outside either surface's domain. */
int ag_x_sph_sph(AG_XSS_3D_HEADER* hdr, int* err)
{
    *err = 0;
    const AG_SPHERE_DATA* a = ag_x_special_record(hdr->srfA, err);
    const AG_SPHERE_DATA* b = a ? ag_x_special_record(hdr->srfB, err) : NULL;
    if (!a || !b || *err)
        return 0;
    AG_SPH_SPH_RESULT r;
    int kind = ag_x_sph_sph_class(a, b, 1e-6, &r);
    if (kind == 2 || kind == 3) {
        if (on_both(hdr, r.point, 1e-6, err) && !ag_xss_pt_add(hdr, r.point, err))
            return 0;
        return *err ? 0 : 1;
    }
    if (kind != 5)
        return 1;
    return ag_x_circle_output(hdr, hdr->srfA, hdr->srfB, r.point, r.dir, r.radius, err);
}
