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
#include "geometry/tests/construct/trim_fixtures.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using OcctImprint = KernelTest;
using Line = std::array<double, 4>;

// Where segment p meets segment q (parameter on p), or -1.
double crossing(const Line& p, const Line& q)
{
    // Solves p0 + t r = q0 + u s with cross products, r and s being the two direction vectors. For
    // p from (0, 0) to (2, 2) and q from (0, 2) to (2, 0), den is -8 and t is -4 / -8 = 0.5.
    double rx = p[2] - p[0], ry = p[3] - p[1], sx = q[2] - q[0], sy = q[3] - q[1];
    double den = rx * sy - ry * sx;
    // Parallel segments, collinear ones included, count as not meeting; this also keeps the
    // divisions below away from zero.
    if (std::fabs(den) < 1e-14)
        return -1;
    double t = ((q[0] - p[0]) * sy - (q[1] - p[1]) * sx) / den;
    double u = ((q[0] - p[0]) * ry - (q[1] - p[1]) * rx) / den;
    // The bounds are strict, so a meeting at an end of either segment gives -1.
    return t > 0 && t < 1 && u > 0 && u < 1 ? t : -1;
}

// The part of the line inside [0, 1]^2 as parameters (t0, t1).
bool chord(const Line& p, double* t0, double* t1)
{
    // Clips the parameter interval [0, 1] against the strip 0..1 of x, then of y. A line from
    // (-0.2, 0.5) to (1.2, 0.5) enters at 0.2 / 1.4 = 0.143 and leaves at 1.2 / 1.4 = 0.857.
    double lo = 0, hi = 1, d[2] = {p[2] - p[0], p[3] - p[1]}, o[2] = {p[0], p[1]};
    for (int k = 0; k < 2; ++k) {
        // A line parallel to this strip is either wholly outside it or not limited by it, and its
        // direction is too small to divide by.
        if (std::fabs(d[k]) < 1e-15) {
            if (o[k] < 0 || o[k] > 1)
                return false;
            continue;
        }
        double a = (0 - o[k]) / d[k], b = (1 - o[k]) / d[k];
        // A negative direction meets the side at 1 first, so a and b are ordered before they
        // narrow the interval.
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
    }
    *t0 = lo;
    *t1 = hi;
    return hi > lo;
}

// Cuts the unit square with the lines and returns the face areas in ascending order, or an empty
// vector when the split fails, which the caller's check on the number of faces then catches.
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
        std::vector<std::pair<double, TopoDS_Vertex>> stops = {{t0, BRepBuilderAPI_MakeVertex(at(t0))},
                                                               {t1, BRepBuilderAPI_MakeVertex(at(t1))}};
        for (size_t j = 0; j < lines.size(); ++j) {
            // The -1 for the line itself, or for no crossing, falls below t0, which is at least 0,
            // so the next test drops it together with crossings outside the square.
            double t = j == i ? -1 : crossing(p, lines[j]);
            if (t <= t0 || t >= t1)
                continue;
            // The smaller index goes first, so lines i and j look up the same entry whichever is
            // handled first.
            auto key = std::make_pair(std::min(i, j), std::max(i, j));
            if (!shared.count(key))
                shared[key] = BRepBuilderAPI_MakeVertex(at(t));
            stops.push_back({t, shared[key]});
        }
        // Crossings were gathered in order of line index; sorted by parameter, neighbouring stops
        // bound one edge each. The comparison is on the parameter alone because vertices have no
        // order.
        std::sort(stops.begin(), stops.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (size_t k = 0; k + 1 < stops.size(); ++k)
            edges.Append(BRepBuilderAPI_MakeEdge(stops[k].second, stops[k + 1].second));
    }
    BRepFeat_SplitShape split(face);
    split.Add(edges);
    split.Build();
    std::vector<double> out;
    if (!split.IsDone())
        return out;
    for (TopExp_Explorer ex(split.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(ex.Current(), props);
        out.push_back(props.Mass());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Sums half the cross product of successive points round each loop. For the unit square run
// counterclockwise from the origin the sides give 0, 0.5, 0.5 and 0. The parameter curves must run
// along their loop, since the edge direction is not consulted; a loop run clockwise subtracts.
double uv_area(AG_FACE* f)
{
    double sum = 0;
    for (AG_BOUNDARY* b : trim_test::ring_members(f->ob))
        for (AG_TEDGE* te : trim_test::ring_members(b->te0)) {
            double d[2], p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
            ag_crv_domain(te->pedge, d);
            ag_crv_pt_at(te->pedge, d[0], p);
            // Straight sides would need one step; the finer sampling matters for bent curves, and
            // scales with the number of spline pieces.
            const int n = 64 * te->pedge->nbs;
            for (int i = 1; i <= n; ++i) {
                ag_crv_pt_at(te->pedge, d[0] + (d[1] - d[0]) * i / n, q);
                sum += 0.5 * (p[0] * q[1] - q[0] * p[1]);
                p[0] = q[0], p[1] = q[1];
            }
        }
    return sum;
}

TEST_F(OcctImprint, RandomLinesGiveTheSameFacesAsTheSplitShape)
{
    // The fixed seed gives the same lines on each run, so a failing trial number can be repeated.
    unsigned state = 4242;
    auto rnd = [&state]() {
        // Unsigned arithmetic wraps by definition, and 15 of the upper bits are scaled to 0..1,
        // both ends included.
        state = state * 214013u + 2531011u;
        return ((state >> 16) & 0x7fff) / 32767.0;
    };
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE(trial);
        int count = 2 + trial % 4;
        std::vector<Line> lines;
        AG_FACE* f = trim_test::unit_square();
        for (int i = 0; i < count; ++i) {
            // Through a point inside, leaving the square both ways and
            // ending 0.2 past it.
            double px = 0.1 + 0.8 * rnd(), py = 0.1 + 0.8 * rnd(), a = M_PI * rnd();
            double cx = std::cos(a), cy = std::sin(a), out[2];
            for (int k = 0; k < 2; ++k) {
                double sx = k ? -cx : cx, sy = k ? -cy : cy;
                // Starts beyond reach, then takes the nearer of the two sides ahead. At least one
                // component of a unit vector exceeds 0.7, so the start value is always replaced.
                out[k] = 1e9;
                if (std::fabs(sx) > 1e-9)
                    out[k] = std::fmin(out[k], (sx > 0 ? 1 - px : px) / std::fabs(sx));
                if (std::fabs(sy) > 1e-9)
                    out[k] = std::fmin(out[k], (sy > 0 ? 1 - py : py) / std::fabs(sy));
                out[k] += 0.2;
            }
            Line l = {px - out[1] * cx, py - out[1] * cy, px + out[0] * cx, py + out[0] * cy};
            lines.push_back(l);
            const double A[3] = {l[0], l[1], 0}, B[3] = {l[2], l[3], 0};
            AG_CURVE* crv = topo_test::line(A, B, 3, 0, 1);
            int err = -1;
            // Faces cut off by earlier lines are in the ring of f, so each line has to be
            // imprinted across the pieces already made.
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
        // Stops here on a mismatch, because the loop below indexes both vectors by the same i.
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i)
            EXPECT_NEAR(ours[i], theirs[i], 1e-9) << i;
        for (AG_FACE* g : trim_test::ring_members(f))
            ag_free((void**)&g);
    }
}

}  // namespace
