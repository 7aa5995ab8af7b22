/* The geometry of the mesh elements: a vertex is a point that the rigid
 * and projective maps move, an edge the straight segment between its
 * vertices (drawn as a cubic when it carries end tangents), a face the
 * flat triangle through its corners with barycentric parameters. Also the
 * midpoint of an edge on the object its vertices lie on, the corner
 * normals of a face and its corners in the (u, v) of its source. */
#include <math.h>
#include <string.h>

#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_tribezier.h"
#include "geometry/meshes/ag_mesh_internal.h"

/* Hands n 3D points to the display hook as homogeneous (x, y, z, 1). */
static int draw_bezier(int n, const double (*pts)[3])
{
    /* There is room for four points, so n must not exceed 4; the callers here pass 2 for a line
       and 4 for a cubic. */
    double h[4][4];
    double* rows[4];
    for (int i = 0; i < n; ++i) {
        ag_v_copy(pts[i], h[i], 3);
        h[i][3] = 1.0;
        rows[i] = h[i];
    }
    return ag_call_draw_fn(n, rows);
}

/* ---- Vertex ------------------------------------------------------------------- */

int ag_mv_get_box(void* ob, double* min, double* max)
{
    AG_MESHVERTEX* mv = ob;
    if (min)
        ag_v_copy(mv->P, min, 3);
    if (max)
        ag_v_copy(mv->P, max, 3);
    return 0;
}

/* Reflects the vertex in the plane through P with normal N, which must have unit length because it
   enters the product twice. With P at the origin, N = (0, 0, 1) and the vertex at z = 5, the dot
   product is -5 and the new z is 5 - 10 = -5. */
int ag_mv_mirror(void* ob, const double* P, const double* N)
{
    AG_MESHVERTEX* mv = ob;
    double X[3], d[3];
    ag_v_sub(P, mv->P, d, 3);
    ag_v_add_scaled(mv->P, 2.0 * ag_v_dot(d, N, 3), N, X, 3);
    return ag_mv_set_coords(X, mv);
}

/* Scales about P, which stays fixed: s = 0 drops the vertex onto P and a negative s carries it to
   the far side. */
int ag_mv_scale(void* ob, const double* P, double s)
{
    AG_MESHVERTEX* mv = ob;
    double X[3];
    ag_v_sub(mv->P, P, X, 3);
    ag_v_scale(s, X, X, 3);
    ag_v_add(X, P, X, 3);
    return ag_mv_set_coords(X, mv);
}

int ag_mv_transform(void* ob, double** rows)
{
    AG_MESHVERTEX* mv = ob;
    double X[3];
    int r = ag_transform_pt(rows, mv->P, X, 3, 3);
    /* Setting the coordinates of a vertex that is there answers 0. */
    (void)ag_mv_set_coords(X, mv);
    return r ? -1 : 0;
}

int ag_mv_translate(void* ob, const double* T)
{
    AG_MESHVERTEX* mv = ob;
    double X[3];
    ag_v_add(mv->P, T, X, 3);
    return ag_mv_set_coords(X, mv);
}

/* A lone vertex is drawn as a point record of its own holding a copy of
 * the coordinates; a box the draw hook made on it borrows them and goes
 * with the record. */
int ag_mv_draw(void* ob)
{
    AG_MESHVERTEX* mv = ob;
    /* A vertex that edges use draws nothing and answers 0, so only isolated vertices show up as
       points. */
    if (mv->edgecnt > 0)
        return 0;
    double P[3];
    ag_v_copy(mv->P, P, 3);
    AG_POINT pt = {AG_POINT_ID, 3, NULL, P};
    int r = ag_draw(&pt);
    if (pt.box)
        ag_dealloc((void**)&pt.box, sizeof(AG_BOX));
    return r;
}

/* ---- Edge ----------------------------------------------------------------------- */

int ag_me_get_box(void* ob, double* min, double* max)
{
    double a[3], b[3];
    if (ag_me_end_pts(ob, a, b) != 0)
        return -1;
    /* The box is that of the straight segment. End tangents do not enter it, so the cubic drawn
       for an edge that carries them can reach outside. */
    for (int k = 0; k < 3; ++k) {
        if (min)
            min[k] = fmin(a[k], b[k]);
        if (max)
            max[k] = fmax(a[k], b[k]);
    }
    return 0;
}

/* The foot of the perpendicular from P, clamped to the segment. */
static double foot(const double* a, const double* b, const double* P)
{
    double D[3], Q[3];
    ag_v_sub(b, a, D, 3);
    ag_v_sub(P, a, Q, 3);
    double len2 = ag_v_dot(D, D, 3);
    /* An edge whose ends coincide gives t = 0 instead of a division by zero. For a segment from x
       = 0 to x = 4, a point at x = 1 gives 4 / 16 = 0.25, while one at x = 6 gives 1.5, which the
       clamp turns into 1. */
    double t = len2 > 0.0 ? ag_v_dot(Q, D, 3) / len2 : 0.0;
    return t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
}

int ag_me_closest_param(void* ob, const double* P, double* t)
{
    double a[3], b[3];
    if (ag_me_end_pts(ob, a, b) != 0)
        return -1;
    *t = foot(a, b, P);
    return 0;
}

int ag_me_domain(void* ob, double* out)
{
    (void)ob;
    out[0] = 0.0;
    out[1] = 1.0;
    return 0;
}

/* Answers 1 when P lies within d of the segment, 0 when it does not and -1 when the end points
   cannot be had. The parameter of the nearest point is stored for the answer 0 too. */
int ag_me_pt_on(void* ob, const double* P, double d, double* t)
{
    double a[3], b[3], X[3];
    if (ag_me_end_pts(ob, a, b) != 0)
        return -1;
    *t = foot(a, b, P);
    ag_v_copy(a, X, 3);
    ag_v_scale(1.0 - *t, X, X, 3);
    ag_v_inc_scaled(*t, b, X, 3);
    return ag_v_within2(X, P, d * d, 3) ? 1 : 0;
}

/* Answers 0 outside the domain, 1 inside, 2 at an end and 3 just beyond an end but within the
   tolerance. So 0 and 5e-11 give 2, -5e-11 gives 3 and -0.1 gives 0. The tests run upward in t and
   each relies on the earlier ones having failed; a NaN fails them all and ends as 0. */
int ag_me_param_class(void* ob, double t)
{
    (void)ob;
    const double g = 1e-10;
    if (t < -g)
        return 0;
    if (t < 0.0)
        return 3;
    if (t <= g)
        return 2;
    if (t < 1.0 - g)
        return 1;
    if (t <= 1.0)
        return 2;
    return t <= 1.0 + g ? 3 : 0;
}

/* Slot k of out receives the k-th derivative, and null slots are skipped. The parameter is not
   clamped, so a t outside 0..1 extends the line. The side is ignored because a straight segment
   has the same derivative from both sides. */
int ag_me_eval(double t, void* ob, int side, int n, double** out)
{
    (void)side;
    double a[3], b[3];
    if (ag_me_end_pts(ob, a, b) != 0)
        return -1;
    if (out[0]) {
        ag_v_scale(1.0 - t, a, out[0], 3);
        ag_v_inc_scaled(t, b, out[0], 3);
    }
    if (n >= 1 && out[1])
        ag_v_sub(b, a, out[1], 3);
    for (int k = 2; k <= n; ++k)
        if (out[k])
            ag_v_zero(out[k], 3);
    return 0;
}

/* The answer is the number of breaks written, unlike ag_mf_breaks, which answers 0. */
int ag_me_breaks(void* ob, double* out)
{
    (void)ob;
    out[0] = 0.0;
    out[1] = 1.0;
    return 2;
}

/* Both tangents point into the edge, T0 from the first vertex and T1 back from the second. An end
   without a stored tangent gets a third of the chord, independently of the other end: from x = 0
   to x = 3 that is +1 for T0 and -1 for T1. */
int ag_me_tangents(const AG_MESHEDGE* me, double* T0, double* T1)
{
    double a[3], b[3];
    if (!me || ag_me_end_pts(me, a, b) != 0)
        return -1;
    if (T0) {
        if (me->tangent0)
            ag_v_copy(me->tangent[0], T0, 3);
        else {
            ag_v_sub(b, a, T0, 3);
            ag_v_scale(1.0 / 3.0, T0, T0, 3);
        }
    }
    if (T1) {
        if (me->tangent1)
            ag_v_copy(me->tangent[1], T1, 3);
        else {
            ag_v_sub(a, b, T1, 3);
            ag_v_scale(1.0 / 3.0, T1, T1, 3);
        }
    }
    return 0;
}

int ag_me_draw(void* ob)
{
    AG_MESHEDGE* me = ob;
    double P[4][3];
    if (ag_me_end_pts(me, P[0], P[3]) != 0)
        return -1;
    /* The cubic needs both tangents; with just one, the edge is drawn as a line. The inner control
       points lie a third of each tangent from its end, as the end derivatives of a cubic Bezier
       require. */
    if (me->tangent0 && me->tangent1) {
        ag_v_add_scaled(P[0], 1.0 / 3.0, me->tangent[0], P[1], 3);
        ag_v_add_scaled(P[3], 1.0 / 3.0, me->tangent[1], P[2], 3);
        draw_bezier(4, (const double(*)[3])P);
    } else {
        /* draw_bezier reads consecutive rows, so the far end has to move from slot 3 to slot 1. */
        ag_v_copy(P[3], P[1], 3);
        draw_bezier(2, (const double(*)[3])P);
    }
    return 0;
}

/* At a singular vertex one parameter is free, so it is borrowed from the other end: u for codes 1
   and 3, v for 2 and 4, nothing otherwise. With code 1, (0, 1) beside (0.6, 0.2) becomes (0.6, 1),
   and the midpoint gets u = 0.6 rather than 0.3. */
void ag_me_copy_free_param(int s, double* uv, const double* from)
{
    if (s == 1 || s == 3)
        uv[0] = from[0];
    else if (s == 2 || s == 4)
        uv[1] = from[1];
}

/* The (u, v) on its face of a vertex on a trimming edge: its pedge at the
 * vertex's pedge parameter. */
static int tedge_uv(void* te, double s, double* uv)
{
    AG_CURVE* pedge = ag_te_pedge(te);
    return pedge && ag_eval_pt(s, pedge, uv) >= 0 ? 0 : -1;
}

/* Overwrites vertex positions with their parameters: (t, 0, 0) on a curve, (u, v, 0) on a face or
   surface, and the pedge point for a trimming edge. Vertices without an object keep their 3D
   position. A failing vertex does not stop the loop, so after -1 the rest of the mesh has still
   been converted. */
int ag_mesh_to_param_space(AG_MESH* mesh)
{
    if (!mesh)
        return -1;
    int result = 0;
    AG_MESHVERTEX* head = mesh->vertices;
    /* The vertex list may be a ring, so the walk ends on returning to the head as well as on a
       null link. */
    for (AG_MESHVERTEX* mv = head; mv; mv = mv->next == head ? NULL : mv->next) {
        if (mv->type == 0 || !mv->object)
            continue;
        double P[3] = {mv->param[0], mv->type == 2 ? mv->param[1] : 0.0, 0.0};
        if (mv->type == 1 && ag_type(mv->object) == AG_TEDGE_ID && tedge_uv(mv->object, mv->param[1], P) != 0) {
            result = -1; /* left where it was */
            continue;
        }
        /* Setting the coordinates of a vertex that is there answers 0. */
        (void)ag_mv_set_coords(P, mv);
    }
    return result;
}

/* A (u, v) midpoint on a face or surface: its point, the object and the
 * parameters out; 2, or -1 when the point cannot be had. */
static int face_mid(void* face, const double* a, const double* b, double* P, void** object, double* params)
{
    /* Averaging the parameters and then evaluating puts the point on the surface itself; averaging
       the 3D ends would leave it on the chord. */
    double m[2] = {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1])};
    if (ag_eval_srf_pt(m[0], m[1], face, P) < 0) {
        *object = NULL;
        return -1;
    }
    *object = face;
    params[0] = m[0];
    params[1] = m[1];
    return 2;
}

/* Both ends on trimming edges of one face, read in the face's (u, v). */
static int via_face(AG_MESHVERTEX* const* v, void* const* ob, const double (*p)[2], double* P, void** object,
                    double* params)
{
    double uv[2][2];
    for (int i = 0; i < 2; ++i)
        if (tedge_uv(ob[i], p[i][1], uv[i]) != 0) {
            *object = NULL;
            return -1;
        }
    /* Both ends must be read before either borrows. If both are singular in the same parameter,
       end 0 takes the value of end 1 and the second pass changes nothing, so they agree. */
    for (int i = 0; i < 2; ++i)
        ag_me_copy_free_param(v[i]->singular, uv[i], uv[1 - i]);
    return face_mid(ag_te_face(ob[0]), uv[0], uv[1], P, object, params);
}

/* Answers 0 for the plain chord midpoint, 1 for a point on a curve with one parameter, 2 for a
   point on a face or surface with two, and -1 on failure. With the answer 0, object and params are
   not written, so check the result before reading them. */
int ag_me_midpoint(AG_MESHEDGE* me, double* P, void** object, double* params)
{
    if (!me || !me->vertex[0] || !me->vertex[1])
        return -1;
    AG_MESHVERTEX* v[2] = {me->vertex[0], me->vertex[1]};
    if (!object || v[0]->type == 0 || v[1]->type == 0) {
        ag_v_mid(v[0]->P, v[1]->P, P, 3);
        return 0;
    }
    void* ob[2];
    double p[2][2];
    /* Both ends are on objects, checked above: reading them answers 0. */
    for (int i = 0; i < 2; ++i)
        (void)ag_mv_get_object(v[i], &ob[i], p[i]);
    if (v[0]->type != v[1]->type) {
        /* One end on a trimming edge, the other on the face that owns it. */
        int e = v[0]->type == 1 ? 0 : 1, f = 1 - e;
        if (ag_type(ob[e]) != AG_TEDGE_ID || ag_type(ob[f]) != AG_FACE_ID || ag_te_face(ob[e]) != ob[f])
            return -1;
        double uv[2][2] = {{0, 0}, {p[f][0], p[f][1]}};
        if (tedge_uv(ob[e], p[e][1], uv[0]) != 0) {
            *object = NULL;
            return -1;
        }
        ag_me_copy_free_param(v[e]->singular, uv[0], uv[1]);
        ag_me_copy_free_param(v[f]->singular, uv[1], uv[0]);
        return face_mid(ob[f], uv[0], uv[1], P, object, params);
    }
    if (v[0]->type == 2) {
        if (ob[0] != ob[1])
            return -1;
        ag_me_copy_free_param(v[0]->singular, p[0], p[1]);
        ag_me_copy_free_param(v[1]->singular, p[1], p[0]);
        return face_mid(ob[0], p[0], p[1], P, object, params);
    }
    int at_end[2] = {me->at_end0, me->at_end1};
    void* target = ob[0];
    int tedges = ag_type(ob[0]) == AG_TEDGE_ID && ag_type(ob[1]) == AG_TEDGE_ID;
    /* Two trimming-edge vertices whose mesh edge does not run along the trimming edge are joined
       across the face, even when they share one trimming edge, since a midpoint on that edge would
       leave the mesh edge's path. */
    if (ob[0] != ob[1] || (tedges && !me->on_tedge)) {
        if (tedges && !me->on_tedge && ag_te_face(ob[0]) && ag_te_face(ob[0]) == ag_te_face(ob[1]))
            return via_face(v, ob, (const double(*)[2])p, P, object, params);
        /* With different objects exactly one vertex must be flagged as at an end, because that
           decides which object the midpoint goes on; none or both leaves no choice. */
        if (!at_end[0] == !at_end[1])
            return -1;
        /* The vertex at an end moves onto the other one's object. */
        target = at_end[0] ? ob[1] : ob[0];
    }
    /* Two vertices flagged at the same end would have no stretch of curve between them. */
    if (at_end[0] && at_end[0] == at_end[1])
        return -1;
    double d[2], t[2] = {p[0][0], p[1][0]};
    for (int i = 0; i < 2; ++i)
        if (at_end[i]) {
            if (ag_domain(target, d) != 0) {
                *object = NULL;
                return -1;
            }
            /* A flagged vertex uses the domain end instead of its stored parameter: 1 means the
               low end, any other nonzero value the high end. On a closed curve over 0..1 with ends
               at 0.8 and 0, flag 2 on the second gives 0.9, where the stored values would average
               to 0.4 on the wrong side. */
            t[i] = at_end[i] == 1 ? d[0] : d[1];
        }
    double m = 0.5 * (t[0] + t[1]);
    if (ag_eval_pt(m, target, P) < 0) {
        *object = NULL;
        return -1;
    }
    *object = target;
    params[0] = m;
    return 1;
}

/* ---- Face ----------------------------------------------------------------------- */

int ag_mf_get_box(void* ob, double* min, double* max)
{
    double C[3][3];
    if (ag_mf_corner_pts(ob, C[0], C[1], C[2]) != 0)
        return -1;
    for (int k = 0; k < 3; ++k) {
        if (min)
            min[k] = fmin(C[0][k], fmin(C[1][k], C[2][k]));
        if (max)
            max[k] = fmax(C[0][k], fmax(C[1][k], C[2][k]));
    }
    return 0;
}

int ag_mf_domain(void* ob, double* out)
{
    (void)ob;
    /* This is the square around the parameter triangle; the face itself covers just the half with
       u + v <= 1. */
    out[0] = out[1] = 0.0;
    out[2] = out[3] = 1.0;
    return 0;
}

int ag_mf_param_class(void* ob, double u, double v) { return ag_tribez_param_class(ob, u, v); }

/* The corners are weighted 1 - u - v, u and v, so (0, 0), (1, 0) and (0, 1) give corners 0, 1 and
   2 in turn. */
int ag_mf_eval(double u, double v, void* ob, int quadrant, int nu, int nv, double** out)
{
    (void)quadrant;
    double C[3][3];
    if (ag_mf_corner_pts(ob, C[0], C[1], C[2]) != 0)
        return -1;
    int n = nu > nv ? nu : nv;
    if (out[0]) {
        ag_v_scale(1.0 - u - v, C[0], out[0], 3);
        ag_v_inc_scaled(u, C[1], out[0], 3);
        ag_v_inc_scaled(v, C[2], out[0], 3);
    }
    if (n >= 1) {
        if (out[1])
            ag_v_sub(C[1], C[0], out[1], 3);
        if (out[2])
            ag_v_sub(C[2], C[0], out[2], 3);
    }
    /* Derivatives are stored order by order in a triangle, so out needs (n + 1)(n + 2) / 2 slots,
       with n the larger of nu and nv. For n = 2 that is six, and slots 3 to 5, the second
       derivatives, are zero on a flat face. */
    for (int k = 3; k < (n + 1) * (n + 2) / 2; ++k)
        if (out[k])
            ag_v_zero(out[k], 3);
    return 0;
}

int ag_mf_n_spans(void* ob, int* nu, int* nv)
{
    (void)ob;
    *nu = *nv = 1;
    return 0;
}

int ag_mf_breaks(void* ob, double* u, double* v)
{
    (void)ob;
    u[0] = v[0] = 0.0;
    u[1] = v[1] = 1.0;
    return 0;
}

/* Direction 1 holds u at x, direction 2 holds v at x, and any other value holds the third
   coordinate 1 - u - v at x. */
void* ag_mf_isocurve(void* ob, double x, int direction)
{
    /* At x = 1 the line shrinks to a corner, so it is refused. Written as a negation, the test
       turns away NaN as well. */
    if (!(x >= 0.0 && x < 1.0))
        return NULL;
    double a[2], b[2];
    if (direction == 1) {
        a[0] = x, a[1] = 0.0, b[0] = x, b[1] = 1.0 - x;
    } else if (direction == 2) {
        a[0] = 0.0, a[1] = x, b[0] = 1.0 - x, b[1] = x;
    } else {
        a[0] = 1.0 - x, a[1] = 0.0, b[0] = 0.0, b[1] = 1.0 - x;
    }
    double P[3], Q[3];
    if (ag_eval_srf_pt(a[0], a[1], ob, P) < 0 || ag_eval_srf_pt(b[0], b[1], ob, Q) < 0)
        return NULL;
    /* The range 0..1 - x makes the line's parameter equal to the running face parameter. For x =
       0.25 in direction 1 the line goes from (0.25, 0) to (0.25, 0.75), and its parameter is v. */
    return ag_bs_line_params(0.0, 1.0 - x, P, Q, 3);
}

/* The normals are not scaled to unit length. For corners (0, 0, 0), (3, 0, 0), (0, 3, 0) and no
   stored tangents, the tangents at corner 0 are (1, 0, 0) and (0, 1, 0), giving (0, 0, 1). */
int ag_mf_normals(const AG_MESHFACE* mf, double* N0, double* N1, double* N2)
{
    if (!mf)
        return -1;
    double T[3][2][3];
    for (int k = 0; k < 3; ++k)
        if (ag_me_tangents(mf->edge[k], T[k][0], T[k][1]) != 0)
            return -1;
    double* N[3] = {N0, N1, N2};
    for (int j = 0; j < 3; ++j) {
        /* Edge k lies opposite corner k and runs from corner k + 1 to k + 2 unless reversed. So
           edge q leaves corner j and edge p arrives there; a reversed edge has its tangents at
           swapped ends. Swapping A and B would turn the normal over. */
        int p = (j + 1) % 3, q = (j + 2) % 3;
        const double* A = T[q][ag_mesh_face_reversed(mf, q) ? 1 : 0];
        const double* B = T[p][ag_mesh_face_reversed(mf, p) ? 0 : 1];
        if (N[j])
            ag_v_cross(A, B, N[j]);
    }
    return 0;
}

int ag_mf_draw(void* ob)
{
    AG_MESHFACE* mf = ob;
    double C[3][3], N[3][3];
    if (ag_mf_corner_pts(mf, C[0], C[1], C[2]) == 0 && ag_mf_normals(mf, N[0], N[1], N[2]) == 0)
        for (int j = 0; j < 3; ++j) {
            double seg[2][3];
            ag_v_copy(C[j], seg[0], 3);
            ag_v_add(C[j], N[j], seg[1], 3);
            draw_bezier(2, (const double(*)[3])seg);
            ag_draw(mf->edge[j]);
        }
    return 0;
}

/* Answers 0 on success, -8 when corners are missing, -1 - i when corner i has no usable object, -4
   - i when its pedge cannot be evaluated and -7 when the corners lie on different objects. A
   shared object that is neither face nor surface also gives -1, after the uv outputs have been
   filled. */
int ag_mf_uv_on_object(const AG_MESHFACE* mf, void** object, int* flipped, double* uv0, double* uv1, double* uv2)
{
    AG_MESHVERTEX* c[3];
    if (ag_mf_vertices(mf, &c[0], &c[1], &c[2]) != 0 || !c[0] || !c[1] || !c[2])
        return -8;
    void* ob[3];
    double uv[3][2];
    for (int i = 0; i < 3; ++i) {
        if (ag_mv_get_object(c[i], &ob[i], uv[i]) != 0 || !ob[i])
            return -1 - i;
        if (ag_type(ob[i]) == AG_TEDGE_ID) {
            void* te = ob[i];
            /* The trimming edge is replaced by its face so that this corner can match others lying
               directly on the face or on another of its trimming edges. */
            ob[i] = ag_te_face(te);
            if (ob[i] && tedge_uv(te, uv[i][1], uv[i]) != 0)
                return -4 - i;
            if (!ob[i])
                return -1 - i;
        }
    }
    if (ob[0] != ob[1] || ob[1] != ob[2])
        return -7;
    for (int k = 0; k < 3; ++k) {
        const double *a = uv[(k + 1) % 3], *b = uv[(k + 2) % 3];
        int s = c[k]->singular;
        /* A singular corner takes the mean of the other two in its free parameter: 0.2 and 0.6
           give 0.4. When those two agree it keeps its own value, since taking theirs would put all
           three corners on one parameter line. */
        if ((s == 1 || s == 3) && a[0] != b[0])
            uv[k][0] = 0.5 * (a[0] + b[0]);
        else if ((s == 2 || s == 4) && a[1] != b[1])
            uv[k][1] = 0.5 * (a[1] + b[1]);
    }
    double* outs[3] = {uv0, uv1, uv2};
    for (int k = 0; k < 3; ++k)
        if (outs[k])
            ag_v_copy(uv[k], outs[k], 2);
    if (flipped)
        *flipped = 0;
    int type = ag_type(ob[0]);
    if (type == AG_SURFACE_ID) {
        *object = ob[0];
        return 0;
    }
    if (type == AG_FACE_ID) {
        *object = ((AG_FACE*)ob[0])->srf;
        /* The caller receives the underlying surface, not the face, so the face's reversed normal
           has to be reported separately. */
        if (flipped)
            *flipped = ((AG_FACE*)ob[0])->flipnorm != 0;
        return 0;
    }
    *object = NULL;
    return -1;
}

/* Answers 0 for counterclockwise corners in (u, v), 1 for clockwise and 2 for zero area, with the
   first two exchanged on a flipped face. Negative codes from ag_mf_uv_on_object pass through
   unchanged. */
int ag_mf_uv_orientation(const AG_MESHFACE* mf)
{
    void* object;
    int flipped;
    double a[2], b[2], c[2];
    int r = ag_mf_uv_on_object(mf, &object, &flipped, a, b, c);
    if (r != 0)
        return r;
    /* This is twice the signed area: (0, 0), (1, 0), (0, 1) gives 0 + 1 + 0 = 1, which is positive
       and so counterclockwise. */
    double s = (a[0] - b[0]) * (a[1] + b[1]) + (b[0] - c[0]) * (b[1] + c[1]) + (c[0] - a[0]) * (a[1] + c[1]);
    if (flipped)
        s = -s;
    return s == 0.0 ? 2 : s < 0.0 ? 1 : 0;
}
