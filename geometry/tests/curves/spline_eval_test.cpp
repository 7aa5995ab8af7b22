// Spline evaluation against SciPy's values (both sides of knots,
// extrapolation, periodic wrap), the rational circle in closed form, the
// basis functions, power forms and the allocation-free evaluation.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "geometry/tests/curves/spline_helpers.h"

namespace {

using namespace spline_test;
using SplineEval = KernelTest;

// One reference evaluation: the parameter, the side of a knot it is taken from, and the highest
// derivative order. Row k of derivs holds derivative k, so the comparison needs n + 1 rows.
struct Evaluation {
    double t;
    int side, n;
    Points derivs;
};

struct Case {
    std::string name;
    int degree = 0, dim = 0, periodic = 0, spans = 0;
    std::vector<double> knots;
    Points cps;
    std::vector<Evaluation> evals;
};

// Reads from the stream's current position, so the tag must already be consumed. It stops at the
// end of the line or at the first token that is not a number; nothing left gives an empty vector.
std::vector<double> numbers(std::istringstream& in)
{
    std::vector<double> v;
    double x;
    while (in >> x)
        v.push_back(x);
    return v;
}

// Line-based parser in which each row belongs to the most recent record: knots, cp and eval go to
// the last case, d to the last evaluation of that case. A case line must therefore precede its
// data and an eval line its d rows, because back() needs a non-empty vector. Other tags and blank
// lines are skipped.
std::vector<Case> read_reference()
{
    std::ifstream file(std::string(QM_GEOMETRY_TEST_DIR) + "/spline_reference.txt");
    std::vector<Case> cases;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "case") {
            cases.emplace_back();
            // The reference is used only to fill this header, since the next emplace_back may move
            // the cases.
            Case& c = cases.back();
            in >> c.name >> c.degree >> c.dim >> c.periodic >> c.spans;
        } else if (tag == "knots") {
            cases.back().knots = numbers(in);
        } else if (tag == "cp") {
            cases.back().cps.push_back(numbers(in));
        } else if (tag == "eval") {
            Evaluation e;
            in >> e.t >> e.side >> e.n;
            cases.back().evals.push_back(e);
        } else if (tag == "d") {
            cases.back().evals.back().derivs.push_back(numbers(in));
        }
    }
    return cases;
}

double relative_error(const std::vector<double>& ours, const std::vector<double>& ref)
{
    // Starting at 1 makes the error absolute for small references and relative for large ones. For
    // {3, -200} the scale is 200, so a tolerance of 1e-12 admits a distance of 2e-10; for {0.01}
    // the scale stays 1.
    double scale = 1.0;
    for (double x : ref)
        scale = std::max(scale, std::fabs(x));
    return dist(ours, ref) / scale;
}

TEST_F(SplineEval, AgreesWithScipyOnBothSidesOfKnotsOutsideTheDomainAndAcrossThePeriod)
{
    std::vector<Case> cases = read_reference();
    // An unreadable reference file yields no cases, and the loop below would then pass without
    // comparing anything.
    ASSERT_EQ(cases.size(), 8u);
    ag_g1_check_off();  // random control points meet at an angle at full knots
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AG_SPLINE* bs = make(c.degree, c.knots, c.cps);
        ASSERT_NE(bs, nullptr);
        // The form has to be set before the check and the evaluations, so that both see the spline
        // as periodic.
        if (c.periodic)
            bs->form = 2;
        EXPECT_EQ(ag_check(bs), 0);
        for (const Evaluation& e : c.evals) {
            SCOPED_TRACE(testing::Message() << "t " << e.t << " side " << e.side);
            // The 99.0 fill makes a row that the evaluation leaves unwritten show up as a mismatch
            // instead of passing as a plausible zero.
            Points out(e.n + 1, std::vector<double>(c.dim, 99.0));
            std::vector<double*> ptrs;
            for (auto& row : out)
                ptrs.push_back(row.data());
            // Both 0 and 1 are accepted, because 1 only reports limited continuity at a knot; a
            // negative result stops the test before the rows are compared.
            ASSERT_GE(ag_eval(e.t, bs, e.side, e.n, ptrs.data()), 0);
            for (int k = 0; k <= e.n; ++k)
                EXPECT_LE(relative_error(out[k], e.derivs[k]), 1e-12) << "derivative " << k;
        }
        ag_free(&bs);
    }
}

// A knot of multiplicity m in a cubic leaves 3 - m continuous derivatives: 2 at t = 1 and 1 at t =
// 2. The evaluation returns 1 once the requested order exceeds that. The knot list holds points +
// degree - 1 values, here 7 + 3 - 1 = 9, so an end knot is repeated three times and not four.
TEST_F(SplineEval, SideMethodFlagsKnotsWhoseContinuityIsBelowTheRequest)
{
    // Cubic with a simple knot at 1 and a double knot at 2.
    AG_SPLINE* bs = make(3, {0, 0, 0, 1, 2, 2, 3, 3, 3}, {{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}, {5, 2}, {6, 0}});
    double p[2], d1[2], d2[2], d3[2];
    double* out[4] = {p, d1, d2, d3};
    EXPECT_EQ(ag_eval(1.0, bs, 1, 2, out), 0) << "C2 at a simple knot";
    EXPECT_EQ(ag_eval(1.0, bs, 1, 3, out), 1);
    EXPECT_EQ(ag_eval(2.0, bs, -1, 1, out), 0) << "C1 at a double knot";
    EXPECT_EQ(ag_eval(2.0, bs, -1, 2, out), 1);
    // The sum rounds to the next double above 2, about 4.4e-16 away, so an exact comparison with
    // the knot would miss it.
    EXPECT_EQ(ag_eval(2.0 + 3 * 2.2e-16, bs, 1, 2, out), 1) << "within rounding of the knot";
    // Inside a span all derivatives are continuous, so even the third raises no flag.
    EXPECT_EQ(ag_eval(0.5, bs, 1, 3, out), 0);
    ag_free(&bs);
}

// The rational quadratic quarter arc from (1, 0) to (0, 1) in closed form:
// C = A/W with the quotient rule for the first two derivatives.
void closed_form_quarter(double u, double* C, double* C1, double* C2)
{
    // The middle weight is the cosine of half the 90 degree arc. At u = 0.5 it gives W = 0.8536
    // and A = 0.6036 in both coordinates, hence C = 0.7071, the point at 45 degrees.
    const double w = std::sqrt(0.5);
    double P[3][2] = {{1, 0}, {1, 1}, {0, 1}}, ws[3] = {1, w, 1};
    // Quadratic Bernstein polynomials, followed by their first and second derivatives. The
    // polynomials sum to 1 and each derivative row sums to 0 for every u.
    double B[3] = {(1 - u) * (1 - u), 2 * u * (1 - u), u * u};
    double B1[3] = {-2 * (1 - u), 2 - 4 * u, 2 * u}, B2[3] = {2, -4, 2};
    double W = 0, W1 = 0, W2 = 0;
    for (int i = 0; i < 3; ++i) {
        W += B[i] * ws[i];
        W1 += B1[i] * ws[i];
        W2 += B2[i] * ws[i];
    }
    for (int d = 0; d < 2; ++d) {
        double A = 0, A1 = 0, A2 = 0;
        for (int i = 0; i < 3; ++i) {
            A += B[i] * ws[i] * P[i][d];
            A1 += B1[i] * ws[i] * P[i][d];
            A2 += B2[i] * ws[i] * P[i][d];
        }
        C[d] = A / W;
        C1[d] = (A1 * W - A * W1) / (W * W);
        // Differentiating A1 * W - A * W1 cancels the A1 * W1 terms, which leaves A2 * W - A * W2;
        // the second part comes from the derivative of 1 / W^2.
        C2[d] = (A2 * W - A * W2) / (W * W) - 2 * W1 * (A1 * W - A * W1) / (W * W * W);
    }
}

TEST_F(SplineEval, RationalCircleMatchesItsClosedForm)
{
    // The circle is tested as built and again after conversion to homogeneous form; the results
    // must not depend on how the points are stored.
    for (int rat : {1, -1}) {
        SCOPED_TRACE(rat);
        AG_SPLINE* circle = unit_circle();
        if (rat == -1)
            ag_bs_to_homogeneous(circle);
        EXPECT_EQ(ag_check(circle), 0);
        for (int i = 0; i <= 400; ++i) {
            double t = 4.0 * i / 400;
            int side = i % 2 ? 1 : -1;
            // Each quarter covers one unit of t. From the right, t = 1.01 gives quarter 1 and u =
            // 0.01; from the left, t = 1 gives quarter 0 and u = 1, the end of the earlier span.
            // The clamps keep the index within 0 to 3.
            int quarter = side > 0 ? std::min(3, (int)std::floor(t)) : std::max(0, (int)std::ceil(t) - 1);
            double u = t - quarter;
            // Position and first derivative agree across the seam, but the tangential part of the
            // second derivative changes sign, about 0.83 after it and -0.83 before it. Comparing
            // with quarter 0 would therefore fail on C2.
            if (side < 0 && t == 0.0)
                quarter = 3, u = 1.0;  // closed: the left limit wraps
            double C[2], C1[2], C2[2];
            closed_form_quarter(u, C, C1, C2);
            // Rotate the first quarter's values onto the quarter that holds t.
            double c = std::cos(quarter * M_PI / 2), s = std::sin(quarter * M_PI / 2);
            // Multiples of 90 degrees have sines and cosines of 0 or ±1; rounding removes residues
            // such as cos(pi/2) = 6e-17, so the rotation adds no error of its own.
            auto rot = [&](const double* v) {
                return std::vector<double>{std::round(c) * v[0] - std::round(s) * v[1],
                                           std::round(s) * v[0] + std::round(c) * v[1]};
            };
            double p[2], d1[2], d2[2];
            double* out[3] = {p, d1, d2};
            ASSERT_GE(ag_eval(t, circle, side, 2, out), 0);
            EXPECT_LE(relative_error({p[0], p[1]}, rot(C)), 1e-12) << t;
            EXPECT_LE(relative_error({d1[0], d1[1]}, rot(C1)), 1e-12) << t;
            EXPECT_LE(relative_error({d2[0], d2[1]}, rot(C2)), 1e-12) << t;
            EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-15);
        }
        ag_free(&circle);
    }
}

TEST_F(SplineEval, DerivativesAboveTheDegreeAreZeroAlsoForRationalSplines)
{
    AG_SPLINE* circle = unit_circle();
    // Six rows of two coordinates, for orders 0 to 5: derivative k starts at index 2k, so indices
    // 6 and 7 hold the third derivative.
    std::vector<double> rows(2 * 6, 7.0);
    double* out[6];
    for (int k = 0; k < 6; ++k)
        out[k] = &rows[2 * k];
    ASSERT_GE(ag_eval(0.3, circle, 1, 5, out), 0);
    // The weight is not constant: third derivatives of the quotient are not 0.
    EXPECT_GT(std::fabs(rows[6]) + std::fabs(rows[7]), 1e-3);
    AG_SPLINE* line = make(1, {0, 1}, {{0, 0}, {2, 1}});
    // The buffer is not cleared after the circle, so the zeros expected below must be written by
    // this call. Index 4 is x of the second derivative and index 7 is y of the third.
    ASSERT_GE(ag_eval(0.3, line, 1, 3, out), 0);
    EXPECT_EQ(rows[4], 0.0);
    EXPECT_EQ(rows[7], 0.0);
    ag_free(&circle);
    ag_free(&line);
}

// Each coordinate of a polynomial spline is evaluated on its own from the
// knots and the parameter, so a copy carrying two more coordinates gives
// the leading ones bit for bit. Small cubics take fixed-size steps and the
// padded copies (six coordinates) the general triangle: this holds the two
// roads to one answer, on both sides of simple, double and triple knots,
// outside the domain and across a period.
TEST_F(SplineEval, CubicsGiveTheBitsOfTheGeneralTriangleInEveryDimension)
{
    // The value depends on the point index and the coordinate index but not on the dimension, so
    // both copies share their leading coordinates exactly. For i = 3, d = 1 it is 2.25 - 0.5 +
    // 2/3.
    auto coordinate = [](int i, int d) { return (i % 5) * 0.75 - d * 0.5 + (i * (d + 2) % 7) / 3.0; };
    // Comparing bytes is stricter than ==, as it also tells 0.0 from -0.0.
    auto same_bits = [](const double* a, const double* b, int n) { return std::memcmp(a, b, n * sizeof(double)) == 0; };
    for (int periodic = 0; periodic < 2; ++periodic) {
        for (int dim = 1; dim <= 4; ++dim) {
            SCOPED_TRACE(testing::Message() << "dim " << dim << " periodic " << periodic);
            AG_SPLINE* curves[2];
            for (int pad = 0; pad < 2; ++pad) {
                int d = dim + 2 * pad;
                if (periodic) {
                    curves[pad] = ag_bs_alloc_knots(d, nullptr, nullptr, 0, 3, 5, 0, 2, 1);
                    // Taking i % 5 gives node 5 the point of node 0, and so on, so the control
                    // points repeat over the period. The formula alone would not do this, because
                    // its last term repeats every 7 indices.
                    int i = 0;
                    for (AG_CNODE* q = curves[pad]->node0; q; q = q->next, ++i)
                        for (int c = 0; c < d; ++c)
                            q->Pw[c] = coordinate(i % 5, c);
                } else {
                    Points cps;
                    for (int i = 0; i < 12; ++i) {
                        cps.emplace_back();
                        for (int c = 0; c < d; ++c)
                            cps.back().push_back(coordinate(i, c));
                    }
                    // Twelve points of degree 3 need 12 + 3 - 1 = 14 knots. The inner ones are
                    // simple at 0.7, 2.2 and 4, double at 1.5 and triple at 3.1, where even the
                    // first derivative may differ between the sides.
                    curves[pad] = make(3, {0, 0, 0, 0.7, 1.5, 1.5, 2.2, 3.1, 3.1, 3.1, 4, 4.9, 4.9, 4.9}, cps);
                }
                ASSERT_NE(curves[pad], nullptr);
            }
            // The knots themselves are included because evenly spaced samples would mostly miss
            // them, and the two sides can differ only there.
            std::vector<double> params = knot_values(curves[0]);
            std::vector<double> dom = domain(curves[0]);
            // i = 0 and i = 199 land on the ends of the domain; the remaining indices reach about
            // a tenth of its length beyond each end.
            for (int i = -20; i <= 220; ++i)
                params.push_back(dom[0] + (dom[1] - dom[0]) * i / 199.0);
            for (double t : params) {
                for (int side : {-1, 1}) {
                    for (int n = 0; n <= 3; ++n) {
                        double small[4][4], padded[4][6];
                        double* out_small[4] = {small[0], small[1], small[2], small[3]};
                        double* out_padded[4] = {padded[0], padded[1], padded[2], padded[3]};
                        // The returned continuity flags must agree as well as the values.
                        ASSERT_EQ(ag_eval(t, curves[0], side, n, out_small),
                                  ag_eval(t, curves[1], side, n, out_padded));
                        for (int k = 0; k <= n; ++k)
                            EXPECT_TRUE(same_bits(small[k], padded[k], dim))
                                << "t " << t << " side " << side << " derivative " << k << " of " << n;
                    }
                }
            }
            for (AG_SPLINE* bs : curves)
                ag_free(&bs);
        }
    }
}

TEST_F(SplineEval, OrdinaryEvaluationMakesNoHeapAllocation)
{
    for (int p = 1; p <= 6; ++p) {
        for (int dim = 1; dim <= 4; ++dim) {
            for (int rational = 0; rational < 2; ++rational) {
                Points cps;
                for (int i = 0; i < p + 3; ++i) {
                    std::vector<double> row(dim);
                    for (int d = 0; d < dim; ++d)
                        row[d] = std::sin(i * 1.3 + d);
                    // The weight follows the dim coordinates and cycles through 1, 1.25 and 1.5,
                    // so it is positive and not constant.
                    if (rational)
                        row.push_back(1.0 + 0.25 * (i % 3));
                    cps.push_back(row);
                }
                std::vector<double> knots;
                // Clamping repeats each end knot p times and leaves 1 and 2 as simple inner knots.
                // For p = 2 the list is 0, 0, 1, 2, 3, 3.
                for (int i = 0; i < p + 3 + p - 1; ++i)
                    knots.push_back(std::clamp(i - p + 1, 0, 3));
                AG_SPLINE* bs = make(p, knots, cps, rational);
                ASSERT_NE(bs, nullptr);
                long before = kernel_test::total_allocations();
                std::vector<double> rows(5 * (p + 2));
                std::vector<double*> out;
                // Order p + 1 is one above the degree, so the evaluation also has to handle
                // derivatives beyond it; that takes p + 2 rows.
                for (int k = 0; k <= p + 1; ++k)
                    out.push_back(&rows[5 * k]);
                for (int i = 0; i <= 50; ++i) {
                    // Runs from -0.5 to 3.5 over the domain 0 to 3, so extrapolation at both ends
                    // is covered too.
                    double t = -0.5 + 4.0 * i / 50;
                    EXPECT_GE(ag_eval(t, bs, i % 2 ? 1 : -1, p + 1, out.data()), 0);
                    EXPECT_GE(ag_eval_d1(t, bs, out[0], out[1]), 0);
                }
                EXPECT_EQ(kernel_test::total_allocations(), before)
                    << "degree " << p << " dim " << dim << " rational " << rational;
                ag_free(&bs);
            }
        }
    }
}

TEST_F(SplineEval, BasisFunctionsMatchTheSplineTheyBuild)
{
    double knots[] = {-2, -1, 0, 1, 2, 3};
    double row0[4], row1[4], row2[4], row3[4], row4[4], row5[4];
    double* rows[6] = {row0, row1, row2, row3, row4, row5};
    // The pointer addresses the left knot of the span, here 0 in [0, 1], with two knots before it
    // and three from there on after it counted as 1, 2 and 3. Passing the start of the array would
    // select a different span.
    ag_basis_derivs(knots + 2, 3, 0.0, rows, 5);
    EXPECT_NEAR(row0[0], 1.0 / 6, 1e-15);
    EXPECT_NEAR(row0[1], 2.0 / 3, 1e-15);
    EXPECT_NEAR(row0[2], 1.0 / 6, 1e-15);
    EXPECT_EQ(row0[3], 0.0);
    // The basis functions sum to 1 everywhere, so their derivatives sum to 0.
    EXPECT_NEAR(row1[0] + row1[1] + row1[2] + row1[3], 0.0, 1e-15);
    for (double x : row4)
        EXPECT_EQ(x, 0.0);
    for (double x : row5)
        EXPECT_EQ(x, 0.0);
    double lin[] = {0, 1}, out[2];
    // The last argument selects a single derivative order. On [0, 1] the first linear function is
    // 1 - t, giving 0.75 at 0.25, then slope -1, then 0.
    ag_basis_deriv(lin, 1, 0.25, out, 0);
    EXPECT_DOUBLE_EQ(out[0], 0.75);
    ag_basis_deriv(lin, 1, 0.25, out, 1);
    EXPECT_DOUBLE_EQ(out[0], -1.0);
    ag_basis_deriv(lin, 1, 0.25, out, 2);
    EXPECT_EQ(out[1], 0.0);

    // Weighted sums of the (rational) basis reproduce the spline's derivatives.
    AG_SPLINE* circle = unit_circle();
    double t = 1.37;
    // The current node must be on the span that holds t before the knots and control points are
    // read from it.
    circle->node = ag_bs_span_node_at(circle, t);
    double* u = circle->node->t;
    double N[3][3], R[3][3];
    double *Nr[3] = {N[0], N[1], N[2]}, *Rr[3] = {R[0], R[1], R[2]};
    // A quadratic span needs four knots, one before its left end and two after. Passing ks + 1
    // again makes the pointer address the left knot.
    double ks[4] = {*circle->node->prev->t, *u, *circle->node->next->t, *circle->node->next->next->t};
    ag_basis_derivs(ks + 1, 2, t, Nr, 2);
    double w[3];
    AG_CNODE* q = circle->node;
    // The three control points that act on the span are reached by walking forward from its node;
    // the weight sits after x and y.
    for (int i = 0; i < 3; ++i, q = q->next)
        w[i] = q->Pw[2];
    ag_rat_basis_derivs(2, Nr, 2, w, Rr);
    double p[2], d1[2], d2[2];
    double* vals[3] = {p, d1, d2};
    ASSERT_GE(ag_eval(t, circle, 1, 2, vals), 0);
    for (int k = 0; k < 3; ++k) {
        double sum[2] = {0, 0};
        q = circle->node;
        // R already includes the weights, so the stored x and y must be plain coordinates;
        // premultiplied points would count the weight twice.
        for (int i = 0; i < 3; ++i, q = q->next)
            for (int d = 0; d < 2; ++d)
                sum[d] += R[k][i] * q->Pw[d];
        EXPECT_LE(relative_error({sum[0], sum[1]}, {vals[k][0], vals[k][1]}), 1e-12) << k;
    }
    ag_free(&circle);
}

TEST_F(SplineEval, PowerAndUnitFormsEvaluateOnTheirOwnParameters)
{
    AG_SPLINE* bez = make(3, {2, 2, 2, 5, 5, 5}, {{0, 0}, {1, 3}, {3, 3}, {4, -1}});
    // The conversions work in place, so a copy is converted and bez remains the reference.
    AG_SPLINE* power = (AG_SPLINE*)ag_copy(bez);
    ag_bs_bezier_to_power(power);
    EXPECT_LE(max_difference(power, bez, 1.5, 5.5, 200), 1e-12) << "POWER in t";
    ag_bs_power_std_convert(power);
    EXPECT_EQ(power->ctype, AG_POWER_STD);
    EXPECT_LE(max_difference(power, bez, 1.5, 5.5, 200), 1e-12) << "POWER_STD in t";
    double d1[2], p[2], ref1[2];
    ag_bs_power_eval_d1(3.3, power, d1);
    ag_eval_d1(3.3, bez, p, ref1);
    EXPECT_LE(dist({d1[0], d1[1]}, {ref1[0], ref1[1]}), 1e-12);
    // The same call switches back, so a second conversion must restore both the type and the
    // curve.
    ag_bs_power_std_convert(power);
    EXPECT_EQ(power->ctype, AG_POWER);
    EXPECT_LE(max_difference(power, bez, 1.5, 5.5, 200), 1e-12);

    AG_SPLINE* unit = (AG_SPLINE*)ag_copy(bez);
    // Only the type changes: points and knots stay as they are, while the parameter now runs over
    // [0, 1] instead of [2, 5].
    unit->ctype = AG_BEZIER01;
    EXPECT_EQ(domain(unit), std::vector<double>({0, 1}));
    // Maps the unit parameter to the original one, for instance 0.4 to 3.2.
    auto on_unit = [](double s) { return 2 + 3 * s; };
    EXPECT_LE(max_difference(unit, bez, -0.2, 1.2, 200, on_unit), 1e-12);
    double u1[2];
    ag_eval_d1(0.4, unit, p, u1);
    ag_eval_d1(on_unit(0.4), bez, p, ref1);
    EXPECT_LE(dist({u1[0], u1[1]}, {3 * ref1[0], 3 * ref1[1]}), 1e-12) << "d/ds = 3 d/dt";
    EXPECT_EQ(*unit->node0->t, 2.0) << "the knots come back after the call";
    double P[2];
    AG_CNODE out = {nullptr, nullptr, P, nullptr};
    // The result tells whether the parameter lies in the span. Accepting 0.5 shows that the unit
    // range is used, since 0.5 is outside the stored knots 2 to 5.
    EXPECT_EQ(ag_bs_eval_in_span(0.5, 0, unit, &out), 1);
    EXPECT_EQ(ag_bs_eval_in_span(1.5, 0, unit, &out), 0);
    ag_bs_bezier_to_power(unit);
    EXPECT_EQ(unit->ctype, AG_POWER01);
    EXPECT_LE(max_difference(unit, bez, -0.2, 1.2, 200, on_unit), 1e-12);
    ag_bs_power_to_bezier(unit);
    EXPECT_EQ(unit->ctype, 0) << "a cubic keeps no special type";
    for (AG_SPLINE* bs : {bez, power, unit})
        ag_free(&bs);
}

// The draw hook receives no user data, so its record lives in a function-local static. Points
// accumulate across draws, and the expected count of 12 holds for a single recorded draw.
std::vector<std::vector<double>>& drawn()
{
    static std::vector<std::vector<double>> points;
    return points;
}

// Copies four values per point, so the record does not depend on the caller's buffers after the
// hook returns.
int record_draw(int n, double** points)
{
    for (int i = 0; i < n; ++i)
        drawn().push_back({points[i][0], points[i][1], points[i][2], points[i][3]});
    return 0;
}

TEST_F(SplineEval, DrawHandsEachSpanAsHomogeneousBezierPoints)
{
    AG_SPLINE* circle = unit_circle();
    EXPECT_EQ(ag_draw(circle), -1) << "no draw hook";
    ag_set_draw_fn(record_draw);
    EXPECT_EQ(ag_draw(circle), 0);
    // The hook is global state; clearing it restores the condition that the -1 check above relies
    // on.
    ag_set_draw_fn(nullptr);
    ASSERT_EQ(drawn().size(), 12u) << "four spans of three points";
    const double w = std::sqrt(0.5);
    // Points arrive as x, y, z and weight, with z = 0 for this planar curve. The middle point (1,
    // 1) arrives multiplied by its weight, so x, y and weight are all about 0.7071.
    EXPECT_EQ(drawn()[0], std::vector<double>({1, 0, 0, 1}));
    EXPECT_NEAR(drawn()[1][0], w, 1e-15);
    EXPECT_NEAR(drawn()[1][1], w, 1e-15);
    EXPECT_NEAR(drawn()[1][3], w, 1e-15);
    ag_free(&circle);
}

TEST_F(SplineEval, HomogeneousEvaluationCarriesTheWeight)
{
    AG_SPLINE* circle = unit_circle();
    // h has room for x, y and the weight. At the middle of the first quarter these are about
    // 0.6036, 0.6036 and 0.8536, and dividing gives the point (0.7071, 0.7071).
    double h[3], p[2];
    AG_CNODE out = {nullptr, nullptr, h, nullptr};
    circle->node = ag_bs_span_node_at(circle, 0.5);
    ASSERT_EQ(ag_bs_eval_homog(0.5, 0, circle, &out), 0);
    ASSERT_EQ(ag_bs_eval_pt(0.5, circle, p), 0);
    EXPECT_NEAR(h[0] / h[2], p[0], 1e-15);
    EXPECT_NEAR(h[1] / h[2], p[1], 1e-15);
    EXPECT_EQ(circle->rat, 1) << "the stored form is untouched";
    ag_free(&circle);
}

}  // namespace
