// Splitting the curves of a curve list where their tangents turn: at knots
// inside a spline, at joints between splines, and where the curve reverses.
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using CurveKinks = KernelTest;
using spline_test::make;

std::vector<double> domain_of(AG_CURVE* crv)
{
    double d[2] = {0, 0};
    EXPECT_EQ(ag_crv_get_domain(crv, d), 0);
    return {d[0], d[1]};
}

TEST_F(CurveKinks, ListCurvesSplitAtKnotsJointsAndReversals)
{
    // corner at t = 1 inside the first spline, corner at the joint t = 2,
    // a smooth joint at t = 3
    AG_CURVE* bent = ag_crv_from_bs(make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {1, 1}}));
    ag_crv_append_bs(bent, make(1, {2, 3}, {{1, 1}, {2, 2}}));
    ag_crv_append_bs(bent, make(1, {3, 4}, {{2, 2}, {3, 3}}));
    AG_CURVE* straight = ag_crv_from_bs(make(1, {0, 1, 2}, {{0, 0}, {1, 1}, {2, 2}}));
    AG_CURVE* reversing = ag_crv_from_bs(make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {0.5, 0}}));
    AG_CRVS_LIST* list = ag_crvs_list_new(bent);
    ag_crvs_list_append(list, straight);
    ag_crvs_list_append(list, reversing);

    EXPECT_EQ(ag_crvs_list_split_at_kinks(list), 3);
    EXPECT_EQ(list->n, 6);
    const std::vector<std::vector<double>> want = {{0, 1}, {1, 2}, {2, 4}, {0, 2}, {0, 1}, {1, 2}};
    std::vector<std::vector<double>> got;
    AG_CRVS* prev = nullptr;
    for (AG_CRVS* link = list->crvs0; link; prev = link, link = link->next) {
        EXPECT_EQ(link->prev, prev);
        got.push_back(domain_of(link->crv));
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(list->crvs0->next->next->crv->nbs, 2);  // the smooth joint stays
    ag_crvs_list_free(&list);
}

// A curve made from a spline with two corners, each request refused in
// turn: split at both corners, or -3 heard once and nothing made (nothing
// kept).
TEST_F(CurveKinks, ACurveFromASplineIsSplitAtEveryKinkOrNotMade)
{
    AG_SPLINE* bs = nullptr;
    kernel_test::expect_error_or_whole(
        [&] { bs = make(1, {0, 1, 2, 3}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}); },
        [&](int* err) {
            const long before = kernel_test::live_allocations();
            AG_CURVE* crv = nullptr;
            heard_errors::Recording heard;
            *err = ag_crv_from_obj(bs, &crv);
            EXPECT_EQ(*err == 0, crv != nullptr);
            EXPECT_EQ(heard_errors::list().size(), *err ? 1u : 0u);
            std::vector<double> got;
            for (AG_SPLINE* s = crv ? crv->bs0 : nullptr; s; s = s->next == crv->bs0 ? nullptr : s->next)
                got.push_back(double(s->spans));
            ag_free(&crv);
            EXPECT_EQ(kernel_test::live_allocations(), before);
            return got;
        },
        [&] { ag_free(&bs); }, [](int e) { return e == -3; });
}

TEST_F(CurveKinks, FindersReportTheKinkParameter)
{
    AG_CURVE* crv = ag_crv_from_bs(make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {2, 0.5}}));
    ag_crv_append_bs(crv, make(1, {2, 3}, {{2, 0.5}, {3, 1}}));
    double t = -1;
    crv->bs = crv->bs0;
    EXPECT_EQ(ag_crv_bs_find_kink(crv, 0, &t), 1);
    EXPECT_EQ(t, 1.0);
    crv->bs = crv->bs0->next;  // a one-span spline: no interior knot
    EXPECT_EQ(ag_crv_bs_find_kink(crv, 0, &t), 0);
    crv->bs = crv->bs0;  // the joint at t = 2 continues the same direction
    EXPECT_EQ(ag_crv_kink_at_bs_end(crv, &t), 0);
    AG_CRVS_LIST* list = ag_crvs_list_new(crv);
    list->crvs = list->crvs0;
    EXPECT_EQ(ag_crvs_list_split_current(list, 0.0), -1);  // at the start: nothing changes
    EXPECT_EQ(list->n, 1);
    ag_crvs_list_free(&list);
}

}  // namespace
