/*
 * Builds, composes, applies and inverts plane and space affine transforms. The constant last
 * column is not stored, so it surfaces as special handling of the translation row. Simple steps
 * such as translate, scale and coordinate-axis turns edit rows in place; free-axis turns, line
 * turns and reflections build a separate matrix and hand it to preConcat. Inversion works on a
 * copy of the linear part and derives the translation from it afterwards, so a failed inversion
 * leaves the matrix as it was.
 */
#include "foundation/maths/linear_matrix.h"

#include "foundation/maths/linear_geometry.h"

#include <cmath>
#include <utility>

namespace kyLinear {

const Matrix3x2 Matrix3x2::identity(1);
const Matrix4x3 Matrix4x3::identity(1);

namespace {

// Inverts the N×N matrix a in place by Gauss-Jordan elimination with partial
// pivoting (a later row wins only when strictly larger). Leaves a untouched
// and returns false when a pivot is below epsilon.
template <int N>
bool gaussJordan(double (&a)[N][N])
{
    // The row operations that turn m into the identity turn inv into the inverse. {{0, 2}, {4, 0}}
    // swaps its rows, divides by the pivots 4 and 2 and ends as {{0, 0.25}, {0.5, 0}}.
    double m[N][N];
    double inv[N][N];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            m[r][c] = a[r][c];
            inv[r][c] = r == c ? 1 : 0;
        }
    for (int k = 0; k < N; ++k) {
        int pivotRow = k;
        for (int r = k + 1; r < N; ++r)
            if (std::fabs(m[r][k]) > std::fabs(m[pivotRow][k]))
                pivotRow = r;
        if (pivotRow != k)
            for (int c = 0; c < N; ++c) {
                std::swap(m[k][c], m[pivotRow][c]);
                std::swap(inv[k][c], inv[pivotRow][c]);
            }
        double pivot = m[k][k];
        // The threshold is absolute, not relative to the size of the entries.
        if (std::fabs(pivot) < Tolerance::epsilon)
            return false;
        double scale = 1.0 / pivot;
        for (int c = 0; c < N; ++c) {
            m[k][c] *= scale;
            inv[k][c] *= scale;
        }
        for (int r = 0; r < N; ++r) {
            if (r == k)
                continue;
            // Kept in a local because the pass c == k sets m[r][k] to 0 while later columns still
            // need the factor.
            double f = m[r][k];
            for (int c = 0; c < N; ++c) {
                m[r][c] -= f * m[k][c];
                inv[r][c] -= f * inv[k][c];
            }
        }
    }
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            a[r][c] = inv[r][c];
    return true;
}

}  // namespace

// ---- Matrix3x2 -----------------------------------------------------------

void Matrix3x2::setFromArray(const double* six)
{
    // Relies on the fields lying in declaration order: m00, m01, m10, m11, tx, ty. Reordering them
    // would change this array format.
    for (int i = 0; i < 6; ++i)
        data()[i] = six[i];
}

void Matrix3x2::getArray(double* six) const
{
    for (int i = 0; i < 6; ++i)
        six[i] = data()[i];
}

void Matrix3x2::setFrame(const Point2& origin, const Vec2& xAxis, const Vec2& yAxis)
{
    m00 = xAxis.x;
    m01 = xAxis.y;
    m10 = yAxis.x;
    m11 = yAxis.y;
    tx = origin.x;
    ty = origin.y;
}

void Matrix3x2::getFrame(Point2& origin, Vec2& xAxis, Vec2& yAxis) const
{
    xAxis = Vec2(m00, m01);
    yAxis = Vec2(m10, m11);
    origin = Point2(tx, ty);
}

void Matrix3x2::transformPoint(Point2& dst, const Point2& src) const
{
    // Both results are formed before dst is written, so dst may be src.
    double x = m00 * src.x + m10 * src.y + tx;
    double y = m01 * src.x + m11 * src.y + ty;
    dst.x = x;
    dst.y = y;
}

void Matrix3x2::transformVector(Vec2& dst, const Vec2& src) const
{
    double x = m00 * src.x + m10 * src.y;
    double y = m01 * src.x + m11 * src.y;
    dst.x = x;
    dst.y = y;
}

// The linear rows of a end in an implicit 0 and its last row in 1, so b's translation is added to
// the last row alone. Moving by (1, 0) and then scaling by 2 gives tx = 1·2 + 0·0 + 0 = 2.
Matrix3x2 Matrix3x2::product(const Matrix3x2& a, const Matrix3x2& b)
{
    Matrix3x2 r;
    r.m00 = a.m00 * b.m00 + a.m01 * b.m10;
    r.m01 = a.m00 * b.m01 + a.m01 * b.m11;
    r.m10 = a.m10 * b.m00 + a.m11 * b.m10;
    r.m11 = a.m10 * b.m01 + a.m11 * b.m11;
    r.tx = a.tx * b.m00 + a.ty * b.m10 + b.tx;
    r.ty = a.tx * b.m01 + a.ty * b.m11 + b.ty;
    return r;
}

Matrix3x2& Matrix3x2::concat(const Matrix3x2& other) { return *this = product(*this, other); }
Matrix3x2& Matrix3x2::preConcat(const Matrix3x2& other) { return *this = product(other, *this); }

Matrix3x2& Matrix3x2::translate(double dx, double dy)
{
    // The offset passes through the linear part because it acts before the existing transform: on
    // a matrix that scales by 2, translate(1, 0) raises tx by 2.
    tx += dx * m00 + dy * m10;
    ty += dx * m01 + dy * m11;
    return *this;
}

// tx and ty stay, since scaling does not move the source origin, which still lands on them.
Matrix3x2& Matrix3x2::scale(double sx, double sy)
{
    m00 *= sx;
    m01 *= sx;
    m10 *= sy;
    m11 *= sy;
    return *this;
}

Matrix3x2& Matrix3x2::rotate(double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    double r00 = c * m00 + s * m10, r01 = c * m01 + s * m11;
    double r10 = -s * m00 + c * m10, r11 = -s * m01 + c * m11;
    m00 = r00;
    m01 = r01;
    m10 = r10;
    m11 = r11;
    return *this;
}

bool Matrix3x2::invert()
{
    double l[2][2] = {{m00, m01}, {m10, m11}};
    if (!gaussJordan(l))
        return false;
    // p' = p·L + t gives p = p'·inv(L) - t·inv(L), hence the sign and the use of the inverted l. A
    // scale of 2 with tx = 6 inverts to a scale of 0.5 with tx = -3.
    double ntx = -(tx * l[0][0] + ty * l[1][0]);
    double nty = -(tx * l[0][1] + ty * l[1][1]);
    m00 = l[0][0];
    m01 = l[0][1];
    m10 = l[1][0];
    m11 = l[1][1];
    tx = ntx;
    ty = nty;
    return true;
}

// The flag of invert() is dropped; a caller that must detect a singular matrix has to call
// invert() itself.
Matrix3x2 Matrix3x2::inverse() const
{
    Matrix3x2 r(*this);
    r.invert();
    return r;
}

// ---- Matrix4x3 -----------------------------------------------------------

Matrix4x3::Matrix4x3(const double (&m)[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            at(r, c) = m[r][c];
}

Matrix4x3::Matrix4x3(const float* twelve)
{
    for (int i = 0; i < 12; ++i)
        data()[i] = twelve[i];
}

void Matrix4x3::setFromArray(const double* twelve)
{
    for (int i = 0; i < 12; ++i)
        data()[i] = twelve[i];
}

void Matrix4x3::getArray(double* twelve) const
{
    for (int i = 0; i < 12; ++i)
        twelve[i] = data()[i];
}

// Exact comparison. The negated == makes a NaN entry count as different, so a matrix holding one
// is unequal even to itself.
bool Matrix4x3::operator==(const Matrix4x3& o) const
{
    for (int i = 0; i < 12; ++i)
        if (!(data()[i] == o.data()[i]))
            return false;
    return true;
}

void Matrix4x3::setFrame(const Point3& origin, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis)
{
    const double* rows[4] = {xAxis.data(), yAxis.data(), zAxis.data(), origin.data()};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            at(r, c) = rows[r][c];
}

void Matrix4x3::getFrame(Point3& origin, Vec3& xAxis, Vec3& yAxis, Vec3& zAxis) const
{
    double* rows[4] = {xAxis.data(), yAxis.data(), zAxis.data(), origin.data()};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            rows[r][c] = at(r, c);
}

Matrix4x3 Matrix4x3::outerProduct(const Vec3& a, const Vec3& b)
{
    Matrix4x3 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.at(r, c) = a[r] * b[c];
    return m;
}

// Laid out for a vector multiplying from the left: (1, 0, 0) times skew((0, 0, 1)) is row 0, (0,
// -1, 0), which equals x × z.
Matrix4x3 Matrix4x3::skew(const Vec3& v)
{
    Matrix4x3 m;
    m.m01 = -v.z;
    m.m02 = v.y;
    m.m10 = v.z;
    m.m12 = -v.x;
    m.m20 = -v.y;
    m.m21 = v.x;
    return m;
}

void Matrix4x3::transformPoint(Point3& dst, const Point3& src) const
{
    // All results are formed before dst is written, so dst may be src.
    double x = m00 * src.x + m10 * src.y + m20 * src.z + tx;
    double y = m01 * src.x + m11 * src.y + m21 * src.z + ty;
    double z = m02 * src.x + m12 * src.y + m22 * src.z + tz;
    dst.setComponents(x, y, z);
}

void Matrix4x3::transformVector(Vec3& dst, const Vec3& src) const
{
    double x = m00 * src.x + m10 * src.y + m20 * src.z;
    double y = m01 * src.x + m11 * src.y + m21 * src.z;
    double z = m02 * src.x + m12 * src.y + m22 * src.z;
    dst.setComponents(x, y, z);
}

// The translation is weighted by w, so a point with w = 1 gets it in full and a direction with w =
// 0 not at all.
void Matrix4x3::transformHPoint(HPoint3& dst, const HPoint3& src) const
{
    double x = m00 * src.x + m10 * src.y + m20 * src.z + tx * src.w;
    double y = m01 * src.x + m11 * src.y + m21 * src.z + ty * src.w;
    double z = m02 * src.x + m12 * src.y + m22 * src.z + tz * src.w;
    dst.setComponents(x, y, z, src.w);
}

Matrix4x3 Matrix4x3::product(const Matrix4x3& a, const Matrix4x3& b)
{
    Matrix4x3 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 3; ++c)
            r.at(row, c) = a.at(row, 0) * b.at(0, c) + a.at(row, 1) * b.at(1, c) + a.at(row, 2) * b.at(2, c) +
                           (row == 3 ? b.at(3, c) : 0.0);
    return r;
}

Matrix4x3& Matrix4x3::concat(const Matrix4x3& other) { return *this = product(*this, other); }
Matrix4x3& Matrix4x3::preConcat(const Matrix4x3& other) { return *this = product(other, *this); }

// Adds entry by entry, translation included: a sum of matrices, not a composition.
Matrix4x3& Matrix4x3::operator+=(const Matrix4x3& o)
{
    for (int i = 0; i < 12; ++i)
        data()[i] += o.data()[i];
    return *this;
}

Matrix4x3& Matrix4x3::operator-=(const Matrix4x3& o)
{
    for (int i = 0; i < 12; ++i)
        data()[i] -= o.data()[i];
    return *this;
}

Matrix4x3& Matrix4x3::operator*=(double s)
{
    for (int i = 0; i < 12; ++i)
        data()[i] *= s;
    return *this;
}

Matrix4x3 operator+(const Matrix4x3& a, const Matrix4x3& b) { return Matrix4x3(a) += b; }
Matrix4x3 operator-(const Matrix4x3& a, const Matrix4x3& b) { return Matrix4x3(a) -= b; }
Matrix4x3 operator*(double s, const Matrix4x3& m) { return Matrix4x3(m) *= s; }
Matrix4x3 operator*(const Matrix4x3& m, double s) { return Matrix4x3(m) *= s; }

Matrix4x3& Matrix4x3::translate(double dx, double dy, double dz)
{
    for (int c = 0; c < 3; ++c)
        at(3, c) += dx * at(0, c) + dy * at(1, c) + dz * at(2, c);
    return *this;
}

Matrix4x3& Matrix4x3::scale(double sx, double sy, double sz)
{
    const double s[3] = {sx, sy, sz};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            at(r, c) *= s[r];
    return *this;
}

namespace {
// Rows i' = c·row i + s·row j and j' = −s·row i + c·row j.
void turnRows(Matrix4x3& m, int i, int j, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    for (int k = 0; k < 3; ++k) {
        // Both old values are read first, because the new row j still needs the old row i. Row 3
        // is not visited: a turn about the origin that acts first leaves the translation alone.
        double a = m.at(i, k), b = m.at(j, k);
        m.at(i, k) = c * a + s * b;
        m.at(j, k) = -s * a + c * b;
    }
}
}  // namespace

Matrix4x3& Matrix4x3::rotateX(double angle)
{
    turnRows(*this, 1, 2, angle);
    return *this;
}

Matrix4x3& Matrix4x3::rotateY(double angle)
{
    // The pair is (2, 0) to keep the cyclic order x, y, z, x, so a positive quarter turn takes z
    // onto x. Swapping the indices would reverse the turn.
    turnRows(*this, 2, 0, angle);
    return *this;
}

Matrix4x3& Matrix4x3::rotateZ(double angle)
{
    turnRows(*this, 0, 1, angle);
    return *this;
}

Matrix4x3& Matrix4x3::rotate(double angle, const UnitVec3& axis)
{
    double c = std::cos(angle), s = std::sin(angle);
    Vec3 a = axis.vec();
    // Rodrigues' formula as a sum of matrices: p·r = c·p + (1 - c)(p·a)a + s(a × p). The skew term
    // is subtracted because p·skew(a) is p × a, the opposite of a × p.
    Matrix4x3 r = Matrix4x3(c) + (1 - c) * outerProduct(a, a) - s * skew(a);
    return preConcat(r);
}

namespace {
// Sets the translation of the linear map r so that it keeps the point o.
void keepPoint(Matrix4x3& r, const Point3& o)
{
    // Solves o·r + t = o for t; transformVector ignores any translation r already holds.
    Vec3 moved;
    r.transformVector(moved, Vec3(o));
    Vec3 t = Vec3(o) - moved;
    r.tx = t.x;
    r.ty = t.y;
    r.tz = t.z;
}
}  // namespace

Matrix4x3& Matrix4x3::rotateAboutLine(double angle, const Line3& line)
{
    // Built apart from this matrix so that keepPoint sees the turn alone. For a quarter turn about
    // the z direction through (1, 0, 0), the linear part takes that point to (0, 1, 0), so the
    // translation becomes (1, -1, 0).
    Matrix4x3 r(1);
    r.rotate(angle, line.direction);
    keepPoint(r, line.origin);
    return preConcat(r);
}

Matrix4x3& Matrix4x3::rotateOnto(const UnitVec3& a, const UnitVec3& b)
{
    UnitVec3 axis(cross(a, b));
    double theta = angleBetween(a, b);
    // The cross product vanishes for equal and for opposite directions, and theta tells them
    // apart. An invalid a or b has zero components and also lands here, with theta = acos(0) =
    // pi/2, so the matrix is returned unchanged.
    if (!axis.valid) {
        if (theta <= 3.141592653589793 / 2)
            return *this;
        axis = a.vec().perpendicular();
        theta = degreesToRadians(180);
    }
    return rotate(theta, axis);
}

Matrix4x3& Matrix4x3::reflect(const Plane3& plane)
{
    // p - 2(p·n)n flips the part along the normal, then keepPoint shifts the mirror to the plane.
    // With n = (0, 0, 1) and an origin at z = 5 the shift is 5 - (-5) = 10, so z = 7 maps to -7 +
    // 10 = 3.
    Vec3 n = plane.normal.vec();
    Matrix4x3 r = Matrix4x3(1) - 2.0 * outerProduct(n, n);
    keepPoint(r, plane.origin);
    return preConcat(r);
}

Matrix4x3& Matrix4x3::transposeLinear()
{
    std::swap(m01, m10);
    std::swap(m02, m20);
    std::swap(m12, m21);
    tx = ty = tz = 0;
    return *this;
}

double Matrix4x3::determinant() const
{
    return m00 * (m11 * m22 - m21 * m12) - m01 * (m10 * m22 - m12 * m20) + m02 * (m10 * m21 - m11 * m20);
}

// Agrees with invertByCofactors, whereas invert() tests individual pivots. A uniform scale of 1e-5
// has determinant 1e-15 and fails here, but its pivots of 1e-5 pass there.
bool Matrix4x3::isInvertible() const { return std::fabs(determinant()) >= Tolerance::epsilon; }

namespace {
// Linear part l already inverted: the translation becomes −(t·l).
void setInverse(Matrix4x3& m, const double (&l)[3][3])
{
    // Held apart until the end, because each new component needs the three old ones still in m.
    double t[3];
    for (int c = 0; c < 3; ++c)
        t[c] = -(m.tx * l[0][c] + m.ty * l[1][c] + m.tz * l[2][c]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.at(r, c) = l[r][c];
    m.tx = t[0];
    m.ty = t[1];
    m.tz = t[2];
}
}  // namespace

bool Matrix4x3::invert()
{
    double l[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            l[r][c] = at(r, c);
    if (!gaussJordan(l))
        return false;
    setInverse(*this, l);
    return true;
}

Matrix4x3 Matrix4x3::inverse() const
{
    Matrix4x3 r(*this);
    r.invert();
    return r;
}

bool Matrix4x3::invertByCofactors()
{
    double d = determinant();
    if (std::fabs(d) < Tolerance::epsilon)
        return false;
    double l[3][3];
    // Adjugate: the transposed cofactors.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Entry (r, c) uses the minor of (c, r). Taking the other indices cyclically builds in
            // the cofactor sign: r = 0, c = 1 reads rows 2, 0 and columns 1, 2, giving m21·m02 -
            // m22·m01.
            int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            l[r][c] = (at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1)) / d;
        }
    setInverse(*this, l);
    return true;
}

void Matrix4x3::normalMatrix(Matrix4x3& out, bool& ok) const
{
    // The inverse transpose keeps normals perpendicular to surfaces under unequal scaling:
    // scale(2, 1, 1) yields the factors 0.5, 1, 1. transposeLinear also clears the translation
    // left by the inversion.
    out = *this;
    ok = out.invert();
    if (ok)
        out.transposeLinear();
}

void Matrix4x3::orientedNormalMatrix(Matrix4x3& out, bool& ok) const
{
    normalMatrix(out, ok);
    // A negative determinant means M mirrors. The product with Matrix4x3(-1) flips the sign of the
    // linear entries; the translation is already 0.
    if (ok && determinant() < 0)
        out = product(out, Matrix4x3(-1));
}

// ---- free forms ----------------------------------------------------------

namespace {
// The test is strict, so tol = 0 rejects even identical matrices, and the negated form makes a NaN
// fail.
bool allNear(const double* a, const double* b, int n, double tol)
{
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(a[i] - b[i]) < tol))
            return false;
    return true;
}
}  // namespace

bool nearlyEqual(const Matrix3x2& a, const Matrix3x2& b, double tol) { return allNear(a.data(), b.data(), 6, tol); }
bool nearlyEqual(const Matrix4x3& a, const Matrix4x3& b, double tol) { return allNear(a.data(), b.data(), 12, tol); }

Point2& transformPoint(Point2& out, const Point2& p, const Matrix3x2& m)
{
    m.transformPoint(out, p);
    return out;
}

Vec2& transformVector(Vec2& out, const Vec2& v, const Matrix3x2& m)
{
    m.transformVector(out, v);
    return out;
}

Point3& transformPoint(Point3& out, const Point3& p, const Matrix4x3& m)
{
    m.transformPoint(out, p);
    return out;
}

Vec3& transformVector(Vec3& out, const Vec3& v, const Matrix4x3& m)
{
    m.transformVector(out, v);
    return out;
}

HPoint3& transformHPoint(HPoint3& out, const HPoint3& p, const Matrix4x3& m)
{
    m.transformHPoint(out, p);
    return out;
}

// out may be a or b, since the static product returns a separate matrix before the assignment.
Matrix3x2& product(Matrix3x2& out, const Matrix3x2& a, const Matrix3x2& b) { return out = Matrix3x2::product(a, b); }
Matrix4x3& product(Matrix4x3& out, const Matrix4x3& a, const Matrix4x3& b) { return out = Matrix4x3::product(a, b); }

}  // namespace kyLinear
