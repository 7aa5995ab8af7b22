/* Inserting cut loops into faces: every loop goes in with a reversed copy
 * as its twin, so that the face's boundaries stay closed rings; where the
 * loop's ends fall decides whether a face splits, two boundaries join, a
 * slit hangs into a boundary or lies free, or a hole and an island face
 * appear. */
#include "geometry/ag_cut_insert.h"

#include <math.h>

#include "geometry/ag_curve.h"
#include "geometry/ag_face_loops.h"
#include "geometry/ag_face_merge.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/splitting/ag_x_crv_face.h"

#define PARAM_EQ 1e-10
#define SAME_PT 1e-6
#define SPLIT_ERR 6958

AG_BOUNDARY* ag_bnd_reverse_copy(AG_BOUNDARY* loop)
{
    if (!loop || !loop->te0)
        return NULL;
    AG_BOUNDARY* R = ag_bnd_new(NULL, NULL, loop->owner,
                                loop->btype == 0   ? 1
                                : loop->btype == 1 ? 0
                                                   : loop->btype,
                                NULL);
    if (!R)
        return NULL;
    /* The copies in reverse order: the copy of the last edge first. */
    AG_TEDGE* te = loop->te0->prev;
    int ok = 1;
    do {
        AG_CURVE* p = te->pedge ? ag_crv_copy(te->pedge, NULL) : NULL;
        AG_TEDGE* c = p ? ag_te_new(NULL, R->te0 ? R->te0->prev : NULL, R, NULL, te->e_tol, !te->revedge, -2, te->mono,
                                    p, te->pe_tol, te)
                        : NULL;
        if (!c) {
            ag_free((void**)&p);
            ok = 0;
            break;
        }
        ag_crv_reverse(p);
        if (!R->te0)
            R->te0 = c;
        te = te->prev;
    } while (te != loop->te0->prev);
    if (ok && loop->box) {
        AG_BOX* box = ag_box(loop);
        if (!box || !(R->box = ag_box_new(2)))
            ok = 0;
        else
            ag_box_copy(box, R->box, 2);
    }
    if (!ok) {
        ag_free((void**)&R);
        return NULL;
    }
    AG_TEDGE* c = R->te0;
    do {
        c->twin->twin = c;
        c->twin->gcon = -2;
        c = c->next;
    } while (c != R->te0);
    return R;
}

AG_TEDGE* ag_te_split_at_pt(double t, AG_TEDGE* te, double* P, int* err)
{
    AG_CURVE* edge = te ? ag_te_edge(te) : NULL;
    double d[2];
    if (!edge || !te->pedge || ag_crv_get_domain(edge, d) != 0) {
        ag_call_error_fn(SPLIT_ERR, 2, 909, 2, err);
        return NULL;
    }
    if (t < d[0] - PARAM_EQ || t > d[1] + PARAM_EQ) {
        ag_call_error_fn(SPLIT_ERR, 1, 909, 2, err);
        return NULL;
    }
    if (P && ag_eval_pt(t < d[0] ? d[0] : t > d[1] ? d[1] : t, edge, P) < 0) {
        ag_call_error_fn(SPLIT_ERR, 2, 909, 2, err);
        return NULL;
    }
    if (t - d[0] <= PARAM_EQ)
        return te->revedge ? te : te->prev;
    if (d[1] - t <= PARAM_EQ)
        return te->revedge ? te->prev : te;
    int gcon = te->gcon, flag = 0;
    if (!ag_te_split(te, t, &flag)) {
        ag_call_error_fn(SPLIT_ERR, 2, 909, 2, err);
        return NULL;
    }
    /* The new edge lies beside te: after it when te runs with the curve. */
    AG_TEDGE* n = te->revedge ? te->prev : te->next;
    AG_TEDGE* cut[4] = {te, n, te->twin, n->twin};
    for (int i = 0; i < 4; ++i)
        if (cut[i])
            cut[i]->gcon = gcon;
    return te->revedge ? n : te;
}

void ag_te_reselect(AG_TEDGE* te, AG_TE_AT_PT* rec)
{
    AG_CURVE* edge = te ? ag_te_edge(te) : NULL;
    double d[2];
    if (!rec || rec->te != te || !edge || ag_crv_get_domain(edge, d) != 0)
        return;
    if (rec->t < d[0] - PARAM_EQ)
        rec->te = te->revedge ? te->next : te->prev;
    else if (rec->t > d[1] + PARAM_EQ)
        rec->te = te->revedge ? te->prev : te->next;
}

int ag_te_turn_ok(AG_TEDGE* lte, AG_TEDGE* fte, int side)
{
    /* A cut edge whose twin runs back in the same loop (a slit) has both
     * sides of the corner: any turn into it is taken. */
    if (lte && lte->twin && lte->twin->owner == lte->owner && ag_te_gcon(lte, NULL) == -2)
        return 1;
    return ag_te_corner_test(fte, lte, side);
}

AG_TEDGE* ag_face_te_at_pt(int end, int turn, AG_FACE* face, AG_TEDGE* lte, int* err)
{
    double P[3] = {0, 0, 0};
    if (!face || !face->ob || !lte || !lte->pedge || ag_crv_end_pt(lte->pedge, end, P) != 0) {
        if (err)
            *err = 1;
        return NULL;
    }
    AG_BOUNDARY* b = face->ob;
    do {
        AG_TEDGE* te = b->te0;
        if (te)
            do {
                double q[3] = {0, 0, 0};
                if (te->pedge && ag_crv_end_pt(te->pedge, 1, q) == 0 && hypot(q[0] - P[0], q[1] - P[1]) <= SAME_PT &&
                    (!turn || ag_te_turn_ok(lte, te, end)))
                    return te;
                te = te->next;
            } while (te != b->te0);
        b = b->next;
    } while (b && b != face->ob);
    return NULL;
}

/* ---- The surgery ------------------------------------------------------------------------ */

/* The loop spliced in after p, running to s: p, l0 .. lN, s. 0, or -1 when
 * an end could not be moved onto its neighbour's (heard once; spliced all
 * the same). */
static int splice_run(AG_TEDGE* p, AG_BOUNDARY* L, AG_TEDGE* s)
{
    AG_TEDGE *l0 = L->te0, *lN = L->te0->prev;
    return ag_te_splice(p, l0, lN, s);
}

/* Cut edges of the face whose twins now lie in another face are smooth
 * pairs: gcon 1 on both sides. */
static void mark_cut_pairs(AG_FACE* face)
{
    AG_BOUNDARY* b = face->ob;
    if (b)
        do {
            AG_TEDGE* te = b->te0;
            if (te)
                do {
                    if (te->gcon == -2 && te->twin && ag_te_face(te->twin) != face)
                        te->gcon = te->twin->gcon = 1;
                    te = te->next;
                } while (te != b->te0);
            b = b->next;
        } while (b != face->ob);
}

/* The surface cut down to the parameter box of the face's outer loop. */
static void clip_to_outer(AG_FACE* face)
{
    AG_BOX* box = face->ob ? ag_box(face->ob) : NULL;
    if (box)
        ag_srf_clip_uv_box(box->min, box->max, face->srf);
    ag_box_invalidate(face);
}

/* The boundary unlinked from its face's ring (its record stays). */
static void unlink_bnd(AG_BOUNDARY* b)
{
    AG_FACE* f = b->owner;
    if (f && f->ob == b)
        f->ob = b->next != b ? b->next : NULL;
    b->prev->next = b->next;
    b->next->prev = b->prev;
    b->next = b->prev = b;
}

/* b appended to the face's ring of boundaries (first when first is set). */
static void append_bnd(AG_FACE* f, AG_BOUNDARY* b, int first)
{
    b->owner = f;
    if (!f->ob) {
        b->next = b->prev = b;
        f->ob = b;
        return;
    }
    b->next = f->ob;
    b->prev = f->ob->prev;
    f->ob->prev->next = b;
    f->ob->prev = b;
    if (first)
        f->ob = b;
}

/* A new face on a copy of F's surface with outer loop N, linked after F,
 * taking F's inner loops (other than stay, which shares edges with N)
 * whose first pedge point lies inside N unless keep_holes; with clip both
 * surfaces cut down. Null with *err set. */
static AG_FACE* face_from_loop(AG_FACE* F, AG_BOUNDARY* N, AG_BOUNDARY* stay, int keep_holes, int clip, int* err)
{
    AG_SURFACE* srf = ag_copy(F->srf);
    AG_FACE* G = srf ? ag_face_new(NULL, F, F->owner, srf, F->flipnorm, F->ftype, NULL) : NULL;
    if (!G) {
        ag_free((void**)&srf);
        *err = 1;
        return NULL;
    }
    append_bnd(G, N, 1);
    N->btype = 0;
    if (!keep_holes && F->ob) {
        AG_BOUNDARY* b = F->ob->next;
        while (b != F->ob) {
            AG_BOUNDARY* next = b->next;
            double q[3] = {0, 0, 0};
            int e = 0;
            if (b != stay && b->btype == 1 && b->te0 && b->te0->pedge && ag_crv_end_pt(b->te0->pedge, 0, q) == 0) {
                int in = ag_bnd_pt_in(q[0], q[1], N->te0, 1, &e);
                if (e) {
                    *err = e;
                    return NULL;
                }
                if (in == 1) {
                    unlink_bnd(b);
                    append_bnd(G, b, 0);
                }
            }
            b = next;
        }
    }
    if (clip) {
        clip_to_outer(F);
        clip_to_outer(G);
    }
    ag_box_invalidate(F);
    ag_box_invalidate(G);
    return G;
}

int ag_face_split_by_cut(int found, AG_BOUNDARY* L, AG_BOUNDARY* R, AG_TEDGE* P, AG_TEDGE* Q, int clip, int* err)
{
    AG_BOUNDARY* B = P ? P->owner : NULL;
    AG_FACE* F = B ? B->owner : NULL;
    if (!F || !L || !R || !L->te0 || !R->te0 || !Q || Q->owner != B) {
        *err = 1;
        return 0;
    }
    if (P == Q && L->btype == 0) {
        AG_BOUNDARY* x = L;
        L = R;
        R = x;
    }
    AG_BOUNDARY* N = NULL;
    int snapped = 0;
    if (P == Q) {
        /* A loop from a vertex back to it: B takes one side, the reversed
         * copy closes on its own. */
        AG_TEDGE* Pn = P->next;
        snapped = splice_run(P, L, Pn);
        L->te0 = NULL;
        N = R;
    } else {
        /* Both runs spliced even when an end failed, so the rings are whole. */
        AG_TEDGE *Pn = P->next, *Qn = Q->next;
        snapped = splice_run(P, L, Qn);
        if (splice_run(Q, R, Pn) < 0)
            snapped = -1;
        L->te0 = NULL;
        B->te0 = P;
        N = R;
        N->te0 = Q;
    }
    ag_bnd_own_edges(B);
    ag_bnd_own_edges(N);
    N->owner = F;
    int ob = ag_bnd_loop_orientation(B), on = ag_bnd_loop_orientation(N);
    if (ob < 0 || on < 0) {
        *err = 1;
        return 0;
    }
    B->btype = ob;
    N->btype = on;
    if (found || ob == 0) {
        ag_bnd_swap_loops(B, N);
        ag_bnd_own_edges(B);
        ag_bnd_own_edges(N);
    }
    /* The new face's record is taken from R, whose record the caller
     * would otherwise release: it is the new boundary now. */
    AG_BOUNDARY* keep = ag_bnd_new(NULL, NULL, F, N->btype, N->te0);
    if (!keep) {
        *err = 1;
        return 0;
    }
    N->te0 = NULL;
    AG_FACE* G = face_from_loop(F, keep, B, found, clip, err);
    if (!G) {
        ag_free((void**)&keep);
        return 0;
    }
    mark_cut_pairs(F);
    if (snapped < 0)
        *err = 1;
    return 1;
}

int ag_face_split_by_cut_clip(int found, AG_BOUNDARY* L, AG_BOUNDARY* R, AG_TEDGE* P, AG_TEDGE* Q, int* err)
{
    return ag_face_split_by_cut(found, L, R, P, Q, 1, err);
}

int ag_bnd_merge_by_cut(AG_BOUNDARY* R, AG_BOUNDARY* L, AG_TEDGE* P, AG_TEDGE* Q)
{
    AG_BOUNDARY *A = P->owner, *B = Q->owner;
    AG_FACE* F = A->owner;
    int inner = A->btype == 1 && B->btype == 1;
    AG_TEDGE *Pn = P->next, *Qn = Q->next;
    /* Both runs spliced even when an end failed, so the ring is whole. */
    int snapped = splice_run(P, L, Qn);
    if (splice_run(Q, R, Pn) < 0)
        snapped = -1;
    L->te0 = R->te0 = NULL;
    B->te0 = NULL;
    unlink_bnd(B);
    /* Freeing a record: nothing in its answer to act on. */
    (void)ag_bnd_release(&B);
    ag_bnd_own_edges(A);
    A->btype = inner ? 1 : 0;
    if (!inner && F && F->ob != A) {
        unlink_bnd(A);
        append_bnd(F, A, 1);
    }
    return snapped < 0 ? -1 : 1;
}

int ag_bnd_attach_cut(AG_BOUNDARY* R, AG_BOUNDARY* L, AG_TEDGE* E)
{
    AG_TEDGE *En = E->next, *r0 = R->te0, *rN = R->te0->prev;
    /* E, L, R, then on after E. */
    int snapped = splice_run(E, L, r0);
    if (ag_te_splice(rN, En, rN, En) < 0)
        snapped = -1;
    L->te0 = R->te0 = NULL;
    ag_bnd_own_edges(E->owner);
    return snapped < 0 ? -1 : 1;
}

int ag_face_add_slit(AG_FACE* face, AG_BOUNDARY* L, AG_BOUNDARY* R)
{
    AG_TEDGE *r0 = R->te0, *lN = L->te0->prev, *rN = R->te0->prev, *l0 = L->te0;
    int snapped = ag_te_splice(lN, r0, rN, l0);
    R->te0 = NULL;
    L->btype = 1;
    ag_bnd_own_edges(L);
    append_bnd(face, L, 0);
    ag_box_invalidate(face);
    return snapped < 0 ? -1 : 1;
}

int ag_face_add_island(AG_FACE* face, AG_BOUNDARY* keep, AG_BOUNDARY* other, int clip, int* err)
{
    keep->btype = 1;
    ag_bnd_own_edges(keep);
    append_bnd(face, keep, 0);
    AG_BOUNDARY* outer = ag_bnd_new(NULL, NULL, face, 0, other->te0);
    if (!outer) {
        *err = 1;
        return 0;
    }
    other->te0 = NULL;
    ag_bnd_own_edges(outer);
    AG_FACE* G = face_from_loop(face, outer, keep, 0, clip, err);
    if (!G) {
        unlink_bnd(keep);
        ag_free((void**)&outer);
        return 0;
    }
    AG_TEDGE* te = keep->te0;
    do {
        te->gcon = 1;
        if (te->twin)
            te->twin->gcon = 1;
        te = te->next;
    } while (te != keep->te0);
    return 1;
}

int ag_face_add_island_clip(AG_FACE* face, AG_BOUNDARY* keep, AG_BOUNDARY* other, int* err)
{
    return ag_face_add_island(face, keep, other, 1, err);
}

/* ---- Insertion of a cut ring --------------------------------------------------------------- */

/* The 3D start (end 0) or end of the loop. */
static int loop_end_pt(AG_BOUNDARY* L, int end, double* P)
{
    AG_TEDGE* te = end ? L->te0->prev : L->te0;
    AG_CURVE* e = ag_te_edge(te);
    return e && ag_crv_end_pt(e, te->revedge ? !end : end, P) == 0 ? 0 : -1;
}

/* The face of the n from first that gets L; *by_edge set when it was
 * found by an edge at L's start. Null when none fits (*err set when a
 * search failed). */
static AG_FACE* pick_face(AG_FACE* first, int n, AG_BOUNDARY* L, int* by_edge, int* err)
{
    *by_edge = 0;
    AG_FACE* f = NULL;
    int r = ag_tedl_locate_face(first, n, L->te0, &f);
    if (r == 1)
        return f;
    double P[3];
    if (loop_end_pt(L, 0, P) != 0) {
        *err = 1;
        return NULL;
    }
    AG_FACE* g = first;
    for (int i = 0; i < n; ++i, g = g->next) {
        AG_TE_AT_PT at = {0};
        int e = 0;
        int hit = ag_face_find_edge_at_pt(P, g, &at, &e);
        if (e) {
            *err = e;
            return NULL;
        }
        if (hit && at.te && at.te->gcon != -2 && at.te->owner && at.te->owner->btype >= 0) {
            *by_edge = 1;
            return g;
        }
    }
    return n == 1 ? first : NULL;
}

/* The edge found at the loop's 3D start (end 0) or end; 1 found, 0 none,
 * -1 on a failed search. */
static int locate_end(AG_FACE* F, AG_BOUNDARY* L, int end, AG_TE_AT_PT* at)
{
    double P[3];
    int e = 0;
    at->te = NULL;
    if (loop_end_pt(L, end, P) != 0)
        return -1;
    int r = ag_face_find_edge_at_pt(P, F, at, &e);
    if (e)
        return -1;
    return r && at->te ? 1 : 0;
}

/* One loop put into F; the counts raised. 0, or -1 with *err set. */
/* The answer of a join that made its links: 1, with *err set when an end
 * could not be moved (heard once), so that the loops stay where they went. */
static int linked(int joined, int* err)
{
    if (joined < 0)
        *err = 1;
    return joined != 0;
}

static int insert_loop(AG_FACE* F, int by_edge, AG_BOUNDARY* L, int* nfaces, int* njoins, int* nothers, int* err)
{
    AG_BOUNDARY* R = ag_bnd_reverse_copy(L);
    if (!R) {
        *err = 1;
        return -1;
    }
    AG_TEDGE *l0 = L->te0, *lN = L->te0->prev, *r0 = R->te0;
    AG_TE_AT_PT at0 = {0}, at1 = {0};
    int on0 = locate_end(F, L, 0, &at0), on1 = locate_end(F, L, 1, &at1), ok = 1;
    if (on0 < 0 || on1 < 0)
        ok = 0;
    if (ok && on0 && on1) {
        ok = ag_te_split_at_pt(at0.t, at0.te, NULL, err) != NULL;
        ag_te_reselect(at1.te, &at1);
        ok = ok && ag_te_split_at_pt(at1.t, at1.te, NULL, err) != NULL;
        AG_TEDGE *P = ok ? ag_face_te_at_pt(0, !by_edge, F, l0, err) : NULL,
                 *Q = ok ? ag_face_te_at_pt(1, !by_edge, F, lN, err) : NULL;
        if (*err)
            ok = 0;
        if (!ok)
            ;
        else if (P && Q && P->owner == Q->owner)
            *nfaces += (ok = ag_face_split_by_cut_clip(by_edge, L, R, P, Q, err));
        else if (P && Q)
            *njoins += (ok = linked(ag_bnd_merge_by_cut(R, L, P, Q), err));
        else {
            ok = linked(P   ? ag_bnd_attach_cut(R, L, P)
                        : Q ? ag_bnd_attach_cut(L, R, Q)
                            : ag_face_add_slit(F, L, R),
                        err);
            ++*nothers;
        }
    } else if (ok && (on0 || on1)) {
        AG_TE_AT_PT* at = on0 ? &at0 : &at1;
        ok = ag_te_split_at_pt(at->t, at->te, NULL, err) != NULL;
        AG_TEDGE* E = ok ? ag_face_te_at_pt(0, 1, F, on0 ? l0 : r0, err) : NULL;
        if (*err)
            ok = 0;
        if (ok) {
            ok = linked(E ? (on0 ? ag_bnd_attach_cut(R, L, E) : ag_bnd_attach_cut(L, R, E)) : ag_face_add_slit(F, L, R),
                        err);
            ++*nothers;
        }
    } else if (ok) {
        if (L->btype == 1 || L->btype == 0) {
            int inner = L->btype == 1;
            *nfaces += (ok = ag_face_add_island_clip(F, inner ? L : R, inner ? R : L, err));
        } else {
            ok = linked(ag_face_add_slit(F, L, R), err);
            ++*nothers;
        }
    }
    /* The records the loops left empty go; a record still holding edges
     * is in a face now (or, on an error, is freed with the ring). Freeing
     * answers nothing to act on. */
    if (R->te0 == NULL || !ok)
        (void)ag_bnd_release(&R);
    if (!ok || *err) {
        if (!*err)
            *err = 1;
        return -1;
    }
    return 0;
}

int ag_face_insert_cuts(AG_FACE* faces, AG_CRV_CUT* ring, int* nfaces, int* njoins, int* nothers, int* err)
{
    int nf = 0, nj = 0, no = 0, e = 0;
    if (err)
        *err = 0;
    if (!faces || !ring) {
        if (err)
            *err = 1;
        return 0;
    }
    AG_CRV_CUT* c = ring;
    do {
        AG_BOUNDARY* L = c->loop;
        if (L && L->te0) {
            double A[3], B[3];
            int closed = loop_end_pt(L, 0, A) == 0 && loop_end_pt(L, 1, B) == 0 &&
                         sqrt((A[0] - B[0]) * (A[0] - B[0]) + (A[1] - B[1]) * (A[1] - B[1]) +
                              (A[2] - B[2]) * (A[2] - B[2])) <= SAME_PT;
            /* The faces' checks hold every pedge monotone; a closed loop's
             * orientation test makes them so, an open one is made so here. */
            int st = 0;
            if (!closed && !ag_bnd_make_mono(L, &st) && st) {
                if (err)
                    *err = st;
                return 0;
            }
            L->btype = closed ? ag_bnd_loop_orientation(L) : -1;
            int by_edge = 0;
            /* A closed loop whose turn cannot be told has no side to be a
             * hole or an island on. */
            AG_FACE* F = closed && L->btype < 0 ? NULL : pick_face(faces, nf + 1, L, &by_edge, &e);
            if ((closed && L->btype < 0) || e) {
                if (err)
                    *err = e ? e : 1;
                return 0;
            }
            if (F) {
                c->loop = NULL;
                L->owner = F;
                if (insert_loop(F, by_edge, L, &nf, &nj, &no, &e) != 0) {
                    /* A loop left out of every face goes; one in a face
                     * stays with it. */
                    if (!L->te0 || (L->next == L && F->ob != L))
                        ag_free((void**)&L);
                    if (err)
                        *err = e;
                    return 0;
                }
                if (!L->te0) /* freed: nothing in the answer to act on */
                    (void)ag_bnd_release(&L);
            }
        }
        c = c->next;
    } while (c != ring);
    if (nfaces)
        *nfaces = nf;
    if (njoins)
        *njoins = nj;
    if (nothers)
        *nothers = no;
    return nf || nj || no ? nf : -1;
}
