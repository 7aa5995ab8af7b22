/* The trimming edge's validity: the ordered check (first failure), the
 * report of every failure, the direction test and the singular-point test
 * that lets an edge go without a 3D curve. */
#include <math.h>

#include "geometry/topology/ag_topo_internal.h"

/* Decides whether one trimming edge is consistent with its pedge, its 3D curve, its twin and the
   surface of its face. One routine does the work for two entry points, which differ in what they
   return, in how they measure gaps and in whether the ag_chk_ switches apply. It goes from links
   and ownership to the curves, their parameter ranges, the end points on the surface and at last
   the direction test. Small accessors reach the face, surface and shared curve, and give null
   where a link is absent. Evaluations reset the surface's node pointer, and checking a curve may
   toggle the G1 switch, so a check touches shared state. */
static const char* const check_texts[] = {
    "0: 43 (number of valid AG_TEDGE ag_check() messages)",
    "1: The AG_TEDGE class record is corrupt.",
    "2: tedge ->prev or ->next is NULL",
    "3: tedge ->prev->next or ->next->prev is not equal to tedge",
    "4: tedge has no face",
    "5: te equals te->twin",
    "6: tedge and tedge->twin both own a 3D edge",
    "7: neither tedge nor tedge->twin own a 3D edge",
    "8: tedge->twin has no face",
    "9: tedge and tedge's twin both go the same direction",
    "10: tedge's face has NULL surface",
    "11: tedge's surface is not 3 dimensional",
    "12: tedge->edge is NULL and ag_q_te_sing() returned FALSE",
    "13: ag_check() reported that the tedge's 3D edge is bad",
    "14: tedge's 3D edge is not 3 dimensional",
    "15: tedge has a NULL parameter space curve",
    "16: The tedge's parameter space curve is bad",
    "17: The tedge's parameter space curve is not 2 dimensional",
    "18: ag_domian() was unable to determine the pedge's domain",
    "19: ag_domian() was unable to determine the 3D edge's domain",
    "20: revedge is TRUE and (start edge param) != -(end pedge param)",
    "21: revedge is TRUE and (end edge param) != -(start pedge param)",
    "22: revedge is 0 and (start edge param) != (start pedge param)",
    "23: revedge is 0 and (end edge param) != (end pedge param)",
    "24: ag_eval1_0() unable to evaluate tedge at start",
    "25: ag_eval1_0() unable to evaluate tedge at end",
    "26: ag_eval1_0() unable to evaluate pedge at start",
    "27: ag_eval1_0() unable to evaluate pedge at end",
    "28: ag_eval2_0() unable to evaluate tedge's surface at start",
    "29: ag_eval2_0() unable to evaluate tedge's surface at end",
    "30: tedge and pedge not within tolerance at start",
    "31: tedge and pedge not within tolerance at end",
    "32: pedge is not contained within domain of face->srf",
    "33: tedge has no twin but gcon is set",
    "34: pedge is not G1",
    "35: edge is not G1",
    "36: tedge->mono != 1",
    "37: tedge->pedge has incorrect bounding box",
    "38: tedge->pedge has bspline with an incorrect bounding box",
    "39: ->gcon has illegal value (<-1 or >2)",
    "40: ->revedge has illegal value(<0 or > 1)",
    "41: edge or pedge is not within tolerance on interior",
    "42: edge direction, pedge direction and revedge flag do not jibe",
    "43: unknown trouble with edge and pedge",
};

static const char* const compare_texts[] = {
    "0: 7 (number of valid AG_TEDGE ag_compare() messages)",
    "1: Different ->e_tol values",
    "2: Different ->pe_tol values",
    "3: Different ->revedge values",
    "4: Different ->gcon values",
    "5: Different ->mono values",
    "6: Different 3D edges.",
    "7: Different parameter space edges",
};

const char* const* const ag_te_messages[] = {check_texts, compare_texts};

AG_CURVE* ag_te_pedge(const AG_TEDGE* te) { return te ? te->pedge : NULL; }

/* Goes up through the boundary that owns the edge. An edge not yet in a loop, or in a loop without
   a face, gives null. */
AG_FACE* ag_te_face(const AG_TEDGE* te) { return te && te->owner ? te->owner->owner : NULL; }

AG_SURFACE* ag_face_srf(const AG_FACE* face) { return face ? face->srf : NULL; }

/* A pair shares a single 3D curve, stored on one side only. The side without it gets its twin's,
   so the result may belong to the other edge and must not be freed through this one. */
void* ag_te_edge(const AG_TEDGE* te)
{
    if (!te)
        return NULL;
    return te->edge ? te->edge : te->twin ? te->twin->edge : NULL;
}

/* Both end points of a pedge and its domain. */
static int pedge_ends(AG_CURVE* pedge, double* a, double* b, double* d)
{
    if (!pedge || ag_domain(pedge, d) != 0)
        return -1;
    if (ag_eval_pt(d[0], pedge, a) < 0 || ag_eval_pt_left(d[1], pedge, b) < 0)
        return -1;
    return 0;
}

/* Returns 0 when the edge is not singular, else the collapsed side's number plus one: 1 for low v,
   2 for high u, 3 for high v, 4 for low u. An edge with a twin or a curve of its own never
   qualifies. */
int ag_te_singular_pt(AG_TEDGE* te, int check, double* P)
{
    if (!te || te->twin || te->edge || !te->pedge)
        return 0;
    AG_SURFACE* srf = ag_face_srf(ag_te_face(te));
    double u[2], v[2], a[2], b[2], s[2];
    if (!srf || ag_srf_domain(srf, u, v) != 0 || pedge_ends(te->pedge, a, b, s) != 0)
        return 0;
    /* A straight one-span line only. */
    AG_SPLINE* bs = te->pedge->bs0;
    if (ag_type(te->pedge) != AG_CURVE_ID || te->pedge->nbs != 1 || !bs || bs->degree != 1 || bs->spans != 1)
        return 0;
    /* Tolerances scale with the width of the domain, so the same test serves large and small
       parameter ranges. */
    double tol_u = AG_PARAM_TOL * (u[1] - u[0]), tol_v = AG_PARAM_TOL * (v[1] - v[0]);
    int code = 0;
    if (fabs(a[0] - b[0]) <= tol_u) {
        if (fabs(a[0] - u[0]) <= tol_u && ag_srf_edge_singular(srf, 3))
            code = 4;
        else if (fabs(a[0] - u[1]) <= tol_u && ag_srf_edge_singular(srf, 1))
            code = 2;
    }
    /* Reached also when the pedge has constant u but lies on no collapsed u side. */
    if (!code && fabs(a[1] - b[1]) <= tol_v) {
        if (fabs(a[1] - v[0]) <= tol_v && ag_srf_edge_singular(srf, 0))
            code = 1;
        else if (fabs(a[1] - v[1]) <= tol_v && ag_srf_edge_singular(srf, 2))
            code = 3;
    }
    if (!code)
        return 0;
    if (check) {
        /* The pedge runs with the surface parameter along the side. */
        int k = code == 1 || code == 3 ? 0 : 1;
        double tol = k == 0 ? tol_u : tol_v;
        /* The sides run round the domain, so u rises on low v and v rises on high u, while the
           other two fall. On high v with u and the pedge's domain both 0 to 1, the line must go
           from u = 1 to u = 0, so its start is compared with s[1]. */
        int rising = code == 1 || code == 2;
        double start = rising ? s[0] : s[1], end = rising ? s[1] : s[0];
        if (fabs(a[k] - start) > tol || fabs(b[k] - end) > tol)
            return 0;
    }
    if (P) {
        srf->node = srf->node0;
        if (ag_srf_eval_pt(a[0], a[1], srf, P) < 0)
            return 0;
    }
    return code;
}

/* Returns 0 when nothing is wrong or there is no 3D curve, 1 when a sample lies too far from the
   curve, and 2 from the closing end test, which replaces a 1. Negative values mean the test could
   not be done: -1 for missing data, -2 to -5 for the step that failed. */
int ag_te_dir_test(AG_TEDGE* te)
{
    if (!te || !te->pedge)
        return -1;
    void* edge = ag_te_edge(te);
    if (!edge)
        return 0;
    AG_SURFACE* srf = ag_face_srf(ag_te_face(te));
    if (!srf)
        return -1;
    double tol = te->e_tol + te->pe_tol;
    if (tol < 1e-6)
        tol = 1e-6;
    double e[2], p[2];
    if (ag_domain(edge, e) != 0 || ag_domain(te->pedge, p) != 0)
        return -1;
    double s = te->revedge ? e[1] : e[0], end = te->revedge ? e[0] : e[1];
    const double w[3] = {0.25, 0.5, 0.75};
    int result = 0;
    srf->node = srf->node0;
    for (int i = 0; i < 3; ++i) {
        /* Samples at a quarter, half and three quarters of the pedge's domain: for 0 to 8 these
           are 2, 4 and 6. */
        double t = (1.0 - w[i]) * p[0] + w[i] * p[1], uv[2], S[3], C[3], c = 0.0;
        if (ag_eval_pt(t, te->pedge, uv) < 0)
            return -2;
        if (ag_srf_eval_pt(uv[0], uv[1], srf, S) < 0)
            return -3;
        /* The sample is compared with the nearest point of the curve, not the point at the same
           parameter, so the two curves may run at different speeds between their ends. */
        if (ag_closest_param_guess(edge, S, 0, &c) != 0)
            return -4;
        if (ag_eval_pt(c, edge, C) < 0)
            return -5;
        /* The loop goes on after a miss, so a later evaluation failure still returns its own
           negative code. */
        if (ag_v_dist(C, S, 3) > tol)
            result = 1;
    }
    /* The parameters of the three feet are not ordered against the ends:
     * near a closed curve's seam they wrap, and the end test below already
     * decides the direction. */
    if (te->revedge ? s - 1e-10 <= end : s + 1e-10 >= end)
        result = 2;
    return result;
}

/* Distance of b from a within the tangent plane with unit normal n. */
static double tangential_dist(const double* a, const double* b, const double* n)
{
    double d[3];
    ag_v_sub(b, a, d, 3);
    double h = ag_v_dot(d, n, 3);
    for (int k = 0; k < 3; ++k)
        d[k] -= h * n[k];
    return ag_v_len(d, 3);
}

/* End points of the pedge's splines lie within their stored boxes. */
static int pedge_boxes_ok(AG_CURVE* pedge)
{
    if (ag_type(pedge) != AG_CURVE_ID)
        return 1;
    AG_SPLINE* bs = pedge->bs0;
    for (int i = 0; bs && i < pedge->nbs; ++i, bs = bs->next) {
        /* A box that has not been computed is no error; it is skipped. */
        if (!ag_box_is_set(bs->box) || !bs->node0 || !bs->noden)
            continue;
        double lo[2], hi[2], a[2], b[2];
        for (int k = 0; k < 2; ++k) {
            /* With rat at -1 the coordinates are stored multiplied by the weight, which follows
               them at index 2: (2, 6, 2) stands for the point (1, 3). */
            double wa = bs->rat == -1 ? bs->node0->Pw[2] : 1.0, wb = bs->rat == -1 ? bs->noden->Pw[2] : 1.0;
            a[k] = bs->node0->Pw[k] / wa;
            b[k] = bs->noden->Pw[k] / wb;
            lo[k] = fmin(a[k], b[k]);
            hi[k] = fmax(a[k], b[k]);
            /* A box larger than needed passes; only an end point sticking out by more than AG_EPS
               fails. */
            if (bs->box->min[k] - lo[k] > AG_EPS || hi[k] - bs->box->max[k] > AG_EPS)
                return 0;
        }
    }
    return 1;
}

/* Without report the result is the failure code, 0 for none. With report it is 100 if anything
   failed and 0 otherwise, and the tests governed by ag_chk_ switches are all made. */
static int run_check(AG_TEDGE* te, int report, int level)
{
    void* ob = te;
    int first = 0;
    if (ag_check_class(AG_TEDGE_ID, 4, "AG_TEDGE", sizeof(AG_TEDGE)) != 0)
        AG_TOPO_FAIL(1);
    if (!te->prev || !te->next)
        AG_TOPO_FAIL(2);
    else if (te->prev->next != te || te->next->prev != te)
        AG_TOPO_FAIL(3);
    AG_FACE* face = ag_te_face(te);
    if (!face)
        AG_TOPO_FAIL(4);
    if (te->twin) {
        if (te->twin == te)
            AG_TOPO_FAIL(5);
        else if (te->edge && te->twin->edge)
            AG_TOPO_FAIL(6);
        else if (!te->edge && !te->twin->edge)
            AG_TOPO_FAIL(7);
        AG_FACE* tface = ag_te_face(te->twin);
        /* Neighbouring faces must run along their shared curve in opposite senses, and a flipped
           normal turns a face's sense round. With revedge 0 and 1 and neither face flipped the
           values differ, as needed; flip only the second face and both become 0, which is code 9. */
        if (!tface)
            AG_TOPO_FAIL(8);
        else if (face && te->twin != te && (te->revedge ^ face->flipnorm) == (te->twin->revedge ^ tface->flipnorm))
            AG_TOPO_FAIL(9);
    }
    AG_SURFACE* srf = face ? face->srf : NULL;
    if (face && !srf)
        AG_TOPO_FAIL(10);
    else if (srf && ag_dim(srf) != 3)
        AG_TOPO_FAIL(11);
    void* edge = ag_te_edge(te);
    if (edge) {
        int relaxed = !report && ag_chk_relaxed_edges();
        /* The G1 switch outlives this call, so its setting is remembered and turned on again only
           if it was on before. */
        int g1 = ag_get_bs_g1_check();
        if (relaxed)
            ag_g1_check_off();
        int bad = ag_check(edge) != 0;
        if (relaxed && g1)
            ag_g1_check_on();
        if (bad)
            AG_TOPO_FAIL(13);
        if (ag_dim(edge) != 3)
            AG_TOPO_FAIL(14);
        if (!relaxed && !ag_is_g1(edge))
            AG_TOPO_FAIL(35);
    } else if (!ag_te_singular_pt(te, 0, NULL)) {
        /* Having no 3D curve is allowed only where the pedge lies on a side collapsed to a point.
           The pedge's parameter range is not tested here. */
        AG_TOPO_FAIL(12);
    }
    if (!te->pedge) {
        AG_TOPO_FAIL(15);
    } else {
        int g1 = ag_get_bs_g1_check();
        /* The pedge is checked with the G1 test off in both modes. */
        ag_g1_check_off();
        int bad = ag_check(te->pedge) != 0;
        if (g1)
            ag_g1_check_on();
        if (bad)
            AG_TOPO_FAIL(16);
        if (ag_dim(te->pedge) != 2)
            AG_TOPO_FAIL(17);
    }
    if (te->mono != 1)
        AG_TOPO_FAIL(36);
    if (te->pedge && !pedge_boxes_ok(te->pedge))
        AG_TOPO_FAIL(38);
    double p[2], e[2];
    int have_p = te->pedge && ag_domain(te->pedge, p) == 0;
    if (!have_p) {
        AG_TOPO_FAIL(18);
    } else if (edge) {
        if (ag_domain(edge, e) != 0) {
            AG_TOPO_FAIL(19);
        } else {
            double tol = sqrt(AG_EPS) * (e[1] - e[0]);
            /* A reversed edge has the curve's range negated and swapped: a curve on 2 to 5 needs a
               pedge on -5 to -2, so both sums come to 0. */
            if (te->revedge == 1) {
                if (fabs(e[0] + p[1]) > tol)
                    AG_TOPO_FAIL(20);
                if (fabs(e[1] + p[0]) > tol)
                    AG_TOPO_FAIL(21);
            } else {
                if (fabs(e[0] - p[0]) > tol)
                    AG_TOPO_FAIL(22);
                if (fabs(e[1] - p[1]) > tol)
                    AG_TOPO_FAIL(23);
            }
        }
    }
    double tol = te->e_tol + te->pe_tol;
    double T0[3] = {0}, T1[3] = {0}, uv0[2] = {0}, uv1[2] = {0};
    int have_t = have_p, have_uv = have_p;
    if (have_p) {
        /* The edge itself is evaluated at the pedge's parameters, so T0 and T1 belong to the same
           ends as uv0 and uv1. */
        if (ag_eval_pt(p[0], te, T0) < 0) {
            have_t = 0;
            AG_TOPO_FAIL(24);
        }
        if (ag_eval_pt_left(p[1], te, T1) < 0) {
            have_t = 0;
            AG_TOPO_FAIL(25);
        }
        if (ag_eval_pt(p[0], te->pedge, uv0) < 0) {
            have_uv = 0;
            AG_TOPO_FAIL(26);
        }
        if (ag_eval_pt_left(p[1], te->pedge, uv1) < 0) {
            have_uv = 0;
            AG_TOPO_FAIL(27);
        }
    }
    if (srf && have_uv && (report || !ag_chk_no_srf_eval())) {
        /* The normals are filled in only without report, the one mode that uses them. */
        double S0[3], S1[3], N0[3] = {0, 0, 1}, N1[3] = {0, 0, 1};
        srf->node = srf->node0;
        int ok0, ok1;
        if (report) {
            ok0 = ag_eval_srf_pt(uv0[0], uv0[1], srf, S0) >= 0;
            ok1 = ag_eval_srf_pt(uv1[0], uv1[1], srf, S1) >= 0;
        } else {
            ok0 = ag_srf_pt_normal_side(uv0[0], uv0[1], srf, 1, S0, N0) >= 0;
            ok1 = ag_srf_pt_normal_side(uv1[0], uv1[1], srf, 1, S1, N1) >= 0;
        }
        if (!ok0)
            AG_TOPO_FAIL(28);
        if (!ok1)
            AG_TOPO_FAIL(29);
        if (have_t && (report || ag_chk_te_srf_dist())) {
            int bad0, bad1;
            if (tol <= AG_EPS) {
                bad0 = ok0 && !ag_v_equal(S0, T0, 3);
                bad1 = ok1 && !ag_v_equal(S1, T1, 3);
            } else if (report) {
                bad0 = ok0 && ag_v_dist2(S0, T0, 3) > tol * tol;
                bad1 = ok1 && ag_v_dist2(S1, T1, 3) > tol * tol;
            } else {
                /* The gap along the surface normal is ignored here, while the report counts the
                   whole distance. With tol 0.01 and a gap of 0.05 straight along the normal, the
                   check passes and the report gives code 30. */
                bad0 = ok0 && tangential_dist(S0, T0, N0) > tol;
                bad1 = ok1 && tangential_dist(S1, T1, N1) > tol;
            }
            if (bad0)
                AG_TOPO_FAIL(30);
            if (bad1)
                AG_TOPO_FAIL(31);
        }
    }
    if (srf && have_uv) {
        double u[2], v[2];
        if (ag_srf_domain(srf, u, v) != 0) {
            AG_TOPO_FAIL(32);
        } else if (report || ag_chk_pedge_domain()) {
            /* The slack lets end points that rounding has put just outside the domain pass. */
            const double w = 1e-10;
            const double* q[2] = {uv0, uv1};
            for (int i = 0; i < 2; ++i)
                if (q[i][0] < u[0] - w || q[i][0] > u[1] + w || q[i][1] < v[0] - w || q[i][1] > v[1] + w) {
                    AG_TOPO_FAIL(32);
                    /* One message covers both ends. */
                    break;
                }
        }
    }
    if (!te->twin && te->gcon >= 0)
        AG_TOPO_FAIL(33);
    /* -2 is accepted because ag_te_is_seam looks for it. */
    if (te->gcon < -2 || te->gcon > 2)
        AG_TOPO_FAIL(39);
    if (te->revedge < 0 || te->revedge > 1)
        AG_TOPO_FAIL(40);
    /* A missing pedge or surface also makes this negative if a 3D curve is there to compare, so
       code 43 can accompany 10 or 15 in a report. */
    int dir = ag_te_dir_test(te);
    if (dir == 2)
        AG_TOPO_FAIL(42);
    else if (dir < 0)
        AG_TOPO_FAIL(43);
    return report ? (first ? 100 : 0) : first;
}

int ag_te_check(void* te) { return te ? run_check(te, 0, 0) : -1; }

/* A null edge gives 100, the same answer as an edge with failures. */
int ag_te_check_report(void* te, int level) { return te ? run_check(te, 1, level) : 100; }
