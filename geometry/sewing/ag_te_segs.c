/* Where two tedges of different faces run along each other: each one's
 * edge ends projected onto the other give the cut points, both tedges are
 * listed as segments between their cut points, and segments whose ends and
 * 3D pieces agree within the tolerance are matched. */
#include "geometry/ag_curve.h"
#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_intersect.h"
#include "geometry/ag_sewing.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"

#include <float.h>
#include <math.h>
#include <stddef.h>
#include <string.h>

#define AT_END 1e-6
#define INSIDE 1e-10
#define TINY (10.0 * DBL_EPSILON)

AG_TE_SEG* ag_te_seg_new(AG_TE_SEG* next, AG_TE_SEG* prev)
{
    AG_TE_SEG* s = ag_ring_insert_new(next, prev, sizeof *s);
    if (s)
        memset(&s->match, 0, sizeof *s - offsetof(AG_TE_SEG, match));
    return s;
}

void ag_te_seg_free(AG_TE_SEG** pseg)
{
    AG_TE_SEG* s = pseg ? *pseg : NULL;
    if (!s)
        return;
    s->prev->next = s->next;
    s->next->prev = s->prev;
    if (s->piece)
        ag_free(&s->piece);
    ag_dealloc((void**)pseg, sizeof *s);
}

void ag_te_seg_list_free(AG_TE_SEG** plist)
{
    while (plist && *plist) {
        AG_TE_SEG* s = *plist;
        *plist = s->next == s ? NULL : s->next;
        ag_te_seg_free(&s);
    }
}

static AG_FACE* face_of(const AG_TEDGE* te) { return te && te->owner ? te->owner->owner : NULL; }

static double dist2(const double* a, const double* b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

static double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

/* A squared tolerance: 2 r^2, at least 1e-12 and 10 eps. */
static double sq_tol(double r) { return fmax(fmax(2.0 * r * r, 1e-12), TINY); }

/* Point and unit tangent of a curve at t, from the side given. */
static int pt_unit_tan(void* crv, double t, int side, double* P, double* T)
{
    double D[3] = {0, 0, 0};
    double* out[2] = {P, D};
    P[2] = 0.0;
    if (ag_eval(t, crv, side, 1, out) != 0)
        return -1;
    double len = sqrt(dot3(D, D));
    if (!(len > 0.0))
        return -1;
    for (int i = 0; i < 3; ++i)
        T[i] = D[i] / len;
    return 0;
}

int ag_te_split_pt(AG_TEDGE* te, double s, int dir, double tol, const double* P, const double* T, double* t_out,
                   double* P_out, double* T_out, double* uv_out, double* duv_out, int* err)
{
    (void)err;
    AG_FACE* f = face_of(te);
    if (!f || !f->srf || !te->pedge)
        return 0;
    double sp = te->revedge ? -s : s;
    double uv[3] = {0, 0, 0}, S[3] = {0, 0, 0};
    if (ag_crv_pt_at(te->pedge, sp, uv) != 0 || !ag_srf_closest_param_in(f->srf, P, &uv[0], &uv[1], S, tol))
        return 0;
    double r1 = sq_tol(fmax(tol, te->e_tol));
    if (dist2(P, S) > r1)
        return 0;
    double t = sp, q[3] = {0, 0, 0}, S2[3] = {0, 0, 0};
    if (ag_closest_param_guess(te->pedge, uv, 20, &t) != 0 || ag_crv_pt_at(te->pedge, t, q) != 0 ||
        ag_eval_srf_pt(q[0], q[1], f->srf, S2) != 0)
        return 0;
    double r2 = sq_tol(fmax(tol, te->pe_tol));
    if (dist2(S2, S) > r2 && dist2(S2, P) > r1 + r2)
        return 0;
    double duv[3] = {0, 0, 0}, Q[3];
    if (pt_unit_tan(te->pedge, t, 1, Q, duv) != 0)
        return 0;
    *t_out = t;
    for (int i = 0; i < 3; ++i) {
        P_out[i] = P[i];
        T_out[i] = dir == 1 ? T[i] : -T[i];
    }
    uv_out[0] = uv[0], uv_out[1] = uv[1];
    duv_out[0] = duv[0], duv_out[1] = duv[1];
    return 1;
}

/* The tedge's start (k 0) or end (1): pedge and edge parameters, the 3D
 * point and unit tangent along the tedge, the (u, v) point and tangent. */
typedef struct cut_pt {
    double ps, es, P[3], T[3], uv[2], duv[2];
} cut_pt;

static int te_end(AG_TEDGE* te, int k, cut_pt* c)
{
    double pd[2], ed[2], uv[3], duv[3];
    if (!te->edge || !te->pedge || ag_crv_domain(te->pedge, pd) != 0 || ag_crv_domain(te->edge, ed) != 0)
        return -1;
    c->ps = pd[k];
    c->es = ed[te->revedge ? 1 - k : k];
    int side = (te->revedge ? 1 - k : k) ? -1 : 1;
    if (pt_unit_tan(te->edge, c->es, side, c->P, c->T) != 0 || pt_unit_tan(te->pedge, c->ps, k ? -1 : 1, uv, duv) != 0)
        return -1;
    if (te->revedge)
        for (int i = 0; i < 3; ++i)
            c->T[i] = -c->T[i];
    c->uv[0] = uv[0], c->uv[1] = uv[1], c->duv[0] = duv[0], c->duv[1] = duv[1];
    return 0;
}

/* The segment's start (end 0) or end (1) set from the cut point. */
static void seg_set(AG_TE_SEG* g, int end, const cut_pt* c)
{
    *(end ? &g->ps1 : &g->ps0) = c->ps;
    *(end ? &g->es1 : &g->es0) = c->es;
    memcpy(end ? g->P1 : g->P0, c->P, sizeof g->P0);
    memcpy(end ? g->T1 : g->T0, c->T, sizeof g->T0);
    memcpy(end ? g->uv1 : g->uv0, c->uv, sizeof g->uv0);
    memcpy(end ? g->duv1 : g->duv0, c->duv, sizeof g->duv0);
}

AG_TE_SEG* ag_te_seg_list(AG_TEDGE* te, int n, const double* ps, const double* es, const double (*P)[3],
                          const double (*T)[3], const double (*uv)[2], const double (*duv)[2])
{
    cut_pt first, last;
    if (!te || n < 1 || te_end(te, 0, &first) != 0 || te_end(te, 1, &last) != 0)
        return NULL;
    AG_TE_SEG* head = NULL;
    for (int i = 0; i < n; ++i) {
        AG_TE_SEG* g = ag_te_seg_new(head, head ? head->prev : NULL);
        if (!g) {
            ag_te_seg_list_free(&head);
            return NULL;
        }
        if (!head)
            head = g;
        cut_pt c[2];
        for (int e = 0; e < 2; ++e) {
            int k = i - 1 + e; /* the cut point at this end, or the tedge's own end */
            if (k < 0 || k > n - 2) {
                c[e] = k < 0 ? first : last;
                continue;
            }
            c[e].ps = ps[k], c[e].es = es[k];
            memcpy(c[e].P, P[k], sizeof c[e].P);
            memcpy(c[e].T, T[k], sizeof c[e].T);
            memcpy(c[e].uv, uv[k], sizeof c[e].uv);
            memcpy(c[e].duv, duv[k], sizeof c[e].duv);
        }
        seg_set(g, 0, &c[0]);
        seg_set(g, 1, &c[1]);
    }
    return head;
}

/* A copy of the 3D edge's first spline over [a, b] (cut only more than
 * 1e-10 inside its domain); null on failure. */
static AG_SPLINE* edge_piece(AG_TEDGE* te, double a, double b)
{
    AG_CURVE* e = te->edge;
    AG_SPLINE* c = e && e->bs0 ? ag_bs_copy(e->bs0, NULL, NULL) : NULL;
    if (!c)
        return NULL;
    if (a > *c->node0->t + INSIDE) {
        AG_SPLINE* front = ag_bs_split(c, a);
        if (!front || front == c) {
            ag_bs_free((void**)&c);
            return NULL;
        }
        ag_bs_free((void**)&front);
    }
    if (b < *c->noden->t - INSIDE) {
        AG_SPLINE* part = ag_bs_split(c, b);
        if (!part || part == c) {
            ag_bs_free((void**)&c);
            return NULL;
        }
        ag_bs_free((void**)&c);
        c = part;
    }
    return c;
}

int ag_te_seg_match(AG_TEDGE* a, AG_TEDGE* b, AG_TE_SEG* sa, AG_TE_SEG* sb, double tol)
{
    int d = ag_te_te_dir(b, a);
    /* The segments' ends in their 3D edges' order. */
    const double* a0 = a->revedge ? sa->P1 : sa->P0;
    const double* a1 = a->revedge ? sa->P0 : sa->P1;
    const double* b0 = b->revedge ? sb->P1 : sb->P0;
    const double* b1 = b->revedge ? sb->P0 : sb->P1;
    double t2 = tol * tol;
    if (dist2(a0, d == -1 ? b1 : b0) > t2 || dist2(a1, d == -1 ? b0 : b1) > t2)
        return 0;
    AG_SPLINE* pa = edge_piece(a, fmin(sa->es0, sa->es1), fmax(sa->es0, sa->es1));
    AG_SPLINE* pb = pa ? edge_piece(b, fmin(sb->es0, sb->es1), fmax(sb->es0, sb->es1)) : NULL;
    double dev = 0.0;
    int status = 0;
    if (!pb || ag_bs_bs_same_dist(pa, pb, tol, &dev, &status) != d || status != 0) {
        if (pa)
            ag_bs_free((void**)&pa);
        if (pb)
            ag_bs_free((void**)&pb);
        return 0;
    }
    if (sa->piece)
        ag_free(&sa->piece);
    if (sb->piece)
        ag_free(&sb->piece);
    sa->piece = ag_crv_from_bs(pa);
    sb->piece = ag_crv_from_bs(pb);
    sa->dev = dev;
    return 1;
}

/* An edge end and where it falls on the other tedge's edge. */
typedef struct end_foot {
    double P[3], T[3];     /* the end, tangent along its edge */
    double t, F[3], FT[3]; /* the foot on the other edge and its tangent */
    int counted;           /* the foot lies within tol */
    int on[2];             /* the foot lies on the other edge's start / end */
} end_foot;

/* The end's foot on onto: 0, or -1 when it could not be looked for (a
 * refused request). */
static int project_end(AG_CURVE* onto, const double* ends_other[2], double tol, int side, end_foot* e)
{
    int flag = 0;
    e->counted = e->on[0] = e->on[1] = 0;
    double t = 0.0;
    int found = ag_crv_closest_param(onto, e->P, &t, &flag);
    if (found < 0)
        return -1;
    if (!found || pt_unit_tan(onto, t, side, e->F, e->FT) != 0)
        return 0;
    e->t = t;
    if (dist2(e->F, e->P) > tol * tol)
        return 0;
    e->counted = 1;
    for (int k = 0; k < 2; ++k)
        e->on[k] = dist2(e->F, ends_other[k]) <= AT_END * AT_END;
    return 0;
}

/* The foot is a true foot: at the end, or the end off it across the curve. */
static int true_foot(const end_foot* e)
{
    double v[3] = {e->P[0] - e->F[0], e->P[1] - e->F[1], e->P[2] - e->F[2]};
    double len = sqrt(dot3(v, v));
    return len <= AT_END || fabs(dot3(v, e->FT)) < len * ag_tol.sin_angle;
}

/* Adds the cut point of te at e's foot to cuts (n of them so far): 1 added,
 * 0 not a cut point, -1 refused by the cut-point test. */
static int add_cut(AG_TEDGE* te, const end_foot* e, int dir, double tol, int* n, cut_pt* cuts, int* err)
{
    if (!e->counted || !true_foot(e) || fabs(dot3(e->FT, e->T)) <= 0.5)
        return 0;
    cut_pt* c = &cuts[*n];
    double uv[2], duv[2];
    if (!ag_te_split_pt(te, e->t, dir, tol, e->P, e->T, &c->ps, c->P, c->T, uv, duv, err))
        return -1;
    c->es = e->t;
    c->uv[0] = uv[0], c->uv[1] = uv[1], c->duv[0] = duv[0], c->duv[1] = duv[1];
    ++*n;
    return 1;
}

static AG_TE_SEG* list_from_cuts(AG_TEDGE* te, int n, cut_pt* cuts)
{
    if (n == 2 && cuts[1].ps < cuts[0].ps) {
        cut_pt x = cuts[0];
        cuts[0] = cuts[1];
        cuts[1] = x;
    }
    double ps[2], es[2], P[2][3], T[2][3], uv[2][2], duv[2][2];
    for (int i = 0; i < n; ++i) {
        ps[i] = cuts[i].ps, es[i] = cuts[i].es;
        memcpy(P[i], cuts[i].P, sizeof P[i]);
        memcpy(T[i], cuts[i].T, sizeof T[i]);
        memcpy(uv[i], cuts[i].uv, sizeof uv[i]);
        memcpy(duv[i], cuts[i].duv, sizeof duv[i]);
    }
    return ag_te_seg_list(te, n + 1, ps, es, (const double(*)[3])P, (const double(*)[3])T, (const double(*)[2])uv,
                          (const double(*)[2])duv);
}

int ag_te_te_overlap(AG_TEDGE* a, AG_TEDGE* b, double tol, int* na, AG_TE_SEG** sa, int* nb, AG_TE_SEG** sb, int* err)
{
    *na = *nb = 0;
    *sa = *sb = NULL;
    AG_CURVE *ea = a ? a->edge : NULL, *eb = b ? b->edge : NULL;
    double da[2], db[2];
    if (!ea || !eb || ag_crv_domain(ea, da) != 0 || ag_crv_domain(eb, db) != 0)
        return 0;
    int dir = ag_te_te_dir(b, a);
    /* A0, A1, B0, B1: the edges' ends, tangents along the edges. */
    end_foot A[2], B[2];
    for (int k = 0; k < 2; ++k)
        if (pt_unit_tan(ea, da[k], k ? -1 : 1, A[k].P, A[k].T) != 0 ||
            pt_unit_tan(eb, db[k], k ? -1 : 1, B[k].P, B[k].T) != 0)
            return 0;
    int closed_a = ag_crv_form(ea) > 0, closed_b = ag_crv_form(eb) > 0;
    const double* ends_a[2] = {A[0].P, A[1].P};
    const double* ends_b[2] = {B[0].P, B[1].P};
    for (int k = 0; k < 2; ++k)
        if (project_end(ea, ends_a, tol, k ? -1 : 1, &B[k]) < 0 ||
            project_end(eb, ends_b, tol, k ? -1 : 1, &A[k]) < 0) {
            ag_call_error_fn(AG_SEW_ERR, 3, 904, 2, err);
            return 0;
        }
    int starts_meet = B[0].on[0] && A[0].on[0];
    int a_start_b_end = B[1].on[0] && A[0].on[1];
    int a_end_b_start = B[0].on[1] && A[1].on[0];
    int ends_meet = B[1].on[1] && A[1].on[1];
    cut_pt cuts_a[2], cuts_b[2];
    int n_a = 0, n_b = 0, r = 0;
    if (!starts_meet && !a_end_b_start)
        r = add_cut(a, &B[0], dir, tol, &n_a, cuts_a, err);
    if (r >= 0 && !closed_b && !a_start_b_end && !ends_meet)
        r = add_cut(a, &B[1], dir, tol, &n_a, cuts_a, err);
    if (r >= 0 && !starts_meet && !a_start_b_end)
        r = add_cut(b, &A[0], dir, tol, &n_b, cuts_b, err);
    if (r >= 0 && !closed_a && !a_end_b_start && !ends_meet)
        r = add_cut(b, &A[1], dir, tol, &n_b, cuts_b, err);
    if (r < 0)
        return 0;
    *sa = list_from_cuts(a, n_a, cuts_a);
    *sb = *sa ? list_from_cuts(b, n_b, cuts_b) : NULL;
    if (!*sb) {
        ag_te_seg_list_free(sa);
        return 0;
    }
    *na = n_a + 1;
    *nb = n_b + 1;
    int matched = 0;
    AG_TE_SEG* x = *sa;
    for (int i = 0; i < *na; ++i, x = x->next) {
        AG_TE_SEG* y = *sb;
        for (int j = 0; j < *nb && !x->match; ++j, y = y->next)
            if (!y->match && ag_te_seg_match(a, b, x, y, tol)) {
                x->match = j + 1;
                y->match = i + 1;
                ++matched;
            }
    }
    if (!matched) {
        ag_te_seg_list_free(sa);
        ag_te_seg_list_free(sb);
        *na = *nb = 0;
    }
    return matched;
}
