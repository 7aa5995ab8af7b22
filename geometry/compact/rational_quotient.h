// The quotient rule that turns derivatives of homogeneous points (weight
// last) into derivatives of the rational curve or surface.
#pragma once

namespace kyAG {

// R[0..d] hold the homogeneous derivatives (dim values, then the weight);
// they become the Euclidean ones. False, with R unchanged, when the weight
// at the point is 0.
bool divideHomogeneousDerivatives(double** R, int d, int dim);

// Binomial coefficient C(n, k) for the small orders evaluated here.
double binomial(int n, int k);

}  // namespace kyAG
