/* The interior loop search of the surface/surface intersection: every
 * overlapping leaf pair whose points the span-pair resolver cannot settle
 * is cut along an iso-line of one patch, the intersection's crossings of
 * the cut become new points of both halves, and each half is searched
 * again down to a depth limit. This finds closed loops inside a pair and
 * pairs whose points need more than one level.
 *
 * A patch pair below a span pair is two AG_SSX_PATCH records (each a
 * rectangle of its span, kept as its own patch surface) and a ring of its
 * own points; the span pair the rectangles lie in stays the home of every
 * point (spAspB) and of the critical points (cnorm) found on the way, and
 * the resolver takes the patches and the ring in place of the span's. */
#ifndef QM_GEOMETRY_AG_XSS_LOOP_SEARCH_H
#define QM_GEOMETRY_AG_XSS_LOOP_SEARCH_H

#include "geometry/ag_xss_resolve.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Errors: the user hook stopped the search at a 50-call check; a cut
 * outside its patch's span; a bad side or direction. */
enum { AG_SSX_ERR_STOPPED = 5875, AG_SSX_ERR_CUT_OUTSIDE = 5880, AG_SSX_ERR_BAD_CUT = 5878 };

/* One patch of a pair being searched. splits 1 for the first half of a
 * cut, dir that cut's direction (0 constant u, 1 constant v; -1 when not
 * made by a cut); node the span the patch lies in; patch its rectangle of
 * the span as a one-span surface, freed with the record when owns. */
typedef struct AG_SSX_PATCH {
    int splits;
    int dir;
    AG_SURFACE* srf;
    AG_SNODE* node;
    AG_SURFACE* patch;
    int owns;
} AG_SSX_PATCH;

void ag_ssx_patch_init(AG_SSX_PATCH* p, AG_SURFACE* srf, AG_SNODE* node, AG_SURFACE* patch);
void ag_ssx_patch_release(AG_SSX_PATCH* p);

/* What every level of one search shares: the work record, the segment
 * ring filled, the points no level could settle, the tolerance x and the
 * running vertex id. */
typedef struct AG_SSX_LOOP {
    AG_XSS_BISPAN* work;
    AG_PSEG** psegs;
    AG_SSXD* pts;
    double x;
    int* id;
    /* Pair steps of this search: every 50th asks the user hook whether to
     * stop. */
    int calls;
} AG_SSX_LOOP;

/* 2 max(degree) + r: max(degree) the largest u or v degree of the two
 * surfaces (5 for a surface with an evaluator attached), r 1 when either
 * is rational. */
int ag_ssx_loop_depth_limit(const AG_SURFACE* srfA, const AG_SURFACE* srfB);
/* Every overlapping leaf pair searched at depth 0 with its span pair's
 * points; the user hook is asked once per leaf of A (-1 stops). After a
 * complete walk the unsettled points are paired into segments; what stays
 * unpaired is left in ctx->pts. Then the segments are ordered and merged.
 * An error returns at once. */
void ag_ssx_loop_search(AG_SSX_LOOP* ctx, int* err);
/* One pair at depth + 1. status 0 settled, 2 no cut found, 6 depth limit
 * reached, 1 a half was left unsettled (its points moved to ctx->pts). */
void ag_ssx_loop_subdivide(int depth, int limit, AG_SSX_LOOP* ctx, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends,
                           AG_SPANPAIR* pair, int* status, int* err);
/* Cuts the side's patch (0 A, 1 B) at the parameter in the direction into
 * first (the lower part, splits 1) and second; the parameter must lie more
 * than 1e-10 inside the patch (else AG_SSX_ERR_CUT_OUTSIDE). */
void ag_ssx_patch_split(int side, int dir, double par, AG_SSX_PATCH* patch, int* err, AG_SSX_PATCH* first,
                        AG_SSX_PATCH* second);
/* Shares the ring's points between the halves by their side/direction
 * parameter; one within 1e-10 of the cut goes to the first with a copy to
 * the second. *ring is emptied. */
void ag_ssx_ends_split(int side, int dir, double par, AG_SSXD** first, AG_SSXD** second, int* err, AG_SSXD** ring);
/* The crossings of the cut (the first half's last iso-line) with the other
 * side's patch: each (within 1e-7, away from the pair's touching points,
 * the halves' points, the cut's ends, the other patch's edges and poles,
 * and not joined within 1e-7 along the cut to a crossing nearer the patch)
 * gives a point on each half with one new vertex id; touching points tried
 * from each go to the pair, and so do the touching points found between
 * each half and the other patch. */
void ag_ssx_cut_ends(AG_SSX_LOOP* ctx, int side, int dir, double par, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB,
                     AG_SSX_PATCH* first, AG_SSX_PATCH* second, AG_SSXD** r1, AG_SSXD** r2, AG_SPANPAIR* pair,
                     int* err);

/* ---- Choice of the cut ---------------------------------------------------------------- */

/* Side (0 A, 1 B), direction (0 constant u, 1 constant v) and parameter of
 * the cut: 0 none, 1 a cut, 2 a cut through a critical point (the caller
 * allows one more level): one whose model closes a loop, else the one
 * that keeps the resolver from settling the pair. 0 with err
 * AG_XSS_ERR_MEMORY when a surface's special record cannot be made. */
int ag_ssx_choose_split(AG_SPANPAIR* pair, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, int* side, int* dir,
                        double* par, int* err);
/* The rule of one side: direction, weight and parameter from the pair's
 * points (ne of them) and touching and inactive points (nt). */
void ag_ssx_side_split(int ne, int side, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, AG_SPANPAIR* pair, int nt,
                       int* dir, double* weight, double* par);
/* The best gap between the parameters of the points, touching points and
 * inactive points of one side and direction: weight and parameter (weight
 * 0 when none). */
void ag_ssx_gap_split(int side, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, AG_SPANPAIR* pair, int dir,
                      double* weight, double* par);
/* 1 when no point of the ring nor touching point of the pair has its
 * (side, direction) parameter within max(1e-9, 1e-4 range) of par. */
int ag_ssx_split_clear(int side, int dir, double par, AG_SPANPAIR* pair, AG_SSXD** ends, AG_SURFACE* patchA,
                       AG_SURFACE* patchB);
/* The critical point (a common-normal point of the pair with a gap) whose
 * cut has the largest weight among those whose second-order model closes
 * a small loop around them; null (outputs untouched) when none. */
AG_CNORM* ag_ssx_cpt_split_best(AG_SPANPAIR* pair, AG_SSXD** ends, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, int* side,
                                int* dir, double* weight);
/* The cut through one critical point: 1 with side, direction and weight
 * (from how central the point lies in each patch; none through a corner
 * of A, a plane left uncut against a curved patch, parameters that are
 * not clear refused), else 0. */
int ag_ssx_cpt_split_weights(AG_CNORM* cp, AG_SPANPAIR* pair, AG_SSXD** ends, AG_SSX_PATCH* pA, AG_SSX_PATCH* pB,
                             int* side, int* dir, double* weight);
/* 1 when the relative height of the two surfaces at the critical point is
 * definite with the sign that closes the gap, and the loop it predicts has
 * a radius of at most ten times the patches' box extents. */
int ag_ssx_cpt_loop_test(AG_CNORM* cp, AG_SURFACE* patchA, AG_SURFACE* patchB);
/* The number of points of the ring, and of the pair's touching and
 * inactive points in both patches. */
void ag_ssx_pair_counts(AG_SSX_PATCH* pA, AG_SSX_PATCH* pB, AG_SSXD** ends, AG_SPANPAIR* pair, int* ne, int* nt);

#ifdef __cplusplus
}
#endif

#endif
