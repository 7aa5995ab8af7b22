// The two-branch angle families of a cone against a sphere, a cylinder or
// another cone: coaxial pairs give full-turn circles, general pairs curves
// on both surfaces, and the special positions their segments or 0.
#include "geometry/ag_analytic_families.h"
#include "geometry/tests/analytic_pairs/analytic_xss_fixture.h"

namespace {

using V = std::vector<double>;

class ConeFamilyTest : public SpecialXssTest {
protected:
    // The cone runs from radius 0.5 at z = 0 to 2 at z = 3: apex at z = -1,
    // radius 0.5 (z + 1).
    AG_SURFACE* unit_cone() { return cone({0, 0, 0}, {0, 0, 3}, 0.5, 2); }
    // Runs an entry with a flag: flag 1 puts the cone first.
    int run(int (*entry)(AG_XSS_3D_HEADER*, int, int*), AG_SURFACE* cn, AG_SURFACE* other, int cone_first)
    {
        header(cone_first ? cn : other, cone_first ? other : cn);
        int err = -1;
        int r = entry(hdr, cone_first, &err);
        EXPECT_EQ(err, 0);
        return r;
    }
    int run_cones(AG_SURFACE* a, AG_SURFACE* b)
    {
        header(a, b);
        int err = -1;
        int r = ag_x_cone_cone(hdr, &err);
        EXPECT_EQ(err, 0);
        return r;
    }
    // Every sample of the result at height z lies at radius r about the z axis.
    double off_circle(double z, double r) const
    {
        double worst = 0;
        for (const auto& P : samples())
            worst = std::max(worst, std::hypot(P[2] - z, std::hypot(P[0], P[1]) - r));
        return worst;
    }
    // The swept angle about the z axis of all pieces together.
    double swept() const
    {
        double total = 0;
        for (AG_CURVE* c : curves()) {
            AG_SPLINE* bs = c->bs0;
            for (int k = 0; k < c->nbs; ++k, bs = bs->next) {
                double t0 = *bs->node0->t, t1 = *bs->noden->t, last = 0;
                for (int i = 0; i <= 200; ++i) {
                    double P[3];
                    ag_eval_pt(t0 + (t1 - t0) * i / 200, bs, P);
                    double a = std::atan2(P[1], P[0]);
                    if (i) {
                        double d = a - last;
                        d -= 2 * M_PI * std::round(d / (2 * M_PI));
                        total += std::fabs(d);
                    }
                    last = a;
                }
            }
        }
        return total;
    }
    bool all_straight() const
    {
        for (AG_CURVE* c : curves()) {
            AG_SPLINE* bs = c->bs0;
            for (int k = 0; k < c->nbs; ++k, bs = bs->next)
                if (bs->degree != 1)
                    return false;
        }
        return true;
    }
};

TEST_F(ConeFamilyTest, CoaxialPairsMeetInFullCircles)
{
    // Sphere about (0, 0, 1), radius 1.2: 1.25 z^2 - 1.5 z - 0.19 = 0.
    double zs = (1.5 + std::sqrt(2.25 + 4 * 1.25 * 0.19)) / 2.5;
    for (int first : {1, 0}) {
        ASSERT_EQ(run(ag_x_cone_sph, unit_cone(), sphere({0, 0, 1}, 1.2), first), 1);
        EXPECT_LT(off_circle(zs, 0.5 * (zs + 1)), 1e-9);
        EXPECT_NEAR(swept(), 2 * M_PI, 1e-6);
        EXPECT_LT(off_surfaces(), 1e-9);
        ASSERT_EQ(run(ag_x_cyl_cone, unit_cone(), cylinder({0, 0, -1}, {0, 0, 4}, 1), first), 1);
        EXPECT_LT(off_circle(1, 1), 1e-9);
        EXPECT_NEAR(swept(), 2 * M_PI, 1e-6);
        EXPECT_EQ(n_pts(), 0);
    }
    // A second cone with slope 1 and apex at z = 3, opening downwards:
    // 0.5 (z + 1) = 3 - z at z = 5/3.
    ASSERT_EQ(run_cones(unit_cone(), cone({0, 0, 2.5}, {0, 0, 0.5}, 0.5, 2.5)), 1);
    EXPECT_LT(off_circle(5.0 / 3, 0.5 * (5.0 / 3 + 1)), 1e-9);
    EXPECT_NEAR(swept(), 2 * M_PI, 1e-6);
}

TEST_F(ConeFamilyTest, GeneralPairsGiveCurvesOnBothSurfaces)
{
    struct Case {
        int kind;  // 0 sphere, 1 cylinder, 2 cone
        V p, q;
        double r0, r1;
    } cases[] = {
        {0, {0.9, 0.2, 1.5}, {}, 0.8, 0},
        {1, {-3, 0.3, 1.2}, {3, 0.3, 1.8}, 0.6, 0},
        {2, {-3, 0.1, 1.5}, {3, 0.1, 1.0}, 0.4, 1.2},
    };
    for (const Case& k : cases) {
        AG_SURFACE* other = k.kind == 0   ? sphere(k.p, k.r0)
                            : k.kind == 1 ? cylinder(k.p, k.q, k.r0)
                                          : cone(k.p, k.q, k.r0, k.r1);
        for (int first : {1, 0}) {
            int r = k.kind == 0   ? run(ag_x_cone_sph, unit_cone(), other, first)
                    : k.kind == 1 ? run(ag_x_cyl_cone, unit_cone(), other, first)
                                  : run_cones(first ? unit_cone() : other, first ? other : unit_cone());
            ASSERT_EQ(r, 1) << k.kind;
            EXPECT_GE(curves().size(), 1u) << k.kind;
            EXPECT_LT(off_surfaces(), 1e-9) << k.kind << " " << first;
        }
    }
}

TEST_F(ConeFamilyTest, ConesWithACommonApexGiveOnlySegments)
{
    // Both apexes at the origin, axes along z and x.
    AG_SURFACE* a = cone({0, 0, 1}, {0, 0, 3}, 0.5, 1.5);
    AG_SURFACE* b = cone({1, 0, 0}, {3, 0, 0}, 0.5, 1.5);
    ASSERT_EQ(run_cones(a, b), 1);
    EXPECT_TRUE(all_straight());
    EXPECT_LT(off_surfaces(), 1e-9);
}

TEST_F(ConeFamilyTest, AConePointedOnTheOtherConeIsLeftToTheGeneralRoute)
{
    // Cone A comes to its apex (radius 0 rim) at (0, 0, 1), on cone B.
    AG_SURFACE* a = cone({1, 0, 1}, {1, 0, 3}, 0, 1);
    ASSERT_EQ(ag_srf_special(a), AG_SRF_CONE);
    EXPECT_EQ(run_cones(a, unit_cone()), 0);
    EXPECT_EQ(curves().size() + n_pts(), 0u);
}

TEST_F(ConeFamilyTest, AConeWithItsApexOnTheSphereFitsOneBranch)
{
    // Apex at the origin on the sphere about (0, 0, 1): the other meeting
    // points form one circle, and the apex is never a piece's middle.
    AG_SURFACE* cn = cone({0, 0, 0}, {0, 0, 2}, 0, 1);
    for (int first : {1, 0}) {
        ASSERT_EQ(run(ag_x_cone_sph, cn, sphere({0, 0, 1}, 1), first), 1);
        // 0.25 z^2 + (z - 1)^2 = 1: z = 1.6, radius 0.8.
        EXPECT_LT(off_circle(1.6, 0.8), 1e-9);
        EXPECT_NEAR(swept(), 2 * M_PI, 1e-6);
        EXPECT_LT(off_surfaces(), 1e-9);
    }
}

TEST_F(ConeFamilyTest, AConeGeneratorOnTheCylinderGivesOneSegment)
{
    // Half angle atan 0.5; apex on the ruling x = 1, y = 0 of the unit
    // cylinder, the axis leaning towards the cylinder's axis so that the
    // generator along z lies on the cylinder.
    double s = 1 / std::sqrt(5.0), c = 2 / std::sqrt(5.0);
    V apex = {1, 0, -1}, dir = {-s, 0, c};
    auto at = [&](double t) { return V{apex[0] + t * dir[0], apex[1], apex[2] + t * dir[2]}; };
    AG_SURFACE* cn = cone(at(0.4), at(1), 0.2, 0.5);  // its rims touch the cylinder only there
    AG_SURFACE* cyl = cylinder({0, 0, -2}, {0, 0, 3}, 1);
    int err = 0;
    auto* K = static_cast<const AG_CONE_DATA*>(ag_srf_special_get(cn, &err));
    ASSERT_TRUE(K);
    double k, O[3], Z[3];
    ag_cone_apex_frame(K, &k, O, Z);
    EXPECT_EQ(ag_x_cyl_cone_common_gen(O, K->axis, V{0, 0, 0}.data(), V{0, 0, 1}.data(), 1, s), 1);
    EXPECT_EQ(ag_x_cyl_cone_common_gen(O, K->axis, V{0, 0, 0}.data(), V{0, 0, 1}.data(), 1.1, s), 0);
    ASSERT_EQ(run(ag_x_cyl_cone, cn, cyl, 1), 1);
    EXPECT_TRUE(all_straight());
    EXPECT_EQ(n_splines(), 1);
    EXPECT_LT(off_surfaces(), 1e-9);
}

TEST_F(ConeFamilyTest, ASphereTouchingTheConeGivesOnePointOnce)
{
    // Touching the cone from outside at (1, 0, 1), along its outward normal.
    double n[3] = {2 / std::sqrt(5.0), 0, -1 / std::sqrt(5.0)}, R = 0.3;
    AG_SURFACE* ball = sphere({1 + R * n[0], 0, 1 + R * n[2]}, R);
    for (int first : {1, 0}) {
        ASSERT_EQ(run(ag_x_cone_sph, unit_cone(), ball, first), 1);
        EXPECT_EQ(curves().size(), 0u);
        ASSERT_EQ(n_pts(), 1);
        double P[3] = {pts()[0][0], pts()[0][1], pts()[0][2]}, T[3] = {1, 0, 1};
        EXPECT_LT(ag_v_dist(P, T, 3), 1e-6);
    }
}

TEST_F(ConeFamilyTest, KindMismatchesAnswerZero)
{
    EXPECT_EQ(run(ag_x_cone_sph, unit_cone(), cylinder({0, 0, 0}, {0, 0, 1}, 1), 1), 0);
    EXPECT_EQ(run(ag_x_cyl_cone, sphere({0, 0, 0}, 1), cylinder({0, 0, 0}, {0, 0, 1}, 1), 1), 0);
    EXPECT_EQ(run(ag_x_cone_sph, unit_cone(), sphere({9, 0, 0}, 1), 1), 1);
    EXPECT_EQ(curves().size() + n_pts(), 0u);
}

TEST_F(ConeFamilyTest, FiniteRootWhereTheGeneratorRunsAlongTheOtherCone)
{
    // Cone B, the unit cone moved along x: the generators of both at equal
    // angles are parallel, so q vanishes there and one root goes to
    // infinity; the point must be the finite one, on both cones.
    AG_SURFACE* a = unit_cone();
    AG_SURFACE* b = cone({0.6, 0, 0}, {0.6, 0, 3}, 0.5, 2);
    int err = 0;
    auto* A = static_cast<const AG_CONE_DATA*>(ag_srf_special_get(a, &err));
    ASSERT_TRUE(A);
    ASSERT_EQ(run_cones(a, b), 1);
    EXPECT_LT(off_surfaces(), 1e-9);
    EXPECT_GE(curves().size(), 1u);
}

}  // namespace
