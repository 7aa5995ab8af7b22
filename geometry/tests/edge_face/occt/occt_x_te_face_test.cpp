// Edge/face intersection against BRepIntCurveSurface_Inter on the same
// trimmed faces (rebuilt by occt_faces.h): random straight edges through
// the cylinder face with a window and through the sphere face with a
// window near its pole. Every reference point inside the face and away
// from the edge's ends is found at the same place; every point found lies
// on the edge and on the surface, and is one of the reference's.
#include <gtest/gtest.h>

#include <BRepIntCurveSurface_Inter.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_xef.h"
#include "geometry/tests/edge_face/occt/occt_faces.h"
#include "geometry/tests/curve_curve/occt/occt_splines.h"
#include "geometry/tests/edge_face/window_faces.h"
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

// Their points on the curve (parameter scaled by 1 / len: a line's
// parameter is its arc length).
Reference collect(BRepIntCurveSurface_Inter& inter, double len)
{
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

Reference reference(const TopoDS_Face& f, const double* a, const double* b)
{
    const gp_Pnt A(a[0], a[1], a[2]), B(b[0], b[1], b[2]);
    BRepIntCurveSurface_Inter inter;
    inter.Init(f, gp_Lin(A, gp_Dir(gp_Vec(A, B))), 1e-7);
    return collect(inter, A.Distance(B));
}

// The signed distance from the face's surface in closed form.
using SurfaceDist = double (*)(const double* P);
double cylinder_dist(const double* P) { return std::hypot(P[0], P[1]) - 1.0; }
double sphere_dist(const double* P) { return std::sqrt(P[0] * P[0] + P[1] * P[1] + P[2] * P[2]) - 1.0; }

// Our points of te on the face against the reference's t: every reference
// point is among ours; a point of ours the reference lacks must be a real
// crossing (the closed-form distance changes sign across it). Each point
// lies on the edge and on the surface. Returns the number the reference
// lacked.
int expect_same(AG_TEDGE* te, AG_FACE* face, Reference& ref, SurfaceDist dist, int line)
{
    AG_XEF_PT* ring = nullptr;
    int where = 0, err = 0;
    ag_x_te_face(te, face, 1e-6, &ring, &where, &err);
    EXPECT_EQ(err, 0);
    std::vector<double> ours;
    int extra = 0;
    if (AG_XEF_PT* p = ring)
        do {
            ours.push_back(p->t);
            double E[3], S[3];
            ag_eval_pt(p->t, te->edge, E);
            EXPECT_LT(ag_v_dist(E, p->P, 3), 1e-6);
            ag_srf_eval_pt(p->contacts->uv[0], p->contacts->uv[1], face->srf, S);
            EXPECT_LT(ag_v_dist(S, p->P, 3), 1e-6);
            bool theirs = false;
            for (double t : ref.t)
                theirs |= std::fabs(t - p->t) <= 1e-7;
            if (!theirs) {
                double L[3], R[3];
                ag_eval_pt(p->t - 1e-5, te->edge, L);
                ag_eval_pt(p->t + 1e-5, te->edge, R);
                EXPECT_LT(dist(L) * dist(R), 0.0) << "edge " << line << " t " << p->t;
                ++extra;
            }
            p = p->next;
        } while (p != ring);
    ag_xef_pt_ring_free(&ring);
    EXPECT_EQ(ours.size(), ref.t.size() + extra) << "edge " << line;
    return extra;
}

void compare(AG_FACE* face, SurfaceDist dist, double half, double zlo, double zhi, int seed)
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
        EXPECT_EQ(expect_same(te, face, ref, dist, i), 0);  // lines: exactly theirs
        ag_free(&te);
        found += int(ref.t.size());
        ++checked;
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(found, 50);
}

// Random cubic edges of two spans, spread over the face's box.
void compare_cubics(AG_FACE* face, SurfaceDist dist, double scale, double zmid, int seed)
{
    const TopoDS_Face theirs = occt_faces::face_of(face);
    std::mt19937 rng(seed);
    int checked = 0, found = 0, extra = 0;
    for (int i = 0; i < 120; ++i) {
        occt_splines::Spline s = occt_splines::random_spline(rng, 3, {0.5}, false, 3);
        for (auto& P : s.P) {
            for (double& x : P)
                x *= scale;
            P[2] += zmid;
        }
        BRepIntCurveSurface_Inter inter;
        inter.Init(theirs, GeomAdaptor_Curve(occt_splines::theirs3d(s)), 1e-7);
        Reference ref = collect(inter, 1.0);
        if (ref.doubtful)
            continue;
        AG_TEDGE* te = ag_te_new(nullptr, nullptr, nullptr, ag_crv_from_bs(occt_splines::ours(s)), 0, 0, 0, 0, nullptr,
                                 0, nullptr);
        extra += expect_same(te, face, ref, dist, i);
        ag_free(&te);
        ++checked;
        found += int(ref.t.size());
    }
    // The reference misses a few close pairs of crossings on the sphere;
    // they stay rare.
    EXPECT_LE(extra, 3);
    EXPECT_GT(checked, 60);
    EXPECT_GT(found, 30);
}

TEST_F(XTeFaceOcct, CubicEdgesThroughBothFaces)
{
    AG_FACE* cyl = topo_test::cylinder_face_with_hole();
    compare_cubics(cyl, cylinder_dist, 2.0, 0.5, 21);
    ag_free(&cyl);
    AG_FACE* sph = sphere_with_window();
    compare_cubics(sph, sphere_dist, 1.6, 0.0, 23);
    ag_free(&sph);
}

TEST_F(XTeFaceOcct, CylinderFaceWithWindow)
{
    AG_FACE* face = topo_test::cylinder_face_with_hole();
    compare(face, cylinder_dist, 2.0, -0.5, 1.5, 5);
    ag_free(&face);
}

TEST_F(XTeFaceOcct, SphereFaceWithWindowNearThePole)
{
    AG_FACE* face = sphere_with_window();
    compare(face, sphere_dist, 1.5, -1.5, 1.5, 9);
    ag_free(&face);
}

}  // namespace
