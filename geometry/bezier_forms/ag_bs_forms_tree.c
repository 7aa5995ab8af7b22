/* The forms cache's capsule tree over its segment and the point-on-segment
 * test that searches it: capsules prune, flat pieces finish with a Newton
 * projection on the power form. */
#include "geometry/ag_capsule.h"
#include "geometry/curves/ag_spline_internal.h"

/* For a capsule made from control points, flat is 1 minus the smallest squared cosine between a
   polygon leg and the axis. Below 0.1 each leg therefore lies within about 18 degrees of the axis. */
#define FLAT_ENOUGH 0.1

/* The return value tells whether the span's pending refresh was carried out, not whether the call
   succeeded. Success shows in a non-null *pforms, and err is written only on failure. */
int ag_bs_forms_from_span(AG_BS_SPAN* span, AG_BS_FORMS** pforms, int* err)
{
    *pforms = NULL;
    if (!span || !span->bs) {
        *err = 1;
        return 0;
    }
    AG_SPLINE* bs = span->bs;
    /* The spline's current node is moved to the span just for the extraction and put back before
       any exit, so the caller's spline keeps its position. */
    AG_CNODE* saved = bs->node;
    if (span->node)
        bs->node = span->node;
    AG_SPLINE* seg = ag_bs_span_bezier(bs, NULL);
    bs->node = saved;
    AG_BS_FORMS* forms = seg ? ag_bs_forms_new(bs->dim) : NULL;
    if (!forms) {
        if (seg)
            ag_bs_release(&seg);
        ag_call_error_fn(AG_FORMS_ERR, 1, 904, 2, NULL);
        *err = 1;
        return 0;
    }
    seg->ctype = AG_BEZIER;
    /* The cache owns the extracted segment from here on, and ag_bs_forms_free releases it. */
    forms->nonhom = seg;
    *pforms = forms;
    if (!span->refresh)
        return 0;
    if (span->box)
        ag_box_copy(ag_box(seg), span->box, bs->dim);
    /* The request is used up, so a second call on the same span answers 0 unless refresh is set
       again. */
    span->refresh = 0;
    return 1;
}

/* Makes the root interval on first use. While keep is set the cache holds a reference to it;
   otherwise the root passes to the caller, whose free destroys it. */
AG_CCI_INTERVAL* ag_bs_forms_segments(AG_BS_FORMS* forms, int* err)
{
    AG_CCI_INTERVAL* tree = forms->segments;
    if (tree) {
        if (!forms->keep)
            forms->segments = NULL;
        return tree;
    }
    AG_SPLINE* hom = ag_bs_forms_hom(forms);
    if (!hom) {
        *err = 1;
        return NULL;
    }
    double a = 0.0, b = 1.0;
    /* An AG_BEZIER01 segment runs over 0..1 without a look at its knots; other types take their
       range from the end knots. */
    if (hom->ctype != AG_BEZIER01) {
        a = ag_knot(hom->node0);
        b = ag_knot(hom->noden);
    }
    tree = ag_cci_interval_new(a, b, 0, NULL, NULL, forms->dim);
    if (!tree) {
        ag_call_error_fn(AG_FORMS_ERR, 8, 904, 2, NULL);
        *err = 1;
        return NULL;
    }
    /* Parameters beyond both ends take the whole segment without a cut. */
    double t[2] = {a - 1.0, b + 1.0};
    int failed = 0;
    ag_bez_capsules(hom, 1, t, &tree->capsule, &failed);
    if (failed) {
        *err = 1;
        ag_cci_interval_free(&tree);
        return NULL;
    }
    if (forms->keep) {
        /* The references keep the root alive when a search frees it on the way out, because
           ag_cci_interval_free leaves an interval with refs above 0 alone. */
        tree->refs = forms->keep;
        forms->segments = tree;
    }
    return tree;
}

void ag_bs_forms_release_tree(AG_BS_FORMS* forms)
{
    AG_CCI_INTERVAL* tree = forms->segments;
    if (!tree)
        return;
    /* Only the cache's own share is given back. If someone else still holds the root, the free
       below does nothing and the tree lives on with that holder. */
    tree->refs -= forms->keep;
    if (tree->refs < 0)
        tree->refs = 0;
    forms->segments = NULL;
    ag_cci_interval_free(&tree);
}

/* Answers 1 with *t set when P lies on the segment. A status of 1 means that a form, box or tree
   could not be made, and 2 that the search itself failed. */
int ag_bs_forms_pt_on(AG_BS_FORMS* forms, const double* P, double* t, AG_CCI_INTERVAL** tree, int* status)
{
    *status = 0;
    AG_SPLINE* nonhom = ag_bs_forms_nonhom(forms);
    AG_BOX* box = nonhom ? ag_box(nonhom) : NULL;
    if (!box) {
        /* A missing form was heard where its copy was refused. */
        if (nonhom)
            ag_call_error_fn(AG_FORMS_ERR, 9, 904, 2, NULL);
        *status = 1;
        return 0;
    }
    /* The cheap box test goes first, so a far point never causes the tree to be built. The
       tolerance is passed squared. */
    if (!ag_box_pt_near(box, P, ag_tol.dist * ag_tol.dist, forms->dim))
        return 0;
    int err = 0;
    AG_CCI_INTERVAL* root = ag_bs_forms_segments(forms, &err);
    if (tree)
        *tree = root;
    if (!root) {
        *status = 1;
        return 0;
    }
    return ag_bs_forms_find_pt(forms, &root, P, t, status);
}

/* Searches the interval and its halves, giving up the caller's hold on *piv as it goes. Intervals
   in a kept tree survive that, so later searches find their halves and capsules ready. */
int ag_bs_forms_find_pt(AG_BS_FORMS* forms, AG_CCI_INTERVAL** piv, const double* P, double* t, int* status)
{
    AG_CCI_INTERVAL* iv = *piv;
    const AG_CAPSULE* cap = iv->capsule;
    int dim = forms->dim;
    if (!ag_capsule_pt_within(cap, P, ag_tol.dist, dim)) {
        ag_cci_interval_free(piv);
        return 0;
    }
    /* A piece shorter than the tolerance is judged by the middle of its axis, each coordinate
       within twice the tolerance. Halving it further would gain nothing. */
    if (cap->len < ag_tol.dist) {
        double X[3];
        ag_v_add_scaled(cap->P, cap->len / 2.0, cap->dir, X, 3);
        int near = 1;
        for (int i = 0; i < 3; ++i)
            if (fabs(X[i] - (i < dim ? P[i] : 0.0)) > 2.0 * ag_tol.dist)
                near = 0;
        if (near)
            *t = (iv->t0 + iv->t1) / 2.0;
        ag_cci_interval_free(piv);
        return near;
    }
    if (cap->flat < FLAT_ENOUGH) {
        double X[3] = {0, 0, 0};
        ag_v_copy(P, X, dim < 3 ? dim : 3);
        /* The foot of P on the axis gives the starting parameter, mapped linearly onto the
           interval: a quarter of the way along [0.5, 1.0] starts Newton at 0.625. */
        double e = ag_clamp(ag_v_dot_diff(X, cap->P, cap->dir, 3) / cap->len, 0.0, 1.0);
        *t = (1.0 - e) * iv->t0 + e * iv->t1;
        int found = ag_bs_forms_project(forms, P, iv->t0, iv->t1, t);
        ag_cci_interval_free(piv);
        if (found < 0) {
            *status = 2;
            return 0;
        }
        return found;
    }
    int failed = 0;
    /* Halves that already exist are reused, so repeated searches refine the tree only where they
       need to. */
    ag_cci_interval_split(iv, ag_bs_forms_nonhom(forms), &failed);
    if (failed) {
        *status = 2;
        return 0;
    }
    AG_CCI_INTERVAL* children[2] = {iv->left, iv->right};
    /* The halves are held while their parent is freed. If the parent really goes, they become
       roots of their own instead of going with it. */
    children[0]->refs++;
    children[1]->refs++;
    ag_cci_interval_free(piv);
    int found = 0;
    for (int i = 0; i < 2; ++i) {
        children[i]->refs--;
        /* Once there is a hit or a failure, the remaining half is not searched, but it still has
           to be freed in case its parent is gone. */
        if (found || *status) {
            ag_cci_interval_free(&children[i]);
            continue;
        }
        found = ag_bs_forms_find_pt(forms, &children[i], P, t, status);
    }
    return *status ? 0 : found;
}
