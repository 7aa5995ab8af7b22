// Small builders for the curve-from-points tests: point lists, splines with
// given knots, node chains of right sides and a dense reference solve.
#pragma once

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_spline.h"
#include "geometry/tests/kernel_fixture.h"

namespace curve_fit_test {

using Points = std::vector<std::vector<double>>;

// A control-point list of the given points, freed with the holder.
class CpList {
public:
    explicit CpList(const Points& pts)
    {
        int dim = (int)pts[0].size();
        list_ = ag_cpl_new(nullptr, nullptr, (int)pts.size(), dim);
        int i = 0;
        for (AG_CPOINT* cp = list_->cp1; cp; cp = cp->next, ++i)
            ag_v_copy(pts[i].data(), cp->P, dim);
    }
    ~CpList() { ag_free(&list_); }
    CpList(const CpList&) = delete;
    CpList& operator=(const CpList&) = delete;
    AG_CP_LIST* get() const { return list_; }

private:
    AG_CP_LIST* list_ = nullptr;
};

inline std::vector<double> point(void* ob, double t, int side = 1)
{
    std::vector<double> p(ag_dim(ob));
    double* out[1] = {p.data()};
    EXPECT_GE(ag_eval(t, ob, side, 0, out), 0);
    return p;
}

// A spline of the kernel's knot form (no first and last knot) with zero
// control points.
inline AG_SPLINE* spline(int degree, const std::vector<double>& knots, int dim)
{
    int spans = (int)knots.size() - 2 * degree + 1;
    std::vector<double> cps((size_t)(spans + degree) * dim, 0.0);
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(degree, spans, knots.data(), 0, cps.data(), dim, 0, &err);
    EXPECT_EQ(err, 0);
    return bs;
}

// The graph (u, f(u)) of a cubic polynomial on [a, b] as one Bezier span;
// f(u, k) gives the value (k = 0) and the derivative (k = 1).
template <class F>
AG_SPLINE* cubic_bezier(double a, double b, F f)
{
    AG_SPLINE* bs = ag_bs_new(3, 0, AG_BEZIER, 2);
    double h = b - a;
    const double cv[4][2] = {
        {a, f(a, 0)}, {a + h / 3, f(a, 0) + h / 3 * f(a, 1)}, {b - h / 3, f(b, 0) - h / 3 * f(b, 1)}, {b, f(b, 0)}};
    int i = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++i)
        ag_v_copy(cv[i], q->Pw, 2);
    *bs->node0->t = a;
    *bs->noden->t = b;
    ag_box_invalidate(bs);
    return bs;
}

// y = x^3 - x on [-2, 2].
inline AG_SPLINE* cubic_graph()
{
    return cubic_bezier(-2, 2, [](double u, int k) { return k == 0 ? u * u * u - u : 3 * u * u - 1; });
}

// The one-span cubic on [a, b] along the chord of R from R(a) to R(b).
inline AG_SPLINE* line_span(double a, double b, AG_SPLINE* R)
{
    auto A = point(R, a), B = point(R, b);
    AG_SPLINE* bs = ag_bs_new(3, 0, AG_BEZIER, R->dim);
    int i = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++i)
        for (int k = 0; k < R->dim; ++k)
            q->Pw[k] = A[k] + (B[k] - A[k]) * i / 3.0;
    *bs->node0->t = a;
    *bs->noden->t = b;
    ag_box_invalidate(bs);
    return bs;
}

inline double max_cv_diff(const AG_SPLINE* a, const AG_SPLINE* b)
{
    double worst = 0;
    for (AG_CNODE *p = a->node0, *q = b->node0; p && q; p = p->next, q = q->next)
        for (int k = 0; k < a->dim; ++k)
            worst = std::fmax(worst, std::fabs(p->Pw[k] - q->Pw[k]));
    return worst;
}

// The knot double of the node i steps after node0.
inline double* knot_at(AG_SPLINE* bs, int i)
{
    AG_CNODE* q = bs->node0;
    for (; i > 0; --i)
        q = q->next;
    return q->t;
}

// Largest difference between the control points one period apart of a
// periodic cubic (CV_s .. CV_(s+2) against CV_0 .. CV_2).
inline double max_wrap_diff(const AG_SPLINE* bs)
{
    double worst = 0;
    AG_CNODE *lo = bs->node0, *hi = bs->noden;
    for (int k = 0; k < bs->degree && lo && hi; ++k, lo = lo->next, hi = hi->next)
        for (int j = 0; j < bs->dim; ++j)
            worst = std::fmax(worst, std::fabs(lo->Pw[j] - hi->Pw[j]));
    return worst;
}

// Distance of P from the spline (at its closest parameter).
inline double distance_to(AG_SPLINE* bs, const double* P)
{
    double t = 0;
    int flag = 0;
    ag_bs_closest_param(bs, P, &t, &flag);
    auto Q = point(bs, t);
    double d = 0;
    for (size_t k = 0; k < Q.size(); ++k)
        d += (P[k] - Q[k]) * (P[k] - Q[k]);
    return std::sqrt(d);
}

// The point sets of the span-count comparisons (fit_span_reference.txt):
// name, tolerance, SciPy's span count and the points.
struct SpanCase {
    std::string name;
    double tol = 0;
    int spans = 0;
    Points pts;
};

inline std::vector<SpanCase> span_cases()
{
    std::ifstream in(std::string(QM_GEOMETRY_TEST_DIR) + "/fit_span_reference.txt");
    std::vector<SpanCase> out;
    std::string word;
    while (in >> word) {
        SpanCase c;
        int n = 0, dim = 0;
        in >> c.name >> n >> dim >> c.tol >> c.spans;
        c.pts.assign(n, std::vector<double>(dim));
        for (auto& p : c.pts)
            for (double& x : p)
                in >> x;
        out.push_back(c);
    }
    return out;
}

// A chain of nodes holding right-hand sides.
class NodeChain {
public:
    explicit NodeChain(const Points& rows) : data_(rows), nodes_(rows.size())
    {
        for (size_t i = 0; i < rows.size(); ++i) {
            nodes_[i].Pw = data_[i].data();
            nodes_[i].t = nullptr;
            nodes_[i].next = i + 1 < rows.size() ? &nodes_[i + 1] : nullptr;
            nodes_[i].prev = i ? &nodes_[i - 1] : nullptr;
        }
    }
    AG_CNODE* first() { return &nodes_[0]; }
    const std::vector<double>& at(int i) const { return data_[i]; }

private:
    Points data_;
    std::vector<AG_CNODE> nodes_;
};

// Gaussian elimination with partial pivoting, several right sides.
inline Points dense_solve(std::vector<std::vector<double>> M, Points rhs)
{
    int n = (int)M.size(), m = (int)rhs[0].size();
    for (int c = 0; c < n; ++c) {
        int best = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(M[r][c]) > std::fabs(M[best][c]))
                best = r;
        std::swap(M[c], M[best]);
        std::swap(rhs[c], rhs[best]);
        for (int r = c + 1; r < n; ++r) {
            double f = M[r][c] / M[c][c];
            for (int k = c; k < n; ++k)
                M[r][k] -= f * M[c][k];
            for (int k = 0; k < m; ++k)
                rhs[r][k] -= f * rhs[c][k];
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        for (int k = r + 1; k < n; ++k)
            for (int j = 0; j < m; ++j)
                rhs[r][j] -= M[r][k] * rhs[k][j];
        for (int j = 0; j < m; ++j)
            rhs[r][j] /= M[r][r];
    }
    return rhs;
}

}  // namespace curve_fit_test
