// Fitting functions: the knot-span search, uniform knots, evaluation of
// values and partial and directional derivatives (against polynomials the
// spline space reproduces and against the spline evaluator), the basis
// window, coefficient indexing and the divided-difference weights.
#include <cmath>
#include <vector>

#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using FitFunction = KernelTest;

// The arrays are reached through the struct, so they are freed before it. The pointer is passed by
// value, so the caller's own variable still holds the old address afterwards and must not be used
// again.
void release(AG_FIT_FN* f)
{
    int status;
    ag_fitfn_free_arrays(f, &status);
    ag_dealloc(reinterpret_cast<void**>(&f), sizeof *f);
}

TEST_F(FitFunction, SpanSearchTable)
{
    // The middle span [1, 1] is empty. At x = 1 the search has to step over it, to span 2 on the
    // right or to span 0 on the left, and never answer 1.
    const double repeated[] = {0.0, 1.0, 1.0, 2.0};
    const double uniform[] = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Case {
        const double* knots;
        int spans, periodic;
        double x;
        int side, span;
        double xout;
    };
    // Outside the range a non-periodic search settles on the first or last span but hands x back
    // unchanged, as with -3 and 9. A periodic one wraps x first: on [0, 2], 5 becomes 5 - 2 * 2 =
    // 1 and -0.5 becomes 1.5.
    const Case cases[] = {
        {repeated, 3, 0, 1.0, 0, 2, 1.0},   // past the repeated knot
        {repeated, 3, 0, 1.0, -1, 0, 1.0},  // the span on the knot's left
        {repeated, 3, 0, 0.5, 0, 0, 0.5},   {repeated, 3, 0, 1.5, 0, 2, 1.5},  {repeated, 3, 0, 2.0, 0, 2, 2.0},
        {repeated, 3, 0, -3.0, 0, 0, -3.0}, {uniform, 7, 0, 3.0, 0, 3, 3.0},   {uniform, 7, 0, 3.0, -1, 2, 3.0},
        {uniform, 7, 0, 4.5, 0, 4, 4.5},    {uniform, 7, 0, 1.25, 0, 1, 1.25}, {uniform, 7, 0, 6.0, 0, 6, 6.0},
        {uniform, 7, 0, 9.0, 0, 6, 9.0},    {uniform, 2, 1, 5.0, 0, 1, 1.0},  // periodic on [0, 2]
        {uniform, 2, 1, -0.5, 0, 1, 1.5},
    };
    for (const Case& c : cases) {
        // No span has index -1, so a search that leaves its output unwritten cannot match a row of
        // the table.
        int span = -1;
        double x = 0.0;
        ag_knot_span_find(c.knots, c.spans, c.periodic, c.x, &span, &x, c.side);
        EXPECT_EQ(span, c.span) << "x " << c.x << " side " << c.side << " spans " << c.spans;
        EXPECT_DOUBLE_EQ(x, c.xout) << "x " << c.x << " side " << c.side;
    }
}

TEST_F(FitFunction, UniformKnotsAreClampedIntegers)
{
    int degree = 3, spans = 4, status = -1;
    AG_FIT_FN* f = ag_fitfn_new_uniform(1, &degree, &spans, 2, &status);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(status, 0);
    // Each variable has spans + degree coefficients, here 4 + 3 = 7.
    EXPECT_EQ(f->ncoef[0], 7);
    // knots[0] points at the start of the domain, with the degree - 1 = 2 further clamped knots at
    // negative offsets. Offsets -2 to 6 cover all ncoef + degree - 1 = 9 knots.
    std::vector<double> knots(f->knots[0] - 2, f->knots[0] + 7);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 1, 2, 3, 4, 4, 4}));
    // A function built on its own has no owner, whereas one made by ag_fitfn_from_bs points back
    // to its spline.
    EXPECT_EQ(f->owner, nullptr);
    // Neighbouring coefficients lie as far apart as the dimension of the values, which is 2 here.
    EXPECT_EQ(f->coef[1] - f->coef[0], 2);
    release(f);
}

// Coefficients at the Greville abscissae reproduce the identity, so the
// product of two such functions is x * y.
void set_greville(AG_FIT_FN* f)
{
    // There is room for two variables, so nvar must be 1 or 2.
    int index[2] = {0, 0};
    // The body runs before the first advance because the all-zero index is a coefficient too.
    do {
        double g[2];
        for (int k = 0; k < f->nvar; ++k) {
            int p = f->degree[k];
            double sum = 0.0;
            // Coefficient i averages the p knots at offsets i - p + 1 to i. For the cubic on 0..4,
            // i = 0 gives 0, i = 1 gives (0 + 0 + 1) / 3 and i = 6 gives 4, so the end
            // coefficients sit at the domain ends.
            for (int r = 1; r <= p; ++r)
                sum += f->knots[k][index[k] - p + r];
            g[k] = sum / p;
        }
        double* c = ag_fitfn_coef_at(f, index);
        c[0] = f->nvar == 2 ? g[0] * g[1] : g[0];
    } while (ag_multi_index_next(f->nvar, f->ncoef, index, nullptr));
}

TEST_F(FitFunction, EvaluatesValuesAndDerivativesOfReproducedPolynomials)
{
    int degree[2] = {3, 2}, spans[2] = {4, 3}, status;
    AG_FIT_FN* f = ag_fitfn_new_uniform(2, degree, spans, 1, &status);
    ASSERT_NE(f, nullptr);
    set_greville(f);
    struct Case {
        double x, y;
        int du, dv;
        double want;
    };
    // The function is x * y on [0, 4] x [0, 3], so the first derivatives are y and x and the mixed
    // one is 1. The order -1 at the knot x = 2 expects the first derivative as well, y = 1. Order
    // 2 in x gives zero from the polynomial itself, while orders 4 in x and 3 in y exceed the
    // degrees 3 and 2.
    const Case cases[] = {
        {0.5, 0.25, 0, 0, 0.125}, {2.0, 1.0, 0, 0, 2.0}, {4.0, 3.0, 0, 0, 12.0},
        {1.7, 2.2, 1, 0, 2.2},    {1.7, 2.2, 0, 1, 1.7}, {1.7, 2.2, 1, 1, 1.0},
        {2.0, 1.0, -1, 0, 1.0},   {1.7, 2.2, 2, 0, 0.0}, {1.7, 2.2, 0, 3, 0.0},  // above the degree: zero
        {1.7, 2.2, 4, 0, 0.0},
    };
    for (const Case& c : cases) {
        // Several cases expect zero, so the output starts at a value that no case wants: the
        // evaluator has to write its zeros.
        double x[2] = {c.x, c.y}, out = -99.0;
        int order[2] = {c.du, c.dv};
        ag_fitfn_eval(f, x, order, &out, &status);
        EXPECT_NEAR(out, c.want, 1e-12) << c.x << " " << c.y << " orders " << c.du << " " << c.dv;
    }
    double x[2] = {1.7, 2.2}, w[2] = {2.0, -3.0}, out;
    ag_fitfn_eval_dir(f, x, w, &out);
    // The gradient (y, x) is weighted by w as given, without scaling w to unit length: 4.4 - 5.1 =
    // -0.7.
    EXPECT_NEAR(out, 2.0 * 2.2 - 3.0 * 1.7, 1e-12);

    // A null target makes the copy allocate a new function, which the test then owns and releases
    // separately from f.
    AG_FIT_FN* g = nullptr;
    ASSERT_EQ(ag_fitfn_copy(f, &g), g);
    ASSERT_NE(g, nullptr);
    const int values[2] = {0, 0};
    ag_fitfn_eval(g, x, values, &out, &status);
    EXPECT_NEAR(out, 1.7 * 2.2, 1e-12);
    int other_degree = 2;
    AG_FIT_FN* h = ag_fitfn_new_uniform(1, &other_degree, spans, 1, &status);
    // h exists already and has one variable against two in f. The copy is refused with a null
    // result, and h still has to be released by the test.
    EXPECT_EQ(ag_fitfn_copy(f, &h), nullptr);
    release(h);
    release(g);
    release(f);
}

TEST_F(FitFunction, MatchesTheSplineItIsMadeFrom)
{
    // The repeated knot 1.5 makes an empty span that counts among the 4, which gives 4 + 3 = 7
    // control points. A cubic keeps a continuous first derivative across a double knot, so the
    // comparison at t = 1.5 does not depend on the side.
    const double knots[] = {0.0, 0.0, 0.0, 0.5, 1.5, 1.5, 3.0, 3.0, 3.0};
    const double cps[] = {0, 0, 1, 2, 2, -1, 3, 0.5, 4, 4, 5, 1, 6, -2};
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(3, 4, knots, 0, cps, 2, 0, &err);
    ASSERT_NE(bs, nullptr);
    AG_FIT_FN f;
    int status = -1;
    ag_fitfn_from_bs(&f, bs, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(f.owner, bs);
    // This compares addresses, not values: the function uses the control points inside the spline.
    // The spline must therefore outlive the function.
    EXPECT_EQ(f.coef[0], bs->node0->Pw);
    for (double t : {0.0, 0.3, 0.5, 1.0, 1.5, 2.9, 3.0}) {
        double P[2], D[2], fp[2], fd[2];
        double* out[2] = {P, D};
        ag_eval(t, bs, 1, 1, out);
        int d0 = 0, d1 = 1;
        ag_fitfn_eval(&f, &t, &d0, fp, &status);
        ag_fitfn_eval(&f, &t, &d1, fd, &status);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(fp[k], P[k], 1e-12) << t;
            EXPECT_NEAR(fd[k], D[k], 1e-11) << t;
        }
    }
    // The struct is on the stack, so only its arrays are freed, and that happens while the spline
    // they refer to still exists.
    ag_fitfn_free_arrays(&f, &status);
    ag_bs_release(&bs);
}

TEST_F(FitFunction, MatchesTheSurfaceItIsMadeFrom)
{
    // Cubic in u over 3 spans, quadratic in v over 2; the net is bumpy so
    // that a wrong coefficient order shows.
    const double uk[] = {0, 1, 2.5, 3}, vk[] = {0, 0.5, 2};
    const int nu = 6, nv = 4;
    // The points are listed with u running fastest, while a function from ag_fitfn_new_uniform
    // stores its last variable fastest, as the strides test shows.
    std::vector<double> pts;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
            pts.insert(pts.end(), {double(i), double(j), std::sin(1.3 * i + 0.7 * j * j)});
    AG_SURFACE* srf = ag_srf_from_arrays(3, 0, 3, 2, 3, 2, 1, 1, 0, 0, pts.data(), nullptr, 0, 0, uk, vk);
    ASSERT_NE(srf, nullptr);
    AG_FIT_FN f;
    int status = -1;
    ag_fitfn_from_srf(&f, srf, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(f.ncoef[0], nu);
    EXPECT_EQ(f.ncoef[1], nv);
    // The surface was given only the distinct knots; the function carries the clamped ones too.
    // Degree 3 adds two at each end and degree 2 adds one, hence the different start offsets here
    // and in the next check.
    EXPECT_EQ(std::vector<double>(f.knots[0] - 2, f.knots[0] + 6), (std::vector<double>{0, 0, 0, 1, 2.5, 3, 3, 3}));
    EXPECT_EQ(std::vector<double>(f.knots[1] - 1, f.knots[1] + 4), (std::vector<double>{0, 0, 0.5, 2, 2}));
    for (double u : {0.0, 0.7, 1.0, 2.9})
        for (double v : {0.0, 0.4, 1.5, 2.0}) {
            double P[3], Su[3], Sv[3], fp[3], fu[3], fv[3], x[2] = {u, v};
            ag_eval_srf_d1(u, v, srf, P, Su, Sv);
            const int o0[2] = {0, 0}, ou[2] = {1, 0}, ov[2] = {0, 1};
            ag_fitfn_eval(&f, x, o0, fp, &status);
            ag_fitfn_eval(&f, x, ou, fu, &status);
            ag_fitfn_eval(&f, x, ov, fv, &status);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(fp[k], P[k], 1e-12) << u << " " << v;
                EXPECT_NEAR(fu[k], Su[k], 1e-11) << u << " " << v;
                EXPECT_NEAR(fv[k], Sv[k], 1e-11) << u << " " << v;
            }
        }
    ag_fitfn_free_arrays(&f, &status);
    ag_free(&srf);
}

TEST_F(FitFunction, BasisWindowKeepsTheLargestFunctions)
{
    int degree = 3, spans = 4, status;
    AG_FIT_FN* f = ag_fitfn_new_uniform(1, &degree, &spans, 1, &status);
    int window[3];
    // Up to four functions are asked for, but only coefficients 2, 3 and 4 act at x = 2, with
    // values 1/6, 2/3 and 1/6. Status 1 reports that fewer were found than requested.
    ag_fitfn_basis_window(f, 2.0, 0, 4, window, 0, &status);
    // At an interior simple knot the cubic has three nonzero functions.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(window[0], 2 + 0 + 1 - 1);
    EXPECT_EQ(window[1], 3);
    EXPECT_EQ(window[2], 4);
    // With room for one function the window shrinks to index 3, whose 2/3 beats the 1/6 on either
    // side, and the request is met with status 0.
    ag_fitfn_basis_window(f, 2.0, 0, 1, window, 0, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(window[0], 3);
    EXPECT_EQ(window[2], 3);
    // A window of no functions is refused with -2.
    ag_fitfn_basis_window(f, 2.0, 0, 0, window, 0, &status);
    EXPECT_EQ(status, -2);
    ag_fitfn_basis_window(f, 2.0, 0, 2, window, 1, &status);
    EXPECT_EQ(status, -2);
    release(f);
}

TEST_F(FitFunction, IndexingAndStrides)
{
    int degree[3] = {1, 2, 1}, spans[3] = {2, 1, 3}, status;
    AG_FIT_FN* f = ag_fitfn_new_uniform(3, degree, spans, 3, &status);
    // Spans plus degree per variable: 2 + 1, 1 + 2 and 3 + 1.
    EXPECT_EQ(ag_fitfn_ncoef(f), 3 * 3 * 4);
    int strides[3];
    ag_fitfn_strides(f, strides, 0);
    EXPECT_EQ(strides[0], 12);
    EXPECT_EQ(strides[1], 4);
    EXPECT_EQ(strides[2], 1);
    // With the flag set, strides count doubles instead of coefficients, so each is multiplied by
    // the dimension 3.
    ag_fitfn_strides(f, strides, 1);
    EXPECT_EQ(strides[2], 3);
    EXPECT_EQ(strides[0], 36);
    int index[3] = {2, 1, 3};
    EXPECT_EQ(ag_fitfn_coef_at(f, index), f->coef[2 * 12 + 4 + 3]);

    // The odometer only turns the selected positions, last fastest.
    int limits[3] = {2, 3, 2}, at[3] = {0, 0, 0}, mask[3] = {1, 0, 1}, steps = 0;
    while (ag_multi_index_next(3, limits, at, mask))
        ++steps;
    // Two free positions with limit 2 give four combinations. The starting one is not counted as a
    // step, so three advances succeed before the odometer runs out.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(at[1], 0);
    release(f);
}

TEST_F(FitFunction, DividedDifferenceWeights)
{
    double w[4];
    EXPECT_EQ(ag_diff_weights(2, nullptr, w, nullptr, 0), 1);
    const double r6 = std::sqrt(6.0);
    // The second difference 1, -2, 1 is scaled to unit length, and its length is the square root
    // of 6.
    EXPECT_NEAR(w[0], 1 / r6, 1e-15);
    EXPECT_NEAR(w[1], -2 / r6, 1e-15);
    EXPECT_NEAR(w[2], 1 / r6, 1e-15);

    // Equal spacings give the same weights up to the sign of the leading
    // power; uneven ones weight the closer pair more.
    const double equal[] = {0.5, 0.5};
    EXPECT_EQ(ag_diff_weights(2, nullptr, w, equal, 0), 1);
    EXPECT_NEAR(std::fabs(w[1]), 2 / r6, 1e-9);
    EXPECT_NEAR(w[0], w[2], 1e-9);

    // The distances between neighbours are 5 and 1, which become the parameters 0, 5 and 6.
    double p0[2] = {0, 0}, p1[2] = {3, 4}, p2[2] = {3, 5};
    double* points[3] = {p0, p1, p2};
    EXPECT_EQ(ag_diff_weights(1, points, w, nullptr, 2), 1);
    // With two points the weights are -1/5 and 1/5 before scaling; scaling to unit length removes
    // the distance.
    EXPECT_NEAR(w[0], -std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(w[1], std::sqrt(0.5), 1e-15);
    EXPECT_EQ(ag_diff_weights(2, points, w, nullptr, 2), 1);
    // t = 0, 5, 6 (plus the small offsets): 1/30, -1/5, 1/6 in proportion.
    double n = std::sqrt(1.0 / 900 + 1.0 / 25 + 1.0 / 36);
    EXPECT_NEAR(w[0], 1.0 / 30 / n, 1e-6);
    EXPECT_NEAR(w[1], -1.0 / 5 / n, 1e-6);
    EXPECT_NEAR(w[2], 1.0 / 6 / n, 1e-6);
}

}  // namespace
