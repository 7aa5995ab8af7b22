/* Sewing trimmed faces together: tolerant equality of faces and their
 * parts, pairing the coinciding stretches of two faces' trimming edges as
 * twins (splitting them where the stretch ends), merging the vertex where
 * a fan of paired edges meets, and assembling loose faces and surfaces
 * into shells. */
#ifndef QM_GEOMETRY_AG_SEWING_H
#define QM_GEOMETRY_AG_SEWING_H

#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Tolerant equality ------------------------------------------------------------- */

/* Equality within the distance tolerance: the structure (types, degrees,
 * spans, flags, ring lengths) must match exactly, numbers within it. 1 or 0.
 * ag_obj_equal: the same object, or two equal surfaces, or two equal faces. */
int ag_obj_equal(void* a, void* b);
int ag_srf_equal(AG_SURFACE* a, AG_SURFACE* b);
/* Every face of a's ring with the face at the same place of b's ring; the
 * boundaries of b are rotated to start where a's do. */
int ag_face_equal(AG_FACE* a, AG_FACE* b);
int ag_bnd_equal(AG_BOUNDARY* b2, double t, AG_BOUNDARY* b1);
/* b2's first tedge made the one whose pedge has the ends (either way) of
 * b1's first pedge; 1 found, 0 none (b2 unchanged). */
int ag_bnd_align(AG_BOUNDARY* b1, AG_BOUNDARY* b2);
/* Both compared along their pedges: the 3D curves are turned round (and
 * put back) for the comparison. A tedge without any 3D curve is never
 * equal. */
int ag_te_equal(double t, AG_TEDGE* a, AG_TEDGE* b);
int ag_crv_equal(AG_CURVE* a, AG_CURVE* b, double t);
int ag_bs_equal(AG_SPLINE* a, AG_SPLINE* b, double t);
/* The first n coordinates and the knots present in both nodes within t. */
int ag_snode_equal(AG_SNODE* b, double t, AG_SNODE* a, int n);
int ag_cnode_equal(AG_CNODE* b, double t, AG_CNODE* a, int n);

/* ---- Sewing two faces ----------------------------------------------------------------- */

/* Optional hooks of the sewing: check may take a pair over (non-zero; its
 * *result is returned), done is told the end of every overlap test that
 * got past the first checks, split is told before a tedge is cut. */
typedef int (*ag_sew_check_fn)(void* user, AG_TEDGE* a, AG_TEDGE* b, int flip_a, int flip_b, int mode, int* counts,
                               int (*match)[3], double (*tpar)[4], double (*epar)[4], double* dmax, int* result);
typedef void (*ag_sew_done_fn)(void* user, AG_TEDGE* a, AG_TEDGE* b, int result);
typedef void (*ag_sew_split_fn)(void* user, AG_TEDGE* te);

/* The error hook's code when a pair that matches cannot be sewn: detail 1
 * a tedge could not be cut (a refused request), 2 a vertex at a cut could
 * not be merged, 3 a pair's pieces could not be measured (a refused
 * request). */
#define AG_SEW_ERR 6129

/* The twin pairs made between the free edges (no twin, a 3D curve of their
 * own) of the two faces, or found only when count_only is set (nothing is
 * changed then). dmax is raised to the largest distance met on a pair. -1
 * when a pair that matches cannot be sewn (AG_SEW_ERR through the hook; the
 * faces may hold the pairs made before it). */
int ag_face_face_sew(AG_FACE* a, AG_FACE* b, double tol_a, double tol_b, int mode, int samples, int count_only,
                     double* dmax, ag_sew_check_fn cb_check, ag_sew_done_fn cb_done, ag_sew_split_fn cb_split,
                     void* user);
/* One pair of tedges: split at the ends of their common stretch and the
 * matching pieces made twins (the piece with the smaller e_tol keeps the
 * 3D curve); the vertices at the cuts merged. The pairs, 0 none, -1 as
 * ag_face_face_sew (a tedge that cannot be cut is left as it was). */
int ag_te_pair_sew(double tol_a, double tol_b, int mode, int samples, AG_SURFACE* srf_a, AG_SURFACE* srf_b,
                   int count_only, double* dmax, ag_sew_check_fn cb_check, ag_sew_done_fn cb_done,
                   ag_sew_split_fn cb_split, void* user, AG_TEDGE* te_b, AG_TEDGE* te_a);
/* Where the two tedges run along each other: for each its piece count (1
 * to 3), the cut parameters on the tedge (tpar) and on its 3D curve (epar),
 * and per piece the 1-based piece of the other it matches (0 none). The
 * number of matched pairs; 0 for a contact at an end point only, -1 when a
 * piece cannot be measured (a refused request). */
int ag_te_pair_overlap(AG_TEDGE* te_a, AG_TEDGE* te_b, int counts[2], int match[2][3], double tpar[2][4],
                       double epar[2][4], double tol_a, double tol_b, int mode, int samples, AG_SURFACE* srf_a,
                       AG_SURFACE* srf_b, double* dmax, ag_sew_check_fn cb_check, ag_sew_done_fn cb_done, void* user);
/* 1 when the stretch [t0, t1] of x's 3D curve lies within tol of y (mode
 * 1: sampled span by span, ag_te_piece_on_spans; else at seven fixed
 * points, ag_te_piece_on_bisect); 0 when both 3D curves are tiny. reversed:
 * the two 3D curves run the same way (the feet on y's curve must rise on a
 * closed tedge). dmax raised to the largest distance. -1 when a request is
 * refused (not measured). */
int ag_te_piece_on(double t0, double t1, int reversed, double tol, int mode, int samples, AG_SURFACE* srf_x,
                   AG_SURFACE* srf_y, int closed_x, int closed_y, double* dmax, AG_TEDGE* te_x, AG_TEDGE* te_y);
/* 1 when the point at x of te_x's 3D curve, taken through te_x's (u, v)
 * curve on its surface, lies within tol of te_y's (u, v) curve on te_y's
 * surface (found from te_y's 3D curve and the surface's quadtree search;
 * a tedge without (u, v) curve or surface is measured by its 3D curve), -2
 * otherwise, -1 when the surface's search is refused a request (not
 * measured); the distance into *d and the parameter on te_y's 3D curve into
 * *ty. */
int ag_te_pt_on(double x, AG_TEDGE* te_x, AG_TEDGE* te_y, double tol, double* d, double* ty);

/* The 3D box corners of a curve, face or shell; 0, or -1 without a box. */
int ag_sew_box(void* ob, double* lo, double* hi);
/* 1 when the two objects' 3D boxes overlap within tol, or when a box cannot
 * be had (the objects may still meet); 0 for a null object. */
int ag_sew_boxes_near(void* a, void* b, double tol);

/* ---- Twins from overlapping tedges ------------------------------------------------------- */

/* +1 or -1: the relative direction of two tedges, each taken with its
 * face's orientation. */
int ag_te_te_dir(AG_TEDGE* a, AG_TEDGE* b);
/* The revedge (0 or 1) that y's twin must have. */
int ag_te_twin_revedge(AG_TEDGE* y);
/* 0 when the curve is ready to be cut at t: a periodic curve clamped and
 * made closed, and the curve made to pass through P with the tangents. */
int ag_crv_prep_split(AG_CURVE* crv, double t, const double* P, const double* T, const double* T2);
/* te cut at t_pedge (its 3D curve at t_edge): te keeps the first part, the
 * new tedge returned follows it in the loop; null with *err 1 on failure. */
AG_TEDGE* ag_te_split_at(AG_TEDGE* te, double t_pedge, double t_edge, int* err);
/* te's pedge re-timed onto its twin's 3D curve (negated when it runs
 * against it). */
int ag_te_pedge_to_twin_edge(AG_TEDGE* te, double tol, int* err);
/* te1 and te2 made twins: one drops its 3D curve (the one with more knots
 * unless only one has a tolerance), its tolerances grow by dev and the
 * keeper's, tolerances below 10 eps read 0 and others at least 1e-6. */
void ag_te_pair(double tol, double dev, AG_TEDGE* te1, int* err, AG_TEDGE* te2);
/* The two tedges cut at the ends of their common stretch and the matching
 * pieces paired; the number of pairs (0 none), *err set on a failure. */
int ag_te_te_pair_overlap(AG_TEDGE* te_a, AG_TEDGE* te_b, double tol, int* err);

/* ---- Merging a vertex ---------------------------------------------------------------------- */

/* The next (previous) tedge of the loop that has a twin or a 3D curve. */
AG_TEDGE* ag_te_next_real(AG_TEDGE* te);
AG_TEDGE* ag_te_prev_real(AG_TEDGE* te);
/* The curve ends of the fan of paired tedges around the vertex at the end
 * of te (which > 0: the start of the real tedge after it) moved to one
 * weighted point and the tolerances raised where the 2D and 3D geometry
 * part; the fan size, or -1 (fan not built, over 64 entries, a failed
 * evaluation: nothing changed then), or -2 when memory ran out shortening
 * a curve to the point (the ends before it moved, the split's error in the
 * hook). */
int ag_te_vertex_merge(AG_TEDGE* te, int which);

/* ---- Shells from faces -------------------------------------------------------------------- */

/* The caller's hooks of shell building: a cancel check (non-zero stops),
 * a progress report (faces placed of n) and the sewing hooks; each may be
 * null. */
typedef struct AG_SEW_HOOKS {
    int (*cancel)(void* user);
    void (*progress)(void* user, int placed, int n);
    ag_sew_check_fn check;
    ag_sew_done_fn done;
    ag_sew_split_fn split;
    void* user;
} AG_SEW_HOOKS;

/* The edge pairs the face would make with the shell's faces in its better
 * orientation (its flipnorm into *orient; *maxdev raised to that
 * orientation's deviation); nothing is changed. -1 as ag_face_face_sew. */
int ag_face_shell_fit(AG_SHELL* shell, double tol_a, double tol_b, int c, int d, double* maxdev, int* orient,
                      const AG_SEW_HOOKS* hooks, AG_FACE* face);
/* The face sewn to every face of the shell and linked into it when pairs
 * were made: the pairs, or -1 when it became the first face of an empty
 * shell, -2 when a pair cannot be sewn (as ag_face_face_sew; the face is
 * not linked, and may hold pairs with the shell's faces). *out is set to
 * null. */
int ag_shell_add_face(AG_SHELL* shell, double tol_a, double tol_b, int c, int d, const AG_SEW_HOOKS* hooks, void** out,
                      AG_FACE* face);
/* As ag_shell_add_face after turning the face (flipnorm) to the side that
 * fits better. */
int ag_shell_add_face_oriented(AG_SHELL* shell, AG_FACE* face, double tol_a, double tol_b, int c, int d, void** out);
/* The faces with a free tedge moved to the front of the ring; their count. */
int ag_shell_open_faces_front(AG_SHELL* shell, AG_FACE** front, AG_FACE** last);
/* b's open faces sewn to a's; when pairs were made b's faces move into a
 * (b is left empty). The pairs, or -1 when a pair cannot be sewn (as
 * ag_face_face_sew; b's faces stay in b). */
int ag_shell_merge(AG_SHELL* a, AG_SHELL* b, double tol, void** out);
/* The face sewn to the shell (flipped when only that fits) and added; the
 * pairs kept, or -1 when a pair cannot be sewn (as ag_face_face_sew; the
 * face is not added). */
int ag_shell_add_face_g1(AG_SHELL* shell, double tol, int check_g1, double angle, void** out, AG_FACE* face);
/* One input object of shell building: its face (null when unusable),
 * whether it is placed, how often it was tried, and its flipnorm on entry. */
typedef struct AG_SHELL_ITEM {
    AG_FACE* face;
    int placed;
    int attempts;
    int reserved;
    int flip0;
} AG_SHELL_ITEM;

/* Grows *shell (made from the first unplaced face when null) by placing
 * the items' faces that sew to it, in sweeps by attempt count; with best
 * the face that fits with the least deviation is taken each time. Placed
 * items get shell_of[i] = index (-1 unusable) and flipped[i]. 1 when a
 * face was placed; *cancelled set when the cancel hook stopped it; -1 when
 * a pair cannot be sewn (as ag_face_face_sew). */
int ag_shell_grow(AG_SHELL** shell, int n, AG_SHELL_ITEM* items, int best, double tol_a, double tol_b, int c, int d,
                  int index, int* shell_of, int* flipped, int* cancelled, const AG_SEW_HOOKS* hooks);
/* Shells grown from a list of surfaces (each becomes the face of its
 * domain and passes into it) and faces into shells[] (room for n): grew[i]
 * 2 made, 1 added to, 0 untouched; anything else is unusable (shell_of
 * -1). 1 when any shell grew, -1 when a pair cannot be sewn (as
 * ag_face_face_sew: the shells hold what was placed before it) or a
 * request is refused (nothing sewn then). */
int ag_shells_from_objs(int n, void** objs, int best, double tol_a, double tol_b, int c, int d, int one_shell,
                        AG_SHELL** shells, int* grew, int* shell_of, int* flipped, int* cancelled,
                        const AG_SEW_HOOKS* hooks);
/* The shells (1-based, into shell_of[]) that a list of surfaces and faces
 * falls into when sewn, and whether each had to be flipped; nothing is
 * kept. The number of shells, or -1 when an object is neither a surface nor
 * a face (nothing is sewn then), -2 when a pair cannot be sewn (as
 * ag_face_face_sew) or a face or shell cannot be made (a refused
 * request). */
int ag_shells_partition(int n, void** objs, double tol, int check_g1, double angle, int* flipped, int* shell_of);

/* ---- Segments of overlapping tedges ------------------------------------------------------ */

/* A piece of a tedge between two cut points, in a ring along the tedge:
 * pedge (ps) and 3D-edge (es) parameters, (u, v) points and tangents, 3D
 * points and unit tangents along the tedge at both ends, the 1-based index
 * of the matching segment of the other tedge (0 none) with the deviation
 * measured, and the copy of the 3D edge made while matching (owned). */
typedef struct AG_TE_SEG {
    struct AG_TE_SEG* next;
    struct AG_TE_SEG* prev;
    int match;
    double dev;
    double ps0, ps1, es0, es1;
    double uv0[2], uv1[2], duv0[2], duv1[2];
    double P0[3], P1[3], T0[3], T1[3];
    AG_CURVE* piece;
} AG_TE_SEG;

/* A new segment linked between prev and next (either may be null: with
 * both, after prev), zeroed; null when memory runs out. */
AG_TE_SEG* ag_te_seg_new(AG_TE_SEG* next, AG_TE_SEG* prev);
/* Unlinks the segment and frees it with its piece; *pseg null. */
void ag_te_seg_free(AG_TE_SEG** pseg);
void ag_te_seg_list_free(AG_TE_SEG** plist);
/* Whether the other tedge's end P (tangent T), whose foot on te's 3D edge
 * is at s, is a cut point of te within tol on its face: its pedge parameter
 * (t_out), the point and tangent along te, its (u, v) point and tangent.
 * 1 valid, 0 refused. */
int ag_te_split_pt(AG_TEDGE* te, double s, int dir, double tol, const double* P, const double* T, double* t_out,
                   double* P_out, double* T_out, double* uv_out, double* duv_out, int* err);
/* The n segments of te cut at the n - 1 cut points given (pedge and 3D
 * parameters, points, tangents, (u, v) points and tangents, in pedge
 * order); null when memory runs out. */
AG_TE_SEG* ag_te_seg_list(AG_TEDGE* te, int n, const double* ps, const double* es, const double (*P)[3],
                          const double (*T)[3], const double (*uv)[2], const double (*duv)[2]);
/* 1 when the two segments trace the same stretch within tol (ends and
 * pieces of the 3D edges); the pieces are kept in the segments and the
 * deviation in sa->dev. */
int ag_te_seg_match(AG_TEDGE* a, AG_TEDGE* b, AG_TE_SEG* sa, AG_TE_SEG* sb, double tol);
/* The two tedges' segment lists cut where each one's ends fall inside the
 * other and their matching; the number of matched pairs (0: lists freed). */
int ag_te_te_overlap(AG_TEDGE* a, AG_TEDGE* b, double tol, int* na, AG_TE_SEG** sa, int* nb, AG_TE_SEG** sb, int* err);

/* ---- The point test through the surfaces ------------------------------------------------- */

struct AG_SRF_QTNODE;
/* The closest parameter of uv (in/out) on the 2D curve; where another
 * (u, v) at the domain's sides (more than 1e-6 away) gives the same
 * surface point within 1e-5, the one nearest the curve is taken. 0 or -1. */
int ag_pcrv_closest_param(double* uv, AG_SURFACE* srf, AG_CURVE* pcrv, double* t);
/* ag_te_pt_on with Y's surface quadtree kept in *tree between calls (the
 * caller frees it with ag_srf_qt_free). */
int ag_te_pt_on_qt(double x, AG_TEDGE* te_x, AG_TEDGE* te_y, double tol, struct AG_SRF_QTNODE** tree, double* d,
                   double* ty);

/* ---- Span sampling of a tedge piece ---------------------------------------------------- */

/* The point test from a point P of the other tedge: P against te_y's
 * (u, v) curve on its surface, cy (null: te_y's 3D curve) giving the first
 * foot; 1, -2 or -1 as ag_te_pt_on, the distance into *d and the parameter
 * on cy into *ty. */
int ag_te_pt_near_qt(const double* P, AG_TEDGE* te_y, AG_CURVE* cy, double tol, struct AG_SRF_QTNODE** tree, double* d,
                     double* ty);
/* 1 when every control point of the 2D curve has the same u (v) within
 * 1e-6, else 0. */
int ag_pcrv_is_iso_u(AG_CURVE* pcrv);
int ag_pcrv_is_iso_v(AG_CURVE* pcrv);
/* 1 when the curve's start, middle and end lie within 1e-5 of its start. */
int ag_edge_is_tiny(AG_CURVE* crv);
/* The piece test of ag_te_piece_on at seven fixed points of [t0, t1] (x's
 * 3D curve parameters): 1/2, 1/4, 3/4, then the eighths. */
int ag_te_piece_on_bisect(double t0, double t1, int reversed, double tol, AG_SURFACE* srf_x, AG_SURFACE* srf_y,
                          int closed_x, int closed_y, double* dmax, AG_TEDGE* te_x, AG_TEDGE* te_y);
/* The piece test span by span: the piece [t0, t1] of x's 3D curve taken
 * over the spans of x's (u, v) curve (merged with its 3D curve's when the
 * (u, v) curve is an iso line), samples + 1 points in each span's share
 * (at least 4 when either tedge is closed), each against y's (u, v) curve
 * with the image of that curve on y's surface as first guide; the piece's
 * end too when it ends x's last span. reversed: the two 3D curves run the
 * same way. 1 or 0, -1 when a request is refused (not measured); dmax
 * raised to the largest distance when 1. */
int ag_te_piece_on_spans(double t0, double t1, int reversed, double tol, int samples, AG_SURFACE* srf_x,
                         AG_SURFACE* srf_y, int closed_x, int closed_y, double* dmax, AG_TEDGE* te_x, AG_TEDGE* te_y);

#ifdef __cplusplus
}
#endif

#endif
