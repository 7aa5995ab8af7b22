/* Settling the end points of a Bezier pair before subdivision: ends that
 * lie on the other segment, a shared end the two polygons leave on
 * opposite sides, and overlaps between tangential end points. */
#include "geometry/curve_curve/ag_cci.h"

#include <math.h>

/* Gathers the meetings of each segment's ends with the other segment into the work ring, then
   decides whether subdivision is still needed. ag_cci_ends drives it: it empties the ring, lets
   ag_cci_end_points refill it, and branches on how many points came back. A single point goes to a
   separating plane test on the control polygons; two or more are checked for tangency and joined
   into overlaps where the curves still touch halfway. A failed search or refused point ends the
   work at once with the flag set and answer 0. */
#define PARAM_SNAP 1e-10

static double first_knot(const AG_SPLINE* seg) { return seg->ctype == AG_BEZIER01 ? 0.0 : *seg->node0->t; }
static double last_knot(const AG_SPLINE* seg) { return seg->ctype == AG_BEZIER01 ? 1.0 : *seg->noden->t; }

/* 0 kept, 1 the point was refused. */
static int add_pt(AG_CCI_WORK* work, AG_XCC_PT* pt)
{
    /* The refusal was already reported through the error hook in ag_cci_point_new, so only the
       code is passed up. */
    if (!pt)
        return 1;
    ag_xcc_pt_insert_pt(&work->ring, pt, work->dim);
    return 0;
}

AG_XCC_PT* ag_cci_point_new(double s, double t, AG_BS_FORMS* fA, AG_BS_FORMS* fB)
{
    AG_SPLINE *A = ag_bs_forms_nonhom(fA), *B = ag_bs_forms_nonhom(fB);
    double ends[2][2] = {{first_knot(A), last_knot(A)}, {first_knot(B), last_knot(B)}};
    double* par[2] = {&s, &t};
    /* Parameters within PARAM_SNAP of an end knot become exactly that knot: on a 0 to 1 segment, 1
       - 5e-11 is stored as 1.0. This runs before the evaluation, so the point belongs to the
       snapped parameter. */
    for (int k = 0; k < 2; ++k)
        for (int e = 0; e < 2; ++e)
            if (fabs(*par[k] - ends[k][e]) <= PARAM_SNAP)
                *par[k] = ends[k][e];
    double P[AG_MAX_DIM] = {0};
    /* The point is taken from the curve of lower degree, A on a tie; the other curve is not
       evaluated here. */
    int got = B->degree < A->degree ? ag_eval_pt(t, B, P) : ag_eval_pt(s, A, P);
    AG_XCC_PT* pt = got < 0 ? NULL : ag_xcc_pt_new(NULL, NULL, s, t, P, fA->dim);
    if (!pt)
        ag_call_error_fn(AG_CCI_ERR, 2, 904, 2, NULL);
    return pt;
}

int ag_cci_end_points(AG_CCI_WORK* work, AG_BS_FORMS* fA, AG_BS_FORMS* fB)
{
    AG_SPLINE *A = ag_bs_forms_nonhom(fA), *B = ag_bs_forms_nonhom(fB);
    /* matched[e] records that end e of B coincides with an end of A, so the second loop does not
       search for a meeting already in the ring. */
    int dim = fA->dim, matched[2] = {0, 0}, status = 0;
    const double* Bend[2] = {B->node0->Pw, ag_bs_last_cv(B)};
    for (int e = 0; e < 2; ++e) {
        const double* P = e ? ag_bs_last_cv(A) : A->node0->Pw;
        double s = e ? last_knot(A) : first_knot(A), t;
        /* End against end is compared by distance first, which gives B's parameter as an exact end
           knot and spares the point search. */
        if (ag_v_dist(P, Bend[0], dim) <= ag_tol.dist) {
            t = first_knot(B);
            matched[0] = 1;
        } else if (ag_v_dist(P, Bend[1], dim) <= ag_tol.dist) {
            t = last_knot(B);
            matched[1] = 1;
        } else if (!ag_bs_forms_pt_on(fB, P, &t, NULL, &status)) {
            /* A zero return from the search means either no hit or a failure; only status tells
               them apart. */
            if (status)
                return status;
            continue;
        }
        if (add_pt(work, ag_cci_point_new(s, t, fA, fB)))
            return 1;
    }
    for (int e = 0; e < 2; ++e) {
        double s, t = e ? last_knot(B) : first_knot(B);
        if (!matched[e] && ag_bs_forms_pt_on(fA, Bend[e], &s, NULL, &status)) {
            if (add_pt(work, ag_cci_point_new(s, t, fA, fB)))
                return 1;
        } else if (status) {
            return status;
        }
    }
    return 0;
}

int ag_cci_is_tangent(double s, double t, AG_BS_FORMS* fA, AG_BS_FORMS* fB)
{
    AG_SPLINE *A = ag_bs_forms_nonhom(fA), *B = ag_bs_forms_nonhom(fB);
    int dim = fA->dim;
    double XA[3] = {0}, DA[3] = {0}, XB[3] = {0}, DB[3] = {0};
    if (dim > 3 || ag_eval_d1(s, A, XA, DA) < 0 || ag_eval_d1(t, B, XB, DB) < 0)
        return 0;
    /* Parameters whose points lie more than 1e-6 apart are no common point, so their directions
       are not compared. */
    if (ag_v_dist2(XA, XB, dim) > 1e-12)
        return 0;
    double c = dim == 2 ? pow(ag_v_cross2d(DA, DB), 2) : ag_v3_cross_len2(DA, DB);
    AG_BOX *bA = ag_box(A), *bB = ag_box(B);
    double D = ag_v_dist2(bA->min, bA->max, dim) + ag_v_dist2(bB->min, bB->max, dim);
    /* With c = |DA|^2 |DB|^2 sin^2 of the angle, this asks for sin^2 * D <= 64e-12, so larger
       boxes demand closer directions. For D = 64 the sine may reach 1e-6. A vanishing derivative
       makes both sides 0 and counts as tangent. */
    return 64.0 * ag_v_len2(DA, dim) * ag_v_len2(DB, dim) * 1e-12 >= D * c;
}

/* -1 at the first knot, 1 at the last, else 0. */
static int end_side(double x, const AG_SPLINE* seg)
{
    if (fabs(x - first_knot(seg)) <= PARAM_SNAP)
        return -1;
    return fabs(x - last_knot(seg)) <= PARAM_SNAP ? 1 : 0;
}

/* The control points from the touching end inward; the direction to the
 * first that leaves the end point, 0 when none does. */
static int leaving_dir(const AG_SPLINE* seg, int side, const double* P, double* dir)
{
    int dim = seg->dim;
    for (AG_CNODE* q = side < 0 ? seg->node0 : ag_bs_last_node(seg); q; q = side < 0 ? q->next : q->prev) {
        if (q == seg->node0->prev)
            break;
        /* Control points stacked on the end point give no direction and are passed over. */
        if (ag_v_dist(q->Pw, P, dim) > ag_tol.dist) {
            ag_v_sub(q->Pw, P, dir, dim);
            return ag_v_unit(dir, dim);
        }
    }
    return 0;
}

/* Sign of every control point but the touching one against the plane;
 * 0 when they are not all strictly on one side. */
static int polygon_side(const AG_SPLINE* seg, int side, const double* P, const double* u)
{
    int sign = 0, dim = seg->dim;
    AG_CNODE* skip = side < 0 ? seg->node0 : ag_bs_last_node(seg);
    for (AG_CNODE* q = seg->node0; q; q = q->next) {
        if (q == skip)
            continue;
        double d = ag_v_dot_diff(q->Pw, P, u, dim);
        int s = d > 0 ? 1 : d < 0 ? -1 : 0;
        /* A control point on the plane itself, or one on the other side from those before it,
           spoils the separation. */
        if (s == 0 || (sign && s != sign))
            return 0;
        sign = s;
    }
    return sign;
}

/* Answers -1 when the lone point is an end of both segments and a plane through it keeps the two
   polygons strictly apart; each curve stays within the hull of its polygon, so they cannot meet
   again. A degenerate segment also gives -1. Answer 0 leaves the pair to subdivision. */
static int shared_end_only(AG_CCI_WORK* work, AG_BS_FORMS* fA, AG_BS_FORMS* fB, int* flag)
{
    AG_SPLINE *A = ag_bs_forms_nonhom(fA), *B = ag_bs_forms_nonhom(fB);
    AG_XCC_PT* pt = work->ring.pt0;
    int ea = end_side(pt->s, A), eb = end_side(pt->t, B), dim = fA->dim;
    if (!ea || !eb)
        return 0;
    if (ag_bs_is_degenerate(A) || ag_bs_is_degenerate(B))
        return -1;
    double da[AG_MAX_DIM], db[AG_MAX_DIM], u[AG_MAX_DIM];
    if (!leaving_dir(A, ea, pt->P, da) || !leaving_dir(B, eb, pt->P, db)) {
        *flag = 1;
        return 0;
    }
    /* The plane's normal is the difference of the leaving directions: (1,0) and (-1,0) give (2,0),
       scaled to (1,0), with A's polygon on the plus side and B's on the minus side. Equal
       directions give a zero normal, hence side 0 and no separation. */
    ag_v_sub(da, db, u, dim);
    double l1 = ag_v_len_l1(u, dim);
    if (l1 > AG_EPS)
        ag_v_scale(1.0 / l1, u, u, dim);
    int sa = polygon_side(A, ea, pt->P, u), sb = polygon_side(B, eb, pt->P, u);
    return sa && sb && sa != sb ? -1 : 0;
}

int ag_cci_ends(AG_CCI_WORK* work, AG_BS_FORMS* fA, AG_BS_FORMS* fB, int* flag)
{
    *flag = 0;
    /* Points left in the ring by an earlier use are dropped, so the caller must not count on them
       surviving. */
    ag_xcc_pt_ring_free(&work->ring.pt0);
    if (ag_cci_end_points(work, fA, fB)) {
        *flag = 1;
        return 0;
    }
    AG_XCC_PT* head = work->ring.pt0;
    if (!head)
        return 0;
    if (head->next == head)
        return shared_end_only(work, fA, fB, flag);
    AG_XCC_PT* pt = head;
    do {
        pt->mark = ag_cci_is_tangent(pt->s, pt->t, fA, fB) ? -1 : 0;
        pt = pt->next;
    } while (pt != head);
    int overlap = 0, status = 0;
    AG_SPLINE* A = ag_bs_forms_nonhom(fA);
    pt = head;
    do {
        AG_XCC_PT* next = pt->next;
        if (pt->mark == -1) {
            int joined = 0;
            /* The ring is sorted by s, so only the next point can close a stretch. The last point
               has no successor here and its -1 falls back to 0. */
            if (next != head && next->mark != 0) {
                /* One sample halfway in s decides: for tangent ends at s = 0 and 0.5, A at 0.25
                   must lie on B and be tangent there. Then the first point gets mark 1. */
                double s = (pt->s + next->s) / 2.0, t, P[AG_MAX_DIM] = {0};
                joined = ag_eval_pt(s, A, P) >= 0 && ag_bs_forms_pt_on(fB, P, &t, NULL, &status) &&
                         ag_cci_is_tangent(s, t, fA, fB);
                if (status) {
                    *flag = 1;
                    return 0;
                }
            }
            pt->mark = joined ? 1 : 0;
            overlap |= joined;
        }
        pt = next;
    } while (pt != head);
    if (overlap)
        return 1;
    pt = head;
    do {
        pt->mark = 0;
        pt = pt->next;
    } while (pt != head);
    return 0;
}
