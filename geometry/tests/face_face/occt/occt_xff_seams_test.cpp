// The face/face driver on faces over whole closed surfaces, their sections
// crossing the seams, against OpenCASCADE's BRepAlgoAPI_Section on the
// same faces (our surfaces read back as B-spline surfaces): the total
// length of the new edges against GProp's, and every sampled point of ours
// on one of OpenCASCADE's edges. The faces are taken in either order.
#include <gtest/gtest.h>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <Extrema_ExtPC.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "geometry/ag_xff_driver.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"
#include "geometry/tests/face_face/occt/occt_section.h"
#include "geometry/tests/face_face/x_face_face_fixtures.h"
#include "geometry/tests/face_face/xff_seam_cases.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

// The cone of half-angle 30 degrees from the unit sphere's pole (1, 0, 0)
// through its centre: they meet in the apex and a circle.
AG_SURFACE* cone_on_sphere_pole()
{
    int code = 0;
    const double apex[3] = {1, 0, 0}, foot[3] = {-1, 0, 0};
    return ag_srf_cone(apex, foot, 0.0, 2 * std::tan(M_PI / 6), &code);
}

using OcctXffSeams = KernelTest;
using namespace xff_seam_cases;

struct TheirSection {
    std::vector<BRepAdaptor_Curve> edges;
    double length = 0;
};

TheirSection their_section(AG_SURFACE* a, AG_SURFACE* b)
{
    TopoDS_Face fa = BRepBuilderAPI_MakeFace(occt_surfaces::theirs_of(a), 1e-7);
    TopoDS_Face fb = BRepBuilderAPI_MakeFace(occt_surfaces::theirs_of(b), 1e-7);
    BRepAlgoAPI_Section sec(fa, fb, Standard_False);
    sec.Approximation(Standard_True);
    sec.Build();
    TheirSection out;
    if (!sec.IsDone())
        return out;
    GProp_GProps props;
    BRepGProp::LinearProperties(sec.Shape(), props);
    out.length = props.Mass();
    for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) {
        out.edges.emplace_back(TopoDS::Edge(ex.Current()));
    }
    return out;
}

// The distance from P to the nearest of their edges, ends included.
double dist_to(const TheirSection& s, const double* P)
{
    const gp_Pnt p(P[0], P[1], P[2]);
    double best = HUGE_VAL;
    for (const BRepAdaptor_Curve& e : s.edges) {
        best = std::fmin(best, p.Distance(e.Value(e.FirstParameter())));
        best = std::fmin(best, p.Distance(e.Value(e.LastParameter())));
        Extrema_ExtPC ext(p, e, 1e-12);
        if (ext.IsDone())
            for (int i = 1; i <= ext.NbExt(); ++i)
                best = std::fmin(best, std::sqrt(ext.SquareDistance(i)));
    }
    return best;
}

struct Measure {
    double length_rel = 0;  // |ours - theirs| / theirs
    double point_dist = 0;  // the farthest sampled point of ours from their edges
};

struct Case {
    const char* name;
    std::function<AG_SURFACE*()> a, b;
    // The section's exact length where the reference's falls short of it,
    // else 0: the length is held to the reference's.
    double exact = 0;
};

// Our edges on face A against their section, 400 samples an edge.
Measure measure(const Case& k, int swapped)
{
    xff_faces::FaceFaceRun run(xff_faces::face_on(swapped ? k.b() : k.a()),
                               xff_faces::face_on(swapped ? k.a() : k.b()));
    EXPECT_EQ(run.err, 0);
    EXPECT_GE(run.made, 1);
    const TheirSection theirs = their_section(run.A->srf, run.B->srf);
    Measure m;
    if (theirs.edges.empty() || theirs.length <= 0) {
        ADD_FAILURE() << "no section from the reference";
        return m;
    }
    double ours = 0;
    for (AG_TEDL* e = run.hdr.nteAdp; e; e = e->next == run.hdr.nteAdp ? nullptr : e->next) {
        AG_CURVE* c = static_cast<AG_CURVE*>(e->te->edge ? e->te->edge : e->te->twin->edge);
        ours += occt_section::sampled_length(c);
        double dom[2], P[3];
        ag_crv_get_domain(c, dom);
        for (int i = 0; i <= 400; ++i) {
            ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 400, c, P);
            m.point_dist = std::fmax(m.point_dist, dist_to(theirs, P));
        }
    }
    const double want = k.exact > 0 ? k.exact : theirs.length;
    m.length_rel = std::fabs(ours - want) / want;
    return m;
}

TEST_F(OcctXffSeams, SectionsAcrossSeamsMatchTheReference)
{
    const Case cases[] = {
        {"cylinder cut in an ellipse across its seam", [] { return plain(cylinder_z()); },
         [] { return plane_tilted(0.5); }},
        {"sphere at z 0.1", [] { return plain(unit_sphere()); }, [] { return plane_z(0.1); }},
        {"torus at z 0.2", [] { return torus(); }, [] { return plane_z(0.2); }},
        {"torus at y 0.3", [] { return torus(); }, [] { return plane_y(0.3); }},
        {"plain torus at z 0.2", [] { return plain(torus()); }, [] { return plane_z(0.2); }},
        {"plain torus at y 0.3", [] { return plain(torus()); }, [] { return plane_y(0.3); }},
        {"sphere off a cone's axis", [] { return cone_from_apex(); }, [] { return sphere_off_cone_axis(); }},
        {"cone whose apex sits on a sphere's pole", [] { return cone_on_sphere_pole(); }, [] { return unit_sphere(); }},
        {"plain cone whose apex sits on a plain sphere's pole", [] { return plain(cone_on_sphere_pole()); },
         [] { return plain(unit_sphere()); }},
        // Two ellipses crossing where the cylinders touch: OpenCASCADE's
        // section of the faces in one order comes out 1.7e-6 short of
        // their length, its edges still holding every point of ours.
        {"cylinders of one radius with crossing axes", [] { return cylinder_z(); }, [] { return cylinder_x(); },
         2 * ellipse_length(1.0, std::sqrt(2.0))},
        {"plain cylinders of one radius with crossing axes", [] { return plain(cylinder_z()); },
         [] { return plain(cylinder_x()); }, 2 * ellipse_length(1.0, std::sqrt(2.0))},
        {"plane and tilted plane", [] { return plane_z(0.1); }, [] { return plane_tilted(0.5); }},
        {"plain planes", [] { return plain(plane_y(0.3)); }, [] { return plain(plane_tilted(0.5)); }},
    };
    for (const Case& k : cases) {
        for (int swapped = 0; swapped < 2; ++swapped) {
            SCOPED_TRACE(std::string(k.name) + (swapped ? ", swapped" : ""));
            const Measure m = measure(k, swapped);
            std::printf("%s%s: length %.3g relative, points %.3g from the reference\n", k.name,
                        swapped ? " (swapped)" : "", m.length_rel, m.point_dist);
            EXPECT_LT(m.length_rel, 1e-6);
            EXPECT_LT(m.point_dist, 1e-6);
        }
    }
}

}  // namespace
