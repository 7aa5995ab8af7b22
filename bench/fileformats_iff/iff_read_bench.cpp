// Decoding a 4096 x 4096 RGBA IFF picture in RLE-compressed tiles with our
// reader (the chunk library row by row, and the image file reader that makes
// a paint-core image of it) and with OpenImageIO's ImageInput reading the
// file into RGBA bytes; OpenImageIO also writes the file. Ours works on one
// thread; OpenImageIO runs once told to use one thread ("reference_1thread")
// and once with its default pool ("reference_threads"). Reports rows per
// second. Clock: wall time.
#include "fileformats/iff/iff_chunk_library.h"
#include "fileformats/iff/iff_file_io.h"
#include "ratio_reporter.h"

#include <OpenImageIO/imageio.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 4096;

// Flat bands that run-length coding packs, crossed by a stripe of noise it
// cannot, premultiplied as our images are.
std::vector<std::uint8_t> picture()
{
    std::vector<std::uint8_t> rgba(std::size_t(kSide) * kSide * 4);
    std::uint32_t noise = 2024u;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * kSide + std::size_t(x)) * 4];
            std::uint8_t a = 255, r = std::uint8_t(y / 32 * 29), g = std::uint8_t(x / 128 * 53), b = 90;
            if (std::abs(x - y) < 512) {
                noise = noise * 1103515245u + 12345u;
                a = std::uint8_t(128 + (noise >> 25));
                r = std::uint8_t(((noise >> 8) & 0xFF) * a / 255);
                g = std::uint8_t(((noise >> 16) & 0xFF) * a / 255);
                b = std::uint8_t(b * a / 255);
            }
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        }
    return rgba;
}

const std::string& file()
{
    static const std::string* path = [] {
        std::string folder = "/tmp/qm-iff-bench-XXXXXX";
        if (!::mkdtemp(&folder[0]))
            return new std::string;
        auto* name = new std::string(folder + "/picture.iff");
        const std::vector<std::uint8_t> rgba = picture();
        auto out = OIIO::ImageOutput::create(*name);
        OIIO::ImageSpec format(kSide, kSide, 4, OIIO::TypeDesc::UINT8);
        format.attribute("compression", "rle");
        if (!out || !out->open(*name, format) || !out->write_image(OIIO::TypeDesc::UINT8, rgba.data()) || !out->close())
            name->clear();
        return name;
    }();
    return *path;
}

// Every row of ours, file order, into `rgba`; false on any failure.
bool readOurs(std::vector<std::uint8_t>& rgba)
{
    IffImage* image = iffOpenImage(file().c_str());
    if (!image)
        return false;
    bool ok = iffSetImageBytes(image, 1) == 0;
    for (int y = 0; ok && y < kSide; ++y)
        ok = iffReadImageRow(image, &rgba[std::size_t(y) * kSide * 4], nullptr) == 0;
    iffCloseImage(image);
    return ok;
}

bool readReference(std::vector<std::uint8_t>& rgba)
{
    auto in = OIIO::ImageInput::open(file());
    return in && in->read_image(0, 0, 0, 4, OIIO::TypeDesc::UINT8, rgba.data()) && in->close();
}

// Both readers give the same pixels (ours bottom row first, in the file
// side's byte order B, G, R, A), so the two sides do the same work.
bool readersAgree()
{
    const std::size_t rowBytes = std::size_t(kSide) * 4;
    std::vector<std::uint8_t> ours(rowBytes * kSide), reference(rowBytes * kSide);
    if (!readOurs(ours) || !readReference(reference))
        return false;
    for (int y = 0; y < kSide; ++y) {
        const std::uint8_t* b = &ours[std::size_t(y) * rowBytes];
        const std::uint8_t* r = &reference[std::size_t(kSide - 1 - y) * rowBytes];
        for (std::size_t i = 0; i < rowBytes; i += 4)
            if (b[i] != r[i + 2] || b[i + 1] != r[i + 1] || b[i + 2] != r[i] || b[i + 3] != r[i + 3])
                return false;
    }
    return true;
}

void rowsPerSecond(benchmark::State& state)
{
    state.counters["rows/s"] =
        benchmark::Counter(double(kSide) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Rows_ours(benchmark::State& state)
{
    std::vector<std::uint8_t> rgba(std::size_t(kSide) * kSide * 4);
    for (auto _ : state)
        if (!readOurs(rgba))
            state.SkipWithError("read failed");
    rowsPerSecond(state);
}

void BM_Image_ours(benchmark::State& state)
{
    for (auto _ : state)
        if (!kyIffFileIO::readImage(kyOS::Filename(file().c_str())))
            state.SkipWithError("read failed");
    rowsPerSecond(state);
}

int defaultOiioThreads = 0;

void BM_Rows_reference(benchmark::State& state, bool oneThread)
{
    OIIO::attribute("threads", oneThread ? 1 : defaultOiioThreads);
    std::vector<std::uint8_t> rgba(std::size_t(kSide) * kSide * 4);
    for (auto _ : state)
        if (!readReference(rgba))
            state.SkipWithError("read failed");
    rowsPerSecond(state);
}

void timed(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime(); }

}  // namespace

BENCHMARK(BM_Rows_ours)->Name("iff/rows/ours")->Apply(timed);
BENCHMARK_CAPTURE(BM_Rows_reference, one, true)->Name("iff/rows/reference_1thread")->Apply(timed);
BENCHMARK_CAPTURE(BM_Rows_reference, pool, false)->Name("iff/rows/reference_threads")->Apply(timed);
BENCHMARK(BM_Image_ours)->Name("iff/image/ours")->Apply(timed);
BENCHMARK_CAPTURE(BM_Rows_reference, one, true)->Name("iff/image/reference_1thread")->Apply(timed);
BENCHMARK_CAPTURE(BM_Rows_reference, pool, false)->Name("iff/image/reference_threads")->Apply(timed);

int main(int argc, char** argv)
{
    OIIO::getattribute("threads", defaultOiioThreads);
    benchmark::Initialize(&argc, argv);
    if (file().empty()) {
        std::fprintf(stderr, "could not write the IFF picture with OpenImageIO\n");
        return 1;
    }
    if (!readersAgree()) {
        std::fprintf(stderr, "our reader and OpenImageIO's disagree on the picture\n");
        return 1;
    }
    qmbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string folder = file().substr(0, file().rfind('/'));
    std::remove(file().c_str());
    ::rmdir(folder.c_str());
    return reporter.CheckStatus();
}
