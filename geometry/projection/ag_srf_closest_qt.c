/* Closest point of a B-spline surface to a point by branch and bound over
 * a quadtree of span blocks: each node's box (of its control points, for a
 * leaf of its Bezier patch) bounds the distance from below and above, so
 * that whole blocks are pruned once a nearer point is known; the leaves
 * left over are projected exactly. */
#include <math.h>
#include <string.h>

#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/curve_surface/ag_xcs_internal.h"

/* A node is pruned when best * PRUNE <= its lower bound. */
#define PRUNE 1.000001

/* The sign is tested on its own: below zero a node has no blocks to walk, and above zero expand
   counts it as fully divided down to its leaves. */
enum { ST_EMPTY = -2, ST_UNSPLIT = -1, ST_SPLIT = 0, ST_BUILT = 1, ST_LEAF = 2 };
/* Status belongs to one query and is cleared by ag_srf_qt_reset, while state describes the tree
   and outlives the query. */
enum { S_PRUNED = -1, S_UNTOUCHED = 0, S_CANDIDATE = 1, S_SEARCH = 2, S_FOUND = 3 };

typedef struct {
    AG_SURFACE* srf;
    const double* X;
    /* A true distance, not a square. It only ever goes down, first to upper bounds of boxes and
       later to distances measured on leaves. */
    double best;
    double uv[2];
    int found;
    int failed; /* a leaf could not be searched */
} qt_search;

/* The factor keeps a node whose lower bound merely ties with best: with best 2 a lower bound of
   2.000001 survives, since 2.000002 is greater. With best 0 nothing survives, as no lower bound is
   negative. */
static int survives(const qt_search* s, const AG_SRF_QTNODE* nd) { return s->best * PRUNE > nd->lower; }

static int nonempty(const AG_SRF_QTNODE* nd) { return nd && nd->state != ST_EMPTY; }

/* Sets the distance from X to the nearest point and to the farthest corner of the box. The block
   lies in its box, so its closest point is no nearer than lower and no farther than upper. The
   values hold for this X alone and must be computed again for another point. */
void ag_srf_qt_bounds(AG_SRF_QTNODE* nd, const double* X)
{
    /* Per axis, for a box from 2 to 5: X = 0 gives near -2 and far -5, while X = 4 gives near 0
       and far 2. Signs do not matter, as just the lengths are used. */
    double near[3], far[3];
    for (int i = 0; i < 3; ++i) {
        double lo = nd->box_min[i], hi = nd->box_max[i];
        if (X[i] < lo)
            near[i] = X[i] - lo, far[i] = X[i] - hi;
        else if (X[i] > hi)
            near[i] = X[i] - hi, far[i] = X[i] - lo;
        else
            near[i] = 0.0, far[i] = fmax(X[i] - lo, hi - X[i]);
    }
    nd->lower = ag_v_len(near, 3);
    nd->upper = ag_v_len(far, 3);
}

int ag_srf_qt_span_counts(const AG_SURFACE* srf, int* nu, int* nv)
{
    *nu = ag_srf_n_spans_u(srf);
    *nv = ag_srf_n_spans_v(srf);
    return *nu > 0 && *nv > 0;
}

/* The node starting the span k distinct knots further along one direction. */
static AG_SNODE* spans_on(AG_SNODE* nd, int k, int along_u)
{
    /* k = 0 gives the node itself, and running off the last knot gives NULL, which callers must
       expect. */
    for (int i = 0; i < k && nd; ++i)
        nd = ag_snode_span_next(nd, along_u);
    return nd;
}

/* Counts the control points that shape n spans. Steps go node by node, so repeated knots inside
   the block add their control points too. A single span takes no step and gives degree + 1, for
   example 4 for a cubic. */
int ag_srf_qt_cv_count(AG_SNODE* first, int n, int along_u, int degree)
{
    int steps = 0;
    AG_SNODE* end = spans_on(first, n - 1, along_u);
    for (AG_SNODE* nd = first; nd && nd != end; nd = along_u ? nd->unext : nd->vnext)
        ++steps;
    return steps + 1 + degree;
}

/* Boxes the control points of the block. With positive weights the surface block lies in their
   convex hull, and so in this box, which is what makes the bounds usable for pruning. */
void ag_srf_qt_box(AG_SRF_QTNODE* nd, AG_SURFACE* srf)
{
    AG_BOX* sbox = ag_srf_box(srf);
    for (int i = 0; i < 3; ++i) {
        /* Exchanged, so that the first control point sets both. */
        nd->box_min[i] = sbox ? sbox->max[i] : HUGE_VAL;
        nd->box_max[i] = sbox ? sbox->min[i] : -HUGE_VAL;
    }
    int cols = ag_srf_qt_cv_count(nd->first, nd->nu, 1, srf->mu);
    int rows = ag_srf_qt_cv_count(nd->first, nd->nv, 0, srf->mv);
    int hom = srf->ratu == -1 || srf->ratv == -1;
    AG_SNODE* row = nd->first;
    for (int j = 0; j < rows && row; ++j, row = row->vnext) {
        AG_SNODE* q = row;
        for (int i = 0; i < cols && q; ++i, q = q->unext) {
            /* Rational points are stored multiplied by their weight and must be divided before
               they can be compared in space. A zero weight leaves the coordinates undivided. */
            double w = hom ? q->Pw[3] : 1.0;
            for (int x = 0; x < 3; ++x) {
                double c = hom && w != 0.0 ? q->Pw[x] / w : q->Pw[x];
                nd->box_min[x] = fmin(nd->box_min[x], c);
                nd->box_max[x] = fmax(nd->box_max[x], c);
            }
        }
    }
}

/* Replaces the box of a single-span node by that of its Bezier patch and records the span's
   parameter rectangle as u start, v start, u end, v end. Must run after ag_srf_qt_box, whose box
   is the one kept if no patch can be made. */
void ag_srf_qt_leaf_box(AG_SRF_QTNODE* nd, AG_SURFACE* srf)
{
    AG_SNODE* f = nd->first;
    nd->domain[0] = *f->u;
    nd->domain[1] = *f->v;
    nd->domain[2] = *f->unext->u;
    nd->domain[3] = *f->vnext->v;
    /* The patch is taken at the surface's current node, so that is pointed at this span for the
       call and put back at once. */
    AG_SNODE* saved = srf->node;
    srf->node = f;
    int status = 0;
    AG_SURFACE* patch = ag_srf_patch_data(srf, NULL, &status);
    srf->node = saved;
    AG_BOX* box = patch ? ag_srf_box(patch) : NULL;
    if (box) {
        ag_v_copy(box->min, nd->box_min, 3);
        ag_v_copy(box->max, nd->box_max, 3);
        nd->box_kind = -1;
    } else {
        /* The control points' box stays. */
        nd->box_kind = 1;
    }
    /* Released after its box has been copied into the node. */
    ag_srf_release(&patch);
}

/* Fills a node, allocating it if *pnd is NULL. Gives 1 for a usable node, 0 for an empty block and
   -1 when memory ran out. Children of an existing node are not touched here, so ag_srf_qt_root
   frees them first. */
int ag_srf_qt_node_init(AG_SRF_QTNODE** pnd, int nu, int nv, AG_SNODE* first, AG_SRF_QTNODE* parent, AG_SURFACE* srf)
{
    /* Happens when a block one span wide is quartered. An existing node is marked empty rather
       than freed, and first, which may be NULL, is not read. */
    if (nu <= 0 || nv <= 0) {
        if (*pnd)
            (*pnd)->state = ST_EMPTY;
        return 0;
    }
    if (!*pnd) {
        *pnd = ag_alloc(sizeof **pnd);
        if (!*pnd)
            return -1;
        /* Zeroing also makes the four child pointers NULL, which the recursive walks rely on. */
        memset(*pnd, 0, sizeof **pnd);
    }
    AG_SRF_QTNODE* nd = *pnd;
    nd->nu = nu;
    nd->nv = nv;
    nd->first = first;
    nd->parent = parent;
    nd->status = S_UNTOUCHED;
    nd->box_kind = 0;
    memset(nd->domain, 0, sizeof nd->domain);
    nd->state = nu == 1 && nv == 1 ? ST_LEAF : ST_UNSPLIT;
    ag_srf_qt_box(nd, srf);
    if (nd->state == ST_LEAF)
        ag_srf_qt_leaf_box(nd, srf);
    return 1;
}

/* Builds an undivided root over the whole surface, or renews a given one in place after dropping
   its children. NULL means there was no root to return or it could not be allocated;
   ag_srf_closest_qt tells these apart by asking for the span counts again. */
AG_SRF_QTNODE* ag_srf_qt_root(AG_SURFACE* srf, AG_SRF_QTNODE* root)
{
    int nu, nv;
    if (!ag_srf_qt_span_counts(srf, &nu, &nv))
        return root;
    if (root)
        for (int k = 0; k < 4; ++k)
            ag_srf_qt_free(&root->child[k]);
    if (ag_srf_qt_node_init(&root, nu, nv, srf->node0, NULL, srf) < 0)
        return NULL;
    return root;
}

/* Quarters run counterclockwise from the low corner, and the low side takes the odd span: 5 by 1
   spans give blocks of 3 by 1, 2 by 1, 2 by 0 and 3 by 0, the last two being empty. */
void ag_srf_qt_quarters(const AG_SRF_QTNODE* nd, int* nus, int* nvs, AG_SNODE** firsts)
{
    int a = nd->nu / 2, c = nd->nv / 2;
    AG_SNODE* right = spans_on(nd->first, nd->nu - a, 1);
    AG_SNODE* up = spans_on(nd->first, nd->nv - c, 0);
    nus[0] = nd->nu - a, nvs[0] = nd->nv - c, firsts[0] = nd->first;
    nus[1] = a, nvs[1] = nd->nv - c, firsts[1] = right;
    nus[2] = a, nvs[2] = c, firsts[2] = spans_on(up, nd->nu - a, 1);
    nus[3] = nd->nu - a, nvs[3] = c, firsts[3] = up;
}

/* Creates the four children and their bounds for X. Gives 0 if the node was not waiting to be
   split and -1 when memory ran out. */
int ag_srf_qt_split(AG_SRF_QTNODE* nd, AG_SURFACE* srf, const double* X)
{
    if (nd->state != ST_UNSPLIT)
        return 0;
    int nus[4], nvs[4];
    AG_SNODE* firsts[4];
    ag_srf_qt_quarters(nd, nus, nvs, firsts);
    nd->state = ST_SPLIT;
    for (int k = 0; k < 4; ++k) {
        /* A start node past the last knot is NULL, so the count is forced to 0 and the child
           becomes empty before anything is read from it. */
        if (ag_srf_qt_node_init(&nd->child[k], firsts[k] ? nus[k] : 0, nvs[k], firsts[k], nd, srf) < 0)
            return -1;
        if (nonempty(nd->child[k])) {
            /* Provisional, as a sibling may still be undivided; expand sets the state again from
               all the children once it has worked through them. */
            if (nd->child[k]->state == ST_LEAF)
                nd->state = ST_BUILT;
            ag_srf_qt_bounds(nd->child[k], X);
        }
    }
    return 1;
}

/* Forgets the last query but keeps the splits and boxes, so that a reused tree need not be built
   again. */
void ag_srf_qt_reset(AG_SRF_QTNODE* nd)
{
    if (!nd)
        return;
    nd->status = S_UNTOUCHED;
    for (int k = 0; k < 4; ++k)
        ag_srf_qt_reset(nd->child[k]);
}

void ag_srf_qt_free(AG_SRF_QTNODE** pnd)
{
    if (!pnd || !*pnd)
        return;
    for (int k = 0; k < 4; ++k)
        ag_srf_qt_free(&(*pnd)->child[k]);
    ag_dealloc((void**)pnd, sizeof **pnd);
}

/* Marks a node candidate or pruned by the rule; 1 for a candidate. */
static int classify(qt_search* s, AG_SRF_QTNODE* nd)
{
    /* The answer depends on best at this moment, so nodes are classified again after best has
       dropped. */
    nd->status = survives(s, nd) ? S_CANDIDATE : S_PRUNED;
    return nd->status == S_CANDIDATE;
}

static void lower_best(qt_search* s, const AG_SRF_QTNODE* nd)
{
    if (nd->upper < s->best)
        s->best = nd->upper;
}

/* The child of a given status surviving the rule with the smallest upper
 * bound (the lower index on ties), or -1. */
static int pick(qt_search* s, AG_SRF_QTNODE* nd, int status)
{
    /* Children that no longer survive are pruned in passing. The caller must change the status of
       the child it gets, or its loop would pick the same one forever. */
    int k = -1;
    for (int i = 0; i < 4; ++i) {
        AG_SRF_QTNODE* c = nd->child[i];
        if (!nonempty(c) || c->status != status)
            continue;
        if (!survives(s, c)) {
            c->status = S_PRUNED;
            continue;
        }
        if (k < 0 || c->upper < nd->child[k]->upper)
            k = i;
    }
    return k;
}

/* The node's bounds become the smallest of its surviving children's. */
static int take_child_bounds(qt_search* s, AG_SRF_QTNODE* nd)
{
    int any = 0;
    for (int i = 0; i < 4; ++i) {
        AG_SRF_QTNODE* c = nd->child[i];
        if (!nonempty(c) || c->status == S_PRUNED || !survives(s, c))
            continue;
        /* Pruned children are left out, since they hold nothing nearer than best. If none
           survives, the node's bounds stay as they were and 0 is returned. */
        nd->lower = any ? fmin(nd->lower, c->lower) : c->lower;
        nd->upper = any ? fmin(nd->upper, c->upper) : c->upper;
        any = 1;
    }
    return any;
}

/* Refinement pass: bounds over the tree as built, nearest blocks first. */
static void ag_srf_qt_descend(qt_search* s, AG_SRF_QTNODE* nd)
{
    /* Nothing below to refine, so the node's own box is judged. A fresh tree ends here at its
       root. */
    if (nd->state != ST_SPLIT && nd->state != ST_BUILT) {
        ag_srf_qt_bounds(nd, s->X);
        if (classify(s, nd))
            lower_best(s, nd);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (nonempty(nd->child[i])) {
            /* Bounds left by an earlier query belong to another point and are replaced before any
               child is compared. */
            ag_srf_qt_bounds(nd->child[i], s->X);
            nd->child[i]->status = survives(s, nd->child[i]) ? S_UNTOUCHED : S_PRUNED;
        }
    int k;
    while ((k = pick(s, nd, S_UNTOUCHED)) >= 0) {
        nd->child[k]->status = S_CANDIDATE;
        ag_srf_qt_descend(s, nd->child[k]);
    }
    /* A child visited early may have survived a best that a later sibling has since lowered. */
    for (int i = 0; i < 4; ++i)
        if (nonempty(nd->child[i]))
            classify(s, nd->child[i]);
    if (!take_child_bounds(s, nd))
        nd->status = S_PRUNED;
}

/* Needs no splitting, so the whole subtree is put under search, even blocks that are too far away;
   pick and collect drop those by their lower bounds. */
static void mark_subtree(qt_search* s, AG_SRF_QTNODE* nd)
{
    ag_srf_qt_bounds(nd, s->X);
    nd->status = S_SEARCH;
    lower_best(s, nd);
    for (int i = 0; i < 4; ++i)
        if (nonempty(nd->child[i]))
            mark_subtree(s, nd->child[i]);
}

/* Expansion pass: splits what survives down to leaves. -1 when memory ran
 * out. */
static int expand(qt_search* s, AG_SRF_QTNODE* nd)
{
    if (nd->status == S_PRUNED)
        return 0;
    if (!survives(s, nd)) {
        nd->status = S_PRUNED;
        return 0;
    }
    if (nd->state == ST_BUILT || nd->state == ST_LEAF) {
        mark_subtree(s, nd);
        return 0;
    }
    if (nd->state == ST_UNSPLIT && ag_srf_qt_split(nd, s->srf, s->X) < 0)
        return -1;
    for (int i = 0; i < 4; ++i) {
        AG_SRF_QTNODE* c = nd->child[i];
        if (!nonempty(c))
            continue;
        /* Back to the plain box distances, as the refinement pass may have narrowed the stored
           bounds to those of surviving grandchildren. */
        ag_srf_qt_bounds(c, s->X);
        if (classify(s, c))
            lower_best(s, c);
    }
    int k;
    /* The smallest upper bound goes first, because it lowers best soonest and may prune siblings
       before they are split. */
    while ((k = pick(s, nd, S_CANDIDATE)) >= 0) {
        lower_best(s, nd->child[k]);
        nd->child[k]->status = S_SEARCH;
        if (expand(s, nd->child[k]) < 0)
            return -1;
    }
    /* Built needs every child that is not empty to be built or a leaf. A child pruned while still
       undivided has state -1, so the node stays split and a later query on the same tree can still
       open it. */
    int built = 1, searched = 0;
    for (int i = 0; i < 4; ++i) {
        AG_SRF_QTNODE* c = nd->child[i];
        if (!nonempty(c))
            continue;
        if (!survives(s, c))
            c->status = S_PRUNED;
        built &= c->state > 0;
        searched |= c->status == S_SEARCH;
    }
    nd->state = built ? ST_BUILT : ST_SPLIT;
    nd->status = searched ? S_SEARCH : S_PRUNED;
    take_child_bounds(s, nd);
    return 0;
}

/* Gives 1 if this leaf improved best. Otherwise the leaf is pruned, and a failed solve is also
   noted in s->failed. */
static int ag_srf_qt_leaf(qt_search* s, AG_SRF_QTNODE* nd)
{
    if (!survives(s, nd)) {
        nd->status = S_PRUNED;
        return 0;
    }
    /* The leaf's Bezier patch, projected by the global search's own patch
     * solver over its unit square. */
    AG_SNODE* saved = s->srf->node;
    s->srf->node = nd->first;
    int status = 0, r = 0;
    AG_SURFACE* patch = ag_srf_patch_data(s->srf, NULL, &status);
    s->srf->node = saved;
    double st[2] = {0.0, 0.0}, d2 = 0.0;
    if (patch) {
        patch->node = patch->node0;
        r = ag_srf_closest_patch_fn(patch, 0, s->X, st, &d2);
        ag_srf_release(&patch);
    }
    if (status != 0 || r < 0) {
        /* A leaf left unsearched would answer from the rest of the surface. */
        s->failed = 1;
        nd->status = S_PRUNED;
        return 0;
    }
    /* The solver answers in the unit square, so its result is stretched to the span: a u range
       from 2 to 4 and st[0] = 0.25 give u = 2.5. */
    double dist = sqrt(d2), u = nd->domain[0] + st[0] * (nd->domain[2] - nd->domain[0]);
    double v = nd->domain[1] + st[1] * (nd->domain[3] - nd->domain[1]);
    if (r >= 1 && dist < s->best) {
        s->best = dist;
        nd->lower = nd->upper = dist;
        s->uv[0] = u;
        s->uv[1] = v;
        nd->status = S_FOUND;
        return 1;
    }
    nd->status = S_PRUNED;
    return 0;
}

/* Collection pass: the leaves under search, nearest first. */
static int collect(qt_search* s, AG_SRF_QTNODE* nd)
{
    if (nd->state < 0 || nd->status == S_PRUNED || !survives(s, nd))
        return 0;
    if (nd->state == ST_LEAF)
        return ag_srf_qt_leaf(s, nd);
    int k, any = 0;
    /* Each child leaves the search status once visited, which ends the loop. A distance found in
       one child can prune the next before its patch is solved. */
    while ((k = pick(s, nd, S_SEARCH)) >= 0) {
        AG_SRF_QTNODE* c = nd->child[k];
        int got = collect(s, c);
        c->status = got ? S_FOUND : S_PRUNED;
        any |= got;
    }
    for (int i = 0; i < 4; ++i)
        if (nonempty(nd->child[i]) && nd->child[i]->status == S_FOUND)
            any = 1;
    return any;
}

/* Gives 1 with best and uv set, 0 when nothing nearer was found and -1 on failure; in the last two
   cases best and uv are unchanged. With keep, *best is a distance to beat. With reuse, *tree must
   have been built for this surface. The tree stays with the caller, after a failure as well. */
int ag_srf_closest_qt(AG_SURFACE* srf, const double* X, double* best, AG_SRF_QTNODE** tree, int keep, int reuse,
                      double* uv)
{
    if (!srf || !X || !best || !tree || !uv || srf->dim != 3)
        return 0;
    if (reuse && *tree)
        ag_srf_qt_reset(*tree);
    else {
        AG_SRF_QTNODE* root = ag_srf_qt_root(srf, *tree);
        /* With spans present, a missing root means memory ran out; without them there was nothing
           to search. */
        if (!root)
            return ag_srf_qt_span_counts(srf, &(int){0}, &(int){0}) ? -1 : 0;
        *tree = root;
    }
    AG_SRF_QTNODE* root = *tree;
    if (root->state == ST_EMPTY)
        return 0;
    ag_srf_qt_bounds(root, X);
    qt_search s = {srf, X, keep ? *best : root->upper, {uv[0], uv[1]}, 0, 0};
    double start = s.best;
    ag_srf_qt_descend(&s, root);
    /* Set regardless of what the refinement pass decided, since expand tests the root against best
       itself. */
    root->status = S_SEARCH;
    if (expand(&s, root) < 0)
        return -1;
    /* The passes above may have lowered the best distance to an upper
     * bound; the leaf projections must still beat the caller's. */
    int found = collect(&s, root) && s.best < start;
    /* Checked before anything is written, because a distance from the other leaves might not be
       the smallest. */
    if (s.failed)
        return -1;
    if (found) {
        uv[0] = s.uv[0];
        uv[1] = s.uv[1];
        *best = s.best;
    }
    return found;
}

/* Runs one query, either as a local search from run->uv over the whole domain or through a tree
   that lives for this call alone. */
int ag_srf_closest_qt_run(AG_SRF_QT_RUN* run)
{
    if (!run || !run->srf || !run->P)
        return 0;
    if (run->use_start) {
        double d[4], Q[3];
        if (ag_domain(run->srf, d) < 0)
            return 0;
        double u = run->uv[0], v = run->uv[1];
        /* ag_domain gives the low corner first and the high corner after it, so d and d + 2 are
           the two corners of the search box. */
        int r = ag_srf_closest_in_box(run->srf, run->P, &u, &v, d, d + 2, Q, -1.0);
        if (r) {
            run->uv[0] = u;
            run->uv[1] = v;
            run->best = sqrt(ag_v_dist2(Q, run->P, 3));
        }
        return r;
    }
    AG_SRF_QTNODE* tree = NULL;
    int r = ag_srf_closest_qt(run->srf, run->P, &run->best, &tree, run->keep, 0, run->uv);
    /* Also needed after a failure, when a partly built tree is left behind. */
    ag_srf_qt_free(&tree);
    return r;
}
