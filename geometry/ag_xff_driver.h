/* The face/face intersection driver: the crossings of each object's
 * trimming edges with the other's faces, the crossing vertices built from
 * them, and per face pair the new trimming edges from the closed-form
 * constructors of special surfaces (swapped into their order where needed),
 * with the end data and orientation every new edge record gets. Objects
 * are faces or shells. */
#ifndef QM_GEOMETRY_AG_XFF_DRIVER_H
#define QM_GEOMETRY_AG_XFF_DRIVER_H

#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_xff.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Crossing collection ------------------------------------------------ */

/* te's 3D edge; without one and with use_twin, its twin's when the twin
 * lies on a boundary of another face; else null (also for a null te). */
AG_CURVE* ag_te_edge_or_twin(AG_TEDGE* te, int use_twin);
/* The points where the trimming edges of ob1 (a face or a shell) meet the
 * faces of ob2, filed in set under the tedge owning the 3D curve (sorted
 * by address, points by t). Boxes are compared within 2e-6. *err -1 for an
 * object that is neither; nothing when *err is already set. */
int ag_xff_te_face_crossings(void* ob1, void* ob2, double tol, int use_twin, AG_XEF_SET* set, int* err);
/* Keeps only the vertices off both boundaries (bflagA and bflagB 0) or on
 * a singular tedge (tanflag +-3); pairs left empty are dropped. */
void ag_xff_pairs_prune(AG_FFX_PAIRS* pairs);

/* ---- Pairs and their vertices ------------------------------------------- */

/* Exchanges the pair's faces and every vertex's A and B data (directions
 * negated). Applied twice it restores the pair. */
void ag_xff_pair_swap(AG_XFF_PAIR* pair);
/* 1 when a vertex lies on a collapsed edge of either surface. */
int ag_xff_vtx_at_pole(const AG_XFF_PAIR* pair);
/* The first vertex of the ring with vidA vid, tanflag of the sign of sign
 * and T.dir > 1 - angtol; null when none. */
AG_XFF_VTX* ag_xff_vtx_find(int vid, int sign, const double* dir, const AG_XFF_VTX* ring, double angtol);

/* ---- New edge records ---------------------------------------------------- */

/* Turns one record: its (u, v) curve reversed, revedge toggled, and the
 * start and end data exchanged. */
void ag_tedl_reverse(AG_TEDL* tedl);
/* For every pair of records in step: the old trimming edges, parameters
 * and boundary flags of its ends, from the vertices at the 3D curve's
 * start (tanflag < 0) and end (tanflag > 0). */
void ag_tedl_set_ends(const AG_XFF_PAIR* pair, AG_TEDL* ringA, AG_TEDL* ringB);
/* Each record turned as its end vertex says (revA / revB), or without one
 * by the faces' flipnorm (A's record when A is flipped, B's when B is not). */
void ag_tedl_orient(const AG_XFF_PAIR* pair, AG_TEDL* ringA, AG_TEDL* ringB);
/* 1 when the pair's 3D curve runs along N_B x N_A (turned when the faces'
 * flipnorm differ) at its start, else its end, else when undecided; 0 when
 * it runs against. */
int ag_xff_edge_dir_ok(const AG_TEDL* tedlA, const AG_TEDL* tedlB, AG_FACE* fA, AG_FACE* fB);
/* Every pair of the rings that ag_xff_edge_dir_ok rejects is reversed;
 * only for the pairs of surface types involving a cone other than
 * plane/cone (a and b the special codes of A and B). */
void ag_xff_orient_special(int a, int b, AG_TEDL* ringA, AG_TEDL* ringB, AG_FACE* fA, AG_FACE* fB);

/* ---- Per pair and driver ------------------------------------------------- */

/* 1 when the faces' surfaces are one surface or, when not both special,
 * lie on each other where they overlap (within 1e-6) or continue each
 * other across the faces' shared boundary (every vertex on both
 * boundaries, an old edge through each lying on the other surface all
 * along, the surfaces agreeing there to second order: bands of one plain
 * cylinder meeting in a rim, which then is their one edge), with a
 * boundary edge pair for every start vertex and the next vertex along its
 * old edge not yet covered (ag_xff_boundary.h): the border of the faces'
 * overlap. A closed old edge lying in the other face and meeting its
 * boundary only where it meets the other surface's seam (a rim of one
 * cylinder face inside another on the same cylinder) has a start and an
 * end vertex there and becomes one closed edge. Still refused, with err
 * AG_XFF_ERR_OVERLAP (below): boundaries that meet at no vertex at all
 * (detail 1: one face inside the other with no seam or edge shared), and
 * any stretch of one face's old edges lying on the other face that is
 * left without an edge (detail 2, the rings then empty). 2 in place of 1
 * for surfaces that continue each other: their crossings away from the
 * shared boundary are ag_xff_continued_crossings'. Else 0 with empty
 * rings. */
int ag_xff_same_srf_edges(const AG_XFF_PAIR* pair, double tol, AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* The crossings of two surfaces that continue each other across the
 * faces' shared boundary (ag_xff_same_srf_edges answered 2) lying away from
 * it, as the general route's edge pairs appended to ringA and ringB (new
 * ids from ++*count): the driver, which refuses the whole surfaces (they
 * touch all along that boundary), runs on their parts off the shared sides
 * of their domains by a margin beyond which the surfaces part by more than
 * the tolerance; a crossing found there that runs into a margin is walked
 * on through it on the whole surfaces to a side of a domain or into
 * another crossing found (or itself), and joined with it into one curve.
 * A margin strip where crossing with the other surface, away from the
 * crossings so far, cannot be ruled out (samples on either side of it, or
 * a cell of the samples' grid whose gap, descended from its nearest
 * corner, falls within the tolerance) is searched in turn against that
 * surface's part: a closed crossing lying in the strip all along is
 * answered too. Errors as the general route's, and
 * AG_XFF_ERR_NEAR_SHARED (below). The number of pairs added. */
int ag_xff_continued_crossings(int* count, AG_XFF_PAIR* pair, double tol, AG_TEDL** ringA, AG_TEDL** ringB,
                               int* err);
/* A point of one surface and its foot on another: (u, v) on each, the
 * point, the vector from the foot to it and its length, the gap. */
typedef struct AG_XFF_GAP_PT {
    double uv[2], foot[2];
    double P[3], D[3], gap;
} AG_XFF_GAP_PT;
/* How a descent of the gap ended: within tol (a crossing or touching
 * there), at a least gap above it, or with the gap still falling. */
enum { AG_XFF_GAP_MEETS = 1, AG_XFF_GAP_PARTED = 2, AG_XFF_GAP_UNSETTLED = 3 };
/* The gap from srf's points over [lo, hi] to other, descended from at
 * (its uv, and its foot as a first guess), at left where it ends; -1 when
 * a point or foot cannot be had. */
int ag_xff_gap_descent(AG_SURFACE* srf, const double* lo, const double* hi, AG_SURFACE* other, double tol,
                       AG_XFF_GAP_PT* at);
/* ---- Walking a crossing ---------------------------------------------------- */

/* A point of a crossing of two surfaces: the point, its unit tangent and
 * its (u, v) on each. */
typedef struct AG_XFF_WALK_PT {
    double P[3], T[3];
    double uvA[2], uvB[2];
} AG_XFF_WALK_PT;
/* The points of one walk, owned by the record (ag_xff_walk_free). */
typedef struct AG_XFF_WALK {
    AG_XFF_WALK_PT* pts;
    int n, cap;
} AG_XFF_WALK;
/* Asked at every point the walk reaches (step the distance from prev):
 * 1 to end the walk there (at may be moved onto the point it meets), 0 to
 * go on, -1 to give the walk up. */
typedef int (*ag_xff_walk_stop)(void* ctx, AG_XFF_WALK_PT* at, double step, const AG_XFF_WALK_PT* prev);
/* How a walk ended: a side of either domain met (the last point on it),
 * the stop asked, the surfaces' angle closing under AG_XFF_WALK_MIN_SIN,
 * no step found (or too many taken), memory. */
enum { AG_XFF_WALK_SIDE = 1, AG_XFF_WALK_MET = 2, AG_XFF_WALK_TANGENT = -1, AG_XFF_WALK_LOST = -2, AG_XFF_WALK_MEMORY = -3 };
/* The sine of the surfaces' angle under which a walk stops: the crossing's
 * place across itself is then known only to a thousand tolerances. */
#define AG_XFF_WALK_MIN_SIN 1e-3
/* The crossing of srfA and srfB walked from start (its uvA and uvB, its T
 * the way to go) in steps of at most h0, the points appended to walk (the
 * start first), until a side of either domain, the stop or a failure. */
int ag_xff_walk_crossing(AG_SURFACE* srfA, AG_SURFACE* srfB, const AG_XFF_WALK_PT* start, double h0, double tol,
                         ag_xff_walk_stop stop, void* ctx, AG_XFF_WALK* walk);
void ag_xff_walk_free(AG_XFF_WALK* walk);
/* The walk's points as one 3D curve, each step fitted on both surfaces as
 * the surface/surface tracer fits its pieces, in walk order; null when a
 * step cannot be fitted or memory runs out. */
AG_CURVE* ag_xff_walk_curve(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_XFF_WALK* walk, double tol);

/* The general route of one face pair: the surfaces' intersection curves
 * cut at the pair's vertices, each piece whose middle lies in both faces
 * an edge pair (running from the vertex where it enters them; ends without
 * a vertex take new ids from ++*count). Work records are released on every
 * way out; *err AG_XFF_ERR_SURFACES or AG_XFF_ERR_UNFITTED (below), or
 * 6896 when its own memory runs out, each reported through the error
 * hook: never an edge short and no error. */
void ag_xff_pair_general(int* count, AG_XFF_PAIR* pair, double x, AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* What the driver answered, judged before it is cut into edges: sets err
 * (with a message in the error hook) when the answer cannot be taken; may
 * replace its curves (a null curve is a link left empty). */
typedef void (*ag_xff_answer_check)(void* ctx, AG_XSS_3D_HEADER* x3d, int* err);
/* The general route with the driver run on srfA and srfB, parts of the
 * faces' surfaces over the same parameters (the pieces are still judged
 * on the faces), its answer first handed to check when given. */
void ag_xff_pair_general_on(int* count, AG_XFF_PAIR* pair, AG_SURFACE* srfA, AG_SURFACE* srfB,
                            ag_xff_answer_check check, void* ctx, double x, AG_TEDL** ringA, AG_TEDL** ringB,
                            int* err);
/* The general route's refusal: a piece of the intersection inside both
 * faces could not be made an edge (its seam crossings or (u, v) curves
 * could not be had). Reported through the error hook, detail 1 for the
 * seams, 2 for the (u, v) curves, 3 for the edge records. */
enum { AG_XFF_ERR_UNFITTED = -4 };
/* The general route's refusal: the surface/surface driver refused the
 * pair's surfaces (its err the detail: AG_XSS_ERR_UNTRACED,
 * AG_XSS_ERR_MEMORY, -1 or a step's own error). Reported through the
 * error hook once, beside any report of the driver's own. */
enum { AG_XFF_ERR_SURFACES = -6 };
/* Faces on one surface whose overlap border cannot be built from the
 * vertices where their boundaries meet (reported through the error hook). */
enum { AG_XFF_ERR_OVERLAP = -5 };
/* A point's place on a face could not be judged: a distance to the face's
 * edges failed (detail 2) or its parity test reported a problem (detail 3).
 * Reported through the error hook; the pair gives no edges. */
enum { AG_XFF_ERR_UNCLASSIFIED = -7 };
/* Surfaces that continue each other across the faces' shared boundary
 * whose crossings away from it cannot be looked for, or come too near it
 * to be told from their touching there: a vertex where the boundaries
 * meet lies on no side of a domain along which an old edge lies on the
 * other surface, as where the shared edge is no side of its surface's
 * domain (detail 1); the surfaces do not part by the wanted distance
 * within the widest margin (detail 2); a crossing or touching point lies
 * in a margin other than by running into it from the parts searched, a
 * walk through the margin loses the crossing or leaves the margin without
 * meeting one found, or a point cannot be placed on the surfaces to tell
 * (detail 3); the surfaces' angle closes under AG_XFF_WALK_MIN_SIN on a
 * walk through the margin, as where they grow tangent towards the rim
 * (detail 4); a margin strip tells of crossing that its search leaves
 * unanswered, the driver refusing the strip among the causes, as does
 * crossing with the other surface's margin (detail 5).
 * Reported through the error hook; the pair gives no edges. */
enum { AG_XFF_ERR_NEAR_SHARED = -8 };
/* The new edges of one face pair appended to ringA (face A) and ringB
 * (face B), twins in step: the closed-form constructor of the surfaces'
 * special types, run on the swapped pair where only the other order has
 * one; their end data and orientation. *count the running vertex id.
 * The number of edge pairs added. */
int ag_xff_pair_edges(int* count, AG_XFF_PAIR* pair, double tol, AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* The face pairs of ob1 and ob2 (faces or shells) filed in pairs with the
 * vertices where the trimming edges of each meet the other's faces (both
 * twin sides between two shells); full also prunes them to the crossings
 * off both boundaries and adds the vertices of edges lying along the other
 * side's faces. *count the running vertex id. 0, or 1 with *err set: the
 * crossings' own error, or kernel error 6897 through the error hook with
 * detail 1 no memory (a vertex lost with it), 2 an edge along a face could not be given its
 * vertex, 3 a boundary point whose vertex cannot be built and at whose
 * place no other vertex stands (one where another does costs only its own
 * records, as in ag_ffx_bnd_verts). The pairs made stay with the caller.
 * Nothing when *err is already set (answers 1). */
int ag_xff_face_pairs(void* ob1, void* ob2, double tol, int full, int* count, AG_FFX_PAIRS* pairs, int* err);
/* The run over xff's objects (faces or shells; *err -1 otherwise); full
 * also prunes the vertices and adds those of edges lying on the other
 * face. The number of new edge pairs in xff->nteAdp / nteBdp. */
int ag_x_face_face_run(AG_XFF_HEADER* xff, int full, int* err);
/* ag_x_face_face_run with full 1; 0 for equal objects or boxes apart. */
int ag_x_face_face(AG_XFF_HEADER* xff, int* err);

/* Ring b spliced after ring a's last record (a's head kept; *a = b when
 * a is empty). */
void ag_tedl_splice(AG_TEDL** a, AG_TEDL* b);

#ifdef __cplusplus
}
#endif

#endif
