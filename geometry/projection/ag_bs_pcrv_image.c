/* The image of a trimming spline on its surface: the spline is first cut
 * where it turns back in u or in v, so every span maps to a curve that
 * meets each iso-parameter line at most once; then each span is fitted on
 * its own and the pieces are chained, a skipped piece's parameters taken
 * over by the next. */
#include <math.h>

#include "geometry/ag_fit_samples.h"
#include "geometry/ag_param_fit.h"
#include "geometry/ag_pcrv_image.h"
#include "geometry/ag_spline_height.h"
#include "geometry/ag_spline_shapes.h"

static int is_knot(AG_SPLINE* bs, double t)
{
    for (AG_CNODE* q = bs->node0; q; q = q->next) {
        if (fabs(*q->t - t) <= 1e-10)
            return 1;
        if (q == bs->noden)
            break;
    }
    return 0;
}

/* Knots where the spline turns back along the direction: 0 when the split
 * failed or a knot could not be inserted. */
static int split_monotone(AG_SPLINE* bs, const double* d)
{
    AG_MONO_PT* head = NULL;
    int e = 0;
    ag_bs_monotone_pieces(d, bs, &head, &e);
    if (e)
        return 0;
    int ok = 1;
    for (AG_MONO_PT* p = head; ok && p; p = p->next == head ? NULL : p->next)
        if (!is_knot(bs, p->t))
            ok = ag_bs_insert_knot(p->t, 1, bs, 1e-10) >= 0;
    ag_mono_pt_ring_free(head);
    return ok;
}

/* The piece's point and unit tangent (from the right); -1 when the piece
 * cannot be evaluated there. */
static int piece_pt_tan(double t, void* data, double* P, double* T)
{
    AG_SPLINE* bs = data;
    double Pl[AG_MAX_DIM], D[AG_MAX_DIM];
    if (ag_eval_d1(t, bs, Pl, D) < 0)
        return -1;
    for (int i = 0; i < bs->dim; ++i) {
        if (P)
            P[i] = Pl[i];
        if (T)
            T[i] = D[i];
    }
    if (T && !ag_v_unit(T, bs->dim))
        ag_v_zero(T, bs->dim);
    return 0;
}

/* The straight image of a degree 1 piece on a plane, or null when shorter
 * than 1e-6; null with *fe set when an end cannot be evaluated or the line
 * cannot be made. */
static AG_SPLINE* plane_line(AG_SPLINE* piece, AG_SURFACE* srf, double e, double f, double offset, int* fe)
{
    double uv0[2], uv1[2], P0[3], N[3], P1[3];
    if (ag_eval_pt(e, piece, uv0) < 0 || ag_eval_pt(f, piece, uv1) < 0 ||
        ag_srf_pt_normal(uv0[0], uv0[1], srf, P0, N) < 0 || ag_srf_eval_pt(uv1[0], uv1[1], srf, P1) < 0) {
        *fe = 1;
        return NULL;
    }
    if (offset != 0.0) {
        ag_v_inc_scaled(offset, N, P0, 3);
        ag_v_inc_scaled(offset, N, P1, 3);
    }
    if (ag_v_dist(P0, P1, 3) < 1e-6)
        return NULL;
    AG_SPLINE* line = ag_bs_line(P0, P1, 3);
    if (!line)
        *fe = 1;
    return line;
}

AG_CURVE* ag_bs_pcrv_image(AG_SPLINE* bs, AG_SURFACE* srf, double tol, double offset, int* err)
{
    *err = 0;
    if (!bs || !bs->node0 || ag_bs_form(bs) < 0 || bs->dim > AG_MAX_DIM)
        return NULL;
    const double along_u[3] = {1, 0, 0}, along_v[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    if (!split_monotone(bs, along_u) || !split_monotone(bs, along_v))
        *err = 1;
    AG_CURVE* crv = ag_crv_new(srf ? 3 : bs->dim);
    if (!crv) {
        *err = 2;
        return NULL;
    }
    AG_SPLINE* copy = NULL;
    AG_CNODE* keep = bs->node;
    double s = *bs->node0->t;
    for (AG_CNODE* q = bs->node0; q && q != bs->noden; q = q->next) {
        double e = *q->t, f = *q->next->t;
        if (f - e < 1e-10)
            continue; /* a knot's run, or a sliver the next piece takes over */
        bs->node = q;
        AG_SPLINE* next_copy = ag_bs_span_bezier(bs, copy);
        if (!next_copy) {
            *err = 2;
            continue;
        }
        copy = next_copy;
        ag_bs_reparam(copy, e, f);
        AG_SPLINE* piece = NULL;
        int fe = 0;
        if (srf && srf->stype == AG_SRF_PLANE && copy->degree == 1) {
            piece = plane_line(copy, srf, e, f, offset, &fe);
        } else if (srf) {
            AG_UV_CRV_OFFSET rec = {{copy, srf}, offset};
            piece = offset != 0.0 ? ag_x_param_crv_fit(e, f, ag_uv_crv_offset_eval, &rec, tol, &fe)
                                  : ag_x_param_crv_fit(e, f, ag_uv_crv_srf_eval, &rec.on, tol, &fe);
            if (fe == 8)
                fe = 0; /* the piece collapses to a point: skipped */
        } else {
            piece = ag_x_param_crv_fit_conic(e, f, piece_pt_tan, copy, bs->dim == 3 ? z : NULL, tol, &fe);
        }
        if (!piece) {
            if (fe)
                *err = 2;
            continue;
        }
        ag_bs_reparam(piece, s, f);
        ag_crv_append_bs(crv, piece);
        s = f;
    }
    bs->node = keep;
    ag_bs_release(&copy);
    if (!crv->bs0) {
        void* p = crv;
        ag_free(&p);
        *err = 2;
        return NULL;
    }
    ag_crv_merge_g1(crv);
    crv->form = -2; /* worked out again when asked */
    return crv;
}
