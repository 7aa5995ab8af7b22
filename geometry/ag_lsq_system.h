/* The control-point constraint system: the edit routines' view of a fit
 * (ag_fit.h). Its objects are the fit's functions, its unknowns the fit's
 * slots and its equation store the fit's least-squares record, so the
 * fit's operations serve it unchanged: ag_fit_new / ag_fit_new_one make a
 * system, ag_fit_free releases it (never the splines and surfaces),
 * ag_fit_wrap_tie, ag_fit_periodic_tie and ag_fit_pole_tie close, wrap and
 * collapse it, ag_fit_build_system numbers it, ag_fit_value_eq/_w,
 * ag_fit_interp_eq, ag_fit_data_w, ag_fit_combo_eq/_w, ag_fit_parallel_eq/_w
 * and ag_fit_perp_partials_eq add conditions, ag_fit_solve solves it. What
 * follows is what the edit routines need beyond that. */
#ifndef QM_GEOMETRY_AG_LSQ_SYSTEM_H
#define QM_GEOMETRY_AG_LSQ_SYSTEM_H

#include "geometry/ag_fit.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef AG_FIT AG_LSQ_SYSTEM;
typedef AG_FIT_FN AG_LSQ_OBJ;
typedef AG_LSQ AG_LSQ_MATRIX;

/* ---- Making the system and its structural conditions ------------------ */

/* Entry kinds of ag_lsq_new_mixed. */
enum { AG_LSQ_ENTRY_OBJECT = 1, AG_LSQ_ENTRY_RECORD = 2 };

/* A system over splines and surfaces (kind 1) and caller-made records
 * (kind 2, any number of directions). A record with its owner set is
 * handed over and released with the system; one without is only borrowed.
 * Status 3 count < 1 or mode not 0/1, 1 another kind or object or a failed
 * allocation, 2 unequal dimensions in vector mode. */
AG_LSQ_SYSTEM* ag_lsq_new_mixed(void** entries, const int* kinds, int count, int mode, int* status);
/* Releases one record made for a spline or surface (or owning its block of
 * coefficients) and the record itself. */
void ag_lsq_obj_free(AG_LSQ_OBJ** pobj, int* status);

/* Before numbering. The first `first` and last `last` control points of a
 * spline (all of them when the two reach the count). */
void ag_lsq_fix_ends(AG_LSQ_SYSTEM* sys, int obj, int first, int last, int* status);
/* The first and last layers[d] layers of control points in every
 * direction d; `unused` is not read. */
void ag_lsq_fix_border(AG_LSQ_SYSTEM* sys, int obj, const int* layers, int unused, int* status);
/* The outermost row and column on all four sides of a surface; status 1
 * for an object of another number of directions. */
void ag_lsq_fix_boundary_ring(AG_LSQ_SYSTEM* sys, int obj, int* status);
/* Control-point indexes [*first, *last] in direction dir whose basis
 * functions of that derivative order (negative: the left-hand limit) are
 * nonzero at t (magnitude above 1e-10). Status -2 for a direction the
 * object lacks or count < 1, -1 when every value is negligible. */
void ag_lsq_basis_range(const AG_LSQ_OBJ* o, double t, int order, int count, int* first, int* last, int dir,
                        int* status);
/* Frees the control points whose basis functions in the first direction
 * are nonzero at t (all indexes of the other directions); their number in
 * that direction, 0 when there is no range. */
int ag_lsq_free_span(AG_LSQ_SYSTEM* sys, int obj, int order, double t, int count);
/* Writes the Greville abscissae of each direction d below min(directions,
 * dim) into coordinate d of the control points, so that the object maps
 * its parameters to themselves. */
void ag_lsq_obj_set_greville(AG_LSQ_OBJ* o);

/* ---- Solving ------------------------------------------------------------ */

/* ag_fit_solve with the first-usable-pivot elimination. */
void ag_lsq_solve_alt(AG_LSQ_SYSTEM* sys, int* status);

/* How the solved control points depend on the system's constraint
 * variables: per parameter c, count[c] storage pointers (a coordinate in
 * scalar mode, a control point in vector mode) and the coefficient each
 * moves by per unit of the parameter. */
typedef struct AG_LSQ_DEPEND {
    int mode; /* -1 new, else the system's mode */
    int p;
    int* count;
    double*** target;
    double** coef;
    int dim; /* doubles a target stands for */
} AG_LSQ_DEPEND;

AG_LSQ_DEPEND* ag_lsq_depend_new(void);
void ag_lsq_depend_free(AG_LSQ_DEPEND** pdep);
/* Solves with the constraint-variable block carried along, writes the
 * solution for the variables at zero (their own slots become zero too) and
 * reports the dependence in *dep (null when there are no parameters). On a
 * solver failure nothing is written and *dep stays null. */
void ag_lsq_solve_depend(AG_LSQ_SYSTEM* sys, AG_LSQ_DEPEND** dep, int* status);

/* ---- Row terms ------------------------------------------------------------
 * Added to the open equation, not closed. q holds a derivative order per
 * direction (null: values; negative: the left-hand limit); c is the
 * coordinate in scalar mode. Rational objects use the rational basis with
 * their weights held. Status 1 when a term cannot be added, AG_ROW_REFUSED
 * when memory for one was refused. */

void ag_lsq_row(AG_LSQ_SYSTEM* sys, double x, int obj, const double* p, const int* q, int c, int* status);
void ag_lsq_row_bs(AG_LSQ_SYSTEM* sys, double x, int obj, const double* p, const int* q, int c, int* status);
void ag_lsq_row_srf(AG_LSQ_SYSTEM* sys, double x, int obj, const double* p, const int* q, int c, int* status);
/* Any number of directions, polynomial basis. */
void ag_lsq_row_general(AG_LSQ_SYSTEM* sys, double x, int obj, const double* p, const int* q, int c, int* status);
/* sum_i a_i x (v . dS/dp_i (p)); scalar mode (-1 otherwise). */
void ag_lsq_row_dir_deriv(AG_LSQ_SYSTEM* sys, double x, const double* v, const double* a, int obj, const double* p,
                          int* status);
/* x (v . P) for control point cv (linear index); scalar mode. */
void ag_lsq_row_cv_dot(AG_LSQ_SYSTEM* sys, double x, const double* v, int obj, int cv, int* status);

/* ---- Equations -------------------------------------------------------------
 * Hard forms append constraints, soft forms least-squares terms of weight
 * w. The status is the largest of the closed equations' statuses, and
 * after a refused equation (AG_ROW_REFUSED), one that lost a term
 * (AG_ROW_TERM_FAILED) or the user's stop no more are
 * added; the direction-type forms need scalar mode (-1 otherwise, nothing
 * added). */

/* x (coordinate c of D^q S(p)) = value; scalar mode. */
void ag_lsq_eq_deriv_coord(AG_LSQ_SYSTEM* sys, double x, int c, double value, int obj, const double* p, const int* q,
                           int* status);
void ag_lsq_eq_deriv_coord_soft(AG_LSQ_SYSTEM* sys, double x, int c, double value, int obj, const double* p,
                                const int* q, double w, int* status);
/* sum_k coefs[k] P_k = r (zero when null) over control points cvs[k]
 * (linear indexes) of objects objs[k]; one equation per coordinate of the
 * first object in scalar mode. */
void ag_lsq_eq_cvs(AG_LSQ_SYSTEM* sys, int n, const double* coefs, const int* objs, const int* cvs, const double* r,
                   int* status);
void ag_lsq_eq_cvs_soft(AG_LSQ_SYSTEM* sys, int n, const double* coefs, const int* objs, const int* cvs,
                        const double* r, double w, int* status);
/* v . dS/dp_i (p) = 0 for every direction i, soft. */
void ag_lsq_normal_soft(AG_LSQ_SYSTEM* sys, int obj, const double* p, const double* v, double w, int* status);
/* v . D^q S(p) = 0. */
void ag_lsq_perp(AG_LSQ_SYSTEM* sys, int obj, const double* p, const int* q, const double* v, int* status);
void ag_lsq_perp_soft(AG_LSQ_SYSTEM* sys, int obj, const double* p, const int* q, const double* v, double w,
                      int* status);
/* The derivative along the parameter direction a, sum_i a_i dS/dp_i (p),
 * parallel to the 3D vector d: two hard equations, one per unit vector
 * across d. Status 1 for a zero d or an object not of dimension 3. */
void ag_lsq_tangent(AG_LSQ_SYSTEM* sys, int obj, const double* p, const double* a, const double* d, int* status);
/* For the two unit vectors e across d: sum_i e_i (v . dS/dp_i (p)) = 0,
 * hard; objects of at most three directions. */
void ag_lsq_tangent_dual(AG_LSQ_SYSTEM* sys, int obj, const double* p, const double* d, const double* v, int* status);

/* n-th divided-difference weights over n + 1 points by their chord
 * parameters (s_k+1 = s_k + 1e-6 + |P_k+1 - P_k|), or over the given
 * spacings, not normalised; with neither the binomial weights
 * (-1)^i C(n, i) normalised to unit length. 0 for n < 0 or n > 64. */
int ag_lsq_divdiff(int n, double** points, double* c, const double* spacings, int dim);
/* Soft fairness of one object: n-th differences of neighbouring control
 * points (binomial, or by chord lengths when `chord` is set), along a
 * spline, or along v, the diagonal and u on a surface, weight x over the
 * number of control points. Status 1 for more than two directions or
 * n < 0. */
void ag_lsq_fair(AG_LSQ_SYSTEM* sys, int obj, double x, int n, int chord, int* status);

#ifdef __cplusplus
}
#endif

#endif
