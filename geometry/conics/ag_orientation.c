/* Orientation of a planar space curve about a normal: the sign of the signed
 * area of its control polygon projected onto the plane of the normal. */
#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

/* Builds a unit vector perp at right angles to v, then cross = v x perp. The three are
   right-handed, so a positive area in (perp, cross) axes runs counter-clockwise seen from the tip
   of v. cross keeps the length of v, which scales an area but not its sign: v = (0, 0, 2) gives
   (1, 0, 0) and (0, 2, 0). v must not be zero. */
void ag_v_perp_frame3(const double* v, double* perp, double* cross)
{
    int k = 0;
    if (fabs(v[2]) > fmax(fabs(v[0]), fabs(v[1])))
        k = 2;
    else if (fabs(v[1]) > fabs(v[0]))
        k = 1;
    int e = (k + 1) % 3;
    double f = sqrt(v[e] * v[e] + v[k] * v[k]);
    perp[0] = perp[1] = perp[2] = 0.0;
    perp[k] = -v[e] / f;
    perp[e] = v[k] / f;
    ag_v_cross(v, perp, cross);
}

int ag_bs_proj_area(const double* cross, AG_SPLINE* bs, const double* perp, double* area)
{
    AG_CNODE* saved = bs->node;
    int hom = bs->rat == -1, n = bs->spans + bs->degree;
    double sum = 0.0, px = 0.0, py = 0.0, V[3];
    int ok = 0;
    AG_CNODE* q = bs->node0;
    for (int i = 0; i < n; ++i, q = q->next) {
        double x, y;
        /* Ends are evaluated, as an end control point need not lie on the curve unless the knots
           are clamped there. */
        if (i == 0 || i == n - 1) {
            if (ag_bs_end_pt(bs, i == 0 ? 0 : 1, V) < 0) {
                ag_call_error_fn(AG_CONIC_EVAL_ERR, 2, 904, 2, NULL);
                goto fail;
            }
            x = ag_v_dot(V, perp, 3);
            y = ag_v_dot(V, cross, 3);
        } else {
            x = ag_v_dot(q->Pw, perp, 3);
            y = ag_v_dot(q->Pw, cross, 3);
            if (hom) {
                double w = q->Pw[3];
                if (w <= 0.0) {
                    ag_call_error_fn(AG_CONIC_EVAL_ERR, 2, 904, 2, NULL);
                    goto fail;
                }
                x /= w;
                y /= w;
            }
        }
        /* Twice the signed trapezoid under the edge: a counter-clockwise unit square sums to 2. No
           closing edge is added. */
        if (i > 0)
            sum += (y + py) * (px - x);
        px = x;
        py = y;
    }
    ok = 1;
fail:
    /* Success passes here too, so the current node is restored on both paths. */
    bs->node = saved;
    if (!ok)
        return -1;
    *area = 0.5 * sum;
    return 0;
}

int ag_bs_orientation(AG_SPLINE* bs, const double* normal)
{
    if (!bs || bs->dim != 3 || !normal)
        return 0;
    double perp[3], cross[3], area = 0.0;
    ag_v_perp_frame3(normal, perp, cross);
    if (ag_bs_proj_area(cross, bs, perp, &area) != 0)
        return AG_ORIENTATION_FAILED;
    return area > 0.0 ? 1 : area < 0.0 ? -1 : 0;
}

int ag_crv_orientation(AG_CURVE* crv, const double* normal)
{
    if (!crv || crv->dim != 3 || !crv->bs0 || !normal)
        return 0;
    double perp[3], cross[3], total = 0.0;
    /* One frame for every spline, so that the partial areas can be added. */
    ag_v_perp_frame3(normal, perp, cross);
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next) {
        double area = 0.0;
        if (ag_bs_proj_area(cross, q, perp, &area) != 0)
            return AG_ORIENTATION_FAILED;
        total += area;
    }
    return total > 0.0 ? 1 : total < 0.0 ? -1 : 0;
}
