// Compositing against pixman on the same buffers: copy, over, over with an
// 8-bit mask, multiply, screen, overlay and add, on one 128 x 128 page and on
// a 4096 x 4096 image walked page by page. The add is the composite with
// factors (One, One), a saturating add of premultiplied channels as pixman's
// is; the Add layer mode works in straight colour under the joined alpha,
// which pixman has no operator for, so its rows run alone. Pixels are premultiplied, alpha in
// the top byte (pixman's a8b8g8r8). Each benchmark reports megapixels per
// second; the reporter prints at the end how fast ours is beside pixman
// (above 1: ours is faster), and each vector row beside its plain form (for
// the marker, the fixed-point form that runs without SSE2). Both on one
// thread. Clock: wall time.
#include "ratio_reporter.h"

#include "paintcore/ops/blend_kernels_32.h"
#include "paintcore/ops/compositing_rows.h"
#include "paintcore/ops/coverage_spans.h"
#include "paintcore/ops/layer_blend_spans.h"

#include <pixman.h>

#include <random>
#include <vector>

namespace {

using namespace paintcore;

// Side of a page in pixels. It is also the row stride passed to the paint kernels, while pixman
// gets its strides in bytes.
constexpr int kSide = 128;
constexpr int kPage = kSide * kSide;
constexpr uint32_t kMaskColour = 0xff3060c0u;  // opaque, so a lerp and pixman's over agree

enum class Job { Copy, Over, OverMask, Multiply, Screen, Overlay, Add, LayerAdd };

// Pages of destination, source and mask, contiguous page after page.
struct Pages {
    // The vectors are initialised in the order they are declared, and src and mask take their size
    // from dst, so dst must stay ahead of them.
    int count;
    std::vector<uint32_t> dst, src;
    std::vector<uint8_t> mask;

    // Fills all pages from a fixed seed, so ours and the reference start from identical pixels.
    // For 1024 pages that is 16,777,216 pixels: 64 MiB each for destination and source and 16 MiB
    // for the mask.
    explicit Pages(int pages) : count(pages), dst(size_t(pages) * kPage), src(dst.size()), mask(dst.size())
    {
        std::mt19937 rng(1234);
        auto pixel = [&] {
            // A quarter of the pixels are opaque, a fifth of the rest (15 percent) clear, and the
            // others take any alpha. The mix exercises shortcuts for opaque and clear pixels as
            // well as the general path.
            uint32_t a = rng() % 4 == 0 ? 255 : (rng() % 5 == 0 ? 0 : rng() & 0xff);
            uint32_t p = a << 24;
            // Each channel is drawn from 0 to alpha, which keeps the pixel premultiplied. Alpha 0
            // gives colour 0.
            for (int k = 0; k < 3; ++k)
                p |= (a ? rng() % (a + 1) : 0) << (8 * k);
            return p;
        };
        for (size_t i = 0; i < dst.size(); ++i) {
            // The destination is made opaque. Its channels were at most the old alpha, so they
            // remain valid premultiplied values under 255.
            dst[i] = pixel() | 0xff000000u;
            src[i] = pixel();
            mask[i] = uint8_t(rng());
        }
    }
    // Page p starts p * 16384 elements in, for pixels and mask alike; page 2 starts at element
    // 32768, which is byte 131072 of the pixels but byte 32768 of the mask.
    uint32_t* dstPage(int p) { return dst.data() + size_t(p) * kPage; }
    uint32_t* srcPage(int p) { return src.data() + size_t(p) * kPage; }
    uint8_t* maskPage(int p) { return mask.data() + size_t(p) * kPage; }
};

// Runs one job over one page. Copy, over and add hand the whole square to the rectangle kernel and
// differ only in their factor pair; the other jobs call a span function for each of the 128 rows.
void oursPage(Job job, Pages& pages, int p, DitherState& dither)
{
    uint32_t* d = pages.dstPage(p);
    const uint32_t* s = pages.srcPage(p);
    switch (job) {
    case Job::Copy:
        // The pair holds the source factor and the destination factor: (One, Zero) leaves the
        // source alone.
        BlendKernel32x32Rect({One, Zero}, dither, 0, 0, kSide, kSide, d, kSide, ~0u, s, kSide, 0, 0, nullptr, 0, 0, 0);
        break;
    // Source plus destination times (1 - source alpha). At source alpha 128, a source channel of
    // 100 over 200 gives 100 + 200 * 127 / 255, about 200.
    case Job::Over:
        BlendKernel32x32Rect({One, OneMinusSrcAlpha}, dither, 0, 0, kSide, kSide, d, kSide, ~0u, s, kSide, 0, 0,
                             nullptr, 0, 0, 0);
        break;
    case Job::OverMask:
        // Blends one constant colour through the mask; the source page is not read.
        for (int row = 0; row < kSide; ++row)
            SpanCoverageLerpConst(d + row * kSide, kMaskColour, pages.maskPage(p) + row * kSide, kSide, 0);
        break;
    case Job::Multiply:
        for (int row = 0; row < kSide; ++row)
            SpanMultiply(d + row * kSide, s + row * kSide, kSide);
        break;
    case Job::Screen:
        for (int row = 0; row < kSide; ++row)
            SpanScreen(d + row * kSide, s + row * kSide, kSide);
        break;
    case Job::Overlay:
        for (int row = 0; row < kSide; ++row)
            SpanOverlay(d + row * kSide, s + row * kSide, kSide);
        break;
    case Job::Add:
        BlendKernel32x32Rect({One, One}, dither, 0, 0, kSide, kSide, d, kSide, ~0u, s, kSide, 0, 0, nullptr, 0, 0, 0);
        break;
    case Job::LayerAdd:
        for (int row = 0; row < kSide; ++row)
            SpanAdd(d + row * kSide, s + row * kSide, kSide);
        break;
    }
}

// Over with a mask uses the plain over operator, since the mask goes to pixman as a separate
// image.
pixman_op_t pixmanOp(Job job)
{
    switch (job) {
    case Job::Copy:
        return PIXMAN_OP_SRC;
    case Job::Over:
    case Job::OverMask:
        return PIXMAN_OP_OVER;
    case Job::Multiply:
        return PIXMAN_OP_MULTIPLY;
    case Job::Screen:
        return PIXMAN_OP_SCREEN;
    case Job::Overlay:
        return PIXMAN_OP_OVERLAY;
    case Job::Add:
        return PIXMAN_OP_ADD;
    // Has no pixman counterpart and ends at the SRC return below. registerAll registers this job
    // for ours only, so reference does not get it.
    case Job::LayerAdd:
        break;
    }
    return PIXMAN_OP_SRC;
}

// Must run after the timed loop, when the iteration count is final. The count is multiplied in
// here, so the flag only divides by time: 10 iterations of 1024 pages are about 167.8 megapixels.
void report(benchmark::State& state, int pages)
{
    state.counters["MP/s"] =
        benchmark::Counter(double(state.iterations()) * pages * kPage / 1e6, benchmark::Counter::kIsRate);
}

// The destination is not reset between iterations, so each one blends onto the result of the last.
// The reference does the same, which keeps the two alike.
void ours(benchmark::State& state, Job job, int pageCount)
{
    Pages pages(pageCount);
    // One dither state serves the whole run and is passed by reference from page to page.
    DitherState dither;
    for (auto _ : state) {
        for (int p = 0; p < pages.count; ++p)
            oursPage(job, pages, p, dither);
        // Makes the compiler treat the pixels as read by someone else, so it can't drop or merge
        // the writes of an iteration.
        benchmark::ClobberMemory();
    }
    report(state, pageCount);
}

// Wraps each page in pixman images before the clock starts, so the loop times compositing alone,
// page by page like ours.
void reference(benchmark::State& state, Job job, int pageCount)
{
    Pages pages(pageCount);
    std::vector<pixman_image_t*> dst, src, mask;
    // Red is in the low byte of the constant. Multiplying by 257 widens 8 bits to 16 so that 255
    // becomes 65535; red 0xc0 becomes 49344, or 0xc0c0.
    pixman_color_t colour = {uint16_t((kMaskColour & 0xff) * 257), uint16_t(((kMaskColour >> 8) & 0xff) * 257),
                             uint16_t(((kMaskColour >> 16) & 0xff) * 257), 0xffff};
    pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
    for (int p = 0; p < pageCount; ++p) {
        dst.push_back(pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, pages.dstPage(p), kSide * 4));
        src.push_back(pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, pages.srcPage(p), kSide * 4));
        // Strides are in bytes: 512 for a row of pixels, 128 for a row of mask. Pixman takes its
        // bits as 32-bit words, hence the cast; the stride is a multiple of 4 as it requires.
        mask.push_back(
            pixman_image_create_bits(PIXMAN_a8, kSide, kSide, reinterpret_cast<uint32_t*>(pages.maskPage(p)), kSide));
    }
    const pixman_op_t op = pixmanOp(job);
    for (auto _ : state) {
        for (int p = 0; p < pageCount; ++p) {
            // The masked job takes its colour from the solid image, as ours takes a constant, and
            // leaves the source page unused.
            if (job == Job::OverMask)
                pixman_image_composite32(op, solid, mask[p], dst[p], 0, 0, 0, 0, 0, 0, kSide, kSide);
            else
                pixman_image_composite32(op, src[p], nullptr, dst[p], 0, 0, 0, 0, 0, 0, kSide, kSide);
        }
        benchmark::ClobberMemory();
    }
    // Releases the wrappers only; the pixels belong to pages, which is destroyed later.
    for (int p = 0; p < pageCount; ++p) {
        pixman_image_unref(dst[p]);
        pixman_image_unref(src[p]);
        pixman_image_unref(mask[p]);
    }
    pixman_image_unref(solid);
    report(state, pageCount);
}

// The row loops chosen for this processor against the plain ones, on one
// page row by row.
enum class Row { Over, OverCoverage, Normal, CoverageLerpConst, Marker, Add, Overlay, CopyPage };

// Times a single row loop, taken from the processor's table or the plain one. Both variants pass
// through the same row loop and switch, so that overhead weighs on each alike.
void rows(benchmark::State& state, Row row, bool vector)
{
    Pages pages(1);
    uint32_t* d = pages.dstPage(0);
    const uint32_t* s = pages.srcPage(0);
    const uint8_t* m = pages.maskPage(0);
    // The marker loop gets a second pixel buffer of its own beside the source, starting out as a
    // copy of it.
    std::vector<uint32_t> pickup(pages.src);
    const CompositingRows& table = vector ? CompositingRowsForCpu() : PlainCompositingRows();
    // After SkipWithError the timed loop below makes no iterations, so no return is needed here.
    // Without this check the row named vector could time plain loops.
    if (vector && !table.sse2)
        state.SkipWithError("no vector row loops on this processor");
    for (auto _ : state) {
        // The copy moves the page's rows as one block, as the kernel does.
        if (row == Row::CopyPage) {
            // One call for all 16384 pixels; the continue keeps this job out of the switch.
            table.copy(d, s, kPage);
            benchmark::ClobberMemory();
            continue;
        }
        for (int r = 0; r < kSide; ++r) {
            const int at = r * kSide;
            switch (row) {
            case Row::Over:
                // A null coverage pointer means plain over; the next case passes the mask through
                // the same function.
                table.over(d + at, s + at, nullptr, kSide);
                break;
            case Row::OverCoverage:
                table.over(d + at, s + at, m + at, kSide);
                break;
            case Row::Normal:
                table.normal(d + at, s + at, kSide);
                break;
            case Row::CoverageLerpConst:
                // No source row is given, so the constant colour is used for the whole span.
                table.coverageLerp(d + at, nullptr, kMaskColour, m + at, kSide, 0);
                break;
            case Row::Marker:
                table.marker(d + at, pickup.data() + at, s + at, m + at, 0.5f, kSide);
                break;
            case Row::Add:
                table.add(d + at, s + at, kSide);
                break;
            case Row::Overlay:
                table.overlay(d + at, s + at, kSide);
                break;
            // Not reached, as the copy is handled above; it keeps the switch complete over the
            // enum.
            case Row::CopyPage:
                break;
            }
        }
        benchmark::ClobberMemory();
    }
    report(state, 1);
}

void registerAll()
{
    const std::pair<const char*, Row> rowJobs[] = {
        {"over_row", Row::Over},       {"over_coverage_row", Row::OverCoverage},
        {"normal_row", Row::Normal},   {"coverage_lerp_const_row", Row::CoverageLerpConst},
        {"marker_row", Row::Marker},   {"add_row", Row::Add},
        {"overlay_row", Row::Overlay}, {"copy_page_block", Row::CopyPage}};
    // The two rows share the name before the slash and differ only in the table used. The library
    // copies the name, so the temporary string may go.
    for (auto [name, row] : rowJobs) {
        benchmark::RegisterBenchmark((std::string(name) + "/vector").c_str(), rows, row, true)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string(name) + "/plain").c_str(), rows, row, false)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    const std::pair<const char*, Job> jobs[] = {{"copy", Job::Copy},
                                                {"over", Job::Over},
                                                {"over_mask8", Job::OverMask},
                                                {"multiply", Job::Multiply},
                                                {"screen", Job::Screen},
                                                {"overlay", Job::Overlay},
                                                {"add", Job::Add}};
    // A 4096 x 4096 image is 32 pages each way, 1024 in all. Beside the single page it shows the
    // cost once the data no longer fits in the nearer caches.
    const std::pair<const char*, int> sizes[] = {{"page128", 1}, {"image4096", 32 * 32}};
    for (auto [size, pageCount] : sizes)
        for (auto [name, job] : jobs) {
            std::string base = std::string(name) + "_" + size;
            benchmark::RegisterBenchmark((base + "/ours").c_str(), ours, job, pageCount)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark((base + "/reference").c_str(), reference, job, pageCount)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    // Registered apart from the list above because that loop gives each job a reference row as
    // well.
    for (auto [size, pageCount] : sizes)
        benchmark::RegisterBenchmark((std::string("layer_add_") + size + "/ours").c_str(), ours, Job::LayerAdd,
                                     pageCount)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    registerAll();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so anything left over stops the run before the
    // benchmarks start.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.CheckStatus();
}
