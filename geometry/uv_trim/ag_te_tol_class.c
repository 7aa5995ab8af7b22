/* Which description of a trimming edge the intersection drivers trust:
 * an exact 3D curve, an exact own or twin pedge, or a projection, and a
 * crease between two faces that needs both surfaces. */
#include "geometry/ag_uv_trim.h"

int ag_te_tol_class(AG_TEDGE* te)
{
    AG_TEDGE* owner = te->edge ? te : te->twin;
    if (owner && owner->e_tol == 0.0)
        return 1;
    if (te->pedge && te->pe_tol == 0.0)
        return 2;
    AG_TEDGE* tw = te->twin;
    if (!tw)
        return 4;
    if (tw->pedge && tw->pe_tol == 0.0)
        return 3;
    if (!tw->owner || !tw->owner->owner)
        return 4;
    if (te->owner && te->owner->owner)
        return ag_te_gcon(te, NULL) == 0 ? 6 : 4;
    return 5;
}
