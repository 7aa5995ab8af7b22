/* Inactive points along one span edge: when all the special points of a
 * span pair lie on one edge of a span, the intersection may run along that
 * edge from the outermost point at one end to the one at the other. The
 * two are connected by a point segment, and the undistributed points at
 * the inactive points between them go. */
#include <string.h>

#include "geometry/ag_xss_spanpair.h"

#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

static int corner_of(const AG_IPT* ip, int onB) { return onB ? ip->cornerB : ip->cornerA; }
static int edge_of(const AG_IPT* ip, int onB) { return onB ? ip->edgeB : ip->edgeA; }
static int sing_of(const AG_IPT* ip, int onB) { return onB ? ip->singB : ip->singA; }

/* Counts ip for edge e with ip as its extreme at end `end` (0 low, 1 high);
 * the first point of an edge is both extremes. */
static void count_at_end(AG_IPT_TALLY* t, int e, int end, AG_IPT* ip)
{
    t->ext[e][end] = ip;
    if (++t->count[e] == 1)
        t->ext[e][1 - end] = ip;
}

void ag_ipt_tally_corner(AG_IPT* ip, int onB, AG_IPT_TALLY* tally)
{
    /* The two edges at each corner and the corner's end of each. */
    static const int corner_edges[4][2][2] = {{{0, 0}, {3, 0}}, {{0, 1}, {1, 0}}, {{1, 1}, {2, 1}}, {{2, 0}, {3, 1}}};
    /* The edges beside edge e of a pole, at their ends touching e. */
    static const int pole_edges[4][2][2] = {{{1, 0}, {3, 0}}, {{0, 1}, {2, 1}}, {{1, 1}, {3, 1}}, {{0, 0}, {2, 0}}};
    int c = corner_of(ip, onB), e = edge_of(ip, onB);
    const int(*ends)[2] = NULL;
    if (c >= 0 && c < 4)
        ends = corner_edges[c];
    else if (e >= 0 && e < 4 && sing_of(ip, onB))
        ends = pole_edges[e];
    if (!ends)
        return;
    for (int k = 0; k < 2; ++k)
        count_at_end(tally, ends[k][0], ends[k][1], ip);
}

void ag_ipt_tally_edge(AG_IPT* ip, int onB, AG_IPT_TALLY* tally)
{
    int e = edge_of(ip, onB);
    if (corner_of(ip, onB) >= 0 || e < 0 || e > 3 || sing_of(ip, onB))
        return;
    int run = e % 2; /* u along edges 0 and 2, v along 1 and 3 */
    double x = ag_ipt_param_at(ip, onB, run);
    if (++tally->count[e] == 1) {
        tally->ext[e][0] = tally->ext[e][1] = ip;
        return;
    }
    if (x < ag_ipt_param_at(tally->ext[e][0], onB, run))
        tally->ext[e][0] = ip;
    else if (x > ag_ipt_param_at(tally->ext[e][1], onB, run))
        tally->ext[e][1] = ip;
}

/* A lone point at one of the edge's own corners, or on a pole, does not
 * make the edge count. */
static void drop_lone_corners(AG_IPT_TALLY* t, int onB)
{
    for (int e = 0; e < 4; ++e) {
        if (t->count[e] != 1)
            continue;
        const AG_IPT* ip = t->ext[e][0];
        int c = corner_of(ip, onB);
        if (c == e || c == (e + 1) % 4 || sing_of(ip, onB))
            t->count[e] = 0;
    }
}

void ag_ipt_edge_tallies(AG_IPT* ipts, AG_IPT_TALLY* tallyA, AG_IPT_TALLY* tallyB)
{
    memset(tallyA, 0, sizeof *tallyA);
    memset(tallyB, 0, sizeof *tallyB);
    for (AG_IPT* ip = ipts; ip; ip = RING_NEXT(ip, ipts)) {
        ag_ipt_tally_corner(ip, 0, tallyA);
        ag_ipt_tally_corner(ip, 1, tallyB);
        ag_ipt_tally_edge(ip, 0, tallyA);
        ag_ipt_tally_edge(ip, 1, tallyB);
    }
    drop_lone_corners(tallyA, 0);
    drop_lone_corners(tallyB, 1);
}

/* The one edge holding every counted point, with at least `least` of them;
 * -1 when none. */
static int single_edge(const AG_IPT_TALLY* t, int least)
{
    int edge = -1, total = 0;
    for (int e = 0; e < 4; ++e) {
        if (!t->count[e])
            continue;
        if (edge >= 0)
            return -1;
        edge = e;
        total += t->count[e];
    }
    return total >= least ? edge : -1;
}

/* 1 when a segment leaves F right after entering at E, its entering point
 * oriented along a span boundary. */
static int connected(AG_PSEG* psegs, int idE, int idF)
{
    AG_PSEG* seg;
    AG_SSXD *pin, *pout;
    ag_pseg_find_between(psegs, idE, idF, &seg, &pin, &pout);
    return seg && pin->next == pout && (pin->A.pc_on_s || pin->B.pc_on_s);
}

/* A point x of SE and y of SF, one entering and one leaving, between
 * which the intersection runs along the span boundary; both completed, the
 * entering one's boundary codes set. */
static int find_edge_run(AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SSXD* SE, AG_SSXD* SF,
                         AG_SSXD** px, AG_SSXD** py, int* err)
{
    AG_SURFACE *A = bispan->srfA, *B = bispan->srfB;
    for (AG_SSXD* x = SE; x; x = RING_NEXT(x, SE)) {
        if (!ag_ssxd_complete(A, B, patchA, patchB, x, NULL, 1e-6, err)) {
            if (*err)
                return 0;
            continue;
        }
        for (AG_SSXD* y = SF; y; y = RING_NEXT(y, SF)) {
            if (!ag_ssxd_complete(A, B, patchA, patchB, y, NULL, 1e-6, err)) {
                if (*err)
                    return 0;
                continue;
            }
            int dx = ag_ssxd_dir(x), dy = ag_ssxd_dir(y);
            if (!dx || dx != -dy)
                continue;
            int oA = 0, oB = 0, o = ag_ssxd_pair_orient(A, B, x, y, &oA, &oB, err);
            if (*err)
                return 0;
            if ((o == -1 && dx > 0) || (o == 1 && dx < 0)) {
                AG_SSXD* in = dx < 0 ? x : y;
                in->A.pc_on_s = oA;
                in->B.pc_on_s = oB;
                *px = x;
                *py = y;
                return 1;
            }
        }
    }
    return 0;
}

/* The span pair of the spans at the middle of the two points' (u, v). */
static AG_SPANPAIR* pair_between(AG_XSS_BISPAN* bispan, const AG_SSXD* p, const AG_SSXD* q)
{
    AG_SURFACE *A = bispan->srfA, *B = bispan->srfB;
    /* Between two points on each surface: inside its domain, so the span is found. */
    (void)ag_srf_find_span(0.5 * (p->A.pV[0] + q->A.pV[0]), 0.5 * (p->A.pV[1] + q->A.pV[1]), A);
    (void)ag_srf_find_span(0.5 * (p->B.pV[0] + q->B.pV[0]), 0.5 * (p->B.pV[1] + q->B.pV[1]), B);
    return ag_xss_spanpair_get(bispan, A->node, B->node);
}

int ag_spanpair_resolve_edge_ipts(AG_XSS_BISPAN* bispan, AG_SURFACE* patchA, AG_SURFACE* patchB, AG_SPANPAIR* pair,
                                  AG_PSEG** psegs, int* err)
{
    AG_IPT_TALLY ta, tb;
    ag_ipt_edge_tallies(pair->ipt, &ta, &tb);
    int onB = 0, edge = single_edge(&ta, 2);
    if (edge < 0) {
        onB = 1;
        edge = single_edge(&tb, 1);
    }
    if (edge < 0)
        return 0;
    const AG_IPT_TALLY* t = onB ? &tb : &ta;
    int idE = t->ext[edge][0]->V_id, idF = t->ext[edge][1]->V_id;
    AG_SSXD *SE = NULL, *SF = NULL, *x = NULL, *y = NULL;
    /* *to is cleared first and stays null when nothing moves; that is checked. */
    (void)ag_ssxd_loop_take_vid(idE, 1, &bispan->undistributed, &SE);
    (void)ag_ssxd_loop_take_vid(idF, 1, &bispan->undistributed, &SF);
    int found = find_edge_run(bispan, patchA, patchB, SE, SF, &x, &y, err);
    if (found) {
        ag_ssxd_loop_cut(&SE, x, x);
        ag_ssxd_loop_cut(&SF, y, y);
        AG_SSXD* in = ag_ssxd_dir(x) < 0 ? x : y;
        AG_SSXD* out = in == x ? y : x;
        /* Splicing cannot fail; the head stays in the pointer passed. */
        (void)ag_ssxd_loop_append(&in, out);
        AG_SPANPAIR* owner = pair_between(bispan, in, out);
        in->spAspB = out->spAspB = owner;
        AG_PSEG* seg = ag_pseg_new(*psegs, in, out, 0, 0, 0, 0);
        if (!seg) {
            *err = 1;
            ag_ssxd_loop_free(&in);
        } else if (!*psegs) {
            *psegs = seg;
        }
        /* The vertices strictly between the two ends are passed by the
         * run along the edge. */
        for (AG_IPT* ip = pair->ipt; ip; ip = RING_NEXT(ip, pair->ipt)) {
            if (edge_of(ip, onB) != edge || ip->V_id == idE || ip->V_id == idF)
                continue;
            AG_SSXD* gone = NULL;
            /* What moved is freed; the count is not needed. */
            (void)ag_ssxd_loop_take_vid(ip->V_id, 1, &bispan->undistributed, &gone);
            ag_ssxd_loop_free(&gone);
        }
    }
    /* Splicing cannot fail; the head stays in the pointer passed. */
    if (SE)
        (void)ag_ssxd_loop_append(&bispan->undistributed, SE);
    if (SF)
        (void)ag_ssxd_loop_append(&bispan->undistributed, SF);
    if (found)
        return 1;
    if (*err)
        return 0;
    return connected(*psegs, idE, idF) || connected(*psegs, idF, idE) ? -1 : 0;
}
