/* The point-on test of one patch when the curve/edge intersections of its
 * boundary already say where the point may lie: the edge hits give Newton
 * its start, and without hits the patch's quadtree is searched. */
#include "geometry/ag_surface_forms.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <math.h>
#include <string.h>

void ag_pton_set_edge_hit(AG_PTON* result, const AG_SNODE* node, int edge, const AG_PTON_EDGE* hint)
{
    if (!result || !node || !hint)
        return;
    switch (edge) {
    case 0:
    case 2:
        result->vhit = 1;
        result->v = edge == 0 ? *node->v : *node->vnext->v;
        result->vedge = *hint;
        break;
    case 1:
    case 3:
        result->uhit = 1;
        result->u = edge == 3 ? *node->u : *node->unext->u;
        result->uedge = *hint;
        break;
    default:
        break;
    }
}

/* The parameter an edge record gives along its edge: its second candidate
 * when present, else its first; 0 when it has none. */
static int edge_param(const AG_PTON_EDGE* e, double* t)
{
    for (int k = 1; k >= 0; --k)
        if (e->hit[k].present) {
            *t = e->hit[k].t;
            return 1;
        }
    return 0;
}

int ag_srf_pt_on_hits(const double* P, AG_SRF_FORMS* forms, double x, const AG_PTON_EDGE* const hints[4],
                      AG_PTON* result, int* status)
{
    if (status)
        *status = 0;
    if (!P || !result)
        return 0;
    AG_SURFACE* F = ag_srf_forms_nonhom(forms);
    if (!F || !F->node || !F->node->unext || !F->node->vnext) {
        if (status)
            *status = 1;
        return 0;
    }
    double scratch[2];
    double* uv = result->uv ? result->uv : scratch;
    result->on = result->uhit = result->vhit = 0;
    for (int e = 0; e < 4 && hints; ++e)
        ag_pton_set_edge_hit(result, F->node, e, hints[e]);
    if (!result->uhit && !result->vhit) {
        int found = ag_srf_pt_on_search(x, uv, result->pt, &result->dist, P, forms, status);
        if (status && *status)
            return 0;
        result->on = found && fabs(result->dist) <= x;
        return result->on;
    }
    /* Along an edge with no candidate the other hit's fixed value stands
     * in; with no other hit, the middle of the span. */
    const AG_SNODE* N = F->node;
    double along_u = 0.5 * (*N->u + *N->unext->u), along_v = 0.5 * (*N->v + *N->vnext->v);
    double tu = result->vhit ? result->v : along_v, tv = result->uhit ? result->u : along_u;
    if (result->uhit)
        edge_param(&result->uedge, &tu);
    if (result->vhit)
        edge_param(&result->vedge, &tv);
    if (result->uhit && result->vhit) {
        uv[0] = 0.5 * (result->u + tv);
        uv[1] = 0.5 * (tu + result->v);
    } else if (result->uhit) {
        uv[0] = result->u;
        uv[1] = tu;
    } else {
        uv[0] = tv;
        uv[1] = result->v;
    }
    int r = ag_srf_patch_newton(forms, P, uv, result->pt, &result->dist);
    if (r < 0 || r == 2) {
        /* A step that fails or never settles has not looked. */
        if (status)
            *status = 2;
        return 0;
    }
    result->on = r == 1 && fabs(result->dist) <= x;
    return 1;
}

int ag_srf_pt_on_test(const double* P, AG_SRF_FORMS* forms, double x, AG_PTON* result, int* status)
{
    return ag_srf_pt_on_hits(P, forms, x, NULL, result, status);
}
