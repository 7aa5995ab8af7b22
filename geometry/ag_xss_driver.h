/* The surface/surface intersection driver: entry pre-tests, special and
 * coplanar pairs, the general bispan intersection, and the filing of its
 * results (curves, overlap curves, isolated points) into the 3D header. */
#ifndef QM_GEOMETRY_AG_XSS_DRIVER_H
#define QM_GEOMETRY_AG_XSS_DRIVER_H

#include "geometry/ag_intersect_headers.h"
#include "geometry/ag_xss_resolve.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Intersects x3d's two surfaces into x3d (x_crvs, x_crvs_ov, x_pts), with
 * eps the distance within which the surfaces count as meeting. No result
 * and no error for a null header, the same surface twice or eps < 0. err: the error of any step, -1 when the user hook or the progress
 * callback asks to stop, AG_XSS_ERR_UNTRACED or AG_XSS_ERR_MEMORY (above).
 * Work records are freed on every way out. */
void ag_x_srf_srf(AG_XSS_3D_HEADER* x3d, double eps, int depth_arg, int curve_arg, int* err);
void ag_x_srf_srf_general(AG_XSS_3D_HEADER* x3d, double eps, int depth_arg, int curve_arg, int* err);
/* Why a pair was refused: points the loop search left unpaired, an edge
 * crossing that lies on no curve of the answer, a traced chain no curve
 * could be fitted through (the general route); a closed form that could
 * not give its whole answer and keeps the pair from the general route; a
 * point on a pole whose branches cannot be told, the other surface having
 * no normal there; surfaces touching at a pole whose kind, or whose
 * branches leaving it, cannot be told; a touching point round which the
 * surfaces cross, the curve there not traced; a critical point of two
 * special surfaces where either has no normal (an apex, say), its sides
 * not to be told; the border of two surfaces lying on each other, a
 * crossing or corner of it not judged; a leaf patch that cannot be
 * evaluated where a point is completed on it; a surface that cannot be
 * evaluated, or has no normal, where a touching point is refined or
 * judged on it. */
enum {
    AG_XSS_UNTRACED_LOOSE_ENDS = 1,
    AG_XSS_UNTRACED_EDGE_CROSSING = 2,
    AG_XSS_UNTRACED_UNFITTED = 3,
    AG_XSS_UNTRACED_CLOSED_FORM = 4,
    AG_XSS_UNTRACED_POLE_BRANCHES = 5,
    AG_XSS_UNTRACED_POLE_CONTACT = 6,
    AG_XSS_UNTRACED_HIDDEN_LOOP = 7,
    AG_XSS_UNTRACED_NO_NORMAL = 8,
    AG_XSS_UNTRACED_OVERLAP_BORDER = 9,
    AG_XSS_UNTRACED_PATCH_EVAL = 10,
    AG_XSS_UNTRACED_TOUCH_EVAL = 11
};
/* Reports AG_XSS_ERR_UNTRACED with the detail through the error hook and
 * sets err to it. */
void ag_xss_refuse_untraced(int detail, int* err);
/* 1 when every ordinary crossing of a leaf patch's edge with the other
 * surface (the box trees' edge points) lies within tol of a curve or at a
 * point of x3d's answer; 0 when the answer lost a branch through one. An
 * edge point where the edge only comes within the bispan's eps of the
 * other surface, without meeting it, is answered too when it is joined
 * within eps (ag_xss_joined_within) to the answer's nearest curve sample
 * or point: the surfaces lie within the tolerance of each other over the
 * whole region, and that curve or point stands for it. */
int ag_xss_edge_pts_answered(const AG_XSS_BISPAN* bispan, const AG_XSS_3D_HEADER* x3d, double tol);
/* 1 when the surfaces stay within tol of each other all the way from P to
 * Q: the chord's points put onto srf by Newton from uv, each from the one
 * before, lie within tol of other (their feet there found from uvo); 0
 * when they part or a foot is not found. uv and uvo end at Q's feet. */
int ag_xss_joined_within(AG_SURFACE* srf, double* uv, AG_SURFACE* other, double* uvo, const double* P, const double* Q,
                         double tol);
/* The reference points where the surfaces do not meet (a near miss within
 * eps, as the middle of a small loop of a plane cutting just into a torus
 * is) joined within eps to a sample of one of hdr's curves: the curve
 * answers for the region, and the point is dropped. A touching point the
 * curves pass through, where the surfaces meet, stays. */
void ag_xss_drop_answered_refpts(AG_XSS_HEADER* hdr);
/* 1 when at a reference point of hdr the surfaces cross round it: the gap
 * between them, beyond rounding at the point, takes both sides on rings
 * farther than eps from it (a loop of the intersection round a near miss
 * too thin to be traced), and no curve of hdr passes within that ring.
 * Such a point is no touching point but a curve the answer lacks. */
int ag_xss_refpts_hide_crossings(const AG_XSS_HEADER* hdr);
/* 1 when both surfaces are planar and coplanar (within tol) and may meet;
 * then their common region's border has been filed as overlap curves, or
 * err set to AG_XSS_ERR_UNTRACED (heard once) when it could not be had. */
int ag_x_srf_srf_coplanar(AG_XSS_3D_HEADER* x3d, double tol, int* err);

/* Both records from x3d's surfaces and ftol with eps; lists and trees null. */
void ag_xss_work_init(const AG_XSS_3D_HEADER* x3d, double eps, AG_XSS_BISPAN* bispan, AG_XSS_HEADER* hdr);
/* Files hdr's curve segments (copies with copy, else the segments' own
 * curves, which they give up) into x_crvs, or x_crvs_ov for a segment
 * with a side tag of +-10, and replaces x_pts by the reference points
 * when there are any. 0, or AG_XSS_ERR_MEMORY when a curve or point could
 * not be filed (what could not be filed is freed). */
int ag_xss_output(AG_XSS_3D_HEADER* x3d, AG_XSS_HEADER* hdr, int copy);
/* Inactive points on open boundaries of either surface become reference
 * points where the surfaces cross (psegs: the point segments found, whose
 * points make reference points next to them needless). 0, or
 * AG_XSS_ERR_MEMORY when a point could not be kept. */
int ag_xss_boundary_refpts(AG_XSS_HEADER* hdr, AG_XSS_BISPAN* bispan, AG_PSEG* psegs);
/* Inactive points where a pole of either surface meets the other and no
 * branch leaves (psegs: the point segments found) become reference
 * points, one for each place: where no curve runs through it, a meeting
 * of a pole is an isolated point of the intersection (a cone's apex
 * inside or outside a sphere it touches there). 0, or AG_XSS_ERR_MEMORY
 * when a point could not be kept. */
int ag_xss_pole_refpts(AG_XSS_HEADER* hdr, AG_XSS_BISPAN* bispan, AG_PSEG* psegs);
/* 1 when the span at node touches an edge of srf that is neither collapsed
 * nor closed. */
int ag_span_on_open_boundary(const AG_SURFACE* srf, const AG_SNODE* node);
/* 1 when the inactive point's corner (or edge) lies on an open boundary
 * edge of the span's surface (see the source for the cases). */
int ag_ipt_on_open_boundary(const AG_SNODE* node, int corner, const AG_SURFACE* srf, int on_boundary, int edge,
                            int sing);
/* 2 a new reference point made, 1 one with a larger dist replaced, 0
 * nothing (too far apart, next to a segment's point, or not a crossing),
 * -1 the record cannot be had. */
int ag_ipt_to_refpt(AG_IPT* ipt, AG_XSS_HEADER* hdr, AG_PSEG* psegs);
/* Releases every member of a ring or null-terminated chain whose records
 * start with next and prev links (a ring from its last member back) and
 * clears the head. */
void ag_list_free_each(void** phead, void (*release)(void** pmember));

#ifdef __cplusplus
}
#endif

#endif
