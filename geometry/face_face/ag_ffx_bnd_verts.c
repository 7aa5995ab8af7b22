/* The boundary vertex pass of a face/face intersection: each point where
 * a boundary edge of one side meets the other side goes to the builder of
 * its kind of contact. A point whose vertex cannot be built costs only
 * its own records where another vertex stands in its place or where it
 * sits on a pole of its own surface; elsewhere the curves through it
 * would have lost their end, and the pass says so. */
#include "geometry/ag_ffx_verts.h"

#include "geometry/ag_surface.h"
#include "geometry/ag_numeric.h"

#define EACH(p, first) for (p = (first); p; p = p->next == (first) ? NULL : p->next)

/* The kind of a point not known to lie at an edge's end or inside it. */
#define UNPLACED 2

/* The distance below which a point lies outside the other face. */
#define OUTSIDE (-10 * 2.220446049250313e-16)

/* The places of the points whose vertices could not be built, with the
 * kind of contact of each. */
typedef struct FAILED {
    double (*P)[3];
    int* code;
    int n, room;
} FAILED;

/* The place kept; where it cannot be, the pairs are lost. */
static void note_failed(FAILED* f, const double* P, int code, AG_FFX_PAIRS* pairs)
{
    if (f->n == f->room) {
        int room = f->room ? 2 * f->room : 8;
        double(*grown)[3] = ag_alloc((size_t)room * sizeof *grown);
        int* codes = ag_alloc((size_t)room * sizeof *codes);
        if (!grown || !codes) {
            ag_dealloc((void**)&grown, (size_t)room * sizeof *grown);
            ag_dealloc((void**)&codes, (size_t)room * sizeof *codes);
            pairs->lost = 1;
            return;
        }
        for (int i = 0; i < f->n; ++i) {
            ag_v_copy(f->P[i], grown[i], 3);
            codes[i] = f->code[i];
        }
        ag_dealloc((void**)&f->P, (size_t)f->room * sizeof *f->P);
        ag_dealloc((void**)&f->code, (size_t)f->room * sizeof *f->code);
        f->P = grown;
        f->code = codes;
        f->room = room;
    }
    ag_v_copy(P, f->P[f->n], 3);
    f->code[f->n++] = code;
}

/* 1 when a vertex record of some pair lies at P. */
static int vertex_at(const AG_FFX_PAIRS* pairs, const double* P)
{
    const AG_FFX_PAIR* p;
    EACH(p, pairs->first)
    {
        const AG_FFX_VERT* v;
        EACH(v, p->verts)
        if (ag_v_dist(v->P, P, 3) <= ag_tol.dist)
            return 1;
    }
    return 0;
}

/* One side's walk; side 0 A (other: listB), 1 B. */
static void walk(int side, AG_XEF_SET* list, AG_XEF_SET* other, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                 FAILED* failed)
{
    AG_XEF_TENODE* node;
    if (!list)
        return;
    EACH(node, list->first)
    {
        AG_TEDGE* te = node->key;
        if (!ag_te_edge(te)) {
            /* A singular tedge lies on a pole, where no vertex is needed
             * (as below): its builder's refusal costs only its records. */
            (void)ag_ffx_singular_te(side ? -1 : 1, node, vid_count, list, pairs);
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
            int err = 0, code = 0, answer = 0;
            if (e == AG_PARAM_END_UNKNOWN || e2 == AG_PARAM_END_UNKNOWN) {
                /* Whether the point ends an edge, and so which vertex it
                 * makes, cannot be told. */
                code = UNPLACED;
                err = 1;
            } else if (e == 0) {
                int on_face = !d;
                /* On an edge of the other face inside it: the same crossing
                 * met from the other list is an edge/edge crossing, made
                 * from side A. */
                AG_XEF_PT* Y = d && e2 == 0 ? ag_ffx_match_pt(te, X, other) : NULL;
                if (d && e2 != 0) {
                    if (side)
                        answer = ag_ffx_edge_vertex_B(te, X, other, vid_count, pairs, flag, &err);
                    else
                        answer = ag_ffx_edge_vertex_A(te, X, other, vid_count, pairs, flag, &err);
                    code = 4;
                } else if (Y && !side) {
                    AG_TEDGE* owner = ag_te_edge(d) && !d->edge && d->twin ? d->twin : d;
                    answer = ag_ffx_edge_edge(te, X, list, owner, Y, vid_count, pairs, flag, &err);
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
                    answer = ag_ffx_vertex_vertex(te, X, list, other, vid_count, pairs, flag, &err);
                    code = 6;
                }
            } else {
                if (side)
                    answer = ag_ffx_vertex_face_B(te, X, list, vid_count, pairs, flag, &err);
                else
                    answer = ag_ffx_vertex_face_A(te, X, list, vid_count, pairs, flag, &err);
                code = 5;
            }
            /* No direction leaves a pole of the point's own surface (a
             * cone's apex in the other face): the curves through it are
             * made from their other ends. */
            if ((err || answer) && !ag_xef_srf_pole_at(ag_te_face(te)->srf, X->P))
                note_failed(failed, X->P, code, pairs);
        }
    }
}

int ag_ffx_bnd_verts(AG_XEF_SET* listA, AG_XEF_SET* listB, int* vid_count, AG_FFX_PAIRS* pairs, int flag)
{
    FAILED failed = {NULL, NULL, 0, 0};
    walk(0, listA, listB, vid_count, pairs, flag, &failed);
    walk(1, listB, listA, vid_count, pairs, flag, &failed);
    ag_ffx_average_verts(pairs);
    int result = 0;
    for (int i = 0; i < failed.n; ++i)
        if (!vertex_at(pairs, failed.P[i]))
            result = failed.code[i];
    ag_dealloc((void**)&failed.P, (size_t)failed.room * sizeof *failed.P);
    ag_dealloc((void**)&failed.code, (size_t)failed.room * sizeof *failed.code);
    return result;
}
