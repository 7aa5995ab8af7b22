// OpenCASCADE solids and the measures of their union for the Boolean
// tests: shells made outward solids, the unit cube by sewing, and the
// area and volume of a fused pair by GProp_GProps.
#pragma once

#include <initializer_list>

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

namespace occt_solids {

// A shell made a solid, turned outward when its volume comes out negative.
inline TopoDS_Shape outward_solid(const TopoDS_Shell& shell)
{
    TopoDS_Shape solid = BRepBuilderAPI_MakeSolid(shell).Solid();
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    if (props.Mass() < 0)
        solid.Reverse();
    return solid;
}

inline TopoDS_Shape sewn_solid(std::initializer_list<TopoDS_Face> faces)
{
    BRepBuilderAPI_Sewing sewing(1e-7);
    for (const TopoDS_Face& f : faces)
        sewing.Add(f);
    sewing.Perform();
    return outward_solid(TopoDS::Shell(sewing.SewedShape()));
}

// The unit cube moved by (s, s, s): six plane faces sewn.
inline TopoDS_Shape cube(double s = 0)
{
    TopoDS_Face f[6];
    for (int axis = 0, i = 0; axis < 3; ++axis)
        for (double side : {0.0, 1.0}) {
            gp_Pnt O(s, s, s);
            O.SetCoord(axis + 1, s + side);
            int a = (axis + 1) % 3;
            gp_Dir N(axis == 0, axis == 1, axis == 2), X(a == 0, a == 1, a == 2);
            f[i++] = BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(O, N, X)), 0, 1, 0, 1).Face();
        }
    return sewn_solid({f[0], f[1], f[2], f[3], f[4], f[5]});
}

// Area and volume of the union of a and b; false when the fuse fails.
inline bool fuse_measures(const TopoDS_Shape& a, const TopoDS_Shape& b, double* area, double* volume)
{
    BRepAlgoAPI_Fuse fuse(a, b);
    if (!fuse.IsDone())
        return false;
    GProp_GProps surface, solid;
    BRepGProp::SurfaceProperties(fuse.Shape(), surface);
    BRepGProp::VolumeProperties(fuse.Shape(), solid);
    *area = surface.Mass();
    *volume = solid.Mass();
    return true;
}

}  // namespace occt_solids
