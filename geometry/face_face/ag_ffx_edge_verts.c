/* Vertex records where boundaries of both sides meet: a curve leaves the
 * point in a direction only when the crossing classifiers of both sides
 * agree, A's along T and B's along -T (its directions are relative to its
 * own face). */
#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_uv_trim.h"

/* The tangential and degenerate edge/edge builders are called for their
 * records: their errors come in err, read after each call; their other
 * answers only say which contact made no record, so they are dropped. */

static int seam(const AG_TEDGE* te) { return te->twin && ag_te_face(te->twin) == ag_te_face(te); }

/* The contact of pt on face, made the first of its ring. */
static AG_XEF_CONTACT* contact_first(AG_XEF_PT* pt, AG_FACE* face, const double* uv)
{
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

/* One joint classification at a point where boundaries of both sides
 * meet: A's tedges before and after with their points (equal for an edge
 * interior), B's likewise; records for the directions both emit. The A
 * and B tedges and parameters named by the +T and -T records are given;
 * the ids are the points' (X's for A, Y's for B). */
typedef struct joint {
    AG_TEDGE *pA, *aA, *pB, *aB;
    AG_XEF_PT *X, *X2, *Y, *Y2;
    const double *uvA, *uvB;
    AG_TEDGE *teA_plus, *teA_minus, *teB_plus, *teB_minus;
    double tA_plus, tA_minus, tB_plus, tB_minus;
} joint;

/* 0 done (records or none), 4 a normal, 5 parallel, 6 / 7 classifier,
 * 8 / 9 solver; *made 1 when a direction was emitted (ids must be set
 * before calling file_joint). */
static int classify_joint(const joint* j, AG_FFX_OUTCOME* ap, AG_FFX_OUTCOME* am, AG_FFX_OUTCOME* bp,
                          AG_FFX_OUTCOME* bm, double* T, double* duvA, double* duvB, int* made, int* err)
{
    AG_FACE* FA = ag_te_face(j->pA);
    AG_FACE* FB = ag_te_face(j->pB);
    double PA[3], SuA[3], SvA[3], NA[3], PB[3], SuB[3], SvB[3], NB[3];
    *made = 0;
    if (ag_face_eval_normal(j->uvA[0], j->uvA[1], FA, PA, SuA, SvA, NA) < 0)
        return 4;
    if (ag_face_eval_normal(j->uvB[0], j->uvB[1], FB, PB, SuB, SvB, NB) < 0)
        return 4;
    if (ag_ffx_int_dir(NB, NA, T) != 0)
        return 5;
    if (ag_ffx_classify_cross(0, j->pA, j->X, j->aA, j->X2, NA, NB, ap, am, err) != 0 || *err)
        return 6;
    if (ag_ffx_classify_cross(1, j->pB, j->Y, j->aB, j->Y2, NB, NA, bp, bm, err) != 0 || *err)
        return 7;
    *made = (ap->emit && bm->emit) || (am->emit && bp->emit);
    if (!*made)
        return 0;
    if (!uv_of(T, SuA, SvA, duvA, err))
        return 8;
    if (!uv_of(T, SuB, SvB, duvB, err))
        return 9;
    return 0;
}

static void file_joint(const joint* j, const AG_FFX_OUTCOME* ap, const AG_FFX_OUTCOME* am, const AG_FFX_OUTCOME* bp,
                       const AG_FFX_OUTCOME* bm, const double* T, const double* duvA, const double* duvB,
                       AG_FFX_PAIRS* pairs)
{
    AG_FACE* FA = ag_te_face(j->pA);
    AG_FACE* FB = ag_te_face(j->pB);
    for (int s = 0; s < 2; ++s) {
        if (s == 0 ? !(ap->emit && bm->emit) : !(am->emit && bp->emit))
            continue;
        int bA = s == 0 ? ap->bflag : am->bflag;
        int bB = s == 0 ? bm->bflag : bp->bflag;
        AG_FFX_VERT* v = ag_ffx_vert_new(NULL, j->X->cls, j->Y->cls, j->X->P, T, s == 0 ? 2 : -2, 0, j->uvA, j->uvB,
                                         duvA, duvB, FA->flipnorm ^ (bA == -1), !FB->flipnorm ^ (bB == -1),
                                         s == 0 ? j->teA_plus : j->teA_minus, s == 0 ? j->teB_plus : j->teB_minus,
                                         s == 0 ? j->tA_plus : j->tA_minus, s == 0 ? j->tB_plus : j->tB_minus, bA, bB);
        ag_ffx_file_vert(FA, FB, v, pairs);
    }
}

/* The first time, X moves to its midpoint with G; G and H take X's
 * point. */
static void share_point(AG_XEF_PT* X, AG_XEF_PT* G, AG_XEF_PT* H, int* moved)
{
    if (!*moved)
        for (int k = 0; k < 3; ++k)
            X->P[k] = 0.5 * (X->P[k] + G->P[k]);
    *moved = 1;
    for (int k = 0; k < 3; ++k)
        G->P[k] = H->P[k] = X->P[k];
}

/* B's tedges before and after the vertex met on te at t. */
static void around_vertex(AG_TEDGE* te, double t, AG_TEDGE** before, AG_TEDGE** after)
{
    int flip = ag_te_face(te)->flipnorm;
    if (ag_ffx_at_loop_end(t, te)) {
        *before = te;
        *after = flip ? te->prev : te->next;
    } else {
        *after = te;
        *before = flip ? te->next : te->prev;
    }
}

int ag_ffx_edge_edge(AG_TEDGE* teA, AG_XEF_PT* X, AG_XEF_SET* listA, AG_TEDGE* teB, AG_XEF_PT* Y, int* vid_count,
                     AG_FFX_PAIRS* pairs, int flag, int* err)
{
    for (int k = 0; k < 3; ++k)
        X->P[k] = Y->P[k] = 0.5 * (X->P[k] + Y->P[k]);
    int nA = flag == 1 || seam(teA) ? 2 : 1;
    int nB = flag == 1 || seam(teB) ? 2 : 1;
    for (int i = 0; i < nA; ++i) {
        AG_TEDGE* pA = i ? teA->twin : teA;
        if (!pA)
            break;
        AG_FACE* FA = ag_te_face(pA);
        const double* uvA = i ? X->uv_tw : X->uv_te;
        double N[3];
        if (ag_face_pt_normal(uvA[0], uvA[1], FA, NULL, N) < 0)
            return 1;
        for (int j = 0; j < nB; ++j) {
            AG_TEDGE* pB = j ? teB->twin : teB;
            if (!pB)
                break;
            const double* uvB = j ? Y->uv_tw : Y->uv_te;
            AG_XEF_CONTACT* cx = contact_first(X, ag_te_face(pB), uvB);
            AG_XEF_CONTACT* cy = contact_first(Y, FA, uvA);
            if (!cx || !cy)
                return 2;
            int clsX = i ? cx->tan_tw : cx->tan_te;
            if (clsX != (j ? cy->tan_tw : cy->tan_te))
                return 3;
            if (clsX == 1 || clsX == -1) {
                (void)ag_ffx_edge_edge_tangent(pA, X, pA, X, listA, pB, Y, pB, Y, vid_count, pairs, err);
                if (*err)
                    return 11;
                continue;
            }
            if (clsX != 0) {
                (void)ag_ffx_edge_edge_deg(pA, X, pA, X, listA, pB, Y, pB, Y, vid_count, pairs, err);
                if (*err)
                    return 10;
                continue;
            }
            joint jt = {pA, pA, pB, pB, X, X, Y, Y, uvA, uvB, pA, pA, pB, pB, X->t, X->t, Y->t, Y->t};
            AG_FFX_OUTCOME ap, am, bp, bm;
            double T[3], duvA[2], duvB[2];
            int made = 0;
            int r = classify_joint(&jt, &ap, &am, &bp, &bm, T, duvA, duvB, &made, err);
            if (r)
                return r;
            if (!made)
                continue;
            int id = ag_ffx_vid_find(pA, X, pA, X, listA);
            X->cls = Y->cls = id ? id : ++*vid_count;
            file_joint(&jt, &ap, &am, &bp, &bm, T, duvA, duvB, pairs);
        }
    }
    return 0;
}

/* Edge on vertex for an edge of either side: X inside te's edge, the
 * other side's tedges before (b) and after (a) the vertex with their
 * points G and I; the joint classification keeps A's data first. */
static int edge_vertex(int side, AG_TEDGE* te, AG_XEF_PT* X, AG_XEF_SET* other, int* vid_count, AG_FFX_PAIRS* pairs,
                       int flag, int* err)
{
    int n = flag == 1 || seam(te) ? 2 : 1;
    int moved = 0;
    AG_XEF_CONTACT* first = X->contacts;
    AG_XEF_CONTACT* c = first;
    if (!c)
        return 3;
    do {
        X->contacts = c;
        AG_XEF_CONTACT* next = c->next;
        if (!c->te)
            return 1;
        AG_TEDGE *b, *a;
        around_vertex(c->te, c->te_t, &b, &a);
        AG_XEF_PT* G = ag_ffx_te_end_pt(0, b, other);
        AG_XEF_PT* I = ag_ffx_te_end_pt(1, a, other);
        if (!G || !I)
            return 2;
        for (int i = 0; i < n; ++i) {
            AG_TEDGE* p = i ? te->twin : te;
            if (!p)
                break;
            const double* uv = i ? X->uv_tw : X->uv_te;
            if (!contact_first(G, ag_te_face(p), uv) || !contact_first(I, ag_te_face(p), uv))
                return 3;
            share_point(X, G, I, &moved);
            int cls = i ? c->tan_tw : c->tan_te;
            if (cls == 1 || cls == -1) {
                if (side == 0)
                    (void)ag_ffx_edge_edge_tangent(p, X, p, X, NULL, b, G, a, I, vid_count, pairs, err);
                else
                    (void)ag_ffx_edge_edge_tangent(b, G, a, I, other, p, X, p, X, vid_count, pairs, err);
                if (*err)
                    return 13;
                continue;
            }
            if (cls != 0) {
                if (side == 0)
                    (void)ag_ffx_edge_edge_deg(p, X, p, X, NULL, b, G, a, I, vid_count, pairs, err);
                else
                    (void)ag_ffx_edge_edge_deg(b, G, a, I, other, p, X, p, X, vid_count, pairs, err);
                if (*err)
                    return 12;
                continue;
            }
            const double* uvG = b->edge ? G->uv_te : G->uv_tw;
            joint j = side == 0 ? (joint){p, p, b, a, X, X, G, I, uv, uvG, p, p, a, b, X->t, X->t, I->t, G->t}
                                : (joint){b, a, p, p, G, I, X, X, uvG, uv, b, a, p, p, G->t, I->t, X->t, X->t};
            AG_FFX_OUTCOME ap, am, bp, bm;
            double T[3], duvA[2], duvB[2];
            int made = 0;
            int r = classify_joint(&j, &ap, &am, &bp, &bm, T, duvA, duvB, &made, err);
            if (r)
                return r;
            if (!made)
                continue;
            if (!X->cls)
                X->cls = ++*vid_count;
            if (!G->cls)
                G->cls = X->cls;
            if (!I->cls)
                I->cls = G->cls;
            file_joint(&j, &ap, &am, &bp, &bm, T, duvA, duvB, pairs);
        }
        c = next;
    } while (c != first);
    return 0;
}

int ag_ffx_edge_vertex_A(AG_TEDGE* teA, AG_XEF_PT* X, AG_XEF_SET* listB, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                         int* err)
{
    return edge_vertex(0, teA, X, listB, vid_count, pairs, flag, err);
}

int ag_ffx_edge_vertex_B(AG_TEDGE* teB, AG_XEF_PT* X, AG_XEF_SET* listA, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                         int* err)
{
    return edge_vertex(1, teB, X, listA, vid_count, pairs, flag, err);
}

int ag_ffx_vertex_vertex(AG_TEDGE* teA, AG_XEF_PT* X, AG_XEF_SET* listA, AG_XEF_SET* listB, int* vid_count,
                         AG_FFX_PAIRS* pairs, int flag, int* err)
{
    (void)flag;
    AG_TEDGE* pA = ag_ffx_at_loop_end(X->t, teA) ? teA : teA->twin;
    if (!pA || !ag_ffx_at_loop_end(X->t, pA))
        return 0;
    const double* uvA = pA == teA ? X->uv_te : X->uv_tw;
    AG_FACE* FA = ag_te_face(pA);
    AG_TEDGE* aA = ag_te_next_with_edge(pA);
    AG_XEF_PT* D = aA ? ag_ffx_te_end_pt(1, aA, listA) : NULL;
    if (!D)
        return 1;
    int moved = 0;
    AG_XEF_CONTACT* first = X->contacts;
    AG_XEF_CONTACT* c = first;
    if (!c)
        return 4;
    do {
        X->contacts = c;
        AG_XEF_CONTACT* next = c->next;
        AG_TEDGE* h = c->te;
        if (!h)
            return 2;
        AG_TEDGE *bB, *aB;
        if (ag_ffx_at_loop_end(c->te_t, h)) {
            bB = h;
            aB = ag_te_next_with_edge(h);
        } else {
            bB = ag_te_prev_with_edge(h);
            aB = h;
        }
        AG_XEF_PT* O = bB ? ag_ffx_te_end_pt(0, bB, listB) : NULL;
        AG_XEF_PT* U = aB ? ag_ffx_te_end_pt(1, aB, listB) : NULL;
        if (!O || !U)
            return 3;
        if (!contact_first(O, FA, uvA) || !contact_first(U, FA, uvA))
            return 4;
        const double* uvO = bB->edge ? O->uv_te : O->uv_tw;
        if (!contact_first(D, c->face, uvO))
            return 5;
        share_point(X, O, U, &moved);
        int cls = pA == teA ? c->tan_te : c->tan_tw;
        if (cls == 1 || cls == -1) {
            (void)ag_ffx_edge_edge_tangent(pA, X, aA, D, listA, bB, O, aB, U, vid_count, pairs, err);
            if (*err)
                return 16;
        } else if (cls != 0) {
            (void)ag_ffx_edge_edge_deg(pA, X, aA, D, listA, bB, O, aB, U, vid_count, pairs, err);
            if (*err)
                return 15;
        } else {
            joint j = {pA, aA, bB, aB, X, D, O, U, uvA, uvO, pA, aA, aB, bB, X->t, D->t, U->t, O->t};
            AG_FFX_OUTCOME ap, am, bp, bm;
            double T[3], duvA[2], duvB[2];
            int made = 0;
            int r = classify_joint(&j, &ap, &am, &bp, &bm, T, duvA, duvB, &made, err);
            if (r)
                return r + 2;
            if (made) {
                int id = ag_ffx_vid_find(pA, X, aA, D, listA);
                if (!id)
                    id = ++*vid_count;
                X->cls = D->cls = U->cls = O->cls = id;
                file_joint(&j, &ap, &am, &bp, &bm, T, duvA, duvB, pairs);
            }
        }
        c = next;
    } while (c != first);
    return 0;
}
