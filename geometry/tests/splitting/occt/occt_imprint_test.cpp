// Imprinting random lines on a square face against OpenCASCADE's
// BRepFeat_SplitShape on the same lines (cut at their crossings, sharing
// the crossing vertices): the number of faces and their areas (BRepGProp;
// ours from the loops in the plane's (u, v), which are x and y).
#include <gtest/gtest.h>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepFeat_SplitShape.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "geometry/ag_face_imprint.h"
#include "geometry/tests/splitting/imprint_fixtures.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using OcctImprint = KernelTest;
using imprint_test::Line;

// Where segment p meets segment q (parameter on p), or -1.
double crossing(const Line& p, const Line& q)
{
    double rx = p[2] - p[0], ry = p[3] - p[1], sx = q[2] - q[0], sy = q[3] - q[1];
    double den = rx * sy - ry * sx;
    // Parallel segments, collinear overlaps included, count as not meeting. This also keeps the
    // divisions below from a zero denominator.
    if (std::fabs(den) < 1e-14)
        return -1;
    // Solves p0 + t r = q0 + u s by cross products. For p from (-0.5, 0.5) to (1.5, 0.5) and q
    // from (0.5, -0.5) to (0.5, 1.5), den is 4 and t = u = 2 / 4 = 0.5.
    double t = ((q[0] - p[0]) * sy - (q[1] - p[1]) * sx) / den;
    double u = ((q[0] - p[0]) * ry - (q[1] - p[1]) * rx) / den;
    // Strict bounds: segments that only touch at an end do not cross.
    return t > 0 && t < 1 && u > 0 && u < 1 ? t : -1;
}

// The part of the line inside [0, 1]^2 as parameters (t0, t1).
bool chord(const Line& p, double* t0, double* t1)
{
    // Narrows [0, 1] by the strip 0..1 of each axis in turn. For (-0.5, 0.5) to (1.5, 0.5), x
    // gives 0.5 / 2 = 0.25 to 1.5 / 2 = 0.75 and the constant y leaves that as it is.
    double lo = 0, hi = 1, d[2] = {p[2] - p[0], p[3] - p[1]}, o[2] = {p[0], p[1]};
    for (int k = 0; k < 2; ++k) {
        // Running parallel to this strip, the line is either wholly outside it or not limited by
        // it.
        if (std::fabs(d[k]) < 1e-15) {
            if (o[k] < 0 || o[k] > 1)
                return false;
            continue;
        }
        double a = (0 - o[k]) / d[k], b = (1 - o[k]) / d[k];
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
    }
    *t0 = lo;
    *t1 = hi;
    // An empty range means a miss; a touch at a single point counts as one too.
    return hi > lo;
}

std::vector<double> their_areas(const std::vector<Line>& lines)
{
    TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1);
    // Every crossing is one vertex that both lines' edges share.
    std::map<std::pair<size_t, size_t>, TopoDS_Vertex> shared;
    TopTools_SequenceOfShape edges;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& p = lines[i];
        double t0, t1;
        if (!chord(p, &t0, &t1))
            continue;
        auto at = [&p](double t) { return gp_Pnt(p[0] + t * (p[2] - p[0]), p[1] + t * (p[3] - p[1]), 0); };
        // The vertices along the chord, keyed by their parameter on this line: first its two ends
        // on the square's border, then the crossings.
        std::vector<std::pair<double, TopoDS_Vertex>> stops = {{t0, BRepBuilderAPI_MakeVertex(at(t0))},
                                                               {t1, BRepBuilderAPI_MakeVertex(at(t1))}};
        for (size_t j = 0; j < lines.size(); ++j) {
            double t = j == i ? -1 : crossing(p, lines[j]);
            // Drops crossings outside the square, and also the -1 of "no crossing", since t0 is
            // never below 0.
            if (t <= t0 || t >= t1)
                continue;
            // The ordered pair gives the same key from either line, so the second line reuses the
            // first one's vertex instead of making its own at a point that may differ by rounding.
            auto key = std::make_pair(std::min(i, j), std::max(i, j));
            if (!shared.count(key))
                shared[key] = BRepBuilderAPI_MakeVertex(at(t));
            stops.push_back({t, shared[key]});
        }
        // Edges join neighbouring stops, so these must be in order along the line. Only the
        // parameter is compared, as vertices have no ordering.
        std::sort(stops.begin(), stops.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (size_t k = 0; k + 1 < stops.size(); ++k)
            edges.Append(BRepBuilderAPI_MakeEdge(stops[k].second, stops[k + 1].second));
    }
    BRepFeat_SplitShape split(face);
    split.Add(edges);
    split.Build();
    std::vector<double> out;
    // A failed split returns no areas, which the test's face count then reports.
    if (!split.IsDone())
        return out;
    for (TopExp_Explorer ex(split.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(ex.Current(), props);
        out.push_back(props.Mass());
    }
    // The explorer's order has no relation to our ring's, so both sides are sorted and compared by
    // rank.
    std::sort(out.begin(), out.end());
    return out;
}

using imprint_test::uv_area;

TEST_F(OcctImprint, RandomLinesGiveTheSameFacesAsTheSplitShape)
{
    // One generator serves all trials, so an extra draw anywhere changes every later line.
    imprint_test::Random rnd{4242};
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE(trial);
        // 2, 3, 4, 5, 2, 3 lines over the six trials.
        int count = 2 + trial % 4;
        std::vector<Line> lines;
        AG_FACE* f = trim_test::unit_square();
        for (int i = 0; i < count; ++i) {
            // Both ends lie 0.2 beyond the square's border, so no line stops inside the face.
            Line l = imprint_test::crossing_line(rnd, 0.2);
            lines.push_back(l);
            AG_CURVE* crv = imprint_test::line3(l[0], l[1], l[2], l[3]);
            int err = -1;
            EXPECT_GE(ag_face_imprint_crv(f, crv, 1e-6, 1e-6, &err), 1);
            ag_free((void**)&crv);
        }
        std::vector<double> ours;
        for (AG_FACE* g : trim_test::ring_members(f))
            ours.push_back(uv_area(g));
        std::sort(ours.begin(), ours.end());
        std::vector<double> theirs = their_areas(lines);
        // Every line crosses the square: at least one face more per line.
        EXPECT_GE(theirs.size(), size_t(count + 1));
        // Must stop the test on a mismatch, since the loop indexes both lists by our count.
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i)
            EXPECT_NEAR(ours[i], theirs[i], 1e-9) << i;
        for (AG_FACE* g : trim_test::ring_members(f))
            ag_free((void**)&g);
    }
}

}  // namespace
