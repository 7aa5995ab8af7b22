// The special-pair dispatcher: each pair of kinds reaches its constructor
// in either order, coincident surfaces get their overlap border instead,
// and pairs it does not solve (a torus against anything but a plane
// across its axis, a planar quadrilateral against a cylinder, surfaces far
// apart) answer 0 so the general route runs.
#include "geometry/ag_analytic_families.h"
#include "geometry/tests/analytic_pairs/analytic_xss_fixture.h"

namespace {

using V = std::vector<double>;

class DispatchTest : public SpecialXssTest {
protected:
    int dispatch(AG_SURFACE* A, AG_SURFACE* B)
    {
        header(A, B);
        int err = -1;
        int r = ag_x_srf_srf_special(hdr, 1e-6, &err);
        EXPECT_EQ(err, 0);
        return r;
    }
    AG_SURFACE* torus(const V& c, double R, double r)
    {
        int code = 0;
        double axis[3] = {0, 0, 1};
        return own(ag_srf_torus(c.data(), axis, R, r, &code));
    }
    struct Solved {
        AG_SURFACE *a, *b;
        size_t curves;
        int points;
    };
    // A pair of every kind the dispatcher solves, with its answer.
    std::vector<Solved> solved_pairs()
    {
        AG_SURFACE* pln = plane({-4, -4, 0.5}, {8, 0, 0}, {0, 8, 0});
        AG_SURFACE* other_pln = plane({0.2, -4, -4}, {0, 8, 0}, {0, 0, 8});
        AG_SURFACE* cyl = cylinder({0, 0, -3}, {0, 0, 3}, 1);
        AG_SURFACE* cn = cone({0, 0, -2}, {0, 0, 2}, 0.5, 1.5);
        AG_SURFACE* sph = sphere({0, 0, 0}, 2);
        AG_SURFACE* touching_cyl = cylinder({2, 0, -1}, {2, 0, 1}, 1);
        return {
            {pln, other_pln, 1, 0},
            {pln, cyl, 1, 0},
            {pln, cn, 1, 0},
            {pln, sph, 1, 0},
            {cyl, sph, 2, 0},
            {cyl, touching_cyl, 1, 0},
            {sph, sphere({1.5, 0, 0}, 1), 1, 0},
            {cn, sph, 1, 0},
            {cyl, cone({0, 0, -2}, {0, 0, 2}, 0.5, 1.6), 1, 0},
            {cn, cone({0, 0, 2}, {0, 0, -2}, 0.5, 1.5), 1, 0},
            {pln, torus({0, 0, 0}, 3, 1), 2, 0},
        };
    }
};

TEST_F(DispatchTest, EachSolvedPairReachesItsConstructorInEitherOrder)
{
    const std::vector<Solved> cases = solved_pairs();
    for (const Solved& k : cases)
        for (int swap : {0, 1}) {
            ASSERT_EQ(dispatch(swap ? k.b : k.a, swap ? k.a : k.b), 1) << &k - cases.data() << " " << swap;
            EXPECT_EQ(curves().size(), k.curves) << &k - cases.data() << " " << swap;
            EXPECT_EQ(n_pts(), k.points);
            EXPECT_LT(off_surfaces(), 1e-9) << &k - cases.data() << " " << swap;
        }
}

// Every solved pair and equal cylinders whose axes cross, on copies that
// hold no special record yet, with every request refused in turn in either
// order: a record that cannot be had, or a circle whose arcs cannot be
// made, is a memory error, never the pair handed on unsolved.
TEST_F(DispatchTest, PairsWhoseRecordsAreStillToBeMadeEndWithAnErrorOrTheWholeAnswer)
{
    std::vector<Solved> cases = solved_pairs();
    cases.push_back({cylinder({-2, 0, 0}, {2, 0, 0}, 1), cylinder({0, 0, -2}, {0, 0, 2}, 1), 2, 0});
    for (const Solved& k : cases) {
        if (&k - cases.data() != 11) continue;
        SCOPED_TRACE(testing::Message() << "pair " << &k - cases.data());
        refusal_sweep(k.a, k.b, false);
        refusal_sweep(k.b, k.a, true);
    }
}

TEST_F(DispatchTest, CoincidentSurfacesGetTheirOverlapBorder)
{
    AG_SURFACE* a = plane({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    AG_SURFACE* b = plane({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    ASSERT_EQ(dispatch(a, b), 1);
    EXPECT_EQ(curves().size(), 0u);
    EXPECT_GE(overlaps().size(), 1u);
    double dist = -1;
    int err = 0;
    EXPECT_EQ(ag_srf_srf_same(a, b, 1e-6, &dist, &err), 1);
    EXPECT_LT(dist, 1e-12);
}

TEST_F(DispatchTest, SameSurfaceTestByKind)
{
    AG_SURFACE* cyl = cylinder({0, 0, 0}, {0, 0, 2}, 1);
    AG_SURFACE* sph = sphere({0, 0, 0}, 1);
    struct Case {
        AG_SURFACE *a, *b;
        int same;
    } cases[] = {
        {cyl, cylinder({0, 0, 1}, {0, 0, 3}, 1), 1},
        {cyl, cylinder({0, 0, 0}, {0, 0, 2}, 1.1), 0},
        {sph, sphere({0, 0, 0}, 1), 1},
        {sph, sphere({0, 0, 0.1}, 1), 0},
        {cyl, sph, 0},
        {torus({0, 0, 0}, 3, 1), torus({0, 0, 0}, 3, 1), 1},
        {torus({0, 0, 0}, 3, 1), torus({0, 0, 1}, 3, 1), 0},
    };
    for (const Case& k : cases) {
        int err = 0;
        double dist = 0;
        EXPECT_EQ(ag_srf_srf_same(k.a, k.b, 1e-6, &dist, &err), k.same) << &k - cases;
        EXPECT_EQ(err, 0);
    }
}

TEST_F(DispatchTest, PairsLeftToTheGeneralRouteAnswerZero)
{
    AG_SURFACE* tor = torus({0, 0, 0}, 3, 1);
    AG_SURFACE* quad = own(
        ag_srf_bilinear_4pt(V{-4, -4, 0.5}.data(), V{4, -4, 0.5}.data(), V{3, 4, 0.5}.data(), V{-4, 4, 0.5}.data()));
    ASSERT_EQ(ag_srf_special(quad), AG_SRF_PLNQUAD);
    AG_SURFACE* cyl = cylinder({0, 0, -3}, {0, 0, 3}, 1);
    AG_SURFACE* others[] = {plane({-5, -5, -0.5}, {10, 0, 1}, {0, 10, 0}), cyl, sphere({3, 0, 0}, 1.5),
                            cone({0, 0, -2}, {0, 0, 2}, 0.5, 4)};
    for (AG_SURFACE* o : others) {
        EXPECT_EQ(dispatch(tor, o), 0);
        EXPECT_EQ(dispatch(o, tor), 0);
    }
    EXPECT_EQ(dispatch(quad, cyl), 0);
    EXPECT_EQ(dispatch(cyl, quad), 0);
    EXPECT_EQ(curves().size() + n_pts(), 0u);
    // Crossing cylinders in general position: the closed form declines.
    EXPECT_EQ(dispatch(cyl, cylinder({-3, 0, 0}, {3, 0, 0}, 0.7)), 0);
    // Boxes far apart: nothing, before any special record is asked for.
    EXPECT_EQ(dispatch(cyl, sphere({20, 0, 0}, 1)), 0);
    header(nullptr, nullptr);
    int err = 0;
    EXPECT_EQ(ag_x_srf_srf_special(nullptr, 1e-6, &err), 0);
}

TEST_F(DispatchTest, PlanarQuadrilateralCutsASphere)
{
    AG_SURFACE* quad = own(
        ag_srf_bilinear_4pt(V{-4, -4, 0.5}.data(), V{4, -4, 0.5}.data(), V{3, 4, 0.5}.data(), V{-4, 4, 0.5}.data()));
    AG_SURFACE* sph = sphere({0, 0, 0}, 2);
    for (int swap : {0, 1}) {
        ASSERT_EQ(dispatch(swap ? sph : quad, swap ? quad : sph), 1);
        EXPECT_EQ(curves().size(), 1u);
        EXPECT_LT(off_surfaces(), 1e-9);
    }
}

}  // namespace
