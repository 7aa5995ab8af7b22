/* The boundary vertex pass of a face/face intersection: each point where
 * a boundary edge of one side meets the other side goes to the builder of
 * its kind of contact; one bad point costs only its own records. */
#include "geometry/ag_ffx_verts.h"

#define EACH(p, first) for (p = (first); p; p = p->next == (first) ? NULL : p->next)

/* The distance below which a point lies outside the other face. */
#define OUTSIDE (-10 * 2.220446049250313e-16)

/* One side's walk; side 0 A (other: listB), 1 B. */
static void walk(int side, AG_XEF_SET* list, AG_XEF_SET* other, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                 int* result)
{
    AG_XEF_TENODE* node;
    if (!list)
        return;
    EACH(node, list->first)
    {
        AG_TEDGE* te = node->key;
        if (!ag_te_edge(te)) {
            if (ag_ffx_singular_te(side ? -1 : 1, node, vid_count, list, pairs) != 0)
                *result = 7;
            continue;
        }
        AG_XEF_PT* X;
        EACH(X, node->pts)
        {
            AG_XEF_CONTACT* ct = X->contacts;
            if (!ct)
                continue;
            int e = ag_te_param_end(X->t, te);
            AG_TEDGE* d = ct->te;
            int e2 = d ? ag_te_param_end(ct->te_t, d) : 0;
            int err = 0, code = 0;
            if (e == 0) {
                int on_face = !d;
                /* On an edge of the other face inside it: the same crossing
                 * met from the other list is an edge/edge crossing, made
                 * from side A. */
                AG_XEF_PT* Y = d && e2 == 0 ? ag_ffx_match_pt(te, X, other) : NULL;
                if (d && e2 != 0) {
                    if (side)
                        ag_ffx_edge_vertex_B(te, X, other, vid_count, pairs, flag, &err);
                    else
                        ag_ffx_edge_vertex_A(te, X, other, vid_count, pairs, flag, &err);
                    code = 4;
                } else if (Y && !side) {
                    AG_TEDGE* owner = ag_te_edge(d) && !d->edge && d->twin ? d->twin : d;
                    ag_ffx_edge_edge(te, X, list, owner, Y, vid_count, pairs, flag, &err);
                    code = 3;
                } else if (d && e2 == 0 && !Y) {
                    on_face = ct->dist > OUTSIDE;
                }
                if (on_face) {
                    if (side)
                        ag_ffx_edge_face_B(te, X, list, vid_count, pairs, &err);
                    else
                        ag_ffx_edge_face_A(te, X, list, vid_count, pairs, &err);
                    code = 1;
                }
            } else if (d) {
                /* Vertex on vertex, made from side A; a vertex of B inside
                 * an edge of A is made from A as edge on vertex. */
                if (!side && e2 != 0) {
                    ag_ffx_vertex_vertex(te, X, list, other, vid_count, pairs, flag, &err);
                    code = 6;
                }
            } else {
                if (side)
                    ag_ffx_vertex_face_B(te, X, list, vid_count, pairs, flag, &err);
                else
                    ag_ffx_vertex_face_A(te, X, list, vid_count, pairs, flag, &err);
                code = 5;
            }
            if (err)
                *result = code;
        }
    }
}

int ag_ffx_bnd_verts(AG_XEF_SET* listA, AG_XEF_SET* listB, int* vid_count, AG_FFX_PAIRS* pairs, int flag)
{
    int result = 0;
    walk(0, listA, listB, vid_count, pairs, flag, &result);
    walk(1, listB, listA, vid_count, pairs, flag, &result);
    ag_ffx_average_verts(pairs);
    return result;
}
