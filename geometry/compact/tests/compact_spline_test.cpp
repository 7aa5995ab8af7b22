// The compact spline against the kernel's node-list evaluation, its row
// loaders against the general loop, the edge cases at knots and ends, and
// conversion back to AG_SPLINE with shared knots.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/compact/compact_spline.h"
#include "geometry/compact/compact_spline_eval.h"
#include "geometry/compact/tests/compact_test_helpers.h"
#include "geometry/tests/kernel_fixture.h"

using kyAG::agCompactSpline;
using kyAG::agCompactSplineEval;

namespace {

class CompactSplineTest : public KernelTest {};

std::vector<double> knotsOfNodes(const AG_SPLINE* bs)
{
    std::vector<double> out;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        out.push_back(*q->t);
    return out;
}

std::vector<int> runsOfNodes(const AG_SPLINE* bs)
{
    std::vector<int> out;
    const double* last = nullptr;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next) {
        if (q->t == last)
            ++out.back();
        else
            out.push_back(1);
        last = q->t;
    }
    return out;
}

// A spline of degree p with the given node-list knots and control points
// 0, 1, 2, ... along x (y = j²).
AG_SPLINE* splineWithKnots(int p, const std::vector<double>& knots, int form = 0)
{
    int n = static_cast<int>(knots.size()) - 2 * p + 1;
    std::vector<double> cps;
    for (int j = 0; j < n + p; ++j) {
        cps.push_back(j);
        cps.push_back(j * j * 0.25);
    }
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(p, n, knots.data(), 0, cps.data(), 2, 0, &err);
    if (bs)
        bs->form = form;
    return bs;
}

}  // namespace

TEST_F(CompactSplineTest, EvaluationEqualsTheNodeListOnBothSidesOfKnots)
{
    std::mt19937 rng(102);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int p = 1; p <= 7; ++p)
        for (int dim = 2; dim <= 3; ++dim)
            for (int rational = 0; rational <= 1; ++rational) {
                SCOPED_TRACE(testing::Message() << "degree " << p << " dim " << dim << " rational " << rational);
                AG_SPLINE* bs = compact_test::randomSpline(rng, p, 5, dim, rational, p % 2 == 0);
                ASSERT_NE(bs, nullptr);
                agCompactSpline cs(bs);
                ASSERT_EQ(cs.dimh, dim + rational);
                std::vector<double> params;
                double t0, t1;
                cs.paramRange(&t0, &t1);
                for (int i = 0; i <= 5; ++i)
                    params.push_back(cs.knot(i));
                for (int i = 0; i < 20; ++i)
                    params.push_back(t0 + (t1 - t0) * unit(rng));
                const int n = p + 1;
                for (double t : params)
                    for (int side = -1; side <= 1; side += 2) {
                        std::vector<double> want((n + 1) * dim), got((n + 1) * dim);
                        std::vector<double*> w(n + 1), g(n + 1);
                        for (int k = 0; k <= n; ++k) {
                            w[k] = &want[k * dim];
                            g[k] = &got[k * dim];
                        }
                        ASSERT_GE(ag_eval(t, bs, side, n, w.data()), 0);
                        ASSERT_TRUE(cs.evalAt(t, side > 0, g.data(), n));
                        for (int k = 0; k <= n; ++k)
                            EXPECT_TRUE(compact_test::closeVectors(w[k], g[k], dim, 1e-14))
                                << "t " << t << " side " << side << " derivative " << k;
                    }
                ag_bs_free(reinterpret_cast<void**>(&bs));
            }
}

TEST_F(CompactSplineTest, DedicatedRowLoadersEqualTheGeneralLoop)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-1e3, 1e3);
    std::vector<double> cvs(7 * 4);
    double a[7 * 4], b[7 * 4];
    double* rowsA[7];
    double* rowsB[7];
    for (int r = 0; r < 7; ++r) {
        rowsA[r] = a + r * 4;
        rowsB[r] = b + r * 4;
    }
    for (int dim = 2; dim <= 3; ++dim)
        for (int rational = 0; rational <= 1; ++rational)
            for (int count = 2; count <= 6; ++count)
                for (int trial = 0; trial < 100000; ++trial) {
                    for (double& v : cvs)
                        v = value(rng);
                    int dimh = dim + rational;
                    bool mirrored = trial % 2 == 1;
                    const double* first = mirrored ? cvs.data() + (count - 1) * dimh : cvs.data();
                    long stride = mirrored ? -dimh : dimh;
                    kyAG::loadSplineRows(first, stride, count, dim, rational, rowsA);
                    kyAG::loadSplineRowsGeneral(first, stride, count, dim, rational, rowsB);
                    for (int r = 0; r < count; ++r)
                        for (int c = 0; c < dimh; ++c)
                            ASSERT_EQ(rowsA[r][c], rowsB[r][c]) << dim << " " << rational << " " << count;
                }
}

TEST_F(CompactSplineTest, UnrolledReductionsEqualTheGeneralLoop)
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> value(-10.0, 10.0), gap(0.0, 2.0), unit(0.0, 1.0);
    for (int p = 1; p <= 5; ++p)
        for (int dimh = 2; dimh <= 4; ++dimh) {
            const int dim = dimh == 4 ? 3 : dimh;
            agCompactSplineEval a, b;
            ASSERT_TRUE(a.configure(p, dim, dimh) && a.reserve(p + 2, dim, dimh));
            ASSERT_TRUE(b.configure(p, dim, dimh) && b.reserve(p + 2, dim, dimh));
            for (int trial = 0; trial < 100000; ++trial) {
                // Some knot gaps are 0, so the guarded divisions are taken too.
                double t = 0.0;
                for (int k = -p; k <= p + 1; ++k) {
                    a.knots[k] = b.knots[k] = t;
                    t += k == 0 ? 0.5 + gap(rng) : (trial % 3 == 0 ? 0.0 : gap(rng));
                }
                a.t = b.t = a.knots[0] + (a.knots[1] - a.knots[0]) * unit(rng);
                for (int r = 0; r <= p; ++r)
                    for (int c = 0; c < dimh; ++c)
                        a.rowTable[r][c] = b.rowTable[r][c] = c == dim ? 0.5 + unit(rng) : value(rng);
                const int n = trial % (p + 2);
                double outA[8][4], outB[8][4];
                double* pa[8];
                double* pb[8];
                for (int k = 0; k < 8; ++k) {
                    pa[k] = outA[k];
                    pb[k] = outB[k];
                }
                ASSERT_TRUE(a.evaluate(n, pa));
                ASSERT_TRUE(b.evaluateGeneral(n, pb));
                for (int k = 0; k <= n; ++k)
                    for (int c = 0; c < dim; ++c)
                        ASSERT_EQ(outA[k][c], outB[k][c]) << "degree " << p << " dimh " << dimh;
            }
        }
}

TEST_F(CompactSplineTest, OneSpanCubicAtItsEndsOpenAndClosed)
{
    // Open: t1 from the right is still the end point; closed: t1 wraps to t0.
    struct Case {
        int form;
        double t;
        double x;
    } cases[] = {{0, 1.0, 3.0}, {0, 0.0, 0.0}, {1, 1.0, 0.0}, {1, 0.0, 0.0}};
    for (const Case& c : cases) {
        AG_SPLINE* bs = splineWithKnots(3, {0, 0, 0, 1, 1, 1}, c.form);
        ASSERT_NE(bs, nullptr);
        agCompactSpline cs(bs);
        double P[2];
        double* outs[1] = {P};
        ASSERT_TRUE(cs.evalAt(c.t, true, outs, 0));
        EXPECT_DOUBLE_EQ(P[0], c.x) << "form " << c.form << " t " << c.t;
        ag_bs_free(reinterpret_cast<void**>(&bs));
    }
}

TEST_F(CompactSplineTest, TripleKnotGivesBothOneSidedDerivatives)
{
    AG_SPLINE* bs = splineWithKnots(3, {0, 0, 0, 1, 1, 1, 2, 2, 2});
    ASSERT_NE(bs, nullptr);
    agCompactSpline cs(bs);
    for (bool side : {false, true}) {
        double P[2], D[2], W[2], E[2];
        double* got[2] = {P, D};
        double* want[2] = {W, E};
        ASSERT_TRUE(cs.evalAt(1.0, side, got, 1));
        ASSERT_GE(ag_eval(1.0, bs, side ? 1 : -1, 1, want), 0);
        EXPECT_TRUE(compact_test::closeVectors(D, E, 2, 1e-14)) << "side " << side;
    }
    // The curve has a corner there: the two sides differ.
    double L[2], R[2], P[2];
    double* left[2] = {P, L};
    double* right[2] = {P, R};
    cs.evalAt(1.0, false, left, 1);
    cs.evalAt(1.0, true, right, 1);
    EXPECT_NE(L[1], R[1]);
    ag_bs_free(reinterpret_cast<void**>(&bs));
}

TEST_F(CompactSplineTest, DerivativesAboveTheDegreeAreZero)
{
    AG_SPLINE* bs = splineWithKnots(2, {0, 0, 1, 2, 2});
    agCompactSpline cs(bs);
    double out[6][2];
    for (auto& o : out)
        o[0] = o[1] = 99.0;
    double* outs[6] = {out[0], out[1], out[2], out[3], out[4], out[5]};
    ASSERT_TRUE(cs.evalAt(0.7, true, outs, 5));
    for (int k = 3; k <= 5; ++k)
        EXPECT_EQ(out[k][0], 0.0) << k;
    EXPECT_NE(out[2][1], 0.0);
    ag_bs_free(reinterpret_cast<void**>(&bs));
}

TEST_F(CompactSplineTest, RationalArcLiesOnTheCircleAndUnitWeightsDrop)
{
    const double h = std::sqrt(0.5);
    agCompactSpline cs(1, 2, 0, 2, true);
    const double knots[] = {0, 0, 0, 1, 1, 1};
    for (int i = -2; i <= 3; ++i)
        *cs.knotRef(i) = knots[i + 2];
    const double pts[3][3] = {{1, 0, 1}, {1, 1, h}, {0, 1, 1}};
    for (int j = 0; j < 3; ++j)
        for (int c = 0; c < 3; ++c)
            cs.cv(j)[c] = pts[j][c];
    for (double t = 0.0; t <= 1.0; t += 0.125) {
        double P[2];
        ASSERT_TRUE(cs.evalAt(t, P));
        EXPECT_NEAR(P[0] * P[0] + P[1] * P[1], 1.0, 1e-15) << t;
    }
    cs.checkWeights(1e-12);
    EXPECT_TRUE(cs.reallyRat);
    for (int j = 0; j < 3; ++j)
        cs.cv(j)[2] = 1.0;
    cs.resetDerived();
    cs.checkWeights(1e-12);
    EXPECT_FALSE(cs.reallyRat);
    ASSERT_TRUE(cs.dropWeights());
    EXPECT_EQ(cs.dimh, cs.dim);
    EXPECT_EQ(cs.cv(2)[1], 1.0);
}

TEST_F(CompactSplineTest, ZeroWeightAtThePointIsReportedNotReturnedUnscaled)
{
    agCompactSpline cs(1, 1, 0, 2, true);
    *cs.knotRef(-1) = 0;
    *cs.knotRef(0) = 0;
    *cs.knotRef(1) = 1;
    *cs.knotRef(2) = 1;
    const double pts[2][3] = {{1, 2, 0}, {3, 4, 1}};
    for (int j = 0; j < 2; ++j)
        for (int c = 0; c < 3; ++c)
            cs.cv(j)[c] = pts[j][c];
    double P[2] = {7, 7};
    EXPECT_FALSE(cs.evalAt(0.0, P));
    EXPECT_EQ(P[0], 7.0);
    EXPECT_TRUE(cs.evalAt(0.5, P));
}

TEST_F(CompactSplineTest, ToSplineSharesEqualKnotDoubles)
{
    AG_SPLINE* bs = splineWithKnots(2, {0, 0, 1, 2, 2});
    agCompactSpline cs(bs);
    EXPECT_EQ(cs.knot(-2), 0.0);
    EXPECT_EQ(cs.knot(4), 2.0);
    AG_SPLINE* back = cs.toSpline();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(knotsOfNodes(back), (std::vector<double>{0, 0, 1, 2, 2}));
    EXPECT_EQ(runsOfNodes(back), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(ag_compare(bs, back), 0);
    ag_bs_free(reinterpret_cast<void**>(&back));
    ag_bs_free(reinterpret_cast<void**>(&bs));
}

TEST_F(CompactSplineTest, CloseKnotsMergeOrArePushedApart)
{
    // Domain [0, 0.5]: the merge tolerance is 5e-11. The kernel's own
    // builder would merge the knots already, so the compact form is filled
    // by hand.
    struct Case {
        double gap;
        std::vector<int> runs;
        double second;
    } cases[] = {{1e-11, {1, 1, 2, 1, 1}, 0.2}, {7e-11, {1, 1, 1, 1, 1, 1}, 0.2 + 2e-10}};
    for (const Case& c : cases) {
        agCompactSpline cs(3, 2, 0, 2, false);
        const double knots[] = {-0.2, -0.1, 0.0, 0.2, 0.2 + c.gap, 0.5, 0.6, 0.7};
        for (int i = -2; i <= 5; ++i)
            *cs.knotRef(i) = knots[i + 2];
        for (int j = 0; j < 5; ++j)
            cs.cv(j)[0] = cs.cv(j)[1] = j;
        AG_SPLINE* back = cs.toSpline();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(runsOfNodes(back), c.runs) << c.gap;
        EXPECT_EQ(knotsOfNodes(back)[3], c.second) << c.gap;
        ag_bs_free(reinterpret_cast<void**>(&back));
    }
}

TEST_F(CompactSplineTest, RoundTripThroughTheCompactFormComparesEqual)
{
    std::mt19937 rng(3);
    for (int p = 1; p <= 5; ++p)
        for (int rational = 0; rational <= 1; ++rational) {
            AG_SPLINE* bs = compact_test::randomSpline(rng, p, 4, 3, rational, true);
            agCompactSpline cs(bs);
            agCompactSpline copy(cs);
            AG_SPLINE* back = copy.toSpline();
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(ag_compare(bs, back), 0) << "degree " << p << " rational " << rational;
            ag_bs_free(reinterpret_cast<void**>(&back));
            ag_bs_free(reinterpret_cast<void**>(&bs));
        }
}

TEST_F(CompactSplineTest, SetDomainOnAPeriodicSplineJoinsTailAndHead)
{
    AG_SPLINE* bs = splineWithKnots(2, {-1, 0, 1, 2, 3, 4, 5});
    ASSERT_NE(bs, nullptr);
    bs->form = 2;
    agCompactSpline cs(bs);
    double before[2], after[2];
    ASSERT_TRUE(cs.evalAt(3.5, before));
    bool changed = false;
    ASSERT_TRUE(cs.setDomain(-0.5, 1.5, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(cs.form, 0);
    double t0, t1;
    cs.paramRange(&t0, &t1);
    EXPECT_DOUBLE_EQ(t0, -0.5);
    EXPECT_DOUBLE_EQ(t1, 1.5);
    // -0.5 on the new domain is 3.5 on the old one.
    ASSERT_TRUE(cs.evalAt(-0.5, after));
    EXPECT_TRUE(compact_test::closeVectors(before, after, 2, 1e-12));
    ag_bs_free(reinterpret_cast<void**>(&bs));
}

TEST_F(CompactSplineTest, PeriodicReductionKeepsTheEnd)
{
    struct Case {
        double t, want;
    } cases[] = {{-0.5, 1.5}, {2.0 + 2 * 2.0, 2.0}, {0.0, 0.0}, {2.0, 2.0}, {7.5, 1.5}};
    for (const Case& c : cases) {
        double t = c.t;
        ag_param_reduce_period(&t, 0.0, 2.0);
        EXPECT_DOUBLE_EQ(t, c.want) << c.t;
    }
}

namespace {
std::vector<std::string>& dumpLines()
{
    static std::vector<std::string> lines;
    return lines;
}
void collectLine(const char* line) { dumpLines().push_back(line); }
}  // namespace

TEST_F(CompactSplineTest, DumpOfALine)
{
    agCompactSpline line(1, 1, 0, 2, false);
    const double knots[] = {0, 0, 1, 1};
    for (int i = -1; i <= 2; ++i)
        *line.knotRef(i) = knots[i + 1];
    line.cv(0)[0] = 0.5;
    line.cv(0)[1] = 1;
    line.cv(1)[0] = 2;
    line.cv(1)[1] = -3.25;
    dumpLines().clear();
    line.dump(collectLine);
    const std::vector<std::string> want = {
        "--------------------",
        "agCompactSpline: degree: 1",
        "                 span: 1",
        "                 form: 0",
        "                 dim dimh: 2 2",
        "                  input rat: 0 really rat: 0",
        "knots: ",
        "       : 0.000000",
        "       : 0.000000",
        "       : 1.000000",
        "       : 1.000000",
        "CVs:",
        "  cv: 0.500000 1.000000 ",
        "  cv: 2.000000 -3.250000 ",
    };
    EXPECT_EQ(dumpLines(), want);
}
