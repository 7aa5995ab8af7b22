/* The kernel's polygon mesh: vertices, directed edges and triangular faces
 * in rings held by a mesh, with the incidences between them (a vertex lists
 * its edges, an edge its faces), construction from index arrays, a
 * relinking copy, statistics and renumbering. */
#ifndef QM_GEOMETRY_AG_MESH_H
#define QM_GEOMETRY_AG_MESH_H

#include "geometry/ag_kernel.h"

#ifdef __cplusplus
extern "C" {
#endif

struct AG_MESHEDGE;
struct AG_MESHFACE;

/* A point, free or tied to a parameter of a curve-like (type 1) or
 * surface-like (type 2) object. `edge` holds `edgecnt` edges in room for a
 * multiple of 8; a loop edge is listed twice. */
typedef struct AG_MESHVERTEX {
    int type_id;
    struct AG_MESHVERTEX* next;
    struct AG_MESHVERTEX* prev;
    int label;
    unsigned int edgecnt : 16;
    unsigned int type : 2;
    unsigned int singular : 3;
    unsigned int on_seam : 2;
    unsigned int flag : 1;
    struct AG_MESHEDGE** edge;
    double P[3];
    void* object;
    double param[2];
} AG_MESHVERTEX;

/* A directed edge from vertex[0] to vertex[1]; `face` holds `facecnt`
 * faces in room for an even number. */
typedef struct AG_MESHEDGE {
    int type_id;
    struct AG_MESHEDGE* next;
    struct AG_MESHEDGE* prev;
    int label;
    unsigned int facecnt : 16;
    unsigned int radial : 1;
    unsigned int on_tedge : 1;
    unsigned int at_end0 : 2;
    unsigned int at_end1 : 2;
    unsigned int tangent0 : 1;
    unsigned int tangent1 : 1;
    unsigned int flag : 1;
    unsigned int spare : 2;
    AG_MESHVERTEX* vertex[2];
    struct AG_MESHFACE** face;
    double tangent[2][3];
} AG_MESHEDGE;

/* A triangle bounded by edge[0], edge[1], edge[2], each used against its
 * direction when its reverse bit is set. Corners: C0 = start of edge[2],
 * C1 = start of edge[0], C2 = start of edge[1]. */
typedef struct AG_MESHFACE {
    int type_id;
    struct AG_MESHFACE* next;
    struct AG_MESHFACE* prev;
    int label;
    unsigned int reverse0 : 1;
    unsigned int reverse1 : 1;
    unsigned int reverse2 : 1;
    unsigned int flag : 1;
    AG_MESHEDGE* edge[3];
} AG_MESHFACE;

typedef struct AG_MESH {
    int type;
    AG_MESHVERTEX* vertices;
    AG_MESHEDGE* edges;
    AG_MESHFACE* faces;
    AG_BOX* box;
} AG_MESH;

/* ---- Elements and incidences ------------------------------------------------ */

int ag_round_up(int a, int b);
AG_MESHVERTEX* ag_mv_new(const double* P);
void ag_mv_init(AG_MESHVERTEX* mv);
int ag_mv_set_coords(const double* P, AG_MESHVERTEX* mv);
int ag_mv_get_coords(const AG_MESHVERTEX* mv, double* out);
int ag_mv_get_object(const AG_MESHVERTEX* mv, void** object, double* params);
/* Vertices at the point of a curve-like object at t, or of a surface-like
 * one at (u, v), which they keep with the parameters; null when the point
 * cannot be evaluated. */
AG_MESHVERTEX* ag_mv_new_on_curve(void* object, double t);
AG_MESHVERTEX* ag_mv_new_on_srf(void* object, double u, double v);
/* Ties an attached vertex to another object (its point unchanged). */
int ag_mv_attach(void* object, const double* params, AG_MESHVERTEX* mv);
AG_MESHEDGE* ag_mesh_new_edge(AG_MESHVERTEX* v0, AG_MESHVERTEX* v1);
AG_MESHFACE* ag_mesh_new_face(AG_MESHEDGE* e0, int r0, AG_MESHEDGE* e1, int r1, AG_MESHEDGE* e2, int r2);
AG_MESHEDGE* ag_mesh_find_edge(AG_MESHVERTEX* v, AG_MESHVERTEX* w);
int ag_mv_label(const AG_MESHVERTEX* mv);
int ag_me_label(const AG_MESHEDGE* me);
int ag_mf_label(const AG_MESHFACE* mf);
int ag_me_vertices(const AG_MESHEDGE* me, AG_MESHVERTEX** v0, AG_MESHVERTEX** v1);
int ag_me_end_pts(const AG_MESHEDGE* me, double* p0, double* p1);
int ag_me_set_end_pts(const double* p0, const double* p1, AG_MESHEDGE* me);
int ag_mf_get(const AG_MESHFACE* mf, AG_MESHEDGE** e0, int* r0, AG_MESHEDGE** e1, int* r1, AG_MESHEDGE** e2, int* r2);
int ag_mf_vertices(const AG_MESHFACE* mf, AG_MESHVERTEX** c0, AG_MESHVERTEX** c1, AG_MESHVERTEX** c2);
int ag_mf_corner_pts(const AG_MESHFACE* mf, double* P0, double* P1, double* P2);
int ag_mf_set_corner_pts(const double* P0, const double* P1, const double* P2, AG_MESHFACE* mf);
int ag_mf_vertex_labels(const AG_MESHFACE* mf, int* a, int* b, int* c);
int ag_mf_flip(AG_MESHFACE* mf);

/* ---- Element geometry -------------------------------------------------------- */

/* Vertex slots: the point as its box; mirror in the plane through P with
 * unit normal N, scale about P, projective map (-1, undivided, when the
 * point goes to infinity), translate, all through ag_mv_set_coords; a
 * vertex without edges is drawn as a point. */
int ag_mv_get_box(void* ob, double* min, double* max);
int ag_mv_mirror(void* ob, const double* P, const double* N);
int ag_mv_scale(void* ob, const double* P, double s);
int ag_mv_transform(void* ob, double** rows);
int ag_mv_translate(void* ob, const double* T);
int ag_mv_draw(void* ob);
/* Edge slots: the segment (1 - t) V0 + t V1 on [0, 1]. */
int ag_me_get_box(void* ob, double* min, double* max);
int ag_me_closest_param(void* ob, const double* P, double* t);
int ag_me_domain(void* ob, double* out);
int ag_me_pt_on(void* ob, const double* P, double d, double* t);
int ag_me_param_class(void* ob, double t);
int ag_me_eval(double t, void* ob, int side, int n, double** out);
int ag_me_breaks(void* ob, double* out);
/* A cubic through the end tangents when both are set, else the segment. */
int ag_me_draw(void* ob);
/* The end tangents, (V1 - V0)/3 and (V0 - V1)/3 where none is set. */
int ag_me_tangents(const AG_MESHEDGE* me, double* T0, double* T1);
/* The middle of the edge: on the object both vertices lie on (1 with its
 * parameter, 2 with (u, v) on a face or surface), else the mean of the
 * points (0); -1 when the vertices' objects do not fit together or an
 * evaluation fails. */
int ag_me_midpoint(AG_MESHEDGE* me, double* P, void** object, double* params);
/* Singular codes 1 and 3 take u from `from`, 2 and 4 v. */
void ag_me_copy_free_param(int s, double* uv, const double* from);
/* Face slots: (1 - u - v) P0 + u P1 + v P2 over the unit triangle. */
int ag_mf_get_box(void* ob, double* min, double* max);
int ag_mf_domain(void* ob, double* out);
int ag_mf_param_class(void* ob, double u, double v);
int ag_mf_eval(double u, double v, void* ob, int quadrant, int nu, int nv, double** out);
int ag_mf_n_spans(void* ob, int* nu, int* nv);
int ag_mf_breaks(void* ob, double* u, double* v);
/* The line u = x (direction 1), v = x (2) or w = x (other) as a spline
 * over [0, 1 - x]; null unless 0 <= x < 1. */
void* ag_mf_isocurve(void* ob, double x, int direction);
/* Each corner's normal: the cross product of the tangents of the edges
 * leaving and entering it. */
int ag_mf_normals(const AG_MESHFACE* mf, double* N0, double* N1, double* N2);
int ag_mf_draw(void* ob);
/* The corners' (u, v) on the surface or face they lie on: the surface (a
 * face's own) into *object, *flipped from the face. 0, -1 when there is no
 * such object, -1 - i / -4 - i when corner i has none / no pedge point,
 * -7 for corners on different objects, -8 for a face without corners. */
int ag_mf_uv_on_object(const AG_MESHFACE* mf, void** object, int* flipped, double* uv0, double* uv1, double* uv2);
/* 0 counter-clockwise in (u, v) (seen from the flipped side when flipped),
 * 1 clockwise, 2 degenerate, or the failure of ag_mf_uv_on_object. */
int ag_mf_uv_orientation(const AG_MESHFACE* mf);

/* ---- The mesh -------------------------------------------------------------- */

int ag_mesh_add_vertex(AG_MESHVERTEX* mv, int label, AG_MESH* mesh);
int ag_mesh_add_edge(AG_MESHEDGE* me, int label, AG_MESH* mesh);
int ag_mesh_add_face(AG_MESHFACE* mf, int label, AG_MESH* mesh);
int ag_mesh_count(const AG_MESH* mesh, int k);
/* Letters v, e, f relabel that ring 1, 2, ...; null means "vefr". 1 when a
 * letter came twice, 2 when an unknown one came, else 0. */
int ag_mesh_renumber(AG_MESH* mesh, const char* text);
/* Vertices from nv points (labels 1..nv), edges from ne index pairs, faces
 * from nf index triples (1-based), sides of a triple that no edge joins
 * yet getting edges of their own; bad pairs and triples are skipped. */
AG_MESH* ag_mesh_from_arrays(int nv, int ne, int nf, const double* points, const int* pairs, const int* triples);
/* Every attached vertex moved to its parameters as (p1, p2, 0): a vertex
 * on a trimming edge to its face's (u, v) (the pedge at the vertex's pedge
 * parameter), one on another curve-like object to (t, 0, 0), one on a
 * surface-like object to (u, v, 0); free vertices stay. 0, or -1 when a
 * trimming edge had no pedge point (that vertex stays as it was). */
int ag_mesh_to_param_space(AG_MESH* mesh);
/* V - E + F. */
int ag_mesh_euler(const AG_MESH* mesh);

AG_CLASS** ag_register_mesh(AG_CLASS** table);
AG_CLASS** ag_register_meshvertex(AG_CLASS** table);
AG_CLASS** ag_register_meshedge(AG_CLASS** table);
AG_CLASS** ag_register_meshface(AG_CLASS** table);

/* The meshes module's start-up, one entry of the kernel's start-up table
 * right after the topology's: the triangular Bezier patch, the polygon
 * mesh with its elements, the plate and the tessellation mesh. */
void ag_meshes_init(AG_CLASS** table);

#ifdef __cplusplus
}
#endif

#endif
