/* A face's edges put on their standard parameter ranges: every pedge
 * monotone, every 3D curve starting at 0 and running with its pedge where
 * no twin needs the old direction, and every pedge on [0, L] (on [-L, 0]
 * where its 3D curve runs against it, whose parameter is the negated
 * tedge parameter). */
#include "geometry/ag_uv_trim.h"
#include "geometry/topology/ag_topo_internal.h"

/* Error codes through the kernel's error hook (the detail is the monotone
 * split's status where it failed). */
#define ALIGN_NO_FACE 6078
#define ALIGN_MONO_FAILED 6079
#define ALIGN_NO_DOMAIN 6080
#define MODULE 904
#define LEVEL 2

/* The pedge's domain moved to [0, L], or [-L, 0] for a reversed tedge. */
static int align_pedge(AG_TEDGE* te)
{
    double d[2];
    if (!te->pedge)
        return 0;
    if (ag_crv_get_domain(te->pedge, d) != 0)
        return -1;
    double start = te->revedge ? -(d[1] - d[0]) : 0.0;
    if (d[0] != start)
        ag_crv_set_start_param(start, te->pedge);
    return 0;
}

static int align_edge(AG_TEDGE* te)
{
    AG_CURVE* edge = te->edge;
    double d[2];
    if (te->revedge && !te->twin) {
        ag_crv_reverse(edge);
        te->revedge = 0;
    }
    if (ag_crv_get_domain(edge, d) != 0)
        return -1;
    if (d[0] != 0.0)
        ag_crv_set_start_param(0.0, edge);
    if (align_pedge(te) != 0)
        return -1;
    return te->twin ? align_pedge(te->twin) : 0;
}

int ag_face_align_edges(AG_FACE* face, int* err)
{
    if (err)
        *err = 0;
    int status = 0;
    if (!face) {
        ag_call_error_fn(ALIGN_NO_FACE, 0, MODULE, LEVEL, err);
        return -1;
    }
    /* The count of edges done is not wanted; an error comes in status. */
    (void)ag_face_mono_pedges(face, &status);
    if (status) {
        ag_call_error_fn(ALIGN_MONO_FAILED, status, MODULE, LEVEL, err);
        return -1;
    }
    AG_BOUNDARY* b = face->ob;
    for (int i = ag_topo_ring_count(b); i > 0; --i, b = b->next) {
        AG_TEDGE* te = b->te0;
        for (int k = ag_topo_ring_count(te); k > 0; --k, te = te->next) {
            if (!te->edge)
                continue;
            if (align_edge(te) != 0) {
                ag_call_error_fn(ALIGN_NO_DOMAIN, 0, MODULE, LEVEL, err);
                return -1;
            }
        }
    }
    return 0;
}
