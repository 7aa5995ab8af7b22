// The spline record: building, every check message from a crafted record,
// the check report, comparison, streams, printing, span location, pools and
// the forms cache.
#include <functional>
#include <string>

#include "geometry/curves/ag_spline_internal.h"
#include "geometry/tests/curves/spline_helpers.h"

namespace {

using namespace spline_test;
using SplineRecord = KernelTest;

TEST_F(SplineRecord, BuildMakesClampedUniformKnotsAndReportsBadInput)
{
    // Starts at 1 so that the 0 expected below shows that the call itself wrote the result.
    int err = 1;
    AG_SPLINE* bs = ag_bs_build(3, 1, nullptr, 0, nullptr, 2, 0, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    // With one span of degree 3 there are spans - 1 + 2 * degree = 6 knots, since the outermost
    // knot at either end is left out of this form.
    EXPECT_EQ(knot_values(bs), std::vector<double>({0, 0, 0, 1, 1, 1}));
    // These compare addresses, not values: equal knots point at one shared double, so moving an
    // end knot through one node moves it for its repeats too.
    EXPECT_EQ(ag_bs_first_node(bs)->t, bs->node0->t);
    EXPECT_EQ(bs->noden->t, ag_bs_last_node(bs)->t);
    // node0 carries control point 0 and noden, one step on here, carries point 1, so this reads
    // point 2 of those made when none are passed.
    EXPECT_EQ(bs->noden->next->Pw[0], 2.0);
    EXPECT_EQ(ag_check(bs), 0);
    EXPECT_EQ(ag_count(bs), 4);
    ag_free(&bs);

    // The knot rows fail for different reasons: six equal values leave no domain, a third 0 at
    // degree 2 makes the first span empty, and 1 followed by 0.5 decreases. The first two rows
    // pass no knots, so the degree and span count alone decide the result.
    struct Row {
        int degree, spans;
        std::vector<double> knots;
        int err;
    } rows[] = {{0, 1, {}, -1},
                {2, 0, {}, -2},
                {3, 1, {0, 0, 0, 0, 0, 0}, -3},
                {2, 2, {0, 0, 0, 1, 1}, -3},
                {2, 2, {0, 0, 1, 0.5, 1}, -3}};
    for (const Row& r : rows) {
        EXPECT_EQ(ag_bs_build(r.degree, r.spans, r.knots.empty() ? nullptr : r.knots.data(), 0, nullptr, 2, 0, &err),
                  nullptr);
        EXPECT_EQ(err, r.err);
    }
    // The count is absolute, so it also fails if the spline freed above left something behind.
    EXPECT_EQ(kernel_test::live_allocations(), 0) << "nothing allocated for bad input";

    // The second value is merged into the first rather than the other way round, so the domain
    // starts at exactly 0 and 5e-11 is dropped.
    double close[] = {0, 5e-11, 1, 1};
    bs = ag_bs_build(2, 1, close, 0, nullptr, 1, 0, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(ag_bs_first_node(bs)->t, bs->node0->t) << "values within 1e-10 share a double";
    EXPECT_EQ(*bs->node0->t, 0.0);
    ag_free(&bs);
}

// A smooth open quadratic of three spans: the base of the crafted records.
AG_SPLINE* quadratic() { return make(2, {0, 0, 1, 2, 3, 3}, {{0, 0}, {1, 1}, {2, 1.5}, {3, 1}, {4, 0}}); }

// Builds a quadratic whose rows are already multiplied by their weight, (wx, wy, w). Weight 2 at i
// = 3 gives the row (6, 2, 2), which is the point (3, 1). The knot vector must be one longer than
// the weights.
AG_SPLINE* homogeneous(std::vector<double> knots, std::vector<double> weights)
{
    Points cps;
    for (size_t i = 0; i < weights.size(); ++i)
        cps.push_back({weights[i] * i, weights[i] * (i % 2), weights[i]});
    AG_SPLINE* bs = make(2, knots, cps, true);
    // Only the label changes: the rows go in as a rational spline of kind 1 and are from here on
    // read as homogeneous ones, which is what -1 stands for.
    bs->rat = -1;
    return bs;
}

using Restore = std::function<void()>;

// Overwrites a field and returns the action that puts the old value back. T is deduced from both
// arguments, so they must have exactly the same type; that is why null pointers and enum values
// are cast in the table below.
template <class T>
Restore set(T& field, T value)
{
    T old = field;
    field = value;
    // The closure refers to the caller's field, not to a copy, so it has to run while the record
    // that holds the field still exists.
    return [&field, old] { field = old; };
}

// Joins two undo actions into one. Both set calls have already run as arguments, in an order the
// language leaves open, so they must change different fields; otherwise one could save the other's
// spoilt value as the old one.
Restore both(Restore a, Restore b)
{
    return [a, b] { b(), a(); };
}

// The end knots are not repeated, so the domain is [0, 3] and the start of the curve blends
// control points 0 and 1, half each. Flipping both weights to -1 takes the weight there from 1 to
// -1, while flipping one would give 0. The far end does the same with points 3 and 4.
AG_SPLINE* unclamped_homogeneous() { return homogeneous({-1, 0, 1, 2, 3, 4}, {1, 1, 1, 1, 1}); }

// Weight of control point i of a homogeneous spline.
double& weight(AG_SPLINE* b, int i) { return ag_cnode_step(b->node0, i)->Pw[b->dim]; }

// Each row builds a sound spline, spoils as little as it can to bring out one message, and is then
// repaired. Rows 14 and 16 show why some need two changes: lowering spans alone disagrees with
// noden, while moving noden back as well makes those two agree and leaves a surplus node at the
// end.
TEST_F(SplineRecord, EveryCheckMessageComesFromACraftedRecord)
{
    // A node that belongs to no spline's chain, for the row that points the current node outside
    // the list.
    AG_CNODE stray = {nullptr, nullptr, nullptr, nullptr};
    struct Row {
        int message;
        std::function<AG_SPLINE*()> build;
        // Changes the record and returns the undo action. Row 1 changes the class entry shared by
        // all splines rather than the spline, so skipping its undo would upset the later rows as
        // well.
        std::function<Restore(AG_SPLINE*)> spoil;
    } rows[] = {
        {1, quadratic, [](AG_SPLINE*) { return set(ag_class_of(AG_SPLINE_ID)->size, 8); }},
        {2, quadratic, [](AG_SPLINE* b) { return set(b->node0, (AG_CNODE*)nullptr); }},
        {3, quadratic, [](AG_SPLINE* b) { return set(b->noden, (AG_CNODE*)nullptr); }},
        {4, quadratic, [](AG_SPLINE* b) { return set(b->dim, 0); }},
        {5, quadratic, [](AG_SPLINE* b) { return set(b->degree, 0); }},
        {6, quadratic, [](AG_SPLINE* b) { return set(b->spans, 0); }},
        {7, quadratic, [](AG_SPLINE* b) { return set(b->rat, 3); }},
        {8, quadratic, [](AG_SPLINE* b) { return set(b->form, 5); }},
        {9, quadratic, [](AG_SPLINE* b) { return set(b->ctype, 300); }},
        {10, quadratic, [](AG_SPLINE* b) { return set(b->degree, 4); }},
        {11, quadratic, [](AG_SPLINE* b) { return set(b->degree, 1); }},
        {12, quadratic, [](AG_SPLINE* b) { return set(b->node0->next, (AG_CNODE*)nullptr); }},
        {13, quadratic, [](AG_SPLINE* b) { return set(b->spans, 9); }},
        {14, quadratic, [](AG_SPLINE* b) { return set(b->spans, 2); }},
        {15, quadratic, [](AG_SPLINE* b) { return set(b->noden->next, (AG_CNODE*)nullptr); }},
        {16, quadratic, [](AG_SPLINE* b) { return both(set(b->spans, 2), set(b->noden, b->noden->prev)); }},
        {17, quadratic, [&stray](AG_SPLINE* b) { return set(b->node, &stray); }},
        {18, quadratic, [](AG_SPLINE* b) { return set(ag_bs_first_node(b)->t, (double*)nullptr); }},
        {19, quadratic, [](AG_SPLINE* b) { return set(*b->noden->t, -1.0); }},
        {20, quadratic, [](AG_SPLINE* b) { return set(b->node0->next->t, b->node0->t); }},
        {21, quadratic, [](AG_SPLINE* b) { return set(*b->node0->next->t, 5e-11); }},
        {22, quadratic, [](AG_SPLINE* b) { return set(ag_bs_last_node(b)->Pw, (double*)nullptr); }},
        {23, unit_circle, [](AG_SPLINE* b) { return set(b->node0->next->Pw[2], -0.5); }},
        {24, unclamped_homogeneous,
         [](AG_SPLINE* b) { return both(set(weight(b, 0), -1.0), set(weight(b, 1), -1.0)); }},
        {25, unclamped_homogeneous,
         [](AG_SPLINE* b) { return both(set(weight(b, 3), -1.0), set(weight(b, 4), -1.0)); }},
        {26,
         [] {
             // Here the start knot is doubled, so the curve starts at control point 0 itself and
             // one negative weight is enough.
             return homogeneous({0, 0, 1, 2, 3, 3}, {1, 1, 1, 1, 1});
         },
         [](AG_SPLINE* b) { return set(b->node0->Pw[2], -1.0); }},
        {27, quadratic, [](AG_SPLINE* b) { return set(b->form, 1); }},
        {28, quadratic, [](AG_SPLINE* b) { return set(b->ctype, (int)AG_BEZIER); }},
        {29, quadratic, [](AG_SPLINE* b) { return set(b->ctype, (int)AG_C2_CUBIC); }},
        {30, quadratic, [](AG_SPLINE* b) { return set(b->ctype, (int)AG_POWER_STD); }},
        {31,
         [] {
             // The double knot at 1 makes the curve pass through control point 2, (2, 0), where
             // only the neighbouring points decide whether it is smooth. They lie on one line, so
             // it is.
             return make(2, {0, 0, 1, 1, 2, 2}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
         },
         [](AG_SPLINE* b) {
             // Moves control point 3 from (3, 0) to (2, 1). The direction leaving the double knot
             // turns from (1, 0) to (0, 1) while the arriving one stays (1, 0), which makes a
             // right-angled corner.
             double* cv = ag_cnode_step(b->node0, 3)->Pw;
             return both(set(cv[0], 2.0), set(cv[1], 1.0));
         }},
    };
    // A message added to or dropped from the table has to be matched here.
    ASSERT_EQ(sizeof rows / sizeof rows[0], 31u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        AG_SPLINE* bs = r.build();
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(ag_check(bs), 0) << "the record is sound before it is spoilt";
        Restore restore = r.spoil(bs);
        EXPECT_EQ(ag_check(bs), r.message);
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the text begins with its own number.
        EXPECT_EQ(std::string(ag_message(bs, r.message)).rfind(std::to_string(r.message) + ": ", 0), 0u);
        // Must come before ag_free, which needs the node list whole again; the check that follows
        // shows that the undo was complete.
        restore();
        EXPECT_EQ(ag_check(bs), 0);
        ag_free(&bs);
    }
}

// The text lives for the whole program and capture only appends to it, so a test that compares it
// must clear what an earlier print left.
std::string& printed()
{
    static std::string text;
    return text;
}
void capture(const char* text) { printed() += text; }

TEST_F(SplineRecord, CheckReportPrintsEveryFailure)
{
    ag_print_fn previous = ag_set_print_fn(capture);
    AG_SPLINE* bs = quadratic();
    // An open curve marked as closed, and a type that does not fit it: two independent failures,
    // to show that the report carries on after the first one.
    bs->form = 1;
    bs->ctype = AG_POWER_STD;
    // The second argument sets the indent: 1 puts two blanks before the tab, and 0 below puts
    // none. The result is 100 when something was reported and 0 otherwise.
    EXPECT_EQ(ag_check_report(bs, 1), 100);
    EXPECT_EQ(printed(),
              "  \t27: an incorrect ->form flag\n"
              "  \t30: ->ctype != an allowed curve or spline type\n");
    ag_free(&bs);
    // A closed polyline may carry either closed form, but the report is strict.
    AG_SPLINE* tri = make(1, {0, 1, 2, 3}, {{0, 0}, {1, 0}, {0, 1}, {0, 0}});
    tri->form = 1;
    // The direction turns at the seam from (0, -1) to (1, 0), yet the polyline counts as periodic:
    // at degree 1, a simple knot promises no more than a shared position.
    EXPECT_EQ(ag_bs_closure(tri, 1e-10, 1e-6), 2);
    EXPECT_EQ(ag_check(tri), 0);
    printed().clear();
    EXPECT_EQ(ag_check_report(tri, 0), 100);
    EXPECT_EQ(printed(), "\t27: an incorrect ->form flag\n");
    tri->form = 2;
    EXPECT_EQ(ag_check_report(tri, 0), 0);
    ag_free(&tri);
    ag_set_print_fn(previous);
}

// The changes to b pile up, and each new one is of a kind that is compared earlier, so the code
// falls from 511 for a control point to 508 for the knots and 505 for the span count, although the
// older differences are still there.
TEST_F(SplineRecord, CompareNamesTheFirstDifference)
{
    AG_SPLINE *a = quadratic(), *b = quadratic();
    EXPECT_EQ(ag_compare(a, b), 0);
    b->node0->next->Pw[1] += 1e-3;
    EXPECT_EQ(ag_compare(a, b), 511);
    ag_bs_set_start_param(0.5, b);
    EXPECT_EQ(ag_compare(a, b), 508);
    b->spans = 2;
    EXPECT_EQ(ag_compare(a, b), 505);
    // Puts the true span count back so that the record matches its node list when it is freed.
    b->spans = 3;
    ag_free(&b);
    b = (AG_SPLINE*)ag_copy(a);
    EXPECT_EQ(ag_compare(a, b), 0);
    EXPECT_EQ(ag_bs_same_knots(a, b), 1);
    EXPECT_EQ(ag_mem_size(a), ag_mem_size(b));
    ag_free(&a);
    ag_free(&b);
}

TEST_F(SplineRecord, StreamRoundTripKeepsTheSpline)
{
    for (int which = 0; which < 2; ++which) {
        AG_SPLINE* bs = which ? unit_circle() : quadratic();
        // Gives the spline a box before writing, so that the stream carries one too.
        ag_box(bs);
        AG_MEM_BLOCK* block = ag_write_mem(bs);
        ASSERT_NE(block, nullptr);
        // The class name is stored with its terminating zero, which ends this string; the + 1
        // below steps over it to the first number.
        std::string name(reinterpret_cast<char*>(block->data));
        EXPECT_EQ(name, "AG_SPLINE");
        const unsigned char* p = block->data + name.size() + 1;
        EXPECT_EQ((p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3], 2) << "big-endian dimension";
        AG_SPLINE* back = (AG_SPLINE*)ag_read_mem(block);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(ag_compare(bs, back), 0);
        EXPECT_EQ(ag_check(back), 0);
        EXPECT_EQ(knot_values(back), knot_values(bs));
        ag_mem_block_free(&block);
        ag_free(&back);
        ag_free(&bs);
    }
}

TEST_F(SplineRecord, TruncatedOrInconsistentStreamsAreRefusedWithoutLeaks)
{
    AG_SPLINE* bs = unit_circle();
    ag_box(bs);
    AG_MEM_BLOCK* block = ag_write_mem(bs);
    ASSERT_NE(block, nullptr);
    // Taken once the block exists, so a refused read must give back whatever it had allocated
    // before the data ran out.
    long live = kernel_test::live_allocations();
    for (int count = 1; count < block->count; ++count) {
        // Borrows the first count bytes of the real block. It owns nothing and must not be freed.
        AG_MEM_BLOCK part = {count, block->data};
        EXPECT_EQ(ag_read_mem(&part), nullptr) << count;
        EXPECT_EQ(kernel_test::live_allocations(), live) << count;
    }
    // A box whose dimension differs from the spline's is refused.
    int name = 10, box_at = block->count - 4 - 2 * 2 * 8;
    // The box closes the block: a 4-byte dimension and two corners of two 8-byte doubles, 36 bytes
    // in all. Offset 3 is the low byte of the big-endian dimension, and finding 2 there confirms
    // the position before it is overwritten.
    ASSERT_EQ(block->data[box_at + 3], 2);
    block->data[box_at + 3] = 3;
    EXPECT_EQ(ag_read_mem(block), nullptr);
    // The class name is still intact, so the refusal came from the changed box and not from an
    // unknown class.
    EXPECT_EQ(std::string((char*)block->data, name - 1), "AG_SPLINE");
    ag_mem_block_free(&block);
    ag_free(&bs);
}

TEST_F(SplineRecord, PrintShowsFieldsKnotsAndControlPoints)
{
    ag_print_fn previous = ag_set_print_fn(capture);
    // Seven control points at degree 3 give 4 spans, one of them empty because the knot 2 is
    // double. The print names the first and last point and counts the 5 between them.
    AG_SPLINE* bs = make(3, {0, 0, 0, 1, 2, 2, 4, 4, 4}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0.5}});
    printed().clear();
    EXPECT_EQ(ag_print(bs, 2), 0);
    const std::string& text = printed();
    EXPECT_NE(text.find("CLASS: AG_SPLINE\n"), std::string::npos);
    EXPECT_NE(text.find("dimension: 2\ndegree 3  spans 4\n->rat 0 (not rational)\n"
                        "B-spline type: 0 (nothing special)\n->form 0  (open)\n"),
              std::string::npos);
    EXPECT_NE(text.find("knot vector (multiplicity) value\n(3) 0  (1) 1  (2) 2  (3) 4  \n"), std::string::npos);
    EXPECT_NE(text.find("\nControl points: { 0, 0 }, ... ( 5 control points ) ..., { 6, 0.5 }\n"), std::string::npos);
    ag_free(&bs);
    ag_set_print_fn(previous);
}

TEST_F(SplineRecord, SpanLocationOnKnotsAndByBinarySearch)
{
    AG_SPLINE* bs = make(3, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
    // The knot 1.0 ends one span and starts the next, so the starting node is fixed first. The
    // plain search then stays in the span from 0, while the right and left variants choose a side
    // whatever the current node is.
    bs->node = bs->node0;
    EXPECT_EQ(ag_bs_find_span(1.0, bs), 1);
    EXPECT_EQ(*bs->node->t, 0.0);
    EXPECT_EQ(ag_bs_find_span_right(1.0, bs), 1);
    EXPECT_EQ(*bs->node->t, 1.0);
    EXPECT_EQ(ag_bs_find_span_left(1.0, bs), 1);
    EXPECT_EQ(*bs->node->t, 0.0);
    // The results tell whether the parameter hit a knot: 1 above, 0 here. The span found is left
    // in bs->node, as its left knot.
    EXPECT_EQ(ag_bs_find_span(7.0, bs), 0);
    EXPECT_EQ(*bs->node->t, 1.0) << "outside: the last span";
    EXPECT_EQ(ag_bs_n_distinct_spans(bs), 2);
    // Knots match within 1e-10, so a distance of 1e-11 counts as a hit and 1e-9 does not.
    EXPECT_EQ(ag_bs_is_knot(1 - 1e-11, bs), 1);
    EXPECT_EQ(ag_bs_is_knot(1 - 1e-9, bs), 0);
    ag_free(&bs);

    // Inside the range, the index is that of the last knot not above x: 0 gives 1 because the
    // first two knots are equal, and 1.5 gives 2. Below the first knot it is -1, and beyond the
    // last it is the knot count, 5, rather than 4.
    double knots[] = {0, 0, 1, 2, 2};
    struct {
        double x;
        int index;
    } rows[] = {{-0.5, -1}, {0, 1}, {1.5, 2}, {2, 4}, {3, 5}};
    for (auto& r : rows)
        EXPECT_EQ(ag_knot_span_index(r.x, 5, knots), r.index) << r.x;
}

TEST_F(SplineRecord, PoolsRecycleOneSpanSplinesAndBoxes)
{
    AG_SPLINE* bs = ag_bs_new(3, 0, AG_BEZIER, 3);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(knot_values(bs), std::vector<double>({0, 0, 0, 1, 1, 1}));
    AG_SPLINE* first = bs;
    ag_bs_release(&bs);
    EXPECT_EQ(bs, nullptr);
    // Same degree and dimension as the record just released, but another type, so a recycled
    // record must come back with its type and knots set anew.
    AG_SPLINE* again = ag_bs_new(3, 0, 0, 3);
    if (kernel_test::pools_on()) {
        EXPECT_EQ(again, first) << "the same record comes back";
    }
    EXPECT_EQ(again->ctype, 0);
    EXPECT_EQ(knot_values(again), std::vector<double>({0, 0, 0, 1, 1, 1}));
    ag_bs_release(&again);

    long live = kernel_test::live_allocations();
    AG_SPLINE* wide = ag_bs_new(2, 1, 0, 4);
    ag_bs_release(&wide);
    EXPECT_EQ(kernel_test::live_allocations(), live) << "homogeneous dimension 5 is not pooled";

    // Ten released records may be kept for reuse, but the eleventh must go back to the allocator,
    // which shows as a drop in the live count. Without pools, the first ten lower it as well.
    std::vector<AG_SPLINE*> many;
    for (int i = 0; i < 11; ++i)
        many.push_back(ag_bs_new(1, 0, 0, 2));
    live = kernel_test::live_allocations();
    for (int i = 0; i < 10; ++i)
        ag_bs_release(&many[i]);
    long after_ten = kernel_test::live_allocations();
    ag_bs_release(&many[10]);
    EXPECT_LT(kernel_test::live_allocations(), after_ten) << "the eleventh is freed";
    if (!kernel_test::pools_on()) {
        EXPECT_LT(after_ten, live);
    }

    AG_BOX* box = ag_box_new_empty(2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ag_box_is_set(box), 0);
    ag_box_release_any(&box, 2);
    EXPECT_EQ(box, nullptr);
}

TEST_F(SplineRecord, FormsCacheMakesEachFormOnce)
{
    AG_SPLINE* bs = make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, 2}, {3, 0}});
    AG_BS_FORMS* forms = ag_bs_forms_new(2);
    // The cache gets its own copy because ag_bs_forms_free releases what it holds, while bs is
    // still needed and is freed separately.
    forms->nonhom = ag_bs_copy_data(bs, nullptr);
    EXPECT_EQ(ag_bs_forms_hom(forms), forms->nonhom) << "not rational: one spline";
    AG_SPLINE* power = ag_bs_forms_power(forms);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->ctype, AG_POWER);
    EXPECT_LE(max_difference(power, bs, 0, 1, 50), 1e-14);
    auto target = point(bs, 0.3);
    // Starts away from the answer, so that 0.3 has to come from the projection.
    double t = 0.5;
    EXPECT_EQ(ag_bs_forms_project(forms, target.data(), 0, 1, &t), 1);
    EXPECT_NEAR(t, 0.3, 1e-10);
    ag_bs_forms_free(&forms);
    EXPECT_EQ(forms, nullptr);

    // A rational segment: the homogeneous form is made from the (x, w) one.
    AG_SPLINE* circle = unit_circle();
    forms = ag_bs_forms_new(2);
    forms->nonhom = ag_bs_span_bezier(circle, nullptr);
    AG_SPLINE* hom = ag_bs_forms_hom(forms);
    ASSERT_NE(hom, nullptr);
    EXPECT_NE(hom, forms->nonhom);
    EXPECT_EQ(hom->rat, -1);
    // The cached segment is the first quarter arc alone, so the comparison stays within [0, 1] of
    // the circle's [0, 4].
    EXPECT_LE(max_difference(ag_bs_forms_power(forms), circle, 0, 1, 50), 1e-14);
    ag_bs_forms_free(&forms);
    ag_free(&circle);
    ag_free(&bs);
}

}  // namespace

// Allocation hooks that refuse the k-th request of any size.
long g_fail_at = -1;
long g_requests = 0;
// Refuses a single request, counted from 0, and serves those after it. With g_fail_at = 2, two
// requests succeed, the third gets null and the fourth succeeds, so clean-up code runs with a
// working allocator. A negative g_fail_at turns this off and stops the counting.
void* alloc_failing_at(size_t size)
{
    if (g_fail_at >= 0 && g_requests++ == g_fail_at)
        return nullptr;
    return kernel_test::counting_alloc(size);
}

TEST_F(SplineRecord, AFailedAllocationGivesNoSplineAndLeaksNothing)
{
    struct Case {
        int degree, spans, rat, form, uniform;
    };
    // Open and periodic knots, shared and separate end knots, rational
    // points; enough spans to pass the pools' one-span records by.
    for (const Case c : {Case{3, 4, 0, 0, 0}, Case{3, 4, 1, 0, 1}, Case{2, 5, 0, 2, 1}}) {
        ag_set_mem_fns(alloc_failing_at, kernel_test::counting_free);
        bool built = false;
        // Each round fails one request later than the last, until k exceeds the number of requests
        // the call makes and the spline is built. The limit keeps the loop finite, and the check
        // after it shows that it ended through success.
        for (long k = 0; !built && k < 1000; ++k) {
            const long live = kernel_test::live_allocations();
            g_requests = 0;
            g_fail_at = k;
            AG_SPLINE* bs = ag_bs_alloc_knots(3, nullptr, nullptr, 0, c.degree, c.spans, c.rat, c.form, c.uniform);
            // Disarmed straight after the call, so that freeing and later work meet no planned
            // failure.
            g_fail_at = -1;
            built = bs != nullptr;
            if (bs)
                ag_bs_free(reinterpret_cast<void**>(&bs));
            EXPECT_EQ(kernel_test::live_allocations(), live) << "degree " << c.degree << ", failing at " << k;
        }
        EXPECT_TRUE(built);
        // Puts the plain counting hooks back for the next case and for later tests.
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    }
}

// Splines whose knots cannot all be allocated are not made: before, a new
// one-span spline's end knot, a built spline's next knot and a copy's
// knots were written or read through a null pointer, or came back missing
// (as a spline shaped like another did).
TEST_F(SplineRecord, SplinesWhoseKnotsCannotBeAllocatedAreNotMade)
{
    // Made before the failing hook is installed, since the copy and like makers need a complete
    // spline to work from.
    AG_SPLINE* model = ag_bs_build(3, 4, nullptr, 0, nullptr, 2, 0, nullptr);
    ASSERT_NE(model, nullptr);
    const struct {
        const char* name;
        std::function<AG_SPLINE*()> make;
    } makers[] = {
        {"new", [] { return ag_bs_new(3, 0, 0, 2); }},
        {"build", [] { return ag_bs_build(3, 4, nullptr, 0, nullptr, 2, 0, nullptr); }},
        {"copy", [&] { return ag_bs_copy(model, nullptr, nullptr); }},
        {"like", [&] { return ag_bs_alloc_like(model, 3, nullptr, nullptr, 0, 0, 0, 0.0); }},
    };
    for (const auto& maker : makers) {
        ag_set_mem_fns(alloc_failing_at, kernel_test::counting_free);
        bool built = false;
        for (long k = 0; !built && k < 200; ++k) {
            const long live = kernel_test::live_allocations();
            g_requests = 0;
            g_fail_at = k;
            AG_SPLINE* bs = maker.make();
            g_fail_at = -1;
            built = bs != nullptr;
            if (bs) {
                // A non-null spline is not proof enough: one with a node lacking its knot would
                // pass the other checks, so the whole list is walked.
                for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
                    EXPECT_NE(q->t, nullptr) << maker.name << " failing at " << k;
                ag_bs_free(reinterpret_cast<void**>(&bs));
            }
            EXPECT_EQ(kernel_test::live_allocations(), live) << maker.name << " failing at " << k;
        }
        EXPECT_TRUE(built) << maker.name;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
    }
    ag_bs_free(reinterpret_cast<void**>(&model));
}

TEST_F(SplineRecord, AStreamPromisingMoreThanItHoldsAllocatesOnlyWhatArrives)
{
    AG_SPLINE* bs = unit_circle();
    AG_MEM_BLOCK* block = ag_write_mem(bs);
    ASSERT_NE(block, nullptr);
    struct Case {
        int field;
        std::uint32_t value;
    };
    // Two million spans (allowed, far beyond the data), then values past
    // the caps on spans, dimension and degree.
    for (const Case c : {Case{4, 1u << 21}, Case{4, 1u << 30}, Case{0, 1000}, Case{3, 1000}}) {
        // Works on a fresh copy, so one case's change does not carry over to the next. For 2^21
        // spans, field 4, bytes 26 to 29 become 00 20 00 00.
        std::vector<unsigned char> bytes(block->data, block->data + block->count);
        // The header after the 10-byte class name: dim, form, ctype,
        // degree, spans, rat as big-endian 32-bit numbers.
        for (int k = 0; k < 4; ++k)
            bytes[10 + 4 * c.field + k] = (unsigned char)(c.value >> (24 - 8 * k));
        AG_MEM_BLOCK changed = {block->count, bytes.data()};
        // Counts requests made rather than blocks still held, because a reader that allocated for
        // two million spans and then freed them all would leave the live count unchanged.
        const long before = kernel_test::total_allocations();
        EXPECT_EQ(ag_read_mem(&changed), nullptr) << c.field << " " << c.value;
        EXPECT_LT(kernel_test::total_allocations() - before, 200) << c.field << " " << c.value;
    }
    ag_mem_block_free(&block);
    ag_free(&bs);
}
