/* Face/face intersection: the new trimming edges two faces give each other.
 * Each edge is a twin pair of tedges, one for each face, kept in two rings
 * of AG_TEDL records (the i-th record of ring A and of ring B describe the
 * same edge; A's tedge owns the 3D curve). The marching constructors
 * collect AG_XFF_SEG segments first and merge those that continue one
 * another. The constructors for pairs of special surfaces build the edges
 * between the crossing vertices of a face pair in closed form. */
#ifndef QM_GEOMETRY_AG_XFF_H
#define QM_GEOMETRY_AG_XFF_H

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_ffx.h"
#include "geometry/ag_intersect_headers.h"
#include "geometry/ag_surface_analytic.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The face pair and its crossing vertices are the vertex records: dir is
 * the vertex's tanflag (negative where an intersection edge starts,
 * positive where one ends), fftan its tan, oteA/oteB its teA/teB. */
typedef AG_FFX_PAIR AG_XFF_PAIR;
typedef AG_FFX_VERT AG_XFF_VTX;

/* ---- Header and vertices ------------------------------------------------------- */

/* A new header (kernel object) holding the two faces (not owned), the two
 * new-edge rings (owned from now on) and the tolerance. */
AG_XFF_HEADER* ag_xff_header_new(AG_FACE* fA, AG_FACE* fB, AG_TEDL* nteAdp, AG_TEDL* nteBdp, double ftol);
void ag_xff_header_free(AG_XFF_HEADER** phdr);
/* A plane or a PLNQUAD surface; 0 with kernel error 6896 / 1 through the
 * error hook when its record cannot be made. */
int ag_xff_srf_is_plane(AG_SURFACE* srf, int* err);
/* The largest of 1e-6 and the e_tol and pe_tol of the vertex's tedges on
 * each face (when present); 1e-6 for null. */
double ag_xff_vertex_tol(const AG_XFF_VTX* v);

/* ---- New-edge records ----------------------------------------------------------- */

/* A new record linked after tail and before head (a ring of its own when
 * both are null; one given serves as both), ends and start/end data zero. */
AG_TEDL* ag_tedl_append(AG_TEDL* head, AG_TEDL* tail, int V_id0, int V_id1, AG_TEDGE* te, int ff_tan0, int ff_tan1,
                        int lhs, int rhs);
/* Unlinks the record, frees its tedge and itself; pass returned as is. */
int ag_tedl_free(int pass, AG_TEDL** ptedl);
/* Reverses every edge pair in place: the 3D curve once, both (u, v)
 * curves, and the end ids and tangency flags of both records. The last
 * ff_tan value moved (0 for empty rings). */
int ag_tedl_pairs_reverse(AG_TEDL* ringA, AG_TEDL* ringB);

/* Appends the new pair (one record in each ring of its own) to the pair
 * at the rings' heads: its three curves joined on, the larger tolerances
 * kept, the end id and tangency flag taken over; the new records freed.
 * With empty rings the new pair becomes them. 0, or -1 when a joined
 * curve cannot be made one spline (AG_TEDL_JOIN_ERR detail 1 through the
 * error hook): the new records are freed and the rings' pair is no longer
 * whole, for the caller to free. */
enum { AG_TEDL_JOIN_ERR = 7439 };
int ag_tedl_pair_join(AG_TEDL** ringA, AG_TEDL** newA, AG_TEDL** ringB, AG_TEDL** newB);
/* Every pair's three curves: consecutive splines joined where they meet,
 * the parameter restarting at the 3D curve's first knot, forms made again.
 * 0, or AG_CRV_JOIN_REFUSED when a join ran out of memory (it has
 * reported; the pairs from there on unfinished). */
int ag_tedl_pairs_finish(AG_TEDL* ringB, AG_TEDL* ringA);

/* Two records and two twin tedges around the three splines (3D for face
 * A's tedge, one (u, v) spline for each), each record becoming the head of
 * its ring. 0 done, -1 when memory runs out (the splines then freed). */
int ag_tedl_pair_new(AG_SPLINE* bs, AG_SPLINE* pbsA, AG_SPLINE* pbsB, AG_TEDL** ringA, AG_TEDL** ringB);
/* Both head records: the same ids and tangency flags, face A's lhs/rhs
 * as given and face B's their negatives, ends cleared. */
void ag_tedl_pair_set_flags(AG_TEDL* headA, AG_TEDL* headB, int V_id0, int V_id1, int ff_tan0, int ff_tan1, int lhs,
                            int rhs);
void ag_tedl_pair_set_tols(AG_TEDL* headA, AG_TEDL* headB, int gcon, double e_tol, double pe_tolA, double pe_tolB);

/* One segment of intersection curve; it owns its three splines. */
typedef struct AG_XFF_SEG {
    struct AG_XFF_SEG* next;
    AG_SPLINE* bs;
    AG_SPLINE* pbsA;
    AG_SPLINE* pbsB;
    int V_id0, V_id1;
    int ff_tan0, ff_tan1;
    int lhs, rhs;
    int gcon;
    double e_tol;
    double pe_tolA, pe_tolB;
} AG_XFF_SEG;

/* Pushed on the front of *list; null when memory runs out (the splines
 * are then left to the caller). */
AG_XFF_SEG* ag_xff_seg_push(AG_SPLINE* bs, AG_SPLINE* pbsA, AG_SPLINE* pbsB, int V_id0, int V_id1, int ff_tan0,
                            int ff_tan1, int lhs, int rhs, int gcon, double e_tol, double pe_tolA, double pe_tolB,
                            AG_XFF_SEG** list);
/* 1 when segment b is continued by segment a: b ends at a's start vertex
 * without tangency, the splines match in form, and both (u, v) curves
 * join within 1e-10. */
int ag_xff_seg_follows(const AG_XFF_SEG* a, const AG_XFF_SEG* b);
/* Merges seg into the merged list; the new head. A pair whose joint
 * weights cannot be read (heard in the error hook) stays two segments. */
AG_XFF_SEG* ag_xff_seg_merge(AG_XFF_SEG* seg, AG_XFF_SEG* list);
/* Merges the segments that continue one another, from the tail. */
AG_XFF_SEG* ag_xff_segs_merge_all(AG_XFF_SEG* list);
/* Every segment in list order to an edge pair (each the new head of its
 * ring); the list is consumed. */
void ag_xff_segs_to_tedls(AG_XFF_SEG* list, AG_TEDL** ringA, AG_TEDL** ringB);
/* Frees the list with its splines. */
void ag_xff_segs_free(AG_XFF_SEG** list);

/* The curves and tolerances of one new edge before it joins the rings:
 * the 3D curve (face A's tedge owns it) and a (u, v) curve on each face. */
typedef struct AG_XFF_EDGE {
    AG_CURVE* edge;
    AG_CURVE* pcA;
    AG_CURVE* pcB;
    double e_tolA, pe_tolA;
    double e_tolB, pe_tolB;
    int gcon;
} AG_XFF_EDGE;

/* ---- Straight edges ---------------------------------------------------------------- */

/* The kernel's angle tolerance as a cosine: cos(0.5 degree). */
#define AG_XFF_COS_TOL 0.99996192306417
/* Its sine, sin(0.5 degree). */
#define AG_XFF_SIN_TOL 0.0087265354983739

/* The continuity class and the side values of the two faces' records that
 * a constructor gives its edges: (0, 1, -1, -1, 1) for a transversal
 * intersection; tangential ones give +-2. */
typedef struct AG_XFF_SIDES {
    int gcon;
    int lhsA, rhsA;
    int lhsB, rhsB;
} AG_XFF_SIDES;
extern const AG_XFF_SIDES ag_xff_transversal;

/* 1 when V lies on the line (P, unit D) within tol (relative to its
 * distance from P beyond 1) and its tangent runs along D within cos_tol;
 * h its signed position along the line, always stored. */
int ag_xff_vertex_on_line(const AG_XFF_VTX* V, const double* P, const double* D, double tol, double cos_tol, double* h);
/* The end vertex on the line nearest beyond V (by more than 1e-6), the
 * first in ring order on a tie; null when none (h then untouched). */
AG_XFF_VTX* ag_xff_line_end_vertex(const AG_XFF_VTX* V, const double* P, const double* D, double tol, double cos_tol,
                                   const AG_XFF_PAIR* pair, double* h);
/* The straight edge pair from V to W appended to both rings (nothing for
 * points closer than 1e-6). An edge whose curves cannot be had ends the
 * pair through the error hook: AG_XFF_ERR_UNFITTED / 4, or kernel error
 * 6896 / 1 when its records cannot be made (memory). Nothing when *err is
 * set already. */
void ag_xff_line_edge_make(const AG_XFF_VTX* V, const AG_XFF_VTX* W, const AG_XFF_SIDES* sides, const AG_XFF_PAIR* pair,
                           AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* Every start vertex on the line paired with its end vertex; stops at the
 * first edge that cannot be made (*err as above). */
void ag_xff_line_edges(const AG_XFF_PAIR* pair, const double* P, const double* D, double tol, double cos_tol,
                       const AG_XFF_SIDES* sides, AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* The exact (u, v) image on a PLNQUAD surface of the straight segment
 * from start (at t0) to end (at t1), a 2D curve over [t0, t1] whose middle
 * parameter maps to the segment's middle; null when it cannot be had. */
AG_CURVE* ag_bilin_line_pcurve(AG_SURFACE* srf, const double* start, const double* end, double t0, double t1,
                               const double* uv0, const double* uv1);
/* The line where two planes meet (D unit, P on both): 0, or -1 when they
 * are parallel (P is then pA). */
int ag_plane_plane_line(const double* pA, const double* nA, const double* nB, const double* pB, double* D, double* P);
/* Two plane faces: their line's edges (transversal); *err as for the line
 * edges, or the error of a plane's record that cannot be read. */
void ag_xff_plane_plane(const AG_XFF_PAIR* pair, double tol, AG_TEDL** ringA, AG_TEDL** ringB, int* err);

/* The edge from V to W as a twin tedge pair appended to the rings (each
 * record at its ring's end), ids and tangency flags from the vertices'
 * vidA and fftan. 1 done; 0 when memory runs out, the curves then freed. */
int ag_xff_edge_add(AG_XFF_EDGE* e, const AG_XFF_VTX* V, const AG_XFF_VTX* W, const AG_XFF_SIDES* sides,
                    AG_TEDL** ringA, AG_TEDL** ringB);
/* The stretch [a, b] of crv (a < b, taken into crv's domain) as a curve of
 * its own; null when it cannot be made (a refused cut reported through the
 * error hook). */
AG_CURVE* ag_xff_crv_piece(AG_CURVE* crv, double a, double b);

/* ---- Parameter curves ---------------------------------------------------------------- */

/* The (u, v) curve of a 3D curve lying on srf: cubic pieces over the
 * curve's parameters whose surface image lies within tol of the curve at
 * the same parameter; uv0 and uv1 (optional) fix the ends (a seam side).
 * Null when a foot cannot be had or the pieces do not converge. */
AG_CURVE* ag_srf_pcurve_fit(double tol, AG_SURFACE* srf, AG_CURVE* crv, const double* uv0, const double* uv1);
/* The parameters (ascending, at most cap, into ts) where crv, lying on
 * srf, crosses a seam of the surface's closed directions: how many, -1
 * when more than cap or a foot on the surface cannot be had. */
int ag_crv_seam_params(AG_SURFACE* srf, AG_CURVE* crv, double* ts, int cap);
/* A (u, v) on a seam of srf's closed directions moved to the seam side
 * nearer toward; other (u, v) are left as they are. */
void ag_srf_uv_seam_side(const AG_SURFACE* srf, const double* toward, double* uv);
/* 1 when the (u, v) curve pc runs along a seam of the face's surface
 * (every sample of it on one closed direction's seam) and the face goes
 * on across that seam (beside pc's middle, just over the seam, lies
 * inside it): pc is then no border of the face. Else 0. */
int ag_face_crosses_seam_at(AG_FACE* face, AG_CURVE* pc);

/* ---- Planar sections: conics and circles ------------------------------------------------ */

/* A planar section around C: its reference normal n, and the frame x, y
 * in its plane (x towards the current start vertex); ang_tol bounds how
 * far a vertex tangent may leave the plane (as a sine). */
typedef struct AG_XFF_SECTION {
    double C[3], n[3], x[3], y[3];
    double ang_tol;
} AG_XFF_SECTION;

/* 1 when V lies in the section's plane within tol, its tangent in it
 * within ang_tol, and at least tol from C; angle its turn about n from x
 * in [0, 2 pi). */
int ag_xff_vertex_on_circle(const AG_XFF_VTX* V, const AG_XFF_SECTION* sec, double tol, double* angle);
/* The end vertex on the section at the smallest angle after V (a record
 * with V's id counts as a full turn, 2 pi); the first on a tie; null when
 * none (angle 0). */
AG_XFF_VTX* ag_xff_circle_end_vertex(const AG_XFF_VTX* V, const AG_XFF_SECTION* sec, double tol,
                                     const AG_XFF_PAIR* pair, double* angle);
/* x and y for start vertex V; 0 when V lies within 1e-6 of C. */
int ag_xff_section_frame(const AG_XFF_VTX* V, AG_XFF_SECTION* sec);
/* n = N or -N, so that the section turns positively about it at the
 * pair's first vertex; with strict a zero turn gives -N. */
void ag_xff_section_normal(const AG_XFF_PAIR* pair, const double* N, int strict, AG_XFF_SECTION* sec);

/* The (u, v) curve of arc on a plane: exact on a parallelogram plane
 * (pe_tol 0), else a fit within ftol (pe_tol ftol) with the given ends. */
AG_CURVE* ag_xff_plane_pcurve(AG_SURFACE* srf, AG_CURVE* arc, const double* uv0, const double* uv1, double ftol,
                              double* pe_tol, int* err);

/* Makes one edge from V to W, angle apart on the section. */
typedef void (*ag_xff_section_fn)(const AG_XFF_VTX* V, const AG_XFF_VTX* W, double angle, const AG_XFF_SECTION* sec,
                                  const void* ctx);
/* Every start vertex of the pair on the section (sec's C, n and ang_tol
 * set) with its end vertex, in ring order, to make; stops at a start
 * vertex at the centre and when err is set. */
void ag_xff_section_walk(const AG_XFF_PAIR* pair, AG_XFF_SECTION* sec, ag_xff_section_fn make, const void* ctx,
                         const int* err);

/* A cylinder/plane section: face A on the cylinder, face B on the plane,
 * C where the plane cuts the axis, kind 1 ellipse or 2 circle. */
typedef struct AG_XFF_CONIC {
    const AG_XFF_PAIR* pair;
    double C[3];
    int kind;
    double ftol;
    const AG_CYLINDER_DATA* cyl;
    const AG_PLANE_DATA* pln;
    AG_TEDL** ringA;
    AG_TEDL** ringB;
    int* err;
} AG_XFF_CONIC;
/* The section's edges between its crossing vertices: 3D arcs exact, the
 * (u, v) curve on the cylinder a straight line for a circle and a fit
 * within ftol for an ellipse, on a parallelogram plane exact. */
void ag_xff_cyl_plane_conic(const AG_XFF_CONIC* cc);

/* ---- Cylinder pairs ------------------------------------------------------------------- */

/* The touching generator P..Q of a classifier's lines, followed along the
 * tangent of the pair's first crossing vertex (nothing when P and Q lie
 * within 1e-6). */
void ag_xff_touch_line(const AG_XFF_PAIR* pair, const AG_PAIR_LINES* lines, const AG_XFF_SIDES* sides, AG_TEDL** ringA,
                       AG_TEDL** ringB, int* err);
/* The two generators P along R and S along P3 (both turned with flip),
 * transversal. Both with *err as for the line edges. */
void ag_xff_two_lines(const AG_XFF_PAIR* pair, AG_PAIR_LINES* lines, int flip, AG_TEDL** ringA, AG_TEDL** ringB,
                      int* err);
/* The special record of a face's surface: null when it has none, null
 * with kernel error 6896 / 1 through the error hook when the record could
 * not be made (memory). */
void* ag_xff_special_record(AG_SURFACE* srf, int* err);
/* The special kind of a face's surface, or 0 with kernel error 6896 / 1
 * through the error hook when its record cannot be made. */
int ag_xff_special_kind(AG_SURFACE* srf, int* err);
/* Face A on a cylinder, face B on a plane: generator lines as straight
 * edges, an ellipse or circle as conic edges. The rings are cleared
 * first; err is set when a surface record fails. */
void ag_xff_cyl_plane(const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* Two cylinder faces: 0 when they meet in general curves (for the general
 * route), else 1 with the straight edges of touching or parallel lines. */
int ag_xff_cyl_cyl(const AG_XFF_PAIR* pair, AG_TEDL** ringA, AG_TEDL** ringB, int* err);

/* ---- Sphere circles -------------------------------------------------------------------- */

/* The sphere's poles: its centre plus and minus its radius along the
 * pole axis. */
void ag_sph_poles(const AG_SPHERE_DATA* sph, double poles[2][3]);
/* The sphere's (u, v) at an end of crv (0 start, 1 end) that lies on one
 * of its poles, where the surface's free parameter is any: the pole's own
 * parameter with the free one of the meridian the curve leaves the pole
 * along, so that a (u, v) curve comes out of the pole the way crv does.
 * 0 when the end is no pole, or on error (err set: by the projection, or
 * kernel error 6896 / 1 when the end cannot be evaluated). */
int ag_sph_pole_end_uv(const AG_SPHERE_DATA* sph, AG_CURVE* crv, int end, double* uv, int* err);
/* The (u, v) curve of crv on srf, the sphere's surface, fitted within ftol
 * from ag_sph_pole_end_uv's (u, v) at each end that lies on a pole (of the
 * ends ask names, both when ask is null); null when the fit fails or on
 * error (err set). */
AG_CURVE* ag_sph_pole_pcurve(double ftol, const AG_SPHERE_DATA* sph, AG_SURFACE* srf, AG_CURVE* crv,
                             const int ask[2], int* err);
/* The (u, v) curve of a circular arc from V to W on face side (0 A, 1 B):
 * with iso (the circle is a parameter line) and both vertices the straight
 * line between their (u, v), following the surface's parameter at the
 * arc's inner knots; otherwise a fit within ftol. */
AG_CURVE* ag_circle_arc_pcurve(const AG_XFF_VTX* V, const AG_XFF_VTX* W, int side, double ftol, AG_SURFACE* srf,
                               AG_CURVE* arc, int iso, int* err);
/* Face A on a sphere, face B on a plane: the circle's arcs between its
 * crossing vertices, or one closed edge (new id from ++*vid) when it has
 * none and lies inside both faces; arcs through the sphere's poles end
 * there, at new ids from ++*vid. */
void ag_xff_sph_plane(int* vid, const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* Face A on a sphere, face B on a cylinder about a common axis: 0 for the
 * general route (a general curve, no crossing vertices unless a circle
 * runs through a pole of the sphere, an error), else 1. Arcs through the
 * sphere's poles end there, at new ids from ++*vid. */
int ag_xff_sph_cyl(int* vid, const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* Two sphere faces: 0 when a record fails, else 1 (edges of their circle
 * as for a plane). */
int ag_xff_sph_sph(int* vid, const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err);

/* ---- Cone/plane ---------------------------------------------------------------------- */

/* A cone/plane section: face A on the cone, face B on the plane, P4 a point
 * of the section's plane on the axis, kind 1 ellipse, 2 circle, 3 parabola,
 * 4 hyperbola; udir when the cone's circles run along u. */
typedef struct AG_XFF_CONE_SECTION {
    const AG_XFF_PAIR* pair;
    double P4[3];
    int kind;
    int udir;
    double ftol;
    const AG_CONE_DATA* cone;
    const AG_PLANE_DATA* pln;
    AG_TEDL** ringA;
    AG_TEDL** ringB;
    int* err;
} AG_XFF_CONE_SECTION;

/* p moved along its cone generator onto the plane: 1, or 0 when the
 * generator runs parallel to it. */
int ag_cone_gen_to_plane(const AG_CONE_DATA* cone, const AG_PLANE_DATA* pln, const double* p, double* out);
/* The exact section from V to W: the end circle's arc between their
 * circular parameters, each span projected onto the plane as a conic. */
AG_CURVE* ag_cone_plane_conic_crv(const AG_XFF_VTX* V, const AG_XFF_VTX* W, const AG_XFF_CONE_SECTION* cs,
                                  AG_CURVE* circle);
/* The section's edges between its crossing vertices (tangent within
 * sqrt(eps) of the plane): e_tol 0, pe_tol ftol on the cone. */
void ag_xff_cone_plane_conics(const AG_XFF_CONE_SECTION* cs);
/* Face A on a cone, face B on a plane: conic sections and generator lines
 * (those through the apex end there, with a new vertex id from vid). */
void ag_xff_cone_plane(int* vid, const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err);

/* ---- Quadric pieces: cylinder/cone and cone/cone ------------------------------------------- */

/* The distinct crossing vertices of a face pair (tangents turned when the
 * faces' flipnorm differ). The room is fixed: a pair with more distinct
 * points gives up its special case (the general route runs). */
#define AG_XFF_CROSS_MAX 50
typedef struct AG_XFF_CROSS_TABLE {
    int n;
    double P[AG_XFF_CROSS_MAX][3];
    double T[AG_XFF_CROSS_MAX][3];
    int id[AG_XFF_CROSS_MAX];
    const AG_XFF_VTX* vtx[AG_XFF_CROSS_MAX];
} AG_XFF_CROSS_TABLE;
/* 1 filled; 0 when the distinct points do not fit. */
int ag_xff_cross_table_fill(const AG_XFF_PAIR* pair, AG_XFF_CROSS_TABLE* table);
/* The index of the first of pts 0..n-1 within 1e-6 of point n, else n. */
int ag_pt_index_of(const double (*pts)[3], int n);

/* The points where the knot lines of each face's surface meet the other
 * face, with their (u, v) on both; fixed room as above. */
#define AG_XFF_KNOT_MAX 20
typedef struct AG_XFF_KNOT_TABLE {
    int n;
    double P[AG_XFF_KNOT_MAX][3];
    double uvA[AG_XFF_KNOT_MAX][2];
    double uvB[AG_XFF_KNOT_MAX][2];
} AG_XFF_KNOT_TABLE;
/* 1 filled, 0 on error (err set), -1 when the points do not fit. */
int ag_xff_knot_line_pts(const AG_XFF_PAIR* pair, AG_XFF_KNOT_TABLE* table, int* err);

/* A key of a point for sorting crossings. */
typedef double (*ag_xff_key_fn)(const double* P, const void* ctx);
/* order (indices into table) sorted ascending by key, equal keys kept in
 * their order. */
void ag_sort_by_key(int* order, int n, ag_xff_key_fn key, const void* ctx, const AG_XFF_CROSS_TABLE* table);
/* The entries a and b as the start and end of a piece along a's tangent
 * (turned when the faces' flipnorm differ: same 0). */
void ag_xff_pair_order(int same, int a, int b, const AG_XFF_CROSS_TABLE* table, int* start, int* end);
/* Sorted values with those within 1e-7 of the last kept one dropped; the
 * new count (at least 1). */
int ag_vals_merge_close(double* vals, int n);
/* The unit normal at (u, v), turned with reverse; 0 when it cannot be had. */
int ag_srf_unit_normal(double u, double v, AG_SURFACE* srf, int reverse, double* N);

/* The end tangency flags, sides and continuity of a piece. */
typedef struct AG_XFF_END_ATTRS {
    int ff_tan0, ff_tan1;
    int lhs, rhs;
    int gcon;
} AG_XFF_END_ATTRS;
/* From the surface normals at the piece's ends and middle: ff_tan +-1 where
 * they agree or oppose within 1e-7; parallel at the middle gives gcon 1 and
 * 0 (no sides); else 1 with lhs 1, rhs -1 when nA . (nB x T) > 0. */
int ag_xff_line_end_attrs(AG_SPLINE* bs, AG_FACE* fA, AG_FACE* fB, AG_XFF_END_ATTRS* out, int* err);
/* End (u, v) on a seam moved to the side the piece runs into. */
void ag_uv_seam_snap(AG_SURFACE* srf, double* uv0, const double* d0, double* uv1, const double* d1);
/* The (u, v) of an arc's two ends on a cone (within tol), seam snapped. */
int ag_cone_arc_end_uvs(AG_SURFACE* cone, const double* P0, const double* T0, const double* P1, const double* T1,
                        double tol, int reverse, double* uv0, double* uv1, int* err);
/* uv inside the face: inside its loops beyond 1e-6 (strict) or not
 * outside them; without loops inside its surface's domain (strictly with
 * strict, else bounds included). 0 with AG_XFF_ERR_UNCLASSIFIED / 2 or 3
 * through the error hook when a distance to the loops failed or the parity
 * test reported a problem, AG_XEF_MEMORY_ERR / 4 when an edge's box could
 * not be had. */
int ag_xff_face_uv_inside(AG_FACE* face, const double* uv, int strict, int* err);
/* A segment of three splines with its end attributes pushed on *segs; a
 * missing spline drops the piece (the others freed, result 1); 0 on error
 * or when memory runs out. */
int ag_xff_seg_finish(const AG_XFF_PAIR* pair, AG_SPLINE* bs, AG_SPLINE* pA, AG_SPLINE* pB, int id0, int id1,
                      AG_XFF_SEG** segs, int* err);

/* A cone's apex, unit axis into the cone and a frame about it. */
typedef struct AG_XFF_CONE_FRAME {
    double apex[3], Z[3], U[3], W[3];
} AG_XFF_CONE_FRAME;
void ag_xff_cone_frame(const AG_CONE_DATA* cone, AG_XFF_CONE_FRAME* frame);
/* The angle of P about the frame's axis in [0, 2 pi) (counter-clockwise
 * about Z from U), and its place along the axis from the apex. */
double ag_xff_angle_key(const double* P, const void* frame);
double ag_axis_pos_key(const double* P, const void* frame);

/* Face A on a cylinder, face B on a cone sharing a generator: the straight
 * pieces along it (1); 0 in every other configuration, at a crossing on
 * the cone's apex, with too many crossings or on error. */
int ag_xff_cyl_cone(const AG_XFF_PAIR* pair, AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* Face A on a sphere centred on the axis of face B's cone, meeting it in
 * two circles about the axis or touching it along one: each circle's arcs
 * between the crossings on it, the sphere's poles it runs through and the
 * knot lines of both surfaces whose middle lies on both faces, new end ids
 * from ++*vid (1); 0 for the general route in every other configuration
 * or on error (an arc, record or (u, v) curve that cannot be had is
 * heard through the error hook, never dropped). */
int ag_xff_sph_cone(int* vid, const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* Two cone faces with a common apex or generator (straight pieces, merged
 * where they continue) or coaxial (arcs of the circle through the first
 * crossing): 1; otherwise 0. */
int ag_xff_cone_cone(const AG_XFF_PAIR* pair, AG_TEDL** ringA, AG_TEDL** ringB, int* err);

#ifdef __cplusplus
}
#endif

#endif
