/* Imprinting a curve on a trimmed face: the curve's crossings with every
 * boundary edge, the stretches inside the face, and each inside stretch
 * turned into a new trimming edge (3D and (u, v) curves) wrapped in a
 * new-edge record that names the boundary edges it starts and ends on. */
#ifndef QM_GEOMETRY_AG_X_CRV_FACE_H
#define QM_GEOMETRY_AG_X_CRV_FACE_H

#include "geometry/ag_intersect_headers.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/face_build/ag_curve_end_point.h"
#include "geometry/splitting/ag_trimpt.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The imprint's own reports through the error hook (steps beneath that
 * report for themselves are not reported again): detail
 * AG_X_CRV_FACE_RECORD a copy or record refused, AG_X_CRV_FACE_NO_PIECE a
 * stretch inside the face that gave no piece, AG_X_CRV_FACE_NO_IMAGE a
 * (u, v) curve or piece whose 3D image on the surface could not be made,
 * AG_X_CRV_FACE_UNTOLD a (u, v) curve not told on a side of the surface's
 * domain or off it, AG_X_CRV_FACE_NO_END an end of the curve or of a piece
 * whose point could not be evaluated. */
enum {
    AG_X_CRV_FACE_RECORD = 1,
    AG_X_CRV_FACE_NO_PIECE = 2,
    AG_X_CRV_FACE_NO_IMAGE = 3,
    AG_X_CRV_FACE_UNTOLD = 4,
    AG_X_CRV_FACE_NO_END = 5,
    AG_X_CRV_FACE_ERR = 7415
};

/* The crossings of the (u, v) curve (and its 3D image, or null) with every
 * boundary edge of the face in one ring along the curve, with records for
 * the curve's own ends where it does not begin or end on the boundary
 * (before -3 / after 3; a crossing at an end gets before -2 / after 2), the
 * stretches classified inside (1) or outside (-1). Null when the ring
 * cannot be made. */
AG_TRIMPT* ag_x_crv_face_crossings(AG_FACE* face, AG_CURVE* uv, AG_CURVE* crv3, double tol);
/* Each inside stretch of the ring as a new tedge (own 3D edge and pedge,
 * tolerances tol, ends exactly on the crossed edges) in a new-edge record
 * appended to the result ring. The ring and both curves are freed and the
 * pointers cleared; *err 1 when a 3D piece could not be made or a
 * piece's end could not be snapped to its edge (that piece is left out).
 * flag is kept for callers and not read. */
AG_TEDL* ag_x_crossings_to_pieces(AG_TRIMPT** ring, AG_FACE* face, AG_CURVE** uv, AG_CURVE** crv3, double tol, int flag,
                                  int* err);
/* The whole imprint of a curve on the face: a (u, v) curve with its 3D
 * image or (null) one made on the face's surface, or a 3D curve alone
 * projected onto the surface piece by piece; the inputs are copied. *err 1
 * for a missing face or curve, or when the 3D curve or the projection
 * cannot be made or a (u, v) curve cannot be told on a side or off it. A
 * (u, v) curve along a side of the surface's domain without a 3D curve
 * gives nothing. */
AG_TEDL* ag_x_crv_face_pieces(AG_FACE* face, AG_CURVE* uv, AG_CURVE* crv3, double tol, int flag, int* err);
/* The pieces of every (u, v) / 3D pair of the ring, concatenated (the
 * pairs' curves are copied). */
AG_TEDL* ag_x_pairs_face_pieces(AG_CPAIR* pairs, double tol, int flag, int* err, AG_FACE* face);
/* Every spline of the 3D curve, as a curve of its own, projected onto the
 * face's surface and imprinted in order (a curve whose splines are separate
 * strokes). *err 1 for a missing face or curve or when a projection failed
 * (then null). */
AG_TEDL* ag_x_splines_face_pieces(AG_FACE* face, AG_CURVE* crv, double tol, int flag, int* err);
/* The pieces of the 3D curve on every face of the ring from faces appended
 * to *out; 1 when any face reported an error, else 0. */
int ag_x_crv_faces_pieces(AG_CURVE* crv3, AG_FACE* faces, double tol, AG_TEDL** out);
/* The 3D edges of the records' tedges joined end to end (within tol, the
 * later curve's end moved onto the earlier one's) into a new list; null
 * for an empty ring, and null with *err 1 when a copy or link cannot be
 * had. */
AG_CRVS_LIST* ag_te_edges_join(AG_TEDL* ring, double tol, int* err);
/* The pieces of the 3D curve on the ring of faces, their edges joined into
 * *out (which must be null: -1 otherwise); 1 when a face reported an
 * error or the join could not be made (then *out is null), else 0. */
int ag_x_crv_faces_edges(AG_CURVE* crv3, AG_FACE* faces, double tol, AG_CRVS_LIST** out);
/* The same for a (u, v) curve whose 3D curve is itself lifted to z = 0. */
AG_TEDL* ag_x_uv_crv_face_pieces(AG_FACE* face, AG_CURVE* uv, double tol, int* err);

/* Splits the face by the pieces of the ring: piece ends within tol of a
 * vertex of the edge they cross are moved onto it, free ends and ends on
 * edges within tol of each other are made one, crossed edges (and their
 * twins) are cut where pieces end inside them, a surface with a pole has
 * its straight pole sides run over the coordinate they cover, and each
 * piece with its reversed twin either cuts a loop of the face in two (the
 * new face linked after the face, the face's record keeping the side of the
 * piece's own direction), joins two loops into one, runs into the face as a
 * slit, or, closed inside the face, makes a hole with an island face that
 * takes the face's holes lying inside it (its surface cut down to the
 * loop's box when clip is set); open and touching no loop: a boundary of
 * its own, type -1. Where the boundary passes a piece's end twice, the
 * corner the piece leaves into decides which edge it follows.
 * The counts of new faces and of seam pairs (tedges marked -2, halved) go
 * to *nfaces and *nseams. Returns the new-face count; -1 when nothing was
 * done (or a crossed edge could not be cut); -2 with *err 1 when a new
 * pedge could not be prepared for the surface, with *err 2 when memory ran
 * out or a piece's point could not be evaluated (while the pieces' ends
 * were moved into place: the face as it was; later: the face may be part
 * split). */
int ag_face_split_by_tedls(AG_FACE* face, double tol, AG_TEDL* ring, int clip, int* nfaces, int* nseams, int* err);
int ag_face_split_by_tedls_clip(AG_FACE* face, double tol, AG_TEDL* ring, int* nfaces, int* nseams, int* err);
/* Splits the face by a (u, v) curve with its 3D image (either may be null:
 * the other is made on the surface), through the pieces inside the face.
 * A curve whose splines are separate strokes (form -1) is imprinted spline
 * by spline, the two curves' splines paired by position. -1 without curves,
 * when such curves have different spline counts, when an end of a curve's
 * splines cannot be evaluated (heard from ag_crv_form), or when no piece came
 * out; -2 with *err 1 when memory ran out (the pieces could not all be
 * made: the face is left as it was; later: the face may be part split);
 * else as ag_face_split_by_tedls. trim is accepted and not used. */
int ag_face_split_by_crv(AG_FACE* face, AG_CURVE* crv3, AG_CURVE* pcrv, int clip, double tol, int trim, int* nfaces,
                         int* nseams, int* err);
int ag_face_split_by_crv_clip(AG_FACE* face, AG_CURVE* crv3, AG_CURVE* pcrv, double tol, int trim, int* nfaces,
                              int* nseams, int* err);
/* ag_face_split_by_crv on every face of the ring from first (the faces made
 * on the way are not split again); the summed counts. -2 at the first
 * error flag, -1 when nothing happened. */
int ag_faces_split_by_crv(AG_FACE* first, AG_CURVE* crv3, AG_CURVE* pcrv, double tol, int trim, int* nfaces,
                          int* nseams, int* err);
/* Splits the face, and the faces split off it on the way, by every (u, v) /
 * 3D pair of the ring in turn; the face is worked on apart from its ring and
 * its new faces follow it there at the end. The new-face count; -2 on an
 * error flag (*err), -1 when nothing happened. */
int ag_faces_split_by_pairs(AG_FACE* face, AG_CPAIR* pairs, double tol, int* nfaces, int* err);
/* The same for a list of 3D curves projected onto the face's surface (their
 * lifted (u, v) curves as 3D pieces unless keep3d; -2 when a projection
 * failed), and for a list of (u, v) curves lifted onto it (-2 when a lift
 * failed); -1 when no pair came out. */
int ag_faces_split_by_crvs3d(AG_FACE* face, AG_CRVS_LIST* crvs, double tol, int keep3d, int* nfaces, int* err);
int ag_faces_split_by_crvs2d(AG_FACE* face, AG_CRVS_LIST* crvs, double tol, int* nfaces, int* err);
/* Of the ring of faces, the last whose outer loop's tedges all lie within a
 * limit of the curve, the limit starting at 1000 times the curve's box
 * diagonal and shrinking to each accepted face's farthest tedge (a tedge
 * measured from its 3D edge's middle, or from its pedge's start on the
 * surface); null when none. */
AG_FACE* ag_face_find_nearest(AG_FACE* faces, AG_CURVE* crv);
/* Turns a cylinder, cone or sphere about its axis so that its seam lies
 * opposite the curve (its centroid mirrored through the axis) when the
 * curve crosses the seam within tol. 0 no seam crossed (or a plane), 1 the
 * seam moved clear, -1 still crossed, the centroid on the axis or a point
 * of it that cannot be evaluated, a torus or a record that could not be
 * made, -2 another surface type. */
int ag_srf_seam_clear(AG_SURFACE* srf, AG_CURVE* crv, double tol);
/* A point strictly inside (result 1) or outside (0) the closed 2D curve,
 * found by splitting a plane face over the curve's enlarged box by it; 2 on
 * failure. */
int ag_crv2d_interior_pt(AG_CURVE* crv, double* pt);

/* The face among n from first that holds the piece (through *found): 1
 * when a point of its (u, v) curve lies inside one (with n = 1, that one),
 * also when the point nudged either way along u does; -1 for the face with
 * a boundary edge end nearest to the piece's 3D start when no face holds
 * it; 0 when there is none. */
int ag_tedl_locate_face(AG_FACE* first, int n, AG_TEDGE* piece, AG_FACE** found);

/* Whether the new tedge N, at its start (end 0) or end (1) on the vertex
 * where E ends, leaves into the corner of the face between E and E's
 * successor (a seam tedge whose twin follows it passes at once); a new edge
 * within 0.01 degrees of either corner edge is taken along it. 1 or 0. */
int ag_te_corner_test(AG_TEDGE* E, AG_TEDGE* N, int end);
/* The tedge of the face whose (u, v) curve ends within 1e-6 of N's start
 * (end 0) or end (1); where two do (the boundary passing the point twice),
 * with tangent set the first whose corner N leaves into, else the first.
 * Null when none. */
AG_TEDGE* ag_face_find_te_at(int tangent, AG_FACE* face, AG_TEDGE* N, int end);

/* Ends of the ring's pieces that lie inside boundary edges (more than
 * 1e-10 from their ends) and within tol of each other in 3D: the later
 * moves onto the earlier; on the same edge it takes the earlier's (u, v)
 * point and recorded parameters, on its twin the earlier's point (carried
 * across a seam to the line of the twin's edge) and its closest
 * parameter there. The number of ends moved, or -1 when memory ran out
 * moving an end or finding its parameter (the ends moved so far stay). */
int ag_tedl_snap_on_te(AG_TEDL* ring, double tol);

#ifdef __cplusplus
}
#endif

#endif
