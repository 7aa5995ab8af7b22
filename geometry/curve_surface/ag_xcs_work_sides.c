/* Provisional side codes of one span/patch pair's points, read from where
 * the span lies just before, between and just after the runs of points,
 * and the thinning that drops points adding nothing: the middle one of
 * three nearly equal points and the worse of two that describe one
 * crossing. */
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>

int ag_csxd_flags_within(const AG_CSXD* a, const AG_CSXD* b)
{
    return (!a->at_t_knot || b->at_t_knot) && (!a->at_u_knot || b->at_u_knot) && (!a->at_v_knot || b->at_v_knot) &&
           (!a->md_S_to_C || b->md_S_to_C) && (!a->md_C_to_su || b->md_C_to_su) && (!a->md_C_to_sv || b->md_C_to_sv) &&
           (!a->parallel || b->parallel);
}

int ag_between3(double a, double b, double c)
{
    return (a <= b && b <= c && !(a < 0.0 && 0.0 < c)) || (a >= b && b >= c && !(c < 0.0 && 0.0 < a));
}

void ag_xcs_run_end(AG_CSXD* first, AG_CSXD* stop, AG_CSXD** last)
{
    AG_CSXD* p = first;
    while (p->next != stop && p->next != first && fabs(p->next->t - first->t) < AG_XCS_PARAM_TOL)
        p = p->next;
    *last = p;
}

void ag_xcs_set_side_run(AG_CSXD* first, AG_CSXD* last, int code, int from)
{
    for (AG_CSXD* p = first;; p = p->next) {
        if (from)
            p->from = code;
        else
            p->to = code;
        if (p == last)
            break;
    }
}

/* The side of the span point P against the patch near the run point R:
 * 3 above, -3 below, 4 undetermined; err set when the patch cannot be
 * evaluated there. */
static int outer_side(AG_XCS_WORK* work, AG_SURFACE* patch, const AG_CSXD* R, const double* P, int* err)
{
    double u[2], v[2];
    /* A patch in use has its node grid, so its domain. */
    (void)ag_srf_domain(patch, u, v);
    double lo[2] = {u[0] - 0.2 * (u[1] - u[0]), v[0] - 0.2 * (v[1] - v[0])};
    double hi[2] = {u[1] + 0.2 * (u[1] - u[0]), v[1] + 0.2 * (v[1] - v[0])};
    double e = 0.2 * ag_v_dist_l1(R->C, P, 3), pu = R->uv[0], pv = R->uv[1], Q[3], S[3], N[3], D[3];
    (void)work;
    /* Short of convergence the search leaves a nearby (u, v), which is all a
     * side needs; an evaluation that fails there is caught below. */
    (void)ag_srf_closest_in_box(patch, P, &pu, &pv, lo, hi, Q, e > 1e-6 ? e : 1e-6);
    pu = ag_clamp(pu, u[0], u[1]);
    pv = ag_clamp(pv, v[0], v[1]);
    int normal = ag_srf_pt_normal(pu, pv, patch, S, N);
    if (normal < 0)
        *err = 1;
    if (normal != 0)
        return 4;
    ag_v_sub(P, S, D, 3);
    double z = ag_v_dot(D, N, 3);
    return z > 0.0 ? 3 : z < 0.0 ? -3 : 4;
}

static int end_code(AG_XCS_WORK* work, AG_SPLINE* span, AG_SURFACE* patch, const AG_CSXD* R, double t_end, int* err)
{
    if (R->at_t_knot && R->t == t_end)
        return -4;
    if ((R->at_u_knot || R->at_v_knot) && R->parallel)
        return 4;
    double P[3];
    if (ag_bs_eval_pt(R->t + 0.05 * (t_end - R->t), span, P) < 0) {
        *err = 1;
        return 4;
    }
    return outer_side(work, patch, R, P, err);
}

int ag_xcs_work_sides(AG_XCS_WORK* work)
{
    AG_CSXD* H = work->points;
    if (!H)
        return 0;
    AG_SPLINE* span = ag_bs_forms_nonhom(work->span);
    AG_SURFACE* patch = ag_srf_forms_nonhom(work->patch);
    double t0 = *span->node0->t, t1 = *span->noden->t, T = work->tol;
    AG_CSXD* last;
    int err = 0;
    ag_xcs_run_end(H, H, &last);
    ag_xcs_set_side_run(H, last, end_code(work, span, patch, H, t0, &err), 1);
    AG_CSXD* A = H;
    AG_CSXD* A_end = last;
    while (!err && A_end->next != H) {
        AG_CSXD* B = A_end->next;
        AG_CSXD* B_end;
        ag_xcs_run_end(B, H, &B_end);
        double t = 0.5 * (A->t + B->t), P[3], uv[2], S[3], N[3], r = 0.0;
        double start[2] = {0.5 * (A->uv[0] + B->uv[0]), 0.5 * (A->uv[1] + B->uv[1])};
        /* Short of a foot the iteration still ends at a surface point near
         * P, which is what the side is read from. */
        if (ag_bs_eval_pt(t, span, P) < 0 || ag_srf_foot_newton(patch, P, start, NULL, NULL, uv, S, N, &r) == -2)
            return -1;
        double D[3];
        ag_v_sub(P, S, D, 3);
        double Sn[3];
        int normal = ag_srf_pt_normal(uv[0], uv[1], patch, Sn, N);
        if (normal < 0)
            return -1;
        double z = normal == 0 ? ag_v_dot(D, N, 3) : 0.0;
        int code = ag_v_len2(D, 3) <= T * T ? 0 : z >= 0.0 ? 1 : -1;
        ag_xcs_set_side_run(A, A_end, code, 0);
        ag_xcs_set_side_run(B, B_end, code, 1);
        A = B;
        A_end = B_end;
    }
    if (!err)
        ag_xcs_set_side_run(A, A_end, end_code(work, span, patch, A, t1, &err), 0);
    return err ? -1 : 0;
}

static void remove_pt(AG_CSXD** phead, AG_CSXD* p)
{
    if (*phead == p)
        *phead = p->next == p ? NULL : p->next;
    ag_csxd_unlink_free(&p);
}

static double box_size(AG_BOX* b) { return b ? ag_v_dist_l1(b->min, b->max, 3) : 0.0; }

void ag_xcs_thin_span(AG_SPLINE* span, AG_SURFACE* patch, AG_CSXD** pring, double tol)
{
    AG_CSXD* head = *pring;
    if (!head || head->next == head)
        return;
    double u[2], v[2], t0 = *span->node0->t, t1 = *span->noden->t;
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(patch, u, v);
    double dt = 0.9 * (t1 - t0), du = 0.9 * (u[1] - u[0]), dv = 0.9 * (v[1] - v[0]);
    AG_CSXD* E = head;
    while (head && E != head->prev) {
        AG_CSXD *F = E->next, *G = F->next;
        if (E->to == 0 && F->to == 0 && F != head && G != head && ag_between3(E->dist, F->dist, G->dist) &&
            ag_csxd_flags_within(F, E) && ag_csxd_flags_within(F, G) && fabs(E->t - F->t) < dt &&
            fabs(F->t - G->t) < dt && fabs(E->t - G->t) < dt && fabs(E->uv[0] - F->uv[0]) < du &&
            fabs(F->uv[0] - G->uv[0]) < du && fabs(E->uv[0] - G->uv[0]) < du && fabs(E->uv[1] - F->uv[1]) < dv &&
            fabs(F->uv[1] - G->uv[1]) < dv && fabs(E->uv[1] - G->uv[1]) < dv) {
            remove_pt(&head, F);
            continue;
        }
        E = E->next;
    }
    if (head && head->next != head) {
        /* The reach in space is asked for only by a pair close in every
         * parameter: most spans have none, and their boxes are not made. */
        double D = -1.0;
        dt *= 0.1, du *= 0.1, dv *= 0.1;
        AG_CSXD* O = head;
        while (head && head->next != head && O != head->prev) {
            AG_CSXD* Q = O->next;
            int close = Q->t - O->t < dt && fabs(O->uv[0] - Q->uv[0]) < du && fabs(Q->uv[1] - O->uv[1]) < dv;
            if (close && D < 0.0)
                D = tol + 0.05 * fmin(box_size(ag_bs_box(span)), box_size(ag_srf_box(patch)));
            if (close && ag_v_within(O->C, Q->C, D, 3)) {
                double mu = 0.5 * (O->uv[0] + Q->uv[0]), mv = 0.5 * (O->uv[1] + Q->uv[1]);
                double S[3], N[3], C[3], W[3];
                double w = HUGE_VAL;
                if (ag_srf_pt_normal(mu, mv, patch, S, N) == 0 && ag_bs_eval_pt(0.5 * (O->t + Q->t), span, C) >= 0) {
                    ag_v_sub(C, S, W, 3);
                    w = fabs(ag_v_dot(W, N, 3));
                }
                if (w <= tol + 1e-6 && (w <= fabs(O->dist) || w <= fabs(Q->dist))) {
                    if (fabs(O->dist) < fabs(Q->dist) && ag_csxd_flags_within(Q, O)) {
                        O->to = Q->to;
                        remove_pt(&head, Q);
                        continue;
                    }
                    if (fabs(Q->dist) < fabs(O->dist) && ag_csxd_flags_within(O, Q)) {
                        Q->from = O->from;
                        remove_pt(&head, O);
                        O = head;
                        continue;
                    }
                }
            }
            O = O->next;
        }
    }
    *pring = head;
}
