/* Tests and measures of tessellation polygons in the (u, v) domain: point
 * in polygon, whether a point can be the centre of a fan, convexity,
 * centroid, boxes and extremes, the nearest coordinate of the mesh, the
 * seam of a closed surface, and the 2D segment intersection they use. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_tss_mesh.h"

/* Everything here works on the loop of a polygon, walked by FOR_EDGES through next_in_poly for
   edge_count steps, with the (u, v) of an edge's two ends read separately because one edge's end
   need not equal the next one's start. The segment intersection feeds a crossing counter, which in
   turn decides whether a point is inside and whether a fan centre sees its loop. Orientation
   matters: the convexity, centroid and fan tests take counter-clockwise loops as positive. TINY is
   the shared tolerance for intersections, gaps, turns and vanishing area. */
static const double TINY = 2.22e-15;

static double cross2(const double* a, const double* b) { return a[0] * b[1] - a[1] * b[0]; }

/* Projects Q on the line P0 P1 and gives its parameter, 0 at P0 and 1 at P1. It is not clamped, so
   callers that want a point of the segment clamp it themselves. A segment of zero length returns
   -1 and leaves *t unset. */
int ag_seg2_param(const double* P0, const double* P1, const double* Q, double* t)
{
    double d[2] = {P1[0] - P0[0], P1[1] - P0[1]}, q[2] = {Q[0] - P0[0], Q[1] - P0[1]};
    double len2 = d[0] * d[0] + d[1] * d[1];
    if (len2 == 0.0)
        return -1;
    *t = (d[0] * q[0] + d[1] * q[1]) / len2;
    return 0;
}

static void lerp2(const double* P0, const double* P1, double s, double* out)
{
    out[0] = P0[0] + s * (P1[0] - P0[0]);
    out[1] = P0[1] + s * (P1[1] - P0[1]);
}

static double clamp01(double s) { return s < 0.0 ? 0.0 : s > 1.0 ? 1.0 : s; }

/* A point P against segment Q0 Q1 (possibly a point itself). */
static int point_on_segment(const double* P, const double* Q0, const double* Q1, double tol, double* s)
{
    double t = 0.0, X[2];
    /* A zero-length segment has no parameter, so t = 0 stands for its single point and the
       distance test still holds. */
    if (ag_seg2_param(Q0, Q1, P, &t) != 0)
        t = 0.0;
    t = clamp01(t);
    lerp2(Q0, Q1, t, X);
    *s = t;
    return ag_v_dist(X, P, 2) <= tol;
}

/* Returns 0 for no contact, 1 for a single point in *sA and *sB, and 2 for an overlap, where *sA2
   and *sB2 hold its other end. The second pair is written only for 2, and on 0 none of the outputs
   may be read. */
int ag_seg2_intersect(const double* A0, const double* A1, const double* B0, const double* B1, double tol, double* sA,
                      double* sB, double* sA2, double* sB2)
{
    if (tol < 0.0)
        tol = 0.0;
    /* Cheap rejection by the boxes of both segments, widened by tol. */
    for (int k = 0; k < 2; ++k) {
        double alo = fmin(A0[k], A1[k]), ahi = fmax(A0[k], A1[k]);
        if (fmax(B0[k], B1[k]) < alo - tol || fmin(B0[k], B1[k]) > ahi + tol)
            return 0;
    }
    double dA[2] = {A1[0] - A0[0], A1[1] - A0[1]}, dB[2] = {B1[0] - B0[0], B1[1] - B0[1]};
    double la2 = dA[0] * dA[0] + dA[1] * dA[1], lb2 = dB[0] * dB[0] + dB[1] * dB[1];
    if (la2 == 0.0 || lb2 == 0.0) {
        /* A point meets the other segment or not. */
        double s;
        if (la2 == 0.0) {
            if (!point_on_segment(A0, B0, B1, tol, &s))
                return 0;
            *sA = 0.0;
            *sB = s;
        } else {
            if (!point_on_segment(B0, A0, A1, tol, &s))
                return 0;
            *sA = s;
            *sB = 0.0;
        }
        return 1;
    }
    double c = cross2(dA, dB);
    /* With c = |dA||dB| sin(angle), this asks whether sin(angle) is at most tol / sqrt(la2 + lb2).
       The squared form needs no root, and with tol = 0 only an exact c = 0 counts as parallel. */
    if (c * c <= la2 * lb2 * tol * tol / (la2 + lb2)) {
        /* Parallel: apart, disjoint, touching at one end, or overlapping.
         * Neither segment is a point here, so every parameter along one is read. */
        const double *L0 = la2 >= lb2 ? A0 : B0, *P = la2 >= lb2 ? B0 : A0;
        const double* dL = la2 >= lb2 ? dA : dB;
        double q[2] = {P[0] - L0[0], P[1] - L0[1]};
        if (fabs(cross2(dL, q)) / sqrt(la2 >= lb2 ? la2 : lb2) > tol)
            return 0;
        /* Both ends of B as parameters along A, then cut to 0..1. For A = (0,0)-(4,0) and B =
           (6,0)-(2,0), t0 = 1.5 and t1 = 0.5, so lo = 0.5 and hi = 1. The result is 2 with sA =
           0.5, sA2 = 1, sB = 1 and sB2 = 0.5: A's parameters ascend while B's may descend. */
        double t0, t1;
        (void)ag_seg2_param(A0, A1, B0, &t0);
        (void)ag_seg2_param(A0, A1, B1, &t1);
        /* g is tol expressed as a parameter step along A. */
        double lo = fmax(0.0, fmin(t0, t1)), hi = fmin(1.0, fmax(t0, t1)), g = tol / sqrt(la2);
        if (lo > hi + g)
            return 0;
        double X[2], Y[2];
        /* Here hi may even lie below lo by up to g, when the ends just miss each other; the
           midpoint then serves as the one contact. */
        if (hi - lo <= g) {
            *sA = clamp01(0.5 * (lo + hi));
            lerp2(A0, A1, *sA, X);
            (void)ag_seg2_param(B0, B1, X, sB);
            *sB = clamp01(*sB);
            return 1;
        }
        *sA = lo;
        *sA2 = hi;
        lerp2(A0, A1, lo, X);
        lerp2(A0, A1, hi, Y);
        (void)ag_seg2_param(B0, B1, X, sB);
        (void)ag_seg2_param(B0, B1, Y, sB2);
        return 2;
    }
    /* Crossing A0 + a dA = B0 + b dB with dB and with dA removes one unknown each time. For A =
       (0,0)-(2,0) and B = (1,-1)-(1,3), c = 8, a = 4/8 = 0.5 and b = 2/8 = 0.25. The parallel case
       has returned by now, so c is not zero. */
    double w[2] = {B0[0] - A0[0], B0[1] - A0[1]};
    double a = cross2(w, dB) / c, b = cross2(w, dA) / c;
    /* The tolerance differs per segment because a and b are fractions of different lengths. Hits
       slightly past an end are accepted and clamped back on it. */
    double ga = tol / sqrt(la2), gb = tol / sqrt(lb2);
    if (a < -ga || a > 1.0 + ga || b < -gb || b > 1.0 + gb)
        return 0;
    *sA = clamp01(a);
    *sB = clamp01(b);
    return 1;
}

/* ---- Polygon loops ------------------------------------------------------------- */

#define FOR_EDGES(p, e, k)                              \
    for (AG_TSS_EDGE* e = (p)->first_edge; e; e = NULL) \
        for (int k = 0; k < (p)->edge_count; ++k, e = e->next_in_poly)

static void uv_of(const AG_TSS_EDGE* e, int end, double* out)
{
    out[0] = e->ends[end].u;
    out[1] = e->ends[end].v;
}

/* A polygon without edges leaves the box inverted, with minima at HUGE_VAL and maxima at
   -HUGE_VAL. */
void ag_tss_poly_uv_box(AG_TSS_POLYGON* p, double* umin, double* umax, double* vmin, double* vmax)
{
    *umin = *vmin = HUGE_VAL;
    *umax = *vmax = -HUGE_VAL;
    FOR_EDGES(p, e, k)
    for (int end = 0; end < 2; ++end) {
        *umin = fmin(*umin, e->ends[end].u);
        *umax = fmax(*umax, e->ends[end].u);
        *vmin = fmin(*vmin, e->ends[end].v);
        *vmax = fmax(*vmax, e->ends[end].v);
    }
}

void ag_tss_poly_min_u(AG_TSS_POLYGON* p, double* value)
{
    double umax, vmin, vmax;
    ag_tss_poly_uv_box(p, value, &umax, &vmin, &vmax);
}

void ag_tss_poly_min_v(AG_TSS_POLYGON* p, double* value)
{
    double umin, umax, vmax;
    ag_tss_poly_uv_box(p, &umin, &umax, value, &vmax);
}

/* Starts from the box of the edge ends and widens it by points of the trimming curve, since a
   curved boundary can bulge beyond the chord between two vertices. Returns the edge count. */
int ag_tss_poly_uv_box_trim(AG_TSS_POLYGON* p, double* umin, double* umax, double* vmin, double* vmax)
{
    ag_tss_poly_uv_box(p, umin, umax, vmin, vmax);
    FOR_EDGES(p, e, k)
    {
        void* src = e->ends[0].source;
        if (!e->along_boundary || !src || ag_type(src) != AG_TEDGE_ID)
            continue;
        AG_CURVE* pedge = ag_te_pedge(src);
        AG_SPLINE* bs = pedge ? pedge->bs0 : NULL;
        double s0 = e->ends[0].s, s1 = e->ends[1].s;
        for (int i = 0; bs && i < pedge->nbs; ++i, bs = bs->next) {
            double t0 = *bs->node0->t, P[AG_MAX_DIM];
            /* Only span start knots in the half-open range from s0 to s1 are evaluated; the edge's
               end at s1 is already in the box. */
            if (t0 < s0 || t0 >= s1 || bs->dim != 2 || ag_eval_pt(t0, bs, P) < 0)
                continue;
            *umin = fmin(*umin, P[0]);
            *umax = fmax(*umax, P[0]);
            *vmin = fmin(*vmin, P[1]);
            *vmax = fmax(*vmax, P[1]);
        }
    }
    return p->edge_count;
}

/* Crossings of the segment R0 R1 with the loop's edges, and with the gaps
 * between an edge's end and the next start when `gaps` is set; -1 for an
 * overlap. */
static int crossings(AG_TSS_POLYGON* p, const double* R0, const double* R1, int gaps)
{
    int count = 0;
    FOR_EDGES(p, e, k)
    {
        double a[2], b[2], c[2], s, t, s2, t2;
        uv_of(e, 0, a);
        uv_of(e, 1, b);
        /* A segment through a vertex shared by two edges touches both and counts twice, so callers
           choose R1 to keep away from vertices. */
        int r = ag_seg2_intersect(R0, R1, a, b, TINY, &s, &t, &s2, &t2);
        if (r == 2)
            return -1;
        count += r;
        uv_of(e->next_in_poly, 0, c);
        /* The gap is treated as an edge from b to c, which closes the loop for the parity count. */
        if (gaps && (fabs(c[0] - b[0]) > TINY || fabs(c[1] - b[1]) > TINY)) {
            r = ag_seg2_intersect(R0, R1, b, c, TINY, &s, &t, &s2, &t2);
            if (r == 2)
                return -1;
            count += r;
        }
    }
    return count;
}

/* Even-odd rule: an odd number of crossings on the way to a far point means inside. An overlap
   gives -1 and is answered as outside, as is a polygon without edges. */
int ag_tss_pt_in_poly(AG_TSS_POLYGON* p, double u, double v)
{
    if (!p->first_edge)
        return 0;
    double umin, umax, vmin, vmax;
    ag_tss_poly_uv_box(p, &umin, &umax, &vmin, &vmax);
    /* F lies beyond the box's upper corner by 1.3 widths in u and 2.7 heights in v. The unit box
       gives (2.3, 3.7), so from (0.5, 0.5) the vertical ray ends at (0.5, 3.7), crosses the top
       edge once and reports inside. */
    double F[2] = {2.3 * umax - 1.3 * umin, 3.7 * vmax - 2.7 * vmin};
    int same_u = 0, same_v = 0;
    FOR_EDGES(p, e, k)
    {
        same_u |= fabs(e->ends[0].u - u) <= 1e-10;
        same_v |= fabs(e->ends[0].v - v) <= 1e-10;
    }
    /* A ray along a line that holds no vertex cannot pass through one. */
    double R0[2] = {u, v}, R1[2] = {!same_u ? u : F[0], !same_u ? F[1] : !same_v ? v : F[1]};
    int n = crossings(p, R0, R1, 1);
    return n > 0 && n % 2 == 1;
}

/* Looks for a right turn between consecutive edges. In a counter-clockwise square each corner has
   cross product +1 for unit sides; a clockwise one gives -1 and is refused. Corners where the
   edges do not meet are skipped. */
int ag_tss_poly_convex(AG_TSS_POLYGON* p)
{
    FOR_EDGES(p, e, k)
    {
        const AG_TSS_EDGE* f = e->next_in_poly;
        double a0[2], a1[2], b0[2], b1[2];
        uv_of(e, 0, a0);
        uv_of(e, 1, a1);
        uv_of(f, 0, b0);
        uv_of(f, 1, b1);
        double d1[2] = {a1[0] - a0[0], a1[1] - a0[1]}, d2[2] = {b1[0] - b0[0], b1[1] - b0[1]};
        if (ag_v_dist2(a1, b0, 2) <= TINY && cross2(d1, d2) < -TINY)
            return 0;
    }
    return 1;
}

/* Integrates over the boundary (Green's theorem) instead of splitting into triangles, so the loop
   must be closed and counter-clockwise. For the unit square su = 3, a2 = a2b = 2, area = 1 and u =
   3/6 = 0.5. */
void ag_tss_poly_centroid(AG_TSS_POLYGON* p, double* u, double* v)
{
    *u = *v = 0.0;
    if (!p->first_edge || p->edge_count <= 0)
        return;
    double su = 0.0, sv = 0.0, a2 = 0.0, a2b = 0.0, mu = 0.0, mv = 0.0;
    FOR_EDGES(p, e, k)
    {
        double seg[3][2];
        uv_of(e, 0, seg[0]);
        uv_of(e, 1, seg[1]);
        uv_of(e->next_in_poly, 0, seg[2]);
        mu += seg[0][0];
        mv += seg[0][1];
        /* A gap to the next start is integrated as one more segment, otherwise the boundary would
           stay open. */
        int n = fabs(seg[2][0] - seg[1][0]) + fabs(seg[2][1] - seg[1][1]) > 1e-10 ? 2 : 1;
        for (int j = 0; j < n; ++j) {
            double ua = seg[j][0], va = seg[j][1], ub = seg[j + 1][0], vb = seg[j + 1][1];
            su += (vb - va) * (ua * ub + ua * ua + ub * ub);
            sv -= (ub - ua) * (va * vb + va * va + vb * vb);
            a2 += (vb - va) * (ua + ub);
            a2b -= (ub - ua) * (va + vb);
        }
    }
    /* a2 and a2b are each twice the area, taken along v and along u, hence the division by 4. */
    double area = (a2 + a2b) / 4.0;
    /* Degenerate and clockwise loops both land here and get the plain mean of the edge starts,
       which avoids dividing by a vanishing area. */
    if (area < TINY) {
        *u = mu / p->edge_count;
        *v = mv / p->edge_count;
        return;
    }
    *u = su / (6.0 * area);
    *v = sv / (6.0 * area);
}

/* Scans the edge starts of the whole mesh for the u (coord 0) or v closest to x. The first one
   found wins a tie, and a mesh without edges returns x itself. */
double ag_tss_nearest_coord(int coord, double x, AG_TSS_MESH* mesh)
{
    double best = x, gap = HUGE_VAL;
    AG_TSS_POLYGON* p = mesh->polygons;
    for (int i = 0; p && i < mesh->n_polygons; ++i, p = p->next)
        FOR_EDGES(p, e, k)
        {
            double c = coord ? e->ends[0].v : e->ends[0].u;
            if (fabs(c - x) < gap) {
                gap = fabs(c - x);
                best = c;
            }
        }
    return best;
}

/* Moves a point on the seam to the same place on the opposite border, changing uv in place, and
   returns 1 if it did. With u running over 0..1 and closed, uv[0] = 0 becomes 1. Corners of the
   domain are left alone, because each branch demands that the other coordinate lie off its
   borders. */
int ag_tss_seam_flip(void* object, double* uv)
{
    const double tol = 1e-10;
    AG_FACE* face;
    AG_SURFACE* srf;
    ag_tss_src_split(object, &face, &srf);
    double u[2], v[2];
    if (!srf || ag_srf_domain(srf, u, v) != 0)
        return 0;
    if (srf->formu && fabs(uv[1] - v[0]) > tol && fabs(uv[1] - v[1]) > tol) {
        for (int k = 0; k < 2; ++k)
            if (fabs(uv[0] - u[k]) <= tol) {
                uv[0] = u[1 - k];
                return 1;
            }
    }
    if (srf->formv && fabs(uv[0] - u[0]) > tol && fabs(uv[0] - u[1]) > tol) {
        for (int k = 0; k < 2; ++k)
            if (fabs(uv[1] - v[k]) <= tol) {
                uv[1] = v[1 - k];
                return 1;
            }
    }
    return 0;
}

/* ---- Fan centres -------------------------------------------------------------------- */

int ag_tss_fan_center_ok(const AG_TSS_SOURCE* src, AG_TSS_POLYGON* p, double u, double v, double* P)
{
    const double c[2] = {u, v};
    /* Inside the face, when the point classification is available; without
     * it a face's centre cannot be vouched for. */
    if (src->face && (!ag_state.face_pt_classify || ag_state.face_pt_classify(src->face, c, 1e-6) != 3))
        return 0;
    /* P is filled here and used for the 3D checks below, so it may hold a point even when the
       answer is 0. */
    if (!p->first_edge || ag_tss_src_pt(u, v, src, P) < 0)
        return 0;
    double far[2] = {u, v}, far_gap = -1.0;
    FOR_EDGES(p, e, k)
    {
        /* The centre may not coincide with a vertex, either in space (1e-12 is a squared distance)
           or in the domain. */
        if (!e->start || ag_v_dist2(e->start->P, P, 3) < 1e-12 ||
            fabs(e->ends[0].u - u) + fabs(e->ends[0].v - v) <= 1e-10)
            return 0;
        double m[2] = {0.5 * (e->ends[0].u + e->ends[1].u), 0.5 * (e->ends[0].v + e->ends[1].v)};
        double gap = fabs(m[0] - u) + fabs(m[1] - v);
        if (gap > far_gap) {
            far_gap = gap;
            far[0] = m[0];
            far[1] = m[1];
        }
    }
    /* The ray goes through the farthest edge midpoint and as far again beyond it, so that edge is
       met at parameter 0.5, away from its ends. A centre that sees the loop crosses it exactly
       once; an overlap (-1) is refused too. */
    double R1[2] = {2.0 * far[0] - u, 2.0 * far[1] - v};
    if (crossings(p, c, R1, 0) != 1)
        return 0;
    /* The sine of 0.05 degrees, about 8.7e-4, is the thinnest angle allowed at the centre. */
    const double sigma = sin(0.05 * AG_PI / 180.0);
    FOR_EDGES(p, e, k)
    {
        double a[2] = {e->ends[0].u - u, e->ends[0].v - v}, b[2] = {e->ends[1].u - u, e->ends[1].v - v};
        double la = ag_v_len(a, 2), lb = ag_v_len(b, 2);
        /* The signed sine must be positive, so each edge has to run counter-clockwise around the
           centre. The length tests come first to protect the division. */
        if (la < 1e-10 || lb < 1e-10 || cross2(a, b) / (la * lb) < sigma)
            return 0;
        if (!e->end)
            return 0;
        double A[3], B[3], X[3];
        ag_v_sub(e->start->P, P, A, 3);
        ag_v_sub(e->end->P, P, B, 3);
        double lA = ag_v_len(A, 3), lB = ag_v_len(B, 3);
        if (lA < 1e-6 || lB < 1e-6)
            return 0;
        ag_v_cross(A, B, X);
        /* The same angle limit in space, where the cross product's length has no sign: a triangle
           can be fine in the domain and still collapse on the surface. */
        if (ag_v_len(X, 3) / (lA * lB) < sigma)
            return 0;
    }
    return 1;
}
