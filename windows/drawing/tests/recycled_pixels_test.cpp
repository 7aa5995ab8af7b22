// Text layers drawn in a recycled buffer left dirty by an earlier picture
// come out byte for byte as drawn in a fresh one; and the recycler hands
// out only buffers large enough.
#include "windows/drawing/recycled_pixels.h"
#include "text_obj_support.h"
#include "windows/drawing/text_layer_image.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

TextRunStyle styled(const char* font, float size, bool bold, bool italic, bool underline, bool strikeOut)
{
    return makeTextRunStyle(font, size, kyColorRGBA(0.2f, 0.3f, 0.8f, 0.9f), bold, italic, underline, strikeOut, 0);
}

// Runs in turning fonts, sizes and styles, a line feed every fourth run.
std::vector<TestRun> turningRuns(int count)
{
    const char* const fonts[] = {"Arial", "Courier", "Times New Roman"};
    std::vector<TestRun> runs;
    for (int i = 0; i < count; ++i)
        runs.push_back(
            {"Run " + std::to_string(i) + (i % 4 == 3 ? "\n" : " "),
             styled(fonts[i % 3], float(12 + (i * 7) % 30), i % 2 == 1, i % 5 == 2, i % 3 == 1, i % 7 == 4)});
    return runs;
}

struct Case {
    const char* name;
    std::vector<TestRun> runs;
    float scale = 1;
};

std::vector<Case> cases()
{
    const TextRunStyle plain = plainStyle("Arial", 24);
    return {
        {"one run", turningRuns(1)},
        {"ten runs", turningRuns(10)},
        {"a hundred runs", turningRuns(100)},
        {"every style",
         {{"Bold ", styled("Arial", 30, true, false, false, false)},
          {"italic ", styled("Arial", 30, false, true, false, false)},
          {"under ", styled("Courier", 30, false, false, true, false)},
          {"struck", styled("Courier", 30, false, false, false, true)}}},
        {"spaces and blank lines trimmed", {{"\n\n   ab  \n", plain}, {"  \n\n", plain}}},
        {"no runs", {}},
        {"an empty run", {{"", plain}}},
        {"only spaces", {{"    ", plain}}},
        {"a line cut at the limit", {{std::string(300, 'W'), plainStyle("Arial", 14)}}},
        {"a line shrunk to the limit", {{std::string(300, 'W'), plainStyle("Arial", 14)}}, 2},
    };
}

struct Drawn {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Drawn copyOf(const RasterizedText& text)
{
    Drawn drawn{text.width, text.height, {}};
    auto* image = static_cast<ZnDrawImage*>(text.image.get());
    if (image)
        drawn.pixels.assign(image->pixels(), image->pixels() + size_t(image->getWidth()) * image->getHeight());
    return drawn;
}

TEST(RecycledTextPixels, DrawingInADirtyRecycledBufferGivesTheFreshBuffersBytes)
{
    for (const Case& c : cases()) {
        TextObjPtr textObj = makeTextObj(c.runs);
        textObj->SetScale(c.scale, c.scale);
        releaseRecycledPixels();
        const Drawn fresh = copyOf(rasterizeLayerText(*textObj, true));
        ASSERT_FALSE(fresh.pixels.empty()) << c.name;
        // The same drawing, its kept pixels then spoilt, gives its buffer
        // back with the rest of the drawing still in it.
        const uint32_t* spoiltBuffer = nullptr;
        {
            const RasterizedText spoilt = rasterizeLayerText(*textObj, true);
            auto* image = static_cast<ZnDrawImage*>(spoilt.image.get());
            ASSERT_NE(image, nullptr) << c.name;
            std::memset(image->pixels(), 0xA5, size_t(image->getWidth()) * image->getHeight() * 4);
            spoiltBuffer = image->pixels();
        }
        const RasterizedText again = rasterizeLayerText(*textObj, true);
        if (kMostRecycledPixelBytes > 0) {
            EXPECT_EQ(static_cast<ZnDrawImage*>(again.image.get())->pixels(), spoiltBuffer) << c.name;
        }
        const Drawn recycled = copyOf(again);
        EXPECT_EQ(recycled.width, fresh.width) << c.name;
        EXPECT_EQ(recycled.height, fresh.height) << c.name;
        EXPECT_TRUE(recycled.pixels == fresh.pixels) << c.name;
    }
}

TEST(RecycledTextPixels, OnlyABufferOfTheAskedSizeToTwiceItIsHandedOut)
{
    if (kMostRecycledPixelBytes == 0)
        GTEST_SKIP() << "nothing is kept under the address or thread sanitizer";
    const struct {
        size_t kept, asked;
        bool reused;
    } rows[] = {
        {4096, 4096, true},   // the same size
        {4096, 2048, true},   // twice the size asked
        {4096, 2047, false},  // more than twice
        {4096, 4097, false},  // too small by one byte
    };
    for (const auto& row : rows) {
        releaseRecycledPixels();
        PixelBuffer given = takeRecycledPixels(row.kept);
        ASSERT_NE(given.pixels, nullptr);
        const uint32_t* keptPixels = given.pixels;
        recyclePixels(given);
        const PixelBuffer taken = takeRecycledPixels(row.asked);
        ASSERT_NE(taken.pixels, nullptr);
        EXPECT_EQ(taken.pixels == keptPixels, row.reused) << row.kept << " kept, " << row.asked << " asked";
        EXPECT_GE(taken.bytes, row.asked);
        recyclePixels(taken);
    }
    // A buffer too large to keep is freed and leaves the kept one in place.
    releaseRecycledPixels();
    const PixelBuffer small = takeRecycledPixels(4096);
    ASSERT_NE(small.pixels, nullptr);
    recyclePixels(small);
    const PixelBuffer large = takeRecycledPixels(kMostRecycledPixelBytes + 4);
    ASSERT_NE(large.pixels, nullptr);
    recyclePixels(large);
    const PixelBuffer again = takeRecycledPixels(4096);
    EXPECT_EQ(again.pixels, small.pixels);
    recyclePixels(again);
    releaseRecycledPixels();
}

}  // namespace
