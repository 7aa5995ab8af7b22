// Surface/surface intersections per second through ag_x_srf_srf beside
// OpenCASCADE's GeomAPI_IntSS on the same pairs: two crossing free-form
// bicubic patches with one branch and with two (the general route), a
// sphere cut by a plane and two crossing spheres (the closed forms), closed
// loops inside patch pairs or beside a branch, a torus against a plane, and
// the closed forms of a plane across a cylinder, a cylinder through a
// sphere, two cylinders of one radius whose axes cross and a cone through
// a sphere.
// Before timing, every sample of ours must lie on both surfaces and every
// point of theirs near ours; a pair that disagrees is not timed. Wall time.
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Curve.hxx>

#include <cmath>
#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xss_driver.h"
#include "geometry/tests/surface_surface/xss_driver_cases.h"
#include "geometry/tests/analytic_pairs/occt/occt_analytic_surfaces.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"
#include "ratio_reporter.h"

namespace {

struct Pair {
    AG_SURFACE* a = nullptr;
    AG_SURFACE* b = nullptr;
    Handle(Geom_Surface) ta, tb;
    ~Pair()
    {
        for (AG_SURFACE* s : {a, b}) {
            void* p = s;
            ag_free(&p);
        }
    }
};

// Pairs: 0 sheet and wall, 1 sheet and arch, 2 sphere and plane, 3 two
// spheres, 4 two bumps meeting in a closed loop inside the patches, 5 a
// torus and a plane parallel to its axis (two loops), 6 a ridge and hump
// against a flat patch (a loop beside a branch), 7 a cylinder cut by a
// tilted plane, 8 a cylinder through a sphere, 9 two cylinders of one radius
// with crossing axes, 10 a cone through a sphere.
void make_pair(int which, Pair& out)
{
    ag_init();
    int code = 0;
    const double c0[3] = {0, 0, 0}, c1[3] = {0.8, 0.3, 0.2}, o[3] = {-2, -2, 0.4}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0},
                 rect[4] = {0, 0, 4, 4};
    switch (which) {
    case 0:
        out.a = xss_cases::wavy_sheet(), out.b = xss_cases::bent_wall();
        break;
    case 1:
        out.a = xss_cases::wavy_sheet(), out.b = xss_cases::arch_wall();
        break;
    case 2:
        out.a = ag_srf_sphere(c0, 1.0, &code), out.b = ag_srf_plane_rect(o, x, y, rect);
        break;
    case 3:
        out.a = ag_srf_sphere(c0, 1.0, &code), out.b = ag_srf_sphere(c1, 0.9, &code);
        break;
    case 4:
        out.a = xss_cases::bump(), out.b = xss_cases::hanging_bump();
        break;
    case 5:
        out.a = xss_cases::ring_torus(), out.b = xss_cases::upright_plane(0.3);
        break;
    case 6:
        out.a = xss_cases::ridge_and_hump(), out.b = xss_cases::flat_at_03();
        break;
    case 7: {
        const double p[3] = {0, 0, -2}, q[3] = {0, 0, 2}, to[3] = {-2, -2, -1.2}, tx[3] = {1, 0, 0.6};
        out.a = ag_srf_cylinder(p, q, 1.0, &code), out.b = ag_srf_plane_rect(to, tx, y, rect);
        break;
    }
    case 8: {
        const double p[3] = {0.2, 0, -2}, q[3] = {0.2, 0, 2};
        out.a = ag_srf_cylinder(p, q, 0.6, &code), out.b = ag_srf_sphere(c0, 1.0, &code);
        break;
    }
    case 9: {
        const double p[3] = {0, 0, -2}, q[3] = {0, 0, 2}, px[3] = {-2, 0, 0}, qx[3] = {2, 0, 0};
        out.a = ag_srf_cylinder(p, q, 1.0, &code), out.b = ag_srf_cylinder(px, qx, 1.0, &code);
        break;
    }
    default: {
        const double p[3] = {0.1, 0, -1.5}, q[3] = {0.1, 0, 1.5};
        out.a = ag_srf_cone(p, q, 1.1, 0.3, &code), out.b = ag_srf_sphere(c0, 1.0, &code);
        break;
    }
    }
    out.ta = occt_surfaces::theirs_of(out.a);
    out.tb = occt_surfaces::theirs_of(out.b);
    // The closed-form pairs meet the peer's own analytic surfaces, which
    // its intersection answers in closed form too.
    if (which == 2 || which == 3 || which >= 7) {
        out.ta = occt_special::theirs_of(out.a);
        out.tb = occt_special::theirs_of(out.b);
    }
}

using Polyline = std::vector<gp_Pnt>;

// Our curves of the pair, each spline as 401 samples when samples is
// given (a curve's splines need not follow on in parameter).
int ours(Pair& p, std::vector<Polyline>* samples)
{
    AG_XSS_3D_HEADER x3d = {};
    x3d.srfA = p.a;
    x3d.srfB = p.b;
    x3d.ftol = 1e-5;
    int err = 0;
    ag_x_srf_srf(&x3d, 1e-6, 0, 1, &err);
    int n = err ? -1 : x3d.x_crvs ? x3d.x_crvs->n : 0;
    for (AG_CRVS* l = samples && x3d.x_crvs ? x3d.x_crvs->crvs0 : nullptr; l; l = l->next) {
        AG_SPLINE* bs = l->crv->bs0;
        for (int i = 0; i < l->crv->nbs; ++i, bs = bs->next) {
            const double t0 = *bs->node0->t, t1 = *bs->noden->t;
            samples->emplace_back();
            for (int k = 0; k <= 400; ++k) {
                double P[3];
                ag_eval_pt(t0 + (t1 - t0) * k / 400, bs, P);
                samples->back().push_back(gp_Pnt(P[0], P[1], P[2]));
            }
        }
    }
    ag_crvs_list_free(&x3d.x_crvs);
    ag_crvs_list_free(&x3d.x_crvs_ov);
    void* pts = x3d.x_pts;
    ag_free(&pts);
    return n;
}

double polyline_dist(const gp_Pnt& q, const std::vector<Polyline>& lines)
{
    double best = 1e30;
    for (const Polyline& l : lines)
        for (size_t k = 1; k < l.size(); ++k) {
            gp_Vec d(l[k - 1], l[k]), w(l[k - 1], q);
            double dd = d.SquareMagnitude(), t = dd > 0 ? std::fmax(0.0, std::fmin(1.0, w.Dot(d) / dd)) : 0.0;
            best = std::fmin(best, (w - t * d).Magnitude());
        }
    return best;
}

// Ours lie on both surfaces and every point of theirs near ours (their
// branches may be cut where ours run on, at the seams of closed surfaces).
bool agree(Pair& p)
{
    std::vector<Polyline> mine;
    if (ours(p, &mine) <= 0)
        return false;
    for (const Polyline& l : mine)
        for (const gp_Pnt& P : l)
            for (const Handle(Geom_Surface) & s : {p.ta, p.tb}) {
                GeomAPI_ProjectPointOnSurf proj(P, s);
                if (!proj.NbPoints() || proj.LowerDistance() > 2e-5)
                    return false;
            }
    GeomAPI_IntSS x(p.ta, p.tb, 1e-7);
    if (!x.IsDone() || x.NbLines() == 0)
        return false;
    for (int i = 1; i <= x.NbLines(); ++i) {
        Handle(Geom_Curve) c = x.Line(i);
        for (int k = 0; k <= 20; ++k)
            if (polyline_dist(c->Value(c->FirstParameter() + (c->LastParameter() - c->FirstParameter()) * k / 20),
                              mine) > 1e-4)
                return false;
    }
    return true;
}

int theirs(Pair& p)
{
    GeomAPI_IntSS x(p.ta, p.tb, 1e-7);
    return x.IsDone() ? x.NbLines() : -1;
}

void bench_ours(benchmark::State& state)
{
    Pair p;
    make_pair((int)state.range(0), p);
    if (!agree(p)) {
        state.SkipWithError("the results differ from OpenCASCADE's");
        return;
    }
    long found = 0;
    for (auto _ : state)
        found += ours(p, nullptr);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

void bench_reference(benchmark::State& state)
{
    Pair p;
    make_pair((int)state.range(0), p);
    long found = 0;
    for (auto _ : state)
        found += theirs(p);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

// Argument: 0 sheet and wall, 1 sheet and arch, 2 sphere and plane, 3 two
// spheres, 4 two bumps (closed loop), 5 torus and plane, 6 ridge and hump,
// 7 plane and cylinder, 8 cylinder and sphere, 9 equal crossing cylinders,
// 10 cone and sphere.
BENCHMARK(bench_ours)->Name("srf_srf/ours")->DenseRange(0, 10)->UseRealTime();
BENCHMARK(bench_reference)->Name("srf_srf/reference")->DenseRange(0, 10)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
