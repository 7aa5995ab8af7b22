/* Surface point frames: the record tying a (u, v) point to its buffers,
 * the frame of a plane at its first node, the unit normal of two tangents
 * and 3D tangent directions turned into parameter-plane directions. */
#include "geometry/ag_surface_local.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* Builds and uses the tangent frame at a surface point. A record only gathers pointers to the
   caller's buffers, so those must outlive it; the plane routine then fills these buffers from the
   control net. The last routine works the other way, from a space tangent back to a unit (du, dv). */
#define TEN_EPS (10.0 * AG_EPS)

AG_SSX_REC* ag_ssx_rec_set(AG_SURFACE* srf, double* uv, double* P, double* Su, double* Sv, double* N, AG_SNODE* node,
                           AG_BOX* uvbox, AG_SSX_REC* rec)
{
    /* Binding the node to the same buffers lets whatever is written through the node show up in
       the record. */
    if (node) {
        node->Pw = P;
        if (node->unext)
            node->unext->Pw = Su;
        if (node->vnext)
            node->vnext->Pw = Sv;
    }
    rec->srf = srf;
    rec->uv = uv;
    rec->P = P;
    rec->Su = Su;
    rec->Sv = Sv;
    rec->N = N;
    rec->node = node;
    rec->uvbox = uvbox;
    return rec;
}

int ag_ssx_rec_plane(AG_SSX_REC* rec)
{
    AG_SURFACE* srf = rec->srf;
    AG_SNODE* nd = srf->node0;
    int dim = srf->dim;
    ag_v_copy(nd->Pw, rec->P, dim);
    rec->uv[0] = *nd->u;
    rec->uv[1] = *nd->v;
    double du = *nd->unext->u - *nd->u, dv = *nd->vnext->v - *nd->v;
    /* On this exit P and uv are already set, but Su, Sv and N are not. */
    if (fabs(du) < AG_PARAM_TOL || fabs(dv) < AG_PARAM_TOL)
        return 0;
    for (int i = 0; i < dim; ++i) {
        /* Divided differences to the neighbouring nodes: a step of (4, 0, 0) over du = 2 gives Su
           = (2, 0, 0). */
        rec->Su[i] = (nd->unext->Pw[i] - rec->P[i]) / du;
        rec->Sv[i] = (nd->vnext->Pw[i] - rec->P[i]) / dv;
    }
    ag_v_cross(rec->Su, rec->Sv, rec->N);
    double len = ag_v_len(rec->N, 3);
    if (len > TEN_EPS) {
        ag_v_scale(1.0 / len, rec->N, rec->N, 3);
        return 1;
    }
    ag_v_zero(rec->N, 3);
    return 0;
}

/* Returns 0 on success. Otherwise n is zeroed and the result is 1 for tangents with a positive dot
   product, else -1, also when one is zero. */
int ag_v_unit_normal(const double* a, const double* b, double* n)
{
    ag_v_cross(a, b, n);
    double len = ag_v_len(n, 3);
    if (len > sqrt(AG_EPS)) {
        ag_v_scale(1.0 / len, n, n, 3);
        return 0;
    }
    ag_v_zero(n, 3);
    return ag_v_dot(a, b, 3) > 0.0 ? 1 : -1;
}

static void tan_error(int detail, int* status)
{
    ag_call_error_fn(5241, detail, 904, 2, status);
    *status = detail;
}

/* Least-squares solution of T = du Su + dv Sv, so any part of T off the tangent plane is ignored.
   Su = (2, 0, 0), Sv = (0, 1, 0), T = (2, 1, 0) gives du = dv = 1, hence (0.707, 0.707). */
void ag_srf_tan_to_uv(const double* T, const double* Su, const double* Sv, double* d, int* status)
{
    *status = 0;
    double e = ag_v_dot(Su, Su, 3), g = ag_v_dot(Sv, Sv, 3), f = ag_v_dot(Su, Sv, 3);
    double a = ag_v_dot(T, Su, 3), b = ag_v_dot(T, Sv, 3);
    double det = e * g - f * f, tol = TEN_EPS;
    if (fabs(det) <= tol) {
        /* Both tangents have length yet are parallel, so (du, dv) is not unique. */
        if (e >= tol && g >= tol) {
            tan_error(3, status);
        } else if (e >= tol) {
            d[0] = a > 0.0 && e > 0.0 ? 1.0 : -1.0;
            d[1] = 0.0;
        } else if (g < tol) {
            tan_error(2, status);
        } else {
            d[0] = 0.0;
            d[1] = b > 0.0 && g > 0.0 ? 1.0 : -1.0;
        }
        return;
    }
    double x[2];
    if (ag_solve_2x2(x, e, f, a, f, g, b)) {
        ag_v_copy(x, d, 2);
        if (!ag_v_unit_tol(x, d, 2, tol)) {
            ag_v_copy(x, d, 2);
            ag_call_error_fn(5241, 4, 904, 2, status);
            *status = 1;
            return;
        }
    } else {
        /* Cramer's numerators suffice, since scaling to unit length cancels det except for its
           sign. */
        double D1 = a * g - b * f, D2 = b * e - a * f, s2 = D1 * D1 + D2 * D2;
        if (s2 < tol) {
            tan_error(1, status);
            return;
        }
        double s = det < 0.0 ? -1.0 / sqrt(s2) : 1.0 / sqrt(s2);
        d[0] = D1 * s;
        d[1] = D2 * s;
    }
    if (fabs(d[1]) > 1.0 - tol) {
        d[0] = 0.0;
        d[1] = d[1] > 0.0 ? 1.0 : -1.0;
    } else if (fabs(d[0]) > 1.0 - tol) {
        d[0] = d[0] > 0.0 ? 1.0 : -1.0;
        d[1] = 0.0;
    }
}
