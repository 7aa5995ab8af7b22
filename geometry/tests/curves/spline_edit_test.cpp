// Knot insertion (open and periodic), the Bezier and power forms, conic
// classification, and the editing operations that must keep the geometry:
// split, trim, extend, join and reverse, each followed by a clean check.
#include <cmath>
#include <functional>
#include <tuple>

#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/curves/spline_helpers.h"

namespace {

using namespace spline_test;
using SplineEdit = KernelTest;

// Smooth test splines: cubic() and quintic() from the helpers, rational circle.
std::vector<AG_SPLINE*> samples() { return {cubic(), quintic(), unit_circle()}; }

// The elements are taken by reference so that ag_free is given the address of the pointer held in
// the vector, not of a copy.
void free_all(std::vector<AG_SPLINE*>& splines)
{
    for (AG_SPLINE*& bs : splines)
        ag_free(&bs);
}

TEST_F(SplineEdit, KnotInsertionLeavesTheCurveUnchanged)
{
    for (int which = 0; which < 3; ++which) {
        // Each pass builds the three samples anew and edits one of them, so no case starts from a
        // spline that an earlier case has changed.
        std::vector<AG_SPLINE*> all = samples();
        AG_SPLINE* bs = all[which];
        AG_SPLINE* before = (AG_SPLINE*)ag_copy(bs);
        auto d = domain(bs);
        int spans = bs->spans;
        int added = 0;
        for (double f : {0.13, 0.5, 0.71, 0.9}) {
            double t = d[0] + f * (d[1] - d[0]);
            // The remainder is taken before the 1 is added, so the multiplicity asked for stays
            // between 1 and the degree. For the cubic the four fractions ask for 2, 3, 2 and 1,
            // since 1, 5, 7 and 9 leave 1, 2, 1 and 0 when divided by 3.
            added += ag_bs_insert_knot(t, 1 + (int)(f * 10) % bs->degree, bs, 1e-10);
        }
        EXPECT_GT(added, 0);
        // spans counts zero-length spans too, so every inserted copy of a knot adds one, even
        // where the curve gains no new piece.
        EXPECT_EQ(bs->spans, spans + added);
        EXPECT_LE(max_difference(bs, before, d[0], d[1], 1000), 1e-12) << which;
        EXPECT_EQ(ag_check(bs), 0);
        ag_free(&before);
        free_all(all);
    }
}

TEST_F(SplineEdit, InsertionAtAnExistingKnotRaisesItsMultiplicity)
{
    AG_SPLINE* bs = cubic();
    double* knot = bs->node0->next->t;  // the knot 0.7
    // The parameter lies 5e-11 from the knot 0.7, inside the tolerance 1e-10, so it is taken as
    // that knot. Multiplicity 2 then needs one more node, not two nodes at a nearby value.
    EXPECT_EQ(ag_bs_insert_knot(0.7 + 5e-11, 2, bs, 1e-10), 1);
    EXPECT_EQ(ag_knot_mult(bs->node0->next), 2);
    EXPECT_EQ(bs->node0->next->next->t, knot) << "the new node shares the existing double";
    EXPECT_EQ(ag_bs_insert_knot(0.7, 2, bs, 1e-10), 0) << "multiplicity already reached";
    // An insertion within the tolerance of either domain end adds nothing and answers 0, which is
    // not an error.
    EXPECT_EQ(ag_bs_insert_knot(5e-11, 1, bs, 1e-10), 0) << "too close to the start";
    EXPECT_EQ(ag_bs_insert_knot(3.0, 1, bs, 1e-10), 0) << "at the end";
    EXPECT_EQ(ag_check(bs), 0);
    // The knot 2.2 is there once already, so reaching multiplicity 3 takes two nodes. It is the
    // last interior knot, hence the look at the node before noden.
    EXPECT_EQ(ag_bs_add_knot_nodes(2.2, 3, bs), 2) << "nodes for the missing multiplicity";
    EXPECT_EQ(ag_knot_mult(bs->noden->prev), 3);
    ag_free(&bs);
}

// Degree, spans, rationality, then every node's knot and control point.
std::vector<double> spline_values(const AG_SPLINE* bs)
{
    // The three leading numbers keep splines of different layout from comparing equal. rat can
    // also be -1, so the count of coordinates tests it for non-zero and does not add it.
    std::vector<double> out = {(double)bs->degree, (double)bs->spans, (double)bs->rat};
    const int n = bs->dim + (bs->rat ? 1 : 0);
    // The walk starts at the first node rather than node0, so that the knots before the domain are
    // compared as well. Those nodes have no control point, and a node without a knot is marked by
    // -1e300, which no knot here comes near.
    for (const AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next) {
        out.push_back(q->t ? *q->t : -1e300);
        if (q->Pw)
            out.insert(out.end(), q->Pw, q->Pw + n);
    }
    return out;
}

AG_SPLINE* double_knot_cubic()
{
    // The domain [0, 3] is that of cubic(), but 0.7 is a double knot, so matching multiplicities
    // has a copy to insert.
    return make(3, {0, 0, 0, 0.7, 0.7, 2.2, 3, 3, 3}, {{0, 1}, {1, 2}, {2, 0.5}, {3.5, 1}, {4, -1}, {5.5, 0}, {6, 1}});
}

AG_SPLINE* other_knots_cubic()
{
    // None of the interior knots 0.4, 1.1 and 2.7 is the 0.7 or 2.2 of cubic(), so a merge has to
    // insert knots in both splines over the common domain [0, 3].
    return make(3, {0, 0, 0, 0.4, 1.1, 2.7, 3, 3, 3}, {{0, 1}, {1, 3}, {2, 1.5}, {3, 2}, {4, 0}, {5, 1}, {6, 3}});
}

AG_SPLINE* unclamped_cubic()
{
    // A cubic has two knots beyond each end, so the domain is [0, 2.4]. The outer knots differ
    // from the end knots, which leaves both ends to be clamped before Bezier segments can be cut.
    return make(3, {-1, -0.3, 0, 0.7, 1.5, 2, 2.4, 3, 3.8}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 0}});
}

// Degree 64, rational in eight coordinates: an end trim's work is too large
// for the stack and comes from the kernel's allocator.
AG_SPLINE* wide_spline()
{
    // A spline takes degree - 1 more knots than control points: 65 points need 65 + 63 = 128, here
    // 64 zeros and 64 ones. That makes a single span on [0, 1], clamped at both ends.
    std::vector<double> knots(64, 0.0);
    knots.insert(knots.end(), 64, 1.0);
    Points cps;
    for (int i = 0; i <= 64; ++i) {
        std::vector<double> P;
        for (int k = 0; k < 8; ++k)
            P.push_back(std::sin(0.05 * i + k));
        // The ninth number is the weight. It stays between 0.75 and 1.25, so the denominator never
        // comes near zero.
        P.push_back(1.0 + 0.25 * std::sin(0.1 * i));
        cps.push_back(P);
    }
    return make(64, knots, cps, true);
}

// The same width with no end knot repeated: clamping either end takes
// work from the kernel's allocator.
AG_SPLINE* wide_unclamped_spline()
{
    // The domain lies between knots 63 and 64 of the 128, counted from 0, so it is [63/127,
    // 64/127], about 0.496 to 0.504. A split of this spline must fall in that narrow range, as 0.5
    // does.
    std::vector<double> knots;
    for (int i = 0; i < 128; ++i)
        knots.push_back(i / 127.0);
    Points cps;
    for (int i = 0; i <= 64; ++i) {
        std::vector<double> P;
        for (int k = 0; k < 8; ++k)
            P.push_back(std::cos(0.07 * i + k));
        P.push_back(1.0 + 0.25 * std::cos(0.1 * i));
        cps.push_back(P);
    }
    return make(64, knots, cps, true);
}

// A closed cubic taken as periodic whose knots beyond its ends still
// share the end knots, as an open spline's do: making them periodic takes
// new knots.
AG_SPLINE* shared_end_periodic_cubic()
{
    AG_SPLINE* bs = ag_bs_alloc_knots(2, nullptr, nullptr, 0, 3, 5, 0, 0, 1);
    const double base[5][2] = {{0, 0}, {2, -1}, {3, 1}, {1.5, 3}, {-1, 1.5}};
    // Five spans of a cubic have eight control points, one at each node from node0 on. The
    // remainder by 5 repeats the first three points at the end, so the points are periodic already
    // and the outer knots alone are not.
    int k = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++k)
        ag_v_copy(base[k % 5], q->Pw, 2);
    // The form is set by hand after an open allocation. This is what makes the knots inconsistent
    // with it until one of the calls under test mends them.
    bs->form = 2;
    return bs;
}

// A periodic fix's answer: 1 for a refusal, heard by the error hook.
int periodic_refused(int r)
{
    if (r != AG_FIT_REFUSED)
        return 0;
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_FIT_MEMORY_ERR, 4}}));
    return 1;
}

// A split's answer kept among the row's splines; 1 when it gave none (t
// inside the domain), with the refusal heard once by the error hook: the
// split's own, or that of the knot insertion or the clamp beneath it.
int split_kept(std::vector<AG_SPLINE*>& s, AG_SPLINE* front)
{
    // There are three outcomes: null for a refusal, s[0] itself when there was nothing to cut off,
    // and a new front piece. The new piece joins the list so that the caller checks, compares and
    // frees it with the rest; s[0] must not be added twice, or it would be freed twice.
    if (!front) {
        EXPECT_EQ(heard_errors::list().size(), 1u);
        if (!heard_errors::list().empty()) {
            // Which code is heard depends on the step that was refused, so any of the three is
            // accepted, while the size tested above allows one report in all.
            const int code = heard_errors::list().back().first;
            EXPECT_TRUE(code == AG_BS_SPLIT_ERR || code == AG_BS_INSERT_ERR || code == AG_BS_TRIM_ERR) << code;
        }
        return 1;
    }
    if (front != s[0])
        s.push_back(front);
    return 0;
}

// Entries that insert knots, run with each allocation refused in turn:
// each answers its whole result, or an error with every input spline as
// it was; an insertion's own refusal is AG_BS_INSERT_REFUSED with
// AG_BS_INSERT_ERR heard by the error hook. (A refusal midway through an
// insertion once kept the copies made before it and answered their count,
// and the merge and Bezier cuts answered success after a refusal.) The end
// trims of a wide spline are here too: their work once came from an
// unchecked malloc.
TEST_F(SplineEdit, EntriesThatInsertKnotsAnswerWholeOrAnErrorWithTheirInputsAsTheyWere)
{
    // The tangent directions have unit length, as 0.36 + 0.64 = 1, and are equal on both sides, so
    // the point is set without a corner.
    const double X[2] = {7, 4}, P[2] = {2.8, 1.9}, dl[2] = {0.6, 0.8}, dr[2] = {0.6, 0.8};
    struct Row {
        const char* name;
        std::vector<AG_SPLINE* (*)()> inputs;
        // 0, or non-zero for an error; hook_detail > 0: an insertion whose
        // refusal the error hook hears with that detail.
        std::function<int(std::vector<AG_SPLINE*>&)> run;
        int hook_detail;
        // false: inputs the entry is there to mend, which the check passes
        // only once it has answered.
        bool inputs_pass_check = true;
    };
    // A refusal becomes 1 and a count of inserted knots becomes 0. Any other negative answer
    // becomes -100, which the test for e > 0 further down does not accept, so an unexpected error
    // is not taken for a refusal.
    auto insertion = [](int r) { return r == AG_BS_INSERT_REFUSED ? 1 : r < 0 ? -100 : 0; };
    // The detail tells which insertion was refused: 1 for an open spline, 2 for a periodic one.
    // The general call on periodic_cubic also expects 2, so it has to hand over to the periodic
    // insertion. Rows with detail 0 check the returned result and the inputs, not the hook here.
    const Row rows[] = {
        {"a new knot three times", {cubic},
         [&](auto& s) { return insertion(ag_bs_insert_knot(1.3, 3, s[0], 1e-10)); }, 1},
        {"an existing knot raised to three", {cubic},
         [&](auto& s) { return insertion(ag_bs_insert_knot(0.7, 3, s[0], 1e-10)); }, 1},
        {"the open form into a quintic", {quintic},
         [&](auto& s) { return insertion(ag_bs_insert_knot_open(1.7, 2, s[0], 1e-10)); }, 1},
        {"the tolerance form", {quintic}, [&](auto& s) { return insertion(ag_bs_insert_knot_tol(2.0, 4, s[0])); }, 1},
        {"periodic, near the start", {periodic_cubic},
         [&](auto& s) { return insertion(ag_bs_insert_knot(0.3, 1, s[0], 1e-10)); }, 2},
        {"periodic, near the end", {periodic_cubic},
         [&](auto& s) { return insertion(ag_bs_insert_knot_periodic(4.6, 1, s[0], 1e-10)); }, 2},
        {"knots merged", {cubic, other_knots_cubic},
         [&](auto& s) { return ag_bs_merge_knots(s[0], s[1], 1e-10); }, 0},
        {"multiplicities matched", {cubic, double_knot_cubic},
         [&](auto& s) { return ag_bs_match_mult(s[0], s[1], 1e-10); }, 0},
        {"compatible with a rational circle", {cubic, unit_circle},
         [&](auto& s) { return ag_bs_make_compatible_tol(s[0], s[1]); }, 0},
        {"Bezier segments", {unclamped_cubic}, [&](auto& s) { return ag_bs_to_bezier_segments(s[0]); }, 0},
        {"extended to a point", {cubic}, [&](auto& s) { return ag_bs_extend_to_pt(s[0], X, 1) == 1 ? 0 : 1; }, 0},
        {"a point with tangents", {cubic},
         [&](auto& s) { return ag_bs_set_pt_tan(s[0], 0, 1.1, P, dl, dr) == 0 ? 0 : 1; }, 0},
        {"a rational reparametrisation", {quintic}, [&](auto& s) { return ag_bs_mobius(s[0], 0.7) == 1 ? 0 : 1; }, 0},
        {"the end of a wide spline moved", {wide_spline},
         [&](auto& s) { return ag_bs_trim_end(s[0], 0.8) == 1 ? 0 : 1; }, 0},
        {"the start of a wide spline moved", {wide_spline},
         [&](auto& s) { return ag_bs_trim_start(s[0], 0.2) == 1 ? 0 : 1; }, 0},
        {"both ends of a wide spline moved", {wide_spline},
         [&](auto& s) { return ag_bs_trim(0.2, 0.8, s[0]) == 1 ? 0 : 1; }, 0},
        {"both ends of a wide spline clamped", {wide_unclamped_spline},
         [&](auto& s) { return ag_bs_clamp_ends(s[0], 0) == 0 ? 0 : 1; }, 0},
        {"compatible with a wide unclamped spline", {wide_spline, wide_unclamped_spline},
         [&](auto& s) { return ag_bs_make_compatible_tol(s[0], s[1]); }, 0},
        {"Bezier segments of a wide unclamped spline", {wide_unclamped_spline},
         [&](auto& s) { return ag_bs_to_bezier_segments(s[0]); }, 0},
        {"a cubic split", {cubic}, [&](auto& s) { return split_kept(s, ag_bs_split(s[0], 1.3)); }, 0},
        {"a wide unclamped spline split", {wide_unclamped_spline},
         [&](auto& s) { return split_kept(s, ag_bs_split(s[0], 0.5)); }, 0},
        {"periodic end knots made", {shared_end_periodic_cubic},
         [&](auto& s) { return periodic_refused(ag_bs_periodic_knots_fix(s[0])); }, 0, false},
        {"periodic knots given new values", {shared_end_periodic_cubic},
         [&](auto& s) {
             // Six values are the knots of the five domain spans, both ends included. The knots
             // beyond the ends are not given; they have to follow from these by the period.
             const double values[6] = {0, 0.8, 2.1, 3, 3.9, 5};
             return periodic_refused(ag_bs_knots_set(values, s[0]));
         },
         0, false},
        {"a stretch extracted", {quintic},
         [&](auto& s) {
             // The stretch is a spline of its own and the quintic stays. Adding it to the list has
             // it checked and freed with the input, and puts its values into the result that is
             // compared between runs.
             AG_SPLINE* part = ag_bs_extract(0.4, 2.1, s[0]);
             if (part)
                 s.push_back(part);
             return part ? 0 : 1;
         },
         0},
    };
    heard_errors::Recording hook;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<AG_SPLINE*> splines;
        // The count starts at zero for each row, so the check at the end of the loop speaks for
        // that row alone.
        long refusals = 0;
        // The first function builds the inputs, the second runs the entry and returns the values
        // to compare, the third frees. The inputs are built anew for each run, so a run with a
        // refusal starts from the same splines as one without.
        kernel_test::expect_error_or_whole(
            [&] {
                heard_errors::list().clear();
                for (auto make_one : row.inputs)
                    splines.push_back(make_one());
            },
            [&](int* err) {
                // Both lists are taken in the order of splines. An error adds no new piece, so
                // before and after then describe the same splines and can be compared number by
                // number.
                std::vector<double> before, after;
                for (AG_SPLINE* bs : splines) {
                    const std::vector<double> v = spline_values(bs);
                    before.insert(before.end(), v.begin(), v.end());
                }
                *err = row.run(splines);
                for (AG_SPLINE* bs : splines) {
                    const std::vector<double> v = spline_values(bs);
                    after.insert(after.end(), v.begin(), v.end());
                    // A refused repair leaves the periodic spline with the shared end knots it
                    // came with, which the check does not pass. For those rows the check waits
                    // until the entry has answered without an error.
                    if (!*err || row.inputs_pass_check) {
                        EXPECT_EQ(ag_check(bs), 0);
                    }
                }
                if (*err) {
                    EXPECT_EQ(after, before) << "an error with its inputs changed";
                }
                if (*err && row.hook_detail > 0) {
                    // Comparing the whole list demands exactly one report. An insertion refused
                    // midway must not be reported again by each layer it passes through.
                    EXPECT_EQ(heard_errors::list(),
                              (std::vector<std::pair<int, int>>{{AG_BS_INSERT_ERR, row.hook_detail}}));
                }
                return after;
            },
            [&] {
                for (AG_SPLINE*& bs : splines)
                    ag_free(&bs);
                // The pointers must go as well as the splines: the setup appends to this vector,
                // and stale entries would be run and freed again next time.
                splines.clear();
            },
            [](int e) { return e > 0; }, 0.0, kernel_test::refusing_alloc, &refusals);
        // Without a refused request the row would prove nothing, for instance if the work moved to
        // the stack or past the kernel's allocator.
        EXPECT_GT(refusals, 0) << "no allocation was refused";
    }
}

TEST_F(SplineEdit, PeriodicInsertionKeepsThePeriodicity)
{
    AG_SPLINE* bs = periodic_cubic();
    EXPECT_EQ(knot_values(bs), std::vector<double>({-2, -1, 0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ag_check(bs), 0);
    AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
    // The rows build on each other, since all insert into the same spline. The row at 1.0 raises
    // an existing knot to two. 5.3 wraps by the period 5 to 0.3, which the first row inserted, so
    // nothing is added; 5.8 wraps to 0.8, which is new.
    struct Row {
        double t;
        int k, inserted;
    } rows[] = {{0.3, 1, 1}, {4.6, 1, 1}, {2.5, 1, 1}, {1.0, 2, 1}, {5.3, 1, 0}, {5.8, 1, 1}};
    int spans = bs->spans;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        EXPECT_EQ(ag_bs_insert_knot(r.t, r.k, bs, 1e-10), r.inserted);
        spans += r.inserted;
        EXPECT_EQ(bs->spans, spans);
        EXPECT_EQ(ag_bs_closure(bs, 1e-10, 1e-6), 2);
        EXPECT_EQ(bs->form, 2);
        EXPECT_EQ(ag_check(bs), 0);
        // The domain is compared exactly: insertions beside the seam may change the knots beyond
        // the ends, but not the ends themselves.
        EXPECT_EQ(domain(bs), std::vector<double>({0, 5}));
    }
    // Parameters beyond the domain wrap: the whole periodic curve is unchanged.
    EXPECT_LE(max_difference(bs, orig, -2, 8, 1000), 1e-12);
    ag_free(&orig);
    ag_free(&bs);
}

TEST_F(SplineEdit, PeriodicShiftsMoveTheDomainBySpans)
{
    AG_SPLINE* bs = periodic_cubic();
    AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
    EXPECT_EQ(ag_bs_periodic_shift_fwd(bs), 1);
    // The first span, [0, 1], moves behind the last one, so the domain slides by one knot and
    // keeps its length of 5.
    EXPECT_EQ(domain(bs), std::vector<double>({1, 6}));
    EXPECT_EQ(ag_bs_closure(bs, 1e-10, 1e-6), 2);
    EXPECT_EQ(ag_check(bs), 0);
    // The range runs past both domains, so the two splines, whose domains differ, must agree
    // wherever the parameter wraps.
    EXPECT_LE(max_difference(bs, orig, -2, 8, 500), 1e-12);
    EXPECT_EQ(ag_bs_periodic_shift_back(bs), 1);
    // The way back is compared exactly, not within a tolerance: a shift moves nodes across the
    // seam and must not blend control points.
    EXPECT_EQ(ag_compare(bs, orig), 0);
    AG_SPLINE* open = cubic();
    EXPECT_EQ(ag_bs_periodic_shift_fwd(open), 0);
    ag_free(&open);
    ag_free(&orig);
    ag_free(&bs);
}

TEST_F(SplineEdit, ClampingAndBezierSegmentsKeepTheCurve)
{
    AG_SPLINE* bs =
        make(3, {-1, -0.3, 0, 0.7, 1.5, 2, 2.4, 3, 3.8}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 0}});
    AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
    EXPECT_EQ(ag_bs_end_clamped(bs, 0), 0);
    EXPECT_EQ(ag_bs_clamp_ends(bs, 0), 0);
    EXPECT_EQ(ag_bs_clamped(bs), 1);
    // Clamping replaces the knots beyond the ends, so the curves are compared on the domain [0,
    // 2.4], where both are defined by the same polynomials.
    EXPECT_LE(max_difference(bs, orig, 0, 2.4, 500), 1e-12);
    EXPECT_EQ(ag_check(bs), 0);
    EXPECT_EQ(ag_bs_to_bezier_segments(bs), 0);
    // The distinct spans are the four between 0, 0.7, 1.5, 2 and 2.4. Raising the three interior
    // knots from one copy to three adds two nodes each: 4 + 3 * 2 = 10.
    EXPECT_EQ(bs->spans, 10) << "zero-length spans count";
    EXPECT_EQ(ag_bs_n_distinct_spans(bs), 4);
    for (AG_CNODE* q = bs->node0; q != bs->noden; q = q->next)
        EXPECT_EQ(ag_knot_mult(q), 3);
    EXPECT_LE(max_difference(bs, orig, 0, 2.4, 500), 1e-12);
    EXPECT_EQ(ag_check(bs), 0);
    bs->node = bs->node0;
    EXPECT_EQ(ag_bs_step_knot(bs, 1), 1);
    EXPECT_EQ(*bs->node->t, 0.7);
    // One step of a node leads from 0.7 to 1.5 although 0.7 has three nodes, so the knot step
    // before it must have stopped on the last copy. The step back returns to that copy.
    EXPECT_EQ(ag_bs_step_node(bs, nullptr, 1), 1);
    EXPECT_EQ(*bs->node->t, 1.5);
    EXPECT_EQ(ag_bs_step_node(bs, nullptr, -1), 1);
    EXPECT_EQ(*bs->node->t, 0.7);
    ag_free(&orig);
    ag_free(&bs);
}

TEST_F(SplineEdit, BezierToPowerAndBackIsTheIdentity)
{
    AG_SPLINE* bez = make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 3}, {3, 3}, {4, -1}});
    AG_SPLINE* power = (AG_SPLINE*)ag_copy(bez);
    // The conversion works in place and sets ctype, which tells evaluation to read the same nodes
    // as polynomial coefficients. The curve is therefore compared through evaluation, and the
    // control points again after the way back.
    ag_bs_bezier_to_power(power);
    EXPECT_EQ(power->ctype, AG_POWER);
    EXPECT_LE(max_difference(power, bez, 0, 1, 100), 1e-14);
    ag_bs_power_to_bezier(power);
    AG_CNODE *a = bez->node0, *b = power->node0;
    for (; a; a = a->next, b = b->next) {
        EXPECT_NEAR(a->Pw[0], b->Pw[0], 1e-14);
        EXPECT_NEAR(a->Pw[1], b->Pw[1], 1e-14);
    }
    EXPECT_EQ(power->ctype, 0) << "reclassified from the shape";
    // A rational segment goes through the homogeneous power form.
    AG_SPLINE* circle = unit_circle();
    AG_SPLINE* seg = ag_bs_span_bezier(circle, nullptr);
    ASSERT_NE(seg, nullptr);
    AG_SPLINE* rp = (AG_SPLINE*)ag_copy(seg);
    ag_bs_bezier_to_power(rp);
    // The value -1 marks coefficients kept in homogeneous form, as against 1 for ordinary weighted
    // control points. Code that merely needs to know whether there is a weight has to test rat for
    // non-zero.
    EXPECT_EQ(rp->rat, -1);
    EXPECT_LE(max_difference(rp, seg, 0, 1, 100), 1e-14);
    ag_bs_power_to_bezier(rp);
    EXPECT_LE(max_difference(rp, seg, 0, 1, 100), 1e-14);
    EXPECT_EQ(rp->ctype, AG_ELLIPSE);
    ag_free(&rp);
    // The segment came from ag_bs_span_bezier and is given back with ag_bs_release, whereas the
    // copies and the circle go through ag_free.
    ag_bs_release(&seg);
    ag_free(&circle);
    ag_free(&power);
    ag_free(&bez);
}

TEST_F(SplineEdit, SpanBezierOfEverySpanTracesTheSpline)
{
    AG_SPLINE* bs = quintic();
    for (AG_CNODE* q = bs->node0; q != bs->noden; q = q->next) {
        // Copies of a multiple knot share one double, so equal pointers mean a span of length
        // zero, which has no segment.
        if (q->t == q->next->t)
            continue;
        // bs->node chooses the span that is extracted. The segment keeps the parameters of that
        // span, so both curves can be evaluated at the same t.
        bs->node = q;
        AG_SPLINE* seg = ag_bs_span_bezier(bs, nullptr);
        ASSERT_NE(seg, nullptr);
        EXPECT_EQ(ag_bs_is_bezier(seg), 1);
        EXPECT_LE(max_difference(seg, bs, *q->t, *q->next->t, 50), 1e-12);
        ag_bs_release(&seg);
    }
    ag_free(&bs);
}

TEST_F(SplineEdit, RationalQuadraticsAreClassifiedByTheMiddleWeight)
{
    // With end weights of 1 the middle weight alone decides the conic: below 1 an ellipse, exactly
    // 1 a parabola, above 1 a hyperbola.
    struct Row {
        double w;
        int type;
    } rows[] = {{0.5, AG_ELLIPSE}, {1.0, AG_PARABOLA}, {2.0, AG_HYPERBOLA}};
    for (const Row& r : rows) {
        AG_SPLINE* bs = make(2, {0, 0, 1, 1}, {{0, 0, 1}, {1, 1, r.w}, {2, 0, 1}}, true);
        EXPECT_EQ(ag_bs_classify_type(bs), r.type) << r.w;
        ag_free(&bs);
    }
    AG_SPLINE* line = make(1, {0, 1}, {{0, 0}, {1, 1}});
    EXPECT_EQ(ag_bs_classify_type(line), AG_LINE);
    ag_free(&line);
}

TEST_F(SplineEdit, SplitKeepsBothPiecesOnTheCurve)
{
    std::vector<AG_SPLINE*> all = samples();
    for (AG_SPLINE*& bs : all) {
        AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
        auto d = domain(bs);
        double t = d[0] + 0.37 * (d[1] - d[0]);
        // The original object keeps the part after t and the returned one is new and holds the
        // part before it, so bs changes its domain here and needs the copy taken above for
        // comparison.
        AG_SPLINE* front = ag_bs_split(bs, t);
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(bs->prev, front) << "the piece before is linked in front";
        EXPECT_EQ(domain(front), std::vector<double>({d[0], t}));
        EXPECT_EQ(domain(bs), std::vector<double>({t, d[1]}));
        EXPECT_LE(max_difference(front, orig, d[0], t, 500), 1e-12);
        EXPECT_LE(max_difference(bs, orig, t, d[1], 500), 1e-12);
        EXPECT_EQ(ag_check(front), 0);
        EXPECT_EQ(ag_check(bs), 0);
        EXPECT_EQ(ag_bs_clamped(front), 1);
        EXPECT_EQ(ag_bs_clamped(bs), 1);
        // Joining the pieces gives the original curve back.
        AG_SPLINE* back = bs;
        // The join takes over the second spline and sets the pointer to it to null. bs names that
        // same spline, which is why it is pointed at front below before free_all walks the list.
        EXPECT_EQ(ag_bs_join(front, &back), front);
        EXPECT_EQ(back, nullptr);
        EXPECT_LE(max_difference(front, orig, d[0], d[1], 1000), 1e-12);
        EXPECT_EQ(ag_check(front), 0);
        bs = front;
        ag_free(&orig);
    }
    // Both parameters lie within 1e-10 of an end, yet the answers differ: null at the start, where
    // no front piece exists, and the spline itself at the end, where all of it is the front. The
    // latter must not be freed as a second object.
    EXPECT_EQ(ag_bs_split(all[0], 1e-11), nullptr) << "at the start";
    EXPECT_EQ(ag_bs_split(all[0], 3 - 1e-11), all[0]) << "at the end";
    free_all(all);
}

TEST_F(SplineEdit, TrimAndExtendFollowTheSamePolynomials)
{
    std::vector<AG_SPLINE*> all = samples();
    for (AG_SPLINE* bs : all) {
        AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
        orig->form = 0;  // no wrapping: the original is extrapolated beyond its ends
        auto d = domain(bs);
        double L = d[1] - d[0];
        double a = d[0] + 0.03 * L, b = d[1] - 0.02 * L;
        EXPECT_EQ(ag_bs_trim(a, b, bs), 1);
        EXPECT_EQ(domain(bs), std::vector<double>({a, b}));
        EXPECT_LE(max_difference(bs, orig, a, b, 1000), 1e-12);
        EXPECT_EQ(ag_check(bs), 0);
        // The same calls that cut also extend. From the trimmed ends they go 10 percent past the
        // original ones, where the curve must follow the polynomials of its end spans.
        EXPECT_EQ(ag_bs_trim_end(bs, d[1] + 0.1 * L), 1);
        EXPECT_EQ(ag_bs_trim_start(bs, d[0] - 0.1 * L), 1);
        // The tolerance is ten times wider than for the trim, because extrapolation past the end
        // spans magnifies rounding errors in the control points.
        EXPECT_LE(max_difference(bs, orig, d[0] - 0.1 * L, d[1] + 0.1 * L, 1000), 1e-11);
        EXPECT_EQ(ag_check(bs), 0);
        ag_free(&orig);
    }
    AG_SPLINE* line = make(1, {0, 1}, {{0, 0}, {1, 2}});
    // The line has one span, [0, 1], so an end at 0 would leave an empty domain. The call answers
    // 0 and the line can still be extended in the next step.
    EXPECT_EQ(ag_bs_trim_end(line, 0.0), 0) << "not beyond the start of the last span";
    EXPECT_EQ(ag_bs_trim_end(line, 2.0), 1);
    EXPECT_EQ(point(line, 2.0), std::vector<double>({2, 4}));
    ag_free(&line);
    free_all(all);
}

// A single Bezier span of the given degree on [0, 1]; rational ones have
// weights between 0.5 and 1.5.
AG_SPLINE* bezier(int degree, bool rational)
{
    // With each end knot repeated degree times there is no interior knot, so the curve is one
    // Bezier span with degree + 1 control points.
    std::vector<double> knots(degree, 0.0);
    knots.insert(knots.end(), degree, 1.0);
    Points cps;
    for (int i = 0; i <= degree; ++i) {
        cps.push_back({std::cos(i * 0.3) * (1 + 0.01 * i), std::sin(i * 0.5)});
        if (rational)
            cps.back().push_back(1.0 + 0.5 * std::sin(i * 0.7));
    }
    return make(degree, knots, cps, rational);
}

TEST_F(SplineEdit, MovingABezierEndKeepsTheCurveAtEveryDegree)
{
    struct Case {
        int degree;
        bool rational, end;
        double t, lo, hi;  // the new end and the part of the old domain kept
    } cases[] = {
        {3, false, false, 0.3, 0.3, 1.0},  {3, true, true, 0.6, 0.0, 0.6},
        {70, false, false, 0.3, 0.3, 1.0},  // beyond what a fixed row buffer held
        {70, true, true, 0.6, 0.0, 0.6},   {65, true, false, 0.25, 0.25, 1.0},
    };
    for (const Case& c : cases) {
        AG_SPLINE* bs = bezier(c.degree, c.rational);
        AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
        // The end flag picks one of two functions with the same signature, which is called with
        // the new end. Both answer 0 on success.
        ASSERT_EQ((c.end ? ag_bez_set_end : ag_bez_set_start)(bs, c.t), 0) << c.degree;
        EXPECT_EQ(domain(bs), std::vector<double>({c.lo, c.hi})) << c.degree;
        EXPECT_LE(max_difference(bs, orig, c.lo, c.hi, 200), 1e-12) << c.degree << " " << c.rational;
        // Moving an end must leave a rational spline in the ordinary weighted form with rat 1, not
        // in the homogeneous one marked by -1.
        EXPECT_EQ(bs->rat, c.rational ? 1 : 0);
        ag_free(&orig);
        ag_free(&bs);
    }
    // More than one span is not a Bezier: refused, the spline as it was.
    AG_SPLINE* two = cubic();
    AG_SPLINE* orig = (AG_SPLINE*)ag_copy(two);
    EXPECT_EQ(ag_bez_set_start(two, 0.5), -1);
    EXPECT_EQ(ag_bez_set_end(two, 2.5), -1);
    EXPECT_EQ(knot_values(two), knot_values(orig));
    // The difference must be exactly zero, since a refusal has to come before any control point is
    // touched.
    EXPECT_EQ(max_difference(two, orig, 0, 3, 30), 0.0);
    EXPECT_EQ(ag_bez_set_start(nullptr, 0.5), -1);
    ag_free(&orig);
    ag_free(&two);
}

TEST_F(SplineEdit, ExtendToAPointEndsThere)
{
    AG_SPLINE* bs = cubic();
    AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
    double X[2] = {7, 3}, Y[2] = {-1, -0.5};
    EXPECT_EQ(ag_bs_extend_to_pt(bs, X, 1), 1);
    EXPECT_EQ(ag_bs_extend_to_pt(bs, Y, 0), 1);
    // The domain is read after both extensions, for the parameter given to each new end is chosen
    // by the call. The points X and Y must lie at these new ends.
    auto d = domain(bs);
    EXPECT_LE(dist(point(bs, d[1]), {7, 3}), 1e-12);
    EXPECT_LE(dist(point(bs, d[0]), {-1, -0.5}), 1e-12);
    EXPECT_LE(max_difference(bs, orig, 0, 3, 300), 1e-12) << "the old domain keeps its shape";
    EXPECT_EQ(ag_check(bs), 0);
    ag_free(&orig);
    ag_free(&bs);
}

// An end whose point and tangent cannot be evaluated (a weight of zero
// there) is not carried on: -1, heard once, the spline as it was.
TEST_F(SplineEdit, AnEndThatCannotBeEvaluatedIsNotExtended)
{
    AG_SPLINE* bs = make(2, {0, 1, 2, 3, 4, 5}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 1}}, true);
    AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
    double X[2] = {-1, 0};
    heard_errors::Recording recording;
    // At the start of an unclamped quadratic the third control point has no influence. The first
    // two both have weight 0, so the point there would be a division by zero.
    EXPECT_EQ(ag_bs_extend_to_pt(bs, X, 0), -1);
    EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_BS_TRIM_ERR, 2}}));
    EXPECT_EQ(knot_values(bs), knot_values(orig));
    ag_free(&orig);
    ag_free(&bs);
}

TEST_F(SplineEdit, ReverseMirrorsTheParameter)
{
    std::vector<AG_SPLINE*> all = samples();
    for (AG_SPLINE* bs : all) {
        AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
        auto d = domain(bs);
        EXPECT_EQ(ag_bs_reverse(bs), 0);
        // Reversal negates the parameter, so [a, b] becomes [-b, -a] and the value at t moves to
        // -t, which the mapping passed to max_difference below undoes.
        EXPECT_EQ(domain(bs), std::vector<double>({-d[1], -d[0]}));
        EXPECT_LE(max_difference(orig, bs, d[0], d[1], 1000, [](double t) { return -t; }), 1e-12);
        EXPECT_EQ(ag_check(bs), 0);
        EXPECT_EQ(ag_bs_reverse(bs), 0);
        // Two reversals must give back the very same numbers, as negating knots and swapping nodes
        // involves no rounding.
        EXPECT_EQ(ag_compare(bs, orig), 0);
        // This is the third reversal, so the curve now runs backwards, but with its parameter
        // range put back to the original d.
        EXPECT_EQ(ag_bs_reverse_keep_domain(bs), 0);
        EXPECT_EQ(domain(bs), d);
        EXPECT_EQ(ag_check(bs), 0);
        ag_free(&orig);
    }
    AG_SPLINE* q = make(2, {0, 0, 1, 3, 3}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    ag_bs_reverse(q);
    // Unequal spans show that the order turns along with the signs: the span of length 2 at the
    // end of [0, 3] is now the first. The end knots compare equal to 0 even when negation makes
    // them -0.
    EXPECT_EQ(knot_values(q), std::vector<double>({-3, -3, -1, 0, 0}));
    ag_free(&q);
    free_all(all);
}

TEST_F(SplineEdit, JoinScalesTheWeightsOfTheSecondSpline)
{
    AG_SPLINE* a = make(2, {0, 0, 1, 1}, {{0, 0, 1}, {1, 1, 1}, {2, 0, 2}}, true);
    AG_SPLINE* b = make(2, {5, 5, 6, 6}, {{2, 0, 1}, {3, -1, 1}, {4, 0, 1}}, true);
    AG_SPLINE* bcopy = (AG_SPLINE*)ag_copy(b);
    ag_bs_join(a, &b);
    EXPECT_EQ(domain(a), std::vector<double>({0, 2}));
    // a ends with weight 2 and b starts with weight 1, so all weights of b are doubled. The joint
    // point is kept once, which makes the fourth node of a the second point of b, with weight 1 *
    // 2 = 2.
    EXPECT_EQ(a->node0->next->next->next->Pw[2], 2.0);
    // b ran over [5, 6] and now follows a over [1, 2], so a parameter t of the joined spline was t
    // + 4 before.
    EXPECT_LE(max_difference(a, bcopy, 1, 2, 100, [](double t) { return t + 4; }), 1e-12);
    ag_free(&bcopy);
    AG_SPLINE* c = make(3, {2, 2, 2, 3, 3, 3}, {{4, 0}, {5, 0}, {6, 0}, {7, 0}});
    AG_SPLINE* line = make(2, {0, 0, 1, 1}, {{0, 0}, {2, 0}, {4, 0}});
    // The line ends at (4,0), just where c starts, so the degrees 2 and 3 are the sole reason for
    // refusing. c stays with the caller, who frees it.
    EXPECT_EQ(ag_bs_join_if_continuous(line, &c), -1) << "degrees differ";
    EXPECT_NE(c, nullptr);
    ag_free(&c);
    ag_free(&line);
    ag_free(&a);
}

// A rational quadratic in one coordinate more than an end weight can be
// evaluated in, over [t0, t0 + 1]; clamped or not at both ends.
AG_SPLINE* seventeen_coordinates(double t0, bool clamped)
{
    // A quadratic of one span has four knots with the domain between the middle two. Doubled end
    // knots clamp it; evenly spaced ones leave both ends blended from two control points.
    const std::vector<double> knots =
        clamped ? std::vector<double>{t0, t0, t0 + 1, t0 + 1} : std::vector<double>{t0 - 1, t0, t0 + 1, t0 + 2};
    Points cps;
    for (int i = 0; i < 3; ++i) {
        std::vector<double> P(AG_MAX_DIM + 1, t0 + i);
        // The weights 1, 1.5 and 2 differ, so the end weight of one spline is not that of the
        // other's start and the join has to know both.
        P.push_back(1.0 + 0.5 * i);
        cps.push_back(P);
    }
    return make(2, knots, cps, true);
}

TEST_F(SplineEdit, AJoinThatCannotReadAnEndWeightLeavesBothSplines)
{
    struct Case {
        const char* name;
        bool clamped;
        std::function<bool(AG_SPLINE*, AG_SPLINE**)> join;  // true when joined
    } cases[] = {
        {"join, clamped", true, [](AG_SPLINE* a, AG_SPLINE** pb) { return ag_bs_join(a, pb) == a; }},
        {"join, unclamped", false, [](AG_SPLINE* a, AG_SPLINE** pb) { return ag_bs_join(a, pb) == a; }},
        {"join with form, clamped", true,
         [](AG_SPLINE* a, AG_SPLINE** pb) { return ag_bs_join_form(a, pb) != AG_BS_JOIN_REFUSED; }},
        {"join with form, unclamped", false,
         [](AG_SPLINE* a, AG_SPLINE** pb) { return ag_bs_join_form(a, pb) != AG_BS_JOIN_REFUSED; }},
    };
    heard_errors::Recording hook;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard_errors::list().clear();
        AG_SPLINE *a = seventeen_coordinates(0, c.clamped), *b = seventeen_coordinates(1, c.clamped);
        AG_SPLINE *a0 = (AG_SPLINE*)ag_copy(a), *b0 = (AG_SPLINE*)ag_copy(b);
        // The join may set the pointer it is given to null, so it gets a second variable, and b
        // keeps the address for the comparisons after a refusal.
        AG_SPLINE* pb = b;
        const bool joined = c.join(a, &pb);
        // A clamped end has the weight of its end control point. An unclamped one is a blend that
        // must be evaluated, and evaluation does not reach one coordinate more than AG_MAX_DIM.
        EXPECT_EQ(joined, c.clamped) << "only a clamped end's weight is read without evaluating";
        if (joined) {
            EXPECT_EQ(pb, nullptr);
            EXPECT_TRUE(heard_errors::list().empty());
        } else {
            EXPECT_EQ(pb, b);
            EXPECT_EQ(ag_compare(a, a0), 0) << "a as it was";
            EXPECT_EQ(ag_compare(b, b0), 0) << "b as it was";
            EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_CRV_JOIN_ERR, 4}}));
        }
        // pb is freed, not b: after a join the nodes belong to a and pb is null, after a refusal
        // pb is still b.
        ag_free(&pb);
        ag_free(&a);
        ag_free(&a0);
        ag_free(&b0);
    }
}

// One span [t0, t0 + 1] of a rational plane curve of degree 65, past the
// evaluation's fixed buffers, over uniform knots: neither end clamped.
AG_SPLINE* degree_65_unclamped(double t0)
{
    const int degree = 65, n = degree + 1;
    std::vector<double> knots;
    // 66 points of degree 65 take 66 + 64 = 130 knots, one apart. Entry 64, counted from 0, is t0
    // and entry 65 is t0 + 1, so the single span lies exactly there.
    for (int i = 0; i < n + degree - 1; ++i)
        knots.push_back(t0 + (i - (degree - 1)));
    Points cps;
    for (int i = 0; i < n; ++i)
        cps.push_back({t0 + double(i) / degree, std::sin(0.1 * i), 1.0 + 0.25 * (i % 3)});
    return make(degree, knots, cps, true);
}

// Past the fixed buffers an unclamped end's weight is evaluated in scratch
// memory: with each request refused in turn the join is whole or refused
// with both splines as they were, heard once.
TEST_F(SplineEdit, AJoinPastTheFixedBuffersIsWholeOrLeavesBothSplines)
{
    // The pointers live outside the functions below, since the setup fills them, the run uses them
    // and the cleanup frees them for every refused request in turn.
    AG_SPLINE *a = nullptr, *b = nullptr, *a0 = nullptr, *b0 = nullptr;
    long refusals = 0;
    kernel_test::expect_error_or_whole(
        [&] {
            a = degree_65_unclamped(0);
            b = degree_65_unclamped(1);
            a0 = (AG_SPLINE*)ag_copy(a);
            b0 = (AG_SPLINE*)ag_copy(b);
        },
        [&](int* err) {
            heard_errors::Recording heard;
            AG_SPLINE* pb = b;
            // The join answers its first argument on success, so any other answer counts as the
            // refusal. Its pointer argument must then still hold b.
            if (ag_bs_join(a, &pb) != a) {
                *err = 1;
                EXPECT_EQ(pb, b);
                EXPECT_EQ(ag_compare(a, a0), 0) << "a as it was";
                EXPECT_EQ(ag_compare(b, b0), 0) << "b as it was";
                EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_CRV_JOIN_ERR, 4}}));
                return std::vector<double>{};
            }
            // The joined spline has taken over b. Setting it to null keeps the cleanup from
            // freeing the same nodes a second time.
            b = nullptr;
            EXPECT_TRUE(heard_errors::list().empty());
            std::vector<double> got;
            for (AG_CNODE* q = a->node0; q; q = q->next)
                got.insert(got.end(), q->Pw, q->Pw + 3);
            return got;
        },
        [&] {
            ag_free(&a);
            ag_free(&b);
            ag_free(&a0);
            ag_free(&b0);
        },
        [](int err) { return err == 1; }, 0.0, kernel_test::refusing_alloc, &refusals);
    // A count of zero would mean that the evaluation found room without asking the allocator, and
    // the refusal branch above would never have run.
    EXPECT_GT(refusals, 0) << "the scratch memory is asked of the kernel's hook";
}

TEST_F(SplineEdit, ClosureTellsOpenClosedAndPeriodic)
{
    AG_SPLINE* circle = unit_circle();
    // The answers are 0 for open, 1 for ends that meet, and 2 for a spline that is periodic in its
    // knots and points as well. The circle closes but is not built periodically.
    EXPECT_EQ(ag_bs_closure(circle, 1e-10, 1e-6), 1);
    AG_SPLINE* periodic = periodic_cubic();
    EXPECT_EQ(ag_bs_closure(periodic, 1e-10, 1e-6), 2);
    AG_SPLINE* tiny = make(1, {0, 1}, {{0, 0}, {1e-7, 0}});
    // The ends lie 1e-7 apart, which is beyond the distance tolerance 1e-10. The looser 1e-6 does
    // not serve for the distance, so the line counts as open.
    EXPECT_EQ(ag_bs_closure(tiny, 1e-10, 1e-6), 0);
    AG_SPLINE* open = cubic();
    EXPECT_EQ(ag_bs_closure(open, 1e-10, 1e-6), 0);
    for (AG_SPLINE* bs : {circle, periodic, tiny, open})
        ag_free(&bs);
}

}  // namespace

namespace {

using namespace spline_test;
using SplineEdit = KernelTest;

TEST_F(SplineEdit, TangentContinuousJointOfClampedEnds)
{
    AG_SPLINE* a = make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}});
    AG_SPLINE* b = make(3, {0, 0, 0, 1, 1, 1}, {{3, 1}, {4, 1}, {5, 0}, {6, 0}});
    AG_SPLINE* c = make(3, {0, 0, 0, 1, 1, 1}, {{3, 1}, {4, 2}, {5, 0}, {6, 0}});
    // Between clamped ends the tangents follow the end legs of the control polygons. a arrives
    // along (3,1) - (2,1) = (1,0) and b leaves along (4,1) - (3,1) = (1,0), while c leaves along
    // (1,1), so its joint has a corner.
    EXPECT_EQ(ag_bs_g1_joint(a, b), 1);
    EXPECT_EQ(ag_bs_g1_joint(a, c), 0);
    for (AG_SPLINE* bs : {a, b, c})
        ag_free(&bs);
}

}  // namespace

// A split refused memory at any of its requests either cuts (both pieces
// on the curve) or answers null and leaves the spline whole, leaking
// nothing.
TEST_F(SplineEdit, ARefusedAllocationDuringASplitLeavesAWholeSpline)
{
    for (int which = 0; which < 2; ++which)
        for (long n = 0; n < 12; ++n) {
            SCOPED_TRACE(testing::Message() << "spline " << which << ", refusal " << n);
            // The count is taken before the splines are built and compared after all of them are
            // freed, so whatever remains was left behind during this pass.
            const long live = kernel_test::live_allocations();
            std::vector<AG_SPLINE*> all = samples();
            AG_SPLINE* bs = all[which];
            AG_SPLINE* before = (AG_SPLINE*)ag_copy(bs);
            auto d = domain(bs);
            const double t = d[0] + 0.37 * (d[1] - d[0]);
            // The refusing allocator is in place for the split alone. The copy before it and the
            // checks after it must get their memory, or a refusal could hit the test's own work.
            ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
            // Request number n is refused. When a split makes fewer requests than that it simply
            // succeeds, so both branches below are valid outcomes for any n.
            kernel_test::refuse_at() = n;
            AG_SPLINE* front = ag_bs_split(bs, t);
            // -1 turns refusal off again before anything else allocates. Both allocators are
            // paired with counting_free, so the balance of live blocks holds across the switch.
            kernel_test::refuse_at() = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            EXPECT_EQ(ag_check(bs), 0);
            if (front) {
                EXPECT_LE(max_difference(front, before, d[0], t, 200), 1e-12);
                EXPECT_LE(max_difference(bs, before, t, d[1], 200), 1e-12);
                ag_free(&front);
            } else {
                // On null the spline must still cover its whole old domain, even when the refusal
                // came after knots had been inserted at t: those may stay, for they do not move
                // the curve.
                EXPECT_EQ(domain(bs), d);
                EXPECT_LE(max_difference(bs, before, d[0], d[1], 200), 1e-12);
            }
            ag_free(&before);
            free_all(all);
            // The balance is checked when pools are off, since a pool can keep freed blocks for
            // later use and the count would not return to its starting value.
            if (!kernel_test::pools_on()) {
                EXPECT_EQ(kernel_test::live_allocations(), live);
            }
        }
}

// A ring of pieces: neighbours meeting end to start become one spline of
// the highest degree with a continuous parameter; a jump stays between two
// splines of the ring.
TEST_F(SplineEdit, ChainJoinMergesMeetingPiecesAndKeepsJumps)
{
    // Pieces run from a to b, b to c and e to f. The first two meet at (1,0); c to e is a jump,
    // and so is f back to a, so the ring must not close into one curve.
    const double a[2] = {0, 0}, b[2] = {1, 0}, c[2] = {2, 0}, e[2] = {5, 0}, f[2] = {6, 0};
    AG_SPLINE* first = ag_bs_line_params(0, 1, a, b, 2);
    AG_SPLINE* second = ag_bs_line_params(7, 8, b, c, 2);
    AG_SPLINE* third = ag_bs_line_params(3, 4.5, e, f, 2);
    // The middle piece alone is made cubic, so the others have to be raised to its degree,
    // including the third, which is not merged with it.
    ag_bs_raise_degree_to(second, 3);
    // The pieces must be linked both ways and closed into a ring before the call, which goes round
    // from the piece it is given.
    first->next = second, second->next = third, third->next = first;
    first->prev = third, second->prev = first, third->prev = second;
    AG_SPLINE* joined = ag_bs_chain_join(first);
    ASSERT_EQ(joined, first);
    // The second piece has gone into the first and no longer exists as a spline, so second is not
    // used after the call.
    ASSERT_EQ(first->next, third);
    EXPECT_EQ(third->next, first);
    EXPECT_EQ(first->degree, 3);
    EXPECT_EQ(third->degree, 3);
    EXPECT_EQ(domain(first), std::vector<double>({0, 2}));
    // The parameter runs on across the jump: the third piece keeps its length of 4.5 - 3 = 1.5 but
    // starts at 2, where the first ends, and so reaches 3.5.
    EXPECT_EQ(domain(third), std::vector<double>({2, 3.5}));
    EXPECT_EQ(ag_check(first), 0);
    double P[2];
    for (auto [t, x, y] : {std::tuple{0.5, 0.5, 0.0}, {1.0, 1.0, 0.0}, {1.5, 1.5, 0.0}, {2.0, 2.0, 0.0}}) {
        ag_eval_pt(t, first, P);
        EXPECT_NEAR(P[0], x, 1e-12) << t;
        EXPECT_NEAR(P[1], y, 1e-12) << t;
    }
    // At t = 2 the first spline gives x = 2 and the third gives x = 5. The parameter is continuous
    // there while the point is not.
    ag_eval_pt(2.0, third, P);
    EXPECT_NEAR(P[0], 5, 1e-12);
    EXPECT_EQ(ag_bs_chain_join(nullptr), nullptr);
    // Freeing the chain from its head takes the third spline along, so neither of the remaining
    // two is freed by itself.
    ag_free_chain(&joined);
}
