// A 4000 x 3000 picture copied to the clipboard. Ours puts two formats
// there: the picture with its alpha as an LZW TIFF encoded in memory, and
// the picture laid over opaque white as a bottom-up 32-bit DIB. The TIFF
// holds the picture's premultiplied words as they are, as R, G, B, A bytes
// (labelled straight alpha, as the bridge's conversion writes them and paste
// reads them back), in libtiff's default strips. The peer does the same two
// jobs with libraries: libtiff encodes the same premultiplied words as an
// LZW TIFF in its default strips into memory (labelled associated alpha:
// neither side un-premultiplies), and pixman composes them OVER opaque
// white into a DIB-sized buffer, turning the words round on the way. Both
// on one thread, in milliseconds. Clock: wall time.
#include "app/shell/clipboard.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "ratio_reporter.h"

#include <pixman.h>
#include <tiffio.h>

#include <cstdint>
#include <cstring>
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
// A copy takes about half a second: at least two seconds a side, so that
// the ratio is a mean of several copies rather than of one.
constexpr double kSecondsASide = 2.0;

BENCHMARK(BM_ClipboardCopy_ours)
    ->Name("ClipboardCopy4000x3000/ours")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kSecondsASide)
    ->UseRealTime();

// A TIFF file in memory for libtiff's client procedures.
struct MemoryTiff {
    std::vector<unsigned char> bytes;
    std::size_t position = 0;

    static tmsize_t read(thandle_t, void*, tmsize_t) { return 0; }
    static tmsize_t write(thandle_t handle, void* data, tmsize_t size)
    {
        auto* file = static_cast<MemoryTiff*>(handle);
        if (file->bytes.size() < file->position + std::size_t(size))
            file->bytes.resize(file->position + std::size_t(size));
        std::memcpy(file->bytes.data() + file->position, data, std::size_t(size));
        file->position += std::size_t(size);
        return size;
    }
    static toff_t seek(thandle_t handle, toff_t offset, int whence)
    {
        auto* file = static_cast<MemoryTiff*>(handle);
        const std::size_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->bytes.size() : 0;
        file->position = base + std::size_t(offset);
        return toff_t(file->position);
    }
    static int close(thandle_t) { return 0; }
    static toff_t size(thandle_t handle) { return toff_t(static_cast<MemoryTiff*>(handle)->bytes.size()); }
    static int map(thandle_t, void**, toff_t*) { return 0; }
    static void unmap(thandle_t, void*, toff_t) {}
};

std::vector<unsigned char> libtiffBytes(const std::vector<std::uint32_t>& pixels)
{
    MemoryTiff file;
    file.bytes.reserve(pixels.size() * 4 + 4096);
    TIFF* tiff = TIFFClientOpen("memory", "w", &file, MemoryTiff::read, MemoryTiff::write, MemoryTiff::seek,
                                MemoryTiff::close, MemoryTiff::size, MemoryTiff::map, MemoryTiff::unmap);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    const std::uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    // The words hold bytes R, G, B, A in memory: TIFF's own order.
    for (int y = 0; y < kHeight; ++y)
        TIFFWriteScanline(tiff, const_cast<std::uint32_t*>(pixels.data() + std::size_t(y) * kWidth), std::uint32_t(y),
                          0);
    TIFFClose(tiff);
    return std::move(file.bytes);
}

// The picture OVER opaque white as a DIB: a 40-byte header, then the rows in
// the picture's own bottom-up order as B, G, R, A bytes.
std::vector<unsigned char> pixmanWhiteDib(const std::vector<std::uint32_t>& pixels)
{
    constexpr std::size_t kHeader = 40;
    std::vector<unsigned char> dib(kHeader + pixels.size() * 4);
    const std::int32_t header[10] = {40, kWidth, kHeight, 1 | (32 << 16), 0, 0, 0, 0, 0, 0};
    std::memcpy(dib.data(), header, sizeof header);
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8b8g8r8, kWidth, kHeight,
                                                    const_cast<std::uint32_t*>(pixels.data()), kWidth * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight,
                                                  reinterpret_cast<std::uint32_t*>(dib.data() + kHeader), kWidth * 4);
    const pixman_color_t white{0xffff, 0xffff, 0xffff, 0xffff};
    const pixman_rectangle16_t whole{0, 0, std::uint16_t(kWidth), std::uint16_t(kHeight)};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, to, &white, 1, &whole);
    pixman_image_composite32(PIXMAN_OP_OVER, from, nullptr, to, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    pixman_image_unref(from);
    pixman_image_unref(to);
    return dib;
}

void BM_ClipboardCopy_reference(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<unsigned char> tiff = libtiffBytes(words());
        std::vector<unsigned char> dib = pixmanWhiteDib(words());
        benchmark::DoNotOptimize(tiff.data());
        benchmark::DoNotOptimize(dib.data());
    }
}
BENCHMARK(BM_ClipboardCopy_reference)
    ->Name("ClipboardCopy4000x3000/reference")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kSecondsASide)
    ->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
