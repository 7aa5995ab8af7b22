// Random B-spline surfaces built twice, as OpenCASCADE's surface and as
// ours, for the tests that use OpenCASCADE as an oracle: degrees 1 to 5,
// one to four spans each way, interior knots of every multiplicity.
#pragma once

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <random>
#include <vector>

#include "geometry/ag_surface.h"

namespace occt_test {

// One parameter direction of a clamped B-spline. The two vectors run in parallel, and both the
// pole count and the full knot list are derived from them, so they must keep the same length.
struct Direction {
    int degree = 1;
    std::vector<double> knots;  // distinct values
    std::vector<int> mults;     // OCC multiplicities: degree + 1 at the ends
    int poles() const
    {
        // Degree 3 with multiplicities 4, 2, 4 sums to 10, which gives 10 - 3 - 1 = 6 poles.
        int n = 0;
        for (int m : mults)
            n += m;
        return n - degree - 1;
    }
    // The kernel's full knot list: every value with its multiplicity, the
    // ends once less.
    std::vector<double> flat() const
    {
        std::vector<double> out;
        for (size_t i = 0; i < knots.size(); ++i)
            for (int k = 0; k < mults[i]; ++k)
                out.push_back(knots[i]);
        // With degree 3 and multiplicities 4, 2, 4 the ten values shrink to eight, which is poles
        // + degree - 1. The end multiplicities of degree + 1 make sure that there are two values
        // to drop.
        return std::vector<double>(out.begin() + 1, out.end() - 1);
    }
};

inline Direction random_direction(std::mt19937& rng, int degree)
{
    // An interior multiplicity reaches the degree at most, so the surface may have a crease at a
    // knot but stays continuous.
    std::uniform_int_distribution<int> spans(1, 4), mult(1, degree);
    // A gap is at least 0.3, so the distinct knots strictly increase.
    std::uniform_real_distribution<double> gap(0.3, 2.0);
    Direction d;
    d.degree = degree;
    int n = spans(rng);
    double t = -1.0 + gap(rng);
    d.knots.push_back(t);
    d.mults.push_back(degree + 1);
    for (int i = 0; i < n; ++i) {
        t += gap(rng);
        d.knots.push_back(t);
        // For n = 1 this is the loop's single pass and adds the end knot, so the direction has no
        // interior knot.
        d.mults.push_back(i + 1 < n ? mult(rng) : degree + 1);
    }
    return d;
}

// The OpenCASCADE surface is held by a reference-counted handle. The other is a plain pointer with
// no destructor behind it, so whoever receives the pair has to free it.
struct Pair {
    Handle(Geom_BSplineSurface) occ;
    AG_SURFACE* ours = nullptr;
    Direction u, v;
};

inline Pair random_pair(std::mt19937& rng, bool rational)
{
    std::uniform_int_distribution<int> degree(1, 5);
    std::uniform_real_distribution<double> coord(-3.0, 3.0), weight(0.5, 2.0);
    Pair p;
    p.u = random_direction(rng, degree(rng));
    p.v = random_direction(rng, degree(rng));
    int nu = p.u.poles(), nv = p.v.poles();
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    std::vector<double> ours;  // row by row, u fastest
    for (int j = 1; j <= nv; ++j)
        for (int i = 1; i <= nu; ++i) {
            gp_Pnt P(coord(rng), coord(rng), coord(rng));
            double w = rational ? weight(rng) : 1.0;
            poles(i, j) = P;
            weights(i, j) = w;
            // The coordinates go in as they are, not multiplied by the weight, which follows as a
            // fourth number. OpenCASCADE also takes plain poles with separate weights, so both
            // surfaces get the same numbers.
            ours.insert(ours.end(), {P.X(), P.Y(), P.Z()});
            if (rational)
                ours.push_back(w);
        }
    auto occ_array = [](const std::vector<double>& a) {
        // OpenCASCADE arrays are indexed from 1 here, hence the shift by one against the vector.
        TColStd_Array1OfReal out(1, (int)a.size());
        for (size_t i = 0; i < a.size(); ++i)
            out((int)i + 1) = a[i];
        return out;
    };
    auto occ_mults = [](const std::vector<int>& a) {
        TColStd_Array1OfInteger out(1, (int)a.size());
        for (size_t i = 0; i < a.size(); ++i)
            out((int)i + 1) = a[i];
        return out;
    };
    TColStd_Array1OfReal uk = occ_array(p.u.knots), vk = occ_array(p.v.knots);
    TColStd_Array1OfInteger um = occ_mults(p.u.mults), vm = occ_mults(p.v.mults);
    if (rational)
        p.occ = new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, p.u.degree, p.v.degree);
    else
        p.occ = new Geom_BSplineSurface(poles, uk, vk, um, vm, p.u.degree, p.v.degree);
    std::vector<double> fu = p.u.flat(), fv = p.v.flat();
    int err = 0;
    // The span count includes spans of zero length. Degree 3 with multiplicities 4, 2, 4 has 8
    // flat knots and so 8 - 6 + 1 = 3 spans, the middle one empty.
    p.ours = ag_srf_build(p.u.degree, (int)fu.size() - 2 * p.u.degree + 1, fu.data(), p.v.degree,
                          (int)fv.size() - 2 * p.v.degree + 1, fv.data(), 0, 0, ours.data(), 3, rational ? 1 : 0, &err);
    return p;
}

}  // namespace occt_test

namespace occt_test {

// Our copy of a clamped, non-periodic OCC B-spline surface: its poles (with
// their weights when rational) and its flat knot lists.
inline AG_SURFACE* ours_from_occ(const Handle(Geom_BSplineSurface) & s)
{
    int nu = s->NbUPoles(), nv = s->NbVPoles();
    // Being rational in one direction is enough for every pole to carry a weight, since the point
    // layout is the same across the whole net.
    bool rational = s->IsURational() || s->IsVRational();
    std::vector<double> pts;
    for (int j = 1; j <= nv; ++j)
        for (int i = 1; i <= nu; ++i) {
            gp_Pnt P = s->Pole(i, j);
            pts.insert(pts.end(), {P.X(), P.Y(), P.Z()});
            if (rational)
                pts.push_back(s->Weight(i, j));
        }
    auto flat = [](int n, const Handle(Geom_BSplineSurface) & b, bool u) {
        TColStd_Array1OfReal k(1, n);
        TColStd_Array1OfInteger m(1, n);
        if (u) {
            b->UKnots(k);
            b->UMultiplicities(m);
        } else {
            b->VKnots(k);
            b->VMultiplicities(m);
        }
        std::vector<double> out;
        for (int i = 1; i <= n; ++i)
            for (int j = 0; j < m(i); ++j)
                out.push_back(k(i));
        // Dropping one value at each end gives the right list just for end multiplicities of
        // degree + 1, which is why the surface has to be clamped.
        return std::vector<double>(out.begin() + 1, out.end() - 1);
    };
    std::vector<double> fu = flat(s->NbUKnots(), s, true), fv = flat(s->NbVKnots(), s, false);
    int p = s->UDegree(), q = s->VDegree(), err = 0;
    return ag_srf_build(p, (int)fu.size() - 2 * p + 1, fu.data(), q, (int)fv.size() - 2 * q + 1, fv.data(), 0, 0,
                        pts.data(), 3, rational ? 1 : 0, &err);
}

}  // namespace occt_test
