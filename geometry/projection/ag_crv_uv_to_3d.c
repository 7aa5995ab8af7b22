/* The 3D curve of a curve lying in a surface's parameter space: straight
 * iso-lines are taken from the surface itself (no fitting error at all),
 * everything else is fitted as the image, and a closed parameter curve
 * stays closed when its image's ends meet. */
#include <math.h>

#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface_iso.h"

#define CLOSE_REL 1e-4
#define IMAGE_DEPTH 10

/* The isoparametric piece of a degree-1 one-span line of constant u or v,
 * over the line's own domain and running its way; null when it is not
 * such a line or the piece cannot be made. */
static AG_SPLINE* iso_piece(AG_SURFACE* srf, AG_SPLINE* bs)
{
    if (bs->degree != 1 || bs->spans != 1 || bs->rat)
        return NULL;
    const double *P = bs->node0->Pw, *Q = bs->noden->Pw;
    int dir;
    if (fabs(P[0] - Q[0]) < AG_PARAM_TOL)
        dir = 0;
    else if (fabs(P[1] - Q[1]) < AG_PARAM_TOL)
        dir = 1;
    else
        return NULL;
    const double a = P[1 - dir], b = Q[1 - dir];
    AG_SPLINE* iso = ag_srf_iso_bs(dir, P[dir], srf, NULL);
    if (!iso)
        return NULL;
    AG_SPLINE* piece = ag_bs_extract(fmin(a, b), fmax(a, b), iso);
    ag_bs_free((void**)&iso);
    if (!piece)
        return NULL;
    /* An extracted piece has a span, the one case the reversal refuses. */
    if (b < a)
        (void)ag_bs_reverse(piece);
    ag_bs_reparam(piece, *bs->node0->t, *bs->noden->t);
    return piece;
}

/* The fitted image of one spline; status 1 on a failure. */
static AG_SPLINE* image_piece(AG_SURFACE* srf, AG_SPLINE* bs, double tol, int* status)
{
    AG_SPLINE* out = NULL;
    if (ag_srf_uv_crv_image(bs, srf, *bs->node0->t, NULL, NULL, *bs->noden->t, NULL, NULL, tol, IMAGE_DEPTH, &out) != 0)
        *status = 1;
    return out;
}

/* Closes the result when its ends meet within the relative tolerance: 0,
 * or -1 when memory ran out clamping its ends. */
static int close_if_met(AG_CURVE* crv)
{
    AG_SPLINE *first = crv->bs0, *last = crv->bs0;
    for (int i = 1; i < crv->nbs; ++i)
        last = last->next;
    double A[3], B[3];
    if (ag_eval_pt(*first->node0->t, first, A) < 0 || ag_eval_pt(*last->noden->t, last, B) < 0)
        return 0;
    double tol2 = CLOSE_REL;
    AG_BOX* box = ag_crv_box(crv);
    if (box) {
        double diag2 = ag_v_dist2(box->min, box->max, 3);
        if (diag2 < 1.0)
            tol2 = CLOSE_REL * diag2;
    }
    if (tol2 < 2.220446049250313e-16)
        tol2 = 2.220446049250313e-16;
    if (ag_v_dist2(A, B, 3) > tol2)
        return 0;
    if (ag_bs_clamp_ends(first, -1) == AG_BS_CLAMP_REFUSED || ag_bs_clamp_ends(last, 1) == AG_BS_CLAMP_REFUSED)
        return -1;
    double M[3];
    ag_v_lin_comb(0.5, A, 0.5, B, M, 3);
    ag_v_copy(M, first->node0->Pw, 3);
    ag_v_copy(M, last->noden->Pw, 3);
    ag_box_invalidate(first);
    if (last != first)
        ag_box_invalidate(last);
    ag_crv_box_invalidate(crv);
    crv->form = 1;
    return 0;
}

AG_CURVE* ag_crv_uv_to_3d(AG_SURFACE* srf, AG_CURVE* crv2d, double tol, int* status)
{
    int dummy;
    if (!status)
        status = &dummy;
    *status = 0;
    if (!srf || !crv2d || crv2d->dim != 2 || !crv2d->bs0)
        return NULL;
    AG_CURVE* out = ag_crv_new(3);
    if (!out)
        return NULL;
    AG_SPLINE* bs = crv2d->bs0;
    for (int i = 0; i < crv2d->nbs; ++i, bs = bs->next) {
        AG_SPLINE* piece = iso_piece(srf, bs);
        if (!piece)
            piece = image_piece(srf, bs, tol, status);
        if (piece)
            ag_crv_append_bs(out, piece);
        else
            *status = 1;
    }
    if (!out->bs0) {
        ag_crv_free((void**)&out);
        return NULL;
    }
    out->form = -2;
    if (ag_crv_form(crv2d) == 1 && ag_crv_form(out) != 1 && close_if_met(out) != 0) {
        ag_crv_free((void**)&out);
        *status = 1;
        return NULL;
    }
    if (ag_crv_form(out) <= 0)
        *status = 2;
    return out;
}
