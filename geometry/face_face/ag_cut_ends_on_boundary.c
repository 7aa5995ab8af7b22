/* The cuts of each face tied to its old boundary before trimming: the
 * boundary edge through each cut end is split there, and the boundary
 * tedges ending at a cut's start and starting at its end are named in
 * the cut's first and last records. */
#include "geometry/ag_cut_link.h"

#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_topology.h"

#include <stddef.h>

#define SPLIT_ERR 6126
#define END_TOL 1e-9 /* a boundary end within this of a cut end is at it */

/* The (u, v) point of te's start or end on its face. */
static int end_uv(AG_TEDGE* te, int end, double* uv)
{
    double d[2];
    if (!te->pedge || ag_domain(te->pedge, d) != 0)
        return 0;
    return (end ? ag_eval_pt_left(d[1], te->pedge, uv) : ag_eval_pt(d[0], te->pedge, uv)) >= 0;
}

/* The outer-boundary tedge of face whose end (ends 1) or start lies at P;
 * where two do (the sides of a seam), the one whose (u, v) end is uv. */
static AG_TEDGE* bnd_te_at(AG_FACE* face, const double* P, const double* uv, int ends)
{
    AG_TEDGE* first = face->ob ? face->ob->te0 : NULL;
    AG_TEDGE* found = NULL;
    AG_TEDGE* te = first;
    if (te)
        do {
            double Q[3], w[2];
            if (ag_te_end_pt(te, ends, Q) && ag_v_dist(P, Q, 3) < END_TOL) {
                if (end_uv(te, ends, w) && ag_v_dist(uv, w, 2) < END_TOL)
                    return te;
                if (!found)
                    found = te;
            }
            te = te->next;
        } while (te != first);
    return found;
}

/* Reports the failure (detail 1 a boundary curve could not be searched,
 * 2 a split failed, 3 a cut end could not be evaluated). */
static int fail(int detail, int* err)
{
    ag_call_error_fn(SPLIT_ERR, detail, 904, 2, err);
    return 1;
}

/* Splits the boundary edge passing inside through X. */
static int split_at(AG_FACE* face, const double* X, int* err)
{
    AG_TE_AT_PT found = {NULL, 0.0};
    int search_err = 0;
    int where = ag_face_find_edge_at_pt(X, face, &found, &search_err);
    if (search_err)
        return fail(1, err);
    int flag = 0;
    if (where == 1 && !ag_te_split(found.te, found.t, &flag))
        return fail(2, err);
    return 0;
}

int ag_cut_list_tie_to_boundary(AG_FACE_CUTS* list, int* err)
{
    for (AG_FACE_CUTS* e = list; e; e = e->next) {
        AG_CUT* c = e->cuts;
        if (c)
            do {
                for (int end = 0; end < 2; ++end) {
                    double X[3];
                    AG_TEDGE* te = (end ? c->tedl1 : c->tedl0)->te;
                    if (!ag_te_end_pt(te, end, X))
                        return fail(3, err);
                    if (split_at(e->face, X, err))
                        return 1;
                }
                c = c->next;
            } while (c != e->cuts);
    }
    /* Named only once every split is made: a later split may replace the
     * tedge an earlier cut end would have named. */
    for (AG_FACE_CUTS* e = list; e; e = e->next) {
        AG_CUT* c = e->cuts;
        if (c)
            do {
                double X[3], uv[2];
                if (!ag_te_end_pt(c->tedl0->te, 0, X) || !end_uv(c->tedl0->te, 0, uv))
                    return fail(3, err);
                c->tedl0->ote0 = bnd_te_at(e->face, X, uv, 1);
                if (!ag_te_end_pt(c->tedl1->te, 1, X) || !end_uv(c->tedl1->te, 1, uv))
                    return fail(3, err);
                c->tedl1->ote1 = bnd_te_at(e->face, X, uv, 0);
                c = c->next;
            } while (c != e->cuts);
    }
    return 0;
}
