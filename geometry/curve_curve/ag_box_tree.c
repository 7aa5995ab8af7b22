/* Box trees of curve pieces: a root for the whole curve, split on demand by
 * halving its list of splines and then a spline's run of spans, down to one
 * span of nonzero length; nodes live while pending pairs hold them. Also
 * the pair stack that the descents keep. */
#include "geometry/ag_curve_intersect.h"

/* One knot interval of nonzero length on: the next node at least, then on
 * over the nodes that share its knot. */
static AG_CNODE* step_span(AG_CNODE* q)
{
    q = q->next;
    /* Knots are compared by address: nodes of one multiple knot point to the same value. The walk
       stops on the last of them, where the next span starts. */
    while (q && q->next && q->t == q->next->t)
        q = q->next;
    return q;
}

/* An item has two forms. With node NULL, n counts whole splines from bs on; otherwise n counts the
   nonzero spans of bs from node on. The index is the 1-based place of bs in the curve. */
void ag_box_tree_item_init(AG_CURVE* crv, AG_BOX_TREE_ITEM* item)
{
    item->index = 1;
    item->bs = crv->bs0;
    if (crv->nbs < 2) {
        item->node = crv->bs0 ? crv->bs0->node0 : NULL;
        item->n = ag_bs_n_distinct_spans(crv->bs0);
    } else {
        item->node = NULL;
        item->n = crv->nbs;
    }
}

static AG_BOX_TREE_ITEM* item_new(AG_SPLINE* bs, AG_CNODE* node, int n, int index)
{
    AG_BOX_TREE_ITEM* item = ag_alloc(sizeof *item);
    if (!item)
        return NULL;
    item->bs = bs;
    item->node = node;
    item->n = n;
    item->index = index;
    /* A piece of one spline is always kept as its run of spans. */
    if (!node && n == 1) {
        item->node = bs->node0;
        item->n = ag_bs_n_distinct_spans(bs);
    }
    return item;
}

int ag_box_tree_item_split(const AG_BOX_TREE_ITEM* item, AG_BOX_TREE_ITEM** halves)
{
    halves[0] = halves[1] = NULL;
    /* The first half takes the odd one: five splines from index 1 split into three at index 1 and
       two at index 4. Halves of a span run stay in one spline and so keep its index. */
    int n = item->n, h = (n + 1) / 2;
    if (item->node && n < 2)
        return 0;
    if (!item->node) {
        AG_SPLINE* second = item->bs;
        for (int i = 0; i < h; ++i)
            second = second->next;
        halves[0] = item_new(item->bs, NULL, h, item->index);
        halves[1] = item_new(second, NULL, n - h, item->index + h);
    } else {
        AG_CNODE* second = item->node;
        for (int i = 0; i < h && second; ++i)
            second = step_span(second);
        halves[0] = item_new(item->bs, item->node, h, item->index);
        halves[1] = item_new(item->bs, second, n - h, item->index);
    }
    /* The halves come as a pair or not at all, so one that was made alone is released. */
    if (!halves[0] || !halves[1]) {
        for (int i = 0; i < 2; ++i)
            if (halves[i])
                ag_dealloc((void**)&halves[i], sizeof(AG_BOX_TREE_ITEM));
        return 0;
    }
    return 1;
}

int ag_bs_span_cv_count(const AG_CNODE* node, int n, int degree)
{
    if (!node || n < 1)
        return 0;
    /* The first span needs degree + 1 control points, and each further span adds as many as the
       multiplicity of the knot before it. A cubic run of three spans has 4 + 1 + 1 = 6 with simple
       inner knots, and 7 if one is double. */
    int count = degree + 1;
    for (int i = 1; i < n && node; ++i) {
        const AG_CNODE* next = step_span((AG_CNODE*)node);
        for (const AG_CNODE* q = node; q && q != next; q = q->next)
            ++count;
        node = next;
    }
    return count;
}

static void cartesian(const AG_SPLINE* bs, const double* Pw, double* X)
{
    if (bs->rat == -1)
        ag_v_scale(1.0 / Pw[bs->dim], Pw, X, bs->dim);
    else
        ag_v_copy(Pw, X, bs->dim);
}

/* Nonzero means failure here. An item without a spline returns 0 and leaves the box untouched. */
int ag_box_tree_item_box(AG_BOX* box, const AG_BOX_TREE_ITEM* item, int dim)
{
    if (!item->bs)
        return 0;
    if (!item->node) {
        AG_SPLINE* bs = item->bs;
        for (int i = 0; i < item->n; ++i, bs = bs->next) {
            AG_BOX* b = ag_box(bs);
            if (!b)
                return 1;
            /* The box arrives without usable contents, so the first spline's box is copied and
               only later ones are merged. */
            if (i == 0)
                ag_box_copy(b, box, dim);
            else
                ag_box_union(box, b, box, dim);
        }
        return 0;
    }
    double X[AG_MAX_DIM];
    /* The box bounds the control points rather than the curve. With positive weights the curve
       stays within their hull, so the box may be loose but does not cut the curve. */
    const AG_CNODE* q = item->node;
    cartesian(item->bs, q->Pw, X);
    ag_v_copy(X, box->min, dim);
    ag_v_copy(X, box->max, dim);
    int count = ag_bs_span_cv_count(q, item->n, item->bs->degree);
    for (int i = 1; i < count && q->next; ++i) {
        q = q->next;
        cartesian(item->bs, q->Pw, X);
        ag_box_add_pt(box, X, box, dim);
    }
    return 0;
}

/* The node owns the item only on success; after NULL the caller must still free it. The box is
   allocated here but filled by the caller. */
static AG_BOX_TREE* node_new(AG_BOX_TREE_ITEM* item, AG_BOX_TREE* parent, int dim)
{
    AG_BOX_TREE* node = ag_alloc(sizeof *node);
    if (!node)
        return NULL;
    node->item = item;
    node->box = ag_box_new(dim);
    node->parent = parent;
    node->child[0] = node->child[1] = NULL;
    node->refs = 0;
    node->forms = NULL;
    if (!node->box) {
        ag_dealloc((void**)&node, sizeof *node);
        return NULL;
    }
    return node;
}

AG_BOX_TREE* ag_box_tree_node_new(AG_CURVE* crv)
{
    if (!crv || !crv->bs0)
        return NULL;
    AG_BOX_TREE_ITEM* item = ag_alloc(sizeof *item);
    if (!item)
        return NULL;
    ag_box_tree_item_init(crv, item);
    AG_BOX* box = ag_box(crv);
    AG_BOX_TREE* node = box ? node_new(item, NULL, crv->dim) : NULL;
    if (!node) {
        ag_dealloc((void**)&item, sizeof *item);
        return NULL;
    }
    /* The node needs its own copy, because ag_box_tree_free releases node->box. */
    ag_box_copy(box, node->box, crv->dim);
    return node;
}

/* Returns 1 with the node itself when it is down to a single span, 0 with its two children, and -1
   with a count of 0 on failure. */
int ag_box_tree_split(AG_BOX_TREE* node, int* count, AG_BOX_TREE** nodes, int dim)
{
    if (node->item->node && node->item->n <= 1) {
        *count = 1;
        nodes[0] = node;
        return 1;
    }
    /* Children are built on the first split and handed out again when the node turns up in another
       pair. */
    if (!node->child[0]) {
        AG_BOX_TREE_ITEM* halves[2];
        if (!ag_box_tree_item_split(node->item, halves)) {
            *count = 0;
            return -1;
        }
        for (int i = 0; i < 2; ++i) {
            AG_BOX_TREE* child = node_new(halves[i], node, dim);
            if (!child) {
                /* Only the halves from i on are freed, since an earlier one already belongs to
                   child[0]. */
                for (int j = i; j < 2; ++j)
                    ag_dealloc((void**)&halves[j], sizeof(AG_BOX_TREE_ITEM));
                *count = 0;
                return -1;
            }
            node->child[i] = child;
            if (ag_box_tree_item_box(child->box, child->item, dim)) {
                *count = 0;
                return -1;
            }
        }
    }
    *count = 2;
    nodes[0] = node->child[0];
    nodes[1] = node->child[1];
    return 0;
}

void ag_box_tree_free(AG_BOX_TREE** pnode, int dim)
{
    AG_BOX_TREE* node = pnode ? *pnode : NULL;
    /* A node with a parent is left for that parent to release, and one held by a pending pair
       stays alive. */
    if (!node || node->parent || node->refs > 0)
        return;
    for (int i = 0; i < 2; ++i)
        if (node->child[i]) {
            AG_BOX_TREE* child = node->child[i];
            /* Without a parent the child passes the test above and is freed in turn. If a pair
               still holds it, it lives on as a root of its own until a later call finds it with no
               references. */
            child->parent = NULL;
            node->child[i] = NULL;
            ag_box_tree_free(&child, dim);
        }
    ag_bs_forms_free(&node->forms);
    ag_dealloc((void**)&node->item, sizeof(AG_BOX_TREE_ITEM));
    ag_box_free(&node->box, dim);
    ag_dealloc((void**)pnode, sizeof(AG_BOX_TREE));
}

int ag_box_pair_push(AG_BOX_TREE* a, AG_BOX_TREE* b, AG_BOX_PAIR** stack)
{
    AG_BOX_PAIR* pair = ag_alloc(sizeof *pair);
    if (!pair)
        return 0;
    pair->a = a;
    pair->b = b;
    /* References are counted per pair, and only once the pair exists, so a failed push leaves both
       counts as they were. */
    a->refs++;
    b->refs++;
    pair->next = *stack;
    *stack = pair;
    return 1;
}

/* The pair's hold ends here, so the caller must push the nodes again or offer them to
   ag_box_tree_free. The pair pushed last comes out first. */
int ag_box_pair_pop(AG_BOX_PAIR** stack, AG_BOX_TREE** a, AG_BOX_TREE** b)
{
    AG_BOX_PAIR* pair = *stack;
    if (!pair) {
        *a = *b = NULL;
        return 0;
    }
    *a = pair->a;
    *b = pair->b;
    (*a)->refs--;
    (*b)->refs--;
    *stack = pair->next;
    ag_dealloc((void**)&pair, sizeof *pair);
    return 1;
}

void ag_box_pair_stack_free(AG_BOX_PAIR** stack, int dim)
{
    AG_BOX_TREE *a, *b;
    /* Popping comes first because a node that is still referenced would not be freed. Nodes that
       still have a parent remain until their root is released. */
    while (ag_box_pair_pop(stack, &a, &b)) {
        ag_box_tree_free(&a, dim);
        ag_box_tree_free(&b, dim);
    }
}
