#pragma once
// For the tests of the conversions and of what is built on them: a fixture
// that keeps the imaging library running, and the words of a paint-core image
// (bottom row first) or of a bitmap (top row first).
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

constexpr std::uint32_t kCoreRed = 0xff0000ffu;  // paint-core words: red in bits 0-7

class GdiplusServices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gdiplusAcquire()); }
    void TearDown() override { gdiplusRelease(); }
};

inline ilImage* coreImage(int width, int height, const std::vector<std::uint32_t>& words)
{
    auto* image = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    std::memcpy(image->getBuffer(), words.data(), words.size() * 4);
    return image;
}

inline std::vector<std::uint32_t> coreWords(ilImage* image)
{
    const int width = image->getXsize(), height = image->getYsize();
    std::vector<std::uint32_t> words(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        readImageRow(image, y, words.data() + std::size_t(y) * std::size_t(width), width);
    return words;
}

inline std::vector<std::uint32_t> bitmapWords(Gdiplus::Bitmap& bitmap, Gdiplus::PixelFormat format)
{
    std::vector<std::uint32_t> words;
    Gdiplus::BitmapData data;
    if (bitmap.LockBits(nullptr, Gdiplus::ImageLockModeRead, format, &data) != Gdiplus::Ok)
        return words;
    for (unsigned y = 0; y < data.Height; ++y)
        for (unsigned x = 0; x < data.Width; ++x)
            words.push_back(static_cast<const std::uint32_t*>(data.Scan0)[y * data.Width + x]);
    bitmap.UnlockBits(&data);
    return words;
}
