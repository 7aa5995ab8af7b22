/*
 * Implements the helpers the gallery tests share and, through a static initializer, opens the
 * codec session for the whole test program. Pictures are computed from their coordinates and a
 * seed, then written through the image file manager. Notices may arrive on a loader's thread, so
 * the observer records them under a mutex and wakes its waiters after each one.
 */
#include "gallery/browser/tests/gallery_test_support.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/manager/image_file_manager.h"
#include "fileformats/tiff/image_rows.h"
#include "foundation/files/filename.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

namespace {
// The platform codecs read and write the works on every thread.
class CodecSession : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(gdiplusAcquire()); }
    void TearDown() override { gdiplusRelease(); }
};
// Registered before main runs, so the session is open before the first test and closed after the
// last. The framework owns the object and deletes it.
const auto* const codecSession = ::testing::AddGlobalTestEnvironment(new CodecSession);
}  // namespace

ScratchFolder::ScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. The string must be writable because mkdtemp
    // fills in the six X's in place.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gallery.XXXXXX";
    path = ::mkdtemp(&pattern[0]) ? pattern : std::string();
}

ScratchFolder::~ScratchFolder()
{
    // An empty path means that no folder could be made, and then nothing is removed.
    if (!path.empty())
        std::system(("rm -rf '" + path + "'").c_str());
}

ilImageRef testPicture(int width, int height, int seed)
{
    // One row after another from y = 0, with y * 3 + seed in bits 0-7 and x + seed in bits 8-15,
    // both modulo 256. With seed 5, pixel (127, 127) holds 386 - 256 = 130 and 132.
    ilImageRef image(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    std::vector<std::uint32_t> words(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words[std::size_t(y) * width + x] =
                0xFF000000u | std::uint32_t((x + seed) & 255) << 8 | std::uint32_t((y * 3 + seed) & 255);
    writeImageBox(image.get(), PixelBox{0, 0, width, height}, words.data());
    return image;
}

bool writePicture(const std::string& path, int width, int height, int seed)
{
    // Just "png" in lower case selects PNG; other endings are written as TIFF.
    const std::string ext = path.substr(path.rfind('.') + 1);
    const std::string format = ext == "png" ? "PNG" : "TIFF";
    ilImageRef image = testPicture(width, height, seed);
    return kyImageFileManager::get().writeFlatImage(image.get(), kyOS::Filename(path.c_str()), format, nullptr);
}

std::uint32_t firstPixel(ilImage* image)
{
    std::uint32_t word = 0;
    readImageBox(image, PixelBox{0, 0, 1, 1}, &word);
    return word;
}

bool eventually(const std::function<bool()>& test)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tried before the clock is read, so one that already holds costs no wait.
    while (!test()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        ::usleep(1000);
    }
    return true;
}

void RecordingObserver::itemChanged(const kyString::IString& name, int kind)
{
    std::lock_guard<std::mutex> held(m_mutex);
    m_notices.emplace_back(kyString::IString(name).asChar(kyString::UTF8Encoding), kind);
    m_changed.notify_all();
}

std::vector<RecordingObserver::Notice> RecordingObserver::notices()
{
    std::lock_guard<std::mutex> held(m_mutex);
    // A copy, so the caller can go through it while more notices arrive.
    return m_notices;
}

bool RecordingObserver::waitUntil(const std::function<bool(const std::vector<Notice>&)>& test)
{
    // The test runs with the mutex held, so it must not call back into this observer: the mutex is
    // not recursive and would deadlock.
    std::unique_lock<std::mutex> held(m_mutex);
    return m_changed.wait_for(held, std::chrono::seconds(10), [&] { return test(m_notices); });
}

bool RecordingObserver::waitFor(const std::string& name, int kind)
{
    // Searches all notices recorded so far, so one that arrived before the call satisfies it at
    // once.
    return waitUntil([&](const std::vector<Notice>& seen) {
        for (const auto& notice : seen)
            if (notice.first == name && notice.second == kind)
                return true;
        return false;
    });
}
