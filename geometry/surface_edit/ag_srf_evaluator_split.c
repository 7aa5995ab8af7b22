/* Splitting a surface that carries an exact evaluator: the proxy net is cut
 * like any Bezier patch, then both halves carry the evaluator and have
 * their nets made again from the exact surface, so neither half keeps a
 * blend of the old proxy points. */
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/surfaces/ag_srf_internal.h"

int ag_srf_evaluator_split(AG_SURFACE* srf, int dir, double x, AG_SURFACE* other)
{
    if (!ag_srf_has_tag38(srf))
        return 1;
    if (!other || other == srf)
        return -1;
    ag_attr_clear(&other->attr);
    /* Without its list the surface is split as a plain patch. */
    AG_ATTR* list = srf->attr;
    srf->attr = NULL;
    int r = dir ? ag_srf_bezier_split_v(srf, x, other) : ag_srf_bezier_split_u(srf, x, other);
    srf->attr = list;
    if (r != 0 || ag_srf_evaluator_copy(srf, other, 0) != 0)
        return -1;
    /* A record without an evaluate entry leaves the nets as split. */
    if (!ag_srf_evaluator_entry(srf))
        return 0;
    return ag_srf_evaluator_refresh(srf) == 0 && ag_srf_evaluator_refresh(other) == 0 ? 0 : -1;
}
