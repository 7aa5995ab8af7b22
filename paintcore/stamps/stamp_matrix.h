#pragma once

// The linear transform that takes the unit circle to a dab's ellipse: rows
// (a, b) and (c, d), acting on column vectors.

namespace paintcore {

struct StampMatrix {
    float a = 1, b = 0, c = 0, d = 1;

    bool operator==(const StampMatrix& o) const { return a == o.a && b == o.b && c == o.c && d == o.d; }
    bool operator!=(const StampMatrix& o) const { return !(*this == o); }
    bool IsIdentity() const { return *this == StampMatrix(); }

    static StampMatrix Diagonal(float sx, float sy) { return {sx, 0, 0, sy}; }
    // theta in radians.
    static StampMatrix RotationScale(float sx, float sy, float theta);
    static StampMatrix ShearRotationScale(float sx, float sy, float shear, float theta);

    // False, and the matrix unchanged, when it is singular.
    bool Invert();
    // This becomes other x this.
    void LeftMultiply(const StampMatrix& other);
    // This becomes this x other.
    void RightMultiply(const StampMatrix& other);
    void ScaleRows(float sx, float sy);
    // The inverse of ShearRotationScale (theta in radians).
    void Decompose(float& sx, float& sy, float& shear, float& theta) const;
};

}  // namespace paintcore
