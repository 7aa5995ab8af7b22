/* Common-normal points of the surface/surface intersection: candidates of
 * every leaf pair checked against the points already known, touching
 * points classified (isolated, or with the branches of the intersection
 * through them), and every accepted point filed under each span pair that
 * holds it. */
#ifndef QM_GEOMETRY_AG_XSS_CNORM_H
#define QM_GEOMETRY_AG_XSS_CNORM_H

#include "geometry/ag_intersect_headers.h"
#include "geometry/ag_xss_box_tree.h"
#include "geometry/ag_xss_work.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Touching points ----------------------------------------------------------------- */

/* For r in the plane of p and q: out[1] its coefficient of p, out[0] of q. */
void ag_vec_in_plane_coeffs(double* out, const double* p, const double* q, const double* r);
/* (du, dv) with dir = du Su + dv Sv at the order-2 grid; with normalise a
 * unit pair (a zero pair becomes the last axis and *err 1). */
void ag_dir_uv_in_frame(AG_SNODE* grid, const double* dir, double* uv_out, int normalise, int* err);
/* The directions along which two surfaces touching at their grids' points
 * part to second order: 0 none (isolated), 1 (d1 = d2), 2, -1 every
 * direction (both zero then); 0 with *err 1 when A has no normal or a
 * direction does not normalise, 2 when a surface has no height over A's
 * tangent plane (heard once, AG_LOCAL_HESSIAN_ERR). */
int ag_tangent_x_dirs(AG_SNODE* gridA, AG_SNODE* gridB, double* d1, double* d2, int* err);
/* The same from the form a x^2 + b x y + c y^2 of A's height over B's in
 * the frame of A's normal (x along e2, y along e1); flip: the normals
 * face apart. */
int ag_quad_form_branch_dirs(double a, double b, double c, int flip, const double* e1, const double* e2, double* d1,
                             double* d2, int* err);
/* Four branch points (ss_tan 1): along d1 and -d1 (s_e_i 2), d2 and -d2
 * (s_e_i -2); the loop, null on error. */
AG_SSXD* ag_cnorm_branches(AG_SURFACE* srfB, AG_SURFACE* srfA, int* err, AG_SNODE* gridA, AG_SNODE* gridB,
                           const double* uvA, const double* uvB, const double* d1, const double* d2, int V_id);
/* 0 not touching, 1 an isolated touching point (or one too far apart for
 * branches), 2 touching with branches (the four points in *branches); 0
 * with err AG_XSS_ERR_UNTRACED when a surface cannot be evaluated at
 * its point (reported, AG_XSS_UNTRACED_TOUCH_EVAL), when A has no normal
 * there or a parting direction does not normalise (reported,
 * AG_XSS_UNTRACED_NO_NORMAL) or a surface has no height over
 * the other's tangent plane there (heard once, from the local form); err from
 * ag_cnorm_branches when their points cannot be had. */
int ag_cnorm_tangency(AG_XSS_BISPAN* bispan, AG_CNORM* cn, AG_SSXD** branches, int* err);

/* ---- Filing ---------------------------------------------------------------------------- */

/* 0 outside both spans, 1 inside A's only, 2 inside B's only, 3 inside
 * both but on a border, 4 strictly inside both (tolerance 1e-10). A point
 * without its boxes is told by its (u, v). */
int ag_cnorm_span_class(AG_CNORM* cn, const AG_SNODE* nodeA, const AG_SNODE* nodeB);
/* 1 when the A-side or the B-side parameter boxes overlap within 1e-10. */
int ag_cnorm_uvboxes_overlap(AG_CNORM* a, AG_CNORM* b);
/* 1 when a point of loop has overlapping boxes, or both Va and Vb within
 * tol of cn's. */
int ag_cnorm_is_known(AG_CNORM* cn, AG_CNORM* loop, double tol);
/* The span of each side and where the point lies in it: 0 at a corner, 1
 * on an edge, 2 inside; uva / uvb set to the corner's or edge's (u, v), or
 * to pVa / pVb. 0, or AG_XSS_ERR_MEMORY when a span edge's form cannot be
 * had to tell whether the point lies on it. */
int ag_cnorm_locate(AG_SNODE** nodeA, AG_XSS_BISPAN* bispan, AG_CNORM* cn, AG_SNODE** nodeB, int* codeA, int* codeB);
/* The filings below, and the whole of it: a copy of cn under every span
 * pair whose spans hold it (along a collapsed edge, every span of that
 * edge). 0, or AG_XSS_ERR_MEMORY when a pair or a copy cannot be had;
 * then cn is missing from some of its pairs and the intersection must not
 * go on (what was filed is freed with the pairs). */
int ag_cnorm_file_spans(AG_CNORM* cn, AG_XSS_BISPAN* bispan, AG_SNODE* nodeA, AG_SNODE* nodeB);
int ag_cnorm_file_poleA(AG_CNORM* cn, AG_XSS_BISPAN* bispan, AG_SNODE* nodeB, const int* flagsA);
int ag_cnorm_file_poleB(AG_CNORM* cn, AG_XSS_BISPAN* bispan, AG_SNODE* nodeA, const int* flagsB);
int ag_cnorm_file_poles(AG_CNORM* cn, AG_XSS_BISPAN* bispan, const int* flagsA, const int* flagsB);
int ag_cnorm_distribute(AG_CNORM* cn, AG_XSS_BISPAN* bispan);
/* The nearest partner of p in the undistributed loop when the pair holds a
 * common-normal point of its vertex inside both patches; else null. */
AG_SSXD* ag_ssxd_find_partner_at_cnorm(AG_XSS_BISPAN* bispan, AG_SSXD* p, AG_SURFACE* patchA, AG_SURFACE* patchB,
                                       AG_SPANPAIR* pair);

/* ---- Every leaf pair -------------------------------------------------------------------- */

/* The general search for one span pair's candidates (the loop out; the
 * count returned); ids from ++*count. */
typedef int (*ag_cnorm_candidates_fn)(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, AG_CNORM** loop, int* count, int* err);
/* The global common normals of a special pair (computed once into the
 * bispan's global record) inside the pair's two closed rectangles: copies
 * into *loop, the count returned. */
int ag_cnorm_candidates_special(AG_XSS_BISPAN* bispan, AG_SPANPAIR* pair, AG_CNORM** loop, int* count, int* err);
/* Drops the known candidates, makes reference points (and branch points
 * into the undistributed loop) of touching ones, files every one kept.
 * err AG_XSS_ERR_MEMORY when a reference point or a filed copy cannot be
 * had: the pair's answer would miss that point. */
void ag_cnorm_classify(AG_CNORM* cands, AG_SPANPAIR* pair, AG_XSS_BISPAN* bispan, AG_XSS_HEADER* hdr, double tol,
                       int* err);
/* Common-normal processing of every leaf pair; general: the search for
 * pairs without global common normals (null: none). err -1 when the user
 * hook stops it. */
void ag_xss_cnorms(AG_XSS_BISPAN* bispan, AG_XSS_HEADER* hdr, double eps, ag_cnorm_candidates_fn general, int* count,
                   int* err);

#ifdef __cplusplus
}
#endif

#endif
