/* Parameter intervals of a Bezier segment, each with its capsule, made on
 * demand by halving and freed once no pair holds them. */
#include "geometry/ag_capsule.h"
#include "geometry/curves/ag_spline_internal.h"

AG_CCI_INTERVAL* ag_cci_interval_new(double t0, double t1, int refs, AG_CCI_INTERVAL* parent, const AG_CAPSULE* cap,
                                     int dim)
{
    AG_CCI_INTERVAL* iv = ag_alloc(sizeof *iv);
    if (!iv)
        return NULL;
    iv->t0 = t0;
    iv->t1 = t1;
    iv->refs = refs;
    iv->parent = parent;
    iv->left = iv->right = NULL;
    iv->capsule = cap ? ag_capsule_copy(cap, NULL, dim) : ag_capsule_new();
    if (!iv->capsule)
        ag_dealloc((void**)&iv, sizeof *iv);
    return iv;
}

/* Halves given back, so that a later split of iv starts afresh rather
 * than finding a half missing or one without its capsule. */
static void drop_halves(AG_CCI_INTERVAL* iv)
{
    AG_CCI_INTERVAL* halves[2] = {iv->left, iv->right};
    iv->left = iv->right = NULL;
    for (int i = 0; i < 2; ++i)
        if (halves[i]) {
            halves[i]->parent = NULL;
            ag_cci_interval_free(&halves[i]);
        }
}

void ag_cci_interval_split(AG_CCI_INTERVAL* iv, AG_SPLINE* seg, int* status)
{
    *status = 0;
    if (iv->left || iv->right)
        return;
    double m = (iv->t0 + iv->t1) / 2.0, t[3] = {iv->t0, m, iv->t1};
    iv->left = ag_cci_interval_new(iv->t0, m, 0, iv, NULL, seg->dim);
    iv->right = ag_cci_interval_new(m, iv->t1, 0, iv, NULL, seg->dim);
    if (!iv->left || !iv->right) {
        ag_call_error_fn(AG_FORMS_ERR, 8, 904, 2, NULL);
        drop_halves(iv);
        *status = 1;
        return;
    }
    AG_CAPSULE* caps[2] = {iv->left->capsule, iv->right->capsule};
    int failed = 0;
    ag_bez_capsules(seg, 2, t, caps, &failed);
    if (failed) {
        drop_halves(iv);
        *status = 1;
    }
}

void ag_cci_interval_free(AG_CCI_INTERVAL** piv)
{
    AG_CCI_INTERVAL* iv = piv ? *piv : NULL;
    if (!iv || iv->refs > 0 || iv->parent)
        return;
    AG_CCI_INTERVAL* children[2] = {iv->left, iv->right};
    for (int i = 0; i < 2; ++i)
        if (children[i]) {
            children[i]->parent = NULL;
            ag_cci_interval_free(&children[i]);
        }
    ag_capsule_free(&iv->capsule);
    ag_dealloc((void**)piv, sizeof(AG_CCI_INTERVAL));
}
