/* Vertex records on a singular tedge: the tedge collapses to one 3D point
 * (a pole), so all its points are one vertex, and each branch of the
 * surfaces' intersection leaving the pole starts a curve there. */
#include "geometry/ag_ffx_verts.h"

#include <string.h>

/* Walks the ring of points on one tedge, gives each accepted branch an oriented direction, and
   files a vertex record for the pair of faces. same_branch drops a point that repeats the one just
   before it; continuation decides, for a branch starting at a uv end of the pedge, whether the
   curve enters the face, follows a neighbouring tedge or is skipped. The records share one id,
   sought first at the neighbours' end points. Records filed before an error return stay in pairs. */
static int same_uv(const double* a, const double* b) { return ag_v_within_l1(a, b, AG_PARAM_TOL, 2); }

/* The branch of K duplicates K0: the same start on both faces in the same
 * directions. */
static int same_branch(const AG_XSS_BRANCH* K0, const AG_XSS_BRANCH* K)
{
    return ag_v_equal(K0->uvA, K->uvA, 2) && ag_v_is_parallel(K0->duvA, K->duvA, 2) == 1 &&
           ag_v_equal(K0->uvB, K->uvB, 2) && ag_v_is_parallel(K0->duvB, K->duvB, 2) == 1;
}

/* Whether (and how) the curve leaves along the neighbouring tedge nb at
 * the pedge end at_start (the tedge's start) of the pole side: -1 / 1
 * along te->prev / te->next, 0 into the face, 2 skip the point. */
static int continuation(AG_TEDGE* nb, int at_start, int flipnorm, const double* duvA)
{
    double d[2], w[2];
    if (!nb || !nb->pedge || ag_crv_domain(nb->pedge, d) != 0)
        return 0;
    /* The neighbour is measured where it meets the pole: te->prev at the upper end of its pedge,
       hence the tangent from the left, and te->next at the lower end. */
    int failed = at_start ? ag_eval_unit_tan_left(d[1], nb->pedge, w) : ag_eval_unit_tan(d[0], nb->pedge, w);
    if (failed)
        return 0;
    int N = at_start ? -1 : 1;
    int par = ag_v_is_parallel(w, duvA, 2);
    if (par == 1)
        return flipnorm ? 2 : N;
    if (par == -1)
        return flipnorm ? N : 2;
    if (par != 0)
        return 0; /* a degenerate vector */
    /* Reversing either vector changes the sign of both the dot and the cross product, so s depends
       on the two lines and not on which way they point. At right angles s is 0, which gives 2 at
       both ends. */
    double s = ag_v_dot(duvA, w, 2) * ag_v_cross2d(w, duvA);
    return (at_start ? s < 0.0 : s > 0.0) ? 0 : 2;
}

int ag_ffx_singular_te(int side, AG_XEF_TENODE* node, int* vid_count, AG_XEF_SET* list, AG_FFX_PAIRS* pairs)
{
    if (side != 1 && side != -1)
        return 1;
    AG_TEDGE* te = node->key;
    AG_FACE* face = ag_te_face(te);
    AG_TEDGE* r = ag_te_prev_with_edge(te);
    AG_TEDGE* n = ag_te_next_with_edge(te);
    int id =
        ag_ffx_vid_find(r, r ? ag_ffx_te_end_pt(0, r, list) : NULL, n, n ? ag_ffx_te_end_pt(1, n, list) : NULL, list);
    double uv0[3], uv1[3];
    if (!face || ag_crv_end_pt(te->pedge, 0, uv0) != 0 || ag_crv_end_pt(te->pedge, 1, uv1) != 0)
        return 2;
    const AG_XSS_BRANCH* K0 = NULL;
    AG_XEF_PT* c = node->pts;
    if (c)
        do {
            const AG_XSS_BRANCH* K = c->branch;
            if (!K)
                return 2;
            if (K->kind != 1)
                return 3;
            AG_XEF_CONTACT* ct = c->contacts;
            if (!ct || ct->te)
                return 4;
            if (ct->tan_te != 0)
                return 5;
            int dup = K0 && same_branch(K0, K);
            K0 = K;
            /* In a do-while loop continue still evaluates the condition, so c moves on and the
               walk round the ring ends. */
            if (dup)
                continue;
            AG_FACE* other = ct->face;
            int m = K->orient;
            if (!m)
                return 9;
            /* Each flipped face reverses the direction once, so two cancel: orient 1 with both
               flags set goes to -1 and back to 1. */
            if (face->flipnorm)
                m = -m;
            if (other->flipnorm)
                m = -m;
            double dir[3], duvA[2], duvB[2];
            double sg = m < 0 ? -1.0 : 1.0;
            ag_v_scale(sg, K->dir, dir, 3);
            ag_v_scale(sg, K->duvA, duvA, 2);
            ag_v_scale(sg, K->duvB, duvB, 2);
            int N = 0;
            if (same_uv(K->uvA, uv0))
                N = continuation(te->prev, 1, face->flipnorm, duvA);
            else if (same_uv(K->uvA, uv1))
                N = continuation(te->next, 0, face->flipnorm, duvA);
            if (N == 2)
                continue;
            AG_TEDGE* named = te;
            double tnamed = c->t;
            AG_XEF_PT* U = NULL;
            if (N) {
                AG_TEDGE* O = N < 0 ? te->prev : te->next;
                AG_XEF_TENODE* on = ag_ffx_edge_find(O, list);
                if (!on || (on->key != O && on->key != O->twin) || !on->pts)
                    return 6;
                int own = O->edge != NULL;
                AG_TEDGE* owner = own ? O : O->twin;
                int s = own ? -N : N;
                /* Takes the neighbour's point at the shared corner. With N = -1 and O holding an
                   unreversed edge itself, s is 1 and the ring's last point is used; with revedge
                   set it is the first. */
                U = (owner->revedge ? -s : s) > 0 ? on->pts->prev : on->pts;
                const double* Uuv = own ? U->uv_te : U->uv_tw;
                if (!ag_v_equal(U->P, c->P, 3) || !same_uv(Uuv, K->uvA))
                    return 7;
                double d[2];
                if (ag_crv_domain(ag_te_edge(O), d) != 0)
                    return 7;
                named = O;
                /* For an edge domain of [0, 5] and N = -1 this gives 5, or 0 when O runs against
                   its edge. */
                tnamed = N < 0 ? (O->revedge ? d[0] : d[1]) : (O->revedge ? d[1] : d[0]);
            }
            int tanflag = m > 0 ? -3 : 3;
            int orient = N < 0 ? m > 0 : N > 0 ? m <= 0 : face->flipnorm;
            int bflag = N == 0 ? 0 : orient ? -1 : 1;
            /* The id is drawn only once a record is certain, so a pole whose points are all
               skipped uses up no number. */
            if (!id)
                id = ++*vid_count;
            c->cls = id;
            if (U)
                U->cls = id;
            AG_FFX_VERT* v;
            if (side == 1) {
                v = ag_ffx_vert_new(NULL, id, id, c->P, dir, tanflag, 0, K->uvA, K->uvB, duvA, duvB, orient,
                                    !other->flipnorm, named, NULL, tnamed, 0.0, bflag, 0);
                ag_ffx_file_vert(face, other, v, pairs);
            } else {
                /* With the faces swapped the curve is read backwards: the direction, tanflag and
                   bflag change sign, the uv data trade places, and the tedge moves to the second
                   slot. */
                double T[3], da[2], db[2];
                ag_v_neg(dir, T, 3);
                ag_v_neg(duvB, da, 2);
                ag_v_neg(duvA, db, 2);
                v = ag_ffx_vert_new(NULL, id, id, c->P, T, -tanflag, 0, K->uvB, K->uvA, da, db, other->flipnorm,
                                    !orient, NULL, named, 0.0, tnamed, 0, -bflag);
                ag_ffx_file_vert(other, face, v, pairs);
            }
        } while ((c = c->next) != node->pts);
    return 0;
}
