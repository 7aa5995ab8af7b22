// Imprinting curves on faces: a straight cut splits a square into two faces
// of four edges paired smooth across the cut, a circle inside makes an
// island and a hole, a curve along an edge or outside changes nothing;
// random lines cut a square into as many faces as the lines and their
// crossings inside predict, the areas adding up; and an imprint that fails
// on any allocation leaves the face exactly as it was.
#include <array>
#include <cmath>
#include <vector>

#include "geometry/ag_face_imprint.h"
#include "geometry/ag_sewing.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/splitting/imprint_fixtures.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/splitting/trim_fixtures.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using FaceImprint = KernelTest;
using trim_test::ring_members;

std::vector<AG_TEDGE*> tedges(AG_BOUNDARY* b) { return ring_members(b->te0); }

using imprint_test::line3;
using imprint_test::uv_area;

void free_ring(AG_FACE* f)
{
    for (AG_FACE* g : ring_members(f))
        ag_free((void**)&g);
}

TEST_F(FaceImprint, AStraightCutSplitsTheSquareIntoTwoPairedFaces)
{
    AG_FACE* f = trim_test::unit_square();
    AG_CURVE* cut = line3(0.4, -0.5, 0.4, 1.5);
    int err = -1;
    EXPECT_EQ(ag_face_imprint_crv(f, cut, 1e-6, 1e-6, &err), 1);
    EXPECT_EQ(err, 0);
    std::vector<AG_FACE*> all = ring_members(f);
    ASSERT_EQ(all.size(), 2u);
    int pairs = 0;
    for (AG_FACE* g : all) {
        ASSERT_EQ(ring_members(g->ob).size(), 1u);
        EXPECT_EQ(tedges(g->ob).size(), 4u);
        for (AG_TEDGE* te : tedges(g->ob))
            if (te->twin) {
                ++pairs;
                EXPECT_EQ(te->gcon, 1);
                EXPECT_NE(ag_te_face(te->twin), g);
            }
        EXPECT_EQ(ag_check(g), 0);
    }
    EXPECT_EQ(pairs, 2);
    EXPECT_NEAR(uv_area(all[0]) + uv_area(all[1]), 1.0, 1e-12);
    ag_free((void**)&cut);
    free_ring(f);
}

TEST_F(FaceImprint, ACircleInsideMakesAnIslandAndAHole)
{
    AG_FACE* f = trim_test::unit_square();
    int status = 0;
    const double c[3] = {0.5, 0.5, 0}, z[3] = {0, 0, 1};
    AG_CURVE* circle = ag_crv_from_bs(ag_bs_circle(c, 0.25, z, 3, &status));
    int err = -1;
    EXPECT_EQ(ag_face_imprint_crv(f, circle, 1e-6, 1e-6, &err), 1);
    std::vector<AG_FACE*> all = ring_members(f);
    ASSERT_EQ(all.size(), 2u);
    size_t loops = ring_members(all[0]->ob).size() + ring_members(all[1]->ob).size();
    EXPECT_EQ(loops, 3u);  // the island's loop, the outer loop and the hole
    EXPECT_NEAR(uv_area(all[0]) + uv_area(all[1]), 1.0, 1e-9);
    ag_free((void**)&circle);
    free_ring(f);
}

TEST_F(FaceImprint, CurvesAlongAnEdgeOrOutsideChangeNothing)
{
    struct {
        double x0, y0, x1, y1;
    } cases[] = {{0, 0, 1, 0}, {-0.5, 0, 1.5, 0}, {2, 2, 3, 3}};
    for (auto& c : cases) {
        AG_FACE* f = trim_test::unit_square();
        AG_FACE* before = ag_face_copy(f, 0);
        AG_CURVE* crv = line3(c.x0, c.y0, c.x1, c.y1);
        int err = -1;
        EXPECT_EQ(ag_face_imprint_crv(f, crv, 1e-6, 1e-6, &err), -1) << c.x0;
        EXPECT_EQ(err, 0);
        EXPECT_EQ(ring_members(f).size(), 1u);
        EXPECT_EQ(ag_face_equal(before, f), 1);
        ag_free((void**)&crv);
        ag_free((void**)&before);
        free_ring(f);
    }
}

// Random lines across the square, each imprinted on the ring in turn: in
// general position they make 1 + lines + (crossings inside) faces, whose
// areas add up to the square's.
TEST_F(FaceImprint, RandomLinesCutTheSquareIntoThePredictedFaces)
{
    imprint_test::Random rnd{12345};
    for (int trial = 0; trial < 3; ++trial) {
        AG_FACE* f = trim_test::unit_square();
        std::vector<imprint_test::Line> lines;
        for (int i = 0; i < 5; ++i) {
            imprint_test::Line l = imprint_test::crossing_line(rnd, 0.3);
            lines.push_back(l);
            AG_CURVE* crv = line3(l[0], l[1], l[2], l[3]);
            int err = -1;
            EXPECT_GE(ag_face_imprint_crv(f, crv, 1e-6, 1e-6, &err), 1);
            EXPECT_EQ(err, 0);
            ag_free((void**)&crv);
        }
        int inside = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t j = i + 1; j < lines.size(); ++j) {
                const auto &p = lines[i], &q = lines[j];
                double rx = p[2] - p[0], ry = p[3] - p[1], sx = q[2] - q[0], sy = q[3] - q[1];
                double den = rx * sy - ry * sx;
                double t = ((q[0] - p[0]) * sy - (q[1] - p[1]) * sx) / den;
                double x = p[0] + t * rx, y = p[1] + t * ry;
                inside += x > 0 && x < 1 && y > 0 && y < 1;
            }
        std::vector<AG_FACE*> all = ring_members(f);
        EXPECT_EQ(all.size(), size_t(1 + lines.size() + inside)) << trial;
        double area = 0;
        for (AG_FACE* g : all) {
            area += uv_area(g);
            EXPECT_EQ(ag_check(g), 0);
        }
        EXPECT_NEAR(area, 1.0, 1e-9) << trial;
        free_ring(f);
    }
}

// A cut of two joined splines whose corner lies inside the face: its loop
// has two edges, and the face still splits in two along both.
TEST_F(FaceImprint, ABentCutOfTwoSplinesSplitsTheSquare)
{
    AG_FACE* f = trim_test::unit_square();
    AG_CURVE* cut = line3(0.2, -0.5, 0.5, 0.5);
    AG_CURVE* rest = line3(0.5, 0.5, 0.7, 1.5);
    ag_crv_join(cut, rest);
    ag_free((void**)&rest);
    ASSERT_EQ(cut->nbs, 2);
    int err = -1;
    EXPECT_EQ(ag_face_imprint_crv(f, cut, 1e-6, 1e-6, &err), 1);
    EXPECT_EQ(err, 0);
    std::vector<AG_FACE*> all = ring_members(f);
    ASSERT_EQ(all.size(), 2u);
    for (AG_FACE* g : all) {
        EXPECT_EQ(tedges(g->ob).size(), 5u);
        EXPECT_EQ(ag_check(g), 0);
    }
    EXPECT_NEAR(uv_area(all[0]) + uv_area(all[1]), 1.0, 1e-12);
    ag_free((void**)&cut);
    free_ring(f);
}

// Every refused allocation, in the work copy or in the cutting below it
// (whose steps may carry on with a wrong result rather than report it), is
// reported as a failure (0, err 1) and leaves the face as it was; once
// nothing is refused the whole imprint is made.
TEST_F(FaceImprint, AFailedImprintLeavesTheFaceAsItWas)
{
    for (long n = 0;; ++n) {
        long live = kernel_test::live_allocations();
        AG_CURVE* cut = line3(0.3, -0.5, 0.7, 1.5);
        AG_FACE* f = trim_test::unit_square();
        AG_FACE* before = ag_face_copy(f, 0);
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        int err = 0;
        int r = ag_face_imprint_crv(f, cut, 1e-6, 1e-6, &err);
        bool refused = kernel_test::refuse_at() == -1;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        if (!refused) {
            ag_free((void**)&before);
            EXPECT_EQ(r, 1) << "nothing refused: the whole imprint";
            EXPECT_EQ(err, 0);
            EXPECT_EQ(ring_members(f).size(), 2u);
            EXPECT_GT(n, 100);
            free_ring(f);
            ag_free((void**)&cut);
            break;
        }
        EXPECT_EQ(r, 0) << n;
        EXPECT_EQ(err, 1) << n;
        EXPECT_EQ(ring_members(f).size(), 1u) << n;
        EXPECT_EQ(ag_face_equal(before, f), 1) << n;
        EXPECT_EQ(ag_check(f), 0) << n;
        ag_free((void**)&before);
        free_ring(f);
        ag_free((void**)&cut);
        if (!kernel_test::pools_on()) {  // pools keep blocks for later records
            EXPECT_EQ(kernel_test::live_allocations(), live) << n << ": left over";
        }
    }
}

}  // namespace
