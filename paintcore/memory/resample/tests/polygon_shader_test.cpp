// The polygon shader: which pixels a triangle covers, clipping to the
// destination box, normalised source positions, and the image pairs it
// accepts.

#include "paintcore/memory/resample/polygon_shader.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/resample/tests/shader_test_support.h"
#include "paintcore/memory/tiled/tests/tiled_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace paintcore;
using namespace shadertest;

namespace {

// Adds one to every pixel it is asked for, so the destination counts how
// often each pixel was written.
class CountingFilter : public ResampleFilter {
public:
    CountingFilter() : ResampleFilter(Nearest, 1, 1) {}
    void SampleChannel(uint8_t& out, double, double) const override { ++out; }
    void SamplePixel(uint32_t& out, double, double) const override { ++out; }
};

// Counts of a draw into a w x h destination whose box is `box`.
std::vector<uint32_t> countWrites(int w, int h, const ilTile& box, const ShaderTriangleList& triangles)
{
    Tiled source = makeTiled(4, 4, randomWords(16, 1));
    Tiled destination = makeTiled(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0));
    PolygonShader shader;
    EXPECT_TRUE(shader.SetImages(source.get(), ilTile(0, 0, 0, 4, 4, 1), destination.get(), box));
    ky::RefPtr<ResampleFilter> counting(new CountingFilter);
    shader.Begin(0, 0, false, counting.get());
    shader.DrawTriangles(triangles);
    shader.End();
    return readWords(destination, w, h);
}

// Every pixel of `inside` written once and no other pixel written.
void expectWrittenOnceInside(const std::vector<uint32_t>& counts, int w, int h, const ilTile& inside)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in = x >= inside.x && x < inside.x + inside.nx && y >= inside.y && y < inside.y + inside.ny;
            ASSERT_EQ(counts[static_cast<size_t>(y) * w + x], in ? 1u : 0u) << x << "," << y;
        }
}

ShaderTriangle triangle(double x0, double y0, double x1, double y1, double x2, double y2)
{
    ShaderTriangle t;
    t.vertex[0] = ShaderVertex{x0, y0, 1.0, x0, y0};
    t.vertex[1] = ShaderVertex{x1, y1, 1.0, x1, y1};
    t.vertex[2] = ShaderVertex{x2, y2, 1.0, x2, y2};
    return t;
}

TEST(PolygonShader, PixelCentresOnTopAndLeftEdgesAreDrawnOnBottomAndRightNot)
{
    // Edges through pixel centres: x = 2.5 (left), x = 6.5 (right),
    // y = 1.5 (top), y = 5.5 (bottom).
    const ShaderTriangleList rect = {triangle(2.5, 1.5, 6.5, 1.5, 6.5, 5.5), triangle(6.5, 5.5, 2.5, 5.5, 2.5, 1.5)};
    expectWrittenOnceInside(countWrites(10, 8, ilTile(0, 0, 0, 10, 8, 1), rect), 10, 8, ilTile(2, 1, 0, 4, 4, 1));
}

TEST(PolygonShader, TwoTrianglesOfAPixelAlignedRectangleWriteEachPixelOnce)
{
    // Across tile borders, with the diagonal through many pixel corners.
    const ShaderTriangleList rect = {triangle(100, 90, 300, 90, 300, 290), triangle(300, 290, 100, 290, 100, 90)};
    expectWrittenOnceInside(countWrites(320, 300, ilTile(0, 0, 0, 320, 300, 1), rect), 320, 300,
                            ilTile(100, 90, 0, 200, 200, 1));
}

TEST(PolygonShader, FlatAndZeroWidthTrianglesDrawNothing)
{
    const ShaderTriangleList degenerate = {
        triangle(1, 3.5, 9, 3.5, 5, 3.5),  // all on one row
        triangle(4, 0, 4, 8, 4, 4),        // left and right edges meet
        triangle(2, 1, 6, 5, 4, 3),        // collinear, slanted
    };
    for (uint32_t c : countWrites(10, 8, ilTile(0, 0, 0, 10, 8, 1), degenerate))
        ASSERT_EQ(c, 0u);
}

TEST(PolygonShader, TrianglesAreClippedToTheDestinationBoxTileByTile)
{
    // The box starts inside a tile and ends inside another; the triangles
    // reach far beyond it on every side.
    const ilTile box(100, 60, 0, 150, 140, 1);
    const ShaderTriangleList cover = {triangle(-50, -40, 400, -40, 400, 380), triangle(400, 380, -50, 380, -50, -40)};
    expectWrittenOnceInside(countWrites(300, 260, box, cover), 300, 260, box);
}

TEST(PolygonShader, NormalisedPositionsSpanTheSourceBox)
{
    // The destination is the source box's 7 x 5 pixels at 1:1: the far
    // corner (1, 1) must land on the box's far corner, so the nearest filter
    // copies the box exactly.
    const int sw = 20, sh = 12;
    const std::vector<uint32_t> pixels = randomWords(sw * sh, 7);
    Tiled source = makeTiled(sw, sh, pixels);
    Tiled destination = makeTiled(7, 5, std::vector<uint32_t>(35, 0));
    PolygonShader shader;
    ASSERT_TRUE(shader.SetImages(source.get(), ilTile(3, 4, 0, 7, 5, 1), destination.get(), ilTile(0, 0, 0, 7, 5, 1)));
    shader.Begin(0, 0, true, ResampleFilter::Create(ResampleFilter::Nearest, 0).get());
    const ShaderVertex a{0, 0, 1, 0, 0}, b{7, 0, 1, 1, 0}, c{7, 5, 1, 1, 1}, d{0, 5, 1, 0, 1};
    shader.DrawTriangle(a, b, c);
    shader.DrawTriangle(c, d, a);
    shader.End();
    const std::vector<uint32_t> out = readWords(destination, 7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(out[static_cast<size_t>(y) * 7 + x], pixels[static_cast<size_t>(y + 4) * sw + x + 3]);
}

TEST(PolygonShader, OneChannelImagesAreDrawnByteWise)
{
    std::vector<uint8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(3 * i + 1);
    Tiled source(new ilKYTiledImage(8, 8, 1, 1, bytes.data()));
    const uint8_t zero = 0;
    Tiled destination(new ilKYTiledImage(8, 8, 1, 1, ilPixel(ilUInt8, 1, &zero)));
    PolygonShader shader;
    ASSERT_TRUE(shader.SetImages(source.get(), ilTile(0, 0, 0, 8, 8, 1), destination.get(), ilTile(0, 0, 0, 8, 8, 1)));
    EXPECT_EQ(shader.GetChannels(), 1);
    shader.Begin(0, 0, false, ResampleFilter::Create(ResampleFilter::Nearest, 0).get());
    shader.DrawTriangles({triangle(0, 0, 8, 0, 8, 8), triangle(8, 8, 0, 8, 0, 0)});
    shader.End();
    std::vector<uint8_t> out(64);
    kyTiledImage::readRegion(*static_cast<ilKYTiledImage*>(destination.get())->getTiledImage(), out.data(),
                             kyTiledImage::Rect{0, 0, 8, 8});
    EXPECT_EQ(out, bytes);
}

TEST(PolygonShader, OnlyPairsOfTiledImagesAreAccepted)
{
    Tiled tiled = makeTiled(4, 4, randomWords(16, 3));
    uint32_t words[16] = {};
    ilImageRef memoryA(new ilMBMemoryImg(words, ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved));
    ilImageRef memoryB(new ilMBMemoryImg(words, ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved));
    const ilTile box(0, 0, 0, 4, 4, 1);
    PolygonShader shader;
    EXPECT_FALSE(shader.SetImages(tiled.get(), box, memoryA.get(), box));
    EXPECT_FALSE(shader.SetImages(memoryA.get(), box, tiled.get(), box));
    EXPECT_FALSE(shader.SetImages(memoryA.get(), box, memoryB.get(), box));
    EXPECT_FALSE(shader.IsTiled());
    EXPECT_TRUE(shader.SetImages(tiled.get(), box, tiled.get(), box));
    EXPECT_TRUE(shader.IsTiled());
}

}  // namespace

// Tiles get their pixels only when a triangle reaches them, and a tile one
// triangle covers whole is not filled first: every other pixel must keep
// what the destination held (here a solid colour), and the covered ones
// must hold their samples.
TEST(PolygonShader, TilesFirstReachedKeepTheirValueWhereTheTriangleDoesNotDraw)
{
    constexpr int kSide = 3 * PolygonShader::kTileSize;
    const std::vector<uint32_t> words = randomWords(kSide * kSide, 8);
    Tiled source = makeTiled(kSide, kSide, words);
    Tiled destination = makeTiled(kSide, kSide, std::vector<uint32_t>(size_t(kSide) * kSide, 0));
    kyTiledImage::Image& target = *static_cast<ilKYTiledImage*>(destination.get())->getTiledImage();
    const uint32_t solid = 0x5a3c1e0fu;
    const kyTiledImage::Rect all{0, 0, kSide, kSide};
    ASSERT_TRUE(kyTiledImage::setRegionKind(target, all, kyTiledImage::Solid, false));
    ASSERT_TRUE(kyTiledImage::fillRegion(target, &solid, all));

    PolygonShader shader;
    ASSERT_TRUE(shader.SetImages(source.get(), ilTile(0, 0, 0, kSide, kSide, 1), destination.get(),
                                 ilTile(0, 0, 0, kSide, kSide, 1)));
    ky::RefPtr<ResampleFilter> nearest = ResampleFilter::Create(ResampleFilter::Nearest, ResampleFilter::Transparent);
    shader.Begin(0, 0, false, nearest.get());
    // Covers three tiles whole; its long edge, x + y = 390, crosses three more.
    shader.DrawTriangles({triangle(-10, -10, 400, -10, -10, 400)});
    shader.End();

    const std::vector<uint32_t> got = readWords(destination, kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double centre = x + y + 1.0;
            const size_t at = size_t(y) * kSide + size_t(x);
            if (centre < 389) {
                ASSERT_EQ(got[at], words[at]) << x << "," << y;
            } else if (centre > 391) {
                ASSERT_EQ(got[at], solid) << x << "," << y;
            }
        }
}

// A tile the draw reaches that cannot get its pixels is left as it read and
// the shader says so until the next Begin; with pages again it is drawn.
TEST(PolygonShader, ATileThatCannotGetItsMemoryIsLeftAndReported)
{
    constexpr int kSide = 2 * PolygonShader::kTileSize;
    const std::vector<uint32_t> words = randomWords(kSide * kSide, 9);
    Tiled source = makeTiled(kSide, kSide, words);
    Tiled destination = makeTiled(kSide, kSide, std::vector<uint32_t>(size_t(kSide) * kSide, 0));
    kyTiledImage::Image& target = *static_cast<ilKYTiledImage*>(destination.get())->getTiledImage();
    const uint32_t solid = 0x5a3c1e0fu;
    const kyTiledImage::Rect all{0, 0, kSide, kSide};
    ASSERT_TRUE(kyTiledImage::setRegionKind(target, all, kyTiledImage::Solid, false));
    ASSERT_TRUE(kyTiledImage::fillRegion(target, &solid, all));
    const ShaderTriangleList cover = {triangle(-1, -1, 600, -1, -1, 600)};
    ky::RefPtr<ResampleFilter> nearest = ResampleFilter::Create(ResampleFilter::Nearest, ResampleFilter::Transparent);
    PolygonShader shader;
    ASSERT_TRUE(shader.SetImages(source.get(), ilTile(0, 0, 0, kSide, kSide, 1), destination.get(),
                                 ilTile(0, 0, 0, kSide, kSide, 1)));
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded);
        shader.SetThreaded(threaded);
        {
            tiledtest::CountingManager pages;
            pages.starved = true;
            shader.Begin(0, 0, false, nearest.get());
            shader.DrawTrianglesByTile(cover);
            EXPECT_EQ(shader.Status(), ilNoMemory);
            shader.End();
        }
        EXPECT_EQ(readWords(destination, kSide, kSide), std::vector<uint32_t>(size_t(kSide) * kSide, solid));
    }
    shader.Begin(0, 0, false, nearest.get());
    EXPECT_EQ(shader.Status(), 0) << "a new Begin starts clean";
    shader.DrawTrianglesByTile(cover);
    EXPECT_EQ(shader.Status(), 0);
    shader.End();
    EXPECT_EQ(readWords(destination, kSide, kSide), words);
}

// A grid whose vertices cannot be read is refused, not taken for an empty
// one: nothing is drawn and the shader says so.
TEST(PolygonShader, AGridWithoutItsVerticesIsRefused)
{
    constexpr int kSide = PolygonShader::kTileSize;
    Tiled source = makeTiled(kSide, kSide, randomWords(kSide * kSide, 3));
    const std::vector<uint32_t> before(size_t(kSide) * kSide, 0x01020304u);
    Tiled destination = makeTiled(kSide, kSide, before);
    PolygonShader shader;
    ASSERT_TRUE(shader.SetImages(source.get(), ilTile(0, 0, 0, kSide, kSide, 1), destination.get(),
                                 ilTile(0, 0, 0, kSide, kSide, 1)));
    shader.Begin(0, 0, false, ResampleFilter::Create(ResampleFilter::Nearest, ResampleFilter::Transparent).get());
    ShaderGrid grid;
    grid.columns = 3;
    grid.rows = 3;
    shader.DrawGridByTile(grid);
    EXPECT_EQ(shader.Status(), ilNoSource);
    shader.End();
    EXPECT_EQ(readWords(destination, kSide, kSide), before);
}
