/* Curves on surfaces between (u, v) space and 3D: the 3D spline that
 * follows the image of a (u, v) curve, fitted adaptively with the curve's
 * parameter at its ends, the (u, v) spline that follows a 3D curve on a
 * surface, and the straightness test of the fitted results. */
#ifndef QM_GEOMETRY_AG_SRF_CRV_IMAGE_H
#define QM_GEOMETRY_AG_SRF_CRV_IMAGE_H

#include "geometry/ag_curve.h"
#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A 3D spline within tol of S(c(t)) for t in [a, b] of the (u, v) curve c,
 * with c's parameter; P0/T0 and P1/T1 (optional) impose the end points and
 * tangents. depth is the fitter's maximum subdivision depth. 0 success; -1
 * for a bad interval or a failed evaluation at a, (a + b)/2 or b; else the
 * fitter's code (a spline may still be delivered). *out is the caller's. */
int ag_srf_uv_crv_image(void* c, AG_SURFACE* srf, double a, const double* P0, const double* T0, double b,
                        const double* P1, const double* T1, double tol, int depth, AG_SPLINE** out);
/* The fitter's callbacks: the image point and unit tangent at t[0] (-1 when
 * an evaluation fails or the tangent vanishes), and 1 when p and q are
 * farther apart than the tolerance. user is the fit's own record. */
int ag_uv_image_pt(int depth, int max_depth, void* user, int n, const int* dims, const double* tA, const double* SA,
                   const double* DA, const double* tB, const double* SB, const double* DB, const double* t, double* S,
                   double* D);
int ag_pts_far(int depth, int max_depth, void* user, int n, const int* dims, const double* p, const double* q);
/* 1 when the spline is a straight segment within tol (its inner control
 * points near the chord between its end points), 0 when not, -1 for a null
 * spline or a dimension outside 1..16. */
int ag_bs_is_straight(AG_SPLINE* bs, double tol);

/* ---- Projection of a 3D curve onto a surface ------------------------------------------------ */

struct AG_FIT_CTX;
/* One projection: ctx (with crv and tol set), [t0, t1] of the curve, the
 * optional given end (u, v) and (u, v) tangents, the fitter's maximum depth;
 * with refuse_seam a curve whose ends and middle all run along a seam is
 * refused; reconcile (optional) receives 0, 1 (the result was reversed) or
 * 2 (along a seam). */
typedef struct AG_CRV_PROJECT {
    struct AG_SRF_PROJ* ctx;
    double t0;
    const double *uv0, *duv0;
    double t1;
    const double *uv1, *duv1;
    int depth;
    int refuse_seam;
    int* reconcile;
    AG_SPLINE** out;
} AG_CRV_PROJECT;
/* The (u, v) spline whose image follows crv over [t0, t1] within tol on the
 * surface of obj (a surface, a face, or a shell of one face). 0 success,
 * the fitter's code on a fit failure (a spline may still come), -1 for bad
 * input or a failed end or middle projection. *out is the caller's. */
int ag_crv_project_to_srf(void* obj, void* crv, double t0, const double* uv0, const double* duv0, double t1,
                          const double* uv1, const double* duv1, double tol, int depth, AG_SPLINE** out);
/* The same under its other name. */
int ag_crv_project_srf(void* obj, void* crv, double t0, const double* uv0, const double* duv0, double t1,
                       const double* uv1, const double* duv1, double tol, int depth, AG_SPLINE** out);
int ag_crv_project_run(AG_CRV_PROJECT* run);
/* The (u, v) and (u, v) tangent of one end (at_end 0 start, 1 end), moved
 * onto edges, seam sides and poles as the curve needs; a pole code or
 * negative as ag_srf_pt_project_ctx. */
int ag_crv_end_uv(struct AG_SRF_PROJ* ctx, const double* P, const double* T, double t0, double t1, int at_end, int mode,
                  double* uv, double* duv);
/* The fitter's entries: a sample of the curve projected near its two
 * neighbours (0, or -1 on failure), and 1 when two (u, v) map to surface
 * points farther apart than the tolerance. */
int ag_proj_point(struct AG_FIT_CTX* fctx, int depth, int max_depth, void* user, int n, const int* dims,
                  const double* tA, const double* uvA, const double* duvA, const double* tB, const double* uvB,
                  const double* duvB, const double* t, double* uv, double* duv);
int ag_proj_far(struct AG_FIT_CTX* fctx, int depth, int max_depth, void* user, int n, const int* dims,
                const double* uv1, const double* uv2);

/* ---- Curve pairs and seam codes for pieces across seams and poles --------------------------- */

/* A (u, v) curve with its 3D curve, in a ring of pairs addressed by its
 * first pair. */
typedef struct AG_CPAIR {
    struct AG_CPAIR* next;
    struct AG_CPAIR* prev;
    AG_CURVE* pcrv;
    AG_CURVE* crv;
} AG_CPAIR;

/* A pair forming a ring of one; null when memory runs out. */
AG_CPAIR* ag_cpair_new(AG_CURVE* pcrv, AG_CURVE* crv);
/* A new pair linked in as the last of *phead's ring (the ring's first when
 * it is empty). */
AG_CPAIR* ag_cpair_append(AG_CPAIR** phead, AG_CURVE* pcrv, AG_CURVE* crv);
/* Frees the ring, with both curves of every pair when free_curves is set. */
void ag_cpair_ring_free(AG_CPAIR** phead, int free_curves);
/* Sets the strict-seam switch (1 for any non-zero value); the new value. */
int ag_set_seam_strict(int strict);
/* Where the projection of crv(t) lies (uv receives it): bits 1 / 4 the edge
 * u = umin / umax of a surface open in u, 5 the u seam; 2 / 8 and 10 the same
 * in v; 32 on a pole edge; 16 the curve runs along its edge; 0 inside; -1 no
 * side faces the point; -2 an evaluation or projection failed. */
int ag_crv_seam_code(void* crv, double t, AG_SURFACE* srf, double tol, double* uv);
/* A seam crossed or a pole passed between the previous sample and this one:
 * 5 (u seam), 10 (v seam), 33 / 36 around the pole at umin / umax, 34 / 40
 * at vmin / vmax, else 0. */
int ag_srf_seam_jump(AG_SURFACE* srf, const double* uv, int prev_code, const double* prev_uv);

/* ---- Pieces across seams and poles ----------------------------------------------------------- */

/* Narrows (t_lo, c_lo) .. (t_hi, c_hi) of bs down to where the code first
 * changes from c_lo: the code found there (c_lo when none), -2 on failure. */
int ag_crv_seam_refine(AG_SURFACE* srf, double tol, double t_lo, int c_lo, double t_hi, int c_hi, AG_SPLINE* bs);
/* From ts (its (u, v) and code cs) along spline B to the next change of
 * seam code: tc, its (u, v) and code; the result is the code of the stretch
 * starting at ts, -2 on failure. The curve form picks the spline holding ts. */
int ag_bs_seam_march(AG_SPLINE* B, AG_SURFACE* srf, double tol, double ts, const double* uvs, int cs, double* tc,
                     double* uvc, int* cc);
int ag_crv_seam_march(AG_CURVE* crv, AG_SURFACE* srf, double tol, double ts, const double* uvs, int cs, double* tc,
                      double* uvc, int* cc);
/* 1 when the piece is within tol of a pole corner at both ends and its box
 * is no larger: uv0 and uv1 become the corner, code 32 plus its pole bits. */
int ag_crv_pole_piece(AG_CURVE* piece, AG_SURFACE* srf, double tol, double* uv0, double* uv1, int* code);
/* The end (u, v) of a piece over ab along the edge or seam of code R: the
 * edge coordinate exact, seam sides from the projection just inside. */
void ag_pcrv_fix_edge_ends(AG_CURVE* piece, AG_SURFACE* srf, int R, const double* ab, double* uv0, double* uv1);
/* The end (u, v) of an interior piece: at a pole end (code bit 32) the
 * undefined coordinate is extrapolated from two inner projections, on a
 * seam the side is taken from just inside. */
void ag_pcrv_fix_ends(AG_CURVE* piece, AG_SURFACE* srf, const double* ab, int c0, double* uv0, int c1, double* uv1);
/* The failures of the four calls below go through the error hook as
 * AG_CRV_PIECES_ERR once (a cut of the curve or a split at kinks that
 * reports for itself is not reported again), detail AG_CRV_PIECES_INPUT a
 * missing curve, surface or ring or a curve without a domain,
 * AG_CRV_PIECES_NO_CODE a point whose place on the surface could not be
 * had, AG_CRV_PIECES_RUNAWAY a march past its piece limit,
 * AG_CRV_PIECES_NO_FIT a piece whose (u, v) curve or 3D image could not
 * be fitted, AG_CRV_PIECES_RECORD a copy, record or pair refused. */
enum {
    AG_CRV_PIECES_INPUT = 1,
    AG_CRV_PIECES_NO_CODE = 2,
    AG_CRV_PIECES_RUNAWAY = 3,
    AG_CRV_PIECES_NO_FIT = 4,
    AG_CRV_PIECES_RECORD = 5,
    AG_CRV_PIECES_ERR = 7416
};
/* Cuts crv (consumed, also on failure) at every seam and pole crossing and
 * appends a pair ((u, v) curve, 3D piece) per piece to *ring; the 3D piece
 * is the lifted (u, v) curve unless keep3d. Pieces running around a pole
 * and, in strict mode, pieces shorter than 1e-5 give no pair. 0, or -1 on
 * failure (pairs made so far stay). */
int ag_crv_project_pieces(AG_CURVE* crv, AG_SURFACE* srf, int keep3d, double tol, AG_CPAIR** ring);
/* ag_crv_project_pieces on a copy of every curve of list: 0, or 1 when any
 * failed or a copy could not be had; an empty item ends the loop. */
int ag_crvs_project(AG_CRVS_LIST* list, AG_SURFACE* srf, int keep3d, double tol, AG_CPAIR** ring);
/* The pair (pcrv, its image on the surface within tol, at least 1e-6) in
 * *ring; pcrv is consumed. 0, or 1 when the lift failed (pcrv freed). */
int ag_pcrv_lift_pair(AG_CURVE* pcrv, AG_SURFACE* srf, double tol, AG_CPAIR** ring);
/* Splits the (u, v) curves of list at their tangent breaks (in place), then
 * lifts a copy of each: 0, or 1 when a split, a copy or any lift failed;
 * an empty item ends the loop. */
int ag_pcrvs_lift(AG_CRVS_LIST* list, AG_SURFACE* srf, double tol, AG_CPAIR** ring);

/* ---- The 3D curve of a (u, v) curve ------------------------------------------------------------ */

/* The 3D curve (new, the caller's) of the 2D curve crv2d in srf's parameter
 * space, spline by spline: degree-1 one-span lines of constant u or v are
 * the exact isoparametric curves, the others images within tol. A closed
 * crv2d whose image ends meet within a tolerance relative to its size is
 * closed. status 0 good, 1 a spline failed (the others are kept), 2 the
 * result is open; null for bad input, when nothing could be made or when
 * memory ran out closing the result (status 1, AG_BS_TRIM_ERR through the
 * error hook). */
AG_CURVE* ag_crv_uv_to_3d(AG_SURFACE* srf, AG_CURVE* crv2d, double tol, int* status);

#ifdef __cplusplus
}
#endif

#endif
