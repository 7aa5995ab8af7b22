// Points against closed shells, ours by rays and OpenCASCADE's solid
// classifier on the same solids built in its own kernel: the unit cube and
// the unit cylinder (radius 1 about z, height 0..1). Points within 1e-6 of
// the boundary are left out: there the answer is the tolerance's.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_shell_rays.h"
#include "geometry/tests/edge_face/closed_solids.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using PtInShellOcct = KernelTest;

// Faces sewn into a closed shell and made a solid, turned outward when its
// volume comes out negative.
TopoDS_Shape occt_solid(const std::vector<TopoDS_Face>& faces)
{
    // The faces arrive built one by one, each with its own edges. Sewing joins edges that coincide
    // within 1e-7, and the cast to a shell below relies on the result being one connected shell.
    BRepBuilderAPI_Sewing sewing(1e-7);
    for (const TopoDS_Face& f : faces)
        sewing.Add(f);
    sewing.Perform();
    TopoDS_Shape solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(sewing.SewedShape())).Solid();
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    // The volume is signed by face orientation, so an inside-out solid gives a negative one; left
    // that way, the classifier would swap IN and OUT.
    if (props.Mass() < 0)
        solid.Reverse();
    return solid;
}

// One planar face for each axis and side. The normal is the positive axis on both sides, so at
// side 0 it points into the cube; sewing has to bring the orientations together.
TopoDS_Shape occt_cube()
{
    std::vector<TopoDS_Face> faces;
    for (int axis = 0; axis < 3; ++axis)
        for (double side : {0.0, 1.0}) {
            gp_Pnt O(0, 0, 0);
            O.SetCoord(axis + 1, side);
            // Taking the next axis cyclically as X makes N x X the remaining positive axis, so the
            // range 0..1 by 0..1 covers the unit square. For axis 1, N is y, X is z and the
            // plane's second direction is x.
            int a = (axis + 1) % 3;
            gp_Dir N(axis == 0, axis == 1, axis == 2), X(a == 0, a == 1, a == 2);
            faces.push_back(BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(O, N, X)), 0, 1, 0, 1).Face());
        }
    return occt_solid(faces);
}

// The side is a full turn in angle and 0..1 in height; each cap is a plane trimmed by a whole
// circle.
TopoDS_Shape occt_cylinder()
{
    std::vector<TopoDS_Face> faces;
    gp_Ax3 base(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
    faces.push_back(BRepBuilderAPI_MakeFace(gp_Cylinder(base, 1.0), 0, 2 * M_PI, 0, 1).Face());
    for (double z : {0.0, 1.0}) {
        gp_Ax2 at(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1));
        TopoDS_Wire rim = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(at, 1.0)).Edge()).Wire();
        faces.push_back(BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(at)), rim).Face());
    }
    return occt_solid(faces);
}

// How far p lies from the boundary of the unit cube or the unit cylinder
// (a lower bound outside), from their closed forms.
double cube_margin(const double* p)
{
    double inside = 1e9, outside = 0;
    for (int k = 0; k < 3; ++k) {
        inside = std::fmin(inside, std::fmin(p[k], 1 - p[k]));
        double o = std::fmax(-p[k], p[k] - 1);
        outside = std::fmax(outside, o);
    }
    // At (1.1, 1.2, 0.5) the overshoot is 0.2 while the true distance is about 0.224. Being low
    // outside, it can skip a point too many but never keep one that is too close.
    return inside > 0 ? inside : outside;
}

// Same scheme as the cube, with the radial gap 1 - r in place of the x and y planes: (1.2, 0, 1.1)
// gives max(0.2, 0.1) = 0.2.
double cylinder_margin(const double* p)
{
    double r = std::hypot(p[0], p[1]);
    double inside = std::fmin(1 - r, std::fmin(p[2], 1 - p[2]));
    return inside > 0 ? inside : std::fmax(r - 1, std::fmax(-p[2], p[2] - 1));
}

TEST_F(PtInShellOcct, AgreesWithTheSolidClassifier)
{
    struct Case {
        const char* name;
        AG_SHELL* ours;
        TopoDS_Shape theirs;
        double (*margin)(const double*);
        double lo[3], hi[3];
    } cases[] = {
        {"cube", topo_test::cube_shell(), occt_cube(), cube_margin, {-0.25, -0.25, -0.25}, {1.25, 1.25, 1.25}},
        {"cylinder",
         solid_test::cylinder_solid(),
         occt_cylinder(),
         cylinder_margin,
         {-1.25, -1.25, -0.25},
         {1.25, 1.25, 1.25}},
    };
    // Both cases draw from this one generator, so reordering them changes their points.
    std::mt19937 rng(27112);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        int in = 0, out = 0, differ = 0, skipped = 0;
        for (int i = 0; i < 5000; ++i) {
            double p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = c.lo[k] + f(rng) * (c.hi[k] - c.lo[k]);
            if (std::fabs(c.margin(p)) < 1e-6) {
                ++skipped;
                continue;
            }
            BRepClass3d_SolidClassifier classifier(c.theirs, gp_Pnt(p[0], p[1], p[2]), 1e-7);
            TopAbs_State state = classifier.State();
            // ON or UNKNOWN would otherwise count as outside below.
            ASSERT_TRUE(state == TopAbs_IN || state == TopAbs_OUT);
            int want = state == TopAbs_IN ? 1 : 0, got = ag_pt_in_shell(p, c.ours, 1e-9);
            // Every mismatch is counted, but only the first five are printed.
            if (got != want && ++differ <= 5)
                ADD_FAILURE() << "(" << p[0] << ", " << p[1] << ", " << p[2] << "): ours " << got << ", theirs "
                              << want;
            (want ? in : out)++;
        }
        EXPECT_EQ(differ, 0);
        // The solids fill about 30% and 34% of their boxes, so roughly 1500 of 5000 points fall
        // inside.
        EXPECT_GT(in, 500);
        EXPECT_GT(out, 500);
        ag_free(&c.ours);
    }
}

}  // namespace
