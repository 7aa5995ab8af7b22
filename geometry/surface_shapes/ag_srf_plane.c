/* Planes and bilinear patches: degree 1 x 1 surfaces of one span each way
 * made from corner points, a frame and rectangle, or a box to cover. */
#include "geometry/ag_proximity.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* The patch with corners P00 (u0, v0), P10 (u1, v0), P01 (u0, v1) and P11
 * (u1, v1). */
static AG_SURFACE* patch(const double* P00, const double* P10, const double* P01, const double* P11, double u0,
                         double u1, double v0, double v1, int stype)
{
    /* Points are stored with u running fastest: P00, P10, P01, P11. */
    double pts[12], uk[2] = {u0, u1}, vk[2] = {v0, v1};
    ag_v_copy(P00, pts, 3);
    ag_v_copy(P10, pts + 3, 3);
    ag_v_copy(P01, pts + 6, 3);
    ag_v_copy(P11, pts + 9, 3);
    return ag_srf_from_arrays(3, stype, 1, 1, 1, 1, 0, 0, 0, 0, pts, NULL, 0, 0, uk, vk);
}

AG_SURFACE* ag_srf_plane_3pt(const double* p, const double* q, const double* r)
{
    if (!p || !q || !r)
        return NULL;
    double s[3];
    /* The fourth corner q + r - p closes the parallelogram. Each range is its side's length, so
       both directions run at unit speed: p = (0,0,0), q = (2,0,0), r = (0,3,0) give s = (2,3,0), u
       in [0, 2] and v in [0, 3]. */
    ag_v_add(q, r, s, 3);
    ag_v_sub(s, p, s, 3);
    return patch(p, q, r, s, 0.0, ag_v_dist(p, q, 3), 0.0, ag_v_dist(p, r, 3), AG_SRF_PLANE);
}

AG_SURFACE* ag_srf_plane_box(const double* p, const double* n, const AG_BOX* box)
{
    if (!p || !n || !box)
        return NULL;
    double N[3], e1[3], e2[3], c[3];
    if (!ag_v_ortho_frame(n, N, e1, e2))
        return NULL;
    ag_v_mid(box->min, box->max, c, 3);
    ag_v_sub_scaled(c, ag_v_dot_diff(c, p, N, 3), N, c, 3);
    /* The L1 length a of the box diagonal is never below its Euclidean length, so a square
       reaching 0.75 a each way from c covers the box's projection. A 1 x 2 x 2 box has a = 5 and
       reach 3.75, against a half diagonal of 1.5. */
    double a = ag_v_dist_l1(box->min, box->max, 3);
    double corner[3], q[3], r[3];
    ag_v_add_lin_comb(c, -0.75 * a, e1, -0.75 * a, e2, corner, 3);
    ag_v_add_scaled(corner, 1.5 * a, e1, q, 3);
    ag_v_add_scaled(corner, 1.5 * a, e2, r, 3);
    return ag_srf_plane_3pt(corner, q, r);
}

AG_SURFACE* ag_srf_plane_rect(const double* p, const double* a, const double* b, const double* rect)
{
    double small = sqrt(AG_EPS);
    if (!p || !a || !b || !rect || ag_v_len(a, 3) < small || ag_v_len(b, 3) < small)
        return NULL;
    double P[4][3];
    /* Bit 0 of k picks the u value and bit 1 the v value: k = 1 gives p + rect[2] a + rect[1] b.
       The same values become the knots, so (u, v) maps to p + u a + v b. */
    for (int k = 0; k < 4; ++k)
        ag_v_add_lin_comb(p, rect[k & 1 ? 2 : 0], a, rect[k & 2 ? 3 : 1], b, P[k], 3);
    return patch(P[0], P[1], P[2], P[3], rect[0], rect[2], rect[1], rect[3], AG_SRF_PLANE);
}

AG_SURFACE* ag_srf_bilinear_knots(const double* p, const double* q, const double* r, const double* s, double U,
                                  double V)
{
    if (!p || !q || !r || !s)
        return NULL;
    int stype = 0;
    if (ag_v_coplanar4(p, q, r, s)) {
        /* A bow tie or a dart has no regular bilinear parametrisation. */
        if (!ag_v_quad_planar(p, q, r, s))
            return NULL;
        stype = AG_SRF_PLNQUAD;
    }
    /* The corners come in order round the quadrilateral, while patch wants grid order, hence s
       before r. */
    return patch(p, q, s, r, 0.0, U, 0.0, V, stype);
}

AG_SURFACE* ag_srf_bilinear_4pt(const double* p, const double* q, const double* r, const double* s)
{
    if (!p || !q || !r || !s)
        return NULL;
    /* Opposite sides may differ; the longer sets the range, so sides of 2 and 3 give 3. */
    double U = fmax(ag_v_dist(q, p, 3), ag_v_dist(r, s, 3));
    double V = fmax(ag_v_dist(r, q, 3), ag_v_dist(s, p, 3));
    AG_SURFACE* srf = ag_srf_bilinear_knots(p, q, r, s, U, V);
    if (srf)
        (void)ag_srf_set_poles(srf); /* always answers 0 */
    return srf;
}

AG_SURFACE* ag_srf_bilinear_new(const double* p, const double* q, const double* r, const double* s)
{
    if (!p || !q || !r || !s)
        return NULL;
    /* Here q is the v neighbour of p and r the u neighbour, unlike in ag_srf_bilinear_knots. */
    AG_SURFACE* srf = patch(p, r, q, s, 0.0, 1.0, 0.0, 1.0, 0);
    if (srf) {
        /* Both flag setters always answer 0. */
        (void)ag_srf_set_poles(srf);
        (void)ag_srf_set_forms(srf);
    }
    return srf;
}
