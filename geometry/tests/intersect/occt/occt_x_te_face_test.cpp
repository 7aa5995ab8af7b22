// Edge/face intersection against BRepIntCurveSurface_Inter on the same
// trimmed faces (rebuilt by occt_faces.h): random straight edges through
// the cylinder face with a window and through the sphere face with a
// window near its pole. Every reference point inside the face and away
// from the edge's ends is found at the same place; every point found lies
// on the edge and on the surface, and is one of the reference's.
#include <gtest/gtest.h>

#include <BRepIntCurveSurface_Inter.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_xef.h"
#include "geometry/tests/intersect/occt/occt_faces.h"
#include "geometry/tests/intersect/window_faces.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

class XTeFaceOcct : public ::testing::Test {
protected:
    void SetUp() override { ag_init(); }
    void TearDown() override { ag_cleanup(); }
};

using window_faces::sphere_with_window;

struct Reference {
    std::vector<double> t;  // in the edge's parameter 0..1
    bool doubtful = false;  // a point on the face's boundary or at an end
};

Reference reference(const TopoDS_Face& f, const double* a, const double* b)
{
    const gp_Pnt A(a[0], a[1], a[2]), B(b[0], b[1], b[2]);
    const double len = A.Distance(B);
    BRepIntCurveSurface_Inter inter;
    inter.Init(f, gp_Lin(A, gp_Dir(gp_Vec(A, B))), 1e-7);
    Reference r;
    for (; inter.More(); inter.Next()) {
        const double t = inter.W() / len;
        if (t < -1e-3 || t > 1 + 1e-3)
            continue;
        if (t < 1e-3 || t > 1 - 1e-3 || inter.State() != TopAbs_IN || inter.Transition() == IntCurveSurface_Tangent)
            r.doubtful = true;
        else
            r.t.push_back(t);
    }
    return r;
}

void compare(AG_FACE* face, double half, double zlo, double zhi, int seed)
{
    const TopoDS_Face theirs = occt_faces::face_of(face);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> xy(-half, half), z(zlo, zhi);
    int checked = 0, found = 0;
    for (int i = 0; i < 200; ++i) {
        const double a[3] = {xy(rng), xy(rng), z(rng)}, b[3] = {xy(rng), xy(rng), z(rng)};
        Reference ref = reference(theirs, a, b);
        if (ref.doubtful)
            continue;
        AG_TEDGE* te =
            ag_te_new(nullptr, nullptr, nullptr, topo_test::line(a, b, 3, 0, 1), 0, 0, 0, 0, nullptr, 0, nullptr);
        AG_XEF_PT* ring = nullptr;
        int where = 0, err = 0;
        ag_x_te_face(te, face, 1e-6, &ring, &where, &err);
        EXPECT_EQ(err, 0);
        std::vector<double> ours;
        if (AG_XEF_PT* p = ring)
            do {
                ours.push_back(p->t);
                double E[3], S[3];
                for (int k = 0; k < 3; ++k)
                    E[k] = a[k] + p->t * (b[k] - a[k]);
                EXPECT_LT(ag_v_dist(E, p->P, 3), 1e-6);
                ag_srf_eval_pt(p->contacts->uv[0], p->contacts->uv[1], face->srf, S);
                EXPECT_LT(ag_v_dist(S, p->P, 3), 1e-6);
                p = p->next;
            } while (p != ring);
        ag_xef_pt_ring_free(&ring);
        ag_free(&te);
        // Ours may add points the reference classed on the boundary only
        // when the line was set aside above; here both lists must agree.
        ASSERT_EQ(ours.size(), ref.t.size()) << "line " << i;
        std::sort(ref.t.begin(), ref.t.end());
        for (size_t k = 0; k < ours.size(); ++k)
            EXPECT_NEAR(ours[k], ref.t[k], 1e-7) << "line " << i;
        ++checked;
        found += int(ours.size());
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(found, 50);
}

TEST_F(XTeFaceOcct, CylinderFaceWithWindow)
{
    AG_FACE* face = topo_test::cylinder_face_with_hole();
    compare(face, 2.0, -0.5, 1.5, 5);
    ag_free(&face);
}

TEST_F(XTeFaceOcct, SphereFaceWithWindowNearThePole)
{
    AG_FACE* face = sphere_with_window();
    compare(face, 1.5, -1.5, 1.5, 9);
    ag_free(&face);
}

}  // namespace
