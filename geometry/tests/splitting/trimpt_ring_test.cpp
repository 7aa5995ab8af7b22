// Crossing records of a trimming curve: insertion with the tolerance rules
// (the better record of two at one place stays, records inside an overlap
// are dropped), overlap pairs absorbing what they cover, one edge's ring
// merged into the face's, the parameter step of a distance tolerance, the
// inside/outside classification of the stretches on a unit-square face and
// snapping onto the ends of a crossed edge and its twin.
#include <cmath>
#include <vector>

#include "geometry/splitting/ag_trimpt.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/splitting/trim_fixtures.h"

namespace {

using TrimptRing = KernelTest;

struct Ring {
    AG_TRIMPT* head = nullptr;
    ~Ring() { ag_trimpt_ring_free(&head); }
    // A record with only the fields the ring rules read.
    AG_TRIMPT* add(double pt, int before, int after, double d2 = 1e-9)
    {
        return ag_trimpt_new(&head, nullptr, nullptr, pt, nullptr, pt, nullptr, AG_TRIMPT_UNSET, nullptr,
                             AG_TRIMPT_UNSET, nullptr, AG_TRIMPT_UNSET, nullptr, 0.0, d2, before, after, 1);
    }
};

struct Rec {
    double pt;
    int before, after;
    double d2 = -1;  // negative: not compared
};

std::vector<Rec> records(AG_TRIMPT* head)
{
    std::vector<Rec> out;
    if (AG_TRIMPT* r = head)
        do {
            EXPECT_EQ(r->next->prev, r);
            out.push_back({r->pt, r->before, r->after, r->d2});
            r = r->next;
        } while (r != head);
    return out;
}

void expect_ring(AG_TRIMPT* head, const std::vector<Rec>& want)
{
    std::vector<Rec> got = records(head);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].pt, want[i].pt) << "record " << i;
        EXPECT_EQ(got[i].before, want[i].before) << "record " << i;
        EXPECT_EQ(got[i].after, want[i].after) << "record " << i;
        if (want[i].d2 >= 0) {
            EXPECT_DOUBLE_EQ(got[i].d2, want[i].d2) << "record " << i;
        }
    }
}

// Takes the last record of a scratch ring out of it, as a lone record.
AG_TRIMPT* lone(Ring& scratch, double pt, int before, int after, double d2)
{
    AG_TRIMPT* r = scratch.add(pt, before, after, d2);
    if (scratch.head == r)
        scratch.head = nullptr;
    r->prev->next = r->next;
    r->next->prev = r->prev;
    r->next = r->prev = r;
    return r;
}

TEST_F(TrimptRing, NewCopyAndFreeKeepRingOrderAndFields)
{
    Ring a;
    const double P[3] = {1, 2, 3}, uv[2] = {0.25, 0.5};
    AG_TRIMPT* r = ag_trimpt_new(&a.head, nullptr, nullptr, 0.7, P, 0.4, uv, 1.5, nullptr, 2.5, nullptr, 3.5, nullptr,
                                 0.01, 0.02, -3, 1, 0);
    ASSERT_EQ(a.head, r);
    EXPECT_EQ(r->next, r);
    EXPECT_EQ(r->P[2], 3.0);
    EXPECT_EQ(r->uv[1], 0.5);
    EXPECT_EQ(r->te_P[0], 0.0);  // null points give zeros
    EXPECT_EQ(r->tw_uv[1], 0.0);
    a.add(0.6, 1, 1);
    a.add(0.9, 1, 3);
    AG_TRIMPT* copy = ag_trimpt_ring_copy(a.head);
    expect_ring(copy, {{0.4, -3, 1, 0.02}, {0.6, 1, 1, -1}, {0.9, 1, 3, -1}});
    EXPECT_EQ(copy->P[1], 2.0);
    ag_trimpt_ring_free(&copy);
    EXPECT_EQ(copy, nullptr);
}

// A copy with any of its records refused is no copy: null, nothing kept
// (the fixture counts what is left).
TEST_F(TrimptRing, ARefusedRecordLeavesNoCopy)
{
    Ring a;
    a.add(0.2, 1, 1);
    a.add(0.6, 1, 0);
    a.add(0.9, 0, 1);
    for (long n = 0; n < 3; ++n) {
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        AG_TRIMPT* copy = ag_trimpt_ring_copy(a.head);
        const bool refused = kernel_test::refuse_at() == -1;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        EXPECT_TRUE(refused) << "refusal " << n;
        EXPECT_EQ(copy, nullptr) << "refusal " << n;
        ag_trimpt_ring_free(&copy);
    }
}

TEST_F(TrimptRing, InsertSortsAndMergesRecordsWithinTheTolerance)
{
    const double tol = 0.01;
    struct Case {
        const char* what;
        Rec x;
        std::vector<Rec> want;
    };
    // The ring: 0.2 (isolated), an overlap 0.5 .. 0.7, 0.9 (isolated).
    const std::vector<Case> cases = {
        {"before all", {0.05, 1, 1, 1e-9}, {{0.05, 1, 1}, {0.2, 1, 1}, {0.5, 1, 0}, {0.7, 0, 1}, {0.9, 1, 1}}},
        {"after all", {0.95, 1, 1, 1e-9}, {{0.2, 1, 1}, {0.5, 1, 0}, {0.7, 0, 1}, {0.9, 1, 1}, {0.95, 1, 1}}},
        {"between", {0.3, 1, 1, 1e-9}, {{0.2, 1, 1}, {0.3, 1, 1}, {0.5, 1, 0}, {0.7, 0, 1}, {0.9, 1, 1}}},
        {"inside the overlap is dropped", {0.6, 1, 1, 1e-12}, {{0.2, 1, 1}, {0.5, 1, 0}, {0.7, 0, 1}, {0.9, 1, 1}}},
        // At the first record: the worse newcomer leaves only its curve-end code.
        {"worse at the first", {0.205, 5, 1, 1e-6}, {{0.2, 5, 1, 1e-9}, {0.5, 1, 0}, {0.7, 0, 1}, {0.9, 1, 1}}},
        {"better at the first", {0.195, 1, 1, 1e-12}, {{0.195, 1, 1, 1e-12}, {0.5, 1, 0}, {0.7, 0, 1}, {0.9, 1, 1}}},
        // Further in: the better newcomer keeps the ring's sides (the overlap)
        // except its own curve-end code.
        {"better at an overlap end",
         {0.703, 1, 5, 1e-12},
         {{0.2, 1, 1}, {0.5, 1, 0}, {0.703, 0, 5, 1e-12}, {0.9, 1, 1}}},
        {"worse at an overlap start",
         {0.498, -5, 1, 1e-6},
         {{0.2, 1, 1}, {0.5, -5, 0, 1e-9}, {0.7, 0, 1}, {0.9, 1, 1}}},
        {"tie keeps the ring's", {0.9, 1, 1, 1e-9}, {{0.2, 1, 1}, {0.5, 1, 0}, {0.7, 0, 1}, {0.9, 1, 1, 1e-9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ring ring, scratch;
        ring.add(0.2, 1, 1);
        ring.add(0.5, 1, 0);
        ring.add(0.7, 0, 1);
        ring.add(0.9, 1, 1);
        AG_TRIMPT* x = lone(scratch, c.x.pt, c.x.before, c.x.after, c.x.d2);
        EXPECT_EQ(ag_trimpt_insert(x, &ring.head, tol), ring.head);
        expect_ring(ring.head, c.want);
    }
    Ring empty, scratch;
    AG_TRIMPT* x = lone(scratch, 0.3, 1, 1, 0);
    EXPECT_EQ(ag_trimpt_insert(x, &empty.head, tol), x);
}

TEST_F(TrimptRing, OverlapPairRemovesWhatItCoversAndJoinsOverlapsItMeets)
{
    struct Case {
        const char* what;
        std::vector<Rec> ring;
        double s, e;
        std::vector<Rec> want;
    };
    const double a = 0.02, b = 0.03;  // tolerances at the pair's start and end
    const std::vector<Case> cases = {
        {"into an empty ring", {}, 0.3, 0.5, {{0.3, 1, 0}, {0.5, 0, 1}}},
        {"covers two records",
         {{0.1, 1, 1}, {0.3, 1, 1}, {0.52, 1, 1}, {0.9, 1, 1}},
         0.3,
         0.5,
         {{0.1, 1, 1}, {0.3, 1, 0}, {0.5, 0, 1}, {0.9, 1, 1}}},
        // Within the widened range: 0.285 (start - a < 0.285) and 0.525 go.
        {"widened by the tolerances", {{0.285, 1, 1}, {0.525, 1, 1}}, 0.3, 0.5, {{0.3, 1, 0}, {0.5, 0, 1}}},
        {"covers the head", {{0.31, 1, 1}, {0.8, 1, 1}}, 0.3, 0.5, {{0.3, 1, 0}, {0.5, 0, 1}, {0.8, 1, 1}}},
        {"an overlap running across the start",
         {{0.1, 1, 0}, {0.4, 0, 1}, {0.9, 1, 1}},
         0.3,
         0.6,
         {{0.1, 1, 0}, {0.6, 0, 1}, {0.9, 1, 1}}},
        {"an overlap running across the end",
         {{0.1, 1, 1}, {0.45, 1, 0}, {0.8, 0, 1}},
         0.3,
         0.6,
         {{0.1, 1, 1}, {0.3, 1, 0}, {0.8, 0, 1}}},
        {"after the last", {{0.1, 1, 1}}, 0.3, 0.6, {{0.1, 1, 1}, {0.3, 1, 0}, {0.6, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ring ring, pair;
        for (const Rec& r : c.ring)
            ring.add(r.pt, r.before, r.after);
        pair.add(c.s, 1, 0);
        pair.add(c.e, 0, 1);
        ag_trimpt_merge_overlap(&pair.head, &ring.head, a, b);
        EXPECT_EQ(pair.head, nullptr);
        expect_ring(ring.head, c.want);
    }
}

struct Square {
    AG_FACE* face = nullptr;
    explicit Square(double scale = 1.0)
    {
        const double O[3] = {0, 0, 0}, a[3] = {scale, 0, 0}, b[3] = {0, scale, 0};
        AG_SURFACE* srf = topo_test::plane(O, a, b);
        face = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
    }
    ~Square() { ag_free(&face); }
};

// A (u, v) segment over [0, 1] (its .uv).
using Line2d = trim_test::Segment;

TEST_F(TrimptRing, ParamTolIsTheToleranceOverTheImageSpeed)
{
    Square sq(2.0);
    Line2d across(0, 0.5, 1, 0.5), still(0.5, 0.5, 0.5, 0.5);
    // u' = 1 on a plane stretched by 2: the image moves at speed 2.
    EXPECT_NEAR(ag_pcrv_param_tol_at(0.3, 1e-4, across.uv, sq.face->srf), 5e-5, 1e-18);
    EXPECT_EQ(ag_pcrv_param_tol_at(0.3, 1e-4, still.uv, sq.face->srf), 100.0);
    // A tolerance beyond 100 speeds is no step along the curve.
    EXPECT_EQ(ag_pcrv_param_tol_at(0.3, 300.0, across.uv, sq.face->srf), 100.0);
}

TEST_F(TrimptRing, MergeKeepsTheBetterOfTwoCrossingsAtAVertex)
{
    Square sq;
    Line2d diag(-0.5, -0.5, 1.5, 1.5);  // through the corners (0, 0) at t 0.25 and (1, 1) at 0.75
    Ring acc, add;
    acc.add(0.25, 1, 1, 1e-7);          // found on the v-min edge
    add.add(0.25 + 1e-9, 1, 1, 1e-10);  // the same corner on the u-min edge, closer
    add.add(0.6, 1, 0);                 // and an overlap pair, kept as a pair
    add.add(0.7, 0, 1);
    ag_trimpt_merge(&add.head, &acc.head, diag.uv, sq.face->srf, 1e-6);
    EXPECT_EQ(add.head, nullptr);
    expect_ring(acc.head, {{0.25 + 1e-9, 1, 1, 1e-10}, {0.6, 1, 0, -1}, {0.7, 0, 1, -1}});

    Ring into_empty, more;
    more.add(0.5, 1, 1);
    ag_trimpt_merge(&more.head, &into_empty.head, diag.uv, sq.face->srf, 1e-6);
    EXPECT_EQ(records(into_empty.head).size(), 1u);
    EXPECT_EQ(more.head, nullptr);
}

TEST_F(TrimptRing, ClassifyMarksStretchesInsideAndOutside)
{
    Square sq;
    {
        Line2d across(-0.5, 0.5, 1.5, 0.5);  // enters at t 0.25, leaves at 0.75
        Ring r;
        r.add(0.0, -3, 1);
        r.add(0.25, 1, 1);
        r.add(0.75, 1, 1);
        r.add(1.0, 1, 3);
        EXPECT_EQ(ag_trimpt_classify(r.head, across.uv, sq.face), 0);
        expect_ring(r.head, {{0.0, -3, -1, -1}, {0.25, -1, 1, -1}, {0.75, 1, -1, -1}, {1.0, -1, 3, -1}});
    }
    {
        // An overlap stretch is never sampled.
        Line2d along(0.2, 0.5, 0.8, 0.5);
        Ring r;
        r.add(0.0, -3, 1);
        r.add(0.4, 1, 0);
        r.add(0.6, 0, 1);
        r.add(1.0, 1, 3);
        EXPECT_EQ(ag_trimpt_classify(r.head, along.uv, sq.face), 0);
        expect_ring(r.head, {{0.0, -3, 1, -1}, {0.4, 1, 0, -1}, {0.6, 0, 1, -1}, {1.0, 1, 3, -1}});
    }
    Ring one;
    one.add(0.5, 1, 1);
    Line2d any(0.1, 0.1, 0.9, 0.9);
    EXPECT_EQ(ag_trimpt_classify(one.head, any.uv, sq.face), -1);
    EXPECT_EQ(ag_trimpt_classify(nullptr, any.uv, sq.face), -1);
}

TEST_F(TrimptRing, ClassifySamplesNearTheCurvesOwnEndsFirst)
{
    Square sq;
    // Inside only for t < 1/6 (u < 1): the samples near the start say inside,
    // the middle would say outside.
    Line2d leaving(0.5, 0.5, 3.5, 0.5);
    Ring from_start;
    from_start.add(0.0, -3, 1);
    from_start.add(1.0, 1, 1);
    ag_trimpt_classify(from_start.head, leaving.uv, sq.face);
    EXPECT_EQ(from_start.head->after, 1);
    // Mirrored: inside only for t > 5/6, next to the curve's end record.
    Line2d arriving(3.5, 0.5, 0.5, 0.5);
    Ring to_end;
    to_end.add(0.0, 1, 1);
    to_end.add(1.0, 1, 3);
    ag_trimpt_classify(to_end.head, arriving.uv, sq.face);
    EXPECT_EQ(to_end.head->after, 1);
    EXPECT_EQ(to_end.head->next->before, 1);
    // Neither end record: the midpoint decides (outside).
    Ring plain;
    plain.add(0.0, 1, 1);
    plain.add(1.0, 1, 1);
    ag_trimpt_classify(plain.head, leaving.uv, sq.face);
    EXPECT_EQ(plain.head->after, -1);
}

TEST_F(TrimptRing, ClassifyReportsAStretchThatStaysOnTheBoundary)
{
    Square sq;
    Line2d on_edge(0.0, 0.0, 1.0, 0.0);  // along the v-min side
    Ring r;
    r.add(0.0, -3, 1);
    r.add(1.0, 1, 3);
    EXPECT_EQ(ag_trimpt_classify(r.head, on_edge.uv, sq.face), -2);
    EXPECT_EQ(r.head->after, -1);
    EXPECT_EQ(r.head->next->before, -1);
}

// The 3D distance between two points.
double dist3(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST_F(TrimptRing, SnapMovesACrossingExactlyOntoItsEdgesEnds)
{
    // Two unit squares side by side in z = 0, paired along x = 1: the left
    // face's u-max edge keeps the curve, the right face's u-min edge runs
    // against it.
    const double O2[3] = {1, 0, 0};
    AG_FACE* f1 = trim_test::unit_square();
    AG_FACE* f2 = trim_test::unit_square(O2);
    AG_TEDGE* right_of_1 = trim_test::side(f1, 1);
    AG_TEDGE* left_of_2 = trim_test::side(f2, 3);
    topo_test::make_twins(right_of_1, left_of_2);

    struct Case {
        const char* what;
        AG_TEDGE* te;
        double dy;      // te_P's offset from the end point along y
        bool near_end;  // the end at y = 1, else the start at y = 0
        bool snaps;
    };
    const double tol = 1e-6;
    const Case cases[] = {
        {"start by distance", right_of_1, 5e-7, false, true},     {"end by distance", right_of_1, -5e-7, true, true},
        {"beyond the tolerance", right_of_1, 5e-6, false, false}, {"on the twin: start", left_of_2, 5e-7, false, true},
        {"on the twin: end", left_of_2, -5e-7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ring r;
        const double y = (c.near_end ? 1.0 : 0.0) + c.dy;
        const double P[3] = {1, y, 0};
        AG_TRIMPT* rec = ag_trimpt_new(&r.head, ag_te_face(c.te), c.te, 0, P, 0, nullptr, 0.123, P, 0.456, nullptr,
                                       0.789, nullptr, 0, 0, 1, 1, 1);
        EXPECT_EQ(ag_trimpt_snap_te_end(rec, tol), 0);
        if (!c.snaps) {
            EXPECT_EQ(rec->te_t, 0.123);
            EXPECT_EQ(rec->pe_t, 0.456);
            continue;
        }
        AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(c.te));
        double ed[2], E[3];
        ag_crv_domain(edge, ed);
        ASSERT_TRUE(rec->te_t == ed[0] || rec->te_t == ed[1]);
        ag_crv_pt_at(edge, rec->te_t, E);
        EXPECT_EQ(dist3(E, rec->te_P), 0.0);
        EXPECT_NEAR(rec->te_P[1], c.near_end ? 1.0 : 0.0, 1e-15);
        // The pedge's and the twin's points image onto that same end.
        double S[3];
        ag_srf_eval_pt(rec->pe_uv[0], rec->pe_uv[1], ag_te_face(c.te)->srf, S);
        EXPECT_LT(dist3(S, rec->te_P), 1e-15);
        ag_srf_eval_pt(rec->tw_uv[0], rec->tw_uv[1], ag_te_face(c.te->twin)->srf, S);
        EXPECT_LT(dist3(S, rec->te_P), 1e-15);
        double pd[2];
        ag_crv_domain(c.te->pedge, pd);
        EXPECT_TRUE(rec->pe_t == pd[0] || rec->pe_t == pd[1]);
    }
    ag_free(&f1);
    ag_free(&f2);
}

// A crossing whose parameter is its edge's start, on an edge that cannot
// be evaluated: it cannot be set onto the end, so it stays as it came
// (never with a point never written), the answer says so, and the host
// hears it once.
TEST_F(TrimptRing, SnapLeavesACrossingAloneWhenItsEdgeCannotBeEvaluated)
{
    AG_FACE* f = trim_test::unit_square();
    AG_TEDGE* te = trim_test::side(f, 1);
    AG_CURVE* edge = static_cast<AG_CURVE*>(ag_te_edge(te));
    double ed[2];
    ASSERT_EQ(ag_crv_domain(edge, ed), 0);
    unreadable_spline::make_unreadable(edge->bs0);
    Ring r;
    const double P[3] = {1, 5e-7, 0};
    AG_TRIMPT* rec =
        ag_trimpt_new(&r.head, f, te, 0, P, 0, nullptr, ed[0], P, 0.456, nullptr, 0.789, nullptr, 0, 0, 1, 1, 1);
    {
        heard_errors::Recording heard;
        EXPECT_EQ(ag_trimpt_snap_te_end(rec, 1e-6), -1);
        ASSERT_EQ(heard_errors::list().size(), 1u);
        EXPECT_EQ(heard_errors::list()[0], std::make_pair(int(AG_TRIMPT_CLASSIFY_ERR), 3));
    }
    EXPECT_EQ(dist3(rec->te_P, P), 0.0);
    EXPECT_EQ(rec->pe_t, 0.456);
    ag_free(&f);
}

TEST_F(TrimptRing, ParamTolScalesByTheLargestPartials)
{
    Square sq(2.0);
    Line2d across(0, 0.5, 1, 0.5);
    int flat = -1;
    // |Su|^2 + |Sv|^2 = 8 everywhere on the stretched plane.
    EXPECT_NEAR(ag_pcrv_param_tol(across.uv, sq.face->srf, 1e-4, &flat), 1e-4 / std::sqrt(8.0), 1e-18);
    EXPECT_EQ(flat, 0);
    EXPECT_EQ(ag_pcrv_param_tol(across.uv, sq.face->srf, 1e-12, &flat), std::ldexp(1.0, -26));
    EXPECT_EQ(ag_pcrv_param_tol(nullptr, sq.face->srf, 1e-4, &flat), 1e-4);
    EXPECT_EQ(flat, 1);
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
    AG_CURVE* in_3d = topo_test::line(a, b, 3, 0, 1);
    flat = 0;
    EXPECT_EQ(ag_pcrv_param_tol(in_3d, sq.face->srf, 1e-4, &flat), 1e-4);
    EXPECT_EQ(flat, 1);
    ag_free(&in_3d);
    // A surface collapsed to a point: no step, the plain tolerance.
    const double O[3] = {1, 2, 3}, zero[3] = {0, 0, 0};
    AG_SURFACE* point = topo_test::plane(O, zero, zero);
    ASSERT_NE(point, nullptr);
    flat = 0;
    EXPECT_EQ(ag_pcrv_param_tol(across.uv, point, 1e-4, &flat), 1e-4);
    EXPECT_EQ(flat, 1);
    ag_free(&point);
}

TEST_F(TrimptRing, CombineTakesOverlapsAndCurveEndsFromThe3dRing)
{
    Ring r2, r3;
    r2.add(0.25, 1, 1);
    r2.add(0.75, 1, 1);
    r3.add(0.0, 5, 1);    // the curve's start on the boundary
    r3.add(0.251, 1, 1);  // isolated: the parameter-space one stands
    r3.add(0.4, 1, 0);    // an overlap
    r3.add(0.6, 0, 1);
    r3.add(0.8, 1, 0);  // an overlap too short to keep
    r3.add(0.8 + 1e-9, 0, 1);
    r3.add(1.0, 1, 5);  // the curve's end
    AG_TRIMPT* out = ag_trimpt_rings_combine(&r2.head, &r3.head, nullptr, nullptr, 0.01);
    EXPECT_EQ(r2.head, nullptr);
    EXPECT_EQ(r3.head, nullptr);
    expect_ring(out, {{0.0, 5, 1}, {0.25, 1, 1}, {0.4, 1, 0}, {0.6, 0, 1}, {0.75, 1, 1}, {1.0, 1, 5}});
    ag_trimpt_ring_free(&out);

    // An overlap pair whose start is isolated is no pair: both go; a lone
    // trailing record goes too.
    Ring base, bad;
    base.add(0.5, 1, 1);
    bad.add(0.2, 1, 1);
    bad.add(0.3, 0, 1);
    bad.add(0.7, 1, 0);
    out = ag_trimpt_rings_combine(&base.head, &bad.head, nullptr, nullptr, 0.01);
    expect_ring(out, {{0.5, 1, 1}});
    ag_trimpt_ring_free(&out);

    // One ring alone is the result.
    Ring only3;
    AG_TRIMPT* r = only3.add(0.3, 1, 1);
    AG_TRIMPT* none = nullptr;
    out = ag_trimpt_rings_combine(&none, &only3.head, nullptr, nullptr, 0.01);
    EXPECT_EQ(out, r);
    ag_trimpt_ring_free(&out);
}

}  // namespace
