/* The geometry kernel's public interface: plain records that begin with a
 * type id, class records with method slots, the generic operations that
 * dispatch through them, start-up and the process-wide hooks, tolerance
 * settings, check switches, streams, property lists and nodes. The numeric
 * layer below it (ag_numeric.h) comes with it. */
#ifndef QM_GEOMETRY_AG_KERNEL_H
#define QM_GEOMETRY_AG_KERNEL_H

#include <stddef.h>
#include <stdio.h>

#include "geometry/ag_numeric.h"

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

/* One entry of a property list hung on a spline or surface. */
typedef struct AG_ATTR {
    struct AG_ATTR* next;
    int tag;
    int size;
    void* data;
} AG_ATTR;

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

/* The class table, indexed by type id; it is part of the process-wide state
 * record at the end of this header. */
#define ag_class_table (ag_state.class_table)

/* ---- Hooks ------------------------------------------------------------- */

typedef void (*ag_pool_fn)(void);
typedef void (*ag_print_fn)(const char* text);
typedef size_t (*ag_stream_fn)(void* buf, size_t size, size_t count, void* stream);
typedef int (*ag_draw_fn)(int n, double** points);
typedef void (*ag_cleanup_fn)(void);
typedef void (*ag_check_before_fn)(void* ob);
typedef void (*ag_check_after_fn)(void* ob, int result);
/* Asked by long computations; a non-null answer asks them to stop. */
typedef void* (*ag_user_hook_fn)(void);

/* Starts the kernel with every module built, once (later calls return at
 * once); the topmost module defines it. ag_cleanup gives back what the
 * clean-up list holds, the pools among it, and keeps the settings. */
int ag_init(void);
int ag_cleanup(void);
int ag_add_cleanup(ag_cleanup_fn fn);
void ag_set_bs_pool(ag_pool_fn enter, ag_pool_fn leave);
ag_draw_fn ag_set_draw_fn(ag_draw_fn fn);
int ag_call_draw_fn(int n, double** points);
void* ag_call_user_hook(void);
ag_user_hook_fn ag_set_user_hook(ag_user_hook_fn fn);
ag_print_fn ag_set_print_fn(ag_print_fn fn);
ag_stream_fn ag_set_read_fn(ag_stream_fn fn);
ag_stream_fn ag_set_write_fn(ag_stream_fn fn);

void ag_default_print(const char* text);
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
/* Fills the methods of a registered class whose code lives outside the C
 * kernel (the compact wrappers); n_params is kept. -1 for an id without a
 * class record. */
int ag_install_class_methods(int id, const AG_METHODS* methods, int size);

AG_CLASS** ag_register_ob(AG_CLASS** table);
AG_CLASS** ag_register_gob(AG_CLASS** table);
AG_CLASS** ag_register_pob(AG_CLASS** table);
AG_CLASS** ag_register_pob1(AG_CLASS** table);
AG_CLASS** ag_register_pob2(AG_CLASS** table);
AG_CLASS** ag_register_list(AG_CLASS** table);
AG_CLASS** ag_register_point(AG_CLASS** table);
AG_CLASS** ag_register_cp_list(AG_CLASS** table);
AG_CLASS** ag_register_cpl_list(AG_CLASS** table);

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

/* ---- Box streams, property lists and nodes ------------------------------ */

void ag_box_print(const AG_BOX* box, int n);
int ag_box_write(const AG_BOX* box, int n, void* stream);
AG_BOX* ag_box_read(void* stream);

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

/* ---- Points, object lists and point containers --------------------------- */

/* A point of any dimension. Its box, made on demand, uses the coordinate
 * array itself as both corners; a copied point's box has corners of its
 * own, and freeing the point releases whichever it holds. */
typedef struct AG_POINT {
    int type;
    int dim;
    AG_BOX* box;
    double* array;
} AG_POINT;

/* A circular list of objects with a cursor; each link says whether the list
 * owns (and frees) its item or only refers to it. */
typedef struct AG_LIST_LINK {
    struct AG_LIST_LINK* next;
    struct AG_LIST_LINK* prev;
    void* item;
    int own;
} AG_LIST_LINK;

typedef struct AG_LIST {
    int type;
    int dim;
    AG_BOX* box;
    AG_LIST_LINK* link0;
    AG_LIST_LINK* link;
    int length;
} AG_LIST;

/* A chain of control points of one dimension, and a chain of such lists. */
typedef struct AG_CPOINT {
    struct AG_CPOINT* next;
    struct AG_CPOINT* prev;
    double* P;
} AG_CPOINT;

typedef struct AG_CP_LIST {
    int type;
    struct AG_CP_LIST* next;
    struct AG_CP_LIST* prev;
    int dim;
    int n;
    AG_CPOINT* cp1;
    AG_CPOINT* cpn;
    AG_BOX* box;
} AG_CP_LIST;

typedef struct AG_CPL_LIST {
    int type;
    int n;
    AG_CP_LIST* cpl1;
    AG_CP_LIST* cpln;
    AG_BOX* box;
} AG_CPL_LIST;

/* A rectangular grid of points linked to their four neighbours; sp1 is the
 * left end of the bottom row, spn the right end of the top row. */
typedef struct AG_SPOINT {
    struct AG_SPOINT* unext;
    struct AG_SPOINT* uprev;
    struct AG_SPOINT* vnext;
    struct AG_SPOINT* vprev;
    double* P;
} AG_SPOINT;

typedef struct AG_SP_ARRAY {
    int type;
    int dim;
    int nu;
    int nv;
    AG_SPOINT* sp1;
    AG_SPOINT* spn;
    AG_BOX* box;
} AG_SP_ARRAY;

/* The counted, linear, owning lists of curves and of surfaces share one
 * layout; their class methods are written once over it. */
typedef struct AG_MEMBER_NODE {
    struct AG_MEMBER_NODE* next;
    struct AG_MEMBER_NODE* prev;
    void* member;
} AG_MEMBER_NODE;

typedef struct AG_MEMBER_LIST {
    int type;
    int n;
    AG_MEMBER_NODE* first;
    AG_MEMBER_NODE* current;
} AG_MEMBER_LIST;

/* Points are drawn through this hook, as homogeneous (x, y, z, 1). */
typedef int (*ag_point_draw_fn)(double* P);
ag_point_draw_fn ag_set_point_draw_fn(ag_point_draw_fn fn);
int ag_draw_point_cb(void* point);

AG_POINT* ag_point_from_coords(int n, double* coords);

AG_LIST_LINK* ag_list_add(AG_LIST* list, void* ob, int own);
int ag_list_remove(AG_LIST* list);
void* ag_list_next_item(AG_LIST* list);
void ag_list_reverse(AG_LIST* list);

AG_CPOINT* ag_cpoint_new(AG_CPOINT* next, AG_CPOINT* prev, int n);
AG_CPOINT* ag_cpoint_chain_new(AG_CPOINT* next, AG_CPOINT* prev, int n, int dim);
void ag_cpoint_free(AG_CPOINT** pcp, int dim);
void ag_node_ring_free(AG_CPOINT** pfirst, int dim);
AG_CP_LIST* ag_cpl_new(AG_CP_LIST* next, AG_CP_LIST* prev, int n, int dim);
AG_CP_LIST* ag_cp_from_chain(AG_CPOINT* first, int dim);
void ag_cp_append_chain(AG_CP_LIST* list, AG_CPOINT* first);
/* P (dim values; left unfilled when NULL) as a new last point: 1, or 0 when the
 * list is missing or the point's record cannot be had (the list is as it
 * was). The append form answers the former last point, which cannot tell
 * failure from success: a caller that must know uses the add form. */
int ag_cp_add_pt(AG_CP_LIST* list, const double* P, int dim);
AG_CPOINT* ag_cp_append_pt(AG_CP_LIST* list, const double* P, int dim);
int ag_cp_recount(AG_CP_LIST* list);
int ag_cp_remove_dups(AG_CP_LIST* list);
int ag_cp_far_pair(AG_CP_LIST* list, double** first, double** second, double tol);
AG_CP_LIST* ag_cp_copy_dim(AG_CP_LIST* src, AG_CP_LIST* dst, int dim);
AG_CPL_LIST* ag_cpl_list_new(int n, AG_CP_LIST* cpl1, AG_CP_LIST* cpln);
void ag_cpl_list_append(AG_CPL_LIST* list, AG_CP_LIST* cpl);
void ag_cpl_list_append_chain(AG_CPL_LIST* list, AG_CP_LIST* first);
int ag_cpl_list_remove(AG_CPL_LIST* list, AG_CP_LIST* cpl);
AG_SPOINT* ag_spoint_new(AG_SPOINT* unext, AG_SPOINT* uprev, AG_SPOINT* vnext, AG_SPOINT* vprev, double* P);
void ag_spoint_free(AG_SPOINT** psp, int dim);
AG_SPOINT* ag_spoint_grid_new(int nu, int nv, int dim);
void ag_spoint_grid_free(AG_SPOINT** psp, int dim);
AG_SP_ARRAY* ag_spa_new(int nu, int nv, int dim);

AG_CLASS** ag_register_sp_array(AG_CLASS** table);

/* Slots of the curve and surface lists, for the class records of the
 * modules that own those types. */
int ag_member_list_check(void* ob);
int ag_member_list_check_report(void* ob, int level);
int ag_member_list_compare(void* a, void* b);
void* ag_member_list_copy(void* ob);
int ag_member_list_free(void** pob);
int ag_member_list_print(void* ob, int level);
int ag_member_list_read(void* stream, void* ob);
int ag_member_list_write(void* ob, void* stream);
void* ag_member_list_child(void* ob, int i);
int ag_member_list_count(void* ob);
int ag_member_list_mem_size(void* ob);
int ag_member_list_draw(void* ob);
AG_BOX* ag_member_list_box(void* ob);
int ag_member_list_refuse(void* ob);
int ag_member_list_get_box(void* ob, double* min, double* max);
int ag_member_list_refuse_set_box(void* ob, const double* min, const double* max);
int ag_member_list_dim(void* ob);
int ag_member_list_mirror(void* ob, const double* p, const double* n);
int ag_member_list_scale(void* ob, const double* p, double s);
int ag_member_list_transform(void* ob, double** rows);
int ag_member_list_translate(void* ob, const double* v);
/* Appends after the last node; set_current also makes the first node of
 * an empty list current (the surface list does, the curve list does not). */
void ag_member_list_append(AG_MEMBER_LIST* list, void* member, int set_current);
extern const char* const* const ag_crvs_list_messages[];
extern const char* const* const ag_srfs_list_messages[];

/* ---- Process-wide state ------------------------------------------------- */

#define AG_ATTR_RELEASE_TAGS 64
#define AG_MESSAGE_BUFFER_SIZE 1024
/* Pooled one-span splines: by degree up to this and by doubles per control
 * point up to AG_POOL_MAX_HDIM; pooled boxes by dimension up to the same. */
#define AG_POOL_MAX_DEGREE 32
#define AG_POOL_MAX_HDIM 4

struct AG_SPLINE;
struct AG_SURFACE;
struct AG_CLEANUP;

typedef struct AG_SPLINE_BUCKET {
    struct AG_SPLINE* head;
    int count;
} AG_SPLINE_BUCKET;

typedef struct AG_SURFACE_BUCKET {
    struct AG_SURFACE* head;
    int count;
} AG_SURFACE_BUCKET;

typedef struct AG_BOX_BUCKET {
    AG_BOX* head;
    int count;
} AG_BOX_BUCKET;

/* Everything the kernel keeps for the whole process, in one record: the
 * numeric layer's share (the tolerance record, the binomial rows and memo,
 * the allocation and error hooks), the tolerance settings, the class table,
 * the check switches, the hooks (the host's and those the modules install
 * at start-up), the pools of the curves and the clean-up list. Two more are
 * process-wide by their nature: the application's progress report (one
 * operation at a time) and the imprint's wrap of the allocation hook, which
 * is itself process-wide. ag_init calls ag_state_init once and ag_cleanup
 * calls ag_state_clean; the public functions (and ag_tol, ag_class_table)
 * stay the way to reach the fields. The start values below hold from the
 * moment the program starts, before ag_init.
 *
 * What a running call needs for itself (recursion depths, the user hook's
 * call counts, sort buffers and basis tables, the direction of a fit) is
 * not here: it lives in the call's own work record (the search data, the
 * fit's system and accumulator, the loop search's context), or, where a
 * callback must ask for it without a handle to the call, in a variable of
 * the calling thread. So two intersections, or an intersection and a fit,
 * may run on two threads at once, on different objects, once the pools are
 * guarded (below).
 *
 * Nothing here is locked, so these calls are not safe to run on two threads
 * at once:
 * - ag_init, ag_cleanup and ag_add_cleanup: they fill the class table and
 *   walk the clean-up list. Start the kernel before other threads use it.
 * - Every setter (tolerances, angle, iso count, check switches, the g1
 *   switch, ag_set_mem_fns, ag_set_error_fn, the print, stream, draw, pool
 *   and check hooks, property-list releases, the method setters, the user
 *   hook, the progress callback) against any other kernel call: the
 *   settings are plain fields that nearly every routine reads. Swapping the
 *   allocation hooks while another thread allocates also hands a block to a
 *   release hook that did not make it.
 * - Making and freeing splines and boxes (ag_bs_new, ag_bs_release,
 *   ag_bs_pool_get and _put, ag_box_new_empty, ag_box_release), and with them
 *   almost every spline and curve routine: the pools are unguarded lists
 *   whose every change is bracketed by the pool hooks, so only hooks that
 *   take a lock (or the pools switched off) make them safe.
 * - The progress report (ag_progress_begin, _step, _end): the application
 *   shows one report of one operation at a time.
 * - An imprint: it wraps the process's allocation hook while it runs.
 * - ag_write_mem and ag_read_mem: they replace the stream hooks while they
 *   run.
 * - ag_binom before ag_init: it fills the memo on first use. ag_init fills it
 *   completely, so afterwards it is only read.
 * Outside this record, and for the same reason:
 * - Anything that evaluates or searches one spline or curve, even when it
 *   looks read-only (evaluation, span lookup, closest parameters, lengths,
 *   boxes): the span lookup caches its `node` cursor in the spline, a curve
 *   keeps its current spline in `bs`, and boxes and lengths are cached on
 *   the object. Two threads may work on different objects, never on the
 *   same one.
 * - The class records themselves, whose methods the method setters (and
 *   hosts) replace.
 * Per thread, and so safe on different threads: the transform work matrix
 * (ag_transform_work), the text ag_message composes, how deeply the object
 * reader is nested, and the direction flags of the fits
 * (ag_fit_reversed) and of the evaluator-curve approximation
 * (ag_reversed_flag). */
typedef struct AG_KERNEL_STATE {
    AG_NUMERIC_STATE* numeric;
    /* Set by the first ag_init, never cleared. */
    int started;
    struct AG_CLEANUP* cleanups;
    double model_tol, model_tol_max, knot_tol, angle_tol;
    int iso_count;
    AG_CLASS* class_table[AG_CLASS_TABLE_SIZE];
    /* Counters, so that nested on/off pairs restore the previous state. */
    struct {
        int relaxed_srf, relaxed_edges, spare, te_srf_dist, flat_loops_ok, no_srf_eval, no_orientation, pedge_domain;
    } chk;
    int bs_g1_check;
    ag_print_fn print;
    ag_stream_fn read, write;
    ag_draw_fn draw;
    ag_pool_fn pool_enter, pool_leave;
    ag_check_before_fn check_before;
    ag_check_after_fn check_after;
    ag_attr_release_fn attr_release[AG_ATTR_RELEASE_TAGS];
    /* Each pool is emptied and its clean-up registered on first use. */
    int spline_pool_ready, box_pool_ready, surface_pool_ready;
    AG_SPLINE_BUCKET spline_pool[AG_POOL_MAX_DEGREE + 1][AG_POOL_MAX_HDIM + 1];
    /* One-span surfaces by u degree, v degree and doubles per control point. */
    AG_SURFACE_BUCKET surface_pool[AG_POOL_MAX_DEGREE + 1][AG_POOL_MAX_DEGREE + 1][AG_POOL_MAX_HDIM + 1];
    AG_BOX_BUCKET box_pool[AG_POOL_MAX_HDIM + 1];
    /* Tangent-plane continuity of a two-parameter object, installed by the
     * surfaces module's start-up (the kernel cannot call up to it). */
    int (*is_g1_2)(void* ob);
    /* The unit tangent where the first derivative vanishes, for the splines,
     * curves and trimming edges built above the kernel; installed by the
     * topology's start-up. */
    int (*unit_tan_at_end)(void* ob, double t, int side, double* T);
    /* The one sub-object a failed check blames outside the member rings (a
     * trimming edge's curves, a face's surface), with its label; installed
     * by the topology's start-up. */
    void* (*blamed_part)(void* ob, int message, const char** label);
    /* The curve of a trimming edge or boundary loop for the curve
     * converter below the topology: 0 with a new curve (null when there is
     * none) or a negative code; installed by the topology's start-up. */
    int (*crv_from_topology)(void* ob, void** out);
    /* The 3D curve a trimming edge traces (its own or its twin's, null when
     * neither has one) and whether the edge runs against it, for the
     * closest-parameter search below the topology; installed by the
     * topology's start-up. */
    void* (*tedge_curve)(void* te, int* reversed);
    /* Evaluation of registered surfaces through a faster form, installed by
     * the compact wrappers: 1 when it evaluated `ob` (its status in
     * *result), 0 to let the class method run. */
    int (*srf_subst_eval)(double u, double v, void* ob, int quadrant, int n, double** out, int* result);
    /* The hook through which points are drawn. */
    ag_point_draw_fn point_draw;
    /* The host's stop request for long computations; null when none. */
    ag_user_hook_fn user_hook;
    /* Classification of a parameter point against a face's trimming loops
     * (3 strictly inside) with a tolerance, installed by the module that
     * holds it; null until then. */
    int (*face_pt_classify)(void* face, const double* uv, double tol);
    /* The strict-seam switch of projecting curves into pieces across seams
     * and poles (0 at start, set by ag_set_seam_strict; persists). */
    int seam_strict;
    /* The application's progress report and stop request: the callback
     * (done, total), non-zero to stop; the reporting operation's id (0:
     * none), its expected steps and the steps done. Not re-entrant. */
    int (*progress_fn)(int done, int total);
    int progress_id, progress_total, progress_done;
    /* Set once the joins stop checking their results (they check from the
     * start; nothing switches the check back on). */
    int join_check_off;
    /* While an imprint runs, the allocation hook it wraps and whether a
     * request came back empty (then the imprint is given up whatever the
     * steps below it reported). */
    ag_alloc_fn imprint_alloc;
    int imprint_alloc_failed;
} AG_KERNEL_STATE;

extern AG_KERNEL_STATE ag_state;

#ifdef __cplusplus
}
#endif

#endif
