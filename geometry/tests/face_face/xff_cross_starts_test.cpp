// Branch starts at a transversal crossing: the decision table with a
// recording wedge test (which tests run, in what order), and crossings of
// the unit square's lower edge with a tilted plane face, whose answers
// follow from the end codes, the edge's direction along the line and
// whether a twin face exists.
#include <cmath>
#include <string>
#include <vector>

#include "geometry/ag_xff_starts.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using XffCrossStarts = KernelTest;

struct Recorder {
    std::string calls;
    int answer = 1;
    static int test(void* ctx, int which, int primed)
    {
        auto* r = static_cast<Recorder*>(ctx);
        r->calls += (primed ? "S'" : "S") + std::to_string(which) + " ";
        return r->answer;
    }
};

std::string str(const AG_XFF_START& s) { return std::to_string(s.make) + std::to_string(s.ote) + std::to_string(s.on); }

TEST_F(XffCrossStarts, TableRunsOnlyTheWedgeTestsItNeeds)
{
    struct Row {
        int code1, code2, turn, e1, e2;
        double D1, D2;
        int tw;
        int answer;
        const char *fwd, *bwd, *calls;
    };
    const Row rows[] = {
        // Both pieces below: the line passes through when the edge turns
        // right or doubles back, or runs on along N.
        {-1, -2, -1, 0, 0, 0, 0, 0, 1, "100", "100", ""},
        {-1, -2, 1, 0, 0, 0, 0, 0, 1, "000", "000", ""},
        {-1, -1, 0, 0, 0, 0.5, 0.5, 0, 1, "100", "100", ""},
        {-1, -1, 0, 0, 0, -0.5, -0.5, 0, 1, "000", "000", ""},
        // In from below, out above (or the other way).
        {-1, 2, 1, 0, 0, 0, 0, 0, 1, "110", "000", ""},
        {2, -1, 1, 0, 0, 0, 0, 0, 1, "000", "110", ""},
        // In the middle of an edge with codes above on both sides and a
        // left turn: no branch.
        {1, 2, 1, 0, 0, 0.3, 0.3, 0, 1, "000", "000", ""},
        {1, 2, 0, 0, 0, -0.3, -0.3, 0, 1, "110", "110", ""},
        // Along the face after the point: S2 confirms, S2' (twin face)
        // vetoes.
        {-1, 3, 1, 0, 0, 0, 0.4, 1, 1, "110", "000", "S2 S'2 "},
        {-1, 3, 1, 0, 0, 0, 0.4, 0, 1, "110", "111", "S2 "},
        {-1, 3, 1, 0, 0, 0, -0.4, 0, 1, "000", "000", ""},
        {-1, 4, 1, 0, -1, 0, -0.4, 1, 1, "11-1", "000", "S2 "},
        // An end side of 1: neither Confirm nor Ends runs a wedge test.
        {3, 4, 1, 1, 1, 0.4, 0.4, 1, 1, "000", "000", ""},
        {3, 4, 1, 1, 1, -0.4, -0.4, 1, 1, "000", "000", ""},
        {3, 3, 1, 0, 0, 0.4, 0.4, 0, 0, "000", "000", "S1 S2 "},
        {3, 3, 1, -1, -1, -0.4, -0.4, 0, 1, "11-1", "11-1", "S1 S2 "},
        {4, 1, 1, -1, 0, -0.4, 0, 0, 1, "110", "11-1", "S1 "},
        {4, -2, 1, 0, 0, 0.4, 0, 1, 1, "000", "110", "S1 S'1 "},
    };
    for (const Row& r : rows) {
        Recorder rec;
        rec.answer = r.answer;
        AG_XFF_CROSS_CASE c = {r.code1, r.code2, r.turn, r.e1, r.e2, r.D1, r.D2, r.tw, r.tw, Recorder::test, &rec};
        AG_XFF_START fwd = {7, 7, 7}, bwd = {7, 7, 7};
        ag_xff_start_table(&c, &fwd, &bwd);
        SCOPED_TRACE(std::to_string(r.code1) + "/" + std::to_string(r.code2));
        EXPECT_EQ(str(fwd), r.fwd);
        EXPECT_EQ(str(bwd), r.bwd);
        EXPECT_EQ(rec.calls, r.calls);
    }
}

// The unit square in z = 0 and its lower edge (running +x in the loop),
// crossed at its middle by the vertical plane through (0.5, 0, 0) with
// normal nB.
struct Crossing {
    AG_FACE* A;
    AG_FACE* B;
    AG_TEDGE* te = nullptr;
    AG_TE_CROSSING* c = nullptr;
    explicit Crossing(const double* nB)
    {
        const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
        AG_SURFACE* sa = topo_test::plane(O, X, Y);
        A = ag_face_new(nullptr, nullptr, nullptr, sa, 0, 0, ag_srf_boundary(sa, 1));
        const double P[3] = {0.5, 0, 0}, up[3] = {0, 0, 1}, across[3] = {-nB[1], nB[0], 0};
        AG_SURFACE* sb = topo_test::plane(P, across, up);
        B = ag_face_new(nullptr, nullptr, nullptr, sb, 0, 0, ag_srf_boundary(sb, 1));
        AG_TEDGE* t = A->ob->te0;
        do {
            double M[3];
            topo_test::mid_point(t, M);
            if (ag_v_dist(M, P, 3) < 1e-12)
                te = t;
            t = t->next;
        } while (t != A->ob->te0);
        double d[2];
        ag_domain(ag_te_edge(te), d);
        const double uvB[2] = {0, 0};
        c = ag_te_crossing_new(nullptr, P, 0.5 * (d[0] + d[1]), ag_te_partner_new(nullptr, B, uvB, nullptr, 0.0));
        c->uvA[0] = 0.5;
        c->uvA[1] = 0.0;
    }
    ~Crossing()
    {
        ag_te_crossing_ring_free(&c);
        ag_free(&A);
        ag_free(&B);
    }
};

TEST_F(XffCrossStarts, LowerEdgeOfASquareCrossingATiltedPlane)
{
    // N = unit(nB x nA) = (1, -1, 0)/sqrt 2: the edge runs along it (D > 0).
    const double nA[3] = {0, 0, 1}, nB[3] = {std::sqrt(0.5), std::sqrt(0.5), 0};
    struct Row {
        int before, after;  // end codes on the edge's sides of smaller / larger t
        const char *fwd, *bwd;
    };
    const Row rows[] = {
        {-1, 1, "110", "000"},                          // in from below, out above
        {1, -1, "000", "110"},  {-1, 3, "110", "111"},  // along the face after the point, no twin face
        {-1, 0, "110", "111"},                          // 0 reads as 3
        {1, 1, "000", "000"},  // touching from above in the middle of the edge: the same curve, no turn
        {-1, -1, "100", "100"},
    };
    for (const Row& r : rows) {
        Crossing x(nB);
        ASSERT_NE(x.te, nullptr);
        x.c->partners->ends[0] = r.before;
        x.c->partners->ends[1] = r.after;
        AG_XFF_START fwd, bwd;
        int err = 0;
        SCOPED_TRACE(std::to_string(r.before) + "/" + std::to_string(r.after));
        EXPECT_EQ(ag_xff_cross_starts(0, x.te, x.c, x.te, x.c, nA, nB, &fwd, &bwd, &err), 0);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(str(fwd), r.fwd);
        EXPECT_EQ(str(bwd), r.bwd);
    }
}

TEST_F(XffCrossStarts, Failures)
{
    const double nA[3] = {0, 0, 1}, nB[3] = {1, 0, 0};
    Crossing x(nB);
    AG_XFF_START fwd = {7, 7, 7}, bwd = {7, 7, 7};
    int err = 0;
    // Parallel normals: error 1, the answers untouched.
    EXPECT_EQ(ag_xff_cross_starts(0, x.te, x.c, x.te, x.c, nA, nA, &fwd, &bwd, &err), 1);
    EXPECT_NE(err, 0);
    EXPECT_EQ(str(fwd), "777");
    // The default end codes (no overlap, 100) are out of range.
    err = 0;
    EXPECT_EQ(ag_xff_cross_starts(0, x.te, x.c, x.te, x.c, nA, nB, &fwd, &bwd, &err), 1);
    EXPECT_NE(err, 0);
    // Code 4 whose partner names no boundary edge: 1 without a report.
    x.c->partners->ends[0] = -1;
    x.c->partners->ends[1] = 4;
    err = 0;
    EXPECT_EQ(ag_xff_cross_starts(0, x.te, x.c, x.te, x.c, nA, nB, &fwd, &bwd, &err), 1);
    EXPECT_EQ(err, 0);
}

// The square's lower edge and the right edge after it, crossed at their
// common corner (1, 0, 0).
struct Corner : Crossing {
    AG_TEDGE* right = nullptr;
    AG_TE_CROSSING* c2 = nullptr;
    explicit Corner(const double* nB) : Crossing(nB)
    {
        right = ag_te_next_with_edge(te);
        double d1[2], d2[2];
        ag_domain(ag_te_edge(te), d1);
        ag_domain(ag_te_edge(right), d2);
        const double P[3] = {1, 0, 0}, uvB[2] = {0, 0};
        c->t = d1[1];
        c2 = ag_te_crossing_new(nullptr, P, d2[0], ag_te_partner_new(nullptr, B, uvB, nullptr, 0.0));
    }
    ~Corner() { ag_te_crossing_ring_free(&c2); }
};

TEST_F(XffCrossStarts, TouchingCrossingWithOneDirection)
{
    const double nA[3] = {0, 0, 1}, nB[3] = {0, 0, -1}, r[3] = {-1, 0, 0};
    const double nx[3] = {1, 0, 0};
    struct Row {
        int b, c, before, after;
        const char *fwd, *bwd;
    };
    const Row rows[] = {
        {2, 2, 1, 2, "000", "000"},    // side codes alike, the edge above: nothing
        {2, -2, 1, 2, "000", "000"},   // one edge above on both sides running along -L r
        {2, 2, 3, 3, "-111", "-111"},  // along the face on both sides: make is the sign of T . r
        {-2, 2, -1, 1, "110", "000"},  // in from below, out above
        {-2, 2, 1, -1, "000", "110"},
    };
    for (const Row& w : rows) {
        Crossing x(nx);
        x.c->partners->ends[0] = w.before;
        x.c->partners->ends[1] = w.after;
        AG_XFF_START fwd, bwd;
        int err = 0;
        SCOPED_TRACE(std::to_string(w.b) + " " + std::to_string(w.c) + " " + std::to_string(w.before) + "/" +
                     std::to_string(w.after));
        ag_xff_tangent_starts1(0, x.te, x.c, x.te, x.c, r, w.b, w.c, nA, nB, nullptr, nullptr, &fwd, &bwd, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(str(fwd), w.fwd);
        EXPECT_EQ(str(bwd), w.bwd);
    }
    // At the corner with both pieces below: a right turn (seen against the
    // normal -z) makes both starts, with ote 0; a left turn none.
    for (double up : {-1.0, 1.0}) {
        Corner x(nx);
        x.c->partners->ends[0] = -1;
        x.c2->partners->ends[1] = -1;
        const double n[3] = {0, 0, up};
        AG_XFF_START fwd, bwd;
        int err = 0;
        ag_xff_tangent_starts1(0, x.te, x.c, x.right, x.c2, r, -2, 2, n, nB, nullptr, nullptr, &fwd, &bwd, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(str(fwd), up < 0 ? "100" : "000");
        EXPECT_EQ(str(bwd), up < 0 ? "100" : "000");
    }
}

TEST_F(XffCrossStarts, TouchingCrossingWithTwoDirectionsReadsMissingEndCodes)
{
    const double nA[3] = {0, 0, 1}, nB[3] = {0, 0, -1}, nx[3] = {1, 0, 0};
    const double r[3] = {std::sqrt(0.5), std::sqrt(0.5), 0}, s[3] = {std::sqrt(0.5), -std::sqrt(0.5), 0};
    // The answers for end codes (before, after) with the crossing at
    // offset from the edge's start.
    auto run = [&](int before, int after, double offset, std::string* out) {
        Crossing x(nx);
        double d[2];
        ag_domain(ag_te_edge(x.te), d);
        x.c->t = d[0] + offset;
        x.c->partners->ends[0] = before;
        x.c->partners->ends[1] = after;
        AG_XFF_START X[2], Y[2];
        int err = 0;
        ag_xff_tangent_starts2(0, x.te, x.c, x.te, x.c, r, s, nA, nB, nullptr, nullptr, X, Y, &err);
        *out = str(X[0]) + " " + str(X[1]) + " " + str(Y[0]) + " " + str(Y[1]);
        return err;
    };
    std::string got, want;
    for (int after : {-1, 1, 3}) {
        SCOPED_TRACE(after);
        // Next to the edge's start a missing code is the edge running on.
        EXPECT_EQ(run(0, after, 1e-9, &got), 0);
        EXPECT_EQ(run(3, after, 1e-9, &want), 0);
        EXPECT_EQ(got, want);
        // Inside the edge it is the other side's.
        EXPECT_EQ(run(0, after, 1e-3, &got), 0);
        EXPECT_EQ(run(after, after, 1e-3, &want), 0);
        EXPECT_EQ(got, want);
    }
    // Both missing inside the edge: error 1, nothing made.
    EXPECT_NE(run(0, 0, 0.5, &got), 0);
    EXPECT_EQ(got, "000 000 000 000");
}

}  // namespace
