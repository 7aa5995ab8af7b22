// Straight edges against the cylinder face with a window (radius 1 about
// z, heights 0..1): the crossings of each line with the cylinder come in
// closed form from a quadratic; those on the face (height inside, not in
// the window) must all be found, and nothing else.
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface_closest.h"
#include "geometry/ag_xef.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using XTeFace = KernelTest;

const double WA = 0.3, WB = 0.45, WC = 0.3, WD = 0.7;  // the window in (u, v)

struct Line {
    AG_TEDGE* te;
    explicit Line(const double* a, const double* b)
        : te(ag_te_new(nullptr, nullptr, nullptr, topo_test::line(a, b, 3, 0, 1), 0, 0, 0, 0, nullptr, 0, nullptr))
    {}
    ~Line() { ag_free(&te); }
};

struct FaceHolder {
    AG_FACE* face;
    explicit FaceHolder(AG_FACE* f) : face(f) {}
    ~FaceHolder() { ag_free(&face); }
};

struct Result {
    AG_XEF_PT* ring = nullptr;
    int where = -1, err = 0;
    ~Result() { ag_xef_pt_ring_free(&ring); }
    std::vector<AG_XEF_PT*> pts() const
    {
        std::vector<AG_XEF_PT*> out;
        if (AG_XEF_PT* p = ring)
            do {
                out.push_back(p);
                p = p->next;
            } while (p != ring);
        return out;
    }
};

TEST_F(XTeFace, RandomLinesAgainstTheClosedForm)
{
    FaceHolder owned(topo_test::cylinder_face_with_hole(WA, WB, WC, WD));
    AG_FACE* face = owned.face;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> xy(-2.0, 2.0), z(-0.5, 1.5);
    int checked = 0, found = 0;
    for (int i = 0; i < 150; ++i) {
        const double a[3] = {xy(rng), xy(rng), z(rng)}, b[3] = {xy(rng), xy(rng), z(rng)};
        double d[3];
        for (int k = 0; k < 3; ++k)
            d[k] = b[k] - a[k];
        // |a + t d|^2 = 1 in x, y.
        const double A = d[0] * d[0] + d[1] * d[1], B = 2 * (a[0] * d[0] + a[1] * d[1]),
                     C = a[0] * a[0] + a[1] * a[1] - 1;
        const double disc = B * B - 4 * A * C;
        if (A < 1e-6 || std::fabs(disc) < 1e-3)
            continue;  // near tangency: a different test's business
        std::vector<double> expect;
        bool doubtful = false;
        if (disc > 0)
            for (int s = -1; s <= 1; s += 2) {
                const double t = (-B + s * std::sqrt(disc)) / (2 * A);
                if (t < -1e-3 || t > 1 + 1e-3)
                    continue;
                if (t < 1e-3 || t > 1 - 1e-3) {
                    doubtful = true;
                    continue;
                }
                double P[3], uv[2];
                for (int k = 0; k < 3; ++k)
                    P[k] = a[k] + t * d[k];
                int st = 0;
                ag_srf_closest_param(face->srf, P, uv, &st);
                const double margin = std::fmin(std::fmin(std::fabs(uv[0] - WA), std::fabs(uv[0] - WB)),
                                                std::fmin(std::fabs(uv[1] - WC), std::fabs(uv[1] - WD)));
                if (std::fabs(P[2]) < 1e-3 || std::fabs(P[2] - 1) < 1e-3 || margin < 1e-3 || uv[0] < 1e-3 ||
                    uv[0] > 1 - 1e-3) {
                    doubtful = true;
                    continue;
                }
                const bool in_window = uv[0] > WA && uv[0] < WB && uv[1] > WC && uv[1] < WD;
                if (P[2] > 0 && P[2] < 1 && !in_window)
                    expect.push_back(t);
            }
        if (doubtful)
            continue;
        Line line(a, b);
        Result r;
        ag_x_te_face(line.te, face, 1e-6, &r.ring, &r.where, &r.err);
        ASSERT_EQ(r.err, 0);
        std::vector<AG_XEF_PT*> pts = r.pts();
        ASSERT_EQ(pts.size(), expect.size()) << "line " << i;
        for (size_t k = 0; k < pts.size(); ++k) {
            const AG_XEF_PT* p = pts[k];
            EXPECT_NEAR(p->t, expect[k], 1e-8) << i;
            double E[3];
            for (int m = 0; m < 3; ++m)
                E[m] = a[m] + p->t * d[m];
            EXPECT_LT(ag_v_dist(E, p->P, 3), 1e-6);
            EXPECT_NEAR(std::hypot(p->P[0], p->P[1]), 1.0, 1e-6);
            const AG_XEF_CONTACT* c = p->contacts;
            EXPECT_EQ(c->face, face);
            EXPECT_EQ(c->te, nullptr);
            EXPECT_TRUE(std::abs(c->side0) == 1 && c->side1 == -c->side0) << c->side0 << " " << c->side1;
            // Entering the cylinder goes from outside (above, along the
            // outward normal) to inside.
            const double radial = (p->P[0] * d[0] + p->P[1] * d[1]);
            EXPECT_EQ(c->side0, radial < 0 ? 1 : -1);
        }
        ++checked;
        found += int(pts.size());
    }
    EXPECT_GT(checked, 80);
    EXPECT_GT(found, 40);
}

TEST_F(XTeFace, EdgeStartingOnTheFaceAndEdgesMissingIt)
{
    FaceHolder owned(topo_test::cylinder_face_with_hole(WA, WB, WC, WD));
    AG_FACE* face = owned.face;
    // From the cylinder at angle 0 (u = 0) through it and out again at
    // t = 6 / 9.16, above the window's heights.
    const double a[3] = {1, 0, 0.8}, b[3] = {-2, 0.4, 0.8};
    {
        Line line(a, b);
        Result r;
        ag_x_te_face(line.te, face, 1e-6, &r.ring, &r.where, &r.err);
        std::vector<AG_XEF_PT*> pts = r.pts();
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_EQ(pts[0]->t, 0.0);
        EXPECT_NEAR(pts[1]->t, 6 / 9.16, 1e-9);
        EXPECT_EQ(pts[0]->contacts->side0, 0);
        EXPECT_EQ(pts[0]->contacts->side1, -1);
        EXPECT_EQ(pts[1]->contacts->side0, -1);
        EXPECT_EQ(pts[1]->contacts->side1, 1);
    }
    // Through the window only: nothing; wholly inside the cylinder: nothing.
    const double c0[3] = {0, 0, 0.5};
    double w[3];
    ag_srf_eval_pt(0.5 * (WA + WB), 0.5, face->srf, w);
    const double c1[3] = {2 * w[0], 2 * w[1], 0.5};
    const double in0[3] = {-0.5, 0, 0.2}, in1[3] = {0.5, 0.1, 0.8};
    for (auto ends : {std::pair<const double*, const double*>{c0, c1}, {in0, in1}}) {
        Line line(ends.first, ends.second);
        Result r;
        ag_x_te_face(line.te, face, 1e-6, &r.ring, &r.where, &r.err);
        EXPECT_EQ(r.err, 0);
        EXPECT_EQ(r.ring, nullptr);
    }
    // Through the window's lower arc (height 0.3) from outside: the point
    // lies on that boundary edge and is reported once, with it.
    {
        double m[3];
        ag_srf_eval_pt(0.5 * (WA + WB), WC, face->srf, m);
        const double o0[3] = {2 * m[0], 2 * m[1], WC}, o1[3] = {0.5 * m[0], 0.5 * m[1], WC};
        Line line(o0, o1);
        Result r;
        ag_x_te_face(line.te, face, 1e-6, &r.ring, &r.where, &r.err);
        std::vector<AG_XEF_PT*> pts = r.pts();
        ASSERT_EQ(pts.size(), 1u);
        EXPECT_NEAR(pts[0]->t, 2.0 / 3.0, 1e-9);
        const AG_XEF_CONTACT* c = pts[0]->contacts;
        EXPECT_EQ(c->next, c);
        AG_TEDGE* arc = face->ob->next->te0->prev;  // the window's last tedge: the arc at height c
        EXPECT_EQ(c->te, arc);
    }
    // Along the cylinder at u = 1/4 (x = 0, y = 1), from below the face up
    // to height 0.4: the edge enters the face across its v = 0 edge at
    // t = 5/9 and lies on it up to its end.
    {
        const double l0[3] = {0, 1, -0.5}, l1[3] = {0, 1, 0.4};
        Line line(l0, l1);
        Result r;
        ag_x_te_face(line.te, face, 1e-6, &r.ring, &r.where, &r.err);
        EXPECT_EQ(r.err, 0);
        std::vector<AG_XEF_PT*> pts = r.pts();
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_NEAR(pts[0]->t, 5.0 / 9.0, 1e-9);
        EXPECT_EQ(pts[0]->contacts->te, face->ob->te0);
        EXPECT_EQ(pts[0]->contacts->side1, 3);
        EXPECT_EQ(pts[1]->t, 1.0);
        EXPECT_EQ(pts[1]->contacts->side0, 3);
        EXPECT_EQ(pts[1]->contacts->side1, 0);
    }
    Result none;
    ag_x_te_face(nullptr, face, 1e-6, &none.ring, &none.where, &none.err);
    EXPECT_EQ(none.where, 1);
}

TEST_F(XTeFace, StraightEdgesAgainstAPlanarFace)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    AG_SURFACE* srf = topo_test::plane(O, X, Y);
    ag_srf_set_plane_type(srf);
    ASSERT_EQ(srf->stype, AG_SRF_PLANE);
    FaceHolder owned(ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1)));
    AG_FACE* face = owned.face;
    AG_TEDGE* u0 = face->ob->te0->prev;  // the u = 0 side
    AG_TEDGE* u1 = face->ob->te0->next;  // the u = 1 side
    struct Row {
        double a[3], b[3];
        std::vector<double> t;
        std::vector<int> side0, side1;
        std::vector<AG_TEDGE*> te;
    } rows[] = {
        // Through the plane inside the face, against its normal.
        {{0.5, 0.5, 1}, {0.3, 0.4, -1}, {0.5}, {1}, {-1}, {nullptr}},
        // Ending on it from above.
        {{0.5, 0.5, 1}, {0.5, 0.5, 0}, {1.0}, {1}, {0}, {nullptr}},
        // In the plane, across the face: its boundary crossings.
        {{-0.5, 0.5, 0}, {1.5, 0.5, 0}, {0.25, 0.75}, {0, 3}, {3, 0}, {u0, u1}},
        // Through the plane beside the face.
        {{2, 2, 1}, {2, 2, -1}, {}, {}, {}, {}},
    };
    for (const Row& row : rows) {
        Line line(row.a, row.b);
        Result r;
        ag_x_te_face(line.te, face, 1e-6, &r.ring, &r.where, &r.err);
        EXPECT_EQ(r.err, 0);
        std::vector<AG_XEF_PT*> pts = r.pts();
        ASSERT_EQ(pts.size(), row.t.size()) << row.a[0];
        for (size_t k = 0; k < pts.size(); ++k) {
            EXPECT_NEAR(pts[k]->t, row.t[k], 1e-12);
            EXPECT_NEAR(pts[k]->P[2], 0.0, 1e-12);
            EXPECT_EQ(pts[k]->contacts->side0, row.side0[k]) << k;
            EXPECT_EQ(pts[k]->contacts->side1, row.side1[k]) << k;
            EXPECT_EQ(pts[k]->contacts->te, row.te[k]) << k;
            EXPECT_EQ(pts[k]->cls, 0);
        }
    }
    // The fast path answers for the plane, not for a curved face.
    const double a[3] = {0.5, 0.5, 1}, b[3] = {0.3, 0.4, -1};
    Line line(a, b);
    FaceHolder cyl(topo_test::cylinder_face_with_hole(WA, WB, WC, WD));
    for (AG_FACE* f : {face, cyl.face}) {
        AG_XEF_TENODE node = {&node, &node, line.te, nullptr};
        int err = 0;
        EXPECT_EQ(ag_x_te_face_line_plane(line.te, f, &node, &err), f == face ? 1 : 0);
        EXPECT_EQ(node.pts != nullptr, f == face);
        ag_xef_pt_ring_free(&node.pts);
    }
}

}  // namespace
