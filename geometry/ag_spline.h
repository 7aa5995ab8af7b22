/* The kernel's B-spline curve: the record and its node list, building,
 * checking, evaluation, knot insertion, the Bezier and power forms, editing,
 * span location, the forms cache and the pools of small splines and boxes. */
#ifndef QM_GEOMETRY_AG_SPLINE_H
#define QM_GEOMETRY_AG_SPLINE_H

#include "geometry/ag_kernel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Special shapes and representations (ctype). */
enum {
    AG_NOTHING_SPECIAL = 0,
    AG_LINE = 1,
    AG_PARABOLA = 2,
    AG_CIRCLE = 3,
    AG_ELLIPSE = 4,
    AG_HYPERBOLA = 5,
    AG_C2_CUBIC = 10,
    AG_POWER = 101,
    AG_POWER01 = 102,
    AG_BEZIER = 103,
    AG_BEZIER01 = 104,
    AG_POWER_STD = 105
};

/* Property tag of an exact evaluator attached to a spline. */
#define AG_ATTR_BS_EVALUATOR 23

/* An attached exact evaluator: the same contract as the de Boor entry. */
typedef int (*ag_bs_evaluator_fn)(double t, int n, void* bs, double** values);

/* The record kept under AG_ATTR_BS_EVALUATOR. A null entry lets the
 * generic method run; release is called only for a record that is its own
 * master (copies share the maker's user data). */
struct AG_BS_EVALUATOR;
typedef struct AG_BS_EVALUATOR_ENTRIES {
    ag_bs_evaluator_fn evaluate;
    int (*copy)(void* bs, void* other, int mode);
    int (*exact_box)(void* bs, int one_span, void* box);
    int (*chord_measures)(void* bs, double a, double b, double* out);
    int (*perp_params)(const double* P, void* bs, double a, double b, double* out, int n);
    int (*perp_params_all)(const double* P, const double* dir, void* bs, double* out, int n);
    int (*release)(struct AG_BS_EVALUATOR* record);
} AG_BS_EVALUATOR_ENTRIES;

typedef struct AG_BS_EVALUATOR {
    void* object;
    double value;
    int integer;
    struct AG_BS_EVALUATOR* master;
    void* user;
    AG_BS_EVALUATOR_ENTRIES* entries;
} AG_BS_EVALUATOR;

typedef struct AG_SPLINE {
    int type;
    struct AG_SPLINE* next;
    struct AG_SPLINE* prev;
    int ctype;
    int dim;
    int degree;
    int spans;
    int rat;
    int form;
    AG_CNODE* node0;
    AG_CNODE* noden;
    AG_CNODE* node;
    AG_BOX* box;
    AG_ATTR* attributes;
} AG_SPLINE;

/* ---- Making splines ------------------------------------------------------ */

AG_SPLINE* ag_bs_new_header(int dim, AG_SPLINE* next, AG_SPLINE* prev, int ctype, int degree, int spans, int rat,
                            int form);
AG_SPLINE* ag_bs_alloc_knots(int dim, AG_SPLINE* next, AG_SPLINE* prev, int ctype, int degree, int spans, int rat,
                             int form, int uniform);
AG_SPLINE* ag_bs_alloc(int dim, AG_SPLINE* next, AG_SPLINE* prev, int ctype, int degree, int spans, int rat, int form);
AG_SPLINE* ag_bs_alloc_like(const AG_SPLINE* tmpl, int dim, AG_SPLINE* next, AG_SPLINE* prev, int ctype, int rat,
                            int form, double tol);
AG_SPLINE* ag_bs_build(int degree, int spans, const double* knots, int stride, const double* cps, int dim, int rational,
                       int* err);
AG_SPLINE* ag_bs_span_power(AG_SPLINE* bs, AG_SPLINE* target, void** out);
int ag_bs_copy_knots(const AG_SPLINE* src, AG_SPLINE* dst);

/* ---- Class methods --------------------------------------------------------- */

int ag_bs_check(void* bs);
int ag_bs_check_report(void* bs, int level);
int ag_bs_compare(void* a, void* b);
void* ag_bs_copy_m(void* bs);
void* ag_bs_create(void);
int ag_bs_free(void** pbs);
int ag_bs_print(void* bs, int level);
int ag_bs_read(void* stream, void* bs);
int ag_bs_write(void* bs, void* stream);
void* ag_bs_next(void* bs);
void* ag_bs_prev(void* bs);
void* ag_bs_owner(void* bs);
void* ag_bs_child(void* bs, int i);
int ag_bs_count(void* bs);
int ag_bs_mem_size(void* bs);
int ag_bs_draw(void* bs);
AG_BOX* ag_bs_box(void* bs);
int ag_bs_box_invalidate(void* bs);
/* p + 1 points of dim coordinates (+1 weight when rational) become the
 * 2p + 1 points of the two halves at the middle parameter, point p shared. */
int ag_bez_halve(const double* points, int dim, int rational, int p, double* out);
/* Box of one Bezier segment in homogeneous form; weights of either sign are
 * allowed as long as the curve has no pole (-1 when it has one at an end). */
int ag_bez_box_homog(int dim, int rational, int p, double* points, double* min, double* max);
int ag_bs_dim(void* bs);
int ag_bs_domain(void* bs, double* out);
int ag_bs_eval_side(double t, void* bs, int side, int n, double** values);
int ag_bs_n_spans(void* bs);
int ag_bs_breaks(void* bs, double* out);
void* ag_bs_split_m(void* bs, double t);

/* ---- Evaluation --------------------------------------------------------------- */

int ag_bs_eval_kernel(double t, int n, AG_SPLINE* bs, double** values);

/* ---- Attached evaluators ---------------------------------------- */

AG_BS_EVALUATOR* ag_bs_evaluator_new(AG_SPLINE* bs, double value, int integer, AG_BS_EVALUATOR* master, void* user,
                                     ag_bs_evaluator_fn evaluate, int (*release)(AG_BS_EVALUATOR*));
int ag_bs_has_evaluator(const AG_SPLINE* bs);
ag_bs_evaluator_fn ag_bs_evaluator_entry(const AG_SPLINE* bs);
int ag_bs_evaluator_eval(double t, int n, AG_SPLINE* bs, double** values);
int ag_bs_evaluator_copy(AG_SPLINE* bs, AG_SPLINE* other, int mode);
void ag_bs_evaluator_free(AG_BS_EVALUATOR** prec);
void ag_bs_evaluator_release(void** pdata);
/* Every control point set to the curve's point at its node's knot: 0, or
 * -1 without a spline, or when a point cannot be evaluated or memory runs
 * out (AG_BS_EVALUATOR_ERR detail 1 or 2 through the error hook), the
 * control points then as they were. */
enum { AG_BS_EVALUATOR_ERR = 7444 };
int ag_bs_cvs_from_eval(AG_SPLINE* bs);
/* The box of an evaluated spline (one span: the current one) from its
 * evaluator, else by sampling: 0, or 1 when bs has no evaluator record or
 * a span cannot be sampled (box then marked unset). */
int ag_bs_exact_box(AG_SPLINE* bs, int one_span, AG_BOX* box);
/* The feet of P over the domain: their count, 0 without an evaluator
 * record, -1 when a point cannot be evaluated (heard once). */
int ag_bs_perp_params_all(const double* P, const double* dir, AG_SPLINE* bs, double* out, int n);
/* Up to max parameters where a curve known through its evaluator crosses
 * the plane through P with normal N, found by scanning its domain for sign
 * changes of the height; -1 when the curve's domain cannot be read or a
 * height cannot be evaluated (the latter heard once). */
int ag_bs_ev_plane_params(const double* P, const double* N, AG_SPLINE* bs, double* out, int max);
/* The side of the plane the curve keeps: 1, -1, or 0 when it has feet
 * other than the allowed end or they cannot be searched. */
int ag_bs_plane_side(const double* P, const double* N, AG_SPLINE* bs, int end);
/* out: chord start (3), unit chord direction (3), chord length, radius of
 * the curve about the chord, and flatness (largest tangent deviation). 0,
 * or 1 without an evaluator record or when a point or tangent cannot be
 * evaluated (heard once: AG_BS_EVALUATOR_ERR detail 3). */
int ag_bs_chord_measures(AG_SPLINE* bs, double a, double b, double* out);
int ag_bs_eval_pt(double t, AG_SPLINE* bs, double* P);
int ag_bs_eval_d1(double t, AG_SPLINE* bs, double* P, double* D1);
int ag_bs_eval_d2(double t, AG_SPLINE* bs, double* P, double* D1, double* D2);
int ag_bs_eval_list(double t, int n, AG_SPLINE* bs, AG_CNODE* list);
int ag_bs_eval_derivs(double t, int n, AG_SPLINE* bs, AG_CNODE* list);
int ag_bs_eval_derivs_values(double t, int n, AG_SPLINE* bs, double** values);
int ag_bs_power_eval_d1(double t, AG_SPLINE* bs, double* D1);
int ag_bs_eval_in_span(double t, int n, AG_SPLINE* bs, AG_CNODE* list);
int ag_bs_eval_homog(double t, int n, AG_SPLINE* bs, AG_CNODE* list);

/* ---- Span location -------------------------------------------------------------- */

int ag_bs_find_span(double t, AG_SPLINE* bs);
int ag_bs_find_span_left(double t, AG_SPLINE* bs);
int ag_bs_find_span_right(double t, AG_SPLINE* bs);
AG_CNODE* ag_bs_span_node(AG_SPLINE* bs, double* t);
AG_CNODE* ag_bs_span_node_at(AG_SPLINE* bs, double t);
/* The span of nonzero length after (before) q's, or null at the end; the
 * first and last such span of the spline. */
AG_CNODE* ag_bs_next_span(const AG_SPLINE* bs, AG_CNODE* q);
AG_CNODE* ag_bs_prev_span(const AG_SPLINE* bs, AG_CNODE* q);
AG_CNODE* ag_bs_first_span(const AG_SPLINE* bs);
AG_CNODE* ag_bs_last_span(const AG_SPLINE* bs);
AG_CNODE* ag_bs_first_node(const AG_SPLINE* bs);
AG_CNODE* ag_bs_last_node(const AG_SPLINE* bs);
double* ag_bs_last_cv(const AG_SPLINE* bs);
int ag_bs_n_distinct_spans(const AG_SPLINE* bs);
int ag_cnode_skip_knots(const AG_CNODE* node, int k, int base);
int ag_knot_span_index(double x, int n, const double* knots);

/* ---- Knot insertion, end clamping and forms -------------------------------------- */

/* Inserts t until its multiplicity is k (at most degree + 1); t within tol
 * of a knot becomes that knot. The number of copies made, 0 when there is
 * nothing to do (the multiplicity already reached, t within tol of an end),
 * or AG_BS_INSERT_REFUSED when memory runs out: the spline is then as it
 * was, and AG_BS_INSERT_ERR goes through the error hook (detail 1 the open
 * insertion, 2 the periodic one, 3 the bare nodes). An insertion is whole
 * or not made. The _tol form uses AG_PARAM_TOL and keeps the spline's node
 * when it makes nothing; ag_bs_add_knot_nodes links the nodes with their
 * control points unset. */
enum { AG_BS_INSERT_REFUSED = -1, AG_BS_INSERT_ERR = 7401 };
int ag_bs_insert_knot(double t, int k, AG_SPLINE* bs, double tol);
int ag_bs_insert_knot_tol(double t, int k, AG_SPLINE* bs);
int ag_bs_insert_knot_open(double t, int k, AG_SPLINE* bs, double tol);
int ag_bs_insert_knot_periodic(double t, int k, AG_SPLINE* bs, double tol);
int ag_bs_add_knot_nodes(double t, int k, AG_SPLINE* bs);
int ag_knot_mult(const AG_CNODE* node);
void ag_cnode_split_knot_run(AG_CNODE* node);
void ag_cnode_join_knot_run(AG_CNODE* node);
int ag_bs_knots_to_array(const AG_SPLINE* bs, double* array);
/* Clamps the start (end -1), the end (1) or both (0): 0; 1 unusable
 * arguments, 2 or 3 a start or end knot of more than degree copies or
 * too short to clamp, AG_BS_CLAMP_REFUSED (4) memory ran out: the spline
 * as it was, AG_BS_TRIM_ERR through the error hook. */
enum { AG_BS_CLAMP_REFUSED = 4 };
int ag_bs_clamp_ends(AG_SPLINE* bs, int end);
int ag_bs_trim_degenerate_ends(AG_SPLINE* bs);
int ag_bs_remove_excess_knots(AG_SPLINE* bs);
int ag_bs_end_pt(AG_SPLINE* bs, int end, double* P);
int ag_bs_form(AG_SPLINE* bs);
void ag_bs_form_reset(AG_SPLINE* bs);
void ag_bs_set_form(AG_SPLINE* bs, int form);
int ag_bs_compute_form(AG_SPLINE* bs);
int ag_bs_classify_type(AG_SPLINE* bs);

/* ---- Rational, Bezier and power forms -------------------------------------------- */

AG_SPLINE* ag_bs_to_homogeneous(AG_SPLINE* bs);
AG_SPLINE* ag_bs_to_nonhomogeneous(AG_SPLINE* bs);
void ag_cnode_list_rat_convert(int mode, AG_CNODE* list, int count, int dim);
AG_SPLINE* ag_bs_span_bezier(AG_SPLINE* bs, AG_SPLINE* target);
int ag_bs_span_bezier_cvs(AG_SPLINE* bs, void* array, int rows);
AG_SPLINE* ag_bs_bezier_to_power(AG_SPLINE* bs);
AG_SPLINE* ag_bs_power_to_bezier(AG_SPLINE* bs);
AG_SPLINE* ag_bs_power_std_convert(AG_SPLINE* bs);
void ag_v_div_factorial(const double* src, double* dst, int n);

/* ---- Spline tests ------------------------------------------------------------------ */

int ag_bs_is_closed(AG_SPLINE* bs);
int ag_bs_end_clamped(const AG_SPLINE* bs, int end);
int ag_bs_clamped(const AG_SPLINE* bs);
int ag_bs_is_bezier(const AG_SPLINE* bs);
int ag_bs_closure(void* ob, double ptol, double dtol);
int ag_bs_g1_at_node(AG_SPLINE* bs, double cosine);
int ag_bs_g1_joint(AG_SPLINE* a, AG_SPLINE* b);
int ag_bs_param_at_end(const AG_SPLINE* bs, double t);
int ag_bs_is_knot(double t, const AG_SPLINE* bs);
int ag_bs_same_knots(const AG_SPLINE* a, const AG_SPLINE* b);
int ag_bs_end_cvs_within(const AG_SPLINE* a, const AG_SPLINE* b, double d, int end_a, int end_b);
int ag_bs_has_nonunit_weight(const AG_SPLINE* bs, double tol);

/* ---- Spline editing ------------------------------------------------------------------ */

void ag_bs_set_start_param(double t, AG_SPLINE* bs);
int ag_bs_reverse(AG_SPLINE* bs);
int ag_bs_reverse_keep_domain(AG_SPLINE* bs);
AG_SPLINE* ag_bs_copy(AG_SPLINE* bs, AG_SPLINE* next, AG_SPLINE* prev);
/* bs's points, knots and exact evaluator into target (a new spline when
 * null); null when a record cannot be had: a new spline is freed, a given
 * target then holds bs's points without its evaluator. */
AG_SPLINE* ag_bs_copy_data(AG_SPLINE* bs, AG_SPLINE* target);
void ag_bs_replace(AG_SPLINE* dst, AG_SPLINE** psrc);
/* Cuts bs at t (wrapped into a periodic domain; the spline clamped first):
 * bs keeps the part after t and the part before, linked in front of it in
 * the ring, is the answer; bs itself when t is at or after the end, null
 * when t is at or before the start. ag_bs_split_at answers that through
 * *front and returns 0, or AG_BS_SPLIT_REFUSED when memory ran out: *front
 * null, bs as it was, and one report in the error hook: the knot
 * insertion's or the clamp's when they ran out, else AG_BS_SPLIT_ERR.
 * ag_bs_split answers null for a refusal too. */
enum { AG_BS_SPLIT_REFUSED = -1, AG_BS_SPLIT_ERR = 7410 };
int ag_bs_split_at(AG_SPLINE* bs, double t, AG_SPLINE** front);
AG_SPLINE* ag_bs_split(AG_SPLINE* bs, double t);
AG_SPLINE* ag_bs_extract(double a, double b, AG_SPLINE* bs);
/* The end (or start) moved to t, the curve before it kept: 1, 0 when there
 * is nothing to do or the degree is above 64, or -1 when memory runs out
 * (the spline as it was; AG_BS_TRIM_ERR through the error hook). ag_bs_trim
 * does both, whole: -1 leaves both ends as they were. */
enum { AG_BS_TRIM_ERR = 7409 };
int ag_bs_trim_end(AG_SPLINE* bs, double t);
int ag_bs_trim_start(AG_SPLINE* bs, double t);
int ag_bs_trim(double a, double b, AG_SPLINE* bs);
/* The end (0 start, 1 end) carried on along its tangent to end at X: 1,
 * 0 without a spline, -1 when memory runs out or the end cannot be
 * evaluated (the spline as it was; the latter AG_BS_TRIM_ERR detail 2
 * through the error hook). */
int ag_bs_extend_to_pt(AG_SPLINE* bs, const double* X, int end);
/* b appended to a (b freed, *pb null, its weights scaled to a's at the
 * joint when both are rational): a, a itself without b, null without a.
 * Null too when an unclamped end's weight cannot be read (its work memory
 * refused, or a dimension above AG_MAX_DIM): both as they were and
 * AG_CRV_JOIN_ERR (ag_curve.h) detail 4 through the error hook.
 * ag_bs_join_form answers the joined spline's form, 0 without b, or
 * AG_BS_JOIN_REFUSED for that failure. */
enum { AG_BS_JOIN_REFUSED = -4 };
AG_SPLINE* ag_bs_join(AG_SPLINE* a, AG_SPLINE** pb);
int ag_bs_join_form(AG_SPLINE* a, AG_SPLINE** pb);
/* ag_bs_join in its two steps, for a caller that joins several pairs all
 * or none: ag_bs_join_factor reads the factor for b's weights (0, or -1
 * heard as above, both untouched); ag_bs_join_scaled then joins b (not
 * null) onto a with it and cannot fail. */
int ag_bs_join_factor(AG_SPLINE* a, AG_SPLINE* b, double* f);
void ag_bs_join_scaled(AG_SPLINE* a, AG_SPLINE** pb, double f);
/* b joined onto a when a ends where b starts, both open and of one degree
 * and representation: the joined form (b freed), -1 for another degree or
 * representation, -2 for ends apart, a closed one or none, -3 when an end
 * point could not be evaluated (memory), AG_BS_JOIN_REFUSED when the join
 * could not read an end weight (heard in the error hook); both as they were
 * unless joined. */
int ag_bs_join_if_continuous(AG_SPLINE* a, AG_SPLINE** pb);
/* Weights of 1 on a polynomial spline: 1 made, 0 already rational (or no
 * spline), -1 when memory runs out (the spline unchanged). */
int ag_bs_make_rational(AG_SPLINE* bs);
/* De Casteljau steps at fraction x on the first (last) degree + 1 control
 * points, weights included, at any degree: 0, or -1 without a spline or
 * with fewer control points (nothing changed). */
int ag_bez_blend_start(AG_SPLINE* bs, double x);
int ag_bez_blend_end(AG_SPLINE* bs, double x);
/* The start (end) knot of a one-span spline moved to t with the curve kept:
 * 0, or -1 without a spline, for more spans, too few control points or an
 * empty domain (the spline unchanged). */
int ag_bez_set_start(AG_SPLINE* bs, double t);
int ag_bez_set_end(AG_SPLINE* bs, double t);
void ag_bs_average_joint(AG_SPLINE* a, AG_SPLINE* b);
/* Every inner knot raised to multiplicity degree: 0, or 1 when memory runs
 * out (the spline as it was). */
int ag_bs_to_bezier_segments(AG_SPLINE* bs);
int ag_bs_step_node(AG_SPLINE* bs, AG_CNODE** pnode, int code);
int ag_bs_step_knot(AG_SPLINE* bs, int direction);
int ag_bs_periodic_shift_fwd(AG_SPLINE* bs);
int ag_bs_periodic_shift_back(AG_SPLINE* bs);

/* ---- Pools and scratch memory ---------------------------------------------------------- */

AG_SPLINE* ag_bs_new(int degree, int rat, int ctype, int dim);
AG_SPLINE* ag_bs_new_raw(int dim, int ctype, int degree, int rat);
AG_SPLINE* ag_bs_pool_get(int degree, int rat, int dim, int ctype);
void ag_bs_release(AG_SPLINE** pbs);
void ag_bs_pool_put(AG_SPLINE** pbs);
AG_BOX* ag_box_new_empty(int dim);
void ag_box_release(int dim, AG_BOX** pbox);
void ag_box_release_any(AG_BOX** pbox, int dim);

typedef struct AG_SCRATCH {
    struct AG_SCRATCH* next;
    void* data;
    size_t bytes;
} AG_SCRATCH;
void* ag_scratch_alloc(AG_SCRATCH** head, size_t bytes);
void ag_scratch_release(AG_SCRATCH** head);

/* ---- Spline-forms cache ------------------------------------------------------------------ */

typedef struct AG_BS_FORMS {
    int dim;
    AG_SPLINE* nonhom;
    AG_SPLINE* hom;
    AG_SPLINE* power;
    void* segments;
    int keep;
} AG_BS_FORMS;

AG_BS_FORMS* ag_bs_forms_new(int dim);
int ag_bs_forms_free(AG_BS_FORMS** pforms);
/* Each form, made and kept on first request; null when no form is held to
 * make it from, or when memory for its copy was refused: nothing is kept
 * then and AG_FORMS_ERR goes through the error hook (detail 1 nonhom, 2
 * hom, 3 power; 4 to 6 the same forms of a surface patch; 7 a patch's
 * quadtree root or slab, 8 a segment's interval, 9 a segment's box). */
enum { AG_FORMS_ERR = 7421 };
AG_SPLINE* ag_bs_forms_nonhom(AG_BS_FORMS* forms);
AG_SPLINE* ag_bs_forms_hom(AG_BS_FORMS* forms);
AG_SPLINE* ag_bs_forms_power(AG_BS_FORMS* forms);
/* Newton from *t within [a, b] on the power form: 1 when it reaches P, 0
 * when not, -1 when the power form cannot be had or evaluated. */
int ag_bs_forms_project(AG_BS_FORMS* forms, const double* P, double a, double b, double* t);

/* The ring of splines from first made of one degree (the highest) and
 * rational when any is, each started where the one before ends, and
 * neighbours whose end and start points lie within 1e-6 joined into one
 * spline; a jump between neighbours stays as two splines of the ring.
 * Returns first, null for a null ring, when memory ran out or when a join
 * could not read an end weight (heard in the error hook; the ring is then
 * the caller's to free). */
AG_SPLINE* ag_bs_chain_join(AG_SPLINE* first);

#ifdef __cplusplus
}
#endif

#endif
