#include "paintcore/layers/layer_flip.h"
#include "layer_test_images.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/square_transform.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace paintcore;

namespace {

Layer* PaintLayer() { return new Layer(NewSmartImage(4, 0), nullptr, false, false, 1, 0, 0); }

std::vector<uint32_t> RandomPixels(std::mt19937& random, size_t n)
{
    std::vector<uint32_t> words(n);
    for (auto& w : words)
        w = random() | 0x01000000u;  // never the transparent fill
    return words;
}

// Plain mirrors and turns of a w x h block, rows from the bottom.
std::vector<uint32_t> Mirrored(const std::vector<uint32_t>& p, int w, int h, bool horizontal, bool vertical)
{
    std::vector<uint32_t> out(p.size());
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            out[size_t((vertical ? h - 1 - r : r) * w + (horizontal ? w - 1 - c : c))] = p[size_t(r * w + c)];
    return out;
}

std::vector<uint32_t> TurnedClockwise(const std::vector<uint32_t>& p, int w, int h)
{
    // The result is h wide and w high; source column c becomes row w-1-c.
    std::vector<uint32_t> out(p.size());
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            out[size_t((w - 1 - c) * h + r)] = p[size_t(r * w + c)];
    return out;
}

std::vector<uint32_t> TurnedCounterClockwise(const std::vector<uint32_t>& p, int w, int h)
{
    // The result is h wide and w high; source row r becomes column h-1-r.
    std::vector<uint32_t> out(p.size());
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            out[size_t(c * h + (h - 1 - r))] = p[size_t(r * w + c)];
    return out;
}

ilTile Bounds(Layer* layer)
{
    layer->ShrinkWrap(false, false);
    ilTile box;
    layer->GetBounds(&box, false);
    return box;
}

struct SlowPath {
    explicit SlowPath(bool on) { SetLayerFlipSlowPathForced(on); }
    ~SlowPath() { SetLayerFlipSlowPathForced(false); }
};

}  // namespace

TEST(SquareTransform, FourTurnsAndTwoMirrorsRestore)
{
    std::mt19937 random(7);
    for (int bytes : {1, 4}) {
        std::vector<uint8_t> page(size_t(kSquareSide * kSquareSide * bytes));
        for (auto& b : page)
            b = uint8_t(random());
        const std::vector<uint8_t> original = page;
        for (int i = 0; i < 4; ++i)
            TransformSquare(page.data(), bytes, SquareTransform::TurnClockwise);
        EXPECT_EQ(page, original);
        TransformSquare(page.data(), bytes, SquareTransform::TurnClockwise);
        TransformSquare(page.data(), bytes, SquareTransform::TurnCounterClockwise);
        EXPECT_EQ(page, original);
        TransformSquare(page.data(), bytes, SquareTransform::MirrorVertical);
        EXPECT_NE(page, original);
        TransformSquare(page.data(), bytes, SquareTransform::MirrorVertical);
        EXPECT_EQ(page, original);
    }
}

TEST(LayerFlip, FlipStaysWithinTheContentBox)
{
    ResourceRef<Layer> layer(PaintLayer());
    std::mt19937 random(1);
    const ilTile box(50, 70, 0, 300, 200, 1);
    const auto pixels = RandomPixels(random, size_t(box.nx * box.ny));
    WritePixels(layer->GetColorImage(), box, pixels);
    testing::internal::CaptureStdout();
    EXPECT_EQ(layer->Flip(true, false), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Bounds(layer.get()), box);
    EXPECT_EQ(PixelsOf(layer->GetColorImage(), box), Mirrored(pixels, box.nx, box.ny, true, false));
    EXPECT_TRUE(layer->IsThumbnailStale());
}

TEST(LayerFlip, OffsetIsBakedBeforeTheFlip)
{
    ResourceRef<Layer> layer(PaintLayer());
    FillBoxWith(layer->GetColorImage(), ilTile(50, 70, 0, 20, 10, 1), 0xff00ff00u);
    layer->SetOffset(10.7f, -3.2f);
    EXPECT_EQ(layer->Flip(false, true), 0);
    EXPECT_EQ(Bounds(layer.get()), ilTile(60, 66, 0, 20, 10, 1));
    EXPECT_EQ(layer->GetOffsetX(), 0);
    EXPECT_EQ(layer->GetOffsetY(), 0);
}

TEST(LayerFlip, NoDirectionOnlyMarksTheThumbnail)
{
    ResourceRef<Layer> layer(PaintLayer());
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 5, 5, 1), 0xffffffffu);
    ilImageRef thumb = layer->GetThumbnail(ilTile(0, 0, 0, 64, 64, 1), 0, 0, 0);
    ASSERT_FALSE(layer->IsThumbnailStale());
    layer->SetOffset(3, 3);
    thumb = layer->GetThumbnail(ilTile(0, 0, 0, 64, 64, 1), 0, 0, 0);
    EXPECT_EQ(layer->Flip(false, false), 0);
    EXPECT_TRUE(layer->IsThumbnailStale());
    EXPECT_EQ(layer->GetOffsetX(), 3);
    EXPECT_EQ(Bounds(layer.get()), ilTile(0, 0, 0, 5, 5, 1));
}

TEST(LayerFlip, ClockwiseTurnPutsTheRightColumnAtTheBottom)
{
    ResourceRef<Layer> layer(PaintLayer());
    std::mt19937 random(3);
    const ilTile box(0, 0, 0, 256, 128, 1);
    const auto pixels = RandomPixels(random, size_t(box.nx * box.ny));
    WritePixels(layer->GetColorImage(), box, pixels);
    EXPECT_EQ(layer->Rotate(true), 0);
    EXPECT_EQ(Bounds(layer.get()), ilTile(0, 0, 0, 128, 256, 1));
    const auto turned = PixelsOf(layer->GetColorImage(), ilTile(0, 0, 0, 128, 256, 1));
    EXPECT_EQ(turned, TurnedClockwise(pixels, 256, 128));
    for (int r = 0; r < 128; ++r)
        EXPECT_EQ(turned[size_t(r)], pixels[size_t(r * 256 + 255)]);
    EXPECT_EQ(layer->Rotate(false), 0);
    EXPECT_EQ(PixelsOf(layer->GetColorImage(), box), pixels);
}

TEST(LayerFlip, FlipBothWaysEqualsTwoTurnsOnTheGrid)
{
    std::mt19937 random(5);
    const ilTile box(128, 256, 0, 256, 384, 1);
    const auto pixels = RandomPixels(random, size_t(box.nx * box.ny));
    ResourceRef<Layer> flipped(PaintLayer()), turned(PaintLayer());
    WritePixels(flipped->GetColorImage(), box, pixels);
    WritePixels(turned->GetColorImage(), box, pixels);
    EXPECT_EQ(flipped->Flip(true, true), 0);
    EXPECT_EQ(turned->Rotate(true), 0);
    EXPECT_EQ(turned->Rotate(true), 0);
    EXPECT_EQ(Bounds(flipped.get()), box);
    EXPECT_EQ(Bounds(turned.get()), box);
    EXPECT_EQ(PixelsOf(flipped->GetColorImage(), box), PixelsOf(turned->GetColorImage(), box));
}

// The slow path must give what the fast path gives, and both what a plain
// per-pixel mirror or turn gives, on aligned and unaligned boxes.
TEST(LayerFlip, SlowPathMatchesFastPathAndReference)
{
    std::mt19937 random(11);
    for (int round = 0; round < 6; ++round) {
        const bool aligned = round % 2 == 0;
        const int x = aligned ? 128 * int(random() % 3) : int(random() % 300) - 150;
        const int y = aligned ? 128 * int(random() % 3) : int(random() % 300) - 150;
        const int w = aligned ? 128 * (1 + int(random() % 2)) : 1 + int(random() % 260);
        const int h = aligned ? 128 * (1 + int(random() % 2)) : 1 + int(random() % 260);
        const ilTile box(x, y, 0, w, h, 1);
        const auto pixels = RandomPixels(random, size_t(w * h));
        const bool horizontal = random() % 2, vertical = !horizontal || random() % 2;
        std::vector<uint32_t> results[2];
        for (int slow = 0; slow < 2; ++slow) {
            SlowPath forced(slow == 1);
            ResourceRef<Layer> layer(PaintLayer());
            WritePixels(layer->GetColorImage(), box, pixels);
            testing::internal::CaptureStdout();
            EXPECT_EQ(layer->Flip(horizontal, vertical), 0);
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(out.find("Error!") == std::string::npos, true) << out;
            EXPECT_EQ(out.find("slow path") != std::string::npos, slow == 1) << out;
            EXPECT_EQ(Bounds(layer.get()), box);
            results[slow] = PixelsOf(layer->GetColorImage(), box);
        }
        EXPECT_EQ(results[0], results[1]) << "round " << round;
        EXPECT_EQ(results[0], Mirrored(pixels, w, h, horizontal, vertical)) << "round " << round;

        if (!aligned)
            continue;
        std::vector<uint32_t> turns[2];
        for (int slow = 0; slow < 2; ++slow) {
            SlowPath forced(slow == 1);
            ResourceRef<Layer> layer(PaintLayer());
            WritePixels(layer->GetColorImage(), box, pixels);
            testing::internal::CaptureStdout();
            EXPECT_EQ(layer->Rotate(true), 0);
            testing::internal::GetCapturedStdout();
            turns[slow] = PixelsOf(layer->GetColorImage(), ilTile(x, y, 0, h, w, 1));
        }
        EXPECT_EQ(turns[0], turns[1]);
        EXPECT_EQ(turns[0], TurnedClockwise(pixels, w, h));
    }
}

// Grids of many pages, some of them given back to the fill inside the
// content, on both roads: every pixel lands where a plain per-pixel mirror
// or turn puts it, whatever the order in which the pages cross.
TEST(LayerFlip, ManyPageGridsWithEmptyPagesMatchAPlainMirrorOrTurn)
{
    const struct {
        ilTile box;
        ilTile hole;  // whole pages inside the box left to the fill
        const char* operation;
    } cases[] = {
        {ilTile(-200, 37, 0, 657, 389, 1), ilTile(0, 128, 0, 256, 128, 1), "h"},
        {ilTile(-200, 37, 0, 657, 389, 1), ilTile(128, 128, 0, 128, 256, 1), "v"},
        {ilTile(3, -301, 0, 517, 777, 1), ilTile(128, -128, 0, 256, 256, 1), "hv"},
        {ilTile(-384, 128, 0, 640, 384, 1), ilTile(-256, 256, 0, 256, 128, 1), "cw"},
        {ilTile(256, -512, 0, 384, 896, 1), ilTile(384, -256, 0, 128, 384, 1), "ccw"},
        {ilTile(0, 0, 0, 128, 640, 1), ilTile(0, 256, 0, 128, 128, 1), "cw"},
    };
    std::mt19937 random(23);
    for (const auto& c : cases) {
        const ilTile& box = c.box;
        auto pixels = RandomPixels(random, size_t(box.nx * box.ny));
        for (int r = 0; r < c.hole.ny; ++r)
            for (int k = 0; k < c.hole.nx; ++k)
                pixels[size_t((c.hole.y - box.y + r) * box.nx + (c.hole.x - box.x + k))] = 0;
        const std::string operation = c.operation;
        const bool turn = operation == "cw" || operation == "ccw";
        const ilTile result = turn ? ilTile(box.x, box.y, 0, box.ny, box.nx, 1) : box;
        const auto expected = operation == "cw"    ? TurnedClockwise(pixels, box.nx, box.ny)
                              : operation == "ccw" ? TurnedCounterClockwise(pixels, box.nx, box.ny)
                                                   : Mirrored(pixels, box.nx, box.ny, operation.find('h') == 0,
                                                              operation.find('v') != std::string::npos);
        for (bool slow : {false, true}) {
            SlowPath forced(slow);
            ResourceRef<Layer> layer(PaintLayer());
            WritePixels(layer->GetColorImage(), box, pixels);
            ASSERT_EQ(FillWithFillValue(layer->GetColorImage(), c.hole), 0);
            testing::internal::CaptureStdout();
            EXPECT_EQ(turn ? layer->Rotate(operation == "cw")
                           : layer->Flip(operation.find('h') == 0, operation.find('v') != std::string::npos),
                      0);
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(Bounds(layer.get()), result) << operation << (slow ? " slow" : " fast");
            EXPECT_EQ(PixelsOf(layer->GetColorImage(), result), expected) << operation << (slow ? " slow" : " fast");
        }
    }
}

TEST(LayerFlip, RebaseOriginMovesColourAndStencilTogether)
{
    ResourceRef<Layer> layer(PaintLayer());
    FillBoxWith(layer->GetColorImage(), ilTile(40, 30, 0, 10, 10, 1), 0xffffffffu);
    FillBoxWith(layer->GetStencilImage(), ilTile(40, 30, 0, 5, 10, 1), 0);
    layer->SetOffset(1, 2);
    EXPECT_EQ(layer->RebaseOrigin(), layer.get());
    EXPECT_EQ(Bounds(layer.get()), ilTile(0, 0, 0, 10, 10, 1));
    EXPECT_EQ(layer->GetOffsetX(), 41);
    EXPECT_EQ(layer->GetOffsetY(), 32);
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 0, 0), 0u);
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 6, 0), 255u);
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 40, 30), 255u);
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 45, 35), 0u);
}

// Page memory refused from any allocation on: the rebase answers null and
// the layer keeps its pixels, stencil and offset; with enough memory it goes
// through.
TEST(LayerFlip, RebaseOriginWithoutMemoryLeavesTheLayerAsItWas)
{
    ResourceRef<Layer> layer(PaintLayer());
    FillBoxWith(layer->GetColorImage(), ilTile(140, 130, 0, 200, 150, 1), 0xff00ff00u);
    FillBoxWith(layer->GetStencilImage(), ilTile(140, 130, 0, 90, 150, 1), 0);
    layer->SetOffset(1, 2);
    const ilTile all(0, 0, 0, 400, 300, 1);
    const std::vector<uint32_t> color = PixelsOf(layer->GetColorImage(), all);
    const std::vector<uint32_t> stencil = PixelsOf(layer->GetStencilImage(), all);
    int refusals = 0;
    for (;; ++refusals) {
        ASSERT_LT(refusals, 1000);
        std::vector<SmartPage*> pinned = PinResidentPages(*ilSmartImage::isSmartImage(layer->GetColorImage()));
        for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(layer->GetStencilImage())))
            pinned.push_back(page);
        SmartPageMemoryFailAfter(refusals, 1 << 30);
        Layer* rebased = layer->RebaseOrigin();
        SmartPageMemoryFailAfter(0, 0);
        for (SmartPage* page : pinned)
            page->Unpin();
        if (rebased)
            break;
        ASSERT_EQ(PixelsOf(layer->GetColorImage(), all), color) << refusals;
        ASSERT_EQ(PixelsOf(layer->GetStencilImage(), all), stencil) << refusals;
        ASSERT_EQ(layer->GetOffsetX(), 1);
        ASSERT_EQ(layer->GetOffsetY(), 2);
    }
    EXPECT_GT(refusals, 2);
    EXPECT_EQ(layer->GetOffsetX(), 141);
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 199, 149), 0xff00ff00u);
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 89, 0), 0u);
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 90, 0), 255u);
}

// Page memory refused from any allocation on, on both roads: a mirror or
// turn either fails with the layer as it was or gives the whole answer.
TEST(LayerFlip, AFlipOrTurnWithoutMemoryLeavesTheLayerAsItWasOrIsWhole)
{
    std::mt19937 random(31);
    const ilTile box(-128, 0, 0, 384, 256, 1);
    const auto pixels = RandomPixels(random, size_t(box.nx * box.ny));
    const ilTile turnedBox(box.x, box.y, 0, box.ny, box.nx, 1);
    for (int operation = 0; operation < 3; ++operation) {
        for (bool slow : {false, true}) {
            SlowPath forced(slow);
            int refusals = 0;
            for (;; ++refusals) {
                ASSERT_LT(refusals, 1000);
                ResourceRef<Layer> layer(PaintLayer());
                WritePixels(layer->GetColorImage(), box, pixels);
                std::vector<SmartPage*> pinned = PinResidentPages(*ilSmartImage::isSmartImage(layer->GetColorImage()));
                testing::internal::CaptureStdout();
                SmartPageMemoryFailAfter(refusals, 1 << 30);
                const int status = operation == 0   ? layer->Flip(true, true)
                                   : operation == 1 ? layer->Rotate(true)
                                                    : layer->Rotate(false);
                SmartPageMemoryFailAfter(0, 0);
                testing::internal::GetCapturedStdout();
                for (SmartPage* page : pinned)
                    page->Unpin();
                if (status != 0) {
                    ASSERT_EQ(PixelsOf(layer->GetColorImage(), box), pixels) << operation << " " << refusals;
                    continue;
                }
                const auto expected = operation == 0   ? Mirrored(pixels, box.nx, box.ny, true, true)
                                      : operation == 1 ? TurnedClockwise(pixels, box.nx, box.ny)
                                                       : TurnedCounterClockwise(pixels, box.nx, box.ny);
                EXPECT_EQ(PixelsOf(layer->GetColorImage(), operation == 0 ? box : turnedBox), expected)
                    << operation << " " << refusals;
                break;
            }
            EXPECT_GT(refusals, 0) << operation << (slow ? " slow" : " fast");
        }
    }
}
