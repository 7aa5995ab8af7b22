// Crossings of a trimming edge with a face's boundary: straight edges
// through the unit square in z = 0 (closed-form crossing parameters and
// partner (u, v)), a free edge, a transversal and a coplanar face's edge,
// and the ordering of a crossing ring with its duplicate and overlap rules,
// also for rings longer than the sort's stack arrays.
#include <algorithm>
#include <random>
#include <vector>

#include "geometry/ag_te_crossing.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using TeCrossings = KernelTest;

struct Faces {
    std::vector<AG_FACE*> faces;
    std::vector<AG_TEDGE*> free_tedges;
    ~Faces()
    {
        for (AG_TEDGE* te : free_tedges)
            ag_free(&te);
        for (AG_FACE* f : faces)
            ag_free(&f);
    }
    AG_FACE* plane(const double* O, const double* a, const double* b)
    {
        AG_SURFACE* srf = topo_test::plane(O, a, b);
        return faces.emplace_back(ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1)));
    }
    AG_TEDGE* free_line(const double* a, const double* b)
    {
        return free_tedges.emplace_back(
            ag_te_new(nullptr, nullptr, nullptr, topo_test::line(a, b, 3, 0, 1), 0, 0, 0, 0, nullptr, 0, nullptr));
    }
};

const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};

std::vector<AG_TE_CROSSING*> ring_of(AG_TE_CROSSING* head)
{
    std::vector<AG_TE_CROSSING*> out;
    if (AG_TE_CROSSING* c = head)
        do {
            out.push_back(c);
            EXPECT_EQ(c->next->prev, c);
            c = c->next;
        } while (c != head);
    return out;
}

struct Crossings {
    AG_TE_CROSSING* ring = nullptr;
    int status = -1, err = 0;
    ~Crossings() { ag_te_crossing_ring_free(&ring); }
};

TEST_F(TeCrossings, FreeEdgeThroughTheSquare)
{
    Faces f;
    AG_FACE* square = f.plane(O, X, Y);
    const double a[3] = {-0.5, 0.5, 0}, b[3] = {1.5, 0.5, 0};
    Crossings r;
    ag_te_face_crossings(f.free_line(a, b), square, 1e-6, &r.ring, &r.status, &r.err);
    EXPECT_EQ(r.status, 0);
    std::vector<AG_TE_CROSSING*> c = ring_of(r.ring);
    ASSERT_EQ(c.size(), 2u);
    const double t[2] = {0.25, 0.75}, u[2] = {0, 1};
    AG_TEDGE* sides[2] = {square->ob->te0->prev, square->ob->te0->next};  // u = 0, u = 1
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(c[i]->t, t[i], 1e-12);
        EXPECT_NEAR(c[i]->pt[0], u[i], 1e-12);
        EXPECT_EQ(c[i]->uvA[0], 1e11);  // free: no surface of its own
        EXPECT_EQ(c[i]->id, 0);
        EXPECT_EQ(c[i]->flags, 1);
        const AG_TE_PARTNER* p = c[i]->partners;
        EXPECT_EQ(p->next, p);
        EXPECT_EQ(p->face, square);
        EXPECT_EQ(p->te, sides[i]);
        EXPECT_NEAR(p->uv[0], u[i], 1e-9);
        EXPECT_NEAR(p->uv[1], 0.5, 1e-9);
        EXPECT_EQ(p->tan[0], 11111);
        EXPECT_EQ(p->tan[1], 11111);
        EXPECT_EQ(p->ends[0], 100);
        EXPECT_EQ(p->ends[1], 100);
    }

    // A line beside the square crosses nothing.
    const double c0[3] = {-0.5, 2, 0}, c1[3] = {1.5, 2, 0};
    Crossings none;
    ag_te_face_crossings(f.free_line(c0, c1), square, 1e-6, &none.ring, &none.status, &none.err);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.ring, nullptr);
}

TEST_F(TeCrossings, FaceEdgesGetSurfaceParametersAndTangency)
{
    Faces f;
    AG_FACE* square = f.plane(O, X, Y);
    // Upright at x = 0.5 (normal along x): its v = 0 side runs along y over
    // [-0.5, 1.5] in z = 0, crossing the square's y = 0 and y = 1 sides.
    const double up_O[3] = {0.5, -0.5, 0}, twoY[3] = {0, 2, 0};
    AG_FACE* upright = f.plane(up_O, twoY, Z);
    // In the square's plane, normal +z: its u = 0 side runs the same way.
    const double flat_O[3] = {0.5, -0.5, 0};
    AG_FACE* flat = f.plane(flat_O, X, twoY);
    struct Row {
        AG_TEDGE* te;
        int tan;
    } rows[] = {{upright->ob->te0, 0}, {flat->ob->te0->prev, 2}};
    for (const Row& row : rows) {
        Crossings r;
        ag_te_face_crossings(row.te, square, 1e-6, &r.ring, &r.status, &r.err);
        EXPECT_EQ(r.status, 0);
        std::vector<AG_TE_CROSSING*> c = ring_of(r.ring);
        ASSERT_EQ(c.size(), 2u);
        double t0 = 0, t1 = 0;
        for (int i = 0; i < 2; ++i) {
            const AG_TE_PARTNER* p = c[i]->partners;
            const double y = c[i]->pt[1];
            EXPECT_NEAR(c[i]->pt[0], 0.5, 1e-12);
            EXPECT_NEAR(std::min(std::fabs(y), std::fabs(y - 1)), 0.0, 1e-12);
            EXPECT_NEAR(p->uv[0], 0.5, 1e-9);
            EXPECT_NEAR(p->uv[1], y, 1e-9);
            EXPECT_EQ(p->te, y < 0.5 ? square->ob->te0 : square->ob->te0->next->next);
            EXPECT_EQ(p->tan[0], row.tan);
            EXPECT_EQ(p->tan[1], 11111);  // no twin
            // The edge's own surface point agrees with the crossing point.
            double S[3];
            ag_srf_eval_pt(c[i]->uvA[0], c[i]->uvA[1], ag_te_face(row.te)->srf, S);
            EXPECT_NEAR(ag_v_dist(S, c[i]->pt, 3), 0.0, 1e-9);
            (i ? t1 : t0) = c[i]->t;
        }
        EXPECT_LT(t0, t1);
    }
}

AG_TE_CROSSING* add(AG_TE_CROSSING** ring, double t, double x, double u = 0.5, int end0 = 100, int end1 = 100)
{
    const double pt[3] = {x, 0, 0}, uv[2] = {u, 0};
    AG_TE_PARTNER* p = ag_te_partner_new(nullptr, nullptr, uv, nullptr, t);
    p->ends[0] = end0;
    p->ends[1] = end1;
    AG_TE_CROSSING* c = ag_te_crossing_new(*ring, pt, t, p);
    if (!*ring)
        *ring = c;
    return c;
}

TEST_F(TeCrossings, SortOrdersAndMerges)
{
    // Unordered, with a duplicate of t = 0.5 (merged) and an overlap ending
    // at 0.7 where another begins (both kept, the ending one first).
    AG_TE_CROSSING* ring = nullptr;
    add(&ring, 0.9, 0.9);
    AG_TE_CROSSING* begins = add(&ring, 0.7, 0.7, 0.5, 100, 4);
    add(&ring, 0.5, 0.5, 0.5, 4, 100);
    add(&ring, 0.1, 0.1);
    AG_TE_CROSSING* ends = add(&ring, 0.7, 0.7, 0.5, 4, 100);
    add(&ring, 0.5 + 1e-10, 0.5, 0.5);
    ag_te_crossings_sort(&ring);
    std::vector<AG_TE_CROSSING*> c = ring_of(ring);
    ASSERT_EQ(c.size(), 5u);
    const double t[5] = {0.1, 0.5, 0.7, 0.7, 0.9};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(c[i]->t, t[i], 1e-9) << i;
    EXPECT_EQ(c[2], ends);
    EXPECT_EQ(c[3], begins);
    // The surviving duplicate carries the overlap mark of the one merged.
    EXPECT_EQ(c[1]->partners->ends[0], 4);
    ag_te_crossing_ring_free(&ring);

    // The same point on different partner (u, v) stays twice.
    add(&ring, 0.3, 0.3, 0.0);
    add(&ring, 0.3, 0.3, 1.0);
    ag_te_crossings_sort(&ring);
    EXPECT_EQ(ring_of(ring).size(), 2u);
    ag_te_crossing_ring_free(&ring);
}

TEST_F(TeCrossings, SortHandlesMoreThanAHundredCrossings)
{
    std::vector<double> ts;
    for (int i = 0; i < 250; ++i)
        ts.push_back(i / 250.0);
    std::mt19937 rng(7);
    std::shuffle(ts.begin(), ts.end(), rng);
    AG_TE_CROSSING* ring = nullptr;
    for (double t : ts)
        add(&ring, t, t);
    ag_te_crossings_sort(&ring);
    std::vector<AG_TE_CROSSING*> c = ring_of(ring);
    ASSERT_EQ(c.size(), 250u);
    for (int i = 0; i < 250; ++i)
        EXPECT_EQ(c[i]->t, i / 250.0);
    ag_te_crossing_ring_free(&ring);
}

}  // namespace
