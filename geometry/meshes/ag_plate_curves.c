/* A plate's boundary components as 3D curves on the slab's upper face, one
 * piece per line or arc segment, and the plate drawn through them. */
#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_plate.h"
#include "geometry/ag_spline_shapes.h"

/* The 3D point of 2D plate coordinates, offset by o. */
static void map_pt(const AG_PLATE* plate, const double* p, const double* o, double* out)
{
    double d1[3], d2[3];
    ag_v_sub(plate->P10, plate->P00, d1, 3);
    ag_v_sub(plate->P01, plate->P00, d2, 3);
    double L1 = ag_v_len(d1, 3), L2 = ag_v_len(d2, 3);
    ag_v_copy(plate->P00, out, 3);
    ag_v_inc_scaled(p[0] / L1, d1, out, 3);
    ag_v_inc_scaled(p[1] / L2, d2, out, 3);
    ag_v_add(out, o, out, 3);
}

/* Appends piece h (reparametrised to [h, h + 1]); 0 when it was made. */
static int append(AG_CURVE* crv, AG_SPLINE* bs, int* h)
{
    if (!bs)
        return -1;
    ag_bs_reparam(bs, *h, *h + 1.0);
    ag_crv_append_bs(crv, bs);
    ++*h;
    return 0;
}

AG_CURVE* ag_plate_boundary_curve(const AG_PLATE* plate, int i)
{
    const AG_PLATE_BND* bnd = ag_plate_boundary(plate, i);
    double N[3], o[3] = {0.0, 0.0, 0.0};
    if (!bnd || bnd->n_segments < 1 || ag_plate_normal(plate, N) != 0)
        return NULL;
    if (plate->shift != 0.0)
        ag_v_scale(-plate->shift, N, o, 3);
    int n = bnd->n_segments, closed = bnd->segment_kind[n - 1] != 0;
    AG_CURVE* crv = ag_crv_new(3);
    if (!crv)
        return NULL;
    int at = 0, h = 0, failed = 0;
    for (int k = 0; k < (closed ? n : n - 1) && !failed; ++k) {
        int kind = bnd->segment_kind[k], next = at + (kind == AG_PLATE_ARC ? 2 : 1);
        const double* s = bnd->points + 2 * at;
        const double* e = bnd->points + 2 * (k == n - 1 ? 0 : next);
        double S[3], E[3];
        map_pt(plate, s, o, S);
        map_pt(plate, e, o, E);
        if (kind == AG_PLATE_ARC) {
            /* The stored point is the arc's centre; its middle lies across
             * the chord from it. With the chord's middle on the stored point
             * there is no direction to go: the point is kept, the arc
             * through it cannot be made, and two lines through it stand in. */
            double m[2] = {s[2], s[3]}, M[3];
            (void)ag_arc_mid_2d(s, e, m);
            map_pt(plate, m, o, M);
            int status;
            AG_SPLINE* arc = ag_bs_arc_3pt(S, M, E, 3, &status);
            if (arc)
                failed = append(crv, arc, &h);
            else
                failed = append(crv, ag_bs_line(S, M, 3), &h) || append(crv, ag_bs_line(M, E, 3), &h);
        } else {
            failed = append(crv, ag_bs_line(S, E, 3), &h);
        }
        at = next;
    }
    if (failed) {
        ag_free((void**)&crv);
        return NULL;
    }
    crv->form = closed ? 1 : 0;
    return crv;
}

/* A curve through its class, or spline by spline while curves have no
 * draw method of their own. */
static int draw_curve(AG_CURVE* crv)
{
    AG_CLASS* cls = ag_class_of(AG_CURVE_ID);
    if (cls && cls->methods.draw)
        return ag_draw(crv);
    int result = 0;
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; bs && i < crv->nbs; ++i, bs = bs->next)
        if (ag_draw(bs) != 0)
            result = -1;
    return result;
}

int ag_plate_draw(void* ob)
{
    AG_PLATE* plate = ob;
    if (plate->nurbs_representation)
        return ag_draw(plate->nurbs_representation);
    int result = 0;
    for (int i = 0; i < plate->boundary_count; ++i) {
        AG_CURVE* crv = ag_plate_boundary_curve(plate, i);
        if (!crv || draw_curve(crv) != 0)
            result = -1;
        ag_free((void**)&crv);
    }
    return result;
}
