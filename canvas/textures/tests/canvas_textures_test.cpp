// The texture grid: its size for a canvas, which texels an upload writes
// (borders included, read back with glGetTexImage), the filter switch and
// a grid that shrinks.
#include "canvas/textures/canvas_textures.h"

#include "canvas/testing/gl_window_fixture.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdint>
#include <vector>

namespace {

class CanvasTextures : public GLWindowTest {
protected:
    // A canvas image whose pixel (x, y) holds a word made from x and y, so
    // that every texel tells where it came from.
    static ilMBMemoryImg* canvasImage(int w, int h)
    {
        auto* image = new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
        image->ref();
        auto* words = static_cast<std::uint32_t*>(image->getBuffer());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                words[y * w + x] = tag(x, y);
        return image;
    }
    static std::uint32_t tag(int x, int y) { return 0xFF000000u | std::uint32_t(x % 1000) << 12 | std::uint32_t(y); }

    // Texel (tx, ty) of a tile as the same word layout.
    std::uint32_t texel(int column, int row, int tx, int ty)
    {
        std::vector<std::uint32_t> texels(ZnCanvasTextures::kTileSize * ZnCanvasTextures::kTileSize);
        glBindTexture(GL_TEXTURE_2D, textures.texture(column, row));
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, ZnCanvasTextures::kPixelFormat, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return texels[std::size_t(ty) * ZnCanvasTextures::kTileSize + tx];
    }

    ZnCanvasTextures textures;
};

TEST_F(CanvasTextures, TheGridHasOneMoreColumnAndRowThanWholeSpansFit)
{
    struct Case {
        int width, height, columns, rows;
    } cases[] = {{510, 510, 2, 2}, {1, 1, 1, 1}, {1020, 300, 3, 1}, {509, 1021, 1, 3}};
    for (const Case& c : cases) {
        textures.allocate(c.width, c.height, 1);
        EXPECT_EQ(textures.columns(), c.columns) << c.width;
        EXPECT_EQ(textures.rows(), c.rows) << c.height;
        EXPECT_EQ(textures.texturesGenerated(), c.columns * c.rows);
    }
    textures.deleteTextures();
}

TEST_F(CanvasTextures, AnUploadFillsTheTileFromItsBorderOnAndLeavesTheOuterBorderTransparent)
{
    textures.allocate(600, 100, 1);
    ilMBMemoryImg* image = canvasImage(600, 100);
    textures.upload(0, 0, 20, 10, image, 0, 0);
    EXPECT_EQ(texel(0, 0, 0, 0), 0u) << "left of canvas column 0";
    EXPECT_EQ(texel(0, 0, 1, 1), tag(0, 0));
    EXPECT_EQ(texel(0, 0, 6, 4), tag(5, 3));
    EXPECT_EQ(texel(0, 0, 30, 4), 0u) << "beyond the grown rectangle";
    image->unref();
    textures.deleteTextures();
}

TEST_F(CanvasTextures, ADirtyColumnAtTheSpanEdgeAlsoReachesTheNextTilesBorder)
{
    textures.allocate(600, 100, 1);
    ilMBMemoryImg* image = canvasImage(600, 100);
    // Ending at column 508 stays inside the first tile.
    textures.upload(500, 10, 9, 5, image, 500, 10);
    EXPECT_EQ(texel(1, 0, 0, 11), 0u);
    EXPECT_EQ(texel(0, 0, 509, 11), tag(508, 10));
    // Ending at column 509, the last of the first span: the second tile's
    // texel 0 shows it.
    textures.upload(500, 10, 10, 5, image, 500, 10);
    EXPECT_EQ(texel(1, 0, 0, 11), tag(509, 10));
    EXPECT_EQ(texel(0, 0, 510, 11), tag(509, 10));
    image->unref();
    textures.deleteTextures();
}

TEST_F(CanvasTextures, AnUploadIsCutAtTheSourceImageAndIgnoresMissingPixels)
{
    textures.allocate(100, 100, 1);
    textures.upload(0, 0, 50, 50, nullptr, 0, 0);
    ilMBMemoryImg* image = canvasImage(30, 30);
    // The rectangle reaches past the 30 x 30 image: only its pixels go.
    textures.upload(20, 20, 50, 50, image, 20, 20);
    EXPECT_EQ(texel(0, 0, 30, 30), tag(29, 29));
    EXPECT_EQ(texel(0, 0, 31, 30), 0u);
    image->unref();
    textures.deleteTextures();
}

TEST_F(CanvasTextures, TheFilterIsSetOnlyWhenItChanges)
{
    textures.allocate(100, 100, 1);
    auto magFilter = [&] {
        GLint filter = 0;
        glBindTexture(GL_TEXTURE_2D, textures.texture(0, 0));
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        glBindTexture(GL_TEXTURE_2D, 0);
        return filter;
    };
    EXPECT_EQ(magFilter(), GL_LINEAR);
    textures.setNearestFilter(true);
    EXPECT_EQ(magFilter(), GL_NEAREST);
    // Set behind the grid's back: the same value again leaves the tile alone.
    glBindTexture(GL_TEXTURE_2D, textures.texture(0, 0));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textures.setNearestFilter(true);
    EXPECT_EQ(magFilter(), GL_LINEAR);
    textures.deleteTextures();
}

TEST_F(CanvasTextures, ASmallerGridClearsItsTilesAndMakesNoNewOnes)
{
    textures.allocate(1020, 600, 1);
    const GLuint first = textures.texture(0, 0);
    ilMBMemoryImg* image = canvasImage(100, 100);
    textures.upload(0, 0, 100, 100, image, 0, 0);
    textures.allocate(100, 100, 1);
    EXPECT_EQ(textures.texturesGenerated(), 1);
    EXPECT_EQ(textures.texture(0, 0), first);
    EXPECT_EQ(texel(0, 0, 10, 10), 0u);
    image->unref();
    textures.deleteTextures();
}

}  // namespace
