// Curve/surface intersections per second through ag_x_crv_srf beside
// OpenCASCADE's GeomAPI_IntCS on the same pairs: cubics against a bicubic
// patch, rational cubics against rational multi-span surfaces, multi-span
// cubics against a bicubic of 4 x 4 spans (the general route), cubics
// against the exact rational sphere and straight segments through a
// cylinder (the closed-form route; the peer gets its own line and
// cylinder). Before
// timing, every point OpenCASCADE reports must be among ours and ours must
// lie on both; a set that disagrees is not timed. Wall time.
#include <GeomAPI_IntCS.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_curve_surface.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/analytic_pairs/occt/occt_analytic_surfaces.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"
#include "ratio_reporter.h"

namespace {

using occt_splines::Spline;
using occt_surfaces::Surface;

constexpr int kPairs = 100;

struct Set {
    std::vector<AG_CURVE*> crv;
    std::vector<AG_SURFACE*> srf;
    std::vector<Handle(Geom_Curve)> their_crv;
    std::vector<Handle(Geom_Surface)> their_srf;
    ~Set()
    {
        for (AG_CURVE* c : crv) {
            void* p = c;
            ag_free(&p);
        }
        for (AG_SURFACE* s : srf) {
            void* p = s;
            ag_free(&p);
        }
    }
};

// A segment through the upright cylinder of radius 1 and height 4: through
// a point inside, at most 0.3 off the cross-section in slope, both ends
// outside, so that it crosses the cylinder twice inside its height.
void add_segment_through_cylinder(std::mt19937& rng, Set& out)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    double X[3] = {0.6 * u(rng), 0.6 * u(rng), 1.2 * u(rng)}, d[3] = {u(rng), u(rng), 0.3 * u(rng)};
    if (std::hypot(d[0], d[1]) < 0.5)
        d[0] = 1.0;
    ag_v_unit(d, 3);
    double P[3], Q[3];
    ag_v_add_scaled(X, -3.0, d, P, 3);
    ag_v_add_scaled(X, 3.0, d, Q, 3);
    out.crv.push_back(ag_crv_from_bs(ag_bs_line(P, Q, 3)));
    Handle(Geom_Line) line = new Geom_Line(gp_Pnt(P[0], P[1], P[2]), gp_Dir(d[0], d[1], d[2]));
    out.their_crv.push_back(new Geom_TrimmedCurve(line, 0.0, 6.0));
}

// Sets: 0 cubic / bicubic patch, 1 rational cubic / rational multi-span,
// 2 multi-span cubic / bicubic of 4 x 4 spans, 3 cubic / sphere, 4 segment
// / cylinder.
void make_set(int set, Set& out)
{
    ag_init();
    std::mt19937 rng(1110 + set);
    std::uniform_real_distribution<double> c(-0.6, 0.6);
    int code = 0;
    double zero[3] = {0, 0, 0};
    for (int i = 0; i < kPairs; ++i) {
        if (set == 4) {
            const double p[3] = {0, 0, -2}, q[3] = {0, 0, 2};
            AG_SURFACE* s = ag_srf_cylinder(p, q, 1.0, &code);
            add_segment_through_cylinder(rng, out);
            out.srf.push_back(s);
            out.their_srf.push_back(occt_special::theirs_of(s));
            continue;
        }
        Spline cs;
        AG_SURFACE* s;
        if (set == 3) {
            cs = Spline{3, {}, {}, {1, 1, 1, 1}};
            for (int k = 0; k < 4; ++k)
                cs.P.push_back({-2.0 + 4.0 * k / 3 + c(rng), 2 * c(rng), 2 * c(rng)});
            s = ag_srf_sphere(zero, 1.2, &code);
        } else {
            Surface d = set == 0 ? occt_surfaces::random_surface(rng, 3, 3, {}, {}, false)
                        : set == 1
                            ? occt_surfaces::random_surface(rng, 3, 3, {0.5}, {0.3, 0.6}, true)
                            : occt_surfaces::random_surface(rng, 3, 3, {0.25, 0.5, 0.75}, {0.25, 0.5, 0.75}, false);
            cs = occt_surfaces::random_curve(rng, 3, set == 2 ? std::vector<double>{0.3, 0.6} : std::vector<double>{},
                                             set == 1);
            s = occt_surfaces::ours(d);
        }
        out.crv.push_back(ag_crv_from_bs(occt_splines::ours(cs)));
        out.srf.push_back(s);
        out.their_crv.push_back(occt_splines::theirs3d(cs));
        out.their_srf.push_back(occt_surfaces::theirs_of(s));
    }
}

// Our points of pair i; ok turns false unless each lies on both.
std::vector<gp_Pnt> ours(Set& s, int i, bool& ok)
{
    AG_XCS_HEADER* hdr = ag_xcs_header_new(s.crv[i], s.srf[i], 1e-6, nullptr);
    int err = 0;
    ag_x_crv_srf(hdr, &err);
    std::vector<gp_Pnt> pts;
    for (AG_CSXD* p = hdr->csxd0; p; p = p->next == hdr->csxd0 ? nullptr : p->next) {
        double C[3], S[3];
        ag_eval_pt(p->t, s.crv[i], C);
        ag_srf_eval_pt(p->uv[0], p->uv[1], s.srf[i], S);
        if (std::sqrt(ag_v_dist2(C, S, 3)) > 1e-6 || err)
            ok = false;
        pts.push_back(gp_Pnt(p->C[0], p->C[1], p->C[2]));
    }
    ag_xcs_header_free(&hdr);
    return pts;
}

// The number of our points of pair i, counted on the answer's ring as the
// peer's loop asks its count: neither copies the points out.
long count(Set& s, int i)
{
    AG_XCS_HEADER* hdr = ag_xcs_header_new(s.crv[i], s.srf[i], 1e-6, nullptr);
    int err = 0;
    ag_x_crv_srf(hdr, &err);
    long n = 0;
    for (AG_CSXD* p = hdr->csxd0; p; p = p->next == hdr->csxd0 ? nullptr : p->next)
        ++n;
    ag_xcs_header_free(&hdr);
    return n;
}

bool agree(Set& s)
{
    for (int i = 0; i < kPairs; ++i) {
        bool ok = true;
        auto mine = ours(s, i, ok);
        if (!ok)
            return false;
        GeomAPI_IntCS x(s.their_crv[i], s.their_srf[i]);
        for (int k = 1; x.IsDone() && k <= x.NbPoints(); ++k) {
            bool hit = false;
            for (const gp_Pnt& P : mine)
                hit = hit || P.Distance(x.Point(k)) < 1e-6;
            if (!hit)
                return false;
        }
    }
    return true;
}

void bench_ours(benchmark::State& state)
{
    Set s;
    make_set((int)state.range(0), s);
    if (!agree(s)) {
        state.SkipWithError("the results differ from OpenCASCADE's");
        return;
    }
    long found = 0;
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i)
            found += count(s, i);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void bench_reference(benchmark::State& state)
{
    Set s;
    make_set((int)state.range(0), s);
    long found = 0;
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i) {
            GeomAPI_IntCS x(s.their_crv[i], s.their_srf[i]);
            found += x.IsDone() ? x.NbPoints() : 0;
        }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kPairs);
}

// Argument: 0 patch, 1 rational multi-span, 2 4 x 4 spans, 3 sphere, 4
// segment and cylinder.
BENCHMARK(bench_ours)->Name("curve_surface/ours")->DenseRange(0, 4)->UseRealTime();
BENCHMARK(bench_reference)->Name("curve_surface/reference")->DenseRange(0, 4)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
