#pragma once

// A four-corner shape in a plane and the solvers that map a point of the
// destination plane back to a position in the source image's unit square.
// Corners: P0 origin, P1 origin + height, P2 origin + size, P3 origin + width.

struct Quad {
    float pts[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // x0 y0 x1 y1 x2 y2 x3 y3

    float x(int i) const { return pts[2 * i]; }
    float y(int i) const { return pts[2 * i + 1]; }

    Quad& SetRect(float x, float y, float w, float h);
    Quad& BoundingQuad(Quad& out);
    Quad& Rotate(float degrees);
    Quad& Scale(float sx, float sy);
    Quad& Translate(float dx, float dy);
    bool isParallelogram() const;
};

class QuadSolver {
public:
    QuadSolver(float width, float height, double xBias, double yBias, const Quad& quad);
    virtual ~QuadSolver() = default;

    // Replaces (x, y) by unit-square coordinates; false when there is none.
    virtual bool solve(float& x, float& y) = 0;
    // Unit coordinates, biased, then scaled to source pixels.
    bool MapPoint(float& x, float& y);

protected:
    Quad quad;
    float outWidth, outHeight;
    double xBias, yBias;
};

// Inverts the bilinear mapping of the unit square onto the quad.
class CornerWarpSolver : public QuadSolver {
public:
    CornerWarpSolver(float width, float height, double xBias, double yBias, const Quad& quad);
    bool solve(float& x, float& y) override;

private:
    float uDiscriminant(float qx, float qy) const;

    float c[8];  // corners of unit (0,0), (1,0), (1,1), (0,1)
};

// Inverts the projective mapping of the unit square onto the quad.
class PerspectiveWarpSolver : public QuadSolver {
public:
    PerspectiveWarpSolver(float width, float height, double xBias, double yBias, const Quad& quad);
    bool solve(float& x, float& y) override;

private:
    void prepare();
    float A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, H = 0, I = 0;
};
