/* Two cylinders of one radius whose axes meet: the intersection is two
 * ellipses, one in each plane through the crossing point that bisects the
 * axes (normals A1 - A2 and A1 + A2). Each is the section of the first
 * cylinder by its plane, so the plane/cylinder angle family traces it,
 * cut to both surfaces. The general tracer cannot follow these curves:
 * they cross where the cylinders touch. */
#include <math.h>

#include "geometry/ag_analytic_families.h"

#define EQUAL_TOL 1e-6

/* The crossing point of the two axis lines into X: 1 when the radii agree
 * and the axes meet within EQUAL_TOL without being parallel. */
static int axes_meet(const AG_CYLINDER_DATA* c1, const AG_CYLINDER_DATA* c2, double* X)
{
    if (fabs(c1->radius - c2->radius) > EQUAL_TOL)
        return 0;
    double n[3], D[3];
    ag_v_cross(c1->axis, c2->axis, n);
    double s = ag_v_len(n, 3);
    if (s < 1e-7)
        return 0;
    ag_v_scale(1.0 / s, n, n, 3);
    ag_v_sub(c2->centre0, c1->centre0, D, 3);
    if (fabs(ag_v_dot(D, n, 3)) > EQUAL_TOL)
        return 0;
    /* X = C1 + a A1 with (X - C2) parallel to A2. */
    double a2n[3];
    ag_v_cross(c2->axis, n, a2n);
    double a = ag_v_dot(D, a2n, 3) / ag_v_dot(c1->axis, a2n, 3);
    ag_v_add_scaled(c1->centre0, a, c1->axis, X, 3);
    return 1;
}

int ag_x_cyl_cyl_equal(AG_XSS_3D_HEADER* hdr, int* err)
{
    AG_SURFACE* const srf[2] = {hdr->srfA, hdr->srfB};
    if (!srf[0] || !srf[1] || ag_x_special_kind(srf[0], err) != AG_SRF_CYLINDER ||
        ag_x_special_kind(srf[1], err) != AG_SRF_CYLINDER)
        return 0;
    const AG_CYLINDER_DATA* c1 = ag_x_special_record(srf[0], err);
    const AG_CYLINDER_DATA* c2 = c1 && !*err ? ag_x_special_record(srf[1], err) : NULL;
    double X[3];
    if (!c1 || !c2 || *err || !axes_meet(c1, c2, X))
        return 0;
    double n[2][3];
    ag_v_sub(c1->axis, c2->axis, n[0], 3);
    ag_v_add(c1->axis, c2->axis, n[1], 3);
    for (int k = 0; k < 2; ++k) {
        (void)ag_v_unit(n[k], 3); /* the axes are not parallel: neither sum nor difference vanishes */
        if (!ag_x_cyl_plane_section(hdr, srf[0], c1, srf[1], n[k], X, err)) {
            /* The general route loses these curves: never hand it the pair. */
            if (!*err)
                *err = AG_XSS_ERR_UNTRACED;
            return 1;
        }
    }
    return 1;
}
