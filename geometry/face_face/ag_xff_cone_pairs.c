/* Cylinder/cone and cone/cone faces in the configurations whose
 * intersection is straight lines or circles: the crossing vertices are
 * sorted by their angle about the cone's axis (and along a common
 * generator by their place on the axis), neighbours whose middle lies on
 * both faces become straight or circular pieces, and the pieces become
 * edge pairs; a sphere centred on a cone's axis meets it in circles about
 * the axis, cut at the crossings, the sphere's poles and both surfaces'
 * knot lines. Every other configuration answers 0 so that the general
 * surface/surface intersection runs. */
#include <math.h>
#include <string.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_face_classify.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/ag_xff.h"
#include "geometry/ag_xff_driver.h"

#define ON_TOL 1e-7
#define RUN_TOL 1e-7
#define TWO_PI 6.283185307179586

/* ---- Frames and keys --------------------------------------------------------------------- */

/* The apex and unit axis (from the apex into the cone) of cone data, and
 * the sine of its half angle. */
static void cone_apex(const AG_CONE_DATA* c, double* apex, double* axis, double* sin_half)
{
    const double dr = c->radius1 - c->radius0;
    ag_v_add_scaled(c->centre0, -c->height * c->radius0 / dr, c->axis, apex, 3);
    ag_v_copy(c->axis, axis, 3);
    *sin_half = dr / sqrt(dr * dr + c->height * c->height);
}

void ag_xff_cone_frame(const AG_CONE_DATA* c, AG_XFF_CONE_FRAME* f)
{
    double s;
    cone_apex(c, f->apex, f->Z, &s);
    double z[3];
    /* A cone's axis is a unit vector: the frame is always made. */
    (void)ag_v_ortho_frame(f->Z, z, f->U, f->W);
}

double ag_xff_angle_key(const double* P, const void* ctx)
{
    const AG_XFF_CONE_FRAME* f = ctx;
    double w[3];
    ag_v_sub(P, f->apex, w, 3);
    const double a = atan2(ag_v_dot(w, f->W, 3), ag_v_dot(w, f->U, 3));
    return a < 0 ? a + TWO_PI : a;
}

double ag_axis_pos_key(const double* P, const void* ctx)
{
    const AG_XFF_CONE_FRAME* f = ctx;
    return ag_v_dot_diff(P, f->apex, f->Z, 3);
}

/* ---- Points on faces ---------------------------------------------------------------------- */

int ag_xff_face_uv_inside(AG_FACE* face, const double* uv, int strict, int* err)
{
    if (!face->ob) {
        double u[2], v[2];
        /* A built surface always has its corner nodes, so its domain. */
        (void)ag_srf_domain(face->srf, u, v);
        if (strict)
            return u[0] < uv[0] && uv[0] < u[1] && v[0] < uv[1] && uv[1] < v[1];
        return u[0] <= uv[0] && uv[0] <= u[1] && v[0] <= uv[1] && uv[1] <= v[1];
    }
    int code = 0, e = 0;
    double C[3], t = 0, t2 = 0, dist = 0;
    AG_TEDGE* te = NULL;
    const int c = ag_face_classify_uv(face, uv, ag_tol.dist, &code, C, &te, &t, &t2, &dist, &e);
    if (e == 2 || e == 3)
        ag_call_error_fn(AG_XFF_ERR_UNCLASSIFIED, e, 904, 2, err);
    else if (e == 4)
        ag_call_error_fn(AG_XEF_MEMORY_ERR, 4, 904, 2, err);
    return !*err && (strict ? c > 1 : c >= -1);
}

/* P on the face's surface within 1e-7 and inside the face. */
static int on_face(AG_FACE* face, const double* P, int* err)
{
    double uv[2], d = 0;
    return ag_srf_special_project(face->srf, P, &uv[0], &uv[1], ON_TOL, &d, err) && !*err &&
           ag_xff_face_uv_inside(face, uv, 0, err);
}

/* ---- Knot-line points --------------------------------------------------------------------- */

/* 1 when entry n differs from every earlier one (3D and both (u, v)). */
static int knot_pt_is_new(const AG_XFF_KNOT_TABLE* t, int n)
{
    for (int i = 0; i < n; ++i) {
        const double d =
            ag_v_dist2(t->P[i], t->P[n], 3) + ag_v_dist2(t->uvA[i], t->uvA[n], 2) + ag_v_dist2(t->uvB[i], t->uvB[n], 2);
        if (d < 1e-12)
            return 0;
    }
    return 1;
}

/* The points of the iso-curve of face `from` (side 0 A, 1 B) on the other
 * face; -1 when the table is full, 0 on error, else 1. */
static int iso_pts(const AG_XFF_PAIR* pair, int from, AG_CURVE* iso, AG_XFF_KNOT_TABLE* t, int* err)
{
    AG_FACE* own = from ? pair->faceB : pair->faceA;
    AG_FACE* other = from ? pair->faceA : pair->faceB;
    AG_XCS_HEADER* hdr = ag_xcs_header_new(iso, other->srf, ag_tol.dist, NULL);
    if (!hdr)
        return 0;
    ag_x_crv_srf(hdr, err);
    int result = *err ? 0 : 1;
    AG_CSXD* pt = hdr->csxd0;
    if (pt && result) {
        do {
            const int n = t->n;
            if (n == AG_XFF_KNOT_MAX) {
                result = -1;
                break;
            }
            double own_uv[2], d = 0;
            ag_v_copy(pt->C, t->P[n], 3);
            ag_v_copy(pt->uv, from ? t->uvA[n] : t->uvB[n], 2);
            if (!ag_srf_special_project(own->srf, pt->C, &own_uv[0], &own_uv[1], ON_TOL, &d, err) || *err) {
                result = *err ? 0 : result;
                if (*err)
                    break;
                pt = pt->next;
                continue;
            }
            ag_v_copy(own_uv, from ? t->uvB[n] : t->uvA[n], 2);
            if (ag_xff_face_uv_inside(other, pt->uv, 0, err) && knot_pt_is_new(t, n))
                t->n = n + 1;
            if (*err) {
                result = 0;
                break;
            }
            pt = pt->next;
        } while (pt != hdr->csxd0);
    }
    hdr->crv = NULL; /* the caller's */
    ag_free(&hdr);
    return result;
}

int ag_xff_knot_line_pts(const AG_XFF_PAIR* pair, AG_XFF_KNOT_TABLE* t, int* err)
{
    t->n = 0;
    for (int from = 0; from < 2; ++from) {
        AG_SURFACE* srf = from ? pair->faceB->srf : pair->faceA->srf;
        for (int dir = 0; dir < 2; ++dir) {
            double knots[64];
            const int n = ag_srf_iso_knots(srf, dir, knots, 64);
            for (int i = 0; i < n; ++i) {
                AG_CURVE* iso = dir ? ag_srf_iso_crv_v(knots[i], srf, NULL) : ag_srf_iso_crv_u(knots[i], srf, NULL);
                if (!iso)
                    continue;
                const int r = iso_pts(pair, from, iso, t, err);
                ag_free(&iso);
                if (r <= 0)
                    return r;
            }
        }
    }
    return 1;
}

/* ---- Pieces -------------------------------------------------------------------------------- */

/* The piece from table entry a to b as a segment (pushed on *segs) when
 * its middle lies on both faces. 0 on error or when memory runs out. */
static int push_line(const AG_XFF_PAIR* pair, const AG_XFF_CROSS_TABLE* tb, int a, int b, AG_XFF_SEG** segs, int* err)
{
    double M[3];
    ag_v_mid(tb->P[a], tb->P[b], M, 3);
    if (!on_face(pair->faceA, M, err) || !on_face(pair->faceB, M, err))
        return !*err;
    int s, e;
    ag_xff_pair_order(pair->faceA->flipnorm == pair->faceB->flipnorm, a, b, tb, &s, &e);
    const AG_XFF_VTX *V = tb->vtx[s], *W = tb->vtx[e];
    AG_SPLINE* bs = ag_bs_line(tb->P[s], tb->P[e], 3);
    AG_SPLINE* pA = bs ? ag_bs_line(V->uvA, W->uvA, 2) : NULL;
    AG_SPLINE* pB = pA ? ag_bs_line(V->uvB, W->uvB, 2) : NULL;
    return ag_xff_seg_finish(pair, bs, pA, pB, tb->id[s], tb->id[e], segs, err);
}

int ag_xff_seg_finish(const AG_XFF_PAIR* pair, AG_SPLINE* bs, AG_SPLINE* pA, AG_SPLINE* pB, int id0, int id1,
                      AG_XFF_SEG** segs, int* err)
{
    /* A piece without all three splines never reaches the rings. */
    if (!bs || !pA || !pB) {
        ag_bs_release(&bs);
        ag_bs_release(&pA);
        ag_bs_release(&pB);
        return 1;
    }
    AG_XFF_END_ATTRS at;
    if (!ag_xff_line_end_attrs(bs, pair->faceA, pair->faceB, &at, err))
        at.lhs = at.rhs = 0;
    if (*err ||
        !ag_xff_seg_push(bs, pA, pB, id0, id1, at.ff_tan0, at.ff_tan1, at.lhs, at.rhs, at.gcon, 0.0, 0.0, 0.0, segs)) {
        ag_bs_release(&bs);
        ag_bs_release(&pA);
        ag_bs_release(&pB);
        return 0;
    }
    return 1;
}

/* The table sorted by angle about the frame's axis, runs of equal angle by
 * their place along it, into order. */
static void sort_crossings(const AG_XFF_CROSS_TABLE* tb, const AG_XFF_CONE_FRAME* f, int* order)
{
    for (int i = 0; i < tb->n; ++i)
        order[i] = i;
    ag_sort_by_key(order, tb->n, ag_xff_angle_key, f, tb);
    for (int i = 0; i < tb->n;) {
        int j = i + 1;
        while (j < tb->n && ag_xff_angle_key(tb->P[order[j]], f) - ag_xff_angle_key(tb->P[order[j - 1]], f) < RUN_TOL)
            ++j;
        ag_sort_by_key(order + i, j - i, ag_axis_pos_key, f, tb);
        i = j;
    }
}

static int ring_size(const AG_TEDL* ring)
{
    int n = 0;
    for (const AG_TEDL* t = ring; t; t = t->next == ring ? NULL : t->next)
        ++n;
    return n;
}

/* The segments as edge pairs in the rings: 0 with the kernel's memory
 * error through the hook when a pair's records could not be had (the
 * rings would lack its piece). */
static int to_rings(AG_XFF_SEG* segs, int merge, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    if (merge)
        segs = ag_xff_segs_merge_all(segs);
    int n = ring_size(*ringA);
    for (const AG_XFF_SEG* q = segs; q; q = q->next)
        ++n;
    ag_xff_segs_to_tedls(segs, ringA, ringB);
    if (ring_size(*ringA) == n)
        return 1;
    ag_call_error_fn(6896, 1, 904, 2, err);
    return 0;
}

static int lines(const AG_XFF_PAIR* pair, const AG_XFF_CROSS_TABLE* tb, const AG_XFF_CONE_FRAME* f, int merge,
                 AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    int order[AG_XFF_CROSS_MAX];
    sort_crossings(tb, f, order);
    AG_XFF_SEG* segs = NULL;
    for (int k = 0; k + 1 < tb->n; ++k)
        if (!push_line(pair, tb, order[k], order[k + 1], &segs, err) || *err) {
            ag_xff_segs_free(&segs);
            return 0;
        }
    return to_rings(segs, merge, ringA, ringB, err);
}

/* ---- Cylinder/cone ---------------------------------------------------------------------------- */

/* 1 when the cone and the cylinder share a generator: the cylinder's axis
 * makes the cone's half angle with the cone's axis, and the apex lies on
 * the cylinder. */
static int common_generator(const AG_CYLINDER_DATA* cyl, const double* apex, const double* axis, double sin_half)
{
    const double c = fabs(ag_v_dot(axis, cyl->axis, 3)), cos_half = sqrt(1 - sin_half * sin_half);
    if (fabs(c - cos_half) > RUN_TOL)
        return 0;
    double w[3], r[3];
    ag_v_sub(apex, cyl->centre0, w, 3);
    ag_v_sub_scaled(w, ag_v_dot(w, cyl->axis, 3), cyl->axis, r, 3);
    return fabs(ag_v_len(r, 3) - cyl->radius) < ag_tol.dist;
}

/* A crossing on the cone's apex edge (a pole), where the special route
 * cannot order the pieces. */
static int at_pole(const AG_XFF_PAIR* pair, const double* apex)
{
    const AG_XFF_VTX* V = pair->verts;
    do {
        if (ag_v_dist(V->P, apex, 3) < ag_tol.dist)
            return 1;
        V = V->next;
    } while (V != pair->verts);
    return 0;
}

int ag_xff_cyl_cone(const AG_XFF_PAIR* pair, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    if (!pair->verts || ag_xff_special_kind(pair->faceA->srf, err) != AG_SRF_CYLINDER ||
        ag_xff_special_kind(pair->faceB->srf, err) != AG_SRF_CONE)
        return 0;
    const AG_CYLINDER_DATA* cyl = ag_xff_special_record(pair->faceA->srf, err);
    const AG_CONE_DATA* cone = cyl && !*err ? ag_xff_special_record(pair->faceB->srf, err) : NULL;
    if (!cone || *err)
        return 0;
    AG_XFF_CONE_FRAME f;
    double s;
    cone_apex(cone, f.apex, f.Z, &s);
    ag_xff_cone_frame(cone, &f);
    if (!common_generator(cyl, f.apex, f.Z, s) ||
        ((pair->faceB->srf->poleu || pair->faceB->srf->polev) && at_pole(pair, f.apex)))
        return 0;
    AG_XFF_CROSS_TABLE tb;
    if (!ag_xff_cross_table_fill(pair, &tb))
        return 0;
    if (!lines(pair, &tb, &f, 0, ringA, ringB, err))
        return 0;
    return 1;
}

/* ---- Cone/cone ------------------------------------------------------------------------------ */

/* The coaxial cones' circles through the first crossing: arcs between
 * angle-sorted crossings whose middle lies on both faces. */
static int circles(const AG_XFF_PAIR* pair, const AG_XFF_CROSS_TABLE* tb, const AG_XFF_CONE_FRAME* f, AG_TEDL** ringA,
                   AG_TEDL** ringB, int* err)
{
    if (tb->n == 0)
        return 1;
    int order[AG_XFF_CROSS_MAX + 1];
    for (int i = 0; i < tb->n; ++i)
        order[i] = i;
    ag_sort_by_key(order, tb->n, ag_xff_angle_key, f, tb);
    order[tb->n] = order[0];
    const double* P0 = tb->P[order[0]];
    double C[3];
    ag_v_add_scaled(f->apex, ag_axis_pos_key(P0, f), f->Z, C, 3);
    const double rho = ag_v_dist(P0, C, 3);
    if (rho < ag_tol.dist)
        return 1;
    const double k0 = ag_xff_angle_key(P0, f);
    AG_XFF_SEG* segs = NULL;
    for (int k = 0; k < tb->n; ++k) {
        const int a = order[k], b = order[k + 1];
        const double a0 = ag_xff_angle_key(tb->P[a], f) - k0;
        double a1 = k + 1 == tb->n ? TWO_PI : ag_xff_angle_key(tb->P[b], f) - k0;
        if (!(a1 > a0))
            continue;
        /* Only memory keeps the arc from being made: without it the
         * circle would be short. */
        AG_SPLINE* bs = ag_bs_arc_angles(C, f->Z, rho, P0, a0, a1, 3);
        if (!bs) {
            ag_call_error_fn(6896, 1, 904, 2, err);
            break;
        }
        double M[3], E[2][3], T[2][3], uvA[2][2], uvB[2][2];
        /* A spline's evaluation fails only for its scratch memory. */
        if (ag_eval_pt((*bs->node0->t + *bs->noden->t) / 2, bs, M) < 0) {
            ag_bs_release(&bs);
            ag_call_error_fn(6896, 1, 904, 2, err);
            break;
        }
        if (!on_face(pair->faceA, M, err) || !on_face(pair->faceB, M, err)) {
            ag_bs_release(&bs);
            if (*err)
                break;
            continue;
        }
        int evaluated = 1;
        for (int end = 0; end < 2 && evaluated; ++end) {
            double* vals[2] = {E[end], T[end]};
            evaluated = ag_eval(end ? *bs->noden->t : *bs->node0->t, bs, end ? -1 : 1, 1, vals) == 0;
        }
        if (!evaluated) {
            ag_bs_release(&bs);
            ag_call_error_fn(6896, 1, 904, 2, err);
            break;
        }
        if (!ag_cone_arc_end_uvs(pair->faceA->srf, E[0], T[0], E[1], T[1], ON_TOL, 0, uvA[0], uvA[1], err) ||
            !ag_cone_arc_end_uvs(pair->faceB->srf, E[0], T[0], E[1], T[1], ON_TOL, 0, uvB[0], uvB[1], err)) {
            ag_bs_release(&bs);
            break;
        }
        const double t0 = *bs->node0->t, t1 = *bs->noden->t;
        AG_SPLINE* pA = ag_bs_line_params(t0, t1, uvA[0], uvA[1], 2);
        AG_SPLINE* pB = pA ? ag_bs_line_params(t0, t1, uvB[0], uvB[1], 2) : NULL;
        if (!ag_xff_seg_finish(pair, bs, pA, pB, tb->id[a], tb->id[b], &segs, err) || *err)
            break;
    }
    if (*err) {
        ag_xff_segs_free(&segs);
        return 0;
    }
    return to_rings(segs, 1, ringA, ringB, err);
}

int ag_xff_cone_cone(const AG_XFF_PAIR* pair, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    if (ag_xff_special_kind(pair->faceA->srf, err) != AG_SRF_CONE ||
        ag_xff_special_kind(pair->faceB->srf, err) != AG_SRF_CONE)
        return 0;
    const AG_CONE_DATA* A = ag_xff_special_record(pair->faceA->srf, err);
    const AG_CONE_DATA* B = A && !*err ? ag_xff_special_record(pair->faceB->srf, err) : NULL;
    if (!B || *err)
        return 0;
    AG_XFF_CONE_FRAME fA, fB;
    double sA, sB;
    cone_apex(A, fA.apex, fA.Z, &sA);
    cone_apex(B, fB.apex, fB.Z, &sB);
    ag_xff_cone_frame(A, &fA);
    ag_xff_cone_frame(B, &fB);
    AG_XFF_CROSS_TABLE tb;
    AG_XFF_KNOT_TABLE kt;
    if (!ag_xff_cross_table_fill(pair, &tb))
        return 0;
    const int knots = ag_xff_knot_line_pts(pair, &kt, err);
    if (knots <= 0 || *err)
        return 0; /* a full table gives the case up, as an error does */
    double d[3], K[3];
    ag_v_sub(fA.apex, fB.apex, d, 3);
    const double dist = ag_v_len(d, 3);
    int config;
    if (dist <= 1e-7) {
        config = 1;
    } else {
        ag_v_scale(1.0 / dist, d, K, 3);
        /* K runs from B's apex to A's: a generator of both when it makes each
         * cone's half angle with its axis (from the apex inwards). */
        const double cB = ag_v_dot(K, fB.Z, 3), cA = -ag_v_dot(K, fA.Z, 3);
        if (fabs(1 - sB * sB - cB * cB) < 1e-7 && fabs(1 - sA * sA - cA * cA) < 1e-7)
            config = 1;
        else if (fabs(1 - fabs(ag_v_dot(K, fA.Z, 3))) < 1e-7 && fabs(1 - fabs(ag_v_dot(K, fB.Z, 3))) < 1e-7)
            config = 2;
        else
            config = 3;
    }
    if (config == 3)
        return 0;
    const int ok =
        config == 1 ? lines(pair, &tb, &fB, 1, ringA, ringB, err) : circles(pair, &tb, &fA, ringA, ringB, err);
    return ok && !*err ? 1 : 0;
}

/* ---- Sphere/cone ---------------------------------------------------------------------------- */

/* The id of an end point: the crossing's when it is one, else a new id
 * from ++*vid, remembered in the table so that the next piece's start
 * takes it too. -1 when the table has no room. */
static int end_id(AG_XFF_CROSS_TABLE* tb, const double* P, int* vid)
{
    const int n = tb->n;
    if (n == AG_XFF_CROSS_MAX) {
        for (int i = 0; i < n; ++i)
            if (ag_v_dist2(tb->P[i], P, 3) <= 1e-12)
                return tb->id[i];
        return -1;
    }
    ag_v_copy(P, tb->P[n], 3);
    const int i = ag_pt_index_of((const double(*)[3])tb->P, n);
    if (i < n)
        return tb->id[i];
    tb->id[n] = ++*vid;
    tb->vtx[n] = NULL;
    tb->n = n + 1;
    return tb->id[n];
}

/* 1 when P lies on the circle about the frame's axis with centre C and
 * radius rho. */
static int on_circle(const double* P, const AG_XFF_CONE_FRAME* f, const double* C, double rho)
{
    double w[3];
    ag_v_sub(P, C, w, 3);
    const double h = ag_v_dot(w, f->Z, 3);
    return fabs(h) < ag_tol.dist && fabs(sqrt(fmax(0.0, ag_v_dot(w, w, 3) - h * h)) - rho) < ag_tol.dist;
}

/* The angles where a circle about the cone's axis is cut: the crossings
 * lying on it, the sphere's poles it runs through (no (u, v) curve passes
 * a pole, where the sphere's free parameter jumps) and its points on both
 * surfaces' knot lines, ascending in [0, 2 pi) with the first again at
 * the end plus 2 pi; the count, -1 on error (err set) or when more
 * than cap - 1 points are found (err untouched). */
static int cut_angles(const AG_XFF_PAIR* pair, const AG_XFF_CROSS_TABLE* tb, const AG_XFF_CONE_FRAME* f,
                      const double poles[2][3], const double* C, double rho, double* angles, int cap, int* err)
{
    int n = 0;
    for (int i = 0; i < tb->n && n < cap - 1; ++i)
        if (on_circle(tb->P[i], f, C, rho))
            angles[n++] = ag_xff_angle_key(tb->P[i], f);
    for (int i = 0; i < 2 && n < cap - 1; ++i)
        if (on_circle(poles[i], f, C, rho))
            angles[n++] = ag_xff_angle_key(poles[i], f);
    /* Knot-line points that cannot be had would leave arcs across the
     * surfaces' spans unsplit: the memory error ends the pair. */
    AG_CP_LIST* list = ag_cpl_new(NULL, NULL, 0, 4);
    if (!list) {
        ag_call_error_fn(6896, 1, 904, 2, err);
        return -1;
    }
    AG_SURFACE* srfs[2] = {pair->faceA->srf, pair->faceB->srf};
    for (int s = 0; s < 2 && !*err; ++s) {
        int e = 0;
        /* Its failures come in e. */
        (void)ag_circle_srf_isos(srfs[s], C, f->Z, rho, 1.4901161193847656e-08, list, &e);
        if (e)
            ag_call_error_fn(6896, 1, 904, 2, err);
    }
    AG_CPOINT* c = list->cp1;
    for (; c && n < cap - 1; c = c->next)
        angles[n++] = ag_xff_angle_key(c->P, f);
    const int overflow = c != NULL;
    void* p = list;
    ag_free(&p);
    /* More cut points than the list holds give the case up to the general
     * route rather than leave arcs across spans unsplit. */
    if (*err || overflow)
        return -1;
    if (n == 0)
        angles[n++] = 0.0;
    for (int i = 1; i < n; ++i) /* a short insertion sort */
        for (int j = i; j > 0 && angles[j] < angles[j - 1]; --j) {
            const double t = angles[j];
            angles[j] = angles[j - 1];
            angles[j - 1] = t;
        }
    n = ag_vals_merge_close(angles, n);
    if (n == 1 || fabs(fabs(angles[0] - angles[n - 1]) - TWO_PI) > 1e-7)
        angles[n++] = angles[0] + TWO_PI;
    return n;
}

/* The arcs of the circle about the cone's axis (centre C, radius rho)
 * between its cut angles whose middle lies on both faces, pushed on
 * *segs; tolerances ftol, the (u, v) curves fitted. 0 on error or when
 * memory runs out. */
static int circle_pieces(int* vid, const AG_XFF_PAIR* pair, double ftol, const AG_SPHERE_DATA* sph,
                         AG_XFF_CROSS_TABLE* tb, const AG_XFF_CONE_FRAME* f, const double* C, double rho,
                         AG_XFF_SEG** segs, int* err)
{
    double poles[2][3], angles[AG_XFF_CROSS_MAX + 2 + 2 * 64];
    ag_sph_poles(sph, poles);
    const int n =
        cut_angles(pair, tb, f, (const double(*)[3])poles, C, rho, angles, AG_XFF_CROSS_MAX + 2 + 2 * 64, err);
    if (n < 0)
        return 0;
    /* The angles count from U about the circle's centre. */
    double ref[3];
    ag_v_add(C, f->U, ref, 3);
    for (int j = 1; j < n; ++j) {
        double M[3], P0[3], P1[3];
        /* The arc's ends lie on the circle: only memory keeps it from
         * being made. */
        AG_SPLINE* bs = ag_bs_arc_angles(C, f->Z, rho, ref, angles[j - 1], angles[j], 3);
        if (!bs) {
            ag_call_error_fn(6896, 1, 904, 2, err);
            return 0;
        }
        /* A spline's evaluation fails only for its scratch memory. */
        if (ag_eval_pt((*bs->node0->t + *bs->noden->t) / 2, bs, M) < 0 || ag_bs_end_pt(bs, 0, P0) < 0 ||
            ag_bs_end_pt(bs, 1, P1) < 0) {
            ag_bs_release(&bs);
            ag_call_error_fn(6896, 1, 904, 2, err);
            return 0;
        }
        if (!on_face(pair->faceA, M, err) || !on_face(pair->faceB, M, err)) {
            ag_bs_release(&bs);
            if (*err)
                return 0;
            continue;
        }
        /* A full table gives the case up to the general route. */
        const int id0 = end_id(tb, P0, vid), id1 = end_id(tb, P1, vid);
        if (id0 < 0 || id1 < 0) {
            ag_bs_release(&bs);
            return 0;
        }
        AG_CURVE* crv = ag_crv_from_bs(bs);
        if (!crv) {
            ag_bs_release(&bs);
            ag_call_error_fn(6896, 1, 904, 2, err);
            return 0;
        }
        AG_SURFACE* srfA = pair->faceA->srf;
        AG_CURVE* pcA = ag_sph_pole_pcurve(ftol, sph, srfA, crv, NULL, err);
        AG_CURVE* pcB = pcA ? ag_srf_pcurve_fit(ftol, pair->faceB->srf, crv, NULL, NULL) : NULL;
        /* An arc of the answer whose (u, v) curve cannot be had ends the
         * pair: dropping it would leave the circle short. */
        if (!pcB && !*err)
            ag_call_error_fn(AG_XFF_ERR_UNFITTED, 4, 904, 2, err);
        AG_SPLINE* pA = pcA ? ag_crv_to_bs(pcA) : NULL;
        AG_SPLINE* pB = pcB ? ag_crv_to_bs(pcB) : NULL;
        AG_SPLINE* b3 = ag_crv_to_bs(crv);
        ag_free(&crv);
        ag_free(&pcA);
        ag_free(&pcB);
        if (!*err && (!pA || !pB || !b3))
            ag_call_error_fn(6896, 1, 904, 2, err);
        if (!ag_xff_seg_finish(pair, b3, pA, pB, id0, id1, segs, err)) {
            if (!*err)
                ag_call_error_fn(6896, 1, 904, 2, err);
            return 0;
        }
        if (*err)
            return 0;
        if (*segs && (*segs)->bs == b3)
            (*segs)->e_tol = (*segs)->pe_tolA = (*segs)->pe_tolB = ftol;
    }
    return 1;
}

int ag_xff_sph_cone(int* vid, const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    if (ag_xff_special_kind(pair->faceA->srf, err) != AG_SRF_SPHERE ||
        ag_xff_special_kind(pair->faceB->srf, err) != AG_SRF_CONE)
        return 0;
    const AG_SPHERE_DATA* sph = ag_xff_special_record(pair->faceA->srf, err);
    const AG_CONE_DATA* cone = sph && !*err ? ag_xff_special_record(pair->faceB->srf, err) : NULL;
    if (!cone || *err)
        return 0;
    AG_XFF_CONE_FRAME f;
    double s;
    cone_apex(cone, f.apex, f.Z, &s);
    ag_xff_cone_frame(cone, &f);
    /* Coaxial: the centre on the axis, L along it from the apex. */
    double w[3], r[3];
    ag_v_sub(sph->centre, f.apex, w, 3);
    const double L = ag_v_dot(w, f.Z, 3);
    ag_v_sub_scaled(w, L, f.Z, r, 3);
    if (ag_v_len(r, 3) > ag_tol.dist || !(L > 0))
        return 0;
    AG_XFF_CROSS_TABLE tb;
    if (!ag_xff_cross_table_fill(pair, &tb))
        return 0;
    /* The circles at heights h from the apex with (h - L)^2 + (h tan a)^2
     * = R^2: h = c^2 L +- c sqrt(R^2 - s^2 L^2), radius h tan a. Touching
     * along one circle when the root vanishes. */
    const double c = sqrt(1 - s * s), R = sph->radius, gap = R * R - s * s * L * L;
    const int touching = fabs(R - L * s) <= 1e-8;
    if (!touching && !(gap > 0.0))
        return 0;
    const double root = touching ? 0.0 : c * sqrt(gap);
    AG_XFF_SEG* segs = NULL;
    int ok = 1;
    for (int k = 0; ok && k < (touching ? 1 : 2); ++k) {
        const double h = c * c * L + (k ? -root : root);
        if (!(h * s > ag_tol.dist))
            continue;
        double C[3];
        ag_v_add_scaled(f.apex, h, f.Z, C, 3);
        ok = circle_pieces(vid, pair, ftol, sph, &tb, &f, C, h * s / c, &segs, err) && !*err;
    }
    if (!ok) {
        ag_xff_segs_free(&segs);
        return 0;
    }
    return to_rings(segs, 1, ringA, ringB, err);
}
