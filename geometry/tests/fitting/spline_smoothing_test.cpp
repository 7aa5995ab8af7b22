// Spline fits with conditions and smoothing: end points and tangents,
// periodic ties, soft and hard tangent and derivative-normal conditions and
// derivative smoothing against a dense NumPy solve of the same problem; hard
// conditions that hold exactly; refusals and failed solves that are
// reported and leave the spline as it was.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using SplineSmoothing = KernelTest;
using Vec = std::vector<double>;

struct Case {
    std::string entry;
    int degree = 0, dim = 0, periodic = 0, n = 0, m = 0;
    double a = 0, b = 0;
    Vec knots, u, w;
    std::map<std::string, std::map<int, Vec>> rows;  // P, D, G by i; Q, T, H by j
    std::map<std::string, Vec> ends;                 // S, E, TS, TE
    std::vector<Vec> coefs;

    // Pointer arrays with nulls where a row is absent; null when none is.
    std::vector<double*> table(const std::string& key, int count)
    {
        std::vector<double*> out(count, nullptr);
        for (auto& [i, v] : rows[key])
            out[i] = v.data();
        return out;
    }
    const double* end(const std::string& key) const
    {
        auto it = ends.find(key);
        return it == ends.end() ? nullptr : it->second.data();
    }
};

Vec numbers(std::istringstream& in)
{
    Vec v;
    for (double x; in >> x;)
        v.push_back(x);
    return v;
}

std::vector<Case> cases()
{
    std::ifstream in(std::string(QM_GEOMETRY_TEST_DIR) + "/spline_smoothing_reference.txt");
    std::vector<Case> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (key == "case") {
            out.emplace_back();
            Case& c = out.back();
            ls >> c.entry >> c.degree >> c.dim >> c.periodic >> c.n >> c.m >> c.a >> c.b;
            c.u.resize(c.n);
            c.w.resize(c.m);
            continue;
        }
        Case& c = out.back();
        if (key == "K") {
            c.knots = numbers(ls);
        } else if (key == "U" || key == "W") {
            int i;
            ls >> i;
            (key == "U" ? c.u : c.w)[i] = numbers(ls)[0];
        } else if (key == "C") {
            c.coefs.push_back(numbers(ls));
        } else if (key == "S" || key == "E" || key == "TS" || key == "TE") {
            c.ends[key] = numbers(ls);
        } else if (key != "end") {
            int i;
            ls >> i;
            c.rows[key][i] = numbers(ls);
        }
    }
    return out;
}

AG_SPLINE* spline_for(const Case& c)
{
    int spans = static_cast<int>(c.knots.size()) - 2 * c.degree + 1, err = 0;
    AG_SPLINE* bs = ag_bs_build(c.degree, spans, c.knots.data(), 0, nullptr, c.dim, 0, &err);
    if (bs && c.periodic)
        ag_bs_set_form(bs, 2);
    return bs;
}

std::vector<Vec> control_points(AG_SPLINE* bs)
{
    std::vector<Vec> out;
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        out.emplace_back(q->Pw, q->Pw + bs->dim);
    return out;
}

Vec eval(AG_SPLINE* bs, double t, int order)
{
    std::vector<Vec> d(order + 1, Vec(bs->dim));
    std::vector<double*> out;
    for (Vec& v : d)
        out.push_back(v.data());
    ag_eval(t, bs, 1, order, out.data());
    return d[order];
}

int run(Case& c, AG_SPLINE* bs)
{
    std::vector<double*> P = c.table("P", c.n);
    if (c.entry == "step")
        return ag_bs_fit_step(bs, c.n, P.data(), c.u.data(), c.end("S"), c.end("TS"), c.end("E"), c.end("TE"), c.a,
                              c.b);
    std::vector<double*> D = c.table("D", c.n), G = c.table("G", c.n);
    std::vector<double*> Q = c.table("Q", c.m), T = c.table("T", c.m), H = c.table("H", c.m);
    auto or_null = [&](std::vector<double*>& v, const char* key) { return c.rows[key].empty() ? nullptr : v.data(); };
    return ag_bs_fit_constrained(bs, c.n, P.data(), or_null(D, "D"), or_null(G, "G"), c.u.data(), c.m, Q.data(),
                                 or_null(T, "T"), or_null(H, "H"), c.w.data(), c.a, c.b);
}

TEST_F(SplineSmoothing, FitsEqualTheReferenceAndHoldTheirConditions)
{
    std::vector<Case> all = cases();
    ASSERT_EQ(all.size(), 6u);
    for (Case& c : all) {
        SCOPED_TRACE(testing::Message() << c.entry << " dim " << c.dim << " periodic " << c.periodic << " a " << c.a
                                        << " b " << c.b);
        AG_SPLINE* bs = spline_for(c);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(run(c, bs), 0);
        std::vector<Vec> cps = control_points(bs);
        ASSERT_EQ(cps.size(), c.coefs.size());
        for (size_t i = 0; i < cps.size(); ++i)
            for (int k = 0; k < c.dim; ++k)
                EXPECT_NEAR(cps[i][k], c.coefs[i][k], 1e-10) << i << "," << k;

        double t0 = *bs->node0->t, t1 = *bs->noden->t;
        for (int k = 0; k < c.dim; ++k) {
            if (const double* S = c.end("S")) {
                EXPECT_EQ(cps.front()[k], S[k]);
            }
            if (const double* E = c.end("E")) {
                EXPECT_EQ(cps.back()[k], E[k]);
            }
        }
        auto expect_parallel = [&](const Vec& d, const double* v) {
            double dv = 0, dd = 0, vv = 0;
            for (int k = 0; k < c.dim; ++k) {
                dv += d[k] * v[k];
                dd += d[k] * d[k];
                vv += v[k] * v[k];
            }
            ASSERT_GT(dd, 1e-6);  // a vanishing derivative would be parallel to anything
            EXPECT_NEAR(dv * dv, dd * vv, 1e-12 * dd * vv);
        };
        if (const double* TS = c.end("TS"))
            expect_parallel(eval(bs, t0, 1), TS);
        if (const double* TE = c.end("TE"))
            expect_parallel(eval(bs, t1, 1), TE);
        for (auto& [j, q] : c.rows["Q"]) {
            Vec at = eval(bs, c.w[j], 0);
            for (int k = 0; k < c.dim; ++k)
                EXPECT_NEAR(at[k], q[k], 1e-12);
        }
        for (auto& [j, h] : c.rows["H"]) {
            Vec d = eval(bs, c.w[j], 1);
            double dot = 0;
            for (int k = 0; k < c.dim; ++k)
                dot += d[k] * h[k];
            EXPECT_NEAR(dot, 0.0, 1e-12);
        }
        for (auto& [j, v] : c.rows["T"])
            expect_parallel(eval(bs, c.w[j], 1), v.data());
        for (int i = 0; c.periodic && i < c.degree; ++i)
            EXPECT_EQ(cps[i], cps[cps.size() - c.degree + i]);
        ag_bs_release(&bs);
    }
}

// A clamped start point is copied into the first control point before the
// solve; when the solve fails it must be put back.
TEST_F(SplineSmoothing, FailedFitLeavesTheControlPoints)
{
    Case c = cases()[1];
    AG_SPLINE* bs = spline_for(c);
    std::vector<Vec> before = control_points(bs);
    double* P[2] = {c.rows["P"][0].data(), c.rows["P"][1].data()};
    EXPECT_EQ(ag_bs_fit_step(bs, 2, P, c.u.data(), c.end("S"), nullptr, c.end("E"), nullptr, 0.0, 0.0), 1);
    EXPECT_EQ(control_points(bs), before);

    std::vector<double*> none(c.n, nullptr);
    EXPECT_LT(ag_bs_fit_constrained(bs, 2, P, nullptr, nullptr, c.u.data(), 0, none.data(), nullptr, nullptr, nullptr,
                                    0.0, 0.0),
              0);
    EXPECT_EQ(control_points(bs), before);
    ag_bs_release(&bs);
}

// More hard conditions than unknowns: the refused row ends the fit with 10
// instead of being dropped, whichever kind of condition it was.
TEST_F(SplineSmoothing, RefusedHardConditionsEndTheFit)
{
    int err;
    AG_SPLINE* line = ag_bs_build(1, 1, nullptr, 0, nullptr, 2, 0, &err);  // 2 control points
    double q[2] = {1.0, 2.0}, tan[2] = {1.0, 1.0}, nrm[2] = {1.0, -1.0};
    double w[3] = {0.0, 0.5, 1.0};
    double* Q[3] = {q, q, q};
    double* none[3] = {nullptr, nullptr, nullptr};
    // Vector mode: 2 unknowns, room for 2 hard rows.
    EXPECT_EQ(ag_bs_fit_constrained(line, 0, nullptr, nullptr, nullptr, nullptr, 3, Q, nullptr, nullptr, w, 0, 0), 10);
    // Scalar mode (a normal or tangent is given): 4 unknowns, two points
    // fill the room and the normal or tangent row after them is refused.
    double* two[3] = {q, q, nullptr};
    double* lastH[3] = {nullptr, nullptr, nrm};
    double* lastT[3] = {nullptr, nullptr, tan};
    EXPECT_EQ(ag_bs_fit_constrained(line, 0, nullptr, nullptr, nullptr, nullptr, 3, two, none, lastH, w, 0, 0), 10);
    EXPECT_EQ(ag_bs_fit_constrained(line, 0, nullptr, nullptr, nullptr, nullptr, 3, two, lastT, none, w, 0, 0), 10);
    ag_bs_release(&line);
}

// A combination row joins two splines of one fit: the end point and end
// derivative of the first equal the start point and derivative of the
// second after the solve, while each follows its own data.
TEST_F(SplineSmoothing, CombinationRowsJoinTwoSplines)
{
    int err, status;
    AG_SPLINE* a = ag_bs_build(3, 4, nullptr, 0, nullptr, 2, 0, &err);
    AG_SPLINE* b = ag_bs_build(3, 4, nullptr, 0, nullptr, 2, 0, &err);
    void* objects[2] = {a, b};
    AG_FIT* fit = ag_fit_new(objects, 2, 1, &status);
    ASSERT_NE(fit, nullptr);
    ag_fit_build_system(fit, &status);
    for (int i = 0; i <= 40; ++i) {
        double t = 0.1 * i, P[2] = {t, std::sin(t)}, R[2] = {t + 4.0, 0.5 * std::cos(t)};
        ag_fit_data_w(fit, P, 0, &t, 1.0, &status);
        ag_fit_data_w(fit, R, 1, &t, 1.0, &status);
    }
    const double coefs[2] = {1.0, -1.0}, t1 = 4.0, t0 = 0.0;
    const int fns[2] = {0, 1}, value[1] = {0}, slope[1] = {1};
    const double* at[2] = {&t1, &t0};
    const int* values[2] = {value, value};
    const int* slopes[2] = {slope, slope};
    ag_fit_combo_eq(fit, 2, coefs, fns, at, values, nullptr, &status);
    EXPECT_EQ(status, 0);
    ag_fit_combo_eq(fit, 2, coefs, fns, at, slopes, nullptr, &status);
    EXPECT_EQ(status, 0);
    ag_fit_solve(fit, &status);
    EXPECT_EQ(status, 0);
    ag_fit_free(&fit, &status);
    for (int order = 0; order < 2; ++order) {
        Vec end = eval(a, 4.0, order), start = eval(b, 0.0, order);
        EXPECT_NEAR(end[0], start[0], 1e-12) << order;
        EXPECT_NEAR(end[1], start[1], 1e-12) << order;
    }
    EXPECT_NEAR(eval(a, 2.0, 0)[1], std::sin(2.0), 0.2);
    ag_bs_release(&a);
    ag_bs_release(&b);
}

}  // namespace
