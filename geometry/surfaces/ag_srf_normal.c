/* Unit normals of 3-dimensional surfaces, also at collapsed edges (poles)
 * where one first partial vanishes, the planarity tests built on them and
 * the normal curvature in a parameter direction. */
#include "geometry/surfaces/ag_srf_internal.h"

/* Unit cross product with the degeneracy flags: 1 flagged, 0 regular, -1
 * zero. */
static int unit_cross(const double* a, const double* b, double* N)
{
    /* A flagged product is still scaled to unit length; only an exactly zero one is refused, as it
       would divide by zero. */
    int flags = ag_v_cross_check(a, b, N);
    double len = ag_v_len(N, 3);
    if (len == 0.0) {
        ag_v_zero(N, 3);
        return -1;
    }
    ag_v_scale(1.0 / len, N, N, 3);
    return flags ? 1 : 0;
}

/* The pole edge that (u, v) lies on, or -1. */
static int pole_edge(const AG_SURFACE* srf, double u, double v)
{
    double tol = ag_tol.param;
    double u0 = *srf->node0->u, u1 = *srf->noden->u, v0 = *srf->node0->v, v1 = *srf->noden->v;
    /* Edges are numbered 0 at v minimum, 1 at u maximum, 2 at v maximum and 3 at u minimum. At a
       corner where two singular edges meet the first match in this order wins. */
    if ((srf->polev & 1) && fabs(v - v0) < tol)
        return 0;
    if ((srf->poleu & 2) && fabs(u - u1) < tol)
        return 1;
    if ((srf->polev & 2) && fabs(v - v1) < tol)
        return 2;
    if ((srf->poleu & 1) && fabs(u - u0) < tol)
        return 3;
    return -1;
}

/* Takes Su x Sv, and at a singular edge replaces the vanished partial by its limit direction,
   taken from Suv. Returns 0 for a regular normal, 1 for a flagged one and -1 for failure or a zero
   vector. The vectors have three components; the evaluating callers here check the dimension
   first. */
int ag_srf_normal_from_partials(double u, double v, const double* Su, const double* Sv, const double* Suv,
                                AG_SURFACE* srf, double* N)
{
    ag_v_zero(N, 3);
    if (!srf || !srf->node0)
        return -1;
    /* The partials' scale, from the cached box. One that cannot be kept
     * (its allocation or an evaluator's bounds refused) is folded here
     * from the control points: with a unit scale rounding noise in a
     * collapsed partial of a large surface would count as non-zero. */
    double lo[AG_MAX_DIM], hi[AG_MAX_DIM];
    /* Lives on the stack over lo and hi, so there is nothing to release; the dimension test below
       keeps the fold within them. */
    AG_BOX own = {lo, hi};
    AG_BOX* box = ag_srf_box(srf);
    if (!box || !ag_box_is_set(box)) {
        box = srf->dim <= AG_MAX_DIM && ag_srf_cv_fold(srf, &own) ? &own : NULL;
        if (!box) {
            ag_call_error_fn(AG_SRF_NORMAL_SCALE_ERR, 1, 904, 2, NULL);
            return -1;
        }
    }
    /* The box diagonal; when all points coincide it is zero and the unit scale remains. */
    double size = 1.0, d = ag_v_dist(box->min, box->max, srf->dim);
    if (d > 0.0)
        size = d;
    /* N holds the plain cross product from here on, which is what the early returns below hand
       back. */
    int r = unit_cross(Su, Sv, N);
    /* A partial times the domain's length is a distance, comparable with the surface's size and
       independent of the parameter range: stretching u from [0, 1] to [0, 10] makes Su ten times
       shorter and lu ten times larger. */
    double lu = *srf->noden->u - *srf->node0->u, lv = *srf->noden->v - *srf->node0->v;
    int su_zero = ag_tol.eps10 * size >= ag_v_len(Su, 3) * lu;
    int sv_zero = ag_tol.eps10 * size >= ag_v_len(Sv, 3) * lv;
    if ((!su_zero && !sv_zero) || (srf->poleu == 0 && srf->polev == 0))
        return r;
    int edge = pole_edge(srf, u, v);
    /* The pole flag alone is not enough; the edge itself has to test as singular too. */
    if (edge < 0 || !ag_srf_edge_singular(srf, edge))
        return r;
    /* Along an edge of constant v it is Su that collapses, along one of constant u it is Sv. If
       the other partial vanished, the replacement below does not apply. */
    if ((edge == 0 || edge == 2) ? !su_zero : !sv_zero)
        return r;
    double local[3];
    /* Suv is evaluated only when a pole needs it and the caller had none. In a closed direction
       the parameter is first brought into the domain. Slot 4 of the list is Suv. */
    if (!Suv) {
        if (srf->formu > 0)
            ag_param_wrap(*srf->node0->u, *srf->noden->u, &u);
        if (srf->formv > 0)
            ag_param_wrap(*srf->node0->v, *srf->noden->v, &v);
        double* list[6] = {NULL, NULL, NULL, NULL, local, NULL};
        if (ag_srf_eval_list(u, v, 2, 2, srf, list) < 0)
            return -1;
        Suv = local;
    }
    /* Close to edge 0, at a small step h inside, Su is about h * Suv, so Su x Sv points along Suv
       x Sv. At edge 2 the step inside is negative, which swaps the factors to Sv x Suv. Edges 1
       and 3 follow in the same way for Sv, so the normal keeps the side it has in the interior. */
    switch (edge) {
    case 0:
        return unit_cross(Suv, Sv, N);
    case 1:
        return unit_cross(Suv, Su, N);
    case 2:
        return unit_cross(Sv, Suv, N);
    default:
        return unit_cross(Su, Suv, N);
    }
}

/* P, Su and Sv may be null, and local arrays then take the values; N is required. The result code
   is that of ag_srf_normal_from_partials, so 1 still comes with a usable N. */
int ag_srf_eval_normal(double u, double v, AG_SURFACE* srf, double* P, double* Su, double* Sv, double* N)
{
    if (!srf || srf->dim != 3 || !N)
        return -1;
    double p[3], su[3], sv[3];
    if (ag_srf_eval_d1(u, v, srf, P ? P : p, Su ? Su : su, Sv ? Sv : sv) < 0)
        return -1;
    return ag_srf_normal_from_partials(u, v, Su ? Su : su, Sv ? Sv : sv, NULL, srf, N);
}

int ag_srf_eval_normal2(double u, double v, AG_SURFACE* srf, double* P, double* Su, double* Sv, double* Suu,
                        double* Suv, double* Svv, double* N)
{
    if (!srf || srf->dim != 3 || !N)
        return -1;
    double p[3], su[3], sv[3], suu[3], suv[3], svv[3];
    Su = Su ? Su : su;
    Sv = Sv ? Sv : sv;
    /* Kept even when the caller does not ask for it: handing it on spares a second evaluation at a
       pole. */
    Suv = Suv ? Suv : suv;
    if (ag_srf_eval_d2(u, v, srf, P ? P : p, Su, Sv, Suu ? Suu : suu, Suv, Svv ? Svv : svv) < 0)
        return -1;
    return ag_srf_normal_from_partials(u, v, Su, Sv, Suv, srf, N);
}

int ag_srf_normal(double u, double v, AG_SURFACE* srf, double* N)
{
    return ag_srf_eval_normal(u, v, srf, NULL, NULL, NULL, N);
}

int ag_srf_pt_normal(double u, double v, AG_SURFACE* srf, double* P, double* N)
{
    return ag_srf_eval_normal(u, v, srf, P, NULL, NULL, N);
}

int ag_srf_center_normal(AG_SURFACE* srf, double* P, double* N)
{
    if (!srf || !srf->node0)
        return -1;
    double u = 0.5 * (*srf->node0->u + *srf->noden->u), v = 0.5 * (*srf->node0->v + *srf->noden->v);
    return ag_srf_pt_normal(u, v, srf, P, N);
}

/* N has to be of unit length for tol to be a distance. A non-rational surface lies within the hull
   of its control points, so it keeps to the same tolerance when they all do. */
int ag_srf_cvs_near_plane(AG_SURFACE* srf, double tol, const double* P, const double* N)
{
    if (!srf || !srf->node0)
        return 0;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext)
            if (fabs(ag_v_dot_diff(nd->Pw, P, N, 3)) > tol)
                return 0;
    return 1;
}

int ag_srf_is_planar(AG_SURFACE* srf, double tol, double* P, double* N)
{
    if (!srf)
        return 0;
    /* A flagged normal, code 1, also counts as not planar. P and N must both be given, as the test
       that follows reads them. */
    if (ag_srf_center_normal(srf, P, N) != 0)
        return 0;
    return ag_srf_cvs_near_plane(srf, tol, P, N);
}

int ag_srf_is_parallelogram(const AG_SURFACE* srf)
{
    if (!srf || !srf->node0)
        return 0;
    /* Reads the node0 corner of the net, two nodes each way, so those neighbours must exist. */
    const double* P00 = srf->node0->Pw;
    const double* P10 = srf->node0->unext->Pw;
    const double* P01 = srf->node0->vnext->Pw;
    const double* P11 = srf->node0->unext->vnext->Pw;
    double a = ag_v_dist2(P10, P00, 3), b = ag_v_dist2(P11, P01, 3);
    double c = ag_v_dist2(P01, P00, 3), d = ag_v_dist2(P11, P10, 3);
    /* The limit is on squared lengths: sides of 1 and 1.0000004 differ by about 8e-7 and pass,
       while 1000 and 1000.000001 differ by about 0.002 and do not. */
    return fabs(a - b) <= 1e-6 && fabs(c - d) <= 1e-6;
}

/* The second fundamental form divided by the first, so the length of (du, dv) cancels. On a
   cylinder of radius 2 with the angle as u, direction (1, 0) gives E = 4 and L = 2 or -2, hence a
   curvature of 0.5 in size. On failure the curvature stays 0 and error tells a missing normal (1)
   from a missing direction (2). */
int ag_srf_normal_curvature(double du, double dv, int flip, const double* Su, const double* Sv, const double* Suu,
                            const double* Suv, const double* Svv, double* curvature, int* error)
{
    *curvature = 0.0;
    double N[3];
    ag_v_cross(Su, Sv, N);
    double len = ag_v_len(N, 3);
    if (len < ag_tol.eps) {
        ag_call_error_fn(4245, 1, 904, 2, error);
        if (error)
            *error = 1;
        return -1;
    }
    /* Turning the normal turns the sign of L, M and Nn, and so of the curvature. */
    ag_v_scale(flip ? -1.0 / len : 1.0 / len, N, N, 3);
    double L = ag_v_dot(N, Suu, 3), M = ag_v_dot(N, Suv, 3), Nn = ag_v_dot(N, Svv, 3);
    double E = ag_v_dot(Su, Su, 3), F = ag_v_dot(Su, Sv, 3), G = ag_v_dot(Sv, Sv, 3);
    double I = E * du * du + 2.0 * F * du * dv + G * dv * dv;
    if (fabs(I) < ag_tol.eps) {
        ag_call_error_fn(4245, 2, 904, 2, error);
        if (error)
            *error = 2;
        return -1;
    }
    *curvature = (L * du * du + 2.0 * M * du * dv + Nn * dv * dv) / I;
    return 0;
}

/* Second-order partials at the current span and the parameter direction of
 * D along them; -1 when D does not decompose. */
static int partials_and_direction(double u, double v, AG_SURFACE* srf, const double* p, int negate, int order,
                                  double d[6][3], double* st)
{
    double* list[6] = {d[0], d[1], d[2], d[3], d[4], d[5]}; /* S, Su, Suu, Sv, Suv, Svv */
    if (ag_srf_eval_list(u, v, 2, 2, srf, list) < 0)
        return -1;
    double N[3], D[3];
    ag_v_cross(d[1], d[3], N);
    /* D is perpendicular to both p and the normal, so it lies in the tangent plane; order picks
       which of the two opposite directions. */
    if (order)
        ag_v_cross(p, N, D);
    else
        ag_v_cross(N, p, D);
    if (negate == 1)
        ag_v_scale(-1.0, D, D, 3);
    /* p along the normal leaves only rounding noise in D, whose direction
     * means nothing. */
    if (!(ag_v_len(D, 3) > ag_tol.sqrt_eps * ag_v_len(N, 3) * ag_v_len(p, 3)))
        return -1;
    int error = 0;
    /* Finds the coefficients of D over Su and Sv, which the callers use as du and dv. */
    return ag_line_line_closest(D, d[1], d[3], st, &error);
}

/* Returns 0 on success, 1 when the evaluation or the direction fails and 2 when the curvature
   itself does. */
int ag_srf_curvature_along(const double* uv, const double* p, int negate, int order, AG_SURFACE* srf, double* curvature)
{
    *curvature = 0.0;
    if (!srf || srf->dim != 3)
        return 1;
    double u = uv[0], v = uv[1];
    int inside = ag_srf_eval_prepare(srf, &u, &v);
    /* Remembered so that the partials are evaluated again only if the direction leads into another
       span. */
    AG_SNODE* before = srf->node;
    double d[6][3], st[2];
    if (partials_and_direction(u, v, srf, p, negate, order, d, st) < 0)
        return 1;
    if (inside) {
        /* On a knot line the curvature is the one the direction leaves
         * into; at the domain's edge the span in hand stays. */
        (void)ag_srf_find_span_side(u, v, st[0], st[1], srf);
        if (srf->node != before && partials_and_direction(u, v, srf, p, negate, order, d, st) < 0)
            return 1;
    }
    int error = 0;
    /* The list's layout differs from the parameter order, hence the shuffled indices. order also
       serves as the flip, so the normal's side goes with the direction's. */
    return ag_srf_normal_curvature(st[0], st[1], order, d[1], d[3], d[2], d[4], d[5], curvature, &error) < 0 ? 2 : 0;
}

static int curvature_code(double f, int opposite)
{
    /* Equal curvatures give 3 or -3 by side; otherwise the sign of f alone decides. */
    if (fabs(f) < ag_tol.dist)
        return opposite ? -3 : 3;
    return f > 0.0 ? -2 : 2;
}

/* A parameter pair on a knot line, where the span the direction leaves
 * into decides the curvature. */
static int on_knot_line(AG_SURFACE* srf, const double* uv)
{
    return ag_srf_u_at_knot(uv[0], srf) || ag_srf_v_at_knot(uv[1], srf);
}

/* Code compares the curvatures in the direction given, final_code the ones in the reversed
   direction where a knot line makes them differ. On failure the result is -1 and failed names the
   surface, 1 or 2. */
int ag_srf_srf_curv_compare(const double* d, int side, int order1, const double* uv1, AG_SURFACE* s1, int order2,
                            const double* uv2, AG_SURFACE* s2, int* code, int* final_code, int* failed)
{
    *code = *final_code = *failed = 0;
    int opposite = side < 1;
    double k1, k2;
    if (ag_srf_curvature_along(uv1, d, 0, order1, s1, &k1) != 0)
        return *failed = 1, -1;
    if (ag_srf_curvature_along(uv2, d, opposite, order2, s2, &k2) != 0)
        return *failed = 2, -1;
    /* With opposite sides the first curvature counts with its sign turned: k1 = 0.5 and k2 = 0.2
       give 0.7 and code -2, but -0.3 and code 2 on the same side. */
    double f = opposite ? k2 + k1 : k2 - k1;
    *code = *final_code = curvature_code(f, opposite);
    /* Within one span reversing the direction leaves the curvature unchanged, so a second look is
       needed only on a knot line, where the reversed direction leaves into the span on the other
       side. */
    int again1 = on_knot_line(s1, uv1), again2 = on_knot_line(s2, uv2);
    if (!again1 && !again2)
        return 0;
    if (again1 && ag_srf_curvature_along(uv1, d, 1, order1, s1, &k1) != 0)
        return *failed = 1, -1;
    /* The negation is the contrary of the first pass. A surface that is not on a knot line keeps
       its earlier curvature. */
    if (again2 && ag_srf_curvature_along(uv2, d, !opposite, order2, s2, &k2) != 0)
        return *failed = 2, -1;
    f = opposite ? k2 + k1 : k2 - k1;
    *final_code = curvature_code(f, opposite);
    return 0;
}
