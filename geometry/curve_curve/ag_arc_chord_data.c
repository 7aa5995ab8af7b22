/* The parallelogram that holds a quadratic arc: its chord on one side and
 * the arc's height towards the middle control point on the other. Two arcs,
 * or an arc and a segment, whose parallelograms stay apart cannot meet. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>

static void cartesian(AG_SPLINE* bs, AG_CNODE* q, double* P)
{
    int dim = bs->dim;
    /* Only rat == -1 stores coordinates already multiplied by the weight, so only there are they
       divided: dim 2 with Pw {2, 4, 2} gives (1, 2, 0). */
    double w = bs->rat == -1 ? q->Pw[dim] : 1.0;
    P[2] = 0.0;
    for (int k = 0; k < dim; ++k)
        P[k] = q->Pw[k] / w;
}

static int unit(const double* v, double* out)
{
    double len = ag_v_len(v, 3);
    /* The negated test also refuses a NaN length. */
    if (!(len >= AG_EPS))
        return 0;
    for (int k = 0; k < 3; ++k)
        out[k] = v[k] / len;
    return 1;
}

int ag_bs_arc_chord_data(AG_SPLINE* bs, double* start, double* chord_dir, double* mid_dir, double* chord_len,
                         double* height, double* normal)
{
    AG_CNODE* q = bs ? bs->node0 : NULL;
    if (!q || !q->next || !q->next->next || bs->dim < 2 || bs->dim > 3)
        return 0;
    double P0[3], P1[3], P2[3], m[3], d[3];
    cartesian(bs, q, P0);
    cartesian(bs, q->next, P1);
    cartesian(bs, q->next->next, P2);
    for (int k = 0; k < 3; ++k)
        m[k] = 0.5 * (P0[k] + P2[k]);
    double h2 = ag_v_dist2(m, P0, 3), s2 = ag_v_dist2(m, P1, 3);
    /* Both limits apply to squared lengths, and s2 is a divisor below. With h half the chord and s
       the distance from m to P1, the height is h sqrt(h^2 / s^2 + 1) - h^2 / s, the rise of a
       circular arc; h = s = 1 gives sqrt(2) - 1, about 0.414. */
    if (h2 < AG_EPS || s2 < AG_EPS)
        return 0;
    ag_v_sub(P1, m, d, 3);
    if (!unit(d, mid_dir))
        return 0;
    ag_v_sub(P2, P0, d, 3);
    *chord_len = ag_v_len(d, 3);
    if (!unit(d, chord_dir))
        return 0;
    *height = sqrt(h2) * sqrt(h2 / s2 + 1.0) - h2 / sqrt(s2);
    if (bs->dim == 3) {
        ag_v_cross(chord_dir, mid_dir, normal);
    } else {
        normal[0] = normal[1] = 0.0;
        normal[2] = 1.0;
    }
    ag_v_copy(P0, start, 3);
    return 1;
}

/* The result is 0 only when ag_seg_pgram_dist gives no value below tol. Unequal dimensions, a
   failed evaluation, a segment shorter than AG_EPS and an arc without chord data all give 1. */
int ag_arc_line_apart(AG_SPLINE* arc, AG_SPLINE* line, double tol)
{
    if (arc->dim != line->dim)
        return 1;
    double Q[3] = {0, 0, 0}, E[3] = {0, 0, 0}, D[3] = {0, 0, 0};
    if (ag_eval_pt(*line->node0->t, line, Q) < 0 || ag_eval_pt(*line->noden->t, line, E) < 0)
        return 1;
    ag_v_sub(E, Q, D, 3);
    double L = ag_v_len(D, 3);
    if (L < AG_EPS)
        return 1;
    for (int k = 0; k < 3; ++k)
        D[k] /= L;
    double P[3], U[3], V[3], W[3], a, b;
    if (!ag_bs_arc_chord_data(arc, P, U, V, &a, &b, W))
        return 1;
    return ag_seg_pgram_dist(P, W, U, V, a, b, Q, D, L) < tol;
}
