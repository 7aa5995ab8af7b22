// Special-surface records read back from the nets our constructors make:
// kind, axis, centres and radii, the arc spans of the circles, the side the
// normal faces, and the refusals when a net is not what its type says.
#include <cmath>
#include <cstring>

#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

class SurfaceSpecialTest : public KernelTest {};

void expect_vec(const double* got, const double* want, double tol, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << what << " coordinate " << i;
}

// +1 or -1 times the unit vector want.
void expect_axis(const double* got, const double* want) { EXPECT_NEAR(std::fabs(ag_v_dot(got, want, 3)), 1.0, 1e-12); }

TEST_F(SurfaceSpecialTest, QuadricsAreReadBackFromTheirNets)
{
    const double p[3] = {1, 2, 3}, q[3] = {1, 2, 7}, z[3] = {0, 0, 1}, c[3] = {0.5, -1, 2};
    int code = 0, err = -1;
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.5, &code);
    auto* cd = (AG_CYLINDER_DATA*)ag_srf_special_get(cyl, &err);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(cd->n_arcs, 4);
    EXPECT_NEAR(cd->radius, 1.5, 1e-12);
    EXPECT_NEAR(cd->height, 4, 1e-12);
    expect_axis(cd->axis, z);
    EXPECT_NE(cd->sense, 0);
    EXPECT_EQ(ag_srf_special(cyl), AG_SRF_CYLINDER);
    EXPECT_EQ(ag_srf_special_get(cyl, &err), cd);  // cached

    AG_SURFACE* cone = ag_srf_cone(p, q, 3.0, 1.0, &code);
    auto* kd = (AG_CONE_DATA*)ag_srf_special_get(cone, &err);
    ASSERT_NE(kd, nullptr);
    EXPECT_NEAR(kd->radius0, 1, 1e-12);  // ordered small to large
    EXPECT_NEAR(kd->radius1, 3, 1e-12);
    expect_vec(kd->centre0, q, 1e-12, "small end");
    expect_vec(kd->centre1, p, 1e-12, "large end");
    const double down[3] = {0, 0, -1};
    expect_vec(kd->axis, down, 1e-12, "axis toward the large end");

    AG_SURFACE* sph = ag_srf_sphere(c, 2.0, &code);
    auto* sd = (AG_SPHERE_DATA*)ag_srf_special_get(sph, &err);
    ASSERT_NE(sd, nullptr);
    expect_vec(sd->centre, c, 1e-12, "sphere centre");
    EXPECT_NEAR(sd->radius, 2, 1e-12);
    const double x[3] = {1, 0, 0};
    expect_axis(sd->axis, x);
    EXPECT_NEAR(ag_v_dot(sd->ref_dir, sd->axis, 3), 0, 1e-12);

    double axis[3] = {0, 3, 4};
    AG_SURFACE* tor = ag_srf_torus(c, axis, 3.0, 0.5, &code);
    auto* td = (AG_TORUS_DATA*)ag_srf_special_get(tor, &err);
    ASSERT_NE(td, nullptr);
    expect_vec(td->centre, c, 1e-12, "torus centre");
    EXPECT_NEAR(td->major_radius, 3, 1e-12);
    EXPECT_NEAR(td->minor_radius, 0.5, 1e-12);
    ag_v_unit(axis, 3);
    expect_axis(td->axis, axis);

    for (AG_SURFACE* s : {cyl, cone, sph, tor})
        ag_srf_free((void**)&s);
}

TEST_F(SurfaceSpecialTest, RevolutionRecordFindsItsCircleAndClearsItsSideFlag)
{
    const double knots[7] = {0, 0, 0, 0.4, 1, 1, 1},
                 cps[5][3] = {{3, 0, 1}, {2, 0, 2}, {4, 0, 3}, {3, 0, 5}, {5, 0, 6}};
    int err = 0, code = 0;
    AG_SPLINE* profile = ag_bs_build(3, 2, knots, 0, &cps[0][0], 3, 0, &err);
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    AG_SURFACE* s = ag_srf_revolve(profile, o, z, 0, 0, &code);
    ASSERT_NE(s, nullptr);
    AG_SRF_REV_DATA d;
    std::memset(&d, 0xab, sizeof d);  // a record that held something before
    ASSERT_EQ(ag_srf_rev_data_make(s, &d), 1);
    EXPECT_EQ(d.sense, 0);
    EXPECT_EQ(d.kind, 2);  // the v columns are the circles
    EXPECT_EQ(d.n_arcs, 4);
    EXPECT_NEAR(d.radius, 3, 1e-12);
    const double c0[3] = {0, 0, 1};
    expect_vec(d.centre, c0, 1e-12, "circle centre");
    expect_axis(d.axis, z);
    ag_srf_free((void**)&s);
    ag_bs_free((void**)&profile);
}

TEST_F(SurfaceSpecialTest, PlanesTakeTheirFrameFromAUsableCorner)
{
    // A triangle-shaped plane: P00 and P10 coincide, so the edges come from
    // the opposite corner.
    const double P[4][3] = {{0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {3, 2, 0}};
    const double uk[2] = {0, 1}, vk[2] = {0, 1};
    AG_SURFACE* tri = ag_srf_from_arrays(3, AG_SRF_PLANE, 1, 1, 1, 1, 0, 0, 0, 0, &P[0][0], nullptr, 0, 0, uk, vk);
    AG_PLANE_DATA d;
    ASSERT_EQ(ag_plane_data_make(tri, &d), 1);
    const double du[3] = {3, 0, 0}, dv[3] = {3, 2, 0}, up[3] = {0, 0, 1};
    expect_vec(d.du, du, 0, "du from P01 to P11");
    expect_vec(d.dv, dv, 0, "dv from P10 to P11");
    expect_vec(d.normal, up, 1e-15, "normal");
    EXPECT_DOUBLE_EQ(d.det, d.uv * d.uv - d.uu * d.vv);
    ag_srf_free((void**)&tri);

    const double q[4][3] = {{0, 0, 1}, {2, 0, 1}, {3, 2, 1}, {0, 1, 1}};
    AG_SURFACE* quad = ag_srf_bilinear_4pt(q[0], q[1], q[2], q[3]);
    ASSERT_EQ(quad->stype, AG_SRF_PLNQUAD);
    ASSERT_EQ(ag_plane_data_make(quad, &d), 1);
    EXPECT_EQ(ag_v_len(d.du, 3) + ag_v_len(d.dv, 3) + std::fabs(d.det), 0);
    double mid[3];
    double u[2], v[2];
    ag_srf_domain(quad, u, v);
    ag_srf_eval_pt((u[0] + u[1]) / 2, (v[0] + v[1]) / 2, quad, mid);
    expect_vec(d.origin, mid, 1e-15, "origin at the domain centre");
    ag_srf_free((void**)&quad);
}

TEST_F(SurfaceSpecialTest, NetsThatBreakTheirTypeAreRefused)
{
    const double p[3] = {0, 0, 0}, q[3] = {0, 0, 4};
    int code = 0, err = 0;

    // Five arcs in the circle: the knot split turns one quarter into two.
    AG_SURFACE* five = ag_srf_cylinder(p, q, 1.0, &code);
    double u[2], v[2];
    ag_srf_domain(five, u, v);
    ASSERT_EQ(ag_srf_insert_knot_u(u[0] + 0.1 * (u[1] - u[0]), 2, five, 1e-10), 2);
    five->stype = AG_SRF_CYLINDER;
    EXPECT_EQ(ag_srf_special_get(five, &err), nullptr);
    EXPECT_EQ(ag_srf_special(five), 0);

    // The far circle pushed out: the middle lies off the nominal radius by
    // half the push, beyond the cylinder's tolerance of 1e-7 only for the
    // larger push.
    for (double push : {1e-7, 3e-7}) {
        AG_SURFACE* s = ag_srf_cylinder(p, q, 1.0, &code);
        for (AG_SNODE* nd = s->node0->vnext; nd; nd = nd->unext)
            for (int i = 0; i < 2; ++i)
                nd->Pw[i] *= 1 + push;
        AG_CYLINDER_DATA d;
        EXPECT_EQ(ag_cylinder_data_make(s, &d), push < 2e-7 ? 1 : 0) << push;
        ag_srf_free((void**)&s);
    }

    // A cone whose radii are equal is a cylinder, not a cone.
    AG_SURFACE* flat = ag_srf_cylinder(p, q, 1.0, &code);
    flat->stype = AG_SRF_CONE;
    AG_CONE_DATA kd;
    EXPECT_EQ(ag_cone_data_make(flat, &kd), 0);

    // The record follows the geometry: moved surfaces are read afresh.
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.0, &code);
    auto* before = (AG_CYLINDER_DATA*)ag_srf_special_get(cyl, &err);
    ASSERT_NE(before, nullptr);
    const double shift[3] = {5, 0, 0};
    ag_srf_translate(cyl, shift);
    auto* after = (AG_CYLINDER_DATA*)ag_srf_special_get(cyl, &err);
    ASSERT_NE(after, nullptr);
    EXPECT_NEAR(after->centre0[0], 5, 1e-12);

    for (AG_SURFACE* s : {five, flat, cyl})
        ag_srf_free((void**)&s);
}

}  // namespace
