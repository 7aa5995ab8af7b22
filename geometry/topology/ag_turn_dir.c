/* On which side one direction lies from another, seen along a normal: the
 * turn from a tangent to the next, and for tangents that double back, the
 * curvatures that tell which curve bends more; with the trimming-edge
 * forms that orient an edge's tangent by its face. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_uv_trim.h"

static const double SIN_HALF_DEGREE = 8.726535498373935e-03;
static const double SQRT_EPS = 1.4901161193847656e-08;

/* n . (a x b), in 2D the planar cross product times n's third
 * coordinate. */
static double triple(const double* n, int dim, const double* a, const double* b)
{
    if (dim == 2)
        return (a[0] * b[1] - a[1] * b[0]) * n[2];
    double c[3];
    ag_v_cross(a, b, c);
    return ag_v_dot(n, c, 3);
}

int ag_turn_dir(const double* normal, int dim, const double* k1, const double* t1, const double* t2, const double* k2)
{
    static const double Z[3] = {0, 0, 1};
    const double* n = normal ? normal : Z;
    int par = ag_v_is_parallel(t1, t2, dim);
    if (par == 1)
        return 0;
    if (par != -1) {
        double s = triple(n, dim, t1, t2);
        return s > 0.0 ? 1 : s < 0.0 ? -1 : 4;
    }
    if (!k1 || !k2)
        return 3;
    double c1, c2, l1 = ag_v_len(k1, dim), l2 = ag_v_len(k2, dim);
    if (dim == 2) {
        c1 = triple(n, 2, t1, k1) >= 0.0 ? l1 : -l1;
        c2 = triple(n, 2, t2, k2) >= 0.0 ? l2 : -l2;
    } else {
        c1 = triple(n, 3, t1, k1);
        c2 = triple(n, 3, t2, k2);
    }
    double e = (l1 + l2) * ldexp(1.0, -52) * 0.5;
    if (fabs(c1 + c2) <= e)
        return 2;
    if (c1 >= 0.0 && c2 >= 0.0)
        return -1;
    if (c1 <= 0.0)
        return c2 <= 0.0 || fabs(c2) < fabs(c1) ? 1 : -1;
    return fabs(c1) <= fabs(c2) ? 1 : -1;
}

/* The common tail of the two curve forms: the in-plane checks, the tangent
 * decision, and the curvatures when the tangents double back. */
static int tangents_turn(const double* n, int dim, const double* t1, const double* t2, AG_CURVE* c1, double a,
                         int k1_left, AG_CURVE* c2, double b, int k2_left, int* detail)
{
    static const double Z[3] = {0, 0, 1};
    if (dim > 2) {
        const double* m = n ? n : Z;
        if (fabs(ag_v_dot(t1, m, 3)) > SIN_HALF_DEGREE) {
            *detail = 3;
            return 99;
        }
        if (fabs(ag_v_dot(t2, m, 3)) > SIN_HALF_DEGREE) {
            *detail = 4;
            return 99;
        }
    }
    int r = ag_turn_dir(n, dim, NULL, t1, t2, NULL);
    if (r != 3)
        return r;
    double k1[3] = {0, 0, 0}, k2[3] = {0, 0, 0};
    if ((k1_left ? ag_eval_curvature_left(a, c1, k1) : ag_eval_curvature(a, c1, k1)) < 0) {
        *detail = 1;
        return 99;
    }
    if ((k2_left ? ag_eval_curvature_left(b, c2, k2) : ag_eval_curvature(b, c2, k2)) < 0) {
        *detail = 2;
        return 99;
    }
    return ag_turn_dir(n, dim, k1, t1, t2, k2);
}

static int unit_tan(AG_CURVE* crv, double t, int left, int reverse, double* T)
{
    if (!crv || (left ? ag_eval_unit_tan_left(t, crv, T) : ag_eval_unit_tan(t, crv, T)) < 0)
        return 0;
    if (reverse)
        ag_v_neg(T, T, crv->dim);
    return 1;
}

int ag_curves_turn(const double* normal, int flag1, double a, AG_CURVE* c1, int flag2, double b, AG_CURVE* c2,
                   double* t1_out, double* t2_out, int* detail)
{
    double t1[3] = {0, 0, 0}, t2[3] = {0, 0, 0};
    *detail = 0;
    if (!unit_tan(c1, a, 0, flag1, t1)) {
        *detail = 1;
        return 99;
    }
    int dim = c1->dim;
    if (t1_out)
        ag_v_copy(t1, t1_out, dim);
    if (c2 == c1 && b == a) {
        if (t2_out)
            ag_v_copy(t1, t2_out, dim);
        return 0;
    }
    if (!unit_tan(c2, b, 0, flag2, t2)) {
        *detail = 2;
        return 99;
    }
    if (t2_out)
        ag_v_copy(t2, t2_out, dim);
    /* Curvatures from the side each curve comes from or leaves to. */
    return tangents_turn(normal, dim, t1, t2, c1, a, !flag1, c2, b, flag2, detail);
}

int ag_crv_joint_turn(const double* normal, int rev_a, double a, AG_CURVE* A, int rev_b, double b, AG_CURVE* B,
                      double* TA, double* TB, int* status)
{
    double ta[3] = {0, 0, 0}, tb[3] = {0, 0, 0};
    *status = 0;
    /* A arrives at a (its left-hand limit), B leaves from b. */
    if (!unit_tan(A, a, 1, rev_a, ta)) {
        *status = 1;
        return 99;
    }
    if (!unit_tan(B, b, 0, rev_b, tb)) {
        *status = 2;
        return 99;
    }
    if (TA)
        ag_v_copy(ta, TA, A->dim);
    if (TB)
        ag_v_copy(tb, TB, B->dim);
    return tangents_turn(normal, A->dim, ta, tb, A, a, !rev_a, B, b, rev_b, status);
}

int ag_dir_between(const double* p, const double* q, const double* n, const double* s)
{
    double b = triple(n, 3, p, q);
    if (fabs(b) < SQRT_EPS)
        return ag_v_dot(p, q, 3) > 0.0 ? 1 : 0;
    if (b <= 0.0)
        return 0;
    double c = triple(n, 3, q, s);
    if (fabs(c) >= SQRT_EPS)
        return c > 0.0 ? 1 : 0;
    return ag_v_dot(s, q, 3) > 0.0 ? 1 : 0;
}

/* The face's orientation of the edge's 3D curve. */
static int oriented_sign(const AG_FACE* face, const AG_TEDGE* te)
{
    return (face->flipnorm != 0) != (te->revedge != 0) ? -1 : 1;
}

int ag_te_dir_side(const double* p, double t, AG_TEDGE* te, int* err)
{
    AG_FACE* face = te ? ag_te_face(te) : NULL;
    AG_CURVE* crv = te ? ag_te_edge(te) : NULL;
    double P[3], D[3];
    if (!face || !crv || ag_eval_d1(t, crv, P, D) != 0) {
        ag_call_error_fn(6858, 1, 904, 2, err);
        *err = 1;
        return 0;
    }
    return oriented_sign(face, te) * ag_v_dot(p, D, 3) > 0.0 ? 1 : -1;
}

int ag_te_end_side(const AG_TE_AT_PT* partner, AG_FACE* face, const double* p)
{
    AG_TEDGE* te = partner->te;
    AG_CURVE* crv = ag_te_edge(te);
    if (!crv)
        return 2;
    if (ag_te_face(te) != face)
        return 3;
    double T[3];
    if (ag_eval_frenet(partner->t, crv, 1, NULL, T, NULL) < 0)
        return 4;
    double d = ag_v_dot(p, T, 3);
    if (d == 0.0)
        return 5;
    return (d > 0.0 ? 1 : -1) * oriented_sign(face, te);
}
