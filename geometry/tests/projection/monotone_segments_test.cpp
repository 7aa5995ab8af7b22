// Monotone pieces of a spline's height along a direction: the records at
// an open spline's ends, flat stretches, stationary points inside spans
// and on span boundaries, and the seam of a closed circle.
#include <cmath>
#include <vector>

#include "geometry/ag_spline_height.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/owning_fixture.h"

namespace {

struct Rec {
    int before, after;
    double t;
};

class MonotonePiecesTest : public OwningKernelTest {
protected:
    AG_SPLINE* make(int degree, const std::vector<std::vector<double>>& cps)
    {
        int spans = static_cast<int>(cps.size()) - degree, err = 0;
        std::vector<double> flat;
        for (const auto& p : cps)
            flat.insert(flat.end(), p.begin(), p.end());
        return own(ag_bs_build(degree, spans, nullptr, 0, flat.data(), 3, 0, &err));
    }
    // The ring as a list from its head, freed.
    static std::vector<Rec> pieces(AG_SPLINE* bs, const std::vector<double>& d, int* err = nullptr)
    {
        AG_MONO_PT* head = nullptr;
        int e = 0;
        ag_bs_monotone_pieces(d.data(), bs, &head, &e);
        if (err)
            *err = e;
        std::vector<Rec> out;
        for (AG_MONO_PT* p = head; p; p = p->next == head ? nullptr : p->next) {
            out.push_back({p->before, p->after, p->t});
            EXPECT_EQ(p->next->prev, p);
        }
        ag_mono_pt_ring_free(head);
        return out;
    }
    static void expect(const std::vector<Rec>& got, const std::vector<Rec>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].before, want[i].before) << i;
            EXPECT_EQ(got[i].after, want[i].after) << i;
            EXPECT_NEAR(got[i].t, want[i].t, 1e-9) << i;
        }
    }
};

TEST_F(MonotonePiecesTest, LinesGiveOnlyTheirEnds)
{
    AG_SPLINE* line = make(3, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}});
    expect(pieces(line, {1, 0, 0}), {{3, 1, 0}, {1, 3, 1}});
    expect(pieces(line, {-1, 0, 0}), {{3, -1, 0}, {-1, 3, 1}});
    // Across d: a flat pair.
    expect(pieces(line, {0, 0, 1}), {{3, 0, 0}, {0, 3, 1}});
    // Degree 1 with a flat middle leg: rise, flat, fall.
    AG_SPLINE* poly = make(1, {{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 0}});
    expect(pieces(poly, {0, 0, 1}), {{3, 1, 0}, {1, 0, 1}, {0, -1, 2}, {-1, 3, 3}});
}

TEST_F(MonotonePiecesTest, AStationaryPointInsideASpanOrOnItsBoundary)
{
    // Heights 0, 1, 1, 0 on one cubic span: a maximum at s = 1/2.
    AG_SPLINE* hump = make(3, {{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 0}});
    expect(pieces(hump, {0, 0, 1}), {{3, 1, 0}, {2, -2, 0.5}, {-1, 3, 1}});
    // Two quadratic spans meeting at the top: heights 0, 1, 1, 0 with the
    // knot at the maximum, reported once.
    int err = 0;
    double knots[] = {0, 0, 1, 2, 2};
    double cps[] = {0, 0, 0, 1, 0, 1, 2, 0, 1, 3, 0, 0};
    AG_SPLINE* two = own(ag_bs_build(2, 2, knots, 0, cps, 3, 0, &err));
    ASSERT_TRUE(two);
    // The spans' Bezier heights: 0, 1, 1 and 1, 1, 0.
    expect(pieces(two, {0, 0, 1}), {{3, 1, 0}, {2, -2, 1}, {-1, 3, 2}});
}

TEST_F(MonotonePiecesTest, AClosedCircleHasItsTwoExtremaAndNoSeamRecord)
{
    int status = 0;
    double c[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    AG_SPLINE* circle = own(ag_bs_circle(c, 1, n, 3, &status));
    ASSERT_TRUE(circle);
    double a = M_PI / 6;  // d at 30 degrees: extrema at 30 and 210
    auto r = pieces(circle, {std::cos(a), std::sin(a), 0});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].before, 2);
    EXPECT_EQ(r[0].after, -2);
    EXPECT_EQ(r[1].before, -2);
    EXPECT_EQ(r[1].after, 2);
    for (int k = 0; k < 2; ++k) {
        double P[3];
        ag_eval_pt(r[k].t, circle, P);
        EXPECT_NEAR(std::atan2(P[1], P[0]), k ? a - M_PI : a, 1e-9);
    }
}

}  // namespace
