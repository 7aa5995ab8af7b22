// The face/face driver on trimmed faces against OpenCASCADE's
// BRepAlgoAPI_Section on the same faces (our surfaces read back as
// B-spline surfaces over their whole domains): the number of new edges and
// their total length, with the faces in either order (for two squares on
// one plane, the sides of their common part).
#include <gtest/gtest.h>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <functional>

#include "geometry/ag_xff_driver.h"
#include "geometry/tests/face_face/x_face_face_fixtures.h"
#include "geometry/tests/surface_surface/xss_driver_cases.h"
#include "geometry/tests/face_face/occt/occt_section.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using OcctXFaceFace = KernelTest;

using occt_section::Section;
using occt_section::theirs;

// The driver's edges: the 3D curve of each pair, on A's tedge or B's.
Section ours(AG_FACE* A, AG_FACE* B)
{
    AG_XFF_HEADER hdr{};
    hdr.fA = A;
    hdr.fB = B;
    hdr.ftol = 1e-6;
    int err = 0;
    ag_x_face_face(&hdr, &err);
    EXPECT_EQ(err, 0);
    Section out;
    for (AG_TEDL* e = hdr.nteAdp; e; e = e->next == hdr.nteAdp ? nullptr : e->next) {
        AG_CURVE* c = static_cast<AG_CURVE*>(e->te->edge ? e->te->edge : e->te->twin->edge);
        out.length += occt_section::sampled_length(c);
        ++out.edges;
    }
    ag_tedl_ring_free(&hdr.nteAdp);
    ag_tedl_ring_free(&hdr.nteBdp);
    return out;
}

void compare(const std::function<AG_FACE*()>& makeA, const std::function<AG_FACE*()>& makeB, const char* name)
{
    for (int swapped = 0; swapped < 2; ++swapped) {
        AG_FACE* A = swapped ? makeB() : makeA();
        AG_FACE* B = swapped ? makeA() : makeB();
        const Section a = ours(A, B), b = theirs(A->srf, B->srf);
        EXPECT_GT(a.edges, 0) << name << " swapped " << swapped;
        EXPECT_EQ(a.edges, b.edges) << name << " swapped " << swapped;
        EXPECT_NEAR(a.length, b.length, 1e-4 * b.length) << name << " swapped " << swapped;
        ag_face_release(&A);
        ag_face_release(&B);
    }
}

// The square [x0, x0 + w] x [y0, y0 + w] of z = 0.
AG_FACE* flat_square(double x0, double y0, double w)
{
    const double o[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {x0, y0, x0 + w, y0 + w};
    return xff_faces::face_on(ag_srf_plane_rect(o, a, b, rect));
}

TEST_F(OcctXFaceFace, CoplanarSquaresShareTheirCommonRectangle)
{
    auto unit = [] { return flat_square(0, 0, 1); };
    compare(
        unit, [] { return flat_square(0.5, -0.5, 1); }, "overlapping corners");
    compare(
        unit, [] { return flat_square(0.25, 0.25, 0.5); }, "one inside the other");
}

TEST_F(OcctXFaceFace, PlaneSquaresAcrossTheCylinder)
{
    auto cyl = [] { return xff_faces::cylinder_face(); };
    compare([] { return xff_faces::square_face(0.8); }, cyl, "square inside the circle's box");
    compare([] { return xff_faces::square_face(0.9, 0.2, 0, 0.3); }, cyl, "tilted square");
    compare([] { return xff_faces::square_face(2.0, 0.5); }, cyl, "whole circle");
    compare([] { return xff_faces::square_face(2.0, -0.4, 0, 0.7); }, cyl, "whole ellipse");
}

TEST_F(OcctXFaceFace, PlaneSquaresAcrossTheCone)
{
    auto cone = [] { return xff_faces::cone_face(1.0); };
    compare([] { return xff_faces::square_face(0.5, 0.6); }, cone, "square inside the circle's box");
    compare([] { return xff_faces::square_face(2.0, 0.5, 0, 0.3); }, cone, "whole ellipse");
}

TEST_F(OcctXFaceFace, GeneralBicubicFaces)
{
    auto sheet = [] { return xff_faces::face_on(xss_cases::wavy_sheet()); };
    compare(
        sheet, [] { return xff_faces::face_on(xss_cases::bent_wall()); }, "sheet and wall");
    compare(
        sheet, [] { return xff_faces::face_on(xss_cases::arch_wall()); }, "sheet and arch");
}

}  // namespace
