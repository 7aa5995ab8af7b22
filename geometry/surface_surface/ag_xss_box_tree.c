/* Box trees over two surfaces' spans for their intersection: building,
 * the paired descent that marks leaves, leaf preparation with shared edge
 * forms, and the partner lists of the leaves. */
#include <string.h>

#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_xss_box_tree.h"
#include "geometry/curve_surface/ag_xcs_internal.h"
#include "geometry/surface_surface/ag_xss_internal.h"

/* Covers each surface's spans with a binary tree of nested boxes and descends the two trees
   together to find which leaf spans may meet. ag_srf_box_trees sets the order: build, mark
   overlapping leaves, prepare only those, clear the marks, refit the inner boxes, pair leaves from
   A's side and mirror the pairs into B. Marking and preparation share the flag, which an inner
   node carries when a leaf below it does. Neighbouring leaves share edge forms by pointer, and
   edge_own tells which leaf frees them. */
static int is_leaf(const AG_XSS_BOX_NODE* nd) { return !nd->child0 && !nd->child1; }

/* ---- Building ---------------------------------------------------------------------- */

int ag_xss_span_box(AG_SURFACE* srf, AG_SNODE* node, AG_BOX* box)
{
    /* The box routines work on the current span, srf->node, so it is swapped in for the call and
       put back on success and failure alike. */
    AG_SNODE* saved = srf->node;
    srf->node = node;
    int r = 0;
    if (ag_srf_has_tag38(srf))
        r = ag_srf_evaluator_box_cb(srf, 1, box) == 0 ? 0 : -1;
    /* A surface in use with a box given: the box is filled. */
    else
        (void)ag_srf_span_box(srf, box);
    srf->node = saved;
    return r;
}

static AG_SNODE* spans_after(AG_SNODE* nd, int k, int along_u)
{
    for (int i = 0; i < k && nd; ++i)
        nd = ag_snode_span_next(nd, along_u);
    return nd;
}

/* Builds the subtree over nu by nv spans from node, whose span indices are iu and iv. Both counts
   must be at least 1, since the recursion ends only at a 1 by 1 block. A failure anywhere below
   frees the partial subtree and comes back as NULL. */
AG_XSS_BOX_NODE* ag_srf_box_tree_build(AG_SURFACE* srf, AG_SNODE* node, int nu, int nv, int iu, int iv, int depth_arg,
                                       double tol, int* counter)
{
    ++*counter;
    AG_XSS_BOX_NODE* nd = ag_alloc(sizeof *nd);
    if (!nd)
        return NULL;
    memset(nd, 0, sizeof *nd);
    nd->box = ag_box_new(3);
    if (!nd->box) {
        ag_dealloc((void**)&nd, sizeof *nd);
        return NULL;
    }
    nd->nu = nu;
    nd->nv = nv;
    nd->iu = iu;
    nd->iv = iv;
    nd->node = node;
    nd->serial = *counter;
    if (nu == 1 && nv == 1) {
        /* A leaf without its box would hide its span from the search. */
        if (ag_xss_span_box(srf, node, nd->box) != 0)
            ag_xss_box_tree_free(&nd);
        return nd;
    }
    /* The longer side is halved, ties going to u, and child0 takes the odd span. With nu = 3 and
       nv = 2, first is 2: child0 covers 2 by 2 spans at iu, child1 covers 1 by 2 at iu + 2. */
    int along_v = nu < nv, n = along_v ? nv : nu, first = n - n / 2;
    AG_SNODE* second = spans_after(node, first, !along_v);
    nd->child0 = along_v ? ag_srf_box_tree_build(srf, node, nu, first, iu, iv, depth_arg, tol, counter)
                         : ag_srf_box_tree_build(srf, node, first, nv, iu, iv, depth_arg, tol, counter);
    nd->child1 = along_v ? ag_srf_box_tree_build(srf, second, nu, n / 2, iu, iv + first, depth_arg, tol, counter)
                         : ag_srf_box_tree_build(srf, second, n / 2, nv, iu + first, iv, depth_arg, tol, counter);
    /* A tree short of a child would leave its spans out of the
     * intersection: it is no tree. */
    if (!nd->child0 || !nd->child1) {
        ag_xss_box_tree_free(&nd);
        return NULL;
    }
    nd->child0->parent = nd;
    nd->child1->parent = nd;
    ag_box_union(nd->child0->box, nd->child1->box, nd->box, 3);
    return nd;
}

AG_XSS_BOX_NODE* ag_srf_box_tree(int depth_arg, double tol, AG_SURFACE* srf)
{
    int counter = 0;
    return ag_srf_box_tree_build(srf, srf->node0, ag_srf_n_spans_u(srf), ag_srf_n_spans_v(srf), 0, 0, depth_arg, tol,
                                 &counter);
}

static void leaf_pair_contents_free(void* rec)
{
    AG_LEAF_PAIR* lp = rec;
    for (int i = 0; i < 4; ++i)
        ag_csxd_ring_free(&lp->edge_pts[i]);
}

/* Frees children before their parent and accepts a null slot or an empty tree. Pair records go
   with the leaf that lists them, but their partner leaves belong to the other tree and are left
   alone. */
int ag_xss_box_tree_free(AG_XSS_BOX_NODE** proot)
{
    AG_XSS_BOX_NODE* nd = proot ? *proot : NULL;
    if (!nd)
        return 0;
    ag_xss_box_tree_free(&nd->child0);
    ag_xss_box_tree_free(&nd->child1);
    /* A neighbour may hold the same edge form without edge_own; freeing it there too would free it
       twice. */
    for (int i = 0; i < 4; ++i)
        if (nd->edge_own[i])
            ag_bs_forms_free(&nd->edge_forms[i]);
    ag_srf_forms_free(&nd->forms);
    ag_xss_ring_free(&nd->pairs, sizeof(AG_LEAF_PAIR), leaf_pair_contents_free);
    ag_box_free(&nd->box, 3);
    ag_dealloc((void**)proot, sizeof(AG_XSS_BOX_NODE));
    return 0;
}

/* ---- Paired descent ------------------------------------------------------------------ */

void ag_box_tree_mark(AG_XSS_BOX_NODE* a, AG_XSS_BOX_NODE* b, double tol)
{
    /* Marks add up over the calls and are not cleared here. Boxes that fail the overlap test cut
       off both subtrees at once. */
    if (!a || !b || !ag_box_overlap(a->box, b->box, tol, 3))
        return;
    if (is_leaf(a) && is_leaf(b)) {
        a->flag = b->flag = 1;
        return;
    }
    if (is_leaf(a) || is_leaf(b)) {
        AG_XSS_BOX_NODE* leaf = is_leaf(a) ? a : b;
        AG_XSS_BOX_NODE* in = is_leaf(a) ? b : a;
        AG_XSS_BOX_NODE* kids[2] = {in->child0, in->child1};
        for (int k = 0; k < 2; ++k) {
            ag_box_tree_mark(is_leaf(a) ? leaf : kids[k], is_leaf(a) ? kids[k] : leaf, tol);
            if (kids[k] && kids[k]->flag)
                in->flag = 1;
        }
        return;
    }
    AG_XSS_BOX_NODE* ka[2] = {a->child0, a->child1};
    AG_XSS_BOX_NODE* kb[2] = {b->child0, b->child1};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            ag_box_tree_mark(ka[i], kb[j], tol);
    /* Preparation and unmarking stop at an unflagged node, so without this step they would miss
       the flagged leaves under it. */
    for (int k = 0; k < 2; ++k) {
        if (ka[k] && ka[k]->flag)
            a->flag = 1;
        if (kb[k] && kb[k]->flag)
            b->flag = 1;
    }
}

void ag_box_tree_unmark(AG_XSS_BOX_NODE* root)
{
    if (!root || !root->flag)
        return;
    root->flag = 0;
    ag_box_tree_unmark(root->child0);
    ag_box_tree_unmark(root->child1);
}

void ag_box_tree_union(AG_XSS_BOX_NODE* root)
{
    if (!root || is_leaf(root))
        return;
    ag_box_tree_union(root->child0);
    ag_box_tree_union(root->child1);
    if (root->child0 && root->child1)
        ag_box_union(root->child0->box, root->child1->box, root->box, 3);
    else
        ag_box_copy((root->child0 ? root->child0 : root->child1)->box, root->box, 3);
}

/* The slab of a prepared leaf's patch, null when it has none. */
static AG_SLAB* leaf_slab(AG_XSS_BOX_NODE* leaf, int* err)
{
    if (!leaf->forms)
        return NULL;
    AG_SRF_SEG* seg = ag_srf_forms_segments(leaf->forms, err);
    return seg ? seg->bound : NULL;
}

void ag_box_tree_pair(AG_XSS_BOX_NODE* p, AG_XSS_BOX_NODE* q, double tol, int* err)
{
    /* Records pairs on p's side only. The last combination of children is handled by looping
       instead of recursing, and an error from a recursive call ends the loop through the !*err
       test. */
    while (p && q && !*err && ag_box_overlap(p->box, q->box, tol, 3)) {
        if (is_leaf(p) && is_leaf(q)) {
            AG_SLAB* sp = leaf_slab(p, err);
            AG_SLAB* sq = *err ? NULL : leaf_slab(q, err);
            /* The slab test can only reject: if either leaf has no slab, overlapping boxes are
               enough to keep the pair. */
            if (*err || (sp && sq && !ag_slab_slab_near(sp, sq, tol)))
                return;
            AG_LEAF_PAIR* lp = ag_xss_ring_add(&p->pairs, sizeof(AG_LEAF_PAIR));
            if (!lp) {
                *err = 1;
                return;
            }
            lp->partner = q;
            p->pairs = lp;
            return;
        }
        if (is_leaf(p)) {
            ag_box_tree_pair(p, q->child0, tol, err);
            q = q->child1;
        } else if (is_leaf(q)) {
            ag_box_tree_pair(p->child0, q, tol, err);
            p = p->child1;
        } else {
            ag_box_tree_pair(p->child0, q->child0, tol, err);
            ag_box_tree_pair(p->child0, q->child1, tol, err);
            ag_box_tree_pair(p->child1, q->child0, tol, err);
            p = p->child1;
            q = q->child1;
        }
    }
}

AG_XSS_BOX_NODE* ag_box_tree_first_leaf(AG_XSS_BOX_NODE* root)
{
    while (root && !is_leaf(root))
        root = root->child0 ? root->child0 : root->child1;
    return root;
}

/* Climbs to the nearest first child that has a sibling, then takes that sibling's first leaf. The
   climb does not stop at a subtree's top, so EACH_LEAF needs the root of the whole tree. */
AG_XSS_BOX_NODE* ag_box_tree_next_leaf(AG_XSS_BOX_NODE* leaf)
{
    for (AG_XSS_BOX_NODE* nd = leaf; nd && nd->parent; nd = nd->parent)
        if (nd == nd->parent->child0 && nd->parent->child1)
            return ag_box_tree_first_leaf(nd->parent->child1);
    return NULL;
}

#define EACH_LEAF(lf, root) for (AG_XSS_BOX_NODE* lf = ag_box_tree_first_leaf(root); lf; lf = ag_box_tree_next_leaf(lf))
/* The list is a ring, so the walk ends when next comes back to first. That expression is read
   again at each step, so the loop body must not change the list head. */
#define EACH_PAIR(lp, first) for (AG_LEAF_PAIR* lp = (first); lp; lp = lp->next == (first) ? NULL : lp->next)

/* Adds records only to the partners' lists in the other tree, so the rings being walked here stay
   as they are. After -1 the other tree's lists are incomplete. */
int ag_box_tree_mirror_pairs(AG_XSS_BOX_NODE* treeA)
{
    EACH_LEAF(leaf, treeA)
    EACH_PAIR(lp, leaf->pairs)
    {
        AG_XSS_BOX_NODE* q = lp->partner;
        AG_LEAF_PAIR* m = ag_xss_ring_add(&q->pairs, sizeof(AG_LEAF_PAIR));
        if (!m)
            return -1;
        m->partner = leaf;
        q->pairs = m;
    }
    return 0;
}

int ag_snode_cmp_vu(const AG_SNODE* a, const AG_SNODE* b)
{
    if (*a->v != *b->v)
        return *a->v < *b->v ? -1 : 1;
    if (*a->u != *b->u)
        return *a->u < *b->u ? -1 : 1;
    return 0;
}

/* Merge sort on an open list (prev links repaired by the caller). */
static AG_LEAF_PAIR* merge_sort(AG_LEAF_PAIR* list, int n)
{
    /* The count n, not a null link, bounds each part, because the input is still a ring; the null
       is written once a part is down to one record. */
    if (n <= 1) {
        if (list)
            list->next = NULL;
        return list;
    }
    /* The middle must be found before the first half is sorted, since sorting rewrites next. For n
       = 5 the halves hold 2 and 3 records. */
    AG_LEAF_PAIR* mid = list;
    for (int i = 0; i < n / 2; ++i)
        mid = mid->next;
    AG_LEAF_PAIR* a = merge_sort(list, n / 2);
    AG_LEAF_PAIR* b = merge_sort(mid, n - n / 2);
    AG_LEAF_PAIR head = {0};
    AG_LEAF_PAIR* tail = &head;
    while (a && b) {
        /* b is taken only when strictly smaller, so records with equal keys keep their order. */
        AG_LEAF_PAIR** take = ag_snode_cmp_vu(b->partner->node, a->partner->node) < 0 ? &b : &a;
        tail->next = *take;
        tail = *take;
        *take = (*take)->next;
    }
    tail->next = a ? a : b;
    return head.next;
}

AG_LEAF_PAIR* ag_leaf_pair_sort(AG_LEAF_PAIR* list)
{
    int n = ag_xss_ring_count(list);
    if (n <= 1)
        return list;
    AG_LEAF_PAIR* first = merge_sort(list, n);
    AG_LEAF_PAIR* last = first;
    while (last->next) {
        last->next->prev = last;
        last = last->next;
    }
    last->next = first;
    first->prev = last;
    return first;
}

void ag_box_tree_sort_pairs(AG_XSS_BOX_NODE* root)
{
    EACH_LEAF(leaf, root)
    leaf->pairs = ag_leaf_pair_sort(leaf->pairs);
}

AG_XSS_BOX_NODE* ag_box_tree_find_leaf(AG_XSS_BOX_NODE* root, const AG_SNODE* node, AG_XSS_BOX_NODE** leaf)
{
    *leaf = NULL;
    EACH_LEAF(lf, root)
    if (lf->node == node) {
        *leaf = lf;
        break;
    }
    return *leaf;
}

/* ---- Neighbours and edge ownership -------------------------------------------------------- */

static int on_vmin(const AG_SURFACE* srf, const AG_SNODE* nd) { return nd->v == srf->node0->v; }
/* These tests compare addresses, not parameter values, so they rely on the nodes of one grid line
   sharing the same u or v pointer. */
static int on_umin(const AG_SURFACE* srf, const AG_SNODE* nd) { return nd->u == srf->node0->u; }
static int on_umax(const AG_SURFACE* srf, const AG_SNODE* nd) { return nd->unext->u == srf->noden->u; }
static int on_vmax(const AG_SURFACE* srf, const AG_SNODE* nd) { return nd->vnext->v == srf->noden->v; }

/* The start node of the last span along u (v) of the row (column) of nd. */
static AG_SNODE* last_span(AG_SURFACE* srf, AG_SNODE* nd, int along_u)
{
    while (!(along_u ? on_umax(srf, nd) : on_vmax(srf, nd)))
        nd = ag_snode_span_next(nd, along_u);
    return nd;
}

/* On a boundary the search wraps to the far end if formu or formv is nonzero, and otherwise gives
   NULL. With four spans along a wrapping u, edge 1 of span 3 leads to span 0, and edge 3 of span 0
   to span 3. A single wrapping span is its own neighbour. */
AG_SNODE* ag_srf_span_neighbour(AG_SNODE* node, int edge, AG_SURFACE* srf)
{
    if (!node)
        return NULL;
    switch (edge) {
    case 0:
        if (!on_vmin(srf, node))
            return ag_snode_span_prev(node, 0);
        return srf->formv ? last_span(srf, node, 0) : NULL;
    case 1:
        if (!on_umax(srf, node))
            return ag_snode_span_next(node, 1);
        if (!srf->formu)
            return NULL;
        while (!on_umin(srf, node))
            node = ag_snode_span_prev(node, 1);
        return node;
    case 2:
        if (!on_vmax(srf, node))
            return ag_snode_span_next(node, 0);
        if (!srf->formv)
            return NULL;
        while (!on_vmin(srf, node))
            node = ag_snode_span_prev(node, 0);
        return node;
    case 3:
        if (!on_umin(srf, node))
            return ag_snode_span_prev(node, 1);
        return srf->formu ? last_span(srf, node, 1) : NULL;
    default:
        return NULL;
    }
}

/* Gives each edge at most one owner: a span owns its max edges, and its min edges only on the
   surface's min boundary. Three spans along an open u make four curves, edge 1 of each and edge 3
   of the first. With formu > 0 the last span gives up edge 1, which the first span has as edge 3.
   Pole values 1 and 3 leave the min boundary unowned, 2 and 3 the max boundary. */
int ag_srf_span_edge_owned(AG_SURFACE* srf, AG_SNODE* node, int edge)
{
    switch (edge) {
    case 0:
        return on_vmin(srf, node) && srf->polev != 1 && srf->polev != 3;
    case 3:
        return on_umin(srf, node) && srf->poleu != 1 && srf->poleu != 3;
    case 1:
        return !(on_umax(srf, node) && (srf->poleu == 2 || srf->poleu == 3 || srf->formu > 0));
    case 2:
        return !(on_vmax(srf, node) && (srf->polev == 2 || srf->polev == 3 || srf->formv > 0));
    default:
        return 0;
    }
}

/* ---- Leaf preparation ------------------------------------------------------------------------- */

/* The spline forms of a patch's boundary curve 0 v-min, 1 u-max, 2 v-max,
 * 3 u-min, running with the patch's parameter. */
static AG_BS_FORMS* patch_edge_forms(AG_SURFACE* patch, int edge)
{
    AG_SPLINE* E = edge == 0   ? ag_srf_bnd_row_v(0, patch, NULL)
                   : edge == 1 ? ag_srf_bnd_row_u(1, patch, NULL)
                   : edge == 2 ? ag_srf_bnd_row_v(1, patch, NULL)
                               : ag_srf_bnd_row_u(0, patch, NULL);
    AG_BS_FORMS* ef = E ? ag_bs_forms_new(3) : NULL;
    if (!ef) {
        ag_bs_release(&E);
        return NULL;
    }
    E->ctype = AG_BEZIER;
    ef->nonhom = E;
    return ef;
}

static double* grid_point(AG_SNODE* nd, int su, int sv)
{
    for (int i = 0; i < su; ++i)
        nd = nd->unext;
    for (int j = 0; j < sv; ++j)
        nd = nd->vnext;
    return nd->Pw;
}

/* Works in three steps: make the owned edges, hand them to the neighbours, then make those that no
   neighbour will supply. On failure the forms already made stay with the leaf until the tree is
   freed. */
int ag_box_leaf_prepare(AG_XSS_BOX_NODE* leaf, AG_SURFACE* srf, AG_XSS_BOX_NODE* root)
{
    AG_SURFACE* patch = ag_srf_forms_nonhom(leaf->forms);
    if (!patch)
        return 1;
    /* Edge i joins corners i and (i + 1) % 4. The corners point into the patch's own control net,
       so they hold only while leaf->forms lives. */
    leaf->corner[0] = grid_point(patch->node0, 0, 0);
    leaf->corner[1] = grid_point(patch->node0, patch->mu, 0);
    leaf->corner[2] = grid_point(patch->node0, patch->mu, patch->mv);
    leaf->corner[3] = grid_point(patch->node0, 0, patch->mv);
    for (int i = 0; i < 4; ++i)
        if (!leaf->edge_forms[i] && ag_srf_span_edge_owned(srf, leaf->node, i)) {
            leaf->edge_forms[i] = patch_edge_forms(patch, i);
            leaf->edge_own[i] = leaf->edge_forms[i] != NULL;
            if (!leaf->edge_forms[i])
                return 1;
        }
    AG_XSS_BOX_NODE* nb[4];
    /* The leaf also comes back through the out-slot, null when none; that is checked. */
    for (int i = 0; i < 4; ++i)
        (void)ag_box_tree_find_leaf(root, ag_srf_span_neighbour(leaf->node, i, srf), &nb[i]);
    /* The shared edge has the opposite number next door: u-max, 1, is the neighbour's u-min, 3.
       The neighbour gets the pointer without edge_own, and a slot already filled is kept. */
    for (int i = 0; i < 4; ++i)
        if (leaf->edge_forms[i] && nb[i] && !nb[i]->edge_forms[(i + 2) % 4])
            nb[i]->edge_forms[(i + 2) % 4] = leaf->edge_forms[i];
    /* An unflagged neighbour will not be prepared and cannot hand its edge over, so this leaf
       makes its own. With a flagged one the slot stays empty until that neighbour's turn, so the
       marks must last until the whole tree is prepared. */
    for (int i = 0; i < 4; ++i)
        if (!leaf->edge_forms[i] && nb[i] && !nb[i]->edge_forms[(i + 2) % 4] && !nb[i]->flag) {
            leaf->edge_forms[i] = patch_edge_forms(patch, i);
            leaf->edge_own[i] = leaf->edge_forms[i] != NULL;
            if (!leaf->edge_forms[i])
                return 1;
        }
    return 0;
}

void ag_box_tree_prepare_marked(AG_SURFACE* srf, AG_XSS_BOX_NODE* node, AG_XSS_BOX_NODE* root, int* err)
{
    if (!node || !node->flag || *err)
        return;
    if (!is_leaf(node)) {
        ag_box_tree_prepare_marked(srf, node->child0, root, err);
        ag_box_tree_prepare_marked(srf, node->child1, root, err);
        return;
    }
    AG_SNODE* saved = srf->node;
    srf->node = node->node;
    int e = 0;
    AG_SURFACE* patch = ag_srf_forms_span_patch(srf, &node->forms, &e);
    srf->node = saved;
    if (!patch || e) {
        ag_srf_forms_free(&node->forms);
        *err = e ? e : 1;
        return;
    }
    patch->stype = AG_BEZIER;
    ag_srf_box_invalidate(patch);
    /* The patch's box replaces the span box, which stays if none comes back. Ancestor boxes do not
       follow until ag_box_tree_union runs. */
    AG_BOX* exact = ag_srf_box(patch);
    if (exact)
        ag_box_copy(exact, node->box, 3);
    /* A leaf without its edges would lose the crossings on them. */
    if (ag_box_leaf_prepare(node, srf, root))
        *err = 1;
}

/* *err is raised but not reset here, so it must be zero on entry. On failure the trees built so
   far stay in *rootA and *rootB for the caller to free. */
void ag_srf_box_trees(AG_SURFACE* srfA, AG_SURFACE* srfB, int depth_arg, double tol, AG_XSS_BOX_NODE** rootA,
                      AG_XSS_BOX_NODE** rootB, int* err)
{
    *rootA = ag_srf_box_tree(depth_arg, tol, srfA);
    *rootB = ag_srf_box_tree(depth_arg, tol, srfB);
    if (!*rootA || !*rootB) {
        *err = 1;
        return;
    }
    ag_box_tree_mark(*rootA, *rootB, tol);
    ag_box_tree_prepare_marked(srfA, *rootA, *rootA, err);
    if (!*err)
        ag_box_tree_prepare_marked(srfB, *rootB, *rootB, err);
    if (*err)
        return;
    /* The marks may go only now that both trees are prepared. The inner boxes must be refitted
       before pairing, which descends through them again and can drop leaf pairs that marking let
       through. */
    ag_box_tree_unmark(*rootA);
    ag_box_tree_unmark(*rootB);
    ag_box_tree_union(*rootA);
    ag_box_tree_union(*rootB);
    ag_box_tree_pair(*rootA, *rootB, tol, err);
    if (*err)
        return;
    ag_box_tree_sort_pairs(*rootA);
    /* A pair missing from B's side would hide its crossings from B. */
    if (ag_box_tree_mirror_pairs(*rootA) != 0) {
        *err = 1;
        return;
    }
    ag_box_tree_sort_pairs(*rootB);
}
