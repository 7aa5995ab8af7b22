// Section splines matched by arc length: one knot vector for all, equal
// parameters at nearly equal length fractions, common degree and
// rationality, and the linear loft through them.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ag_surface_construct.h"
#include "geometry/tests/fitting/surface_build_helpers.h"

using namespace surface_build_test;

namespace {

class SectionsMatch : public KernelTest {};

// Collects the splines into one curve in the given order. The tests never free the splines
// themselves: the curve owns them from here on.
AG_CURVE* sections(const std::vector<AG_SPLINE*>& s)
{
    AG_CURVE* crv = ag_crv_new(3);
    for (AG_SPLINE* b : s)
        ag_crv_append_bs(crv, b);
    return crv;
}

// Lists the splines in link order, stopping at a null link or on return to the first, so open
// chains and closed rings both work. first must not be null, as the loop body runs before the
// test.
std::vector<AG_SPLINE*> ring_of(AG_SPLINE* first)
{
    std::vector<AG_SPLINE*> out;
    AG_SPLINE* b = first;
    do {
        out.push_back(b);
        b = b->next;
    } while (b && b != first);
    return out;
}

// ring_of gathers all pointers before the first one is freed; following next while freeing would
// read released memory.
void free_ring(AG_SPLINE* first)
{
    for (AG_SPLINE* b : ring_of(first))
        ag_free(&b);
}

// One entry per node, so a multiple knot appears as often as it is repeated and comparing two
// results compares multiplicities too.
std::vector<double> knot_values(AG_SPLINE* bs)
{
    std::vector<double> k;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        k.push_back(*q->t);
    return k;
}

// Share of the total arc length covered from the start up to t, from 0 to 1. Both lengths are
// computed to 1e-9, far finer than the matching tolerances tested.
double fraction(AG_SPLINE* bs, double t)
{
    int flag = 0;
    return ag_bs_length_to(bs, t, 1e-9, &flag) / ag_bs_length(bs, 1e-9, &flag);
}

// A cubic whose speed changes a lot along it, and a straight line: at
// equal parameters the length fractions must agree.
AG_SPLINE* uneven_cubic(double z)
{
    // The end speeds follow from the first and last control point steps: 3 * 0.1 / 0.8 = 0.375 at
    // the start and about 3 * 1 / 0.2 = 15 at the end, roughly forty times faster. Equal
    // parameters on this curve and on a straight line therefore lie at very different length
    // fractions until they are matched.
    return spline(3, {{0, 0, z}, {0.1, 0, z}, {0.2, 0, z}, {3, 1, z}, {4, 1, z}}, {0, 0, 0, 0.8, 1, 1, 1});
}

TEST_F(SectionsMatch, EqualParametersFallAtEqualLengthFractions)
{
    Own<AG_CURVE> crv(sections({uneven_cubic(0), spline(1, {{0, 2, 2}, {4, 2, 2}}),
                                spline(2, {{0, 0, 4}, {2, 3, 4}, {4, 0, 4}}, {0, 0.9, 1, 1})}));
    // The same curve is matched twice, so the call has to leave its input sections in place and
    // return separate copies.
    for (double tol : {0.05, 0.01}) {
        int err = 0;
        AG_SPLINE* first = ag_bs_sections_match(crv.get(), tol, &err);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(err, 0);
        std::vector<AG_SPLINE*> r = ring_of(first);
        ASSERT_EQ(r.size(), 3u);
        std::vector<double> k = knot_values(r[0]);
        // Degrees 3, 1 and 2 go in and the highest comes out for all. None is rational, so none
        // may become so.
        for (AG_SPLINE* b : r) {
            EXPECT_EQ(b->degree, 3);
            EXPECT_EQ(b->rat, 0);
            std::vector<double> kb = knot_values(b);
            ASSERT_EQ(kb.size(), k.size());
            for (size_t i = 0; i < k.size(); ++i)
                EXPECT_NEAR(kb[i], k[i], 1e-12);
        }
        // The common domain starts at 0 and ends at the mean length of the sections, which is why
        // t below runs from 0 to L.
        double L = hi(r[0]);
        int flag = 0;
        double mean = 0;
        for (AG_SPLINE* b : crv->bs0 == nullptr ? r : ring_of(crv->bs0))
            mean += ag_bs_length(b, 1e-9, &flag) / 3;
        EXPECT_NEAR(L, mean, 1e-5);
        // Each copy still traces its section, and at every parameter the
        // copies have covered the same share of their lengths.
        std::vector<AG_SPLINE*> src = ring_of(crv->bs0);
        for (int i = 0; i <= 50; ++i) {
            double t = L * i / 50;
            double f0 = fraction(r[0], t);
            for (size_t j = 0; j < r.size(); ++j) {
                // The copies are compared with the first copy, not with t / L. The allowance is
                // 0.075 for tol 0.05 and 0.015 for tol 0.01.
                EXPECT_NEAR(fraction(r[j], t), f0, 1.5 * tol) << "section " << j << " t " << t;
                double P[3], u = 0;
                Pt X = at(r[j], t);
                int f;
                // Matching changes the parametrisation, so t means nothing on the source. The
                // point is projected back onto it, and the distance shows whether the shape was
                // kept.
                ag_bs_closest_param(src[j], X.data(), &u, &f);
                ag_eval_pt(u, src[j], P);
                EXPECT_LT(dist(X, Pt(P, P + 3)), 1e-9);
            }
        }
        free_ring(first);
    }
}

TEST_F(SectionsMatch, EqualSectionsGetNoExtraKnots)
{
    // The two sections differ by a shift in z only, so their length fractions already agree at
    // every parameter and no breakpoint is needed.
    Own<AG_CURVE> crv(sections({uneven_cubic(0), uneven_cubic(1)}));
    int err = 0;
    AG_SPLINE* first = ag_bs_sections_match(crv.get(), 0.05, &err);
    ASSERT_NE(first, nullptr);
    // Bezier form of the two spans: the break at 0.8 raised to multiplicity 3.
    for (AG_SPLINE* b : ring_of(first))
        EXPECT_EQ(b->spans, 2 + 2) << "two Bezier pieces, the double knot counted";
    free_ring(first);
    // tol <= 0 means 0.05.
    AG_SPLINE* again = ag_bs_sections_match(crv.get(), 0, &err);
    ASSERT_NE(again, nullptr);
    // Compared without tolerance: the copies must carry identical knots, not merely close ones.
    EXPECT_EQ(knot_values(again), knot_values(ring_of(again)[1]));
    free_ring(again);
}

TEST_F(SectionsMatch, CommonDegreeAndRationality)
{
    // A rational quadratic beside a plain cubic: one section has to gain degree, the other
    // weights.
    Own<AG_CURVE> crv(sections({spline(2, {{1, 0, 0, 1}, {1, 1, 0, std::sqrt(0.5)}, {0, 1, 0, 1}}, {}, true),
                                spline(3, {{2, 0, 1}, {2, 1, 1}, {1, 2, 1}, {0, 2, 1}})}));
    int err = 0;
    AG_SPLINE* first = ag_bs_sections_match(crv.get(), 0.05, &err);
    ASSERT_NE(first, nullptr);
    std::vector<AG_SPLINE*> src = ring_of(crv->bs0);
    std::vector<AG_SPLINE*> r = ring_of(first);
    for (size_t j = 0; j < r.size(); ++j) {
        EXPECT_EQ(r[j]->degree, 3);
        // The cubic has no weights of its own, yet its copy must be rational too, because the
        // copies are meant to share one kind of control point.
        EXPECT_NE(r[j]->rat, 0);
        for (int i = 0; i <= 20; ++i) {
            double t = hi(r[j]) * i / 20, u = 0;
            int f;
            Pt X = at(r[j], t);
            ag_bs_closest_param(src[j], X.data(), &u, &f);
            EXPECT_LT(dist(X, at(src[j], u)), 1e-9);
        }
    }
    free_ring(first);
}

TEST_F(SectionsMatch, RefusalsLeaveNothingBehind)
{
    // A single section leaves nothing to match or to loft between, and a null curve is refused in
    // the same way, by a null result.
    Own<AG_CURVE> one(sections({uneven_cubic(0)}));
    int err = 0;
    EXPECT_EQ(ag_bs_sections_match(one.get(), 0.05, &err), nullptr);
    EXPECT_EQ(ag_srf_ruled_sections(one.get(), 0.05, &err), nullptr);
    EXPECT_EQ(ag_bs_sections_match(nullptr, 0.05, &err), nullptr);
    // A section too short to place a breakpoint on keeps one span while
    // the other gets four: different span counts, null, and the copies
    // are freed (the fixture counts the blocks).
    Own<AG_CURVE> mixed(sections(
        {spline(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), spline(1, {{0, 1, 0}, {4e-6, 1, 0}})}));
    EXPECT_EQ(ag_bs_sections_match(mixed.get(), 0.05, &err), nullptr);
}

TEST_F(SectionsMatch, LoftThroughMatchedSections)
{
    Own<AG_CURVE> crv(sections({uneven_cubic(0), spline(1, {{0, 2, 2}, {4, 2, 2}}),
                                spline(2, {{0, 0, 4}, {2, 3, 4}, {4, 0, 4}}, {0, 0.9, 1, 1})}));
    int err = 0;
    Own<AG_SURFACE> S(ag_srf_ruled_sections(crv.get(), 0.05, &err));
    ASSERT_NE(S.get(), nullptr);
    EXPECT_EQ(S->stype, AG_SRF_RULED);
    // Degree 1 across three sections gives two spans, with one v knot per section; vk[j] below is
    // therefore the height of section j.
    EXPECT_EQ(S->mv, 1);
    EXPECT_EQ(S->nv, 2);
    std::vector<double> vk;
    for (AG_SNODE* nd = S->node0; nd; nd = nd->vnext)
        vk.push_back(*nd->v);
    std::vector<AG_SPLINE*> src = ring_of(crv->bs0);
    double u[2], v[2];
    domain(S.get(), u, v);
    for (size_t j = 0; j < 3; ++j)
        for (int i = 0; i <= 30; ++i) {
            // The u range of the surface is shared by all sections and is not that of the sources,
            // so each sample is again projected onto its source.
            Pt X = at(S.get(), u[0] + (u[1] - u[0]) * i / 30, vk[j]);
            double t = 0;
            int f;
            ag_bs_closest_param(src[j], X.data(), &t, &f);
            EXPECT_LT(dist(X, at(src[j], t)), 1e-9);
        }
    // Straight between the sections.
    for (int i = 0; i <= 30; ++i) {
        // Covers the first strip and relies on vk[0] being 0. With no weights involved, the point
        // at a quarter of the strip's v range must be the plain 1 : 3 blend of the points on its
        // two edges.
        double s = u[0] + (u[1] - u[0]) * i / 30;
        EXPECT_LT(dist(at(S.get(), s, 0.25 * vk[1]), lerp(at(S.get(), s, 0), 0.25, at(S.get(), s, vk[1]))), 1e-12);
    }
}

}  // namespace
