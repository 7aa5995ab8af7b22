// Faces split by curves against OpenCASCADE's BRepAlgoAPI_Splitter on the
// same inputs (our surface read back as a B-spline surface, the face over
// its whole domain, the curve as an edge): the number of faces and their
// areas (BRepGProp; ours from the loops: the plane's (u, v) area, the
// cylinder's by Green's theorem with the arc length round the axis).
#include <gtest/gtest.h>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <GC_MakeCircle.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/splitting/ag_x_crv_face.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using OcctFaceSplit = KernelTest;

std::vector<double> their_areas(AG_SURFACE* srf, const TopoDS_Shape& tool, double fuzzy)
{
    TopoDS_Face face = BRepBuilderAPI_MakeFace(occt_surfaces::theirs_of(srf), 1e-7);
    TopTools_ListOfShape args, tools;
    args.Append(face);
    tools.Append(tool);
    BRepAlgoAPI_Splitter split;
    split.SetArguments(args);
    split.SetTools(tools);
    if (fuzzy > 0)
        split.SetFuzzyValue(fuzzy);
    split.Build();
    std::vector<double> out;
    if (!split.IsDone())
        return out;
    for (TopExp_Explorer ex(split.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(ex.Current(), props, 1e-10);  // adaptive: rational patches need it
        out.push_back(props.Mass());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The loop integral of g(u, v) dv over every loop of the face, by the
// midpoint rule on dense samples of the pedges.
template <class G>
double loop_integral(AG_FACE* f, G g)
{
    double sum = 0;
    AG_BOUNDARY* b = f->ob;
    do {
        AG_TEDGE* te = b->te0;
        do {
            double d[2];
            ag_crv_domain(te->pedge, d);
            const int n = 4000;
            double prev[3] = {0, 0, 0};
            ag_crv_pt_at(te->pedge, d[0], prev);
            for (int i = 1; i <= n; ++i) {
                double q[3] = {0, 0, 0};
                ag_crv_pt_at(te->pedge, d[0] + (d[1] - d[0]) * i / n, q);
                sum += g(0.5 * (prev[0] + q[0]), 0.5 * (prev[1] + q[1])) * (q[1] - prev[1]);
                prev[0] = q[0], prev[1] = q[1];
            }
            te = te->next;
        } while (te != b->te0);
        b = b->next;
    } while (b != f->ob);
    return sum;
}

template <class G>
std::vector<double> our_areas(AG_FACE* first, G g)
{
    std::vector<double> out;
    AG_FACE* f = first;
    do {
        out.push_back(loop_integral(f, g));
        f = f->next;
    } while (f != first);
    std::sort(out.begin(), out.end());
    return out;
}

void free_ring(AG_FACE* first)
{
    std::vector<AG_FACE*> all;
    AG_FACE* f = first;
    do {
        all.push_back(f);
        f = f->next;
    } while (f != first);
    for (AG_FACE* g : all)
        ag_free(&g);
}

AG_FACE* unit_square()
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    AG_SURFACE* srf = topo_test::plane(O, X, Y);
    return ag_face_new(nullptr, nullptr, nullptr, srf, 0, 0, ag_srf_boundary(srf, 1));
}

AG_CURVE* line(const double* a, const double* b, int dim) { return topo_test::line(a, b, dim, 0, 1); }

void expect_same(const std::vector<double>& ours, const std::vector<double>& theirs, double tol)
{
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], theirs[i], tol) << "face " << i;
}

TEST_F(OcctFaceSplit, SquareByLines)
{
    struct Case {
        double u0, v0, u1, v1, fuzzy, tol;
    };
    // Through two corners within the tolerance our ends land on the corners
    // while OpenCASCADE keeps the line 3e-7 off: the areas differ by 3e-7.
    const Case cases[] = {
        {-0.5, 0.3, 1.5, 0.3, 0, 1e-9},
        {-0.5, -0.2, 1.5, 0.9, 0, 1e-9},
        {-0.5, -0.5 + 3e-7, 1.5, 1.5 + 3e-7, 1e-6, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v0);
        AG_FACE* sq = unit_square();
        const double a2[2] = {c.u0, c.v0}, b2[2] = {c.u1, c.v1}, a3[3] = {c.u0, c.v0, 0}, b3[3] = {c.u1, c.v1, 0};
        AG_CURVE* uv = line(a2, b2, 2);
        AG_CURVE* xyz = line(a3, b3, 3);
        int made = 0, seams = 0, err = 0;
        ag_face_split_by_crv(sq, xyz, uv, 0, 1e-6, 0, &made, &seams, &err);
        std::vector<double> ours = our_areas(sq, [](double u, double) { return u; });
        TopoDS_Edge tool = BRepBuilderAPI_MakeEdge(gp_Pnt(c.u0, c.v0, 0), gp_Pnt(c.u1, c.v1, 0));
        expect_same(ours, their_areas(sq->srf, tool, c.fuzzy), c.tol);
        ag_free(&uv);
        ag_free(&xyz);
        free_ring(sq);
    }
}

TEST_F(OcctFaceSplit, SquareByACircleInside)
{
    AG_FACE* sq = unit_square();
    std::vector<double> pts;
    for (int i = 0; i < 9; ++i) {
        double c[3];
        topo_test::circle_point(i, c);
        pts.insert(pts.end(), {0.5 + 0.25 * c[0], 0.5 + 0.25 * c[1], c[2]});
    }
    int err = 0;
    AG_CURVE* circle = ag_crv_from_bs(ag_bs_build(2, 7, topo_test::circle_knots(), 0, pts.data(), 2, 1, &err));
    int made = 0, seams = 0;
    ag_face_split_by_crv(sq, nullptr, circle, 0, 1e-6, 0, &made, &seams, &err);
    std::vector<double> ours = our_areas(sq, [](double u, double) { return u; });
    TopoDS_Edge tool = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0.5, 0.5, 0), gp::DZ()), 0.25));
    expect_same(ours, their_areas(sq->srf, tool, 0), 1e-6);
    ag_free(&circle);
    free_ring(sq);
}

TEST_F(OcctFaceSplit, CylinderRoundItsSeam)
{
    AG_FACE* cyl = ag_face_from_srf(topo_test::cylinder());
    const double a[2] = {0, 0.5}, b[2] = {1, 0.5};
    AG_CURVE* uv = line(a, b, 2);
    int made = 0, seams = 0, err = 0;
    ag_face_split_by_crv(cyl, nullptr, uv, 0, 1e-6, 0, &made, &seams, &err);
    // |Su x Sv| = |Su| on the unit cylinder, so the area is the loop
    // integral of the arc length round the axis from the seam.
    AG_SURFACE* srf = cyl->srf;
    std::vector<double> ours = our_areas(cyl, [srf](double u, double v) {
        double S[3];
        ag_srf_eval_pt(u, v, srf, S);
        double theta = std::atan2(S[1], S[0]);
        if (theta < 0 || (theta == 0 && u > 0.5))
            theta += 2 * M_PI;
        return theta;
    });
    TopoDS_Edge tool = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0.5), gp::DZ()), 1.0));
    expect_same(ours, their_areas(cyl->srf, tool, 0), 1e-5);
    ag_free(&uv);
    free_ring(cyl);
}

}  // namespace
