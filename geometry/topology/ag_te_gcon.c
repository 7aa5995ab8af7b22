/* Geometric continuity across a paired trimming edge: the surfaces'
 * normals compared at both ends of the shared curve and at its middle,
 * where each side's (u, v) is refined until its normal passes through the
 * curve's point. The answer is stored on both edges. */
#include <math.h>

#include "geometry/topology/ag_topo_internal.h"

int ag_srf_foot_refine(AG_SURFACE* srf, double* uv, const double* p)
{
    double D = AG_DIST_TOL, u[2], v[2];
    /* Reading the model tolerance always succeeds. */
    (void)ag_get_tol(&D);
    if (!srf || srf->dim != 3 || ag_srf_domain(srf, u, v) != 0)
        return 0;
    for (int step = 0; step < 17; ++step) {
        double P[3], Su[3], Sv[3], N[3], d[3], q[3];
        if (ag_srf_eval_d1(uv[0], uv[1], srf, P, Su, Sv) < 0)
            return 0;
        ag_v_cross(Su, Sv, N);
        double nn = ag_v_dot(N, N, 3);
        if (nn < sqrt(AG_EPS))
            return 0;
        ag_v_sub(p, P, d, 3);
        double h = ag_v_dot(d, N, 3) / nn;
        for (int k = 0; k < 3; ++k)
            q[k] = p[k] - h * N[k];
        /* q - P = du Su + dv Sv by the normal equations. */
        double a = ag_v_dot(Su, Su, 3), b = ag_v_dot(Su, Sv, 3), c = ag_v_dot(Sv, Sv, 3);
        double r[3];
        ag_v_sub(q, P, r, 3);
        double ru = ag_v_dot(r, Su, 3), rv = ag_v_dot(r, Sv, 3), det = a * c - b * b;
        if (fabs(det) <= AG_EPS * a * c)
            return 0;
        uv[0] += (ru * c - rv * b) / det;
        uv[1] += (rv * a - ru * b) / det;
        uv[0] = fmin(fmax(uv[0], u[0]), u[1]);
        uv[1] = fmin(fmax(uv[1], v[0]), v[1]);
        if (ag_v_dot(r, r, 3) <= 1e-4 * D * D)
            return 1;
    }
    return 0;
}

static int set_both(AG_TEDGE* a, AG_TEDGE* b, int value)
{
    a->gcon = value;
    if (b)
        b->gcon = value;
    return value;
}

/* The face normal of a tedge's surface at a pedge parameter. */
static int normal_at(AG_TEDGE* te, double t, double* N)
{
    double uv[2], P[3];
    AG_SURFACE* srf = ag_face_srf(ag_te_face(te));
    if (ag_eval_pt(t, te->pedge, uv) != 0)
        return -1;
    return ag_srf_pt_normal(uv[0], uv[1], srf, P, N) < 0 ? -1 : 0;
}

int ag_te_compute_gcon(AG_TEDGE* te, int* flag)
{
    if (flag)
        *flag = 0;
    if (!te)
        return -1;
    AG_TEDGE* tw = te->twin;
    if (!tw || tw == te)
        return te->gcon = -1;
    void* edge = ag_te_edge(te);
    AG_SURFACE* s1 = ag_face_srf(ag_te_face(te));
    AG_SURFACE* s2 = ag_face_srf(ag_te_face(tw));
    double e[2], p1[2], p2[2];
    if (!edge || !s1 || !s2 || !te->pedge || !tw->pedge || ag_domain(edge, e) != 0 || ag_domain(te->pedge, p1) != 0 ||
        ag_domain(tw->pedge, p2) != 0)
        return set_both(te, tw, -1);
    double D = AG_DIST_TOL;
    /* Reading the model tolerance always succeeds. */
    (void)ag_get_tol(&D);
    /* The pedge end that meets the curve's start, then its end. */
    for (int end = 0; end < 2; ++end) {
        double t1 = te->revedge ? (end ? p1[0] : p1[1]) : (end ? p1[1] : p1[0]);
        double t2 = tw->revedge ? (end ? p2[0] : p2[1]) : (end ? p2[1] : p2[0]);
        double n1[3], n2[3];
        if (normal_at(te, t1, n1) != 0 || normal_at(tw, t2, n2) != 0)
            return set_both(te, tw, -1);
        if (fabs(ag_v_dot(n1, n2, 3)) < 1.0 - D)
            return set_both(te, tw, 0);
    }
    double m = 0.5 * (e[0] + e[1]), Q[3];
    if (ag_eval_pt(m, edge, Q) != 0)
        return set_both(te, tw, -1);
    AG_TEDGE* sides[2] = {te, tw};
    double n[2][3];
    for (int i = 0; i < 2; ++i) {
        AG_TEDGE* s = sides[i];
        double uv[2], P[3];
        if (ag_eval_pt(s->revedge ? -m : m, s->pedge, uv) != 0)
            return set_both(te, tw, -1);
        AG_SURFACE* srf = ag_face_srf(ag_te_face(s));
        if (!ag_srf_foot_refine(srf, uv, Q))
            return set_both(te, tw, -1);
        if (ag_srf_pt_normal(uv[0], uv[1], srf, P, n[i]) < 0)
            return set_both(te, tw, -1);
    }
    return set_both(te, tw, fabs(ag_v_dot(n[0], n[1], 3)) < 1.0 - D ? 0 : 1);
}

int ag_te_gcon(AG_TEDGE* te, int* flag)
{
    if (flag)
        *flag = 0;
    if (!te)
        return -1;
    return te->gcon == -1 ? ag_te_compute_gcon(te, flag) : te->gcon;
}

int ag_te_is_seam(AG_TEDGE* te)
{
    return te && te->twin && ag_te_gcon(te, NULL) == -2 && te->twin->owner == te->owner ? 1 : 0;
}
