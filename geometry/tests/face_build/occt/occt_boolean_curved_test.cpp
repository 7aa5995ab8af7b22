// The union of the unit cube with spheres and solid cylinders standing
// across its face x = 1, after trimming and joining, against OpenCASCADE's
// Boolean of the same solids measured by GProp_GProps.
#include <gtest/gtest.h>

#include <cmath>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeShell.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Geom_SphericalSurface.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Sphere.hxx>

#include "geometry/tests/face_face/boolean_pipeline.h"
#include "geometry/tests/face_face/curved_solids.h"
#include "geometry/tests/face_build/face_measures.h"
#include "geometry/tests/face_build/occt/occt_solids.h"
#include "geometry/tests/kernel_fixture.h"

using OcctBooleanCurved = KernelTest;

namespace {

struct Solid {
    const char* name;
    bool sphere;
    double x, y, z, r;  // sphere: centre and radius; cylinder: foot of the axis, radius = height
};

// Each solid straddles x = 1 and stays strictly inside the cube's y and z range, so no other face
// of the cube is cut. The first cylinder spans x 0.8 to 1.4, y 0.15 to 0.75 and z 0.2 to 0.5. New
// entries should keep to this.
const Solid solids[] = {
    {"sphere on the face", true, 1.0, 0.5, 0.5, 0.3},         {"sphere mostly outside", true, 1.1, 0.4, 0.55, 0.3},
    {"sphere mostly inside", true, 0.9, 0.5, 0.45, 0.25},     {"cylinder mostly outside", false, 1.1, 0.45, 0.2, 0.3},
    {"cylinder mostly inside", false, 0.85, 0.55, 0.4, 0.25},
};

TopoDS_Shape occt_solid(const Solid& s)
{
    gp_Ax3 frame(gp_Pnt(s.x, s.y, s.z), gp_Dir(0, 0, 1));
    if (s.sphere) {
        Handle(Geom_SphericalSurface) sphere = new Geom_SphericalSurface(gp_Sphere(frame, s.r));
        return occt_solids::outward_solid(BRepBuilderAPI_MakeShell(sphere).Shell());
    }
    // The side runs a full turn in u and from 0 to r in v, so its height equals its radius, as in
    // curved_solids::cylinder_shell.
    TopoDS_Face side = BRepBuilderAPI_MakeFace(gp_Cylinder(frame, s.r), 0, 2 * M_PI, 0, s.r).Face();
    TopoDS_Face disc[2];
    // i = 0 gives the disc at the foot, i = 1 the one at z + r. Each rim is an edge of its own
    // that coincides with a circle of the side, and sewing joins the two.
    for (int i = 0; i < 2; ++i) {
        gp_Ax2 at(gp_Pnt(s.x, s.y, s.z + i * s.r), gp_Dir(0, 0, 1));
        TopoDS_Wire rim = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(at, s.r)).Edge()).Wire();
        disc[i] = BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(at)), rim).Face();
    }
    return occt_solids::sewn_solid({side, disc[0], disc[1]});
}

AG_SHELL* our_solid(const Solid& s)
{
    if (s.sphere) {
        const double c[3] = {s.x, s.y, s.z};
        return curved_solids::sphere_shell(c, s.r);
    }
    return curved_solids::cylinder_shell(s.x, s.y, s.z, s.r);
}

}  // namespace

TEST_F(OcctBooleanCurved, UnionAreaAndVolumeAgree)
{
    for (const Solid& s : solids) {
        SCOPED_TRACE(s.name);
        AG_SHELL* A = topo_test::cube_shell();
        AG_SHELL* B = our_solid(s);
        int err = 0;
        AG_SHELL* joined = boolean_test::trim_and_join(A, B, &err);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(err, 0);
        // The enclosed volume measured below has a meaning only for a closed shell.
        EXPECT_EQ(ag_shell_count_free_te(joined, 0), 0);
        EXPECT_EQ(ag_check(joined), 0);
        double area, volume;
        // boolean_test::plane_shell_measures won't do here: it takes x.n as constant over a face,
        // which fails on the sphere and the cylinder side.
        face_measures::shell(joined, &area, &volume);

        double occt_area, occt_volume;
        // On failure fuse_measures leaves both outputs unset, so the test must stop before
        // comparing them.
        ASSERT_TRUE(occt_solids::fuse_measures(occt_solids::cube(), occt_solid(s), &occt_area, &occt_volume));
        EXPECT_NEAR(area, occt_area, 1e-6 * occt_area);
        EXPECT_NEAR(volume, occt_volume, 1e-6 * occt_volume);
        ag_free(&joined);
        ag_free(&A);
        ag_free(&B);
    }
}
