// The refusals of the surface and family constructors in one table: each
// case builds its input, makes the call and compares the answer, and the
// fixture checks that a refusal leaves nothing allocated.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "geometry/ag_curve_families.h"
#include "geometry/ag_surface_construct.h"
#include "geometry/tests/fitting/surface_build_helpers.h"

using namespace surface_build_test;

namespace {

// Adds nothing to KernelTest; the derived name only gives this table its own test suite.
class ConstructRefusals : public KernelTest {};

// Builds a cubic whose points follow a sine, so they do not lie on one line. The caller owns the
// result.
AG_SPLINE* cubic(int spans, double z = 0)
{
    std::vector<Pt> cp;
    // A spline has spans + degree control points, so cubic(3) makes 6.
    for (int i = 0; i < spans + 3; ++i)
        cp.push_back({(double)i, std::sin(1.1 * i), z});
    return spline(3, cp);
}

TEST_F(ConstructRefusals, Table)
{
    struct Case {
        const char* what;
        // Returning long lets a pointer check and integer codes share one column. Each lambda
        // builds and releases its own input, so the rows are independent.
        std::function<long()> call;
        long want;
    };
    const Case cases[] = {
        {"one section: no matched ring",
         [] {
             Own<AG_CURVE> crv(ag_crv_from_bs(cubic(2)));
             int err = 0;
             // The pointer becomes 0 or 1, so here 0 is the refusal, while in the other rows the
             // refusal is a nonzero code.
             return (long)(ag_bs_sections_match(crv.get(), 0.05, &err) != nullptr);
         },
         0},
        {"mixed periodic and open splines",
         [] {
             std::vector<Pt> ring;
             // Points 4 to 6 repeat points 0 to 2, the overlap of degree 3 that closes a periodic
             // cubic of 4 spans.
             for (int i = 0; i < 7; ++i)
                 ring.push_back({std::cos(i * M_PI / 2), std::sin(i * M_PI / 2), 0});
             Own<AG_SPLINE> closed(spline(3, ring, {-2, -1, 0, 1, 2, 3, 4, 5, 6}));
             closed->form = 2;
             // Also a cubic with 4 spans, so the refusal cannot come from a difference in degree
             // or span count.
             Own<AG_SPLINE> open(cubic(4));
             AG_SPLINE* in[2] = {closed.get(), open.get()};
             AG_SPLINE* out[2] = {nullptr, nullptr};
             return (long)ag_bs_make_compatible_approx(2, in, 1e-3, out);
         },
         1},
        {"3 and 4 spans",
         [] {
             // Both are open cubics; only the span count differs, and that has its own code, 2
             // instead of 1.
             Own<AG_SPLINE> a(cubic(3)), b(cubic(4));
             AG_SPLINE* in[2] = {a.get(), b.get()};
             AG_SPLINE* out[2] = {nullptr, nullptr};
             return (long)ag_bs_make_compatible_approx(2, in, 1e-3, out);
         },
         2},
        {"targets whose knots differ by more than 1e-10",
         [] {
             std::vector<Pt> a, b;
             for (int i = 0; i < 10; ++i) {
                 a.push_back({(double)i, 0, 0});
                 b.push_back({(double)i, 1, 0});
             }
             std::vector<double*> pa, pb;
             for (int i = 0; i < 10; ++i) {
                 pa.push_back(a[i].data());
                 pb.push_back(b[i].data());
             }
             // Identical targets until the last knot of t1 moves by 2e-10, just past the 1e-10
             // limit.
             Own<AG_SPLINE> t0(cubic(1)), t1(cubic(1));
             *t1->noden->t += 2e-10;
             int n[2] = {10, 10};
             double** pts[2] = {pa.data(), pb.data()};
             AG_SPLINE* bs[2] = {t0.get(), t1.get()};
             return (long)ag_bs_fit_family_points(2, n, pts, nullptr, nullptr, 1e-3, bs);
         },
         2},
        {"150 spans for 40 points",
         [] {
             std::vector<Pt> p;
             std::vector<double*> pp;
             std::vector<double> t;
             for (int i = 0; i < 40; ++i) {
                 p.push_back({i / 39.0, std::sin(6.0 * i / 39), 0});
                 t.push_back(i / 39.0);
             }
             for (Pt& q : p)
                 pp.push_back(q.data());
             Own<AG_SPLINE> bs(ag_bs_alloc_knots(3, nullptr, nullptr, 0, 3, 150, 0, 0, 1));
             // Brings the knots onto [0, 1], the range of the parameters i / 39.
             ag_bs_reparam(bs.get(), 0, 1);
             return (long)ag_bs_fit_adaptive_passes(bs.get(), 5, 40, pp.data(), nullptr, nullptr, t.data(), 0, nullptr,
                                                    nullptr, nullptr, nullptr, 1.0, 3.2, 1.1, 0.01);
         },
         4},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the label tells which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.want) << c.what;
}

}  // namespace
