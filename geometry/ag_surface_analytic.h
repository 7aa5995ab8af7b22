/* Analytic descriptions of special surfaces read back from their control
 * nets: a plane's origin, edges and normal, a quadric's centres, axis and
 * radii, the arc spans of its circles, and the side its normal faces. Each
 * record is made on first request and kept on the surface's property list
 * (tags 32 to 37), which any change of geometry clears. */
#ifndef QM_GEOMETRY_AG_SURFACE_ANALYTIC_H
#define QM_GEOMETRY_AG_SURFACE_ANALYTIC_H

#include "geometry/ag_surface.h"
#include "geometry/ag_surface_local.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AG_ATTR_PLANE_DATA 32
#define AG_ATTR_CYLINDER_DATA 33
#define AG_ATTR_CONE_DATA 34
#define AG_ATTR_SPHERE_DATA 35
#define AG_ATTR_TORUS_DATA 36
#define AG_ATTR_SRF_REV_DATA 37

/* The most arc spans a full circle may have here. */
#define AG_MAX_ARC_SPANS 4

/* One circular span of a rational quadratic row or column: its homogeneous
 * control points, parameter range, centre and radius. A span found as an
 * arc also holds what every inversion on it needs (prepared set): the
 * Cartesian control points X, the legs E0 = X0 - X1 and E2 = X2 - X1,
 * their dot products with det = g02^2 - g00 g22, the conic's constant
 * K = w0 w2 / (4 w1^2), and the distance apex from the centre to X1 (0 when
 * the centre is not known); a span filled by hand has prepared 0. */
typedef struct AG_SRF_ARC_SPAN {
    double Pw[3][4];
    double t0, t1;
    double centre[3];
    double radius;
    int prepared;
    double X[3][3], E0[3], E2[3];
    double g00, g02, g22, det, K, apex;
} AG_SRF_ARC_SPAN;

typedef struct AG_PLANE_DATA {
    AG_SURFACE* srf;
    int kind;
    int is_parallelogram;
    double origin[3], du[3], dv[3], normal[3];
    double uu, vv, uv, det;
} AG_PLANE_DATA;

typedef struct AG_CYLINDER_DATA {
    AG_SURFACE* srf;
    int kind, sense, n_arcs;
    double centre0[3], centre1[3], axis[3];
    double radius, height;
    AG_SRF_ARC_SPAN arcs[AG_MAX_ARC_SPANS + 1];
    /* The rulings through the arcs' ends (n_arcs + 1 of them, the
     * surface's knot iso-curves round the axis) as offsets across the axis
     * from centre0. */
    double rulings[AG_MAX_ARC_SPANS + 2][3];
} AG_CYLINDER_DATA;

typedef struct AG_CONE_DATA {
    AG_SURFACE* srf;
    int kind, sense, n_arcs;
    double centre0[3], centre1[3], axis[3];
    double radius0, radius1, height;
    AG_SRF_ARC_SPAN arcs[AG_MAX_ARC_SPANS + 1];
} AG_CONE_DATA;

typedef struct AG_SPHERE_DATA {
    AG_SURFACE* srf;
    int kind, sense, n_arcs_u, n_arcs_v;
    double centre[3], axis[3], ref_dir[3], centre_u[3], centre_v[3];
    double radius, radius_u, radius_v;
    AG_SRF_ARC_SPAN arcs_u[AG_MAX_ARC_SPANS + 1], arcs_v[AG_MAX_ARC_SPANS + 1];
} AG_SPHERE_DATA;

typedef struct AG_TORUS_DATA {
    AG_SURFACE* srf;
    int kind, sense, n_arcs_u, n_arcs_v;
    double centre[3], axis[3], major_radius, minor_radius, major_dir[3];
    double centre_u[3], centre_v[3], radius_u, radius_v;
    AG_SRF_ARC_SPAN arcs_u[AG_MAX_ARC_SPANS + 1], arcs_v[AG_MAX_ARC_SPANS + 1];
} AG_TORUS_DATA;

/* A row or column of a surface seen as a spline (type AG_SPLINE_ID, no
 * links or properties, dim 3): its nodes, in the view's own array of
 * capacity nodes, borrow the surface's control points and knot doubles,
 * and its box lies in the record. The record points into itself: it must
 * not be moved once filled. */
typedef struct AG_SPLINE_VIEW {
    AG_SPLINE bs;
    AG_CNODE* nodes;
    int capacity;
    AG_BOX box;
    double box_min[3], box_max[3];
} AG_SPLINE_VIEW;

/* The side flag has no meaning for a general surface of revolution and is
 * always 0. The two views own their node arrays: the cached record frees
 * them with itself; the owner of a record made by its maker or
 * ag_srf_special_fill frees them with ag_srf_rev_data_release. */
typedef struct AG_SRF_REV_DATA {
    AG_SURFACE* srf;
    int kind, sense, n_arcs;
    double centre[3], axis[3], ref_dir[3], radius;
    AG_SPLINE_VIEW view_u, view_v;
    AG_SRF_ARC_SPAN arcs[AG_MAX_ARC_SPANS + 1];
} AG_SRF_REV_DATA;

/* A caller-owned holder of any special record, with its stype. */
typedef struct AG_SPECIAL_DATA {
    int stype;
    union {
        AG_PLANE_DATA plane;
        AG_CYLINDER_DATA cylinder;
        AG_CONE_DATA cone;
        AG_SPHERE_DATA sphere;
        AG_TORUS_DATA torus;
        AG_SRF_REV_DATA rev;
    } data;
} AG_SPECIAL_DATA;

/* Makers: 1 filled, 0 when the surface is not of that kind (or an
 * argument is null), -1 when a row or column could not be seen for want
 * of memory. */
int ag_plane_data_make(AG_SURFACE* srf, AG_PLANE_DATA* data);
int ag_cylinder_data_make(AG_SURFACE* srf, AG_CYLINDER_DATA* data);
int ag_cone_data_make(AG_SURFACE* srf, AG_CONE_DATA* data);
int ag_sphere_data_make(AG_SURFACE* srf, AG_SPHERE_DATA* data);
int ag_torus_data_make(AG_SURFACE* srf, AG_TORUS_DATA* data);
int ag_srf_rev_data_make(AG_SURFACE* srf, AG_SRF_REV_DATA* data);

/* Frees the node arrays of the record's two views (not the record). */
void ag_srf_rev_data_release(AG_SRF_REV_DATA* data);

/* stype when the surface's record could be had (or its type has none), 0
 * with an evaluator attached (tag 38) or when the record cannot be made. */
int ag_srf_special(AG_SURFACE* srf);
/* The same, for callers that must tell a record refused for want of
 * memory (0 with err 1) from a surface with no special form (0, err 0). */
int ag_srf_special_kind(AG_SURFACE* srf, int* err);
/* The cached record of the surface's type, made when absent; null with
 * err 0 for types without one and surfaces that are not of their type's
 * form, null with err 1 when the record (or a view of a row or column
 * it reads) could not be allocated, or it could not be kept. err may
 * be null for callers to whom a refused record and none are the same. */
void* ag_srf_special_get(AG_SURFACE* srf, int* err);

/* The signed distance from p to a plane, cylinder, cone, sphere or torus,
 * positive on the side of the surface normal; 0 with bad = 1 for other
 * surfaces or when their record cannot be had. */
double ag_srf_special_signed_dist(const double* p, AG_SURFACE* srf, int* bad);
/* The same from the record data of the special kind type, which the
 * caller already holds. */
double ag_srf_special_signed_dist_of(const double* p, int type, const void* data, int* bad);
/* The distance from p to the circle of radius R about centre with unit
 * axis; for dim 2, | |p - centre| - R |. */
double ag_pt_circle_dist(const double* p, const double* centre, const double* axis, double R, int dim);

/* Writes stype and runs the type's maker into the holder, caching
 * nothing; the maker's result (-1 for want of memory), 0 for a null
 * argument or a type without a record. */
int ag_srf_special_fill(AG_SURFACE* srf, AG_SPECIAL_DATA* out);

/* ---- Views, spans and boxes ----------------------------------------------------- */

/* Fills a view whose node array is attached: dir 1 the u row through
 * snode, any other dir the v column; node0 ends the leading run of equal
 * knot pointers, noden starts the trailing one, node = node0; the box is
 * made again. At most capacity nodes are linked. */
void ag_srf_iso_view(int dir, AG_SURFACE* srf, AG_SNODE* snode, AG_SPLINE_VIEW* view);
/* The arc spans of a view from node0 (zero-length spans skipped) into
 * consecutive slots; the count, 0 when a span is not circular or a fifth
 * is met. node is reset to node0. */
int ag_view_conic_spans(AG_SRF_ARC_SPAN* arcs, AG_SPLINE_VIEW* view);
/* Nodes in the u row (dir 1) or v column of the surface's current node. */
int ag_srf_n_nodes_dir(const AG_SURFACE* srf, int dir);
/* The largest max[i] - min[i] over n coordinates, not below 0. */
double ag_box_max_extent(int n, const double* min, const double* max);

/* ---- Points and splines on a plane -------------------------------------------------- */

/* rec's P as (u, v) on its PLANE surface, by least squares on the edge
 * partials Su, Sv from node0's corner, into rec's uv; error 6095 through
 * the error hook into err (uv unchanged) when they are parallel. */
void ag_plane_pt_uv(AG_SSX_REC* rec, int* err);
/* A new spline of dimension 2 with bs's knots and form whose control
 * points are those of bs in the plane's (u, v) (weights kept); null when a
 * point cannot be mapped (err set) or memory runs out. rec's P and uv are
 * restored. */
AG_SPLINE* ag_plane_bs_uv(AG_SPLINE* bs, AG_SSX_REC* rec, int* err);

/* Arc spans of the first (rational quadratic) spans of a spline, one per
 * span of non-zero length, into at most AG_MAX_ARC_SPANS + 1 slots; the
 * count, 0 when a span is not circular or a fifth is met. */
int ag_bs_arc_spans(AG_SPLINE* bs, AG_SRF_ARC_SPAN* arcs);
/* Fills the arc's prepared fields from its control points (weights not 0). */
void ag_arc_span_prepare(AG_SRF_ARC_SPAN* arc);
/* The arc's Cartesian control point i (0, 1 or 2), the prepared one when
 * there is one: the same quotient either way. */
static inline void ag_arc_span_point(const AG_SRF_ARC_SPAN* arc, int i, double* X)
{
    for (int k = 0; k < 3; ++k)
        X[k] = arc->prepared ? arc->X[i][k] : arc->Pw[i][k] / arc->Pw[i][3];
}

#ifdef __cplusplus
}
#endif

#endif
