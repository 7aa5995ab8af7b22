/* Oriented face normals and the wedge tests at a vertex where a curve
 * meets a face's corner: on which side of the corner's edges a direction
 * lies, seen through the face's oriented normal, with ties (a direction in
 * a tangent plane) broken by the surfaces' normal curvatures across it. */
#include <math.h>

#include "geometry/ag_uv_trim.h"

/* Answers 1 or 0 for a direction d against one or two edge directions at a corner, first by the
   signs of triple products, then by curvature where a sign is within tolerance of zero. Each wedge
   test keeps its state in a wedge on the stack, which start must fill before the other helpers use
   it. The curvature helpers return plain numbers and report trouble through fail, so a test
   finishes its arithmetic and looks at the failed flag last. Since 0 is both an answer and the
   failure result, callers must clear *err beforehand and read it afterwards. A null F3 gives 1
   with *err untouched. */
static const double DIR_TOL = 1.4901161193847656e-08; /* 2^-26 */
/* Absolute bound on a difference of curvatures, so it is in units of one over length and depends
   on the model's scale. Only tie uses it; the sums of curvatures are compared with exact zero. */
static const double CURV_TOL = 1e-6;

int ag_face_eval_normal(double u, double v, AG_FACE* face, double* pt, double* Su, double* Sv, double* n)
{
    if (!face || !face->srf)
        return -1;
    int r = ag_srf_eval_normal(u, v, face->srf, pt, Su, Sv, n);
    if (r >= 0 && face->flipnorm)
        ag_v_neg(n, n, 3);
    return r;
}

int ag_face_pt_normal(double u, double v, AG_FACE* face, double* pt, double* n)
{
    return ag_face_eval_normal(u, v, face, pt, NULL, NULL, n);
}

/* Uses the first partials already held in nodes instead of evaluating the surface, so uv is
   ignored. Success is 1 and failure 0, unlike the two evaluators above, where a negative result
   means failure. Parallel or vanishing partials leave no normal to scale. */
int ag_face_normal_nodes(const double* uv, AG_FACE* face, AG_SNODE* nodes, double* n)
{
    (void)uv;
    if (!face || !nodes || !nodes->unext || !nodes->vnext)
        return 0;
    ag_v_cross(nodes->unext->Pw, nodes->vnext->Pw, n);
    if (!ag_v_unit(n, 3))
        return 0;
    if (face->flipnorm)
        ag_v_neg(n, n, 3);
    return 1;
}

int ag_crv_tangent_dir(int reverse, double t, AG_CURVE* crv, double* d)
{
    double P[3];
    int r = ag_eval_d1(t, crv, P, d);
    if (r == 0 && reverse)
        ag_v_neg(d, d, crv->dim);
    return r;
}

/* One wedge test's context: the error number, the tie rule's mode, the
 * third face's oriented normal, X = d x a and Y = d x n3. */
typedef struct wedge {
    int code;
    int strict_off;
    int* err;
    const double* d;
    double n3[3];
    double X[3];
    double Y[3];
    /* Needed because across and in_dir return a curvature, which cannot itself show that the
       evaluation failed. */
    int failed;
} wedge;

/* Returns 0 so that a test can return the call directly. The sub number tells the stage: 1 the
   normal of F3, 2 a curvature, 3 unusable nodes, an unsolvable system or a pole. */
static int fail(wedge* w, int sub)
{
    ag_call_error_fn(w->code, sub, 904, 2, w->err);
    *w->err = 1;
    w->failed = 1;
    return 0;
}

/* The normal curvature of F's surface at uv across w (the tangent
 * direction perpendicular to w), by F's orientation. */
static double across(wedge* w, const double* uv, const double* dir, double sign, AG_FACE* F)
{
    double p[3] = {sign * dir[0], sign * dir[1], sign * dir[2]}, k = 0.0;
    if (!F || !F->srf || ag_srf_curvature_along(uv, p, 0, F->flipnorm, F->srf, &k) != 0)
        fail(w, 2);
    return k;
}

/* The normal curvature of F in the direction w split along the partials
 * S1, S2 of its derivative nodes. */
static double in_dir(wedge* w, const double* dir, AG_SNODE* nodes, AG_FACE* F)
{
    if (!F || !nodes || !nodes->unext || !nodes->vnext || !nodes->unext->unext || !nodes->unext->vnext ||
        !nodes->vnext->vnext) {
        fail(w, 3);
        return 0.0;
    }
    const double *Su = nodes->unext->Pw, *Sv = nodes->vnext->Pw;
    double ab[2];
    double g11 = ag_v_dot(Su, Su, 3), g12 = ag_v_dot(Su, Sv, 3), g22 = ag_v_dot(Sv, Sv, 3);
    /* Solves for the combination of Su and Sv with the same dot products as dir, which drops any
       part of dir along the normal. With Su = (2,0,0), Sv = (0,1,0) and dir = (4,3,5) the right
       side is 8, 3 and ab becomes 2, 3. */
    if (!ag_solve_2x2(ab, g11, g12, ag_v_dot(dir, Su, 3), g12, g22, ag_v_dot(dir, Sv, 3))) {
        fail(w, 3);
        return 0.0;
    }
    double k = 0.0;
    int e = 0;
    if (ag_srf_normal_curvature(ab[0], ab[1], F->flipnorm, Su, Sv, nodes->unext->unext->Pw, nodes->unext->vnext->Pw,
                                nodes->vnext->vnext->Pw, &k, &e) < 0)
        fail(w, 2);
    return k;
}

static int tie(const wedge* w, double k1, double k3)
{
    double diff = k1 - k3;
    /* With k1 = 2.0 and k3 = 2.0000005 the difference is -5e-7: 0 normally, 1 when strict_off is
       set. */
    return diff > CURV_TOL || (w->strict_off && diff > -CURV_TOL) ? 1 : 0;
}

static int on_pole(AG_FACE* F, const double* uv)
{
    return F && F->srf && ag_srf_pole_edge_at(F->srf, uv[0], uv[1]) >= 0;
}

static int start(wedge* w, int code, int strict_off, const double* d, const double* a, AG_FACE* F3, const double* uv3,
                 int* err)
{
    w->code = code;
    w->strict_off = strict_off;
    w->err = err;
    w->d = d;
    w->failed = 0;
    double P[3];
    if (ag_face_pt_normal(uv3[0], uv3[1], F3, P, w->n3) < 0)
        return fail(w, 1);
    /* Neither d nor a is scaled here, so the comparisons with DIR_TOL measure an angle only if the
       caller passes unit vectors. */
    ag_v_cross(d, a, w->X);
    ag_v_cross(d, w->n3, w->Y);
    return 1;
}

int ag_xff_wedge_side2(int strict_off, const double* d, const double* a, AG_FACE* F1, AG_FACE* F2, AG_FACE* F3,
                       const double* uv1, const double* uv2, const double* uv3, int* err)
{
    if (!F3)
        return 1;
    wedge w;
    if (!start(&w, 6878, strict_off, d, a, F3, uv3, err))
        return 0;
    /* For d = (1,0,0) and n3 = (0,0,1), Y is (0,-1,0): a = (0,1,0) gives -1 and answer 1, a =
       (0,-1,0) gives 0, and a = (0,0,1) is a tie. */
    double c = ag_v_dot(w.Y, a, 3);
    if (c < -DIR_TOL)
        return 1;
    if (c > DIR_TOL)
        return 0;
    double k3 = across(&w, uv3, d, -1.0, F3);
    int r;
    if (ag_v_dot(a, w.n3, 3) > 0.0) {
        double k1 = across(&w, uv1, d, -1.0, F1);
        r = tie(&w, k1, k3);
    } else {
        double k2 = across(&w, uv2, d, 1.0, F2);
        r = k2 + k3 > 0.0;
    }
    return w.failed ? 0 : r;
}

int ag_xff_wedge_side(int strict_off, const double* d, const double* a, const double* b, AG_FACE* F1, AG_FACE* F2,
                      AG_FACE* F3, const double* uv1, const double* uv2, const double* uv3, int* err)
{
    if (!F3)
        return 1;
    wedge w;
    if (!start(&w, 6877, strict_off, d, a, F3, uv3, err))
        return 0;
    int step = 0;
    double c = ag_v_dot(w.Y, b, 3);
    /* The sign of (d x a) . b chooses how the two edge tests combine: when positive, either edge
       on the negative side of Y suffices, otherwise both must be. With the vectors above and a =
       (0,1,0), b = (0,-1,1) gives 1 through a, while b = (0,-1,-1) gives 0 at once. */
    if (ag_v_dot(w.X, b, 3) > 0.0) {
        if (c < -DIR_TOL)
            return 1;
        if (fabs(c) <= DIR_TOL) {
            if (ag_v_dot(b, w.n3, 3) > 0.0)
                return 1;
            /* Step 3 is a tie at b, settled between F2 and F3; step 4 is a tie at a, settled
               between F1 and F3. */
            step = 3;
        } else {
            double c2 = ag_v_dot(w.Y, a, 3);
            if (c2 < -DIR_TOL)
                return 1;
            if (c2 > DIR_TOL)
                return 0;
            step = 4;
        }
    } else {
        if (c > DIR_TOL)
            return 0;
        if (fabs(c) <= DIR_TOL) {
            if (ag_v_dot(b, w.n3, 3) > 0.0)
                return 0;
            step = 3;
        } else {
            double c2 = ag_v_dot(w.Y, a, 3);
            if (c2 > DIR_TOL)
                return 0;
            if (c2 < -DIR_TOL)
                return 1;
            step = 4;
        }
    }
    int r;
    if (step == 3) {
        /* At a pole a first partial vanishes, so the partials no longer span the tangent plane;
           the test fails before asking for a curvature there. */
        if (on_pole(F2, uv2) || on_pole(F3, uv3))
            return fail(&w, 3);
        double k2 = across(&w, uv2, d, 1.0, F2), k3 = across(&w, uv3, d, -1.0, F3);
        r = k2 + k3 > 0.0;
    } else {
        if (on_pole(F1, uv1) || on_pole(F3, uv3))
            return fail(&w, 3);
        double k1 = across(&w, uv1, d, -1.0, F1), k3 = across(&w, uv3, d, -1.0, F3);
        r = tie(&w, k1, k3);
    }
    return w.failed ? 0 : r;
}

int ag_xff_wedge_side_nodes(int strict_off, const double* d, const double* a, const double* b, AG_FACE* F1, AG_FACE* F2,
                            AG_FACE* F3, AG_SNODE* nodes1, AG_SNODE* nodes2, const double* uv3, int* err)
{
    if (!F3)
        return 1;
    wedge w;
    if (!start(&w, 6879, strict_off, d, a, F3, uv3, err))
        return 0;
    double bxd[3];
    ag_v_cross(b, d, bxd);
    int r;
    if (ag_v_dot(a, b, 3) > 0.0) {
        double c = ag_v_dot(w.Y, a, 3);
        if (c < -DIR_TOL)
            return 1;
        if (c > DIR_TOL)
            return 0;
        double k3 = across(&w, uv3, d, -1.0, F3);
        if (ag_v_dot(a, w.n3, 3) > 0.0) {
            double k1 = in_dir(&w, w.X, nodes1, F1);
            r = tie(&w, k1, k3);
        } else {
            double k2 = in_dir(&w, bxd, nodes2, F2);
            r = k2 + k3 > 0.0;
        }
    } else {
        /* Every path below uses both sums or differences of these, so both node sets need second
           derivatives here; the branch above reads just one set, and only on a tie. */
        double k2 = in_dir(&w, bxd, nodes2, F2), k1 = in_dir(&w, w.X, nodes1, F1);
        double c = fabs(ag_v_dot(w.Y, b, 3));
        if (c > DIR_TOL || ag_v_dot(w.n3, b, 3) > 0.0) {
            r = k2 + k1 < 0.0;
        } else {
            double k3 = across(&w, uv3, d, -1.0, F3);
            /* A negative k2 + k3 demands both k2 + k1 < 0 and a won tie; otherwise either is
               enough. With k2 = -1 and k3 = 0.5, k1 = 2 gives 0 and k1 = 0.8 gives 1. */
            if (k2 + k3 < 0.0)
                r = k2 + k1 >= 0.0 ? 0 : tie(&w, k1, k3);
            else
                r = k2 + k1 <= 0.0 ? 1 : tie(&w, k1, k3);
        }
    }
    return w.failed ? 0 : r;
}
