/* Resolving a span pair: its boundary points are paired into point
 * segments when their number and the pair's special points make the
 * pairing safe; partners missing from the pair are borrowed from the
 * bispan record's undistributed loop and given back when the attempt
 * fails, so that a failed attempt leaves the records as it found them. */
#include "geometry/ag_xss_resolve.h"

#include <math.h>

#include "geometry/ag_analytic_xss.h"
#include "geometry/surface_surface/ag_xss_internal.h"

#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

/* A common-normal point closer than this is a touching point. */
#define TOUCH_DIST 1e-6
/* Below this gap the surfaces meet at a common-normal point. */
#define MEET_DIST 1e-10
/* A common-normal point whose measure exceeds this asks for subdivision. */
#define CNORM_LIMIT 0.001
/* 1 - sqrt(0.9695382580213291): how far one candidate's cosines must lead
 * another's for it to win. */
#define MATCH_MARGIN 0.015348661697284327

enum { MAX_MATCH = 4 };

static int cnorm_in_pair(AG_CNORM* cn, AG_SURFACE* patchA, AG_SURFACE* patchB)
{
    return ag_cnorm_span_class(cn, patchA->node0, patchB->node0) >= 3;
}

int ag_cnorm_touching(const AG_CNORM* cn, const AG_SSXD* ends)
{
    return fabs(cn->dist) < TOUCH_DIST &&
           !(ends && fabs(cn->dist) > MEET_DIST && !ag_ssxd_loop_has_vid(ends, cn->V_id));
}

void ag_spanpair_counts(AG_SPANPAIR* pair, AG_SURFACE* patchA, AG_SURFACE* patchB, const AG_SSXD* ends, int* n, int* nc,
                        int* ni)
{
    *n = ag_xss_ring_count(pair->ssxd);
    *nc = *ni = 0;
    for (AG_CNORM* cn = pair->cnorm; cn; cn = RING_NEXT(cn, pair->cnorm))
        if (ag_cnorm_touching(cn, ends) && cnorm_in_pair(cn, patchA, patchB))
            ++*nc;
    for (AG_IPT* ip = pair->ipt; ip; ip = RING_NEXT(ip, pair->ipt))
        if (ag_ipt_in_spans(ip, patchA, patchB))
            ++*ni;
}

int ag_ipt_in_spans(const AG_IPT* ip, const AG_SURFACE* patchA, const AG_SURFACE* patchB)
{
    return ag_snode_uv_in_span(ip->pVa[0], ip->pVa[1], AG_PARAM_TOL, patchA->node0) &&
           ag_snode_uv_in_span(ip->pVb[0], ip->pVb[1], AG_PARAM_TOL, patchB->node0);
}

AG_CNORM* ag_spanpair_best_cnorm(AG_SPANPAIR* pair, const AG_SSXD* points, AG_SURFACE* patchA, AG_SURFACE* patchB,
                                 double* measure)
{
    AG_CNORM* best = NULL;
    *measure = 0.0;
    for (AG_CNORM* cn = pair->cnorm; cn; cn = RING_NEXT(cn, pair->cnorm)) {
        if (ag_cnorm_touching(cn, points) || fabs(cn->dist) <= *measure ||
            ag_cnorm_span_class(cn, patchA->node0, patchB->node0) != 4 || ag_ssxd_loop_has_vid(points, cn->V_id))
            continue;
        best = cn;
        *measure = fabs(cn->dist);
    }
    return best;
}

AG_CNORM* ag_spanpair_blocking_cnorm(AG_SPANPAIR* pair, const AG_SSXD* points, AG_SURFACE* patchA, AG_SURFACE* patchB)
{
    double measure = 0.0;
    AG_CNORM* best = ag_spanpair_best_cnorm(pair, points, patchA, patchB, &measure);
    return best && measure > CNORM_LIMIT ? best : NULL;
}

enum { CONE_GRID = 9 };

/* The unit normals of a patch at a grid and the largest angle between
 * neighbouring ones (how far a normal between samples may stray); 0 when a
 * normal cannot be had. */
static int grid_normals(AG_SURFACE* patch, double (*nrm)[3], double* spacing)
{
    enum { N = CONE_GRID };
    double u[2], v[2];
    if (!patch || ag_srf_domain(patch, u, v) < 0)
        return 0;
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) {
            double* n = nrm[j * N + i];
            if (ag_srf_normal(u[0] + (u[1] - u[0]) * i / (N - 1), v[0] + (v[1] - v[0]) * j / (N - 1), patch, n) < 0 ||
                !ag_v_unit(n, 3))
                return 0;
        }
    double lo = 1.0;
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) {
            if (i + 1 < N)
                lo = fmin(lo, ag_v_dot(nrm[j * N + i], nrm[j * N + i + 1], 3));
            if (j + 1 < N)
                lo = fmin(lo, ag_v_dot(nrm[j * N + i], nrm[(j + 1) * N + i], 3));
        }
    *spacing = acos(fmax(-1.0, fmin(1.0, lo)));
    return 1;
}

int ag_forms_pair_spread_test(AG_SRF_FORMS* formsA, AG_SRF_FORMS* formsB)
{
    double a[CONE_GRID * CONE_GRID][3], b[CONE_GRID * CONE_GRID][3];
    double sa, sb;
    if (!grid_normals(ag_srf_forms_nonhom(formsA), a, &sa) || !grid_normals(ag_srf_forms_nonhom(formsB), b, &sb))
        return 1;
    /* The nearest pair of directions, either way round, against what the
     * samples may miss between them and a margin. */
    double best = 0.0;
    for (int i = 0; i < CONE_GRID * CONE_GRID; ++i)
        for (int k = 0; k < CONE_GRID * CONE_GRID; ++k)
            best = fmax(best, fabs(ag_v_dot(a[i], b[k], 3)));
    return acos(fmin(1.0, best)) <= sa + sb + 0.02;
}

AG_SSXD* ag_ssxd_find_partner_at_ipt(AG_XSS_BISPAN* bispan, AG_SSXD* p, AG_SURFACE* patchA, AG_SURFACE* patchB,
                                     AG_SPANPAIR* pair)
{
    AG_SSXD* q = ag_ssxd_find_nearest_partner(p, bispan->undistributed);
    if (!q || !pair || !patchA || !patchB)
        return NULL;
    for (AG_IPT* ip = pair->ipt; ip; ip = RING_NEXT(ip, pair->ipt))
        if (ip->V_id == q->V_id && ag_ipt_in_spans(ip, patchA, patchB))
            return q;
    return NULL;
}

/* Moves p (a member of *from) to the end of *to. */
static void move_point(AG_SSXD* p, AG_SSXD** from, AG_SSXD** to)
{
    ag_ssxd_loop_cut(from, p, p);
    /* Splicing cannot fail; the head stays in the pointer passed. */
    (void)ag_ssxd_loop_append(to, p);
}

void ag_ssxd_loop_take_open(AG_SSXD** from, AG_SSXD** to)
{
    for (;;) {
        AG_SSXD* p = *from;
        while (p && p->spAspB)
            p = RING_NEXT(p, *from);
        if (!p)
            return;
        move_point(p, from, to);
    }
}

/* ---- Borrowing and giving back -------------------------------------------------------- */

static int loop_holds(const AG_SSXD* loop, const AG_SSXD* p)
{
    for (const AG_SSXD* q = loop; q; q = RING_NEXT(q, loop))
        if (q == p)
            return 1;
    return 0;
}

static void borrow(AG_XSS_BISPAN* bispan, AG_SSXD* q, AG_SSXD** points)
{
    move_point(q, &bispan->undistributed, points);
}

/* Gives q back unless it went into a segment meanwhile. */
static void give_back(AG_XSS_BISPAN* bispan, AG_SSXD* q, AG_SSXD** points)
{
    if (q && loop_holds(*points, q))
        move_point(q, points, &bispan->undistributed);
}

static void give_back_loop(AG_XSS_BISPAN* bispan, AG_SSXD** loop)
{
    /* Splicing cannot fail; the head stays in the pointer passed. */
    if (*loop)
        (void)ag_ssxd_loop_append(&bispan->undistributed, *loop);
    *loop = NULL;
}

/* Files first..last as a segment; a segment that cannot be allocated sets
 * err (its points are then gone). */
static int file_pair(AG_SSXD** points, AG_SSXD* first, AG_SSXD* last, AG_PSEG** psegs, int* err)
{
    if (ag_ssxd_pair_to_pseg(points, first, last, psegs))
        return 1;
    *err = AG_XSS_ERR_MEMORY;
    return 0;
}

/* ---- The cases ------------------------------------------------------------------------- */

int ag_spanpair_resolve(int depth, int maxdepth, AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB,
                        AG_SSXD** points, double tol, AG_SPANPAIR* pair, AG_PSEG** psegs, int* err)
{
    int n = ag_xss_ring_count(*points);
    if (n == 0)
        return ag_spanpair_resolve_none(depth, bispan, patchA, patchB, tol, pair, psegs, err);
    if (ag_spanpair_blocking_cnorm(pair, *points, patchA, patchB))
        return 0;
    if (*err)
        return 0;
    switch (n) {
    case 1:
        return ag_spanpair_resolve_one(depth, maxdepth, bispan, patchA, patchB, points, pair, psegs, err);
    case 2:
        return ag_spanpair_resolve_two(depth, maxdepth, bispan, patchA, patchB, points, pair, psegs, err);
    case 3:
        return ag_spanpair_resolve_three(bispan, patchA, patchB, points, pair, psegs, err);
    case 4:
        return ag_spanpair_resolve_four(depth, bispan, patchA, patchB, points, pair, psegs, err);
    default:
        return 0;
    }
}

int ag_spanpair_resolve_none(int depth, AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, double tol,
                             AG_SPANPAIR* pair, AG_PSEG** psegs, int* err)
{
    if (!ag_srf_srf_may_meet(patchA, patchB, tol))
        return 1;
    int n, nc, ni;
    ag_spanpair_counts(pair, patchA, patchB, NULL, &n, &nc, &ni);
    if (ni == 0 && nc == 0 && depth == 1) {
        AG_XSS_BOX_NODE *leafA = NULL, *leafB = NULL;
        /* The leaf also comes back through the out-slot, null when none; that is checked. */
        if (pair->owner)
            (void)ag_box_tree_find_leaf(bispan->treeA, pair->owner->node, &leafA);
        (void)ag_box_tree_find_leaf(bispan->treeB, pair->node, &leafB);
        if (leafA && leafB && leafA->forms && leafB->forms && ag_forms_pair_spread_test(leafA->forms, leafB->forms))
            return 0;
        return *err ? 0 : 1;
    }
    if (nc + ni < 2) {
        if (depth == 1 && pair->cnorm)
            return 0;
        if (ag_spanpair_blocking_cnorm(pair, NULL, patchA, patchB))
            return 0;
        return *err ? 0 : 1;
    }
    if (depth != 1)
        return 0;
    return ag_spanpair_resolve_edge_ipts(bispan, patchA, patchB, pair, psegs, err) != 0;
}

int ag_spanpair_resolve_one(int depth, int maxdepth, AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB,
                            AG_SSXD** points, AG_SPANPAIR* pair, AG_PSEG** psegs, int* err)
{
    int n, nc, ni;
    ag_spanpair_counts(pair, patchA, patchB, *points, &n, &nc, &ni);
    AG_SSXD* p = *points;
    AG_SSXD* q = NULL;
    if (ni == 1 && nc == 0)
        q = ag_ssxd_find_partner_at_ipt(bispan, p, patchA, patchB, pair);
    else if (ni == 0 && nc == 1)
        q = ag_ssxd_find_partner_at_cnorm(bispan, p, patchA, patchB, pair);
    if (!q)
        return 0;
    AG_SPANPAIR* home = p->spAspB;
    borrow(bispan, q, points);
    int r = ag_spanpair_pair_direct(depth < maxdepth, patchA, patchB, points, psegs, err);
    if (*err)
        return 0;
    if (r) {
        /* Filed either way: a partner that cannot be placed in home keeps
         * the pairing it had (undone by the completion), and only err
         * fails the case. */
        (void)ag_ssxd_complete(bispan->srfA, bispan->srfB, patchA, patchB, q, home, ag_tol.dist, err);
        return *err ? 0 : 1;
    }
    give_back(bispan, q, points);
    return 0;
}

int ag_spanpair_resolve_two(int depth, int maxdepth, AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB,
                            AG_SSXD** points, AG_SPANPAIR* pair, AG_PSEG** psegs, int* err)
{
    int n, nc, ni;
    ag_spanpair_counts(pair, patchA, patchB, *points, &n, &nc, &ni);
    if (ni != 0)
        return 0;
    if (nc == 1)
        return ag_spanpair_pair_via_cnorms(bispan, patchA, patchB, points, pair, psegs, err);
    if (nc == 0)
        return ag_spanpair_pair_direct(depth < maxdepth, patchA, patchB, points, psegs, err);
    return 0;
}

int ag_spanpair_pair_direct(int useAngle, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD** points, AG_PSEG** psegs,
                            int* err)
{
    AG_SSXD* s = *points;
    if (!s || s->next == s)
        return 0;
    AG_SSXD* t = s->next;
    int ds = ag_ssxd_dir(s), dt = ag_ssxd_dir(t);
    if (!(ds == -1 && dt == 1) && !(ds == 1 && dt == -1))
        return 0;
    AG_SSXD* in = ds < 0 ? s : t;
    AG_SSXD* out = ds < 0 ? t : s;
    if (ag_v_dist(s->V, t->V, 3) < 10.0 * TOUCH_DIST && ag_v_dot(s->dV, t->dV, 3) > 0.99999)
        return file_pair(points, in, out, psegs, err);
    int oa = 0, ob = 0;
    int o = ag_ssxd_pair_orient(patchA, patchB, s, t, &oa, &ob, err);
    if (*err)
        return 0;
    if (o == -1)
        return file_pair(points, t, s, psegs, err);
    if (o == 1)
        return file_pair(points, s, t, psegs, err);
    double ca, cb, cab;
    if (ag_ssxd_chord_cosines(in, out, &ca, &cb, &cab) == 0 && (!useAngle || (ca > 0.25 && cb > 0.25)))
        return file_pair(points, in, out, psegs, err);
    return 0;
}

int ag_spanpair_pair_via_cnorms(AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD** points,
                                AG_SPANPAIR* pair, AG_PSEG** psegs, int* err)
{
    AG_SSXD* s = *points;
    if (!s || s->next == s)
        return 0;
    AG_SSXD* t = s->next;
    AG_SSXD* qs = ag_ssxd_find_partner_at_cnorm(bispan, s, patchA, patchB, pair);
    AG_SSXD* qt = ag_ssxd_find_partner_at_cnorm(bispan, t, patchA, patchB, pair);
    if (!qs || !qt || qs == qt)
        return 0;
    borrow(bispan, qs, points);
    borrow(bispan, qt, points);
    if (ag_spanpair_match_points(2, 1, bispan, pair, patchA, patchB, points, psegs, err))
        return 1;
    give_back(bispan, qs, points);
    give_back(bispan, qt, points);
    return 0;
}

/* The first touching common-normal point of the pair strictly inside both
 * patches (domains shrunk by 1e-10). */
static AG_CNORM* inner_touching_cnorm(AG_SPANPAIR* pair, AG_SURFACE* patchA, AG_SURFACE* patchB, const AG_SSXD* ends)
{
    for (AG_CNORM* cn = pair->cnorm; cn; cn = RING_NEXT(cn, pair->cnorm)) {
        if (!ag_cnorm_touching(cn, ends))
            continue;
        double ua[2], va[2], ub[2], vb[2];
        /* A surface or patch in use has its node grid, so its domain. */
        (void)ag_srf_domain(patchA, ua, va);
        (void)ag_srf_domain(patchB, ub, vb);
        const double e = AG_PARAM_TOL;
        if (cn->pVa[0] > ua[0] + e && cn->pVa[0] < ua[1] - e && cn->pVa[1] > va[0] + e && cn->pVa[1] < va[1] - e &&
            cn->pVb[0] > ub[0] + e && cn->pVb[0] < ub[1] - e && cn->pVb[1] > vb[0] + e && cn->pVb[1] < vb[1] - e)
            return cn;
    }
    return NULL;
}

static void count_dirs(const AG_SSXD* loop, int* nin, int* nout)
{
    *nin = *nout = 0;
    for (const AG_SSXD* p = loop; p; p = RING_NEXT(p, loop)) {
        int d = ag_ssxd_dir(p);
        *nin += d < 0;
        *nout += d > 0;
    }
}

/* Appends the taken set to the pair's loop and matches 4 with 4; on
 * failure the points without a span pair go back. */
static int match_four(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, AG_SURFACE* patchA, AG_SURFACE* patchB,
                      AG_SSXD** points, AG_SSXD** taken, AG_PSEG** psegs, int* err)
{
    /* Splicing cannot fail; the head stays in the pointer passed. */
    (void)ag_ssxd_loop_append(points, *taken);
    *taken = NULL;
    if (ag_spanpair_match_points(4, 1, bispan, pair, patchA, patchB, points, psegs, err))
        return 1;
    ag_ssxd_loop_take_open(points, &bispan->undistributed);
    return 0;
}

int ag_spanpair_resolve_three(AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD** points,
                              AG_SPANPAIR* pair, AG_PSEG** psegs, int* err)
{
    int n, nc, ni;
    ag_spanpair_counts(pair, patchA, patchB, *points, &n, &nc, &ni);
    if (ni != 1 || nc != 1)
        return 0;
    AG_CNORM* c = inner_touching_cnorm(pair, patchA, patchB, *points);
    if (!c)
        return 0;
    AG_SSXD *first = NULL, *second = NULL;
    int k = ag_ssxd_loop_take_vid(c->V_id, 1, &bispan->undistributed, &first);
    if (k != 4) {
        give_back_loop(bispan, &first);
        return 0;
    }
    int nin, nout;
    count_dirs(*points, &nin, &nout);
    AG_IPT* ip = NULL;
    if (nin + nout == 3 && nin && nout)
        for (ip = pair->ipt; ip && !ag_ipt_in_spans(ip, patchA, patchB); ip = RING_NEXT(ip, pair->ipt))
            ;
    if (!ip || ag_ssxd_loop_take_vid(ip->V_id, 1, &bispan->undistributed, &second) == 0) {
        give_back_loop(bispan, &first);
        return 0;
    }
    int want = nin == 2 ? 1 : -1;
    AG_SSXD* pick = NULL;
    for (AG_SSXD* q = second; q && !pick; q = RING_NEXT(q, second))
        if (ag_ssxd_dir(q) == want)
            pick = q;
    if (!pick) {
        give_back_loop(bispan, &second);
        give_back_loop(bispan, &first);
        return 0;
    }
    move_point(pick, &second, points);
    give_back_loop(bispan, &second);
    return match_four(bispan, pair, patchA, patchB, points, &first, psegs, err);
}

int ag_spanpair_resolve_four(int depth, AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD** points,
                             AG_SPANPAIR* pair, AG_PSEG** psegs, int* err)
{
    int n, nc, ni;
    ag_spanpair_counts(pair, patchA, patchB, *points, &n, &nc, &ni);
    if (ni != 0)
        return 0;
    if (nc == 0) {
        if (depth < 3)
            for (AG_CNORM* cn = pair->cnorm; cn; cn = RING_NEXT(cn, pair->cnorm))
                if (fabs(cn->dist) < 10.0 * bispan->eps)
                    return 0;
        return ag_spanpair_match_points(2, 0, bispan, pair, patchA, patchB, points, psegs, err);
    }
    if (nc != 1)
        return 0;
    AG_CNORM* c = pair->cnorm;
    while (c && !(ag_cnorm_touching(c, *points) && cnorm_in_pair(c, patchA, patchB)))
        c = RING_NEXT(c, pair->cnorm);
    AG_SSXD* taken = NULL;
    if (!c || ag_ssxd_loop_take_vid(c->V_id, 1, &bispan->undistributed, &taken) != 4) {
        give_back_loop(bispan, &taken);
        return 0;
    }
    return match_four(bispan, pair, patchA, patchB, points, &taken, psegs, err);
}

/* ---- Matching entering with leaving points --------------------------------------------- */

typedef struct {
    int cand[MAX_MATCH][MAX_MATCH];
    double cos[MAX_MATCH][MAX_MATCH][3];
} match_table;

/* 1 when every cosine of a exceeds b's by more than the margin. */
static int dominates(const double* a, const double* b)
{
    for (int i = 0; i < 3; ++i)
        if (!(a[i] > b[i] + MATCH_MARGIN))
            return 0;
    return 1;
}

/* Keeps at most one candidate among the entries x(i, l) of one line (a row
 * when by_row, else a column): a clear winner of two stays, two without
 * one both go. */
static void prune_line(match_table* t, int n, int i, int by_row)
{
    for (int l = 0; l < n; ++l)
        for (int m = 0; m < n; ++m) {
            int* cl = by_row ? &t->cand[i][l] : &t->cand[l][i];
            int* cm = by_row ? &t->cand[i][m] : &t->cand[m][i];
            if (l == m || !*cl || !*cm)
                continue;
            const double* xl = by_row ? t->cos[i][l] : t->cos[l][i];
            const double* xm = by_row ? t->cos[i][m] : t->cos[m][i];
            if (dominates(xl, xm)) {
                *cm = 0;
            } else if (dominates(xm, xl)) {
                *cl = 0;
            } else {
                *cl = 0;
                *cm = 0;
            }
        }
}

/* The chords E(k) -> L(m(k)) stay apart: each at least 1e-6 long, no two
 * closer than a quarter of their mean length. */
static int chords_apart(int n, AG_SSXD** E, AG_SSXD** L, const int* m)
{
    double dir[MAX_MATCH][3], len[MAX_MATCH], mean = 0.0;
    for (int k = 0; k < n; ++k) {
        ag_v_sub(L[m[k]]->V, E[k]->V, dir[k], 3);
        len[k] = ag_v_len(dir[k], 3);
        if (len[k] < TOUCH_DIST)
            return 0;
        ag_v_scale(1.0 / len[k], dir[k], dir[k], 3);
        mean += len[k] / n;
    }
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            double s, t, s2, t2;
            int parallel, unique;
            double d2 = ag_seg_seg_dist2(E[a]->V, dir[a], len[a], E[b]->V, dir[b], len[b], &s, &t, &s2, &t2, &parallel,
                                         &unique, 3);
            if (sqrt(d2) < 0.25 * mean)
                return 0;
        }
    return 1;
}

int ag_spanpair_match_points(int n, int useTan, AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, AG_SURFACE* patchA,
                             AG_SURFACE* patchB, AG_SSXD** points, AG_PSEG** psegs, int* err)
{
    if (n < 1 || n > MAX_MATCH)
        return 0;
    const double threshold = useTan ? 0.25 : 0.71;
    AG_SSXD *E[MAX_MATCH], *L[MAX_MATCH];
    int ne = 0, nl = 0, others = 0;
    for (AG_SSXD* p = *points; p; p = RING_NEXT(p, *points)) {
        int d = ag_ssxd_dir(p);
        if (d < 0 && ne < n)
            E[ne++] = p;
        else if (d > 0 && nl < n)
            L[nl++] = p;
        else
            ++others;
    }
    /* The loop is relinked from these points alone: nothing else may be in it. */
    if (ne != n || nl != n || others)
        return 0;
    match_table t = {{{0}}, {{{0}}}};
    for (int k = 0; k < n; ++k)
        for (int m = 0; m < n; ++m) {
            if (useTan && (E[k]->ss_tan != 0) == (L[m]->ss_tan != 0))
                continue;
            double* c = t.cos[k][m];
            t.cand[k][m] =
                ag_ssxd_chord_cosines(E[k], L[m], &c[0], &c[1], &c[2]) == 0 && c[0] > threshold && c[1] > threshold;
        }
    for (int k = 0; k < n; ++k)
        prune_line(&t, n, k, 1);
    for (int m = 0; m < n; ++m)
        prune_line(&t, n, m, 0);
    int match[MAX_MATCH];
    for (int k = 0; k < n; ++k) {
        int found = 0;
        for (int m = 0; m < n; ++m)
            if (t.cand[k][m]) {
                match[k] = m;
                ++found;
            }
        if (found != 1)
            return 0;
    }
    if (!useTan && !chords_apart(n, E, L, match))
        return 0;
    /* E0, L(m(0)), E1, L(m(1)), ... back to E0: each pair is then a run. */
    AG_SSXD* order[2 * MAX_MATCH];
    for (int k = 0; k < n; ++k) {
        order[2 * k] = E[k];
        order[2 * k + 1] = L[match[k]];
    }
    for (int i = 0; i < 2 * n; ++i) {
        order[i]->next = order[(i + 1) % (2 * n)];
        order[(i + 1) % (2 * n)]->prev = order[i];
    }
    *points = E[0];
    for (int k = 0; k < n; ++k) {
        AG_SSXD* in = E[k];
        AG_SSXD* out = L[match[k]];
        if (!file_pair(points, in, out, psegs, err))
            return 0;
        AG_SSXD* ends[2] = {in, out};
        for (int e = 0; e < 2; ++e) {
            /* An end that cannot be placed here stays unpaired (the
             * completion undoes it); only err fails the match. */
            if (!ends[e]->spAspB)
                (void)ag_ssxd_complete(bispan->srfA, bispan->srfB, patchA, patchB, ends[e], pair, ag_tol.dist, err);
            if (*err)
                return 0;
        }
    }
    return 1;
}
