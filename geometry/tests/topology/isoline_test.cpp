// Isoline crossings of face loops: the crossing list against the crossings
// of a dense polygon of the loops, the vertex rule's cases (passing,
// touching, runs along the line), clamping to the surface's range, and the
// inner point found from the crossings.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace {

using Isolines = KernelTest;

struct Face {
    AG_FACE* face;
    explicit Face(AG_FACE* f = uv_test::notched_face()) : face(f) {}
    ~Face() { ag_free(&face); }
};

std::vector<double> values(AG_CP_LIST* list)
{
    std::vector<double> out;
    for (AG_CPOINT* p = list ? list->cp1 : nullptr; p; p = p->next)
        out.push_back(p->P[0]);
    return out;
}

struct Lists {
    AG_CP_LIST* cross = nullptr;
    AG_CP_LIST* touch = nullptr;
    ~Lists()
    {
        if (cross)
            ag_free(&cross);
        if (touch)
            ag_free(&touch);
    }
};

// The other coordinate where the polygons' sides cross coordinate a = x.
std::vector<double> polygon_crossings(const std::vector<std::vector<double>>& polys, int a, double x)
{
    std::vector<double> out;
    for (const auto& p : polys) {
        size_t n = p.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            double xi = p[2 * i + a], xj = p[2 * j + a], yi = p[2 * i + 1 - a], yj = p[2 * j + 1 - a];
            if ((xi > x) != (xj > x))
                out.push_back(yi + (x - xi) / (xj - xi) * (yj - yi));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(Isolines, CrossingsAgreeWithDensePolygon)
{
    Face f;
    auto polys = uv_test::polygons(f.face, 200);
    // Vertex coordinates and the round hole's tangent lines, where the
    // polygon's crossings are not accurate.
    const std::vector<double> vertex[2] = {{0, 1, 1.5, 2, 2.5, 3, 3.2, 3.8, 4},
                                           {-0.5, 0, 0.5, 1, 1.5, 1.7, 2, 2.3, 3, 4}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> X(-0.2, 4.2);
    for (int a = 0; a < 2; ++a)
        for (int i = 0; i < 200; ++i) {
            double x = X(rng);
            if (std::any_of(vertex[a].begin(), vertex[a].end(), [&](double w) { return std::fabs(w - x) < 1e-2; }))
                continue;
            Lists l;
            int status = -1;
            if (a == 0)
                EXPECT_EQ(ag_bnds_isoline_u(x, f.face->ob, &l.cross, &l.touch, &status), 0);
            else
                EXPECT_EQ(ag_bnds_isoline_v(x, f.face->ob, &l.cross, &l.touch, &status), 0);
            EXPECT_EQ(status, 0);
            std::vector<double> got = values(l.cross), want = polygon_crossings(polys, a, x);
            ASSERT_EQ(got.size(), want.size()) << "axis " << a << " at " << x;
            for (size_t k = 0; k < got.size(); ++k)
                EXPECT_NEAR(got[k], want[k], 1e-4) << "axis " << a << " at " << x;
            EXPECT_TRUE(values(l.touch).empty());
        }
}

TEST_F(Isolines, VertexRule)
{
    Face f;
    // Where the bottom's second cubic meets u = 2.5, by bisection.
    AG_SPLINE* cubic = f.face->ob->te0->pedge->bs0->next;
    double lo = 1, hi = 2, P[2];
    for (int i = 0; i < 200; ++i) {
        double m = 0.5 * (lo + hi);
        ag_eval_pt(m, cubic, P);
        (P[0] < 2.5 ? lo : hi) = m;
    }
    ag_eval_pt(lo, cubic, P);
    const double bottom = P[1];
    struct Row {
        const char* name;
        int axis;
        double x;
        std::vector<double> cross, touch;
    } rows[] = {
        // Passing through the bottom vertex, the W's peak and both diamond
        // vertices on u = 2: one value each.
        {"passing vertices", 0, 2.0, {-0.5, 0.5, 1.5, 3}, {}},
        // The diamond's right vertex touches u = 2.5 and turns back
        // clockwise: the value twice, in the crossing list; the bottom
        // cubic and the notch cross once each.
        {"touching clockwise", 0, 2.5, {bottom, 1, 1, 2.5}, {}},
        // Along the left side u = 0: both ends touch; the top side arrives
        // at the run and turns back after it running the other way:
        // nothing crosses.
        {"run along the line", 0, 0.0, {}, {0, 4}},
        // v = 4: the top sides along the line touch, and the sides arriving
        // there turn back the other way.
        {"runs along v", 1, 4.0, {}, {0, 1, 3, 4}},
    };
    for (Row& r : rows) {
        Lists l;
        int status = 0;
        if (r.axis == 0)
            ag_bnds_isoline_u(r.x, f.face->ob, &l.cross, &l.touch, &status);
        else
            ag_bnds_isoline_v(r.x, f.face->ob, &l.cross, &l.touch, &status);
        std::vector<double> c = values(l.cross), t = values(l.touch);
        ASSERT_EQ(c.size(), r.cross.size()) << r.name;
        for (size_t k = 0; k < c.size(); ++k)
            EXPECT_NEAR(c[k], r.cross[k], 1e-9) << r.name;
        ASSERT_EQ(t.size(), r.touch.size()) << r.name;
        for (size_t k = 0; k < t.size(); ++k)
            EXPECT_NEAR(t[k], r.touch[k], 1e-9) << r.name;
    }
}

// The vertex rule's own entries, spline by spline round the notched face's
// loops, with each request refused in turn: a crossing or touch that cannot
// be filed is a status, never a shorter list.
TEST_F(Isolines, VertexRuleEntriesReportACrossingTheyCannotFile)
{
    struct Row {
        const char* name;
        int axis;
        double x;
    } rows[] = {{"passing vertices", 0, 2.0}, {"touching", 0, 2.5}, {"run along u", 0, 0.0}, {"runs along v", 1, 4.0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AG_FACE* face = nullptr;
        size_t filed = 0;
        kernel_test::expect_error_or_whole(
            [&] { face = uv_test::notched_face(); },
            [&](int* err) {
                Lists l;
                for (AG_BOUNDARY* b = face->ob; b; b = b->next == face->ob ? nullptr : b->next) {
                    AG_TEDGE* te = b->te0;
                    do {
                        AG_SPLINE* bs = te->pedge->bs0;
                        for (int i = 0; i < te->pedge->nbs; ++i, bs = bs->next) {
                            int st = 0;
                            if (r.axis == 0)
                                ag_bs_end_cross_u_add(r.x, bs, te, &l.cross, &l.touch, 0.0, 1e10, &st);
                            else
                                ag_bs_end_cross_v_add(r.x, bs, te, &l.cross, &l.touch, 0.0, 1e10, &st);
                            if (st)
                                *err = st;
                        }
                        te = te->next;
                    } while (te != b->te0);
                }
                std::vector<double> got = values(l.cross), t = values(l.touch);
                got.push_back(1e300);
                got.insert(got.end(), t.begin(), t.end());
                filed = std::max(filed, got.size() - 1);
                return got;
            },
            [&] { ag_free(&face); }, [](int e) { return e == 1; });
        EXPECT_GE(filed, 2u);
    }
}

TEST_F(Isolines, CounterClockwiseTouchGoesToTouchList)
{
    // An outer diamond: its u-extreme vertices touch the isoline turning
    // counter-clockwise.
    AG_BOUNDARY* b = uv_test::polygon({0, 1, 1, 0, 2, 1, 1, 2}, 0, nullptr);
    Face f(ag_face_new(nullptr, nullptr, nullptr, uv_test::plane_srf(-1, 5), 0, 0, b));
    Lists l;
    int status = 0;
    ag_bnds_isoline_u(2.0, f.face->ob, &l.cross, &l.touch, &status);
    EXPECT_TRUE(values(l.cross).empty());
    EXPECT_EQ(values(l.touch), (std::vector<double>{1, 1}));
}

TEST_F(Isolines, ClampingToTheSurfaceRange)
{
    Face f;
    // Every value outside [-1, 5] moves to the range's end, zero or not in
    // between.
    AG_CP_LIST* list = nullptr;
    for (double x : {7.0, -2.0, 0.0, 3.0, 9.0})
        ag_cpl_insert_value(x, &list);
    EXPECT_EQ(values(list), (std::vector<double>{-2, 0, 3, 7, 9}));
    EXPECT_EQ(ag_bnd_clamp_params(list, f.face->ob, 1), 3);
    EXPECT_EQ(values(list), (std::vector<double>{-1, 0, 3, 5, 5}));
    ag_free(&list);
    // The isoline through the dip of the bottom on a face whose surface
    // starts at v = 0: the value -0.5 comes back clamped.
    AG_BOUNDARY* outer = uv_test::notched_outer();
    Face g(ag_face_new(nullptr, nullptr, nullptr, uv_test::plane_srf(0, 4), 0, 0, outer));
    Lists l;
    int status = 0;
    ag_bnds_isoline_u(2.0, g.face->ob, &l.cross, &l.touch, &status);
    EXPECT_EQ(values(l.cross), (std::vector<double>{0, 3}));
}

TEST_F(Isolines, InnerPoint)
{
    EXPECT_EQ(ag_subdiv_frac(2), 0.5);
    const double fr[][2] = {{2, 0.5}, {3, 0.25}, {4, 0.75}, {5, 0.125}, {8, 0.875}, {9, 1.0 / 16}, {6, 0.375}};
    for (const auto& r : fr)
        EXPECT_EQ(ag_subdiv_frac(int(r[0])), r[1]) << r[0];
    // A rectangle: u at 49 % of its range, v at 52 % of the interval.
    Face rect(ag_face_new(nullptr, nullptr, nullptr, uv_test::plane_srf(-1, 5), 0, 0,
                          uv_test::polygon({0, 0, 2, 0, 2, 1, 0, 1}, 0, nullptr)));
    double u = 0, v = 0;
    int err = -1;
    ASSERT_NE(ag_face_inner_pt(rect.face, &u, &v, 1e-12, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(u, 0.98, 1e-15);
    EXPECT_NEAR(v, 0.52, 1e-15);
    // The notched face: the point found is inside by the parity test.
    Face f;
    ASSERT_NE(ag_face_inner_pt(f.face, &u, &v, 1e-12, &err), 0);
    EXPECT_EQ(ag_face_pt_in(f.face, u, v, &err), 1);
    // A face whose isolines all fall in a sliver narrower than tol finds
    // nothing.
    Face thin(ag_face_new(nullptr, nullptr, nullptr, uv_test::plane_srf(-1, 5), 0, 0,
                          uv_test::polygon({0, 0, 1, 0, 1, 1e-4, 0, 1e-4}, 0, nullptr)));
    EXPECT_EQ(ag_face_inner_pt(thin.face, &u, &v, 2.0, &err), 0);
}

}  // namespace
