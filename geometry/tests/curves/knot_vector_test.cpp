// Knot vectors for new splines and the construction helpers: Greville
// abscissae, subdivision, uniform, chord-length, centripetal and given
// parameters, averaged and lofted knots, chord respacing, a chord-length
// estimate and the smooth joining of two ends.
#include <functional>

#include "geometry/ag_spline_repr.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"

namespace {

using namespace spline_test;
using KnotVectors = KernelTest;

// A node list of data points (with an extra coordinate for given
// parameters); freed with free_points.
AG_CNODE* point_list(const Points& pts)
{
    // Each node is appended behind last, and head keeps the first one for the caller, who owns the
    // chain. An empty list of points gives null.
    AG_CNODE *head = nullptr, *last = nullptr;
    for (const auto& p : pts) {
        last = ag_cnode_new_cv(nullptr, last, (int)p.size(), p.data());
        if (!head)
            head = last;
    }
    return head;
}

// n is the number of coordinates in a node, not the number of nodes: the lists of four points
// below are freed with 3 or 2 according to their width.
void free_points(AG_CNODE* head, int n) { ag_cnode_free_chain(&head, n); }

TEST_F(KnotVectors, GrevilleAndSubdivision)
{
    AG_SPLINE* bs = make(3, {0, 0, 0, 1, 3, 3, 3}, {{0, 0}, {1, 2}, {2, 2}, {3, 0}, {5, 1}});
    int count = 0;
    double* g = ag_bs_greville(bs, nullptr, &count);
    ASSERT_EQ(count, 5);
    // Each abscissa is the mean of three consecutive knots, three being the degree: (0+0+1)/3 =
    // 1/3, (0+1+3)/3 = 4/3, (1+3+3)/3 = 7/3. Seven knots give 7 - 3 + 1 = 5 values.
    EXPECT_EQ(std::vector<double>(g, g + 5), std::vector<double>({0, 1.0 / 3, 4.0 / 3, 7.0 / 3, 3}));
    double fixed[4];
    // With an array of the caller's own, count tells its size on entry. Four places cannot take
    // five values, so the call answers null.
    count = 4;
    EXPECT_EQ(ag_bs_greville(bs, fixed, &count), nullptr) << "wrong size";
    const double values[3] = {0, 1, 3};
    count = 0;
    // Two parts for each of the two intervals make 2 * 2 + 1 = 5 values: 0.5 halves [0, 1] and 2
    // halves [1, 3]. With three parts, as asked below, seven would be needed while count still
    // says 5.
    double* sub = ag_params_subdivide(nullptr, &count, values, 3, 2);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(std::vector<double>(sub, sub + 5), std::vector<double>({0, 0.5, 1, 2, 3}));
    EXPECT_EQ(ag_params_subdivide(fixed, &count, values, 3, 3), nullptr);
    ag_free_dbl(&g, 5);
    ag_free_dbl(&sub, 5);
    ag_free(&bs);
}

TEST_F(KnotVectors, UniformKnots)
{
    AG_SPLINE* open = ag_bs_alloc(2, nullptr, nullptr, 0, 3, 4, 0, 0);
    EXPECT_EQ(ag_bs_uniform_knots(1, 3, open), 0);
    // Four spans over [1, 3] are 0.5 long. Each end knot then occurs three times, the degree,
    // which clamps the curve there.
    EXPECT_EQ(knot_values(open), std::vector<double>({1, 1, 1, 1.5, 2, 2.5, 3, 3, 3}));
    EXPECT_EQ(ag_bs_first_node(open)->t, open->node0->t) << "clamped ends share one double";
    EXPECT_EQ(ag_knot_mult(open->noden), 3);
    AG_SPLINE* periodic = ag_bs_alloc(2, nullptr, nullptr, 0, 3, 4, 0, 2);
    ag_bs_uniform_knots(0, 2, periodic);
    // A periodic spline continues the spacing of 0.5 past both ends instead of repeating the end
    // knots: -1 and -0.5 before 0, 2.5 and 3 after 2.
    EXPECT_EQ(knot_values(periodic), std::vector<double>({-1, -0.5, 0, 0.5, 1, 1.5, 2, 2.5, 3}));
    ag_bs_uniform_knots(0, 4, periodic);  // replaces the knots it made
    // Four spans over [0, 4] are 1 long, so the two knots past the end are 5 and 6.
    EXPECT_EQ(knot_values(periodic).back(), 6);
    ag_free(&open);
    ag_free(&periodic);
}

TEST_F(KnotVectors, KnotsFromPoints)
{
    const Points pts = {{0, 0, 0}, {3, 4, 1}, {3, 5, 3}, {3, 5, 4}};  // chords 5, 1, 1e-6
    struct Row {
        // Kind 0 adds up chords, and the last two points coincide in the plane, so their chord
        // counts as 1e-6 to keep the knots increasing. Kind 1 counts 0 to 3. Kind 3 takes the
        // third coordinate, 0, 1, 3, 4, which the spline of dimension 2 does not treat as part of
        // the point.
        int kind;
        std::vector<double> knots;
    } rows[] = {
        {0, {0, 0, 5, 6, 6 + 1e-6, 6 + 1e-6}},
        {1, {0, 0, 1, 2, 3, 3}},
        {3, {0, 0, 1, 3, 4, 4}},
    };
    for (const Row& row : rows) {
        AG_SPLINE* bs = ag_bs_alloc(2, nullptr, nullptr, 0, 2, 3, 0, 0);
        AG_CNODE* list = point_list(pts);
        EXPECT_EQ(ag_bs_knots_from_points(bs, list, row.kind), 0);
        auto k = knot_values(bs);
        ASSERT_EQ(k.size(), row.knots.size());
        for (size_t i = 0; i < k.size(); ++i)
            EXPECT_NEAR(k[i], row.knots[i], 1e-15) << row.kind;
        free_points(list, 3);
        ag_free(&bs);
    }
    // Centripetal knots of four points end at the sum of the three chords.
    AG_SPLINE* bs = ag_bs_alloc(2, nullptr, nullptr, 0, 2, 3, 0, 0);
    AG_CNODE* list = point_list({{0, 0}, {3, 4}, {3, 8}, {4, 8}});
    ag_bs_knots_from_points(bs, list, 2);
    auto k = knot_values(bs);
    double total = std::sqrt(5.0) + 2 + 1;
    EXPECT_NEAR(k.back(), 5 + 4 + 1, 1e-14);
    // The chords 5, 4, 1 have the roots 2.236, 2, 1, which add up to 5.236. Scaling to the total
    // length 10 puts the first interior knot at 2.236 * 10 / 5.236, about 4.27.
    EXPECT_NEAR(k[2], std::sqrt(5.0) * 10 / total, 1e-14);
    free_points(list, 2);
    // Given parameters that do not increase come out uniform.
    list = point_list({{0, 0, 0}, {1, 0, 2}, {2, 0, 2}, {3, 0, 5}});
    ag_bs_knots_from_points(bs, list, 3);
    EXPECT_EQ(knot_values(bs), std::vector<double>({0, 0, 1, 2, 3, 3}));
    free_points(list, 3);
    ag_free(&bs);
}

TEST_F(KnotVectors, AveragedAndLoftedKnots)
{
    AG_SPLINE* a = make(2, {0, 0, 1, 1, 4, 4}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
    AG_SPLINE* b = make(2, {0, 0, 3, 3, 6, 6}, {{0, 1}, {1, 2}, {2, 1}, {3, 2}, {4, 1}});
    AG_SPLINE* t = ag_bs_alloc(2, nullptr, nullptr, 0, 2, 3, 0, 0);
    AG_SPLINE* both[2] = {a, b};
    EXPECT_EQ(ag_bs_average_knots(2, both, t), 0);
    // Knots are averaged position by position: (0+0)/2, (1+3)/2 = 2, (4+6)/2 = 5.
    EXPECT_EQ(knot_values(t), std::vector<double>({0, 0, 2, 2, 5, 5}));
    EXPECT_EQ(t->node0->next->t, t->node0->next->next->t) << "the double knot stays one double";
    // Three splines of a loft, one and two apart: knots 0, 1, 3.
    AG_SPLINE* c = (AG_SPLINE*)ag_copy(b);
    for (AG_CNODE* q = c->node0; q; q = q->next)
        q->Pw[1] += 2;
    // The copies are linked behind a, so the loft finds all three splines from a alone. b and c
    // stay outside that ring, which is why both they and the copies are freed below.
    AG_SPLINE *ring_b = ag_bs_copy(b, nullptr, a), *ring_c = ag_bs_copy(c, nullptr, ring_b);
    AG_SPLINE* lofted = ag_bs_alloc(2, nullptr, nullptr, 0, 1, 2, 0, 0);
    EXPECT_EQ(ag_bs_loft_knots(a, lofted), 0);
    EXPECT_EQ(knot_values(lofted), std::vector<double>({0, 1, 3}));
    for (AG_SPLINE* s : {a, b, c, t, lofted, ring_b, ring_c})
        ag_free(&s);
}

TEST_F(KnotVectors, ChordRespacingAndLength)
{
    AG_SPLINE* line = make(1, {0, 1, 2, 3}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_NEAR(ag_bs_chord_length(line), 3.0, 1e-15);
    AG_SPLINE* circle = unit_circle();
    double len = ag_bs_chord_length(circle);
    // Chords cut across the arcs, so the estimate must stay below 2 pi, and the lower bound keeps
    // it from being too coarse.
    EXPECT_GT(len, 6.1);
    EXPECT_LT(len, 2 * M_PI);
    // Two interior knots of a cubic respaced by the chords through two points.
    AG_SPLINE* bs = make(3, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    AG_CNODE* pts = point_list({{1, 0}, {4, 0}});
    bs->node = bs->node0;
    EXPECT_EQ(ag_bs_chord_knots_range(bs, 2, pts), 0);
    // The curve runs from (0,0) to (5,0) and the points lie at x = 1 and 4, so the chords are 1,
    // 3, 1. Scaled from 5 to the domain length 3, the interior knots become 0.6 and 2.4 while both
    // ends stay.
    EXPECT_EQ(knot_values(bs), std::vector<double>({0, 0, 0, 0.6, 2.4, 3, 3, 3}));
    free_points(pts, 2);
    for (AG_SPLINE* s : {line, circle, bs})
        ag_free(&s);
}

// A spline that cannot be evaluated: each step fails heard once, the chord
// range before any knot moves.
TEST_F(KnotVectors, UnreadableSplinesFailHeardOnce)
{
    AG_SPLINE* a = make(3, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 0.5}, {4, 0}});
    AG_SPLINE* bad = unreadable_spline::make_unreadable(
        make(3, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    AG_CNODE* pts = point_list({{1, 0}, {4, 0}});
    struct Case {
        const char* name;
        int detail;
        std::function<bool()> fails;
    };
    const Case cases[] = {
        {"chord range", 8,
         [&] {
             bad->node = bad->node0;
             // The knots are compared after the failure, so a range that was respaced in part
             // before the evaluation failed would show up.
             return ag_bs_chord_knots_range(bad, 2, pts) == -1 &&
                    knot_values(bad) == std::vector<double>({0, 0, 0, 1, 2, 3, 3, 3});
         }},
        {"chord length", 9, [&] { return ag_bs_chord_length(bad) == 0.0; }},
        {"joined ends", 10, [&] { return ag_bs_join_ends(a, bad) == -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard_errors::Recording recording;
        EXPECT_TRUE(c.fails());
        // The whole list is compared, so a second report of the same failure fails the test just
        // as a wrong detail does.
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_BS_KNOTS_ERR, c.detail}}));
    }
    free_points(pts, 2);
    for (AG_SPLINE* s : {a, bad})
        ag_free(&s);
}

TEST_F(KnotVectors, JoiningTwoEnds)
{
    AG_SPLINE* a = make(3, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 0.5}, {4, 0}});
    AG_SPLINE* b = make(3, {0, 0, 0, 1, 2, 2, 2}, {{4.01, 0.0}, {5, -0.5}, {6, -1}, {7, -1}, {8, 0}});
    EXPECT_EQ(ag_bs_join_ends(a, b), 0);
    double pa[2], pb[2];
    ag_bs_end_pt(a, 1, pa);
    ag_bs_end_pt(b, 0, pb);
    EXPECT_EQ(pa[0], pb[0]);
    EXPECT_EQ(pa[1], pb[1]);
    // The facing ends lie at x = 4 and x = 4.01. The meeting point may fall anywhere between them,
    // but both splines must then hold exactly the same coordinates.
    EXPECT_NEAR(pa[0], 4.005, 0.005);
    EXPECT_EQ(domain(a), std::vector<double>({0, 2})) << "domains keep their extent";
    EXPECT_EQ(domain(b), std::vector<double>({0, 2}));
    EXPECT_EQ(ag_check(a), 0);
    EXPECT_EQ(ag_check(b), 0);
    AG_SPLINE* far = make(1, {0, 1}, {{100, 0}, {101, 0}});
    // The answers differ by cause: 2 for ends too far apart to be pulled together, -1 for splines
    // of different dimension, as with d3 below.
    EXPECT_EQ(ag_bs_join_ends(a, far), 2) << "the correction would exceed a quarter span";
    AG_SPLINE* d3 = make(1, {0, 1}, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(ag_bs_join_ends(a, d3), -1);
    for (AG_SPLINE* s : {a, b, far, d3})
        ag_free(&s);
}

}  // namespace
