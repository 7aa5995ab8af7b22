/* Which boundary edge of a face a new edge's end joins: the edges whose
 * (u, v) curve ends at that point and, where the boundary passes the point
 * twice, the one whose corner the new edge leaves into. */
#include "geometry/ag_curve.h"
#include "geometry/ag_cut_link.h"
#include "geometry/splitting/ag_x_crv_face.h"

#include <math.h>

#define SAME_PT 1e-6
#define PARALLEL_ANGLE 1.7453292519943296e-04 /* 0.01 degrees */

/* The unit tangent of the (u, v) curve at its start (end 0) or end (1),
 * pointing away from that end. */
static int away_tangent(AG_CURVE* c, int end, double* T)
{
    double d[2], D[3] = {0, 0, 0};
    if (ag_crv_domain(c, d) != 0)
        return 0;
    if ((end ? ag_eval_unit_tan_left(d[1], c, D) : ag_eval_unit_tan(d[0], c, D)) != 0)
        return 0;
    double len = hypot(D[0], D[1]);
    if (!(len > 0.0))
        return 0;
    T[0] = (end ? -D[0] : D[0]) / len;
    T[1] = (end ? -D[1] : D[1]) / len;
    return 1;
}

/* Turns the 2D curve by angle about V (homogeneous points about w V). */
static void rotate_about(AG_CURVE* c, const double* V, double angle)
{
    double cs = cos(angle), sn = sin(angle);
    AG_SPLINE* bs = c->bs0;
    for (int i = 0; i < c->nbs; ++i, bs = bs->next) {
        for (AG_CNODE* q = bs->node0; q; q = q->next) {
            double w = bs->rat == -1 ? q->Pw[bs->dim] : 1.0;
            double x = q->Pw[0] - w * V[0], y = q->Pw[1] - w * V[1];
            q->Pw[0] = w * V[0] + cs * x - sn * y;
            q->Pw[1] = w * V[1] + sn * x + cs * y;
        }
        ag_box_invalidate(bs);
    }
    ag_box_invalidate(c);
}

/* Turns n (leaving V along dir) onto target when they lie within 0.01
 * degrees of each other; 1 when turned. */
static int align_to(AG_CURVE* n, const double* V, const double* dir, const double* target)
{
    double angle = atan2(dir[0] * target[1] - dir[1] * target[0], dir[0] * target[0] + dir[1] * target[1]);
    if (fabs(angle) >= PARALLEL_ANGLE)
        return 0;
    rotate_about(n, V, angle);
    return 1;
}

int ag_te_corner_test(AG_TEDGE* E, AG_TEDGE* N, int end)
{
    AG_TEDGE* S = E ? E->next : NULL;
    if (!S || !N || !E->pedge || !S->pedge || !N->pedge)
        return 0;
    if (E->gcon == -2 && E->twin == S)
        return 1; /* a seam pair: the corner is all there is */
    double de[2], ds[2], dn[2], V[3] = {0, 0, 0};
    if (ag_crv_domain(E->pedge, de) != 0 || ag_crv_domain(S->pedge, ds) != 0 || ag_crv_end_pt(N->pedge, end, V) != 0)
        return 0;
    AG_CURVE* n = ag_copy(N->pedge);
    if (!n)
        return 0;
    /* A new edge leaving along one of the corner's edges is turned onto it
     * exactly, so that their curvatures decide the side. */
    double tn[2], te[2], ts[2];
    if (away_tangent(n, end, tn) && away_tangent(E->pedge, 1, te) && away_tangent(S->pedge, 0, ts))
        if (!align_to(n, V, tn, te))
            align_to(n, V, tn, ts);
    int coinc_a = 0, coinc_b = 0, err = 0;
    if (ag_crv_domain(n, dn) != 0) {
        ag_free(&n);
        return 0;
    }
    int r = ag_crv_dirs_between(0, NULL, end, de[1], E->pedge, 1, ds[0], S->pedge, 0, end ? dn[1] : dn[0], n, &coinc_a,
                                &coinc_b, &err);
    ag_free(&n);
    return r == 1;
}

AG_TEDGE* ag_face_find_te_at(int tangent, AG_FACE* face, AG_TEDGE* N, int end)
{
    double P[3] = {0, 0, 0};
    if (!face || !face->ob || !N || !N->pedge || ag_crv_end_pt(N->pedge, end, P) != 0)
        return NULL;
    AG_TEDGE* found[2] = {NULL, NULL};
    int count = 0;
    AG_BOUNDARY* b = face->ob;
    do {
        AG_TEDGE* te = b->te0;
        if (te)
            do {
                double q[3] = {0, 0, 0};
                if (te->pedge && ag_crv_end_pt(te->pedge, 1, q) == 0 && hypot(q[0] - P[0], q[1] - P[1]) <= SAME_PT)
                    found[count++] = te;
                te = te->next;
            } while (count < 2 && te != b->te0);
        b = b->next;
    } while (count < 2 && b && b != face->ob);
    if (count == 2 && tangent)
        for (int i = 0; i < 2; ++i)
            if (ag_te_corner_test(found[i], N, end))
                return found[i];
    return found[0];
}
