/* Rational quadratic circular pieces: the tangent intersection and weight
 * of a piece, the circle through three points, and the spline that strings
 * the pieces together with length-estimate knots. */
#include "geometry/conics/ag_arc_internal.h"
#include "geometry/curves/ag_spline_internal.h"

/* Error code of a piece whose tangents meet at the centre. */
#define ERR_TANGENT_AT_CENTRE 1141

void ag_arc_pt3(const double* p, int dim, double* out)
{
    out[2] = 0.0;
    ag_v_copy(p, out, dim == 2 ? 2 : 3);
}

int ag_circle_3pt_3d(const double* p1, const double* p2, const double* p3, double* c, double* r, double* n)
{
    double a[3], b[3], axb[3];
    ag_v_sub(p1, p3, a, 3);
    ag_v_sub(p2, p3, b, 3);
    ag_v_cross(a, b, axb);
    double d = ag_v_len2(axb, 3);
    double scale = ag_v_len2(a, 3) * ag_v_len2(b, 3);
    if (scale <= 0.0 || d <= ag_tol.eps * scale)
        return 1;
    /* c = p3 + ((|a|^2 b - |b|^2 a) x (a x b)) / (2 |a x b|^2) */
    double u[3], v[3];
    ag_v_lin_diff(ag_v_len2(a, 3), b, ag_v_len2(b, 3), a, u, 3);
    ag_v_cross(u, axb, v);
    ag_v_add_scaled(p3, 0.5 / d, v, c, 3);
    *r = ag_v_dist(c, p1, 3);
    /* (p3 - p1) x (p2 - p1) = -(a x b). */
    ag_v_neg(axb, n, 3);
    return ag_v_unit(n, 3) ? 0 : 1;
}

int ag_arc_tangent_pt(const double* A, const double* B, const double* C, double* T, double* w)
{
    double ra[3], rb[3], n[3], da[3];
    ag_v_sub(A, C, ra, 3);
    ag_v_sub(B, C, rb, 3);
    ag_v_cross(ra, rb, n);
    ag_v_cross(n, ra, da);
    /* T = A + u da with (T - B) . rb = 0. */
    double den = ag_v_dot(da, rb, 3);
    double u = den != 0.0 ? ag_v_dot_diff(B, A, rb, 3) / den : 0.0;
    if (den != 0.0 && isfinite(u))
        ag_v_add_scaled(A, u, da, T, 3);
    else
        ag_v_mid(A, B, T, 3);
    double tc = ag_v_dist(T, C, 3);
    if (den == 0.0 || !isfinite(u) || tc < 1e-12) {
        int status = 0;
        ag_call_error_fn(ERR_TANGENT_AT_CENTRE, 0, 0, 0, &status);
        *w = 1.0;
        return 1;
    }
    *w = (ag_v_len(ra, 3) + ag_v_len(rb, 3)) / 2.0 / tc;
    return 0;
}

int ag_arc_segments_tangents(AG_ARC_SEGMENTS* arc, const double* C)
{
    int status = 0;
    for (int j = 0; j < arc->k; ++j)
        if (ag_arc_tangent_pt(arc->end[j], arc->end[j + 1], C, arc->mid[j], &arc->w[j]))
            status = 3;
    return status;
}

/* Length estimate of a piece: the two chords to its shoulder point. */
static double piece_length(const double* P0, const double* P1, double w, const double* P2)
{
    double m[3], X[3], c = w / (w + 1.0);
    ag_v_mid(P0, P2, m, 3);
    ag_v_lin_comb(1.0 - c, m, c, P1, X, 3);
    return ag_v_dist(P0, X, 3) + ag_v_dist(X, P2, 3);
}

static void set_cv(AG_CNODE* q, const double* P, double w, int dim)
{
    ag_v_copy(P, q->Pw, dim);
    q->Pw[dim] = w;
}

AG_SPLINE* ag_arc_segments_spline(const AG_ARC_SEGMENTS* arc, int dim, int form)
{
    AG_SPLINE* bs = ag_bs_alloc(dim, NULL, NULL, AG_CIRCLE, 2, 2 * arc->k - 1, 1, form);
    if (!bs)
        return NULL;
    AG_CNODE* q = bs->node0;
    ag_cnode_set_knot(q, 0.0);
    if (!q->t)
        goto refused;
    q->prev->t = q->t;
    set_cv(q, arc->end[0], 1.0, dim);
    double t = 0.0;
    for (int j = 0; j < arc->k; ++j) {
        t += piece_length(arc->end[j], arc->mid[j], arc->w[j], arc->end[j + 1]);
        q = q->next;
        ag_cnode_set_knot(q, t);
        if (!q->t)
            goto refused;
        set_cv(q, arc->mid[j], arc->w[j], dim);
        q = q->next;
        q->t = q->prev->t;
        set_cv(q, arc->end[j + 1], 1.0, dim);
    }
    return bs;

refused:
    /* A spline with a knot missing would be taken for a whole one. */
    ag_bs_free((void**)&bs);
    return NULL;
}
