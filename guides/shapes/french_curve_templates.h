#pragma once
// The three french-curve templates' control points: closed cubic outlines,
// (x, y, weight) triples in template units, the last point repeating the
// first. Counts 65, 59 and 92.
const double* frenchCurve1ControlPoints();
const double* frenchCurve2ControlPoints();
const double* frenchCurve3ControlPoints();
