// Curve projection against OpenCASCADE's GeomProjLib::Curve2d: curves on
// random multi-span surfaces (one rational) and on the kernel's sphere,
// cylinder and torus, away from seams and poles. Both (u, v)
// curves describe the same points: every sample of theirs lies near ours in
// (u, v), and the image of ours follows the 3D curve within our tolerance.
#include <gtest/gtest.h>
#include <Geom2d_Curve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>

#include <cmath>
#include <random>

#include "geometry/ag_curve.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

class OcctCrvProjectTest : public KernelTest {
protected:
    void TearDown() override
    {
        for (void* ob : owned)
            ag_free(&ob);
        KernelTest::TearDown();
    }
    std::vector<void*> owned;
};

// A non-rational kernel spline as OpenCASCADE's: its knots from the node
// list (the kernel leaves out the first and the last), its control points
// from node0 on.
Handle(Geom_BSplineCurve) theirs3d_of(AG_SPLINE* bs)
{
    std::vector<double> flat;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        if (q->t)
            flat.push_back(*q->t);
    flat.insert(flat.begin(), flat.front());
    flat.push_back(flat.back());
    std::vector<double> k;
    std::vector<int> m;
    for (double x : flat)
        if (!k.empty() && x == k.back())
            ++m.back();
        else
            k.push_back(x), m.push_back(1);
    int n = bs->spans + bs->degree;
    TColgp_Array1OfPnt poles(1, n);
    AG_CNODE* q = bs->node0;
    for (int i = 0; i < n; ++i, q = q->next)
        poles.SetValue(i + 1, gp_Pnt(q->Pw[0], q->Pw[1], q->Pw[2]));
    TColStd_Array1OfReal knots(1, (int)k.size());
    TColStd_Array1OfInteger mults(1, (int)k.size());
    for (size_t i = 0; i < k.size(); ++i)
        knots.SetValue((int)i + 1, k[i]), mults.SetValue((int)i + 1, m[i]);
    return new Geom_BSplineCurve(poles, knots, mults, bs->degree);
}

}  // namespace

TEST_F(OcctCrvProjectTest, PcurvesDescribeTheSamePointsAsOpenCascades)
{
    std::mt19937 rng(51);
    int code = 0;
    double zero[3] = {0, 0, 0}, o[3] = {0, 0, -1}, top[3] = {0, 0, 1}, ax[3] = {0, 0, 1};
    AG_SURFACE* surfaces[] = {occt_surfaces::ours(occt_surfaces::random_surface(rng, 3, 3, {0.5}, {0.4}, false)),
                              occt_surfaces::ours(occt_surfaces::random_surface(rng, 2, 3, {0.5}, {}, true)),
                              ag_srf_sphere(zero, 1.2, &code), ag_srf_cylinder(o, top, 1.0, &code),
                              ag_srf_torus(zero, ax, 1.2, 0.4, &code)};
    std::uniform_real_distribution<double> unit(0.25, 0.75);
    int compared = 0;
    for (AG_SURFACE* s : surfaces) {
        ASSERT_NE(s, nullptr);
        owned.push_back(s);
        Handle(Geom_Surface) occ = occt_surfaces::theirs_of(s);
        double d[4];
        ag_domain(s, d);
        for (int k = 0; k < 4; ++k) {
            // The image of a short (u, v) line in the middle of the domain,
            // fitted closely: a C1 cubic spline on the surface.
            double a[2] = {d[0] + unit(rng) * (d[2] - d[0]), d[1] + unit(rng) * (d[3] - d[1])};
            double b[2] = {d[0] + unit(rng) * (d[2] - d[0]), d[1] + unit(rng) * (d[3] - d[1])};
            AG_CURVE* line = ag_crv_line_params(0, 1, a, b, 2);
            owned.push_back(line);
            AG_SPLINE* image = nullptr;
            ASSERT_EQ(ag_srf_uv_crv_image(line, s, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-9, 16, &image), 0);
            AG_CURVE* crv = ag_crv_from_bs(image);
            owned.push_back(crv);
            AG_SPLINE* pc = nullptr;
            const double tol = 1e-6;
            EXPECT_EQ(ag_crv_project_to_srf(s, crv, 0, nullptr, nullptr, 1, nullptr, nullptr, tol, 12, &pc), 0);
            ASSERT_NE(pc, nullptr);
            owned.push_back(ag_crv_from_bs(pc));
            Standard_Real their_tol = 1e-7;
            Handle(Geom2d_Curve) theirs = GeomProjLib::Curve2d(theirs3d_of(image), 0.0, 1.0, occ, their_tol);
            if (theirs.IsNull())
                continue;
            ++compared;
            double worst_uv = 0;
            for (int i = 0; i <= 50; ++i) {
                gp_Pnt2d q = theirs->Value(theirs->FirstParameter() +
                                           i * (theirs->LastParameter() - theirs->FirstParameter()) / 50);
                double uv[2] = {q.X(), q.Y()}, t = 0, w[2];
                int flag = 0;
                ag_bs_closest_param(pc, uv, &t, &flag);
                ag_eval_pt(t, pc, w);
                worst_uv = std::max(worst_uv, std::hypot(w[0] - uv[0], w[1] - uv[1]));
            }
            EXPECT_LT(worst_uv, 1e-4) << "surface " << s->mu << "x" << s->mv << " curve " << k;
            double worst_3d = 0;
            for (int i = 0; i <= 50; ++i) {
                double uv[2], S[3], X[3], t = 0;
                ag_eval_pt(i / 50.0, pc, uv);
                ag_eval_srf_pt(uv[0], uv[1], s, S);
                int flag = 0;
                ag_crv_closest_param(crv, S, &t, &flag);
                ag_eval_pt(t, crv, X);
                worst_3d = std::max(worst_3d, std::sqrt(ag_v_dist2(S, X, 3)));
            }
            EXPECT_LE(worst_3d, tol) << "surface " << s->mu << "x" << s->mv << " curve " << k;
        }
    }
    EXPECT_GE(compared, 15);
}
