/* The triangular Bezier patch: a control net over the unit triangle in
 * barycentric coordinates (w, u, v), w = 1 - u - v, of any degree 1..255 in
 * 1..15 dimensions, polynomial or homogeneous rational. Its class methods,
 * evaluation with first and second differences, the rational quotient rules
 * (with the limit form where the weight vanishes), iso-curves, conversion to
 * a tensor-product surface, and the cubic and sextic patch constructors with
 * the Bernstein-array operations they are built from. */
#ifndef QM_GEOMETRY_AG_TRIBEZIER_H
#define QM_GEOMETRY_AG_TRIBEZIER_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Control point of level s, position j sits at index j + s(s + 1)/2 and
 * belongs to the term n!/((n - s)! (s - j)! j!) w^(n-s) u^(s-j) v^j. A
 * rational patch stores w·x and w per point. The box is kept inline (its
 * first min(dim, 3) coordinates) and is stale while box_min[0] > box_max[0]. */
typedef struct AG_TRIBEZIER {
    int type;
    double* P;
    double box_min[3];
    double box_max[3];
    unsigned int degree : 8;
    unsigned int dim : 4;
    unsigned int rat : 1;
    unsigned char ptype;
} AG_TRIBEZIER;

#define AG_TRIBEZ_MAX_DEGREE 255
#define AG_TRIBEZ_MAX_DIM 15

/* Number of control points of a net of degree n. */
int ag_tribez_n_points(int n);
/* Number of doubles in the patch's control array. */
int ag_tribez_n_values(const AG_TRIBEZIER* tb);

AG_TRIBEZIER* ag_tribez_new(int degree, int dim, int rational);
int ag_tribez_param_class(void* patch, double u, double v);

/* ---- Evaluation ----------------------------------------------------------- */

/* De Casteljau over a net of degree n with k values per point. Du and Dv
 * are first differences (times n they are the partial derivatives), Duu
 * and Dvv second differences (times n(n - 1)); Duv is written as zeros. */
void ag_tribez_decasteljau(int k, double w, double u, double v, int n, const double* net, double* P, double* Du,
                           double* Dv, double* Duu, double* Duv, double* Dvv);
/* The class eval slot: order max(nu, nv) <= 2, outputs in the order point,
 * Su, Sv, Suu, Suv, Svv (null entries skipped). 0 for a polynomial patch;
 * for a rational one the quotient rules' result, or -1 when they cannot
 * deliver the order asked for. */
int ag_tribez_eval_m(double u, double v, void* patch, int quadrant, int nu, int nv, double** out);
/* Rational point and derivatives from homogeneous ones (d + 1 values, the
 * weight last). 2 in the regular case, 1 from the limit form at a zero
 * weight (no second derivatives), 0 when an asked output lacks its input,
 * -1 or -2 when no value can be given. */
int ag_rat_derivs2(int d, const double* H, const double* Hu, const double* Hv, const double* Huu, const double* Huv,
                   const double* Hvv, double* P, double* Su, double* Sv, double* Suu, double* Suv, double* Svv);
int ag_rat_derivs1(int d, const double* H, const double* H1, const double* H2, double* P, double* D1, double* D2);

/* ---- Curves and surfaces --------------------------------------------------- */

/* The Bezier curve along w = x (direction 0), u = x (1) or v = x (2), on
 * the parameter range [0, 1 - x]. With a holder, a spline it holds is
 * reused and a new one is left in it. */
AG_SPLINE* ag_tribez_iso_bs(AG_TRIBEZIER* tb, double x, int direction, AG_SPLINE** holder);
/* The patch's polynomial as a one-span surface over [0, 1]², the triangle
 * being its half u + v <= 1. */
AG_SURFACE* ag_tribez_to_srf(AG_TRIBEZIER* tb);

/* ---- Construction ------------------------------------------------------------ */

/* Patches through three corners c0 (w-vertex), c1 (u-vertex), c2
 * (v-vertex) with edge vectors at each corner (q, r at c0 towards c1 and
 * c2; p2, p3 at c1 towards c2 and c0; a, b at c2 towards c0 and c1); a
 * null vector stands for the chord of its edge. Null without a corner. */
AG_TRIBEZIER* ag_tribez_cubic(const double* c0, const double* q, const double* r, const double* c1, const double* p2,
                              const double* p3, const double* c2, const double* a, const double* b);
AG_TRIBEZIER* ag_tribez_sextic(const double* c0, const double* q, const double* r, const double* c1, const double* p2,
                               const double* p3, const double* c2, const double* a, const double* b);

/* Product of the scalar Bernstein array f (degree n) and the array g
 * (degree m, k values per entry) into out (degree n + m); returns m. */
int ag_tribez_mul(double* out, int n, const double* f, int m, const double* g, int k);
void ag_tribez_add(int n, int k, double* out, const double* A, const double* B);
/* The last of the k values of each entry of P becomes W's entry. */
void ag_tribez_set_weights(int n, const double* W, double* P, int k);
/* Ten monomial coefficients of a scalar cubic to Bernstein coefficients. */
void ag_tribez_cubic_scalar(const double* c, double* out);

/* The ten coefficients of a scalar cubic. */
typedef struct AG_TRIBEZ_SCALAR10 {
    double c[10];
} AG_TRIBEZ_SCALAR10;
void ag_tribez_scalar10(AG_TRIBEZ_SCALAR10* record, const double* values);

/* Two cross-boundary control points (weight 0, 4 values each) of an edge
 * from corner F to corner D: A, B the off-edge and along-edge vectors at
 * F, C, E the along-edge and off-edge vectors at D. */
void ag_tribez_cross_points(const double* A, const double* B, const double* C, double* O1, double* O2, const double* D,
                            const double* E, const double* F);

/* Corner points and edge vectors of a curved triangle, every vector given. */
typedef struct AG_TRIBEZ_EDGES {
    const double *c0, *q, *r;
    const double *c1, *p2, *p3;
    const double *c2, *a, *b;
} AG_TRIBEZ_EDGES;
/* Fills the 28 homogeneous points of the sextic through the edge data. */
void ag_tribez_sextic_net(const AG_TRIBEZ_EDGES* edges, double* net);

AG_CLASS** ag_register_tribezier(AG_CLASS** table);

#ifdef __cplusplus
}
#endif

#endif
