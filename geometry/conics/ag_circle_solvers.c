/* Small geometric solvers of the curve construction: the circle through
 * three points, the apex and middle weight of a circular arc, the centre
 * of curvature and the least-squares plane of a point set. */
#include "geometry/ag_conic_arcs.h"

#include "geometry/curves/ag_spline_internal.h"

static void to3(const double* p, int dim, double* out)
{
    out[0] = p[0];
    out[1] = p[1];
    out[2] = dim > 2 ? p[2] : 0.0;
}

/* The centre is where the bisectors of PQ and QR meet within the plane. For (1,0), (0,1), (-1,0)
   they start at (0.5,0.5) and (-0.5,0.5) and meet at (0,0), radius 1. centre receives dim numbers,
   but normal needs room for three. */
int ag_circle_3pt(const double* P, const double* Q, const double* R, int dim, double* centre, double* radius,
                  double* normal)
{
    double p[3], q[3], r[3], n[3];
    to3(P, dim, p);
    to3(Q, dim, q);
    to3(R, dim, r);
    /* Without a plane there is no circle; code 3 leaves all three outputs unwritten. */
    if (ag_plane_normal3(p, q, r, n))
        return 3;
    ag_v_copy(n, normal, 3);
    double m1[3], m2[3], d[3], b1[3], b2[3], c[3];
    ag_v_mid(p, q, m1, 3);
    ag_v_mid(q, r, m2, 3);
    ag_v_sub(q, p, d, 3);
    ag_v_cross(d, n, b1);
    ag_v_sub(r, q, d, 3);
    ag_v_cross(d, n, b2);
    /* Codes 1 and 2 name the chord that gave no direction; the centre is then P with radius 0. */
    int code = !ag_v_unit(b1, 3) ? 1 : !ag_v_unit(b2, 3) ? 2 : 0;
    if (code) {
        ag_v_copy(P, centre, dim);
        *radius = 0.0;
        return code;
    }
    /* The apex call writes c even when the lines miss each other, so code 4 still comes with a
       centre and a radius. */
    int met = ag_tangent_apex(m1, b1, m2, b2, c, 3);
    ag_v_copy(c, centre, dim);
    *radius = ag_v_dist(c, q, 3);
    return met ? 0 : 4;
}

/* X is where the end tangents meet and w the cosine of half the angle. For (1,0) and (0,1) about
   the origin, X is (1,1) and w = 1 / 1.4142 = 0.7071. err is written on failure only, so the
   caller clears it beforehand. */
void ag_arc_apex_weight(const double* P0, const double* P2, const double* C, double* X, double* w, int* err)
{
    double u[3], v[3], n[3], t0[3], t2[3];
    ag_v_sub(P2, C, u, 3);
    ag_v_sub(P0, C, v, 3);
    ag_v_cross(u, v, n);
    ag_v_cross(n, u, t2);
    ag_v_cross(v, n, t0);
    /* Ends in line with the centre give no normal, so a half circle stops here with err 2 and w
       unwritten. */
    if (!ag_v_unit(n, 3) || !ag_v_unit(t2, 3) || !ag_v_unit(t0, 3) || !ag_tangent_apex(P0, t0, P2, t2, X, 3)) {
        int status = 0;
        ag_call_error_fn(1141, 2, 904, 1, &status);
        if (err)
            *err = 2;
        return;
    }
    /* The two radii are averaged to even out ends that lie at slightly different distances. */
    double rad = 0.5 * (ag_v_len(u, 3) + ag_v_len(v, 3)), x = ag_v_dist(X, C, 3);
    if (x < 1e-12) {
        int status = 0;
        ag_call_error_fn(1141, 1, 904, 1, &status);
        *w = 1.0;
        if (err)
            *err = 1;
        return;
    }
    *w = rad / x;
}

int ag_curvature_center(const double* P, const double* D1, const double* D2, double* centre, double* radius, int dim)
{
    double a = ag_v_dot(D1, D1, dim), b = ag_v_dot(D1, D2, dim);
    double k[AG_MAX_DIM];
    if (dim > AG_MAX_DIM)
        return 2;
    /* k is the part of D2 across D1, scaled by a. For a circle of radius 2 at P (2,0), with D1
       (0,2) and D2 (-2,0): a = 4, k = (-8,0), c = 64, f = 0.25, which gives centre (0,0) and
       radius 2. */
    ag_v_lin_comb(a, D2, -b, D1, k, dim);
    double c = ag_v_dot(k, k, dim);
    /* c equals the squared curvature times the fourth power of a, so this catches curvatures below
       about 3.2e-8 as straight. The outputs stay unwritten. */
    if (c * 1e15 < a * a * a * a)
        return 1;
    if (c > 0.0) {
        double f = a * a / c;
        ag_v_add_scaled(P, f, k, centre, dim);
        *radius = f * sqrt(c);
        return 0;
    }
    /* This is reached when the first derivative vanishes: both sides of the test above are then
       zero, and the point itself becomes the centre. */
    ag_v_copy(P, centre, dim);
    *radius = 0.0;
    return 2;
}

/* Codes 1 and 2 come from ag_curvature_center; 3 means no usable spline or a failed evaluation. */
int ag_bs_curvature_center(AG_SPLINE* bs, double t, double* centre, double* radius)
{
    if (!bs || bs->dim > AG_MAX_DIM)
        return 3;
    double P[AG_MAX_DIM], D1[AG_MAX_DIM], D2[AG_MAX_DIM];
    if (ag_eval_d2(t, bs, P, D1, D2) < 0) {
        ag_call_error_fn(AG_CONIC_EVAL_ERR, 1, 904, 2, NULL);
        return 3;
    }
    return ag_curvature_center(P, D1, D2, centre, radius, bs->dim);
}

/* ---- Plane fits ------------------------------------------------------------------ */

/* Walks the points of one of the three containers. */
typedef struct PT_SOURCE {
    double** array;
    AG_CNODE* node;
    AG_CPOINT* cp;
} PT_SOURCE;

/* Arrays are indexed by i, while the two chains ignore i and move on in s. Node coordinates are
   taken as stored, without dividing by a weight. */
static const double* next_pt(PT_SOURCE* s, int i)
{
    if (s->array)
        return s->array[i];
    if (s->node) {
        const double* P = s->node->Pw;
        s->node = s->node->next;
        return P;
    }
    if (s->cp) {
        const double* P = s->cp->P;
        s->cp = s->cp->next;
        return P;
    }
    return NULL;
}

/* Returns the root mean square distance from the plane. A flag of -1 marks failure, with 0.0
   returned and centroid and normal unwritten. */
static double plane_fit(int n, PT_SOURCE src, double* centroid, double* normal, int* flag)
{
    *flag = -1;
    if (n < 1)
        return 0.0;
    double sum[3] = {0, 0, 0};
    /* The source is copied for each pass, since walking a chain uses it up. This pass checks every
       point, so the second one need not. */
    PT_SOURCE walk = src;
    for (int i = 0; i < n; ++i) {
        const double* P = next_pt(&walk, i);
        if (!P)
            return 0.0;
        ag_v_add(sum, P, sum, 3);
    }
    double c[3];
    ag_v_scale(1.0 / n, sum, c, 3);
    double m[3][3] = {{0}}, v[3][3];
    walk = src;
    for (int i = 0; i < n; ++i) {
        const double* P = next_pt(&walk, i);
        double r[3];
        ag_v_sub(P, c, r, 3);
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                m[j][k] += r[j] * r[k];
    }
    double *S[3] = {m[0], m[1], m[2]}, *V[3] = {v[0], v[1], v[2]};
    int not_converged = 0;
    /* The solve leaves the eigenvalues on the diagonal of m and the eigenvectors in the columns of
       v. Its tolerance grows with the trace, so the size of the point set does not matter. */
    ag_jacobi_eigen(S, V, 3, 100, AG_EPS * (m[0][0] + m[1][1] + m[2][2]), &not_converged);
    if (not_converged)
        return 0.0;
    /* Twice the sums of squared distances along each principal axis; the
     * normal is the axis of the smallest. */
    double spread[3];
    int order[3] = {0, 1, 2};
    double total = 0.0;
    for (int j = 0; j < 3; ++j)
        total += spread[j] = fabs(2.0 * m[j][j]);
    /* Rounding residue of the eigen-solve counts as no spread at all. */
    for (int j = 0; j < 3; ++j)
        if (spread[j] < 10.0 * AG_EPS * total)
            spread[j] = 0.0;
    /* Two shrinking passes sort the three axes by falling spread; only the indices move, so they
       still match the columns of v. */
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2 - i; ++j)
            if (spread[order[j]] < spread[order[j + 1]]) {
                int t = order[j];
                order[j] = order[j + 1];
                order[j + 1] = t;
            }
    double d = spread[order[0]], f = spread[order[1]], e = spread[order[2]];
    for (int k = 0; k < 3; ++k)
        normal[k] = v[k][order[2]];
    (void)ag_v_unit(normal, 3); /* an eigenvector: unit but for rounding */
    ag_v_copy(c, centroid, 3);
    /* Flag 1 warns that the normal is poorly determined, the middle spread being too close to the
       smallest. Collinear points have f = e = 0 and get 1; exactly flat points with real width
       have e = 0, f > 0 and get 0. */
    double lo = d < f ? d : f, hi = d < f ? f : d;
    *flag = lo * lo <= e * hi ? 1 : 0;
    /* e is twice the sum of squares, hence the 2n. Four points each 0.1 off the plane give e =
       0.08 and sqrt(0.08 / 8) = 0.1. */
    return sqrt(e / (2.0 * n));
}

double ag_pts_plane_fit(int n, double** pts, double* centroid, double* normal, int* flag)
{
    PT_SOURCE src = {pts, NULL, NULL};
    /* No points at all is reported as a failed fit is: flag -1 and 0.0. */
    return pts ? plane_fit(n, src, centroid, normal, flag) : (*flag = -1, 0.0);
}

double ag_cvs_plane_fit(int n, AG_CNODE* list, double* centroid, double* normal, int* flag)
{
    PT_SOURCE src = {NULL, list, NULL};
    return list ? plane_fit(n, src, centroid, normal, flag) : (*flag = -1, 0.0);
}

double ag_cpl_plane_fit(AG_CP_LIST* list, double* centroid, double* normal, int* flag)
{
    /* The fit reads three coordinates per point, so lists of any other dimension are refused. */
    if (!list || list->dim != 3 || !list->cp1) {
        *flag = -1;
        return 0.0;
    }
    PT_SOURCE src = {NULL, NULL, list->cp1};
    return plane_fit(list->n, src, centroid, normal, flag);
}
