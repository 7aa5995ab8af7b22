/* Edge/face intersection records: a set of per-tedge nodes, each holding a
 * ring of intersection points, each point a ring of contacts (one per face
 * the point touches); their makers and freers, the builder from
 * curve/surface data points, the filters over a point ring and the passes
 * that refine a ring (exact ends, merged duplicates, side marks, contact
 * classification against the faces' boundaries). */
#ifndef QM_GEOMETRY_AG_XEF_H
#define QM_GEOMETRY_AG_XEF_H

#include "geometry/ag_intersect_headers.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_xss_work.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Unset markers shared with the face/face code. */
#define AG_XEF_UNSET_D 1e11
#define AG_XEF_UNSET_I 11111

/* Side marks of the edge before (side0) and after (side1) a point: 1 / -1
 * above / below the face's surface (flipnorm applied), 2 / -2 the same with
 * a tangential contact, 3 within the surface, 4 along a boundary tedge of
 * the face, 0 an end or nothing to report, 100 not yet known. */
#define AG_XEF_SIDE_IN 3
#define AG_XEF_SIDE_BND 4
#define AG_XEF_SIDE_UNKNOWN 100

typedef struct AG_XEF_CONTACT {
    struct AG_XEF_CONTACT* next;
    struct AG_XEF_CONTACT* prev;
    AG_FACE* face;
    double uv[2];
    double vec[3];
    int tan_te, tan_tw;
    int side0, side1;
    AG_TEDGE* te; /* the face's boundary tedge the point lies on, or null */
    double dist;
    double te_t;
} AG_XEF_CONTACT;

typedef struct AG_XEF_PT {
    struct AG_XEF_PT* next;
    struct AG_XEF_PT* prev;
    AG_XSS_BRANCH* branch; /* owned */
    int cls;
    double P[3];
    double dP[3];
    double uv_te[2];
    double uv_tw[2];
    double side_vec[3];
    double aux_vec[3];
    double t;    /* on the tedge's 3D edge */
    double t_te; /* on the tedge: t, negated when it runs against its edge */
    double t_tw; /* on the twin: -t_te */
    int mark;
    AG_XEF_CONTACT* contacts;
} AG_XEF_PT;

typedef struct AG_XEF_TENODE {
    struct AG_XEF_TENODE* next;
    struct AG_XEF_TENODE* prev;
    void* key; /* the tedge */
    AG_XEF_PT* pts;
} AG_XEF_TENODE;

typedef struct AG_XEF_SET {
    AG_XEF_TENODE* first;
} AG_XEF_SET;

/* ---- Makers and freers (each inserts before the given member, or makes a
 * ring of one) ---------------------------------------------------------------- */

AG_XEF_SET* ag_xef_set_new(AG_XEF_TENODE* first);
AG_XEF_TENODE* ag_xef_tenode_new(AG_XEF_TENODE* before, void* key, AG_XEF_PT* pts);
/* Null P gives 1e20 in all three, null uv (uv_te then uv_tw) 1e20 in all
 * four; branch null, dP, side_vec and aux_vec zero. */
AG_XEF_PT* ag_xef_pt_new(AG_XEF_PT* before, int cls, const double* P, const double* uv, double t, double t_te,
                         double t_tw, int mark, AG_XEF_CONTACT* contacts);
/* tan: (tan_te, tan_tw), sides: (side0, side1); vec and dist zero. */
AG_XEF_CONTACT* ag_xef_contact_new(AG_XEF_CONTACT* before, AG_FACE* face, const double* uv, const int* tan,
                                   const int* sides, AG_TEDGE* te, double te_t);
/* Each unlinks its record, frees what it owns and clears the pointer. */
int ag_xef_contact_free(AG_XEF_CONTACT** pc);
AG_XEF_PT* ag_xef_pt_free(AG_XEF_PT** ppt);
int ag_xef_pt_ring_free(AG_XEF_PT** pring);
void ag_xef_tenode_free(AG_XEF_TENODE** pnode);
void ag_xef_set_free(AG_XEF_SET** pset);

/* ---- Building and filtering a point ring ------------------------------------ */

/* Kernel error of an edge/face pass that could not keep its records
 * (memory): detail 1 a point or contact, 2 the curve/surface header, 3 the
 * nearest surface point that settles a stretch's side mark. */
enum { AG_XEF_MEMORY_ERR = 7398 };
/* Kernel error of an edge/face pass whose curve/surface step failed
 * (detail: that step's error). */
enum { AG_XEF_XCS_ERR = 7395 };
/* The node's ring from the header's data points (hdr->crv the tedge's
 * edge, hdr->srf the face's surface), one contact each on face, cls -999;
 * contacts carry a placeholder te until classified. A record that cannot
 * be made leaves the ring empty, with AG_XEF_MEMORY_ERR / 1 through the
 * error hook. */
void ag_xef_pts_from_xcs(AG_XCS_HEADER* hdr, AG_FACE* face, AG_XEF_TENODE* node, int* err);
/* The placeholder te of a contact not classified yet. */
AG_TEDGE* ag_xef_te_placeholder(void);
/* Deletes every point with cls below threshold. */
void ag_xef_drop_low(AG_XEF_TENODE* node, int threshold);
void ag_xef_clear_cls(AG_XEF_TENODE* node);
/* Every side mark 100 of the ring becomes 3 (mark). */
void ag_xef_unknown_to_on(AG_XEF_PT* first);
void ag_xef_replace_unknown(AG_XEF_PT* first, int mark);
/* Deletes every point whose first contact lies on a boundary tedge. */
void ag_xef_drop_on_boundary(AG_XEF_TENODE* node);
/* 1 when a data point has from or to 0 (the curve runs within the surface). */
int ag_xcs_has_overlap(AG_XCS_HEADER* hdr);

/* ---- A tedge on a collapsed side of its surface --------------------------- */

/* The points of te (no 3D edge; side code 1 v-min, 2 u-max, 3 v-max, 4
 * u-min and pole P from ag_te_singular_pt) against face: one per branch of
 * the surfaces' intersection leaving the pole from te's stretch of the
 * side, in te's parameter order, each owning its branch. *status 0, 91 the
 * face has no surface, 92 no foot point (its search failed, or its surface
 * point could not be had) or no usable classification, 93 the branches
 * failed, the tangent of a neighbour's curve could not be had to sort a
 * branch at te's end, or a point could not be made; the ring is then
 * null. A pole of the face's surface at P, where no branch can start,
 * gives no point and status 0. */
void ag_xef_singular_te(int* status, int code, const double* P, AG_TEDGE* te, AG_FACE* face, double tol,
                        AG_XEF_PT** ring, int* err);

/* ---- Refining a point ring ------------------------------------------------- */

/* First, a stretch marked 3 or +-2 at both ends, +-2 at one at least,
 * takes 3 at both when its middle lies in the surface.
 * Then, for an edge touching the face's surface only with side marks 0, 3
 * or 4: projects each point onto te, stores its signed distance from the
 * surface and fills the neighbours' side marks; a mark 3 whose stretch
 * lies off the surface at its middle becomes +-2 (the edge only touches
 * there). The middles are measured from the surface's nearest point over
 * its whole domain. *result 1 every point within 1e-6 and no mark changed
 * so, 2 none within and all on one side, else 0; *status the projection's,
 * or AG_XEF_MEMORY_ERR / 3 through the error hook when a middle's nearest
 * point could not be had, AG_XEF_REFINE_ERR / 1 when the edge's domain
 * could not be had. */
void ag_xef_overlap_sides(AG_XEF_TENODE* node, AG_TEDGE* te, int* result, int* status);
/* Each contact against its face's boundaries: dist, te and te_t on an
 * edge (codes 1 / -1), te null otherwise; cls raised to code - 4. Points on
 * a boundary keep only their boundary contacts. A contact that cannot be
 * placed against the boundary (an edge's box or nearest point could not
 * be had) ends the pass with AG_XEF_MEMORY_ERR / 4 through the error
 * hook: taken for inside or outside, the point would be misplaced. */
void ag_xef_classify_contacts(AG_XEF_TENODE* node, double tol, int* status);
/* Points at the edge's ends (or at their boundary tedge's ends) made exact,
 * then duplicates removed; AG_XEF_REFINE_ERR / 1 in *err (through the
 * error hook) when the domain of the edge or of a boundary edge cannot be
 * had, the pass then stopped part way. */
void ag_xef_snap_ends(AG_TEDGE* te, AG_XEF_TENODE* node, int* err);
/* Consecutive coincident points fused, their contact rings joined; *err as
 * for ag_xef_snap_ends when a boundary edge's domain cannot be had. */
void ag_xef_merge_equal(AG_XEF_TENODE* node, int* err);
/* Coincident contacts of one point fused. */
void ag_xef_merge_contacts(AG_XEF_TENODE* node);
/* Side marks and exact ends for the node's tedge (key) whose edge is one
 * straight span: 0, or 1 when a stretch's side could not be told (its
 * middle's closest point or point-in test could not run, or the edge's
 * ends or the surface's normal could not be evaluated; marks left part
 * made). */
int ag_xef_line_sides(AG_XEF_TENODE* node);
/* Drops data points at the curve's ends, then keeps the one nearest the
 * surface: 0, or -1 (nothing dropped) when the curve's domain cannot be
 * had. */
int ag_xcs_keep_nearest(AG_XCS_HEADER* hdr);

/* ---- Edge against face ------------------------------------------------------ */

/* Every point of the node's ring moved onto both the edge and its
 * contact's surface (unless the edge is exact), with the parameters and
 * (u, v) on te's and its twin's faces and the faces' tangency classes for
 * a tedge of a boundary. *err from the solvers and the tedge's evaluation,
 * or AG_XEF_REFINE_ERR through the error hook when the edge's domain
 * (detail 1), a contact's surface point (detail 2) or the tedge's point
 * (detail 3) cannot be had. */
enum { AG_XEF_REFINE_ERR = 7450 };
void ag_xef_refine(AG_TEDGE* te, AG_XEF_TENODE* node, int* where, int* err);
/* te's crossings with the face's boundary edges as points (contact te the
 * boundary edge, side marks 4 where the curves run together, else 100);
 * *outcome 2 when the crossing search failed; a point or contact that
 * cannot be made leaves the ring empty, with AG_XEF_MEMORY_ERR / 1 through
 * the error hook. */
void ag_xef_bnd_pass(AG_TEDGE* te, AG_FACE* face, double tol, AG_XEF_PT** ring, int* outcome, int* err);
/* src's ring merged into dst's (src left empty): matching points take the
 * boundary contacts, the rest are inserted by t, duplicates fused, the
 * marks of stretches on the face checked at their middles. */
void ag_xef_merge(AG_XEF_TENODE* src, AG_XEF_TENODE* dst, double tol, int* where, int* err);
/* The boundary pass snapped and merged into node's ring; a failing pass
 * sets *where to its outcome. */
void ag_xef_add_bnd_pts(AG_FACE* face, double tol, int* where, AG_TEDGE* te, int* err, AG_XEF_TENODE* node);
/* The fast path for an edge of one straight span against a planar face:
 * 1 when it answered (node's ring), 0 when the general path must run. */
int ag_x_te_face_line_plane(AG_TEDGE* te, AG_FACE* face, AG_XEF_TENODE* node, int* err);
/* The points of te's 3D curve (or its twin's) on the face, as a ring the
 * caller frees with ag_xef_pt_ring_free (*result null when none); a point
 * inside the face with the edge lying in the surface on both sides ends
 * nothing and is not kept. *where 0,
 * 1 the input is missing or the edge lies within the surface, 2 the edge
 * lies wholly on one side of it; *err from the routines called, the
 * curve/surface step's failure reported as AG_XEF_XCS_ERR, the failure of
 * a tedge on a collapsed side as AG_XEF_REFINE_ERR with the status of
 * ag_xef_singular_te (91..93) as detail, the result then null. */
void ag_x_te_face(AG_TEDGE* te, AG_FACE* face, double tol, AG_XEF_PT** result, int* where, int* err);
/* 1 when P is the point of a collapsed side of srf (a pole). */
int ag_xef_srf_pole_at(AG_SURFACE* srf, const double* P);

#ifdef __cplusplus
}
#endif

#endif
