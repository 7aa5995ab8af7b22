/* The tessellation mesh: polygons bounded by loops of directed edges in the
 * (u, v) domain of a surface or face, vertices in 3D, each edge end keeping
 * the parameters it was made from. Elements come from per-kind blocks of
 * the mesh's pool and go only with the mesh. Also the steps a tessellator
 * is built from: splitting edges and polygons, collapsing edges, loop
 * order, point-in-polygon and fan-centre tests, centroids and boxes in
 * (u, v), seams, 2D segment intersection and a dump as curves. */
#ifndef QM_GEOMETRY_AG_TSS_MESH_H
#define QM_GEOMETRY_AG_TSS_MESH_H

#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

struct AG_TSS_EDGE;

typedef struct AG_TSS_POLYGON {
    struct AG_TSS_POLYGON* next;
    struct AG_TSS_POLYGON* prev;
    int level; /* subdivision level */
    int index;
    int edge_count;
    struct AG_TSS_EDGE* first_edge;
} AG_TSS_POLYGON;

typedef struct AG_TSS_VERTEX {
    struct AG_TSS_VERTEX* next;
    struct AG_TSS_VERTEX* prev;
    int index;
    struct AG_TSS_EDGE* first_edge; /* an incident edge */
    double P[3];
    /* Working data of a tessellator; work[2] starts at -1e7. */
    int work_flag;
    double work[5];
    int work_ints[2];
} AG_TSS_VERTEX;

/* Where an edge end came from: an AG_SURFACE, AG_FACE or AG_TEDGE (or
 * null), the surface point (u, v), the parameter s on the trimming edge's
 * pedge and t on its 3D curve. */
typedef struct AG_TSS_END {
    void* source;
    double u, v, s, t;
} AG_TSS_END;

typedef struct AG_TSS_EDGE {
    struct AG_TSS_EDGE* next; /* the mesh's edge ring */
    struct AG_TSS_EDGE* prev;
    struct AG_TSS_EDGE* next_in_poly; /* the owner's loop */
    struct AG_TSS_EDGE* prev_in_poly;
    int index;
    int along_boundary;
    AG_TSS_POLYGON* owner;
    struct AG_TSS_EDGE* twin; /* the opposite edge of the neighbour */
    AG_TSS_VERTEX* start;
    AG_TSS_VERTEX* end;
    AG_TSS_END ends[2]; /* start, end */
} AG_TSS_EDGE;

/* One block of elements of one kind. */
typedef struct AG_TSS_BLOCK {
    struct AG_TSS_BLOCK* next;
    struct AG_TSS_BLOCK* prev;
    void* memory;
    int capacity;
    int free_count;
    char* next_free;
} AG_TSS_BLOCK;

enum { AG_TSS_POLYGONS = 0, AG_TSS_EDGES = 1, AG_TSS_VERTICES = 2 };

typedef struct AG_TSS_POOL {
    int block_size[3]; /* polygons, edges, vertices */
    AG_TSS_BLOCK* blocks[3];
} AG_TSS_POOL;

typedef struct AG_TSS_MESH {
    int type;
    int n_polygons;
    int n_edges;
    int n_vertices;
    int max_level;
    AG_TSS_POLYGON* polygons;
    AG_TSS_EDGE* edges;
    AG_TSS_VERTEX* vertices;
    AG_TSS_POOL* pool;
    AG_BOX* box;
} AG_TSS_MESH;

/* The object a mesh tessellates: a surface (face null) or a face. */
typedef struct AG_TSS_SOURCE {
    void* object;
    AG_FACE* face;
    AG_SURFACE* srf;
} AG_TSS_SOURCE;

/* Settings of a tessellator, held for its callers. */
typedef struct AG_TSS_PARAMS {
    int mode[2];
    int u_steps[2];
    int v_steps[2];
    double chord_tol;
    double angle_tol;
    int max_polygons;
    int max_depth;
    double ratio;
    int n_values[2];
    double* values[2];
} AG_TSS_PARAMS;

/* A point of the surface, or of a caller's mapping. */
typedef int (*AG_TSS_PT_FN)(void* user, double u, double v, double* P);
typedef int (*AG_TSS_NORMAL_FN)(void* user, double u, double v, int quadrant, double* P, double* N);

/* Fills the class record of the tessellation mesh (the topology's
 * start-up calls it). */
void ag_tss_install_class(void);

/* ---- Records, pool and rings ---------------------------------------------- */

AG_TSS_MESH* ag_tss_mesh_new(int polygon_block, int edge_block, int vertex_block);
void ag_tss_mesh_free(AG_TSS_MESH** pmesh);
/* A cleared element from the pool (null when memory runs out), a ring of
 * one (an edge also a loop of one). */
AG_TSS_POLYGON* ag_tss_new_polygon(AG_TSS_MESH* mesh);
AG_TSS_EDGE* ag_tss_new_edge(AG_TSS_MESH* mesh);
AG_TSS_VERTEX* ag_tss_new_vertex(AG_TSS_MESH* mesh);
/* Counted and appended at the end of the mesh's ring. */
void ag_tss_add_polygon(AG_TSS_MESH* mesh, AG_TSS_POLYGON* p);
void ag_tss_add_edge(AG_TSS_MESH* mesh, AG_TSS_EDGE* e);
void ag_tss_add_vertex(AG_TSS_MESH* mesh, AG_TSS_VERTEX* v);
/* Rings of any element kind (each starts with next and prev). */
void ag_tss_ring_append(void** phead, void* x);
/* Detaches the head (a ring of one, returned); its successor is the head. */
void* ag_tss_ring_pop(void** phead);
void ag_tss_remove_polygon(AG_TSS_POLYGON* p, AG_TSS_MESH* mesh);
void ag_tss_remove_edge(AG_TSS_EDGE* e, AG_TSS_MESH* mesh);
void ag_tss_remove_vertex(AG_TSS_VERTEX* v, AG_TSS_MESH* mesh);
/* Inserts e before *place in its loop (a loop of one into an empty
 * place); with a polygon's first_edge field that is the loop's end. */
void ag_tss_poly_edge_link(AG_TSS_EDGE** place, AG_TSS_EDGE* e);
/* e counted into p before `before` (at the loop's end when null). */
void ag_tss_poly_add_edge(AG_TSS_POLYGON* p, AG_TSS_EDGE* e, AG_TSS_EDGE* before);
/* 1 when e left the loop, 0 for an empty polygon. */
int ag_tss_poly_edge_unlink(AG_TSS_POLYGON* p, AG_TSS_EDGE* e);
void ag_tss_poly_reset(AG_TSS_POLYGON** pp);
void ag_tss_edge_reset(AG_TSS_EDGE** pe);
void ag_tss_vertex_reset(AG_TSS_VERTEX** pv);
void ag_tss_edge_set_vertex(AG_TSS_EDGE* e, int which, AG_TSS_VERTEX* v);
void ag_tss_edge_set_twin(AG_TSS_EDGE* a, AG_TSS_EDGE* b);
/* b's vertex and end data j become a's vertex and end data i. */
void ag_tss_edge_copy_end(const AG_TSS_EDGE* a, int i, AG_TSS_EDGE* b, int j);
/* 1 when a starts (in u, v within 1e-10) where b ends. */
int ag_tss_edge_follows(const AG_TSS_EDGE* a, const AG_TSS_EDGE* b);
/* uv gets both ends' (u, v); when both ends come from one trimming edge
 * that edge, s and t of both ends, and along_boundary is returned; else
 * null, zeros and 0. */
int ag_tss_edge_tedge_params(const AG_TSS_EDGE* e, AG_TEDGE** te, double* s, double* t, double* uv);
void ag_tss_number(AG_TSS_MESH* mesh);

/* ---- Sources ---------------------------------------------------------------- */

void ag_tss_src_split(void* object, AG_FACE** face, AG_SURFACE** srf);
int ag_tss_src_init(void* object, AG_TSS_SOURCE* src);
int ag_tss_src_pt(double u, double v, const AG_TSS_SOURCE* src, double* P);
int ag_tss_src_pt_cb(double u, double v, const AG_TSS_SOURCE* src, double* P, AG_TSS_PT_FN fn, void* user);
int ag_tss_src_d1(double u, double v, const AG_TSS_SOURCE* src, double* P, double* Su, double* Sv);
int ag_tss_src_normal_cb(double u, double v, const AG_TSS_SOURCE* src, int quadrant, double* P, double* N,
                         AG_TSS_NORMAL_FN fn, void* user);
int ag_tss_src_normal(double u, double v, const AG_TSS_SOURCE* src, int quadrant, double* P, double* N);

AG_TSS_PARAMS* ag_tss_params_new(void);
void ag_tss_params_free(AG_TSS_PARAMS** pparams);

/* ---- Tessellation steps --------------------------------------------------- */

/* Splits e at a new vertex at uv (on trimming edge te at s and t when te is
 * given), and e's twin with it; 0, or 1 when the twin's trimming-edge point
 * cannot be found. `ignored` is not read. */
int ag_tss_split_edge(const AG_TSS_SOURCE* src, void* ignored, AG_TSS_MESH* mesh, AG_TSS_POLYGON* p, AG_TSS_EDGE* e,
                      AG_TEDGE* te, const double* uv, double s, double t, AG_TSS_PT_FN fn, void* user);
int ag_tss_split_edge_plain(const AG_TSS_SOURCE* src, void* ignored, AG_TSS_MESH* mesh, AG_TSS_POLYGON* p,
                            AG_TSS_EDGE* e, AG_TEDGE* te, const double* uv, double s, double t);
/* The same with the new vertex at grid[row][col]. */
int ag_tss_split_edge_grid(void* object, void* ignored, AG_TSS_MESH* mesh, AG_TSS_POLYGON* p, AG_TSS_EDGE* e,
                           const double* uv, int row, int col, double*** grid);
/* Moves the edges first .. last of p's loop into a new polygon one level
 * deeper (p goes one level deeper too). */
AG_TSS_POLYGON* ag_tss_split_polygon(AG_TSS_MESH* mesh, AG_TSS_POLYGON* p, AG_TSS_EDGE* first, AG_TSS_EDGE* last);
/* Merges the vertex at end 1 - b of e into the one at end b; 1, plus 1
 * when the twin went, plus 2 per polygon removed. */
int ag_tss_collapse_edge(AG_TSS_EDGE* e, int b, AG_TSS_MESH* mesh);
/* Orders p's loop into chains; the number of chains (-1 when the loop does
 * not close), *last the last edge of the first chain. */
int ag_tss_poly_fix_order(AG_TSS_POLYGON* p, AG_TSS_EDGE** last);
int ag_tss_fan_center_ok(const AG_TSS_SOURCE* src, AG_TSS_POLYGON* p, double u, double v, double* P);
int ag_tss_pt_in_poly(AG_TSS_POLYGON* p, double u, double v);
int ag_tss_poly_convex(AG_TSS_POLYGON* p);
void ag_tss_poly_centroid(AG_TSS_POLYGON* p, double* u, double* v);
void ag_tss_poly_min_u(AG_TSS_POLYGON* p, double* value);
void ag_tss_poly_min_v(AG_TSS_POLYGON* p, double* value);
void ag_tss_poly_uv_box(AG_TSS_POLYGON* p, double* umin, double* umax, double* vmin, double* vmax);
int ag_tss_poly_uv_box_trim(AG_TSS_POLYGON* p, double* umin, double* umax, double* vmin, double* vmax);
double ag_tss_nearest_coord(int coord, double x, AG_TSS_MESH* mesh);
/* 1 when uv (in place) moved to the other side of the source's seam. */
int ag_tss_seam_flip(void* object, double* uv);
/* One curve per polygon: its edges as lines in 3D (mode other than 2) or
 * in (u, v) (mode 2). An edge too short for a line becomes a circle of
 * radius 0.001 about its start in (u, v); in 3D, where no plane is known
 * for a circle, it is left out. Null when memory runs out or, in 3D, an
 * edge lacks a vertex at either end. */
AG_CRVS_LIST* ag_tss_edges_to_curves(int mode, AG_TSS_MESH* mesh);

int ag_seg2_param(const double* P0, const double* P1, const double* Q, double* t);
/* 0 none, 1 one point (sA, sB), 2 an overlap [sA, sA2] on A, [sB, sB2] on B. */
int ag_seg2_intersect(const double* A0, const double* A1, const double* B0, const double* B1, double tol, double* sA,
                      double* sB, double* sA2, double* sB2);

#ifdef __cplusplus
}
#endif

#endif
