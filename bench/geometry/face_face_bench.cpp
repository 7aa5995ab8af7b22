// Face/face intersection of a box shell and a cylinder face through
// ag_x_face_face beside OpenCASCADE's BRepAlgoAPI_Section on the same
// shapes (the cube's faces over their surfaces' domains: the cube [0.5, 1.5]^2 x [-0.5, 0.5], the unit cylinder about z
// from z = 0 to 1): two generators and an arc. Before timing, both must
// give three edges of the same total length. Wall time.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>

#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/tests/face_face/x_face_face_fixtures.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"
#include "geometry/tests/topology/topology_fixtures.h"
#include "ratio_reporter.h"

namespace {

struct Shapes {
    AG_SHELL* cube = nullptr;
    AG_SHELL* cyl = nullptr;
    TopoDS_Shape their_box, their_cyl;
    Shapes()
    {
        ag_init();
        cube = topo_test::cube_shell();
        const double off[3] = {0.5, 0.5, -0.5};
        ag_translate(cube, off);
        int code = 0;
        const double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 1};
        AG_FACE* f = xff_faces::face_on(ag_srf_cylinder(p0, p1, 1.0, &code));
        cyl = ag_shell_new(nullptr, nullptr, nullptr, 0, f);
        // The cube's six faces, each over its surface's whole domain.
        TopoDS_Builder b;
        TopoDS_Compound box;
        b.MakeCompound(box);
        AG_FACE* g = cube->face0;
        do {
            b.Add(box, BRepBuilderAPI_MakeFace(occt_surfaces::theirs_of(g->srf), 1e-7).Face());
            g = g->next;
        } while (g != cube->face0);
        their_box = box;
        their_cyl = BRepBuilderAPI_MakeFace(occt_surfaces::theirs_of(f->srf), 1e-7).Face();
    }
    ~Shapes()
    {
        ag_free(&cube);
        ag_free(&cyl);
    }
};

// The number of new edges and, when asked, their total length.
int ours(Shapes& s, double* length)
{
    AG_XFF_HEADER hdr{};
    hdr.fA = reinterpret_cast<AG_FACE*>(s.cube);
    hdr.fB = reinterpret_cast<AG_FACE*>(s.cyl);
    hdr.ftol = 1e-6;
    int err = 0;
    int n = ag_x_face_face(&hdr, &err);
    for (AG_TEDL* a = length ? hdr.nteAdp : nullptr; a; a = a->next == hdr.nteAdp ? nullptr : a->next) {
        AG_CURVE* edge = static_cast<AG_CURVE*>(a->te->edge ? a->te->edge : a->te->twin->edge);
        double dom[2], P[3], Q[3];
        ag_crv_get_domain(edge, dom);
        ag_eval_pt(dom[0], edge, P);
        for (int i = 1; i <= 20000; ++i) {
            ag_eval_pt(dom[0] + (dom[1] - dom[0]) * i / 20000, edge, Q);
            *length += ag_v_dist(P, Q, 3);
            ag_v_copy(Q, P, 3);
        }
    }
    ag_tedl_ring_free(&hdr.nteAdp);
    ag_tedl_ring_free(&hdr.nteBdp);
    return err ? -1 : n;
}

int theirs(Shapes& s, double* length)
{
    BRepAlgoAPI_Section sec(s.their_box, s.their_cyl, Standard_False);
    sec.Approximation(Standard_True);
    sec.Build();
    int n = 0;
    for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next(), ++n)
        if (length) {
            BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
            *length += GCPnts_AbscissaPoint::Length(c);
        }
    return n;
}

bool agree(Shapes& s)
{
    double a = 0, b = 0;
    return ours(s, &a) == 3 && theirs(s, &b) == 3 && std::fabs(a - b) < 1e-4 * b;
}

void bench_ours(benchmark::State& state)
{
    Shapes s;
    if (!agree(s)) {
        state.SkipWithError("the results differ from OpenCASCADE's");
        return;
    }
    long found = 0;
    for (auto _ : state)
        found += ours(s, nullptr);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

void bench_reference(benchmark::State& state)
{
    Shapes s;
    long found = 0;
    for (auto _ : state)
        found += theirs(s, nullptr);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(bench_ours)->Name("face_face/ours/box_cylinder")->UseRealTime();
BENCHMARK(bench_reference)->Name("face_face/reference/box_cylinder")->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
