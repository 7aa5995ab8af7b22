// A 4000 x 3000 picture copied to the clipboard: a TIFF with its alpha, the
// picture laid over white, and that as a DIB. Beside it libtiff writes the
// same pixels as one uncompressed strip with TIFFWriteEncodedStrip. Both in
// milliseconds; the run ends with our time relative to libtiff's.
#include "app/shell/clipboard.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "ratio_reporter.h"

#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Premultiplied paint-core words, partly transparent, with some structure.
std::vector<std::uint32_t> pictureWords()
{
    std::vector<std::uint32_t> words(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t a = std::uint32_t(96 + ((x + y) & 159));
            const std::uint32_t r = (std::uint32_t(x * 255 / kWidth) * a) / 255,
                                g = (std::uint32_t(y * 255 / kHeight) * a) / 255,
                                b = (std::uint32_t(((x ^ y) & 63) * 4) * a) / 255;
            words[std::size_t(y) * kWidth + std::size_t(x)] = r | g << 8 | b << 16 | a << 24;
        }
    return words;
}

const std::vector<std::uint32_t>& words()
{
    static const std::vector<std::uint32_t> picture = pictureWords();
    return picture;
}

void BM_ClipboardCopy_ours(benchmark::State& state)
{
    gdiplusAcquire();
    ilImageRef image(new ilMBMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUInt8, ilInterleaved));
    std::memcpy(static_cast<ilMBMemoryImg*>(image.get())->getBuffer(), words().data(), words().size() * 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(ZnWinClipboard::instance().copyImage(image.get()));
    gdiplusRelease();
}
BENCHMARK(BM_ClipboardCopy_ours)->Name("ClipboardCopy4000x3000/ours")->Unit(benchmark::kMillisecond);

void BM_ClipboardCopy_reference(benchmark::State& state)
{
    std::string path = "/tmp/qm-clipboard-bench-" + std::to_string(::getpid()) + ".tif";
    std::vector<std::uint32_t> strip = words();
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        const std::uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kHeight);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        benchmark::DoNotOptimize(TIFFWriteEncodedStrip(tiff, 0, strip.data(), tmsize_t(strip.size() * 4)));
        TIFFClose(tiff);
    }
    ::unlink(path.c_str());
}
BENCHMARK(BM_ClipboardCopy_reference)->Name("ClipboardCopy4000x3000/reference")->Unit(benchmark::kMillisecond);

}  // namespace

QM_BENCHMARK_MAIN();
