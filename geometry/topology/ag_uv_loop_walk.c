/* Walking on along a trimming loop in parameter space, spline by spline and
 * edge by edge, past the splines that end on a line. */
#include <math.h>

#include "geometry/topology/ag_uv_trim_internal.h"

int ag_uv_ends(const AG_SPLINE* bs, double* F, double* L)
{
    double* last = ag_bs_last_cv(bs);
    if (!last || !bs->node0 || !bs->node0->Pw)
        return 0;
    ag_uv_cv(bs, bs->node0->Pw, F);
    ag_uv_cv(bs, last, L);
    return 1;
}

int ag_uv_line_meets(AG_SPLINE* bs, int a, double X, double tol, double* mn, double* mx)
{
    double F[2], L[2];
    if (!ag_uv_ends(bs, F, L))
        return 0;
    ag_bs_end_box(bs, mn, mx);
    if (X - mn[a] >= tol && mx[a] - X >= tol)
        return 1;
    if (fabs(X - mn[a]) < tol)
        return 2;
    return fabs(mx[a] - X) < tol ? 3 : 0;
}

static int index_in(const AG_CURVE* crv, const AG_SPLINE* bs)
{
    const AG_SPLINE* s = crv->bs0;
    for (int i = 0; i < crv->nbs && s; ++i, s = s->next)
        if (s == bs)
            return i;
    return -1;
}

AG_SPLINE* ag_uv_walk_past(AG_TEDGE* te, AG_SPLINE* bs, int axis, double x, double tol, AG_TEDGE** te_out)
{
    if (!te || !te->pedge || !bs)
        return NULL;
    int i = index_in(te->pedge, bs);
    if (i < 0)
        return NULL;
    AG_TEDGE* cur = te;
    AG_SPLINE* s = bs;
    /* A loop has finitely many splines; the bound only guards a broken
     * ring. */
    for (int guard = 0; guard < 1000000; ++guard) {
        if (i + 1 < cur->pedge->nbs) {
            s = s->next;
            ++i;
        } else {
            cur = cur->next;
            if (!cur || !cur->pedge || !cur->pedge->bs0)
                return NULL;
            s = cur->pedge->bs0;
            i = 0;
        }
        if (!s || (cur == te && s == bs))
            return NULL;
        double F[2], L[2];
        if (!ag_uv_ends(s, F, L))
            return NULL;
        if (fabs(L[axis] - x) >= tol) {
            *te_out = cur;
            return s;
        }
    }
    return NULL;
}
