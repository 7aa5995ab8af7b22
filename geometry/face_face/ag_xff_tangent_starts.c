/* Branch starts at edge crossings where the two faces touch: the branches
 * leave along the directions in which the surfaces part least (one
 * direction r, or two, r and s), and the trimming edges at the crossing
 * (their end codes, turn, tangents against the directions and wedge tests
 * on the faces' derivative nodes) decide which starts are made and with
 * which sign of the direction. */
#include "geometry/ag_uv_trim.h"
#include "geometry/ag_xff_starts.h"

#include <math.h>
#include <string.h>

/* Turns one edge crossing at a touching point into start records, where make is 0 for no start and
   otherwise 1 or -1, the sign applied to the direction. Both entry points zero their output
   records, fill a tan_starts through init, then branch on the two end codes. Tangents and the turn
   are computed on first use and cached there, so later tests share them. The first failure sets
   bad, after which helpers hand back zeros or stale values. The entry points therefore test bad
   before acting on a computed value, and starts already written at that moment stay in the output. */
#define MODULE 904
#define LEVEL 2
#define NEAR_ZERO 1e-6
/* Square root of the double precision machine epsilon, 2^-26, used as a parameter tolerance,
   whereas NEAR_ZERO is applied to dot products. */
#define SQRT_EPS 1.4901161193847656e-08

/* The crossing's data, its values computed when first needed, and the
 * first failure (the routine stops there). */
typedef struct tan_starts {
    /* rev1 and rev2 say whether each edge runs against its curve once the face's flip is counted.
       Code 0 means that the crossing has no partner or that the partner holds 0. */
    int routine, strict_off, rev1, rev2, code1, code2;
    AG_TEDGE *te1, *te2;
    AG_TE_CROSSING *c1, *c2;
    AG_TE_PARTNER *P1, *P2;
    AG_FACE *F1, *F1tw, *F2tw, *Fp;
    AG_CURVE *C1, *C2;
    /* Borrowed pointers: W1 and U2 point into the crossings, the normals belong to the caller, and
       nothing here is freed. */
    const double *W1, *U2, *nA, *nB;
    AG_SNODE *nodesA, *nodesB;
    double T1[3], T2[3];
    /* These flags are also set after a failed computation, so they mean "tried"; only bad tells
       whether the value can be used. */
    int have_T1, have_T2, have_turn, turn_value;
    int* err;
    int bad;
} tan_starts;

/* Reports once, since later calls return early and the first sub-code stands: 1 for an end code
   left unresolved, 2 for a tangent or turn, 3 for a wedge test, 4 for an end side. */
static void fail(tan_starts* x, int sub)
{
    if (x->bad)
        return;
    ag_call_error_fn(x->routine, sub, MODULE, LEVEL, x->err);
    x->bad = 1;
}

/* NULL when the edge has no twin; the wedge test then receives a NULL twin face. */
static AG_FACE* twin_face(const AG_TEDGE* te) { return te && te->twin ? ag_te_face(te->twin) : NULL; }

static void init(tan_starts* x, int routine, int strict_off, AG_TEDGE* te1, AG_TE_CROSSING* c1, AG_TEDGE* te2,
                 AG_TE_CROSSING* c2, const double* nA, const double* nB, AG_SNODE* nodesA, AG_SNODE* nodesB, int* err)
{
    memset(x, 0, sizeof *x);
    x->routine = routine;
    x->strict_off = strict_off;
    x->te1 = te1;
    x->te2 = te2;
    x->c1 = c1;
    x->c2 = c2;
    x->P1 = c1->partners;
    x->P2 = c2->partners;
    x->F1 = ag_te_face(te1);
    x->F1tw = twin_face(te1);
    x->F2tw = twin_face(te2);
    x->Fp = x->P1 ? x->P1->face : NULL;
    /* Edge 1's face supplies the flip for both edges, so the two reversals are measured against
       the same orientation. */
    int flip = x->F1 ? x->F1->flipnorm : 0;
    /* The inequality acts as an exclusive or on 0/1 flags: flip 1 with revedge 1 gives 0, because
       the two reversals cancel. */
    x->rev1 = flip != te1->revedge;
    x->rev2 = flip != te2->revedge;
    x->C1 = ag_te_edge(te1);
    x->C2 = ag_te_edge(te2);
    /* A crossing stores a uv point for each side, and the edge field of the trimming edge selects
       which one belongs to it. */
    x->W1 = te1->edge ? c1->uvB : c1->uvA;
    x->U2 = te2->edge ? c2->uvB : c2->uvA;
    x->nA = nA;
    x->nB = nB;
    x->nodesA = nodesA;
    x->nodesB = nodesB;
    /* The two edges read opposite ends of their partner record: unreversed, edge 1 takes ends[0]
       and edge 2 takes ends[1], and a reversal swaps the choice. With flip 1 and revedge 0 on edge
       1, rev1 is 1 and code1 is ends[1]. */
    x->code1 = x->P1 ? (x->rev1 ? x->P1->ends[1] : x->P1->ends[0]) : 0;
    x->code2 = x->P2 ? (x->rev2 ? x->P2->ends[0] : x->P2->ends[1]) : 0;
    x->err = err;
}

/* The oriented tangent of edge 1 or 2 at its crossing. */
static const double* tangent_of(tan_starts* x, int which)
{
    int* have = which == 1 ? &x->have_T1 : &x->have_T2;
    double* T = which == 1 ? x->T1 : x->T2;
    if (!*have && !x->bad) {
        AG_CURVE* C = which == 1 ? x->C1 : x->C2;
        double t = which == 1 ? x->c1->t : x->c2->t;
        /* A missing curve and a negative return count as the same failure. */
        if (!C || ag_crv_tangent_dir(which == 1 ? x->rev1 : x->rev2, t, C, T) < 0)
            fail(x, 2);
        *have = 1;
    }
    return T;
}

static const double* T1(tan_starts* x) { return tangent_of(x, 1); }
static const double* T2(tan_starts* x) { return tangent_of(x, 2); }

/* Sign of the turn from edge 1 to edge 2 about nA, using the same reversals as the tangents.
   Callers use only whether it is negative, zero or positive, and a nonzero detail is a failure
   even though a value came back. */
static int turn(tan_starts* x)
{
    if (!x->have_turn && !x->bad) {
        int detail = 0;
        x->turn_value = ag_curves_turn(x->nA, x->rev1, x->c1->t, x->C1, x->rev2, x->c2->t, x->C2, NULL, NULL, &detail);
        if (detail)
            fail(x, 2);
        x->have_turn = 1;
    }
    return x->turn_value;
}

/* The end side of the edge's tangent against the partner's boundary edge. */
static int end_side(tan_starts* x, const double* T, const AG_TE_PARTNER* P)
{
    /* A failure yields 0, which can't match the -1 the callers look for, so no start is made from
       it. */
    if (x->bad)
        return 0;
    int e = 0;
    int side = ag_te_dir_side(T, P->t, P->te, &e);
    if (e) {
        *x->err = e;
        fail(x, 4);
        return 0;
    }
    return side;
}

/* Wedge test for one edge's tangent; which selects the tangent, the twin face and the uv point,
   while Fp comes from edge 1's partner for both edges. Failure returns 0 just as a rejected wedge
   does, so callers that go on to another start must look at bad. */
static int SN(tan_starts* x, int which)
{
    if (x->bad)
        return 0;
    int e = 0;
    const double* T = which == 1 ? T1(x) : T2(x);
    int r = ag_xff_wedge_side_nodes(x->strict_off, T, x->nB, x->nA, x->Fp, x->F1, which == 1 ? x->F1tw : x->F2tw,
                                    x->nodesB, x->nodesA, which == 1 ? x->W1 : x->U2, &e);
    if (e) {
        *x->err = e;
        fail(x, 3);
        return 0;
    }
    return r;
}

/* Overwrites all three fields. Where the callers assign make alone, ote and on keep what the
   initial memset or an earlier put left there. */
static void put(AG_XFF_START* s, int make, int ote, int on)
{
    s->make = make;
    s->ote = ote;
    s->on = on;
}

/* Codes 1 and 2 are treated alike throughout; negative codes, 3 and 4 have branches of their own. */
static int mid(int code) { return code == 1 || code == 2; }

void ag_xff_tangent_starts1(int strict_off, AG_TEDGE* te1, AG_TE_CROSSING* c1, AG_TEDGE* te2, AG_TE_CROSSING* c2,
                            const double* r, int b, int c, const double* nA, const double* nB, AG_SNODE* nodesA,
                            AG_SNODE* nodesB, AG_XFF_START* fwd, AG_XFF_START* bwd, int* err)
{
    memset(fwd, 0, sizeof *fwd);
    memset(bwd, 0, sizeof *bwd);
    tan_starts x;
    init(&x, 6869, strict_off, te1, c1, te2, c2, nA, nB, nodesA, nodesB, err);
    /* L is the sense of r when b and c have strictly opposite signs: b = -1, c = 2 gives 1, and b
       = 2, c = -1 gives -1. If either is zero or both share a sign, L is 0 and the edge tangents
       must supply the sense. */
    int L = b < 0 && 0 < c ? 1 : (c < 0 && 0 < b ? -1 : 0);
    int code1 = x.code1, code2 = x.code2;
    if (L == 0) {
        int pp = b > 0 && c > 0;
        /* Without a sense from b and c, only edges with code 3 or 4 can start a branch. Code 3
           needs b and c both positive, code 4 needs end side -1, and both need the wedge test. The
           sign makes r run with the tangent: T1 . r = -0.7 gives make -1. */
        if (code1 >= 3) {
            int e1 = code1 == 4 ? end_side(&x, T1(&x), x.P1) : 0;
            if (((code1 == 4 && e1 == -1) || (code1 == 3 && pp)) && SN(&x, 1))
                put(fwd, ag_v_dot(T1(&x), r, 3) > 0.0 ? 1 : -1, 1, 1);
        }
        if (code2 >= 3 && !x.bad) {
            int e2 = code2 == 4 ? end_side(&x, T2(&x), x.P2) : 0;
            if (((code2 == 4 && e2 == -1) || (code2 == 3 && pp)) && SN(&x, 2))
                put(bwd, ag_v_dot(T2(&x), r, 3) > 0.0 ? 1 : -1, 1, 1);
        }
        return;
    }
    /* With L known, a missing code is handled as 3, the case that needs no end-side test. This
       comes after the L == 0 branch, where code 0 makes no start. */
    if (code1 == 0)
        code1 = 3;
    if (code2 == 0)
        code2 = 3;
    if (code1 < 0 && code2 < 0) {
        int t = turn(&x);
        double nBA[3];
        ag_v_cross(nB, nA, nBA);
        /* Bad is tested twice because T1 may be computed, and fail, inside the condition itself. A
           negative turn makes both starts; a zero turn makes them only if T1 has a positive
           component along nB x nA. */
        if (!x.bad && !(t > 0 || (t == 0 && ag_v_dot(T1(&x), nBA, 3) <= 0.0)) && !x.bad)
            fwd->make = bwd->make = L;
    } else if (code1 < 0 && mid(code2)) {
        put(fwd, L, 1, 0);
    } else if (code1 < 0 || mid(code1)) {
        if (code2 < 0) { /* code1 1 or 2 */
            put(bwd, L, 1, 0);
            return;
        }
        if (mid(code2)) { /* both 1 or 2 */
            int t = turn(&x);
            /* Multiplying by L measures the tangent against the branch's own direction L r, not
               against r. */
            double D1 = ag_v_dot(T1(&x), r, 3) * L;
            if (!x.bad && !(t > 0 || (t == 0 && D1 >= 0.0)))
                put(fwd, L, 1, 0), put(bwd, L, 1, 0);
            return;
        }
        /* Code2 is 3 or more from here on, the other values having been handled above. A start
           along L r gets on = 1 when the edge's tangent runs with it and -1 otherwise; on = 0
           marks starts made without a wedge test. */
        double D2 = ag_v_dot(T2(&x), r, 3) * L;
        int e2 = code2 == 4 ? end_side(&x, T2(&x), x.P2) : 0;
        if (x.bad)
            return;
        if (code1 < 0) {
            if (D2 > 0.0) {
                put(fwd, L, 1, 0);
                if ((code2 == 3 || e2 == -1) && SN(&x, 2))
                    put(bwd, L, 1, 1);
            } else if (e2 == -1 && SN(&x, 2)) {
                put(fwd, L, 1, -1);
            }
        } else if (D2 > 0.0) {
            if ((code2 == 3 || e2 == -1) && SN(&x, 2))
                put(bwd, L, 1, 1);
        } else {
            put(bwd, L, 1, 0);
            if (e2 == -1 && SN(&x, 2))
                put(fwd, L, 1, -1);
        }
    } else {
        int e = code1 == 4 ? end_side(&x, T1(&x), x.P1) : (code2 == 4 ? end_side(&x, T2(&x), x.P2) : 0);
        double D1 = ag_v_dot(T1(&x), r, 3) * L;
        if (x.bad)
            return;
        if (D1 > 0.0) {
            if ((code1 == 3 || (code1 == 4 && e == -1)) && SN(&x, 1))
                put(fwd, L, 1, 1);
            /* A failed wedge test looks like a rejection, so without this check the second start
               could still be made after an error. */
            if (x.bad)
                return;
            if (code2 < 0)
                put(bwd, L, 1, 0);
            else if (code2 >= 3 && (code2 == 3 || (code2 == 4 && e == -1)) && SN(&x, 2))
                put(bwd, L, 1, 1);
        } else {
            if (code1 == 4 && e == -1 && SN(&x, 1))
                put(bwd, L, 1, -1);
            if (x.bad)
                return;
            /* When L r doesn't run with T1, a code2 of 1 or 2 gives the forward start without a
               wedge test, while a negative code2 adds nothing. */
            if (mid(code2))
                put(fwd, L, 1, 0);
            else if (code2 >= 3 && code2 == 4 && e == -1 && SN(&x, 2))
                put(fwd, L, 1, -1);
        }
    }
}

/* Within sqrt(eps) of an end of the curve's domain (inclusive). */
static int at_curve_end(AG_CURVE* C, double t)
{
    double d[2];
    /* A missing curve or unreadable domain counts as an end, so the caller resolves the code to 3.
       On a domain from 0 to 1, t = 1e-8 is at the end and t = 1e-7 is not. */
    if (!C || ag_domain(C, d) != 0)
        return 1;
    return fabs(t - d[0]) <= SQRT_EPS || fabs(t - d[1]) <= SQRT_EPS;
}

/* Triple product (n x a) . b: its sign tells on which side of a, seen about n, b lies, and
   swapping a and b flips it. */
static void cross_dot(const double* n, const double* a, const double* b, double* out)
{
    double c[3];
    ag_v_cross(n, a, c);
    *out = ag_v_dot(c, b, 3);
}

/* Steps 2.1 / 3.1 / 2.2: the senses O of r and L of s, K = O r, M = L s. */
typedef struct senses {
    double Q[3], sigma, K[3], M[3];
    int O, L;
} senses;

static void senses_for(tan_starts* x, const double* r, const double* s, int along, senses* v)
{
    const double* t1 = T1(x);
    ag_v_cross(x->nA, t1, v->Q);
    v->sigma = ag_v_dot(v->Q, r, 3);
    double rt = ag_v_dot(r, t1, 3);
    int small = fabs(v->sigma) < NEAR_ZERO;
    /* Away from zero, O makes K point against Q: sigma = 0.5 gives O = -1 and K . Q = -0.5. When r
       has almost no part along Q, the tangent decides instead: K points against T1 for a positive
       along and with T1 for a negative one. */
    v->O = (small && (along > 0 ? rt > 0.0 : rt < 0.0)) || (!small && v->sigma >= 0.0) ? -1 : 1;
    ag_v_scale(v->O, r, v->K, 3);
    double tau;
    cross_dot(x->nA, v->K, s, &tau);
    double ks = ag_v_dot(v->K, s, 3);
    small = fabs(tau) < NEAR_ZERO;
    /* Needs K, so O must be settled first. L puts M on the positive side of K about nA: tau = -0.3
       gives L = -1 and a triple product of 0.3. If tau is near zero, M is turned so that it
       doesn't point along K. */
    v->L = (small && ks < 0.0) || (!small && tau >= 0.0) ? 1 : -1;
    ag_v_scale(v->L, s, v->M, 3);
}

/* Edge 2 running on along the face (code 3 or 4): its tangent, mu = (nA x
 * T2) . M and its end side (0 unless the code is 4). */
static const double* along_face(tan_starts* x, const senses* v, double* mu, int* e2)
{
    const double* t2 = T2(x);
    cross_dot(x->nA, t2, v->M, mu);
    *e2 = x->code2 == 4 ? end_side(x, t2, x->P2) : 0;
    return t2;
}

void ag_xff_tangent_starts2(int strict_off, AG_TEDGE* te1, AG_TE_CROSSING* c1, AG_TEDGE* te2, AG_TE_CROSSING* c2,
                            const double* r, const double* s, const double* nA, const double* nB, AG_SNODE* nodesA,
                            AG_SNODE* nodesB, AG_XFF_START* X, AG_XFF_START* Y, int* err)
{
    memset(X, 0, 2 * sizeof *X);
    memset(Y, 0, 2 * sizeof *Y);
    tan_starts x;
    init(&x, 6870, strict_off, te1, c1, te2, c2, nA, nB, nodesA, nodesB, err);
    AG_XFF_START *X1 = &X[0], *X2 = &X[1], *Y1 = &Y[0], *Y2 = &Y[1];
    int code1 = x.code1, code2 = x.code2;
    /* A zero code becomes 3 at an end of the curve and otherwise borrows the other edge's code:
       code1 = 0 inside its curve with code2 = 1 becomes 1. A code still 0 afterwards is a failure. */
    if (code1 == 0)
        code1 = at_curve_end(x.C1, c1->t) ? 3 : code2;
    if (code2 == 0)
        code2 = at_curve_end(x.C2, c2->t) ? 3 : code1;
    if (code1 == 0 || code2 == 0) {
        fail(&x, 1);
        return;
    }
    /* Written back because along_face reads code2 from the struct, not from the local copy. */
    x.code1 = code1;
    x.code2 = code2;
    senses v;
    if (code1 < 0) {
        senses_for(&x, r, s, -1, &v);
        int O = v.O, L = v.L;
        if (code2 < 0) {
            int t = turn(&x);
            const double* t2 = T2(&x);
            if (x.bad)
                return;
            /* A zero turn skips the between test and makes the first pair. With a nonzero turn and
               T2 outside the K to M range about nA, the turn's sign decides between all four
               starts and none. */
            if (t != 0 && !ag_dir_between(v.K, t2, nA, v.M)) {
                if (t < 0)
                    X1->make = O, Y1->make = L, X2->make = -O, Y2->make = -L;
            } else {
                X1->make = O, Y1->make = L;
            }
        } else if (mid(code2)) {
            int t = turn(&x);
            if (x.bad)
                return;
            /* K is r or -r, so this magnitude equals |sigma|; a tiny value with zero turn means r
               has almost no part across edge 1. */
            if (t < 0 || (t == 0 && fabs(ag_v_dot(v.Q, v.K, 3)) < NEAR_ZERO))
                X1->make = O, Y1->make = L, X2->make = -O, X2->ote = 1;
            else
                put(X1, O, 1, 0);
        } else {
            double mu;
            int e2;
            const double* t2 = along_face(&x, &v, &mu, &e2);
            if (x.bad)
                return;
            if (fabs(mu) < NEAR_ZERO) {
                X1->make = O;
                if (ag_v_dot(t2, s, 3) > 0.0) {
                    X1->ote = 1;
                    if ((code2 == 3 || e2 == -1) && SN(&x, 2))
                        Y1->make = L, Y2->ote = 1, Y1->on = 1;
                } else {
                    Y1->make = L, X2->make = -O, X2->ote = 1;
                    if ((code2 == 3 || e2 == -1) && SN(&x, 2))
                        Y2->make = -L, Y2->ote = 1, Y1->on = 1;
                }
            } else if (ag_v_dot(t2, v.K, 3) < 0.0) {
                if (e2 == -1 && SN(&x, 2))
                    put(X1, O, 1, -1);
            } else {
                X1->make = O, Y1->make = L;
                if (e2 == -1 && SN(&x, 2))
                    put(X2, -O, 1, -1);
            }
        }
    } else if (mid(code1)) {
        senses_for(&x, r, s, 1, &v);
        int O = v.O, L = v.L;
        int t = turn(&x);
        if (x.bad)
            return;
        double QK = fabs(ag_v_dot(v.Q, v.K, 3));
        if (code2 < 0) {
            put(Y1, -L, 1, 0);
            if (t < 0 || (t == 0 && QK >= NEAR_ZERO))
                X2->make = O, Y2->make = L;
        } else if (code2 >= 3) {
            /* Settles a zero turn before the branches below: r nearly along edge 1 counts as 1,
               anything else as -1. */
            if (t == 0)
                t = QK < NEAR_ZERO ? 1 : -1;
            double mu;
            int e2;
            along_face(&x, &v, &mu, &e2);
            if (x.bad)
                return;
            int wide = fabs(mu) >= NEAR_ZERO;
            if (t <= 0) {
                put(Y1, -L, 1, 0);
                /* The ote set here is provisional: it is cleared again whenever Y2 is made too,
                   and survives only when the wedge or end-side test turns Y2 down. */
                put(X2, O, 1, 0);
                if (wide) {
                    Y2->make = L, X2->ote = 0;
                    if (e2 == -1 && SN(&x, 2))
                        X1->make = -O, X1->on = -1;
                } else if ((code2 == 3 || e2 == -1) && SN(&x, 2)) {
                    Y2->make = L, X2->ote = 0, Y2->on = 1;
                }
            } else if (wide) {
                put(Y1, -L, 1, 0);
                if (e2 == -1 && SN(&x, 2))
                    put(X2, O, 1, -1);
            } else if ((code2 == 3 || e2 == -1) && SN(&x, 2)) {
                put(Y1, -L, 1, 1);
            }
        } else {
            const double* t2 = T2(&x);
            double negK[3];
            ag_v_neg(v.K, negK, 3);
            if (x.bad)
                return;
            /* The range tested runs from M to -K, unlike the K to M range used when both codes are
               negative. */
            if (t != 0 && !ag_dir_between(v.M, t2, nA, negK)) {
                if (t < 0) {
                    put(Y1, -L, 1, 0);
                    X2->make = O, Y2->make = L;
                    put(X1, -O, 1, 0);
                }
            } else {
                put(Y1, -L, 1, 0);
                put(X2, O, 1, 0);
            }
        }
    } else {
        const double* t1 = T1(&x);
        double Q[3];
        ag_v_cross(nA, t1, Q);
        double sigma = ag_v_dot(Q, r, 3);
        int flat = fabs(sigma) < NEAR_ZERO;
        int O, L;
        /* These senses differ from those of senses_for. When flat, O r runs against T1 and L s
           against Q; otherwise L s runs with T1 and O r against Q. For example, sigma = 0.4 gives
           O = -1. */
        if (flat) {
            O = ag_v_dot(t1, r, 3) > 0.0 ? -1 : 1;
            L = ag_v_dot(Q, s, 3) > 0.0 ? -1 : 1;
        } else {
            L = ag_v_dot(t1, s, 3) < 0.0 ? -1 : 1;
            O = sigma > 0.0 ? -1 : 1;
        }
        /* Called for its effect alone: the tangent is cached, and a failure is caught by the check
           below before any start is written. */
        if (code2 >= 3)
            T2(&x);
        int e = code1 == 4 ? end_side(&x, t1, x.P1) : (code2 == 4 ? end_side(&x, T2(&x), x.P2) : 0);
        int t = turn(&x);
        if (x.bad)
            return;
        int side2 = code2 == 3 || (code2 == 4 && e == -1);
        if (flat) {
            /* With r nearly along edge 1, -O r runs with T1, which is why on is 1. */
            if ((code1 == 3 || (code1 == 4 && e == -1)) && SN(&x, 1))
                put(X1, -O, 1, 1);
            if (x.bad)
                return;
            if (code2 < 0) {
                put(Y1, -L, 1, 0);
                if (t < 0)
                    X1->make = O, Y1->make = L;
            } else if (mid(code2)) {
                if (t <= 0)
                    put(Y1, -L, 1, 0), put(X2, O, 1, 0);
            } else if (t < 0) {
                put(Y1, -L, 1, 0);
                put(X2, O, 1, 0);
                if (side2 && SN(&x, 2))
                    put(Y2, -L, 1, 1);
            } else if (t == 0) {
                put(Y1, -L, 1, 0);
                if (code2 == 4 && e == -1 && SN(&x, 2))
                    put(X2, O, 1, -1);
            } else if (side2 && SN(&x, 2)) {
                put(Y1, -L, 1, 1);
            }
        } else {
            /* Here -L s runs against T1, hence on = -1, and code 3 makes no such start. */
            if (code1 == 4 && e == -1 && SN(&x, 1))
                put(Y1, -L, 1, -1);
            if (x.bad)
                return;
            if (code2 < 0) {
                if (t <= 0)
                    X2->make = O, Y2->make = L;
            } else if (mid(code2)) {
                X2->make = O;
                if (t < 0)
                    Y2->make = L, X1->make = -O;
                else
                    X2->ote = 1;
            } else if (t > 0) {
                if (code2 == 4 && e == -1 && SN(&x, 2))
                    put(X2, O, 1, -1);
            } else if (t < 0) {
                X2->make = O, Y2->make = L;
                if (code2 == 4 && e == -1 && SN(&x, 2))
                    put(X2, -O, 1, -1);
            } else {
                /* With zero turn X2 is made without a wedge test, while Y2 needs both the side and
                   the wedge test to agree. */
                put(X2, O, 1, 0);
                if (side2 && SN(&x, 2))
                    put(Y2, L, 1, 1);
            }
        }
    }
}
