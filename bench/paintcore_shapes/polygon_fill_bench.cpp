// The soft-edged polygon fill rendering a polygon's coverage into a new
// paged mask, beside Cairo's antialiased even-odd fill of the same polygon
// into a new A8 surface of the same box: the fill alone on both sides, with
// no copy of Cairo's rows out of its surface. Both on one thread. A
// 2000-point lasso over 4000 x 4000 pixels and axis-aligned rectangles, one
// with its corners off the pixel grid and one on whole pixels. Clock: wall
// time. Goal: at least as fast as Cairo.
//
// Cairo's surface comes from malloc. With glibc's own thresholds, which move
// with the blocks freed so far, a call's blocks were given back to the
// system when freed and faulted in anew on the next call (the lasso's 16 MB
// each time, about half of Cairo's time; the rectangles' 600 KB unless the
// lasso had run first). The thresholds are set once at start, so that no row
// pays for page faults that a long-running program does not see, whichever
// rows are run.

#include "paintcore/stamps/shapes/shape_fill_renderer.h"
#include "paintcore/stamps/shapes/tests/cairo_reference_fill.h"
#include "ratio_reporter.h"

#include <malloc.h>

#include <vector>

namespace {

using namespace paintcore_shapes_testing;

const bool kAllocatorSettled = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
}();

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

// The same on whole pixels, as a rectangle selection is (the vertices are
// moved off the sampling lines as callers do).
const Job& PixelRectangle()
{
    const float a = 100.0f + 0.0039215689f, b = 1100.0f + 0.0039215689f, c = 700.0f + 0.0039215689f;
    static const Job job{{{a, a}, {b, a}, {b, c}, {a, c}}, BoxAround({{a, a}, {b, c}})};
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
        cairo_surface_t* surface = CairoFillSurface(job.points, job.box);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        cairo_surface_destroy(surface);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(job.box.nx) * job.box.ny);
}

void LassoOurs(benchmark::State& state) { Ours(state, Lasso()); }
void LassoReference(benchmark::State& state) { Reference(state, Lasso()); }
void RectangleOurs(benchmark::State& state) { Ours(state, Rectangle()); }
void RectangleReference(benchmark::State& state) { Reference(state, Rectangle()); }
void PixelRectangleOurs(benchmark::State& state) { Ours(state, PixelRectangle()); }
void PixelRectangleReference(benchmark::State& state) { Reference(state, PixelRectangle()); }

BENCHMARK(LassoOurs)->Name("PolygonFill/lasso2000/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LassoReference)->Name("PolygonFill/lasso2000/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RectangleOurs)->Name("PolygonFill/rectangle/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RectangleReference)->Name("PolygonFill/rectangle/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PixelRectangleOurs)->Name("PolygonFill/pixel_rectangle/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PixelRectangleReference)
    ->Name("PolygonFill/pixel_rectangle/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
