/*
 * Checks the flat image IO that works through the platform codecs: saving by format name, reading
 * back, resolution, failed encodes and the fall-back to the bridge program. The fixture gives each
 * test its own scratch folder and a 6 by 5 picture; the tests save with the static saveImage and
 * judge the result by decoding it through io or by comparing raw bytes. Codec failures are
 * provoked by arming a fault just before the save.
 */
#include "fileformats/manager/gdiplus_file_io.h"
#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/document/image_file_info.h"
#include "fileformats/tiff/image_rows.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/gdiplus/gdiplus.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

class GdiPlusFileIO : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Acquired before the test body makes any codec call and given back in TearDown, which
        // googletest runs even when the assertion below fails.
        gdiplusAcquire();
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/flat.XXXXXX";
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        // A fault that was armed but not used up would otherwise hit a codec call of the next
        // test.
        Gdiplus::SetNextFault(Gdiplus::Ok);
        gdiplusRelease();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    kyOS::Filename file(const char* name) const { return kyOS::Filename((folder + "/" + name).c_str()); }
    // A file that cannot be opened gives an empty string, so a comparison with "old" also catches
    // a target that was deleted.
    static std::string bytes(const kyOS::Filename& path)
    {
        std::ifstream in(path.path().asUTF8(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ilImageRef image = makeImage();
    std::string folder;
    kyGdiPlusFileIO io;

private:
    static ilImageRef makeImage()
    {
        ilImageRef picture(new ilMBMemoryImg(ilSize(6, 5, 1, 4), ilUInt8, ilInterleaved));
        std::vector<std::uint32_t> words(30);
        // Distinct pixels whose parts stay inside their bytes: i = 0 gives 0xFFFF0000 and the last
        // one, i = 29, gives 0xFF8B00E8.
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = 0xFF000000u | std::uint32_t(i * 8) | std::uint32_t(255 - i * 4) << 16;
        writeImageBox(picture.get(), PixelBox{0, 0, 6, 5}, words.data());
        return picture;
    }
};

TEST_F(GdiPlusFileIO, SavesEachFormatAndReportsTheDecodedFormatWhateverTheExtension)
{
    const struct {
        const char* format;
        const char* name;
    } cases[] = {{"BMP", "a.bmp"}, {"JPEG", "a.jpg"}, {"PNG", "a.gif"}, {"GIF", "b.gif"}, {"TIFF", "a.tif"}};
    // The PNG goes into a.gif, so the format reported for it can only come from the file's
    // content.
    for (const auto& c : cases) {
        ASSERT_TRUE(kyGdiPlusFileIO::saveImage(image.get(), file(c.name), c.format, nullptr, false, 0)) << c.format;
        std::string format;
        kyImageFileInfo info;
        ilImageRef back = io.readFlatImage(file(c.name), format, &info);
        ASSERT_TRUE(back) << c.format;
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(back->getXsize(), 6);
        int w = 0, h = 0;
        ASSERT_TRUE(io.readSize(file(c.name), w, h));
        EXPECT_EQ(h, 5);
    }
}

TEST_F(GdiPlusFileIO, UnknownFormatNamesFailWithoutTouchingTheFile)
{
    const kyOS::Filename target = file("keep.jpg");
    std::ofstream(target.path().asUTF8()) << "old";
    // Names match by exact case, so "jpeg" and "Png" are unknown. One look at the target
    // afterwards covers all four attempts.
    for (const char* format : {"jpeg", "IFF", "", "Png"})
        EXPECT_FALSE(kyGdiPlusFileIO::saveImage(image.get(), target, format, nullptr, true, 50)) << format;
    EXPECT_EQ(bytes(target), "old");
}

TEST_F(GdiPlusFileIO, ResolutionPerCentimetreIsWrittenInDotsPerInch)
{
    kyImageFileInfo info;
    info.resolutionUnit = 3;
    // Unit 3 is the centimetre and 2 the inch, as in TIFF: 118.11 x 2.54 = 299.9994. The tolerance
    // below leaves room for PNG storing whole pixels per metre.
    info.resolutionX = info.resolutionY = 118.11;
    ASSERT_TRUE(kyGdiPlusFileIO::saveImage(image.get(), file("r.png"), "PNG", &info, false, 0));
    kyImageFileInfo back;
    std::string format;
    ASSERT_TRUE(io.readFlatImage(file("r.png"), format, &back));
    EXPECT_NEAR(back.resolutionX, 300, 0.5);
    EXPECT_EQ(back.resolutionUnit, 2);

    info.resolutionX = info.resolutionY = 0;
    ASSERT_TRUE(kyGdiPlusFileIO::saveImage(image.get(), file("z.png"), "PNG", &info, false, 0));
    ASSERT_TRUE(kyGdiPlusFileIO::saveImage(image.get(), file("d.png"), "PNG", nullptr, false, 0));
    EXPECT_EQ(bytes(file("z.png")), bytes(file("d.png"))) << "a zero resolution keeps the codec's default";
}

TEST_F(GdiPlusFileIO, AFailedEncodeLeavesTheOldFile)
{
    const kyOS::Filename target = file("keep.png");
    std::ofstream(target.path().asUTF8()) << "old";
    // Win32Error makes the save fail outright, unlike OutOfMemory in the next test, which hands it
    // to the bridge.
    Gdiplus::SetNextFault(Gdiplus::Win32Error);
    EXPECT_FALSE(kyGdiPlusFileIO::saveImage(image.get(), target, "PNG", nullptr, false, 0));
    EXPECT_EQ(bytes(target), "old");
}

TEST_F(GdiPlusFileIO, WhenTheCodecsRunOutOfMemoryTheBridgeSaves)
{
    bridgeClientSettings().program = QM_BRIDGE_PROGRAM;
    const kyOS::Filename target = file("big.png");
    std::ofstream(target.path().asUTF8()) << "old";
    Gdiplus::SetNextFault(Gdiplus::OutOfMemory);
    // The target starts as the text "old", so decoding a PNG from it shows that the bridge's
    // result replaced the file.
    ASSERT_TRUE(kyGdiPlusFileIO::saveImage(image.get(), target, "PNG", nullptr, false, 0));
    std::string format;
    ilImageRef back = io.readFlatImage(target, format, nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(format, "PNG");
    EXPECT_EQ(back->getXsize(), 6);
}

// A flat save keeps the old file's permission bits and a new file takes the
// umask's; nothing but the pictures is left in the folder, whether the codecs
// in process or the bridge wrote them.
TEST_F(GdiPlusFileIO, SavesKeepThePermissionsAndLeaveNoTemporaryFile)
{
    bridgeClientSettings().program = QM_BRIDGE_PROGRAM;
    ::umask(027);
    // Only the permission bits are compared, and a missing file gives 0, which matches neither
    // expected mode.
    auto mode = [](const kyOS::Filename& path) {
        struct stat info;
        return ::stat(path.path().asUTF8(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };
    for (const bool bridge : {false, true}) {
        SCOPED_TRACE(bridge ? "bridge" : "in process");
        const kyOS::Filename old = file("old.png"), fresh = file("new.png");
        std::ofstream(old.path().asUTF8()) << "old";
        ASSERT_EQ(::chmod(old.path().asUTF8(), 0604), 0);
        ::unlink(fresh.path().asUTF8());
        for (const kyOS::Filename& target : {old, fresh}) {
            if (bridge)
                Gdiplus::SetNextFault(Gdiplus::OutOfMemory);
            ASSERT_TRUE(kyGdiPlusFileIO::saveImage(image.get(), target, "PNG", nullptr, false, 0));
        }
        // 0604 cannot come from the umask 027, which strips the read bit for others, so it must
        // have been carried over from the old file. The new file gets 0666 less 027 = 0640.
        EXPECT_EQ(mode(old), 0604u);
        EXPECT_EQ(mode(fresh), 0640u);
        std::vector<std::string> names;
        // Names that start with a dot stay in the list, so a hidden temporary file fails the test
        // too. Directory order is unspecified, hence the sort.
        if (DIR* listing = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(listing))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            ::closedir(listing);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"new.png", "old.png"}));
    }
}

TEST_F(GdiPlusFileIO, DocumentInformationOfAFlatFileIsItsSizeAndOneLayer)
{
    ASSERT_TRUE(kyGdiPlusFileIO::saveImage(image.get(), file("i.png"), "PNG", nullptr, false, 0));
    kyImageFileInfo info;
    ASSERT_TRUE(io.readDocumentInfo(file("i.png"), &info));
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.height, 5);
    EXPECT_EQ(info.layerCount, 1);
    // A missing file is reported through the return value, and an IO without layers refuses
    // writeDocument even for a good picture.
    EXPECT_FALSE(io.readSize(file("missing.png"), info.width, info.height));
    EXPECT_FALSE(io.supportsLayers());
    EXPECT_FALSE(io.writeDocument(image.get(), file("x.png"), 0, nullptr, 0, nullptr));
}

}  // namespace
