/* Full circles: four rational quadratic quarters through three points or
 * about a centre, and the twelve-piece rational quartic form. */
#include "geometry/conics/ag_arc_internal.h"
#include "geometry/curves/ag_spline_internal.h"

/* A radius equal to this limit is refused as well. */
#define MIN_RADIUS 1e-6
#define QUARTIC_PIECES 12
#define SMALL 2.2e-16

static void set_status(int* status, int value)
{
    if (status)
        *status = value;
}

/* The circle starts and ends at p1 and runs clockwise about the solved normal; p2 and p3 serve to
   fix the circle. A NULL with status 0 means that the spline itself could not be made. */
AG_SPLINE* ag_bs_circle_3pt(const double* p1, const double* p2, const double* p3, int dim, int* status)
{
    set_status(status, 0);
    if (dim != 2 && dim != 3) {
        set_status(status, 1);
        return NULL;
    }
    double P1[3], P2[3], P3[3], c[3], n[3], r, e[3], t[3];
    ag_arc_pt3(p1, dim, P1);
    ag_arc_pt3(p2, dim, P2);
    ag_arc_pt3(p3, dim, P3);
    if (ag_circle_3pt_3d(P1, P2, P3, c, &r, n)) {
        set_status(status, 2);
        return NULL;
    }
    ag_v_sub(c, P1, e, 3);
    (void)ag_v_unit(e, 3); /* P1 lies on the circle, r from its centre */
    /* e points from p1 to the centre, so the joints are c - r e, c + r t, c + r e and c - r t. On
       the unit circle with p1 (1,0) and n (0,0,1) they are (1,0), (0,-1), (-1,0) and (0,1). */
    ag_v_cross(n, e, t);
    AG_ARC_SEGMENTS arc = {.k = 4};
    ag_v_copy(P1, arc.end[0], 3);
    ag_v_add_scaled(c, r, t, arc.end[1], 3);
    ag_v_add_scaled(c, r, e, arc.end[2], 3);
    ag_v_add_scaled(c, -r, t, arc.end[3], 3);
    /* The last joint is the same copy of P1 as the first, so the ends agree to the bit. */
    ag_v_copy(P1, arc.end[4], 3);
    int tangent = ag_arc_segments_tangents(&arc, c);
    AG_SPLINE* bs = ag_arc_segments_spline(&arc, dim, 1);
    if (!bs)
        return NULL;
    set_status(status, tangent);
    ag_bs_form_reset(bs);
    return bs;
}

/* Status 1 refuses the radius, 4 the dimension, 2 the normal, and 3 stands for whatever nonzero
   code the three-point solve gave. nrm is read for dim 3 alone. */
AG_SPLINE* ag_bs_circle(const double* c, double r, const double* nrm, int dim, int* status)
{
    set_status(status, 0);
    if (r <= MIN_RADIUS) {
        set_status(status, 1);
        return NULL;
    }
    double N[3] = {0.0, 0.0, 1.0}, u[3], e1[3], e2[3], C[3];
    if (dim == 3) {
        ag_v_copy(nrm, N, 3);
    } else if (dim != 2) {
        set_status(status, 4);
        return NULL;
    }
    if (!ag_v_ortho_frame(N, u, e1, e2)) {
        set_status(status, 2);
        return NULL;
    }
    ag_arc_pt3(c, dim, C);
    double p1[3], p2[3], p3[3];
    /* The three points sit a quarter and a half turn apart, far from collinear, which keeps the
       solve well conditioned. The circle starts at C + r e2. */
    ag_v_add_scaled(C, r, e2, p1, 3);
    ag_v_add_scaled(C, r, e1, p2, 3);
    ag_v_add_scaled(C, -r, e1, p3, 3);
    int inner = 0;
    AG_SPLINE* bs = ag_bs_circle_3pt(p1, p2, p3, dim, &inner);
    set_status(status, inner ? 3 : 0);
    return bs;
}

/* x is half the angle of one piece. At x = 0, g is 1 and the weight 3 / 3 = 1; at 15 degrees it is
   about 1.0115. */
double ag_quartic_arc_weight(double x, int* status)
{
    set_status(status, 0);
    double a = ag_clamp(0.2 * x, -1.0, 1.0), g = cos(a);
    /* This factors into (2g + 1)(4g² - 2g - 1) and falls to zero at g = cos 36 degrees, so x must
       stay below a half turn. Clamped values lie past that point and are refused, with 1 as a
       stand-by weight. */
    double den = 8.0 * g * g * g - 1.0 - 4.0 * g;
    if (den < SMALL) {
        set_status(status, 1);
        return 1.0;
    }
    return (g + 4.0 - 2.0 * g * g * g) / den;
}

/* The control points are plain, with their weights kept apart. On a nonzero status neither array
   has been written. */
void ag_quartic_arc_cvs(const double* P, const double* N, const double* C, double w, double out[5][3],
                        double weights[5], int* status)
{
    set_status(status, 0);
    double T[3], tw;
    if (ag_arc_tangent_pt(P, N, C, T, &tw)) {
        set_status(status, 1);
        return;
    }
    double pt = ag_v_dist(P, T, 3), pn = ag_v_dist(P, N, 3), nt = ag_v_dist(N, T, 3);
    double den = 2.0 * pt * pn;
    if (den < SMALL) {
        set_status(status, 1);
        return;
    }
    /* By the law of cosines, g is the cosine of the angle at P between tangent and chord, which is
       half the arc's angle: 15 degrees for a 30-degree piece. */
    double g = (pt * pt + pn * pn - nt * nt) / den, w2 = w * w;
    double D = w2 * (1.0 + g) + g;
    ag_v_copy(P, out[0], 3);
    /* The factors in each blend add up to 1, so every point stays in the plane of P, T and N.
       Swapping P and N just reverses the row. */
    ag_v_lin_comb(1.0 / (1.0 + g), P, g / (1.0 + g), T, out[1], 3);
    ag_v_lin_comb3(w2 / (2.0 * D), P, g * (w2 + 1.0) / D, T, w2 / (2.0 * D), N, out[2], 3);
    ag_v_lin_comb(1.0 / (1.0 + g), N, g / (1.0 + g), T, out[3], 3);
    ag_v_copy(N, out[4], 3);
    weights[0] = weights[4] = 1.0;
    weights[1] = weights[3] = w * (1.0 + g) / 2.0;
    weights[2] = D / 3.0;
}

AG_SPLINE* ag_bs_circle_quartic(const double* p1, const double* p2, const double* p3, int dim, int* status)
{
    set_status(status, 0);
    if (dim != 2 && dim != 3) {
        set_status(status, 1);
        return NULL;
    }
    double P1[3], P2[3], P3[3], c[3], n[3], r, e[3], t[3], neg[3];
    ag_arc_pt3(p1, dim, P1);
    ag_arc_pt3(p2, dim, P2);
    ag_arc_pt3(p3, dim, P3);
    if (ag_circle_3pt_3d(P1, P2, P3, c, &r, n)) {
        set_status(status, 2);
        return NULL;
    }
    /* P1 lies on the circle, r from its centre, and t is across both unit
     * vectors: neither can vanish. */
    ag_v_sub(P1, c, e, 3);
    (void)ag_v_unit(e, 3);
    /* Reversing n makes the points run clockwise about the solved normal, the same way as the
       four-piece circle. */
    ag_v_neg(n, neg, 3);
    ag_v_cross(neg, e, t);
    (void)ag_v_unit(t, 3);
    double Q[QUARTIC_PIECES][3];
    for (int j = 0; j < QUARTIC_PIECES; ++j) {
        double u[3], a = j * AG_PI / 6.0;
        ag_v_lin_comb(cos(a), e, sin(a), t, u, 3);
        ag_v_add_scaled(c, r, u, Q[j], 3);
    }
    int failed = 0;
    /* All twelve pieces span 30 degrees, so one weight, for the half angle of 15, serves them all. */
    double w = ag_quartic_arc_weight(AG_PI / 12.0, &failed);
    if (failed) {
        set_status(status, 3);
        return NULL;
    }
    /* 45 spans plus the degree 4 make 49 control points: twelve quartics of five points that share
       their ends. */
    AG_SPLINE* bs = ag_bs_alloc(dim, NULL, NULL, AG_CIRCLE, 4, 4 * QUARTIC_PIECES - 3, 1, 0);
    if (!bs)
        return NULL;
    AG_CNODE* q = bs->node0;
    ag_cnode_set_knot(q, 0.0);
    /* The nodes before the first one share its knot, which gives the start its full multiplicity. */
    for (AG_CNODE* lead = q->prev; lead; lead = lead->prev)
        lead->t = q->t;
    ag_v_copy(Q[0], q->Pw, dim);
    q->Pw[dim] = 1.0;
    double knot = 0.0;
    for (int j = 0; j < QUARTIC_PIECES; ++j) {
        double cv[5][3], wt[5];
        /* The index wraps, so the twelfth piece ends on Q[0] and closes the circle. */
        ag_quartic_arc_cvs(Q[j], Q[(j + 1) % QUARTIC_PIECES], c, w, cv, wt, &failed);
        if (failed) {
            ag_bs_free((void**)&bs);
            set_status(status, 1);
            return NULL;
        }
        knot += 1.0 / QUARTIC_PIECES;
        /* cv[0] is skipped because it is the point the previous piece ended on. The four new nodes
           share one knot, and that multiplicity of four lets neighbouring pieces meet at a control
           point. */
        for (int i = 1; i <= 4; ++i) {
            q = q->next;
            if (i == 1)
                ag_cnode_set_knot(q, knot);
            else
                q->t = q->prev->t;
            ag_v_copy(cv[i], q->Pw, dim);
            q->Pw[dim] = wt[i];
        }
    }
    return bs;
}
