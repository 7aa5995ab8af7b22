/* The tessellation mesh drawn as curves: one curve per polygon, an edge a
 * line in 3D or in (u, v). */
#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_tss_mesh.h"

/* The spline of one edge into *out: a line, or for an edge too short for a
 * line a small circle about its start in (u, v). A short edge in 3D, where
 * a circle has no plane to lie in, has none (*out null). 0 when the edge
 * has no vertex to start or end at, or its spline could not be made. */
static int edge_spline(const AG_TSS_EDGE* e, int uv, AG_SPLINE** out)
{
    double a[3], b[3];
    int dim = uv ? 2 : 3;
    *out = NULL;
    if (uv) {
        a[0] = e->ends[0].u, a[1] = e->ends[0].v;
        b[0] = e->ends[1].u, b[1] = e->ends[1].v;
    } else {
        if (!e->start || !e->end)
            return 0;
        ag_v_copy(e->start->P, a, 3);
        ag_v_copy(e->end->P, b, 3);
    }
    if (ag_v_dist(a, b, dim) >= AG_BS_LINE_MIN_LEN) {
        *out = ag_bs_line(a, b, dim);
        return *out != NULL;
    }
    if (!uv)
        return 1;
    const double up[3] = {0.0, 0.0, 1.0};
    int status;
    *out = ag_bs_circle(a, 0.001, up, 2, &status);
    return *out != NULL;
}

static void free_crv(AG_CURVE* crv)
{
    void* p = crv;
    ag_free(&p);
}

AG_CRVS_LIST* ag_tss_edges_to_curves(int mode, AG_TSS_MESH* mesh)
{
    AG_CRVS_LIST* list = ag_crvs_list_new(NULL);
    if (!list)
        return NULL;
    int uv = mode == 2;
    AG_TSS_POLYGON* p = mesh->polygons;
    for (int i = 0; p && i < mesh->n_polygons; ++i, p = p->next) {
        AG_CURVE* crv = ag_crv_new(uv ? 2 : 3);
        if (!crv) {
            ag_crvs_list_free(&list);
            return NULL;
        }
        AG_TSS_EDGE* e = p->first_edge;
        for (int k = 0; e && k < p->edge_count; ++k, e = e->next_in_poly) {
            AG_SPLINE* bs;
            if (!edge_spline(e, uv, &bs)) {
                free_crv(crv);
                ag_crvs_list_free(&list);
                return NULL;
            }
            if (bs)
                ag_crv_append_bs(crv, bs);
        }
        if (!ag_crvs_list_append(list, crv)) {
            free_crv(crv);
            ag_crvs_list_free(&list);
            return NULL;
        }
    }
    return list;
}
