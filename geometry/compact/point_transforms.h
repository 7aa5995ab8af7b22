// The rigid and general transforms of the compact objects, applied to their
// stored control vertices (Euclidean coordinates, then the weight when
// rational).
#pragma once

namespace kyAG {

struct ControlNet {
    double* cvs;
    long count;
    int dim;
    int dimh;
    bool rational;
};

int mirrorPoints(const ControlNet& net, const double* p, const double* n);
int scalePoints(const ControlNet& net, const double* p, double s);
int translatePoints(const ControlNet& net, const double* v);
// rows: dim + 1 rows of dim + 1 values acting on (x, 1). A projective
// matrix needs weights: −1 for a non-rational net, and −1 (nothing changed)
// when a weight would become 0.
int transformPoints(const ControlNet& net, double** rows);

}  // namespace kyAG
