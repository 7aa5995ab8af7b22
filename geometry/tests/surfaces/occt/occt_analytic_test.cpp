// Special surfaces made by OpenCASCADE and converted to B-spline nets,
// copied into our records: the special records must find the same axis,
// centres and radii, and the principal curvatures on the same net must
// agree with OpenCASCADE's local properties.
#include <GeomConvert.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <vector>

#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_local.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

// Builds each special surface in OpenCASCADE about one oblique axis, converts it to a B-spline
// net, and copies that net into a kernel surface marked with the expected type. The tests then
// fetch the special record, cast it to the struct for that type, and compare its fields with the
// numbers the shape was made from. For all but the surface of revolution, the curvatures of the
// two copies of the net are compared as well. Both copies keep the same knots, so one (u, v) names
// the same point on each.
class SurfaceSpecialOcctTest : public KernelTest {};

const gp_Pnt kOrigin(0.5, -1.0, 2.0);
// gp_Dir normalises its input, so this is (1/3, 2/3, 2/3), oblique to all three coordinate axes.
const gp_Dir kAxis(1.0, 2.0, 2.0);

// A bounded OCC surface as a clamped B-spline net, and the same net in one
// of our records with the given type.
struct Converted {
    Handle(Geom_BSplineSurface) occ;
    // Not released by this struct: the test frees it with ag_srf_free before reusing the variable,
    // whereas the OCC handle counts its own references.
    AG_SURFACE* ours = nullptr;
};

// Repeats each knot by its multiplicity, then drops one knot at each end, because ag_srf_build is
// given one fewer there than OCC stores. Degree 2 on [0, 1] with multiplicities 3 and 3 expands to
// 0 0 0 1 1 1 and comes back as 0 0 1 1.
std::vector<double> flat_knots(const TColStd_Array1OfReal& k, const TColStd_Array1OfInteger& m)
{
    std::vector<double> out;
    for (int i = k.Lower(); i <= k.Upper(); ++i)
        for (int j = 0; j < m(i); ++j)
            out.push_back(k(i));
    return std::vector<double>(out.begin() + 1, out.end() - 1);
}

Converted convert(const Handle(Geom_Surface) & s, int stype)
{
    Converted c;
    // The conversion needs a bounded surface, which is why the tests trim the cylinder and the
    // cone first.
    c.occ = GeomConvert::SurfaceToBSplineSurface(s);
    // A periodic net has no clamped ends and fewer poles. It must be opened before poles and knots
    // are counted, or the counts and the flat knots would not fit the build.
    if (c.occ->IsUPeriodic())
        c.occ->SetUNotPeriodic();
    if (c.occ->IsVPeriodic())
        c.occ->SetVNotPeriodic();
    int nu = c.occ->NbUPoles(), nv = c.occ->NbVPoles();
    bool rational = c.occ->IsURational() || c.occ->IsVRational();
    std::vector<double> pts;
    // The u index runs fastest. Poles are Cartesian, not multiplied by their weight, and the
    // weight follows as a fourth number only when the net is rational, matching the flag passed to
    // the build.
    for (int j = 1; j <= nv; ++j)
        for (int i = 1; i <= nu; ++i) {
            gp_Pnt P = c.occ->Pole(i, j);
            pts.insert(pts.end(), {P.X(), P.Y(), P.Z()});
            if (rational)
                pts.push_back(c.occ->Weight(i, j));
        }
    TColStd_Array1OfReal uk(1, c.occ->NbUKnots()), vk(1, c.occ->NbVKnots());
    TColStd_Array1OfInteger um(1, c.occ->NbUKnots()), vm(1, c.occ->NbVKnots());
    c.occ->UKnots(uk);
    c.occ->VKnots(vk);
    c.occ->UMultiplicities(um);
    c.occ->VMultiplicities(vm);
    std::vector<double> fu = flat_knots(uk, um), fv = flat_knots(vk, vm);
    int p = c.occ->UDegree(), q = c.occ->VDegree(), err = 0;
    // A clamped direction has 2p end knots in the flat list, so the count passed is the interior
    // knots plus one: 4 knots at degree 2 give 4 - 4 + 1 = 1.
    c.ours = ag_srf_build(p, (int)fu.size() - 2 * p + 1, fu.data(), q, (int)fv.size() - 2 * q + 1, fv.data(), 0, 0,
                          pts.data(), 3, rational ? 1 : 0, &err);
    if (c.ours) {
        ag_srf_set_poles(c.ours);
        c.ours->stype = stype;
    }
    return c;
}

// Compares absolute cosines, so an axis pointing the opposite way passes too.
void expect_axis(const double* got, const gp_Dir& want)
{
    EXPECT_NEAR(std::fabs(got[0] * want.X() + got[1] * want.Y() + got[2] * want.Z()), 1.0, 1e-9);
}

// The cross product with a unit direction has the length of the perpendicular offset. Where along
// the axis the point lies does not matter, so this suits centres whose height is not fixed by the
// test.
double dist_to_axis(const double* c)
{
    gp_Vec w(kOrigin, gp_Pnt(c[0], c[1], c[2]));
    return w.Crossed(gp_Vec(kAxis)).Magnitude();
}

// Principal curvatures at a grid of points against OCC's, compared as a
// pair up to the normal's orientation.
void expect_curvatures(const Converted& c)
{
    double u0, u1, v0, v1;
    c.occ->Bounds(u0, u1, v0, v1);
    // The fractions stay strictly inside the domain, which keeps clear of the sphere's poles at
    // the ends of v, where the u partial vanishes.
    for (double a : {0.2, 0.45, 0.7})
        for (double b : {0.3, 0.55, 0.8}) {
            double u = u0 + (u1 - u0) * a, v = v0 + (v1 - v0) * b;
            GeomLProp_SLProps props(c.occ, u, v, 2, 1e-9);
            // A fatal assertion here leaves only this helper; the calling test carries on.
            ASSERT_TRUE(props.IsCurvatureDefined());
            double kmin = props.MinCurvature(), kmax = props.MaxCurvature();
            double uv[2] = {u, v}, P[3], Su[3], Sv[3], N[3], k[2], pdir[2][3], puv[2][2], adir[2][3], auv[2][2];
            AG_SNODE nodes[3];
            AG_SSX_REC rec;
            ag_ssx_rec_set(c.ours, uv, P, Su, Sv, N,
                           ag_snode_link3(&nodes[0], &nodes[1], &nodes[2], nullptr, nullptr, nullptr), nullptr, &rec);
            // Starts at a value that fails the check below, so a status never written cannot pass
            // for success.
            int status = -1;
            ag_srf_curvatures(&rec, nullptr, k, pdir, puv, adir, auv, &status);
            ASSERT_EQ(status, 0);
            double lo = std::fmin(k[0], k[1]), hi = std::fmax(k[0], k[1]);
            bool same = std::fabs(lo - kmin) < 1e-8 && std::fabs(hi - kmax) < 1e-8;
            // Reversing the normal negates both curvatures and swaps which is smaller. For the
            // cylinder of radius 1.5 the pair (0, 0.667) becomes (-0.667, 0), so lo is matched
            // with -kmax and hi with -kmin.
            bool flipped = std::fabs(lo + kmax) < 1e-8 && std::fabs(hi + kmin) < 1e-8;
            EXPECT_TRUE(same || flipped) << "ours " << lo << ", " << hi << " occ " << kmin << ", " << kmax << " at ("
                                         << a << ", " << b << ")";
        }
}

}  // namespace

TEST_F(SurfaceSpecialOcctTest, CylinderConeAndSphereAreRecognised)
{
    gp_Ax3 frame(kOrigin, kAxis);
    Handle(Geom_Surface) cyl =
        new Geom_RectangularTrimmedSurface(new Geom_CylindricalSurface(frame, 1.5), 0, 2 * M_PI, -1.0, 3.0);
    Converted c = convert(cyl, AG_SRF_CYLINDER);
    ASSERT_NE(c.ours, nullptr);
    int err = 0;
    auto* cd = (AG_CYLINDER_DATA*)ag_srf_special_get(c.ours, &err);
    ASSERT_NE(cd, nullptr);
    EXPECT_NEAR(cd->radius, 1.5, 1e-12);
    // The trim runs from -1 to 3 along the axis, hence 4.
    EXPECT_NEAR(cd->height, 4.0, 1e-12);
    expect_axis(cd->axis, kAxis);
    EXPECT_NEAR(dist_to_axis(cd->centre0), 0, 1e-12);
    expect_curvatures(c);
    ag_srf_free((void**)&c.ours);

    const double half = 0.3;
    Handle(Geom_Surface) cone =
        new Geom_RectangularTrimmedSurface(new Geom_ConicalSurface(frame, half, 1.0), 0, 2 * M_PI, 0.5, 2.5);
    c = convert(cone, AG_SRF_CONE);
    ASSERT_NE(c.ours, nullptr);
    auto* kd = (AG_CONE_DATA*)ag_srf_special_get(c.ours, &err);
    ASSERT_NE(kd, nullptr);
    expect_axis(kd->axis, kAxis);
    // OCC measures v along the slant, so the radius grows by v sin(half): about 1.148 at v = 0.5
    // and 1.739 at v = 2.5. The height between them is 2 cos(half), which makes the arctangent
    // below give back half.
    EXPECT_NEAR(kd->radius0, 1.0 + 0.5 * std::sin(half), 1e-12);
    EXPECT_NEAR(kd->radius1, 1.0 + 2.5 * std::sin(half), 1e-12);
    EXPECT_NEAR(std::atan2(kd->radius1 - kd->radius0, kd->height), half, 1e-12);
    expect_curvatures(c);
    ag_srf_free((void**)&c.ours);

    // A full sphere is already bounded in both parameters, so it needs no trimming; the same holds
    // for the torus.
    Handle(Geom_Surface) sphere = new Geom_SphericalSurface(frame, 2.0);
    c = convert(sphere, AG_SRF_SPHERE);
    ASSERT_NE(c.ours, nullptr);
    auto* sd = (AG_SPHERE_DATA*)ag_srf_special_get(c.ours, &err);
    ASSERT_NE(sd, nullptr);
    EXPECT_NEAR(sd->radius, 2.0, 1e-12);
    EXPECT_NEAR(sd->centre[0], kOrigin.X(), 1e-12);
    EXPECT_NEAR(sd->centre[1], kOrigin.Y(), 1e-12);
    EXPECT_NEAR(sd->centre[2], kOrigin.Z(), 1e-12);
    expect_axis(sd->axis, kAxis);
    expect_curvatures(c);
    ag_srf_free((void**)&c.ours);
}

TEST_F(SurfaceSpecialOcctTest, TorusAndRevolutionAreRecognised)
{
    gp_Ax3 frame(kOrigin, kAxis);
    Handle(Geom_Surface) torus = new Geom_ToroidalSurface(frame, 3.0, 0.75);
    Converted c = convert(torus, AG_SRF_TORUS);
    ASSERT_NE(c.ours, nullptr);
    int err = 0;
    auto* td = (AG_TORUS_DATA*)ag_srf_special_get(c.ours, &err);
    ASSERT_NE(td, nullptr);
    EXPECT_NEAR(td->major_radius, 3.0, 1e-12);
    EXPECT_NEAR(td->minor_radius, 0.75, 1e-12);
    expect_axis(td->axis, kAxis);
    EXPECT_NEAR(dist_to_axis(td->centre), 0, 1e-12);
    expect_curvatures(c);
    ag_srf_free((void**)&c.ours);

    // A slanted segment revolved: a cone-shaped surface of revolution whose
    // circles lie about the axis at the profile's radii.
    gp_Vec e1 = gp_Vec(kAxis).Crossed(gp_Vec(0, 0, 1)).Normalized();
    // The profile starts at radius 2 level with the origin and ends at radius 3, two units up the
    // axis.
    gp_Pnt a = kOrigin.Translated(2.0 * e1), b = kOrigin.Translated(3.0 * e1 + 2.0 * gp_Vec(kAxis));
    // The line is parametrised by length, so trimming at the distance from a to b ends exactly at
    // b.
    Handle(Geom_Curve) seg = new Geom_TrimmedCurve(new Geom_Line(a, gp_Vec(a, b)), 0, a.Distance(b));
    Handle(Geom_Surface) rev = new Geom_SurfaceOfRevolution(seg, gp_Ax1(kOrigin, kAxis));
    c = convert(rev, AG_SRF_REV);
    ASSERT_NE(c.ours, nullptr);
    auto* rd = (AG_SRF_REV_DATA*)ag_srf_special_get(c.ours, &err);
    ASSERT_NE(rd, nullptr);
    expect_axis(rd->axis, kAxis);
    EXPECT_NEAR(dist_to_axis(rd->centre), 0, 1e-12);
    // Either end of the profile may supply the reference circle, so both radii are accepted.
    EXPECT_TRUE(std::fabs(rd->radius - 2.0) < 1e-12 || std::fabs(rd->radius - 3.0) < 1e-12) << rd->radius;
    EXPECT_EQ(rd->sense, 0);
    ag_srf_free((void**)&c.ours);
}
