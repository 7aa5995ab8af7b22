// The union of two unit cubes (the second moved by half a unit along each
// axis) after trimming and joining, against OpenCASCADE's Boolean of the
// same boxes measured by GProp_GProps.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include "geometry/tests/construct/boolean_pipeline.h"
#include "geometry/tests/kernel_fixture.h"

using OcctBooleanBoxes = KernelTest;

namespace {

// The unit cube moved by (s, s, s) as a solid: six plane faces sewn into a
// shell, turned outward when its volume comes out negative.
TopoDS_Shape occt_cube(double s)
{
    BRepBuilderAPI_Sewing sewing(1e-7);
    for (int axis = 0; axis < 3; ++axis)
        for (double side : {0.0, 1.0}) {
            gp_Pnt O(s, s, s);
            O.SetCoord(axis + 1, s + side);
            int a = (axis + 1) % 3;
            gp_Dir N(axis == 0, axis == 1, axis == 2), X(a == 0, a == 1, a == 2);
            sewing.Add(BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(O, N, X)), 0, 1, 0, 1).Face());
        }
    sewing.Perform();
    TopoDS_Shape solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(sewing.SewedShape())).Solid();
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    if (props.Mass() < 0)
        solid.Reverse();
    return solid;
}

}  // namespace

TEST_F(OcctBooleanBoxes, UnionAreaAndVolumeAgree)
{
    for (double s : {0.5, 0.25, 0.75}) {
        SCOPED_TRACE(s);
        AG_SHELL* A = topo_test::cube_shell();
        AG_SHELL* B = topo_test::cube_shell();
        const double shift[3] = {s, s, s};
        ag_translate(B, shift);
        int err = 0;
        AG_SHELL* joined = boolean_test::trim_and_join(A, B, &err);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(ag_check(joined), 0);
        double area, volume;
        boolean_test::plane_shell_measures(joined, &area, &volume);

        BRepAlgoAPI_Fuse fuse(occt_cube(0), occt_cube(s));
        ASSERT_TRUE(fuse.IsDone());
        GProp_GProps surface, solid;
        BRepGProp::SurfaceProperties(fuse.Shape(), surface);
        BRepGProp::VolumeProperties(fuse.Shape(), solid);
        EXPECT_NEAR(area, surface.Mass(), 1e-6 * surface.Mass());
        EXPECT_NEAR(volume, solid.Mass(), 1e-6 * solid.Mass());
        ag_free(&joined);
        ag_free(&A);
        ag_free(&B);
    }
}
