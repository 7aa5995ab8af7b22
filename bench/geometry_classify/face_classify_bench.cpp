// Inside/outside of 10^4 random (u, v) points on two trimmed faces: a
// concave plane face with a diamond and a round hole (rational arcs), and a
// cylinder face with a window. Ours: the ray-crossing parity over the
// face's monotone pedges (ag_face_pt_in); the reference: OpenCASCADE's
// BRepClass_FaceClassifier on the same face rebuilt from the same surface
// and pedges, one Perform per point. Before timing, the answers are checked
// to agree for every point off the loops. One thread. Clock: wall time.
#include <BRepClass_FaceClassifier.hxx>

#include <random>
#include <vector>

#include "geometry/ag_uv_trim.h"
#include "geometry/tests/edge_face/occt/occt_faces.h"
#include "geometry/tests/topology/topology_fixtures.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"
#include "ratio_reporter.h"

namespace {

constexpr int kPoints = 10000;

struct Setup {
    AG_FACE* face;
    double lo[2], hi[2];
};

Setup plane_face() { return {uv_test::notched_face(), {-0.5, -1.0}, {4.5, 4.5}}; }
Setup cylinder_face() { return {topo_test::cylinder_face_with_hole(), {0, 0}, {1, 1}}; }

// Random points, those within 1e-6 of a loop left out (either library may
// call them on the boundary).
std::vector<double> points(const Setup& s)
{
    auto polys = uv_test::polygons(s.face, 100);
    std::mt19937 rng(118);
    std::uniform_real_distribution<double> U(s.lo[0], s.hi[0]), V(s.lo[1], s.hi[1]);
    std::vector<double> pts;
    while ((int)pts.size() < 2 * kPoints) {
        double u = U(rng), v = V(rng);
        if (uv_test::polygon_distance(polys, u, v) > 1e-3)
            pts.insert(pts.end(), {u, v});
    }
    return pts;
}

bool answers_agree(AG_FACE* face, const TopoDS_Face& F, const std::vector<double>& pts)
{
    BRepClass_FaceClassifier oc;
    for (size_t k = 0; k < pts.size(); k += 2) {
        int err = 0;
        oc.Perform(F, gp_Pnt2d(pts[k], pts[k + 1]), 1e-7);
        if ((ag_face_pt_in(face, pts[k], pts[k + 1], &err) == 1) != (oc.State() == TopAbs_IN))
            return false;
    }
    return true;
}

void run_ours(benchmark::State& state, Setup (*make)())
{
    ag_init();
    Setup s = make();
    std::vector<double> pts = points(s);
    if (!answers_agree(s.face, occt_faces::face_of(s.face), pts))
        state.SkipWithError("the two libraries disagree");
    long inside = 0;
    for (auto _ : state)
        for (size_t k = 0; k < pts.size(); k += 2) {
            int err = 0;
            inside += ag_face_pt_in(s.face, pts[k], pts[k + 1], &err);
        }
    benchmark::DoNotOptimize(inside);
    state.SetItemsProcessed(state.iterations() * kPoints);
    ag_free(&s.face);
}

void run_reference(benchmark::State& state, Setup (*make)())
{
    ag_init();
    Setup s = make();
    std::vector<double> pts = points(s);
    TopoDS_Face F = occt_faces::face_of(s.face);
    BRepClass_FaceClassifier oc;
    long inside = 0;
    for (auto _ : state)
        for (size_t k = 0; k < pts.size(); k += 2) {
            oc.Perform(F, gp_Pnt2d(pts[k], pts[k + 1]), 1e-7);
            inside += oc.State() == TopAbs_IN;
        }
    benchmark::DoNotOptimize(inside);
    state.SetItemsProcessed(state.iterations() * kPoints);
    ag_free(&s.face);
}

void BM_Plane_ours(benchmark::State& s) { run_ours(s, plane_face); }
void BM_Plane_reference(benchmark::State& s) { run_reference(s, plane_face); }
void BM_Cylinder_ours(benchmark::State& s) { run_ours(s, cylinder_face); }
void BM_Cylinder_reference(benchmark::State& s) { run_reference(s, cylinder_face); }

BENCHMARK(BM_Plane_ours)->Name("concave_face_classify/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plane_reference)->Name("concave_face_classify/reference")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cylinder_ours)->Name("cylinder_face_classify/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cylinder_reference)
    ->Name("cylinder_face_classify/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

QM_BENCHMARK_MAIN();
