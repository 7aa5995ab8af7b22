/* Joining two objects into one by their types: curve-like objects end to
 * end into one curve, a face sewn into a shell, two shells sewn together; a
 * list of curves joined pairwise until nothing more joins; and the small
 * constructors of parts and shells. Results come through an output pointer
 * that the operations set to null first (ag_face_join_shell leaves it alone
 * until it succeeds). While the join check is on (the start), every result
 * is checked with ag_check and a result that fails is freed: -99. */
#ifndef QM_GEOMETRY_AG_JOINS_H
#define QM_GEOMETRY_AG_JOINS_H

#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Dispatch on the pair of types (splines, curves, tedges and loops join as
 * curves; surface with surface is refused; a surface or face with a face or
 * shell sews the face in; a shell with a surface, face or shell sews
 * shells). -1 no result pointer, -2 a null operand, -3 an unsupported pair;
 * otherwise the code of the join run. */
int ag_obj_join(void* a, void* b, void** out);
/* A new curve: a then b, each turned as their ends meet within the sewing
 * tolerance; a pair that closes a loop gets form 1. 0; -1 no out, -2 a
 * null operand, -3 a == b, -4 / -5 a / b gives no curve (also when an end
 * point of it cannot be had: AG_OBJ_JOIN_ERR detail 1 through the error
 * hook; -4 when the joined curve's record is refused: detail 2; -5 when
 * b's end cannot be moved exactly onto a's: heard there), -6 a closed
 * curve or no ends meet, -99 the check failed. */
enum { AG_OBJ_JOIN_ERR = 7437 };
int ag_crv_join_pair(void* a, void* b, void** out);
/* Surfaces never join: -5 both surfaces, -4 only a, -3 otherwise (-1, -2 as
 * above); the result is null. */
int ag_srf_join_pair(void* a, void* b, void** out);
/* The face of a (a copy of a face, or a face on a copy of a surface) sewn
 * into a copy of the shell of b, turned over when it fits only that way. 0
 * with the shell in *out (when b was *out on entry it is freed); -3 no face
 * from a, -4 no shell from b, -5 it sews neither way, -6 a pair that cannot
 * be sewn (AG_SEW_ERR through the hook), -99. */
int ag_face_join_shell(void* a, void* b, void** out);
/* Copies of both shells sewn into one (b's turned over when only that
 * fits): 0 with the shell in *out; -3 / -4 no shell from a / b, -5 no
 * sewing, -6 a pair that cannot be sewn (AG_SEW_ERR through the hook),
 * -99. */
int ag_shell_join_pair(void* a, void* b, void** out);
/* The list in *plist (an AG_LIST worked on in place, or an AG_CRVS_LIST
 * whose curves move into a new AG_LIST: the caller must not use them
 * afterwards) joined pairwise in ring order, each joined object appended at
 * the end. 0 when one object is left (it replaces the list), 1 when several
 * are (the list stays); -1 null, -2 another type, -3 fewer than two
 * elements (nothing changed), -4 nothing left or a record of the list
 * refused (AG_OBJ_JOIN_ERR detail 2: the list freed, *plist null), -99
 * the check failed (the result freed, *plist null). */
int ag_crv_list_join(void** plist);
/* 1 while joins check their results (the start), else 0. */
int ag_debug_check_on(void);
/* Switches the check off for the rest of the process. */
void ag_debug_check_off(void);
/* A part (alone in its ring) owning the ring of shells. */
AG_PART* ag_part_from_shells(AG_SHELL* shells);
/* A shell owning the ring of faces, closed (1) when no tedge is left
 * without a twin, else open (0); null for null. */
AG_SHELL* ag_shell_from_faces(AG_FACE* faces);
/* The shell of the face on the surface's whole domain (the surface passes
 * into it); null for null. */
AG_SHELL* ag_shell_from_srf(AG_SURFACE* srf);

#ifdef __cplusplus
}
#endif

#endif
