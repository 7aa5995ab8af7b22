/* A lazily split binary tree over a surface's spans: each node covers a
 * rectangular block of spans with the box of their control points, split
 * along the direction with more spans until one span is left, whose
 * Bezier patch then gives the exact box (once per leaf). */
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <string.h>

/* The node starting the span k spans after the one at nd. */
static AG_SNODE* span_after(AG_SNODE* nd, int k, int along_u)
{
    /* With k 0 this is nd itself; NULL comes back when the grid ends first. */
    for (int i = 0; i < k && nd; ++i)
        nd = ag_snode_span_next(nd, along_u);
    return nd;
}

/* Nodes stepped from nd to the start of the last of n spans, plus one. */
static int steps_over(AG_SNODE* nd, int n, int along_u)
{
    /* Spans and nodes differ in number where knots repeat: the span walk skips empty spans, while
       this loop counts each node passed. One span gives 1. */
    int steps = 0;
    AG_SNODE* end = span_after(nd, n - 1, along_u);
    while (nd && nd != end) {
        nd = along_u ? nd->unext : nd->vnext;
        ++steps;
    }
    return steps + 1;
}

/* Blocks only point into the surface's node grid, so that grid must outlive them. */
void ag_srf_block_init(AG_SRF_BLOCK* block, AG_SURFACE* srf)
{
    block->node = srf->node0;
    block->nu = ag_srf_n_spans_u(srf);
    block->nv = ag_srf_n_spans_v(srf);
}

static AG_SRF_BLOCK* block_new(AG_SNODE* node, int nu, int nv)
{
    AG_SRF_BLOCK* b = ag_alloc(sizeof *b);
    if (b) {
        b->node = node;
        b->nu = nu;
        b->nv = nv;
    }
    return b;
}

/* Leaves both halves NULL for a single span. Ties go to u and the first half takes the odd span: 5
   by 3 splits into 3 by 3 and 2 by 3. A u count of 0, the mark of a refined leaf, is read as 1. */
void ag_srf_block_split(AG_SRF_BLOCK** halves, const AG_SRF_BLOCK* block)
{
    halves[0] = halves[1] = NULL;
    int nu = block->nu < 1 ? 1 : block->nu, nv = block->nv;
    if (nu <= 1 && nv <= 1)
        return;
    int along_u = !(nu < nv), n = along_u ? (nu + 1) / 2 : (nv + 1) / 2;
    AG_SNODE* second = span_after(block->node, n, along_u);
    halves[0] = along_u ? block_new(block->node, n, nv) : block_new(block->node, nu, n);
    halves[1] = along_u ? block_new(second, nu - n, nv) : block_new(second, nu, nv - n);
    if (!halves[0] || !halves[1]) {
        if (halves[0])
            ag_dealloc((void**)&halves[0], sizeof(AG_SRF_BLOCK));
        if (halves[1])
            ag_dealloc((void**)&halves[1], sizeof(AG_SRF_BLOCK));
    }
}

/* A block needs the control points of its last span too, hence the degree added to each count: 2
   by 1 bicubic spans without repeated knots take 5 columns and 4 rows. With positive weights the
   box encloses that piece of surface, though usually with room to spare. */
void ag_srf_block_box(const AG_SRF_BLOCK* block, AG_BOX* box, AG_SURFACE* srf)
{
    int nu = block->nu < 1 ? 1 : block->nu;
    int cols = steps_over(block->node, nu, 1) + srf->mu, rows = steps_over(block->node, block->nv, 0) + srf->mv;
    int hom = srf->ratu == -1 || srf->ratv == -1, first = 1;
    AG_SNODE* row = block->node;
    for (int j = 0; j < rows && row; ++j, row = row->vnext) {
        AG_SNODE* nd = row;
        for (int i = 0; i < cols && nd; ++i, nd = nd->unext) {
            double P[3];
            /* Homogeneous points are divided by their weight before they enter the box; a zero
               weight leaves the coordinates as stored. */
            double w = hom ? nd->Pw[3] : 1.0;
            for (int x = 0; x < 3; ++x)
                P[x] = hom && w != 0.0 ? nd->Pw[x] / w : nd->Pw[x];
            /* The first point replaces whatever the box held, so callers may pass one that was
               never set. */
            if (first) {
                ag_v_copy(P, box->min, 3);
                ag_v_copy(P, box->max, 3);
                first = 0;
            } else {
                ag_box_add_pt(box, P, box, 3);
            }
        }
    }
}

/* The node takes over block and box only on success; on NULL the caller still has to release both.
   The cleared fields mean no children, no patch and no keep mark. */
static AG_SRF_BOX_NODE* node_new(AG_SRF_BLOCK* block, AG_BOX* box, AG_SRF_BOX_NODE* parent)
{
    AG_SRF_BOX_NODE* nd = ag_alloc(sizeof *nd);
    if (!nd)
        return NULL;
    memset(nd, 0, sizeof *nd);
    nd->block = block;
    nd->box = box;
    nd->parent = parent;
    return nd;
}

AG_SRF_BOX_NODE* ag_srf_box_tree_new(AG_SURFACE* srf)
{
    AG_BOX* sbox = srf ? ag_srf_box(srf) : NULL;
    if (!sbox)
        return NULL;
    /* Each allocation is tried only if the one before it succeeded, so a null root stands for
       failure at any stage. */
    AG_SRF_BLOCK* block = block_new(NULL, 0, 0);
    AG_BOX* box = block ? ag_box_new(3) : NULL;
    AG_SRF_BOX_NODE* root = box ? node_new(block, box, NULL) : NULL;
    if (!root) {
        if (box)
            ag_box_free(&box, 3);
        if (block)
            ag_dealloc((void**)&block, sizeof *block);
        return NULL;
    }
    ag_srf_block_init(block, srf);
    ag_box_copy(sbox, box, 3);
    return root;
}

/* Tests for at most 1 rather than exactly 1, because ag_srf_box_tree_leaf_patch sets nu to 0. */
static int is_leaf(const AG_SRF_BOX_NODE* nd) { return nd->block->nu <= 1 && nd->block->nv <= 1; }

/* Returns 1 for a leaf, which is handed back as its own single entry, 0 for two children and -1 on
   failure. The nodes array needs room for two. */
int ag_srf_box_tree_children(AG_SURFACE* srf, AG_SRF_BOX_NODE* node, int* count, AG_SRF_BOX_NODE** nodes)
{
    if (is_leaf(node)) {
        *count = 1;
        nodes[0] = node;
        return 1;
    }
    if (!node->child[0]) {
        AG_SRF_BLOCK* halves[2];
        ag_srf_block_split(halves, node->block);
        if (!halves[0])
            return -1;
        for (int k = 0; k < 2; ++k) {
            AG_BOX* box = ag_box_new(3);
            AG_SRF_BOX_NODE* child = box ? node_new(halves[k], box, node) : NULL;
            if (!child) {
                if (box)
                    ag_box_free(&box, 3);
                for (int j = k; j < 2; ++j)
                    ag_dealloc((void**)&halves[j], sizeof(AG_SRF_BLOCK));
                return -1;
            }
            ag_srf_block_box(halves[k], box, srf);
            node->child[k] = child;
        }
    }
    *count = 2;
    nodes[0] = node->child[0];
    nodes[1] = node->child[1];
    return 0;
}

int ag_srf_box_tree_leaf_patch(AG_SRF_BOX_NODE* leaf, AG_SURFACE* srf, AG_SRF_FORMS** pforms, int* err)
{
    /* The leaf keeps the forms and frees them with the tree, so the caller only borrows them. A
       return of 0 covers both a reused patch and a failure; err tells them apart. */
    if (leaf->forms) {
        *pforms = leaf->forms;
        return 0;
    }
    AG_SNODE* saved = srf->node;
    /* The span patch is taken at the surface's current node, so that is pointed at the leaf for
       the call and put back before the result is looked at. */
    srf->node = leaf->block->node;
    int e = 0;
    AG_SURFACE* patch = ag_srf_forms_span_patch(srf, pforms, &e);
    srf->node = saved;
    if (!patch || e) {
        ag_srf_forms_free(pforms);
        *err = 1;
        return 0;
    }
    patch->stype = AG_BEZIER;
    /* Dropped so that ag_srf_box below measures the patch afresh. */
    ag_srf_box_invalidate(patch);
    leaf->forms = *pforms;
    if (leaf->block->nu != 1)
        return 0;
    AG_BOX* exact = ag_srf_box(patch);
    if (exact)
        ag_box_copy(exact, leaf->box, 3);
    /* Marks the box as refined; the block still counts as a leaf of one span. */
    leaf->block->nu = 0;
    return 1;
}

void ag_srf_box_tree_free(AG_SRF_BOX_NODE** pnode)
{
    AG_SRF_BOX_NODE* nd = pnode ? *pnode : NULL;
    /* Only a root without a keep mark is freed; otherwise the call does nothing and the pointer
       stays. */
    if (!nd || nd->keep || nd->parent)
        return;
    for (int k = 0; k < 2; ++k)
        if (nd->child[k]) {
            /* Without this the child would refuse to be freed. A child marked keep survives as a
               root of its own, to be freed by whoever holds it. */
            nd->child[k]->parent = NULL;
            ag_srf_box_tree_free(&nd->child[k]);
        }
    ag_srf_forms_free(&nd->forms);
    ag_dealloc((void**)&nd->block, sizeof(AG_SRF_BLOCK));
    ag_box_free(&nd->box, 3);
    ag_dealloc((void**)pnode, sizeof(AG_SRF_BOX_NODE));
}
