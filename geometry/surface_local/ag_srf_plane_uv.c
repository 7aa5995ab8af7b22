/* Points and splines that lie on a plane surface taken to its (u, v):
 * least squares on the plane's edge partials from its first corner. */
#include "geometry/ag_surface_analytic.h"
#include "geometry/surfaces/ag_srf_internal.h"

void ag_plane_pt_uv(AG_SSX_REC* rec, int* err)
{
    const AG_SNODE* nd = rec->srf->node0;
    double d[3], x[2];
    ag_v_sub(rec->P, nd->Pw, d, 3);
    double a = ag_v_dot(rec->Su, rec->Su, 3), b = ag_v_dot(rec->Su, rec->Sv, 3), c = ag_v_dot(rec->Sv, rec->Sv, 3);
    if (!ag_solve_2x2(x, a, b, ag_v_dot(d, rec->Su, 3), b, c, ag_v_dot(d, rec->Sv, 3))) {
        ag_call_error_fn(6095, 1, 904, 2, err);
        return;
    }
    rec->uv[0] = x[0] + *nd->u;
    rec->uv[1] = x[1] + *nd->v;
}

AG_SPLINE* ag_plane_bs_uv(AG_SPLINE* bs, AG_SSX_REC* rec, int* err)
{
    if (!bs || !rec || !rec->srf || bs->dim != 3)
        return NULL;
    AG_SPLINE* out = ag_bs_alloc(2, NULL, NULL, bs->ctype, bs->degree, bs->spans, bs->rat, bs->form);
    if (!out)
        return NULL;
    /* A refused knot leaves its node without one, which the scan below finds. */
    (void)ag_bs_copy_knots(bs, out);
    for (AG_CNODE* q = ag_bs_first_node(out); q; q = q->next)
        if (!q->t) {
            ag_bs_free((void**)&out);
            return NULL;
        }
    double *P = rec->P, *uv = rec->uv, X[3];
    rec->P = X;
    *err = 0;
    for (AG_CNODE *q = bs->node0, *o = out->node0; q && o && !*err; q = q->next, o = o->next) {
        double w = bs->rat ? q->Pw[3] : 1.0;
        /* Homogeneous points are mapped as the points they stand for. */
        ag_v_scale(bs->rat == -1 ? 1.0 / w : 1.0, q->Pw, X, 3);
        rec->uv = o->Pw;
        ag_plane_pt_uv(rec, err);
        if (bs->rat == -1)
            ag_v_scale(w, o->Pw, o->Pw, 2);
        if (bs->rat)
            o->Pw[2] = w;
    }
    rec->P = P;
    rec->uv = uv;
    if (*err)
        ag_bs_free((void**)&out);
    return out;
}
