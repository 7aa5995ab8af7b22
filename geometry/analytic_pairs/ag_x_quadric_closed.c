/* Cylinder/sphere, cylinder/cylinder and plane/sphere pairs answered in
 * closed form: the classifier names the configuration, and its circles
 * about an axis, lines along a generator or single touching point are
 * written into the header. A general position is left to the marching
 * intersection (0). */
#include <math.h>

#include "geometry/ag_analytic_xss.h"
#include "geometry/ag_spline_shapes.h"

/* Each pair function sorts the two surfaces by role, checks their special kinds, fetches their
   records and branches on the class number. Circles go through ag_x_circle_output_at, which
   gathers their crossings with the knot curves of both surfaces, builds the circle split there and
   has it trimmed; touching points and lines are tested against the surfaces and added directly. A
   return of 1 means the pair is answered, possibly with no output. A return of 0 means unanswered
   or failed, so callers must read *err, which is tested here but not cleared and must be 0 on
   entry. */
#define SQRT_EPS 1.4901161193847656e-08
#define TWO_PI 6.283185307179586

/* Moves p along the ray from the centre: with radius 2 about the origin, (3, 0, 0) has l = 3 and
   is scaled by 2/3 to (2, 0, 0). Within 1e-6 of the centre there is no usable direction, so it
   returns 0 and leaves out unwritten. */
int ag_sph_project_pt(const double* p, const AG_SPHERE_DATA* sph, double* out)
{
    double d[3];
    ag_v_sub(p, sph->centre, d, 3);
    double l = ag_v_len(d, 3);
    if (l < 1e-6)
        return 0;
    ag_v_add_scaled(sph->centre, sph->radius / l, d, out, 3);
    return 1;
}

/* Drops p to its foot f on the axis, then steps out by the radius: for a z axis through the origin
   and radius 2, (3, 0, 5) gives f = (0, 0, 5) and the result (2, 0, 5). The axis must have unit
   length. The cylinder counts as endless here, so callers check the result against the surface
   itself. */
int ag_cyl_project_pt(const double* p, const AG_CYLINDER_DATA* cyl, double* out)
{
    double f[3], d[3];
    ag_v_add_scaled(cyl->centre0, ag_v_dot_diff(p, cyl->centre0, cyl->axis, 3), cyl->axis, f, 3);
    ag_v_sub(p, f, d, 3);
    double l = ag_v_len(d, 3);
    if (l < 1e-6)
        return 0;
    ag_v_add_scaled(f, cyl->radius / l, d, out, 3);
    return 1;
}

/* A 0 can mean off the surface or a failed projection; only *err tells them apart. */
static int on_srf(AG_SURFACE* srf, const double* P, int* err)
{
    double u, v, d;
    int on = ag_srf_special_project(srf, P, &u, &v, 1e-6, &d, err);
    return !*err && on;
}

int ag_x_circle_output(AG_XSS_3D_HEADER* hdr, AG_SURFACE* first, AG_SURFACE* second, const double* centre,
                       const double* normal, double radius, int* err)
{
    return ag_x_circle_output_tol(hdr, first, second, centre, normal, radius, 1e-6, err);
}

int ag_x_circle_output_tol(AG_XSS_3D_HEADER* hdr, AG_SURFACE* first, AG_SURFACE* second, const double* centre,
                           const double* normal, double radius, double tol, int* err)
{
    return ag_x_circle_output_at(hdr, first, second, centre, normal, radius, NULL, tol, err);
}

int ag_x_circle_output_at(AG_XSS_3D_HEADER* hdr, AG_SURFACE* first, AG_SURFACE* second, const double* centre,
                          const double* normal, double radius, const double* from, double tol, int* err)
{
    /* Four coordinates per point, because ag_circle_arcs keeps each point's angle in the fourth. */
    AG_CP_LIST* list = ag_cpl_new(NULL, NULL, 0, 4);
    if (!list) {
        *err = 1;
        return 0;
    }
    int ok = ag_circle_srf_isos_tol(first, centre, normal, radius, SQRT_EPS, tol, list, err) && !*err &&
             ag_circle_srf_isos_tol(second, centre, normal, radius, SQRT_EPS, tol, list, err) && !*err;
    AG_CURVE* circle = NULL;
    int framed = 0;
    if (ok) {
        double start[3], e1[3], e2[3], e3[3];
        /* Starting at a crossing puts the circle's closing point on a cut it needs anyway; the
           arbitrary start from the frame is used only when no crossing was found. */
        if (from) {
            ag_v_copy(from, start, 3);
        } else if (list->cp1) {
            double d[3];
            ag_v_sub(list->cp1->P, centre, d, 3);
            ok = ag_v_unit_tol(d, e1, 3, 1e-6);
            ag_v_copy(list->cp1->P, start, 3);
        } else if (ag_v_ortho_frame(normal, e1, e2, e3)) {
            ag_v_add_scaled(centre, radius, e2, start, 3);
        } else {
            ok = 0; /* a normal of no length: no frame to build the circle in */
            ag_v_copy(centre, start, 3);
        }
        /* With a frame at the start, only memory keeps the arcs from being made. */
        double d1[3], d2[3];
        ag_v_sub(start, centre, d1, 3);
        ag_v_cross(normal, d1, d2);
        /* framed separates the ways to end without a circle: a degenerate start or normal returns
           0 with no error set here, while a failure to build the arcs is reported as lack of
           memory. */
        framed = ok && ag_v_unit(d1, 3) && ag_v_unit(d2, 3);
        if (framed)
            circle = ag_circle_arcs(centre, normal, radius, start, TWO_PI, list);
    }
    void* pl = list;
    ag_free(&pl);
    if (!circle) {
        if (framed)
            *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    ag_circle_trim_to_srfs_tol(hdr, circle->bs0, tol, err);
    void* pc = circle;
    ag_free(&pc);
    return !*err;
}

int ag_x_cyl_sph(AG_XSS_3D_HEADER* hdr, int flag, int* err)
{
    AG_SURFACE* cs = flag ? hdr->srfA : hdr->srfB;
    AG_SURFACE* ss = flag ? hdr->srfB : hdr->srfA;
    if (!cs || !ss || ag_x_special_kind(cs, err) != AG_SRF_CYLINDER ||
        ag_x_special_kind(ss, err) != AG_SRF_SPHERE)
        return 0;
    const AG_CYLINDER_DATA* cyl = ag_x_special_record(cs, err);
    const AG_SPHERE_DATA* sph = cyl ? ag_x_special_record(ss, err) : NULL;
    if (!cyl || !sph || *err)
        return 0;
    double M1[3], M2[3], T[3];
    int kind = ag_x_cyl_sph_class(cyl, sph, 1e-6, M1, M2, T);
    if (kind == 0)
        return 1;
    if (kind == 1)
        return 0;
    if (kind == 2) {
        double Tc[3], Ts[3];
        if (ag_cyl_project_pt(T, cyl, Tc) && on_srf(cs, Tc, err) && ag_sph_project_pt(T, sph, Ts) &&
            on_srf(ss, Ts, err) && !ag_xss_pt_add(hdr, T, err))
            return 0;
        return !*err;
    }
    double n1[3], n2[3];
    /* The cylinder's normal is radial, while the sphere's leans along the axis one way on one
       circle and the other way on the second, so the cross product of the normals flips between
       them: n2 = -n1. Swapping the surfaces flips both, hence flag. */
    ag_v_scale(flag ? 1.0 : -1.0, cyl->axis, n1, 3);
    ag_v_neg(n1, n2, 3);
    if (kind != 6 && !ag_x_circle_output(hdr, ss, cs, M1, n1, cyl->radius, err))
        return 0;
    if ((kind == 6 || kind == 7) && !ag_x_circle_output(hdr, ss, cs, M2, n2, cyl->radius, err))
        return 0;
    return 1;
}

/* Both ends projected onto each cylinder lie on it. */
static int line_on_both(const double* P, const double* Q, AG_SURFACE* const srf[2],
                        const AG_CYLINDER_DATA* const cyl[2], int* err)
{
    for (int k = 0; k < 2; ++k)
        for (int e = 0; e < 2; ++e) {
            double F[3];
            if (!ag_cyl_project_pt(e ? Q : P, cyl[k], F) || !on_srf(srf[k], F, err))
                return 0;
        }
    return 1;
}

int ag_x_cyl_cyl(AG_XSS_3D_HEADER* hdr, int* err)
{
    AG_SURFACE* const srf[2] = {hdr->srfA, hdr->srfB};
    if (!srf[0] || !srf[1] || ag_x_special_kind(srf[0], err) != AG_SRF_CYLINDER ||
        ag_x_special_kind(srf[1], err) != AG_SRF_CYLINDER)
        return 0;
    const AG_CYLINDER_DATA* c1 = ag_x_special_record(srf[0], err);
    const AG_CYLINDER_DATA* c2 = c1 ? ag_x_special_record(srf[1], err) : NULL;
    if (!c1 || !c2 || *err)
        return 0;
    const AG_CYLINDER_DATA* const cyl[2] = {c1, c2};
    AG_PAIR_LINES L;
    double dist = 0.0;
    int kind = ag_x_cyl_cyl_class(c1, c2, 1e-6, &L, &dist);
    if (kind == 0)
        return 1;
    if (kind == 1 || kind >= 6)
        return 0;
    if (kind == 2) {
        double F1[3], F2[3];
        if (ag_cyl_project_pt(L.P4, c1, F1) && on_srf(srf[0], F1, err) && ag_cyl_project_pt(L.P4, c2, F2) &&
            on_srf(srf[1], F2, err) && !ag_xss_pt_add(hdr, L.P4, err))
            return 0;
        return !*err;
    }
    /* Class 5 has two lines, P to Q and S to P2; classes 3 and 4 have one. A line with an end off
       either surface is skipped whole, and the pair still counts as answered. */
    for (int line = 0; line < (kind == 5 ? 2 : 1); ++line) {
        const double* P = line ? L.S : L.P;
        const double* Q = line ? L.P2 : L.Q;
        if (line_on_both(P, Q, srf, cyl, err)) {
            AG_CURVE* crv = ag_crv_line(P, Q, 3);
            if (!crv) {
                *err = AG_XSS_ERR_MEMORY;
                return 0;
            }
            if (!ag_xss_crv_add(&hdr->x_crvs, crv, err))
                return 0;
        }
        if (*err)
            return 0;
    }
    return 1;
}

int ag_x_pln_sph(AG_XSS_3D_HEADER* hdr, int flag, int* err)
{
    AG_SURFACE* ps = flag ? hdr->srfA : hdr->srfB;
    AG_SURFACE* ss = flag ? hdr->srfB : hdr->srfA;
    if (!ps || !ss)
        return 0;
    int kp = ag_x_special_kind(ps, err);
    if ((kp != AG_SRF_PLANE && kp != AG_SRF_PLNQUAD) || ag_x_special_kind(ss, err) != AG_SRF_SPHERE)
        return 0;
    const AG_PLANE_DATA* pln = ag_x_special_record(ps, err);
    const AG_SPHERE_DATA* sph = pln ? ag_x_special_record(ss, err) : NULL;
    if (!pln || !sph || *err)
        return 0;
    double M[3], r = 0.0;
    int kind = ag_x_pln_sph_class(pln, sph, 1e-6, M, &r);
    if (kind >= 1 && kind <= 3) {
        /* The circle runs the way the sphere's outward side sees it. */
        int f = sph->sense == 1 ? 1 : 0;
        double d[3];
        /* flag must be exactly 0 or 1, as it is compared with f. With sense 1 and the plane as
           srfA, flag == f and the circle runs about the reversed plane normal; changing either one
           turns it back. */
        ag_v_scale(flag == f ? -1.0 : 1.0, pln->normal, d, 3);
        return ag_x_circle_output(hdr, ss, ps, M, d, r, err);
    }
    if (kind == 4 && on_srf(ss, M, err) && on_srf(ps, M, err) && !ag_xss_pt_add(hdr, M, err))
        return 0;
    return !*err;
}
