// Page-by-page exchange between smart images and the tiled-image adapter.

#include "tiled_fixture.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"
#include "paintcore/memory/workers/worker_crew.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kyTiledImage;
using namespace tiledtest;

namespace {

const uint32_t kColourA = 0xff2040a0u;
const uint32_t kColourB = 0x80808080u;

// The pages of a 4 x 3 page area: random pixels in pages (0, 0) and (2, 1),
// solid colours in pages (1, 0), (3, 0) and (1, 2), a page (0, 2) half
// coloured, and the fill value everywhere else.
void paint(ilImage& image)
{
    uint32_t seed = 12345;
    std::vector<uint32_t> noise(128 * 128);
    for (const auto& page : {std::make_pair(0, 0), std::make_pair(256, 128)}) {
        for (uint32_t& word : noise) {
            seed = seed * 214013u + 2531011u;
            word = seed ^ (seed >> 13);
        }
        ASSERT_EQ(image.writeTile(page.first, page.second, 0, 128, 128, 1, noise.data(), page.first, page.second, 0,
                                  128, 128, 1),
                  0);
    }
    ASSERT_EQ(image.fillTile(128, 0, 0, 128, 128, 1, &kColourA), 0);
    ASSERT_EQ(image.fillTile(384, 0, 0, 128, 128, 1, &kColourB), 0);
    ASSERT_EQ(image.fillTile(128, 256, 0, 128, 128, 1, &kColourA), 0);
    ASSERT_EQ(image.fillTile(0, 256, 0, 128, 64, 1, &kColourB), 0);
}

std::vector<uint32_t> readAll(ilImage& image, const ilTile& box)
{
    std::vector<uint32_t> out(static_cast<size_t>(box.nx) * box.ny, 0xdeadbeefu);
    EXPECT_EQ(image.readTile(box.x, box.y, 0, box.nx, box.ny, 1, out.data(), box.x, box.y, 0, box.nx, box.ny, 1), 0);
    return out;
}

}  // namespace

TEST(TiledSmartExchange, SmartToTiledToSmartIsExactAndSolidPartsTakeNoPageMemory)
{
    const ilTile box(0, 0, 0, 512, 384, 1);
    ilImageRef source(new ilSmartImage(bytes4(0, 0, 0, 0)));
    paint(*source);
    const auto original = readAll(*source, box);

    CountingManager tilePages;
    ilKYTiledImage tiled(box, bytes4(0, 0, 0, 0));
    ASSERT_EQ(tiled.copyFromSmartImage(static_cast<ilSmartImage*>(source.get()), box), 0);
    // The three pages of pixels are read where they are.
    EXPECT_EQ(tilePages.pagesInUse, 0);
    EXPECT_EQ(tileCounts(tiled)[Filled], 3);
    EXPECT_EQ(readAll(tiled, box), original);

    SmartImageCache* cache = SmartImageCache::Instance();
    ilImageRef back(new ilSmartImage(bytes4(0, 0, 0, 0)));
    auto* smartBack = static_cast<ilSmartImage*>(back.get());
    const uint32_t residentBefore = cache->residentBytes();
    ASSERT_EQ(tiled.copyToSmartImage(smartBack, box), 0);
    EXPECT_EQ(cache->residentBytes() - residentBefore, 3u * 65536u);
    EXPECT_EQ(readAll(*back, box), original);
    EXPECT_TRUE(smartBack->pageDirectory().PageAt(128, 0, false)->isSolid());
    EXPECT_EQ(smartBack->pageDirectory().PageAt(128, 0, false)->solidValue(), kColourA);
    EXPECT_TRUE(smartBack->pageDirectory().PageAt(384, 256, false)->isSolid());
}

TEST(TiledSmartExchange, PartlyCoveredPagesCopyOnlyTheCoveredPixels)
{
    ilImageRef source(new ilSmartImage(bytes4(0, 0, 0, 0)));
    paint(*source);
    // Reaches into every kind of page, in part.
    const ilTile box(100, 50, 0, 300, 250, 1);
    ilKYTiledImage tiled(box, bytes4(0, 0, 0, 0));
    ASSERT_EQ(tiled.copyFromSmartImage(static_cast<ilSmartImage*>(source.get()), box), 0);
    EXPECT_EQ(readAll(tiled, box), readAll(*source, box));
    EXPECT_EQ(tiled.getXsize(), 400);
    EXPECT_EQ(tiled.getYsize(), 300);

    // Back into a smart image holding other pixels: only the box changes.
    ilImageRef target(new ilSmartImage(bytes4(0, 0, 0, 0)));
    const ilTile whole(0, 0, 0, 512, 384, 1);
    ASSERT_EQ(target->fillTile(0, 0, 0, 512, 384, 1, &kColourB), 0);
    ASSERT_EQ(tiled.copyToSmartImage(static_cast<ilSmartImage*>(target.get()), box), 0);
    const auto result = readAll(*target, whole);
    const auto expected = readAll(*source, whole);
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x) {
            const bool inside = x >= 100 && x < 400 && y >= 50 && y < 300;
            const size_t i = static_cast<size_t>(y) * 512 + x;
            ASSERT_EQ(result[i], inside ? expected[i] : kColourB) << x << "," << y;
        }
}

// Parts of tiles that hold one value, copied over pages that are already
// solid with it, change no pixel: those pages stay solid and take no page
// memory, while a page of another value takes the part as before.
TEST(TiledSmartExchange, APartOfAPagesOwnValueLeavesThePageSolid)
{
    // Nothing drawn: every tile is the tiled image's value.
    const ilTile box(100, 50, 0, 300, 250, 1);
    ilKYTiledImage tiled(box, bytes4(0xa0, 0x40, 0x20, 0xff));
    ilImageRef target(new ilSmartImage(bytes4(0, 0, 0, 0)));
    auto* smart = static_cast<ilSmartImage*>(target.get());
    const ilTile whole(0, 0, 0, 512, 384, 1);
    ASSERT_EQ(target->fillTile(0, 0, 0, 512, 384, 1, &kColourA), 0);
    ASSERT_EQ(target->fillTile(384, 256, 0, 128, 128, 1, &kColourB), 0);
    SmartImageCache* cache = SmartImageCache::Instance();
    const uint32_t residentBefore = cache->residentBytes();
    ASSERT_EQ(tiled.copyToSmartImage(smart, box), 0);
    // Only the page of the other value was made resident.
    EXPECT_EQ(cache->residentBytes() - residentBefore, 65536u);
    for (const auto& page : {std::make_pair(0, 0), std::make_pair(384, 0), std::make_pair(0, 256)}) {
        SmartPageRef* entry = smart->pageDirectory().PageAt(page.first, page.second, false);
        EXPECT_TRUE(entry->isSolid()) << page.first << "," << page.second;
        EXPECT_EQ(entry->solidValue(), kColourA);
    }
    const auto result = readAll(*target, whole);
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x) {
            const bool copied = x >= 100 && x < 400 && y >= 50 && y < 300;
            const bool other = x >= 384 && y >= 256 && !copied;
            ASSERT_EQ(result[static_cast<size_t>(y) * 512 + x], other ? kColourB : kColourA) << x << "," << y;
        }
}

// The copy reads whole pages in place: a write to either image afterwards,
// or the smart image going away, leaves the other as it was.
TEST(TiledSmartExchange, PagesReadInPlaceStayApartFromLaterWrites)
{
    const ilTile box(0, 0, 0, 512, 384, 1);
    const uint32_t marker = 0x01020304u;
    for (const bool writeSmart : {true, false}) {
        SCOPED_TRACE(writeSmart ? "smart image written" : "tiled copy written");
        ilImageRef source(new ilSmartImage(bytes4(0, 0, 0, 0)));
        paint(*source);
        const auto original = readAll(*source, box);
        CountingManager tilePages;
        auto* tiled = new ilKYTiledImage(box, bytes4(0, 0, 0, 0));
        ilImageRef heldTiled(tiled);
        ASSERT_EQ(tiled->copyFromSmartImage(static_cast<ilSmartImage*>(source.get()), box), 0);
        // A pixel of the page of noise, and a whole page of it.
        ilImage& written = writeSmart ? *source : *tiled;
        ASSERT_EQ(written.writeTile(5, 7, 0, 1, 1, 1, &marker, 5, 7, 0, 1, 1, 1), 0);
        ASSERT_EQ(written.fillTile(256, 128, 0, 128, 128, 1, &kColourA), 0);
        auto changed = original;
        changed[7 * 512 + 5] = marker;
        for (int y = 128; y < 256; ++y)
            for (int x = 256; x < 384; ++x)
                changed[static_cast<size_t>(y) * 512 + x] = kColourA;
        EXPECT_EQ(readAll(*source, box), writeSmart ? changed : original);
        EXPECT_EQ(readAll(*tiled, box), writeSmart ? original : changed);
        // A tiled copy written gets a tile of its own for the page written.
        EXPECT_EQ(tilePages.pagesInUse, writeSmart ? 0 : 1);
        source = ilImageRef();
        EXPECT_EQ(readAll(*tiled, box), writeSmart ? original : changed);
    }
}

TEST(TiledSmartExchange, CopyTileTakesSmartPagesInPlaceAndKeepsTheGrid)
{
    ilImageRef source(new ilSmartImage(bytes4(0, 0, 0, 0)));
    paint(*source);
    CountingManager tilePages;
    ilKYTiledImage tiled(512, 384, 1, 4, bytes4(0, 0, 0, 0));
    const uint32_t marker = 0x01010101u;
    ASSERT_EQ(tiled.writeTile(500, 380, 0, 1, 1, 1, &marker, 500, 380, 0, 1, 1, 1), 0);
    ASSERT_EQ(tiled.copyTile(0, 0, 0, 256, 384, 1, source.get(), 0, 0, 0, nullptr, 1), 0);
    EXPECT_EQ(tiled.getTiledImage()->container().tileRect(), (Rect{0, 0, 4, 3}));
    EXPECT_EQ(readAll(tiled, ilTile(0, 0, 0, 256, 384, 1)), readAll(*source, ilTile(0, 0, 0, 256, 384, 1)));
    EXPECT_EQ(readAll(tiled, ilTile(500, 380, 0, 1, 1, 1))[0], marker);
    // The page of noise, the half-coloured page and the tile with the marker.
    EXPECT_EQ(tilePages.pagesInUse, 3);
}

namespace {

// A mask of three pages: solid 200, a page of patterned bytes, and 200 in
// a small square of the third.
ilImageRef patternedMask()
{
    const uint8_t zero = 0;
    ilImageRef mask(new ilSmartImage(ilPixel(ilUInt8, 1, &zero)));
    std::vector<uint8_t> noise(128 * 128);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 37 + i / 128);
    const uint8_t solid = 200;
    EXPECT_EQ(mask->writeTile(128, 0, 0, 128, 128, 1, noise.data(), 128, 0, 0, 128, 128, 1), 0);
    EXPECT_EQ(mask->fillTile(0, 0, 0, 128, 128, 1, &solid), 0);
    EXPECT_EQ(mask->fillTile(256, 10, 0, 20, 20, 1, &solid), 0);
    return mask;
}

}  // namespace

TEST(TiledSmartExchange, MasksPassThroughWithOneBytePixels)
{
    const uint8_t zero = 0;
    ilImageRef mask = patternedMask();

    const ilTile box(0, 0, 0, 384, 128, 1);
    ilKYTiledImage tiled(box, ilPixel(ilUInt8, 1, &zero));
    ASSERT_EQ(tiled.copyFromSmartImage(static_cast<ilSmartImage*>(mask.get()), box), 0);
    EXPECT_EQ(tiled.getTiledImage()->bytesPerPixel(), 1);
    EXPECT_EQ(tiled.getTiledImage()->container().nodeAt(Point{0, 0})->kind(), Solid);

    ilImageRef back(new ilSmartImage(ilPixel(ilUInt8, 1, &zero)));
    ASSERT_EQ(tiled.copyToSmartImage(static_cast<ilSmartImage*>(back.get()), box), 0);
    std::vector<uint8_t> a(384 * 128), b(384 * 128, 1);
    ASSERT_EQ(mask->readTile(0, 0, 0, 384, 128, 1, a.data(), 0, 0, 0, 384, 128, 1), 0);
    ASSERT_EQ(back->readTile(0, 0, 0, 384, 128, 1, b.data(), 0, 0, 0, 384, 128, 1), 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[0], 200);
}

// A one-channel page holds a quarter of the bytes of a four-channel tile: a
// mask exchanged with a four-channel tiled image goes pixel by pixel through
// the general conversion, in both directions, and never past a page.
TEST(TiledSmartExchange, MasksAndFourChannelImagesExchangeThroughTheConversion)
{
    const uint8_t zero = 0;
    ilImageRef mask = patternedMask();
    // Partly covered pages as well as whole ones.
    const ilTile box(10, 5, 0, 300, 120, 1);
    const ilTileConfig fourChannels(ilUInt8, ilInterleaved, 4);
    // The conversion writes the mask's one channel and leaves the others 0.
    std::vector<uint32_t> converted(static_cast<size_t>(box.nx) * box.ny, 0);
    ASSERT_EQ(mask->readTile(box, converted.data(), box, &fourChannels), 0);

    ilKYTiledImage tiled(box, bytes4(0, 0, 0, 0));
    ASSERT_EQ(tiled.copyFromSmartImage(static_cast<ilSmartImage*>(mask.get()), box), 0);
    EXPECT_EQ(readAll(tiled, box), converted);
    EXPECT_EQ(converted[0], 200u);

    ilImageRef back(new ilSmartImage(ilPixel(ilUInt8, 1, &zero)));
    ASSERT_EQ(tiled.copyToSmartImage(static_cast<ilSmartImage*>(back.get()), box), 0);
    std::vector<uint8_t> a(static_cast<size_t>(box.nx) * box.ny), b(a.size(), 1);
    ASSERT_EQ(mask->readTile(box, a.data(), box, nullptr), 0);
    ASSERT_EQ(back->readTile(box, b.data(), box, nullptr), 0);
    EXPECT_EQ(a, b);
}

namespace {

kyUtil::Error failingStart(kyThread::Thread&) { return kyUtil::Error(1); }

}  // namespace

// Enough whole tiles that their copies are shared out over threads: every
// pixel arrives, pages that are already the target's are written as well,
// and a copied page of one value still compacts to a solid page, whether
// the copies run on their own crew, on a lent one, or on a lent one whose
// threads could not start.
TEST(TiledSmartExchange, ManyWholeTilesArriveIntoFreshAndHeldPages)
{
    const ilTile box(-64, 0, 0, 16 * 128 + 100, 10 * 128, 1);
    ilKYTiledImage tiled(box, bytes4(0, 0, 0, 0));
    std::vector<uint32_t> noise(static_cast<size_t>(box.nx) * box.ny);
    uint32_t seed = 99;
    for (uint32_t& word : noise) {
        seed = seed * 214013u + 2531011u;
        word = seed ^ (seed >> 11);
    }
    ASSERT_EQ(tiled.writeTile(box, noise.data(), box, nullptr), 0);
    // A tile of one value that stays a filled tile.
    std::vector<uint32_t> oneValue(128 * 128, kColourA);
    ASSERT_EQ(
        tiled.writeTile(ilTile(256, 256, 0, 128, 128, 1), oneValue.data(), ilTile(256, 256, 0, 128, 128, 1), nullptr),
        0);
    ASSERT_EQ(tiled.getTiledImage()->container().nodeAt(Point{2, 2})->kind(), Filled);
    // A tile of opaque pixels and one of clear pixels but for one.
    std::vector<uint32_t> opaque(128 * 128), clear(128 * 128, 0);
    for (size_t i = 0; i < opaque.size(); ++i)
        opaque[i] = noise[i] | 0xff000000u;
    clear[300] = 0x10101010u;
    ASSERT_EQ(
        tiled.writeTile(ilTile(640, 384, 0, 128, 128, 1), opaque.data(), ilTile(640, 384, 0, 128, 128, 1), nullptr), 0);
    ASSERT_EQ(
        tiled.writeTile(ilTile(768, 384, 0, 128, 128, 1), clear.data(), ilTile(768, 384, 0, 128, 128, 1), nullptr), 0);

    paintcore::WorkerCrew lent(3);
    paintcore::WorkerCrew::SetThreadStarter(failingStart);
    paintcore::WorkerCrew none(3);
    paintcore::WorkerCrew::SetThreadStarter(nullptr);
    ASSERT_EQ(none.Size(), 0);
    for (paintcore::WorkerCrew* crew : {static_cast<paintcore::WorkerCrew*>(nullptr), &lent, &none}) {
        SCOPED_TRACE(crew == nullptr ? "own crew" : crew == &lent ? "lent crew" : "lent crew without threads");
        ilImageRef target(new ilSmartImage(bytes4(0, 0, 0, 0)));
        auto* smart = static_cast<ilSmartImage*>(target.get());
        // Some pages hold pixels of the target's own before.
        ASSERT_EQ(target->fillTile(0, 0, 0, 512, 256, 1, &kColourB), 0);
        ASSERT_EQ(target->writeTile(600, 300, 0, 1, 1, 1, &kColourA, 600, 300, 0, 1, 1, 1), 0);
        ASSERT_EQ(tiled.copyToSmartImage(smart, box, crew), 0);
        EXPECT_EQ(readAll(*target, box), readAll(tiled, box));
        // The classes a page's pixels give, however the page was scanned.
        const struct {
            int x, y;
            int32_t alphaClass;
        } classes[] = {{640, 384, AlphaOpaque}, {768, 384, AlphaMixed}, {0, 0, AlphaMixed}};
        for (const auto& c : classes) {
            SmartPage* page = smart->pageDirectory().PageAt(c.x, c.y, false)->page;
            EXPECT_EQ(page->AlphaClassOf(nullptr, false), c.alphaClass) << c.x << "," << c.y;
            EXPECT_EQ(pageAlphaClass(static_cast<const uint32_t*>(page->pixels), nullptr), c.alphaClass);
        }
        smart->compactPages();
        EXPECT_TRUE(smart->pageDirectory().PageAt(256, 256, false)->isSolid());
        EXPECT_EQ(smart->pageDirectory().PageAt(256, 256, false)->solidValue(), kColourA);
        EXPECT_EQ(readAll(*target, box), readAll(tiled, box));
    }
}
