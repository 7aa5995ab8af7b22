/* The geometry kernel's public interface: plain records that begin with a
 * type id, class records with method slots, the generic operations that
 * dispatch through them, and the kernel-wide numeric helpers. */
#ifndef QM_GEOMETRY_AG_KERNEL_H
#define QM_GEOMETRY_AG_KERNEL_H

#include <stddef.h>
#include <stdio.h>

#include "geometry/ag_constants.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Type ids ---------------------------------------------------------- */

enum {
    AG_OB_ID = 1,
    AG_GOB_ID,
    AG_POB_ID,
    AG_POB1_ID,
    AG_POB2_ID,
    AG_LIST_ID,
    AG_POINT_ID,
    AG_CP_LIST_ID,
    AG_CPL_LIST_ID,
    AG_SP_ARRAY_ID,
    AG_SPLINE_ID,
    AG_CURVE_ID,
    AG_CRVS_LIST_ID,
    AG_XCC_HEADER_ID,
    AG_MESH_ID,
    AG_MESHVERTEX_ID,
    AG_MESHEDGE_ID,
    AG_MESHFACE_ID,
    AG_TRIBEZIER_ID,
    AG_SURFACE_ID,
    AG_SRFS_LIST_ID,
    AG_XCS_HEADER_ID,
    AG_XSS_3D_HEADER_ID,
    AG_XSS_HEADER_ID,
    AG_TEDGE_ID,
    AG_BOUNDARY_ID,
    AG_FACE_ID,
    AG_SHELL_ID,
    AG_PART_ID,
    AG_ASSEMBLY_ID,
    AG_XFF_HEADER_ID,
    AG_PLATE_ID,
    AG_TSS_MESH_ID,
    AG_COMPACT_SURFACE_ID,
    AG_COMPACT_SPLINE_ID
};

#define AG_CLASS_TABLE_SIZE 64
#define AG_CLASS_COUNT 35

/* ---- Small records ----------------------------------------------------- */

/* Every kernel record starts with this header. */
typedef struct AG_OB {
    int type;
} AG_OB;

/* Axis-aligned box; the dimension is always passed separately. */
typedef struct AG_BOX {
    double* min;
    double* max;
} AG_BOX;

/* One entry of a property list hung on a spline or surface. */
typedef struct AG_ATTR {
    struct AG_ATTR* next;
    int tag;
    int size;
    void* data;
} AG_ATTR;

/* Node of a spline's node list (and of evaluator output lists). */
typedef struct AG_CNODE {
    struct AG_CNODE* next;
    struct AG_CNODE* prev;
    double* Pw;
    double* t;
} AG_CNODE;

/* Element of a list of objects (curve lists and the like). */
typedef struct AG_LIST_ELEM {
    struct AG_LIST_ELEM* next;
    struct AG_LIST_ELEM* prev;
    void* data;
} AG_LIST_ELEM;

/* Result of serialising an object into memory. */
typedef struct AG_MEM_BLOCK {
    int count;
    unsigned char* data;
} AG_MEM_BLOCK;

/* ---- Class records ----------------------------------------------------- */

/* Method slots in their fixed order; the comment gives the slot number.
 * Reserved slots stay null. Slots 38 to 41 have a one-parameter form (c) for
 * curve-like classes and a two-parameter form (s) for surface-like ones. */
typedef struct AG_METHODS {
    int (*check)(void* ob);                   /* 0 */
    int (*check_report)(void* ob, int level); /* 1 */
    int (*compare)(void* a, void* b);         /* 2 */
    void* (*copy)(void* ob);                  /* 3 */
    void* (*create)(void);                    /* 4 */
    int (*free)(void** pob);                  /* 5 */
    int (*print)(void* ob, int level);        /* 6 */
    int (*read)(void* stream, void* ob);      /* 7 */
    int (*write)(void* ob, void* stream);     /* 8 */
    void* (*next)(void* ob);                  /* 9 */
    void* (*prev)(void* ob);                  /* 10 */
    void* (*owner)(void* ob);                 /* 11 */
    void* (*child)(void* ob, int i);          /* 12 */
    int (*count)(void* ob);                   /* 13 */
    int (*mem_size)(void* ob);                /* 14 */
    int (*draw)(void* ob);                    /* 15 */
    void (*reserved16)(void);
    void (*reserved17)(void);
    AG_BOX* (*box)(void* ob);                                       /* 18 */
    int (*box_invalidate)(void* ob);                                /* 19 */
    int (*get_box)(void* ob, double* min, double* max);             /* 20 */
    int (*set_box)(void* ob, const double* min, const double* max); /* 21 */
    int (*dim)(void* ob);                                           /* 22 */
    int (*mirror)(void* ob, const double* p, const double* n);      /* 23 */
    int (*scale)(void* ob, const double* p, double s);              /* 24 */
    int (*transform)(void* ob, double** rows);                      /* 25 */
    int (*translate)(void* ob, const double* v);                    /* 26 */
    void (*reserved27)(void);
    void (*reserved28)(void);
    void (*reserved29)(void);
    void (*reserved30)(void);
    int (*closest_param)(void* ob, const double* p, double* t);     /* 31 */
    int (*domain)(void* ob, double* out);                           /* 32 */
    int n_params;                                                   /* 33 */
    int (*pt_on)(void* ob, const double* p, double tol, double* t); /* 34 */
    void (*reserved35)(void);
    void (*reserved36)(void);
    void (*reserved37)(void);
    union { /* 38 */
        int (*c)(void* ob, double t);
        int (*s)(void* ob, double u, double v);
    } param_class;
    union { /* 39 */
        int (*c)(double t, void* ob, int side, int n, double** out);
        int (*s)(double u, double v, void* ob, int quadrant, int nu, int nv, double** out);
    } eval;
    union { /* 40 */
        int (*c)(void* ob);
        int (*s)(void* ob, int* nu, int* nv);
    } n_spans;
    union { /* 41 */
        int (*c)(void* ob, double* out);
        int (*s)(void* ob, double* u, double* v);
    } breaks;
    void (*reserved42)(void);
    void* (*split)(void* ob, double t);                       /* 43 */
    void* (*isocurve)(void* ob, double value, int direction); /* 44 */
    void (*reserved45)(void);
    void (*reserved46)(void);
} AG_METHODS;

typedef struct AG_CLASS {
    int parent;
    const char* name;
    int reserved;
    int size;
    const char* const* const* messages; /* check table, compare table */
    AG_METHODS methods;
} AG_CLASS;

extern AG_CLASS* ag_class_table[AG_CLASS_TABLE_SIZE];

/* ---- Numeric constants ------------------------------------------------- */

typedef struct AG_TOL {
    double eps, eps2, eps10, sqrt_eps;
    double dist, dist2, coarse;
    double param, param2;
    double sin_angle, sin2_angle, cos_angle;
    /* Cosine of the angle tolerance as the angle setter keeps it; cos_angle
   * above is the start-up copy that the tangent-continuity tests read. */
    double cos_angle_set;
    double* binom[66];
} AG_TOL;

extern AG_TOL ag_tol;

/* ---- Hooks ------------------------------------------------------------- */

typedef void* (*ag_alloc_fn)(size_t size);
typedef void (*ag_free_fn)(void** pptr, size_t size);
typedef void (*ag_pool_fn)(void);
typedef void (*ag_error_fn)(int code, int a, int b, int c, int* status);
typedef void (*ag_print_fn)(const char* text);
typedef size_t (*ag_stream_fn)(void* buf, size_t size, size_t count, void* stream);
typedef int (*ag_draw_fn)(int n, double** points);
typedef void (*ag_cleanup_fn)(void);
typedef void (*ag_check_before_fn)(void* ob);
typedef void (*ag_check_after_fn)(void* ob, int result);

int ag_init(void);
int ag_cleanup(void);
int ag_add_cleanup(ag_cleanup_fn fn);
void ag_set_mem_fns(ag_alloc_fn alloc, ag_free_fn release);
void ag_set_bs_pool(ag_pool_fn enter, ag_pool_fn leave);
void ag_set_error_fn(ag_error_fn fn);
ag_draw_fn ag_set_draw_fn(ag_draw_fn fn);
int ag_call_draw_fn(int n, double** points);
void* ag_call_user_hook(void);
ag_print_fn ag_set_print_fn(ag_print_fn fn);
ag_stream_fn ag_set_read_fn(ag_stream_fn fn);
ag_stream_fn ag_set_write_fn(ag_stream_fn fn);

void* ag_alloc(size_t size);
void ag_dealloc(void** pptr, size_t size);
double* ag_alloc_dbl(int n);
void ag_free_dbl(double** pptr, int n);
void ag_default_free(void** pptr, size_t size);
void ag_default_error_fn(int code, int a, int b, int c, int* status);
void ag_default_print(const char* text);
void ag_call_error_fn(int code, int a, int b, int c, int* status);
void ag_call_print_fn(const char* text);
void ag_bs_pool_enter(void);
void ag_bs_pool_leave(void);
int ag_bs_pool_active(void);

/* Switch of the spline tangent-continuity test, on by default. */
int ag_get_bs_g1_check(void);
void ag_g1_check_off(void);
void ag_g1_check_on(void);

/* ---- Class table, queries and messages ---------------------------------- */

AG_CLASS** ag_class_table_init(void);
AG_CLASS* ag_class_of(int id);
int ag_type(const void* ob);
const char* ag_type_name(int id);
int ag_type_by_name(const char* name);
int ag_isa(int id, int class_id);
const char* ag_message(const void* ob, int n);
int ag_print_message(const void* ob, int n, int level);
int ag_check_class(int id, int parent, const char* name, int size);

AG_CLASS** ag_register_ob(AG_CLASS** table);
AG_CLASS** ag_register_gob(AG_CLASS** table);
AG_CLASS** ag_register_pob(AG_CLASS** table);
AG_CLASS** ag_register_pob1(AG_CLASS** table);
AG_CLASS** ag_register_pob2(AG_CLASS** table);
AG_CLASS** ag_register_list(AG_CLASS** table);
AG_CLASS** ag_register_point(AG_CLASS** table);
AG_CLASS** ag_register_cp_list(AG_CLASS** table);
AG_CLASS** ag_register_cpl_list(AG_CLASS** table);
AG_CLASS** ag_register_sp_array(AG_CLASS** table);
AG_CLASS** ag_register_spline(AG_CLASS** table);
AG_CLASS** ag_register_curve(AG_CLASS** table);
AG_CLASS** ag_register_crvs_list(AG_CLASS** table);
AG_CLASS** ag_register_xcc_header(AG_CLASS** table);
AG_CLASS** ag_register_mesh(AG_CLASS** table);
AG_CLASS** ag_register_meshvertex(AG_CLASS** table);
AG_CLASS** ag_register_meshedge(AG_CLASS** table);
AG_CLASS** ag_register_meshface(AG_CLASS** table);
AG_CLASS** ag_register_tribezier(AG_CLASS** table);
AG_CLASS** ag_register_surface(AG_CLASS** table);
AG_CLASS** ag_register_compact_surface(AG_CLASS** table);
AG_CLASS** ag_register_compact_spline(AG_CLASS** table);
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

/* ---- Generic operations: every object ----------------------------------- */

int ag_check(void* ob);
void ag_set_check_hooks(ag_check_before_fn before, ag_check_after_fn after);
int ag_check_report(void* ob, int level);
int ag_compare(void* a, void* b);
void* ag_copy(void* ob);
void* ag_create(int id);
int ag_free(void* pob);
void* ag_next(void* ob);
void* ag_prev(void* ob);
void* ag_owner(void* ob);
void* ag_child(void* ob, int i);
int ag_count(void* ob);
int ag_mem_size(void* ob);
int ag_draw(void* ob);
int ag_free_chain(void* phead);
int ag_free_ring_n(void* phead, int n);
int ag_print_errors(void* ob, int indent, const char* label, int index, FILE* out);
int ag_print_errors_top(void* ob, FILE* out);

/* ---- Generic operations: geometric objects ------------------------------ */

AG_BOX* ag_box(void* ob);
int ag_box_invalidate(void* ob);
int ag_set_box(void* ob, const double* min, const double* max);
int ag_get_box(void* ob, double* min, double* max);
int ag_dim(void* ob);
int ag_mirror(void* ob, const double* p, const double* normal);
int ag_scale(void* ob, const double* p, double s);
int ag_transform(void* ob, double** rows);
int ag_transform_4x4(void* ob, const double m[16]);
int ag_translate(void* ob, const double* v);
int ag_rotate(void* ob, const double p[3], const double axis[3], double degrees);
int ag_project_plane(void* ob, const double* p, const double* normal);
double** ag_transform_work(int n);

/* ---- Generic operations: parametric objects ----------------------------- */

int ag_closest_param(void* ob, const double* p, double* t);
int ag_domain(void* ob, double* out);
int ag_n_params(void* ob);
int ag_pt_on(void* ob, const double* p, double tol, double* t);

/* ---- Generic operations: one- and two-parameter objects ----------------- */

int ag_eval(double t, void* ob, int side, int n, double** out);
int ag_eval_pt(double t, void* ob, double* P);
int ag_eval_pt_left(double t, void* ob, double* P);
int ag_eval_d1(double t, void* ob, double* P, double* D1);
int ag_eval_d1_left(double t, void* ob, double* P, double* D1);
int ag_eval_d2(double t, void* ob, double* P, double* D1, double* D2);
int ag_eval_d2_left(double t, void* ob, double* P, double* D1, double* D2);
int ag_eval_frenet(double t, void* ob, int side, double* P, double* T, double* K);
int ag_eval_unit_tan(double t, void* ob, double* T);
int ag_eval_unit_tan_left(double t, void* ob, double* T);
int ag_eval_curvature(double t, void* ob, double* K);
int ag_eval_curvature_left(double t, void* ob, double* K);
int ag_eval_pt_unit_tan(double t, void* ob, double* P, double* T);
int ag_eval_pt_frenet(double t, void* ob, double* P, double* T, double* K);
int ag_eval_curvature_len(double t, void* ob, int left, double* len, double* K);
int ag_eval_unit_tan_at_end(void* ob, double t, int side, double* T);
int ag_v_unit_deriv(const double* D1, const double* D2, double tol, int dim, double* T, double* K);
int ag_n_spans(void* ob);
int ag_breaks(void* ob, double* out);
int ag_n_spans2(void* ob, int* nu, int* nv);
int ag_breaks2(void* ob, double* u, double* v);
void* ag_isocurve(void* ob, double value, int direction);
void* ag_split(void* ob, double t);
void* ag_extract(void* ob, double a, double b);
int ag_param_class(void* ob, double t);
int ag_is_g1(void* ob);
int ag_is_g1_at(void* ob, double t, double cos_tol);

/* ---- Debug print, binary streams and method replacement ----------------- */

int ag_print(void* ob, int level);
int ag_write(void* ob, void* stream);
void* ag_read(void* stream);
int ag_write_int32s(const int* values, int n, void* stream);
int ag_write_doubles(const double* values, int n, void* stream);
int ag_read_int32s(int* values, int n, void* stream);
int ag_read_doubles(double* values, int n, void* stream);
AG_MEM_BLOCK* ag_write_mem(void* ob);
void* ag_read_mem(const AG_MEM_BLOCK* block);
void ag_mem_block_free(AG_MEM_BLOCK** pblock);
int ag_mem_round(int n);

typedef int (*ag_print_method)(void* ob, int level);
typedef int (*ag_read_method)(void* stream, void* ob);
typedef int (*ag_write_method)(void* ob, void* stream);
typedef int (*ag_draw_method)(void* ob);
ag_print_method ag_set_print_method(int id, ag_print_method fn);
ag_read_method ag_set_read_method(int id, ag_read_method fn);
ag_write_method ag_set_write_method(int id, ag_write_method fn);
ag_draw_method ag_set_draw_method(int id, ag_draw_method fn);

/* ---- Tolerance settings ------------------------------------------------- */

int ag_set_tol(double t, int force);
int ag_get_tol(double* t);
int ag_set_tol_max(double t, int force);
int ag_get_tol_max(double* t);
int ag_set_knot_tol(double t);
int ag_get_knot_tol(double* t);
int ag_get_pt_tol(double* t);
int ag_get_angle_tol(double* degrees);
int ag_set_resolution(double x);
int ag_get_resolution(double* x);
int ag_set_max_resolution(double x);
int ag_get_max_resolution(double* x);
int ag_set_angle_tolerance(double degrees);
int ag_get_angle_tolerance(double* degrees);
void ag_set_iso_count(int n);
int ag_get_iso_count(void);
int ag_srf_draw_isos(void* ob);

/* ---- Check switches ----------------------------------------------------- */

int ag_chk_relaxed_srf(void);
void ag_chk_set_relaxed_srf(int on);
int ag_chk_relaxed_edges(void);
void ag_chk_set_relaxed_edges(int on);
int ag_chk_spare(void);
void ag_chk_set_spare(int on);
int ag_chk_te_srf_dist(void);
void ag_chk_set_te_srf_dist(int on);
int ag_chk_flat_loops_ok(void);
void ag_chk_set_flat_loops_ok(int on);
int ag_chk_no_srf_eval(void);
void ag_chk_set_no_srf_eval(int on);
int ag_chk_no_orientation(void);
void ag_chk_set_no_orientation(int on);
int ag_chk_pedge_domain(void);
void ag_chk_set_pedge_domain(int on);

/* ---- n-vectors ---------------------------------------------------------- */

void ag_v_copy(const double* a, double* out, int n);
void ag_v_zero(double* a, int n);
void ag_v_fill(double* a, double x, int n);
void ag_v_swap(double* a, double* b, int n);
void ag_v_neg(const double* a, double* out, int n);
void ag_v_add(const double* a, const double* b, double* out, int n);
void ag_v_sub(const double* a, const double* b, double* out, int n);
void ag_v_add_scalar(double s, const double* a, double* out, int n);
void ag_v_scale(double s, const double* a, double* out, int n);
void ag_v_add_scaled(const double* a, double s, const double* b, double* out, int n);
void ag_v_sub_scaled(const double* a, double s, const double* b, double* out, int n);
void ag_v_scale_add(double s, const double* a, const double* b, double* out, int n);
void ag_v_scale_sub(double s, const double* a, const double* b, double* out, int n);
void ag_v_inc_scaled(double s, const double* a, double* b, int n);
void ag_v_dec_scaled(double s, const double* a, double* b, int n);
void ag_v_lin_comb(double s, const double* a, double t, const double* b, double* out, int n);
void ag_v_lin_diff(double s, const double* a, double t, const double* b, double* out, int n);
void ag_v_add_lin_comb(const double* c, double s, const double* a, double t, const double* b, double* out, int n);
void ag_v_lin_comb_add(double s, const double* a, double t, const double* b, const double* c, double* out, int n);
void ag_v_lin_comb_sub(double s, const double* a, double t, const double* b, const double* c, double* out, int n);
void ag_v_lin_comb3(double s, const double* a, double t, const double* b, double u, const double* c, double* out,
                    int n);
void ag_v_lin_comb4(double s, const double* a, double t, const double* b, double u, const double* c, double w,
                    const double* d, double* out, int n);
void ag_v_lerp(const double* a, double x, const double* b, double* out, int n);
void ag_v_mid(const double* a, const double* b, double* out, int n);
void ag_v_mul(const double* a, const double* b, double* out, int n);
void ag_v_scale_mul(double s, const double* a, const double* b, double* out, int n);
void ag_v_clean(const double* a, double* out, int n);
double* ag_v2_set(double* out, double x, double y);
double* ag_v3_set(double* out, double x, double y, double z);
double* ag_v4_set(double* out, double x, double y, double z, double w);

double ag_v_dot(const double* a, const double* b, int n);
double ag_v_dot_diff(const double* a, const double* b, const double* c, int n);
double ag_v_len(const double* a, int n);
double ag_v_len2(const double* a, int n);
double ag_v_len_l1(const double* a, int n);
double ag_v_dist(const double* a, const double* b, int n);
double ag_v_dist2(const double* a, const double* b, int n);
double ag_v_dist_l1(const double* a, const double* b, int n);
double ag_v_sum(const double* a, int n);
double* ag_v_cross(const double* a, const double* b, double* out);
double ag_v_cross2d(const double* a, const double* b);
double ag_v_triple(const double* a, const double* b, const double* c);
double ag_v_det(const double* a, const double* b, const double* c, int n);
double ag_v3_cross_len2(const double* a, const double* b);
double ag_v3_cross_len(const double* a, const double* b);
double ag_v_angle(const double* a, const double* b, int n);
double ag_signed_curvature(const double* d1, const double* d2, const double* normal, int flip);

int ag_v_unit(double* a, int n);
int ag_v_unit_tol(const double* a, double* out, int n, double tol);
int ag_v_unit_or_axis(const double* a, double* out, int n, int* flag);
void ag_v_unit_l1(const double* a, double* out, int n, int* status);

int ag_v_within(const double* a, const double* b, double tol, int n);
int ag_v_within2(const double* a, const double* b, double tol2, int n);
int ag_v_within_l1(const double* a, const double* b, double tol, int n);
int ag_v_is_small(const double* a, double tol, int n);
int ag_v_is_small2(const double* a, double tol2, int n);
int ag_v_is_small_l1(const double* a, double tol, int n);
int ag_v_identical(const double* a, const double* b, int n);
int ag_v_equal(const double* a, const double* b, int n);
int ag_v_parallel(const double* a, const double* b, double tol, int n);
int ag_v_is_parallel(const double* a, const double* b, int n);
int ag_v_cross_check(const double* a, const double* b, double* out);
int ag_in_range(double x, double a, double b, double tol);
int ag_equal_digits(double a, double b, int digits);

void ag_v_homog(const double* src, double* dst, int n);
void ag_v_dehomog(const double* src, double* dst, int n);
void ag_v_convert_rat(const double* src, int src_rat, double* dst, int dst_rat, int n);
void ag_v_perp(const double* normal, int flag, const double* d, double* out, int n);
double* ag_v_ortho_frame(const double* d, double* u, double* v, double* w);
void ag_v3_rotate(const double* p, double angle, const double* axis, double* out);

double ag_clamp(double x, double lo, double hi);
int ag_clamp_code(double* x, double lo, double hi);
double ag_wrap(double x, double a, double b);
double ag_fmod_period(double x, double p);
void ag_param_wrap(double a, double b, double* t);
int ag_param_map(double a, double b, double* t);
double ag_pow_int(double x, int k);
double ag_binom(int n, int k);
void ag_binom_fill(void);
int ag_max_index(const double* values, int n);
int ag_min_index(const double* values, int n);
int ag_find_interval(int* index, double t, const double* x, int n);
int ag_merge_values(double tol, const double* a, int na, const double* b, int nb, double* out);
double ag_taylor_eval(double t, const double* c, int k);

/* ---- Boxes, property lists and nodes ------------------------------------ */

AG_BOX* ag_box_new(int n);
void ag_box_free(AG_BOX** pbox, int n);
void ag_box_copy(const AG_BOX* src, AG_BOX* dst, int n);
void ag_box_union(const AG_BOX* a, const AG_BOX* b, AG_BOX* out, int n);
void ag_box_add_pt(const AG_BOX* in, const double* p, AG_BOX* out, int n);
int ag_box_intersect(const AG_BOX* a, const AG_BOX* b, AG_BOX* out, int n);
int ag_box_overlap(const AG_BOX* a, const AG_BOX* b, double tol, int n);
int ag_box_inside(const AG_BOX* a, const AG_BOX* b, int n);
int ag_box_equal(const AG_BOX* a, const AG_BOX* b, double tol, int n);
int ag_box_compare(const AG_BOX* a, const AG_BOX* b, int n);
int ag_box_check(const AG_BOX* box, int n);
int ag_box_is_set(const AG_BOX* box);
int ag_box_pt_in(const double* p, const AG_BOX* box, int n);
double ag_box_pt_dist2(const AG_BOX* box, const double* p, int n);
int ag_box_pt_near(const AG_BOX* box, const double* p, double tol2, int n);
double ag_box_dist2(const AG_BOX* a, const AG_BOX* b, int n);
double ag_box_max_dist2(const AG_BOX* a, const AG_BOX* b, int n);
double ag_interval_dist(double x, double lo, double hi);
double ag_interval_gap(double a0, double a1, double b0, double b1);
double ag_interval_dist2(double a0, double a1, double b0, double b1);
int ag_box_plane_near(const double* point, const double* normal, const AG_BOX* box, double tol);
int ag_box_seg_hit(const AG_BOX* box, const double* a, const double* b, int n, double tol);
void ag_box_farthest_corner(const AG_BOX* box, const double* p, double* out, int n);
void ag_box_center(const AG_BOX* box, double* out, int n);
int ag_box_translate(AG_BOX* box, const double* v, int n);
int ag_box_scale(AG_BOX* box, const double* p, double s, int n);
int ag_box_mem_size(const AG_BOX* box, int n);
void ag_box_print(const AG_BOX* box, int n);
int ag_box_write(const AG_BOX* box, int n, void* stream);
AG_BOX* ag_box_read(void* stream);
void ag_set_box_init(void);

void* ag_attr_get(AG_ATTR** head, int tag);
void* ag_attr_take(AG_ATTR** head, int tag);
int ag_attr_set(AG_ATTR** head, void* data, int tag, int size, int mode);
void ag_attr_clear(AG_ATTR** head);
void ag_attr_free_data(int tag, void** pdata, int size);
/* Releases a typed record held under a tag and nulls the pointer. */
typedef void (*ag_attr_release_fn)(void** pdata);
void ag_attr_set_release(int tag, ag_attr_release_fn release);

AG_CNODE* ag_cnode_new(AG_CNODE* next, AG_CNODE* prev, double* Pw, double* t);
AG_CNODE* ag_cnode_new_cv(AG_CNODE* next, AG_CNODE* prev, int n, const double* cv);
void ag_cnode_free(AG_CNODE** pnode, int n);
void ag_cnode_free_chain(AG_CNODE** pnode, int n);
void ag_cnode_set_knot(AG_CNODE* node, double value);
void ag_cnode_free_knot(AG_CNODE* node);
void ag_cnode_clear_knot(AG_CNODE* node);
void ag_cnode_copy_knot_ptr(AG_CNODE* dst, const AG_CNODE* src);
void ag_cnode_set_cv(AG_CNODE* node, int n, const double* cv);
void ag_cnode_free_cv(AG_CNODE* node, int n);
AG_LIST_ELEM* ag_list_elem_new(AG_LIST_ELEM* next, AG_LIST_ELEM* prev, void* data);
void ag_list_elem_free_all(AG_LIST_ELEM** pfirst);
AG_CNODE* ag_cnode_link2(AG_CNODE* nodes, double* p0, double* p1);
AG_CNODE* ag_cnode_link3(AG_CNODE* nodes, double* p0, double* p1, double* p2);
AG_CNODE* ag_cnode_link4(AG_CNODE* nodes, double* p0, double* p1, double* p2, double* p3);
AG_CNODE* ag_cnode_link_array(AG_CNODE* nodes, double* buffer, int count, int stride);
AG_CNODE* ag_cnode_link_pool(AG_CNODE** node_cursor, double** double_cursor, int count, int stride);

/* ---- Small and transform matrices --------------------------------------- */

int ag_mat_identity(double** rows, int n);
int ag_mat_equal(double** A, double** B, int rows, int columns);
void ag_rows_copy(double** from, double** to, int rows, int length);
int ag_rows_setup(double** rows, double* block, int count, int length);
void ag_mat_mul(double** A, double** B, double** C, int rows, int inner, int columns);
void ag_mat_vec(double** M, const double* v, double* out, int n);
void ag_mat_vec_rows(double** M, const double* v, double* out, int length, int rows);
void ag_mat_affine_vec(double** M, const double* v, double* out, int n, int rows);
int ag_transform_pt(double** M, const double* v, double* out, int n, int m);
int ag_mat_mirror(const double* p, const double* u, double** rows, int n);
int ag_mat_scale(const double* c, double s, double** rows, int n);
int ag_mat_scale3(const double* c, double s, double** rows);
int ag_mat_translate(const double* v, double** rows, int n);
void ag_mat_rotation_axis(const double* u, double theta, double** rows);
void ag_mat_rotation_about(const double* P, const double* u, double theta, double** rows);
int ag_mat_transpose(double** A, int n, int m, double** B);
int ag_mat_invert(double** A, int n, double** inverse, double* det);
void ag_jacobi_eigen(double** S, double** V, int n, int limit, double tol, int* not_converged);
void ag_jacobi_rotate(double** V, double** S, int p, int q, int n);
void ag_mat_best_axis_perm(double** M, int perm[3], int sign[3]);
void ag_mat_axis_angle(double** rows, double axis[3], double* sine, double* cosine);

#ifdef __cplusplus
}
#endif

#endif
