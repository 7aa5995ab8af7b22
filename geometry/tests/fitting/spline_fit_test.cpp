// Least-squares fits of a spline's control points: plain weighted fits
// against SciPy's make_lsq_spline through both the dense and the sparse
// normal equations, hard interpolation rows that hold exactly, refusals
// passed up by the row builders, and a failed solve that changes nothing.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using SplineFit = KernelTest;

struct Reference {
    std::string name;
    int degree = 0;
    std::vector<double> knots, x, y0, y1, w, c0, c1;
    std::vector<double> hx, hy0, hy1;  // hard conditions
};

std::vector<Reference> references()
{
    std::ifstream in(std::string(QM_GEOMETRY_TEST_DIR) + "/spline_fit_reference.txt");
    std::vector<Reference> out;
    std::string word;
    while (in >> word) {
        Reference r;
        int nknots = 0, count = 0;
        in >> r.name >> r.degree >> nknots >> count;
        r.knots.resize(nknots);
        for (double& t : r.knots)
            in >> t;
        for (int i = 0; i < count; ++i) {
            double x, a, b, w;
            in >> x >> a >> b >> w;
            r.x.push_back(x);
            r.y0.push_back(a);
            r.y1.push_back(b);
            r.w.push_back(w);
        }
        if (r.name == "constrained") {
            int hard = 0;
            in >> hard;
            for (int i = 0; i < hard; ++i) {
                double x, a, b;
                in >> x >> a >> b;
                r.hx.push_back(x);
                r.hy0.push_back(a);
                r.hy1.push_back(b);
            }
        }
        for (int i = 0; i < nknots - r.degree - 1; ++i) {
            double a, b;
            in >> a >> b;
            r.c0.push_back(a);
            r.c1.push_back(b);
        }
        out.push_back(r);
    }
    return out;
}

AG_SPLINE* spline_on(const Reference& r)
{
    int spans = static_cast<int>(r.knots.size()) - 2 * r.degree - 1, err = 0;
    // The kernel keeps one knot fewer at each clamped end.
    return ag_bs_build(r.degree, spans, r.knots.data() + 1, 0, nullptr, 2, 0, &err);
}

std::vector<std::vector<double>> control_points(AG_SPLINE* bs)
{
    std::vector<std::vector<double>> out;
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        out.push_back({q->Pw[0], q->Pw[1]});
    return out;
}

// Plain fits equal SciPy's; constrained ones the dense NumPy solve of the
// same normal equations with the hard rows as Lagrange constraints, and
// their conditions hold exactly.
TEST_F(SplineFit, FitsEqualTheReferenceInBothLayouts)
{
    std::vector<Reference> refs = references();
    ASSERT_EQ(refs.size(), 4u);
    for (const Reference& r : refs) {
        AG_SPLINE* bs = spline_on(r);
        ASSERT_NE(bs, nullptr);
        int status = -1;
        AG_FIT* fit = ag_fit_new_one(bs, 1, &status);
        ASSERT_NE(fit, nullptr);
        ag_fit_build_system(fit, &status);
        ASSERT_EQ(status, 0);
        SCOPED_TRACE(testing::Message() << r.name << " with " << fit->nunknown << " unknowns");
        EXPECT_EQ(fit->lsq->mat->type, fit->nunknown <= 25 ? AG_MAT_BORDERED : AG_MAT_TREE);
        for (size_t i = 0; i < r.x.size(); ++i) {
            double y[2] = {r.y0[i], r.y1[i]};
            // SciPy weighs residuals, the fit weighs their squares.
            ag_fit_data_w(fit, y, 0, &r.x[i], r.w[i] * r.w[i], &status);
            ASSERT_EQ(status, 0);
        }
        for (size_t k = 0; k < r.hx.size(); ++k) {
            double P[2] = {r.hy0[k], r.hy1[k]};
            ag_fit_interp_eq(fit, P, 0, &r.hx[k], &status);
            ASSERT_EQ(status, 0);
        }
        ag_fit_solve(fit, &status);
        EXPECT_EQ(status, 0);
        ag_fit_free(&fit, &status);
        EXPECT_EQ(fit, nullptr);
        auto cps = control_points(bs);
        ASSERT_EQ(cps.size(), r.c0.size());
        for (size_t i = 0; i < cps.size(); ++i) {
            EXPECT_NEAR(cps[i][0], r.c0[i], 1e-10) << i;
            EXPECT_NEAR(cps[i][1], r.c1[i], 1e-10) << i;
        }
        for (size_t k = 0; k < r.hx.size(); ++k) {
            double Q[2];
            double* out[1] = {Q};
            ag_eval(r.hx[k], bs, 1, 0, out);
            EXPECT_NEAR(Q[0], r.hy0[k], 1e-12) << r.hx[k];
            EXPECT_NEAR(Q[1], r.hy1[k], 1e-12) << r.hx[k];
        }
        ag_bs_release(&bs);
    }
}

TEST_F(SplineFit, BuildersPassUpARefusedHardRow)
{
    int err;
    AG_SPLINE* line = ag_bs_build(1, 1, nullptr, 0, nullptr, 2, 0, &err);  // two unknowns
    int status;
    AG_FIT* fit = ag_fit_new_one(line, 1, &status);
    ag_fit_build_system(fit, &status);
    const double P[2] = {1.0, 2.0}, t[3] = {0.0, 1.0, 0.5};
    for (int k = 0; k < 3; ++k)
        ag_fit_interp_eq(fit, P, 0, &t[k], &status);
    EXPECT_EQ(status, AG_ROW_NO_ROOM);
    ag_fit_free(&fit, &status);

    // In scalar mode one refused coordinate row is enough.
    fit = ag_fit_new_one(line, 0, &status);
    ag_fit_build_system(fit, &status);
    for (int k = 0; k < 5; ++k)
        ag_fit_interp_eq(fit, P, 0, &t[k % 3], &status);
    EXPECT_EQ(status, AG_ROW_NO_ROOM);
    ag_fit_free(&fit, &status);
    ag_bs_release(&line);
}

TEST_F(SplineFit, FailedSolveLeavesTheControlPoints)
{
    const Reference r = references()[0];
    AG_SPLINE* bs = spline_on(r);
    auto before = control_points(bs);
    int status;
    AG_FIT* fit = ag_fit_new_one(bs, 1, &status);
    ag_fit_build_system(fit, &status);
    // Two data points cannot fix eight coefficients: the system is singular.
    for (int i = 0; i < 2; ++i) {
        double y[2] = {r.y0[i], r.y1[i]};
        ag_fit_data_w(fit, y, 0, &r.x[i], 1.0, &status);
    }
    ag_fit_solve(fit, &status);
    EXPECT_NE(status, 0);
    ag_fit_free(&fit, &status);
    EXPECT_EQ(control_points(bs), before);
    ag_bs_release(&bs);
}

}  // namespace
