/* Sewing two faces: the free trimming edges of one face are tested against
 * those of the other; where two run along each other within tolerance
 * both are cut at the ends of the common stretch and the matching pieces
 * become twins sharing the 3D curve of the tighter one. The orientation of
 * the faces decides which way twins must run: with equal flipnorms they
 * run against each other. */
#include "geometry/ag_sewing.h"
#include "geometry/ag_srf_project.h"

#include <math.h>
#include <string.h>

#define TINY_TOL 1e-5

static double dmax2(double a, double b) { return a > b ? a : b; }

int ag_sew_box(void* ob, double* lo, double* hi)
{
    AG_BOX* box = ob ? ag_box(ob) : NULL;
    if (!box || !box->min || !box->max)
        return -1;
    ag_v_copy(box->min, lo, 3);
    ag_v_copy(box->max, hi, 3);
    return 0;
}

int ag_sew_boxes_near(void* a, void* b, double tol)
{
    /* Only a quick refusal: without a box (one that cannot be had) the
     * objects may still meet, and the full tests decide. */
    double alo[3], ahi[3], blo[3], bhi[3];
    if (!a || !b)
        return 0;
    if (ag_sew_box(a, alo, ahi) != 0 || ag_sew_box(b, blo, bhi) != 0)
        return 1;
    for (int k = 0; k < 3; ++k)
        if (alo[k] > bhi[k] + tol || blo[k] > ahi[k] + tol)
            return 0;
    return 1;
}

static AG_FACE* face_of(const AG_TEDGE* te) { return te && te->owner ? te->owner->owner : NULL; }

static int flip_of(const AG_TEDGE* te)
{
    AG_FACE* f = face_of(te);
    return f ? (f->flipnorm != 0) : 0;
}

/* The 3D curve point at x; 0 or -1. */
static int crv_pt(AG_CURVE* crv, double x, int left, double* P)
{
    return (left ? ag_eval_pt_left(x, crv, P) : ag_eval_pt(x, crv, P)) == 0 ? 0 : -1;
}

int ag_edge_is_tiny(AG_CURVE* crv)
{
    double d[2], S[3], M[3], E[3];
    if (!crv || ag_crv_get_domain(crv, d) != 0 || crv_pt(crv, d[0], 0, S) || crv_pt(crv, 0.5 * (d[0] + d[1]), 0, M) ||
        crv_pt(crv, d[1], 1, E))
        return 0;
    return ag_v_dist(S, M, 3) <= TINY_TOL && ag_v_dist(S, E, 3) <= TINY_TOL;
}

int ag_te_piece_on_bisect(double t0, double t1, int reversed, double tol, AG_SURFACE* srf_x, AG_SURFACE* srf_y,
                          int closed_x, int closed_y, double* dmax, AG_TEDGE* te_x, AG_TEDGE* te_y)
{
    (void)srf_x;
    (void)srf_y;
    static const double at[7] = {0.5, 0.25, 0.75, 0.125, 0.375, 0.625, 0.875};
    double found[7], worst = 0.0;
    AG_SRF_QTNODE* tree = NULL; /* Y's surface searched again for every sample */
    for (int k = 0; k < 7; ++k) {
        double d = 0.0;
        int on = ag_te_pt_on_qt(t0 + at[k] * (t1 - t0), te_x, te_y, tol, &tree, &d, &found[k]);
        if (on != 1) {
            ag_srf_qt_free(&tree);
            return on == -1 ? -1 : 0;
        }
        worst = dmax2(worst, d);
    }
    ag_srf_qt_free(&tree);
    /* On a closed curve the foot could jump across the seam: the feet of
     * the quarter points must keep the order of the stretch, rising on y's
     * 3D curve when the two 3D curves run the same way. */
    if (closed_x || closed_y) {
        double step = found[2] - found[1];
        if (reversed ? step < -AG_PARAM_TOL : step > AG_PARAM_TOL)
            return 0;
    }
    if (dmax)
        *dmax = dmax2(*dmax, worst);
    return 1;
}

int ag_te_piece_on(double t0, double t1, int reversed, double tol, int mode, int samples, AG_SURFACE* srf_x,
                   AG_SURFACE* srf_y, int closed_x, int closed_y, double* dmax, AG_TEDGE* te_x, AG_TEDGE* te_y)
{
    if (!te_x || !te_y || (ag_edge_is_tiny((AG_CURVE*)te_x->edge) && ag_edge_is_tiny((AG_CURVE*)te_y->edge)))
        return 0;
    if (mode == 1)
        return ag_te_piece_on_spans(t0, t1, reversed, tol, samples, srf_x, srf_y, closed_x, closed_y, dmax, te_x, te_y);
    return ag_te_piece_on_bisect(t0, t1, reversed, tol, srf_x, srf_y, closed_x, closed_y, dmax, te_x, te_y);
}

typedef struct side {
    AG_TEDGE* te;
    AG_CURVE* crv;
    double x0, x1;
    double E[2][3];
    int closed;
    int code[2]; /* landing of the other tedge's ends on this one */
    double at[2];
} side;

/* Where the point Y lands on s: 0 not on it, 1 inside, 2 start, 3 end, 4
 * the common end point of a closed curve, -1 not measured (a refused
 * request); the parameter into *t. */
static int landing(side* s, const double* Y, double t1, double t2, double* t)
{
    double x = 0.0, P[3];
    int flag = 0;
    if (ag_v_dist(s->E[0], Y, 3) <= t2)
        x = s->x0;
    else if (ag_v_dist(s->E[1], Y, 3) <= t2)
        x = s->x1;
    else {
        int found = ag_crv_closest_param(s->crv, Y, &x, &flag);
        if (found <= 0)
            return found;
    }
    if (crv_pt(s->crv, x, 2 * x > s->x0 + s->x1, P) || ag_v_dist(P, Y, 3) > t1)
        return 0;
    *t = x;
    if (ag_v_dist(s->E[0], P, 3) <= t2) {
        *t = s->x0;
        return s->closed ? 4 : 2;
    }
    if (ag_v_dist(s->E[1], P, 3) <= t2) {
        *t = s->x1;
        return s->closed ? 4 : 3;
    }
    return 1;
}

static int side_init(side* s, AG_TEDGE* te, double t2)
{
    double d[2];
    memset(s, 0, sizeof *s);
    s->te = te;
    s->crv = (AG_CURVE*)te->edge;
    if (ag_crv_get_domain(s->crv, d) != 0)
        return -1;
    s->x0 = d[0];
    s->x1 = d[1];
    if (crv_pt(s->crv, d[0], 0, s->E[0]) || crv_pt(s->crv, d[1], 1, s->E[1]))
        return -1;
    s->closed = ag_v_dist(s->E[0], s->E[1], 3) <= t2;
    return 0;
}

/* The cut parameters of s on its 3D curve (epar) and on its tedge (tpar):
 * its ends and the inner landings of the other's ends. The piece count, or
 * 0 when two cuts fall together. */
static int cuts(side* s, int other_closed, double* tpar, double* epar)
{
    int n = 0;
    epar[n++] = s->x0;
    for (int k = 0; k < 2; ++k) {
        if (s->code[k] != 1 || (k == 1 && other_closed))
            continue;
        epar[n++] = s->at[k];
    }
    if (n == 3 && epar[2] < epar[1]) {
        double t = epar[1];
        epar[1] = epar[2];
        epar[2] = t;
    }
    epar[n++] = s->x1;
    for (int i = 0; i < n; ++i) {
        if (i && epar[i] - epar[i - 1] < AG_PARAM_TOL)
            return 0;
        double own = epar[i];
        if (ag_te_edge_params(s->te, epar[i], &own, NULL) != 0)
            own = s->te->revedge ? -epar[i] : epar[i];
        tpar[i] = own;
    }
    return n - 1;
}

int ag_te_pair_overlap(AG_TEDGE* te_a, AG_TEDGE* te_b, int counts[2], int match[2][3], double tpar[2][4],
                       double epar[2][4], double tol_a, double tol_b, int mode, int samples, AG_SURFACE* srf_a,
                       AG_SURFACE* srf_b, double* dmax, ag_sew_check_fn cb_check, ag_sew_done_fn cb_done, void* user)
{
    counts[0] = counts[1] = 0;
    memset(match, 0, sizeof(int[2][3]));
    if (!te_a || !te_b || te_a->twin || te_b->twin || !te_a->edge || !te_b->edge || !te_a->pedge || !te_b->pedge)
        return 0;
    int flip_a = flip_of(te_a), flip_b = flip_of(te_b), rev = flip_a != flip_b;
    double T1 = dmax2(dmax2(tol_a, 1e-6), dmax2(te_a->e_tol, te_a->pe_tol) + dmax2(te_b->e_tol, te_b->pe_tol));
    double T2 = dmax2(tol_b, 1e-6);
    if (T2 > T1)
        T2 = T1;
    if (!ag_sew_boxes_near(te_a->edge, te_b->edge, T1))
        return 0;
    side s[2];
    if (side_init(&s[0], te_a, T2) || side_init(&s[1], te_b, T2))
        return 0;
    if (cb_check) {
        int result = 0;
        if (cb_check(user, te_a, te_b, flip_a, flip_b, mode, counts, match, tpar, epar, dmax, &result))
            return result;
    }
    for (int x = 0; x < 2; ++x)
        for (int k = 0; k < 2; ++k)
            s[x].code[k] = landing(&s[x], s[1 - x].E[k], T1, T2, &s[x].at[k]);
    int result = 0;
    for (int x = 0; x < 2; ++x)
        if (s[x].code[0] < 0 || s[x].code[1] < 0) {
            result = -1;
            goto done;
        }
    /* A closed tedge's ends must land alike; unless one tedge carries both
     * ends of the other, each must carry one end of the other inside it
     * (a staggered overlap, not a mere touch at the ends). */
    for (int x = 0; x < 2; ++x)
        if (s[1 - x].closed && (s[x].code[0] != 0) != (s[x].code[1] != 0))
            goto done;
    int both_a = s[0].code[0] && s[0].code[1], both_b = s[1].code[0] && s[1].code[1];
    if (!both_a && !both_b) {
        int ka = s[0].code[0] ? 0 : 1, kb = s[1].code[0] ? 0 : 1;
        int ca = s[0].code[ka], cb = s[1].code[kb];
        if (!ca || !cb || ca == 2 || ca == 3 || cb == 2 || cb == 3)
            goto done;
    }
    for (int x = 0; x < 2; ++x)
        if ((counts[x] = cuts(&s[x], s[1 - x].closed, tpar[x], epar[x])) == 0) {
            counts[0] = counts[1] = 0;
            goto done;
        }
    /* The pieces' ends in the tedge's own direction. */
    double P[2][4][3];
    for (int x = 0; x < 2; ++x)
        for (int i = 0; i <= counts[x]; ++i)
            if (crv_pt(s[x].crv, epar[x][i], i == counts[x], P[x][i])) {
                counts[0] = counts[1] = 0;
                goto done;
            }
    for (int i = 0; i < counts[0]; ++i) {
        int ra = te_a->revedge != 0;
        const double* a0 = P[0][ra ? i + 1 : i];
        const double* a1 = P[0][ra ? i : i + 1];
        for (int j = 0; j < counts[1] && !match[0][i]; ++j) {
            if (match[1][j])
                continue;
            int rb = te_b->revedge != 0;
            const double* b0 = P[1][rb ? j + 1 : j];
            const double* b1 = P[1][rb ? j : j + 1];
            if (rev ? (ag_v_dist(a0, b0, 3) > T1 || ag_v_dist(a1, b1, 3) > T1)
                    : (ag_v_dist(a0, b1, 3) > T1 || ag_v_dist(a1, b0, 3) > T1))
                continue;
            double d = dmax ? *dmax : 0.0;
            int turned = rev == (ra == rb);
            int on = ag_te_piece_on(epar[0][i], epar[0][i + 1], turned, T1, mode, samples, srf_a, srf_b, s[0].closed,
                                    s[1].closed, &d, te_a, te_b);
            if (on == 1)
                on = ag_te_piece_on(epar[1][j], epar[1][j + 1], turned, T1, mode, samples, srf_b, srf_a, s[1].closed,
                                    s[0].closed, &d, te_b, te_a);
            if (on < 0) {
                /* A piece that could not be measured may well match. */
                result = -1;
                goto done;
            }
            if (!on)
                continue;
            match[0][i] = j + 1;
            match[1][j] = i + 1;
            if (dmax)
                *dmax = d;
            ++result;
        }
    }
done:
    if (cb_done)
        cb_done(user, te_a, te_b, result);
    return result;
}

/* te cut into n pieces at the inner parameters: te keeps the first, new
 * tedges after it take the others (pedges reparametrised onto their 3D
 * pieces). 0, or -1 with te unchanged. */
static int cut_tedge(AG_TEDGE* te, int n, const double* tpar, const double* epar, AG_TEDGE** pieces)
{
    pieces[0] = te;
    if (n < 2)
        return 0;
    AG_CURVE *e3[3] = {NULL, NULL, NULL}, *e2[3] = {NULL, NULL, NULL};
    AG_CURVE* rest3 = ag_crv_copy((AG_CURVE*)te->edge, NULL);
    AG_CURVE* rest2 = ag_crv_copy(te->pedge, NULL);
    int ok = rest3 && rest2;
    for (int k = n - 1; k >= 1 && ok; --k) {
        AG_CURVE* f3 = ag_crv_split(rest3, epar[k]);
        AG_CURVE* f2 = ag_crv_split(rest2, tpar[k]);
        if (!f3 || f3 == rest3 || !f2 || f2 == rest2) {
            if (f3 && f3 != rest3)
                ag_free(&f3);
            if (f2 && f2 != rest2)
                ag_free(&f2);
            ok = 0;
            break;
        }
        e3[k] = rest3;
        e2[k] = rest2;
        rest3 = f3;
        rest2 = f2;
    }
    e3[0] = rest3;
    e2[0] = rest2;
    if (!ok) {
        for (int k = 0; k < 3; ++k) {
            ag_free(&e3[k]);
            ag_free(&e2[k]);
        }
        return -1;
    }
    /* The new tedges are made before te changes, so that a refused one
     * leaves te as it was. */
    AG_TEDGE* made[3] = {NULL, NULL, NULL};
    for (int k = 1; k < n && ok; ++k) {
        made[k] = ag_te_new(NULL, NULL, te->owner, NULL, te->e_tol, 0, -1, te->mono, NULL, te->pe_tol, NULL);
        ok = made[k] != NULL;
    }
    if (!ok) {
        for (int k = 0; k < 3; ++k) {
            ag_free(&made[k]);
            ag_free(&e3[k]);
            ag_free(&e2[k]);
        }
        return -1;
    }
    for (int k = 0; k < n; ++k) {
        /* Remapping answers null only for a curve without splines: never a piece's. */
        (void)ag_crv_reparam(e2[k], epar[k], epar[k + 1]);
        e3[k]->form = -2;
        e2[k]->form = -2;
    }
    ag_free(&te->edge);
    ag_free(&te->pedge);
    te->edge = e3[0];
    te->pedge = e2[0];
    te->revedge = 0;
    te->gcon = -1;
    for (int k = 1; k < n; ++k) {
        AG_TEDGE *nt = made[k], *prev = pieces[k - 1];
        nt->edge = e3[k];
        nt->pedge = e2[k];
        nt->prev = prev;
        nt->next = prev->next;
        prev->next->prev = nt;
        prev->next = nt;
        pieces[k] = nt;
    }
    return 0;
}

/* A tedge running against its 3D curve turned to run with it. */
static void unreverse(AG_TEDGE* te)
{
    if (!te->revedge)
        return;
    ag_crv_reverse((AG_CURVE*)te->edge);
    te->revedge = 0;
}

/* b's 3D curve given up for a's: b runs with it (same 0) or against it. */
static void make_twins(AG_TEDGE* keep, AG_TEDGE* lose, int same)
{
    double d[2];
    ag_free(&lose->edge);
    lose->revedge = same;
    if (ag_crv_get_domain((AG_CURVE*)keep->edge, d) == 0) {
        /* Remapping answers null only for a curve without splines: never a pedge's. */
        if (same) {
            ag_crv_reverse_params(lose->pedge);
            (void)ag_crv_reparam(lose->pedge, -d[1], -d[0]);
        } else
            (void)ag_crv_reparam(lose->pedge, d[0], d[1]);
    }
    keep->twin = lose;
    lose->twin = keep;
    keep->gcon = lose->gcon = -1;
    int flag = 0;
    /* A continuity that cannot be decided stays -1, to be tried again when
     * asked for. */
    (void)ag_te_gcon(keep, &flag);
}

/* A pair whose pieces could not be measured (a refused request): it may
 * match, so the sewing cannot go on without it. */
static int unmeasured(void)
{
    int status = 0;
    ag_call_error_fn(AG_SEW_ERR, 3, 904, 2, &status);
    return -1;
}

int ag_te_pair_sew(double tol_a, double tol_b, int mode, int samples, AG_SURFACE* srf_a, AG_SURFACE* srf_b,
                   int count_only, double* dmax, ag_sew_check_fn cb_check, ag_sew_done_fn cb_done,
                   ag_sew_split_fn cb_split, void* user, AG_TEDGE* te_b, AG_TEDGE* te_a)
{
    int counts[2], match[2][3];
    double tpar[2][4], epar[2][4];
    int n = ag_te_pair_overlap(te_a, te_b, counts, match, tpar, epar, tol_a, tol_b, mode, samples, srf_a, srf_b, dmax,
                               cb_check, cb_done, user);
    if (n < 0)
        return unmeasured();
    if (n == 0 || !counts[0] || !counts[1])
        return 0;
    if (count_only)
        return n;
    if (te_a->revedge || te_b->revedge) {
        /* The cuts are found again on the turned curves. */
        unreverse(te_a);
        unreverse(te_b);
        n = ag_te_pair_overlap(te_a, te_b, counts, match, tpar, epar, tol_a, tol_b, mode, samples, srf_a, srf_b, dmax,
                               NULL, NULL, user);
        if (n < 0)
            return unmeasured();
        if (n == 0 || !counts[0] || !counts[1])
            return 0;
    }
    int same = flip_of(te_a) == flip_of(te_b);
    AG_TEDGE* te[2] = {te_a, te_b};
    AG_TEDGE* pieces[2][3];
    for (int x = 0; x < 2; ++x) {
        if (counts[x] > 1 && cb_split)
            cb_split(user, te[x]);
        if (cut_tedge(te[x], counts[x], tpar[x], epar[x], pieces[x]) != 0) {
            int status = 0;
            ag_call_error_fn(AG_SEW_ERR, 1, 904, 2, &status);
            return -1;
        }
    }
    for (int i = 0; i < counts[0]; ++i) {
        if (!match[0][i])
            continue;
        AG_TEDGE *a = pieces[0][i], *b = pieces[1][match[0][i] - 1];
        if (b->e_tol < a->e_tol)
            make_twins(b, a, same);
        else
            make_twins(a, b, same);
    }
    /* A cut whose vertex cannot be merged would leave the shell open to
     * its own check. */
    int merged = 1;
    for (int i = 0; i < counts[0]; ++i)
        merged = ag_te_vertex_merge(pieces[0][i], 0) >= 0 && merged;
    merged = ag_te_vertex_merge(pieces[0][counts[0] - 1]->next, 0) >= 0 && merged;
    if (!merged) {
        int status = 0;
        ag_call_error_fn(AG_SEW_ERR, 2, 904, 2, &status);
        return -1;
    }
    return n;
}

int ag_face_face_sew(AG_FACE* a, AG_FACE* b, double tol_a, double tol_b, int mode, int samples, int count_only,
                     double* dmax, ag_sew_check_fn cb_check, ag_sew_done_fn cb_done, ag_sew_split_fn cb_split,
                     void* user)
{
    if (!a || !b || a == b || !a->ob || !b->ob || a->ob->btype < 0 || b->ob->btype < 0)
        return 0;
    double box_tol = dmax2(1e-3, tol_a), ta = dmax2(tol_a, 1e-6), tb = dmax2(tol_b, 1e-6);
    int total = 0;
    AG_BOUNDARY* ba = a->ob;
    do {
        if (ba->btype >= 0 && ba->te0) {
            AG_TEDGE* p = ba->te0;
            do {
                if (p->edge && !p->twin && ag_sew_boxes_near(p->edge, b, box_tol)) {
                    AG_BOUNDARY* bb = b->ob;
                    do {
                        if (bb->btype >= 0 && bb->te0) {
                            AG_TEDGE* q = bb->te0;
                            do {
                                if (q->edge && !q->twin && p->edge && !p->twin) {
                                    double d = 0.0;
                                    int r = ag_te_pair_sew(ta, tb, mode, samples, a->srf, b->srf, count_only, &d,
                                                           cb_check, cb_done, cb_split, user, q, p);
                                    if (r < 0)
                                        return -1;
                                    if (r > 0) {
                                        total += r;
                                        if (dmax && d > *dmax)
                                            *dmax = d;
                                    }
                                }
                                q = q->next;
                            } while (q != bb->te0);
                        }
                        bb = bb->next;
                    } while (bb && bb != b->ob);
                }
                p = p->next;
            } while (p != ba->te0);
        }
        ba = ba->next;
    } while (ba && ba != a->ob);
    return total;
}
