// Tile numbers, tile covers and rectangle arithmetic of tiled images.

#include "paintcore/memory/tiled/tiled_geometry.h"

#include <gtest/gtest.h>

using namespace kyTiledImage;

TEST(TiledGeometry, TileNumbersAreTheFloorOfPixelOver128)
{
    // Negative pixels are the point of this table. C++ division rounds towards zero, so -1 / 128
    // gives 0 and would put the pixels on both sides of the origin into one tile; the floor gives
    // -1.
    const struct {
        int pixel, tile;
    } cases[] = {{-1, -1}, {-128, -1}, {-129, -2}, {-256, -2}, {-257, -3}, {0, 0}, {127, 0}, {128, 1}, {255, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(tileNumber(c.pixel), c.tile) << c.pixel;
        const Point t = tileOf(Point{c.pixel, c.pixel});
        EXPECT_EQ(t.x, c.tile);
        EXPECT_EQ(t.y, c.tile);
    }
}

TEST(TiledGeometry, TileCoverCountsEveryTouchedTile)
{
    // A single pixel over a border adds a tile: 129 columns from 0 reach column 128 and so tile 1.
    // Columns -300 to -1 touch tiles -3, -2 and -1.
    const struct {
        Rect pixels, tiles;
    } cases[] = {
        {{-1, -1, 2, 2}, {-1, -1, 2, 2}}, {{0, 0, 256, 128}, {0, 0, 2, 1}},   {{0, 0, 129, 1}, {0, 0, 2, 1}},
        {{0, 0, 128, 128}, {0, 0, 1, 1}}, {{-300, 5, 300, 1}, {-3, 0, 3, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tileCover(c.pixels), c.tiles) << c.pixels.x << "," << c.pixels.y;
    EXPECT_EQ(tileCover(Rect{128, 0, 0, 5}).width, 0);
    EXPECT_EQ(tileRectToPixels(Rect{-1, 2, 3, 1}), (Rect{-128, 256, 384, 128}));
}

TEST(TiledGeometry, IntersectionOfTouchingOrEmptyRectanglesIsTheEmptyRectangle)
{
    // Right and bottom edges are exclusive, so rectangles that meet at x = 10 share no pixel. The
    // result must equal kEmptyRect itself, not merely have no area.
    EXPECT_EQ(intersect(Rect{0, 0, 10, 10}, Rect{10, 0, 5, 5}), kEmptyRect);
    EXPECT_EQ(intersect(Rect{0, 0, 10, 10}, Rect{3, 3, 0, 4}), kEmptyRect);
    EXPECT_EQ(intersect(Rect{5, 5, -2, 4}, Rect{0, 0, 10, 10}), kEmptyRect);
    EXPECT_EQ(intersect(Rect{0, 0, 10, 10}, Rect{-5, 8, 8, 8}), (Rect{0, 8, 3, 2}));
}

TEST(TiledGeometry, LocalRectanglesAreClippedToTheTile)
{
    const Rect r{100, -10, 200, 50};
    // Tile (1, -1) spans columns 128 to 255 and rows -128 to -1. toTileLocal only subtracts that
    // origin, 100 - 128 = -28 and -10 + 128 = 118, and localClip also cuts the result to the tile.
    EXPECT_EQ(clipToTile(r, Point{1, -1}), (Rect{128, -10, 128, 10}));
    EXPECT_EQ(toTileLocal(r, Point{1, -1}), (Rect{-28, 118, 200, 50}));
    EXPECT_EQ(localClip(r, Point{1, -1}), (Rect{0, 118, 128, 10}));
    EXPECT_EQ(localClip(r, Point{5, 5}), kEmptyRect);
    EXPECT_FALSE((Rect{0, 0, 0, 5}).contains(Point{0, 0}));
    EXPECT_TRUE((Rect{-2, -2, 2, 2}).contains(Point{-1, -2}));
    EXPECT_FALSE((Rect{-2, -2, 2, 2}).contains(Point{0, -2}));
}
