#include "geometry/compact/point_transforms.h"

#include <cmath>
#include <new>
#include <vector>

namespace kyAG {

int mirrorPoints(const ControlNet& net, const double* p, const double* n)
{
    double len2 = 0.0;
    for (int c = 0; c < net.dim; ++c)
        len2 += n[c] * n[c];
    if (len2 == 0.0)
        return -1;
    for (long j = 0; j < net.count; ++j) {
        double* X = net.cvs + j * net.dimh;
        double d = 0.0;
        for (int c = 0; c < net.dim; ++c)
            d += (X[c] - p[c]) * n[c];
        const double f = 2.0 * d / len2;
        for (int c = 0; c < net.dim; ++c)
            X[c] -= f * n[c];
    }
    return 0;
}

int scalePoints(const ControlNet& net, const double* p, double s)
{
    for (long j = 0; j < net.count; ++j) {
        double* X = net.cvs + j * net.dimh;
        for (int c = 0; c < net.dim; ++c)
            X[c] = p[c] + s * (X[c] - p[c]);
    }
    return 0;
}

int translatePoints(const ControlNet& net, const double* v)
{
    for (long j = 0; j < net.count; ++j) {
        double* X = net.cvs + j * net.dimh;
        for (int c = 0; c < net.dim; ++c)
            X[c] += v[c];
    }
    return 0;
}

int transformPoints(const ControlNet& net, double** rows)
{
    const int d = net.dim;
    bool projective = false;
    for (int c = 0; c < d; ++c)
        if (rows[d][c] != 0.0)
            projective = true;
    if (!net.rational && (projective || rows[d][d] == 0.0))
        return -1;
    std::vector<double> result;
    try {
        result.resize(static_cast<size_t>(net.count) * net.dimh);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    for (long j = 0; j < net.count; ++j) {
        const double* X = net.cvs + j * net.dimh;
        double* Y = result.data() + j * net.dimh;
        // Homogeneous image of (w·x, w), then back to Euclidean form.
        const double w = net.rational ? X[d] : 1.0;
        double h[5] = {};
        for (int r = 0; r <= d; ++r) {
            double s = rows[r][d] * w;
            for (int c = 0; c < d; ++c)
                s += rows[r][c] * X[c] * w;
            h[r] = s;
        }
        if (h[d] == 0.0)
            return -1;
        for (int c = 0; c < d; ++c)
            Y[c] = h[c] / h[d];
        if (net.rational)
            Y[d] = h[d];
    }
    for (size_t k = 0; k < result.size(); ++k)
        net.cvs[k] = result[k];
    return 0;
}

}  // namespace kyAG
