// Paint-core images and the imaging library: the row flip and the layout
// swap both ways, premultiplication by source, clipboard and DIB blocks,
// compiled-in resources, encoder lookup and the bridge fallback rule.
#include "fileformats/bridge/bridge_client.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/w32/w32.h"
#include "services/clipboard_image_blocks.h"
#include "services/data_resources.h"
#include "services/gdiplus_codec_names.h"
#include "services/gdiplus_image_conversion.h"
#include "services/gdiplus_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kCoreRed = 0xff0000ffu;  // paint-core words: red in bits 0-7
// The same opaque red in the codec's order, with red in bits 16-23 and blue in bits 0-7.
constexpr std::uint32_t kCodecRed = 0xffff0000u;

// Holds one use of the imaging session for the length of a test, since bitmaps cannot be made
// while the library is stopped.
class GdiplusServices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gdiplusAcquire()); }
    void TearDown() override { gdiplusRelease(); }
};

// Builds an image whose four interleaved 8-bit channels make one word a pixel, so the words are
// copied in whole. They are in storage order, bottom row first, at most width x height of them.
// The caller takes ownership.
ilImage* coreImage(int width, int height, const std::vector<std::uint32_t>& words)
{
    auto* image = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    std::memcpy(image->getBuffer(), words.data(), words.size() * 4);
    return image;
}

// Reads the rows in the same storage order as coreImage fills them, so a round trip can be
// compared word for word.
std::vector<std::uint32_t> coreWords(ilImage* image)
{
    const int width = image->getXsize(), height = image->getYsize();
    std::vector<std::uint32_t> words(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        readImageRow(image, y, words.data() + std::size_t(y) * std::size_t(width), width);
    return words;
}

// Locking with a format of the test's choice makes the library convert the pixels. Rows come top
// first, and a failed lock gives an empty vector.
std::vector<std::uint32_t> bitmapWords(Gdiplus::Bitmap& bitmap, Gdiplus::PixelFormat format)
{
    std::vector<std::uint32_t> words;
    Gdiplus::BitmapData data;
    if (bitmap.LockBits(nullptr, Gdiplus::ImageLockModeRead, format, &data) != Gdiplus::Ok)
        return words;
    // At 32 bits a row needs no padding, so the width serves as the row step.
    for (unsigned y = 0; y < data.Height; ++y)
        for (unsigned x = 0; x < data.Width; ++x)
            words.push_back(static_cast<const std::uint32_t*>(data.Scan0)[y * data.Width + x]);
    bitmap.UnlockBits(&data);
    return words;
}

std::string tempPath(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

std::u16string utf16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

TEST_F(GdiplusServices, BottomRowFirstBecomesTopRowFirstAndBack)
{
    // 2 x 3, the first stored row (the bottom of the picture) red.
    const std::vector<std::uint32_t> words = {kCoreRed, kCoreRed, 0xff00ff00u, 0xff00ff00u, 0xffff0000u, 0xffff0000u};
    ilImageRef image(coreImage(2, 3, words));
    // The pixels are all opaque, so premultiplying must change nothing and both passes expect the
    // same words.
    for (bool premultiplied : {false, true}) {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(ilImageToGdiplusBitmap(image.get(), premultiplied));
        ASSERT_TRUE(bitmap);
        const std::vector<std::uint32_t> top = bitmapWords(*bitmap, Gdiplus::PixelFormat32bppARGB);
        // Words 4 and 5 are the third row from the top, where the first stored row has to end up.
        EXPECT_EQ(kCodecRed, top[4]);
        EXPECT_EQ(kCodecRed, top[5]);
        EXPECT_EQ(0xff0000ffu, top[0]);  // the top row is blue
        ilImageRef back(ilImageFromGdiplusImage(bitmap.get(), u"", nullptr, nullptr, true, premultiplied));
        ASSERT_TRUE(back);
        EXPECT_EQ(words, coreWords(back.get()));
    }
    ilImageRef empty(new ilMBMemoryImg(ilSize(0, 10, 1, 4), ilUInt8, ilInterleaved));
    EXPECT_EQ(nullptr, ilImageToGdiplusBitmap(empty.get(), false));
}

TEST_F(GdiplusServices, FilesArrivePremultipliedWithNameAndResolution)
{
    const std::string path = tempPath("file.png");
    {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(1, 1));
        Gdiplus::BitmapData data;
        bitmap->LockBits(nullptr, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data);
        *static_cast<std::uint32_t*>(data.Scan0) = 0x80ff0000u;  // half-transparent red
        bitmap->UnlockBits(&data);
        // PNG keeps whole pixels per metre: 150 dpi is 5905.5, stored as 5906 and read back as
        // about 150.01. That is why the checks below allow 0.05.
        bitmap->SetResolution(300, 150);
        ASSERT_EQ(Gdiplus::Ok, bitmap->Save(utf16(path).c_str(), &Gdiplus::ImageFormatPNG));
    }
    std::string name;
    BridgeImageHeader header;
    header.setSize(7, 7);
    ilImageRef image(ilImageFromFile(utf16(path), &name, &header, true));
    ASSERT_TRUE(image);
    // Alpha 0x80 is 128, so red becomes 255 * 128 / 255 = 128, or 0x80, and moves to the low byte.
    EXPECT_EQ(std::vector<std::uint32_t>{0x80000080u}, coreWords(image.get()));
    EXPECT_EQ("PNG", name);
    EXPECT_EQ(0, header.width);  // cleared
    EXPECT_NEAR(300.0, header.resolutionX, 0.05);
    EXPECT_NEAR(150.0, header.resolutionY, 0.05);
}

TEST_F(GdiplusServices, ResourcesDecodeAndPngStaysPremultiplied)
{
    ilImageRef png(ilImageFromResource(u"HALF_RED_PNG"));
    ASSERT_TRUE(png);
    // The PNG picture arrives premultiplied, with red 0x80 at alpha 0x80; the TIFF one below keeps
    // red at 0xff. The second pixel is opaque blue and so the same in both.
    EXPECT_EQ((std::vector<std::uint32_t>{0x80000080u, 0xffff0000u}), coreWords(png.get()));
    ilImageRef tiff(ilImageFromResource(u"HALF_RED_TIFF", u"DATA"));
    ASSERT_TRUE(tiff);
    EXPECT_EQ((std::vector<std::uint32_t>{0x800000ffu, 0xffff0000u}), coreWords(tiff.get()));  // straight

    EXPECT_EQ(nullptr, ilImageFromResource(u"NO_SUCH"));
    EXPECT_EQ(nullptr, ilImageFromResource(u"HALF_RED_PNG", u"PNG"));
    std::unique_ptr<Gdiplus::Bitmap> copy(gdiplusImageFromResource(u"HALF_RED_PNG", nullptr, nullptr));
    ASSERT_TRUE(copy);
    EXPECT_EQ((std::vector<std::uint32_t>{0x80ff0000u, 0xff0000ffu}),
              bitmapWords(*copy, Gdiplus::PixelFormat32bppARGB));
}

TEST_F(GdiplusServices, BitmapBecomesAPremultipliedDibSection)
{
    EXPECT_EQ(nullptr, gdiplusBitmapToHBITMAP(nullptr));
    std::unique_ptr<Gdiplus::Bitmap> copy(gdiplusImageFromResource(u"HALF_RED_PNG", nullptr, nullptr));
    ASSERT_TRUE(copy);
    w32::HBITMAP handle = gdiplusBitmapToHBITMAP(copy.get());
    ASSERT_NE(nullptr, handle);
    w32::BITMAP info{};
    ASSERT_EQ(int(sizeof info), w32::GetObjectW(handle, sizeof info, &info));
    const auto* bits = static_cast<const std::uint32_t*>(info.bmBits);
    // The section holds premultiplied words with red in bits 16-23: 0x80ff0000 becomes 0x80800000,
    // while opaque blue stays as it is. The pixels belong to the section, so they are copied out
    // before it is deleted.
    EXPECT_EQ((std::vector<std::uint32_t>{0x80800000u, 0xff0000ffu}), std::vector<std::uint32_t>(bits, bits + 2));
    w32::DeleteObject(handle);
}

TEST_F(GdiplusServices, ResourceDecodesIntoADibSection)
{
    w32::HBITMAP handle = hbitmapFromResource(u"HALF_RED_PNG", nullptr, nullptr);
    ASSERT_NE(nullptr, handle);
    w32::BITMAP info{};
    ASSERT_EQ(int(sizeof info), w32::GetObjectW(handle, sizeof info, &info));
    EXPECT_EQ(2, info.bmWidth);
    const auto* bits = static_cast<const std::uint32_t*>(info.bmBits);
    EXPECT_EQ((std::vector<std::uint32_t>{0x80800000u, 0xff0000ffu}), std::vector<std::uint32_t>(bits, bits + 2));
    w32::DeleteObject(handle);
    EXPECT_EQ(nullptr, hbitmapFromResource(u"NO_SUCH", nullptr, nullptr));
}

TEST_F(GdiplusServices, ClipboardBlocksCarryStraightPicturesBothWays)
{
    // The second pixel is half transparent with three different colour values, so a
    // premultiplication or a channel swap left over on the way would show.
    const std::vector<std::uint32_t> words = {kCoreRed, 0x80204060u, 0xff00ff00u, 0xffffffffu};
    ilImageRef image(coreImage(2, 2, words));
    for (unsigned format : {kClipboardFormatDib, kClipboardFormatTiff}) {
        SCOPED_TRACE(format);
        w32::HGLOBAL block = clipboardDataFromImage(format, image.get());
        ASSERT_NE(nullptr, block);
        ilImageRef back(ilImageFromClipboardData(format, block));
        ASSERT_TRUE(back);
        EXPECT_EQ(words, coreWords(back.get()));
        w32::GlobalFree(block);
    }
    w32::HGLOBAL dib = ilImageToDibGlobal(image.get());
    auto* p = static_cast<const std::uint8_t*>(w32::GlobalLock(dib));
    EXPECT_EQ(40u + 16u, w32::GlobalSize(dib));
    EXPECT_EQ(40, p[0]);
    EXPECT_EQ(32, p[14]);
    EXPECT_EQ(0xffu, p[40 + 2]);  // the first pixel's third byte is red
    w32::GlobalUnlock(dib);
    w32::GlobalFree(dib);
    EXPECT_EQ(nullptr, clipboardDataFromImage(2, image.get()));
}

TEST_F(GdiplusServices, DibBlocksAreCheckedAgainstTheirSize)
{
    // An 8-bit DIB without a colour count: its bits follow 256 entries.
    std::vector<std::uint8_t> dib(40 + 256 * 4 + 4, 0);
    // The fourth number packs two 16-bit fields: 1 plane in the low half and 8 bits a pixel in the
    // high half.
    const std::int32_t header[10] = {40, 1, 1, 1 | (8 << 16), 0, 0, 0, 0, 0, 0};
    std::memcpy(dib.data(), header, sizeof header);
    dib[40 + 4 * 200 + 1] = 0xff;  // entry 200 is green
    dib[40 + 256 * 4] = 200;
    auto blockOf = [](const std::vector<std::uint8_t>& bytes) {
        w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, bytes.size());
        std::memcpy(w32::GlobalLock(block), bytes.data(), bytes.size());
        w32::GlobalUnlock(block);
        return block;
    };
    w32::HGLOBAL good = blockOf(dib);
    ilImageRef image(ilImageFromDibGlobal(good));
    ASSERT_TRUE(image);
    // The table entry's fourth byte is 0, yet the pixel must come out opaque.
    EXPECT_EQ(std::vector<std::uint32_t>{0xff00ff00u}, coreWords(image.get()));
    w32::GlobalFree(good);

    struct Broken {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        std::size_t size;
    };
    // The 257-colour block is 4 bytes longer so that the larger table still fits. The two "beyond
    // the block" rows write the header size 40 back unchanged and differ in length alone: 1067
    // bytes cut into the pixel row, and 140 end inside the colour table.
    const Broken broken[] = {{"header size 12", 0, 12, dib.size()},
                             {"257 colours", 32, 257, dib.size() + 4},
                             {"bits beyond the block", 0, 40, dib.size() - 1},
                             {"table beyond the block", 0, 40, 40 + 100},
                             {"width beyond the limit", 4, 30001, dib.size()}};
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        std::vector<std::uint8_t> bytes = dib;
        std::memcpy(&bytes[b.offset], &b.value, 4);
        bytes.resize(b.size);
        w32::HGLOBAL block = blockOf(bytes);
        EXPECT_EQ(nullptr, ilImageFromDibGlobal(block));
        w32::GlobalFree(block);
    }
}

TEST_F(GdiplusServices, EncoderLookupIsExactAndFormatNamesFollowTheRawFormat)
{
    Gdiplus::CLSID clsid;
    // A match fills clsid and answers a number from 0 up; -1 means none. Case counts, so the
    // upper-case name is not found.
    EXPECT_EQ(3, gdiplusEncoderClsid(u"image/tiff", &clsid));
    EXPECT_TRUE(clsid == Gdiplus::ImageFormatTIFF);
    EXPECT_EQ(-1, gdiplusEncoderClsid(u"IMAGE/TIFF", &clsid));
    EXPECT_EQ(-1, gdiplusEncoderClsid(u"image/x-iff", &clsid));

    Gdiplus::Bitmap fresh(2, 2);
    EXPECT_EQ("", gdiplusImageFormatName(&fresh));
    EXPECT_EQ("", gdiplusImageFormatName(nullptr));
}

// A plain TEST, because the fixture's own use would keep the count from reaching 0. Release
// answers the number of users left, and an extra release stays at 0.
TEST(GdiplusSession, CountsUsersAndNeverGoesBelowZero)
{
    EXPECT_EQ(0, gdiplusRelease());
    ASSERT_TRUE(gdiplusAcquire());
    ASSERT_TRUE(gdiplusAcquire());
    EXPECT_EQ(1, gdiplusRelease());
    Gdiplus::Bitmap running(1, 1);
    EXPECT_EQ(Gdiplus::Ok, running.GetLastStatus());
    EXPECT_EQ(0, gdiplusRelease());
    Gdiplus::Bitmap stopped(1, 1);
    EXPECT_EQ(Gdiplus::GdiplusNotInitialized, stopped.GetLastStatus());
    EXPECT_EQ(0, gdiplusRelease());
}

TEST_F(GdiplusServices, OutOfMemoryFallsBackToTheBridgeUnlessForbidden)
{
    // A stand-in bridge that only leaves a mark that it ran.
    const std::string marker = tempPath("bridge-ran");
    const std::string script = tempPath("fake-bridge.sh");
    {
        std::ofstream out(script);
        // The script exits with 1 and delivers no picture, so the mark alone shows that it was
        // started.
        out << "#!/bin/sh\ntouch '" << marker << "'\nexit 1\n";
    }
    ::chmod(script.c_str(), 0700);
    ::unlink(marker.c_str());  // the folder outlives earlier runs
    // The settings outlast this test, so the program is cleared again at the end; otherwise a
    // later fallback would start this script.
    bridgeClientSettings().program = script;
    const std::string path = tempPath("fallback.bmp");
    {
        Gdiplus::Bitmap bitmap(1, 1);
        ASSERT_EQ(Gdiplus::Ok, bitmap.Save(utf16(path).c_str(), &Gdiplus::ImageFormatBMP));
    }
    struct stat info;
    // The file itself is good: the fault, set anew before each attempt, makes the load fail. Both
    // attempts give null, so the mark has to tell them apart. Here true forbids the bridge, and
    // the mark must be absent.
    Gdiplus::SetNextFault(Gdiplus::OutOfMemory);
    EXPECT_EQ(nullptr, ilImageFromFile(utf16(path), nullptr, nullptr, true));
    EXPECT_NE(0, ::stat(marker.c_str(), &info));

    // With false, running out of memory hands the file to the bridge, which leaves its mark.
    Gdiplus::SetNextFault(Gdiplus::OutOfMemory);
    EXPECT_EQ(nullptr, ilImageFromFile(utf16(path), nullptr, nullptr, false));  // it never answers
    EXPECT_EQ(0, ::stat(marker.c_str(), &info));
    bridgeClientSettings().program.clear();
}
