// Six separately made faces of a box sewn into one closed shell, against
// OpenCASCADE's sewing of the same faces: the face count and the enclosed
// volume (ours from the flux of x through the faces as oriented by the
// sewing, theirs from the solid's volume properties).
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <vector>

#include "geometry/ag_sewing.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

struct Box {
    double o[3], size[3];
    int inward;   // a side made with its normal into the box, -1 none
    double turn;  // the angle the box is turned by about (1, 2, 2) / 3
};

// v turned by the angle about the unit axis k (Rodrigues' formula).
void turned(const double* v, double angle, double* out)
{
    const double k[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3}, c = std::cos(angle), s = std::sin(angle);
    const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    const double x[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] * c + x[i] * s + k[i] * kv * (1 - c);
}

struct Side {
    double o[3], a[3], b[3];
};

// The sides in an order where each touches one before it: bottom, front,
// top, back, left, right, normals outward (side `inward` turned in).
std::vector<Side> box_sides(const Box& box)
{
    const double* s = box.size;
    const double x[3] = {s[0], 0, 0}, y[3] = {0, s[1], 0}, z[3] = {0, 0, s[2]}, O[3] = {0, 0, 0};
    double X[3], Y[3], Z[3];
    turned(x, box.turn, X);
    turned(y, box.turn, Y);
    turned(z, box.turn, Z);
    const double* sides[6][3] = {{O, Y, X}, {O, X, Z}, {Z, X, Y}, {Y, Z, X}, {O, Z, Y}, {X, Y, Z}};
    std::vector<Side> out;
    for (int i = 0; i < 6; ++i) {
        Side q;
        for (int k = 0; k < 3; ++k) {
            q.o[k] = box.o[k] + sides[i][0][k];
            q.a[k] = sides[i][i == box.inward ? 2 : 1][k];
            q.b[k] = sides[i][i == box.inward ? 1 : 2][k];
        }
        out.push_back(q);
    }
    return out;
}

// The volume inside the shell: a third of the flux of x through its faces,
// each plane O + u a + v b over the unit square turned by flipnorm.
double shell_volume(AG_SHELL* shell)
{
    double v = 0.0;
    AG_FACE* f = shell->face0;
    do {
        AG_SNODE* n00 = f->srf->node0;
        const double* O = n00->Pw;
        const double* A = n00->unext->Pw;
        const double* B = n00->vnext->Pw;
        double a[3], b[3], c[3], n[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = A[k] - O[k];
            b[k] = B[k] - O[k];
            c[k] = O[k] + 0.5 * (a[k] + b[k]);
        }
        n[0] = a[1] * b[2] - a[2] * b[1];
        n[1] = a[2] * b[0] - a[0] * b[2];
        n[2] = a[0] * b[1] - a[1] * b[0];
        double flux = c[0] * n[0] + c[1] * n[1] + c[2] * n[2];
        v += (f->flipnorm ? -flux : flux) / 3.0;
        f = f->next;
    } while (f != shell->face0);
    return v;
}

TopoDS_Face occt_face(const Side& s)
{
    auto p = [&](double u, double v) {
        return gp_Pnt(s.o[0] + u * s.a[0] + v * s.b[0], s.o[1] + u * s.a[1] + v * s.b[1],
                      s.o[2] + u * s.a[2] + v * s.b[2]);
    };
    BRepBuilderAPI_MakePolygon poly(p(0, 0), p(1, 0), p(1, 1), p(0, 1), Standard_True);
    return BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face();
}

class OcctSewingTest : public KernelTest {};

TEST_F(OcctSewingTest, BoxFacesSewIntoOneClosedShellLikeOpenCascade)
{
    // The later ones have corners that binary fractions do not hold exactly,
    // the turned ones corners that each face rounds differently: sewn edge
    // ends meet only to rounding, and the check must still pass.
    const Box boxes[] = {{{0, 0, 0}, {1, 1, 1}, -1, 0},
                         {{0, 0, 0}, {1, 1, 1}, 3, 0},
                         {{2, -1, 0.5}, {2, 0.5, 3}, 4, 0},
                         {{0.2, -0.3, 0.1}, {1.5, 1.0, 0.7}, -1, 0},
                         {{0.2, -0.3, 0.1}, {1.5, 1.0, 0.7}, 2, 0},
                         {{0.1, 0.7, -0.3}, {0.3, 1.1, 0.9}, -1, 0},
                         {{-0.7, 0.3, 0.1}, {0.1, 0.7, 1.3}, 1, 0},
                         {{0.3, 0.6, 0.9}, {0.7, 0.2, 0.1}, 5, 0},
                         {{0.2, -0.3, 0.1}, {1.5, 1.0, 0.7}, -1, 0.5},
                         {{0.2, -0.3, 0.1}, {1.5, 1.0, 0.7}, 2, 1.1},
                         {{-0.7, 0.3, 0.1}, {0.1, 0.7, 1.3}, 4, 2.3}};
    for (const Box& box : boxes) {
        SCOPED_TRACE(&box - boxes);
        std::vector<Side> sides = box_sides(box);
        AG_SHELL* shell = ag_shell_new(nullptr, nullptr, nullptr, 0, nullptr);
        BRepBuilderAPI_Sewing sewer(1e-6);
        for (const Side& s : sides) {
            AG_SURFACE* srf = topo_test::plane(s.o, s.a, s.b);
            AG_FACE* f = ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
            EXPECT_NE(ag_shell_add_face_oriented(shell, f, 1e-6, 1e-6, 0, 10, nullptr), 0);
            sewer.Add(occt_face(s));
        }
        sewer.Perform();
        TopoDS_Shape sewn = sewer.SewedShape();
        int occt_faces = 0;
        for (TopExp_Explorer e(sewn, TopAbs_FACE); e.More(); e.Next())
            ++occt_faces;
        TopExp_Explorer shells(sewn, TopAbs_SHELL);
        ASSERT_TRUE(shells.More());
        BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shells.Current()));
        GProp_GProps props;
        BRepGProp::VolumeProperties(solid.Solid(), props);
        double occt_volume = std::fabs(props.Mass());

        int ours = 0;
        AG_FACE* f = shell->face0;
        do {
            ++ours;
            f = f->next;
        } while (f != shell->face0);
        EXPECT_EQ(ours, occt_faces);
        EXPECT_EQ(sewer.NbFreeEdges(), 0);
        EXPECT_EQ(ag_shell_count_free_te(shell, 0), 0);
        EXPECT_EQ(ag_check(shell), 0);
        // The sewing turned the inward side, so the flux counts the volume
        // with the right sign.
        EXPECT_NEAR(shell_volume(shell), occt_volume, 1e-9 * occt_volume);
        EXPECT_NEAR(occt_volume, box.size[0] * box.size[1] * box.size[2], 1e-9);
        // Every corner one point for all its curves.
        double gap = 0;
        f = shell->face0;
        do {
            AG_TEDGE* te = f->ob->te0;
            do {
                double P[3], Q[3];
                topo_test::point_at(te, true, P);
                topo_test::point_at(te->next, false, Q);
                gap = std::fmax(gap, ag_v_dist(P, Q, 3));
                te = te->next;
            } while (te != f->ob->te0);
            f = f->next;
        } while (f != shell->face0);
        EXPECT_EQ(gap, 0.0);
        ag_free(&shell);
    }
}

}  // namespace
