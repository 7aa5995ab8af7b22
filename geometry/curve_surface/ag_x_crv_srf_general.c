/* The general curve/surface intersection: a box tree over the curve's
 * spans and one over the surface's spans walked together, pairs whose
 * boxes are farther apart than the tolerance discarded, and every
 * remaining pair of one span and one patch handed to the span/patch
 * intersection, whose points are merged into the header. */
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>

typedef struct TREE_WALK {
    AG_XCS_HEADER* hdr;
    double T;
    int straight;
    AG_SPLINE* line;
    int* err;
    /* Span/patch subdivisions of the whole walk, handed from pair to pair
     * so that the user hook is asked on every 500th of the run. */
    int calls;
} TREE_WALK;

int ag_line_patch_hull_test(double tol, AG_SPLINE* span, AG_SURFACE* patch)
{
    if (!span || !patch || !ag_bs_is_plain_segment(span) || ag_srf_has_tag38(patch) || span->dim != 3)
        return 1;
    AG_LINE_HULL hull;
    if (ag_line_hull_init(&hull, span->node0->Pw, span->noden->Pw, tol))
        return 1;
    int hom = patch->ratu == -1 || patch->ratv == -1;
    AG_SNODE* row = patch->node0;
    for (int j = 0; j <= patch->mv && row; ++j, row = row->vnext) {
        AG_SNODE* nd = row;
        for (int i = 0; i <= patch->mu && nd; ++i, nd = nd->unext)
            if (ag_line_hull_add(&hull, nd->Pw, hom))
                return 1;
    }
    return 0;
}

static void leaf_pair(TREE_WALK* walk, AG_BOX_TREE* A, AG_SRF_BOX_NODE* B)
{
    double D = walk->T + 1e-6;
    int loose_a = !A->forms && A->item->n != 0;
    AG_BS_FORMS* fA = ag_bt_span_forms(A, 3);
    AG_SRF_FORMS* fB = NULL;
    int e = 0;
    int tight_b = fA ? ag_srf_box_tree_leaf_patch(B, walk->hdr->srf, &fB, &e) : 0;
    if (!fA || !fB || e) {
        *walk->err = 1;
        return;
    }
    if ((loose_a || tight_b) && ag_box_dist2(A->box, B->box, 3) > D * D)
        return;
    if (!ag_line_patch_hull_test(D, ag_bs_forms_nonhom(fA), ag_srf_forms_nonhom(fB)))
        return;
    AG_XCS_WORK work = {walk->T, fA, fB, NULL, walk->calls};
    ag_x_span_patch(&work, walk->err);
    walk->calls = work.calls;
    ag_xcs_take_points(walk->hdr, &work.points);
}

static void tree_pair(TREE_WALK* walk, AG_BOX_TREE* A, AG_SRF_BOX_NODE* B)
{
    ++A->refs;
    ++B->keep;
    double T = walk->T;
    if (ag_box_dist2(A->box, B->box, 3) < T * T &&
        (!walk->straight || ag_box_seg_hit(B->box, walk->line->node0->Pw, walk->line->noden->Pw, 3, T))) {
        AG_BOX_TREE* as[2];
        AG_SRF_BOX_NODE* bs[2];
        int na = 0, nb = 0;
        int leaf_a = ag_box_tree_split(A, &na, as, 3);
        int leaf_b = leaf_a < 0 ? -1 : ag_srf_box_tree_children(walk->hdr->srf, B, &nb, bs);
        if (leaf_a < 0 || leaf_b < 0) {
            *walk->err = 1;
        } else if (leaf_a && leaf_b) {
            leaf_pair(walk, A, B);
        } else {
            if (!leaf_b && ag_box_inside(A->box, B->box, 3))
                na = 1, as[0] = A;
            else if (!leaf_a && ag_box_inside(B->box, A->box, 3))
                nb = 1, bs[0] = B;
            for (int i = 0; i < na && !*walk->err; ++i)
                for (int j = 0; j < nb && !*walk->err; ++j)
                    tree_pair(walk, as[i], bs[j]);
        }
    }
    /* Released on every way out, so that an error leaves the trees
     * freeable. */
    --A->refs;
    --B->keep;
}

void ag_x_crv_srf_general(AG_XCS_HEADER* hdr, AG_BOX_TREE** pcroot, AG_SRF_BOX_NODE** psroot, int keep_crv,
                          int keep_srf, int* err)
{
    double T = hdr->eps + 1e-6;
    AG_BOX *cb = ag_crv_box(hdr->crv), *sb = ag_srf_box(hdr->srf);
    if (!cb || !sb || ag_box_dist2(cb, sb, 3) > T * T)
        return;
    AG_BOX_TREE* croot = pcroot && *pcroot ? *pcroot : ag_box_tree_node_new(hdr->crv);
    AG_SRF_BOX_NODE* sroot = psroot && *psroot ? *psroot : ag_srf_box_tree_new(hdr->srf);
    if (croot && sroot) {
        croot->refs = 0;
        sroot->keep = 0;
        AG_SPLINE* bs0 = hdr->crv->bs0;
        TREE_WALK walk = {hdr, T, hdr->crv->nbs == 1 && ag_bs_is_plain_segment(bs0), bs0, err, 0};
        tree_pair(&walk, croot, sroot);
    } else {
        *err = 1;
    }
    if (pcroot && keep_crv > 0) {
        *pcroot = croot;
    } else {
        ag_box_tree_free(&croot, 3);
        if (pcroot)
            *pcroot = NULL;
    }
    if (psroot && keep_srf > 0) {
        *psroot = sroot;
    } else {
        ag_srf_box_tree_free(&sroot);
        if (psroot)
            *psroot = NULL;
    }
}
