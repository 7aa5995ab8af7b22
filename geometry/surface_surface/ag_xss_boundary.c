/* Boundary crossing points of overlapping span patches: each owned edge of
 * a leaf against every partner's patch. The corners and edges of the two
 * patches are asked about through the entity-pair cache, so a corner or an
 * edge that neighbouring patches share is answered once; the B-edge pass
 * reuses the edge/edge crossings of the A-edge pass, seen from B. */
#include "geometry/ag_xss_boundary.h"

#include <math.h>
#include <string.h>

#include "geometry/ag_analytic_xss.h"
#include "geometry/surface_surface/ag_xss_internal.h"

#define RING_NEXT(p, head) ((p)->next == (head) ? NULL : (p)->next)

/* The end corners of each edge in the edge's direction. */
static const int edge_ends[4][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}};

static int along_v(int edge) { return edge == 1 || edge == 3; }

void ag_csxd_ring_dists(AG_CSXD* ring)
{
    for (AG_CSXD* p = ring; p; p = RING_NEXT(p, ring))
        p->dist = ag_v_dist(p->C, p->S, 3);
}

AG_CSXD* ag_csxd_first_touch(double tol, AG_CSXD* ring)
{
    for (AG_CSXD* p = ring; p; p = RING_NEXT(p, ring))
        if (p->md_C_to_su && p->md_C_to_sv && p->md_S_to_C && !p->parallel && p->dist < tol)
            return p;
    return NULL;
}

/* ---- Proximity tests ---------------------------------------------------------------------- */

/* The segment trees come from the forms caches and go back unless held. */
static void edge_tree_release(AG_BS_FORMS* forms, AG_CCI_INTERVAL** tree)
{
    if (*tree && forms->segments != *tree)
        ag_cci_interval_free(tree);
}

static void patch_tree_release(AG_SRF_FORMS* forms, AG_SRF_SEG** tree)
{
    if (*tree && forms->segs != *tree)
        ag_srf_seg_free(tree);
}

/* A test that cannot be made cannot rule the pair out. */
static int untold(int* err)
{
    if (!*err)
        *err = 1;
    return 1;
}

int ag_ssx_edge_patch_near(AG_BS_FORMS* edge, double tol, AG_SRF_FORMS* patch, int* err)
{
    AG_SPLINE* bs = edge ? ag_bs_forms_nonhom(edge) : NULL;
    AG_SURFACE* srf = patch ? ag_srf_forms_nonhom(patch) : NULL;
    AG_BOX* eb = bs ? ag_bs_box(bs) : NULL;
    AG_BOX* pb = srf ? ag_srf_box(srf) : NULL;
    if (!eb || !pb)
        return untold(err);
    if (!ag_box_overlap(eb, pb, tol, 3))
        return 0;
    AG_CCI_INTERVAL* et = ag_bs_forms_segments(edge, err);
    AG_SRF_SEG* pt = et && !*err ? ag_srf_forms_segments(patch, err) : NULL;
    int near = et && pt && !*err ? ag_slab_gap(et->capsule, pt->bound) < tol : untold(err);
    edge_tree_release(edge, &et);
    patch_tree_release(patch, &pt);
    return near;
}

int ag_ssx_edge_edge_near(AG_BS_FORMS* a, double tol, AG_BS_FORMS* b, int* err)
{
    AG_SPLINE* A = a ? ag_bs_forms_nonhom(a) : NULL;
    AG_SPLINE* B = b ? ag_bs_forms_nonhom(b) : NULL;
    if (!A || !B)
        return 0;
    AG_BOX *ab = ag_bs_box(A), *bb = ag_bs_box(B);
    if (!ab || !bb)
        return untold(err);
    if (!ag_box_overlap(ab, bb, tol, 3))
        return 0;
    AG_CCI_INTERVAL* at = ag_bs_forms_segments(a, err);
    AG_CCI_INTERVAL* bt = at && !*err ? ag_bs_forms_segments(b, err) : NULL;
    int near = at && bt && !*err ? ag_capsule_dist(at->capsule, bt->capsule, 3) < tol : untold(err);
    edge_tree_release(a, &at);
    edge_tree_release(b, &bt);
    return near;
}

int ag_ssx_pt_patch_near(double tol, const double* P, AG_SRF_FORMS* patch, int* err)
{
    AG_SURFACE* srf = patch ? ag_srf_forms_nonhom(patch) : NULL;
    AG_BOX* box = srf ? ag_srf_box(srf) : NULL;
    if (!P || !box)
        return untold(err);
    if (!ag_box_pt_near(box, P, tol * tol, 3))
        return 0;
    AG_SRF_SEG* pt = ag_srf_forms_segments(patch, err);
    double st[2];
    int near = pt && !*err ? ag_srf_patch_pt_near(pt->bound, P, tol, st) : untold(err);
    patch_tree_release(patch, &pt);
    return near;
}

int ag_ssx_pt_edge_near(double tol, const double* P, AG_BS_FORMS* edge, int* err)
{
    AG_SPLINE* bs = edge ? ag_bs_forms_nonhom(edge) : NULL;
    AG_BOX* box = bs ? ag_bs_box(bs) : NULL;
    if (!P || !box)
        return untold(err);
    if (!ag_box_pt_near(box, P, tol * tol, 3))
        return 0;
    AG_CCI_INTERVAL* et = ag_bs_forms_segments(edge, err);
    int near = et && !*err ? ag_capsule_pt_within(et->capsule, P, tol, 3) : untold(err);
    edge_tree_release(edge, &et);
    return near;
}

/* ---- The cache's answers ------------------------------------------------------------------- */

/* An entity of each leaf: mode 0 corner, 1 edge, 2 the whole patch. */
typedef struct entity_pair {
    int modeA, indexA, modeB, indexB;
} entity_pair;

static AG_SSX_CACHE_LEAF* cache_leaf(const AG_SSX_ASK* ask, entity_pair e, int find_only)
{
    AG_SSX_CACHE_REQ req = {ask->cache, ask->srfB, ask->leafA, ask->leafB, e.indexB, e.modeB};
    if (find_only)
        return ag_ssx_cache_find(&req, e.modeA, e.indexA, ask->srfA);
    ag_ssx_cache_path(&req, e.modeA, e.indexA, ask->srfA, 0);
    return ask->cache->cursor;
}

static int known(const AG_SSX_CACHE_LEAF* lf, int shift) { return ((lf->done >> shift) & 3u) == 1u; }

static void set_known(AG_SSX_CACHE_LEAF* lf, int shift) { lf->done = (lf->done & ~(3u << shift)) | (1u << shift); }

/* A corner point against an edge spline; on_b: the corner is B's. */
static AG_PONCRV* corner_near(const AG_SSX_ASK* ask, const double* P, AG_BS_FORMS* edge, entity_pair e, int on_b,
                              int edge_index, int* err)
{
    const double tol = 1e-6 + ask->x;
    int k = along_v(edge_index);
    int shift = (on_b ? AG_SSX_DONE_EC : AG_SSX_DONE_CE) + 2 * k;
    if (!P || !edge)
        return NULL;
    int near = ag_ssx_pt_edge_near(tol, P, edge, err);
    if (*err || !near)
        return NULL;
    AG_SSX_CACHE_LEAF* lf = cache_leaf(ask, e, 1);
    if (lf && known(lf, shift))
        return on_b ? lf->ec_near[k] : lf->ce_near[k];
    AG_SPLINE* bs = ag_bs_forms_nonhom(edge);
    AG_PONCRV rec;
    int on = bs ? ag_bez_pt_near(P, bs, tol, &rec) : -1;
    if (on < 0) {
        *err = 1;
        return NULL;
    }
    if (!on) {
        if (lf)
            set_known(lf, shift);
        return NULL;
    }
    if (!lf)
        lf = cache_leaf(ask, e, 0);
    AG_PONCRV* copy = lf ? ag_alloc(sizeof *copy) : NULL;
    if (!copy) {
        *err = 1;
        return NULL;
    }
    ag_bs_near_copy(copy, &rec);
    if (on_b)
        lf->ec_near[k] = copy;
    else
        lf->ce_near[k] = copy;
    set_known(lf, shift);
    return copy;
}

AG_PONCRV* ag_ssx_corner_edge(const AG_SSX_ASK* ask, int cornerA, int edgeB, int* err)
{
    entity_pair e = {0, cornerA, 1, edgeB};
    return corner_near(ask, ask->leafA->corner[cornerA], ask->leafB->edge_forms[edgeB], e, 0, edgeB, err);
}

AG_PONCRV* ag_ssx_edge_corner(const AG_SSX_ASK* ask, int edgeA, int cornerB, int* err)
{
    entity_pair e = {1, edgeA, 0, cornerB};
    return corner_near(ask, ask->leafB->corner[cornerB], ask->leafA->edge_forms[edgeA], e, 1, edgeA, err);
}

/* 1 when the leaf across B's edge comes before B's leaf in A's overlap
 * ring: the crossings with that shared edge belong to the earlier pair. */
static int shared_with_earlier(const AG_SSX_ASK* ask, int edgeB)
{
    AG_SNODE* across = ag_srf_span_neighbour(ask->leafB->node, edgeB, ask->srfB);
    AG_LEAF_PAIR* ring = ask->leafA->pairs;
    if (!across)
        return 0;
    for (AG_LEAF_PAIR* link = ring; link && link->partner != ask->leafB; link = RING_NEXT(link, ring))
        if (link->partner && link->partner->node == across)
            return 1;
    return 0;
}

/* The edge takes the line or arc closed forms its surface allows; err 1
 * when the patch's special record cannot be made. */
static void mark_edge(AG_SPLINE* bs, int edge, AG_XSS_BOX_NODE* leaf, int* err)
{
    if (*err || ag_bs_has_evaluator(bs))
        return;
    int e = 0, kind = ag_srf_special_kind(ag_srf_forms_nonhom(leaf->forms), &e);
    if (e) {
        *err = 1;
        return;
    }
    ag_bs_mark_conic_ctype(bs, !along_v(edge), kind);
    if (bs->ctype == AG_NOTHING_SPECIAL)
        bs->ctype = AG_BEZIER;
}

/* The end records of A's edge on B's edge and of B's edge on A's, as the
 * crossing search takes them (copies: it may work on them). */
static int end_records(const AG_SSX_ASK* ask, int edgeA, int edgeB, AG_PONCRV* rec, AG_PONCRV** ends, int* err)
{
    for (int k = 0; k < 4; ++k) {
        AG_PONCRV* r = k < 2 ? ag_ssx_corner_edge(ask, edge_ends[edgeA][k], edgeB, err)
                             : ag_ssx_edge_corner(ask, edgeA, edge_ends[edgeB][k - 2], err);
        if (*err)
            return 0;
        ends[k] = r ? &rec[k] : NULL;
        if (r)
            rec[k] = *r;
    }
    return 1;
}

/* The crossings of the two edge forms into data's ring; a point record
 * the curve/curve stages are refused (their err 2) is running out of
 * memory. */
static void edges_cross(AG_XBB_DATA* data, AG_PONCRV** ends, int* err)
{
    AG_SPLINE *A = ag_bs_forms_nonhom(data->bsfA), *B = ag_bs_forms_nonhom(data->bsfB);
    int e = 0;
    int r = ag_x_bs_bs_common_end(data, &e);
    if (e) {
        *err = e == 2 ? AG_XSS_ERR_MEMORY : 1;
        return;
    }
    if (r == 1)
        return;
    if (r == -1 && !ag_bs_has_evaluator(A) && !ag_bs_has_evaluator(B)) {
        int same = ag_x_bs_bs_same_span(data, &e);
        if (e) {
            *err = e == 2 ? AG_XSS_ERR_MEMORY : 3;
            return;
        }
        if (same)
            return;
    }
    ag_x_bs_bs_main(data, ends[0], ends[1], ends[2], ends[3], &e);
    if (e)
        *err = e == 2 ? AG_XSS_ERR_MEMORY : 3;
}

AG_CCXD* ag_ssx_edge_edge(const AG_SSX_ASK* ask, int edgeA, int edgeB, int* err)
{
    entity_pair ent = {1, edgeA, 1, edgeB};
    int slot = 2 * along_v(edgeA) + along_v(edgeB);
    int shift = AG_SSX_DONE_EE + 2 * slot;
    if (shared_with_earlier(ask, edgeB)) {
        AG_SSX_CACHE_LEAF* lf = cache_leaf(ask, ent, 1);
        if (!lf)
            return NULL;
        if (!known(lf, shift))
            set_known(lf, shift);
        return lf->ee[slot];
    }
    AG_BS_FORMS *fa = ask->leafA->edge_forms[edgeA], *fb = ask->leafB->edge_forms[edgeB];
    AG_SPLINE* A = fa ? ag_bs_forms_nonhom(fa) : NULL;
    AG_SPLINE* B = fb ? ag_bs_forms_nonhom(fb) : NULL;
    if (!A || !B) {
        *err = 1;
        return NULL;
    }
    AG_PONCRV rec[4], *ends[4];
    if (!end_records(ask, edgeA, edgeB, rec, ends, err))
        return NULL;
    /* The shared edge forms keep their own ctype for every other use. */
    int ctA = A->ctype, ctB = B->ctype;
    mark_edge(A, edgeA, ask->leafA, err);
    mark_edge(B, edgeB, ask->leafB, err);
    AG_XBB_DATA data = {1e-6 + ask->x, fa, fb, NULL, 0};
    if (!*err)
        edges_cross(&data, ends, err);
    A->ctype = ctA;
    B->ctype = ctB;
    if (*err || !data.ccxd0) {
        ag_ccxd_ring_free(&data.ccxd0);
        return NULL;
    }
    AG_SSX_CACHE_LEAF* lf = cache_leaf(ask, ent, 0);
    if (!lf) {
        ag_ccxd_ring_free(&data.ccxd0);
        *err = 1;
        return NULL;
    }
    /* A pair of entities met again through a seam keeps its first answer. */
    if (known(lf, shift)) {
        ag_ccxd_ring_free(&data.ccxd0);
        return lf->ee[slot];
    }
    lf->ee[slot] = data.ccxd0;
    set_known(lf, shift);
    return lf->ee[slot];
}

AG_CCXD* ag_ssx_ee_swapped(const AG_SSX_ASK* ask, int edgeA, int edgeB)
{
    entity_pair ent = {1, edgeA, 1, edgeB};
    AG_SSX_CACHE_LEAF* lf = cache_leaf(ask, ent, 1);
    if (!lf)
        return NULL;
    int slot = 2 * along_v(edgeA) + along_v(edgeB), swapped = along_v(edgeA) + 2 * along_v(edgeB);
    int shift = AG_SSX_DONE_EE_SWAPPED + 2 * swapped;
    if (known(lf, shift))
        return lf->ee_swapped[swapped];
    set_known(lf, shift);
    if (known(lf, AG_SSX_DONE_EE + 2 * slot)) {
        ag_ccxd_ring_swap(lf->ee[slot]);
        lf->ee_swapped[swapped] = lf->ee[slot];
        lf->ee[slot] = NULL;
    }
    return lf->ee_swapped[swapped];
}

/* A corner against a whole patch; on_b: the corner is B's. */
static AG_SRF_PT_REPORT* corner_report(const AG_SSX_ASK* ask, int corner, int on_b, int* err)
{
    const double tol = 1e-6 + ask->x;
    entity_pair ent = on_b ? (entity_pair){2, 0, 0, corner} : (entity_pair){0, corner, 2, 0};
    int shift = on_b ? AG_SSX_DONE_PC : AG_SSX_DONE_CP;
    AG_SSX_CACHE_LEAF* lf = cache_leaf(ask, ent, 1);
    if (lf && known(lf, shift))
        return on_b ? lf->pc_report : lf->cp_report;
    AG_XSS_BOX_NODE* patch_leaf = on_b ? ask->leafA : ask->leafB;
    const double* P = on_b ? ask->leafB->corner[corner] : ask->leafA->corner[corner];
    AG_SURFACE* patch = ag_srf_forms_nonhom(patch_leaf->forms);
    if (!P || !patch) {
        *err = 1;
        return NULL;
    }
    AG_SRF_PT_REPORT rep;
    memset(&rep, 0, sizeof rep);
    int kind = ag_srf_special_kind(patch, err);
    if (*err) {
        *err = 1;
        return NULL;
    }
    if (ag_srf_kind_is_analytic(kind)) {
        (void)ag_srf_pt_report(P, patch, tol, NULL, &rep, err); /* a failure is read from err below */
    } else {
        AG_PONCRV* edges[4];
        for (int k = 0; k < 4 && !*err; ++k)
            edges[k] = on_b ? ag_ssx_edge_corner(ask, k, corner, err) : ag_ssx_corner_edge(ask, corner, k, err);
        if (!*err)
            (void)ag_srf_patch_pt_report_edges(P, patch_leaf->forms, tol, edges, &rep, err); /* as above */
    }
    if (*err)
        return NULL;
    double t;
    int near = (rep.on_srf && fabs(rep.dist) < tol) || (rep.on_u_iso && ag_poncrv_within(&rep.u_iso_near, tol, &t)) ||
               (rep.on_v_iso && ag_poncrv_within(&rep.v_iso_near, tol, &t));
    if (!near) {
        if (lf)
            set_known(lf, shift);
        return NULL;
    }
    if (!lf)
        lf = cache_leaf(ask, ent, 0);
    AG_SRF_PT_REPORT* copy = lf ? ag_alloc(sizeof *copy) : NULL;
    if (!copy) {
        *err = 1;
        return NULL;
    }
    memset(copy, 0, sizeof *copy);
    ag_srf_pt_report_copy(&rep, copy);
    if (on_b)
        lf->pc_report = copy;
    else
        lf->cp_report = copy;
    set_known(lf, shift);
    return copy;
}

AG_SRF_PT_REPORT* ag_ssx_corner_patch(const AG_SSX_ASK* ask, int cornerA, int* err)
{
    return corner_report(ask, cornerA, 0, err);
}

AG_SRF_PT_REPORT* ag_ssx_patch_corner(const AG_SSX_ASK* ask, int cornerB, int* err)
{
    return corner_report(ask, cornerB, 1, err);
}

/* ---- The passes ---------------------------------------------------------------------------- */

/* (u, v) on the leaf's patch of edge parameter t along edge e. */
static void edge_uv(AG_SURFACE* patch, int e, double t, double* uv)
{
    double u[2], v[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(patch, u, v);
    uv[0] = e == 1 ? u[1] : e == 3 ? u[0] : t;
    uv[1] = e == 0 ? v[0] : e == 2 ? v[1] : t;
}

/* The leaves of one pass: PA the edge's, PB the partner; onB: PA is B's. */
typedef struct pass_pair {
    AG_SSX_ASK ask;
    AG_XSS_BOX_NODE* PA;
    AG_XSS_BOX_NODE* PB;
    int onB;
} pass_pair;

/* The crossings of PA's edge with PB's four edges (rings) and the reports
 * of its two end corners on PB's patch (ends); 0 on err. */
static int edge_questions(pass_pair* pp, int e, double tol, AG_CCXD** rings, AG_SRF_PT_REPORT** ends, int* err)
{
    AG_BS_FORMS* edge = pp->PA->edge_forms[e];
    for (int i = 0; i < 4; ++i) {
        rings[i] = NULL;
        int near = ag_ssx_edge_edge_near(edge, tol, pp->PB->edge_forms[i], err);
        if (!*err && near)
            rings[i] = pp->onB ? ag_ssx_ee_swapped(&pp->ask, i, e) : ag_ssx_edge_edge(&pp->ask, e, i, err);
        if (*err)
            return 0;
    }
    for (int k = 0; k < 2; ++k) {
        int c = edge_ends[e][k];
        ends[k] = NULL;
        int near = ag_ssx_pt_patch_near(tol, pp->PA->corner[c], pp->PB->forms, err);
        if (!*err && near)
            ends[k] = pp->onB ? ag_ssx_patch_corner(&pp->ask, c, err) : ag_ssx_corner_patch(&pp->ask, c, err);
        if (*err)
            return 0;
    }
    return 1;
}

/* ---- Crossings hidden in a touch ------------------------------------------------------- */

/* Below this size a gap's sign is round-off. */
#define GAP_NOISE 1e-13
/* A walk from a touch gives up once the gap has grown this many times
 * the tolerance: the edge is leaving the patch. */
#define GAP_REACH 10.0
/* A point this near the patch is a crossing. */
#define GAP_FOUND 1e-10

/* The gap from the edge's point at t to the patch, signed by the patch's
 * normal, its foot found by Newton from uv (which it updates); 0 when
 * there is no foot on the patch. */
static int edge_gap(AG_SPLINE* edge, AG_SRF_FORMS* patch, double t, double* uv, double* gap)
{
    double C[3], S[3];
    return ag_bs_eval_pt(t, edge, C) >= 0 && ag_srf_patch_newton(patch, C, uv, S, gap) >= 1;
}

static int opposite(double a, double b) { return (a < 0.0) != (b < 0.0) && fabs(b) > GAP_NOISE; }

/* The crossing between a (gap ga) and b, where the gap has the other
 * sign, by bisection; its (u, v) on the patch in uv. */
static double gap_root(AG_SPLINE* edge, AG_SRF_FORMS* patch, double a, double ga, double b, double* uv)
{
    for (int i = 0; i < 80 && fabs(b - a) > 1e-15 * (1.0 + fabs(a)); ++i) {
        double m = 0.5 * (a + b), g = 0.0, w[2] = {uv[0], uv[1]};
        if (!edge_gap(edge, patch, m, w, &g))
            break;
        uv[0] = w[0], uv[1] = w[1];
        if (opposite(ga, g))
            b = m;
        else
            a = m, ga = g;
    }
    return 0.5 * (a + b);
}

/* 1 when the ring holds a point other than skip within tol of P. */
static int ring_has_point(const AG_CSXD* ring, const AG_CSXD* skip, const double* P, double tol)
{
    for (const AG_CSXD* q = ring; q; q = RING_NEXT(q, ring))
        if (q != skip && ag_v_dist(q->C, P, 3) < tol)
            return 1;
    return 0;
}

/* How far the intersection of the two patches lies from a point off the
 * other patch by gap: the gap over the sine of the angle between their
 * normals there (huge where they are parallel). */
static double reach_to_crossing(AG_SURFACE* own, const double* uv_own, AG_SURFACE* other, const double* uv, double gap)
{
    double Na[3], Nb[3], X[3];
    if (ag_srf_unit_normal_side(uv_own[0], uv_own[1], own, 1, Na) < 0 ||
        ag_srf_unit_normal_side(uv[0], uv[1], other, 1, Nb) < 0)
        return HUGE_VAL;
    ag_v_cross(Na, Nb, X);
    return fabs(gap) / fmax(ag_v_len(X, 3), 1e-12);
}

/* The crossing between a (gap ga) and b, where the gap has the other
 * sign (feet from uv), into the ring unless a point other than skip lies
 * within the tolerance of it: 1 in the ring, 0 not found, -1 when a
 * point cannot be made. */
static int add_crossing(AG_XCS_WORK* work, AG_SPLINE* edge, const AG_CSXD* skip, double a, double ga, double b,
                        double* uv)
{
    double t = gap_root(edge, work->patch, a, ga, b, uv);
    AG_CSXD* c = ag_xcs_work_point_new(work, t, uv[0], uv[1]);
    if (!c)
        return -1;
    /* The gap is positive below the patch. */
    c->from = ga > 0.0 ? -3 : 3;
    c->to = -c->from;
    int found = c->dist < GAP_FOUND;
    if (!found || ring_has_point(work->points, skip, c->C, work->tol) || !ag_xcs_work_insert(c, work))
        ag_dealloc((void**)&c, sizeof *c);
    return found;
}

/* The edge walked from the touch p (gap g0, foot uv0) in the direction
 * dir, by doubling steps while the gap stays small: 1 when its sign
 * changes, the crossing then in the ring (found by bisection, unless the
 * ring has it already); 0 when it does not, -1 when a point cannot be
 * made. */
static int walk_to_crossing(AG_XCS_WORK* work, AG_SPLINE* edge, const AG_CSXD* p, int dir, double g0, const double* uv0)
{
    const double T0 = *edge->node0->t, T1 = *edge->noden->t;
    double a = p->t, ga = g0, step = 1e-6 * (T1 - T0), uv[2] = {uv0[0], uv0[1]};
    while (dir < 0 ? a > T0 : a < T1) {
        double b = dir < 0 ? fmax(T0, a - step) : fmin(T1, a + step), g = 0.0, w[2] = {uv[0], uv[1]};
        if (!edge_gap(edge, work->patch, b, w, &g) || fabs(g) > GAP_REACH * work->tol)
            return 0;
        if (opposite(ga, g))
            return add_crossing(work, edge, p, a, ga, b, uv);
        a = b, ga = g, uv[0] = w[0], uv[1] = w[1], step *= 2.0;
    }
    return 0;
}

int ag_xss_scan_crossings(AG_XCS_WORK* work, int n)
{
    AG_SPLINE* edge = ag_bs_forms_nonhom(work->span);
    AG_SURFACE* other = ag_srf_forms_nonhom(work->patch);
    if (!edge || !other || n < 1)
        return 0;
    const double T0 = *edge->node0->t, T1 = *edge->noden->t;
    double U[2], V[2], a = T0, ga = 0.0, uv[2];
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(other, U, V);
    uv[0] = 0.5 * (U[0] + U[1]), uv[1] = 0.5 * (V[0] + V[1]);
    int have = 0;
    for (int i = 0; i <= n; ++i) {
        double b = T0 + (T1 - T0) * i / n, g = 0.0, w[2] = {uv[0], uv[1]};
        if (!edge_gap(edge, work->patch, b, w, &g) || fabs(g) <= GAP_NOISE) {
            have = 0;
            continue;
        }
        if (have && opposite(ga, g) && add_crossing(work, edge, NULL, a, ga, b, uv) < 0)
            return 1;
        a = b, ga = g, have = 1, uv[0] = w[0], uv[1] = w[1];
    }
    return 0;
}

/* The iso-line of a whole surface that one of its spans' edges lies on,
 * walked on past the span's corners: along u (else v) at the fixed
 * parameter, wrapping round where the surface is closed that way. */
typedef struct iso_line {
    AG_SURFACE* srf;
    int along_u;
    double fixed, lo, hi;
} iso_line;

static iso_line iso_line_of(AG_SURFACE* whole, AG_SURFACE* own, int e, double t)
{
    double uv[2], u[2], v[2];
    edge_uv(own, e, t, uv);
    /* A surface or patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(whole, u, v);
    int along_u = !along_v(e);
    return (iso_line){whole, along_u, along_u ? uv[1] : uv[0], along_u ? u[0] : v[0], along_u ? u[1] : v[1]};
}

/* The gap at t along the line to the patch, as edge_gap; 0 past the end
 * of an open surface. The surface's span cursor is kept. */
static int iso_gap(const iso_line* L, AG_SRF_FORMS* patch, double t, double* uv, double* gap)
{
    double range = L->hi - L->lo;
    int closed = L->along_u ? L->srf->formu : L->srf->formv;
    if (t < L->lo || t > L->hi) {
        if (!closed)
            return 0;
        t += t < L->lo ? range : -range;
    }
    double P[3], S[3];
    AG_SNODE* cursor = L->srf->node;
    int ok = ag_srf_eval_pt(L->along_u ? t : L->fixed, L->along_u ? L->fixed : t, L->srf, P) >= 0;
    L->srf->node = cursor;
    return ok && ag_srf_patch_newton(patch, P, uv, S, gap) >= 1;
}

/* From a touch at the end t0 of its edge (dir -1 the start, +1 the end;
 * gap g0, foot uv0) the line is walked on past the corner, by doubling
 * steps for at most the edge's length, while the gap stays within the
 * tolerance: 1 when its sign changes there (the touch is then joined,
 * within the tolerance, to a crossing of the next span's edge, which that
 * edge's own search gives), else 0. */
static int crossing_past_corner(AG_XCS_WORK* work, const iso_line* L, double t0, double length, int dir, double g0,
                                const double* uv0)
{
    double a = t0, ga = g0, step = 1e-6 * length, uv[2] = {uv0[0], uv0[1]};
    while (fabs(a - t0) < length) {
        double b = a + dir * step, g = 0.0, w[2] = {uv[0], uv[1]};
        if (!iso_gap(L, work->patch, b, w, &g) || fabs(g) > work->tol)
            return 0;
        if (opposite(ga, g))
            return 1;
        a = b, ga = g, uv[0] = w[0], uv[1] = w[1], step *= 2.0;
    }
    return 0;
}

/* Where an edge runs within the tolerance of the other patch over a
 * stretch, the edge/patch search answers one touching point for it,
 * though the edge may cross the patch inside the stretch: a plane a
 * little below a torus's top circle, nearly tangent to the circle's
 * meridians there. A touch off the patch whose nearest point of the two
 * patches' intersection lies beyond the tolerance stands for no point of
 * the answer: the crossings beside it are found (walk_to_crossing) and
 * the touch is dropped when there are any. A touch within the tolerance
 * of the intersection stays: it is a point of the answer. A touch at a
 * corner of the span with no crossing beside it on its own edge is
 * dropped too when the surface's iso-line carries on past the corner
 * within the tolerance to a crossing: the branch through that crossing
 * answers for it, and kept it would be a point no branch passes. own: the
 * edge's patch, e the edge; whole: the surface the patch is a span of
 * (null: no walk past the corners). 0, or 1 when a point cannot be
 * made. */
int ag_xss_touch_crossings(AG_XCS_WORK* work, AG_SURFACE* own, int e, AG_SURFACE* whole)
{
    AG_SPLINE* edge = ag_bs_forms_nonhom(work->span);
    AG_SURFACE* other = ag_srf_forms_nonhom(work->patch);
    AG_CSXD* p = work->points;
    if (!edge || !other || !p)
        return 0;
    const double T0 = *edge->node0->t, T1 = *edge->noden->t;
    for (int i = 0, n = ag_xss_ring_count(p); i < n; ++i) {
        AG_CSXD* next = p->next;
        double uv0[2] = {p->uv[0], p->uv[1]}, uv_own[2], g0 = 0.0;
        edge_uv(own, e, p->t, uv_own);
        if (p->dist > GAP_FOUND && p->dist <= work->tol && edge_gap(edge, work->patch, p->t, uv0, &g0) &&
            fabs(g0) > GAP_NOISE && reach_to_crossing(own, uv_own, other, uv0, g0) > work->tol) {
            int before = walk_to_crossing(work, edge, p, -1, g0, uv0);
            int after = before < 0 ? -1 : walk_to_crossing(work, edge, p, 1, g0, uv0);
            if (before < 0 || after < 0)
                return 1;
            int corner = p->t - T0 <= AG_PARAM_TOL ? -1 : T1 - p->t <= AG_PARAM_TOL ? 1 : 0;
            if (!before && !after && corner && whole) {
                iso_line L = iso_line_of(whole, own, e, p->t);
                before = crossing_past_corner(work, &L, p->t, T1 - T0, corner, g0, uv0);
            }
            if (before || after) {
                if (work->points == p)
                    work->points = p->next == p ? NULL : p->next;
                ag_csxd_unlink_free(&p);
            }
        }
        p = next;
    }
    return 0;
}

/* The points of PA's edge e against PB's patch into the link's slot. */
static AG_CSXD* edge_points(pass_pair* pp, AG_LEAF_PAIR* link, int e, double tol, int* err)
{
    AG_CCXD* rings[4];
    AG_SRF_PT_REPORT* ends[2];
    if (!edge_questions(pp, e, tol, rings, ends, err))
        return NULL;
    AG_XCS_WORK work = {tol, pp->PA->edge_forms[e], pp->PB->forms, NULL, 0};
    AG_SPLINE* span = ag_bs_forms_nonhom(work.span);
    int special = ag_bs_on_special_flag(span, ag_srf_forms_nonhom(work.patch), err);
    if (!*err)
        ag_x_span_patch_points(&work, ends[0], ends[1], rings, special, err);
    AG_SURFACE* whole = pp->onB ? pp->ask.srfB : pp->ask.srfA;
    if (!*err && ag_xss_touch_crossings(&work, ag_srf_forms_nonhom(pp->PA->forms), e, whole))
        *err = 1;
    ag_csxd_ring_dists(work.points);
    link->edge_pts[e] = work.points;
    return work.points;
}

static int edge_pass(AG_XSS_BISPAN* bispan, int onB, double x, int stop, int* found, double* uv, double* uv_other,
                     int* err)
{
    const double tol = 1e-6 + x;
    AG_XSS_BOX_NODE* tree = onB ? bispan->treeB : bispan->treeA;
    AG_SURFACE* other = onB ? bispan->srfA : bispan->srfB;
    if (found)
        *found = 0;
    if (!bispan->cache && !(bispan->cache = ag_ssx_cache_new())) {
        *err = 1;
        return 0;
    }
    for (AG_XSS_BOX_NODE* PA = ag_box_tree_first_leaf(tree); PA; PA = ag_box_tree_next_leaf(PA)) {
        AG_SURFACE* patchA = PA->forms ? ag_srf_forms_nonhom(PA->forms) : NULL;
        if (!patchA || !ag_srf_srf_may_meet(patchA, other, tol))
            continue;
        if (ag_call_user_hook()) {
            *err = -1;
            return 0;
        }
        for (AG_LEAF_PAIR* link = PA->pairs; link; link = RING_NEXT(link, PA->pairs)) {
            AG_XSS_BOX_NODE* PB = link->partner;
            AG_SURFACE* patchB = PB && PB->forms ? ag_srf_forms_nonhom(PB->forms) : NULL;
            if (!patchB || !ag_srf_srf_may_meet(patchA, patchB, tol))
                continue;
            pass_pair pp = {{bispan->cache, bispan->srfA, bispan->srfB, onB ? PB : PA, onB ? PA : PB, x}, PA, PB, onB};
            for (int e = 0; e < 4; ++e) {
                if (!PA->edge_forms[e] || !PA->edge_own[e] || link->edge_pts[e])
                    continue;
                int near = ag_ssx_edge_patch_near(PA->edge_forms[e], tol, PB->forms, err);
                if (*err)
                    return 0;
                if (!near)
                    continue;
                AG_CSXD* points = edge_points(&pp, link, e, tol, err);
                if (*err)
                    return 0;
                AG_CSXD* touch = stop ? ag_csxd_first_touch(x, points) : NULL;
                if (touch) {
                    *found = 1;
                    edge_uv(patchA, e, touch->t, uv);
                    uv_other[0] = touch->uv[0];
                    uv_other[1] = touch->uv[1];
                    return 1;
                }
            }
        }
    }
    return 0;
}

int ag_ssx_bnd_points_a(AG_XSS_BISPAN* bispan, double x, int stop, int* found, double* uv, double* uv_other, int* err)
{
    return edge_pass(bispan, 0, x, stop, found, uv, uv_other, err);
}

int ag_ssx_bnd_points_b(AG_XSS_BISPAN* bispan, double x, int stop, int* found, double* uv, double* uv_other, int* err)
{
    return edge_pass(bispan, 1, x, stop, found, uv, uv_other, err);
}

void ag_ssx_bnd_points(AG_XSS_BISPAN* bispan, double x, int* err)
{
    ag_ssx_cache_free(&bispan->cache);
    if (!(bispan->cache = ag_ssx_cache_new())) {
        *err = 1;
        return;
    }
    /* err says failure; without stop there is no touch to answer. */
    (void)ag_ssx_bnd_points_a(bispan, x, 0, NULL, NULL, NULL, err);
    if (!*err)
        (void)ag_ssx_bnd_points_b(bispan, x, 0, NULL, NULL, NULL, err);
}
