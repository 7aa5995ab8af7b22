/* Trimming faces along their cut curves and joining the kept faces of two
 * shells: the topological half of a Boolean combination. */
#ifndef QM_GEOMETRY_AG_FACE_TRIM_H
#define QM_GEOMETRY_AG_FACE_TRIM_H

#include "geometry/ag_cut_link.h"
#include "geometry/ag_face_rebuild.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Trims every face of the list along its cuts: the face keeps what its cuts
 * enclose, the cut-away boundary goes with every face reached from it
 * through twins, and the loops left become its faces (mode non-zero: each
 * surface restricted to its loops' spans). The cuts' records give up their
 * tedges. Error 6125 through the error hook with a detail code (1 chain
 * finishing, 2 cut end, 3 nesting, 5 loop conversion, 6 distribution, 7
 * face making, 8 orientation, 9 inconsistent chains, 10 memory); faces
 * already trimmed stay trimmed. */
void ag_face_trim_cuts(AG_FACE_CUTS* list, int mode, int* err);
/* Trims both shells along their lists and joins all remaining faces into
 * one new shell (the old ones lose their faces). Null when both lists are
 * empty or on an error; error 6124 with 1 a shell without faces, 2 a face
 * ring not closed (both lists are then freed and cleared). */
AG_SHELL* ag_shell_trim_join(AG_SHELL* A, AG_SHELL* B, AG_FACE_CUTS** listA, AG_FACE_CUTS** listB, int mode, int* err);
/* The Boolean's topological half from two shells: their face pairs and
 * crossing vertices (ag_xff_face_pairs at tol), the new edges of every
 * pair (ag_x_shell_shell_edges), one cut per chain of each face, the cuts
 * tied to the old boundaries and their ends pinned, then both shells
 * trimmed and joined as ag_shell_trim_join does (mode as there). The new
 * shell; null with *err set when a step fails (its own error, reported
 * through the error hook; the new edges no face took are freed), null with
 * *err 0 when the shells have no cut. */
AG_SHELL* ag_shell_shell_trim_join(AG_SHELL* A, AG_SHELL* B, double tol, int mode, int* err);
/* Every loop of the ring as a boundary of face (from the spare ring when it
 * holds one) and a node inserted in the tree: 0, or 1 an undecided sense, 2
 * no boundary, 3 the insertion failed. */
int ag_te_loops_to_bnodes(int* err, AG_PTR_RING** loops, AG_BOUNDARY** spare, AG_LOOP_NODE* tree, AG_FACE* face);

#ifdef __cplusplus
}
#endif

#endif
