// Lofts and skins through the same sections as OpenCASCADE's
// GeomFill_Generator (the linear loft) and GeomFill_AppSurf (a surface
// approximated through the sections): both of each pair pass through
// every section, the linear lofts coincide, and the deviation between our
// skin and OpenCASCADE's approximation is printed.
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomFill_AppSurf.hxx>
#include <GeomFill_Generator.hxx>
#include <GeomFill_Line.hxx>
#include <GeomFill_SectionGenerator.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "geometry/ag_surface_construct.h"
#include "geometry/tests/fitting/surface_build_helpers.h"

namespace {

using namespace surface_build_test;
using OcctSurfaceBuild = KernelTest;

// Random compatible cubic sections on one knot vector, stacked along z.
std::vector<AG_SPLINE*> random_sections(std::mt19937& rng, int n, int spans)
{
    // The ranges keep the input well formed. An interior knot moves by at most 0.3 * 0.6 = 0.18
    // from its integer, so knots stay strictly increasing. Sections rise by at least 0.6 while
    // their control points shift by at most 0.18 in z, so neighbouring sections stay at least 0.24
    // apart.
    std::uniform_real_distribution<double> wobble(-0.6, 0.6), rise(0.6, 2.0);
    // An end knot is listed three times for a cubic, not four, so the knot count is control points
    // + degree - 1: with 3 spans, 6 control points and 8 knots.
    std::vector<double> knots = {0, 0, 0};
    for (int k = 1; k < spans; ++k)
        knots.push_back(k + 0.3 * wobble(rng));
    knots.insert(knots.end(), {(double)spans, (double)spans, (double)spans});
    std::vector<AG_SPLINE*> out;
    double z = 0;
    for (int j = 0; j < n; ++j) {
        std::vector<Pt> cp;
        for (int i = 0; i < spans + 3; ++i)
            cp.push_back({i + wobble(rng), wobble(rng) + 0.5 * std::sin(i + j), z + 0.3 * wobble(rng)});
        out.push_back(spline(3, cp, knots));
        z += rise(rng);
    }
    // The lofts receive only s[0] and a count, so the sections must be linked before they are
    // handed over.
    chain(out);
    return out;
}

// Converts a non-rational spline: only x, y and z of each control point are carried over, and
// poles and knots move to OpenCASCADE's 1-based arrays.
Handle(Geom_BSplineCurve) to_occt(AG_SPLINE* bs)
{
    std::vector<Pt> cp = cvs(bs);
    TColgp_Array1OfPnt poles(1, (int)cp.size());
    for (size_t i = 0; i < cp.size(); ++i)
        poles.SetValue((int)i + 1, gp_Pnt(cp[i][0], cp[i][1], cp[i][2]));
    std::vector<double> values;
    std::vector<int> mults;
    AG_CNODE* first = ag_bs_first_node(bs);
    // Folds the node list into distinct knots with multiplicities. The test compares pointers, not
    // values, so a repeat is recognised only where two neighbouring nodes refer to the same stored
    // knot.
    for (AG_CNODE* q = first; q; q = q->next) {
        if (q != first && q->t == q->prev->t)
            ++mults.back();
        else {
            values.push_back(*q->t);
            mults.push_back(1);
        }
    }
    // OpenCASCADE wants degree + 1 knots at a clamped end, one more than the nodes hold. Knots
    // 0,0,0,1,2,2,2 give multiplicities 3,1,3 and then 4,1,4, whose sum 9 equals 5 poles + degree
    // 3 + 1.
    mults.front() += 1;
    mults.back() += 1;
    TColStd_Array1OfReal k(1, (int)values.size());
    TColStd_Array1OfInteger m(1, (int)values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        k.SetValue((int)i + 1, values[i]);
        m.SetValue((int)i + 1, mults[i]);
    }
    return new Geom_BSplineCurve(poles, k, m, bs->degree);
}

// Nearest distance by orthogonal projection. When no projection is found the result is 1e9, so a
// failed search shows up as a huge deviation and not as zero.
double distance_to(const Handle(Geom_Surface) & S, const Pt& P)
{
    GeomAPI_ProjectPointOnSurf proj(gp_Pnt(P[0], P[1], P[2]), S);
    return proj.NbPoints() > 0 ? proj.LowerDistance() : 1e9;
}

TEST_F(OcctSurfaceBuild, LinearLoftsCoincide)
{
    std::mt19937 rng(112);
    double worst = 0;
    for (int round = 0; round < 12; ++round) {
        // Section counts 2 to 5 and span counts 1 to 3 have coprime periods 4 and 3, so twelve
        // rounds meet each pairing once.
        int n = 2 + round % 4, spans = 1 + round % 3;
        std::vector<AG_SPLINE*> s = random_sections(rng, n, spans);
        GeomFill_Generator gen;
        for (AG_SPLINE* b : s)
            gen.AddCurve(to_occt(b));
        gen.Perform(Precision::PConfusion());
        Handle(Geom_Surface) ref = gen.Surface();
        Own<AG_SURFACE> ours(ag_srf_loft_linear(n, s[0]));
        ASSERT_NE(ours.get(), nullptr);
        double u0, u1, v0, v1;
        ref->Bounds(u0, u1, v0, v1);
        // One v knot per section, n in all, since the loft is linear across; the loop below reads
        // vk[j + 1] up to j = n - 2.
        std::vector<double> vk;
        for (AG_SNODE* nd = ours->node0; nd; nd = nd->vnext)
            vk.push_back(*nd->v);
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i <= 40; ++i)
                for (int f = 0; f <= 4; ++f) {
                    double u = spans * i / 40.0, g = f / 4.0;
                    Pt P = at(ours.get(), u, vk[j] + g * (vk[j + 1] - vk[j]));
                    // The two surfaces may be parametrised differently, so points are paired by
                    // fraction. With n = 3, j = 1 and g = 0.5 the reference is read at 0.75 of its
                    // v range, ours halfway between vk[1] and vk[2].
                    gp_Pnt Q = ref->Value(u0 + (u1 - u0) * u / spans, v0 + (v1 - v0) * (j + g) / (n - 1));
                    worst = std::fmax(worst, dist(P, {Q.X(), Q.Y(), Q.Z()}));
                }
        unchain(s);
        // ag_free gets the address of the loop's copy, so the vector still holds the old pointers
        // and must not be read after this.
        for (AG_SPLINE* b : s)
            ag_free(&b);
    }
    std::printf("linear loft against GeomFill_Generator: largest difference %.3g\n", worst);
    EXPECT_LT(worst, 1e-10);
}

TEST_F(OcctSurfaceBuild, SkinsPassThroughEverySectionLikeAppSurf)
{
    std::mt19937 rng(1120);
    double worst_between = 0, worst_theirs = 0, worst_ours = 0;
    for (int round = 0; round < 10; ++round) {
        int n = 3 + round % 4, spans = 1 + round % 3;
        std::vector<AG_SPLINE*> s = random_sections(rng, n, spans);
        GeomFill_SectionGenerator sections;
        for (AG_SPLINE* b : s)
            sections.AddCurve(to_occt(b));
        sections.Perform(Precision::PConfusion());
        // Section j is given parameter j, the same spacing our skin gets below from its uniform
        // flag.
        Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, n);
        for (int j = 0; j < n; ++j)
            params->SetValue(j + 1, j);
        sections.SetParam(params);
        Handle(GeomFill_Line) line = new GeomFill_Line(n);
        // Degrees 2 to 8, tolerance 1e-7, no extra iterations; the last argument makes the
        // approximation keep the parameters set above.
        GeomFill_AppSurf approx(2, 8, 1e-7, 1e-7, 0, Standard_True);
        approx.Perform(line, sections);
        ASSERT_TRUE(approx.IsDone());
        Handle(Geom_BSplineSurface) theirs =
            new Geom_BSplineSurface(approx.SurfPoles(), approx.SurfWeights(), approx.SurfUKnots(), approx.SurfVKnots(),
                                    approx.SurfUMults(), approx.SurfVMults(), approx.UDegree(), approx.VDegree());
        int err = 0;
        Own<AG_SURFACE> ours(ag_srf_skin(n, s[0], 1e-10, nullptr, nullptr, 0, 0, 1, &err));
        ASSERT_NE(ours.get(), nullptr);
        // Ours is checked at the exact parameters (u, j), which also proves the section sits at v
        // = j. Theirs is checked by projection, which measures position alone.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= 20; ++i) {
                double u = spans * i / 20.0;
                Pt C = at(s[j], u);
                worst_ours = std::fmax(worst_ours, dist(at(ours.get(), u, j), C));
                worst_theirs = std::fmax(worst_theirs, distance_to(theirs, C));
            }
        // Between sections the two methods are free to differ, so this 9 by 9 grid feeds the
        // printout and no assertion.
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j)
                worst_between =
                    std::fmax(worst_between, distance_to(theirs, at(ours.get(), spans * i / 8.0, (n - 1) * j / 8.0)));
        unchain(s);
        for (AG_SPLINE* b : s)
            ag_free(&b);
    }
    std::printf(
        "skin through the sections: ours off them by %.3g, GeomFill_AppSurf by %.3g; the two surfaces "
        "differ by up to %.3g\n",
        worst_ours, worst_theirs, worst_between);
    EXPECT_LT(worst_ours, 1e-10);
    // Ten times the approximation tolerance of 1e-7.
    EXPECT_LT(worst_theirs, 1e-6);
}

}  // namespace
