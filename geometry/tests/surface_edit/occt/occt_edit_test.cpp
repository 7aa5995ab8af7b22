// Structural edits against OpenCASCADE's B-spline surface on the same
// random polynomial and rational surfaces: the control nets and knots
// after knot insertion, degree elevation and segmentation, and iso-curves
// evaluated at 1000 parameters.
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/occt/occt_surface_pair.h"

namespace {

using occt_test::Pair;
using occt_test::random_pair;

// Our control net and knots against OCC's: the same counts, every pole and
// weight within 1e-12 relative, the flat knot lists equal.
void expect_same_net(const Handle(Geom_BSplineSurface) & occ, AG_SURFACE* ours, const char* what)
{
    // Sizes come first because the loops below index OpenCASCADE's poles by our node positions. A
    // failed ASSERT leaves only this helper, so the calling test still goes on to free its
    // surfaces.
    ASSERT_EQ(ours->nu + ours->mu, occ->NbUPoles()) << what;
    ASSERT_EQ(ours->nv + ours->mv, occ->NbVPoles()) << what;
    ASSERT_EQ(ours->mu, occ->UDegree()) << what;
    ASSERT_EQ(ours->mv, occ->VDegree()) << what;
    bool rational = ours->ratu || ours->ratv;
    // OpenCASCADE counts poles from 1, while our rows and nodes are linked lists.
    int j = 1;
    double worst = 0.0;
    for (AG_SNODE* row = ours->node0; row; row = row->vnext, ++j) {
        int i = 1;
        for (AG_SNODE* nd = row; nd; nd = nd->unext, ++i) {
            gp_Pnt P = occ->Pole(i, j);
            // Pw is compared directly with the pole and its weight, so our nodes must store
            // coordinates that are not multiplied by the weight.
            const double ref[4] = {P.X(), P.Y(), P.Z(), occ->Weight(i, j)};
            // The weight is compared only for rational surfaces. The error is relative above
            // magnitude 1 and absolute below it: a coordinate of 50 may differ by 5e-11, one of
            // 0.01 by 1e-12.
            for (int k = 0; k < (rational ? 4 : 3); ++k)
                worst = std::max(worst, std::fabs(nd->Pw[k] - ref[k]) / std::max(1.0, std::fabs(ref[k])));
        }
    }
    EXPECT_LE(worst, 1e-12) << what;
    for (bool u : {true, false}) {
        TColStd_Array1OfReal seq(1, u ? occ->NbUPoles() + occ->UDegree() + 1 : occ->NbVPoles() + occ->VDegree() + 1);
        u ? occ->UKnotSequence(seq) : occ->VKnotSequence(seq);
        std::vector<double> mine;
        // Knots are read from the corner node and not from node0, where the control net begins,
        // because the list also has leading end knots.
        for (AG_SNODE* nd = ag_srf_corner(ours); nd; nd = u ? nd->unext : nd->vnext)
            mine.push_back(u ? *nd->u : *nd->v);
        // Our list has one knot fewer at each end. For degree 3 and five poles OpenCASCADE gives 9
        // and ours has 7, so our entry 0 matches its entry 2, counting from 1.
        ASSERT_EQ((int)mine.size() + 2, seq.Length()) << what;
        for (size_t k = 0; k < mine.size(); ++k)
            EXPECT_NEAR(mine[k], seq((int)k + 2), 1e-13 * std::max(1.0, std::fabs(mine[k]))) << what << " knot " << k;
    }
}

}  // namespace

// Each trial draws a matching pair of surfaces, applies the same operation to both and compares
// the results. Seeds are fixed and random_pair shares the generator with the test, so adding or
// removing a draw changes every later trial. Our surfaces are raw pointers that the tests free
// themselves.
class SurfaceOcctEditTest : public KernelTest {};

TEST_F(SurfaceOcctEditTest, KnotInsertionGivesTheSameNet)
{
    std::mt19937 rng(1031);
    std::uniform_real_distribution<double> unit(0.05, 0.95);
    for (int trial = 0; trial < 40; ++trial) {
        Pair p = random_pair(rng, trial % 2 == 1);
        ASSERT_NE(p.ours, nullptr);
        // Trials 0 and 1 of each four use u, 2 and 3 use v, so both directions meet polynomial
        // (even) and rational (odd) surfaces.
        bool along_u = trial % 4 < 2;
        const auto& d = along_u ? p.u : p.v;
        double x = d.knots.front() + (d.knots.back() - d.knots.front()) * unit(rng);
        // Between 1 and the degree; for degree 3 the remainders 0, 1, 2 give 1, 2, 3.
        int m = 1 + (int)(rng() % d.degree);
        if (along_u) {
            p.occ->InsertUKnot(x, m, 0.0, Standard_False);
            EXPECT_EQ(ag_srf_insert_knot_u(x, m, p.ours, 1e-10), m);
        } else {
            p.occ->InsertVKnot(x, m, 0.0, Standard_False);
            EXPECT_EQ(ag_srf_insert_knot_v(x, m, p.ours, 1e-10), m);
        }
        expect_same_net(p.occ, p.ours, "insertion");
        ag_free(&p.ours);
    }
}

TEST_F(SurfaceOcctEditTest, DegreeElevationGivesTheSameNet)
{
    std::mt19937 rng(1051);
    for (int trial = 0; trial < 30; ++trial) {
        Pair p = random_pair(rng, trial % 2 == 1);
        ASSERT_NE(p.ours, nullptr);
        int which = trial % 3;  // u, v, both
        // Only the direction left alone keeps its degree: which = 0 raises u, 1 raises v and 2
        // both. IncreaseDegree takes the target degrees, not the increments.
        int du = p.u.degree + (which != 1), dv = p.v.degree + (which != 0);
        p.occ->IncreaseDegree(du, dv);
        AG_SURFACE* raised = which == 0   ? ag_srf_elevate_u(p.ours)
                             : which == 1 ? ag_srf_elevate_v(p.ours)
                                          : ag_srf_elevate_uv(p.ours);
        ASSERT_NE(raised, nullptr);
        expect_same_net(p.occ, raised, "elevation");
        // Elevation returns a separate surface, unlike knot insertion, which changes p.ours in
        // place, so two surfaces are freed.
        ag_free(&raised);
        ag_free(&p.ours);
    }
}

TEST_F(SurfaceOcctEditTest, SegmentsAreTheSubSurfaces)
{
    std::mt19937 rng(1401);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 30; ++trial) {
        Pair p = random_pair(rng, trial % 2 == 1);
        ASSERT_NE(p.ours, nullptr);
        double u0 = p.u.knots.front(), u1 = p.u.knots.back(), v0 = p.v.knots.front(), v1 = p.v.knots.back();
        double a = unit(rng), b = unit(rng), c = unit(rng), e = unit(rng);
        const double lo[2] = {u0 + (u1 - u0) * std::min(a, b), v0 + (v1 - v0) * std::min(c, e)};
        const double hi[2] = {u0 + (u1 - u0) * std::max(a, b), v0 + (v1 - v0) * std::max(c, e)};
        // Nearly empty boxes are skipped, and the surface must be freed before moving on.
        if (hi[0] - lo[0] < 1e-2 || hi[1] - lo[1] < 1e-2) {
            ag_free(&p.ours);
            continue;
        }
        AG_SURFACE* sub = ag_srf_sub_uv_box(lo, hi, p.ours);
        ASSERT_NE(sub, nullptr);
        p.occ->Segment(lo[0], hi[0], lo[1], hi[1]);
        // Knots are compared as well, so the segment must keep its original parameters and not be
        // rescaled to start at 0.
        expect_same_net(p.occ, sub, "segment");
        ag_free(&sub);
        ag_free(&p.ours);
    }
}

TEST_F(SurfaceOcctEditTest, IsoCurvesFollowOpenCascadesIsoCurves)
{
    std::mt19937 rng(1391);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 20; ++trial) {
        Pair p = random_pair(rng, trial % 2 == 1);
        ASSERT_NE(p.ours, nullptr);
        for (bool fixed_u : {true, false}) {
            // d is the direction held fixed at x; other is the one the iso-curve runs along and
            // supplies the sample parameters.
            const auto& d = fixed_u ? p.u : p.v;
            const auto& other = fixed_u ? p.v : p.u;
            // A random value, and on odd trials an interior knot.
            double x = d.knots.front() + (d.knots.back() - d.knots.front()) * unit(rng);
            // A surface without interior knots keeps the random value. Odd trials are also the
            // rational ones, so the knot case is tried on rational surfaces only.
            if (trial % 2 == 1 && d.knots.size() > 2)
                x = d.knots[1];
            Handle(Geom_Curve) ref = fixed_u ? p.occ->UIso(x) : p.occ->VIso(x);
            AG_SPLINE* iso = (fixed_u ? ag_srf_iso_bs_u : ag_srf_iso_bs_v)(x, p.ours, nullptr);
            ASSERT_NE(iso, nullptr);
            double worst = 0.0;
            for (int k = 0; k < 1000; ++k) {
                // Dividing by 999 makes the 1000 samples include both ends of the range.
                double t = other.knots.front() + (other.knots.back() - other.knots.front()) * k / 999.0;
                gp_Pnt R = ref->Value(t);
                double P[3];
                ASSERT_GE(ag_eval_pt(t, iso, P), 0);
                worst = std::max(worst, std::hypot(std::hypot(P[0] - R.X(), P[1] - R.Y()), P[2] - R.Z()) /
                                            std::max(1.0, gp_Vec(R.XYZ()).Magnitude()));
            }
            EXPECT_LE(worst, 1e-12) << "trial " << trial << (fixed_u ? " u" : " v");
            ag_free(&iso);
        }
        ag_free(&p.ours);
    }
}
