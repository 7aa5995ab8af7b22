/* Mesh vertices tied to a parameter of a curve-like or a surface-like
 * object: made at the object's point there, re-pointed to another object,
 * and the parameters a vertex keeps. */
#include "geometry/ag_surface.h"
#include "geometry/ag_topology.h"
#include "geometry/meshes/ag_mesh_internal.h"

/* The second parameter of a vertex on a one-parameter object: on a
 * trimming edge the pedge parameter of the 3D curve's point at t (the
 * edge's parameters run negated when it is reversed), else t itself. */
static double second_param(void* object, double t)
{
    if (ag_type(object) != AG_TEDGE_ID)
        return t;
    AG_TEDGE* te = object;
    double own;
    return ag_te_edge_params(te, te->revedge ? -t : t, &own, NULL) == 0 ? own : t;
}

static void set_params(AG_MESHVERTEX* mv, void* object, int type, const double* params)
{
    mv->type = (unsigned)type;
    mv->object = object;
    mv->param[0] = params[0];
    mv->param[1] = type == 2 ? params[1] : second_param(object, params[0]);
}

AG_MESHVERTEX* ag_mv_new_on_curve(void* object, double t)
{
    double P[AG_MAX_DIM] = {0};
    int dim = ag_dim(object);
    if (!object || dim <= 0 || dim > AG_MAX_DIM || ag_eval_pt(t, object, P) != 0)
        return NULL;
    AG_MESHVERTEX* mv = ag_mv_new(NULL);
    if (!mv)
        return NULL;
    ag_v_copy(P, mv->P, dim < 3 ? dim : 3);
    set_params(mv, object, 1, &t);
    return mv;
}

AG_MESHVERTEX* ag_mv_new_on_srf(void* object, double u, double v)
{
    double P[AG_MAX_DIM] = {0};
    int dim = ag_dim(object);
    if (!object || dim <= 0 || dim > AG_MAX_DIM || ag_eval_srf_pt(u, v, object, P) != 0)
        return NULL;
    AG_MESHVERTEX* mv = ag_mv_new(NULL);
    if (!mv)
        return NULL;
    ag_v_copy(P, mv->P, dim < 3 ? dim : 3);
    const double params[2] = {u, v};
    set_params(mv, object, 2, params);
    return mv;
}

int ag_mv_attach(void* object, const double* params, AG_MESHVERTEX* mv)
{
    if (!mv || mv->type == 0 || !object || !params)
        return -1;
    int type = ag_isa(ag_type(object), AG_POB1_ID) ? 1 : ag_isa(ag_type(object), AG_POB2_ID) ? 2 : 0;
    if (!type)
        return -1;
    set_params(mv, object, type, params);
    return 0;
}
