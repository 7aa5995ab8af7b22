/* The forms cache of one surface patch, each form made on first request
 * from whichever exists, and its quadtree of sub-patches bounded by slabs.
 * A quadtree root may be shared by several caches through its count: it is
 * freed only when the last share is given back. */
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

enum { MAX_SPLIT_DEGREE = 31, MAX_HDIM = AG_MAX_DIM + 1 };

/* ---- Bezier splitting -------------------------------------------------------------------- */

/* De Casteljau at s along every row (along_u) or column: the part before s
 * goes to before, the part after stays. Worked in homogeneous coordinates. */
static int bez_split(AG_SURFACE* srf, double t, AG_SURFACE* before, int along_u)
{
    if (!srf || !srf->node0 || !before || !before->node0 || srf->mu != before->mu || srf->mv != before->mv)
        return -1;
    double a = along_u ? *srf->node0->u : *srf->node0->v, b = along_u ? *srf->noden->u : *srf->noden->v;
    if (!(t > a && t < b))
        return -1;
    int p = along_u ? srf->mu : srf->mv, lines = along_u ? srf->mv : srf->mu, c = ag_srf_cv_size(srf);
    if (p > MAX_SPLIT_DEGREE || c > MAX_HDIM)
        return -1;
    int weigh = c > srf->dim && srf->ratu != -1 && srf->ratv != -1;
    double s = (t - a) / (b - a);
    before->dim = srf->dim;
    before->stype = srf->stype;
    before->ratu = srf->ratu;
    before->ratv = srf->ratv;
    before->formu = before->formv = 0;
    *before->node0->u = *srf->node0->u;
    *before->noden->u = *srf->noden->u;
    *before->node0->v = *srf->node0->v;
    *before->noden->v = *srf->noden->v;
    AG_SNODE* sline = srf->node0;
    AG_SNODE* bline = before->node0;
    for (int l = 0; l <= lines; ++l) {
        double w[(MAX_SPLIT_DEGREE + 1) * MAX_HDIM];
        AG_SNODE* nd = sline;
        for (int i = 0; i <= p; ++i, nd = along_u ? nd->unext : nd->vnext) {
            ag_v_copy(nd->Pw, w + i * c, c);
            if (weigh)
                for (int x = 0; x < srf->dim; ++x)
                    w[i * c + x] *= w[i * c + srf->dim];
        }
        /* Level r of the triangle starts with point r of the part before s
         * and ends with point p - r of the part after it. */
        AG_SNODE* bn = bline;
        AG_SNODE* an = along_u ? ag_snode_step_u(sline, p) : ag_snode_step_v(sline, p);
        for (int r = 0; r <= p; ++r) {
            ag_v_copy(w, bn->Pw, c);
            ag_v_copy(w + (p - r) * c, an->Pw, c);
            for (int i = 0; i < p - r; ++i)
                for (int x = 0; x < c; ++x)
                    w[i * c + x] = (1.0 - s) * w[i * c + x] + s * w[(i + 1) * c + x];
            bn = along_u ? bn->unext : bn->vnext;
            an = along_u ? an->uprev : an->vprev;
        }
        sline = along_u ? sline->vnext : sline->unext;
        bline = along_u ? bline->vnext : bline->unext;
    }
    if (weigh)
        for (int k = 0; k < 2; ++k) {
            AG_SURFACE* f = k ? before : srf;
            for (AG_SNODE* row = f->node0; row; row = row->vnext)
                for (AG_SNODE* nd = row; nd; nd = nd->unext)
                    if (nd->Pw[f->dim] != 0.0)
                        for (int x = 0; x < f->dim; ++x)
                            nd->Pw[x] /= nd->Pw[f->dim];
        }
    if (along_u) {
        *before->noden->u = t;
        *srf->node0->u = t;
    } else {
        *before->noden->v = t;
        *srf->node0->v = t;
    }
    ag_srf_box_invalidate(srf);
    ag_srf_box_invalidate(before);
    return 0;
}

int ag_bez_srf_split_u(AG_SURFACE* srf, double t, AG_SURFACE* before) { return bez_split(srf, t, before, 1); }
int ag_bez_srf_split_v(AG_SURFACE* srf, double t, AG_SURFACE* before) { return bez_split(srf, t, before, 0); }

/* ---- Forms ------------------------------------------------------------------------------------ */

AG_SRF_FORMS* ag_srf_forms_new(void)
{
    AG_SRF_FORMS* forms = ag_alloc(sizeof(AG_SRF_FORMS));
    if (forms) {
        memset(forms, 0, sizeof *forms);
        forms->keep = 1;
    }
    return forms;
}

static int is_rational(const AG_SURFACE* srf) { return srf->ratu || srf->ratv; }

/* A copy of a patch to become the form named by detail; a refused copy is
 * reported here, once. */
static AG_SURFACE* form_copy(AG_SURFACE* srf, int detail)
{
    AG_SURFACE* copy = ag_srf_copy_data(srf, NULL);
    if (!copy)
        ag_call_error_fn(AG_FORMS_ERR, detail, 904, 2, NULL);
    return copy;
}

AG_SURFACE* ag_srf_forms_hom(AG_SRF_FORMS* forms)
{
    if (!forms)
        return NULL;
    if (forms->hom)
        return forms->hom;
    if (!forms->nonhom && forms->power) {
        /* Back from the power coefficients, which are homogeneous. */
        AG_SURFACE* copy = form_copy(forms->power, 5);
        if (!copy)
            return NULL;
        /* The conversion is in place and answers the copy it was given. */
        (void)ag_srf_power_to_bezier(copy);
        if (is_rational(copy)) {
            copy->ratu = copy->ratu ? -1 : 0;
            copy->ratv = copy->ratv ? -1 : 0;
        }
        return forms->hom = copy;
    }
    if (!forms->nonhom)
        return NULL;
    if (!is_rational(forms->nonhom))
        return forms->hom = forms->nonhom;
    AG_SURFACE* copy = form_copy(forms->nonhom, 5);
    if (!copy)
        return NULL;
    (void)ag_srf_to_homogeneous(copy); /* fails only for a null surface */
    return forms->hom = copy;
}

AG_SURFACE* ag_srf_forms_nonhom(AG_SRF_FORMS* forms)
{
    if (!forms)
        return NULL;
    if (forms->nonhom)
        return forms->nonhom;
    AG_SURFACE* hom = ag_srf_forms_hom(forms);
    if (!hom)
        return NULL;
    if (!is_rational(hom))
        return forms->nonhom = hom;
    AG_SURFACE* copy = form_copy(hom, 4);
    if (!copy)
        return NULL;
    return forms->nonhom = ag_srf_to_nonhomogeneous(copy);
}

AG_SURFACE* ag_srf_forms_power(AG_SRF_FORMS* forms)
{
    if (!forms)
        return NULL;
    if (forms->power)
        return forms->power;
    if (!ag_srf_forms_hom(forms) || !ag_srf_forms_nonhom(forms))
        return NULL;
    AG_SURFACE* copy = form_copy(forms->nonhom, 6);
    if (!copy)
        return NULL;
    return forms->power = ag_srf_bezier_to_power(copy);
}

AG_SRF_SEG* ag_srf_forms_segments(AG_SRF_FORMS* forms, int* error)
{
    if (!forms)
        return NULL;
    if (forms->segs) {
        AG_SRF_SEG* root = forms->segs;
        if (forms->keep == 0)
            forms->segs = NULL; /* the caller owns it now */
        return root;
    }
    /* Without its patch (a refused copy) a root would bound nothing. */
    AG_SURFACE* patch = ag_srf_forms_nonhom(forms);
    AG_SRF_SEG* root = patch ? ag_srf_seg_new(patch) : NULL;
    if (!root || (error && *error)) {
        if (!root && error)
            *error = 1;
        /* The missing patch was heard where its copy was refused; a root
         * or slab refused over a patch is heard here. */
        if (!root && patch)
            ag_call_error_fn(AG_FORMS_ERR, 7, 904, 2, NULL);
        ag_srf_seg_free(&root);
        return NULL;
    }
    if (forms->keep) {
        root->count = forms->keep;
        forms->segs = root;
    }
    return root;
}

void ag_srf_forms_free(AG_SRF_FORMS** pforms)
{
    if (!pforms || !*pforms)
        return;
    AG_SRF_FORMS* forms = *pforms;
    if (forms->nonhom == forms->hom)
        forms->hom = NULL;
    ag_srf_release(&forms->nonhom);
    ag_srf_release(&forms->hom);
    ag_srf_release(&forms->power);
    if (forms->segs) {
        forms->segs->count -= forms->keep;
        if (forms->segs->count < 0)
            forms->segs->count = 0;
        ag_srf_seg_free(&forms->segs);
    }
    ag_dealloc((void**)pforms, sizeof(AG_SRF_FORMS));
}

AG_SURFACE* ag_srf_forms_span_patch(AG_SURFACE* srf, AG_SRF_FORMS** pforms, int* error)
{
    if (!srf || !pforms)
        return NULL;
    int dummy = 0;
    if (!error)
        error = &dummy;
    AG_SRF_FORMS* forms = ag_srf_forms_new();
    *pforms = forms;
    if (!forms)
        return NULL;
    forms->nonhom = ag_srf_patch_data(srf, NULL, error);
    if (*error || !forms->nonhom)
        return forms->nonhom;
    AG_SNODE* N = srf->node;
    *forms->nonhom->node0->u = *N->u;
    *forms->nonhom->node0->v = *N->v;
    *forms->nonhom->noden->u = *N->unext->u;
    *forms->nonhom->noden->v = *N->vnext->v;
    return forms->nonhom;
}

/* ---- Quadtree ------------------------------------------------------------------------------- */

static AG_SRF_SEG* seg_alloc(double umin, double umax, double vmin, double vmax, AG_SRF_SEG* parent)
{
    AG_SRF_SEG* seg = ag_alloc(sizeof(AG_SRF_SEG));
    if (!seg)
        return NULL;
    memset(seg, 0, sizeof *seg);
    seg->umin = umin, seg->umax = umax, seg->vmin = vmin, seg->vmax = vmax;
    seg->parent = parent;
    if (!(seg->bound = ag_slab_new())) {
        ag_dealloc((void**)&seg, sizeof(AG_SRF_SEG));
        return NULL;
    }
    return seg;
}

AG_SRF_SEG* ag_srf_seg_new(AG_SURFACE* srf)
{
    if (!srf || !srf->node0)
        return NULL;
    AG_SRF_SEG* seg = seg_alloc(*srf->node0->u, *srf->noden->u, *srf->node0->v, *srf->noden->v, NULL);
    /* A root without its bound would hide the patch from the search. */
    if (seg && ag_slab_of_patch(srf, seg->bound) != 0)
        ag_srf_seg_free(&seg);
    return seg;
}

void ag_srf_seg_split(AG_SRF_SEG* node, AG_SURFACE* srf)
{
    if (!node || !srf || node->child[0])
        return;
    double um = 0.5 * (node->umin + node->umax), vm = 0.5 * (node->vmin + node->vmax);
    const double rect[4][4] = {{node->umin, um, node->vmin, vm},
                               {um, node->umax, node->vmin, vm},
                               {um, node->umax, vm, node->vmax},
                               {node->umin, um, vm, node->vmax}};
    for (int k = 0; k < 4; ++k)
        if (!(node->child[k] = seg_alloc(rect[k][0], rect[k][1], rect[k][2], rect[k][3], node))) {
            for (int j = 0; j < k; ++j) {
                node->child[j]->parent = NULL;
                ag_srf_seg_free(&node->child[j]);
            }
            return;
        }
    AG_SURFACE* piece = ag_srf_copy_data(srf, NULL);
    AG_SURFACE* a = ag_srf_new(srf->mu, srf->mv, srf->ratu, srf->ratv, srf->dim);
    AG_SURFACE* b = ag_srf_new(srf->mu, srf->mv, srf->ratu, srf->ratv, srf->dim);
    /* Pieces of an evaluator surface keep its evaluator, so that their
     * slabs bound the exact surface rather than the proxy net. */
    int whole = piece && a && b &&
                (!ag_srf_evaluator_of(srf) ||
                 (ag_srf_evaluator_copy(srf, a, 0) == 0 && ag_srf_evaluator_copy(srf, b, 0) == 0));
    if (whole) {
        /* Cut the copy down to the node's rectangle, then into quarters:
         * the split keeps the part after the parameter in its surface
         * (a split inside the domain cannot fail). */
        if (*piece->node0->u < node->umin)
            (void)ag_bez_srf_split_u(piece, node->umin, a);
        if (*piece->noden->u > node->umax && ag_bez_srf_split_u(piece, node->umax, a) == 0)
            whole = ag_srf_copy_data(a, piece) != NULL;
        if (whole && *piece->node0->v < node->vmin)
            (void)ag_bez_srf_split_v(piece, node->vmin, a);
        if (whole && *piece->noden->v > node->vmax && ag_bez_srf_split_v(piece, node->vmax, a) == 0)
            whole = ag_srf_copy_data(a, piece) != NULL;
    }
    if (whole) {
        /* piece: right half, a: left half; each split in v into b (lower)
         * and itself (upper). */
        (void)ag_bez_srf_split_u(piece, um, a);
        (void)ag_bez_srf_split_v(a, vm, b);
        whole = ag_slab_of_patch(b, node->child[0]->bound) == 0 && ag_slab_of_patch(a, node->child[3]->bound) == 0;
        (void)ag_bez_srf_split_v(piece, vm, b);
        whole = whole && ag_slab_of_patch(b, node->child[1]->bound) == 0 &&
                ag_slab_of_patch(piece, node->child[2]->bound) == 0;
    }
    if (!whole) {
        /* Quarters without their bounds would hide the patch from the
         * search: the node stays unsplit, which its caller sees. */
        for (int k = 0; k < 4; ++k) {
            node->child[k]->parent = NULL;
            ag_srf_seg_free(&node->child[k]);
        }
    }
    ag_srf_release(&piece);
    ag_srf_release(&a);
    ag_srf_release(&b);
}

void ag_srf_seg_free(AG_SRF_SEG** pnode)
{
    if (!pnode || !*pnode)
        return;
    AG_SRF_SEG* node = *pnode;
    if (node->count != 0 || node->parent)
        return;
    for (int k = 0; k < 4; ++k)
        if (node->child[k]) {
            node->child[k]->parent = NULL;
            ag_srf_seg_free(&node->child[k]);
        }
    ag_slab_free(&node->bound);
    ag_dealloc((void**)pnode, sizeof(AG_SRF_SEG));
}
