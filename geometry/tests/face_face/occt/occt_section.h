// OpenCASCADE's section of two of our surfaces, each read back as a
// B-spline surface and made a face over its whole domain: how many edges
// BRepAlgoAPI_Section gives and their total length, the reference the
// face/face tests hold their new edges against.
#pragma once

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include "geometry/tests/curve_surface/occt/occt_surfaces.h"

namespace occt_section {

struct Section {
    int edges = 0;
    double length = 0;
};

inline Section theirs(AG_SURFACE* a, AG_SURFACE* b)
{
    TopoDS_Face fa = BRepBuilderAPI_MakeFace(occt_surfaces::theirs_of(a), 1e-7);
    TopoDS_Face fb = BRepBuilderAPI_MakeFace(occt_surfaces::theirs_of(b), 1e-7);
    BRepAlgoAPI_Section sec(fa, fb, Standard_False);
    sec.Approximation(Standard_True);
    sec.Build();
    Section out;
    for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        out.length += GCPnts_AbscissaPoint::Length(c);
        ++out.edges;
    }
    return out;
}

// Our curve's length as a 20000-segment polyline, the measure held against
// OpenCASCADE's lengths.
inline double sampled_length(AG_CURVE* c)
{
    double dom[2], P[3], Q[3], length = 0;
    ag_crv_get_domain(c, dom);
    ag_eval_pt(dom[0], c, P);
    for (int i = 1; i <= 20000; ++i) {
        ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 20000, c, Q);
        length += ag_v_dist(P, Q, 3);
        ag_v_copy(Q, P, 3);
    }
    return length;
}

}  // namespace occt_section
