/* Groundwork for cutting curves into pieces at seams and poles: rings of
 * curve pairs ((u, v) curve with its 3D curve), the strict-seam switch, the
 * seam code of a curve point (which edge or seam its projection lies on,
 * with the side that faces it) and the seam jump between two samples. */
#include <math.h>
#include <string.h>

#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface_closest.h"

/* sin 2 degrees: a direction within this of an edge runs along it. */
#define ALONG_SIN 0.034899497

AG_CPAIR* ag_cpair_new(AG_CURVE* pcrv, AG_CURVE* crv)
{
    AG_CPAIR* p = ag_alloc(sizeof *p);
    if (!p)
        return NULL;
    p->next = p->prev = p;
    p->pcrv = pcrv;
    p->crv = crv;
    return p;
}

AG_CPAIR* ag_cpair_append(AG_CPAIR** phead, AG_CURVE* pcrv, AG_CURVE* crv)
{
    AG_CPAIR* p = phead ? ag_cpair_new(pcrv, crv) : NULL;
    if (!p)
        return NULL;
    AG_CPAIR* head = *phead;
    if (!head) {
        *phead = p;
        return p;
    }
    p->prev = head->prev;
    p->next = head;
    head->prev->next = p;
    head->prev = p;
    return p;
}

void ag_cpair_ring_free(AG_CPAIR** phead, int free_curves)
{
    if (!phead || !*phead)
        return;
    AG_CPAIR* head = *phead;
    head->prev->next = NULL;
    for (AG_CPAIR* p = head; p;) {
        AG_CPAIR* next = p->next;
        if (free_curves) {
            void* a = p->pcrv;
            void* b = p->crv;
            ag_free(&a);
            ag_free(&b);
        }
        ag_dealloc((void**)&p, sizeof *p);
        p = next;
    }
    *phead = NULL;
}

int ag_set_seam_strict(int strict)
{
    ag_state.seam_strict = strict != 0;
    return ag_state.seam_strict;
}

/* The quadrant facing a candidate's edges. */
static int facing_quadrant(int c)
{
    int hu = (c & 4) != 0, hv = (c & 8) != 0;
    return hu ? (hv ? 3 : 2) : (hv ? 4 : 1);
}

/* -1 when P lies outside the candidate's edges, else 1 (16 added to *along
 * when D runs along its edge). */
static int side_test(AG_SURFACE* srf, const double* d4, const double* P, const double* D, int c, double tol, double* uv,
                     int* along)
{
    if (c & 1)
        uv[0] = d4[0];
    if (c & 4)
        uv[0] = d4[2];
    if (c & 2)
        uv[1] = d4[1];
    if (c & 8)
        uv[1] = d4[3];
    *along = 0;
    double S[3], Su[3], Sv[3], N[3];
    if (!(c & 15) || ag_srf_normal_side(uv[0], uv[1], srf, facing_quadrant(c), S, Su, Sv, N) < 0) {
        *along = 16;
        return 1;
    }
    double d[3], ou[3], ov[3];
    ag_v_sub(P, S, d, 3);
    ag_v_cross(Sv, N, ou);
    ag_v_cross(N, Su, ov);
    /* Across a collapsed edge the partial is zero and so is its direction:
     * nothing lies beyond the edge and the curve runs along it. */
    (void)ag_v_unit(ou, 3);
    (void)ag_v_unit(ov, 3);
    double limit = fmax(tol, ALONG_SIN * ag_v_len(d, 3));
    int u_edge = (c & 5) != 0, v_edge = (c & 10) != 0;
    double su = (c & 1) ? -1.0 : 1.0, sv = (c & 2) ? -1.0 : 1.0;
    if ((u_edge && su * ag_v_dot(d, ou, 3) > limit) || (v_edge && sv * ag_v_dot(d, ov, 3) > limit))
        return -1;
    if (u_edge && v_edge)
        return 1;
    double len = ag_v_len(D, 3);
    const double* out = u_edge ? ou : ov;
    if (len > 0.0 && fabs(ag_v_dot(D, out, 3)) / len <= ALONG_SIN)
        *along = 16;
    return 1;
}

int ag_crv_seam_code(void* crv, double t, AG_SURFACE* srf, double tol, double* uv)
{
    double P[3], D[3], d4[4];
    if (ag_eval_d1(t, crv, P, D) < 0 || ag_domain(srf, d4) < 0)
        return -2;
    int pole = ag_srf_closest_param_guess(srf, P, 0, uv);
    if (pole < 0)
        return -2;
    int code = pole > 0 ? 32 : 0;
    if (fabs(uv[0] - d4[0]) <= AG_PARAM_TOL)
        code |= srf->formu >= 1 ? 5 : 1;
    else if (fabs(uv[0] - d4[2]) <= AG_PARAM_TOL)
        code |= srf->formu >= 1 ? 5 : 4;
    if (fabs(uv[1] - d4[1]) <= AG_PARAM_TOL)
        code |= srf->formv >= 1 ? 10 : 2;
    else if (fabs(uv[1] - d4[3]) <= AG_PARAM_TOL)
        code |= srf->formv >= 1 ? 10 : 8;
    if (!(code & 15))
        return code;
    int edges = code & 15, n = 0, cands[4];
    if (edges == 15)
        cands[0] = 3, cands[1] = 6, cands[2] = 9, cands[3] = 12, n = 4;
    else if (edges == 5 || ((code & 32) && (edges & 10)))
        cands[0] = 1, cands[1] = 4, n = 2;
    else if (edges == 10 || ((code & 32) && (edges & 5)))
        cands[0] = 2, cands[1] = 8, n = 2;
    else
        cands[0] = edges, n = 1;
    double w[2] = {uv[0], uv[1]};
    for (int i = 0; i < n; ++i) {
        double c_uv[2] = {uv[0], uv[1]};
        int along = 0;
        if (side_test(srf, d4, P, D, cands[i], tol, c_uv, &along) > 0)
            return code | along;
        w[0] = c_uv[0], w[1] = c_uv[1];
    }
    uv[0] = w[0], uv[1] = w[1];
    return -1;
}

int ag_srf_seam_jump(AG_SURFACE* srf, const double* uv, int prev_code, const double* prev_uv)
{
    if (!srf->formu && !srf->formv && !srf->poleu && !srf->polev)
        return 0;
    double d[4];
    if (ag_domain(srf, d) < 0)
        return 0;
    double Lu = d[2] - d[0], Lv = d[3] - d[1];
    double q1u = d[0] + Lu / 4, q3u = d[0] + 3 * Lu / 4, q1v = d[1] + Lv / 4, q3v = d[1] + 3 * Lv / 4;
    int prev_u = prev_code >= 0 ? prev_code & 5 : 0, prev_v = prev_code >= 0 ? prev_code & 10 : 0;
    if (srf->formu && prev_u != 5 && ((uv[0] < q1u && prev_uv[0] > q3u) || (uv[0] > q3u && prev_uv[0] < q1u)))
        return 5;
    if (srf->poleu && !prev_u) {
        int low = (srf->poleu & 1) && uv[0] < q1u && prev_uv[0] < q1u;
        int high = (srf->poleu & 2) && uv[0] > q3u && prev_uv[0] > q3u;
        if ((low || high) && floor((uv[1] - d[1]) / (Lv / 4)) != floor((prev_uv[1] - d[1]) / (Lv / 4)))
            return low ? 33 : 36;
    }
    if (srf->formv && prev_v != 10 && ((uv[1] < q1v && prev_uv[1] > q3v) || (uv[1] > q3v && prev_uv[1] < q1v)))
        return 10;
    if (srf->polev && !prev_v) {
        int low = (srf->polev & 1) && uv[1] < q1v && prev_uv[1] < q1v;
        int high = (srf->polev & 2) && uv[1] > q3v && prev_uv[1] > q3v;
        if ((low || high) && floor((uv[0] - d[0]) / (Lu / 4)) != floor((prev_uv[0] - d[0]) / (Lu / 4)))
            return low ? 34 : 40;
    }
    return 0;
}
