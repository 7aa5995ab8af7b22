/* The kernel's piecewise curve: a ring of splines with one continuous
 * parameter, its class methods and edits, closest parameters, arc length
 * and points at a length; the class records the curves register at
 * start-up, with those parked for the modules above. */
#ifndef QM_GEOMETRY_AG_CURVE_H
#define QM_GEOMETRY_AG_CURVE_H

#include "geometry/ag_spline.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AG_CURVE {
    int type;
    int dim;
    int nbs;
    int form;
    AG_SPLINE* bs0;
    AG_SPLINE* bs;
    AG_BOX* box;
} AG_CURVE;

/* A link of a curve list, and the list: a linear chain of links that owns
 * its curves. */
typedef struct AG_CRVS {
    struct AG_CRVS* next;
    struct AG_CRVS* prev;
    AG_CURVE* crv;
} AG_CRVS;

typedef struct AG_CRVS_LIST {
    int type;
    int n;
    AG_CRVS* crvs0;
    AG_CRVS* crvs;
} AG_CRVS_LIST;

/* ---- Class records and start-up ------------------------------------------------- */

/* The curves' start-up, one entry of the kernel's start-up table. */
void ag_curves_init(AG_CLASS** table);
AG_CLASS** ag_register_spline(AG_CLASS** table);
AG_CLASS** ag_register_curve(AG_CLASS** table);
AG_CLASS** ag_register_crvs_list(AG_CLASS** table);
AG_CLASS** ag_register_compact_spline(AG_CLASS** table);
/* Records of the classes built above the curves, registered by the topmost
 * module until their own modules take them over. */
AG_CLASS** ag_register_xcc_header(AG_CLASS** table);
AG_CLASS** ag_register_mesh(AG_CLASS** table);
AG_CLASS** ag_register_meshvertex(AG_CLASS** table);
AG_CLASS** ag_register_meshedge(AG_CLASS** table);
AG_CLASS** ag_register_meshface(AG_CLASS** table);
AG_CLASS** ag_register_tribezier(AG_CLASS** table);
AG_CLASS** ag_register_compact_surface(AG_CLASS** table);
AG_CLASS** ag_register_srfs_list(AG_CLASS** table);
AG_CLASS** ag_register_xcs_header(AG_CLASS** table);
AG_CLASS** ag_register_xss_3d_header(AG_CLASS** table);
AG_CLASS** ag_register_xss_header(AG_CLASS** table);
AG_CLASS** ag_register_tedge(AG_CLASS** table);
AG_CLASS** ag_register_boundary(AG_CLASS** table);
AG_CLASS** ag_register_face(AG_CLASS** table);
AG_CLASS** ag_register_shell(AG_CLASS** table);
AG_CLASS** ag_register_part(AG_CLASS** table);
AG_CLASS** ag_register_assembly(AG_CLASS** table);
AG_CLASS** ag_register_xff_header(AG_CLASS** table);
AG_CLASS** ag_register_plate(AG_CLASS** table);
AG_CLASS** ag_register_tss_mesh(AG_CLASS** table);

/* ---- Records and structure -------------------------------------------------------- */

AG_CURVE* ag_crv_new(int dim);
AG_CURVE* ag_crv_from_bs(AG_SPLINE* bs);
void ag_crv_append_bs(AG_CURVE* crv, AG_SPLINE* bs);
AG_CURVE* ag_crv_copy(AG_CURVE* src, AG_CURVE* target);
int ag_crv_count_bs(const AG_CURVE* crv);
/* The curve's form: 0 open, 1 closed, -1 a gap between neighbours; -2 when
 * the curve is missing or an end of its splines cannot be evaluated (then
 * nothing is kept and AG_CRV_JOIN_ERR detail 3 goes through the error hook). */
int ag_crv_form(AG_CURVE* crv);
int ag_crv_get_domain(const AG_CURVE* crv, double* out);
int ag_crv_snap_param(const AG_CURVE* crv, double* t);
AG_SPLINE* ag_crv_locate_bs(AG_CURVE* crv, double* t);
int ag_crv_end_pt(AG_CURVE* crv, int end, double* P);
void ag_crv_set_start_param(double t, AG_CURVE* crv);
void ag_crv_reverse(AG_CURVE* crv);
/* Moves every knot by -(start + end) of the domain: after ag_crv_reverse
 * the curve is back on its former domain. Alone it shifts the parameters
 * and leaves the direction (the twin side of a shared edge relies on
 * that). */
void ag_crv_reverse_params(AG_CURVE* crv);
void ag_crv_reverse_keep_domain(AG_CURVE* crv);
AG_CURVE* ag_crv_join(AG_CURVE* a, AG_CURVE* b);
/* Cuts crv at t: crv keeps the part after t and the part before is a new
 * curve; crv itself when t is at or after the end, none when nothing lies
 * before t. ag_crv_split_at answers that through *front and returns 0, or
 * AG_CRV_SPLIT_REFUSED when memory ran out: *front null, crv as it was, and
 * in the error hook AG_BS_SPLIT_ERR (a spline's cut) or AG_CRV_SPLIT_ERR
 * (the new curve's record, detail 1). ag_crv_split answers null for a
 * refusal too: a caller that must tell the two apart uses the _at form. */
enum { AG_CRV_SPLIT_REFUSED = -1, AG_CRV_SPLIT_ERR = 7413 };
int ag_crv_split_at(AG_CURVE* crv, double t, AG_CURVE** front);
AG_CURVE* ag_crv_split(AG_CURVE* crv, double t);
/* The stretch [a, b] of crv (both taken into its domain) as a curve of its
 * own; null when the stretch is empty. A copy or cut that cannot be made
 * (memory) answers null too, with AG_CRV_EXTRACT_ERR through the error
 * hook into *err: detail 1 the copy, 2 and 3 a cut. */
enum { AG_CRV_EXTRACT_ERR = 7399 };
AG_CURVE* ag_crv_extract(AG_CURVE* crv, double a, double b, int* err);
/* crv without the stretch [a, b], as a new curve of the parts either side
 * (form -1 when both remain); null when nothing remains, and null with
 * AG_CRV_EXTRACT_ERR in *err when memory ran out (heard once in the hook). */
AG_CURVE* ag_crv_remove_section(AG_CURVE* crv, double a, double b, int* err);
void ag_bs_ring_splice(AG_SPLINE* a, AG_SPLINE* b);
AG_SPLINE* ag_bs_ring_copy(AG_SPLINE* bs);
int ag_obj_start_pt(void* ob, double* P);
/* Joins each neighbour pair of the curve's splines that meet (one degree
 * and representation, both open) and starts the curve at t: the number of
 * joints left, or AG_CRV_JOIN_REFUSED when memory ran out (the curve as it
 * was; AG_CRV_JOIN_ERR through the error hook, detail 1 the work copy, 2 an
 * end point; detail 3 is heard from ag_crv_form, 4 from ag_bs_join). */
enum { AG_CRV_JOIN_REFUSED = -1, AG_CRV_JOIN_ERR = 7417 };
int ag_crv_join_splines(double t, AG_CURVE* crv);
/* The curve as one spline of its highest degree, rational when any piece
 * is; null when its pieces do not make one (a jump or a closed piece
 * between others) or memory ran out; the curve itself unchanged. */
AG_SPLINE* ag_crv_to_bs(AG_CURVE* crv);
int ag_crv_split_at_params(AG_CURVE* crv, double tol, int count, const double* params);
/* Splits the curve's splines at their inner knots where the tangent turns
 * by more than half a degree: the number of splits, or
 * AG_CRV_KINKS_REFUSED when a cut ran out of memory (the cut has reported
 * it; the splits made so far stay, the curve's points unchanged). */
enum { AG_CRV_KINKS_REFUSED = -1 };
int ag_crv_split_at_kinks(AG_CURVE* crv);
/* A list holding crv (none when NULL), or NULL when a record cannot be had;
 * crv then stays the caller's. */
AG_CRVS_LIST* ag_crvs_list_new(AG_CURVE* crv);
/* crv as the new last curve: 1, or 0 when the list is missing or the link
 * cannot be had (the list is as it was and crv stays the caller's). */
int ag_crvs_list_append(AG_CRVS_LIST* list, AG_CURVE* crv);
int ag_crvs_list_free(AG_CRVS_LIST** plist);
void* ag_crvs_list_create(void);
int ag_crvs_list_free_m(void** plist);
int ag_crvs_list_count(void* list);
AG_CURVE* ag_crvs_list_to_crv(AG_CRVS_LIST* list);
/* Kinks: tangents that turn by more than the angle tolerance at a knot. Each
 * finder writes the kink's parameter and answers 1, or answers 0. */
int ag_bs_kink_at_node(AG_SPLINE* bs, double* t);
int ag_crv_kink_at_bs_end(AG_CURVE* crv, double* t);
int ag_crv_bs_find_kink(AG_CURVE* crv, int check_end, double* t);
int ag_crvs_list_find_kink(AG_CRVS_LIST* list, double* t);
int ag_crvs_list_split_current(AG_CRVS_LIST* list, double t);
/* Every curve of list split at its kinks: the number of splits, or
 * AG_CRVS_SPLIT_REFUSED when a curve cannot be split at a kink it has (the
 * list then holds the curves split off so far and the rest of that curve whole;
 * AG_CRVS_SPLIT_ERR goes through the error hook). */
enum { AG_CRVS_SPLIT_REFUSED = -1, AG_CRVS_SPLIT_ERR = 7408 };
int ag_crvs_list_split_at_kinks(AG_CRVS_LIST* list);
/* ag_crv_end_pt's answer: 0, or -1 when there is no point. */
int ag_crv_end_pt_rc(AG_CURVE* crv, int end, double* P);
/* a and b joined where an end of one meets an end of the other; null when
 * no ends meet or an end point cannot be had. */
AG_CURVE* ag_crv_join_at_ends(AG_CURVE** pa, AG_CURVE** pb);
int ag_crv_start_at_min_param(AG_CURVE* crv);
/* The splines of crv, in whatever order, gathered into chains whose ends
 * meet end to start within tol (at least the kernel's point tolerance),
 * one curve per chain appended to *plist (made when null), each starting
 * at parameter t and its splines joined into one where join is set. crv
 * is left empty for its owner to free. The list, or null without memory
 * or when an end of its splines cannot be evaluated. */
AG_CRVS_LIST* ag_crv_split_chains(double t, AG_CURVE* crv, int join, double tol, AG_CRVS_LIST** plist);
int ag_crv_next_span(AG_CURVE* crv, AG_SPLINE** pbs, AG_CNODE** pnode);
int ag_crv_prev_span(AG_CURVE* crv, AG_SPLINE** pbs, AG_CNODE** pnode);
/* A new curve (spline) from a spline, curve, list of one curve or, through
 * the topology hook, an edge or boundary, the curve split at its kinks, in
 * *out: 0 (*out null for a list not of one curve); -1 without out, -2
 * without ob, -3 for another type or when the copy, its split at the kinks
 * or the spline cannot be had (heard: a refused copy as AG_CRV_FROM_OBJ_ERR
 * detail 1, a refused split where it was cut), -9 for a curve whose form
 * cannot be told (a gap, or an end that cannot be evaluated: heard from
 * ag_crv_form); else the hook's code. */
enum { AG_CRV_FROM_OBJ_ERR = 7438 };
int ag_crv_from_obj(void* ob, AG_CURVE** out);
int ag_bs_from_obj(void* ob, AG_SPLINE** out);
int ag_obj_end_pt(void* ob, double* P);

/* ---- Evaluation by spline and span ----------------------------------------------------- */

int ag_crv_find_bs(AG_CURVE* crv, double* t);
int ag_crv_eval_derivs(double t, int n, AG_CURVE* crv, AG_CNODE* list);
int ag_bs_eval_derivs_wrap(double t, int n, AG_SPLINE* bs, AG_CNODE* list);
int ag_crv_eval_frenet(double t, AG_CURVE* crv, double* T, double* curvature, double* N, double* B, double* torsion);
int ag_bs_eval_frenet(double t, AG_SPLINE* bs, double* T, double* curvature, double* N, double* B, double* torsion);

/* ---- Class methods --------------------------------------------------------------------- */

int ag_crv_check(void* crv);
int ag_crv_check_report(void* crv, int level);
int ag_crv_compare(void* a, void* b);
int ag_crv_print(void* crv, int level);
int ag_crv_read(void* stream, void* crv);
int ag_crv_write(void* crv, void* stream);
void* ag_crv_copy_m(void* crv);
void* ag_crv_create(void);
int ag_crv_free(void** pcrv);
void* ag_crv_child(void* crv, int i);
int ag_crv_count(void* crv);
AG_BOX* ag_crv_box(void* crv);
int ag_crv_box_invalidate(void* crv);
int ag_crv_dim(void* crv);
int ag_crv_domain(void* crv, double* out);
int ag_crv_eval(double t, void* crv, int side, int n, double** out);
int ag_crv_n_spans(void* crv);
int ag_crv_breaks(void* crv, double* out);
int ag_crv_param_class(void* crv, double t);
void* ag_crv_split_m(void* crv, double t);
int ag_crv_closest_param_m(void* crv, const double* P, double* t);
int ag_crv_translate(void* crv, const double* v);
int ag_crv_scale(void* crv, const double* p, double s);
int ag_crv_transform(void* crv, double** rows);
int ag_crv_mirror(void* crv, const double* p, const double* n);

/* ---- Closest parameter -------------------------------------------------------------------- */

/* Candidate generator: given a one-span POWER01 copy of a span and the
 * caller's data, points *out at candidate parameters in [0, 1] and returns
 * their number, or -1 for the default candidates. */
typedef int (*ag_closest_cand_fn)(AG_SPLINE* span, void* data, double** out);

/* Data of the perpendicular-foot generator: the query point, then room for
 * the candidates it finds. */
typedef struct AG_CLOSEST_FOOT {
    const double* P;
    double* cand;
    int size;
} AG_CLOSEST_FOOT;

int ag_closest_cand_default(AG_SPLINE* span, void* data, double** out);
int ag_closest_cand_perp(AG_SPLINE* span, void* data, double** out);
int ag_bs_foot_params(const double* P, AG_SPLINE* span, double q0, double q1, double* out);
int ag_bs_span_closest(AG_SPLINE* span, ag_closest_cand_fn gen, void* data, const double* P, double* d2, double* s);
int ag_power_span_closest(AG_SPLINE* span, const double* P, double* s);
/* The closest parameter to P on a span (the spline's current node), a
 * spline or a curve: 1 found (*t; the spline's node or the curve's spline
 * at it), 0 none, or AG_CLOSEST_REFUSED when memory ran out (*t and the
 * current node undefined; AG_CLOSEST_ERR through the error hook, detail
 * 1 a span's segment, 2 the visiting order). With d2 > -1 on entry only
 * points nearer than its square root count; *d2 the best squared
 * distance. The _foot forms take perpendicular feet only. */
enum { AG_CLOSEST_REFUSED = -1, AG_CLOSEST_ERR = 7411 };
int ag_bs_span_closest_m(AG_SPLINE* bs, ag_closest_cand_fn gen, void* data, const double* P, double* d2, double* t,
                         int* flag);
int ag_bs_closest_param_fn(AG_SPLINE* bs, ag_closest_cand_fn gen, void* data, const double* P, double* d2, double* t,
                           int* flag);
int ag_bs_closest_param(AG_SPLINE* bs, const double* P, double* t, int* flag);
int ag_bs_closest_foot(AG_SPLINE* bs, void* data, const double* P, double* t, int* flag);
int ag_crv_closest_param_fn(AG_CURVE* crv, ag_closest_cand_fn gen, void* data, const double* P, double* d2, double* t,
                            int* flag);
int ag_crv_closest_param(AG_CURVE* crv, const double* P, double* t, int* flag);
int ag_crv_closest_foot(AG_CURVE* crv, void* data, const double* P, double* t, int* flag);
int ag_power_closest_param(AG_SPLINE* bs, const double* P, double* t);
int ag_closest_param_guess(void* ob, const double* P, int n, double* t);
int ag_closest_param_newton(void* ob, const double* P, double* t, int n);
int ag_brent_min_dist(const double* P, double a, double b, double c, double fb, double* t, int n, void* ob);
int ag_bs_closest_param_m(void* bs, const double* P, double* t);

/* ---- Spline geometry methods ----------------------------------------------------------------- */

int ag_bs_get_box(void* bs, double* min, double* max);
int ag_bs_set_box(void* bs, const double* min, const double* max);
int ag_bs_mirror(void* bs, const double* p, const double* n);
int ag_bs_scale(void* bs, const double* p, double s);
int ag_bs_translate(void* bs, const double* v);
int ag_bs_transform(void* bs, double** rows);
int ag_bs_pt_on(void* bs, const double* P, double tol, double* t);
int ag_bs_param_class(void* bs, double t);

/* ---- Arc length ------------------------------------------------------------------------------ */

#define AG_ATTR_LENGTH_CACHE 21

typedef struct AG_LEN_ENTRY {
    struct AG_LEN_ENTRY* next;
    struct AG_LEN_ENTRY* prev;
    AG_CNODE* node;
    double length;
} AG_LEN_ENTRY;

typedef struct AG_LENGTH_CACHE {
    double tolerance;
    double total;
    AG_LEN_ENTRY* entries;
} AG_LENGTH_CACHE;

AG_LENGTH_CACHE* ag_len_cache_new(double tolerance);
AG_LEN_ENTRY* ag_len_cache_add(AG_LEN_ENTRY* after, AG_CNODE* node, double length);
void ag_len_cache_free(AG_LENGTH_CACHE** pcache);
void ag_len_cache_release(void** pdata);

/* |C'(t)|; NaN when the derivative cannot be evaluated. */
double ag_bs_speed_fn(double t, void* bs);

/* The speed of the current span of a spline, ready for many evaluations.
 * Spans of degree 2 to AG_SPEED_MAX_DEGREE read from their control points
 * keep monomial coefficients on the local parameter s = (t - t0) / width,
 * `terms` per coordinate: of the derivative when non-rational, of the
 * homogeneous coordinates and weight when rational. Other spans (terms 0)
 * are evaluated through ag_bs_speed_fn. */
#define AG_SPEED_MAX_DEGREE 15
typedef struct AG_SPAN_SPEED {
    AG_SPLINE* bs;
    int dim, terms, rational;
    double t0, width;
    double d[(AG_SPEED_MAX_DEGREE + 1) * AG_MAX_DIM];
} AG_SPAN_SPEED;

void ag_span_speed_init(AG_SPAN_SPEED* sp, AG_SPLINE* bs);
double ag_span_speed(const AG_SPAN_SPEED* sp, double t);
/* Integral of the speed over [a, b] by adaptive Gauss-Kronrod; 0 when the
 * error estimate is within tol, 1 when the bounded work ran out first (out
 * then holds the best estimate), 2 when the speed cannot be evaluated (out
 * 0). The span and spline lengths pass these on as their flags (2 also
 * for a point of a circular span that cannot be evaluated); a spline's
 * length counts such spans in *fails and keeps no cache. */
int ag_span_speed_integrate(const AG_SPAN_SPEED* sp, double a, double b, double tol, double* out);
double ag_bs_length_between(AG_SPLINE* bs, double a, double b, double tol, int* flag);
double ag_bs_span_length(AG_SPLINE* bs, double tol, int* flag);
double ag_arc_length_3pt(const double* P, const double* Q, const double* R, int dim);
double ag_bs_length(AG_SPLINE* bs, double tol, int* fails);
double ag_crv_length(AG_CURVE* crv, double tol, int* count);
double ag_bs_span_length_to(AG_SPLINE* bs, double t, double tol, int* flag);
double ag_bs_length_to(AG_SPLINE* bs, double t, double tol, int* flag);
double ag_crv_length_to(AG_CURVE* crv, double t, double tol, int* flag);
int ag_circ_span_param(const double* P0, double w0, const double* P1, const double* P2, double w2, double c, int dim,
                       double* u, int* fallback);
/* The point at length s into the current span (of length L): 0, or
 * negative when it cannot be evaluated (*flag 2 when an end of a circular
 * span could not be); *flag 1 when the length is not within tol. */
int ag_bs_span_pt_at_length(AG_SPLINE* bs, double s, double L, double tol, double* P, double* t, int* flag);
/* The point at length s and its parameter: 1 inside, 2 at the start, 3 at
 * the end (s past either), *flag 1 when a length is not within tol; 0 for
 * no spline or curve, or when the point cannot be had (heard once:
 * AG_ARC_LENGTH_ERR detail 1 the point cannot be evaluated, 2 no length
 * cache could be kept to search). */
enum { AG_ARC_LENGTH_ERR = 7424 };
int ag_bs_pt_at_length(AG_SPLINE* bs, double s, double tol, double* P, double* t, int* flag);
int ag_bs_pt_at_length_frac(AG_SPLINE* bs, double f, double tol, double* P, double* t, int* flag);
int ag_crv_pt_at_length(AG_CURVE* crv, double s, double tol, double* P, double* t, int* flag);
int ag_crv_pt_at_length_frac(AG_CURVE* crv, double f, double tol, double* P, double* t, int* flag);
int ag_crv_pt_at_length_from(AG_CURVE* crv, double t0, double s, double tol, double* P, double* t, int* flag);
/* -1 when P lies within tol of the start (*t its parameter), 1 of the end,
 * 0 neither; 2 when the domain or an end cannot be had (heard once:
 * AG_ARC_LENGTH_ERR detail 1). */
int ag_crv_pt_at_end(const double* P, AG_CURVE* crv, double tol, double* t);
/* The length up to *t, or up to P's closest point: 0, -1 without length,
 * -2 without ob, -3 another type, -4 when P's closest point or an end
 * cannot be had, -5 / -6 when the whole / partial length is not within
 * tolerance. */
int ag_obj_arc_length(void* ob, const double* P, const double* t, double* length);
int ag_crv_pt_at(void* ob, double t, double* P);
int ag_crv_tangent_at(void* ob, double t, double* D);
int ag_crv_curvature_at(void* ob, double t, double* K);
int ag_crv_eval_at(void* crv, double t, double* P, double* D, double* K);

/* ---- Roots and boxes of curves known through evaluation ------------------------------------------ */

typedef double (*ag_scalar_cb)(void* object, double t, void* data);
/* A point function for sampled boxes: writes the point at t; 0 on success. */
typedef int (*AG_SAMPLE_FN)(void* object, double t, void* data, double* out);

typedef struct AG_SCALAR_FN {
    void* object;
    ag_scalar_cb callback;
    void* data;
} AG_SCALAR_FN;

/* Bounds a sampled box may not pass: a set flag i with low[i] above the
 * box's min[i] (or high[i] below its max[i]) ends the sampling early. */
typedef struct AG_BOX_LIMITS {
    const int *low_on, *high_on;
    const double *low, *high;
} AG_BOX_LIMITS;

/* Scalar functions of a curve's parameter; NaN where the curve cannot be
 * evaluated, never a value a root search would take for one. */
double ag_scalar_fn_eval(double t, AG_SCALAR_FN* fn);
double ag_perp_fn(void* crv, double t, void* point);
double ag_tan_dev_fn(void* bs, double t, void* direction);
double ag_seg_dist2_fn(void* bs, double t, void* segment);
/* Up to n roots of fn on [a, b] where it changes sign between scan points;
 * -1 when a value is NaN (AG_BS_EVALUATOR_ERR detail 3 through the error
 * hook), no root then to be taken. */
int ag_bs_param_roots(void* object, ag_scalar_cb fn, void* data, double a, double b, int n, double* out);
/* The feet of P on [a, b]: their count, or -1 as the roots above. */
int ag_bs_perp_params(const double* P, AG_SPLINE* bs, double a, double b, double* out, int n);
/* The box of samples over [a, b]: one step of n samples, or steps until
 * the box settles within tol. 0, 1 when a limit was crossed, -1 when a
 * sample cannot be had (not heard here; the box is then no bound). */
int ag_bs_sample_box_step(void* crv, double a, double b, int n, AG_SAMPLE_FN fn, void* data, AG_BOX* box, int dim,
                          double* change, const AG_BOX_LIMITS* limits);
int ag_bs_sample_box(void* crv, double a, double b, int dim, AG_SAMPLE_FN fn, void* data, double tol, AG_BOX* box,
                     const AG_BOX_LIMITS* limits);

/* ---- Closest approach of two splines ----------------------------------------------------------- */

/* The problem handed to the Newton steps: the splines, their current and
 * proposed parameters, their forms, the dimension, the viewing direction
 * (3D only, or null), the objective scale, the objective and a failure flag. */
typedef struct AG_CRV_CRV {
    AG_SPLINE* bs[2];
    double t[2];
    double proposal[2];
    int form[2];
    int dim;
    const double* direction;
    double scale;
    double objective;
    int failed;
} AG_CRV_CRV;

int ag_crv_crv_newton_step(AG_CRV_CRV* pr);
int ag_crv_crv_newton_init(AG_CRV_CRV* pr);
int ag_crv_crv_closest(AG_SPLINE* c1, double* t1, AG_SPLINE* c2, double* t2, const double* direction);

/* ---- Reparametrisation and common joints ---------------------------------------------------------- */

void ag_bs_reparam(AG_SPLINE* bs, double a, double b);
AG_SPLINE* ag_crv_reparam(AG_CURVE* crv, double a, double b);
void ag_bs_knots_to_unit(AG_SPLINE* bs);
void ag_bs_knots_from_unit(AG_SPLINE* bs, double a, double b);
double ag_bs_polygon_length(const AG_SPLINE* bs);
/* A rational reparametrisation of bs over [0, 1] (of its domain) keeping
 * its shape: 1, or 0 without a spline or when memory runs out (the spline
 * as it was). */
int ag_bs_mobius_unit(double x, AG_SPLINE* bs);
int ag_bs_mobius(AG_SPLINE* bs, double x);
int ag_bs_move_param(AG_SPLINE* bs, double a, double b);
int ag_bs_set_end_weights(AG_SPLINE* bs, double wa, double wb);
int ag_crvs_common_breaks(int n, AG_CURVE** crvs);
/* bs over [0, its polygon's length] (by_length), with matched speeds on
 * both sides of its joints of multiplicity degree (joints), without the
 * interior knots it can lose within tol (remove_knots): 0; -1 without a
 * spline, or when the polygon has no length (nothing changed) or a joint's
 * speeds cannot be evaluated (that joint keeps its parameters, the other
 * steps are done): AG_BS_NORMALIZE_ERR through the error hook, detail 1 the
 * polygon, 2 a joint. */
enum { AG_BS_NORMALIZE_ERR = 7445 };
int ag_bs_normalize_params(AG_SPLINE* bs, int by_length, int joints, int remove_knots, double tol);
int ag_crvs_make_compatible(int n, AG_CURVE** crvs);
/* Merges the neighbours that meet tangent-continuously into one spline; a
 * joint whose merge is refused (heard in the error hook) is kept. */
void ag_crv_merge_g1(AG_CURVE* crv);
int ag_crv_bs_compatible(AG_CURVE* crv, double tol);

/* ---- Coordinates and planes --------------------------------------------------------------- */

/* The same on every spline of the curve, all or none: crv / 0, or null /
 * -1 when memory runs out (the curve as it was). */
AG_CURVE* ag_crv_add_coord(AG_CURVE* crv, double value);
int ag_crv_drop_coord(AG_CURVE* crv, int k);
/* The plane of a curve's control points: 1 with its normal in N (turned so
 * that a closed curve does not run counter-clockwise about it), 0 when the
 * points are not on one plane or there is no curve, -1 when they give no
 * plane, -3 when a closed curve's orientation cannot be had (reported). */
int ag_crv_plane_normal(AG_CURVE* crv, double* N);

/* ---- Orientation and power-form polynomials --------------------------------------------------- */

void ag_v_perp_frame3(const double* v, double* perp, double* cross);
/* Half the signed area of bs's control polygon (its ends on the curve) in
 * the frame (perp, cross): 0, or -1 when a weight is not positive or an
 * end cannot be evaluated (AG_CONIC_EVAL_ERR detail 2). */
int ag_bs_proj_area(const double* cross, AG_SPLINE* bs, const double* perp, double* area);
/* The sign of the projected area about the normal: 1, -1, 0 for zero area
 * or a curve that is not a 3D one, or AG_ORIENTATION_FAILED when an area
 * cannot be had (reported once, as by ag_bs_proj_area). The curve's answer
 * sums the areas of all its splines and fails when any one fails. */
enum { AG_ORIENTATION_FAILED = -2 };
int ag_bs_orientation(AG_SPLINE* bs, const double* normal);
int ag_crv_orientation(AG_CURVE* crv, const double* normal);
void ag_poly_dot_bs(const AG_SPLINE* A, const AG_SPLINE* B, double* out, int* dout, int n);
void ag_poly_weights(const AG_SPLINE* bs, double* out, int* dout);
AG_SPLINE* ag_bs_power_deriv(AG_SPLINE* bs, AG_SPLINE* result);

#ifdef __cplusplus
}
#endif

#endif
