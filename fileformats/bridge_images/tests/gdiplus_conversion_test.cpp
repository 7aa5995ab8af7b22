// Paint-core images and the imaging library: the row flip and the layout
// swap both ways, premultiplication by source, the library's session,
// encoder lookup and the bridge fallback rule.
#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge_images/gdiplus_codec_names.h"
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/bridge_images/tests/image_words.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The same opaque red as kCoreRed with bytes 0 and 2 exchanged: 0xff0000ff in a paint-core word is
// 0xffff0000 in a bitmap word.
constexpr std::uint32_t kCodecRed = 0xffff0000u;

// An unset and an empty TMPDIR both give /tmp. The names are fixed, so a later run meets the files
// of an earlier one.
std::string tempPath(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

// Widens byte by byte, which is right for ASCII paths only.
std::u16string utf16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

// Both settings of the premultiplied flag must give the same words here, since every pixel is
// opaque and multiplying by alpha 0xff changes nothing.
TEST_F(GdiplusServices, BottomRowFirstBecomesTopRowFirstAndBack)
{
    // 2 x 3, the first stored row (the bottom of the picture) red.
    const std::vector<std::uint32_t> words = {kCoreRed, kCoreRed, 0xff00ff00u, 0xff00ff00u, 0xffff0000u, 0xffff0000u};
    ilImageRef image(coreImage(2, 3, words));
    for (bool premultiplied : {false, true}) {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(ilImageToGdiplusBitmap(image.get(), premultiplied));
        ASSERT_TRUE(bitmap);
        const std::vector<std::uint32_t> top = bitmapWords(*bitmap, Gdiplus::PixelFormat32bppARGB);
        // Stored row 0 lands in bitmap row 2, so its two pixels are at 2 * 2 + 0 = 4 and 5.
        EXPECT_EQ(kCodecRed, top[4]);
        EXPECT_EQ(kCodecRed, top[5]);
        EXPECT_EQ(0xff0000ffu, top[0]);  // the top row is blue
        ilImageRef back(ilImageFromGdiplusImage(bitmap.get(), u"", nullptr, nullptr, true, premultiplied));
        ASSERT_TRUE(back);
        EXPECT_EQ(words, coreWords(back.get()));
    }
    // A width of 0 must give null, not an empty bitmap.
    ilImageRef empty(new ilMBMemoryImg(ilSize(0, 10, 1, 4), ilUInt8, ilInterleaved));
    EXPECT_EQ(nullptr, ilImageToGdiplusBitmap(empty.get(), false));
}

TEST_F(GdiplusServices, FilesArrivePremultipliedWithNameAndResolution)
{
    // The pixel is saved straight and read back premultiplied: red 0xff at alpha 0x80 becomes
    // 0x80, and the swap moves it to the low byte, so 0x80ff0000 arrives as 0x80000080.
    const std::string path = tempPath("file.png");
    {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(1, 1));
        Gdiplus::BitmapData data;
        bitmap->LockBits(nullptr, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data);
        *static_cast<std::uint32_t*>(data.Scan0) = 0x80ff0000u;  // half-transparent red
        // The written word belongs to the bitmap only after the unlock, so this comes before the
        // save.
        bitmap->UnlockBits(&data);
        bitmap->SetResolution(300, 150);
        ASSERT_EQ(Gdiplus::Ok, bitmap->Save(utf16(path).c_str(), &Gdiplus::ImageFormatPNG));
    }
    std::string name;
    BridgeImageHeader header;
    // A size set beforehand lets the width check below prove that the read cleared the header.
    header.setSize(7, 7);
    ilImageRef image(ilImageFromFile(utf16(path), &name, &header, true));
    ASSERT_TRUE(image);
    EXPECT_EQ(std::vector<std::uint32_t>{0x80000080u}, coreWords(image.get()));
    EXPECT_EQ("PNG", name);
    EXPECT_EQ(0, header.width);  // cleared
    // PNG keeps whole pixels per metre, so the resolution comes back slightly off: 300 per inch is
    // 11811.02 per metre, stored as 11811.
    EXPECT_NEAR(300.0, header.resolutionX, 0.05);
    EXPECT_NEAR(150.0, header.resolutionY, 0.05);
}

TEST_F(GdiplusServices, EncoderLookupIsExactAndFormatNamesFollowTheRawFormat)
{
    Gdiplus::CLSID clsid;
    EXPECT_EQ(3, gdiplusEncoderClsid(u"image/tiff", &clsid));
    // The encoder's id equals the format's id in this library, which is why these tests can hand
    // ImageFormatPNG or ImageFormatBMP straight to Save.
    EXPECT_TRUE(clsid == Gdiplus::ImageFormatTIFF);
    EXPECT_EQ(-1, gdiplusEncoderClsid(u"IMAGE/TIFF", &clsid));
    EXPECT_EQ(-1, gdiplusEncoderClsid(u"image/x-iff", &clsid));

    // A bitmap made in memory came from no file format, so its name is empty, as it is for null.
    Gdiplus::Bitmap fresh(2, 2);
    EXPECT_EQ("", gdiplusImageFormatName(&fresh));
    EXPECT_EQ("", gdiplusImageFormatName(nullptr));
}

// Uses no fixture, because GdiplusServices would already hold one acquisition and the counts below
// start from 0.
TEST(GdiplusSession, CountsUsersAndNeverGoesBelowZero)
{
    EXPECT_EQ(0, gdiplusRelease());
    ASSERT_TRUE(gdiplusAcquire());
    ASSERT_TRUE(gdiplusAcquire());
    EXPECT_EQ(1, gdiplusRelease());
    // One of two users is left, so the library must still make bitmaps; after the last release the
    // same constructor reports GdiplusNotInitialized.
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
        // The script fails after touching the marker, so both reads below answer null and only the
        // marker tells whether the bridge ran.
        out << "#!/bin/sh\ntouch '" << marker << "'\nexit 1\n";
    }
    ::chmod(script.c_str(), 0700);
    ::unlink(marker.c_str());  // the folder outlives earlier runs
    // This setting outlives the test, so it is cleared at the end to keep later reads away from
    // the script.
    bridgeClientSettings().program = script;
    const std::string path = tempPath("fallback.bmp");
    {
        Gdiplus::Bitmap bitmap(1, 1);
        ASSERT_EQ(Gdiplus::Ok, bitmap.Save(utf16(path).c_str(), &Gdiplus::ImageFormatBMP));
    }
    struct stat info;
    // The fault is armed anew before each read. The read that forbids the bridge comes first,
    // since a marker left by the other would hide a wrong call.
    Gdiplus::SetNextFault(Gdiplus::OutOfMemory);
    EXPECT_EQ(nullptr, ilImageFromFile(utf16(path), nullptr, nullptr, true));
    // A stat that fails means there is no marker: the bridge was not started.
    EXPECT_NE(0, ::stat(marker.c_str(), &info));

    Gdiplus::SetNextFault(Gdiplus::OutOfMemory);
    EXPECT_EQ(nullptr, ilImageFromFile(utf16(path), nullptr, nullptr, false));  // it never answers
    EXPECT_EQ(0, ::stat(marker.c_str(), &info));
    bridgeClientSettings().program.clear();
}

// A file's picture is converted where the decode left it; it must hold the
// words the row-by-row copy from a bitmap gives, for every height (the
// middle row of an odd one), widths off the four-word steps, and straight,
// opaque and clear pixels.
TEST_F(GdiplusServices, FilesConvertInPlaceAsTheBitmapCopyDoes)
{
    const std::string path = tempPath("in-place.png");
    // A fixed seed gives the same pixels in every run, so a failing size can be repeated.
    std::uint32_t seed = 7;
    for (const bool opaque : {false, true})
        for (const int height : {1, 2, 3, 6, 7})
            for (const int width : {1, 3, 4, 9}) {
                SCOPED_TRACE(testing::Message() << width << " x " << height << (opaque ? " opaque" : " with alpha"));
                {
                    Gdiplus::Bitmap bitmap(width, height);
                    Gdiplus::BitmapData data;
                    ASSERT_EQ(Gdiplus::Ok, bitmap.LockBits(nullptr, Gdiplus::ImageLockModeWrite,
                                                           Gdiplus::PixelFormat32bppARGB, &data));
                    auto* words = static_cast<std::uint32_t*>(data.Scan0);
                    for (int i = 0; i < width * height; ++i) {
                        seed = seed * 1103515245u + 12345u;
                        // 0x01 and 0xfe sit beside the clear and opaque ends, where rounding or a
                        // shortcut would show first; 0xff stands twice so that about a third of
                        // the pixels are opaque.
                        const std::uint32_t alphas[] = {0x00u, 0x01u, 0x80u, 0xfeu, 0xffu, 0xffu};
                        const std::uint32_t alpha = opaque ? 0xffu : alphas[(seed >> 8) % 6];
                        // The lowest bits of such a generator repeat after a few steps, so alpha
                        // is taken from bit 8 up and colour from bit 4 up.
                        words[i] = (alpha << 24) | ((seed >> 4) & 0xffffffu);
                    }
                    bitmap.UnlockBits(&data);
                    ASSERT_EQ(Gdiplus::Ok, bitmap.Save(utf16(path).c_str(), &Gdiplus::ImageFormatPNG));
                }
                // The reference decodes the same PNG, so any difference comes from the conversion
                // and not from the file.
                std::unique_ptr<Gdiplus::Bitmap> reference(Gdiplus::Bitmap::FromFile(utf16(path).c_str()));
                ASSERT_TRUE(reference);
                std::string referenceName;
                BridgeImageHeader referenceHeader;
                // The last argument asks for premultiplied words, which is what ilImageFromFile
                // delivers.
                ilImageRef copied(
                    ilImageFromGdiplusImage(reference.get(), u"", &referenceName, &referenceHeader, true, true));
                ASSERT_TRUE(copied);

                std::string name;
                BridgeImageHeader header;
                ilImageRef image(ilImageFromFile(utf16(path), &name, &header, true));
                ASSERT_TRUE(image);
                ASSERT_EQ(width, image->getXsize());
                ASSERT_EQ(height, image->getYsize());
                EXPECT_NE(nullptr, imageRowInMemory(image.get(), 0, width));
                EXPECT_EQ(coreWords(copied.get()), coreWords(image.get()));
                EXPECT_EQ(referenceName, name);
                // Exact equality is meant: both values are derived from the same stored
                // resolution, so no tolerance is needed.
                EXPECT_EQ(referenceHeader.resolutionX, header.resolutionX);
                EXPECT_EQ(referenceHeader.resolutionY, header.resolutionY);
            }
    ::unlink(path.c_str());
}
