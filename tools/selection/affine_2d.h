#pragma once

// A 2 x 3 float matrix, row 0 = (a, b, tx), row 1 = (c, d, ty), mapping
// (x, y) to (a·x + b·y + tx, c·x + d·y + ty). A plain value: gesture code
// builds and combines them at pen rate without allocating. The standard
// matrices and the product return a reference to one process-wide scratch
// result per operation (user-interface thread only): copy it before calling
// the same operation again.

#include "paintcore/layers/view_transform.h"

namespace tools {

class Affine2D {
public:
    Affine2D() { setIdentity(); }

    void setIdentity();
    // Row 0..1, column 0..2.
    float get(int row, int column) const { return m_[row * 3 + column]; }
    void set(int row, int column, float value) { m_[row * 3 + column] = value; }
    void copyFrom(const Affine2D& other) { *this = other; }

    // Exact float comparison of the six elements (so -0.0 equals 0.0).
    bool equals(const Affine2D& other) const;
    bool isIdentity() const;

    // Both coordinates computed from the old x and y.
    void transformPoint(float* x, float* y) const;
    // The linear part only: the translation cancels.
    void transformVector(float* x, float* y) const;

    // left x right: right is applied first.
    static const Affine2D& multiply(const Affine2D& left, const Affine2D& right);
    static const Affine2D& translation(float tx, float ty);
    static const Affine2D& rotationAbout(float px, float py, float degrees);
    static const Affine2D& scaleAbout(float px, float py, float sx, float sy);

    // Reads the matrix as a scale followed by a rotation and a translation;
    // a shear gives the nearest such reading. Degrees lie in (-180, 180].
    void decompose(float* sx, float* sy, float* degrees, float* tx, float* ty) const;
    const paintcore::ViewTransform& toViewTransform() const;

private:
    float m_[6];
};

}  // namespace tools
