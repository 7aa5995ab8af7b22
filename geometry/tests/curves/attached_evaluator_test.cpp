// A spline that carries an exact evaluator: evaluation goes through the
// record, copies point back at their master and never release its data, and
// the box comes from sampling the exact curve.
#include <cmath>
#include <functional>

#include "geometry/ag_curve.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using AttachedEvaluator = KernelTest;

int releases;

int release(AG_BS_EVALUATOR*)
{
    ++releases;
    return 0;
}

// The quarter circle (cos, sin)(pi t / 2) with its derivatives; callers
// leave out the rows they do not want.
int quarter(double t, int n, void*, double** v)
{
    const double h = M_PI / 2;
    for (int k = 0; k <= n; ++k) {
        if (!v[k])
            continue;
        double s = std::pow(h, k);
        double c = std::cos(h * t + k * M_PI / 2), d = std::sin(h * t + k * M_PI / 2);
        v[k][0] = s * c;
        v[k][1] = s * d;
    }
    return 0;
}

AG_SPLINE* with_evaluator(AG_SPLINE* bs, ag_bs_evaluator_fn evaluate = quarter)
{
    AG_BS_EVALUATOR* rec = ag_bs_evaluator_new(bs, 0.5, 1, nullptr, nullptr, evaluate, release);
    EXPECT_NE(rec, nullptr);
    EXPECT_EQ(rec->master, rec);
    ag_attr_set(&bs->attributes, rec, AG_ATTR_BS_EVALUATOR, sizeof *rec, 0);
    return bs;
}

TEST_F(AttachedEvaluator, EvaluationGoesThroughTheRecord)
{
    releases = 0;
    AG_SPLINE* bs = spline_test::make(1, {0, 1}, {{0, 0}, {5, 5}});
    double P[2], D[2];
    double* v[2] = {P, D};
    EXPECT_EQ(ag_bs_evaluator_eval(0.5, 1, bs, v), 2);  // none attached yet
    with_evaluator(bs);
    EXPECT_EQ(ag_bs_has_evaluator(bs), 1);
    auto p = spline_test::point(bs, 1.0 / 3);
    EXPECT_NEAR(p[0], std::cos(M_PI / 6), 1e-15);
    EXPECT_NEAR(p[1], std::sin(M_PI / 6), 1e-15);
    ASSERT_EQ(ag_bs_eval_kernel(1.0, 1, bs, v), 0);
    EXPECT_NEAR(D[0], -M_PI / 2, 1e-15);
    ag_bs_cvs_from_eval(bs);  // control points onto the exact curve
    EXPECT_NEAR(bs->noden->Pw[1], 1.0, 1e-15);
    ag_bs_free((void**)&bs);
    EXPECT_EQ(releases, 1);
}

TEST_F(AttachedEvaluator, CopiesKeepTheirMasterAndDoNotRelease)
{
    releases = 0;
    AG_SPLINE* bs = with_evaluator(spline_test::make(1, {0, 1}, {{0, 0}, {5, 5}}));
    AG_SPLINE* other = spline_test::make(1, {0, 1}, {{0, 0}, {1, 0}});
    AG_SPLINE* plain = spline_test::make(1, {0, 1}, {{0, 0}, {1, 0}});
    EXPECT_EQ(ag_bs_evaluator_copy(plain, other, 0), 1);
    ASSERT_EQ(ag_bs_evaluator_copy(bs, other, 0), 0);
    auto* copy = static_cast<AG_BS_EVALUATOR*>(ag_attr_get(&other->attributes, AG_ATTR_BS_EVALUATOR));
    auto* master = static_cast<AG_BS_EVALUATOR*>(ag_attr_get(&bs->attributes, AG_ATTR_BS_EVALUATOR));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->master, master);
    EXPECT_EQ(copy->object, other);
    EXPECT_EQ(copy->value, 0.5);
    EXPECT_NE(copy->entries, master->entries);
    EXPECT_NEAR(spline_test::point(other, 1.0)[1], 1.0, 1e-15);
    ag_bs_free((void**)&other);
    EXPECT_EQ(releases, 0);
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&plain);
    EXPECT_EQ(releases, 1);
}

TEST_F(AttachedEvaluator, DataCopiesOfASegmentKeepTheEvaluator)
{
    releases = 0;
    AG_SPLINE* bs = with_evaluator(spline_test::make(1, {0, 1}, {{0, 0}, {5, 5}}));
    AG_SPLINE* copy = ag_bs_copy_data(bs, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ag_bs_has_evaluator(copy), 1);
    EXPECT_NEAR(spline_test::point(copy, 1.0)[1], 1.0, 1e-15);
    ag_bs_free((void**)&copy);
    EXPECT_EQ(releases, 0);
    ag_bs_free((void**)&bs);
    EXPECT_EQ(releases, 1);
}

// Each request refused in turn: the data copy keeps the evaluator or is
// not had; a copy evaluating the proxy line would be a different curve.
TEST_F(AttachedEvaluator, ADataCopyThatCannotKeepTheEvaluatorIsNotMade)
{
    AG_SPLINE* bs = nullptr;
    kernel_test::expect_error_or_whole(
        [&] { bs = with_evaluator(spline_test::make(1, {0, 1}, {{0, 0}, {5, 5}})); },
        [&](int* err) {
            AG_SPLINE* copy = ag_bs_copy_data(bs, nullptr);
            if (!copy) {
                *err = 1;
                return std::vector<double>{};
            }
            std::vector<double> got = spline_test::point(copy, 0.5);
            ag_bs_free((void**)&copy);
            return got;
        },
        [&] { ag_bs_free((void**)&bs); }, [](int e) { return e == 1; });
}

TEST_F(AttachedEvaluator, ExactBoxSamplesTheCurve)
{
    // two spans, so the span boxes are united
    AG_SPLINE* bs = with_evaluator(spline_test::make(1, {0, 0.5, 1}, {{0, 0}, {9, 9}, {5, 5}}));
    AG_BOX* box = ag_box_new(2);
    ASSERT_EQ(ag_bs_exact_box(bs, 0, box), 0);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(box->min[k], 0.0, 1e-5);
        EXPECT_LE(box->min[k], 0.0);
        EXPECT_NEAR(box->max[k], 1.0, 1e-5);
        EXPECT_GE(box->max[k], 1.0);
    }
    AG_BOX* cached = ag_bs_box(bs);  // the spline's own box is the exact one
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->max[0], box->max[0]);
    AG_SPLINE* plain = spline_test::make(1, {0, 1}, {{0, 0}, {1, 0}});
    EXPECT_EQ(ag_bs_exact_box(plain, 0, box), 1);
    // An evaluator that cannot answer gives no box, never one of samples
    // not written.
    AG_SPLINE* unreadable = unreadable_spline::make_unreadable(spline_test::make(1, {0, 1}, {{0, 0}, {1, 0}}));
    EXPECT_EQ(ag_bs_exact_box(unreadable, 0, box), 1);
    EXPECT_EQ(ag_bs_box(unreadable), nullptr);
    // Its form is still worked out, without the box it has a record for.
    ag_bs_form_reset(unreadable);
    ASSERT_NE(unreadable->box, nullptr);
    (void)ag_bs_form(unreadable);
    ag_box_free(&box, 2);
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&plain);
    ag_bs_free((void**)&unreadable);
}

// The quarter circle up to its end, which it cannot give.
int quarter_but_the_end(double t, int n, void* bs, double** v) { return t >= 1.0 ? 1 : quarter(t, n, bs, v); }

// ... and one that cannot give its middle.
int quarter_but_the_middle(double t, int n, void* bs, double** v)
{
    return std::fabs(t - 0.5) < 1e-9 ? 1 : quarter(t, n, bs, v);
}

TEST_F(AttachedEvaluator, ControlPointsBecomeTheExactPointsOrStayAsTheyWere)
{
    // two straight spans: their three control points sit at knots 0, 0.5 and 1
    AG_SPLINE* bs = with_evaluator(spline_test::make(1, {0, 0.5, 1}, {{0, 0}, {9, 9}, {5, 5}}));
    {
        heard_errors::Recording heard;
        ASSERT_EQ(ag_bs_cvs_from_eval(bs), 0);
        EXPECT_TRUE(heard_errors::list().empty());
    }
    const double h = M_PI / 2;
    int k = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++k) {
        EXPECT_NEAR(q->Pw[0], std::cos(h * *q->t), 1e-15) << k;
        EXPECT_NEAR(q->Pw[1], std::sin(h * *q->t), 1e-15) << k;
    }
    EXPECT_EQ(k, 3);

    AG_SPLINE* partial =
        with_evaluator(spline_test::make(1, {0, 0.5, 1}, {{0, 0}, {9, 9}, {5, 5}}), quarter_but_the_end);
    AG_SPLINE* unreadable = unreadable_spline::make_unreadable(spline_test::make(1, {0, 1}, {{0, 0}, {1, 0}}));
    for (AG_SPLINE* c : {partial, unreadable}) {
        std::vector<std::vector<double>> before;
        for (AG_CNODE* q = c->node0; q; q = q->next)
            before.push_back({q->Pw[0], q->Pw[1]});
        heard_errors::Recording heard;
        EXPECT_EQ(ag_bs_cvs_from_eval(c), -1);
        heard_errors::expect_one_report_if(true, AG_BS_EVALUATOR_ERR);
        size_t i = 0;
        for (AG_CNODE* q = c->node0; q; q = q->next, ++i)
            EXPECT_EQ(std::vector<double>({q->Pw[0], q->Pw[1]}), before[i]) << "no point written";
    }
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&partial);
    ag_bs_free((void**)&unreadable);
}

TEST_F(AttachedEvaluator, ABoxSampledOnlyInPartIsNoBox)
{
    // The first span samples whole and the second stops at the end: what
    // was bounded before that is no box of the curve, now or when asked again.
    AG_SPLINE* bs = with_evaluator(spline_test::make(1, {0, 0.5, 1}, {{0, 0}, {9, 9}, {5, 5}}), quarter_but_the_end);
    AG_BOX* box = ag_box_new(2);
    EXPECT_EQ(ag_bs_exact_box(bs, 0, box), 1);
    EXPECT_FALSE(ag_box_is_set(box));
    EXPECT_EQ(ag_bs_box(bs), nullptr);
    EXPECT_EQ(ag_bs_box(bs), nullptr);
    ag_box_free(&box, 2);
    ag_bs_free((void**)&bs);
}

TEST_F(AttachedEvaluator, PlaneSideFollowsFeetOfThePoint)
{
    AG_SPLINE* bs = with_evaluator(spline_test::make(1, {0, 1}, {{0, 0}, {5, 5}}));
    struct Case {
        double P[2], N[2];
        int end, side;
    } cases[] = {
        {{-1, 0.5}, {1, 0}, 0, 1},    // no foot, arc on the positive side
        {{-1, 0.5}, {-1, 0}, 0, -1},  // the same seen from the other side
        {{-1, 0}, {1, 0}, -1, 1},     // the only foot is the start, which is allowed
        {{-1, 0}, {1, 0}, 1, 0},      // ... but not when only the end is
        {{-1, -1}, {1, 1}, -1, 0},    // a foot inside the arc
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_bs_plane_side(c.P, c.N, bs, c.end), c.side);
    double feet[5];
    const double P[2] = {-1, -1}, N[2] = {1, 1};
    ASSERT_EQ(ag_bs_perp_params_all(P, N, bs, feet, 5), 1);
    EXPECT_NEAR(feet[0], 0.5, 1e-8);
    ag_bs_free((void**)&bs);
}

TEST_F(AttachedEvaluator, PlaneCrossingsComeFromTheExactCurve)
{
    // The control polygon runs from (0, 0) to (5, 5): only the evaluator
    // knows where the arc is.
    AG_SPLINE* bs = with_evaluator(spline_test::make(1, {0, 1}, {{0, 0}, {5, 5}}));
    struct Case {
        double P[2], N[2];
        int count;
        double t;
    } cases[] = {
        {{std::cos(M_PI / 6), 0}, {1, 0}, 1, 1.0 / 3},  // x = cos 30 degrees
        {{0, 0}, {1, -1}, 1, 0.5},                      // the diagonal
        {{0, 0.99}, {0, 1}, 1, 2 * std::asin(0.99) / M_PI},
        {{2, 2}, {1, 1}, 0, 0},  // beyond the arc
    };
    for (const Case& c : cases) {
        double t[10];
        ASSERT_EQ(ag_bs_ev_plane_params(c.P, c.N, bs, t, 10), c.count) << c.P[0] << " " << c.P[1];
        if (c.count) {
            EXPECT_NEAR(t[0], c.t, 1e-9);
        }
    }
    double t[10];
    const double P[2] = {0, 0}, N[2] = {1, 0};
    EXPECT_EQ(ag_bs_ev_plane_params(P, N, nullptr, t, 10), -1);
    EXPECT_EQ(ag_bs_ev_plane_params(P, N, bs, t, 0), -1);
    ag_bs_free((void**)&bs);
}

TEST_F(AttachedEvaluator, ChordMeasuresOfTheArc)
{
    AG_SPLINE* bs = with_evaluator(spline_test::make(1, {0, 1}, {{0, 0}, {5, 5}}));
    double m[9];
    ASSERT_EQ(ag_bs_chord_measures(bs, -1.0, 2.0, m), 0);  // clamped to the domain
    EXPECT_NEAR(m[0], 1.0, 1e-15);
    EXPECT_NEAR(m[1], 0.0, 1e-15);
    EXPECT_NEAR(m[3], -std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(m[4], std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(m[6], std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(m[7], 1.0 - std::sqrt(0.5), 1e-9);  // the arc's height over its chord
    EXPECT_NEAR(m[8], 0.5, 1e-12);                  // tangents at the ends turn 45 degrees
    AG_SPLINE* plain = spline_test::make(1, {0, 1}, {{0, 0}, {1, 0}});
    EXPECT_EQ(ag_bs_chord_measures(plain, 0, 1, m), 1);
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&plain);
}

TEST_F(AttachedEvaluator, AValueTheCurveCannotGiveFailsTheSearchInsteadOfPassingForARoot)
{
    AG_SPLINE* no_end = with_evaluator(spline_test::make(1, {0, 1}, {{0, 0}, {5, 5}}), quarter_but_the_end);
    AG_SPLINE* no_middle = with_evaluator(spline_test::make(1, {0, 1}, {{0, 0}, {5, 5}}), quarter_but_the_middle);
    const double P[2] = {-1, -1}, N[2] = {1, 1}, X[2] = {2, 2}, E[2] = {1, 0};
    double out[10];
    struct Case {
        const char* what;
        std::function<int()> call;
        int failed;
    } cases[] = {
        {"roots", [&] { return ag_bs_param_roots(no_end, ag_perp_fn, (void*)X, 0, 1, 3, out); }, -1},
        {"feet", [&] { return ag_bs_perp_params(X, no_end, 0, 1, out, 3); }, -1},
        {"all feet", [&] { return ag_bs_perp_params_all(P, N, no_end, out, 5); }, -1},
        {"plane crossings", [&] { return ag_bs_ev_plane_params(E, E, no_end, out, 10); }, -1},
        {"plane side", [&] { return ag_bs_plane_side(X, N, no_end, 0); }, 0},
        {"chord at an end", [&] { return ag_bs_chord_measures(no_end, 0, 1, out); }, 1},
        {"chord inside", [&] { return ag_bs_chord_measures(no_middle, 0, 1, out); }, 1},
    };
    for (const Case& c : cases) {
        heard_errors::Recording heard;
        EXPECT_EQ(c.call(), c.failed) << c.what;
        EXPECT_EQ(heard_errors::list().size(), 1u) << c.what;
        if (!heard_errors::list().empty()) {
            EXPECT_EQ(heard_errors::list()[0].first, AG_BS_EVALUATOR_ERR) << c.what;
        }
    }
    for (AG_SPLINE* c : {no_end, no_middle}) {
        EXPECT_TRUE(std::isnan(ag_perp_fn(c, c == no_end ? 1.0 : 0.5, (void*)X)));
        EXPECT_TRUE(std::isnan(ag_tan_dev_fn(c, c == no_end ? 1.0 : 0.5, (void*)E)));
    }
    ag_bs_free((void**)&no_end);
    ag_bs_free((void**)&no_middle);
}

}  // namespace
