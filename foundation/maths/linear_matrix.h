#pragma once
// kyLinear affine transforms. Points are row vectors multiplied on the left:
// p' = (x, y, 1)·M in the plane and (x, y, z, 1)·M in space, so each row of
// the linear part is the image of one axis and the last row the translation.
// A×B applies A first, then B. The building operations (translate, scale,
// rotate…, reflect) replace M by T×M: the new step acts before the old ones.
#include "foundation/maths/linear_vector.h"

namespace kyLinear {

struct Line3;
struct Plane3;

struct Matrix3x2 {
    double m00 = 0, m01 = 0, m10 = 0, m11 = 0, tx = 0, ty = 0;

    Matrix3x2() = default;
    // s on the diagonal, 0 elsewhere.
    explicit Matrix3x2(double s) : m00(s), m11(s) {}

    void setIdentity() { *this = Matrix3x2(1.0); }
    void setZero() { *this = Matrix3x2(0.0); }
    void setFromArray(const double* six);
    void getArray(double* six) const;
    double* data() { return &m00; }
    const double* data() const { return &m00; }

    void setFrame(const Point2& origin, const Vec2& xAxis, const Vec2& yAxis);
    void getFrame(Point2& origin, Vec2& xAxis, Vec2& yAxis) const;
    Point2 getOrigin() const { return Point2(tx, ty); }

    // dst may be src itself.
    void transformPoint(Point2& dst, const Point2& src) const;
    void transformVector(Vec2& dst, const Vec2& src) const;

    static Matrix3x2 product(const Matrix3x2& a, const Matrix3x2& b);
    Matrix3x2& concat(const Matrix3x2& other);
    Matrix3x2& preConcat(const Matrix3x2& other);

    Matrix3x2& translate(double dx, double dy);
    Matrix3x2& translate(const Vec2& d) { return translate(d.x, d.y); }
    Matrix3x2& scale(double sx, double sy);
    Matrix3x2& scale(double s) { return scale(s, s); }
    Matrix3x2& rotate(double angle);

    // False, and M untouched, when the linear part is singular.
    bool invert();
    // A copy inverted; a singular M comes back unchanged.
    Matrix3x2 inverse() const;

    static const Matrix3x2 identity;
};

struct Matrix4x3 {
    double m00 = 0, m01 = 0, m02 = 0;
    double m10 = 0, m11 = 0, m12 = 0;
    double m20 = 0, m21 = 0, m22 = 0;
    double tx = 0, ty = 0, tz = 0;

    Matrix4x3() = default;
    explicit Matrix4x3(double s) : m00(s), m11(s), m22(s) {}
    // From a 4x4 matrix stored row by row; its fourth column is dropped.
    explicit Matrix4x3(const double (&m)[4][4]);
    // Twelve floats in field order.
    explicit Matrix4x3(const float* twelve);

    void setIdentity() { *this = Matrix4x3(1.0); }
    void setZero() { *this = Matrix4x3(0.0); }
    void setFromArray(const double* twelve);
    void getArray(double* twelve) const;
    double* data() { return &m00; }
    const double* data() const { return &m00; }
    // Element r, c of the 4x3 array (row 3 is the translation).
    double& at(int r, int c) { return data()[3 * r + c]; }
    double at(int r, int c) const { return data()[3 * r + c]; }

    bool operator==(const Matrix4x3& o) const;
    bool operator!=(const Matrix4x3& o) const { return !(*this == o); }

    void setFrame(const Point3& origin, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis);
    void getFrame(Point3& origin, Vec3& xAxis, Vec3& yAxis, Vec3& zAxis) const;
    Point3 getOrigin() const { return Point3(tx, ty, tz); }

    // m_ij = a_i·b_j, no translation.
    static Matrix4x3 outerProduct(const Vec3& a, const Vec3& b);
    // p·skew(v) = p × v.
    static Matrix4x3 skew(const Vec3& v);

    // dst may be src itself.
    void transformPoint(Point3& dst, const Point3& src) const;
    void transformVector(Vec3& dst, const Vec3& src) const;
    // w is carried over unchanged.
    void transformHPoint(HPoint3& dst, const HPoint3& src) const;

    static Matrix4x3 product(const Matrix4x3& a, const Matrix4x3& b);
    Matrix4x3& concat(const Matrix4x3& other);
    Matrix4x3& preConcat(const Matrix4x3& other);

    Matrix4x3& operator+=(const Matrix4x3& o);
    Matrix4x3& operator-=(const Matrix4x3& o);
    Matrix4x3& operator*=(double s);

    Matrix4x3& translate(double dx, double dy, double dz);
    Matrix4x3& translate(const Vec3& d) { return translate(d.x, d.y, d.z); }
    Matrix4x3& scale(double sx, double sy, double sz);
    Matrix4x3& scale(double s) { return scale(s, s, s); }
    Matrix4x3& rotateX(double angle);
    Matrix4x3& rotateY(double angle);
    Matrix4x3& rotateZ(double angle);
    // Right-handed about the axis through the origin.
    Matrix4x3& rotate(double angle, const UnitVec3& axis);
    Matrix4x3& rotateAboutLine(double angle, const Line3& line);
    // Turns a onto b; opposite directions turn by half a turn about an axis
    // across a.
    Matrix4x3& rotateOnto(const UnitVec3& a, const UnitVec3& b);
    Matrix4x3& reflect(const Plane3& plane);

    // Transposes the 3x3 part and clears the translation.
    Matrix4x3& transposeLinear();
    double determinant() const;
    bool isInvertible() const;
    // Gauss-Jordan with partial pivoting; false and M untouched when singular.
    bool invert();
    Matrix4x3 inverse() const;
    bool invertByCofactors();
    // The inverse transposed, for normals; a plain copy when M is singular.
    void normalMatrix(Matrix4x3& out, bool& ok) const;
    // As normalMatrix, negated when M mirrors, so normals keep their side.
    void orientedNormalMatrix(Matrix4x3& out, bool& ok) const;

    static const Matrix4x3 identity;
};

Matrix4x3 operator+(const Matrix4x3& a, const Matrix4x3& b);
Matrix4x3 operator-(const Matrix4x3& a, const Matrix4x3& b);
Matrix4x3 operator*(double s, const Matrix4x3& m);
Matrix4x3 operator*(const Matrix4x3& m, double s);

bool nearlyEqual(const Matrix3x2& a, const Matrix3x2& b, double tol);
bool nearlyEqual(const Matrix4x3& a, const Matrix4x3& b, double tol);

// Free forms: write into out and return it.
Point2& transformPoint(Point2& out, const Point2& p, const Matrix3x2& m);
Vec2& transformVector(Vec2& out, const Vec2& v, const Matrix3x2& m);
Point3& transformPoint(Point3& out, const Point3& p, const Matrix4x3& m);
Vec3& transformVector(Vec3& out, const Vec3& v, const Matrix4x3& m);
HPoint3& transformHPoint(HPoint3& out, const HPoint3& p, const Matrix4x3& m);
Matrix3x2& product(Matrix3x2& out, const Matrix3x2& a, const Matrix3x2& b);
Matrix4x3& product(Matrix4x3& out, const Matrix4x3& a, const Matrix4x3& b);

}  // namespace kyLinear
