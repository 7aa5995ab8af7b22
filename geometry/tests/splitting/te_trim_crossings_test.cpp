// Crossings of a trimming curve with one edge of a unit-square face in
// z = 0: a transversal crossing (with the curve in the parameter plane, in
// 3D, or both), a curve starting on the edge, a corner, a stretch along the
// edge, boxes apart, and the twin's data across a shared edge.
#include <cmath>
#include <vector>

#include "geometry/splitting/ag_trimpt.h"
#include "geometry/tests/splitting/trim_fixtures.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using TeTrimCrossings = KernelTest;

using trim_test::Segment;

struct Face {
    AG_FACE* face;
    explicit Face(const double* origin = nullptr) : face(trim_test::unit_square(origin)) {}
    ~Face() { ag_free(&face); }
    AG_TEDGE* side(int k) const { return trim_test::side(face, k); }
};

struct Crossings {
    AG_TRIMPT* ring;
    explicit Crossings(AG_TRIMPT* r) : ring(r) {}
    ~Crossings() { ag_trimpt_ring_free(&ring); }
    std::vector<AG_TRIMPT*> all() const { return trim_test::ring_members(ring); }
};

double dist3(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The record's fields agree with one another: the surface at uv is P, at
// pe_uv the edge point, the curves' points at their parameters.
void expect_consistent(const AG_TRIMPT* r, AG_CURVE* pcrv, double tol)
{
    double S[3], C[3] = {0, 0, 0};
    ag_srf_eval_pt(r->uv[0], r->uv[1], r->face->srf, S);
    EXPECT_LT(dist3(S, r->P), tol);
    ag_srf_eval_pt(r->pe_uv[0], r->pe_uv[1], r->face->srf, S);
    EXPECT_LT(dist3(S, r->te_P), tol);
    ag_crv_pt_at(pcrv, r->pt, C);
    EXPECT_NEAR(C[0], r->uv[0], tol);
    EXPECT_NEAR(C[1], r->uv[1], tol);
    ag_crv_pt_at(r->te->pedge, r->pe_t, C);
    EXPECT_NEAR(C[0], r->pe_uv[0], tol);
    EXPECT_NEAR(C[1], r->pe_uv[1], tol);
    EXPECT_NEAR(r->d3, dist3(r->P, r->te_P), 1e-12);
}

TEST_F(TeTrimCrossings, TransversalCrossingFromEitherCurveOrBoth)
{
    int trim_err = 0;
    Face sq;
    Segment across(-0.5, 0.5, 1.5, 0.5);  // u-min at t 0.25, u-max at 0.75
    struct Case {
        const char* what;
        bool with_uv, with_3d;
        int side;
        double pt;
    };
    const Case cases[] = {
        {"both curves, u-min", true, true, 3, 0.25},
        {"both curves, u-max", true, true, 1, 0.75},
        {"parameter plane only", true, false, 3, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Crossings x(ag_te_trim_crossings(c.with_uv ? across.uv : nullptr, c.with_3d ? across.xyz : nullptr,
                                         sq.side(c.side), 1e-6, &trim_err));
        std::vector<AG_TRIMPT*> r = x.all();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NEAR(r[0]->pt, c.pt, 1e-9);
        EXPECT_NEAR(r[0]->t, c.pt, 1e-9);
        EXPECT_EQ(r[0]->te, sq.side(c.side));
        EXPECT_EQ(r[0]->face, sq.face);
        EXPECT_EQ(r[0]->from2d, 1);
        EXPECT_EQ(r[0]->before, -1);  // a lone isolated crossing, still to classify
        EXPECT_EQ(r[0]->after, -1);
        EXPECT_EQ(r[0]->tw_t, AG_TRIMPT_UNSET);  // no twin
        expect_consistent(r[0], across.uv, 1e-9);
    }
}

// A curve that is at rest where it meets the edge: a cubic whose first (or
// last) two control points coincide, starting on u-min (ending on u-max),
// in the parameter plane and in 3D. The Newton steps that place the
// crossing on the 3D curve have no tangent to follow there; the global
// closest point places it.
TEST_F(TeTrimCrossings, ACrossingWhereTheCurveIsAtRestIsPlaced)
{
    Face sq;
    struct Case {
        int side;
        double u[4], pt;
    };
    const Case cases[] = {{3, {0, 0, 0.7, 1.5}, 0.0}, {1, {0.2, 0.6, 1, 1}, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        double p2[8], p3[12];
        for (int i = 0; i < 4; ++i) {
            p2[2 * i] = c.u[i], p2[2 * i + 1] = 0.4;
            p3[3 * i] = c.u[i], p3[3 * i + 1] = 0.4, p3[3 * i + 2] = 0;
        }
        int err = 0;
        AG_CURVE* uv = ag_crv_from_bs(ag_bs_build(3, 1, nullptr, 0, p2, 2, 0, &err));
        AG_CURVE* xyz = ag_crv_from_bs(ag_bs_build(3, 1, nullptr, 0, p3, 3, 0, &err));
        ASSERT_EQ(err, 0);
        int trim_err = 0;
        Crossings x(ag_te_trim_crossings(uv, xyz, sq.side(c.side), 1e-6, &trim_err));
        EXPECT_EQ(trim_err, 0);
        std::vector<AG_TRIMPT*> r = x.all();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NEAR(r[0]->pt, c.pt, 1e-9);
        EXPECT_NEAR(r[0]->t, c.pt, 1e-9);
        EXPECT_NEAR(r[0]->P[0], c.side == 3 ? 0.0 : 1.0, 1e-9);
        EXPECT_NEAR(r[0]->P[1], 0.4, 1e-9);
        expect_consistent(r[0], uv, 1e-9);
        ag_free(&uv);
        ag_free(&xyz);
    }
}

TEST_F(TeTrimCrossings, NothingWhenApartOrWithoutCurves)
{
    int trim_err = 0;
    Face sq;
    Segment across(-0.5, 0.5, 1.5, 0.5);
    EXPECT_EQ(ag_te_trim_crossings(across.uv, across.xyz, sq.side(0), 1e-6, &trim_err), nullptr);  // v-min: boxes apart
    EXPECT_EQ(ag_te_trim_crossings(nullptr, nullptr, sq.side(3), 1e-6, &trim_err), nullptr);
    EXPECT_EQ(ag_te_trim_crossings(across.uv, across.xyz, nullptr, 1e-6, &trim_err), nullptr);
    Segment short_of(0.2, 0.5, 0.8, 0.5);  // inside: reaches no edge
    EXPECT_EQ(ag_te_trim_crossings(short_of.uv, short_of.xyz, sq.side(3), 1e-6, &trim_err), nullptr);
}

TEST_F(TeTrimCrossings, EndCodesAtTheCurvesStartAndAtTheEdgesEnds)
{
    int trim_err = 0;
    Face sq;
    {
        Segment from_edge(0.0, 0.5, 1.5, 0.5);  // begins on u-min
        Crossings x(ag_te_trim_crossings(from_edge.uv, from_edge.xyz, sq.side(3), 1e-6, &trim_err));
        std::vector<AG_TRIMPT*> r = x.all();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]->before, 5);
        EXPECT_NEAR(r[0]->pt, 0.0, 1e-12);
    }
    {
        Segment diagonal(-0.5, -0.5, 0.5, 0.5);  // through the corner (0, 0) at t 0.5
        for (int side : {0, 3}) {
            SCOPED_TRACE(side);
            Crossings x(ag_te_trim_crossings(diagonal.uv, diagonal.xyz, sq.side(side), 1e-6, &trim_err));
            std::vector<AG_TRIMPT*> r = x.all();
            ASSERT_EQ(r.size(), 1u);
            EXPECT_NEAR(r[0]->pt, 0.5, 1e-9);
            EXPECT_EQ(std::abs(r[0]->before), 4);
            EXPECT_EQ(std::abs(r[0]->after), 4);
            EXPECT_LT(std::hypot(r[0]->pe_uv[0], r[0]->pe_uv[1]), 1e-9);
        }
    }
}

TEST_F(TeTrimCrossings, StretchAlongTheEdgeIsAnOverlapPair)
{
    int trim_err = 0;
    Face sq;
    Segment along(0.2, 0.0, 0.8, 0.0);  // on v-min from its start to its end
    Crossings x(ag_te_trim_crossings(along.uv, along.xyz, sq.side(0), 1e-6, &trim_err));
    std::vector<AG_TRIMPT*> r = x.all();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[0]->pt, 0.0, 1e-12);
    EXPECT_NEAR(r[1]->pt, 1.0, 1e-12);
    EXPECT_EQ(r[0]->before, 5);
    EXPECT_EQ(r[0]->after, 0);
    EXPECT_EQ(r[1]->before, 0);
    EXPECT_EQ(r[1]->after, 5);
    EXPECT_NEAR(r[0]->pe_uv[0], 0.2, 1e-9);
    EXPECT_NEAR(r[1]->pe_uv[0], 0.8, 1e-9);
}

TEST_F(TeTrimCrossings, TwinDataAcrossASharedEdge)
{
    int trim_err = 0;
    const double O2[3] = {1, 0, 0};
    Face left, right(O2);
    AG_TEDGE* shared = left.side(1);
    topo_test::make_twins(shared, right.side(3));
    Segment across(0.5, 0.3, 1.5, 0.7);     // leaves the left face at (1, 0.5)
    Segment in_right(-0.5, 0.3, 0.5, 0.7);  // the same in the right face's plane
    for (AG_TEDGE* te : {shared, right.side(3)}) {
        SCOPED_TRACE(te == shared ? "edge with the curve" : "its twin");
        Crossings x(ag_te_trim_crossings(te == shared ? across.uv : in_right.uv, across.xyz, te, 1e-6, &trim_err));
        std::vector<AG_TRIMPT*> r = x.all();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NEAR(r[0]->te_P[1], 0.5, 1e-9);
        double S[3];
        ag_srf_eval_pt(r[0]->tw_uv[0], r[0]->tw_uv[1], ag_te_face(te->twin)->srf, S);
        EXPECT_LT(dist3(S, r[0]->te_P), 1e-9);
        double C[3] = {0, 0, 0};
        ag_crv_pt_at(te->twin->pedge, r[0]->tw_t, C);
        EXPECT_NEAR(C[0], r[0]->tw_uv[0], 1e-12);
        EXPECT_NEAR(C[1], r[0]->tw_uv[1], 1e-12);
    }
}

// Each request refused in turn: the whole ring, or null with *err 1 and
// AG_TE_TRIM_ERR heard once with its reason (before, the error went
// unheard), a crossing across the edge, a stretch along it and a crossing
// of an edge with a twin.
TEST_F(TeTrimCrossings, ARefusedRequestGivesTheRingOrAnErrorHeardOnce)
{
    struct Case {
        const char* what;
        double u0, v0, u1, v1;
        int side;
        bool twinned;
    };
    const Case cases[] = {
        {"across u-min", -0.5, 0.5, 1.5, 0.5, 3, false},
        {"along v-min", 0.2, 0.0, 0.8, 0.0, 0, false},
        {"across a twinned edge", 0.5, 0.3, 1.5, 0.7, 1, true},
    };
    heard_errors::Recording hook;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        static const double O2[3] = {1, 0, 0};
        Face* face = nullptr;
        Face* neighbour = nullptr;
        Segment* curve = nullptr;
        long refusals = 0;
        kernel_test::expect_error_or_whole(
            [&] {
                face = new Face;
                if (c.twinned) {
                    neighbour = new Face(O2);
                    topo_test::make_twins(face->side(1), neighbour->side(3));
                }
                curve = new Segment(c.u0, c.v0, c.u1, c.v1);
                heard_errors::list().clear();
            },
            [&](int* err) {
                Crossings x(ag_te_trim_crossings(curve->uv, curve->xyz, face->side(c.side), 1e-6, err));
                std::vector<double> got;
                for (AG_TRIMPT* r : x.all())
                    got.insert(got.end(), {r->pt, r->t, r->uv[0], r->uv[1], r->P[0], r->P[1], r->te_t, r->pe_t,
                                           r->tw_t, double(r->before), double(r->after)});
                const auto& heard = heard_errors::list();
                if (*err) {
                    EXPECT_EQ(x.ring, nullptr);
                    EXPECT_EQ(heard.size(), 1u);
                    if (!heard.empty()) {
                        EXPECT_EQ(heard[0].first, AG_TE_TRIM_ERR);
                        EXPECT_GE(heard[0].second, AG_TE_TRIM_NO_INTERSECTION);
                        EXPECT_LE(heard[0].second, AG_TE_TRIM_RECORD_REFUSED);
                    }
                } else {
                    EXPECT_TRUE(heard.empty());
                }
                return got;
            },
            [&] {
                delete curve;
                delete neighbour;
                delete face;
                neighbour = nullptr;
            },
            [](int e) { return e == 1; }, 1e-12, kernel_test::refusing_alloc, &refusals);
        EXPECT_GT(refusals, 0);
    }
}

}  // namespace
