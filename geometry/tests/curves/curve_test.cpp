// The curve record: building from splines with continuous parameters, the
// check, evaluation across joints, breakpoints and parameter classes,
// splitting, extracting, removing sections, joining and reversing.
#include <cmath>

#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/curves/curve_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using namespace curve_test;
using spline_test::make;
using Curve = KernelTest;

// A straight piece on [0, 1], so its length is also its speed. Whichever curve it is appended to
// shifts its parameter.
AG_SPLINE* segment(double x0, double y0, double x1, double y1) { return make(1, {0, 1}, {{x0, y0}, {x1, y1}}); }

// Three unit segments (0,0) -> (1,0) -> (1,1) -> (2,1) on [0, 3].
AG_CURVE* staircase()
{
    AG_CURVE* crv = ag_crv_from_bs(segment(0, 0, 1, 0));
    ag_crv_append_bs(crv, segment(1, 0, 1, 1));
    ag_crv_append_bs(crv, segment(1, 1, 2, 1));
    return crv;
}

// Returns {0, 0} after a recorded failure if the curve has no domain to give, so a caller's
// comparison still has two values to work on.
std::vector<double> curve_domain(AG_CURVE* crv)
{
    std::vector<double> d(2);
    EXPECT_EQ(ag_crv_get_domain(crv, d.data()), 0);
    return d;
}

TEST_F(Curve, AppendedSplinesContinueTheParameter)
{
    AG_CURVE* crv = staircase();
    EXPECT_EQ(ag_check(crv), 0);
    EXPECT_EQ(crv->nbs, 3);
    EXPECT_EQ(ag_crv_form(crv), 0);
    EXPECT_EQ(curve_domain(crv), (std::vector<double>{0, 3}));
    // The number of breakpoints is one more than the number of spans, so three spans fill this
    // array exactly.
    double breaks[4];
    EXPECT_EQ(ag_breaks(crv, breaks), 4);
    EXPECT_EQ(std::vector<double>(breaks, breaks + 4), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(ag_n_spans(crv), 3);
    // The box belongs to the curve, which keeps it in its box field; it is not freed here.
    AG_BOX* box = ag_box(crv);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->max[0], 2.0);
    AG_CURVE* copy = static_cast<AG_CURVE*>(ag_copy(crv));
    EXPECT_EQ(ag_check(copy), 0);
    EXPECT_EQ(spline_test::max_difference(crv, copy, 0, 3, 30), 0.0);
    for (AG_CURVE* c : {crv, copy})
        ag_free(&c);
}

TEST_F(Curve, CheckFindsBrokenRecords)
{
    AG_CURVE* empty = ag_crv_new(2);
    EXPECT_EQ(ag_check(empty), 2);
    double P[2] = {0, 0}, t;
    EXPECT_EQ(ag_closest_param(empty, P, &t), -1);
    ag_free(&empty);
    AG_CURVE* crv = staircase();
    // The second spline now starts at 1.001 while the first ends at 1. With form 0 the curve
    // claims to be continuous and the check answers 12; with form -1 gaps are allowed and the same
    // splines pass.
    ag_bs_set_start_param(1.001, crv->bs0->next);  // a gap in the parameter
    crv->form = 0;
    EXPECT_EQ(ag_check(crv), 12);
    crv->form = -1;
    EXPECT_EQ(ag_check(crv), 0);
    // The stored count says four while the ring holds three splines. The true count is put back
    // before the curve is freed.
    crv->nbs = 4;
    EXPECT_EQ(ag_check(crv), 13);
    crv->nbs = 3;
    ag_free(&crv);
}

TEST_F(Curve, EvaluationAtJointsFollowsTheSide)
{
    AG_CURVE* crv = staircase();
    double P[2];
    double* out[1] = {P};
    // At t = 1 two splines meet, and the side argument chooses: -1 takes the one ending there, 1
    // the one starting there. The points agree, so the choice is read from crv->bs, which the
    // evaluation leaves on the spline it used.
    EXPECT_EQ(ag_eval(1.0, crv, -1, 0, out), 1);
    EXPECT_EQ(crv->bs, crv->bs0);
    EXPECT_EQ(ag_eval(1.0, crv, 1, 0, out), 1);
    EXPECT_EQ(crv->bs, crv->bs0->next);
    // Away from a joint the answer is 0 instead of 1. The parameter 2.5 is halfway along the third
    // spline, from (1, 1) to (2, 1), hence (1.5, 1).
    EXPECT_EQ(ag_eval(2.5, crv, 1, 0, out), 0);
    EXPECT_EQ(P[0], 1.5);
    EXPECT_EQ(P[1], 1.0);
    EXPECT_EQ(ag_eval(0.0, crv, -1, 0, out), 0);  // open curve: no wrap
    ag_free(&crv);
    // A closed curve wraps its start onto its end from the left.
    AG_CURVE* loop = ag_crv_from_bs(segment(0, 0, 1, 0));
    ag_crv_append_bs(loop, segment(1, 0, 0, 1));
    ag_crv_append_bs(loop, segment(0, 1, 0, 0));
    EXPECT_EQ(ag_crv_form(loop), 1);
    EXPECT_EQ(ag_eval(0.0, loop, -1, 0, out), 1);
    // In the ring the spline before the first is the last, the one that ends where the closed
    // curve starts.
    EXPECT_EQ(loop->bs, loop->bs0->prev);
    // The loop's domain is [0, 3], yet 7.0 counts as inside: a closed curve has no end to lie
    // beyond.
    EXPECT_EQ(ag_param_class(loop, 7.0), 1);
    ag_free(&loop);
}

TEST_F(Curve, ParameterClasses)
{
    AG_CURVE* crv = ag_crv_from_bs(segment(0, 0, 1, 0));
    ag_crv_append_bs(crv, segment(1, 0, 2, 0));
    // On the domain [0, 2] the class is 1 inside (a joint included), 2 at an end or just inside
    // it, 3 just outside and 0 beyond. An offset of 1e-10 still counts as at the end; 1e-9 outside
    // does not.
    const std::vector<std::pair<double, int>> cases = {
        {1.0, 1}, {0.0, 2}, {1e-10, 2}, {2.0 - 1e-10, 2}, {2.0, 2}, {-1e-10, 3}, {2 + 1e-10, 3}, {-1e-9, 0}, {2.1, 0}};
    for (auto [t, expected] : cases)
        EXPECT_EQ(ag_param_class(crv, t), expected) << t;
    ag_free(&crv);
}

TEST_F(Curve, SplittingAtTheEndsAndInside)
{
    AG_CURVE* crv = staircase();
    // The front part is returned and crv keeps the rest. At the start there is no front part, so
    // the answer is null; at the end, or within tolerance of it, all of the curve is the front
    // part and crv itself comes back. A caller must compare the pointers before freeing both.
    EXPECT_EQ(ag_crv_split(crv, 0.0), nullptr);
    EXPECT_EQ(ag_crv_split(crv, 3.0), crv);
    EXPECT_EQ(ag_crv_split(crv, 3.0 + 5e-11), crv);
    EXPECT_EQ(ag_crv_split(crv, 3.1), nullptr);
    EXPECT_EQ(crv->nbs, 3);
    // The cut at 1.5 falls inside the middle spline, which becomes two: the front has [0, 1] and
    // [1, 1.5], the rest [1.5, 2] and [2, 3]. That is why both halves have two splines.
    AG_CURVE* front = ag_crv_split(crv, 1.5);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(curve_domain(front), (std::vector<double>{0, 1.5}));
    EXPECT_EQ(curve_domain(crv), (std::vector<double>{1.5, 3}));
    EXPECT_EQ(front->nbs, 2);
    EXPECT_EQ(crv->nbs, 2);
    EXPECT_EQ(ag_check(front), 0);
    EXPECT_EQ(ag_check(crv), 0);
    // At a joint the cut falls between two splines.
    AG_CURVE* head = ag_crv_split(front, 1.0);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->nbs, 1);
    EXPECT_EQ(front->nbs, 1);
    for (AG_CURVE* c : {crv, front, head})
        ag_free(&c);
}

TEST_F(Curve, ExtractAndRemoveSection)
{
    AG_CURVE* crv = staircase();
    int err = 0;
    // A null answer alone does not mean failure. Here the end lies before the start, so nothing is
    // asked for, and only err tells this apart from an error.
    EXPECT_EQ(ag_crv_extract(crv, 2.0, 1.0, &err), nullptr);
    EXPECT_EQ(err, 0) << "an empty stretch is no failure";
    // A start before the domain is brought to the domain's start, so the piece runs over [0, 1.5].
    AG_CURVE* part = ag_crv_extract(crv, -1.0, 1.5, &err);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(curve_domain(part), (std::vector<double>{0, 1.5}));
    AG_CURVE* mid = ag_crv_extract(crv, 0.5, 2.5, &err);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(ag_check(mid), 0);
    EXPECT_EQ(spline_test::max_difference(crv, mid, 0.5, 2.5, 40), 0.0);
    // What is left is [0, 0.5] and [2.5, 3], each with length 0.5, hence the total of 1.0. The
    // parts keep their parameters and do not meet, so the form is -1 while the domain still reads
    // [0, 3].
    AG_CURVE* rest = ag_crv_remove_section(crv, 0.5, 2.5, &err);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(ag_crv_form(rest), -1);
    EXPECT_EQ(ag_check(rest), 0);
    EXPECT_EQ(curve_domain(rest), (std::vector<double>{0, 3}));
    EXPECT_EQ(ag_crv_length(rest, 1e-6, nullptr), 1.0);
    // A section taken from the very start leaves only one part behind, so the domain begins at
    // 2.5.
    AG_CURVE* tail = ag_crv_remove_section(crv, 0.0, 2.5, &err);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(curve_domain(tail), (std::vector<double>{2.5, 3}));
    EXPECT_EQ(crv->nbs, 3);  // the given curve is unchanged
    for (AG_CURVE* c : {crv, part, mid, rest, tail})
        ag_free(&c);
}

// A copy or cut refused at any request answers null with the error heard
// once in the hook, never a stretch longer than asked for (nor, removing a
// section, fewer parts than there are); the stretches run from an end,
// between joints, and within one spline.
TEST_F(Curve, ExtractRefusedAtEachRequestGivesAnErrorOrTheStretch)
{
    const struct {
        double a, b;
    } cases[] = {{0.0, 1.5}, {1.5, 3.0}, {0.5, 2.5}, {1.0, 2.0}, {1.2, 1.7}, {0.0, 3.0}};
    for (const bool remove : {false, true})
        for (const auto& k : cases) {
            SCOPED_TRACE(testing::Message() << (remove ? "removed " : "extracted ") << k.a << " to " << k.b);
            AG_CURVE* crv = nullptr;
            kernel_test::expect_error_or_whole(
                [&] { crv = staircase(); },
                [&](int* err) {
                    heard_errors::Recording recording;
                    AG_CURVE* piece =
                        remove ? ag_crv_remove_section(crv, k.a, k.b, err) : ag_crv_extract(crv, k.a, k.b, err);
                    std::vector<double> got;
                    if (*err) {
                        EXPECT_EQ(piece, nullptr);
                        EXPECT_EQ(heard_errors::list().size(), 1u)
                            << "first " << heard_errors::list()[0].first << "/" << heard_errors::list()[0].second
                            << " last " << heard_errors::list().back().first << "/"
                            << heard_errors::list().back().second;
                    }
                    // The piece may be null without an error when nothing is left or asked for;
                    // the list of values then stays empty.
                    if (piece) {
                        got = curve_domain(piece);
                        got.push_back(piece->nbs);
                        got.push_back(ag_crv_form(piece));
                        // Only an extracted piece can be compared over the stretch from a to b;
                        // after a removal that stretch is what the result lacks.
                        if (!remove)
                            got.push_back(spline_test::max_difference(crv, piece, k.a, k.b, 20));
                    }
                    ag_free(&piece);
                    return got;
                },
                [&] { ag_free(&crv); }, [](int e) { return e == AG_CRV_EXTRACT_ERR; });
        }
}

// The box of a curve of three splines with the n-th allocation refused, for
// every n: the whole box or none; one short of a spline's box would rule
// out where that spline runs.
TEST_F(Curve, TheBoxIsWholeOrNoneWhenMemoryRunsOut)
{
    // The reference box is owned by this curve, so the curve has to live until the loop is over.
    AG_CURVE* whole = staircase();
    AG_BOX* ref = ag_box(whole);
    ASSERT_NE(ref, nullptr);
    bool refused = true;
    // Request n is refused on a fresh curve each time round. The loop ends at the first n that
    // ag_box never reaches, since nothing was refused in that run.
    for (long n = 0; refused; ++n) {
        SCOPED_TRACE(n);
        // Built before the refusing allocator is put in, so only the requests made by ag_box are
        // counted.
        AG_CURVE* crv = staircase();
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        AG_BOX* box = ag_box(crv);
        // The counter is below zero once the refusal has been used up. It has to be read before
        // the next line sets it to -1, which turns refusing off.
        refused = kernel_test::refuse_at() < 0;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        if (box) {
            // A box is compared even in a run where a request was refused: if one is returned at
            // all, it must be the whole one.
            for (int k = 0; k < crv->dim; ++k) {
                EXPECT_EQ(box->min[k], ref->min[k]);
                EXPECT_EQ(box->max[k], ref->max[k]);
            }
        } else {
            EXPECT_TRUE(refused);
        }
        ag_free(&crv);
    }
    ag_free(&whole);
}

// A curve list whose link cannot be had says so and leaves the curve, and
// the list, as they were.
TEST_F(Curve, AListThatCannotLinkACurveSaysSo)
{
    AG_CURVE* a = staircase();
    AG_CURVE* b = staircase();
    AG_CRVS_LIST* list = ag_crvs_list_new(a);
    ASSERT_NE(list, nullptr);
    ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
    // Zero refuses the very first request, the one for the link. The answer is 0, and b still
    // belongs to the test, which hands it over for good in the later append that succeeds.
    kernel_test::refuse_at() = 0;
    EXPECT_EQ(ag_crvs_list_append(list, b), 0);
    kernel_test::refuse_at() = 1;  // the list's own record is had, the link is not
    EXPECT_EQ(ag_crvs_list_new(b), nullptr);
    kernel_test::refuse_at() = -1;
    ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    EXPECT_EQ(list->n, 1);
    EXPECT_EQ(list->crvs0->next, nullptr);
    EXPECT_EQ(ag_crvs_list_append(list, b), 1);
    EXPECT_EQ(list->n, 2);
    ag_crvs_list_free(&list);  // both curves with it
}

TEST_F(Curve, JoiningAndReversing)
{
    AG_CURVE* a = ag_crv_from_bs(segment(0, 0, 1, 0));
    AG_CURVE* b = ag_crv_from_bs(segment(1, 0, 1, 1));
    // Curve b now runs over [7, 8]. Joining shifts it to follow a, so the result runs over [0, 2],
    // not up to 8.
    ag_bs_set_start_param(7.0, b->bs0);
    ag_crv_join(a, b);
    // Joining moves the splines out of b but leaves its record, which the caller still has to
    // free.
    EXPECT_EQ(b->nbs, 0);
    EXPECT_EQ(a->nbs, 2);
    EXPECT_EQ(curve_domain(a), (std::vector<double>{0, 2}));
    EXPECT_EQ(ag_check(a), 0);
    ag_free(&b);
    // After a form of -1 the joined part keeps its parameters.
    AG_CURVE* c = ag_crv_from_bs(segment(5, 5, 6, 6));
    ag_bs_set_start_param(10.0, c->bs0);
    a->form = -1;
    ag_crv_join(a, c);
    // The last spline is reached through the ring as the one before the first. It still starts at
    // 10.0 because a form of -1 lets the parameter jump.
    EXPECT_EQ(*a->bs0->prev->node0->t, 10.0);
    ag_free(&c);
    ag_free(&a);

    AG_CURVE* crv = staircase();
    auto before = spline_test::point(crv, 0.25);
    // Reversing negates the parameter, so [0, 3] becomes [-3, 0] and the point once at 0.25 is at
    // -0.25. The next call brings the domain back to [0, 3], where that point is at 2.75;
    // reversing with the domain kept then takes t to 3 - t, back to 0.25.
    ag_crv_reverse(crv);
    EXPECT_EQ(curve_domain(crv), (std::vector<double>{-3, 0}));
    EXPECT_EQ(ag_check(crv), 0);
    EXPECT_EQ(spline_test::point(crv, -0.25), before);
    ag_crv_reverse_params(crv);
    EXPECT_EQ(curve_domain(crv), (std::vector<double>{0, 3}));
    EXPECT_EQ(spline_test::point(crv, 2.75), before);
    ag_crv_reverse_keep_domain(crv);
    EXPECT_EQ(spline_test::point(crv, 0.25), before);
    ag_free(&crv);
}

// A closed rational curve of one spline (a ring of itself) turns round
// and comes back to its domain like any other.
TEST_F(Curve, AClosedOneSplineCircleReversesOntoItsDomain)
{
    const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
    AG_CURVE* crv = ag_crv_arc_angles(c, n, 1.0, ref, 0, 2 * M_PI, 2);
    // The spline's form is set from whether its ends meet, and the curve's is set to -2, not
    // known, so that ag_crv_form works it out again from the spline.
    ag_bs_set_form(crv->bs0, ag_bs_closure(crv->bs0, ag_tol.param, ag_tol.dist));
    crv->form = -2;
    ag_crv_form(crv);
    ASSERT_GE(crv->form, 1);
    ASSERT_EQ(crv->nbs, 1);
    auto d = curve_domain(crv);
    // A point off the middle: the middle of the domain maps onto itself under reversal and would
    // not show whether the curve had turned.
    const double t = d[0] + 0.3 * (d[1] - d[0]);
    auto before = spline_test::point(crv, t);
    ag_crv_reverse(crv);
    ag_crv_reverse_params(crv);
    EXPECT_EQ(curve_domain(crv), d);
    // A ring of one points at itself, and that link has to survive the reversal.
    EXPECT_EQ(crv->bs0->next, crv->bs0);
    EXPECT_EQ(ag_check(crv), 0);
    // Reversing takes t to -t and the second call moves the domain back to [d0, d1], so together
    // they take t to d0 + d1 - t.
    auto after = spline_test::point(crv, d[0] + d[1] - t);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(after[i], before[i], 1e-14);
    ag_free(&crv);
}

TEST_F(Curve, TransformsMoveEverySplineAndTheBox)
{
    AG_CURVE* crv = staircase();
    // Called only so that the curve holds a box: the translation must then move that box along
    // with the splines, and its smallest x goes from 0 to 10.
    ag_box(crv);
    const double v[2] = {10, 20};
    EXPECT_EQ(ag_translate(crv, v), 0);
    EXPECT_EQ(crv->box->min[0], 10.0);
    EXPECT_EQ(spline_test::point(crv, 3.0), (std::vector<double>{12, 21}));
    double start[2], end[2];
    EXPECT_EQ(ag_obj_start_pt(crv, start), 0);
    EXPECT_EQ(ag_obj_end_pt(crv, end), 0);
    EXPECT_EQ(start[1], 20.0);
    EXPECT_EQ(end[0], 12.0);
    EXPECT_EQ(ag_obj_end_pt(crv, nullptr), -1);
    ag_free(&crv);
}

TEST_F(Curve, SplineTransformsKeepOrDropTheBox)
{
    AG_SPLINE* circle = spline_test::unit_circle();
    AG_BOX* box = ag_box(circle);
    const double origin[2] = {0, 0};
    // A negative factor swaps the two corners: -1 and 1 in y become 2 and -2, and the smaller must
    // end up in min. The box is updated in place, so its pointer stays the same.
    EXPECT_EQ(ag_scale(circle, origin, -2.0), 0);
    EXPECT_EQ(ag_box(circle), box);
    EXPECT_EQ(box->min[1], -2.0);
    EXPECT_NEAR(spline_test::point(circle, 0.5)[0], -2 * std::sqrt(0.5), 1e-12);
    const double axis_point[2] = {1, 0}, normal[2] = {1, 0};
    // Mirrored in the line x = 1, the start (-2, 0) goes to (4, 0). This time the box is marked as
    // not set instead of being transformed.
    EXPECT_EQ(ag_mirror(circle, axis_point, normal), 0);
    EXPECT_FALSE(ag_box_is_set(circle->box));
    EXPECT_NEAR(spline_test::point(circle, 0.0)[0], 4.0, 1e-12);
    // An affine map through the generic transform: a shear.
    double r0[] = {1, 1, 0}, r1[] = {0, 1, 0}, r2[] = {0, 0, 1};
    double* rows[] = {r0, r1, r2};
    // The rows act on (x, y, 1), so the first gives x + y. At t = 1 the point went from (0, 1) to
    // (0, -2) by scaling and to (2, -2) by mirroring; the shear makes it (2 - 2, -2) = (0, -2).
    EXPECT_EQ(ag_transform(circle, rows), 0);
    auto P = spline_test::point(circle, 1.0);
    EXPECT_NEAR(P[0], 2.0 - 2.0, 1e-12);
    EXPECT_NEAR(P[1], -2.0, 1e-12);
    EXPECT_EQ(circle->rat, 1);
    EXPECT_EQ(ag_check(circle), 0);
    EXPECT_EQ(ag_param_class(circle, 17.0), 1);
    AG_SPLINE* open = spline_test::make(1, {0, 1}, {{0, 0}, {1, 0}});
    const std::vector<std::pair<double, int>> cases = {{-1e-11, 3}, {0.0, 2}, {0.5, 1}, {1.0, 2}, {1.1, 0}};
    for (auto [t, expected] : cases)
        EXPECT_EQ(ag_param_class(open, t), expected) << t;
    for (AG_SPLINE* bs : {circle, open})
        ag_free(&bs);
}

}  // namespace

namespace {

using CurveEval = KernelTest;

TEST_F(CurveEval, LoneSplinesEvaluateThroughTheStaticCurve)
{
    std::mt19937 rng(9);
    AG_SPLINE* bs = curve_test::random_cubic(rng, 4, 3);
    AG_SPLINE* other = curve_test::random_cubic(rng, 2, 3);
    ag_bs_ring_splice(bs, other);  // a ring neighbour must not matter
    double P[3], D[3];
    // The results are written through a list of control nodes: the first node's values point at P
    // for the position, the next one's at D for the first derivative.
    AG_CNODE n1 = {nullptr, nullptr, D, nullptr}, n0 = {&n1, nullptr, P, nullptr};
    for (double t : {0.0, 0.7, 2.0, 3.999, 4.0}) {
        EXPECT_EQ(ag_bs_eval_derivs_wrap(t, 1, bs, &n0), 1);
        double Q[3], E[3];
        double* out[2] = {Q, E};
        ag_eval(t, bs, 1, 1, out);
        EXPECT_EQ(std::vector<double>(P, P + 3), std::vector<double>(Q, Q + 3)) << t;
        EXPECT_EQ(std::vector<double>(D, D + 3), std::vector<double>(E, E + 3)) << t;
    }
    // The spline ends at 4. A parameter beyond it is still evaluated, and the 0 says that it lay
    // outside.
    EXPECT_EQ(ag_bs_eval_derivs_wrap(5.0, 0, bs, &n0), 0);  // extrapolated
    // The evaluation must leave the ring as it found it, with the neighbour still linked.
    EXPECT_EQ(bs->next, other);
    ag_free(&other);
    ag_free(&bs);
}

TEST_F(CurveEval, FrenetFrameOfATwistedCubic)
{
    // (t, t^2, t^3) as one Bezier span: curvature 2 and torsion 3 at t = 0.
    AG_SPLINE* bs =
        spline_test::make(3, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1.0 / 3, 0, 0}, {2.0 / 3, 1.0 / 3, 0}, {1, 1, 1}});
    double T[3], N[3], B[3], k = 0, tau = 0;
    // At t = 0 the derivatives are (1, 0, 0), (0, 2, 0) and (0, 0, 6). Curvature is the length of
    // the first two's cross product over the speed cubed, 2 / 1; torsion is the triple product
    // over that length squared, 12 / 4 = 3.
    ASSERT_EQ(ag_bs_eval_frenet(0.0, bs, T, &k, N, B, &tau), 0);
    EXPECT_NEAR(k, 2.0, 1e-12);
    EXPECT_NEAR(tau, 3.0, 1e-12);
    EXPECT_NEAR(T[0], 1.0, 1e-15);
    EXPECT_NEAR(N[1], 1.0, 1e-15);
    EXPECT_NEAR(B[2], 1.0, 1e-15);
    AG_SPLINE* line = spline_test::make(1, {0, 1}, {{0, 0, 0}, {1, 2, 3}});
    // A straight line has a tangent but no defined normal, which is answered with 1. The outputs
    // that are not wanted may be null. A spline in the plane is refused with -1.
    EXPECT_EQ(ag_bs_eval_frenet(0.5, line, T, &k, nullptr, nullptr, nullptr), 1);
    AG_SPLINE* flat = spline_test::make(1, {0, 1}, {{0, 0}, {1, 2}});
    EXPECT_EQ(ag_bs_eval_frenet(0.5, flat, T, &k, N, B, &tau), -1);
    for (AG_SPLINE* s : {bs, line, flat})
        ag_free(&s);
}

}  // namespace

namespace {

using CurveConvert = KernelTest;

TEST_F(CurveConvert, CurvesMergeIntoOneSplineAndSplitBack)
{
    AG_CURVE* crv = staircase();
    AG_SPLINE* bs = ag_crv_to_bs(crv);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->next, bs);
    EXPECT_EQ(bs->spans, 3);
    EXPECT_EQ(ag_check(bs), 0);
    EXPECT_EQ(spline_test::max_difference(crv, bs, 0, 3, 30), 0.0);
    // Back to a curve: the corners split it into its three segments.
    AG_CURVE* back = nullptr;
    EXPECT_EQ(ag_crv_from_obj(bs, &back), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->nbs, 3);
    EXPECT_EQ(ag_check(back), 0);
    AG_SPLINE* again = nullptr;
    EXPECT_EQ(ag_bs_from_obj(back, &again), 0);
    EXPECT_EQ(again->spans, 3);
    ag_free(&back);
    // Points at a live curve so that the null found after the failed call must have been written
    // by it. The curve is not lost, as crv still holds it.
    back = crv;
    EXPECT_EQ(ag_crv_from_obj(nullptr, &back), -2);
    EXPECT_EQ(back, nullptr);
    // Splitting at parameters inside splines only.
    const double params[] = {0.5, 1.0, 2.25};
    // The parameter 1.0 is already a joint, so only 0.5 and 2.25 cut a spline: three splines
    // become five.
    EXPECT_EQ(ag_crv_split_at_params(crv, -1, 3, params), 0);
    EXPECT_EQ(crv->nbs, 5);
    EXPECT_EQ(ag_check(crv), 0);
    AG_CRVS_LIST* list = ag_crvs_list_new(crv);
    AG_CURVE* only = nullptr;
    EXPECT_EQ(ag_crv_from_obj(list, &only), 0);
    EXPECT_EQ(only->nbs, 5);  // a copy of the one curve, split at the corners it already had
    // Frees crv too, which the list took over. The curve in only is a copy and has to be freed by
    // itself.
    ag_crvs_list_free(&list);
    for (AG_SPLINE* s : {bs, again})
        ag_free(&s);
    ag_free(&only);
}

TEST_F(CurveConvert, LengthToAParameter)
{
    AG_CURVE* crv = staircase();
    EXPECT_EQ(ag_crv_length_to(crv, 0.0, 1e-6, nullptr), 0.0);
    EXPECT_EQ(ag_crv_length_to(crv, 3.0, 1e-6, nullptr), 3.0);
    EXPECT_EQ(ag_crv_length_to(crv, 1.0, 1e-6, nullptr), 1.0);
    // All three segments have speed 1, so the length up to t is t itself, also in the middle of a
    // span.
    EXPECT_DOUBLE_EQ(ag_crv_length_to(crv, 2.25, 1e-6, nullptr), 2.25);
    ag_free(&crv);
    AG_SPLINE* circle = spline_test::unit_circle();
    circle->ctype = AG_CIRCLE;
    // Each unit of parameter covers a quarter of the circle, so 1.5 gives 1.5 * pi / 2 = 0.75 pi.
    // The call asks for 1e-6, but for a spline marked as a circle the result is held to 1e-12.
    EXPECT_NEAR(ag_bs_length_to(circle, 1.5, 1e-6, nullptr), 3.14159265358979323846 * 0.75, 1e-12);
    ag_free(&circle);
}

}  // namespace

namespace {

using Orientation = KernelTest;

TEST_F(Orientation, CounterClockwiseCircleAboutTheNormal)
{
    const double w = std::sqrt(0.5);
    AG_SPLINE* circle = spline_test::make(2, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4},
                                          {{1, 0, 0, 1},
                                           {1, 1, 0, w},
                                           {0, 1, 0, 1},
                                           {-1, 1, 0, w},
                                           {-1, 0, 0, 1},
                                           {-1, -1, 0, w},
                                           {0, -1, 0, 1},
                                           {1, -1, 0, w},
                                           {1, 0, 0, 1}},
                                          true);
    const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
    EXPECT_EQ(ag_bs_orientation(circle, up), 1);
    EXPECT_EQ(ag_bs_orientation(circle, down), -1);
    // The curve takes the circle over, so only the curve is freed at the end.
    AG_CURVE* crv = ag_crv_from_bs(circle);
    EXPECT_EQ(ag_crv_orientation(crv, up), 1);
    AG_SPLINE* flat = spline_test::unit_circle();
    EXPECT_EQ(ag_bs_orientation(flat, up), 0);  // not a space curve
    ag_free(&flat);
    ag_free(&crv);
}

TEST_F(Orientation, PolynomialsOfPowerForms)
{
    AG_SPLINE* line = spline_test::make(1, {0, 1}, {{1, 2}, {4, 6}});
    line->node = line->node0;
    AG_SPLINE* power = ag_bs_span_power(line, nullptr, nullptr);  // P0 = (1, 2), D = (3, 4)
    double out[4];
    int d = 0;
    // The square of (1, 2) + t(3, 4) as coefficients of rising powers: 1 + 4 = 5, then 2(3 + 8) =
    // 22, then 9 + 16 = 25.
    ag_poly_dot_bs(power, power, out, &d, 2);
    ASSERT_EQ(d, 2);
    EXPECT_EQ(out[0], 5.0);
    EXPECT_EQ(out[1], 2 * 11.0);
    EXPECT_EQ(out[2], 25.0);
    // A spline without weights has the constant weight 1, a polynomial of degree 0.
    ag_poly_weights(power, out, &d);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(out[0], 1.0);
    ag_bs_release(&power);
    ag_free(&line);
}

}  // namespace

namespace {

using Reparam = KernelTest;

TEST_F(Reparam, LinearMapsKeepSharedKnotsShared)
{
    AG_SPLINE* bs = spline_test::make(2, {0, 0, 2, 2, 4, 4}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 0}});
    auto before = spline_test::point(bs, 3.0);
    // The map from [0, 4] to [1, 2] is 1 + t / 4: the double knot at 2 goes to 1.5, and the point
    // at 3 is found at 1.75.
    ag_bs_reparam(bs, 1, 2);
    EXPECT_EQ(ag_check(bs), 0);
    auto knots = spline_test::knot_values(bs);
    EXPECT_EQ(knots, (std::vector<double>{1, 1, 1.5, 1.5, 2, 2}));
    AG_CNODE* q = bs->node0->next;
    // Compares pointers, not numbers: the nodes of a repeated knot point at one stored value. A
    // map run once per node instead of once per value would move that knot twice.
    EXPECT_EQ(q->t, q->next->t);  // still one shared value
    EXPECT_EQ(spline_test::point(bs, 1.75), before);
    EXPECT_NEAR(ag_bs_polygon_length(bs), 2 + 2 * std::sqrt(2.0), 1e-14);
    ag_free(&bs);
}

TEST_F(Reparam, CommonBreaksOfTwoCurves)
{
    AG_CURVE* a = ag_crv_from_bs(spline_test::make(1, {0, 1}, {{0, 0}, {1, 0}}));
    ag_crv_append_bs(a, spline_test::make(1, {0, 1}, {{1, 0}, {2, 0}}));  // joint at 1 of [0, 2]
    AG_CURVE* b = ag_crv_from_bs(spline_test::make(1, {0, 1}, {{0, 1}, {3, 1}}));
    AG_SPLINE* tail = spline_test::make(1, {0, 3}, {{3, 1}, {4, 1}});
    ag_crv_append_bs(b, tail);  // joint at 1 of [0, 4]
    AG_CURVE* both[] = {a, b};
    // Curve a has its joint at 1 of [0, 2], that is 0.5; b has its at 1 of [0, 4], that is 0.25.
    // Each is cut where the other has its joint, which gives both the breaks 0, 0.25, 0.5 and 1.
    EXPECT_EQ(ag_crvs_common_breaks(2, both), 0);
    // Both now run over [0, 1] with joints at 0.25 and 0.5.
    double breaks[8];
    EXPECT_EQ(ag_breaks(a, breaks), 4);
    EXPECT_NEAR(breaks[1], 0.25, 1e-15);
    EXPECT_NEAR(breaks[2], 0.5, 1e-15);
    EXPECT_EQ(ag_breaks(b, breaks), 4);
    EXPECT_NEAR(breaks[1], 0.25, 1e-15);
    EXPECT_NEAR(breaks[2], 0.5, 1e-15);
    EXPECT_EQ(ag_check(a), 0);
    EXPECT_EQ(ag_check(b), 0);
    ag_free(&a);
    ag_free(&b);
}

}  // namespace

namespace {

using CurveRing = KernelTest;

TEST_F(CurveRing, JoiningAtEndsReversesOrSwapsAsNeeded)
{
    AG_CURVE* a = ag_crv_from_bs(segment(0, 0, 1, 0));
    AG_CURVE* b = ag_crv_from_bs(segment(2, 0, 1, 0));  // meets a's end with its own end
    // Both pointers are passed by address and set to null, because the result takes over both
    // curves. Since b was turned round, the joined curve ends at (2, 0), where b used to start.
    AG_CURVE* joined = ag_crv_join_at_ends(&a, &b);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(joined->nbs, 2);
    EXPECT_EQ(ag_check(joined), 0);
    EXPECT_EQ(spline_test::point(joined, 2.0), (std::vector<double>{2, 0}));
    AG_CURVE* far = ag_crv_from_bs(segment(5, 5, 6, 6));
    // A second pointer to the joined curve: it must not be nulled when the ends do not meet, and
    // both curves then remain the caller's to free.
    AG_CURVE* keep = joined;
    EXPECT_EQ(ag_crv_join_at_ends(&keep, &far), nullptr);
    EXPECT_EQ(keep, joined);
    ag_free(&far);
    ag_free(&joined);
}

TEST_F(CurveRing, SpanSteppingAcrossSplines)
{
    AG_CURVE* crv = ag_crv_from_bs(spline_test::make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {2, 0}}));
    ag_crv_append_bs(crv, segment(2, 0, 3, 0));
    crv->bs = crv->bs0;
    crv->bs0->node = crv->bs0->node0->next;  // the second span of the first spline
    AG_SPLINE* bs;
    AG_CNODE* node;
    ASSERT_EQ(ag_crv_next_span(crv, &bs, &node), 1);
    EXPECT_EQ(bs, crv->bs0->next);
    EXPECT_EQ(node, bs->node0);
    // Gives the first span of the first spline, not the second: both calls step from the position
    // stored in the curve, and the step forward before did not move it.
    ASSERT_EQ(ag_crv_prev_span(crv, &bs, &node), 1);
    EXPECT_EQ(bs, crv->bs0);
    EXPECT_EQ(node, crv->bs0->node0);
    crv->bs = crv->bs0->next;
    crv->bs->node = crv->bs->node0;
    EXPECT_EQ(ag_crv_next_span(crv, &bs, &node), 0);  // the end of an open curve
    EXPECT_EQ(bs, nullptr);
    ag_free(&crv);
}

TEST_F(CurveRing, ListOfCurvesBecomesOneCurve)
{
    AG_CRVS_LIST* list = ag_crvs_list_new(staircase());
    ag_crvs_list_append(list, ag_crv_from_bs(segment(2, 1, 3, 1)));
    // The splines move into one curve and the list is left empty, but its record still has to be
    // freed. The staircase's three splines and the added one, which starts at its end (2, 1), give
    // the domain [0, 4].
    AG_CURVE* crv = ag_crvs_list_to_crv(list);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->nbs, 4);
    EXPECT_EQ(list->n, 0);
    EXPECT_EQ(ag_check(crv), 0);
    EXPECT_EQ(curve_domain(crv), (std::vector<double>{0, 4}));
    EXPECT_EQ(ag_count(list), 0);
    ag_free(&list);  // through the class record
    ag_free(&crv);
}

}  // namespace

namespace {

using CurveStream = KernelTest;

TEST_F(CurveStream, WrittenCurvesReadBackEqual)
{
    AG_CURVE* crv = staircase();
    // Makes the curve hold a box before it is written, so that reading back can be seen to restore
    // the box as well.
    ag_box(crv);
    AG_MEM_BLOCK* block = ag_write_mem(crv);
    ASSERT_NE(block, nullptr);
    AG_CURVE* back = static_cast<AG_CURVE*>(ag_read_mem(block));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(crv, back), 0);
    EXPECT_EQ(ag_check(back), 0);
    EXPECT_EQ(back->box->max[0], 2.0);
    // The spline count follows the name and two int32s: zero fails to read.
    const size_t nbs_at = sizeof("AG_CURVE") + 8;
    for (int i = 0; i < 4; ++i)
        block->data[nbs_at + i] = 0;
    EXPECT_EQ(ag_read_mem(block), nullptr);
    ag_mem_block_free(&block);
    // The block is freed by now, so the curve read from it must stand on its own memory. One
    // changed coordinate in the second spline is enough for the comparison to find a difference.
    back->bs0->next->node0->Pw[1] = 0.5;
    EXPECT_EQ(ag_compare(crv, back) % 100, 7);  // the class level is in the hundreds
    EXPECT_EQ(ag_print(crv, 0), 0);
    for (AG_CURVE* c : {crv, back})
        ag_free(&c);
}

}  // namespace

namespace {

using CurveChains = KernelTest;

TEST_F(CurveChains, SplinesStoredOutOfOrderFormOneChain)
{
    // Stored s3, s1, s2 with s1 -> s2 -> s3 connected.
    AG_CURVE* crv = ag_crv_from_bs(segment(2, 0, 3, 0));
    ag_crv_append_bs(crv, segment(0, 0, 1, 0));
    ag_crv_append_bs(crv, segment(1, 0, 2, 0));
    ASSERT_EQ(ag_crv_form(crv), -1);
    AG_CRVS_LIST* list = nullptr;
    ASSERT_NE(ag_crv_split_chains(0.0, crv, 0, 1e-6, &list), nullptr);
    ASSERT_EQ(list->n, 1);
    AG_CURVE* chain = list->crvs0->crv;
    EXPECT_EQ(chain->nbs, 3);
    EXPECT_EQ(ag_check(chain), 0);
    EXPECT_EQ(ag_crv_form(chain), 0);
    EXPECT_EQ(spline_test::point(chain, 0.0), (std::vector<double>{0, 0}));
    EXPECT_EQ(spline_test::point(chain, 3.0), (std::vector<double>{3, 0}));
    // The splines were moved into the chain, not copied: the curve is left empty and its record is
    // freed separately.
    EXPECT_EQ(crv->nbs, 0);
    ag_free(&crv);
    // Two separate pieces, joined into one spline each.
    AG_CURVE* two = ag_crv_from_bs(segment(0, 0, 1, 0));
    ag_crv_append_bs(two, segment(5, 5, 6, 5));
    ag_crv_append_bs(two, segment(1, 0, 1, 1));
    ASSERT_NE(ag_crv_split_chains(0.0, two, 1, 1e-6, &list), nullptr);
    // The list from the first call is passed in again and the new chains are added to it, so one
    // old chain and two new ones make three. The first new chain is therefore the second link.
    ASSERT_EQ(list->n, 3);
    AG_CURVE* joined = list->crvs0->next->crv;
    // With the join flag set, the two segments meeting at (1, 0) become one spline of two spans
    // instead of two splines in one curve.
    EXPECT_EQ(joined->nbs, 1);
    EXPECT_EQ(joined->bs0->spans, 2);
    EXPECT_EQ(ag_check(joined), 0);
    ag_free(&two);
    ag_crvs_list_free(&list);
}

// Ends join within the caller's tolerance, and never short of the kernel's
// point tolerance (1e-6): two segments 6e-5 apart are two curves at 1e-6 and
// one at 1e-4, segments 2e-4 apart one at 1e-3.
TEST_F(CurveChains, EndsJoinWithinTheCallersTolerance)
{
    struct Case {
        double gap, tol;
        int chains;
    };
    const Case cases[] = {{6e-5, 1e-6, 2}, {6e-5, 1e-4, 1}, {2e-4, 1e-3, 1}, {2e-4, 1e-4, 2},
                          {5e-7, 0.0, 1},  {2e-6, 0.0, 2},  {2e-6, 1e-9, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " tol " << c.tol);
        // The second segment stored first, so that the chaining has to find the join.
        AG_CURVE* crv = ag_crv_from_bs(segment(1 + c.gap, 0, 2, 0));
        ag_crv_append_bs(crv, segment(0, 0, 1, 0));
        AG_CRVS_LIST* list = nullptr;
        ASSERT_NE(ag_crv_split_chains(0.0, crv, 0, c.tol, &list), nullptr);
        EXPECT_EQ(list->n, c.chains);
        if (c.chains == 1) {
            double P[2];
            // The segment from (0, 0) was stored second, so a chain that starts there has been put
            // in order and not merely kept as stored.
            ASSERT_EQ(ag_crv_end_pt(list->crvs0->crv, 0, P), 0);
            EXPECT_EQ(std::vector<double>(P, P + 2), (std::vector<double>{0, 0}));
            EXPECT_EQ(list->crvs0->crv->nbs, 2);
        }
        ag_free(&crv);
        ag_crvs_list_free(&list);
    }
}

}  // namespace

namespace {

using Mobius = KernelTest;

TEST_F(Mobius, RationalReparametrisationKeepsTheShape)
{
    AG_SPLINE* quad = spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {1, 2}, {3, 1}});
    auto mid = spline_test::point(quad, 0.5);
    // The factor 2 takes t to t / (2(1 - t) + t), so the old middle 0.5 is found at 0.5 / 1.5 =
    // 1/3. The ends stay where they are.
    ASSERT_EQ(ag_bs_mobius(quad, 2.0), 1);
    EXPECT_EQ(quad->rat, 1);
    EXPECT_LT(spline_test::dist(spline_test::point(quad, 1.0 / 3), mid), 1e-14);
    EXPECT_EQ(ag_check(quad), 0);
    ag_free(&quad);
    // Interior knots move and the weights follow them.
    std::mt19937 rng(6);
    AG_SPLINE* bs = curve_test::random_cubic(rng, 4, 2);
    AG_SPLINE* copy = ag_bs_copy(bs, nullptr, nullptr);
    // The point at 1.0 is now reached at 2.5, while the end of the domain at 4.0 keeps both its
    // parameter and its point.
    ASSERT_EQ(ag_bs_move_param(bs, 1.0, 2.5), 1);
    EXPECT_LT(spline_test::dist(spline_test::point(bs, 2.5), spline_test::point(copy, 1.0)), 1e-12);
    EXPECT_LT(spline_test::dist(spline_test::point(bs, 4.0), spline_test::point(copy, 4.0)), 1e-12);
    ASSERT_EQ(ag_bs_set_end_weights(bs, 2.0, 3.0), 1);
    // The spline is two-dimensional, so the value at index 2 is the weight. Changing an end weight
    // does not move the end point, as the weight divides out there.
    EXPECT_EQ(bs->node0->Pw[2], 2.0);
    EXPECT_EQ(ag_bs_last_node(bs)->Pw[2], 3.0);
    EXPECT_LT(spline_test::dist(spline_test::point(bs, 0.0), spline_test::point(copy, 0.0)), 1e-12);
    EXPECT_EQ(ag_check(bs), 0);
    // Plain weights of one stay as they are.
    EXPECT_EQ(ag_bs_set_end_weights(copy, 1.0, 1.0), 1);
    EXPECT_EQ(copy->rat, 0);
    for (AG_SPLINE* s : {bs, copy})
        ag_free(&s);
}

}  // namespace

namespace {

using SplinePool = KernelTest;

TEST_F(SplinePool, ReleasedSplinesOfSeveralSpansAreNotHandedOutAgain)
{
    AG_SPLINE* bs = ag_bs_new(2, 0, 0, 1);
    int k = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        q->Pw[0] = k++;  // a new spline's points are not written: insertion reads them
    // Gives the spline a second span before it is released. A new spline must come out with one
    // span and plain end knots, whatever was released before it.
    ag_bs_insert_knot(0.5, 1, bs, 1e-10);
    ASSERT_EQ(bs->spans, 2);
    ag_bs_release(&bs);
    AG_SPLINE* fresh = ag_bs_new(2, 0, 0, 1);
    EXPECT_EQ(fresh->spans, 1);
    EXPECT_EQ(spline_test::knot_values(fresh), (std::vector<double>{0, 0, 1, 1}));
    ag_bs_release(&fresh);
}

}  // namespace

// A curve whose spline ends cannot be evaluated (a weight of zero at the
// start of an unclamped rational spline) has no form to answer: -2 heard
// once, and nothing kept that a later call would trust.
TEST_F(Curve, AFormFromEndsThatCannotBeEvaluatedIsRefused)
{
    AG_CURVE* crv = ag_crv_from_bs(segment(0, 0, 1, 0));
    // At the start of this unclamped quadratic only the first two control points count, half each,
    // and both have weight 0, so there is nothing to divide by. At its end the last two count, and
    // the weight is 0.5.
    ag_crv_append_bs(crv, make(2, {0, 1, 2, 3, 4, 5}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 1}}, true));
    {
        heard_errors::Recording recording;
        EXPECT_EQ(ag_crv_form(crv), -2);
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_CRV_JOIN_ERR, 3}}));
    }
    // The unknown value stays stored, so no form worked out from an unreadable end is left behind
    // in the record.
    EXPECT_EQ(crv->form, -2);
    ag_free(&crv);
}

// An end point that cannot be evaluated is refused for a lone spline as
// for a curve, never answered with a point never written.
TEST_F(Curve, AnEndPointThatCannotBeEvaluatedIsRefused)
{
    auto weightless_start = [] { return make(2, {0, 1, 2, 3, 4, 5}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 1}}, true); };
    AG_SPLINE* bs = weightless_start();
    AG_CURVE* crv = ag_crv_from_bs(weightless_start());
    double P[2];
    // The same calls take a spline or a curve through an untyped pointer. The start is refused
    // while the end can be evaluated, so the failure belongs to the one point and not to the whole
    // object.
    for (void* ob : {(void*)bs, (void*)crv}) {
        EXPECT_EQ(ag_obj_start_pt(ob, P), -2);
        EXPECT_EQ(ag_obj_end_pt(ob, P), 0);
    }
    ag_free(&crv);
    ag_free(&bs);
}

// The callers that copy a curve or gather its splines into chains fail on
// such a curve, heard once (from the form), instead of passing it on whole.
TEST_F(Curve, CallersOfAFormThatCannotBeToldFail)
{
    auto unreadable_end = [] {
        AG_CURVE* crv = ag_crv_from_bs(segment(0, 0, 1, 0));
        ag_crv_append_bs(crv, make(2, {0, 1, 2, 3, 4, 5}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 1}}, true));
        return crv;
    };
    const std::vector<std::pair<int, int>> once{{AG_CRV_JOIN_ERR, 3}};
    {
        AG_CURVE* crv = unreadable_end();
        AG_CURVE* copy = nullptr;
        // Starts after the curve has been built, so the list holds just what the call under test
        // reports.
        heard_errors::Recording recording;
        EXPECT_EQ(ag_crv_from_obj(crv, &copy), -9);
        EXPECT_EQ(copy, nullptr);
        EXPECT_EQ(heard_errors::list(), once);
        ag_free(&crv);
    }
    {
        AG_CURVE* crv = unreadable_end();
        AG_CRVS_LIST* list = nullptr;
        heard_errors::Recording recording;
        EXPECT_EQ(ag_crv_split_chains(0.0, crv, 0, 1e-6, &list), nullptr);
        EXPECT_EQ(list, nullptr);
        // The failed call must not have begun moving splines out: both are still in the curve, and
        // no list was made.
        EXPECT_EQ(crv->nbs, 2);
        EXPECT_EQ(heard_errors::list(), once);
        ag_free(&crv);
    }
}
