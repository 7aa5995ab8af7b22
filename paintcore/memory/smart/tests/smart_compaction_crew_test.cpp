/*
 * Checks that compacting an image with the help of a worker crew ends exactly as it does on the
 * calling thread alone. A synthetic image is built from pageWord, one kind of page per column
 * inside a ring of clear pages, and written into two ilSmartImages. One is compacted with no crew
 * and one with it, then page facts, bounds and pixels are compared. A second test pins down what
 * each kind should become, so that two equally wrong results cannot pass. The images are reference
 * counted, and each test gives its own back.
 */
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/workers/worker_crew.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Pages of words of every kind a compaction tells apart, one kind a page
// column, three rows of each, in a ring of clear pages.
constexpr int kColumns = 10, kRows = 5;
// Eight kinds and a ring one page wide make 10 by 5 pages of 128 pixels, so the image is 1280 by
// 640.
constexpr int kWide = kColumns * kSmartPageSide, kHigh = kRows * kSmartPageSide;

// Here i is the index of the word within its page, 0 to 16383. The odd words sit at the last
// index, the first and at 9000, so a scan that stops early or samples too few places would
// misjudge kinds 2, 6 or 7.
uint32_t pageWord(int kind, uint32_t i)
{
    switch (kind) {
    case 0:
        return 0xff204060u;  // one opaque value
    case 1:
        return 0xff000000u | i;  // opaque, varying
    case 2:
        return i == 16383 ? 0xff0000ffu : 0u;  // clear, its last word painted
    case 3:
        return i & 0x00ffffffu;  // clear alpha, varying colour
    case 4:
        return 0x80102030u;  // one half-clear value
    case 5:
        return 0x80000000u | i;  // half-clear, varying
    case 6:
        return i == 0 ? 0u : 0xff00ff00u;  // opaque but its first word
    default:
        return i == 9000 ? 0x7fffffffu : 0xffffffffu;  // opaque but one word
    }
}

std::vector<uint32_t> ringOfPages()
{
    std::vector<uint32_t> words(size_t(kWide) * kHigh, 0u);
    for (int y = kSmartPageSide; y < kHigh - kSmartPageSide; ++y)
        for (int x = kSmartPageSide; x < kWide - kSmartPageSide; ++x) {
            // Pixel (130, 129) lies in page column 1, so it is kind 0, and its index is 1 * 128 +
            // 2 = 130. The loops skip the outer pages, which keep their zeros.
            const uint32_t i = uint32_t((y % kSmartPageSide) * kSmartPageSide + x % kSmartPageSide);
            words[size_t(y) * kWide + size_t(x)] = pageWord(x / kSmartPageSide - 1, i);
        }
    return words;
}

ilSmartImage* writtenImage(const std::vector<uint32_t>& words)
{
    // The image is returned with one reference taken, which the caller has to give back with
    // unref().
    auto* image = new ilSmartImage(ilPixel(ilUInt8, 4, nullptr));
    image->ref();
    const ilTile box(0, 0, 0, kWide, kHigh, 1);
    image->writeTile(box, words.data(), box);
    return image;
}

// What a compaction decides about a page, copied out so that two images can be compared after the
// fact. Pixels are left to pixels().
struct PageFacts {
    int32_t state;
    uint32_t solidValue;
    int32_t alphaClass;
    uint8_t clean;
    bool operator==(const PageFacts& o) const
    {
        return state == o.state && solidValue == o.solidValue && alphaClass == o.alphaClass && clean == o.clean;
    }
};

std::vector<PageFacts> pageFacts(ilSmartImage* image)
{
    std::vector<PageFacts> facts;
    SmartPageWalk walk(image->pageDirectory(), 0, 0, kWide, kHigh, false, true);
    int px, py;
    while (SmartPageRef* entry = walk.Next(px, py)) {
        const SmartPage* p = entry->page;
        // An entry without a page is recorded with state -1, so a page that is missing in one
        // image only shows up as a difference. Both images are walked over the same box, which
        // lets index i stand for the same place in each.
        facts.push_back(p ? PageFacts{p->state, p->solidValue, p->alphaClass, p->clean} : PageFacts{-1, 0, 0, 0});
    }
    return facts;
}

// Counts the pages whose words a compaction would still have to read in full. It serves twice:
// before the run to show that there is enough work, and after it to show that nothing is left.
int pagesReadWhole(ilSmartImage* image)
{
    int count = 0;
    SmartPageWalk walk(image->pageDirectory(), 0, 0, kWide, kHigh, false, true);
    int px, py;
    while (SmartPageRef* entry = walk.Next(px, py))
        count += entry->page && SmartImageCache::ReadsWordsWhole(entry->page) ? 1 : 0;
    return count;
}

std::vector<uint32_t> pixels(ilSmartImage* image)
{
    // Starts at 1 rather than 0, so that words the read did not write are not mistaken for clear
    // pixels.
    std::vector<uint32_t> words(size_t(kWide) * kHigh, 1u);
    const ilTile box(0, 0, 0, kWide, kHigh, 1);
    image->readTile(box, words.data(), box);
    return words;
}

// Each road against the caller's own: the same pages solid, classed and off
// the scan list, the same bounds, the same pixels.
TEST(SmartCompactionOnACrew, LeavesEveryPageAsTheCallerAloneDoes)
{
    const std::vector<uint32_t> words = ringOfPages();
    paintcore::WorkerCrew crew(3);
    // Without at least one worker both runs would be the caller's own, and the comparison would
    // hold trivially.
    ASSERT_GT(crew.Size(), 0);
    const struct {
        const char* name;
        void (*run)(ilSmartImage*, paintcore::WorkerCrew*);
    } roads[] = {
        {"compactPages", [](ilSmartImage* image, paintcore::WorkerCrew* c) { image->compactPages(c); }},
        {"shrinkWrap", [](ilSmartImage* image, paintcore::WorkerCrew* c) { image->shrinkWrap(false, c); }},
    };
    for (const auto& road : roads) {
        // Each road gets fresh images, because a compaction changes the pages and the next road
        // would find nothing left to do.
        ilSmartImage* alone = writtenImage(words);
        ilSmartImage* shared = writtenImage(words);
        // Enough pages to read that the crew takes part.
        ASSERT_GE(pagesReadWhole(shared), 16) << road.name;
        // A null crew makes the calling thread do all the work, which gives the result to compare
        // with.
        road.run(alone, nullptr);
        road.run(shared, &crew);
        EXPECT_EQ(pagesReadWhole(shared), 0) << road.name;
        EXPECT_EQ(shared->getBounds(), alone->getBounds()) << road.name;
        const std::vector<PageFacts> expected = pageFacts(alone);
        const std::vector<PageFacts> got = pageFacts(shared);
        ASSERT_EQ(got.size(), expected.size()) << road.name;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i] == expected[i])
                << road.name << " page " << i << ": state " << got[i].state << " vs " << expected[i].state << ", class "
                << got[i].alphaClass << " vs " << expected[i].alphaClass;
        EXPECT_EQ(pixels(shared), pixels(alone)) << road.name;
        alone->unref();
        shared->unref();
    }
}

// The kinds are told apart as intended: without that the comparison above
// would say little.
TEST(SmartCompactionOnACrew, TellsEachKindOfPageApart)
{
    paintcore::WorkerCrew crew(3);
    ilSmartImage* image = writtenImage(ringOfPages());
    image->compactPages(&crew);
    // Compacting also drops the clear ring from the bounds, leaving 1024 by 384 pixels starting at
    // (128, 128).
    EXPECT_EQ(image->getBounds(),
              ilTile(kSmartPageSide, kSmartPageSide, 0, kWide - 2 * kSmartPageSide, kHigh - 2 * kSmartPageSide, 1));
    const struct {
        int kind;
        int32_t state;
        int32_t alphaClass;
    } expected[] = {
        {0, PageSolid, AlphaMixed},    {1, PageInMemory, AlphaOpaque}, {2, PageInMemory, AlphaMixed},
        {3, PageInMemory, AlphaClear}, {4, PageSolid, AlphaMixed},     {5, PageInMemory, AlphaMixed},
        {6, PageInMemory, AlphaMixed}, {7, PageInMemory, AlphaMixed},
    };
    for (const auto& e : expected) {
        // Kind k sits in page column k + 1 because of the ring, and page row 2 is the middle one
        // of the three painted rows. Kind 3, for instance, is looked up at x = 512, y = 256.
        SmartPageRef* entry = image->pageDirectory().PageAt((e.kind + 1) * kSmartPageSide, 2 * kSmartPageSide, false);
        ASSERT_TRUE(entry && entry->page) << e.kind;
        EXPECT_EQ(entry->page->state, e.state) << e.kind;
        // The class of a solid page is not compared, so the table's entry for it carries no
        // meaning: kind 0 is listed as mixed although its value is opaque.
        if (e.state != PageSolid) {
            EXPECT_EQ(entry->page->alphaClass, e.alphaClass) << e.kind;
        }
    }
    image->unref();
}

}  // namespace
