// Saving and opening a 4096 x 4096 document of 10 layers as PSD (PackBits
// planes) and as GLD (one zlib stream) to and from a file, beside
// ImageMagick (Magick++) writing the same composite and layers as a PSD with
// RLE compression and reading them back into RGBA bytes; ImageMagick runs
// once told to use one thread ("reference_1thread") and once with its
// default OpenMP threads ("reference_threads"). Ours works on one thread.
// Reports megabytes of pixels per second, the file size and the process's
// peak resident size. Clock: CPU time of every thread of the process.
#include "fileformats/gld/gld_format.h"
#include "fileformats/psd/psd_reader.h"
#include "fileformats/psd/psd_writer.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "ratio_reporter.h"
#include "scratch_folder.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef QM_WITH_MAGICK
#include <Magick++.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 10;

std::string folder()
{
    static const BenchScratchFolder path("qm-psd-bench");
    return path.path();
}

// Layer i: bands of flat colour (which PackBits packs well) crossed by a
// noisy, half-transparent stripe whose width grows with i.
ilImageRef layerImage(int i)
{
    auto* image = new ilMBMemoryImg(ilSize(kSide, kSide, 1, 4), ilUInt8, ilInterleaved);
    auto* words = static_cast<std::uint32_t*>(image->getBuffer());
    std::uint32_t noise = 12345u + std::uint32_t(i);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint32_t w = 0xFF000000u | std::uint32_t((y / 64 + i) * 37 & 0xFF) << (8 * (i % 3));
            if (std::abs(x - y) < 64 * (i + 1)) {
                noise = noise * 1103515245u + 12345u;
                const std::uint32_t a = 96 + (noise >> 25);
                w = a << 24 | ((noise >> 8) & 0xFF) * a / 255 | ((noise >> 16) & 0xFF) * a / 255 << 8;
            }
            words[std::size_t(y) * kSide + std::size_t(x)] = w;
        }
    return ilImageRef(image);
}

struct Fixture {
    Fixture()
    {
        document.width = document.height = kSide;
        for (int i = 0; i < kLayers; ++i) {
            kyLayerRecord layer;
            layer.name = "Layer " + std::to_string(i + 1);
            layer.image = layerImage(i);
            document.layers.push_back(layer);
        }
        composite = layerImage(kLayers);
    }
    kyLayeredDocument document;
    ilImageRef composite;
};

Fixture& fixture()
{
    static Fixture* f = new Fixture;
    return *f;
}

double pixelMegabytes() { return double(kSide) * kSide * 4 * (kLayers + 1) / 1e6; }

void report(benchmark::State& state, const std::string& path)
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    struct stat status;
    state.counters["MB/s"] =
        benchmark::Counter(pixelMegabytes() * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peakRSS_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = ::stat(path.c_str(), &status) == 0 ? double(status.st_size) / 1e6 : 0.0;
}

void BM_SavePsd_ours(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string path = folder() + "/ours.psd";
    for (auto _ : state)
        if (!writePsdDocument(path, f.composite.get(), f.document, nullptr, nullptr))
            state.SkipWithError("save failed");
    report(state, path);
}

void BM_OpenPsd_ours(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string path = folder() + "/ours.psd";
    writePsdDocument(path, f.composite.get(), f.document, nullptr, nullptr);
    for (auto _ : state)
        if (!readPsdDocument(path, nullptr, nullptr).loaded)
            state.SkipWithError("open failed");
    report(state, path);
}

void BM_SaveGld_ours(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string path = folder() + "/ours.gld";
    for (auto _ : state)
        if (!writeGldDocument(path, f.composite.get(), f.document))
            state.SkipWithError("save failed");
    report(state, path);
}

void BM_OpenGld_ours(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string path = folder() + "/ours.gld";
    writeGldDocument(path, f.composite.get(), f.document);
    for (auto _ : state)
        if (!readGldDocument(path, true).loaded)
            state.SkipWithError("open failed");
    report(state, path);
}

#ifdef QM_WITH_MAGICK
// ImageMagick keeps each picture at 16 bits a channel: the 11 pictures take
// 1.5 GB, more than the memory, map and disk limits of Debian's default
// policy together, and this version aborts (an assertion in
// ResetImagePixels) instead of reporting the refused pixel cache. A policy
// file of our own, found first on the configure path, lets it keep the whole
// document in memory as we do.
void allowMagickTheWholeDocument()
{
    const std::string path = folder() + "/policy.xml";
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        std::fputs(
            "<policymap>\n"
            "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
            "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
            "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
            "</policymap>\n",
            file);
        std::fclose(file);
        ::setenv("MAGICK_CONFIGURE_PATH", folder().c_str(), 1);
    }
}

// Whether ImageMagick may hold the composite and every layer at once; a
// stricter policy than ours would make it abort while making them.
bool magickHasRoom()
{
    const MagickCore::MagickSizeType need = MagickCore::MagickSizeType(kSide) * kSide * 4 * sizeof(Magick::Quantum) *
                                            MagickCore::MagickSizeType(kLayers + 1) * 2;
    const MagickCore::MagickSizeType room = MagickCore::GetMagickResourceLimit(MagickCore::MemoryResource) +
                                            MagickCore::GetMagickResourceLimit(MagickCore::MapResource);
    return room >= need;
}

// The composite first, then the layers: ImageMagick's layered PSD.
std::vector<Magick::Image> magickImages()
{
    Fixture& f = fixture();
    std::vector<Magick::Image> images;
    images.reserve(kLayers + 1);
    const auto add = [&](ilImage* image) {
        auto* words = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(image)->getBuffer());
        images.emplace_back(kSide, kSide, "RGBA", Magick::CharPixel, words);
        images.back().compressType(Magick::RLECompression);
    };
    add(f.composite.get());
    for (const kyLayerRecord& l : f.document.layers)
        add(l.image.get());
    return images;
}

MagickCore::MagickSizeType defaultMagickThreads = 1;

void MagickThreads(bool one) { Magick::ResourceLimits::thread(one ? 1 : defaultMagickThreads); }

void BM_SavePsd_reference(benchmark::State& state, bool oneThread)
{
    MagickThreads(oneThread);
    const std::string path = folder() + "/magick.psd";
    if (!magickHasRoom()) {
        state.SkipWithError("ImageMagick's resource policy is too small for the document");
        return;
    }
    for (auto _ : state) {
        std::vector<Magick::Image> images = magickImages();
        Magick::writeImages(images.begin(), images.end(), "psd:" + path);
    }
    report(state, path);
}

void BM_OpenPsd_reference(benchmark::State& state, bool oneThread)
{
    MagickThreads(oneThread);
    const std::string path = folder() + "/magick.psd";
    if (!magickHasRoom()) {
        state.SkipWithError("ImageMagick's resource policy is too small for the document");
        return;
    }
    std::vector<Magick::Image> images = magickImages();
    Magick::writeImages(images.begin(), images.end(), "psd:" + path);
    std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        std::vector<Magick::Image> read;
        Magick::readImages(&read, path);
        for (Magick::Image& image : read)
            image.write(0, 0, image.columns(), image.rows(), "RGBA", Magick::CharPixel, pixels.data());
    }
    report(state, path);
}
#endif

void timed(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2);
}

}  // namespace

BENCHMARK(BM_SavePsd_ours)->Name("psd/save/ours")->Apply(timed);
BENCHMARK(BM_OpenPsd_ours)->Name("psd/open/ours")->Apply(timed);
BENCHMARK(BM_SaveGld_ours)->Name("gld/save")->Apply(timed);
BENCHMARK(BM_OpenGld_ours)->Name("gld/open")->Apply(timed);
#ifdef QM_WITH_MAGICK
BENCHMARK_CAPTURE(BM_SavePsd_reference, one, true)->Name("psd/save/reference_1thread")->Apply(timed);
BENCHMARK_CAPTURE(BM_SavePsd_reference, pool, false)->Name("psd/save/reference_threads")->Apply(timed);
BENCHMARK_CAPTURE(BM_OpenPsd_reference, one, true)->Name("psd/open/reference_1thread")->Apply(timed);
BENCHMARK_CAPTURE(BM_OpenPsd_reference, pool, false)->Name("psd/open/reference_threads")->Apply(timed);
#endif

int main(int argc, char** argv)
{
#ifdef QM_WITH_MAGICK
    allowMagickTheWholeDocument();
    Magick::InitializeMagick(argv[0]);
    defaultMagickThreads = Magick::ResourceLimits::thread();
#endif
    benchmark::Initialize(&argc, argv);
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.CheckStatus();
}
