/* Tensor surfaces made directly from the control points of splines: the
 * product of two splines under a point rule, the translational surface
 * (profile moved along a path) and the linear loft through a chain of
 * compatible splines. No fitting: the control net is the splines'. */
#include "geometry/ag_spline_repr.h"
#include "geometry/surface_build/ag_srf_construct_internal.h"

/* Each builder here makes a grid from the knots of two splines, A along u and B along v, with all
   points zeroed, then fills the net row by row. It ends by dropping the cached box and recomputing
   the pole and form flags from the finished net. The translational surface is the two-spline
   product with its own point rule, while the loft takes its v direction from a temporary spline.
   Neighbouring nodes may point at one knot double, so code that frees a knot first clears or
   redirects the pointers to it and frees it once. Builders return NULL on failure. */
int ag_bs_knots_replace(const AG_SPLINE* src, AG_SPLINE* dst)
{
    for (AG_CNODE* q = ag_bs_first_node(dst); q; q = q->next) {
        double* d = q->t;
        if (!d)
            continue;
        for (AG_CNODE* r = q; r && r->t == d; r = r->next)
            r->t = NULL;
        ag_free_dbl(&d, 1);
    }
    dst->node = dst->node0;
    return ag_bs_copy_knots(src, dst);
}

AG_SURFACE* ag_srf_new_tensor(int dim, AG_SPLINE* A, AG_SPLINE* B)
{
    if (!A || !B)
        return NULL;
    AG_SURFACE* srf = ag_srf_from_bs_knots(dim, A, B);
    if (!srf)
        return NULL;
    int c = ag_srf_cv_size(srf);
    for (AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext)
            ag_v_zero(nd->Pw, c);
    return srf;
}

/* Rows whose v knots have one value share one knot double, as the grid's
 * runs of repeated knots do. */
static void share_equal_v_knots(AG_SURFACE* srf)
{
    for (AG_SNODE* c = ag_srf_corner(srf); c && c->vnext; c = c->vnext) {
        AG_SNODE* up = c->vnext;
        /* Rows already on one double are skipped, or a knot still in use would be freed. The walk
           goes on from the redirected row, so three equal knots end up on one double. */
        if (up->v == c->v || *up->v != *c->v)
            continue;
        double* old = up->v;
        for (AG_SNODE* nd = up; nd; nd = nd->unext)
            nd->v = c->v;
        ag_free_dbl(&old, 1);
    }
}

AG_SURFACE* ag_srf_from_two_bs(AG_SPLINE* A, AG_SPLINE* B, ag_srf_two_bs_fn fn, void* user)
{
    if (!A || !B || !fn || A->dim > AG_MAX_DIM || B->dim > AG_MAX_DIM)
        return NULL;
    AG_SURFACE* srf = ag_srf_new_tensor(3, A, B);
    if (!srf)
        return NULL;
    srf->ratu = A->rat ? 1 : 0;
    srf->ratv = B->rat ? 1 : 0;
    int rational = srf->ratu || srf->ratv;
    double a[AG_MAX_DIM], b[AG_MAX_DIM];
    AG_SNODE* row = srf->node0;
    for (AG_CNODE* qb = B->node0; qb && row; qb = qb->next, row = row->vnext) {
        double wb = ag_bs_cv_cartesian(B, qb, b);
        AG_SNODE* nd = row;
        for (AG_CNODE* qa = A->node0; qa && nd; qa = qa->next, nd = nd->unext) {
            double wa = ag_bs_cv_cartesian(A, qa, a);
            fn(user, a, b, nd->Pw);
            /* A non-rational spline counts as weight 1: weights 2 and 3 store 6, a plain A with
               weight 3 from B stores 3. */
            if (rational)
                nd->Pw[3] = (A->rat ? wa : 1.0) * (B->rat ? wb : 1.0);
        }
    }
    ag_srf_box_invalidate(srf);
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(srf);
    (void)ag_srf_set_forms(srf);
    return srf;
}

int ag_v_translate_cb(void* base, const double* a, const double* b, double* out)
{
    const double* c = base;
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + b[k] - c[k];
    return 0;
}

static int translate_fn(void* user, const double* a, const double* b, double* out)
{
    return ag_v_translate_cb(user, a, b, out);
}

AG_SURFACE* ag_srf_translational(AG_SPLINE* A, AG_SPLINE* B)
{
    double base[AG_MAX_DIM] = {0};
    /* Subtracting the path's first point makes row 0 the profile itself: with a first point
       (5,0,0), the path point (7,0,0) shifts the profile by (2,0,0). */
    if (B && B->node0 && B->dim <= AG_MAX_DIM)
        ag_bs_cv_cartesian(B, B->node0, base);
    return ag_srf_from_two_bs(A, B, translate_fn, base);
}

AG_SURFACE* ag_srf_translational_or_null(AG_SPLINE* A, AG_SPLINE* B)
{
    if (!A || !B)
        return NULL;
    return ag_srf_translational(A, B);
}

AG_SURFACE* ag_srf_loft_linear(int n, AG_SPLINE* first)
{
    if (n < 2 || !first)
        return NULL;
    AG_SPLINE* S = first;
    /* The whole chain is checked before anything is allocated, so the copy loop can follow next n
       times. */
    for (int j = 0; j < n; ++j, S = S->next)
        if (!S || !S->node0)
            return NULL;
    int d = first->dim, r = first->rat;
    /* Degree 1 with n - 1 spans has n control points, one row for each spline. */
    AG_SPLINE* link = ag_bs_alloc(d, NULL, NULL, 0, 1, n - 1, r, 0);
    if (!link)
        return NULL;
    AG_SURFACE* srf = NULL;
    if (ag_bs_loft_knots(first, link) == 0)
        srf = ag_srf_new_tensor(d, first, link);
    ag_free(&link);
    if (!srf)
        return NULL;
    share_equal_v_knots(srf);
    srf->ratv = 0;
    int c = d + (r ? 1 : 0);
    AG_SNODE* row = srf->node0;
    S = first;
    for (int j = 0; j < n && row; ++j, S = S->next, row = row->vnext) {
        AG_SNODE* nd = row;
        for (AG_CNODE* q = S->node0; q && nd; q = q->next, nd = nd->unext) {
            ag_v_copy(q->Pw, nd->Pw, c);
            /* Weights that differ between rows make v rational; equal rows, such as 1, 2, 1 in
               each, leave ratv 0. Row 0 has no vprev, hence the test on j. */
            if (j > 0 && r && !srf->ratv && nd->Pw[d] != nd->vprev->Pw[d])
                srf->ratv = r;
        }
    }
    srf->stype = AG_SRF_RULED;
    ag_srf_box_invalidate(srf);
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(srf);
    (void)ag_srf_set_forms(srf);
    return srf;
}
