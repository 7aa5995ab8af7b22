/* The vertex id already given at a boundary corner: the points of all the
 * tedges that meet at one corner of a shell are one vertex. */
#include "geometry/ag_ffx_verts.h"

/* The most tedges met walking round one corner. */
#define MAX_AROUND 64

/* The id of te's point at its start (which 1) or end (0) in loop order,
 * when that point lies at the end of the edge. A tedge holding points had
 * its domain read when they were made, so an end test that cannot tell
 * does not arise here; were it to, the point is not taken for the
 * corner's. */
static int end_id(int which, AG_TEDGE* te, AG_XEF_SET* set)
{
    AG_XEF_PT* p = te ? ag_ffx_te_end_pt(which, te, set) : NULL;
    if (!p || !p->cls)
        return 0;
    const int e = ag_te_param_end(p->t, te);
    return e != 0 && e != AG_PARAM_END_UNKNOWN ? p->cls : 0;
}

int ag_ffx_vid_find(AG_TEDGE* te0, AG_XEF_PT* X0, AG_TEDGE* te1, AG_XEF_PT* X1, AG_XEF_SET* set)
{
    if (X0 && X0->cls)
        return X0->cls;
    if (X1 && X1->cls)
        return X1->cls;
    if (te0 == te1 || X0 == X1 || !set)
        return 0;
    /* One way: te0 ends at the corner, its twin starts there, the tedge
     * before the twin ends there again, and so on. */
    AG_TEDGE* t = te0;
    for (int k = 0; k < MAX_AROUND && t; ++k) {
        AG_TEDGE* tw = t->twin;
        if (!tw || tw == te1)
            break;
        int id = end_id(1, tw, set);
        if (id)
            return id;
        t = ag_te_prev_with_edge(tw);
        if (!t || t == te0)
            break;
        if ((id = end_id(0, t, set)))
            return id;
    }
    /* The other way, from te1 starting at the corner. */
    t = te1;
    for (int k = 0; k < MAX_AROUND && t; ++k) {
        AG_TEDGE* tw = t->twin;
        if (!tw || tw == te0)
            break;
        int id = end_id(0, tw, set);
        if (id)
            return id;
        t = ag_te_next_with_edge(tw);
        if (!t || t == te1)
            break;
        if ((id = end_id(1, t, set)))
            return id;
    }
    return 0;
}
