// The soft-edged polygon fill beside Cairo's antialiased fill of the same
// polygon into an A8 surface of the same box.

#include "paintcore/stamps/shapes/shape_fill_renderer.h"
#include "paintcore/stamps/shapes/tests/cairo_reference_fill.h"
#include "ratio_reporter.h"

#include <vector>

namespace {

using namespace paintcore_shapes_testing;

struct Job {
    std::vector<Point> points;
    ilTile box;
};

// A 2000-vertex lasso over a 4000 x 4000 box.
const Job& Lasso()
{
    static const Job job = [] {
        Lcg rng(5);
        return Job{RandomLasso(rng, 2000, 2000.3f, 2000.6f, 1420.0f), ilTile(0, 0, 0, 4000, 4000, 1)};
    }();
    return job;
}

// A plain rectangle, 1000 x 600 pixels.
const Job& Rectangle()
{
    static const Job job{{{100.1f, 100.1f}, {1100.1f, 100.1f}, {1100.1f, 700.1f}, {100.1f, 700.1f}},
                         BoxAround({{100.1f, 100.1f}, {1100.1f, 700.1f}})};
    return job;
}

void Ours(benchmark::State& state, const Job& job)
{
    for (auto _ : state) {
        paintcore::ShapeFillRenderer renderer(EdgesOf(job.points), int(job.points.size()), job.box);
        benchmark::DoNotOptimize(renderer.GetMask());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(job.box.nx) * job.box.ny);
}

void Reference(benchmark::State& state, const Job& job)
{
    for (auto _ : state) {
        std::vector<uint8_t> pixels = CairoFill(job.points, job.box);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(job.box.nx) * job.box.ny);
}

void LassoOurs(benchmark::State& state) { Ours(state, Lasso()); }
void LassoReference(benchmark::State& state) { Reference(state, Lasso()); }
void RectangleOurs(benchmark::State& state) { Ours(state, Rectangle()); }
void RectangleReference(benchmark::State& state) { Reference(state, Rectangle()); }

BENCHMARK(LassoOurs)->Name("PolygonFill/lasso2000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LassoReference)->Name("PolygonFill/lasso2000/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(RectangleOurs)->Name("PolygonFill/rectangle/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(RectangleReference)->Name("PolygonFill/rectangle/reference")->Unit(benchmark::kMillisecond);

}  // namespace

QM_BENCHMARK_MAIN();
