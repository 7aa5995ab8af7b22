/* New trimming edges from the surface/surface tracer's branches: along each
 * point segment every run of points traced in one span pair is marched
 * into a 3D curve with a (u, v) curve on each face, wrapped as a twin
 * tedge pair with its two new-edge records, and the pieces of one branch
 * are joined into one edge pair. Face A's tedge owns the 3D curve; face
 * A's records carry lhs 1 / rhs -1, face B's the negatives. */
#ifndef QM_GEOMETRY_AG_TEDL_FROM_SSX_H
#define QM_GEOMETRY_AG_TEDL_FROM_SSX_H

#include "geometry/ag_intersect_headers.h"
#include "geometry/ag_xss_box_tree.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The run first..last (along next) of one span pair as one edge pair, each
 * record a ring of its own in *newA, *newB: marched on the whole surfaces,
 * else on the power forms of the leaves' patches (null leaves: the whole
 * surfaces only). Ids and tangency flags from the run's ends, both
 * tolerances tol. 1 made, 0 when the run could not be traced (err set by
 * the marching when it failed). */
int ag_tedl_pair_trace(AG_FACE* fB, AG_XSS_BOX_NODE* leafA, AG_XSS_BOX_NODE* leafB, AG_SSXD* first, double tol,
                       AG_TEDL** newA, AG_TEDL** newB, AG_FACE* fA, AG_SSXD* last, int* err);
/* One branch's runs traced and joined into *ringA, *ringB. 1 done (a run of
 * a single point ends the walk once a piece exists); 0 when the branch has
 * fewer than two points, its first run is a single point, or a run failed
 * (both rings then freed). */
int ag_tedl_pairs_from_branch(AG_XSS_BISPAN* work, AG_FACE* fA, AG_FACE* fB, AG_PSEG* branch, double tol,
                              AG_TEDL** ringA, AG_TEDL** ringB, int* err);
/* Every branch of psegs (a ring) traced at hdr's ftol with both faces'
 * periodic directions treated as closed meanwhile; the branches' edges are
 * concatenated into *ringA, *ringB and tidied. hdr's curve segments are
 * freed (these edges replace them). The number of branches that gave
 * edges; an error ends the walk after the branch it came from. */
int ag_tedl_pairs_from_ssx(AG_FACE* fA, AG_FACE* fB, AG_XSS_BISPAN* work, AG_XSS_HEADER* hdr, AG_PSEG* psegs,
                           AG_TEDL** ringA, AG_TEDL** ringB, int* err);

#ifdef __cplusplus
}
#endif

#endif
