/* Splines and surfaces seen by the fitting code as tensor-product B-spline
 * functions of one or more variables whose coefficient vectors are the
 * unknowns, with their evaluation, the knot-span search and the weights of
 * divided differences. */
#ifndef QM_GEOMETRY_AG_FIT_H
#define QM_GEOMETRY_AG_FIT_H

#include "geometry/ag_curve.h"
#include "geometry/ag_matrix_store.h"
#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AG_FIT_FN {
    int nvar; /* parameters: 1 for a spline, 2 for a surface */
    int dim;  /* doubles per coefficient vector */
    int rat;
    int* degree;   /* [nvar] */
    int* spans;    /* [nvar] */
    int* ncoef;    /* [nvar]: spans + degree */
    int* periodic; /* [nvar] */
    /* One pointer per coefficient vector, the first parameter varying
     * slowest. */
    double** coef;
    /* Per parameter; index 0 is the first domain knot, valid indexes run
     * from 1 - degree to spans + degree - 1. */
    double** knots;
    /* The spline or surface whose control points coef points at; null when
     * the record owns one block of coefficients. */
    void* owner;
} AG_FIT_FN;

int ag_fitfn_from_bs(AG_FIT_FN* f, AG_SPLINE* bs, int* status);
int ag_fitfn_from_srf(AG_FIT_FN* f, AG_SURFACE* srf, int* status);
AG_FIT_FN* ag_fitfn_new_uniform(int nvar, const int* degree, const int* spans, int dim, int* status);
AG_FIT_FN* ag_fitfn_copy(const AG_FIT_FN* src, AG_FIT_FN** dst);
void ag_fitfn_free_arrays(AG_FIT_FN* f, int* status);

int ag_fitfn_ncoef(const AG_FIT_FN* f);
double* ag_fitfn_coef_at(const AG_FIT_FN* f, const int* index);
void ag_fitfn_strides(const AG_FIT_FN* f, int* strides, int flag);
int ag_multi_index_next(int n, const int* limits, int* index, const int* mask);

/* The span (0 .. spans - 1) holding x on knots t; side < 0 takes a knot as
 * the end of the span on its left. *xout is x after a periodic wrap. */
void ag_knot_span_find(const double* t, int spans, int periodic, double x, int* span, double* xout, int side);
void ag_fitfn_eval(const AG_FIT_FN* f, const double* x, const int* order, double* out, int* status);
void ag_fitfn_eval_dir(const AG_FIT_FN* f, const double* x, const double* w, double* out);
void ag_fitfn_sum(double** coef, int level, const int* counts, const int* strides, double** basis, double* out,
                  int dim);
void ag_fitfn_basis_window(const AG_FIT_FN* f, double x, int side, int b, int* window, int i, int* status);
int ag_diff_weights(int n, double** points, double* weights, const double* spacings, int dim);

/* ---- Fits: coefficient slots, unknowns and the least-squares system ----- */

/* Slot states besides unknown numbers and ties (k >= 0). */
enum { AG_SLOT_FREE = -2, AG_SLOT_FIXED = -1 };
/* Constraint variable c is held as state -3 - c. */
#define AG_SLOT_CVAR(c) (-3 - (c))

typedef struct AG_LSQ {
    int n;      /* doubles per right side */
    int rowcap; /* 2 nunknown */
    int nunknown;
    int nrows; /* normal-equation rows plus the hard rows below them */
    AG_MATRIX* mat;
    double** rhs;    /* rowcap right sides in one block */
    AG_MATRIX* cmat; /* constraint-variable columns per row, or null */
    /* The row being built. */
    int nent;
    int* pos; /* [nunknown] position in the row, -1 when absent */
    int* ent; /* [nunknown] unknowns in insertion order */
    double* val;
    double* crhs;
    AG_MATRIX* crow; /* its constraint-variable terms, or null */
    /* Soft rows closed (the user hook is asked on every hundredth), and the
     * index buffer that sorts a row's unknowns, grown to the longest row. */
    int soft_rows;
    int* sort_index;
    int sort_cap;
    /* Work tables of the rational surface basis for the rows of rational
     * surfaces. */
    AG_BASIS_WORK basis;
} AG_LSQ;

typedef struct AG_FIT {
    int mode; /* 0 scalar unknowns, 1 whole coefficient vectors */
    int nfn;
    int ncvar;
    int dim0;
    int unit; /* doubles per unknown and per right side */
    int nslots;
    int nunknown;
    int* status; /* [nslots] */
    AG_FIT_FN** fns;
    int* size;
    int* start;
    AG_LSQ* lsq;
} AG_FIT;

/* Row statuses. AG_ROW_REFUSED: memory for the row or one of its terms was
 * refused, nothing of it is in the system and the system is only fit to be
 * freed. AG_ROW_TERM_FAILED: a term of the row could not be added (a slot
 * never numbered, constraint variables without their row, a zero
 * homogeneous weight, a basis that could not be had); the row is dropped,
 * as what is left of it is not the condition asked for. */
enum {
    AG_ROW_OK = 0,
    AG_ROW_EMPTY = 1,
    AG_ROW_INCONSISTENT = 2,
    AG_ROW_NO_ROOM = 3,
    AG_ROW_REFUSED = 4,
    AG_ROW_TERM_FAILED = 5,
    AG_ROW_STOPPED = 911
};
/* 1 for a row status after which no more rows are added and the fit ends:
 * the user's stop, a refused row or a row that lost a term. Other statuses
 * drop only that row. */
int ag_fit_row_ends(int status);

void ag_fit_init_slots(AG_FIT* fit, int* status);
int ag_fitfn_flat_index(const AG_FIT* fit, int fn, const int* index);
int ag_fit_slot_of(const AG_FIT* fit, int fn, const int* index);
int ag_fit_slot_of_coord(const AG_FIT* fit, int fn, const int* index);
void ag_fit_fix_slot(AG_FIT* fit, int fn, const int* index);
void ag_fit_fix_coef(AG_FIT* fit, int fn, const int* index);
void ag_fit_fix_fn(AG_FIT* fit, int fn);
void ag_fit_free_coef(AG_FIT* fit, int fn, const int* index);
void ag_fit_cvar_slot(AG_FIT* fit, int fn, const int* index);
void ag_fit_cvar_coef(AG_FIT* fit, int fn, const int* index);
void ag_fit_fix_border(AG_FIT* fit, int fn, int a, int b, int c, int d);
void ag_fit_slot_tie(int x, int y, AG_FIT* fit, int* status);
void ag_fit_tie(AG_FIT* fit, int fn1, const int* index1, int fn2, const int* index2, int* status);
double* ag_fit_slot_value(int slot, const AG_FIT* fit);
double* ag_fit_coef_ptr(int* status, const int* index, int fn, const AG_FIT* fit);
void ag_fit_number_unknowns(AG_FIT* fit, int* status);
int ag_fit_mode(const AG_FIT* fit);
int ag_fit_fn_dim(const AG_FIT* fit, int fn);
void* ag_fit_fn_owner(const AG_FIT* fit, int fn);
int ag_fit_find_fn(const AG_FIT* fit, const void* owner);

void ag_fit_build_system(AG_FIT* fit, int* status);
void ag_lsq_cvar_init(AG_FIT* fit, int* status);
void ag_lsq_reset(AG_LSQ* lsq, int* status);
void ag_fit_reset(AG_FIT* fit, int* status);
void ag_fit_term(int* status, AG_FIT* fit, int slot, double x);
void ag_fit_term_at(AG_FIT* fit, double x, int fn, const int* index, int* status);
void ag_fit_rhs_add(AG_FIT* fit, double x);
void ag_fit_rhs_add_vec(AG_FIT* fit, const double* v);
void ag_fit_crow_sub(AG_FIT* fit, double x, int c, int* status);
void ag_lsq_row_soft(AG_LSQ* lsq, double x, int* status);
void ag_fit_row_soft(AG_FIT* fit, double x, int* status);
void ag_lsq_row_hard(AG_LSQ* lsq, int* status);
void ag_fit_row_hard(AG_FIT* fit, int* status);
void ag_lsq_row_clear(AG_LSQ* lsq, int* status);
/* Closes the current row hard or soft (weight w) after its terms reported
 * `terms`, its status in *status; a row that lost a term is dropped
 * instead, as it would be a false condition: AG_ROW_REFUSED when the term
 * was refused memory, else AG_ROW_TERM_FAILED. */
void ag_fit_row_close(AG_FIT* fit, int terms, int hard, double w, int* status);
void ag_fit_anchor_fn(AG_FIT* fit, int fn, double x, int* status);
int ag_lsq_square_check(AG_LSQ* lsq);
int ag_lsq_room(const AG_FIT* fit);
int ag_lsq_nhard(const AG_FIT* fit);
void ag_lsq_release(AG_LSQ* lsq, int* status);
void ag_lsq_free(AG_LSQ** plsq, int* status);
void ag_fit_release(AG_FIT* fit, int* status);

/* ---- Block vectors ------------------------------------------------------ */

/* Values in blocks, each change of which is also added, scaled, to other
 * vectors: kind 1 scatters a whole uniform block into target vectors (one
 * scatter entry per block), kind 0 each element of sized blocks into
 * target doubles (one entry per element). The caller fills the scatter
 * tables from ag_alloc: entry e has nscat[e] coefs and targets. */
typedef struct AG_BLOCK_VEC {
    int kind; /* -1 new, 0 scalar scatter, 1 vector scatter */
    int count;
    int* nscat;
    double** coefs;
    double*** targets;
    int total;
    double* values;
    int nblocks;
    int* bsize; /* null for uniform blocks */
    int* boff;
    int width;
} AG_BLOCK_VEC;

AG_BLOCK_VEC* ag_bvec_new(void);
void ag_bvec_set_sizes(AG_BLOCK_VEC* v, int count, const int* sizes, int* status);
int ag_bvec_set_uniform(AG_BLOCK_VEC* v, int width, int* status);
void ag_bvec_get(const AG_BLOCK_VEC* v, int block, double* out, int* status);
void ag_bvec_add(AG_BLOCK_VEC* v, int block, const double* vector, int* status);
/* Sets the block to vector, scattering the change; vector is left holding
 * the new block. */
void ag_bvec_set(AG_BLOCK_VEC* v, int block, double* vector);
void ag_bvec_free_scatter(AG_BLOCK_VEC* v);
void ag_bvec_free(AG_BLOCK_VEC** pv);

/* ---- Making, solving and freeing a fit, and its value rows -------------- */

AG_FIT* ag_fit_new(void** objects, int count, int mode, int* status);
AG_FIT* ag_fit_new_one(void* object, int vector_mode, int* status);
void ag_fit_free(AG_FIT** pfit, int* status);
/* Solves the system and writes the unknowns into the coefficient vectors;
 * on a solver failure *status is set (AG_MAT_SOLVE_REFUSED when memory was
 * refused) and no coefficient changes. */
void ag_fit_solve(AG_FIT* fit, int* status);

/* Terms scale * v . D f(p) added to the current row, not closed. */
void ag_fit_dot_terms(AG_FIT* fit, double scale, const double* v, int fn, const double* p, const int* orders,
                      int* status);
/* scale * D f(p) = vector (zero when null): hard rows, or soft rows of
 * weight w. One row per coordinate in scalar mode. The status is the worst
 * row status. */
void ag_fit_value_eq(AG_FIT* fit, double scale, const double* vector, int fn, const double* p, const int* orders,
                     int* status);
void ag_fit_value_w(AG_FIT* fit, double scale, const double* vector, int fn, const double* p, const int* orders,
                    double w, int* status);
void ag_fit_interp_eq(AG_FIT* fit, const double* point, int fn, const double* p, int* status);
void ag_fit_data_w(AG_FIT* fit, const double* point, int fn, const double* p, double w, int* status);

/* sum coefs(i) D f_fns(i)(p(i)) = rhs (zero when null), with orders(i)
 * null for values: hard rows, or soft rows of weight w. */
void ag_fit_combo_eq(AG_FIT* fit, int count, const double* coefs, const int* fns, const double* const* p,
                     const int* const* orders, const double* rhs, int* status);
void ag_fit_combo_w(AG_FIT* fit, int count, const double* coefs, const int* fns, const double* const* p,
                    const int* const* orders, const double* rhs, double w, int* status);
/* D f(p) parallel to v: hard rows, one per coordinate but v's largest;
 * soft rows (v v^T - |v|^2 I) D f(p) = 0 of weight w. v . D_j f(p) = 0 for
 * every parameter j, hard. Status -1 in vector mode. */
void ag_fit_parallel_eq(AG_FIT* fit, int fn, const double* p, const int* orders, const double* v, int* status);
void ag_fit_parallel_w(AG_FIT* fit, int fn, const double* p, const int* orders, const double* v, double w, int* status);
void ag_fit_perp_partials_eq(AG_FIT* fit, int fn, const double* p, const double* v, int* status);

/* Ties made before the system is built: the first k coefficient rows of
 * direction dir to the last k (k = degree for a periodic function; more
 * than the degree is status 1 with nothing tied), or a whole end row to
 * one value (a pole). */
void ag_fit_wrap_tie(AG_FIT* fit, int fn, int dir, int k, int* status);
void ag_fit_periodic_tie(AG_FIT* fit, int fn, int dir, int* status);
void ag_fit_pole_tie(AG_FIT* fit, int fn, int dir, int end, int* status);

/* ---- The span sampler and pointer blocks of the spline fits ------------ */

/* Walks a spline's spans of nonzero length, k samples per span: at the
 * midpoints of k equal steps (mode 1) or at their starts, ending on the
 * end knot (mode 2). */
typedef struct AG_BS_SAMPLER {
    double t;
    int mode;
    int state; /* -1 new span, 0 running, 1 finished */
    AG_SPLINE* bs;
    AG_CNODE* node;
    double tend;
    double h;
    int k;
    int count;
} AG_BS_SAMPLER;

int ag_bs_sampler_init(AG_SPLINE* bs, int k, AG_BS_SAMPLER* s, int mode);
/* 1 the next sample of the same span, -1 the first of a new span (also on
 * the first call), 0 finished. */
int ag_bs_sampler_next(AG_BS_SAMPLER* s);

/* count pointers, step doubles apart, into one block; freed together. */
double** ag_ptr_block_new(int count, int step);
void ag_ptr_block_free(double*** pblock, int count, int step);

/* ---- Geometric conditions on one function of a fit ----------------------- */

/* Scalar mode only. Status -1 in vector mode, -2 for a tangent on an object
 * that is not a spline, -3 for a direction in a dimension other than 2
 * and 3, 1 for a function or object of the wrong kind, else the worst row
 * status. The _eq forms add hard rows, the _w forms soft rows of weight x;
 * a null weight pointer means hard. */
void ag_fit_tangent_eq(AG_FIT* fit, int fn, double t, const double* T, int* status);
void ag_fit_tangent_w(AG_FIT* fit, int fn, double t, const double* T, double x, int* status);
void ag_fit_pt_on_line_eq(AG_FIT* fit, int fn, const double* p, const double* Q, const double* T, int* status);
void ag_fit_pt_on_line_w(AG_FIT* fit, int fn, const double* p, const double* Q, const double* T, double x, int* status);
void ag_fit_pt_on_plane_eq(AG_FIT* fit, int fn, const double* p, const double* Q, const double* m, int* status);
void ag_fit_pt_on_plane_w(AG_FIT* fit, int fn, const double* p, const double* Q, const double* m, double x,
                          int* status);
void ag_fit_normal_eq(AG_FIT* fit, int fn, const double* uv, const double* n, int* status);
void ag_fit_normal_w(AG_FIT* fit, int fn, const double* uv, const double* n, double x, int* status);
/* Curve function c at t against surface function s at the n (u, v) pairs
 * of uv: C(t) - mean S keeps its current value. */
void ag_fit_crv_pt_mean(AG_FIT* fit, int c, double t, int s, int n, const double* uv, const double* weight,
                        int* status);
void ag_fit_crv_on_srf_pt(AG_FIT* fit, int c, double t, int s, const double* uv, const double* weight, int* status);
void ag_fit_crv_smooth(AG_FIT* fit, int fn, double x, int* status);
/* Ties from the surface's forms and poles; made before the system. */
void ag_fit_srf_end_conditions(AG_FIT* fit, int fn, int* status);

/* Projection of q onto srf (dimension 3): uv and, when P is given, the
 * point; *flag 0 when q lies on the normal line there, else 1 (also when
 * srf cannot be evaluated there). */
void ag_srf_project_pt(double* P, AG_SURFACE* srf, double* uv, const double* q, int* flag);
/* How far A(u, v) lies from B: the distance to its closest point on B and
 * the difference of the unit normals there; *flag 1 when the projection
 * fails or A cannot be evaluated. Either output may be null. */
void ag_srf_srf_deviation(AG_SURFACE* A, double u, double v, AG_SURFACE* B, double* d, double* e, int* flag);
/* Conditions through a reference surface R on a surface function of
 * dimension 3: P interpolated at its projection's parameters (with normal
 * rows n . f_u = n . f_v = 0 there, scaled by R's partials), or the
 * function's own point at uv pulled onto R (with normal rows along R's
 * normal). Status 1 when a projection fails or a row cannot be added,
 * AG_ROW_TERM_FAILED when a row lost a term, AG_ROW_REFUSED when memory for
 * a row was refused, AG_ROW_STOPPED on the user's stop. */
void ag_fit_pt_proj_eq(AG_FIT* fit, int fn, const double* P, AG_SURFACE* R, int* status);
void ag_fit_pt_proj_w(AG_FIT* fit, int fn, const double* P, AG_SURFACE* R, double x, int* status);
void ag_fit_pt_normal_proj_eq(AG_FIT* fit, int fn, const double* P, const double* n, AG_SURFACE* R, int* status);
void ag_fit_pt_normal_proj_w(AG_FIT* fit, int fn, const double* P, const double* n, AG_SURFACE* R, double a, double b,
                             int* status);
void ag_fit_onto_srf_eq(AG_FIT* fit, int fn, const double* uv, AG_SURFACE* R, int* status);
void ag_fit_onto_srf_w(AG_FIT* fit, int fn, const double* uv, AG_SURFACE* R, double x, int* status);
void ag_fit_onto_srf_normal_w(AG_FIT* fit, int fn, const double* uv, AG_SURFACE* R, double a, double b, int* status);
void ag_fit_onto_srf_normal_eq(AG_FIT* fit, int fn, const double* uv, AG_SURFACE* R, int interpolate, int* status);

/* The partial derivative of a curve (orders[0]) or surface (orders[0],
 * orders[1]) at p; a negative order is taken from the left or below. -1
 * for another object or a total order above 14. */
int ag_eval_deriv(const double* p, void* ob, const int* orders, double* out);

/* A walk over a surface's spans: kind 1 a grid of ku x kv sub-steps per
 * span, 10/12 along the v-min/v-max edge, 11/13 along the u-max/u-min edge;
 * a negative kind nests a walk inside the current one. */
enum { AG_SRF_SAMPLER_LEVELS = 10 };
typedef struct AG_SRF_SAMPLER_LEVEL {
    int kind;
    AG_SURFACE* srf;
    AG_SNODE* unode; /* current u span, on the bottom row */
    AG_SNODE* vnode; /* current v span, on the left column */
    double* uend;
    double* vend;
    int ku, kv;
    int cu, cv;
    double du, dv;
    double su, sv; /* the outer walk's place */
    int fresh;
} AG_SRF_SAMPLER_LEVEL;

typedef struct AG_SRF_SAMPLER {
    double u, v;
    int depth;
    AG_SRF_SAMPLER_LEVEL level[AG_SRF_SAMPLER_LEVELS];
} AG_SRF_SAMPLER;

/* The level index, or -1 for an unknown kind or too deep a nesting. */
int ag_srf_sampler_init(AG_SURFACE* srf, int ku, int kv, AG_SRF_SAMPLER* w, int kind);
/* 1 next sample in the span, -1 first of a new span, -2 a nested walk
 * ended, 0 finished. */
int ag_srf_sampler_next(AG_SRF_SAMPLER* w);
/* Soft rows Suu = 0, Suv = 0 (double weight) and Svv = 0 at every grid
 * sample, weight x / (mu mv); 1 when the object is not a surface. */
void ag_fit_srf_smooth(AG_FIT* fit, int fn, double x, int* status);

/* Distances of m target points T from a surface, after k Gauss-Newton steps
 * from the start parameters uv (pairs) kept inside the domain; the least
 * distance seen. *flag 1 when a step's system was singular, 2 when the
 * surface could not be evaluated (AG_SRF_PTS_DISTANCE_ERR detail 1 through
 * the error hook; the distances from that point on not found). */
enum { AG_SRF_PTS_DISTANCE_ERR = 7452 };
void ag_srf_pts_distance(AG_SURFACE* srf, double** T, double** uv, int m, int k, double* d, int* flag);

/* Pairs (t, s): A sampled at n equally spaced parameters over its domain,
 * s the parameter of the closest point on B, for the samples where it was
 * found; a block of *count pairs for ag_ptr_block_free(pairs, count, 2).
 * 0, or with no pairs: -1 when A cannot be evaluated (AG_FIT_SAMPLE_ERR
 * detail 7), AG_FIT_REFUSED when memory is refused (AG_FIT_MEMORY_ERR
 * detail 10). */
int ag_crv_crv_param_pairs(void* A, void* B, int n, double*** pairs, int* count);

/* ---- Spline fits ---------------------------------------------------------- */

/* Least-squares fit of bs's control points to n points P at parameters u,
 * with optional end points and tangents and smoothing weights a (first
 * derivative) and b (second). 0 success, 1 failure (refused memory heard
 * as AG_FIT_MEMORY_ERR detail 9); on failure the control points are as
 * they were. */
int ag_bs_fit_step(AG_SPLINE* bs, int n, double** P, const double* u, const double* start, const double* start_tan,
                   const double* end, const double* end_tan, double a, double b);
/* Soft data rows P, tangent directions D and derivative normals G at u(i);
 * hard points Q, tangents T and derivative normals H at w(j); null entries
 * and arrays are skipped. 0 success, 4 periodic set-up failed, 1/2/3 a
 * point/tangent/normal condition failed (10 when no room was left for it),
 * -1 the fit could not be made, else minus the row or solver status;
 * refused memory is heard as AG_FIT_MEMORY_ERR detail 9. */
int ag_bs_fit_constrained(AG_SPLINE* bs, int n, double** P, double** D, double** G, const double* u, int m, double** Q,
                          double** T, double** H, const double* w, double a, double b);
int ag_bs_fit_pts_derivs(AG_SPLINE* bs, int n, double** P, double** G, const double* u, int m, double** Q, double** H,
                         const double* w, double a, double b);

/* ---- Parameter iterations ---------------------------------------------- */

enum { AG_PARAM_MAX = 10 };

/* Parameters on splines and on curves driven together: step_fn proposes
 * targets from the current values, eval_fn writes err (at most 1 counts as
 * converged); either sets fail to abort. */
typedef struct AG_PARAM_SOLVER {
    double err;
    int fail;
    int n_bs;
    int n_crv;
    AG_SPLINE* bs[AG_PARAM_MAX];
    AG_CURVE* crv[AG_PARAM_MAX];
    int bs_form[AG_PARAM_MAX]; /* 1 or more: closed, parameters wrap round */
    int crv_form[AG_PARAM_MAX];
    double bs_t[AG_PARAM_MAX];
    double crv_t[AG_PARAM_MAX];
    double bs_target[AG_PARAM_MAX];
    double crv_target[AG_PARAM_MAX];
    void (*step_fn)(struct AG_PARAM_SOLVER* s);
    void (*eval_fn)(struct AG_PARAM_SOLVER* s);
    void* user;
    int max_iter;
    int max_small; /* evaluations after an error below 1 that end the solve */
} AG_PARAM_SOLVER;

/* 0 converged, 1 not, -1 aborted by a callback. */
int ag_param_solve(AG_PARAM_SOLVER* s);
/* Clamps t to the domain, makes its span current and reports whether t
 * sits at the span's start (-1), end (1) or inside (0). */
void ag_bs_param_clamp(AG_SPLINE* bs, int* side, double* t);
double ag_param_step_factor(const AG_PARAM_SOLVER* s);
void ag_param_overshoot(double target, double current, double end, double start, double* factor);
void ag_param_move_bs(double factor, int* sides, AG_PARAM_SOLVER* s, int i);
void ag_param_move_crv(double factor, int* sides, AG_PARAM_SOLVER* s, int i);

/* A value at t (a proposed parameter or an error); setting *err aborts. */
typedef double (*AG_PARAM_FN)(double t, void* data, int* err);
/* Drives *t by step_fn for at most n steps (renewed on entering a new span)
 * and n_bad small-error steps. 0 final error at most 1, 1 otherwise, -1 a
 * callback failed. */
int ag_bs_param_iterate(AG_SPLINE* bs, double* t, AG_PARAM_FN step_fn, AG_PARAM_FN err_fn, void* data, int n,
                        int n_bad);

/* A damped Newton problem: evaluate sets objective at the current point,
 * accept takes the current point as the base of a new step, step moves to
 * base + factor times the step. */
typedef struct AG_NEWTON2 {
    double objective;
    int fail;
    int max_iter;
    int max_small; /* steps with an objective below 1 that end the drive */
    void (*evaluate)(struct AG_NEWTON2* p);
    void (*accept)(struct AG_NEWTON2* p);
    void (*step)(struct AG_NEWTON2* p, double factor);
    void* user;
} AG_NEWTON2;

/* 0 done, -1 aborted by a callback. */
int ag_newton2_drive(AG_NEWTON2* p);

#ifdef __cplusplus
}
#endif

#endif
