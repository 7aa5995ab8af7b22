/* The kernel's tensor-product B-spline surface: the record and its node
 * grid, allocation, construction from arrays, the class methods, span
 * lookup, grid utilities, evaluation with partial derivatives, normals and
 * the surface pool. */
#ifndef QM_GEOMETRY_AG_SURFACE_H
#define QM_GEOMETRY_AG_SURFACE_H

#include "geometry/ag_spline.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Special surface types (stype); 10 and 101..105 are the spline's constants
 * AG_C2_CUBIC, AG_POWER, AG_POWER01, AG_BEZIER, AG_BEZIER01, AG_POWER_STD. */
enum {
    AG_SRF_PLANE = 1,
    AG_SRF_CYLINDER = 2,
    AG_SRF_CONE = 3,
    AG_SRF_SPHERE = 4,
    AG_SRF_TORUS = 5,
    AG_SRF_REV = 6,
    AG_SRF_TAB_CYL = 7,
    AG_SRF_RULED = 8,
    AG_SRF_GEN_QUAD = 9,
    AG_SRF_PLNQUAD = 21,
    AG_SRF_TRISRF = 30
};

/* Whether a special type is one of the analytic kinds with closed forms
 * (plane, cylinder, cone, sphere, torus, and the plane held as a quad). */
static inline int ag_srf_kind_is_analytic(int kind)
{
    return (kind >= AG_SRF_PLANE && kind <= AG_SRF_TORUS) || kind == AG_SRF_PLNQUAD;
}

/* One node of the grid. Every node of a column points at the same u double
 * and every node of a row at the same v double, so a repeated knot is a run
 * of equal pointers. Pw is null on the knot-only nodes left of and below
 * node0. */
typedef struct AG_SNODE {
    struct AG_SNODE* unext;
    struct AG_SNODE* uprev;
    struct AG_SNODE* vnext;
    struct AG_SNODE* vprev;
    double* Pw;
    double* u;
    double* v;
} AG_SNODE;

typedef struct AG_SURFACE {
    int type;
    int dim;
    int stype;
    int mu, mv;
    int nu, nv;
    int ratu, ratv;
    int formu, formv;
    int poleu, polev;
    AG_SNODE* node0;
    AG_SNODE* noden;
    AG_SNODE* node;
    AG_BOX* box;
    AG_ATTR* attr;
} AG_SURFACE;

/* ---- Nodes, allocation and the pool -------------------------------------- */

/* A new node linked to the given neighbours, which are linked back to it. */
AG_SNODE* ag_snode_new(AG_SNODE* unext, AG_SNODE* uprev, AG_SNODE* vnext, AG_SNODE* vprev, double* Pw, double* u,
                       double* v);
AG_SURFACE* ag_srf_alloc(int dim, int stype, int mu, int mv, int nu, int nv, int ratu, int ratv, int formu, int formv);
AG_SURFACE* ag_srf_alloc_unit(int dim, int stype, int mu, int mv, int ratu, int ratv, int formu, int formv);
AG_SURFACE* ag_srf_new(int mu, int mv, int ratu, int ratv, int dim);
AG_SURFACE* ag_srf_pool_get(int mu, int mv, int ratu, int ratv, int dim);
void ag_srf_release(AG_SURFACE** psrf);
void ag_srf_pool_put(AG_SURFACE** psrf);

/* ---- Construction from and to arrays ------------------------------------- */

AG_SURFACE* ag_srf_from_bs_knots(int dim, AG_SPLINE* su, AG_SPLINE* sv);
AG_SURFACE* ag_srf_from_arrays(int dim, int stype, int mu, int mv, int nu, int nv, int clamp_u, int clamp_v, int ratu,
                               int ratv, const double* points, const double* weights, int formu, int formv,
                               const double* uknots, const double* vknots);
AG_SURFACE* ag_srf_from_arrays_cm(int dim, int stype, int mu, int mv, int nu, int nv, int clamp_u, int clamp_v,
                                  int ratu, int ratv, const double* points, const double* uknots, const double* vknots);
AG_SURFACE* ag_srf_from_knot_arrays(int dim, int stype, int mu, int mv, int nu, int nv, int ratu, int ratv,
                                    const double* points, const double* weights, int formu, int formv,
                                    const double* uknots, const double* vknots);
AG_SURFACE* ag_srf_build(int mu, int nu, const double* uknots, int mv, int nv, const double* vknots, int ustride,
                         int vstride, const double* points, int dim, int rational, int* err);
/* Knot arrays get nu + 2 mu + 1 (nv + 2 mv + 1) values, points
 * (nu + mu)(nv + mv) rows of dim (+ 1) values. A closed surface is written
 * from a clamped copy; when that copy cannot be had both counts are 0,
 * nothing is written and AG_SRF_ARRAYS_ERR (detail 1) goes through the
 * error hook. */
enum { AG_SRF_ARRAYS_ERR = 7462 };
void ag_srf_to_arrays(AG_SURFACE* srf, const double* origin, int* n_uknots, double* uknots, int* n_vknots,
                      double* vknots, double* points, const double* d, double s);
int ag_srf_uniform_knots_u(AG_SURFACE* srf);
int ag_srf_uniform_knots_v(AG_SURFACE* srf);
int ag_srf_copy_knots_u(const AG_SURFACE* src, AG_SURFACE* dst);
int ag_srf_copy_knots_v(const AG_SURFACE* src, AG_SURFACE* dst);
/* Fresh doubles for the surface's u (v) knots, copied from a spline of the
 * same degree and span count in that direction, its sharing kept; -1 when
 * the shapes differ. */
int ag_srf_knots_u_from_bs(AG_SPLINE* bs, AG_SURFACE* srf);
int ag_srf_knots_v_from_bs(AG_SPLINE* bs, AG_SURFACE* srf);
/* The knots from node0 to noden: nu + 1 values of u, nv + 1 of v. */
int ag_srf_get_knots(const AG_SURFACE* srf, double* uknots, double* vknots);

/* ---- Class methods --------------------------------------------------------- */

int ag_srf_check(void* srf);
int ag_srf_check_report(void* srf, int level);
int ag_srf_compare(void* a, void* b);
int ag_srf_compare_data(AG_SURFACE* a, AG_SURFACE* b);
void* ag_srf_copy(void* srf);
void* ag_srf_create(void);
int ag_srf_free(void** psrf);
int ag_srf_print(void* srf, int level);
int ag_srf_read(void* stream, void* srf);
int ag_srf_write(void* srf, void* stream);
int ag_srf_mem_size(void* srf);
int ag_srf_dim(void* srf);
/* Tangent-plane continuity across every interior knot line. */
int ag_srf_is_g1(void* srf);
AG_CLASS** ag_register_surface(AG_CLASS** table);
/* The surfaces' start-up, one entry of the kernel's start-up table. */
void ag_surfaces_init(AG_CLASS** table);

/* ---- Grid utilities -------------------------------------------------------- */

/* src's knots, points, forms and exact evaluator into dst (a new surface
 * when null); null when a record cannot be had: a new surface is freed, a
 * given dst then holds src's points without its evaluator. */
AG_SURFACE* ag_srf_copy_data(AG_SURFACE* src, AG_SURFACE* dst);
/* Doubles in one control point: dim, plus the weight when rational. */
int ag_srf_cv_size(const AG_SURFACE* srf);
/* The bottom-left node of the grid, left of and below node0. */
AG_SNODE* ag_srf_corner(const AG_SURFACE* srf);
/* One span each way with end knots of full multiplicity. */
int ag_srf_is_bezier(const AG_SURFACE* srf);
int ag_srf_domain(const AG_SURFACE* srf, double* u, double* v);
int ag_srf_n_spans_u(const AG_SURFACE* srf);
int ag_srf_n_spans_v(const AG_SURFACE* srf);
int ag_srf_end_mult(const AG_SURFACE* srf, int edge);
int ag_srf_clamped_u(const AG_SURFACE* srf);
int ag_srf_clamped_v(const AG_SURFACE* srf);
int ag_srf_is_periodic_u(const AG_SURFACE* srf);
int ag_srf_is_periodic_v(const AG_SURFACE* srf);
int ag_srf_closed_u_test(const AG_SURFACE* srf, double tol2);
int ag_srf_closed_v_test(const AG_SURFACE* srf, double tol2);
int ag_srf_edge_singular(AG_SURFACE* srf, int edge);
/* 1 when u0 <= u <= u1 and v0 <= v <= v1, no tolerance. */
int ag_srf_in_domain(const AG_SURFACE* srf, double u, double v);
/* 1 within 1e-10 of a knot of the span holding the value (0 beyond the
 * domain by more); the current node is kept. */
int ag_srf_u_at_knot(double u, AG_SURFACE* srf);
int ag_srf_v_at_knot(double v, AG_SURFACE* srf);
/* The singular edge (0 bottom, 1 right, 2 top, 3 left, the first in that
 * order) that (u, v) lies on, or -1. */
int ag_srf_pole_edge_at(AG_SURFACE* srf, double u, double v);
/* The same as a code for declared poles: left 1, right 2, bottom -1,
 * top -2; 0 off them or with no pole declared. */
int ag_srf_pole_code_at(AG_SURFACE* srf, double u, double v);
/* (u, v) against the domain with 1e-10 of each range: 0 outside, 1 inside,
 * 2 on the boundary, 3 outside within tolerance; -1 without a domain. */
int ag_srf_param_class(void* srf, double u, double v);
/* 1 when a non-homogeneous rational surface has a weight farther than tol
 * from 1. */
int ag_srf_has_nonunit_weight(const AG_SURFACE* srf, double tol);
/* 1 when two neighbouring control points along edge (0 bottom, 1 right,
 * 2 top, 3 left) lie within tol, or a homogeneous weight is too small to
 * divide by; 0 for a declared pole edge or bad arguments. */
int ag_srf_edge_has_coincident_cvs(AG_SURFACE* srf, int edge, double tol);
/* The same with 2^-52 of the box diagonal (1e-6 while no box is valid). */
int ag_srf_edge_cvs_coincide(AG_SURFACE* srf, int edge);
/* 1 for a declared pole edge, or when a clamped edge's first two or last
 * two control points coincide within the box tolerance. */
int ag_srf_edge_end_degenerate(AG_SURFACE* srf, int edge);
/* 1 for one clamped span each way (BEZIER01 always, the power types
 * never). */
int ag_srf_is_bezier_patch(const AG_SURFACE* srf);
/* The closed test with squared tolerance 1e-12: 1 closed, 0 open, -1 for
 * unclamped ends or weights that do not match. */
int ag_srf_closed_u(const AG_SURFACE* srf);
int ag_srf_closed_v(const AG_SURFACE* srf);
/* Forms of a two-parameter object (0 open, 1 closed, 2 periodic, the
 * periodic test for surfaces only); 1 when either is not open, 0 when
 * both are, -1 when a request is refused (both forms 0 then, not known). */
int ag_obj_closure_forms(void* ob, double knot_tol, double pt_tol, int* uform, int* vform);
int ag_srf_set_poles(AG_SURFACE* srf);
int ag_srf_set_forms(AG_SURFACE* srf);
int ag_srf_set_plane_type(AG_SURFACE* srf);
/* Along the four borders, a control point within tol of the one before it
 * is moved onto it; the flags are recomputed when anything moved. */
void ag_srf_snap_edges(AG_SURFACE* srf, double tol);
/* A border whose neighbouring control points all lie within tol collapses
 * to their mean; the code (edge + 1) of the last edge collapsed in the
 * order 0, 3, 1, 2, or 0. */
int ag_srf_collapse_edges(AG_SURFACE* srf, double tol);
int ag_srf_reparam_u(AG_SURFACE* srf, double a, double b);
int ag_srf_reparam_v(AG_SURFACE* srf, double a, double b);
int ag_srf_reparam(AG_SURFACE* srf, int flag, double a, double b);
void ag_srf_shift_u(double x, AG_SURFACE* srf);
void ag_srf_shift_v(double x, AG_SURFACE* srf);
void ag_srf_reverse_u(AG_SURFACE* srf);
void ag_srf_reverse_v(AG_SURFACE* srf);
void ag_srf_swap_uv(AG_SURFACE* srf);
void ag_srf_swap_data(AG_SURFACE* a, AG_SURFACE* b);
void ag_srf_copy_cvs(AG_SNODE* src, AG_SNODE* dst, int along_u, int count, int length);
double ag_srf_snap_u(const AG_SURFACE* srf, double x, double fraction);
double ag_srf_snap_v(const AG_SURFACE* srf, double x, double fraction);
/* Reverses and exchanges directions so that p (dim 3) is the (u0, v0)
 * corner and q the (u1, v0) corner, both within the distance tolerance,
 * then starts both domains at 0; -1 with the surface as it was when they
 * do not fit or a corner cannot be evaluated. */
int ag_srf_orient_corners(AG_SURFACE* srf, const double* p, const double* q);
int ag_srf_join_test_u(const AG_SURFACE* a, const AG_SURFACE* b);
int ag_srf_join_test_v(const AG_SURFACE* a, const AG_SURFACE* b);

/* ---- Knot insertion ------------------------------------------------------------ */

/* Inserts x in u (v) until its multiplicity is m, at most the degree; x
 * within tol of a knot becomes that knot, x within tol of a domain end is
 * not inserted. The number of copies inserted, 0 when nothing was done, or
 * AG_BS_INSERT_REFUSED when memory runs out: the surface is then
 * unchanged, and AG_BS_INSERT_ERR (detail 4) goes through the error hook.
 * A Bezier surface becomes a general one. The raw forms leave the cached
 * box as it is. */
int ag_srf_insert_knot_u_raw(double x, int m, AG_SURFACE* srf, double tol);
int ag_srf_insert_knot_v_raw(double x, int m, AG_SURFACE* srf, double tol);
int ag_srf_insert_knot_u(double x, int m, AG_SURFACE* srf, double tol);
int ag_srf_insert_knot_v(double x, int m, AG_SURFACE* srf, double tol);
/* One copy of x into a surface periodic in u (v), its wrap-around kept; x
 * must lie tol away from the knots around it. 1 done, 0 otherwise,
 * AG_BS_INSERT_REFUSED when memory runs out (the surface unchanged). */
int ag_srf_insert_knot_u_per(double x, AG_SURFACE* srf, double tol);
int ag_srf_insert_knot_v_per(double x, AG_SURFACE* srf, double tol);
/* Direction 0 u, 1 v: the periodic insertion of one copy near the ends of
 * a periodic surface, the ordinary one elsewhere. */
int ag_srf_insert_knot(double x, int m, AG_SURFACE* srf, int dir, double tol);
/* Clamps both u (v) ends, the domain becoming [a, b]: a value beyond an
 * end clamps at that end; one inside must lie in the first (last) span,
 * which is not checked. The number of control points stays and the
 * geometry over [a, b] is unchanged. 0, or -1 without a surface. */
int ag_srf_clamp_u(double a, double b, AG_SURFACE* srf);
int ag_srf_clamp_v(double a, double b, AG_SURFACE* srf);
/* One end clamped at x (a start below u0 clamps at u0), x at least the
 * knot tolerance inside the end span; poles and forms are made afresh.
 * 1 done, 0 refused. */
int ag_srf_clamp_u_start_at(AG_SURFACE* srf, double x);
int ag_srf_clamp_u_end_at(AG_SURFACE* srf, double x);
int ag_srf_clamp_v_start_at(AG_SURFACE* srf, double x);
int ag_srf_clamp_v_end_at(AG_SURFACE* srf, double x);
/* Clamps at their own values the ends that a (u) and b (v) select: -1 the
 * start, 1 the end, 0 both, -2 none; a periodic direction becomes closed.
 * 0 done, 1 bad arguments, 2 a start, 3 an end that cannot be clamped
 * (missing, a run longer than the degree, a span shorter than the knot
 * tolerance), found before anything changes. */
int ag_srf_clamp_ends(AG_SURFACE* srf, int a, int b);
/* A copy with a knot in the middle of each closed or periodic direction
 * that has a single span; null when no direction qualifies (or memory
 * runs out). The forms are recomputed first. */
AG_SURFACE* ag_srf_split_closed_span(AG_SURFACE* srf);
/* Every interior knot of bs, with its multiplicity, into direction dir (0
 * u, 1 v); the number of copies inserted, -1 when memory runs out (the
 * knots made before stay). */
int ag_srf_insert_bs_knots(AG_SURFACE* srf, AG_SPLINE* bs, int dir);
/* Knots where weighted samples (count (u, v) pairs in uv) concentrate: per
 * direction at most ru (rv) new knots, a negative request being that
 * percentage of the distinct knots (at least 1), one per span from the
 * heaviest down, at the weighted mean kept 20 % away from the span's
 * ends. The number inserted, also stored in *n_out when given; -1 when
 * memory runs out (the knots made before stay). */
int ag_srf_insert_knots_by_weight(AG_SURFACE* srf, const double* w, const double* uv, int count, int ru, int rv,
                                  int* n_out);

/* ---- Span lookup -------------------------------------------------------------- */

int ag_srf_find_span(double u, double v, AG_SURFACE* srf);
int ag_srf_find_span_side(double u, double v, double su, double sv, AG_SURFACE* srf);
AG_SNODE* ag_srf_find_span_wrap(AG_SURFACE* srf, double* u, double* v);
/* Clips the window to the domain (-1 when nothing of it is left) and
 * widens each corner lying inside a span toward that span's near knot. */
int ag_srf_param_window(AG_SURFACE* srf, double* u0, double* u1, double* v0, double* v1);

/* ---- Evaluation -------------------------------------------------------------------- */

/* Closed directions wrap the parameters; then node is set to the span.
 * 1 inside the domain, 0 outside (or no surface). */
int ag_srf_eval_prepare(AG_SURFACE* srf, double* u, double* v);
/* The point evaluators return the preparation's result, or -1 where the
 * weight at the point is too small to divide by. */
int ag_srf_eval_pt(double u, double v, AG_SURFACE* srf, double* S);
/* Each point's first two coordinates read as (u, v) and replaced by the
 * surface's point there (room for dim coordinates needed); -1 when an
 * evaluation fails. */
int ag_srf_eval_pts(AG_SURFACE* srf, AG_CP_LIST* list);
int ag_srf_eval_d1(double u, double v, AG_SURFACE* srf, double* S, double* Su, double* Sv);
int ag_srf_eval_d2(double u, double v, AG_SURFACE* srf, double* S, double* Su, double* Sv, double* Suu, double* Suv,
                   double* Svv);
int ag_srf_eval_d1_at_node(double u, double v, AG_SURFACE* srf, double* S, double* Su, double* Sv);
/* The span at node, outputs by v order then u order: for l = 0..dv, for
 * k = 0..min(du, max(du, dv) - l). Null entries are skipped. */
int ag_srf_eval_list(double u, double v, int du, int dv, AG_SURFACE* srf, double** list);
/* The same into a derivative node grid: S(k, l) goes to the Pw of the node
 * k steps along unext and l along vnext from grid, where the grid has it. */
int ag_srf_eval_part(double u, double v, int du, int dv, AG_SURFACE* srf, AG_SNODE* grid);
/* Prepares (wrap and span lookup), then ag_srf_eval_part; the preparation's
 * result, or -1 when the evaluation fails. */
int ag_srf_eval_derivs(double u, double v, int du, int dv, AG_SURFACE* srf, AG_SNODE* grid);
/* Partials of the current span as a table of c = dim (+1) doubles per
 * entry, entry (k, l) at (k + l)(k + l + 1)/2 + l. */
int ag_srf_eval_table(double u, double v, int du, int dv, AG_SURFACE* srf, double* table);
/* Point and partials up to total order n from one quadrant (1 u and v from
 * above, 2 u from below, 3 both from below, 4 v from below; 0 any), by
 * total order then v order: [S; Su, Sv; Suu, Suv, Svv; ...]. */
int ag_srf_eval_quadrant(double u, double v, AG_SURFACE* srf, int quadrant, int n, double** out);
/* The class's eval slot: orders up to nu in u and nv in v, laid out by
 * total order up to max(nu, nv) as above. */
int ag_srf_eval_m(double u, double v, void* srf, int quadrant, int nu, int nv, double** out);
int ag_srf_n_spans_m(void* srf, int* nu, int* nv);
/* Box of the control points, cached on the surface until it is marked
 * stale. */
AG_BOX* ag_srf_box(void* srf);
int ag_srf_box_invalidate(void* srf);
/* Corners of the box (computed when stale) into the non-null outputs; -1
 * without one. set_box makes the box when absent and copies corners in. */
int ag_srf_get_box(void* srf, double* min, double* max);
int ag_srf_set_box(void* srf, const double* min, const double* max);
/* The control net mirrored in the plane through p with unit normal n,
 * scaled about p, translated, or multiplied by a (dim + 1)-square matrix
 * (projective rows make a polynomial surface rational); the weights of
 * homogeneous points are kept. -1 for a net of fewer than two columns or
 * rows or with a point missing. */
int ag_srf_mirror(void* srf, const double* p, const double* n);
int ag_srf_scale(void* srf, const double* p, double s);
int ag_srf_translate(void* srf, const double* v);
int ag_srf_transform(void* srf, double** rows);
/* The cached box made afresh. */
AG_BOX* ag_srf_box_calc(AG_SURFACE* srf);
/* Box of the (mu + 1) x (mv + 1) control points of the span at node, into
 * box or a new one. */
AG_BOX* ag_srf_span_box(AG_SURFACE* srf, AG_BOX* box);
/* Weights folded out of (-1 -> 1) or into (1 -> -1) the coordinates;
 * weights 0 and 1 leave their points as they are. */
AG_SURFACE* ag_srf_to_nonhomogeneous(AG_SURFACE* srf);
int ag_srf_to_homogeneous(AG_SURFACE* srf);
/* A weight of 1 for every control point of a polynomial surface; null when
 * memory runs out (the surface unchanged). */
AG_SURFACE* ag_srf_make_rational(AG_SURFACE* srf);
/* The (mu + 1) x (mv + 1) patch at node0 between Bezier points and the
 * power coefficients of S = sum c(i, j) s^i t^j (homogeneous when
 * rational); stype becomes POWER (POWER01 from BEZIER01) or BEZIER. */
AG_SURFACE* ag_srf_bezier_to_power(AG_SURFACE* srf);
AG_SURFACE* ag_srf_power_to_bezier(AG_SURFACE* srf);
int ag_srf_breaks_m(void* srf, double* u, double* v);
int ag_srf_domain_m(void* srf, double* out);
/* ---- Single patches: bilinear and power form -------------------------------- */

int ag_srf_is_bilinear(const AG_SURFACE* srf);
/* 1 when (u, v) lies in the patch (within the parameter tolerance), 0
 * outside (the point is still written) or for a patch without area. */
int ag_srf_eval_bilinear(double u, double v, AG_SURFACE* srf, double* S);
void ag_srf_param_from_unit(const double* st, const AG_SURFACE* srf, double* uv);
int ag_srf_param_to_unit(double* st, const AG_SURFACE* srf, const double* uv);
/* Partials of a POWER or POWER01 patch in the table layout of
 * ag_srf_eval_table; -1 for a zero-length first span (POWER) or a weight
 * too small to divide by. */
int ag_srf_eval_power(double u, double v, int du, int dv, AG_SURFACE* srf, double* table);
/* The same into a derivative node grid (row l along vnext, column k along
 * unext), orders up to 8; -1 on failure, 0 for a null surface. */
int ag_srf_eval_part_std(double u, double v, int du, int dv, AG_SURFACE* srf, AG_SNODE* grid);
/* Records of the patch normal callbacks: the partials (any may be null)
 * and the normal are written, the grid (first order 2 × 2, second 3 × 3
 * nodes with Pw) is work space; `unused` is not read. */
typedef struct AG_SRF_NORMAL_REC {
    AG_SURFACE* srf;
    const double* uv;
    void* unused;
    double* Su;
    double* Sv;
    double* N;
    AG_SNODE* grid;
} AG_SRF_NORMAL_REC;
typedef struct AG_SRF_NORMAL2_REC {
    AG_SURFACE* srf;
    const double* uv;
    void* unused;
    double* Su;
    double* Sv;
    double* Suu;
    double* Suv;
    double* Svv;
    double* N;
    AG_SNODE* grid;
} AG_SRF_NORMAL2_REC;
/* Unit normal Su × Sv of a patch (power-form patches through their own
 * evaluation): 1 with a unit normal, 0 when it is too short to scale (the
 * raw product stays written) or for a missing record or surface. */
int ag_srf_patch_normal_cb(void* rec);
int ag_srf_patch_normal2_cb(void* rec);

/* ---- Normals, planarity and normal curvature (dim 3) ---------------------------- */

/* 0 a regular unit normal, 1 one found from degenerate partials, -1 none.
 * On a collapsed edge the limit of Su x Sv from inside is taken. The
 * partials are judged against the size of the surface's box; a surface
 * none of whose control points bounds anything has none: -1, heard once
 * (AG_SRF_NORMAL_SCALE_ERR). */
enum { AG_SRF_NORMAL_SCALE_ERR = 7428 };
int ag_srf_normal_from_partials(double u, double v, const double* Su, const double* Sv, const double* Suv,
                                AG_SURFACE* srf, double* N);
int ag_srf_eval_normal(double u, double v, AG_SURFACE* srf, double* P, double* Su, double* Sv, double* N);
int ag_srf_eval_normal2(double u, double v, AG_SURFACE* srf, double* P, double* Su, double* Sv, double* Suu,
                        double* Suv, double* Svv, double* N);
int ag_srf_normal(double u, double v, AG_SURFACE* srf, double* N);
int ag_srf_pt_normal(double u, double v, AG_SURFACE* srf, double* P, double* N);
int ag_srf_center_normal(AG_SURFACE* srf, double* P, double* N);
int ag_srf_cvs_near_plane(AG_SURFACE* srf, double tol, const double* P, const double* N);
int ag_srf_is_planar(AG_SURFACE* srf, double tol, double* P, double* N);
int ag_srf_is_parallelogram(const AG_SURFACE* srf);
/* Curvature of the normal section along (du, dv); the normal is reversed
 * with flip. -1 (error 1 or 2 through the error hook) for a degenerate
 * normal or direction. */
int ag_srf_normal_curvature(double du, double dv, int flip, const double* Su, const double* Sv, const double* Suu,
                            const double* Suv, const double* Svv, double* curvature, int* error);
/* Normal curvature at (u, v) in the direction of the surface that crosses
 * p: N x p (p x N with order, negated with negate), taken along the
 * partials from the span it points into. Status 0, 1 when the direction
 * does not decompose along the partials, 2 when the curvature fails; the
 * curvature is 0 unless computed. */
int ag_srf_curvature_along(const double* uv, const double* p, int negate, int order, AG_SURFACE* srf,
                           double* curvature);
/* Compares the normal curvatures of two surfaces across d at their (u, v):
 * with f = k2 - k1 (k2 + k1 for side < 1, the second taken in the opposite
 * sense), code 3 (-3 for side < 1) when |f| is within the distance
 * tolerance, else -2 for f > 0 and 2 for f < 0. final_code is the same
 * after a pair on a knot line is taken again from the other side. -1 with
 * failed 1 or 2 naming the surface whose curvature failed. */
int ag_srf_srf_curv_compare(const double* d, int side, int order1, const double* uv1, AG_SURFACE* s1, int order2,
                            const double* uv2, AG_SURFACE* s2, int* code, int* final_code, int* failed);

/* Generic evaluation of any two-parameter object through its class. */
int ag_eval_srf(double u, double v, void* ob, int quadrant, int n, double** out);
/* The same from quadrant 1 for the usual orders; negative on failure. */
int ag_eval_srf_pt(double u, double v, void* ob, double* P);
int ag_eval_srf_d1(double u, double v, void* ob, double* P, double* Su, double* Sv);
int ag_eval_srf_d2(double u, double v, void* ob, double* P, double* Su, double* Sv, double* Suu, double* Suv,
                   double* Svv);
int ag_eval_srf_d3(double u, double v, void* ob, double** out);
/* A curve in a surface's (u, v) space evaluated on the surface: out[0] the
 * point, out[1], out[2] the derivatives by the chain rule (any may be null),
 * n 0..2. From a side other than 0 the surface is seen from the quadrant
 * the curve travels into. -1 on failure, 1 when an evaluation reported a
 * status, else 0. */
int ag_crv_on_srf_eval(double t, void* crv, void* srf, int n, int side, double** out);
/* The callbacks' record: a 2D spline in (u, v) on a surface; D only for the
 * derivative callback. */
typedef struct AG_CRV_ON_SRF {
    double t;
    AG_SPLINE* bs;
    AG_SURFACE* srf;
    double* P;
    double* D;
} AG_CRV_ON_SRF;
/* Point (and derivative) at t; 0 done, 1 for a missing or non-2D spline, a
 * missing surface or a failed lookup or evaluation. */
int ag_crv_on_srf_pt_cb(void* rec);
int ag_crv_on_srf_d1_cb(void* rec);
/* Unit normal seen from a quadrant (outside 1..4: 1): 0 from the first
 * partials, 1 from the second-order limit at a pole or degenerate point,
 * -1 when there is none. */
int ag_srf_normal_side(double u, double v, void* ob, int quadrant, double* P, double* Su, double* Sv, double* N);
int ag_srf_pt_normal_side(double u, double v, void* ob, int quadrant, double* P, double* N);
int ag_srf_unit_normal_side(double u, double v, void* ob, int quadrant, double* N);
int ag_n_spans_uv(void* ob, int* nu, int* nv);
int ag_breaks_uv(void* ob, double* u, double* v);
/* The interior iso-curves of a two-parameter object, then its four
 * boundary curves (u = u0, v = v0, u = u1, v = v1), through the draw hook;
 * -1 when the domain or a drawing fails. */
int ag_srf_draw_bounds(void* ob);
/* The surface class's draw slot: ag_srf_draw_bounds. */
int ag_srf_draw(void* srf);

/* ---- Rational tensor-product basis ------------------------------------------------ */

/* The basis functions of one direction and their derivatives: rows 0..order
 * of degree + 1 doubles. Empty: both sizes -1. */
typedef struct AG_BASIS_TABLE {
    int degree, order;
    double* values;
    double** rows;
} AG_BASIS_TABLE;

/* Block (k, l) for k <= du, l <= dv holds (p + 1) x (q + 1) doubles, entry
 * (i, j) = N_i^(k)(u) M_j^(l)(v) at (i (q + 1) + j) of the block; the sizes
 * are the table's, which may exceed a request's. */
typedef struct AG_PROD_TABLE {
    int p, q, du, dv;
    double* blocks;
    /* Derivative sums of the weight function over W, one per block. */
    double* sums;
} AG_PROD_TABLE;

static inline double* ag_prod_block(const AG_PROD_TABLE* t, int k, int l)
{
    return t->blocks + (size_t)(k * (t->dv + 1) + l) * (size_t)((t->p + 1) * (t->q + 1));
}

AG_BASIS_TABLE* ag_basis_table_new(void);
AG_PROD_TABLE* ag_prod_table_new(void);
void ag_basis_table_release(AG_BASIS_TABLE** ptable);
void ag_prod_table_release(AG_PROD_TABLE** ptable);
/* Degree 0 empties the table (-2); other degrees below 1 or a negative
 * order -1; a table at least that large is kept (0), else it is made
 * exactly that large (0, -1 when memory runs out). */
int ag_basis_table_fit(AG_BASIS_TABLE* table, int degree, int order);
int ag_prod_table_fit(AG_PROD_TABLE* table, int p, int du, int q, int dv);
/* The work tables of the calls below: the basis of each direction and the
 * product table, made on first use and grown to the largest request, and
 * the flags that refuse a nested call while they are in use. The caller
 * owns the record (zeroed to start) and gives its tables back with
 * ag_basis_work_release. */
typedef struct AG_BASIS_WORK {
    AG_BASIS_TABLE* basis_u;
    AG_BASIS_TABLE* basis_v;
    AG_PROD_TABLE* products;
    int products_busy, rat_busy;
} AG_BASIS_WORK;
void ag_basis_work_release(AG_BASIS_WORK* work);
/* Knot arrays positioned at the span as ag_basis_derivs takes them. Fills
 * blocks (0..du, 0..dv) of a table already fitted to the request; -1
 * without a work record, while another call runs on it or for a table too
 * small; p = 0 empties the work's two basis tables (-2). */
int ag_srf_basis_products(AG_BASIS_WORK* work, const double* uknots, const double* vknots, int p, int q, double u,
                          double v, AG_PROD_TABLE* table, int du, int dv);
/* Products into derivatives of R_ij = w_ij N_i M_j / sum w N M, in place;
 * weights are p + 1 rows of q + 1. 1 when the weighted sum is 0. */
int ag_rat_basis_quotient(AG_PROD_TABLE* table, const double* const* weights, int p, int q, int du, int dv);
/* The (du, dv) partial of every rational basis function of the span into
 * out, p + 1 caller-owned rows of q + 1 doubles. -1 without a work record,
 * while another call runs on it or when the weighted sum is 0,
 * AG_SRF_RAT_BASIS_REFUSED when memory for the work tables runs out; p = 0
 * empties the work's product table (1). */
enum { AG_SRF_RAT_BASIS_REFUSED = -2 };
int ag_srf_rat_basis_derivs(AG_BASIS_WORK* work, const double* uknots, const double* vknots,
                            const double* const* weights, int p, int q, double u, double v, double** out, int du,
                            int dv);

/* ---- Surface lists ------------------------------------------------------ */

/* A counted, linear list that owns its surfaces; the curve list's twin, on
 * the kernel's shared layout (AG_MEMBER_LIST). */
typedef struct AG_SRFS {
    struct AG_SRFS* next;
    struct AG_SRFS* prev;
    AG_SURFACE* srf;
} AG_SRFS;

typedef struct AG_SRFS_LIST {
    int type;
    int n;
    AG_SRFS* srfs0;
    AG_SRFS* srfs;
} AG_SRFS_LIST;

AG_SRFS* ag_srfs_node_new(AG_SRFS* next, AG_SRFS* prev, AG_SURFACE* srf);
void ag_srfs_node_free(AG_SRFS** pnode);
void ag_srfs_list_append(AG_SRFS_LIST* list, AG_SURFACE* srf);
AG_SRFS_LIST* ag_srfs_list_new(AG_SURFACE* srf);
void* ag_srfs_list_create(void);
void ag_srfs_free_surface(AG_SURFACE** psrf);

#ifdef __cplusplus
}
#endif

#endif
