// Rotating a 4096 x 4096 colour image by 30 degrees and scaling it by 0.7,
// from a tiled image into a tiled image, with each filter of the polygon
// shader on one thread ("ours_1thread") and on all ("ours_threads"), beside
// pixman from one buffer into another (it has one thread only: nearest,
// bilinear, and cubic by separable convolution) and libvips's affine
// transform from memory into a new buffer (bilinear and bicubic
// interpolators), told to use one thread and with its default pool. Every
// ours is compared with every peer, so threaded ours against one-thread
// pixman is printed both ways. And a smart image's thumbnail of 110 x 62.
// Clock: wall time.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/resample/polygon_shader.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <pixman.h>
#ifdef QM_HAVE_VIPS
#include "vips_threads.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Side of the square source in pixels, used as its width, its height and the upper end of its
// texture coordinates.
constexpr int kSide = 4096;
// Degrees and a plain factor; Placement turns them into the matrix used by ours, pixman and vips
// alike. The benchmark names spell out rotate30_scale07 by hand, so a change here needs new names
// in registerAll too.
constexpr double kAngle = 30.0, kScale = 0.7;

// Built on the first call and then shared by const reference. The fixed seed gives each run the
// same pixels, so that filters and libraries are timed on equal content.
const std::vector<uint32_t>& sourcePixels()
{
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> v(static_cast<size_t>(kSide) * kSide);
        std::mt19937 random(42);
        for (uint32_t& p : v) {
            const uint32_t word = static_cast<uint32_t>(random());
            const uint32_t alpha = word >> 24;
            uint32_t out = alpha << 24;
            for (int c = 0; c < 3; ++c)
                out |= ((((word >> (8 * c)) & 0xff) * alpha) / 255) << (8 * c);
            p = out;
        }
        return v;
    }();
    return pixels;
}

// Forward map p -> A p + t, with the destination's corner at (0, 0).
struct Placement {
    double a, b, c, d;  // A
    double tx, ty;
    int width, height;

    // Builds the matrix, then maps the four source corners to find the box that holds the turned
    // square. The corners land at about (0, 0), (2483.07, 1433.6), (1049.47, 3916.67) and
    // (-1433.6, 2483.07).
    Placement()
    {
        const double r = kAngle * 3.141592653589793 / 180;
        a = kScale * std::cos(r), b = -kScale * std::sin(r), c = kScale * std::sin(r), d = kScale * std::cos(r);
        const double xs[4] = {0, kSide, kSide, 0}, ys[4] = {0, 0, kSide, kSide};
        double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
        for (int i = 0; i < 4; ++i) {
            const double x = a * xs[i] + b * ys[i], y = c * xs[i] + d * ys[i];
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        // Shifts by whole pixels so that the leftmost and topmost corners land at or just above 0.
        // Here floor(-1433.6) gives tx = 1434, and ty is 0.
        tx = -std::floor(x0);
        ty = -std::floor(y0);
        // Rounded up after the shift, so the last partly covered column and row stay inside:
        // 2483.07 + 1434 gives a width of 3918, and 3916.67 a height of 3917.
        width = static_cast<int>(std::ceil(x1 + tx));
        height = static_cast<int>(std::ceil(y1 + ty));
    }
    // Pairs a source point with its place in the destination. The third value is 1 at each corner
    // because the map is affine. For example vertex(0, 4096) lands at about (0.4, 2483.07) and
    // carries (0, 4096) along.
    paintcore::ShaderVertex vertex(double u, double v) const
    {
        return paintcore::ShaderVertex{a * u + b * v + tx, c * u + d * v + ty, 1, u, v};
    }
};

// One shared instance, so that output size and matrix are the same for the benchmarks that are
// compared.
const Placement& placement()
{
    static const Placement p;
    return p;
}

void setCounters(benchmark::State& state)
{
    const Placement& p = placement();
    // The value is the work of one iteration; the flag multiplies it by the iteration count and
    // divides by time. It counts the whole box, 3918 x 3917 or about 15.35 megapixels, although
    // the turned square covers only about 8.22 of them. Ours and the peers count alike, so their
    // ratios hold.
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(p.width) * p.height * 1e-6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// Times the polygon shader drawing the source square as two triangles. Images and vertices are
// made once outside the loop, while the shader, its filter and the Begin and End calls are part of
// each timed draw.
void ours(benchmark::State& state, int kind, bool threaded)
{
    const Placement& p = placement();
    ilImageRef source(new ilKYTiledImage(kSide, kSide, 1, 4, sourcePixels().data()));
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef destination(new ilKYTiledImage(p.width, p.height, 1, 4, ilPixel(ilUInt8, 4, clear)));
    // The corners go round the square in order, which makes v0 to v2 a diagonal.
    const paintcore::ShaderVertex v0 = p.vertex(0, 0), v1 = p.vertex(kSide, 0), v2 = p.vertex(kSide, kSide),
                                  v3 = p.vertex(0, kSide);
    const auto draw = [&] {
        paintcore::PolygonShader shader;
        shader.SetImages(source.get(), ilTile(0, 0, 0, kSide, kSide, 1), destination.get(),
                         ilTile(0, 0, 0, p.width, p.height, 1));
        shader.SetThreaded(threaded);
        shader.Begin(0, 0, false, paintcore::ResampleFilter::Create(kind, 0).get());
        // The two triangles share the diagonal v0 to v2 and run round the square in the same
        // direction, so together they cover it once.
        shader.DrawTriangle(v0, v1, v2);
        shader.DrawTriangle(v2, v3, v0);
        shader.End();
    };
    // The first draw gives the destination tiles their pages, as the
    // reference's output buffer has them before it starts.
    draw();
    for (auto _ : state)
        draw();
    setCounters(state);
}

void pixman(benchmark::State& state, pixman_filter_t filter)
{
    const Placement& p = placement();
    // A copy, because pixman takes a pointer to writable pixels and the shared source is const.
    std::vector<uint32_t> in = sourcePixels();
    std::vector<uint32_t> out(static_cast<size_t>(p.width) * p.height);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, in.data(), kSide * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, p.width, p.height, out.data(), p.width * 4);
    // Destination to source: A^-1 (q - t).
    const double det = p.a * p.d - p.b * p.c;
    // Inverse of the 2 x 2 matrix by its determinant, which is the scale squared, 0.49. This gives
    // ia and id of about 1.237, ib of 0.714 and ic of -0.714. Pixman walks the destination and
    // asks where each pixel comes from, hence the inverse.
    const double ia = p.d / det, ib = -p.b / det, ic = -p.c / det, id = p.a / det;
    pixman_transform_t t;
    // Identity first, so that the bottom row stays 0, 0, 1 and the map affine; only the upper two
    // rows are set below.
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(ia);
    t.matrix[0][1] = pixman_double_to_fixed(ib);
    // The shift is taken back through the inverse as well. With tx = 1434 and ty = 0 it is about
    // -1774.1 here and +1024.3 in the next row, so destination point (1434, 0) returns to source
    // (0, 0). Both fit pixman's 16.16 fixed point, which ends just below 32768.
    t.matrix[0][2] = pixman_double_to_fixed(-(ia * p.tx + ib * p.ty));
    t.matrix[1][0] = pixman_double_to_fixed(ic);
    t.matrix[1][1] = pixman_double_to_fixed(id);
    t.matrix[1][2] = pixman_double_to_fixed(-(ic * p.tx + id * p.ty));
    pixman_image_set_transform(src, &t);
    if (filter == PIXMAN_FILTER_SEPARABLE_CONVOLUTION) {
        // Cubic reconstruction sampled at single points: a 4 x 4 cubic
        // interpolation like ours, with 4 bits of subpixel phases.
        int count = 0;
        pixman_fixed_t* params = pixman_filter_create_separable_convolution(
            &count, pixman_double_to_fixed(1.0), pixman_double_to_fixed(1.0), PIXMAN_KERNEL_CUBIC, PIXMAN_KERNEL_CUBIC,
            PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, 4, 4);
        pixman_image_set_filter(src, filter, params, count);
        // Pixman keeps its own copy of the parameters, so the array can go before the image is
        // used.
        free(params);
    } else {
        pixman_image_set_filter(src, filter, nullptr, 0);
    }
    // Samples outside the source read as transparent. With the SRC operator the corners around the
    // turned square are therefore written too, and each iteration fills the whole output.
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, p.width, p.height);
    // The pixman images only wrap the two vectors, so releasing them leaves the pixels to the
    // vectors.
    pixman_image_unref(src);
    pixman_image_unref(dst);
    setCounters(state);
}

#ifdef QM_HAVE_VIPS
// Times libvips with the same forward matrix and shift as ours. The source, interpolator and
// output area are made once; the operation and its output buffer are made anew in each iteration.
void vips(benchmark::State& state, const char* interpolator, bool oneThread)
{
    qmbench::useVipsThreads(oneThread);
    const Placement& p = placement();
    const std::vector<uint32_t>& in = sourcePixels();
    // Wraps the memory without copying it. The shared source is static and so outlives the image.
    // The size is in bytes, four for each pixel.
    VipsImage* source = vips_image_new_from_memory(in.data(), in.size() * 4, kSide, kSide, 4, VIPS_FORMAT_UCHAR);
    VipsInterpolate* interpolate = vips_interpolate_new(interpolator);
    // Left, top, width and height of the output. Fixing the area makes libvips produce the same
    // box as the others instead of one it works out itself.
    VipsArrayInt* area = vips_array_int_newv(4, 0, 0, p.width, p.height);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        // The matrix is the forward one here, unlike pixman's. A result other than 0 means
        // failure; the loop then stops, and the releases below still run.
        if (vips_affine(source, &out, p.a, p.b, p.c, p.d, "interpolate", interpolate, "odx", p.tx, "ody", p.ty, "oarea",
                        area, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        size_t size = 0;
        // libvips computes lazily: vips_affine only sets the operation up, and the pixels are
        // worked out by this call. Without it the loop would time next to nothing.
        void* pixels = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(pixels);
        g_free(pixels);
        g_object_unref(out);
    }
    // The array is a reference-counted area and not a GObject, so it has its own release call.
    vips_area_unref(VIPS_AREA(area));
    g_object_unref(interpolate);
    g_object_unref(source);
    setCounters(state);
}
#endif

// Times a thumbnail from a smart image whose pixels are written once before the loop. No megapixel
// counter is set, so the row shows time only.
void renderToFit(benchmark::State& state)
{
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef holder(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    // The holders own the images; the raw pointers only borrow them to reach the methods of the
    // derived types.
    auto* image = static_cast<ilSmartImage*>(holder.get());
    image->writeTile(0, 0, 0, kSide, kSide, 1, sourcePixels().data(), 0, 0, 0, kSide, kSide, 1);
    ilImageRef thumbHolder(new ilMBMemoryImg(ilSize(110, 62, 1, 4), ilUInt8, ilInterleaved));
    auto* thumb = static_cast<ilMBMemoryImg*>(thumbHolder.get());
    for (auto _ : state)
        image->renderToFit(thumb);
}

void registerAll()
{
    struct Filter {
        const char* name;
        int kind;
    } const filters[] = {{"nearest", 0}, {"bilinear", 1}, {"bicubic", 2}, {"widened_cubic", 3}};
    // The kind goes unchanged to ResampleFilter::Create. Each filter gets one row on one thread
    // and one with threading.
    for (const Filter& f : filters) {
        const std::string base = std::string("rotate30_scale07/") + f.name;
        benchmark::RegisterBenchmark((base + "/ours_1thread").c_str(), ours, f.kind, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((base + "/ours_threads").c_str(), ours, f.kind, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // Registers a peer with the same unit and wall clock as ours. Wall time matters because CPU
    // time of the calling thread would miss work done on other threads.
    const auto reference = [](const std::string& name, auto function, auto... arguments) {
        benchmark::RegisterBenchmark(name.c_str(), function, arguments...)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    reference("rotate30_scale07/nearest/reference_pixman", pixman, PIXMAN_FILTER_NEAREST);
    reference("rotate30_scale07/bilinear/reference_pixman", pixman, PIXMAN_FILTER_BILINEAR);
    reference("rotate30_scale07/bicubic/reference_pixman_cubic", pixman, PIXMAN_FILTER_SEPARABLE_CONVOLUTION);
    // The widened cubic is set beside the same separable cubic as the plain bicubic, so this ratio
    // compares two different filters.
    reference("rotate30_scale07/widened_cubic/reference_pixman_cubic", pixman, PIXMAN_FILTER_SEPARABLE_CONVOLUTION);
#ifdef QM_HAVE_VIPS
    for (bool oneThread : {true, false}) {
        const std::string suffix = oneThread ? "_1thread" : "_threads";
        reference("rotate30_scale07/bilinear/reference_vips" + suffix, vips, "bilinear", oneThread);
        reference("rotate30_scale07/bicubic/reference_vips" + suffix, vips, "bicubic", oneThread);
    }
#endif
    benchmark::RegisterBenchmark("render_to_fit/4096_to_110x62", renderToFit)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    // The paint core's memory pools first, as the program starts them.
    PCoreMemStartup();
#ifdef QM_HAVE_VIPS
    if (!qmbench::startVips(argv[0]))
        return 1;
    // Every run must compute its image anew.
    vips_cache_set_max(0);
#endif
    // Takes out the flags it knows, so whatever is left in argv is an error for the check that
    // follows.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll();
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The exit code comes from the reporter, so its verdict reaches the calling script.
    return reporter.CheckStatus();
}
