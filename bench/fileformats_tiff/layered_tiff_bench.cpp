// Saving and opening a 4096 x 4096 document of 10 layers as layered TIFF
// (LZW composite, Deflate layers with horizontal prediction), beside libvips
// writing and reading the same images with the same compressions as
// multi-page TIFF files and reading them back into memory, told to use one
// thread ("reference_1thread") and with its default pool
// ("reference_threads"); ours works on one thread. Both write to and read
// from files. Reports megabytes of pixels per second and the process's peak
// resident size. Clock: CPU time of every thread of the process, so that
// libvips's worker threads count.
#include "fileformats/tiff/image_rows.h"
#include "fileformats/tiff/layered_tiff_reader.h"
#include "fileformats/tiff/layered_tiff_writer.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "ratio_reporter.h"
#include "scratch_folder.h"
#include "vips_threads.h"

#include <sys/resource.h>
#include <unistd.h>
#include <vips/vips.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Builds one set of synthetic layers in memory and times four jobs on it: saving and opening, each
// with the program's own layered TIFF code and with libvips. fixture() holds the pixels for the
// whole process and folder() names one scratch directory that the jobs share. The libvips open job
// reads the two files that the libvips save job leaves there, so the save cases have to run first,
// which the order of registration at the end provides. Each job finishes in report(), which turns
// the iteration count into a rate.
constexpr int kSide = 4096;
constexpr int kLayers = 10;

std::string folder()
{
    // A function-local static: the folder is set up on the first call and the same path comes back
    // for the rest of the run.
    static const BenchScratchFolder path("qm-tiff-bench");
    return path.path();
}

// Layer i: a smooth, partly transparent picture over a box that shrinks
// with i, like strokes on a painting.
std::vector<std::uint32_t> layerWords(int i)
{
    std::vector<std::uint32_t> words(std::size_t(kSide) * kSide, 0);
    // The margin grows by 150 pixels a layer: layer 0 fills the canvas, while layer 9 starts at
    // 1350 and covers 1396 x 1396 pixels. Words outside the box stay 0, fully transparent. A
    // margin of 2048 or more would leave the layer empty.
    const int margin = i * 150;
    for (int y = margin; y < kSide - margin; ++y)
        for (int x = margin; x < kSide - margin; ++x) {
            // Alpha runs from 128 to 255 and the colours are multiplied by it, so no colour byte
            // exceeds alpha. In layer 0 at x = 2048, y = 0, alpha is 128, red is 127 * 128 / 255 =
            // 63, green and blue are 0, and the packed word is 0x8000003F.
            const std::uint32_t a = std::uint32_t(128 + ((x + y + i * 31) & 127));
            const std::uint32_t r = (std::uint32_t(x * 255 / kSide) * a) / 255,
                                g = (std::uint32_t(y * 255 / kSide) * a) / 255,
                                b = (std::uint32_t(((x ^ y) & 63) * 4) * a) / 255;
            words[std::size_t(y) * kSide + std::size_t(x)] = r | g << 8 | b << 16 | a << 24;
        }
    return words;
}

// The same pixels in two forms: image objects for our writer, and plain word buffers for libvips.
struct Fixture {
    Fixture()
    {
        for (int i = 0; i < kLayers; ++i) {
            words.push_back(layerWords(i));
            kyLayerRecord layer;
            layer.name = "Layer " + std::to_string(i + 1);
            layer.image = ilImageRef(new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved));
            writeImageBox(layer.image.get(), PixelBox{0, 0, kSide, kSide}, words.back().data());
            document.layers.push_back(layer);
        }
        document.width = document.height = kSide;
        composite = ilImageRef(new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved));
        // The composite repeats the pixels of layer 0; it is not a blend of the ten layers.
        compositeWords = layerWords(0);
        writeImageBox(composite.get(), PixelBox{0, 0, kSide, kSide}, compositeWords.data());
    }
    kyLayeredDocument document;
    ilImageRef composite;
    // Has to live as long as any libvips image made from it, because vipsImageOf() wraps the
    // buffers without copying them.
    std::vector<std::vector<std::uint32_t>> words;
    std::vector<std::uint32_t> compositeWords;
};

Fixture& fixture()
{
    // Built on first use and never deleted. Callers fetch it before their timed loop, so that
    // generating the layers is not measured.
    static Fixture* f = new Fixture;
    return *f;
}

// Counts the ten layers plus the composite at four bytes a pixel: 4096 * 4096 * 4 * 11 / 1e6,
// about 738.2 MB for each iteration.
double pixelMegabytes() { return double(kSide) * kSide * 4 * (kLayers + 1) / 1e6; }

void report(benchmark::State& state)
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    // kIsRate divides by the measured time, which timed() sets to the CPU time of the whole
    // process. Spreading the same work over more threads therefore does not raise this figure by
    // itself.
    state.counters["MB/s"] =
        benchmark::Counter(pixelMegabytes() * double(state.iterations()), benchmark::Counter::kIsRate);
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark of the process that never falls,
    // so a later benchmark also shows the peak of those before it.
    state.counters["peakRSS_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_Save_ours(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string path = folder() + "/ours.tif";
    for (auto _ : state)
        if (!writeLayeredTiff(path, f.composite.get(), f.document, nullptr, nullptr))
            state.SkipWithError("save failed");
    report(state);
}

VipsImage* vipsImageOf(const std::vector<std::uint32_t>& words)
{
    // The byte count has to match width * height * 4 bands of one byte, here 67,108,864. The
    // caller owns the returned reference and must release it.
    return vips_image_new_from_memory(words.data(), words.size() * 4, kSide, kSide, 4, VIPS_FORMAT_UCHAR);
}

void BM_Save_reference(benchmark::State& state, bool oneThread)
{
    // Chosen on entry in both reference jobs, so each case runs with its own thread setting.
    qmbench::useVipsThreads(oneThread);
    Fixture& f = fixture();
    const std::string compositePath = folder() + "/vips_composite.tif", layersPath = folder() + "/vips_layers.tif";
    for (auto _ : state) {
        VipsImage* composite = vipsImageOf(f.compositeWords);
        vips_tiffsave(composite, compositePath.c_str(), "compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW, nullptr);
        g_object_unref(composite);
        std::vector<VipsImage*> pages;
        for (const auto& w : f.words)
            pages.push_back(vipsImageOf(w));
        VipsImage* tall = nullptr;
        // One image across stacks the pages vertically into a strip of 4096 x 40960. libvips
        // builds this lazily, and the pixels are pulled through when the strip is saved.
        vips_arrayjoin(pages.data(), &tall, int(pages.size()), "across", 1, nullptr);
        // This metadata makes the TIFF saver cut the strip into ten pages of 4096 rows; without it
        // the strip would be written as a single tall page.
        vips_image_set_int(tall, "page-height", kSide);
        vips_tiffsave(tall, layersPath.c_str(), "compression", VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE, "predictor",
                      VIPS_FOREIGN_TIFF_PREDICTOR_HORIZONTAL, nullptr);
        g_object_unref(tall);
        for (VipsImage* p : pages)
            g_object_unref(p);
    }
    report(state);
}

void BM_Open_ours(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string path = folder() + "/ours.tif";
    // Writes its own input outside the timed loop, so this case does not depend on the save
    // benchmark having run.
    writeLayeredTiff(path, f.composite.get(), f.document, nullptr, nullptr);
    for (auto _ : state) {
        LayeredTiffResult r = readLayeredTiff(path, true, nullptr, nullptr);
        // Any other kind counts as a failure, so a file that opens without its layers is not timed
        // as a success.
        if (r.kind != LayeredTiffResult::Layered)
            state.SkipWithError("open failed");
    }
    report(state);
}

void BM_Open_reference(benchmark::State& state, bool oneThread)
{
    qmbench::useVipsThreads(oneThread);
    const std::string compositePath = folder() + "/vips_composite.tif", layersPath = folder() + "/vips_layers.tif";
    std::vector<std::uint8_t> buffer(std::size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        VipsImage* composite =
            vips_image_new_from_file(compositePath.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        vips_image_write_to_memory(composite, nullptr);
        g_object_unref(composite);
        for (int page = 0; page < kLayers; ++page) {
            // Each page is opened as an image of its own. Opening reads little more than the
            // header; writing to memory below is what forces the decoding.
            VipsImage* layer = vips_image_new_from_file(layersPath.c_str(), "page", page, nullptr);
            size_t size = 0;
            void* pixels = vips_image_write_to_memory(layer, &size);
            // The pixel block comes from GLib's allocator and belongs to the caller, separately
            // from the image reference.
            g_free(pixels);
            g_object_unref(layer);
        }
    }
    report(state);
}

void timed(benchmark::internal::Benchmark* b)
{
    // A fixed count of two iterations replaces the library's own search for a long enough run.
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2);
}

BENCHMARK(BM_Save_ours)->Name("layered_tiff/save/ours")->Apply(timed);
BENCHMARK_CAPTURE(BM_Save_reference, one, true)->Name("layered_tiff/save/reference_1thread")->Apply(timed);
BENCHMARK_CAPTURE(BM_Save_reference, pool, false)->Name("layered_tiff/save/reference_threads")->Apply(timed);
BENCHMARK(BM_Open_ours)->Name("layered_tiff/open/ours")->Apply(timed);
BENCHMARK_CAPTURE(BM_Open_reference, one, true)->Name("layered_tiff/open/reference_1thread")->Apply(timed);
BENCHMARK_CAPTURE(BM_Open_reference, pool, false)->Name("layered_tiff/open/reference_threads")->Apply(timed);

}  // namespace

int main(int argc, char** argv)
{
    // libvips has to be running before any benchmark creates an image, so a failed start ends the
    // program with status 1.
    if (!qmbench::startVips(argv[0]))
        return 1;
    benchmark::Initialize(&argc, argv);
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.CheckStatus();
}
