// Segment records of a traced branch: filled from marching points, split
// at the middle, given chord-length parameters, and classed straight, a
// consistent arc or neither, in space and in a surface's (u, v).
#include <cmath>

#include "geometry/ag_xc_segment.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using XcSegment = KernelTest;

// A segment from two marching points and a middle of the caller's.
struct Seg {
    AG_MARCHPT a{}, b{};
    double Pm[3], Tm[3], uvAm[2], dAm[2], uvBm[2], dBm[2], t0 = 0, tm = 0, t1 = 0;
    AG_XC_SEG seg{};
    Seg()
    {
        ag_xc_seg_set_ends(&a, &b, &seg);
        ag_xc_seg_set_mid(Pm, Tm, uvAm, dAm, uvBm, dBm, &t0, &tm, &t1, &seg);
    }
};

void set3(double* x, double a, double b, double c) { x[0] = a, x[1] = b, x[2] = c; }

// The quarter circle of radius 1 from (1, 0) to (0, 1), in space (z = 0)
// and as the (u, v) curve on surface A; its middle at 45 degrees.
void quarter(Seg& s)
{
    const double r = std::sqrt(0.5);
    set3(s.a.P, 1, 0, 0), set3(s.a.T, 0, 1, 0), set3(s.b.P, 0, 1, 0), set3(s.b.T, -1, 0, 0);
    set3(s.Pm, r, r, 0), set3(s.Tm, -r, r, 0);
    s.a.uvA[0] = 1, s.a.uvA[1] = 0, s.a.dA[0] = 0, s.a.dA[1] = 2;
    s.b.uvA[0] = 0, s.b.uvA[1] = 1, s.b.dA[0] = -2, s.b.dA[1] = 0;
    s.uvAm[0] = r, s.uvAm[1] = r;
}

TEST_F(XcSegment, StraightAndArcSegmentsAreClassed)
{
    Seg line;
    set3(line.a.P, 0, 0, 0), set3(line.a.T, 1, 0, 0), set3(line.b.P, 2, 0, 0), set3(line.b.T, 1, 0, 0);
    set3(line.Pm, 1, 0, 0), set3(line.Tm, 1, 0, 0);
    EXPECT_EQ(ag_xc_seg_is_straight(&line.seg, 1e-9), 1);
    EXPECT_EQ(ag_xc_seg_classify(0, 1, &line.seg, 1e-9), 1);
    EXPECT_EQ(ag_xc_seg_classify(3, 1, &line.seg, 1e-9), 4);  // a caller's count wins
    EXPECT_EQ(line.seg.flag, 4);
    const double F[3] = {1, 0, 0}, up[3] = {0, 1, 0};
    EXPECT_EQ(ag_xc_seg_bulge_3d(1e-9, F, &line.seg, up), 1);

    Seg arc;
    quarter(arc);
    EXPECT_EQ(ag_xc_seg_is_straight(&arc.seg, 1e-3), 0);
    EXPECT_EQ(ag_xc_seg_classify(0, 0, &arc.seg, 1e-3), 0);
    const double r = std::sqrt(0.5), foot[3] = {0.5, 0.5, 0}, out[3] = {r, r, 0};
    EXPECT_EQ(ag_xc_seg_bulge_3d(1e-6, foot, &arc.seg, out), 2);
    int err = 0;
    EXPECT_EQ(ag_xc_seg_bulge_2d(1, &arc.seg, &err), 2);
    EXPECT_EQ(arc.seg.flagA, 2);
    EXPECT_EQ(err, 0);
    // A middle beyond where the end tangents meet bends no consistent way.
    set3(arc.Pm, 1.5, 1.5, 0);
    EXPECT_EQ(ag_xc_seg_bulge_3d(1e-6, foot, &arc.seg, out), 0);
    // A zero (u, v) chord cannot be classed.
    arc.b.uvA[0] = 1, arc.b.uvA[1] = 0;
    EXPECT_EQ(ag_xc_seg_bulge_2d(1, &arc.seg, &err), 0);
    EXPECT_NE(err, 0);
}

TEST_F(XcSegment, SplitHalvesShareTheMiddleAndChordParameters)
{
    Seg s;
    quarter(s);
    ag_xc_seg_chord_params(&s.seg);
    const double chord = 2 * std::sqrt(2 - std::sqrt(2.0));  // two chords of 45 degrees
    EXPECT_EQ(s.t0, 0.0);
    EXPECT_NEAR(s.t1, chord, 1e-15);
    EXPECT_EQ(s.tm, 0.5 * s.t1);
    AG_XC_SEG first, second;
    ag_xc_seg_split(&s.seg, &first, &second);
    EXPECT_EQ(first.P0, s.a.P);
    EXPECT_EQ(first.P1, s.Pm);
    EXPECT_EQ(first.t1, &s.tm);
    EXPECT_EQ(first.uvA1, s.uvAm);
    EXPECT_EQ(second.P0, s.Pm);
    EXPECT_EQ(second.T0, s.Tm);
    EXPECT_EQ(second.P1, s.b.P);
    EXPECT_EQ(second.dB1, s.b.dB);
}

}  // namespace
