/* A cache of one Bezier segment in its non-homogeneous, homogeneous and
 * power forms: each form is made on first request from one already held. */
#include "geometry/ag_capsule.h"
#include "geometry/curves/ag_spline_internal.h"

/* The cache starts without a form. Its creator has to supply one before asking for another, since
   the getters answer null when there is nothing to convert from. */
AG_BS_FORMS* ag_bs_forms_new(int dim)
{
    AG_BS_FORMS* forms = ag_alloc(sizeof *forms);
    if (!forms)
        return NULL;
    forms->dim = dim;
    forms->nonhom = forms->hom = forms->power = NULL;
    forms->segments = NULL;
    /* This is the number of references the cache holds on its own capsule tree; 0 would make
       ag_bs_forms_segments hand the tree over instead of keeping it. */
    forms->keep = 1;
    return forms;
}

int ag_bs_forms_free(AG_BS_FORMS** pforms)
{
    if (!pforms || !*pforms)
        return 0;
    AG_BS_FORMS* forms = *pforms;
    if (forms->dim != 0) {
        /* A non-rational segment has one spline serving as both forms. One of the two pointers is
           dropped first, or the spline would be released twice. */
        if (forms->hom == forms->nonhom)
            forms->hom = NULL;
        ag_bs_release(&forms->nonhom);
        ag_bs_release(&forms->hom);
        ag_bs_release(&forms->power);
        ag_bs_forms_release_tree(forms);
    }
    ag_dealloc((void**)pforms, sizeof(AG_BS_FORMS));
    return 0;
}

/* A copy of a one-span spline through the pools, to become the form named
 * by detail; a refused copy is reported here, once. */
static AG_SPLINE* segment_copy(AG_SPLINE* bs, int detail)
{
    AG_SPLINE* copy = ag_bs_copy_data(bs, NULL);
    if (!copy)
        ag_call_error_fn(AG_FORMS_ERR, detail, 904, 2, NULL);
    return copy;
}

/* The homogeneous form turned back from the power coefficients, kept; a
 * copy that was refused or cannot be turned back is not kept. */
static AG_SPLINE* hom_from_power(AG_BS_FORMS* forms)
{
    /* The conversion runs on a copy, so the kept power form stays as it is. */
    AG_SPLINE* bez = segment_copy(forms->power, 2);
    if (!bez || !ag_bs_power_to_bezier(bez)) {
        ag_bs_release(&bez);
        return NULL;
    }
    forms->hom = ag_bs_to_homogeneous(bez);
    forms->hom->ctype = AG_BEZIER;
    return forms->hom;
}

AG_SPLINE* ag_bs_forms_nonhom(AG_BS_FORMS* forms)
{
    if (!forms)
        return NULL;
    if (forms->nonhom)
        return forms->nonhom;
    /* hom_from_power stores its result in forms->hom, which the lines below read. With neither
       form at hand the answer is null. */
    if (!forms->hom && (!forms->power || !hom_from_power(forms)))
        return NULL;
    /* Without weights the two forms are identical, so the pointer is shared rather than copied;
       ag_bs_forms_free relies on spotting this. */
    if (!forms->hom->rat) {
        forms->nonhom = forms->hom;
    } else {
        AG_SPLINE* copy = segment_copy(forms->hom, 1);
        if (!copy)
            return NULL;
        forms->nonhom = ag_bs_to_nonhomogeneous(copy);
    }
    return forms->nonhom;
}

AG_SPLINE* ag_bs_forms_hom(AG_BS_FORMS* forms)
{
    if (!forms)
        return NULL;
    if (forms->hom)
        return forms->hom;
    /* The power form is the last resort here: it is turned back only when no non-homogeneous form
       is held. */
    if (!forms->nonhom)
        return forms->power ? hom_from_power(forms) : NULL;
    if (!forms->nonhom->rat) {
        forms->hom = forms->nonhom;
    } else {
        AG_SPLINE* copy = segment_copy(forms->nonhom, 2);
        if (!copy)
            return NULL;
        forms->hom = ag_bs_to_homogeneous(copy);
    }
    return forms->hom;
}

AG_SPLINE* ag_bs_forms_power(AG_BS_FORMS* forms)
{
    if (!forms)
        return NULL;
    if (forms->power)
        return forms->power;
    /* Asking for the homogeneous form first makes sure that one Bezier form exists; the power form
       itself is then made from a copy of the non-homogeneous one. */
    if (!ag_bs_forms_hom(forms))
        return NULL;
    AG_SPLINE* nonhom = ag_bs_forms_nonhom(forms);
    if (!nonhom)
        return NULL;
    AG_SPLINE* copy = segment_copy(nonhom, 3);
    if (!copy || !ag_bs_bezier_to_power(copy)) {
        ag_bs_release(&copy);
        return NULL;
    }
    return forms->power = copy;
}

/* Newton search for the parameter in [a, b] where the segment comes closest to P, starting from
   the *t given and leaving the result there. Answers 1 when the point is reached, 0 when it is not
   and -1 when the power form or an evaluation fails. */
int ag_bs_forms_project(AG_BS_FORMS* forms, const double* P, double a, double b, double* t)
{
    AG_SPLINE* power = ag_bs_forms_power(forms);
    if (!power || power->dim > AG_MAX_DIM)
        return -1;
    int dim = power->dim, settled = 0, reached = 0;
    double C[AG_MAX_DIM], C1[AG_MAX_DIM], C2[AG_MAX_DIM], r[AG_MAX_DIM];
    double* values[3] = {C, C1, C2};
    /* Two settled steps end the loop early. They need not follow each other, since the count is
       never reset. */
    for (int it = 0; it < 10 && settled < 2; ++it) {
        if (ag_bs_eval_derivs_values(*t, 2, power, values) < 0)
            return -1;
        ag_v_sub(C, P, r, dim);
        /* With r = C - P, g1 is half the slope of the squared distance, and h begins as the
           first-order part of its curvature, C1.C1. */
        double g1 = ag_v_dot(C1, r, dim), h = ag_v_dot(C1, C1, dim);
        double rc2 = ag_v_dot(r, C2, dim);
        /* The second-order term joins only while it is under 30% of h, which keeps h from turning
           negative. With h = 1, a term of -0.2 gives 0.8, while -0.5 is left out. */
        if (fabs(rc2) < 0.3 * fabs(h))
            h += rc2;
        double step = h != 0.0 ? -g1 / h : 0.0;
        /* A step longer than the interval is cut to the interval's length with its sign kept.
           Comparing products avoids dividing by a tiny h. */
        if (fabs(g1) > fabs(h) * (b - a))
            step = g1 == 0.0 ? 0.0 : (step < 0 ? -(b - a) : b - a);
        *t = ag_clamp(*t + step, a, b);
        /* The limit is on the squared distance, so it means 1e-6 in length. It is measured at the
           point evaluated before this step. */
        reached = ag_v_len2(r, dim) < 1e-12;
        if (reached || fabs(step) < AG_PARAM_TOL)
            ++settled;
    }
    return reached;
}
