/* The contact class of two faces at a common point. Whether the normals
 * are parallel is judged on the squared cross product against a bound
 * scaled by the faces' sizes, so that large faces nearly parallel over a
 * long way are not taken as tangent. */
#include "geometry/ag_ff_contact.h"

#include "geometry/ag_analytic_families.h"

#define COS_HALF_DEGREE 0.99996192306417131

static double diag2(AG_FACE* f)
{
    AG_BOX* b = ag_box(f);
    if (!b || !b->min || !b->max)
        return 0.0;
    return ag_v_dist2(b->min, b->max, 3);
}

static int planar(const AG_SURFACE* s) { return s->stype == AG_SRF_PLANE || s->stype == AG_SRF_PLNQUAD; }

int ag_ff_contact_tangency(AG_FACE* A, const double* uvA, const double* NA, AG_FACE* B, const double* uvB,
                           const double* NB)
{
    if (!NA || !NB || !A || !B || !A->srf || !B->srf)
        return 0;
    double d = ag_v_dot(NA, NB, 3);
    if ((A->flipnorm != 0) != (B->flipnorm != 0))
        d = -d;
    double sa = diag2(A), sb = diag2(B);
    double size = sa < sb ? sa : sb;
    double tol = size > 0.0 ? 1e-12 / size : 1e-12;
    double c[3];
    ag_v_cross(NA, NB, c);
    int parallel = ag_v_dot(c, c, 3) <= tol;
    if (planar(A->srf) && planar(B->srf)) {
        if (parallel && d > COS_HALF_DEGREE)
            return 2;
        if (parallel && d < -COS_HALF_DEGREE)
            return -2;
        return 0;
    }
    if (!parallel)
        return 0;
    int s = d > 0.0 ? 1 : -1;
    int err = 0;
    int same = ag_srf_srf_coincide(uvA, A->srf, uvB, B->srf, ag_tol.dist, &err);
    return !err && same != 0 ? 2 * s : s;
}
