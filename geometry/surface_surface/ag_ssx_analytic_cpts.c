/* The critical point pairs of two special surfaces: candidate pairs on a
 * common normal line from the closed-form generators, kept when each lies
 * on its surface, computed once per surface pair and handed out per patch
 * pair. */
#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_xss_driver.h"

void ag_ssx_special_cpts(AG_SSX_SPECIAL* work, int* id, int* err)
{
    if (work->computed)
        return;
    work->computed = 1;
    AG_CP_LIST* LA = ag_cpl_new(NULL, NULL, 0, 3);
    AG_CP_LIST* LB = ag_cpl_new(NULL, NULL, 0, 3);
    if (!LA || !LB) {
        *err = 1;
    } else {
        ag_ssx_normal_candidates(work->srfA, work->srfB, LA, LB, err);
    }
    for (AG_CPOINT *a = LA ? LA->cp1 : NULL, *b = LB ? LB->cp1 : NULL; a && b && !*err; a = a->next, b = b->next) {
        double uvA[2], uvB[2];
        int okA = ag_special_pt_params(work->srfA, a->P, &uvA[0], &uvA[1], 1e-7, err);
        if (*err)
            break;
        int okB = okA && ag_special_pt_params(work->srfB, b->P, &uvB[0], &uvB[1], 1e-7, err);
        if (*err)
            break;
        if (!okA || !okB)
            continue;
        /* Without a normal on either side (an apex, a pole whose partials
         * all vanish) the pair's sides cannot be told: filed with a zero
         * normal it would pass for a pair whose normals disagree. */
        double nP[3], nQ[3];
        if (ag_srf_pt_normal(uvA[0], uvA[1], work->srfA, a->P, nP) < 0 ||
            ag_srf_pt_normal(uvB[0], uvB[1], work->srfB, b->P, nQ) < 0) {
            ag_xss_refuse_untraced(AG_XSS_UNTRACED_NO_NORMAL, err);
            break;
        }
        AG_SSX_PT* pt = ag_ssx_pt_add(&work->cpts);
        if (!pt) {
            *err = 1;
            break;
        }
        pt->i0 = 0;
        pt->i1 = ++*id;
        ag_v_copy(a->P, pt->P, 3);
        ag_v_copy(b->P, pt->Q, 3);
        ag_v_copy(uvA, pt->uvPA, 2);
        ag_v_copy(uvB, pt->uvQB, 2);
        ag_v_copy(uvA, pt->uv3, 2);
        ag_v_copy(uvB, pt->uv4, 2);
        ag_v_copy(nP, pt->nP, 3);
        ag_v_copy(nQ, pt->nQ, 3);
        pt->normal_offset = ag_v_dist(a->P, b->P, 3);
        pt->same_side = ag_v_dot(pt->nP, pt->nQ, 3) > 0.0;
    }
    void* p = LA;
    ag_free(&p);
    p = LB;
    ag_free(&p);
}

static int in_rect(const double* uv, const AG_SNODE* corner)
{
    return *corner->u <= uv[0] && uv[0] <= *corner->unext->u && *corner->v <= uv[1] && uv[1] <= *corner->vnext->v;
}

int ag_ssx_special_cpts_in(AG_SSX_SPECIAL* work, const AG_SNODE* patchA, const AG_SNODE* patchB, AG_SSX_PT** result,
                           int* id, int* err)
{
    *result = NULL;
    ag_ssx_special_cpts(work, id, err);
    if (*err)
        return 0;
    int n = 0;
    AG_SSX_PT* pt = work->cpts;
    do {
        if (!pt)
            break;
        if (in_rect(pt->uvPA, patchA) && in_rect(pt->uvQB, patchB)) {
            AG_SSX_PT* copy = ag_ssx_pt_add(result);
            if (!copy) {
                *err = 1;
                return n;
            }
            copy->i0 = pt->i0;
            ag_ssx_pt_copy(pt, copy);
            ++n;
        }
        pt = pt->next;
    } while (pt != work->cpts);
    return n;
}
