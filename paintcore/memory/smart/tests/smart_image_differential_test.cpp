/*
 * Runs random writes, fills, copies and evictions on a smart image and on a plain buffer side by
 * side, and demands the same pixels after each step. Reference is the plain model. Copies draw on
 * a second smart image with its own Reference, which must be unchanged at the end even though its
 * pages may have been shared. Pages are pushed out explicitly during the run, so reads also have
 * to bring them back. The random sequence is fixed per channel count, so a failing step can be
 * repeated.
 */
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart/tests/smart_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A plain buffer over the area the test touches, holding what the smart
// image should show there.
class Reference {
public:
    // The area runs from (-700, -500) up to but not including (1100, 900). It crosses the origin
    // and does not start on the 128-pixel page grid, which brings in negative coordinates and
    // partly covered pages.
    static constexpr int X0 = -700, Y0 = -500, W = 1800, H = 1400;

    Reference(int channels, uint32_t fill) : channels(channels), pixels(size_t(W) * H * channels)
    {
        fillBox(X0, Y0, W, H, fill, nullptr);
    }
    // No bounds check: the point must lie in the area. With four channels (-699, -499) is at byte
    // (1 * 1800 + 1) * 4 = 7204.
    uint8_t* at(int x, int y) { return &pixels[(size_t(y - Y0) * W + size_t(x - X0)) * size_t(channels)]; }
    void write(int x, int y, int w, int h, const uint8_t* data)
    {
        for (int row = 0; row < h; ++row)
            std::memcpy(at(x, y + row), data + size_t(row) * w * channels, size_t(w) * channels);
    }
    void read(int x, int y, int w, int h, uint8_t* data)
    {
        for (int row = 0; row < h; ++row)
            std::memcpy(data + size_t(row) * w * channels, at(x, y + row), size_t(w) * channels);
    }
    void fillBox(int x, int y, int w, int h, uint32_t value, const ilTile* keep)
    {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) {
                // The right and bottom edges of the kept box are exclusive, as in the tile calls
                // this models.
                if (keep && col >= keep->x && col < keep->x + keep->nx && row >= keep->y && row < keep->y + keep->ny)
                    continue;
                // Copies the first bytes of the value as it lies in memory, so a one-channel
                // buffer takes a single byte of it.
                std::memcpy(at(col, row), &value, size_t(channels));
            }
    }

    int channels;
    std::vector<uint8_t> pixels;
};

// Evicts every resident page: each goes to its swap file or becomes solid.
void evictEverything()
{
    // Each call detaches the memory of one page and hands it over, and null ends the loop once
    // nothing more can be evicted.
    SmartImageCache* cache = SmartImageCache::Instance();
    while (void* memory = cache->EvictForPageMemory())
        SmartPageMemoryFree(memory, false);
}

struct Box {
    int x, y, w, h;
};

// The parameter is the number of channels. The small budget is set before each body runs, and so
// before the images are made.
class Differential : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { smart_test::useSmallBudget(); }
};

TEST_P(Differential, SmartImageMatchesAPlainBufferThroughEviction)
{
    const int channels = GetParam();
    std::mt19937 gen(20261216u + unsigned(channels));
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    // Boxes inside the reference area, on and off the page grid.
    auto randomBox = [&](int maxSide) {
        Box b;
        b.w = uniform(1, maxSide);
        b.h = uniform(1, maxSide);
        b.x = uniform(Reference::X0, Reference::X0 + Reference::W - b.w);
        b.y = uniform(Reference::Y0, Reference::Y0 + Reference::H - b.h);
        // One box in four has its corner moved onto the page grid. Masking rounds towards minus
        // infinity, so x is first raised to at least -640: -650 would otherwise become -768 and
        // leave the area.
        if (uniform(0, 3) == 0) {
            b.x = std::max(Reference::X0 + 60, b.x) & ~127;
            b.y = std::max(Reference::Y0 + 116, b.y) & ~127;
            b.w = std::min(b.w, Reference::X0 + Reference::W - b.x);
            b.h = std::min(b.h, Reference::Y0 + Reference::H - b.y);
        }
        return b;
    };

    const ilPixel fill(ilUInt8, channels, nullptr);
    ilImageRef image(new ilSmartImage(fill));
    ilImageRef source(new ilSmartImage(fill));
    Reference expected(channels, 0), sourceExpected(channels, 0);
    // Both buffers hold 600 by 600 pixels, so boxes that are written, copied or read through them
    // must not have longer sides. Fills may reach 700, as they use no buffer.
    std::vector<uint8_t> data(size_t(600) * 600 * channels), back(data.size());

    // The source: patterned content with solid stretches.
    for (int i = 0; i < 6; ++i) {
        const Box b = randomBox(600);
        // Runs of 40 equal bytes alternate with 57 random ones.
        for (size_t k = 0; k < size_t(b.w) * b.h * channels; ++k)
            data[k] = uint8_t(k % 97 < 40 ? 7 : gen());
        source->writeTile(b.x, b.y, 0, b.w, b.h, 1, data.data(), b.x, b.y, 0, b.w, b.h, 1);
        sourceExpected.write(b.x, b.y, b.w, b.h, data.data());
    }

    uint32_t lastFill = 0;
    for (int step = 0; step < 160; ++step) {
        const int op = uniform(0, 3);
        if (op == 0) {
            const Box b = randomBox(600);
            for (size_t k = 0; k < size_t(b.w) * b.h * channels; ++k)
                data[k] = uint8_t(gen());
            ASSERT_EQ(image->writeTile(b.x, b.y, 0, b.w, b.h, 1, data.data(), b.x, b.y, 0, b.w, b.h, 1), 0);
            expected.write(b.x, b.y, b.w, b.h, data.data());
        } else if (op == 1) {
            const Box b = randomBox(700);
            // Some fills repeat the last value, over pages already solid
            // with it.
            uint32_t value = uint32_t(gen());
            // About one fill in three uses the previous value again. The first such value is 0,
            // which is also the image's own fill.
            if (uniform(0, 2) == 0)
                value = lastFill;
            lastFill = value;
            const Box k = randomBox(300);
            const ilTile keep(k.x, k.y, 0, k.w, k.h, 1);
            const bool excluding = uniform(0, 1) == 1;
            ASSERT_EQ(image->fillTile(b.x, b.y, 0, b.w, b.h, 1, &value, nullptr, excluding ? &keep : nullptr), 0);
            expected.fillBox(b.x, b.y, b.w, b.h, value, excluding ? &keep : nullptr);
        } else if (op == 2) {
            const Box b = randomBox(500);
            // Offsets on the page grid share pages; others copy pixels.
            int dx = uniform(-2, 2) * 128, dy = uniform(-2, 2) * 128;
            if (uniform(0, 1))
                dx += uniform(1, 127);
            const int sx = std::clamp(b.x + dx, int(Reference::X0), Reference::X0 + Reference::W - b.w);
            const int sy = std::clamp(b.y + dy, int(Reference::Y0), Reference::Y0 + Reference::H - b.h);
            ASSERT_EQ(image->copyRegion(b.x, b.y, 0, b.w, b.h, 1, source.get(), sx, sy, 0, nullptr, 1), 0);
            // The expected pixels come from the source's plain model, not from the source image,
            // so a source damaged by sharing cannot hide itself.
            sourceExpected.read(sx, sy, b.w, b.h, data.data());
            expected.write(b.x, b.y, b.w, b.h, data.data());
        } else {
            evictEverything();
        }
        // Eight times in the 160 steps the pages are compacted and then evicted, so later steps
        // start from pages that are solid or swapped out.
        if (step % 20 == 19) {
            static_cast<ilSmartImage*>(image.get())->compactPages();
            evictEverything();
        }
        const Box r = randomBox(600);
        ASSERT_EQ(image->readTile(r.x, r.y, 0, r.w, r.h, 1, back.data(), r.x, r.y, 0, r.w, r.h, 1), 0);
        expected.read(r.x, r.y, r.w, r.h, data.data());
        ASSERT_EQ(std::memcmp(back.data(), data.data(), size_t(r.w) * r.h * channels), 0) << "step " << step;
    }
    std::vector<uint8_t> whole(expected.pixels.size());
    image->readTile(Reference::X0, Reference::Y0, 0, Reference::W, Reference::H, 1, whole.data(), Reference::X0,
                    Reference::Y0, 0, Reference::W, Reference::H, 1);
    EXPECT_TRUE(whole == expected.pixels);
    std::vector<uint8_t> sourceWhole(expected.pixels.size());
    source->readTile(Reference::X0, Reference::Y0, 0, Reference::W, Reference::H, 1, sourceWhole.data(), Reference::X0,
                     Reference::Y0, 0, Reference::W, Reference::H, 1);
    EXPECT_TRUE(sourceWhole == sourceExpected.pixels) << "sharing never changed the source";
    // Proves that pages really had to be brought back. An image covers at most 180 pages of 64 KB
    // here, about 12 MB, so the budget alone might not have forced any out.
    EXPECT_GT(SmartImageCache::Instance()->missCount(), 0);
    EXPECT_FALSE(SidCheckFailed);
}

// Four channels need 64 KB of pixels a page and one channel 16 KB, so both page sizes go through
// the same steps.
INSTANTIATE_TEST_SUITE_P(Channels, Differential, ::testing::Values(4, 1));

}  // namespace
