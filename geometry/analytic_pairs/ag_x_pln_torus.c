/* A plane perpendicular to a torus's axis. The torus is its tube circle
 * swept about the axis, so the plane at height s above the centre meets
 * every meridian half-plane where the line z = s meets the tube circle:
 * at R - d and R + d from the axis, d = sqrt(r^2 - s^2). The section is
 * two circles about the axis for |s| < r, the one circle the plane
 * touches the torus along for |s| = r, and nothing beyond. Near the top
 * the two circles close in on the tangent circle like sqrt(r - |s|), a
 * pair the tracer cannot tell apart from their touching circle; here they
 * are exact. A tilted plane cuts the tube in curves of degree four, which
 * the general intersection follows, but for the thin loop of a plane
 * just into the tube near those circles (ag_x_pln_torus_loop.c). */
#include <math.h>

#include "geometry/ag_analytic_xss.h"

/* A plane counts as perpendicular when it leaves the perpendicular plane
 * through its axis point by no more than this share of the tolerance
 * anywhere over the torus: the circles then lie on it as they lie on the
 * torus. */
#define TILT_SHARE 1e-3

int ag_x_pln_torus_class(const AG_PLANE_DATA* pln, const AG_TORUS_DATA* tor, double tol, double* centre, double* radii)
{
    double R = tor->major_radius, r = tor->minor_radius, w[3];
    const double *a = tor->axis, *n = pln->normal;
    ag_v_cross(n, a, w);
    double tilt = ag_v_len(w, 3) * (R + r);
    /* A torus whose tube reaches the axis meets such a plane in circles
     * that may shrink to points on the axis: left to the general route. */
    if (tilt > TILT_SHARE * tol || R <= r + tol)
        return -1;
    double s = ag_v_dot_diff(pln->origin, tor->centre, n, 3) / ag_v_dot(n, a, 3), h = fabs(s);
    if (h > r && h - r > tol - tilt)
        return 0;
    /* (r - h)(r + h) keeps the digits of d where h nears r. */
    double d = h < r ? sqrt((r - h) * (r + h)) : 0.0;
    if (d > tol) {
        ag_v_add_scaled(tor->centre, s, a, centre, 3);
        radii[0] = R - d;
        radii[1] = R + d;
        return 2;
    }
    /* Within tol of the top or bottom circle: that circle, on the torus
     * and within tol of the plane. */
    ag_v_add_scaled(tor->centre, s < 0.0 ? -r : r, a, centre, 3);
    radii[0] = radii[1] = R;
    return 1;
}

/* The curves and points of src moved to the end of dst's. */
static void take_answer(AG_XSS_3D_HEADER* dst, AG_XSS_3D_HEADER* src)
{
    if (!dst->x_crvs) {
        dst->x_crvs = src->x_crvs;
    } else if (src->x_crvs && src->x_crvs->crvs0) {
        AG_CRVS* last = dst->x_crvs->crvs0;
        while (last && last->next)
            last = last->next;
        if (last)
            last->next = src->x_crvs->crvs0;
        else
            dst->x_crvs->crvs0 = src->x_crvs->crvs0;
        src->x_crvs->crvs0->prev = last;
        dst->x_crvs->n += src->x_crvs->n;
        src->x_crvs->crvs0 = src->x_crvs->crvs = NULL;
        src->x_crvs->n = 0;
    }
    if (dst->x_crvs != src->x_crvs)
        ag_crvs_list_free(&src->x_crvs);
    src->x_crvs = NULL;
    if (!dst->x_pts) {
        dst->x_pts = src->x_pts;
    } else if (src->x_pts) {
        ag_cp_append_chain(dst->x_pts, src->x_pts->cp1);
        src->x_pts->cp1 = src->x_pts->cpn = NULL;
        src->x_pts->n = 0;
        void* p = src->x_pts;
        ag_free(&p);
    }
    src->x_pts = NULL;
}

static void drop_answer(AG_XSS_3D_HEADER* hdr)
{
    ag_crvs_list_free(&hdr->x_crvs);
    void* p = hdr->x_pts;
    ag_free(&p);
    hdr->x_pts = NULL;
}

int ag_x_pln_torus(AG_XSS_3D_HEADER* hdr, int flag, double tol, int* err)
{
    *err = 0;
    AG_SURFACE* ps = flag ? hdr->srfA : hdr->srfB;
    AG_SURFACE* ts = flag ? hdr->srfB : hdr->srfA;
    if (!ps || !ts)
        return 0;
    int kp = ag_x_special_kind(ps, err);
    if ((kp != AG_SRF_PLANE && kp != AG_SRF_PLNQUAD) || ag_x_special_kind(ts, err) != AG_SRF_TORUS)
        return 0;
    const AG_PLANE_DATA* pln = ag_x_special_record(ps, err);
    const AG_TORUS_DATA* tor = pln && !*err ? ag_x_special_record(ts, err) : NULL;
    if (!pln || !tor || *err)
        return 0;
    double centre[3], radii[2];
    int kind = ag_x_pln_torus_class(pln, tor, tol, centre, radii);
    if (kind == 0)
        return 1;
    if (kind < 0 && tor->major_radius <= tor->minor_radius + tol)
        return 0;
    /* The circles run along nB x nA: a turn about the axis whose sense
     * flips with the order of the pair, with each surface's side, and
     * from the outer circle to the inner one (the torus's normal leans
     * away from the axis on one, towards it on the other). The tangent
     * circle runs as the outer one. */
    double up = ag_v_dot(pln->normal, tor->axis, 3) > 0.0 ? 1.0 : -1.0;
    double turn = -(flag ? 1.0 : -1.0) * tor->sense * up;
    /* The circles lie on both surfaces within tol, and within rounding
     * where tol is finer than the kernel's point tolerance. */
    double on_tol = fmax(tol, ag_tol.dist);
    /* Only a whole answer reaches the caller's header. */
    AG_XSS_3D_HEADER work = *hdr;
    work.x_crvs = work.x_crvs_ov = NULL;
    work.x_pts = NULL;
    /* Near the top the circles lie only 2d apart, more than twice the
     * tolerance at which the driver chains the answer's curves end to end; each
     * is still kept one spline, and they start on opposite sides of the
     * axis, so that no end of one lies near an end of the other. */
    double axis[3], e1[3], e2[3];
    (void)ag_v_ortho_frame(tor->axis, axis, e1, e2); /* a torus's axis is a unit vector */
    int ok = 1;
    if (kind < 0) {
        int loop = ag_x_pln_torus_loop(&work, flag, pln, tor, tol, on_tol, err);
        if (loop == 0)
            return 0;
        ok = loop > 0;
    }
    for (int i = kind == 1 ? 1 : 0; kind > 0 && ok && i < 2; ++i) {
        double dir[3], from[3];
        ag_v_scale(i == 0 ? -turn : turn, tor->axis, dir, 3);
        ag_v_add_scaled(centre, i == 0 ? -radii[i] : radii[i], e1, from, 3);
        ok = ag_x_circle_output_at(&work, ts, ps, centre, dir, radii[i], from, on_tol, err);
    }
    for (AG_CRVS* l = ok && work.x_crvs ? work.x_crvs->crvs0 : NULL; ok && l; l = l->next) {
        double d[2];
        /* A join refused has reported: the answer is dropped, not handed on. */
        if (ag_crv_get_domain(l->crv, d) != 0 || ag_crv_join_splines(d[0], l->crv) == AG_CRV_JOIN_REFUSED) {
            ok = 0;
            if (!*err)
                *err = AG_XSS_ERR_MEMORY;
        }
    }
    if (!ok || *err) {
        drop_answer(&work);
        /* The tracer cannot follow these circles: the pair is refused, not
         * handed on. */
        if (!*err)
            *err = AG_XSS_ERR_UNTRACED;
        return 1;
    }
    take_answer(hdr, &work);
    return 1;
}
