/* The kernel's construction module, above the intersections: the sparse
 * eliminations of the matrix store that the fitting code solves its square
 * systems with. */
#ifndef QM_GEOMETRY_AG_CONSTRUCT_H
#define QM_GEOMETRY_AG_CONSTRUCT_H

#include "geometry/ag_matrix_store.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Gauss-Jordan solves of A X = B on list rows, A's m rows, each B[i] a
 * vector of dim doubles overwritten with X[i]. A is destroyed. *err is 1 on
 * a singular system or when the user hook asks to stop,
 * AG_MAT_SOLVE_REFUSED when memory was refused; the hook's answer is
 * returned (null otherwise). */
enum { AG_MAT_SOLVE_REFUSED = 2 };
void* ag_mat_solve(AG_MATRIX* A, double** B, int dim, int* err);
void* ag_mat_solve_simple(AG_MATRIX* A, double** B, int dim, int* err);
/* As ag_mat_solve, repeating every row operation on T (T = identity leaves
 * the inverse of A there); with a null T it is ag_mat_solve. */
void* ag_mat_solve_track(AG_MATRIX* A, double** B, int dim, AG_MATRIX* T, int* err);
double ag_mat_pivot_ratio(AG_MAT_NODE* first, int j);

#ifdef __cplusplus
}
#endif

#endif
