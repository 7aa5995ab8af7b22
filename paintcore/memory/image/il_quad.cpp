/*
 * Builds and transforms four-cornered shapes, and maps points in such a shape back to an output
 * rectangle. MapPoint drives the mapping: the derived solver turns the point into a position in
 * the unit square, then the biases bend it and the output size scales it. CornerWarpSolver inverts
 * a bilinear blend of the corners and can fail, while PerspectiveWarpSolver applies a projective
 * matrix that its constructor prepares. Both count on the corner order of SetRect.
 */
#include "paintcore/memory/image/il_quad.h"

#include <cmath>

Quad& Quad::SetRect(float x, float y, float w, float h)
{
    const float v[8] = {x, y, x, y + h, x + w, y + h, x + w, y};
    for (int i = 0; i < 8; ++i)
        pts[i] = v[i];
    return *this;
}

// Writes the box to out but returns this quad, so a chained call goes on with the unboxed shape.
// The extremes are complete before out is written, so out may be this quad.
Quad& Quad::BoundingQuad(Quad& out)
{
    float minX = pts[0], maxX = pts[0], minY = pts[1], maxY = pts[1];
    for (int i = 1; i < 4; ++i) {
        minX = std::fmin(minX, x(i));
        maxX = std::fmax(maxX, x(i));
        minY = std::fmin(minY, y(i));
        maxY = std::fmax(maxY, y(i));
    }
    // Puts all four corners at the minimum; the lines below then move only the coordinates that
    // belong at the maximum.
    out.SetRect(minX, minY, 0, 0);
    out.pts[3] = maxY;
    out.pts[4] = maxX;
    out.pts[5] = maxY;
    out.pts[6] = maxX;
    return *this;
}

// Turns about the origin, not the quad's centre: 90 degrees takes (1, 0) to (0, 1).
Quad& Quad::Rotate(float degrees)
{
    const float radians = degrees * 0.017453292f;
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    for (int i = 0; i < 4; ++i) {
        // Both old coordinates are needed for both results, so they are saved before the first is
        // overwritten.
        const float px = pts[2 * i], py = pts[2 * i + 1];
        pts[2 * i] = px * c - py * s;
        pts[2 * i + 1] = px * s + py * c;
    }
    return *this;
}

Quad& Quad::Scale(float sx, float sy)
{
    for (int i = 0; i < 4; ++i) {
        pts[2 * i] *= sx;
        pts[2 * i + 1] *= sy;
    }
    return *this;
}

Quad& Quad::Translate(float dx, float dy)
{
    for (int i = 0; i < 4; ++i) {
        pts[2 * i] += dx;
        pts[2 * i + 1] += dy;
    }
    return *this;
}

bool Quad::isParallelogram() const
{
    // Zero when corners 0 and 2 have the same sum as 1 and 3, that is, when the diagonals share a
    // midpoint. The cast makes the whole sum run in double.
    const double ex = static_cast<double>(x(2)) - x(1) + x(0) - x(3);
    const double ey = static_cast<double>(y(2)) - y(1) + y(0) - y(3);
    return std::fabs(ex) < 1e-9 && std::fabs(ey) < 1e-9;
}

QuadSolver::QuadSolver(float width, float height, double xb, double yb, const Quad& q)
    : quad(q), outWidth(width), outHeight(height), xBias(xb), yBias(yb)
{}

// Takes a point in the quad's plane and replaces it with output coordinates; false means the
// solver found no position.
bool QuadSolver::MapPoint(float& x, float& y)
{
    if (!solve(x, y))
        return false;
    if (xBias != 1.0)
        x = static_cast<float>(std::pow(static_cast<double>(x), xBias));
    if (yBias != 1.0)
        y = static_cast<float>(std::pow(static_cast<double>(y), yBias));
    x *= outWidth;
    y *= outHeight;
    return true;
}

CornerWarpSolver::CornerWarpSolver(float width, float height, double xb, double yb, const Quad& q)
    : QuadSolver(width, height, xb, yb, q)
{
    // Reorders the corners so that P0 to P1 is the u direction and P0 to P3 the v direction; for a
    // SetRect quad these are width and height.
    const int order[4] = {0, 3, 2, 1};
    for (int i = 0; i < 4; ++i) {
        c[2 * i] = q.x(order[i]);
        c[2 * i + 1] = q.y(order[i]);
    }
}

// b^2 - 4ac of the quadratic in u, written with the corner vectors:
// A = P0 - Q, B = P1 - P0, C = P3 - P0, D = P0 - P1 + P2 - P3.
float CornerWarpSolver::uDiscriminant(float qx, float qy) const
{
    const auto cross = [](float ax, float ay, float bx, float by) { return ax * by - ay * bx; };
    const float ax = c[0] - qx, ay = c[1] - qy;
    const float bx = c[2] - c[0], by = c[3] - c[1];
    const float cx = c[6] - c[0], cy = c[7] - c[1];
    const float dx = c[0] - c[2] + c[4] - c[6], dy = c[1] - c[3] + c[5] - c[7];
    // From Q = P0 + uB + vC + uvD, crossing A + uB with C + uD removes v and leaves a quadratic in
    // u with these coefficients.
    const float a = cross(bx, by, dx, dy);
    const float b = cross(ax, ay, dx, dy) + cross(bx, by, cx, cy);
    const float cc = cross(ax, ay, cx, cy);
    return b * b - 4 * a * cc;
}

bool CornerWarpSolver::solve(float& x, float& y)
{
    const float x0 = c[0], y0 = c[1], x1 = c[2], y1 = c[3], x2 = c[4], y2 = c[5], x3 = c[6], y3 = c[7];
    const float px = x, py = y;
    // Twice the cross product of the opposite sides P0P1 and P3P2, so it nears 0 as they become
    // parallel; sv does the same for P0P3 and P1P2.
    const float su = 2 * ((y0 - y1) * (x2 - x3) - (x0 - x1) * (y2 - y3));
    const float sv = 2 * ((y2 - y1) * (x0 - x3) - (x2 - x1) * (y0 - y3));
    const float denU = (y2 - y3) * (y0 - y1) + (x0 - x1) * (x2 - x3);
    const float denV = (x2 - x1) * (x0 - x3) + (y0 - y3) * (y2 - y1);
    // Dividing by the dot product makes the test depend on the angle and not on size. A zero dot
    // product counts as not parallel.
    const float ru = denU == 0 ? 1.0f : su / denU;
    const float rv = denV == 0 ? 1.0f : sv / denV;
    const bool uParallel = std::fabs(ru) < 0.0001f;
    const bool vParallel = std::fabs(rv) < 0.0001f;

    if (!uParallel && !vParallel) {
        const float nv = (y2 - 2 * y1) * x0 + y1 * x3 - y0 * x2 - (y3 - 2 * y0) * x1 + (y1 - y0 - y2 + y3) * px +
                         (x2 - x3 + x0 - x1) * py;
        const float kv = x1 * y0 - x0 * y1 + (x0 - x1) * py + (y1 - y0) * px;
        // The discriminant of the v equation, and that of the u equation:
        // equal in exact arithmetic, but near the fold of a bent quad
        // rounding can make either one alone negative, and then there is no
        // trustworthy solution.
        const float d1 = nv * nv - 2 * sv * kv;
        if (d1 < 0 || uDiscriminant(px, py) < 0)
            return false;
        const float nu = (2 * y3 - y2) * x0 + (x2 - 2 * x3) * y0 + x3 * y1 - x1 * y3 + (y0 - y1 + y2 - y3) * px +
                         (x1 - x0 + x3 - x2) * py;
        // One root serves both equations. With P0 (0, 0), P1 (1, 0), P2 (2, 2), P3 (0, 1) and the
        // point (2, 2), su = sv = 2, nu = nv = -1 and root = 3, giving (1, 1), the corner P2.
        const float root = std::sqrt(d1);
        x = (nu + root) / su;
        y = (nv + root) / sv;
        return true;
    }
    // Only P0P3 and P1P2 are parallel here, where sv is too near 0 to divide by. u is then linear
    // in the point, and dv varies with the point.
    if (!uParallel) {
        const float du = x0 * y3 + x1 * y0 - x3 * y0 - x0 * y1 + x3 * y1 - x1 * y3;
        const float dv = (y1 + y3 - y0 - y2) * px + (x0 + x2 - x1 - x3) * py + x0 * y2 + 2 * x1 * y0 - x2 * y0 -
                         2 * x0 * y1 + x3 * y1 - x1 * y3;
        if (du == 0 || dv == 0)
            return false;
        x = ((y0 - y3) * px + (x3 - x0) * py + x0 * y3 - x3 * y0) / du;
        y = ((y1 - y0) * px + (x0 - x1) * py + x1 * y0 - x0 * y1) / dv;
        return true;
    }
    // P0P1 and P3P2 are parallel, and parallelograms land here too. With P0 (0, 0), P1 (4, 0), P2
    // (3, 2), P3 (1, 2) and the point (2, 1), du = 6 and dv = 8, giving (0.5, 0.5).
    const float du = (y1 - y0 - y2 + y3) * px + (x0 - x1 + x2 - x3) * py + x0 * y2 + 2 * x3 * y0 - x2 * y0 - x3 * y1 -
                     2 * x0 * y3 + x1 * y3;
    const float dv = x0 * y1 - x1 * y0 + x3 * y0 - x0 * y3 + x1 * y3 - x3 * y1;
    if (du == 0 || dv == 0)
        return false;
    x = ((y3 - y0) * px + (x0 - x3) * py + x3 * y0 - x0 * y3) / du;
    y = ((y0 - y1) * px + (x1 - x0) * py + x0 * y1 - x1 * y0) / dv;
    return true;
}

PerspectiveWarpSolver::PerspectiveWarpSolver(float width, float height, double xb, double yb, const Quad& q)
    : QuadSolver(width, height, xb, yb, q)
{
    prepare();
}

// Finds the projective map from the unit square to the quad, with u towards corner 3 and v towards
// corner 1, then stores its inverse for solve.
void PerspectiveWarpSolver::prepare()
{
    const float x0 = quad.x(0), y0 = quad.y(0), x1 = quad.x(1), y1 = quad.y(1);
    const float x2 = quad.x(2), y2 = quad.y(2), x3 = quad.x(3), y3 = quad.y(3);
    const float sx = x0 - x3 + x2 - x1, sy = y0 - y3 + y2 - y1;
    float a, b, d, e, g, h;
    // A parallelogram needs no perspective terms, so g and h are 0 and the map is affine.
    if (sx == 0 && sy == 0) {
        a = x3 - x0, b = x2 - x3, d = y3 - y0, e = y2 - y3, g = 0, h = 0;
    } else {
        const float den = (y1 - y2) * (x3 - x2) - (y3 - y2) * (x1 - x2);
        g = ((y1 - y2) * sx - (x1 - x2) * sy) / den;
        h = ((x3 - x2) * sy - (y3 - y2) * sx) / den;
        a = g * x3 + x3 - x0;
        b = h * x1 + x1 - x0;
        d = g * y3 + y3 - y0;
        e = h * y1 + y1 - y0;
    }
    // This is the adjugate, not divided by the determinant: that factor cancels when solve divides
    // by w.
    A = e - h * y0, B = g * y0 - d, C = d * h - g * e;
    D = h * x0 - b, E = a - g * x0, F = b * g - a * h;
    G = b * y0 - e * x0, H = d * x0 - a * y0, I = e * a - d * b;
}

bool PerspectiveWarpSolver::solve(float& x, float& y)
{
    float w = C * x + F * y + I;
    // Keeps the divisor away from 0 near the horizon line of the map while preserving its sign.
    if (w > -0.0001f && w < 0.0001f)
        w = w >= 0 ? 0.0001f : -0.0001f;
    float u = (A * x + D * y + G) / w;
    float v = (B * x + E * y + H) / w;
    // Far-off points are replaced by one that lies outside after scaling.
    if (!(u >= -outWidth / 2 && u <= outWidth))
        u = outWidth + 1;
    // Written as a negated range test, like the one for u, so that a NaN is replaced as well.
    if (!(v >= -outHeight / 2 && v <= outHeight))
        v = outHeight + 1;
    x = u;
    y = v;
    return true;
}
