// Small builders for the tests of surfaces made from splines: splines from
// point lists, points of splines and surfaces, and a holder that frees a
// kernel object at the end of a scope.
#pragma once

#include <cmath>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_construct.h"
#include "geometry/tests/kernel_fixture.h"

namespace surface_build_test {

using Pt = std::vector<double>;

// Frees the object it holds (any kernel record) when it goes.
template <class T>
class Own {
public:
    explicit Own(T* p = nullptr) : p_(p) {}
    ~Own() { reset(); }
    Own(const Own&) = delete;
    Own& operator=(const Own&) = delete;
    void reset(T* p = nullptr)
    {
        if (p_)
            ag_free(&p_);
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T* release()
    {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

private:
    T* p_;
};

// A spline of the degree over the kernel's knot form (spans + 2 degree - 1
// values; empty: clamped uniform) through the control points, which carry
// their weight last when rational.
inline AG_SPLINE* spline(int degree, const std::vector<Pt>& cps, std::vector<double> knots = {}, bool rational = false)
{
    int dim = (int)cps[0].size() - (rational ? 1 : 0);
    int spans = (int)cps.size() - degree;
    std::vector<double> flat;
    for (const Pt& p : cps)
        flat.insert(flat.end(), p.begin(), p.end());
    int err = 0;
    AG_SPLINE* bs =
        ag_bs_build(degree, spans, knots.empty() ? nullptr : knots.data(), 0, flat.data(), dim, rational, &err);
    EXPECT_EQ(err, 0);
    return bs;
}

inline Pt at(AG_SPLINE* bs, double t)
{
    Pt p(bs->dim);
    EXPECT_GE(ag_eval_pt(t, bs, p.data()), 0);
    return p;
}

inline Pt at(AG_SURFACE* srf, double u, double v)
{
    Pt p(srf->dim);
    EXPECT_GE(ag_eval_srf_pt(u, v, srf, p.data()), 0);
    return p;
}

inline double dist(const Pt& a, const Pt& b)
{
    double s = 0;
    for (size_t k = 0; k < a.size(); ++k)
        s += (a[k] - b[k]) * (a[k] - b[k]);
    return std::sqrt(s);
}

inline Pt lerp(const Pt& a, double s, const Pt& b)
{
    Pt out(a.size());
    for (size_t k = 0; k < a.size(); ++k)
        out[k] = (1 - s) * a[k] + s * b[k];
    return out;
}

inline void domain(AG_SURFACE* srf, double* u, double* v) { ag_srf_domain(srf, u, v); }

inline double lo(AG_SPLINE* bs) { return *bs->node0->t; }
inline double hi(AG_SPLINE* bs) { return *bs->noden->t; }

// The control points of a spline from node0 on (weights included).
inline std::vector<Pt> cvs(AG_SPLINE* bs)
{
    std::vector<Pt> out;
    int n = bs->dim + (bs->rat ? 1 : 0);
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        out.emplace_back(q->Pw, q->Pw + n);
    return out;
}

// Chains splines through next/prev into a ring, first to last.
inline void chain(const std::vector<AG_SPLINE*>& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        s[i]->next = s[(i + 1) % s.size()];
        s[i]->prev = s[(i + s.size() - 1) % s.size()];
    }
}

// Undoes chain() so that each spline can be freed on its own.
inline void unchain(const std::vector<AG_SPLINE*>& s)
{
    for (AG_SPLINE* b : s)
        b->next = b->prev = nullptr;
}

}  // namespace surface_build_test
