// The real bridge program: requests written by an outside program, refused
// malformed requests, and the client's calls through it agreeing with the
// in-process decoder.
#include "bridge/bridge_handlers.h"
#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// An unset and an empty TMPDIR both mean /tmp. The variable is read on every call, so after
// useOwnTempFolder this names the test's own folder.
std::string tempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Tests of one label run in parallel in one folder; each takes a folder of
// its own as its temporary folder, so counting files there is safe.
void useOwnTempFolder()
{
    // mkdtemp replaces the X's in place, so the same string then holds the finished path. A second
    // test in the same process nests its folder in the first one's, because tempFolder already
    // returns that.
    std::string pattern = tempFolder() + "/test-XXXXXX";
    if (::mkdtemp(&pattern[0]))
        ::setenv("TMPDIR", pattern.c_str(), 1);
}

// Runs one named case of the Python script against the built program. The result is a wait status:
// 0 means that the script ran and exited with 0. The name reaches the shell unquoted, so it must
// be a single plain word.
int requests(const char* name)
{
    return std::system((std::string("/usr/bin/python3 " QM_BRIDGE_REQUESTS " " QM_BRIDGE_PROGRAM " ") + name).c_str());
}

// A set, because readdir promises no order. "." and ".." are included, which does no harm when two
// listings are compared; a folder that cannot be opened gives an empty set.
std::set<std::string> folderEntries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            names.insert(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// Packs the rows without gaps, row 0 first and one word per pixel, so that pictures can be
// compared with == however they are stored.
std::vector<std::uint32_t> wordsOf(ilImage* image)
{
    const int width = image->getXsize(), height = image->getYsize();
    std::vector<std::uint32_t> words(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        readImageRow(image, y, words.data() + std::size_t(y) * std::size_t(width), width);
    return words;
}

class BridgeProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that temporary files made by the later steps and by the bridge land in
        // the test's own folder.
        useOwnTempFolder();
        PCoreMemStartup();
        ASSERT_TRUE(gdiplusAcquire());
        bridgeClientSettings().program = QM_BRIDGE_PROGRAM;
    }
    void TearDown() override { gdiplusRelease(); }
};

}  // namespace

TEST(BridgeRequests, OneByOneAndThreeRowsRoundTrip) { EXPECT_EQ(0, requests("round_trips")); }
TEST(BridgeRequests, ResolutionQualityAndTheSwitchInCapitals) { EXPECT_EQ(0, requests("resolution_and_quality")); }
TEST(BridgeRequests, MalformedRequestsAreRefusedWithoutTrace) { EXPECT_EQ(0, requests("malformed")); }
TEST(BridgeRequests, SaveTakesStraightColour) { EXPECT_EQ(0, requests("save_takes_straight_colour")); }
TEST(BridgeRequests, OpenPremultipliesPngOnly) { EXPECT_EQ(0, requests("open_premultiplies_png_only")); }
TEST(BridgeRequests, LargePicturesAreNotDecoded) { EXPECT_EQ(0, requests("large_pictures_are_not_decoded")); }
TEST(BridgeRequests, AnUnwritableResponseFailsAndOnlyRegularFilesAreRead)
{
    EXPECT_EQ(0, requests("unwritable_response_and_unreadable_files"));
}

TEST_F(BridgeProgram, ClientAndInProcessDecoderAgreeOnTranslucentPixels)
{
    // The space and the two- and three-byte UTF-8 characters check that such a path survives the
    // way to the bridge. The quotes below keep the shell from splitting it.
    const std::string folder = tempFolder() + "/a folder \xc3\xa4\xe6\xbc\xa2";
    ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "'").c_str()));
    // Premultiplied, with alpha in the top byte and red in the lowest, so no colour byte exceeds
    // its alpha: 0x80000080 is pure red at half opacity. Alphas 0 and 1 are the extreme cases.
    const std::uint32_t words[6] = {0x80000080u, 0xff00ff00u, 0x40102030u, 0, 0xffffffffu, 0x01010101u};
    ilImageRef image(new ilMBMemoryImg(const_cast<std::uint32_t*>(words), ilSize(3, 2, 1, 4), ilUInt8, ilInterleaved));
    // Taken after the picture folder was made, so at the end only leftover temporary files could
    // make a difference.
    const std::set<std::string> before = folderEntries(tempFolder());
    for (const char* format : {"PNG", "TIFF", "BMP"}) {
        SCOPED_TRACE(format);
        const std::u16string path = bridgeUtf16(folder + "/picture." + format);
        BridgeImageHeader header;
        header.clear();
        header.setResolutionUnit(2);
        header.setResolution(150, 150);
        ASSERT_TRUE(BridgeSaveToFile(image.get(), path, std::u16string(format, format + std::strlen(format)), &header));
        // Cleared so that the resolution checked below comes from the bridge and not from the
        // values set for saving.
        header.clear();
        ilImageRef viaBridge(BridgeOpenFromFile(path, u"", &header));
        ASSERT_TRUE(viaBridge);
        // 150 dpi is 5905.5 dots per metre; rounded to 5906 it reads back as 150.012, hence the
        // tolerance.
        EXPECT_NEAR(150.0, header.resolutionX, 0.05);  // stored per metre
        ilImageRef inProcess(ilImageFromFile(path, nullptr, nullptr, true));
        ASSERT_TRUE(inProcess);
        EXPECT_EQ(wordsOf(inProcess.get()), wordsOf(viaBridge.get()));
        int width = 0, height = 0;
        EXPECT_TRUE(BridgeGetSize(path, width, height));
        EXPECT_EQ(3, width);
        EXPECT_EQ(2, height);
    }
    EXPECT_EQ(before, folderEntries(tempFolder()));
}

TEST_F(BridgeProgram, FallbackDecodesThroughTheBridge)
{
    const std::u16string path = bridgeUtf16(tempFolder() + "/fallback.png");
    // Red 0x80 at alpha 0x80 becomes 255 as straight colour and exactly 0x80 again when
    // premultiplied, so this test can ask for equality.
    const std::uint32_t word = 0x80000080u;
    ilImageRef image(new ilMBMemoryImg(const_cast<std::uint32_t*>(&word), ilSize(1, 1, 1, 4), ilUInt8, ilInterleaved));
    ASSERT_TRUE(BridgeSaveToFile(image.get(), path, u"PNG", nullptr));
    // The fault is set in this process only and the bridge runs in its own, so the picture can
    // still be decoded there. It is set after the save, which therefore cannot use it up.
    Gdiplus::SetNextFault(Gdiplus::OutOfMemory);
    ilImageRef decoded(ilImageFromFile(path, nullptr, nullptr, false));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::vector<std::uint32_t>{word}, wordsOf(decoded.get()));
}

TEST_F(BridgeProgram, ClientRoundTripsPremultipliedPictureWithinRounding)
{
    // Every alpha from 0 to 255 with colours up to it, red in the low byte.
    std::vector<std::uint32_t> words(256);
    // The remainder keeps blue at or below alpha, as premultiplied colour requires: a = 100 gives
    // r = 100, g = 50 and b = 300 % 101 = 98.
    for (std::uint32_t a = 0; a < 256; ++a) {
        const std::uint32_t r = a, g = a / 2, b = a * 3 % (a + 1);
        words[a] = (a << 24) | (b << 16) | (g << 8) | r;
    }
    ilImageRef image(new ilMBMemoryImg(words.data(), ilSize(32, 8, 1, 4), ilUInt8, ilInterleaved));
    for (const char16_t* format : {u"PNG", u"TIFF", u"BMP"}) {
        SCOPED_TRACE(bridgeUtf8(format));
        const std::u16string path = bridgeUtf16(tempFolder() + "/round-trip") + format;
        ASSERT_TRUE(BridgeSaveToFile(image.get(), path, format, nullptr));
        ilImageRef back(BridgeOpenFromFile(path, u"", nullptr));
        ASSERT_TRUE(back);
        const std::vector<std::uint32_t> got = wordsOf(back.get());
        ASSERT_EQ(words.size(), got.size());
        for (std::size_t i = 0; i < words.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                const int want = int(words[i] >> shift & 0xff), have = int(got[i] >> shift & 0xff);
                // Colour is divided by alpha for the file and multiplied again afterwards,
                // rounding each time. Blue 98 at alpha 100 is 249.9, stored as 250, and returns as
                // 98.04; one step of difference is allowed for such rounding.
                EXPECT_LE(std::abs(want - have), 1) << "word " << i << " byte " << shift / 8;
            }
    }
}
