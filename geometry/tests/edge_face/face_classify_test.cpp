// Classification of (u, v) points on trimmed faces and the closest points
// of faces and shells: a cylinder face with a rectangular window (closed
// form: inside unless in the window), points on and just beside the
// window's edges, the seam's far side, a sphere face near its pole, and
// closest points against a dense sampling of the edges.
#include <cmath>
#include <random>

#include "geometry/ag_face_classify.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using FaceClassify = KernelTest;

const double A = 0.3, B = 0.45, C = 0.3, D = 0.7;  // the window

struct Face {
    AG_FACE* face;
    explicit Face(AG_FACE* f) : face(f) {}
    ~Face() { ag_free(&face); }
};

int classify(AG_FACE* face, double u, double v, double tol, double* dist = nullptr, AG_TEDGE** te = nullptr)
{
    const double uv[2] = {u, v};
    int code = 0, err = 0;
    double Cp[3], t = 0, t2d = 0, d = 0;
    AG_TEDGE* e = nullptr;
    ag_face_classify_uv(face, uv, tol, &code, Cp, &e, &t, &t2d, &d, &err);
    if (dist)
        *dist = d;
    if (te)
        *te = e;
    return code;
}

TEST_F(FaceClassify, AwayFromEdgesMatchesTheWindow)
{
    Face f(topo_test::cylinder_face_with_hole(A, B, C, D));
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> U(0.0, 1.0);
    int n = 0;
    for (int i = 0; i < 400; ++i) {
        double u = U(rng), v = U(rng);
        double margin =
            std::fmin(std::fmin(std::fabs(u - A), std::fabs(u - B)), std::fmin(std::fabs(v - C), std::fabs(v - D)));
        if (margin < 1e-3 || u < 1e-3 || u > 1 - 1e-3 || v < 1e-3 || v > 1 - 1e-3)
            continue;
        bool in_window = u > A && u < B && v > C && v < D;
        int code = classify(f.face, u, v, 1e-6);
        EXPECT_EQ(code > 0, !in_window) << u << " " << v << " code " << code;
        EXPECT_TRUE(code == 3 || code == -3) << code;
        ++n;
    }
    EXPECT_GT(n, 300);
}

TEST_F(FaceClassify, OnAndBesideAnEdge)
{
    Face f(topo_test::cylinder_face_with_hole(A, B, C, D));
    double P[3], Su[3], Sv[3];
    ag_srf_eval_d1(A, 0.5, f.face->srf, P, Su, Sv);
    const double speed = ag_v_len(Su, 3);
    struct Row {
        double offset_3d;  // along -u (into the face) when positive
        double tol;
        int code;
    } rows[] = {
        {0.0, 1e-6, 1},       // on the edge
        {5e-4, 1e-3, 1},      // inner side within tol
        {-5e-4, 1e-3, -1},    // outer side (in the window) within tol
        {1.5e-6, 1e-6, 2},    // inner side beyond tol, still near
        {-1.5e-6, 1e-6, -2},  // outer side beyond tol, still near
        {1e-2, 1e-6, 3},      // far: parity
        {-1e-2, 1e-6, -3},
    };
    for (const Row& r : rows) {
        double dist = 7;
        AG_TEDGE* te = nullptr;
        double u = A - r.offset_3d / speed, Q[3];
        int code = classify(f.face, u, 0.5, r.tol, &dist, &te);
        // The edge is the vertical line through P: the distance is the
        // horizontal chord.
        ag_srf_eval_pt(u, 0.5, f.face->srf, Q);
        double chord = std::copysign(ag_v_dist(P, Q, 3), r.offset_3d);
        EXPECT_EQ(code, r.code) << r.offset_3d;
        if (std::fabs(r.code) <= 2) {
            EXPECT_EQ(te, f.face->ob->next->te0) << r.offset_3d;
            if (std::fabs(r.code) == 1)
                EXPECT_NEAR(dist, chord, 1e-12) << r.offset_3d;
            else
                EXPECT_EQ(dist, r.code > 0 ? 1.0 : -1.0);
        }
    }
}

TEST_F(FaceClassify, SeamAndPole)
{
    Face f(topo_test::cylinder_face_with_hole(A, B, C, D));
    // Just past the seam u = 0: the u = 1 side is the same 3D line but lies
    // across the domain, so only the u = 0 side measures.
    double dist = 0;
    AG_TEDGE* te = nullptr;
    EXPECT_EQ(classify(f.face, 1e-4, 0.5, 1e-3, &dist, &te), 1);
    EXPECT_GT(dist, 0.0);
    ASSERT_NE(te, nullptr);
    double p[2];
    double dom[2];
    ag_crv_get_domain(te->pedge, dom);
    ag_eval_pt(0.5 * (dom[0] + dom[1]), te->pedge, p);
    EXPECT_LT(std::fabs(p[0]), 0.2);
    // Near the sphere's north pole the seam meridians are near in 3D but far
    // in (u, v): the parity test decides.
    Face s(topo_test::sphere_face());
    EXPECT_EQ(classify(s.face, 0.3, 0.999, 1e-2), 3);
}

TEST_F(FaceClassify, ClosestPoints)
{
    Face f(topo_test::cylinder_face_with_hole(A, B, C, D));
    // Above the window's middle: the nearest face point lies on the
    // window's border; dense samples of the border give the distance.
    double S[3];
    ag_srf_eval_pt(0.5 * (A + B), 0.5, f.face->srf, S);
    const double P[3] = {1.1 * S[0], 1.1 * S[1], S[2]};
    double best = 1e300;
    AG_TEDGE* te = f.face->ob->next->te0;
    do {
        double d[2];
        ag_domain(te, d);
        for (int k = 0; k <= 4000; ++k) {
            double Q[3];
            ag_eval_pt(d[0] + (d[1] - d[0]) * k / 4000, te->edge, Q);
            best = std::fmin(best, ag_v_dist(P, Q, 3));
        }
        te = te->next;
    } while (te != f.face->ob->next->te0);
    double uv[2];
    ASSERT_EQ(ag_face_closest_pt(f.face, P, uv), 1);
    double Q[3];
    ag_srf_eval_pt(uv[0], uv[1], f.face->srf, Q);
    EXPECT_NEAR(ag_v_dist(P, Q, 3), best, 1e-6);
    // Off the window: the surface's own foot.
    ag_srf_eval_pt(0.7, 0.5, f.face->srf, S);
    const double R[3] = {2 * S[0], 2 * S[1], S[2]};
    ASSERT_EQ(ag_face_closest_pt(f.face, R, uv), 1);
    EXPECT_NEAR(uv[0], 0.7, 1e-9);
    EXPECT_NEAR(uv[1], 0.5, 1e-9);
    // The cube shell: the face x = 1 at distance 1.
    AG_SHELL* cube = topo_test::cube_shell();
    const double X[3] = {2, 0.5, 0.4};
    AG_FACE* face = nullptr;
    double dist = 0;
    ASSERT_EQ(ag_shell_closest_pt(cube, X, &face, uv, Q, &dist), 1);
    EXPECT_NEAR(dist, 1.0, 1e-12);
    EXPECT_NEAR(Q[0], 1.0, 1e-12);
    EXPECT_NEAR(Q[1], 0.5, 1e-12);
    EXPECT_NEAR(Q[2], 0.4, 1e-12);
    ag_free(&cube);
}

}  // namespace
