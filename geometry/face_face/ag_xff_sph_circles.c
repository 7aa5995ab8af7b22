/* Sphere faces against planes, cylinders and spheres meet in circles:
 * each start crossing vertex on a circle is paired with the next end
 * vertex by angle and gets one circular-arc edge, split where the circle
 * crosses the surfaces' knot lines. A circle inside both faces without
 * any crossing vertex becomes one closed edge. An arc through a pole of
 * the (first) sphere becomes an edge on either side of the pole. */
#include <math.h>
#include <string.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_face_classify.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_xff.h"
#include "geometry/ag_xff_driver.h"

#define SQRT_EPS 1.4901161193847656e-08
#define TWO_PI 6.283185307179586
#define PARAM_MATCH 1e-10

/* One circle of a sphere pair and what its edges need. */
typedef struct {
    const AG_XFF_PAIR* pair;
    const AG_SPHERE_DATA* sph;  /* face A's */
    const AG_SPHERE_DATA* sphB; /* face B's when it is a sphere too */
    double C[3], axis[3], radius;
    int isoA, isoB; /* the circle is an iso-line of A's (B's) surface */
    int tangential; /* sphere/cylinder touching along the circle */
    int lhsA, rhsA; /* face A's sides (face B's are always -1, 1) */
    int lhsB, rhsB; /* for a closed circle without vertices */
    double ftol;
    AG_CP_LIST* seams;
    AG_TEDL** ringA;
    AG_TEDL** ringB;
    int* err;
} sph_circle;

/* (u, v) of P on a special surface within 1e-6; 0 when P is not on it. */
static int special_uv(AG_SURFACE* srf, const double* P, double* uv, int* err)
{
    double d = 0.0;
    return ag_srf_special_project(srf, P, &uv[0], &uv[1], ag_tol.dist, &d, err) && !*err;
}

AG_CURVE* ag_circle_arc_pcurve(const AG_XFF_VTX* V, const AG_XFF_VTX* W, int side, double ftol, AG_SURFACE* srf,
                               AG_CURVE* arc, int iso, int* err)
{
    if (!iso || !V || !W)
        return ag_srf_pcurve_fit(ftol, srf, arc, V ? (side ? V->uvB : V->uvA) : NULL,
                                 W ? (side ? W->uvB : W->uvA) : NULL);
    const double *uv0 = side ? V->uvB : V->uvA, *uv1 = side ? W->uvB : W->uvA, *t0 = side ? V->duvB : V->duvA;
    const int k = fabs(t0[0]) < fabs(t0[1]) ? 1 : 0;
    double dom[2];
    if (ag_crv_get_domain(arc, dom) != 0)
        return NULL;
    AG_CURVE* line = ag_crv_line_params(dom[0], dom[1], uv0, uv1, 2);
    if (!line)
        return NULL;
    /* The line follows the sphere's own parameter at the arc's inner
     * knots (its seam and span points). */
    AG_SPLINE* bs = arc->bs0;
    double last = dom[0];
    for (AG_CNODE* q = bs->node0; q && q != bs->noden; q = q->next) {
        const double t = *q->t;
        if (!(t > last) || !(t < dom[1]))
            continue;
        last = t;
        double P[3], uv[2];
        /* A knot the line misses would put it off the surface's seam. */
        if (ag_eval_pt(t, arc, P) < 0) {
            ag_free(&line);
            return NULL;
        }
        if (!special_uv(srf, P, uv, err)) {
            if (*err) {
                ag_free(&line);
                return NULL;
            }
            continue;
        }
        AG_SPLINE* lb = line->bs0;
        const int made = ag_bs_insert_knot(t, 1, lb, PARAM_MATCH);
        if (made < 0) {
            ag_free(&line);
            ag_call_error_fn(6896, 1, 904, 2, err);
            return NULL;
        }
        if (made == 0)
            continue;
        for (AG_CNODE* n = lb->node0; n; n = n->next)
            if (fabs(*n->t - t) < PARAM_MATCH) {
                n->Pw[k] = uv[k];
                break;
            }
        ag_bs_form_reset(lb);
        ag_bs_box_invalidate(lb);
    }
    return line;
}

void ag_sph_poles(const AG_SPHERE_DATA* sph, double poles[2][3])
{
    ag_v_add_scaled(sph->centre, sph->radius, sph->axis, poles[0], 3);
    ag_v_add_scaled(sph->centre, -sph->radius, sph->axis, poles[1], 3);
}

int ag_sph_pole_end_uv(const AG_SPHERE_DATA* sph, AG_CURVE* crv, int end, double* uv, int* err)
{
    double dom[2], P[3], T[3], Q[3], inner[2], poles[2][3], d = 0.0;
    double* vals[2] = {P, T};
    int flags[4];
    /* An end that cannot be evaluated is not told from one off the poles. */
    if (ag_crv_get_domain(crv, dom) != 0 || ag_crv_eval(dom[end], crv, end ? -1 : 1, 1, vals) < 0) {
        ag_call_error_fn(6896, 1, 904, 2, err);
        return 0;
    }
    if (!ag_v_unit(T, 3))
        return 0;
    ag_sph_poles(sph, poles);
    if (ag_v_dist(P, poles[0], 3) >= ag_tol.dist && ag_v_dist(P, poles[1], 3) >= ag_tol.dist)
        return 0;
    if (!ag_srf_special_project(sph->srf, P, &uv[0], &uv[1], ag_tol.dist, &d, err) || *err ||
        !ag_srf_uv_pole_edges(sph->srf, uv, flags))
        return 0;
    /* A point a short step along the tangent lies on the meridian the
     * curve leaves along (off the sphere by far less than the tolerance). */
    ag_v_add_scaled(P, (end ? -1e-5 : 1e-5) * sph->radius, T, Q, 3);
    if (!ag_srf_special_project(sph->srf, Q, &inner[0], &inner[1], ag_tol.dist, &d, err) || *err)
        return 0;
    if (flags[0] || flags[2])
        uv[0] = inner[0];
    else
        uv[1] = inner[1];
    return 1;
}

AG_CURVE* ag_sph_pole_pcurve(double ftol, const AG_SPHERE_DATA* sph, AG_SURFACE* srf, AG_CURVE* crv,
                             const int ask[2], int* err)
{
    double uv[2][2];
    int fixed[2] = {0, 0};
    for (int end = 0; end < 2 && !*err; ++end)
        fixed[end] = (!ask || ask[end]) && ag_sph_pole_end_uv(sph, crv, end, uv[end], err);
    return *err ? NULL : ag_srf_pcurve_fit(ftol, srf, crv, fixed[0] ? uv[0] : NULL, fixed[1] ? uv[1] : NULL);
}

/* The (u, v) curve on face B's surface with its tolerance. */
static AG_CURVE* face_b_pcurve(const sph_circle* c, const AG_XFF_VTX* V, const AG_XFF_VTX* W, AG_CURVE* arc,
                               double* pe_tol)
{
    AG_SURFACE* srf = c->pair->faceB->srf;
    /* The pair's constructor has read this record: it takes no request. */
    const int stype = ag_srf_special(srf);
    *pe_tol = 0.0;
    if (stype == AG_SRF_PLANE || stype == AG_SRF_PLNQUAD)
        return ag_xff_plane_pcurve(srf, arc, V ? V->uvB : NULL, W ? W->uvB : NULL, c->ftol, pe_tol, c->err);
    if (stype == AG_SRF_CYLINDER) {
        double dom[2];
        if (ag_crv_get_domain(arc, dom) != 0)
            return NULL;
        return V && W ? ag_crv_line_params(dom[0], dom[1], V->uvB, W->uvB, 2) : NULL;
    }
    if (!c->isoB || !V || !W)
        *pe_tol = c->ftol;
    return ag_circle_arc_pcurve(V, W, 1, c->ftol, srf, arc, c->isoB, c->err);
}

/* 1 when the pole lies on the circle (its plane normal to n). */
static int pole_on_circle(const sph_circle* c, const double* n, const double* pole)
{
    double w[3];
    ag_v_sub(pole, c->C, w, 3);
    return fabs(ag_v_dot(w, n, 3)) < ag_tol.dist && fabs(ag_v_len(w, 3) - c->radius) < ag_tol.dist;
}

/* The poles of the circle's spheres (A's, then B's when a sphere): how
 * many. */
static int circle_poles(const sph_circle* c, double poles[4][3])
{
    ag_sph_poles(c->sph, poles);
    if (!c->sphB)
        return 2;
    ag_sph_poles(c->sphB, poles + 2);
    return 4;
}

/* An end of an arc with no crossing vertex of the pair: a pole of the
 * sphere the circle runs through, or the start of a closed circle. */
static void stand_in(const double* P, int id, AG_XFF_VTX* out)
{
    memset(out, 0, sizeof *out);
    out->vidA = out->vidB = id;
    ag_v_copy(P, out->P, 3);
}

/* V as the end of arc on face B's side: a stand-in takes its (u, v) on
 * B's surface, on the seam side of the arc's middle. */
static int b_end(const sph_circle* c, const AG_XFF_VTX* V, AG_CURVE* arc, AG_XFF_VTX* out)
{
    *out = *V;
    if (V->teA || V->teB || V->tanflag)
        return 1;
    AG_SURFACE* srf = c->pair->faceB->srf;
    double dom[2], M[3], mid[2];
    if (ag_crv_get_domain(arc, dom) != 0 || ag_eval_pt(0.5 * (dom[0] + dom[1]), arc, M) < 0)
        return 0;
    if (!special_uv(srf, V->P, out->uvB, c->err) || !special_uv(srf, M, mid, c->err))
        return 0;
    ag_srf_uv_seam_side(srf, mid, out->uvB);
    return 1;
}

/* One arc from start through sweep between V and W: crossing vertices,
 * stand-ins (pole tells which lie on a pole of the sphere) or, for a
 * closed circle clear of the poles, none (both ends then take a new id
 * from ++*vid). closed: the piece is part of a circle without crossings. */
static void circle_piece(const sph_circle* c, const AG_XFF_VTX* V, const AG_XFF_VTX* W, const double* start,
                         double sweep, const int pole[2], int closed, int* vid)
{
    if (*c->err)
        return;
    /* An arc of the answer that cannot be made ends the pair: its start
     * lies on the circle, so only memory keeps the arc itself from it. */
    AG_CURVE* arc = ag_circle_arcs(c->C, c->axis, c->radius, start, sweep, c->seams);
    if (!arc) {
        ag_call_error_fn(6896, 1, 904, 2, c->err);
        return;
    }
    /* A piece leaving a pole is fitted from the pole's (u, v) along its
     * meridian: the iso line between two vertices would run through the
     * pole's other side. */
    const int at_pole = pole[0] || pole[1];
    AG_CURVE* pcA = at_pole ? ag_sph_pole_pcurve(c->ftol, c->sph, c->pair->faceA->srf, arc, pole, c->err)
                            : ag_circle_arc_pcurve(V, W, 0, c->ftol, c->pair->faceA->srf, arc, c->isoA, c->err);
    double pe_tolB = 0.0;
    AG_XFF_VTX vb, wb;
    AG_CURVE* pcB = NULL;
    if (pcA && !*c->err && at_pole && c->sphB) {
        pcB = ag_sph_pole_pcurve(c->ftol, c->sphB, c->pair->faceB->srf, arc, pole, c->err);
        pe_tolB = c->ftol;
    } else if (pcA && !*c->err) {
        if (!V)
            pcB = face_b_pcurve(c, NULL, NULL, arc, &pe_tolB);
        else if (b_end(c, V, arc, &vb) && b_end(c, W, arc, &wb))
            pcB = face_b_pcurve(c, &vb, &wb, arc, &pe_tolB);
    }
    if (!pcB || *c->err) {
        ag_free(&arc);
        ag_free(&pcA);
        ag_free(&pcB);
        if (!*c->err)
            ag_call_error_fn(AG_XFF_ERR_UNFITTED, 4, 904, 2, c->err);
        return;
    }
    const double pe_tolA = c->isoA && V && W && !at_pole ? 0.0 : c->ftol;
    AG_XFF_EDGE e = {arc, pcA, pcB, 0.0, pe_tolA, 0.0, pe_tolB, 0};
    AG_XFF_SIDES sides = {0, c->lhsA, c->rhsA, -1, 1};
    if (closed) {
        sides.lhsB = c->lhsB;
        sides.rhsB = c->rhsB;
    }
    AG_XFF_VTX end = {0};
    if (!V) {
        end.vidA = ++*vid;
        V = W = &end;
    }
    if (!ag_xff_edge_add(&e, V, W, &sides, c->ringA, c->ringB))
        ag_call_error_fn(6896, 1, 904, 2, c->err);
}

/* The arc from start (V's point, or P for a closed circle) through sweep,
 * split where it runs through a pole of the sphere: no (u, v) curve on the
 * sphere passes a pole, where its free parameter jumps. Each pole takes a
 * new vertex id from ++*vid, as does a closed circle's start. */
static void circle_arc(const sph_circle* c, const AG_XFF_VTX* V, const AG_XFF_VTX* W, const double* start, double sweep,
                       int* vid)
{
    double poles[4][3], d1[3], d2[3], at[4], P[4][3];
    int n = 0;
    const int np = circle_poles(c, poles);
    ag_v_sub(start, c->C, d1, 3);
    ag_v_cross(c->axis, d1, d2);
    const int framed = ag_v_unit(d1, 3) && ag_v_unit(d2, 3);
    for (int i = 0; framed && i < np; ++i) {
        double w[3];
        ag_v_sub(poles[i], c->C, w, 3);
        if (!pole_on_circle(c, c->axis, poles[i]))
            continue;
        double a = atan2(ag_v_dot(w, d2, 3), ag_v_dot(w, d1, 3));
        if (a < 0.0)
            a += TWO_PI;
        if (c->radius * a > ag_tol.dist && c->radius * (sweep - a) > ag_tol.dist) {
            at[n] = a;
            ag_v_copy(poles[i], P[n++], 3);
        }
    }
    for (int i = 1; i < n; ++i) /* a short insertion sort */
        for (int j = i; j > 0 && at[j] < at[j - 1]; --j) {
            const double t = at[j];
            at[j] = at[j - 1];
            at[j - 1] = t;
            ag_v_swap(P[j], P[j - 1], 3);
        }
    const int closed = !V;
    /* An end on a pole: a closed circle's start, or a crossing there. */
    const double* last = W ? W->P : start;
    int first_pole = 0, last_pole = 0;
    for (int i = 0; i < np; ++i) {
        first_pole |= ag_v_dist(start, poles[i], 3) < ag_tol.dist;
        last_pole |= ag_v_dist(last, poles[i], 3) < ag_tol.dist;
    }
    if (!n && !first_pole && !last_pole) {
        const int none[2] = {0, 0};
        circle_piece(c, V, W, start, sweep, none, closed, vid);
        return;
    }
    /* The ends in turn: V (or the closed circle's start), the poles, W. */
    AG_XFF_VTX ends[6];
    if (V)
        ends[0] = *V;
    else
        stand_in(start, ++*vid, &ends[0]);
    for (int k = 0; k < n; ++k)
        stand_in(P[k], ++*vid, &ends[k + 1]);
    ends[n + 1] = W ? *W : ends[0];
    double a0 = 0.0;
    for (int k = 0; k <= n && !*c->err; ++k) {
        const double a1 = k < n ? at[k] : sweep;
        const int pole[2] = {k > 0 || first_pole, k < n || last_pole};
        circle_piece(c, &ends[k], &ends[k + 1], k ? P[k - 1] : start, a1 - a0, pole, closed, vid);
        a0 = a1;
    }
}

/* The circle's record and the vertex-id counter. */
typedef struct {
    const sph_circle* c;
    int* vid;
} circle_walk;

static void walk_arc(const AG_XFF_VTX* V, const AG_XFF_VTX* W, double angle, const AG_XFF_SECTION* sec, const void* ctx)
{
    const circle_walk* cw = ctx;
    sph_circle arc = *cw->c;
    ag_v_copy(sec->n, arc.axis, 3);
    circle_arc(&arc, V, W, V->P, angle, cw->vid);
}

/* Every start crossing on the circle with its end vertex. */
static void pair_on_circle(const sph_circle* c, int* vid)
{
    AG_XFF_SECTION sec = {{0}, {0}, {0}, {0}, AG_XFF_SIN_TOL};
    ag_v_copy(c->C, sec.C, 3);
    ag_xff_section_normal(c->pair, c->axis, 1, &sec);
    const circle_walk cw = {c, vid};
    ag_xff_section_walk(c->pair, &sec, walk_arc, &cw, c->err);
}

/* A circle without crossing vertices: one closed edge when its point
 * beside the centre lies strictly inside both faces. */
static void closed_circle(sph_circle* c, const double* n, int* vid)
{
    double e1[3], e2[3], e3[3], P[3], S[3], uvA[2], uvB[2], poles[4][3];
    if (!ag_v_ortho_frame(n, e1, e2, e3))
        return;
    ag_v_add_scaled(c->C, c->radius, e2, P, 3);
    ag_v_copy(P, S, 3);
    /* A circle through a pole starts there (its arcs end at the poles);
     * its inside is told a quarter turn on, clear of both poles. */
    const int np = circle_poles(c, poles);
    for (int i = 0; i < np; ++i) {
        double w[3], q[3];
        ag_v_sub(poles[i], c->C, w, 3);
        if (!pole_on_circle(c, n, poles[i]))
            continue;
        ag_v_cross(n, w, q);
        if (!ag_v_unit(q, 3))
            continue;
        ag_v_copy(poles[i], S, 3);
        ag_v_add_scaled(c->C, c->radius, q, P, 3);
        break;
    }
    if (!special_uv(c->pair->faceA->srf, P, uvA, c->err) || !ag_xff_face_uv_inside(c->pair->faceA, uvA, 1, c->err))
        return;
    if (!special_uv(c->pair->faceB->srf, P, uvB, c->err) || !ag_xff_face_uv_inside(c->pair->faceB, uvB, 1, c->err))
        return;
    ag_v_copy(n, c->axis, 3);
    circle_arc(c, NULL, NULL, S, TWO_PI, vid);
}

/* The seam points of the circle on both surfaces. */
static AG_CP_LIST* circle_seams(const sph_circle* c)
{
    AG_CP_LIST* list = ag_cpl_new(NULL, NULL, 0, 4);
    if (!list) {
        ag_call_error_fn(6896, 1, 904, 2, c->err);
        return NULL;
    }
    AG_SURFACE* srfs[2] = {c->pair->faceA->srf, c->pair->faceB->srf};
    for (int i = 0; i < 2 && !*c->err; ++i) {
        int e = 0;
        /* Seams that cannot be found leave the arcs' breaks unknown. */
        const int found = ag_circle_srf_isos(srfs[i], c->C, c->axis, c->radius, SQRT_EPS, list, &e);
        if (e)
            ag_call_error_fn(6896, 1, 904, 2, c->err);
        else if (!found)
            ag_call_error_fn(AG_XFF_ERR_UNFITTED, 4, 904, 2, c->err);
    }
    return list;
}

static void free_seams(AG_CP_LIST** list)
{
    void* p = *list;
    ag_free(&p);
    *list = NULL;
}

/* The circle's arcs between its crossing vertices, or its closed edge
 * (about n) when it has none. */
static void circle_edges(sph_circle* c, const double* n, int* vid)
{
    c->seams = circle_seams(c);
    if (!*c->err) {
        if (c->pair->verts)
            pair_on_circle(c, vid);
        else
            closed_circle(c, n, vid);
    }
    free_seams(&c->seams);
}

void ag_xff_sph_plane(int* vid, const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    AG_FACE *fA = pair->faceA, *fB = pair->faceB;
    if (ag_xff_special_kind(fA->srf, err) != AG_SRF_SPHERE || !ag_xff_srf_is_plane(fB->srf, err))
        return;
    const AG_PLANE_DATA* pln = ag_xff_special_record(fB->srf, err);
    const AG_SPHERE_DATA* sph = pln && !*err ? ag_xff_special_record(fA->srf, err) : NULL;
    if (!sph || *err)
        return;
    sph_circle c = {pair, sph, NULL, {0}, {0}, 0.0, 0, 0, 0, 1, -1, 1, -1, ftol, NULL, ringA, ringB, err};
    const int kind = ag_x_pln_sph_class(pln, sph, ag_tol.dist, c.C, &c.radius);
    if (kind < 1 || kind > 3)
        return;
    c.isoA = kind >= 2;
    ag_v_copy(pln->normal, c.axis, 3);
    double n[3];
    const int turn = (fA->flipnorm == fB->flipnorm) != (sph->sense == 1);
    ag_v_scale(turn ? -1.0 : 1.0, pln->normal, n, 3);
    circle_edges(&c, n, vid);
}

int ag_xff_sph_sph(int* vid, const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    AG_FACE *fA = pair->faceA, *fB = pair->faceB;
    const AG_SPHERE_DATA* sA = ag_xff_special_record(fA->srf, err);
    const AG_SPHERE_DATA* sB = sA && !*err ? ag_xff_special_record(fB->srf, err) : NULL;
    if (!sB || *err)
        return 0;
    AG_SPH_SPH_RESULT res;
    memset(&res, 0, sizeof res);
    if (ag_x_sph_sph_class(sA, sB, ag_tol.dist, &res) != 5)
        return 1;
    sph_circle c = {pair, sA, sB, {0}, {0},  res.radius, res.kind1 >= 2, res.kind2 >= 2, 0,
                    1,    -1, 1,  -1,  ftol, NULL,       ringA,          ringB,          err};
    ag_v_copy(res.point, c.C, 3);
    ag_v_copy(res.dir, c.axis, 3);
    double n[3];
    ag_v_scale(fA->flipnorm == fB->flipnorm ? 1.0 : -1.0, res.dir, n, 3);
    circle_edges(&c, n, vid);
    return 1;
}

/* The circle of a sphere/cylinder pair that vertex V lies on: 0 or 1, or
 * -1 when it lies on neither of two. */
static int which_circle(int kind, const AG_XFF_VTX* V, const double* C0, const double* C1, const double* axis)
{
    if (kind != 7)
        return kind == 6 ? 1 : 0;
    const double d0 = fabs(ag_v_dot_diff(V->P, C0, axis, 3)), d1 = fabs(ag_v_dot_diff(V->P, C1, axis, 3));
    if (d0 < ag_tol.dist)
        return d1 < ag_tol.dist && d0 >= d1 ? 1 : 0;
    return d1 < ag_tol.dist ? 1 : -1;
}

int ag_xff_sph_cyl(int* vid, const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    AG_FACE *fA = pair->faceA, *fB = pair->faceB;
    if (ag_xff_special_kind(fA->srf, err) != AG_SRF_SPHERE || ag_xff_special_kind(fB->srf, err) != AG_SRF_CYLINDER)
        return 0;
    const AG_SPHERE_DATA* sph = ag_xff_special_record(fA->srf, err);
    const AG_CYLINDER_DATA* cyl = sph && !*err ? ag_xff_special_record(fB->srf, err) : NULL;
    if (!cyl || *err)
        return 0;
    double C[2][3], touch[3];
    const int kind = ag_x_cyl_sph_class(cyl, sph, ag_tol.dist, C[0], C[1], touch);
    if (kind == 1)
        return 0;
    if (kind < 3)
        return 1;
    sph_circle c[2];
    for (int i = 0; i < 2; ++i) {
        c[i] = (sph_circle){pair, sph, NULL, {0}, {0},  cyl->radius, 0,     1,     kind <= 4,
                            1,    -1,  -1,   1,   ftol, NULL,        ringA, ringB, err};
        ag_v_copy(C[i], c[i].C, 3);
        ag_v_copy(cyl->axis, c[i].axis, 3);
        c[i].isoA = ag_sph_circle_kind(sph, C[i], cyl->axis, ag_tol.dist, AG_XFF_SIN_TOL) > 1;
        if (c[i].tangential) {
            const int s = (sph->sense == -1) != (fA->flipnorm != 0) ? 2 : -2;
            c[i].lhsA = c[i].rhsA = s;
        }
    }
    const int used[2] = {kind != 6, kind >= 6};
    if (!pair->verts) {
        /* Without crossings, a circle through a pole of the sphere is a
         * closed circle split at its poles, which the general route
         * cannot give (no (u, v) curve on the sphere passes a pole); any
         * other goes there. */
        double poles[2][3];
        ag_sph_poles(sph, poles);
        int through = 0;
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 2; ++k)
                through |= used[i] && pole_on_circle(&c[i], cyl->axis, poles[k]);
        if (!through)
            return 0;
        for (int i = 0; i < 2 && !*err; ++i)
            if (used[i])
                circle_edges(&c[i], cyl->axis, vid);
        return *err ? 0 : 1;
    }
    for (int i = 0; i < 2 && !*err; ++i)
        if (used[i])
            c[i].seams = circle_seams(&c[i]);
    int result = *err ? 0 : 1;
    AG_XFF_VTX* V = pair->verts;
    do {
        if (*err || result == 0)
            break;
        if (V->tanflag < 0) {
            const int k = which_circle(kind, V, C[0], C[1], cyl->axis);
            if (k < 0)
                break;
            AG_XFF_SECTION sec = {{0}, {0}, {0}, {0}, AG_XFF_SIN_TOL};
            ag_v_copy(C[k], sec.C, 3);
            if (!ag_xff_section_frame(V, &sec))
                break;
            double xt[3];
            ag_v_cross(sec.x, V->T, xt);
            ag_v_scale(ag_v_dot(xt, cyl->axis, 3) > 0.0 ? 1.0 : -1.0, cyl->axis, sec.n, 3);
            ag_v_cross(sec.n, sec.x, sec.y);
            double angle;
            const double tv = ag_xff_vertex_tol(V);
            if (ag_xff_vertex_on_circle(V, &sec, tv, &angle)) {
                const AG_XFF_VTX* W = ag_xff_circle_end_vertex(V, &sec, tv, pair, &angle);
                if (W) {
                    sph_circle arc = c[k];
                    ag_v_copy(sec.n, arc.axis, 3);
                    circle_arc(&arc, V, W, V->P, angle, vid);
                }
            }
        }
        V = V->next;
    } while (V != pair->verts);
    if (*err)
        result = 0;
    for (int i = 0; i < 2; ++i)
        if (c[i].seams)
            free_seams(&c[i].seams);
    return result;
}
