// Points and first partials of special surfaces from their records against
// the control net's own evaluation: the same to rounding over the whole
// domain (arc joins, seams and ends among the samples), and no answer where
// the record cannot stand in for the net.
#include <algorithm>
#include <cmath>
#include <functional>

#include "geometry/ag_surface_invert.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/owning_fixture.h"

namespace {

using SurfaceSpecialEval = OwningKernelTest;

// Maximum norm of the difference: gaps of 0.1, 0.3 and 0.2 give 0.3.
double largest_gap(const double* a, const double* b)
{
    double g = 0.0;
    for (int k = 0; k < 3; ++k)
        g = std::max(g, std::fabs(a[k] - b[k]));
    return g;
}

// The largest coordinate in magnitude, so (3, -7, 2) gives 7; it serves as the scale for relative
// gaps.
double size_of(const double* a) { return std::max({std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])}); }

// The largest gap of point, u and v partials over an n x n grid, relative
// to the size of the point's coordinates (whose rounding both forms carry
// into the partials) or of the partial, whichever is larger; every knot of
// both directions lies among the samples.
void compare_over(AG_SURFACE* s, int n, double* worst)
{
    // The ASSERT macros return from the enclosing function, which must therefore be void; the
    // results go out through worst, ordered point, u partial, v partial.
    double ur[2], vr[2];
    ASSERT_EQ(ag_srf_domain(s, ur, vr), 0);
    worst[0] = worst[1] = worst[2] = 0.0;
    // Both ends are included, so there are n + 1 samples each way. With n = 64 the quarter points
    // of a range fall at i = 16, 32 and 48.
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            double u = ur[0] + (ur[1] - ur[0]) * i / n, v = vr[0] + (vr[1] - vr[0]) * j / n;
            double S[3], Su[3], Sv[3], T[3], Tu[3], Tv[3];
            ASSERT_EQ(ag_srf_special_eval_d1(s, u, v, S, Su, Sv), 1) << u << ", " << v;
            ASSERT_GE(ag_srf_eval_d1(u, v, s, T, Tu, Tv), 0);
            const double* ours[3] = {S, Su, Sv};
            const double* net[3] = {T, Tu, Tv};
            // The floor of 1 keeps the division sound where a partial vanishes, as at a pole or an
            // apex. For a point with a coordinate near 100, an absolute gap of 1e-12 counts as
            // about 1e-14.
            for (int k = 0; k < 3; ++k)
                worst[k] = std::max(worst[k], largest_gap(ours[k], net[k]) / std::max({1.0, size_of(T), size_of(net[k])}));
        }
}

TEST_F(SurfaceSpecialEval, CylindersAgreeWithTheirControlNets)
{
    const double p[3] = {1, 2, 3}, q[3] = {2, 1, 7}, o[3] = {0, 0, -2}, z[3] = {0, 0, 2};
    // A maker is stored instead of a surface, so each surface is built inside the loop, where a
    // failure carries the case's name.
    struct Case {
        const char* name;
        std::function<AG_SURFACE*()> make;
    };
    // The makers capture this by reference, so it has to outlive the table of cases. Success is
    // judged by the returned pointer.
    int code = 0;
    const Case cases[] = {
        {"upright", [&] { return ag_srf_cylinder(o, z, 1.0, &code); }},
        {"slanted", [&] { return ag_srf_cylinder(p, q, 1.5, &code); }},
        {"far from the origin, thin",
         [&] {
             // Doubles near 100 are spaced about 1.4e-14 apart, which is 1.4e-12 of the radius
             // 0.01. The partials inherit that loss, and this case shows why gaps are scaled by
             // the point's size.
             const double a[3] = {100, -40, 20}, b[3] = {101, -40.5, 26};
             return ag_srf_cylinder(a, b, 0.01, &code);
         }},
        {"u and v swapped",
         [&] {
             AG_SURFACE* s = ag_srf_cylinder(p, q, 1.5, &code);
             // The circle now runs in the other parameter, so the record has to follow the swap or
             // the two partials would come out exchanged.
             ag_srf_swap_uv(s);
             return s;
         }},
        {"axis reversed",
         [&] {
             AG_SURFACE* s = ag_srf_cylinder(p, q, 1.5, &code);
             // Reversing both directions negates both partials but leaves their cross product, and
             // so the normal's side, unchanged.
             ag_srf_reverse_u(s);
             ag_srf_reverse_v(s);
             return s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AG_SURFACE* s = own(c.make());
        ASSERT_NE(s, nullptr);
        // The kind is confirmed first, so the comparison below is known to exercise the cylinder's
        // record.
        ASSERT_EQ(ag_srf_special(s), AG_SRF_CYLINDER);
        double worst[3];
        compare_over(s, 64, worst);
        // Points are held to a tighter bound than partials; 1e-14 is about 45 times the rounding
        // unit 2.2e-16.
        EXPECT_LT(worst[0], 1e-14);
        EXPECT_LT(worst[1], 1e-13);
        EXPECT_LT(worst[2], 1e-13);
    }
}

TEST_F(SurfaceSpecialEval, ConesPlanesSpheresAndToriAgreeWithTheirControlNets)
{
    const double p[3] = {1, 2, 3}, q[3] = {2, 1, 7}, a[3] = {2, 0, 0.5}, b[3] = {0.3, 1.5, 0};
    struct Case {
        const char* name;
        std::function<AG_SURFACE*()> make;
        // The kind expected after any swap or reversal, neither of which may change it: a swapped
        // cone is still a cone.
        int stype;
    };
    int code = 0;
    const Case cases[] = {
        {"cone", [&] { return ag_srf_cone(p, q, 3.0, 1.0, &code); }, AG_SRF_CONE},
        {"cone widening", [&] { return ag_srf_cone(p, q, 0.5, 2.0, &code); }, AG_SRF_CONE},
        {"cone with apex", [&] { return ag_srf_cone(p, q, 0.0, 2.0, &code); }, AG_SRF_CONE},
        {"cone, u and v swapped",
         [&] {
             AG_SURFACE* s = ag_srf_cone(p, q, 3.0, 1.0, &code);
             ag_srf_swap_uv(s);
             return s;
         },
         AG_SRF_CONE},
        {"cone reversed",
         [&] {
             AG_SURFACE* s = ag_srf_cone(p, q, 0.5, 2.0, &code);
             ag_srf_reverse_u(s);
             ag_srf_reverse_v(s);
             return s;
         },
         AG_SRF_CONE},
        {"plane", [&] { return ag_srf_plane_3pt(p, a, b); }, AG_SRF_PLANE},
        {"sphere", [&] { return ag_srf_sphere(p, 2.0, &code); }, AG_SRF_SPHERE},
        {"sphere, u and v swapped",
         [&] {
             AG_SURFACE* s = ag_srf_sphere(p, 1.2, &code);
             ag_srf_swap_uv(s);
             return s;
         },
         AG_SRF_SPHERE},
        {"sphere patch",
         [&] {
             // up has unit length, 0.36 + 0.64 = 1, and is at right angles to ref.
             const double ref[3] = {1, 0, 0}, up[3] = {0, 0.6, 0.8};
             return ag_srf_sphere_patch(p, 1.5, up, ref, -0.5, 1.0, 0.3, 2.5, &code);
         },
         AG_SRF_SPHERE},
        {"torus", [&] { return ag_srf_torus(p, q, 3.0, 1.0, &code); }, AG_SRF_TORUS},
        {"torus patch",
         [&] {
             const double ref[3] = {1, 0, 0};
             return ag_srf_torus_patch(p, q, 3.0, 1.0, ref, 0.2, 2.0, -1.0, 2.5, &code);
         },
         AG_SRF_TORUS},
        {"torus, u and v swapped",
         [&] {
             AG_SURFACE* s = ag_srf_torus(p, q, 3.0, 1.0, &code);
             ag_srf_swap_uv(s);
             return s;
         },
         AG_SRF_TORUS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AG_SURFACE* s = own(c.make());
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(ag_srf_special(s), c.stype);
        double worst[3];
        // The grid includes the ends of both ranges, so the cone with an apex and the full spheres
        // are also compared where a whole row of samples falls on one point.
        compare_over(s, 64, worst);
        EXPECT_LT(worst[0], 1e-14);
        EXPECT_LT(worst[1], 1e-13);
        EXPECT_LT(worst[2], 1e-13);
    }
}

TEST_F(SurfaceSpecialEval, NoAnswerWhereTheRecordCannotStandInForTheNet)
{
    int code = 0;
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 2};
    AG_SURFACE* cyl = own(ag_srf_cylinder(o, z, 1.0, &code));
    // All corners have z = 1, so the patch is flat, but they form no parallelogram. Its points do
    // not run linearly in u and v, and knowing the plane alone would not give the point at a
    // parameter pair.
    const double quad[4][3] = {{0, 0, 1}, {2, 0, 1}, {3, 2, 1}, {0, 1, 1}};
    AG_SURFACE* bilinear = own(ag_srf_bilinear_4pt(quad[0], quad[1], quad[2], quad[3]));
    ASSERT_NE(cyl, nullptr);
    ASSERT_NE(bilinear, nullptr);
    double ur[2], vr[2], S[3], Su[3], Sv[3];
    ASSERT_EQ(ag_srf_domain(cyl, ur, vr), 0);
    // The midpoints keep the other parameter well inside its range, so only the one pushed past
    // the end can cause the refusal.
    double um = 0.5 * (ur[0] + ur[1]), vm = 0.5 * (vr[0] + vr[1]);
    int err = 0;
    // The record is read only to learn which parameter runs round the axis, so the test does not
    // depend on how the maker lays out the surface.
    const AG_CYLINDER_DATA* d = static_cast<const AG_CYLINDER_DATA*>(ag_srf_special_get(cyl, &err));
    ASSERT_NE(d, nullptr);
    // Past the end of the direction round the axis, where no arc holds the
    // parameter.
    bool circle_in_v = d->kind == 1;
    // A quarter of the range beyond the end: a range of [0, 1] would give 1.25.
    double past = circle_in_v ? vr[1] + 0.25 * (vr[1] - vr[0]) : ur[1] + 0.25 * (ur[1] - ur[0]);
    EXPECT_EQ(ag_srf_special_eval_d1(cyl, circle_in_v ? um : past, circle_in_v ? past : vm, S, Su, Sv), 0);
    // A bilinear patch has no record that gives its points.
    EXPECT_EQ(ag_srf_special_eval_d1(bilinear, 0.5, 0.5, S, Su, Sv), 0);
    // A null surface counts as having no answer and gives the same 0.
    EXPECT_EQ(ag_srf_special_eval_d1(nullptr, 0.1, 0.1, S, Su, Sv), 0);
}

}  // namespace
