/* Forcing a curve through a point with given tangents by local knot
 * insertion: the knot at the parameter is raised to the degree so that a
 * control point lies on the curve, and its neighbours are moved onto the
 * rays from the point in the wanted directions; extra knots keep the
 * change local. */
#include "geometry/ag_conic_arcs.h"

#include "geometry/curves/ag_spline_internal.h"

#define TINY 1e-6

/* The coordinates of a control point, and writing them back with its
 * weight kept. */
static void get_cv(const AG_SPLINE* bs, const AG_CNODE* node, double* X)
{
    double w = bs->rat < 0 ? node->Pw[bs->dim] : 1.0;
    for (int k = 0; k < bs->dim; ++k)
        X[k] = node->Pw[k] / w;
}

static void set_cv(const AG_SPLINE* bs, AG_CNODE* node, const double* X)
{
    double w = bs->rat < 0 ? node->Pw[bs->dim] : 1.0;
    for (int k = 0; k < bs->dim; ++k)
        node->Pw[k] = X[k] * w;
}

/* The last node whose knot is below t + tol: the node of the control point
 * on the curve at a knot of full multiplicity. */
static AG_CNODE* node_at(AG_SPLINE* bs, double t)
{
    AG_CNODE* q = bs->node0;
    while (q->next && q->next->t && ag_knot(q->next) < t + AG_PARAM_TOL)
        q = q->next;
    return q;
}

static double polygon_len(double x, const double* Pfar, const double* P, const double* dir, int dim)
{
    double s = 0.0;
    for (int k = 0; k < dim; ++k) {
        double e = Pfar[k] - (P[k] + x * dir[k]);
        s += e * e;
    }
    return x + sqrt(s);
}

void ag_bs_tan_cv_place(const double* Pfar, const double* Pt, double* Padj, int dim, const double* P, const double* dir)
{
    double L0 = ag_v_dist(Padj, Pt, dim), L1 = ag_v_dist(Pfar, Padj, dim);
    double D2 = ag_v_dist2(Pfar, P, dim), k = ag_v_dot_diff(Pfar, P, dir, dim);
    double x = L0;
    if (L0 > 0.0) {
        double ratio = L1 / L0, a = 1.0 - ratio * ratio, b = -2.0 * k;
        double s0 = polygon_len(L0, Pfar, P, dir, dim);
        if (fabs(a) > TINY) {
            double disc = b * b - 4.0 * a * D2;
            if (disc >= 0.0) {
                double r = sqrt(disc);
                double x1 = (r - b) / (2.0 * a), x2 = (-r - b) / (2.0 * a);
                int c1 = x1 >= 0.25 * L0, c2 = x2 > 0.25 * L0;
                if (c1 != c2) {
                    double c = c1 ? x1 : x2;
                    x = polygon_len(c, Pfar, P, dir, dim) <= s0 ? c : L0;
                } else {
                    double s1 = polygon_len(x1, Pfar, P, dir, dim), s2 = polygon_len(x2, Pfar, P, dir, dim);
                    if (s0 < s1 && s0 < s2) {
                        x = L0;
                    } else {
                        double d1 = fabs(s0 - s1), d2 = fabs(s0 - s2);
                        if (s2 >= s0)
                            x = d1 <= d2 ? x1 : L0;
                        else
                            x = d1 < d2 ? L0 : x2;
                    }
                }
            }
        } else if (fabs(b) > TINY) {
            double c = -D2 / b;
            x = polygon_len(c, Pfar, P, dir, dim) <= s0 ? c : L0;
        }
    }
    ag_v_add_scaled(P, x, dir, Padj, dim);
}

/* The control point next to node on a side and the one after it. */
static void side_nodes(AG_CNODE* node, int side, AG_CNODE** A, AG_CNODE** B)
{
    *A = side == 0 ? node->next : node->prev;
    *B = *A ? (side == 0 ? (*A)->next : (*A)->prev) : NULL;
}

int ag_bs_set_tan_side(const double* dir, int side, AG_SPLINE* bs, AG_CNODE* node, const double* P)
{
    int dim = bs->dim, p = bs->degree;
    if (dim > AG_MAX_DIM)
        return 0;
    double d[AG_MAX_DIM], Pt[AG_MAX_DIM], a[AG_MAX_DIM], b[AG_MAX_DIM];
    if (side == 0)
        ag_v_copy(dir, d, dim);
    else
        ag_v_neg(dir, d, dim);
    double t = ag_knot(node);
    AG_CNODE* guard = side == 0 ? node->next : ag_cnode_step(node, -p);
    if (!guard || !guard->t)
        return 0;
    double tg = ag_knot(guard);
    if (ag_knot_mult(guard) < 2 && tg > ag_knot(bs->node0) && tg < ag_knot(bs->noden)) {
        if (ag_bs_insert_knot(tg, 2, bs, AG_PARAM_TOL) < 0)
            return -1;
        node = node_at(bs, t);
    }
    get_cv(bs, node, Pt);
    AG_CNODE *A, *B;
    side_nodes(node, side, &A, &B);
    if (!A || !B)
        return 0;
    if (p == 2) {
        double u[AG_MAX_DIM], up[AG_MAX_DIM], C[AG_MAX_DIM];
        get_cv(bs, A, a);
        get_cv(bs, B, b);
        ag_v_sub(a, b, u, dim);
        double L = ag_v_len(u, dim);
        if (!ag_v_unit(u, dim))
            return 0;
        ag_v_sub(a, Pt, up, dim);
        double Lp = ag_v_len(up, dim);
        int met = ag_tangent_apex(P, d, b, u, C, dim);
        if (met && ag_v_dot_diff(C, b, u, dim) > 0.25 * L && ag_v_dot_diff(C, P, d, dim) > 0.25 * Lp) {
            set_cv(bs, A, C);
            return 1;
        }
        double mid = 0.5 * (ag_knot(guard) + t);
        if (ag_bs_insert_knot(mid, 1, bs, AG_PARAM_TOL) < 0)
            return -1;
        node = node_at(bs, t);
        get_cv(bs, node, Pt);
        side_nodes(node, side, &A, &B);
        if (!A || !B)
            return 0;
    }
    get_cv(bs, A, a);
    get_cv(bs, B, b);
    ag_bs_tan_cv_place(b, Pt, a, dim, P, d);
    set_cv(bs, A, a);
    return 1;
}

/* ag_bs_set_pt_tan on bs itself: 0, or -1 when a knot could not be
 * inserted (bs then partly changed). */
static int set_pt_tan_in_place(AG_SPLINE* bs, int where, double t, const double* P, const double* dl,
                               const double* dr)
{
    if (where == 0) {
        /* t is inside: its span is always found. */
        (void)ag_bs_find_span(t, bs);
        AG_CNODE* q = bs->node;
        if (fabs(t - ag_knot(q)) <= AG_PARAM_TOL) {
            t = ag_knot(q);
            if (q->t == bs->node0->t)
                where = 1;
        } else if (q->next && fabs(t - ag_knot(q->next)) <= AG_PARAM_TOL) {
            t = ag_knot(q->next);
            if (q->next->t == bs->noden->t)
                where = 2;
        }
    }
    if (where == 1)
        t = ag_knot(bs->node0);
    else if (where == 2)
        t = ag_knot(bs->noden);
    else if (ag_bs_insert_knot(t, bs->degree, bs, AG_PARAM_TOL) < 0)
        return -1;
    AG_CNODE* node = where == 1 ? bs->node0 : where == 2 ? ag_bs_last_node(bs) : node_at(bs, t);
    if (bs->degree > 1) {
        if (where != 2 && ag_bs_set_tan_side(dr, 0, bs, node, P) < 0)
            return -1;
        if (where == 2)
            node = ag_bs_last_node(bs);
        else
            node = where == 1 ? bs->node0 : node_at(bs, t);
        if (where != 1 && ag_bs_set_tan_side(dl, 1, bs, node, P) < 0)
            return -1;
        node = where == 1 ? bs->node0 : where == 2 ? ag_bs_last_node(bs) : node_at(bs, t);
    }
    set_cv(bs, node, P);
    bs->node = bs->node0;
    return 0;
}

/* A copy of bs with the point and tangents set, or null when memory ran
 * out. */
static AG_SPLINE* with_pt_tan(AG_SPLINE* bs, int where, double t, const double* P, const double* dl, const double* dr)
{
    AG_SPLINE* work = ag_bs_copy(bs, NULL, NULL);
    if (work && set_pt_tan_in_place(work, where, t, P, dl, dr) != 0)
        ag_free(&work);
    return work;
}

int ag_bs_set_pt_tan(AG_SPLINE* bs, int where, double t, const double* P, const double* dl, const double* dr)
{
    if (!bs)
        return 0;
    /* Set on a copy: a refusal midway leaves the spline as it was. */
    AG_SPLINE* work = with_pt_tan(bs, where, t, P, dl, dr);
    if (!work)
        return -1;
    ag_bs_swap_nodes(bs, work);
    ag_free(&work);
    return ag_box_invalidate(bs);
}

int ag_crv_set_pt_tan(AG_CURVE* crv, double* t, const double* P, const double* dl, const double* dr)
{
    if (!crv)
        return 0;
    int form = ag_crv_form(crv);
    if (form == 2 || form == -1)
        return 2;
    int dim = crv->dim;
    if (dim > AG_MAX_DIM)
        return 0;
    double l[AG_MAX_DIM], r[AG_MAX_DIM];
    ag_v_copy(dl, l, dim);
    ag_v_copy(dr, r, dim);
    if (!ag_v_unit(l, dim) || !ag_v_unit(r, dim))
        return 0;
    AG_SPLINE* S = ag_crv_locate_bs(crv, t);
    if (!S)
        return 1;
    AG_SPLINE *first = S, *second = NULL;
    int where1 = 0, where2 = 0;
    if (fabs(*t - ag_knot(S->node0)) <= AG_PARAM_TOL) {
        *t = ag_knot(S->node0);
        where1 = 1;
        if (S != crv->bs0) {
            first = S->prev;
            where1 = 2;
            second = S;
            where2 = 1;
        }
    }
    if (!second && fabs(*t - ag_knot(first->noden)) <= AG_PARAM_TOL) {
        *t = ag_knot(first->noden);
        where1 = 2;
        if (first->next != crv->bs0) {
            second = first->next;
            where2 = 1;
        }
    }
    /* Both splines on copies, so that the curve changes whole or not. */
    AG_SPLINE* a = with_pt_tan(first, where1, *t, P, l, r);
    AG_SPLINE* b = a && second ? with_pt_tan(second, where2, *t, P, l, r) : NULL;
    if (!a || (second && !b)) {
        ag_free(&a);
        return 3;
    }
    ag_bs_swap_nodes(first, a);
    ag_box_invalidate(first);
    ag_free(&a);
    if (b) {
        ag_bs_swap_nodes(second, b);
        ag_box_invalidate(second);
        ag_free(&b);
    }
    ag_box_invalidate(crv);
    return 0;
}
