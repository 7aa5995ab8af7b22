/* Vertex records where boundaries of both sides meet: a curve leaves the
 * point in a direction only when the crossing classifiers of both sides
 * agree, A's along T and B's along -T (its directions are relative to its
 * own face). */
#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_uv_trim.h"

/* Two boundary points, or a boundary point and a vertex of the other side, are first moved to one
   common position. Then for each pair of faces beside them the normals give a direction T, the
   crossing classifiers are run for both sides, and a record is added for +T, -T or both. A seam
   edge has the same face on both its sides, so it is taken from both even when flag does not ask
   for it. */
static int seam(const AG_TEDGE* te) { return te->twin && ag_te_face(te->twin) == ag_te_face(te); }

/* The contact of pt on face, made the first of its ring. */
static AG_XEF_CONTACT* contact_first(AG_XEF_PT* pt, AG_FACE* face, const double* uv)
{
    /* The classifier calls below pass the point and not the contact, so the contact meant is put
       at the head of the ring first. When none is found the ring stays as it was. */
    AG_XEF_CONTACT* c = ag_ffx_contact_find(face, uv, pt);
    if (c)
        pt->contacts = c;
    return c;
}

static int uv_of(const double* T, const double* Su, const double* Sv, double* duv, int* err)
{
    int status = 0;
    ag_srf_tan_to_uv(T, Su, Sv, duv, &status);
    if (status && !*err)
        *err = status;
    return status == 0;
}

/* Returns 0 when done and 1 to 9 for the step that failed. Records added for earlier face pairs
   remain in pairs after a failure. */
int ag_ffx_edge_edge(AG_TEDGE* teA, AG_XEF_PT* X, AG_XEF_SET* listA, AG_TEDGE* teB, AG_XEF_PT* Y, int* vid_count,
                     AG_FFX_PAIRS* pairs, int flag, int* err)
{
    /* Both points take the midpoint, so records made from either side share one position. */
    for (int k = 0; k < 3; ++k)
        X->P[k] = Y->P[k] = 0.5 * (X->P[k] + Y->P[k]);
    int nA = flag == 1 || seam(teA) ? 2 : 1;
    int nB = flag == 1 || seam(teB) ? 2 : 1;
    for (int i = 0; i < nA; ++i) {
        AG_TEDGE* pA = i ? teA->twin : teA;
        if (!pA)
            break;
        AG_FACE* FA = ag_te_face(pA);
        /* Side 1 is the twin, whose parameters and contact class are kept in the _tw fields. */
        const double* uvA = i ? X->uv_tw : X->uv_te;
        double PA[3], SuA[3], SvA[3], NA[3];
        if (ag_face_eval_normal(uvA[0], uvA[1], FA, PA, SuA, SvA, NA) < 0)
            return 1;
        for (int j = 0; j < nB; ++j) {
            AG_TEDGE* pB = j ? teB->twin : teB;
            if (!pB)
                break;
            AG_FACE* FB = ag_te_face(pB);
            const double* uvB = j ? Y->uv_tw : Y->uv_te;
            /* The lookup goes crosswise: A's point needs its contact on B's face, and B's point
               its contact on A's. */
            AG_XEF_CONTACT* cx = contact_first(X, FB, uvB);
            AG_XEF_CONTACT* cy = contact_first(Y, FA, uvA);
            if (!cx || !cy)
                return 2;
            int clsX = i ? cx->tan_tw : cx->tan_te;
            int clsY = j ? cy->tan_tw : cy->tan_te;
            /* Both sides must class the contact alike, otherwise the data contradict each other
               and the call gives up. */
            if (clsX != clsY)
                return 3;
            if (clsX != 0)
                continue; /* tangential and degenerate contacts: not here */
            double PB[3], SuB[3], SvB[3], NB[3], T[3];
            if (ag_face_eval_normal(uvB[0], uvB[1], FB, PB, SuB, SvB, NB) < 0)
                return 4;
            if (ag_ffx_int_dir(NB, NA, T) != 0)
                return 5;
            AG_FFX_OUTCOME ap, am, bp, bm;
            if (ag_ffx_classify_cross(0, pA, X, pA, X, NA, NB, &ap, &am, err) != 0 || *err)
                return 6;
            if (ag_ffx_classify_cross(1, pB, Y, pB, Y, NB, NA, &bp, &bm, err) != 0 || *err)
                return 7;
            /* B's outcomes are swapped here: its minus outcome confirms A's plus, and its plus
               outcome A's minus. */
            int plus = ap.emit && bm.emit, minus = am.emit && bp.emit;
            if (!plus && !minus)
                continue;
            int id = ag_ffx_vid_find(pA, X, pA, X, listA);
            if (!id)
                id = ++*vid_count;
            X->cls = Y->cls = id;
            double duvA[2], duvB[2];
            if (!uv_of(T, SuA, SvA, duvA, err))
                return 8;
            if (!uv_of(T, SuB, SvB, duvB, err))
                return 9;
            /* T itself is passed unchanged for both directions; the flag 2 or -2 tells which way
               the curve leaves. */
            for (int s = 0; s < 2; ++s) {
                if (s == 0 ? !plus : !minus)
                    continue;
                int bA = s == 0 ? ap.bflag : am.bflag;
                int bB = s == 0 ? bm.bflag : bp.bflag;
                /* A bflag of -1 toggles that side's normal flag, and B's flag starts out inverted.
                   With FB->flipnorm 0, bB = 1 passes 1 and bB = -1 passes 0. */
                AG_FFX_VERT* v =
                    ag_ffx_vert_new(NULL, id, id, X->P, T, s == 0 ? 2 : -2, 0, uvA, uvB, duvA, duvB,
                                    FA->flipnorm ^ (bA == -1), !FB->flipnorm ^ (bB == -1), pA, pB, X->t, Y->t, bA, bB);
                if (v)
                    ag_ffx_pair_add_vert(FA, FB, v, pairs);
            }
        }
    }
    return 0;
}

/* B's tedges before and after the vertex met on te at t. */
static void around_vertex(AG_TEDGE* te, double t, AG_TEDGE** before, AG_TEDGE** after)
{
    /* A face with flipnorm set has its loop run backwards, which swaps the roles of next and prev. */
    int flip = ag_te_face(te)->flipnorm;
    if (ag_ffx_at_loop_end(t, te)) {
        *before = te;
        *after = flip ? te->prev : te->next;
    } else {
        *after = te;
        *before = flip ? te->next : te->prev;
    }
}

/* Walks the whole contact ring of X, where each contact must lie on a tedge of B. Returns 0 when
   done, 3 also for an empty ring, and other codes for the step that failed. */
int ag_ffx_edge_vertex_A(AG_TEDGE* teA, AG_XEF_PT* X, AG_XEF_SET* listB, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                         int* err)
{
    int nA = flag == 1 || seam(teA) ? 2 : 1;
    int moved = 0;
    AG_XEF_CONTACT* first = X->contacts;
    AG_XEF_CONTACT* c = first;
    if (!c)
        return 3;
    do {
        X->contacts = c;
        /* The successor and the starting contact are held in locals because X->contacts is moved
           during the walk. */
        AG_XEF_CONTACT* next = c->next;
        if (!c->te)
            return 1;
        AG_TEDGE *bB, *aB;
        around_vertex(c->te, c->te_t, &bB, &aB);
        AG_FACE* FB = c->face;
        AG_XEF_PT* G = ag_ffx_te_end_pt(0, bB, listB);
        AG_XEF_PT* I = ag_ffx_te_end_pt(1, aB, listB);
        if (!G || !I)
            return 2;
        for (int i = 0; i < nA; ++i) {
            AG_TEDGE* pA = i ? teA->twin : teA;
            if (!pA)
                break;
            AG_FACE* FA = ag_te_face(pA);
            const double* uvA = i ? X->uv_tw : X->uv_te;
            if (!contact_first(G, FA, uvA) || !contact_first(I, FA, uvA))
                return 3;
            /* The averaging happens once, with the first G. Repeating it would drag X away from
               records already made: X at 0 and G at 1 settle at 0.5, and later contacts just copy
               0.5. */
            if (!moved)
                for (int k = 0; k < 3; ++k)
                    X->P[k] = 0.5 * (X->P[k] + G->P[k]);
            moved = 1;
            for (int k = 0; k < 3; ++k)
                G->P[k] = I->P[k] = X->P[k];
            if ((i ? c->tan_tw : c->tan_te) != 0)
                continue; /* tangential and degenerate contacts: not here */
            const double* uvG = bB->edge ? G->uv_te : G->uv_tw;
            double PA[3], SuA[3], SvA[3], NA[3], PB[3], SuB[3], SvB[3], NB[3], T[3];
            if (ag_face_eval_normal(uvA[0], uvA[1], FA, PA, SuA, SvA, NA) < 0)
                return 4;
            if (ag_face_eval_normal(uvG[0], uvG[1], FB, PB, SuB, SvB, NB) < 0)
                return 4;
            if (ag_ffx_int_dir(NB, NA, T) != 0)
                return 5;
            AG_FFX_OUTCOME ap, am, bp, bm;
            if (ag_ffx_classify_cross(0, pA, X, pA, X, NA, NB, &ap, &am, err) != 0 || *err)
                return 6;
            if (ag_ffx_classify_cross(1, bB, G, aB, I, NB, NA, &bp, &bm, err) != 0 || *err)
                return 7;
            int plus = ap.emit && bm.emit, minus = am.emit && bp.emit;
            if (!plus && !minus)
                continue;
            /* Existing ids are kept and only empty ones filled, from X to G to I. G may therefore
               carry an id other than X's, which is why the record takes both. */
            if (!X->cls)
                X->cls = ++*vid_count;
            if (!G->cls)
                G->cls = X->cls;
            if (!I->cls)
                I->cls = G->cls;
            double duvA[2], duvB[2];
            if (!uv_of(T, SuA, SvA, duvA, err))
                return 8;
            if (!uv_of(T, SuB, SvB, duvB, err))
                return 9;
            for (int s = 0; s < 2; ++s) {
                if (s == 0 ? !plus : !minus)
                    continue;
                int bA = s == 0 ? ap.bflag : am.bflag;
                int bBf = s == 0 ? bm.bflag : bp.bflag;
                /* Along +T the record refers to B's tedge after the vertex with I's parameter,
                   along -T to the one before with G's. */
                AG_FFX_VERT* v = ag_ffx_vert_new(NULL, X->cls, G->cls, X->P, T, s == 0 ? 2 : -2, 0, uvA, uvG, duvA,
                                                 duvB, FA->flipnorm ^ (bA == -1), !FB->flipnorm ^ (bBf == -1), pA,
                                                 s == 0 ? aB : bB, X->t, s == 0 ? I->t : G->t, bA, bBf);
                if (v)
                    ag_ffx_pair_add_vert(FA, FB, v, pairs);
            }
        }
        c = next;
    } while (c != first);
    return 0;
}
