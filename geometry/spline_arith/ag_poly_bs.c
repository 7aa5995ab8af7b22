/* Scalar polynomials from one-span power-form splines: dot products of
 * coefficient vectors, the weight polynomial, and the derivative spline. */
#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

/* Treats a spline's node list as power-basis coefficients, lowest power first: a node's position
   counted from node0 is its exponent, and the routines below fetch terms by that index. */
static const double* coefficient(const AG_SPLINE* bs, int i)
{
    AG_CNODE* q = bs->node0;
    for (; q && i > 0; --i)
        q = q->next;
    return q ? q->Pw : NULL;
}

/* Multiplies by convolution: the dot product of terms i and j adds into out[i + j], so out needs
   da + db + 1 slots; degrees 2 and 3 fill six and set *dout to 5. */
void ag_poly_dot_bs(const AG_SPLINE* A, const AG_SPLINE* B, double* out, int* dout, int n)
{
    if (!A || !B) {
        *dout = -1;
        return;
    }
    int da = A->degree, db = B->degree;
    for (int k = 0; k <= da + db; ++k)
        out[k] = 0.0;
    for (int i = 0; i <= da; ++i)
        for (int j = 0; j <= db; ++j)
            out[i + j] += ag_v_dot(coefficient(A, i), coefficient(B, j), n);
    *dout = da + db;
}

void ag_poly_weights(const AG_SPLINE* bs, double* out, int* dout)
{
    if (!bs->rat) {
        out[0] = 1.0;
        *dout = 0;
        return;
    }
    /* The weight is stored right after the dim coordinates. */
    for (int i = 0; i <= bs->degree; ++i)
        out[i] = coefficient(bs, i)[bs->dim];
    *dout = bs->degree;
}

AG_SPLINE* ag_bs_power_deriv(AG_SPLINE* bs, AG_SPLINE* result)
{
    if (!bs || bs->degree <= 0)
        return NULL;
    int d = bs->degree;
    if (!result)
        result = ag_bs_new(d - 1 > 0 ? d - 1 : 1, bs->rat, 0, bs->dim);
    if (!result)
        return NULL;
    int n = ag_bs_cv_size(bs);
    AG_CNODE* r = result->node0;
    /* Node i - 1 receives i times coefficient i: 5 + 3t + 4t^2 yields 3, then 8. */
    for (int i = 1; i <= d && r; ++i, r = r->next)
        ag_v_scale((double)i, coefficient(bs, i), r->Pw, n);
    *result->node0->t = ag_knot(bs->node0);
    if (d > 1)
        *result->node0->next->t = ag_knot(bs->node0->next);
    return result;
}
