/* Branch starts at transversal edge crossings: the intersection line of
 * the two tangent planes runs through the crossing, and how the trimming
 * edges meeting there lie against it (their end codes on the crossed
 * face, their turn and their tangents along the line, wedge tests against
 * the faces at the edge) decides in which senses a branch leaves. */
#include "geometry/ag_uv_trim.h"
#include "geometry/ag_xff_starts.h"

#include <string.h>

/* These three values go with each error raised through fail; the sub-code passed there tells which
   check gave up. */
#define CODE 6866
#define MODULE 904
#define LEVEL 2

static void set(AG_XFF_START* s, int ote, int on)
{
    s->make = 1;
    s->ote = ote;
    s->on = on;
}

static int S(const AG_XFF_CROSS_CASE* c, int which) { return c->wedge(c->ctx, which, 0); }
static int S_primed(const AG_XFF_CROSS_CASE* c, int which) { return c->wedge(c->ctx, which, 1); }

/* A side of -1 needs only the plain wedge test. A side of 0 on an edge with a twin face must also
   fail the test taken with the opposing normal reversed: e = 0, tw = 1 and both tests nonzero
   gives 0, while the same edge without a twin gives 1. */
static int confirm(const AG_XFF_CROSS_CASE* c, int which)
{
    int e = which == 1 ? c->e1 : c->e2;
    int tw = which == 1 ? c->tw1 : c->tw2;
    return (e == -1 || e == 0) && S(c, which) && !(e == 0 && tw && S_primed(c, which));
}

/* Stricter than confirm about the side: 0 is refused, so an edge whose code was not an overlap,
   which keeps e = 0, can't pass here. */
static int ends(const AG_XFF_CROSS_CASE* c, int which) { return (which == 1 ? c->e1 : c->e2) == -1 && S(c, which); }

void ag_xff_start_table(const AG_XFF_CROSS_CASE* c, AG_XFF_START* fwd, AG_XFF_START* bwd)
{
    /* Clearing both first makes "no branch" the default: a case below that doesn't call set leaves
       make at 0. */
    memset(fwd, 0, sizeof *fwd);
    memset(bwd, 0, sizeof *bwd);
    /* Codes fall into three classes: negative, 1 or 2, and the rest. The reader turns 0 into 3, so
       a plain 0 lands in the rest. */
    int low1 = c->code1 < 0, low2 = c->code2 < 0;
    int mid1 = c->code1 == 1 || c->code1 == 2, mid2 = c->code2 == 1 || c->code2 == 2;
    int turn = c->turn;
    double D1 = c->D1, D2 = c->D2;
    /* Both senses start together or not at all. Turn 0 is settled by the sign of D1: D1 = 0.5
       starts both, D1 = -0.5 neither, and turn 1 never does. */
    if (low1 && low2) {
        if (turn == -1 || turn == 2 || (turn == 0 && D1 > 0.0)) {
            set(fwd, 0, 0);
            set(bwd, 0, 0);
        }
    } else if (low1 && mid2) {
        set(fwd, 1, 0);
    } else if (low1) {
        if (D2 > 0.0) {
            set(fwd, 1, 0);
            if (confirm(c, 2))
                set(bwd, 1, 1);
        } else if (ends(c, 2)) {
            set(fwd, 1, -1);
        }
    } else if (mid1 && low2) {
        set(bwd, 1, 0);
    } else if (mid1 && mid2) {
        /* Same turn rule as for two negative codes, but with the sign of D1 reversed for turn 0
           and ote set to 1. */
        if (turn == -1 || turn == 2 || (turn == 0 && D1 < 0.0)) {
            set(fwd, 1, 0);
            set(bwd, 1, 0);
        }
    } else if (mid1) {
        if (D2 < 0.0) {
            set(bwd, 1, 0);
            if (ends(c, 2))
                set(fwd, 1, -1);
        } else if (confirm(c, 2)) {
            set(bwd, 1, 1);
        }
    } else if (low2) {
        /* With code1 = 3, code2 = -1 and D1 = 0.4, bwd starts with on = 0, and fwd joins it with
           on = 1 if edge 1 is confirmed. D1 = 0 takes the other arm, where only ends can start
           bwd. */
        if (D1 > 0.0) {
            set(bwd, 1, 0);
            if (confirm(c, 1))
                set(fwd, 1, 1);
        } else if (ends(c, 1)) {
            set(bwd, 1, -1);
        }
    } else if (mid2) {
        if (D1 > 0.0) {
            if (confirm(c, 1))
                set(fwd, 1, 1);
        } else {
            set(fwd, 1, 0);
            if (ends(c, 1))
                set(bwd, 1, -1);
        }
    } else if (D1 > 0.0) {
        /* Neither code settles anything here, so each sense hangs on its own edge's test, and D1
           alone picks which test; D2 is not consulted. */
        if (confirm(c, 1))
            set(fwd, 1, 1);
        if (confirm(c, 2))
            set(bwd, 1, 1);
    } else {
        if (ends(c, 1))
            set(bwd, 1, -1);
        if (ends(c, 2))
            set(fwd, 1, -1);
    }
}

/* The wedge tests of a crossing: the direction of edge 1 or 2 against the
 * corner of the own face F1 with that edge's twin face. */
typedef struct starts_work {
    /* Reaches only the plain test; the primed one passes 0 in its place. */
    int strict_off;
    const double *nA, *nB, *T1, *T2;
    AG_FACE *Fp, *F1, *F1tw, *F2tw;
    const double *uvp, *U1, *W1, *U2;
    int* err;
} starts_work;

static int wedge(void* ctx, int which, int primed)
{
    starts_work* w = ctx;
    const double* T = which == 1 ? w->T1 : w->T2;
    AG_FACE* Ftw = which == 1 ? w->F1tw : w->F2tw;
    /* The third parameter pair goes with the twin face and so changes with the edge, while U1
       stays with F1 for both. */
    const double* U3 = which == 1 ? w->W1 : w->U2;
    if (!primed)
        return ag_xff_wedge_side(w->strict_off, T, w->nB, w->nA, w->Fp, w->F1, Ftw, w->uvp, w->U1, U3, w->err);
    double nb[3];
    ag_v_neg(w->nB, nb, 3);
    /* The face's flag is turned to agree with the negated normal, and must be turned back before
       returning because the face belongs to the caller's model. */
    w->Fp->flipnorm = !w->Fp->flipnorm;
    int r = ag_xff_wedge_side(0, T, nb, w->nA, w->Fp, w->F1, Ftw, w->uvp, w->U1, U3, w->err);
    w->Fp->flipnorm = !w->Fp->flipnorm;
    return r;
}

/* Returns 1 so that a caller can raise the error and leave in one statement. */
static int fail(int sub, int* err)
{
    ag_call_error_fn(CODE, sub, MODULE, LEVEL, err);
    return 1;
}

static AG_FACE* twin_face(const AG_TEDGE* te) { return te->twin ? ag_te_face(te->twin) : NULL; }

int ag_xff_cross_case_read(const double* nA, const double* nB, const AG_XFF_CROSS_EDGES* in, double* T1, double* T2,
                           AG_XFF_CROSS_CASE* cs, int* err)
{
    double N[3];
    if (ag_ffx_int_dir(nB, nA, N) != 0)
        return fail(1, err);
    AG_CURVE* C1 = ag_te_edge(in->te1);
    AG_CURVE* C2 = ag_te_edge(in->te2);
    if (!C1)
        return fail(13, err);
    if (!C2)
        return fail(14, err);
    AG_FACE* F1 = ag_te_face(in->te1);
    if (!F1 || !in->ends1 || !in->ends2)
        return fail(13, err);
    /* Both edges are read against the face of te1, so te2 has to bound that same face. Equal flags
       mean not reversed: flipnorm = 1 with revedge = 1 gives 0, which picks ends1[0] and ends2[1]. */
    int rev1 = F1->flipnorm != in->te1->revedge;
    int rev2 = F1->flipnorm != in->te2->revedge;
    int detail = 0;
    int turn = ag_curves_turn(nA, rev1, in->t1, C1, rev2, in->t2, C2, T1, T2, &detail);
    if (detail >= 1 && detail <= 4) {
        static const int sub[4] = {3, 5, 7, 8};
        return fail(sub[detail - 1], err);
    }
    /* Leaves without raising an error here, unlike details 1 to 4, which map to sub-codes 3, 5, 7
       and 8. */
    if (detail > 4)
        return 1;
    if (turn < -1 || turn > 2)
        return fail(2, err);
    /* The codes of the piece arriving along te1 and of the one leaving
     * along te2, in the loop order. */
    int code1 = rev1 ? in->ends1[1] : in->ends1[0];
    int code2 = rev2 ? in->ends2[0] : in->ends2[1];
    if (code1 < -2 || code1 > 4 || code2 < -2 || code2 > 4)
        return fail(10, err);
    if (code1 == 0)
        code1 = 3;
    if (code2 == 0)
        code2 = 3;
    int e1 = 0, e2 = 0;
    /* The side is asked for only on an overlap, and needs a partner edge; otherwise e1 stays 0. A
       side above 1 refuses the whole case. */
    if (code1 == AG_TEX_OVERLAP && (!in->at1.te || (e1 = ag_te_end_side(&in->at1, in->Fp, T1)) > 1))
        return 1;
    if (code2 == AG_TEX_OVERLAP && (!in->at2.te || (e2 = ag_te_end_side(&in->at2, in->Fp, T2)) > 1))
        return 1;
    /* This clears wedge and ctx too, so the caller must fill them in after this call and before
       using the table. */
    memset(cs, 0, sizeof *cs);
    cs->code1 = code1;
    cs->code2 = code2;
    cs->turn = turn;
    cs->e1 = e1;
    cs->e2 = e2;
    /* The signs of D1 and D2 follow the sense of N, and the table tells fwd from bwd by them. */
    cs->D1 = ag_v_dot(T1, N, 3);
    cs->D2 = ag_v_dot(T2, N, 3);
    cs->tw1 = twin_face(in->te1) != NULL;
    cs->tw2 = twin_face(in->te2) != NULL;
    return 0;
}

int ag_xff_cross_starts(int strict_off, AG_TEDGE* te1, AG_TE_CROSSING* c1, AG_TEDGE* te2, AG_TE_CROSSING* c2,
                        const double* nA, const double* nB, AG_XFF_START* fwd, AG_XFF_START* bwd, int* err)
{
    AG_TE_PARTNER* P1 = c1->partners;
    AG_TE_PARTNER* P2 = c2->partners;
    /* A crossing without partners gives NULL ends, which the reader refuses; that check is what
       allows P1 to be dereferenced further down. */
    AG_XFF_CROSS_EDGES in = {te1,
                             te2,
                             c1->t,
                             c2->t,
                             P1 ? P1->ends : NULL,
                             P2 ? P2->ends : NULL,
                             {P1 ? P1->te : NULL, P1 ? P1->t : 0.0},
                             {P2 ? P2->te : NULL, P2 ? P2->t : 0.0},
                             P1 ? P1->face : NULL};
    double T1[3], T2[3];
    AG_XFF_CROSS_CASE cs;
    if (ag_xff_cross_case_read(nA, nB, &in, T1, T2, &cs, err) != 0)
        return 1;
    /* The table sees only yes or no from the wedge tests, so their errors gather here and are
       looked at once it has run. On that failure fwd and bwd may already be filled and must not be
       used. */
    int wedge_err = 0;
    starts_work w = {strict_off,
                     nA,
                     nB,
                     T1,
                     T2,
                     P1->face,
                     ag_te_face(te1),
                     twin_face(te1),
                     twin_face(te2),
                     P1->uv,
                     te1->edge ? c1->uvA : c1->uvB,
                     te1->edge ? c1->uvB : c1->uvA,
                     te2->edge ? c2->uvB : c2->uvA,
                     &wedge_err};
    cs.wedge = wedge;
    /* The context lives on this stack frame, so cs is good only until this function returns. */
    cs.ctx = &w;
    ag_xff_start_table(&cs, fwd, bwd);
    if (wedge_err) {
        *err = wedge_err;
        return 1;
    }
    return 0;
}
