#include "geometry/compact/rational_quotient.h"

namespace kyAG {

double binomial(int n, int k)
{
    if (k < 0 || k > n)
        return 0.0;
    double c = 1.0;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

bool divideHomogeneousDerivatives(double** R, int d, int dim)
{
    const double w = R[0][dim];
    if (w == 0.0)
        return false;
    for (int j = 0; j < dim; ++j)
        R[0][j] /= w;
    for (int i = 1; i <= d; ++i) {
        for (int k = 1; k <= i; ++k) {
            double c = binomial(i, k) * R[k][dim];
            for (int j = 0; j < dim; ++j)
                R[i][j] -= c * R[i - k][j];
        }
        for (int j = 0; j < dim; ++j)
            R[i][j] /= w;
    }
    return true;
}

}  // namespace kyAG
