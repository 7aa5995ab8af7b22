/* The general face pair: the surfaces' intersection curves from the
 * surface/surface driver, cut at the pair's crossing vertices, the pieces
 * inside both faces made into twin edge pairs. */
#include <math.h>
#include <string.h>

#include "geometry/ag_xff_driver.h"

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_xss_driver.h"

typedef struct {
    double t;
    const AG_XFF_VTX* v;
    int seam; /* v stands in for a seam crossing */
} xff_cut;

/* The feet of P on both surfaces: 0, or -1 when a search found none or
 * could not run (memory): an edge placed from it would be misplaced. */
static int pt_feet(const double* P, const AG_XFF_PAIR* pair, double* uvA, double* uvB)
{
    int status = 0;
    if (ag_srf_closest_param(pair->faceA->srf, P, uvA, &status) <= 0)
        return -1;
    return ag_srf_closest_param(pair->faceB->srf, P, uvB, &status) <= 0 ? -1 : 0;
}

/* The point of crv at t and its feet on both surfaces; 0 or -1 as above. */
static int feet(AG_CURVE* crv, double t, const AG_XFF_PAIR* pair, double* P, double* uvA, double* uvB)
{
    if (ag_eval_pt(t, crv, P) < 0)
        return -1;
    return pt_feet(P, pair, uvA, uvB);
}

/* How near a curve must pass a vertex to end at it. */
static double vertex_reach(const AG_XFF_VTX* v) { return fmax(10.0 * ag_xff_vertex_tol(v), 1e-5); }

/* A vertex record standing for a piece end without a crossing vertex (a
 * closed curve, or an end inside both faces). */
static void stand_in(int* count, const double* P, const double* uvA, const double* uvB, AG_XFF_VTX* out)
{
    memset(out, 0, sizeof *out);
    out->vidA = out->vidB = ++*count;
    ag_v_copy(P, out->P, 3);
    out->uvA[0] = uvA[0], out->uvA[1] = uvA[1];
    out->uvB[0] = uvB[0], out->uvB[1] = uvB[1];
}

/* 1 when crv's tangent at t runs against N_B x N_A (unflipped normals);
 * -1 when the feet cannot be had. */
static int runs_against(AG_CURVE* crv, double t, const AG_XFF_PAIR* pair)
{
    double P[3], uvA[2], uvB[2], NA[3], NB[3], D[3], T[3];
    if (feet(crv, t, pair, P, uvA, uvB) != 0)
        return -1;
    if (!ag_srf_unit_normal(uvA[0], uvA[1], pair->faceA->srf, 0, NA) ||
        !ag_srf_unit_normal(uvB[0], uvB[1], pair->faceB->srf, 0, NB) || ag_crv_eval_tan_signed(0, t, crv, T) < 0)
        return 0;
    ag_v_cross(NB, NA, D);
    return ag_v_dot(D, T, 3) < 0;
}

/* The most seam crossings taken on one curve, per surface. */
#define SEAM_CAP 32
#define MODULE 904
#define LEVEL 2

/* The kernel error for memory the route could not have. */
#define NO_MEMORY 6896

static void refuse(int detail, int* err) { ag_call_error_fn(AG_XFF_ERR_UNFITTED, detail, MODULE, LEVEL, err); }

static void no_memory(int* err) { ag_call_error_fn(NO_MEMORY, 1, MODULE, LEVEL, err); }

/* The surface/surface driver's refusal of the pair's surfaces told once
 * at face level, its err the detail: the driver itself reports only some
 * of its refusals (its steps answer memory they could not have with -1,
 * -3 or a step's own code, silently), and none says that a face pair's
 * route ended there. */
static void surfaces_refused(int* err)
{
    int status = 0;
    ag_call_error_fn(AG_XFF_ERR_SURFACES, *err, MODULE, LEVEL, &status);
    *err = AG_XFF_ERR_SURFACES;
}

/* The end vertex of a piece with its (u, v) on the seam sides of the
 * stretch's inside, which lies at parameter inner; 0 or -1 as feet. */
static int end_vertex(AG_CURVE* crv, double inner, const AG_XFF_PAIR* pair, const AG_XFF_VTX* v, AG_XFF_VTX* out)
{
    double P[3], uvA[2], uvB[2];
    *out = *v;
    if (feet(crv, inner, pair, P, uvA, uvB) != 0)
        return -1;
    ag_srf_uv_seam_side(pair->faceA->srf, uvA, out->uvA);
    ag_srf_uv_seam_side(pair->faceB->srf, uvB, out->uvB);
    return 0;
}

/* One piece [a, b] of crv when its middle lies in both faces; err set
 * when such a piece cannot be made an edge. */
static void add_piece(int* count, const AG_XFF_PAIR* pair, AG_CURVE* crv, const xff_cut* a, const xff_cut* b, double x,
                      AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    double P[3], uvA[2], uvB[2];
    if (feet(crv, 0.5 * (a->t + b->t), pair, P, uvA, uvB) != 0) {
        refuse(3, err);
        return;
    }
    if (!ag_xff_face_uv_inside(pair->faceA, uvA, 0, err) || *err || !ag_xff_face_uv_inside(pair->faceB, uvB, 0, err) ||
        *err)
        return;
    AG_XFF_VTX sa, sb;
    if (!a->v) {
        if (feet(crv, a->t, pair, P, uvA, uvB) != 0) {
            refuse(3, err);
            return;
        }
        stand_in(count, P, uvA, uvB, &sa);
    }
    if (!b->v) {
        if (feet(crv, b->t, pair, P, uvA, uvB) != 0) {
            refuse(3, err);
            return;
        }
        stand_in(count, P, uvA, uvB, &sb);
    }
    const double step = 1e-3 * (b->t - a->t);
    AG_XFF_VTX ea, eb;
    if (end_vertex(crv, a->t + step, pair, a->v ? a->v : &sa, &ea) != 0 ||
        end_vertex(crv, b->t - step, pair, b->v ? b->v : &sb, &eb) != 0) {
        refuse(3, err);
        return;
    }
    const AG_XFF_VTX* V = &ea;
    const AG_XFF_VTX* W = &eb;
    AG_CURVE* piece = ag_xff_crv_piece(crv, a->t, b->t);
    if (!piece) {
        refuse(3, err);
        return;
    }
    /* A piece runs along N_B x N_A of the surfaces themselves; the faces'
     * flipnorm is applied to the whole pair afterwards. */
    const int against = runs_against(crv, 0.5 * (a->t + b->t), pair);
    if (against < 0) {
        ag_free(&piece);
        refuse(3, err);
        return;
    }
    if (against) {
        ag_crv_reverse(piece);
        V = &eb;
        W = &ea;
    }
    const double tol = x > 1e-6 ? x : 1e-6;
    AG_CURVE* pcA = ag_srf_pcurve_fit(tol, pair->faceA->srf, piece, V->uvA, W->uvA);
    AG_CURVE* pcB = pcA ? ag_srf_pcurve_fit(tol, pair->faceB->srf, piece, V->uvB, W->uvB) : NULL;
    if (!pcB) {
        ag_free(&piece);
        ag_free(&pcA);
        refuse(2, err);
        return;
    }
    AG_XFF_EDGE e = {piece, pcA, pcB, x, tol, 0.0, tol, 0};
    if (!ag_xff_edge_add(&e, V, W, &ag_xff_transversal, ringA, ringB))
        refuse(3, err);
}

static void sort_cuts(xff_cut* cuts, int n)
{
    for (int i = 1; i < n; ++i) {
        xff_cut c = cuts[i];
        int j = i;
        while (j > 0 && cuts[j - 1].t > c.t) {
            cuts[j] = cuts[j - 1];
            --j;
        }
        cuts[j] = c;
    }
}

/* The seam crossings of crv on both surfaces appended to cuts, each with
 * a vertex of its own that the pieces on either side share: how many, -1
 * (err set) when they cannot be had. */
static int seam_cuts(int* count, const AG_XFF_PAIR* pair, AG_CURVE* crv, xff_cut* cuts, AG_XFF_VTX* verts, int* err)
{
    int n = 0;
    for (int side = 0; side < 2; ++side) {
        AG_SURFACE* srf = side ? pair->faceB->srf : pair->faceA->srf;
        double ts[SEAM_CAP];
        int k = ag_crv_seam_params(srf, crv, ts, SEAM_CAP);
        if (k < 0) {
            refuse(1, err);
            return -1;
        }
        for (int i = 0; i < k; ++i, ++n) {
            double P[3], uvA[2], uvB[2];
            if (feet(crv, ts[i], pair, P, uvA, uvB) != 0) {
                refuse(1, err);
                return -1;
            }
            stand_in(count, P, uvA, uvB, &verts[n]);
            cuts[n] = (xff_cut){ts[i], &verts[n], 1};
        }
    }
    return n;
}

/* 1 when cuts a and b (a first) of crv over dom are one point: nearer
 * than tol in space, and near in parameter, so that the two ends of a
 * closed curve stay apart. */
static int near_cuts(AG_CURVE* crv, const double* dom, const xff_cut* a, const xff_cut* b, double tol)
{
    if (b->t - a->t < 1e-9)
        return 1;
    if (b->t - a->t > 1e-3 * (dom[1] - dom[0]))
        return 0;
    double P[3], Q[3];
    return ag_eval_pt(a->t, crv, P) >= 0 && ag_eval_pt(b->t, crv, Q) >= 0 && ag_v_dist(P, Q, 3) <= tol;
}

/* The surface intersection's points, where the surfaces touch: where a
 * curve passes one, branches of the intersection meet or cross. Each is
 * one vertex that every edge ending there shares, the pair's own crossing
 * vertex when one lies there, else a stand-in of its own. A curve is cut
 * at every pass through such a point: an edge running on through it would
 * turn there onto the other branch and cross that branch's edges. */
typedef struct {
    int n;
    AG_XFF_VTX* own;
    const AG_XFF_VTX** at;
} xff_touches;

static void touches_free(xff_touches* tp)
{
    if (tp->n > 0) {
        ag_dealloc((void**)&tp->own, (size_t)tp->n * sizeof *tp->own);
        ag_dealloc((void**)&tp->at, (size_t)tp->n * sizeof *tp->at);
    }
    tp->n = 0;
}

/* 0, or -1 when the room cannot be had. */
static int touches_make(int* count, const AG_XFF_PAIR* pair, const AG_CP_LIST* pts, xff_touches* tp)
{
    memset(tp, 0, sizeof *tp);
    const int n = pts && pts->n > 0 ? pts->n : 0;
    if (!n)
        return 0;
    tp->own = ag_alloc((size_t)n * sizeof *tp->own);
    tp->at = tp->own ? ag_alloc((size_t)n * sizeof *tp->at) : NULL;
    if (!tp->at) {
        ag_dealloc((void**)&tp->own, (size_t)n * sizeof *tp->own);
        return -1;
    }
    tp->n = n;
    AG_CPOINT* cp = pts->cp1;
    for (int i = 0; i < n; ++i, cp = cp ? cp->next : NULL) {
        tp->at[i] = NULL;
        memset(&tp->own[i], 0, sizeof tp->own[i]);
        if (!cp)
            continue;
        for (const AG_XFF_VTX* v = pair->verts; v && !tp->at[i]; v = v->next == pair->verts ? NULL : v->next)
            if (ag_v_dist(v->P, cp->P, 3) <= vertex_reach(v))
                tp->at[i] = v;
        if (!tp->at[i]) {
            double uvA[2], uvB[2];
            if (pt_feet(cp->P, pair, uvA, uvB) != 0) {
                touches_free(tp);
                return -1;
            }
            stand_in(count, cp->P, uvA, uvB, &tp->own[i]);
            tp->own[i].tan = 1; /* the surfaces touch there */
            tp->at[i] = &tp->own[i];
        }
    }
    return 0;
}

/* The passes of crv through the touching points appended to cuts: one
 * per spline that comes within near of a point. How many, or -1 when a
 * closest point could not be looked for. */
static int touch_cuts(AG_CURVE* crv, const xff_touches* tp, double near, xff_cut* cuts)
{
    int n = 0;
    for (int i = 0; i < tp->n; ++i) {
        if (!tp->at[i])
            continue;
        const double* P = tp->at[i]->P;
        AG_SPLINE* bs = crv->bs0;
        for (int k = 0; bs && k < crv->nbs; ++k, bs = bs->next) {
            double t = 0.0, Q[3];
            int flag = 0;
            int found = ag_bs_closest_param(bs, P, &t, &flag);
            if (found < 0)
                return -1;
            if (found && ag_eval_pt(t, bs, Q) >= 0 && ag_v_dist(P, Q, 3) <= near)
                cuts[n++] = (xff_cut){t, tp->at[i], 0};
        }
    }
    return n;
}

/* crv cut at the pair's vertices lying on it, at the touching points it
 * passes, at the surfaces' seams and at its ends. */
static void cut_curve(int* count, const AG_XFF_PAIR* pair, const xff_touches* tp, AG_CURVE* crv, double x,
                      AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    double dom[2];
    if (ag_crv_domain(crv, dom) < 0) {
        refuse(1, err);
        return;
    }
    int nv = 0;
    for (const AG_XFF_VTX* v = pair->verts; v; v = v->next == pair->verts ? NULL : v->next)
        ++nv;
    const size_t cut_size = (size_t)(nv + 2 + 2 * SEAM_CAP + tp->n * crv->nbs) * sizeof(xff_cut);
    const size_t seam_size = 2 * SEAM_CAP * sizeof(AG_XFF_VTX);
    xff_cut* cuts = ag_alloc(cut_size);
    AG_XFF_VTX* seams = cuts ? ag_alloc(seam_size) : NULL;
    if (!seams) {
        ag_dealloc((void**)&cuts, cut_size);
        no_memory(err);
        return;
    }
    int n = 0;
    for (const AG_XFF_VTX* v = pair->verts; v; v = v->next == pair->verts ? NULL : v->next) {
        double t, Q[3];
        int flag = 0;
        int found = ag_crv_closest_param(crv, v->P, &t, &flag);
        if (found < 0) {
            n = -1;
            break;
        }
        if (!found)
            continue;
        if (ag_eval_pt(t, crv, Q) < 0) {
            /* The vertex may lie on the curve: without its point the cut
             * there cannot be judged, and leaving it out gives a wrong edge. */
            ag_dealloc((void**)&seams, seam_size);
            ag_dealloc((void**)&cuts, cut_size);
            refuse(3, err);
            return;
        }
        if (ag_v_dist(Q, v->P, 3) <= vertex_reach(v))
            cuts[n++] = (xff_cut){t, v, 0};
    }
    const double near = x > 1e-6 ? x : 1e-6;
    const int nt = n < 0 ? -1 : touch_cuts(crv, tp, near, cuts + n);
    if (nt < 0) {
        /* A closest point that could not be looked for: the vertex or
         * touching point may lie on the curve, and a cut left out there
         * would be a wrong edge. */
        ag_dealloc((void**)&seams, seam_size);
        ag_dealloc((void**)&cuts, cut_size);
        no_memory(err);
        return;
    }
    n += nt;
    const int ns = seam_cuts(count, pair, crv, cuts + n, seams, err);
    if (ns >= 0) {
        n += ns;
        cuts[n++] = (xff_cut){dom[0], NULL, 0};
        cuts[n++] = (xff_cut){dom[1], NULL, 0};
        sort_cuts(cuts, n);
        /* Cuts nearer each other than the tolerance are one: the edge
         * between them would be shorter than its own tolerance. A
         * domain end at a vertex takes the vertex, a seam crossing the
         * pair's own vertex (the crossing is found to the seam's
         * tolerance, the vertex on the seam's boundary edge). */
        int m = 0;
        for (int i = 0; i < n; ++i) {
            if (m && near_cuts(crv, dom, &cuts[m - 1], &cuts[i], near)) {
                if (cuts[i].v && (!cuts[m - 1].v || (cuts[m - 1].seam && !cuts[i].seam)))
                    cuts[m - 1] = (xff_cut){cuts[m - 1].t, cuts[i].v, cuts[i].seam};
                continue;
            }
            cuts[m++] = cuts[i];
        }
        for (int i = 0; i + 1 < m && !*err; ++i)
            add_piece(count, pair, crv, &cuts[i], &cuts[i + 1], x, ringA, ringB, err);
    }
    ag_dealloc((void**)&seams, seam_size);
    ag_dealloc((void**)&cuts, cut_size);
}

void ag_xff_pair_general(int* count, AG_XFF_PAIR* pair, double x, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    ag_xff_pair_general_on(count, pair, pair->faceA->srf, pair->faceB->srf, NULL, NULL, x, ringA, ringB, err);
}

void ag_xff_pair_general_on(int* count, AG_XFF_PAIR* pair, AG_SURFACE* srfA, AG_SURFACE* srfB,
                            ag_xff_answer_check check, void* ctx, double x, AG_TEDL** ringA, AG_TEDL** ringB,
                            int* err)
{
    *ringA = *ringB = NULL;
    AG_BOX* bA = ag_box(srfA);
    AG_BOX* bB = ag_box(srfB);
    if (bA && bB && !ag_box_overlap(bA, bB, x, 3))
        return;
    AG_XSS_3D_HEADER x3d;
    memset(&x3d, 0, sizeof x3d);
    x3d.srfA = srfA;
    x3d.srfB = srfB;
    x3d.ftol = x;
    ag_x_srf_srf(&x3d, x > 1e-6 ? x : 1e-6, 0, 1, err);
    if (*err)
        surfaces_refused(err);
    else if (check)
        check(ctx, &x3d, err);
    xff_touches touches = {0, NULL, NULL};
    if (!*err && x3d.x_crvs && touches_make(count, pair, x3d.x_pts, &touches) < 0)
        no_memory(err);
    if (!*err && x3d.x_crvs)
        for (AG_CRVS* l = x3d.x_crvs->crvs0; l && !*err; l = l->next)
            if (l->crv)
                cut_curve(count, pair, &touches, l->crv, x, ringA, ringB, err);
    touches_free(&touches);
    /* Released on every way out, an error included. */
    ag_crvs_list_free(&x3d.x_crvs);
    ag_crvs_list_free(&x3d.x_crvs_ov);
    void* pts = x3d.x_pts;
    ag_free(&pts);
}
