// A plain cylinder band and a tube that continues it to second order
// across the rim they share, folds back inside it and bulges out through
// its wall in a closed loop away from the rim: the pair is taken as
// continuing across the rim, whose circle is their edge, and the loop is
// theirs too.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/tests/face_face/x_face_face_fixtures.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using XffFoldedPair = KernelTest;

// The radius and height of each row of the tube's net: three rows on the
// unit cylinder (its meridian straight to second order at the rim), a fold
// over the top, and a wall of radius 0.6 down inside the band.
const double kProfile[][2] = {{1, 0},      {1, 0.2},     {1, 0.5},     {1, 0.9},     {0.9, 1.3},   {0.7, 1.4},
                              {0.6, 1.2},  {0.6, 0.8},   {0.6, 0.3},   {0.6, -0.2},  {0.6, -0.6},  {0.6, -1.0},
                              {0.6, -1.4}, {0.6, -1.8},  {0.6, -2.2},  {0.6, -2.6}};
constexpr int kRows = sizeof kProfile / sizeof kProfile[0];
constexpr int kBulgeRow = 11, kBulgeColumn = 2;
// Where the bulge's control point pulls the tube furthest: the circle's
// control point on -x and the bulge row's Greville abscissa.
constexpr double bulge_v(int row) { return row - 1.0; }

// The tube over the unit circle's rational net about z, each row scaled to
// its radius; the bulge moves one control point of the inner wall out.
AG_SURFACE* folded_tube(double bulge, int bulge_row = kBulgeRow)
{
    int code = 0;
    const double p[3] = {0, 0, 0}, q[3] = {0, 0, 1};
    AG_SURFACE* cyl = ag_srf_cylinder(p, q, 1.0, &code);
    AG_SURFACE* srf = ag_srf_alloc(3, 0, 2, 3, cyl->nu, kRows - 3, 1, 0, cyl->formu, 0);
    EXPECT_EQ(ag_srf_copy_knots_u(cyl, srf), 0);
    EXPECT_EQ(ag_srf_uniform_knots_v(srf), 0);
    int j = 0;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext, ++j) {
        AG_SNODE* c = cyl->node0;
        int i = 0;
        for (AG_SNODE* nd = row; nd; nd = nd->unext, c = c->unext, ++i) {
            const double r = kProfile[j][0] + (i == kBulgeColumn && j == bulge_row ? bulge : 0.0);
            nd->Pw[0] = r * c->Pw[0];
            nd->Pw[1] = r * c->Pw[1];
            nd->Pw[2] = kProfile[j][1];
            nd->Pw[3] = c->Pw[3];
        }
    }
    ag_srf_release(&cyl);
    return srf;
}

// The plain unit cylinder from z = -depth up to the rim at 0.
AG_SURFACE* band(double depth = 2.0)
{
    int code = 0;
    const double p[3] = {0, 0, -depth}, q[3] = {0, 0, 0};
    AG_SURFACE* srf = ag_srf_cylinder(p, q, 1.0, &code);
    srf->stype = 0;
    return srf;
}

// The length of the tube's section by the unit cylinder round the bulge:
// on rays out of the bulge's peak in the tube's (u, v), the radius's
// crossing of 1 by bisection; chords of n and 2n rays extrapolated.
double bulge_loop_length(AG_SURFACE* tube, int row = kBulgeRow)
{
    double u[2], v[2];
    ag_srf_domain(tube, u, v);
    const double peak[2] = {u[0] + (u[1] - u[0]) * 0.25, bulge_v(row)};
    const auto radius = [&](double s, double phi, double* P) {
        ag_srf_eval_pt(peak[0] + s * 1.5 * std::cos(phi), peak[1] + s * 2.0 * std::sin(phi), tube, P);
        return std::hypot(P[0], P[1]);
    };
    double chords[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const int n = 1024 << k;
        std::vector<double> pts;
        for (int i = 0; i < n; ++i) {
            const double phi = 2 * M_PI * i / n;
            double lo = 0, hi = 1, P[3];
            for (int it = 0; it < 52; ++it) {
                const double mid = 0.5 * (lo + hi);
                (radius(mid, phi, P) > 1.0 ? lo : hi) = mid;
            }
            radius(0.5 * (lo + hi), phi, P);
            pts.insert(pts.end(), P, P + 3);
        }
        for (int i = 0; i < n; ++i)
            chords[k] += ag_v_dist(&pts[3 * i], &pts[3 * ((i + 1) % n)], 3);
    }
    return (4 * chords[1] - chords[0]) / 3;
}

struct EdgeMeasure {
    double length = 0;
    double off_band = 0;  // farthest sample from the unit cylinder
    double off_tube = 0;  // farthest sample from the tube
    double z_min = INFINITY, z_max = -INFINITY;
    double end_gap = 0;  // from its start to its end
};

EdgeMeasure measure(AG_CURVE* edge, AG_SURFACE* tube)
{
    EdgeMeasure m;
    double d[2], Q[3];
    ag_crv_get_domain(edge, d);
    ag_eval_pt(d[0], edge, Q);
    double chords[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const int n = 1000 << k;
        double prev[3] = {Q[0], Q[1], Q[2]};
        for (int i = 1; i <= n; ++i) {
            double P[3], uv[2], S[3];
            int status = 0;
            ag_eval_pt(d[0] + (d[1] - d[0]) * i / n, edge, P);
            chords[k] += ag_v_dist(prev, P, 3);
            ag_v_copy(P, prev, 3);
            if (k)
                continue;
            m.off_band = std::fmax(m.off_band, std::fabs(std::hypot(P[0], P[1]) - 1.0));
            EXPECT_GT(ag_srf_closest_param(tube, P, uv, &status), 0);
            ag_srf_eval_pt(uv[0], uv[1], tube, S);
            m.off_tube = std::fmax(m.off_tube, ag_v_dist(P, S, 3));
            m.z_min = std::fmin(m.z_min, P[2]);
            m.z_max = std::fmax(m.z_max, P[2]);
        }
    }
    m.length = (4 * chords[1] - chords[0]) / 3;
    double E[3];
    ag_eval_pt(d[1], edge, E);
    m.end_gap = ag_v_dist(Q, E, 3);
    return m;
}

// The edges of a run: the rim circle (one closed edge reaching z = 0) and
// the rest, each edge on both surfaces within the pair's tolerance.
struct RunEdges {
    int rims = 0;
    int others = 0;
    double length = 0;  // of the others
    double gap = 0;     // the others' start to end gaps, summed
    double z_max = -INFINITY;
    AG_CURVE* other = nullptr;  // the last of the others
};

RunEdges run_edges(const xff_faces::FaceFaceRun& run, AG_SURFACE* tube)
{
    RunEdges r;
    AG_TEDL* b_rec = run.hdr.nteBdp;
    for (AG_TEDL* a_rec = run.hdr.nteAdp; a_rec;
         a_rec = a_rec->next == run.hdr.nteAdp ? nullptr : a_rec->next, b_rec = b_rec->next) {
        EXPECT_NE(b_rec, nullptr);
        if (!b_rec)
            break;
        EXPECT_EQ(std::minmax(b_rec->V_id0, b_rec->V_id1), std::minmax(a_rec->V_id0, a_rec->V_id1));
        const EdgeMeasure m = measure(static_cast<AG_CURVE*>(ag_te_edge(a_rec->te)), tube);
        EXPECT_LT(m.off_band, 1e-6);
        EXPECT_LT(m.off_tube, 1e-6);
        if (m.z_min > -1e-9) {
            ++r.rims;
            EXPECT_NEAR(m.length, 2 * M_PI, 1e-6);
            EXPECT_EQ(a_rec->V_id0, a_rec->V_id1);
        } else {
            EXPECT_GT(m.z_min, -1.9);
            ++r.others;
            r.length += m.length;
            r.gap += m.end_gap;
            r.z_max = std::fmax(r.z_max, m.z_max);
            r.other = static_cast<AG_CURVE*>(ag_te_edge(a_rec->te));
        }
    }
    return r;
}

// The band (depth deep) and tube (B, its normals turned with flip) run in
// the order asked: no error, the rim, and one other edge closing on
// itself, the loop, as long as exact within near (its own vertex, no
// vertex of the pair on it); more checks the edges while they stand.
template <class More>
void expect_rim_and_loop(AG_SURFACE* tube, int swapped, int flip, double exact, double near, More more,
                         double depth = 2.0)
{
    AG_FACE* a = xff_faces::face_on(band(depth));
    AG_FACE* b = xff_faces::face_on(tube, flip);
    heard_errors::Recording recording;
    xff_faces::FaceFaceRun run(swapped ? b : a, swapped ? a : b);
    EXPECT_EQ(run.err, 0);
    EXPECT_TRUE(heard_errors::list().empty());
    const RunEdges r = run_edges(run, b->srf);
    EXPECT_EQ(r.rims, 1);
    EXPECT_EQ(r.others, 1);
    EXPECT_LT(r.gap, 1e-9);
    EXPECT_NEAR(r.length, exact, near);
    more(r);
}

// Both orders, B's normals turned or not: the rim circle as before, one
// closed edge, and the bulge's loop, a closed chain of edges, each edge on
// both surfaces within the pair's tolerance and the loop as long as the
// densely sampled section. Before, the pair came back with the rim alone
// and no error.
TEST_F(XffFoldedPair, ALoopWhereTheContinuationFoldsBackThroughTheFaceIsFound)
{
    AG_SURFACE* probe = folded_tube(1.2);
    const double exact = bulge_loop_length(probe);
    ag_srf_release(&probe);
    ASSERT_GT(exact, 0.5);

    for (int swapped = 0; swapped < 2; ++swapped)
        for (int flip = 0; flip < 2; ++flip) {
            SCOPED_TRACE(testing::Message() << "swapped " << swapped << " flip " << flip);
            expect_rim_and_loop(folded_tube(1.2), swapped, flip, exact, 1e-5,
                                [](const RunEdges& r) { EXPECT_LT(r.z_max, -0.1); });
        }
}

// Without the bulge the tube only touches the band along the rim: the rim
// alone comes back, with no error.
TEST_F(XffFoldedPair, AContinuationThatStaysOffTheFaceGivesTheRimAlone)
{
    heard_errors::Recording recording;
    xff_faces::FaceFaceRun run(xff_faces::face_on(band()), xff_faces::face_on(folded_tube(0.0)));
    EXPECT_EQ(run.err, 0);
    EXPECT_TRUE(heard_errors::list().empty());
    ASSERT_NE(run.hdr.nteAdp, nullptr);
    EXPECT_EQ(run.hdr.nteAdp->next, run.hdr.nteAdp);
}

// The top of the section by the unit cylinder of the tube bulged at row
// 9, on the bulge's meridian: the first height, going down the inner wall,
// where the tube reaches radius 1 (1 when it never does).
double bulge_top(double bulge)
{
    AG_SURFACE* tube = folded_tube(bulge, 9);
    double u[2], v[2], top = 1.0, lo = 6.0, hi = 8.0, P[3];
    ag_srf_domain(tube, u, v);
    const double at = u[0] + (u[1] - u[0]) * 0.25;
    ag_srf_eval_pt(at, hi, tube, P);
    if (std::hypot(P[0], P[1]) > 1.0) {
        for (int it = 0; it < 60; ++it) {
            const double mid = 0.5 * (lo + hi);
            ag_srf_eval_pt(at, mid, tube, P);
            (std::hypot(P[0], P[1]) > 1.0 ? hi : lo) = mid;
        }
        ag_srf_eval_pt(at, hi, tube, P);
        top = P[2];
    }
    ag_srf_release(&tube);
    return top;
}

// The bulge of row 9 whose loop's top, on the bulge's meridian, lies at
// `top` (bisected on the bulge).
double bulge_for_top(double top)
{
    double lo = 0.7, hi = 0.8;
    EXPECT_LT(bulge_top(lo), top);
    EXPECT_GT(bulge_top(hi), top);
    for (int it = 0; it < 50; ++it) {
        const double mid = 0.5 * (lo + hi);
        (bulge_top(mid) < top ? lo : hi) = mid;
    }
    return lo;
}

// A bulge higher up the inner wall whose loop comes within a thousandth
// of the rim without reaching it, into the margin that the search on the
// surfaces' parts keeps off the rim: the loop is walked on through the
// margin and answered whole, one closed edge as long as the section.
// Before, the pair was refused.
TEST_F(XffFoldedPair, ALoopReachingTheMarginOffTheRimIsWalkedThrough)
{
    const double bulge = bulge_for_top(-1e-3);
    AG_SURFACE* probe = folded_tube(bulge, 9);
    const double exact = bulge_loop_length(probe, 9);
    ag_srf_release(&probe);
    // The chords' extrapolation is blunted by the loop's corner (the
    // tube is only continuous on the bulge's meridian); the part in the
    // margin is about three thousandths long. The corner, the loop's top,
    // lies on it.
    for (int swapped = 0; swapped < 2; ++swapped) {
        SCOPED_TRACE(testing::Message() << "swapped " << swapped);
        expect_rim_and_loop(folded_tube(bulge, 9), swapped, 0, exact, 2e-4, [](const RunEdges& r) {
            ASSERT_NE(r.other, nullptr);
            const double top[3] = {-1, 0, -1e-3};
            double t = 0, Q[3];
            int flag = 0;
            ASSERT_GT(ag_crv_closest_param(r.other, top, &t, &flag), 0);
            ag_eval_pt(t, r.other, Q);
            EXPECT_LT(ag_v_dist(Q, top, 3), 1e-6);
        });
    }
}

// A band so deep that the margin kept off its rim (a thousandth of its
// depth) holds the whole loop of a bulge low on the inner wall: the search
// on the surfaces' parts never reaches it, the margin's own search finds
// it. Before, the pair came back with the rim alone and no error.
TEST_F(XffFoldedPair, ALoopLyingWhollyInTheMarginOffTheRimIsFound)
{
    AG_SURFACE* probe = folded_tube(1.2);
    const double exact = bulge_loop_length(probe);
    ag_srf_release(&probe);
    for (int swapped = 0; swapped < 2; ++swapped) {
        SCOPED_TRACE(testing::Message() << "swapped " << swapped);
        expect_rim_and_loop(
            folded_tube(1.2), swapped, 0, exact, 1e-5, [](const RunEdges& r) { EXPECT_LT(r.z_max, -0.1); }, 2000.0);
    }
}

// The loop of the bulge high on the inner wall, its top a thousandth off
// the rim, wholly in the margin of a band four hundred deep: answered
// whole, or refused for a margin that holds crossing unanswered; never
// the rim alone with no error, as before.
TEST_F(XffFoldedPair, ALoopInTheMarginIsAnsweredOrRefusedNeverLeftOut)
{
    const double bulge = bulge_for_top(-1e-3);
    heard_errors::Recording recording;
    xff_faces::FaceFaceRun run(xff_faces::face_on(band(400.0)), xff_faces::face_on(folded_tube(bulge, 9)));
    if (run.err) {
        EXPECT_EQ(run.err, AG_XFF_ERR_NEAR_SHARED);
        const std::vector<std::pair<int, int>>& heard = heard_errors::list();
        EXPECT_NE(std::find(heard.begin(), heard.end(), std::make_pair(int(AG_XFF_ERR_NEAR_SHARED), 5)), heard.end());
        EXPECT_EQ(run.hdr.nteAdp, nullptr);
    } else {
        const RunEdges r = run_edges(run, run.B->srf);
        EXPECT_EQ(r.rims, 1);
        EXPECT_EQ(r.others, 1);
    }
}

// The bulge pushed until its loop tops the rim: the crossing on the band
// runs from the rim to the rim, and the surface/surface driver refuses the
// parts, which meet it only at a margin's side. The pair is refused, never
// answered with the rim alone.
TEST_F(XffFoldedPair, ACrossingEndingOnTheRimIsRefused)
{
    const double bulge = bulge_for_top(0.02);
    heard_errors::Recording recording;
    xff_faces::FaceFaceRun run(xff_faces::face_on(band()), xff_faces::face_on(folded_tube(bulge, 9)));
    EXPECT_EQ(run.err, AG_XFF_ERR_SURFACES);
    EXPECT_FALSE(heard_errors::list().empty());
    EXPECT_EQ(run.hdr.nteAdp, nullptr);
    EXPECT_EQ(run.hdr.nteBdp, nullptr);
}

// The tube's radius at the peak of the bulge of row 11.
double bulge_peak_radius(double bulge)
{
    AG_SURFACE* tube = folded_tube(bulge);
    double u[2], v[2], P[3];
    ag_srf_domain(tube, u, v);
    ag_srf_eval_pt(u[0] + (u[1] - u[0]) * 0.25, bulge_v(kBulgeRow), tube, P);
    ag_srf_release(&tube);
    return std::hypot(P[0], P[1]);
}

// The bulge of row 11 that pokes its peak out through the unit cylinder
// by `poke` (bisected on the bulge).
double bulge_for_poke(double poke)
{
    double lo = 0.0, hi = 1.2;
    for (int it = 0; it < 60; ++it) {
        const double mid = 0.5 * (lo + hi);
        (bulge_peak_radius(mid) < 1.0 + poke ? lo : hi) = mid;
    }
    return lo;
}

// A bulge that just pokes through the band in a loop a few hundredths
// across, wholly in the margin of a band 1800 deep, between the samples
// of the margin's grid (its peak a tenth below the nearest row): answered
// whole, or refused for a margin that holds crossing unanswered. Before,
// the pair came back with the rim alone and no error.
TEST_F(XffFoldedPair, ALoopNarrowerThanTheMarginSamplingIsFoundOrRefused)
{
    const double bulge = bulge_for_poke(1e-4);
    AG_SURFACE* probe = folded_tube(bulge);
    const double exact = bulge_loop_length(probe);
    ag_srf_release(&probe);
    for (int swapped = 0; swapped < 2; ++swapped) {
        SCOPED_TRACE(testing::Message() << "swapped " << swapped);
        heard_errors::Recording recording;
        AG_FACE* a = xff_faces::face_on(band(1800.0));
        AG_FACE* b = xff_faces::face_on(folded_tube(bulge));
        AG_SURFACE* tube = b->srf;
        xff_faces::FaceFaceRun run(swapped ? b : a, swapped ? a : b);
        if (run.err) {
            EXPECT_EQ(run.err, AG_XFF_ERR_NEAR_SHARED);
            const std::vector<std::pair<int, int>>& heard = heard_errors::list();
            EXPECT_NE(std::find(heard.begin(), heard.end(), std::make_pair(int(AG_XFF_ERR_NEAR_SHARED), 5)),
                      heard.end());
            EXPECT_EQ(run.hdr.nteAdp, nullptr);
        } else {
            const RunEdges r = run_edges(run, tube);
            EXPECT_EQ(r.rims, 1);
            EXPECT_EQ(r.others, 1);
            EXPECT_NEAR(r.length, exact, 1e-5);
        }
    }
}

}  // namespace
