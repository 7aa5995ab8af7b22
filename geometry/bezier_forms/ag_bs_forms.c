/* A cache of one Bezier segment in its non-homogeneous, homogeneous and
 * power forms: each form is made on first request from one already held. */
#include "geometry/ag_capsule.h"
#include "geometry/curves/ag_spline_internal.h"

AG_BS_FORMS* ag_bs_forms_new(int dim)
{
    AG_BS_FORMS* forms = ag_alloc(sizeof *forms);
    if (!forms)
        return NULL;
    forms->dim = dim;
    forms->nonhom = forms->hom = forms->power = NULL;
    forms->segments = NULL;
    forms->keep = 1;
    return forms;
}

int ag_bs_forms_free(AG_BS_FORMS** pforms)
{
    if (!pforms || !*pforms)
        return 0;
    AG_BS_FORMS* forms = *pforms;
    if (forms->dim != 0) {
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

/* A copy of a one-span spline through the pools. */
static AG_SPLINE* segment_copy(AG_SPLINE* bs) { return ag_bs_copy_data(bs, NULL); }

AG_SPLINE* ag_bs_forms_nonhom(AG_BS_FORMS* forms)
{
    if (!forms)
        return NULL;
    if (forms->nonhom)
        return forms->nonhom;
    if (!forms->hom && forms->power) {
        AG_SPLINE* bez = segment_copy(forms->power);
        if (!bez)
            return NULL;
        forms->hom = ag_bs_to_homogeneous(ag_bs_power_to_bezier(bez));
        forms->hom->ctype = AG_BEZIER;
    }
    if (!forms->hom)
        return NULL;
    if (!forms->hom->rat) {
        forms->nonhom = forms->hom;
    } else {
        forms->nonhom = segment_copy(forms->hom);
        ag_bs_to_nonhomogeneous(forms->nonhom);
    }
    return forms->nonhom;
}

AG_SPLINE* ag_bs_forms_hom(AG_BS_FORMS* forms)
{
    if (!forms)
        return NULL;
    if (forms->hom)
        return forms->hom;
    if (!forms->nonhom && forms->power)
        ag_bs_forms_nonhom(forms);
    if (forms->hom)
        return forms->hom;
    if (!forms->nonhom)
        return NULL;
    if (!forms->nonhom->rat) {
        forms->hom = forms->nonhom;
    } else {
        forms->hom = segment_copy(forms->nonhom);
        ag_bs_to_homogeneous(forms->hom);
    }
    return forms->hom;
}

AG_SPLINE* ag_bs_forms_power(AG_BS_FORMS* forms)
{
    if (!forms)
        return NULL;
    if (forms->power)
        return forms->power;
    if (!ag_bs_forms_hom(forms))
        return NULL;
    AG_SPLINE* nonhom = ag_bs_forms_nonhom(forms);
    if (!nonhom)
        return NULL;
    forms->power = segment_copy(nonhom);
    if (forms->power)
        ag_bs_bezier_to_power(forms->power);
    return forms->power;
}

int ag_bs_forms_project(AG_BS_FORMS* forms, const double* P, double a, double b, double* t)
{
    AG_SPLINE* power = ag_bs_forms_power(forms);
    if (!power || power->dim > AG_MAX_DIM)
        return 0;
    int dim = power->dim, settled = 0, reached = 0;
    double C[AG_MAX_DIM], C1[AG_MAX_DIM], C2[AG_MAX_DIM], r[AG_MAX_DIM];
    double* values[3] = {C, C1, C2};
    for (int it = 0; it < 10 && settled < 2; ++it) {
        if (ag_bs_eval_derivs_values(*t, 2, power, values) < 0)
            return 0;
        ag_v_sub(C, P, r, dim);
        double g1 = ag_v_dot(C1, r, dim), h = ag_v_dot(C1, C1, dim);
        double rc2 = ag_v_dot(r, C2, dim);
        if (fabs(rc2) < 0.3 * fabs(h))
            h += rc2;
        double step = h != 0.0 ? -g1 / h : 0.0;
        if (fabs(g1) > fabs(h) * (b - a))
            step = g1 == 0.0 ? 0.0 : (step < 0 ? -(b - a) : b - a);
        *t = ag_clamp(*t + step, a, b);
        reached = ag_v_len2(r, dim) < 1e-12;
        if (reached || fabs(step) < AG_PARAM_TOL)
            ++settled;
    }
    return reached;
}
