/* The kernel's intersection layer: the curve/curve result header and its
 * ring of data points, the light point ring, finishing and classification
 * of the points, Bernstein roots with point-on-spline parameters, and the
 * closed-form curve/curve cases. */
#ifndef QM_GEOMETRY_AG_INTERSECT_H
#define QM_GEOMETRY_AG_INTERSECT_H

#include "geometry/ag_curve.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Curve/curve results ------------------------------------------------ */

/* One intersection or near miss of two curves; s on crvA, t on crvB. */
typedef struct AG_CCXD {
    struct AG_CCXD* next;
    struct AG_CCXD* prev;
    double s;
    double t;
    double A[3];
    double B[3];
    double dist;
    int at_s_knot, at_t_knot;
    int md_A_to_B, md_B_to_A;
    int parallel;
    int from, to;
} AG_CCXD;

/* Refers to its two curves and owns the ring of data points. */
typedef struct AG_XCC_HEADER {
    int type;
    double eps;
    AG_CURVE* crvA;
    AG_CURVE* crvB;
    AG_CCXD* ccxd0;
} AG_XCC_HEADER;

/* The light point of the line/line and box-tree searches; mark non-zero
 * when a coincident stretch runs from this point to the next. */
typedef struct AG_XCC_PT {
    struct AG_XCC_PT* next;
    struct AG_XCC_PT* prev;
    double s;
    double t;
    double P[3];
    int mark;
} AG_XCC_PT;

typedef struct AG_XCC_PT_LIST {
    AG_CURVE* crvA;
    AG_CURVE* crvB;
    AG_XCC_PT* pt0;
} AG_XCC_PT_LIST;

/* The intersection module's start-up, one entry of the kernel's start-up. */
void ag_intersect_init(AG_CLASS** table);

/* Class methods of the header. */
int ag_xcc_header_check(void* ob);
int ag_xcc_header_check_report(void* ob, int level);
int ag_xcc_header_compare(void* a, void* b);
void* ag_xcc_header_copy(void* ob);
void* ag_xcc_header_create(void);
int ag_xcc_header_free_m(void** pob);
int ag_xcc_header_print(void* ob, int level);
int ag_xcc_header_draw(void* ob);
int ag_xcc_header_count(void* ob);
int ag_xcc_header_mem_size(void* ob);

/* Allocates size bytes and links the record (whose first two fields are
 * next and prev) before next, after prev, or into a ring of its own. */
void* ag_ring_insert_new(void* next, void* prev, size_t size);

AG_XCC_HEADER* ag_xcc_header_new(AG_CURVE* crvA, AG_CURVE* crvB, double eps, AG_CCXD* ccxd0);
void ag_xcc_header_free(AG_XCC_HEADER** phdr);
AG_CCXD* ag_ccxd_new(AG_CCXD* next, AG_CCXD* prev, double s, double t, const double* PA, const double* PB, double dist,
                     int swap, int dim);
void ag_ccxd_ring_free(AG_CCXD** pring);
void ag_ccxd_free(AG_CCXD** ppt);
AG_XCC_PT* ag_xcc_pt_new(AG_XCC_PT* next, AG_XCC_PT* prev, double s, double t, const double* P, int dim);
void ag_xcc_pt_free(AG_XCC_PT** ppt);
void ag_xcc_pt_ring_free(AG_XCC_PT** pring);
AG_XCC_PT_LIST* ag_xcc_pt_list_new(AG_CURVE* crvA, AG_CURVE* crvB, AG_XCC_PT* ring);
void ag_xcc_pt_list_free(AG_XCC_PT_LIST** plist);

/* The light ring sorted by s: comparison, the neighbours of a point, and
 * insertion that drops duplicates and points inside a coincident stretch. */
int ag_xcc_pt_cmp(const AG_XCC_PT* a, const AG_XCC_PT* b);
AG_XCC_PT* ag_xcc_pt_seek_after(const AG_XCC_PT* pt, AG_XCC_PT** cursor, AG_XCC_PT* stop);
AG_XCC_PT* ag_xcc_pt_seek_before(AG_XCC_PT* stop, const AG_XCC_PT* pt, AG_XCC_PT** cursor);
void ag_xcc_pt_bracket(AG_XCC_PT** cursor, AG_XCC_PT_LIST* list, const AG_XCC_PT* pt, AG_XCC_PT** before,
                       AG_XCC_PT** after);
void ag_xcc_pt_bracket_head(AG_XCC_PT_LIST* list, const AG_XCC_PT* pt, AG_XCC_PT** before, AG_XCC_PT** after);
void ag_xcc_pt_remove(AG_XCC_PT* pt, AG_XCC_PT_LIST* list);
void ag_xcc_pt_insert(AG_XCC_PT_LIST* list, AG_XCC_PT** cursor, AG_XCC_PT* pt);
void ag_xcc_pt_insert_pt(AG_XCC_PT_LIST* list, AG_XCC_PT* pt, int n);
/* Appends a point of the closed-form cases at the end of the ring, its
 * parameters (on A, on B) stored the other way round when swap is set. */
void ag_xcc_pt_append(AG_XCC_PT_LIST* list, double ta, double tb, const double* P, int dim, int swap);
/* Inserts the chain pt -> pt->next (the two ends of a coincident stretch)
 * in order, merging it with points and stretches it meets; Q, when given,
 * is a point that confirms two stretch ends as one. */
void ag_xcc_pt_insert_pair(AG_XCC_PT_LIST* list, AG_XCC_PT** cursor, AG_XCC_PT* pt, const double* Q);
/* Newton steps towards the closest points of two splines within the
 * parameter boxes; 1 when they end within 1e-6 of each other, 0 not, -1
 * (nothing written) when a spline cannot be evaluated on the way. */
int ag_bs_bs_closest_newton(AG_SPLINE* bsA, AG_SPLINE* bsB, int max_iter, double s_min, double s_max, double t_min,
                            double t_max, double s, double t, double* s_out, double* t_out);

/* The same towards a tangential contact of the two splines. */
int ag_bs_bs_touch_newton(AG_SPLINE* bsA, AG_SPLINE* bsB, int max_iter, double s_min, double s_max, double t_min,
                          double t_max, double s, double t, double* s_out, double* t_out);

/* Order and merging of data points. */
int ag_ccxd_order(AG_CCXD* a, AG_CCXD* b);
int ag_ccxd_same(int dim, const AG_CCXD* a, const AG_CCXD* b);
void ag_ccxd_swap_data(AG_CCXD* a, AG_CCXD* b);
void ag_ccxd_merge_into(AG_CCXD* dup, AG_CCXD* keep, AG_XCC_HEADER* hdr);
void ag_ccxd_ring_sort(AG_XCC_HEADER* hdr);
void ag_ccxd_insert(AG_XCC_HEADER* hdr, AG_CCXD* cursor, AG_CCXD** ppt);

/* Finishing: from/to codes, near misses dropped, classification. */
void ag_ccxd_ring_finish(AG_XCC_HEADER* hdr, int* status);
int ag_ccxd_from_scan(double eps, double period, AG_CCXD* pt, AG_CCXD* limit);
int ag_ccxd_to_scan(double eps, double period, AG_CCXD* pt, AG_CCXD* limit);
void ag_ccxd_mark_open_ends(AG_XCC_HEADER* hdr);
void ag_ccxd_classify(AG_XCC_HEADER* hdr, int* status);
void ag_ccxd_ring_prune(AG_XCC_HEADER* hdr);
/* Near points pulled closer by alternating closest-point steps: 0, or -1
 * when a step's closest point was refused (heard through the error hook;
 * the points refined so far stay). */
int ag_ccxd_ring_refine(AG_XCC_HEADER* hdr);

/* Sample table, side codes and merge shared by the closed-form cases. */
void ag_xcc_table_add(double ta, double tb, int swapped, double d, double* dist, int* n, double* par);
void ag_xcc_set_from_to(AG_CCXD* points, double tol, const double* par, const double* dist, int n);
void ag_xcc_merge(AG_XCC_HEADER* hdr, AG_CCXD** ppoints);

/* Two one-span straight splines into the header; swapped when A belongs
 * to crvB. err is 1 when a point could not be classified, or when a
 * meeting point's record could not be had (then none are added). */
void ag_x_line_line(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_HEADER* hdr, int swapped, int* err);

/* Tidies a finished ring: two-segment cases, points found twice, curve
 * ends, overlap interiors. */
void ag_xcc_clean(AG_XCC_HEADER* hdr);

/* 1 when t lies within 1e-10 of a knot of the spline or an end of its
 * domain. */
int ag_bs_at_knot(double t, AG_SPLINE* bs);

/* ---- Bernstein roots and point-on-spline parameters --------------------- */

#define AG_BERNSTEIN_MAX_DEGREE 32
/* Coordinates of the points the near-point answer holds. */
#define AG_MAX_DIM_NEAR 3

typedef struct AG_BERNSTEIN {
    const double* c;
    double a, b;
    int n;
} AG_BERNSTEIN;

double ag_bernstein_eval(int n, const double* c, double a, double b, double x);
void ag_diff_coeffs(int n, const double* row, double* out);
double ag_bernstein_eval_cb(double x, void* record);
int ag_bernstein_roots(const double* c, int n, double a, int include_a, double b, int include_b, double* roots);
int ag_line_pt_param(AG_SPLINE* bs, const double* P, double* t, double x);
int ag_bez_pt_param(AG_SPLINE* bs, const double* P, double* t, double x2);

/* ---- Conics of quadratic spans ----------------------------------------- */

/* The conic of a spline's current span; points are dim coordinates and
 * then the weight when the spline is rational. Callers keep it and have it
 * recomputed when the spline or its current node changes. */
typedef struct AG_CONIC_DATA {
    int type;
    int dim;
    AG_SPLINE* bs;
    AG_CNODE* node;
    double normal[3];
    double P0[4], P1[4], P2[4];
    double f[3], g[3];
    double w0, w1, w2;
    double ff, fg, gg;
    double d02, s02;
    double u, k1;
    double gram, c1, c2;
    double t0, t1;
    double det;
} AG_CONIC_DATA;

int ag_bs_conic_data(AG_SPLINE* bs, AG_CONIC_DATA* cd);
int ag_bs_conic_type(AG_SPLINE* bs);
int ag_conic_circle(AG_SPLINE* bs, AG_CONIC_DATA* cd, double* centre, double* radius, double* normal);
int ag_conic_parabola(AG_SPLINE* bs, AG_CONIC_DATA* cd, double* focus, double* vertex, double* normal, int* err);
int ag_conic_ellipse(AG_SPLINE* bs, AG_CONIC_DATA* cd, double* centre, double* focus1, double* focus2,
                     double* major_vertex, double* minor_vertex, double* major, double* minor, double* normal,
                     int* err);
int ag_conic_hyperbola(AG_SPLINE* bs, AG_CONIC_DATA* cd, double* centre, double* focus, double* vertex, double* semi_a,
                       double* plus, double* minus, double* normal, int* err);
/* Reduces a plane conic's implicit equation to a point (centre or vertex),
 * axes and scalars; returns its kind, 0 when it has no real points. */
int ag_conic_from_implicit(double A, double B, double C, double D, double E, double F, int dim, double* point,
                           double* axis1, double* scalar1, double* axis2, double* scalar2);
void ag_conic_axis_dir(double ff, double fg, double gg, double u, double gram, double lambda, double* alpha,
                       double* beta);
/* Coefficients of the ellipse (or hyperbola) with the given centre and
 * semi-axes a along u and b along v; 0, or 1 when an axis or semi-axis
 * vanishes (all six then 0) or the axes are not perpendicular (outputs
 * left alone). */
int ag_conic_implicit_central(const double* centre, const double* u, double a, const double* v, double b, int hyperbola,
                              int dim, double* A, double* B, double* C, double* D, double* E, double* F);
/* Coefficients of the parabola with the given axis direction, vertex and
 * focal distance; 0, 1 when the direction vanishes, 2 when a focal
 * distance below 1e-6 leaves the axis line. */
int ag_conic_implicit_parabola(const double* w, const double* vertex, double focal, int dim, double* A, double* B,
                               double* C, double* D, double* E, double* F);
/* The spline of the conic from start to end; status 0, -1 when the
 * ellipse builder reported a problem, or the kind the built spline turned
 * out to be when it differs from the equation's. A parabola opens and a
 * hyperbola's branch lies towards the start point. Null when the equation
 * has no curve or the builder refused the points. */
AG_SPLINE* ag_bs_from_implicit(double A, double B, double C, double D, double E, double F, const double* start,
                               const double* end, int dim, int* status);

/* The geometric data of one conic kind, for the spline span it came from. */
typedef struct AG_CONIC_CIRCLE {
    double centre[3];
    double radius;
} AG_CONIC_CIRCLE;

typedef struct AG_CONIC_PARABOLA {
    double vertex[3];
    double focus[3];
} AG_CONIC_PARABOLA;

typedef struct AG_CONIC_ELLIPSE {
    double centre[3];
    double focus1[3], focus2[3];
    double major_vertex[3], minor_vertex[3];
    double major, minor;
} AG_CONIC_ELLIPSE;

/* plus and minus lie b along the conjugate direction either side of the
 * vertex. */
typedef struct AG_CONIC_HYPERBOLA {
    double centre[3];
    double focus[3];
    double vertex[3];
    double semi_a;
    double plus[3], minus[3];
} AG_CONIC_HYPERBOLA;

typedef struct AG_CONIC {
    int dim;
    AG_SPLINE* bs;
    AG_CNODE* node;
    double normal[3];
    union {
        AG_CONIC_CIRCLE circle;
        AG_CONIC_PARABOLA parabola;
        AG_CONIC_ELLIPSE ellipse;
        AG_CONIC_HYPERBOLA hyperbola;
    } kind;
} AG_CONIC;

typedef struct AG_CONIC_DESC {
    int type;
    AG_CONIC conic;
} AG_CONIC_DESC;

/* The kind's data gathered into one record; 0 when out is null or the span
 * is not of that kind. */
int ag_conic_circle_desc(AG_SPLINE* bs, AG_CONIC_DATA* cd, AG_CONIC* out);
int ag_conic_parabola_desc(AG_SPLINE* bs, AG_CONIC_DATA* cd, AG_CONIC* out, int* err);
int ag_conic_ellipse_desc(AG_SPLINE* bs, AG_CONIC_DATA* cd, AG_CONIC* out, int* err);
int ag_conic_hyperbola_desc(AG_SPLINE* bs, AG_CONIC_DATA* cd, AG_CONIC* out, int* err);
/* Classifies the current span and describes it; returns (and stores) the
 * type, 0 when a curved kind could not be described. */
int ag_bs_conic_desc(AG_SPLINE* bs, AG_CONIC_DESC* out, int* err);

/* A parallelogram about a one-span quadratic arc: from start along the
 * unit chord direction for chord_len and along the unit middle direction
 * for height, in the plane with the given normal. 0 when the span is too
 * flat or too short to have one. */
int ag_bs_arc_chord_data(AG_SPLINE* bs, double* start, double* chord_dir, double* mid_dir, double* chord_len,
                         double* height, double* normal);

/* Point-on-span and point-on-spline parameters: 1 when the point lies
 * within x of the span (spline, curve) with t its parameter; err is 1 when
 * a conic test met a span that is not quadratic, 2 when a box or a span's
 * segment cannot be had (0 then says nothing of the point). */
int ag_conic_pt_param(AG_SPLINE* bs, AG_CONIC_DATA* cd, const double* P, double* t, double x, int* err);
int ag_bs_span_hull_near(const double* P, double x2, AG_SPLINE* bs);
int ag_bs_pt_param(AG_SPLINE* bs, const double* P, double* t, double x, int* err);
int ag_crv_pt_param(AG_CURVE* crv, const double* P, double* t, double x, int* err);

/* ---- Distance polynomials of a Bezier segment -------------------------- */

/* Parameters where the segment meets the line (p, d) or its distance to it
 * is stationary; -1 when the segment lies on the line. d is made unit. */
int ag_bez_line_params(AG_SPLINE* seg, const double* p, double* d, double* out);
/* Parameters where the segment meets the sphere (p, r) (n_on -1: it lies
 * on it) or its distance to p is stationary (n_ext -1: constant); 0, or -1
 * (no parameters) when the segment's degree or dimension is past what the
 * distance polynomials hold. */
int ag_bez_sphere_params(AG_SPLINE* seg, const double* p, double r, double* out_on, int* n_on, double* out_ext,
                         int* n_ext);
int ag_bez_circle_params(AG_SPLINE* seg, const double* center, const double* normal, double radius, double* out);
void ag_params_from_unit(AG_SPLINE* seg, double* params, int count);
void ag_params_from_unit_trim(AG_SPLINE* seg, const double* poly, int degree, double* params, int* count);

/* ---- Bezier segment against line and arc, and the dispatch ------------- */

/* Nearest end and nearest interior point (a meeting, else the nearest
 * perpendicular foot) of a segment to a point: 1, or -1 (nothing found)
 * when a point of the segment cannot be evaluated. */
typedef struct AG_BS_NEAR {
    int end_ok;
    double end_t;
    double end_pt[AG_MAX_DIM_NEAR];
    double end_dist;
    int found;
    double t;
    double pt[AG_MAX_DIM_NEAR];
    double dist;
} AG_BS_NEAR;

int ag_bs_near_pt(const double* p, AG_SPLINE* seg, AG_BS_NEAR* near);
void ag_x_bez_line(AG_SPLINE* seg, AG_SPLINE* line, AG_XCC_HEADER* hdr, int swapped, int* err);
void ag_x_bez_arc(AG_SPLINE* seg, AG_SPLINE* arc, AG_XCC_HEADER* hdr, int swapped, int* err);
/* 0 when the arc's chord parallelogram lies at least tol from the line
 * segment, so that they cannot meet; 1 otherwise or when either has no
 * shape to test (or the line's ends cannot be evaluated). */
int ag_arc_line_apart(AG_SPLINE* arc, AG_SPLINE* line, double tol);
/* Polishes t towards the nearest point of bs to the circle (centre, radius,
 * unit normal); t stays at the last step that halved the slope. */
void ag_bs_circle_refine(double* t, AG_SPLINE* bs, const double* C, double R, const double* N, double tol,
                         int max_iter);
int ag_x_bs_bs_special(AG_XCC_HEADER* hdr, int* err);
void ag_x_bs_line_spans(AG_SPLINE* bs, AG_SPLINE* line, AG_XCC_HEADER* hdr, int swapped, int* err);
void ag_x_circle_bs_spans(AG_SPLINE* bs, AG_SPLINE* circle, AG_XCC_HEADER* hdr, int swapped, int* err);
void ag_x_arc_bs_spans(AG_SPLINE* arc, AG_SPLINE* bs, AG_XCC_HEADER* hdr, int swapped, int* err);

/* ---- Closed forms with circles ----------------------------------------- */

void ag_bez_to_power(double* c, int n);
/* Parameters where a one-span spline is at the radius from the centre; -1
 * when the whole span is. */
int ag_bez_sphere_roots(AG_SPLINE* bs, const double* centre, double radius, double* roots);
int ag_line_plane_pt(const double* p, const double* dir, const double* q, const double* normal, double* out, int dim);
int ag_line_sphere_pts(const double* p, const double* e, const double* centre, double r, double* first, double* second,
                       int dim);
int ag_planes_line(const double* p1, const double* n1, const double* p2, const double* n2, double* point, double* dir);
/* A one-span spline against a circle spline into the light point list; a
 * span lying on the circle gives the ends of the shared arc, the first of
 * each shared stretch marked. */
int ag_x_bs_circle(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int swap, int* incomplete);
int ag_x_circle_circle(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int* incomplete);
/* A one-span spline against a conic span through the conic's implicit
 * equation; 0 (not handled) when B is no curved conic, the boxes are apart
 * or A lies on B's conic. */
int ag_x_bs_conic(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int swap, int* incomplete);

/* Where a circle (centre, unit axis, radius) meets a plane (q, n): 0, 1
 * (a touch within the tolerance band) or 2 points. */
int ag_circle_pln_x(const double* centre, const double* axis, double radius, const double* q, const double* n,
                    double par_tol, double dist_tol, double pts[2][3]);

/* ---- Closed forms with lines ------------------------------------------- */

/* x = (d e - b f) / det, y = (f a - e c) / det: a x + b y = e, c x + d y = f. */
void ag_solve_cramer2(double det, double a, double b, double c, double d, double e, double f, double* x, double* y);
/* Turns a fraction along a straight span into its parameter in place; 1
 * when the parameter lies in the span. */
int ag_line_frac_to_param(AG_SPLINE* bs, double* frac);
/* Two one-span straight splines into the light point list; points closer
 * than eps (at least the standard 1e-6) meet. 0 when the dimensions
 * differ. */
int ag_x_seg_seg(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, double eps);
void ag_x_line_line_overlap(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list);
void ag_bs_cvs_copy4(AG_SPLINE* bs, double* out);
/* Parameters where a one-span spline meets the plane; -1 when it lies in
 * it. */
int ag_bez_plane_roots(AG_SPLINE* bs, const double* point, const double* normal, double* roots);
/* The same for a span whose control points hold power-form coefficients
 * on [0, 1] (homogeneous when rational); the roots are mapped onto its
 * knot interval. */
int ag_power_plane_params(AG_SPLINE* bs, const double* point, const double* normal, double* roots);
/* 1 when the line is parallel to the plane, else 0 with t. */
int ag_line_plane_param(const double* p, const double* dir, const double* q, const double* normal, double* t);
/* A straight span against a conic span into the light point list;
 * incomplete when the conic cannot be described. */
int ag_x_line_conic(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int swap, int* incomplete);

#ifdef __cplusplus
}
#endif

#endif
