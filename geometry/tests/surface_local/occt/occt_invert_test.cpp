// (u, v) of points on OpenCASCADE's elementary surfaces converted to
// B-spline nets: our closed-form inversion on the same net must give the
// parameters whose point, evaluated by OpenCASCADE's B-spline and taken
// back to its analytic parameters by ElSLib::Parameters, is the analytic
// parameter pair the point was made from.
#include <ElSLib.hxx>
#include <GeomConvert.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "geometry/ag_surface_invert.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/occt/occt_surface_pair.h"

namespace {

using InvertOcct = KernelTest;

const gp_Ax3 kFrame(gp_Pnt(0.5, -1.0, 2.0), gp_Dir(1.0, 2.0, 2.0));

// Analytic parameters of a point on the elementary surface.
using Params = std::function<void(const gp_Pnt&, double&, double&)>;

struct Elementary {
    std::string name;
    Handle(Geom_Surface) surface;
    int stype;
    Params params;
    double u0, u1, v0, v1;  // the analytic ranges sampled
    bool u_periodic;
};

std::vector<Elementary> elementaries()
{
    gp_Pln pln(kFrame);
    gp_Cylinder cyl(kFrame, 1.5);
    gp_Cone cone(kFrame, 0.3, 1.0);
    gp_Sphere sph(kFrame, 2.0);
    gp_Torus tor(kFrame, 3.0, 0.75);
    const double T = 2 * M_PI;
    return {
        {"plane", new Geom_RectangularTrimmedSurface(new Geom_Plane(pln), -1.0, 2.0, -0.5, 3.0), AG_SRF_PLANE,
         [pln](const gp_Pnt& P, double& U, double& V) { ElSLib::Parameters(pln, P, U, V); }, -1, 2, -0.5, 3, false},
        {"cylinder", new Geom_RectangularTrimmedSurface(new Geom_CylindricalSurface(cyl), 0.0, T, -1.0, 3.0),
         AG_SRF_CYLINDER, [cyl](const gp_Pnt& P, double& U, double& V) { ElSLib::Parameters(cyl, P, U, V); }, 0, T, -1,
         3, true},
        {"cone", new Geom_RectangularTrimmedSurface(new Geom_ConicalSurface(cone), 0.0, T, 0.5, 2.5), AG_SRF_CONE,
         [cone](const gp_Pnt& P, double& U, double& V) { ElSLib::Parameters(cone, P, U, V); }, 0, T, 0.5, 2.5, true},
        {"sphere", new Geom_SphericalSurface(sph), AG_SRF_SPHERE,
         [sph](const gp_Pnt& P, double& U, double& V) { ElSLib::Parameters(sph, P, U, V); }, 0, T, -M_PI / 2, M_PI / 2,
         true},
        {"torus", new Geom_ToroidalSurface(tor), AG_SRF_TORUS,
         [tor](const gp_Pnt& P, double& U, double& V) { ElSLib::Parameters(tor, P, U, V); }, 0, T, 0, T, true},
    };
}

// The difference of two angles taken round the circle.
double angle_gap(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 2 * M_PI);
    return std::fmin(d, 2 * M_PI - d);
}

TEST_F(InvertOcct, ParametersAgreeWithElSLib)
{
    std::mt19937 rng(2203);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    for (Elementary& e : elementaries()) {
        SCOPED_TRACE(e.name);
        Handle(Geom_BSplineSurface) b = GeomConvert::SurfaceToBSplineSurface(e.surface);
        if (b->IsUPeriodic())
            b->SetUNotPeriodic();
        if (b->IsVPeriodic())
            b->SetVNotPeriodic();
        AG_SURFACE* ours = occt_test::ours_from_occ(b);
        ASSERT_NE(ours, nullptr);
        ag_srf_set_poles(ours);
        ours->stype = e.stype;
        ASSERT_EQ(ag_srf_special(ours), e.stype);
        int worst_i = -1;
        double worst = 0.0;
        for (int i = 0; i < 400; ++i) {
            // The ends of the ranges, poles included, among the samples.
            double a = i < 3 ? 0.5 * i : f(rng), c = i < 3 ? 0.5 * i : f(rng);
            double U = e.u0 + a * (e.u1 - e.u0), V = e.v0 + c * (e.v1 - e.v0);
            gp_Pnt P = e.surface->Value(U, V);
            double X[3] = {P.X(), P.Y(), P.Z()}, u = 0, v = 0;
            ASSERT_NE(ag_srf_param_of_pt(ours, X, &u, &v, 1e-9, nullptr), 0) << "at " << U << ", " << V;
            double Uw, Vw, Ug, Vg;
            e.params(P, Uw, Vw);
            e.params(b->Value(u, v), Ug, Vg);
            // At a sphere's pole every U names the point.
            bool pole = e.stype == AG_SRF_SPHERE && std::fabs(std::fabs(Vw) - M_PI / 2) < 1e-7;
            double gap = std::fmax(pole           ? 0.0
                                   : e.u_periodic ? angle_gap(Ug, Uw)
                                                  : std::fabs(Ug - Uw),
                                   e.stype == AG_SRF_TORUS ? angle_gap(Vg, Vw) : std::fabs(Vg - Vw));
            if (gap > worst) {
                worst = gap;
                worst_i = i;
            }
        }
        EXPECT_LT(worst, 1e-9) << "worst sample " << worst_i;
        ag_srf_free((void**)&ours);
    }
}

}  // namespace
