// A trimmed face of the kernel rebuilt as OpenCASCADE's face for its 2D
// classifier: the same surface, and each loop a wire of edges made from
// the pedges' splines on that surface (degenerate where a pedge runs along
// a pole), for the classification test and benchmark beside it.
#pragma once

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <vector>

#include "geometry/ag_topology.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"

namespace occt_faces {

inline Handle(Geom2d_BSplineCurve) pcurve_of(AG_SPLINE* bs)
{
    std::vector<double> flat, k;
    std::vector<int> m;
    for (AG_CNODE* nd = ag_bs_first_node(bs); nd; nd = nd->next)
        flat.push_back(*nd->t);
    flat.insert(flat.begin(), flat.front());
    flat.push_back(flat.back());
    for (double x : flat)
        if (!k.empty() && x == k.back())
            ++m.back();
        else
            k.push_back(x), m.push_back(1);
    int n = bs->spans + bs->degree;
    TColgp_Array1OfPnt2d poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    AG_CNODE* nd = bs->node0;
    for (int i = 0; i < n; ++i, nd = nd->next) {
        double w = bs->rat ? nd->Pw[2] : 1.0, h = bs->rat == -1 ? w : 1.0;
        poles(i + 1) = gp_Pnt2d(nd->Pw[0] / h, nd->Pw[1] / h);
        weights(i + 1) = w;
    }
    TColStd_Array1OfReal kk(1, (int)k.size());
    TColStd_Array1OfInteger mm(1, (int)m.size());
    for (size_t i = 0; i < k.size(); ++i)
        kk((int)i + 1) = k[i], mm((int)i + 1) = m[i];
    return new Geom2d_BSplineCurve(poles, weights, kk, mm, bs->degree);
}

// Consecutive edges share their vertex; the wires are put together
// without connection checks, as the classifier works on the pedges.
inline TopoDS_Wire wire_of(AG_BOUNDARY* bnd, const Handle(Geom_Surface) & S)
{
    std::vector<Handle(Geom2d_BSplineCurve)> curves;
    AG_TEDGE* te = bnd->te0;
    do {
        AG_SPLINE* bs = te->pedge->bs0;
        for (int i = 0; i < te->pedge->nbs; ++i, bs = bs->next)
            curves.push_back(pcurve_of(bs));
        te = te->next;
    } while (te != bnd->te0);
    // One vertex per 3D point: a closed side (seam to seam) or a side
    // collapsed to a pole starts and ends at the same vertex.
    std::vector<TopoDS_Vertex> at;
    std::vector<gp_Pnt> where;
    for (const auto& c : curves) {
        gp_Pnt2d q = c->Value(c->FirstParameter());
        gp_Pnt p = S->Value(q.X(), q.Y());
        size_t k = 0;
        while (k < where.size() && where[k].Distance(p) > 1e-7)
            ++k;
        at.push_back(k < where.size() ? at[k] : BRepBuilderAPI_MakeVertex(p).Vertex());
        where.push_back(p);
    }
    TopoDS_Builder b;
    TopoDS_Wire W;
    b.MakeWire(W);
    for (size_t i = 0; i < curves.size(); ++i) {
        const auto& c = curves[i];
        BRepBuilderAPI_MakeEdge me(c, S, at[i], at[(i + 1) % at.size()], c->FirstParameter(), c->LastParameter());
        b.Add(W, me.Edge());
    }
    W.Closed(true);
    return W;
}

inline TopoDS_Face face_of(AG_FACE* face)
{
    Handle(Geom_Surface) S = occt_surfaces::theirs_of(face->srf);
    BRepBuilderAPI_MakeFace mf(S, wire_of(face->ob, S), true);
    for (AG_BOUNDARY* hole = face->ob->next; hole && hole != face->ob; hole = hole->next)
        mf.Add(wire_of(hole, S));
    return mf.Face();
}

}  // namespace occt_faces
