// Point classification on trimmed faces beside OpenCASCADE's
// BRepClass_FaceClassifier on the same faces (rebuilt by occt_faces.h): a
// concave plane face with a diamond and a round hole, a cylinder face with
// a window (its seam inside the outer loop), a sphere face with a window
// near its north pole. Inside/outside agree for random points away from
// the loops, and points on a loop give code 1 here and ON there.
#include <gtest/gtest.h>

#include <BRepClass_FaceClassifier.hxx>

#include <cmath>
#include <random>

#include "geometry/ag_face_classify.h"
#include "geometry/tests/edge_face/occt/occt_faces.h"
#include "geometry/tests/edge_face/window_faces.h"
#include "geometry/tests/topology/topology_fixtures.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace {

class FaceClassifyOcct : public ::testing::Test {
protected:
    void SetUp() override { ag_init(); }
    void TearDown() override { ag_cleanup(); }
};

AG_FACE* plane_with_holes() { return uv_test::notched_face(); }

AG_FACE* cylinder_with_window() { return topo_test::cylinder_face_with_hole(); }

using window_faces::sphere_with_window;

// Points come from the whole box and, every third one, from the box
// around the holes, so that both sides get enough of them.
struct Case {
    const char* name;
    AG_FACE* (*make)();
    double lo[2], hi[2];
    double focus_lo[2], focus_hi[2];
};

const Case cases[] = {
    {"concave plane face with holes", plane_with_holes, {-0.5, -1.0}, {4.5, 4.5}, {1.4, 0.4}, {3.9, 2.4}},
    {"cylinder face with a window", cylinder_with_window, {0, 0}, {1, 1}, {0.25, 0.25}, {0.5, 0.75}},
    {"sphere face with a window", sphere_with_window, {0, 0}, {1, 1}, {0.15, 0.55}, {0.65, 0.85}},
};

TEST_F(FaceClassifyOcct, InsideOutsideAgree)
{
    for (const Case& c : cases) {
        AG_FACE* face = c.make();
        TopoDS_Face F = occt_faces::face_of(face);
        auto polys = uv_test::polygons(face, 100);
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> U(c.lo[0], c.hi[0]), V(c.lo[1], c.hi[1]);
        std::uniform_real_distribution<double> FU(c.focus_lo[0], c.focus_hi[0]), FV(c.focus_lo[1], c.focus_hi[1]);
        int checked = 0, inside = 0, failures = 0;
        for (int i = 0; i < 600 && failures < 10; ++i) {
            bool focus = i % 3 == 0;
            double u = focus ? FU(rng) : U(rng), v = focus ? FV(rng) : V(rng);
            if (uv_test::polygon_distance(polys, u, v) < 1e-3)
                continue;
            BRepClass_FaceClassifier oc(F, gp_Pnt2d(u, v), 1e-7);
            TopAbs_State st = oc.State();
            EXPECT_NE(st, TopAbs_ON) << c.name;
            bool in = st == TopAbs_IN;
            int err = 0;
            bool parity_in = ag_face_pt_in(face, u, v, &err) == 1;
            const double uv[2] = {u, v};
            int code = 0;
            double C[3], t, t2d, dist;
            AG_TEDGE* te = nullptr;
            ag_face_classify_uv(face, uv, 1e-7, &code, C, &te, &t, &t2d, &dist, &err);
            EXPECT_EQ(parity_in, in) << c.name << " " << u << " " << v;
            EXPECT_EQ(code > 0, in) << c.name << " " << u << " " << v << " code " << code;
            failures += parity_in != in || (code > 0) != in;
            ++checked;
            inside += in;
        }
        EXPECT_GT(checked, 300) << c.name;
        EXPECT_GT(inside, 50) << c.name;
        EXPECT_LT(inside, checked - 50) << c.name;
        ag_free(&face);
    }
}

TEST_F(FaceClassifyOcct, PointsOnEdgesAreOnBoth)
{
    for (const Case& c : cases) {
        AG_FACE* face = c.make();
        TopoDS_Face F = occt_faces::face_of(face);
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> S(0.05, 0.95);
        AG_BOUNDARY* bnd = face->ob;
        do {
            AG_TEDGE* te = bnd->te0;
            do {
                double d[2], p[2];
                ag_crv_get_domain(te->pedge, d);
                ag_eval_pt(d[0] + (d[1] - d[0]) * S(rng), te->pedge, p);
                BRepClass_FaceClassifier oc(F, gp_Pnt2d(p[0], p[1]), 1e-7);
                EXPECT_EQ(oc.State(), TopAbs_ON) << c.name << " " << p[0] << " " << p[1];
                int code = 0, err = 0;
                double C[3], t, t2d, dist;
                AG_TEDGE* e = nullptr;
                ag_face_classify_uv(face, p, 1e-7, &code, C, &e, &t, &t2d, &dist, &err);
                // Edges with a 3D curve measure the point (code 1); beside
                // edges without one (the uv-only loops) the parity test puts
                // it on the loop (code 4), unless another edge's curve passes
                // through the point (the seam through a pole).
                if (ag_te_edge(te))
                    EXPECT_EQ(code, 1) << c.name << " " << p[0] << " " << p[1];
                else
                    EXPECT_TRUE(code == 1 || code == 4) << c.name << " " << p[0] << " " << p[1] << " " << code;
                te = te->next;
            } while (te != bnd->te0);
            bnd = bnd->next;
        } while (bnd != face->ob);
        ag_free(&face);
    }
}

}  // namespace
