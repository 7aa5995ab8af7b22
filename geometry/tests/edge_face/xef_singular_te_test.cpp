// A pole tedge of the sphere face against planar faces through the pole:
// the plane x = 0 meets the sphere in the great circle through both poles,
// which leaves each pole along +y (u = 1/4) and -y (u = 3/4).
#include <algorithm>
#include <vector>

#include "geometry/ag_xef.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using XefSingularTe = KernelTest;

struct Faces {
    AG_FACE* sphere = topo_test::sphere_face();
    std::vector<AG_FACE*> planes;
    ~Faces()
    {
        ag_free(&sphere);
        for (AG_FACE* f : planes)
            ag_free(&f);
    }
    // The square O + s a + t b over [0, 1]^2 as a face.
    AG_FACE* plane(const double* O, const double* a, const double* b)
    {
        AG_SURFACE* srf = topo_test::plane(O, a, b);
        return planes.emplace_back(ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1)));
    }
};

const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};

struct Result {
    int status = -1, err = 0;
    std::vector<double> t;
    std::vector<AG_XEF_PT*> pts;
    AG_XEF_PT* ring = nullptr;
    ~Result() { ag_xef_pt_ring_free(&ring); }
};

void run(AG_TEDGE* te, AG_FACE* face, Result& r)
{
    double P[3];
    const int code = ag_te_singular_pt(te, 1, P);
    ASSERT_NE(code, 0);
    ag_xef_singular_te(&r.status, code, P, te, face, 1e-6, &r.ring, &r.err);
    if (AG_XEF_PT* p = r.ring)
        do {
            r.t.push_back(p->t);
            r.pts.push_back(p);
            p = p->next;
        } while (p != r.ring);
}

TEST_F(XefSingularTe, BranchesThroughThePoleBecomePoints)
{
    Faces f;
    AG_TEDGE* south = f.sphere->ob->te0;
    AG_TEDGE* north = south->next->next;
    const double south_O[3] = {0, -0.5, -1.5}, north_O[3] = {0, -0.5, 0.5};
    for (int side = 0; side < 2; ++side) {
        AG_FACE* face = f.plane(side ? north_O : south_O, Y, Z);
        Result r;
        run(side ? north : south, face, r);
        EXPECT_EQ(r.status, 0);
        ASSERT_EQ(r.t.size(), 2u) << side;
        // In the tedge's parameter order: on the north side the tedge runs
        // against u, so u = 3/4 comes first.
        EXPECT_NEAR(r.t[0], 0.25, 1e-9);
        EXPECT_NEAR(r.t[1], 0.75, 1e-9);
        for (AG_XEF_PT* p : r.pts) {
            ASSERT_NE(p->branch, nullptr);
            EXPECT_NEAR(p->P[2], side ? 1.0 : -1.0, 1e-12);
            EXPECT_NEAR(p->uv_te[0], side ? 1.0 - p->t : p->t, 1e-9);
            EXPECT_EQ(p->t_te, p->t);
            EXPECT_EQ(p->t_tw, 1e11);
            const AG_XEF_CONTACT* c = p->contacts;
            EXPECT_EQ(c->face, face);
            EXPECT_NEAR(c->uv[0], 0.5, 1e-9);
            EXPECT_NEAR(c->uv[1], 0.5, 1e-9);
            EXPECT_EQ(c->te, nullptr);  // well inside the face
            EXPECT_EQ(c->dist, 1.0);
            const int scale = p->branch->tag > 1 ? 2 : 1;
            EXPECT_EQ(c->side0, scale * (side ? p->branch->sgnA0 : p->branch->sgnA1));
            EXPECT_EQ(c->side1, scale * (side ? p->branch->sgnA1 : p->branch->sgnA0));
        }
    }
}

TEST_F(XefSingularTe, NoPointsOffTheFace)
{
    Faces f;
    AG_TEDGE* south = f.sphere->ob->te0;
    const double beside[3] = {0, 0.2, -1.5};  // the plane x = 0, the pole outside the square
    const double off[3] = {0.5, -0.5, -1.5};  // the plane x = 0.5 misses the pole
    for (const double* O : {beside, off}) {
        Result r;
        run(south, f.plane(O, Y, Z), r);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.ring, nullptr);
    }
    // A face without a surface.
    AG_FACE bare{};
    int status = 0, err = 0;
    AG_XEF_PT* ring = nullptr;
    const double P[3] = {0, 0, -1};
    ag_xef_singular_te(&status, 1, P, south, &bare, 1e-6, &ring, &err);
    EXPECT_EQ(status, 91);
    EXPECT_EQ(ring, nullptr);
}

// The plane y = 0 leaves the south pole along +x (u = 0, the tedge's
// start) and -x (u = 1/2). Whether the first branch runs into the face
// is told by the seam tedge before it; with that tedge's curve shrunk to a
// point there is no tangent to tell it by, and no answer.
TEST_F(XefSingularTe, ABranchAtTheStartNeedsThePreviousTangent)
{
    Faces f;
    const double O[3] = {-0.5, 0, -1.5};
    AG_FACE* plane = f.plane(O, X, Z);
    AG_TEDGE* south = f.sphere->ob->te0;
    {
        Result r;
        run(south, plane, r);
        EXPECT_EQ(r.status, 0);
        ASSERT_FALSE(r.t.empty());
        EXPECT_NEAR(r.t.front(), 0.0, 1e-9);
    }
    AG_SPLINE* seam = south->prev->pedge->bs0;
    for (AG_CNODE* n = seam->node0->next; n; n = n->next)
        for (int i = 0; i < seam->dim; ++i)
            n->Pw[i] = seam->node0->Pw[i];
    Result r;
    run(south, plane, r);
    EXPECT_EQ(r.status, 93);
    EXPECT_EQ(r.ring, nullptr);
}

// The tedge's own face meets it only at its pole, where the sphere has
// no normal to start branches from and the face no class: no point, and
// no failure either.
TEST_F(XefSingularTe, APoleOfTheFaceSurfaceToo)
{
    Faces f;
    Result r;
    run(f.sphere->ob->te0, f.sphere, r);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.ring, nullptr);
    heard_errors::Recording heard;
    AG_XEF_PT* ring = nullptr;
    int where = -1, err = 0;
    ag_x_te_face(f.sphere->ob->te0, f.sphere, 1e-6, &ring, &where, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ring, nullptr);
    EXPECT_TRUE(heard_errors::list().empty());
}

// Through the edge/face driver, with each allocation refused in turn: a
// run that cannot find the foot point, the branches or make a point says
// so, once, instead of answering "no crossing".
TEST_F(XefSingularTe, TheDriverReportsAFailureOnce)
{
    const double O[3] = {0, -0.5, -1.5};
    Faces* f = nullptr;
    AG_FACE* plane = nullptr;
    kernel_test::expect_error_or_whole(
        [&] {
            f = new Faces;
            plane = f->plane(O, Y, Z);
        },
        [&](int* err) {
            heard_errors::Recording heard;
            AG_XEF_PT* ring = nullptr;
            int where = -1;
            ag_x_te_face(f->sphere->ob->te0, plane, 1e-6, &ring, &where, err);
            std::vector<double> t;
            if (AG_XEF_PT* p = ring)
                do {
                    t.push_back(p->t);
                    p = p->next;
                } while (p != ring);
            if (*err) {
                EXPECT_EQ(ring, nullptr);
            }
            ag_xef_pt_ring_free(&ring);
            // The kernel routine that ran out of memory may have spoken
            // first; the driver speaks once, last.
            const auto& list = heard_errors::list();
            const auto ours =
                std::count_if(list.begin(), list.end(), [](const auto& h) { return h.first == AG_XEF_REFINE_ERR; });
            EXPECT_EQ(ours, *err ? 1 : 0);
            if (*err) {
                EXPECT_EQ(list.back().first, AG_XEF_REFINE_ERR);
            }
            return t;
        },
        [&] { delete f; }, [](int err) { return err == AG_XEF_REFINE_ERR; }, 1e-12);
}

}  // namespace
