/* Whether a point lies on a surface: the surface's box, then span by span
 * each Bezier patch's quadtree of slabs, descended until a sub-patch is
 * flat enough for Newton's projection to settle the question. */
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_forms.h"
#include "geometry/surfaces/ag_srf_internal.h"

enum { NEWTON_STEPS = 10, MAX_DEPTH = 16 };

/* A sub-patch flatter than this goes straight to Newton. */
static const double FLAT_ENOUGH = 0.1;

/* The Newton step on half the squared distance; 1 solved, 0 singular. */
static int solve_step(const double* Su, const double* Sv, const double* Suu, const double* Suv, const double* Svv,
                      const double* l, double* du, double* dv, double* A, double* D)
{
    double a = ag_v_dot(Su, Su, 3) + ag_v_dot(Suu, l, 3);
    double b = ag_v_dot(Su, Sv, 3) + ag_v_dot(Suv, l, 3);
    double d = ag_v_dot(Sv, Sv, 3) + ag_v_dot(Svv, l, 3);
    double gu = -ag_v_dot(Su, l, 3), gv = -ag_v_dot(Sv, l, 3);
    double det = a * d - b * b;
    *A = a, *D = d;
    if (fabs(det) <= 1e-14 * (fabs(a * d) + b * b) || det == 0.0)
        return 0;
    *du = (gu * d - gv * b) / det;
    *dv = (gv * a - gu * b) / det;
    return 1;
}

/* Point and partials to second order of an evaluator surface, in the
 * table layout of ag_srf_eval_power (entry (k, l) at its total-order
 * index). */
static int exact_table(double u, double v, AG_SURFACE* srf, double** table)
{
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
    if (ag_srf_eval_d2(u, v, srf, S, Su, Sv, Suu, Suv, Svv) < 0)
        return -1;
    const double* parts[6] = {S, Su, Sv, Suu, Suv, Svv};
    const int at[6][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}};
    for (int k = 0; k < 6; ++k)
        ag_v_copy(parts[k], table[ag_srf_table_index(at[k][0], at[k][1])], 3);
    return 0;
}

int ag_srf_patch_newton(AG_SRF_FORMS* forms, const double* P, double* uv, double* pt, double* dist)
{
    AG_SURFACE* power = ag_srf_forms_power(forms);
    AG_SURFACE* srf = ag_srf_forms_nonhom(forms);
    if (!power || !srf || srf->dim != 3)
        return -1;
    double U0 = *srf->node0->u, U1 = *srf->noden->u, V0 = *srf->node0->v, V1 = *srf->noden->v;
    double u = uv[0], v = uv[1], prev = 100000.0, l[3] = {0, 0, 0};
    int exact = srf->attr && ag_srf_has_tag38(srf);
    int c = exact ? 3 : ag_srf_cv_size(power), singular = 0, clamped = 0, converged = 0;
    double table[6 * (AG_MAX_DIM + 1)];
    for (int it = 0; it < NEWTON_STEPS; ++it) {
        /* An exact evaluator answers for its surface; the power form is
         * only its proxy. */
        if (exact) {
            double* list[6];
            for (int k = 0; k < 6; ++k)
                list[k] = table + (size_t)k * c;
            if (exact_table(u, v, srf, list) < 0)
                return -1;
        } else if (ag_srf_eval_power(u, v, 2, 2, power, table) < 0) {
            return -1;
        }
        const double* S = table;
        const double* Su = table + (size_t)ag_srf_table_index(1, 0) * c;
        const double* Sv = table + (size_t)ag_srf_table_index(0, 1) * c;
        const double* Suu = table + (size_t)ag_srf_table_index(2, 0) * c;
        const double* Suv = table + (size_t)ag_srf_table_index(1, 1) * c;
        const double* Svv = table + (size_t)ag_srf_table_index(0, 2) * c;
        ag_v_sub(S, P, l, 3);
        double du = 0.0, dv = 0.0, A = 0.0, D = 0.0;
        singular = !solve_step(Su, Sv, Suu, Suv, Svv, l, &du, &dv, &A, &D);
        if (singular) {
            /* On a collapsed edge only the parameter along it can move. */
            if (power->poleu && A != 0.0)
                du = -ag_v_dot(Su, l, 3) / A, dv = 0.0;
            else if (power->polev && D != 0.0)
                dv = -ag_v_dot(Sv, l, 3) / D, du = 0.0;
            else
                return -1;
        }
        double nu = ag_clamp(u + du, U0, U1), nv = ag_clamp(v + dv, V0, V1);
        clamped = nu != u + du || nv != v + dv;
        double s = fabs(nu - u) + fabs(nv - v);
        u = nu, v = nv;
        double scale = fabs(Su[0]) + fabs(Su[1]) + fabs(Su[2]) + fabs(Sv[0]) + fabs(Sv[1]) + fabs(Sv[2]);
        /* Settled when the steps stall at round-off, or shrink so fast
         * that the next one, at the rate seen, would move the point less
         * than 1e-12: a limit reached after that is no doubt. */
        if (s * scale < 1e-6 && (4.0 * s >= prev || s * scale * (s / prev) < 1e-12)) {
            converged = 1;
            break;
        }
        prev = s;
    }
    uv[0] = u;
    uv[1] = v;
    if (singular || clamped)
        return 0;
    double S[3], Su[3], Sv[3], N[3];
    if (ag_srf_eval_d1(u, v, srf, S, Su, Sv) < 0)
        return -1;
    ag_v_copy(S, pt, 3);
    ag_v_sub(S, P, l, 3);
    ag_v_cross(Su, Sv, N);
    double d2 = ag_v_dot(l, l, 3), ln = ag_v_dot(l, N, 3);
    *dist = sqrt(d2) * (ln < 0.0 ? -1.0 : 1.0);
    if (ln * ln + 1e-12 > ag_v_dot(N, N, 3) * d2)
        return converged ? 1 : 2;
    return -1;
}

int ag_srf_pt_on_tree(AG_SRF_FORMS* forms, AG_SRF_SEG* node, const double* P, double x, int depth, double* uv,
                      double* pt, double* dist, int* status)
{
    if (depth >= MAX_DEPTH)
        return -1;
    double st[2];
    if (!node || !ag_srf_patch_pt_near(node->bound, P, x, st))
        return 0;
    const AG_SLAB* slab = node->bound;
    if (slab->flat < FLAT_ENOUGH) {
        /* Newton's forms not had say nothing of the point. */
        if (!ag_srf_forms_power(forms) || !ag_srf_forms_nonhom(forms)) {
            if (status)
                *status = 1;
            return 0;
        }
        uv[0] = node->umin + (slab->lu > 0.0 ? (node->umax - node->umin) * st[0] / slab->lu : 0.0);
        uv[1] = node->vmin + (slab->lv > 0.0 ? (node->vmax - node->vmin) * st[1] / slab->lv : 0.0);
        /* Found only within x: a foot farther off leaves the other
         * sub-patches to be searched. A step that fails or never settles
         * has not looked, so the quarter stays open like one at the depth
         * limit. */
        int r = ag_srf_patch_newton(forms, P, uv, pt, dist);
        if (r < 0 || r == 2)
            return -1;
        return r == 1 && fabs(*dist) <= x;
    }
    ag_srf_seg_split(node, ag_srf_forms_hom(forms));
    if (!node->child[0]) {
        if (status)
            *status = 1;
        return 0;
    }
    /* A quarter that could not be settled leaves the answer open only if
     * no other quarter finds the point. */
    int unsettled = 0;
    for (int k = 0; k < 4; ++k) {
        int r = ag_srf_pt_on_tree(forms, node->child[k], P, x, depth + 1, uv, pt, dist, status);
        if (r == 1)
            return 1;
        if (r < 0)
            unsettled = 1;
        if (status && *status)
            return 0;
    }
    return unsettled ? -1 : 0;
}

int ag_srf_pt_on_search(double x, double* uv, double* pt, double* dist, const double* P, AG_SRF_FORMS* forms,
                        int* status)
{
    /* A form, box or tree that cannot be had says nothing of the point:
     * status 1. */
    AG_SURFACE* hom = ag_srf_forms_hom(forms);
    AG_BOX* box = hom ? ag_srf_box(hom) : NULL;
    if (!box) {
        if (status)
            *status = 1;
        return 0;
    }
    if (!ag_box_pt_near(box, P, x * x, 3))
        return 0;
    int keep = forms->keep;
    AG_SRF_SEG* root = ag_srf_forms_segments(forms, status);
    if (!root && status && !*status)
        *status = 1;
    if (root && status && *status && !keep)
        ag_srf_seg_free(&root);
    if (!root || (status && *status))
        return 0;
    int r = ag_srf_pt_on_tree(forms, root, P, x, 0, uv, pt, dist, status);
    if (!keep)
        ag_srf_seg_free(&root); /* handed to us, not stored */
    if (r < 0 && status)
        *status = 2; /* near the surface where the slabs never settle */
    return r == 1;
}

/* Point-on for one Bezier patch whose (u, v) are the surface's. */
static int patch_pt_on(AG_SURFACE* patch, const double* P, double tol, double* uv)
{
    AG_BOX* box = ag_srf_box(patch);
    if (!box)
        return -1;
    if (!ag_box_pt_near(box, P, tol * tol, 3))
        return 0;
    AG_SLAB slab;
    if (ag_slab_of_patch(patch, &slab) < 0)
        return -1;
    double st[2];
    if (!ag_srf_patch_pt_near(&slab, P, tol, st))
        return 0;
    AG_SRF_FORMS* forms = ag_srf_forms_new();
    if (!forms)
        return -1;
    forms->keep = 0;
    if (patch->ratu < 0 || patch->ratv < 0)
        forms->hom = patch;
    else
        forms->nonhom = patch;
    int status = 0;
    double found[2], pt[3], dist = 0.0;
    int r = ag_srf_pt_on_search(tol, found, pt, &dist, P, forms, &status);
    /* The patch belongs to the caller: only the forms made here go. */
    if (forms->nonhom == patch)
        forms->nonhom = NULL;
    if (forms->hom == patch)
        forms->hom = NULL;
    if (forms->hom == forms->nonhom)
        forms->hom = NULL;
    ag_srf_forms_free(&forms);
    if (status)
        return -1;
    if (r) {
        uv[0] = found[0];
        uv[1] = found[1];
    }
    return r;
}

int ag_srf_pt_on(void* ob, const double* P, double tol, double* uv)
{
    AG_SURFACE* srf = ob;
    if (!srf || !srf->node0 || !P || !uv || srf->dim != 3)
        return -1;
    AG_BOX* box = ag_srf_box(srf);
    if (!box)
        return -1;
    if (!ag_box_pt_near(box, P, tol * tol, 3))
        return 0;
    if (ag_srf_is_bezier(srf))
        return patch_pt_on(srf, P, tol, uv);
    AG_SNODE* saved = srf->node;
    AG_SURFACE* patch = NULL;
    int result = 0;
    for (AG_SNODE* row = srf->node0; row->v != srf->noden->v && result == 0; row = row->vnext) {
        if (row->v == row->vnext->v)
            continue;
        for (AG_SNODE* nd = row; nd->u != srf->noden->u && result == 0; nd = nd->unext) {
            if (nd->u == nd->unext->u)
                continue;
            srf->node = nd;
            int status = 0;
            AG_SURFACE* made = ag_srf_patch_data(srf, patch, &status);
            if (!made) {
                result = -1;
                break;
            }
            patch = made;
            result = patch_pt_on(patch, P, tol, uv);
        }
    }
    ag_srf_release(&patch);
    srf->node = saved;
    return result;
}
