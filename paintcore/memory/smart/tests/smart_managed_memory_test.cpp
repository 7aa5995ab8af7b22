/*
 * Runs the smart image cache on top of the paint memory manager and checks that pixels survive
 * when their pages are moved or swapped out. Both tests start the manager with its test table,
 * write pixels into images, push pages out through the manager or the cache, and compare what
 * comes back with the source buffer. SidCheckFailed is read at the end, once that work is done.
 */
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_table.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_image_cache.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The memory manager on its small test table (64 MB of regions at most):
// pages beyond that come from the cache giving others up.
TEST(SmartManagedMemory, TheManagerTakesPagesBackThroughTheCache)
{
    PCoreMemStartupWithTable(PCoreMemTestTable());
    ASSERT_TRUE(PCoreMemIsStarted());
    constexpr int kWidth = 4096, kHeight = 1536;  // 384 pages, 24 MB each image
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    std::mt19937 gen(5);
    for (uint32_t& p : pixels)
        p = uint32_t(gen());
    std::vector<ilImageRef> images;
    for (int i = 0; i < 4; ++i) {
        images.emplace_back(new ilSmartImage(ilPixel(ilUInt8, 4, nullptr)));
        // The images differ in this first pixel alone, so the reading loop has to set the same
        // value again before it compares.
        pixels[0] = uint32_t(i);
        ASSERT_EQ(images.back()->writeTile(0, 0, 0, kWidth, kHeight, 1, pixels.data(), 0, 0, 0, kWidth, kHeight, 1), 0);
    }
    SmartImageCache* cache = SmartImageCache::Instance();
    EXPECT_GT(cache->swappedPageCount(), 0) << "96 MB of pages cannot all stay in 64 MB of regions";
    PCoreMemPageOutAll();  // every page moved or swapped out of the movable regions
    std::vector<uint32_t> back(pixels.size());
    for (int i = 0; i < 4; ++i) {
        pixels[0] = uint32_t(i);
        ASSERT_EQ(images[size_t(i)]->readTile(0, 0, 0, kWidth, kHeight, 1, back.data(), 0, 0, 0, kWidth, kHeight, 1),
                  0);
        EXPECT_TRUE(back == pixels) << i;
    }
    EXPECT_TRUE(cache->listsAreConsistent());
    EXPECT_FALSE(SidCheckFailed);
}

TEST(SmartManagedMemory, EvacuationMovesPagesAndKeepsTheirPixels)
{
    PCoreMemStartupWithTable(PCoreMemTestTable());
    ilImageRef image(new ilSmartImage(ilPixel(ilUInt8, 4, nullptr)));
    std::vector<uint32_t> pixels(size_t(1024) * 512);
    // The multiplier is odd, so the products are distinct modulo 2^32: no two pixels match, and a
    // misplaced page would show.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 2654435761u);
    image->writeTile(0, 0, 0, 1024, 512, 1, pixels.data(), 0, 0, 0, 1024, 512, 1);
    SmartImageCache* cache = SmartImageCache::Instance();
    EXPECT_EQ(cache->MovePagesOutOfRange(nullptr, nullptr, 0), 0);
    char* low = nullptr;
    char* high = reinterpret_cast<char*>(~uintptr_t(0));
    // The range runs from null to the highest address. The count is in pages but the result in
    // bytes: 5 pages of 64 KB give 327680, out of the 32 pages (2 MB) this image fills.
    EXPECT_EQ(cache->MovePagesOutOfRange(low, high, 5), 5 * 65536);
    std::vector<uint32_t> back(pixels.size());
    image->readTile(0, 0, 0, 1024, 512, 1, back.data(), 0, 0, 0, 1024, 512, 1);
    EXPECT_TRUE(back == pixels);
    EXPECT_FALSE(SidCheckFailed);
}

}  // namespace
