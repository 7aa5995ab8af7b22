// Decode and encode speed (megapixels per second) of our codec layer at 1
// and 16 megapixels, for PNG, JPEG at quality 90, BMP, GIF and TIFF (LZW),
// beside peers that do the same job:
// - libvips in process, from a file into memory and from memory into an
//   encoded buffer, with the same libraries underneath for PNG, JPEG and
//   TIFF; once told to use one thread ("reference_1thread") and once with
//   its default pool ("reference_threads"). libvips reaches BMP through
//   ImageMagick and writes GIF through cgif with its own quantizer, so it
//   is no fair peer for those two and is not run for them;
// - PIL ("reference_pil") in one Python process that times its own
//   repetitions, for every format but GIF encoding: PIL's GIF encoder
//   builds an adaptive palette where ours maps to a fixed colour cube, so
//   that row ("pil_other_palette") is shown without a ratio. Ours decodes
//   a GIF into 32-bit B, G, R, A words; PIL's load leaves palette indices
//   (one byte a pixel), so its timed GIF decode also converts the picture
//   to RGBA words (pil_timer.py), the same pixels ours produces.
// Every encoding row shows the size of the file it wrote (file_bytes), so
// that speed is compared at a like size.
// Clock: the benchmark's own timing, which is the CPU time of every thread
// of the process doing the work (CLOCK_PROCESS_CPUTIME_ID here, Python's
// process_time in PIL's process), so that libvips's worker threads count.
// Then the bridge round trip beside the in-process path, by wall time: the
// bridge's work happens in another process.
#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "platform/gdiplus/gdiplus.h"
#include "ratio_reporter.h"
#include "vips_threads.h"

#include <vips/vips.h>

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Format {
    const char* name;
    const char* extension;
    Gdiplus::GUID id;
    const char* pilName;
};

const Format kFormats[] = {{"png", ".png", Gdiplus::ImageFormatPNG, "PNG"},
                           {"jpeg", ".jpg", Gdiplus::ImageFormatJPEG, "JPEG"},
                           {"bmp", ".bmp", Gdiplus::ImageFormatBMP, "BMP"},
                           {"gif", ".gif", Gdiplus::ImageFormatGIF, "GIF"},
                           {"tiff", ".tif", Gdiplus::ImageFormatTIFF, "TIFF"}};

// Made once and never destroyed: the summary removes it at exit.
std::string folder()
{
    static const std::string* path = [] {
        std::string pattern = "/tmp/qm-codec-bench-XXXXXX";
        return new std::string(::mkdtemp(&pattern[0]));
    }();
    return *path;
}

int sideFor(int megapixels) { return megapixels == 1 ? 1024 : 4096; }

// A smooth opaque picture with some texture, like a painting.
std::vector<std::uint32_t> pictureWords(int side)
{
    std::vector<std::uint32_t> words(std::size_t(side) * std::size_t(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            words[std::size_t(y) * std::size_t(side) + std::size_t(x)] =
                0xff000000u | (std::uint32_t((x * 255) / side) << 16) | (std::uint32_t((y * 255) / side) << 8) |
                std::uint32_t(((x ^ y) & 31) * 4);
    return words;
}

std::unique_ptr<Gdiplus::Bitmap> bitmapOf(int side)
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(side, side));
    Gdiplus::BitmapData data;
    bitmap->LockBits(nullptr, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data);
    const std::vector<std::uint32_t> words = pictureWords(side);
    std::copy(words.begin(), words.end(), static_cast<std::uint32_t*>(data.Scan0));
    bitmap->UnlockBits(&data);
    return bitmap;
}

Gdiplus::EncoderParameters* quality90()
{
    static std::int32_t quality = 90;
    static Gdiplus::EncoderParameters parameters{
        1, {{Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong, &quality}}};
    return &parameters;
}

// The sample file of a format and size, written once by our encoder.
std::string sampleFile(const Format& format, int megapixels)
{
    const std::string path = folder() + "/sample" + std::to_string(megapixels) + format.extension;
    std::ifstream probe(path);
    if (!probe) {
        const std::u16string wide(path.begin(), path.end());
        bitmapOf(sideFor(megapixels))->Save(wide.c_str(), &format.id, quality90());
    }
    return path;
}

double processSeconds()
{
    timespec now;
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Removes the sample files and their folder at exit.
void removeSamples()
{
    const std::string path = folder();
    if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                ::unlink((path + "/" + entry->d_name).c_str());
        ::closedir(dir);
    }
    ::rmdir(path.c_str());
}

struct SampleRemover {
    ~SampleRemover() { removeSamples(); }
};
const SampleRemover sampleRemover;

// The file a peer decodes for the picture it then encodes: the format's own
// sample, unless that format loses detail (JPEG), whose decoded picture is
// smoother than ours and would be coded smaller and faster; then the PNG
// sample of the same picture.
std::string encodeSourceFile(const Format& format, int megapixels)
{
    return sampleFile(format.id == Gdiplus::ImageFormatJPEG ? kFormats[0] : format, megapixels);
}

// Runs one timed step per iteration on the process clock.
template <typename Step>
void timed(benchmark::State& state, int megapixels, Step step)
{
    double total = 0;
    for (auto _ : state) {
        const double start = processSeconds();
        step();
        const double seconds = processSeconds() - start;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double pixels = double(sideFor(megapixels)) * double(sideFor(megapixels));
    const double rate = total > 0 ? pixels / 1e6 * double(state.iterations()) / total : 0;
    state.counters["MP/s"] = rate;
}

void decodeOurs(benchmark::State& state, const Format& format, int megapixels)
{
    const std::string path = sampleFile(format, megapixels);
    const std::u16string wide(path.begin(), path.end());
    timed(state, megapixels, [&wide] {
        Gdiplus::Bitmap bitmap(wide.c_str());
        Gdiplus::BitmapData data;
        bitmap.LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data);
        benchmark::DoNotOptimize(data.Scan0);
        bitmap.UnlockBits(&data);
    });
}

void decodeVips(benchmark::State& state, const Format& format, int megapixels, bool oneThread)
{
    qmbench::useVipsThreads(oneThread);
    const std::string path = sampleFile(format, megapixels);
    timed(state, megapixels, [&path] {
        VipsImage* image = vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        size_t size = 0;
        void* pixels = image ? vips_image_write_to_memory(image, &size) : nullptr;
        benchmark::DoNotOptimize(pixels);
        g_free(pixels);
        if (image)
            g_object_unref(image);
    });
}

void encodeOurs(benchmark::State& state, const Format& format, int megapixels)
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap = bitmapOf(sideFor(megapixels));
    std::uint64_t fileBytes = 0;
    timed(state, megapixels, [&bitmap, &format, &fileBytes] {
        Gdiplus::IStream* stream = nullptr;
        Gdiplus::CreateStreamOnHGlobal(nullptr, 1, &stream);
        bitmap->Save(stream, &format.id, quality90());
        fileBytes = stream->Size();
        stream->Release();
    });
    state.counters["file_bytes"] = double(fileBytes);
}

void encodeVips(benchmark::State& state, const Format& format, int megapixels, bool oneThread)
{
    qmbench::useVipsThreads(oneThread);
    const std::string path = encodeSourceFile(format, megapixels);
    VipsImage* source = vips_image_new_from_file(path.c_str(), nullptr);
    VipsImage* image = nullptr;
    vips_copy_file(source, &image, nullptr);  // decoded once, in memory
    // PNG rows filtered as ours are (none, sub, up or Paeth, whichever
    // leaves the smallest sum; the flags 8, 16, 32 and 128), at the same
    // level; TIFF without a predictor, as ours and PIL's are (libvips
    // otherwise differences the rows and codes a tenth of the data); JPEG
    // with its colour at half resolution both ways, as ours and PIL's are
    // (libvips keeps it whole from quality 90 up).
    const std::string options = format.id == Gdiplus::ImageFormatJPEG   ? "[Q=90,subsample_mode=on]"
                                : format.id == Gdiplus::ImageFormatTIFF ? "[compression=lzw,predictor=none]"
                                : format.id == Gdiplus::ImageFormatPNG  ? "[compression=6,filter=184]"
                                                                        : "";
    const std::string suffix = format.extension + options;
    size_t fileBytes = 0;
    timed(state, megapixels, [image, &suffix, &fileBytes] {
        void* bytes = nullptr;
        size_t size = 0;
        vips_image_write_to_buffer(image, suffix.c_str(), &bytes, &size, nullptr);
        fileBytes = size;
        g_free(bytes);
    });
    state.counters["file_bytes"] = double(fileBytes);
    g_object_unref(image);
    g_object_unref(source);
}

// PIL runs in one Python process that times its own repetitions by the
// process's CPU time.
void viaPil(benchmark::State& state, const Format& format, int megapixels, const char* mode)
{
    const std::string path = mode[0] == 'e' ? encodeSourceFile(format, megapixels) : sampleFile(format, megapixels);
    const std::string command = std::string("/usr/bin/python3 " QM_PIL_TIMER " ") + mode + " " + path + " " +
                                format.pilName + (megapixels == 1 ? " 10" : " 2");
    for (auto _ : state) {
        double seconds = 0;
        double fileBytes = 0;
        if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
            if (std::fscanf(pipe, "%lf %lf", &seconds, &fileBytes) != 2)
                seconds = 0;
            ::pclose(pipe);
        }
        state.SetIterationTime(seconds);
        const double pixels = double(sideFor(megapixels)) * double(sideFor(megapixels));
        state.counters["MP/s"] = seconds > 0 ? pixels / 1e6 / seconds : 0;
        if (mode[0] == 'e')
            state.counters["file_bytes"] = fileBytes;
    }
}

void bridgeRoundTrip(benchmark::State& state, bool throughBridge)
{
    const int side = 1024;
    std::vector<std::uint32_t> words = pictureWords(side);
    ilImageRef image(new ilMBMemoryImg(words.data(), ilSize(side, side, 1, 4), ilUInt8, ilInterleaved));
    const std::string path = folder() + "/bridge.png";
    const std::u16string wide(path.begin(), path.end());
    // Wall time: the bridge's work happens in another process.
    for (auto _ : state) {
        if (throughBridge) {
            BridgeSaveToFile(image.get(), wide, u"PNG", nullptr);
            ilImageRef back(BridgeOpenFromFile(wide, u"", nullptr));
            benchmark::DoNotOptimize(back.get());
        } else {
            std::unique_ptr<Gdiplus::Bitmap> bitmap(ilImageToGdiplusBitmap(image.get(), true));
            bitmap->Save(wide.c_str(), &Gdiplus::ImageFormatPNG);
            ilImageRef back(ilImageFromFile(wide, nullptr, nullptr, true));
            benchmark::DoNotOptimize(back.get());
        }
    }
}

void registerAll()
{
    for (const Format& format : kFormats)
        for (int megapixels : {1, 16}) {
            const std::string tail = std::string(format.name) + "/" + std::to_string(megapixels) + "MP/";
            const bool vipsIsFair = format.id != Gdiplus::ImageFormatBMP && format.id != Gdiplus::ImageFormatGIF;
            for (const char* job : {"decode", "encode"}) {
                const bool decode = job[0] == 'd';
                const std::string base = job + ("/" + tail);
                if (vipsIsFair)
                    for (bool oneThread : {true, false})
                        benchmark::RegisterBenchmark(
                            (base + (oneThread ? qmbench::kReferenceOneThread : qmbench::kReferenceDefaultThreads))
                                .c_str(),
                            decode ? decodeVips : encodeVips, format, megapixels, oneThread)
                            ->UseManualTime()
                            ->Unit(benchmark::kMillisecond);
                const bool pilIsFair = decode || format.id != Gdiplus::ImageFormatGIF;
                benchmark::RegisterBenchmark((base + (pilIsFair ? "reference_pil" : "pil_other_palette")).c_str(),
                                             viaPil, format, megapixels, job)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark((base + "ours").c_str(), decode ? decodeOurs : encodeOurs, format,
                                             megapixels)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    benchmark::RegisterBenchmark("bridge_round_trip/png/1MP/bridge", bridgeRoundTrip, true)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bridge_round_trip/png/1MP/in_process", bridgeRoundTrip, false)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

struct Setup {
    Setup()
    {
        PCoreMemStartup();
        gdiplusAcquire();
        qmbench::startVips("codec_bench");
        bridgeClientSettings().program = QM_BRIDGE_PROGRAM;
        registerAll();
    }
};
const Setup setup;

}  // namespace

QM_BENCHMARK_MAIN()
