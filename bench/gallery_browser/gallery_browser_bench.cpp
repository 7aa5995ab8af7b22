// Thumbnails per second: the gallery's loader step for every work of a
// folder of 200 (half TIFF, half PNG, 512 x 384): read the flat picture,
// fit it to 256 x 256, write the thumbnail as PNG; beside libvips'
// vips_thumbnail and vips_pngsave of the same files in the same run. Wall
// time; libvips once with one thread and once with its own pool.
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/manager/image_file_manager.h"
#include "fileformats/tiff/image_rows.h"
#include "foundation/files/filename.h"
#include "gallery/browser/fit_image_to_box.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "ratio_reporter.h"
#include "vips_threads.h"

#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Writes a folder of generated pictures once, then times turning all of them into PNG thumbnails,
// with the program's own image code and with libvips. Both sides read the same files from the
// shared Fixture and write under different names in the same folder. The folder is removed when
// the Fixture is destroyed at normal exit.
const int kWorks = 200;
const int kWidth = 512;
const int kHeight = 384;

struct Fixture {
    Fixture()
    {
        // Acquired before the first picture is written through the image file manager below.
        gdiplusAcquire();
        qmbench::startVips("gallery_browser_bench");
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gallery_bench.XXXXXX";
        // mkdtemp fills in the X characters in place, so it needs a writable buffer, and pattern
        // then holds the real path. If it fails, folder stays empty and the destructor removes
        // nothing.
        folder = ::mkdtemp(&pattern[0]) ? pattern : std::string();
        ilImageRef picture(new ilMBMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUInt8, ilInterleaved));
        std::vector<std::uint32_t> words(std::size_t(kWidth) * kHeight);
        for (int i = 0; i < kWorks; ++i) {
            // The index shifts the pattern so that neighbouring works differ. For work 1 at x =
            // 100, y = 50 the lower three bytes are 301 & 255 = 45, 100 ^ 50 = 86 and 57, giving
            // 0xFF2D5639.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    words[std::size_t(y) * kWidth + x] = 0xFF000000u | std::uint32_t((x * 3 + i) & 255) << 16 |
                                                         std::uint32_t((x ^ y) & 255) << 8 |
                                                         std::uint32_t((y + i * 7) & 255);
            writeImageBox(picture.get(), PixelBox{0, 0, kWidth, kHeight}, words.data());
            // Even indices become TIFF and odd ones PNG, 100 of each; the extension and the format
            // name have to agree.
            const bool tiff = i % 2 == 0;
            const std::string path = folder + "/work" + std::to_string(i) + (tiff ? ".tif" : ".png");
            kyImageFileManager::get().writeFlatImage(picture.get(), kyOS::Filename(path.c_str()), tiff ? "TIFF" : "PNG",
                                                     nullptr);
            works.push_back(path);
        }
    }
    ~Fixture()
    {
        // The single quotes keep a path with spaces together as one argument.
        if (!folder.empty())
            std::system(("rm -rf '" + folder + "'").c_str());
    }
    std::string thumbnail(int i, const char* side) const
    {
        // side keeps the two outputs apart: work 3 gives thumb_ours3.png and thumb_vips3.png.
        // Later iterations overwrite the same names.
        return folder + "/thumb_" + side + std::to_string(i) + ".png";
    }
    std::string folder;
    std::vector<std::string> works;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Thumbnails_ours(benchmark::State& state)
{
    // Fetched before the loop, so that writing the 200 source files is not timed.
    Fixture& f = fixture();
    for (auto _ : state) {
        for (int i = 0; i < kWorks; ++i) {
            std::string format;
            ilImageRef image =
                kyImageFileManager::get().readFlatImage(kyOS::Filename(f.works[i].c_str()), format, nullptr);
            ilImageRef thumbnail = fitImageToBox(image.get(), 256);
            kyImageFileManager::get().writeFlatImage(thumbnail.get(), kyOS::Filename(f.thumbnail(i, "ours").c_str()),
                                                     "PNG", nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kWorks);
}

void BM_Thumbnails_reference(benchmark::State& state, bool oneThread)
{
    qmbench::useVipsThreads(oneThread);
    Fixture& f = fixture();
    for (auto _ : state) {
        for (int i = 0; i < kWorks; ++i) {
            VipsImage* out = nullptr;
            // With only a width given, libvips fits the picture into a 256 x 256 square, so 512 x
            // 384 becomes 256 x 192. Zero means success; otherwise there is no image to save or
            // release.
            if (vips_thumbnail(f.works[i].c_str(), &out, 256, nullptr) == 0) {
                vips_pngsave(out, f.thumbnail(i, "vips").c_str(), nullptr);
                g_object_unref(out);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kWorks);
}

// Wall time is used because the default clock counts only the main thread's CPU time and would
// miss libvips's workers.
BENCHMARK(BM_Thumbnails_ours)->Name("Thumbnails/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Thumbnails_reference, one, true)
    ->Name(std::string("Thumbnails/") + qmbench::kReferenceOneThread)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Thumbnails_reference, pool, false)
    ->Name(std::string("Thumbnails/") + qmbench::kReferenceDefaultThreads)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

QM_BENCHMARK_MAIN();
