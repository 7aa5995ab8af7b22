/*
 * Keeps a canvas picture in a grid of overlapping OpenGL textures and draws it as quads. allocate
 * fixes the border, the grid and the texture names that the other methods rely on; before it has
 * run, upload and draw return at once. upload clips a dirty rectangle against each tile it may
 * touch, borders included, and sendToTile copies the part that remains. draw uses only the inner
 * span of each tile, so neighbouring quads meet without overlapping. The names in use sit at the
 * front of m_textures, row by row.
 */
#include "canvas/textures/canvas_textures.h"

#include "paintcore/memory/image/il_memory_img.h"

#include <algorithm>

#ifndef GL_UNPACK_ROW_LENGTH
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace {

// 8 x 8 squares in a 32 x 32 stipple: rows of bytes 00 FF 00 FF for eight
// rows, then FF 00 FF 00 for eight, twice.
const GLubyte* checkerStipple()
{
    // Built once and kept: 32 rows of 4 bytes, one bit per pixel, so each byte is one 8-pixel
    // square. Row 0 starts with 00, row 8 with FF.
    static GLubyte pattern[128];
    static bool made = false;
    if (!made) {
        for (int row = 0; row < 32; ++row)
            for (int byte = 0; byte < 4; ++byte)
                pattern[row * 4 + byte] = ((row / 8 + byte) % 2) ? 0xFF : 0x00;
        made = true;
    }
    return pattern;
}

}  // namespace

// One blank tile of four bytes per texel, kept for the object's lifetime as the source for every
// clear in allocate.
ZnCanvasTextures::ZnCanvasTextures() : m_zeros(static_cast<std::size_t>(kTileSize) * kTileSize * 4, 0)
{
    m_quads.reserve(kMaxTiles);
}

ZnCanvasTextures& ZnCanvasTextures::instance()
{
    static ZnCanvasTextures textures;
    return textures;
}

GLuint ZnCanvasTextures::texture(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return 0;
    return m_textures[row * m_columns + column];
}

void ZnCanvasTextures::allocate(int canvasWidth, int canvasHeight, int border)
{
    m_border = border;
    const int s = span();
    m_width = canvasWidth;
    m_height = canvasHeight;
    // The extra column takes the remainder: with border 2 the span is 508, so a width of 1000
    // gives 1000 / 508 + 1 = 2 columns. An exact multiple gets a further column as well.
    m_columns = canvasWidth / s + 1;
    m_rows = canvasHeight / s + 1;
    m_tilesInUse = std::min(m_columns * m_rows, kMaxTiles);

    // Names already made are kept and new ones are appended after them. Going from 6 tiles to 4
    // clears the first four and deletes the last two.
    const int existing = m_generated;
    if (existing < m_tilesInUse)
        glGenTextures(m_tilesInUse - existing, m_textures + existing);

    // The blank tile is tightly packed, so its row length is the tile size; values left by an
    // earlier upload would make GL read m_zeros at the wrong places.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, kTileSize);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Names past the grid are deleted below, so only the ones kept are cleared.
    for (int i = 0; i < std::min(existing, m_tilesInUse); ++i) {
        glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        // These textures already have storage of the right size, so only their contents are
        // replaced.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTileSize, kTileSize, kPixelFormat, GL_UNSIGNED_BYTE, m_zeros.data());
    }
    for (int i = existing; i < m_tilesInUse; ++i) {
        glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        // New tiles take the filter chosen last, so the setting holds across a new allocation.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_magFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTileSize, kTileSize, 0, kPixelFormat, GL_UNSIGNED_BYTE,
                     m_zeros.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    m_generated = std::max(existing, m_tilesInUse);
    // Only the grid's own names count after a smaller allocation.
    if (m_generated > m_tilesInUse) {
        glDeleteTextures(m_generated - m_tilesInUse, m_textures + m_tilesInUse);
        std::fill(m_textures + m_tilesInUse, m_textures + m_generated, 0u);
        m_generated = m_tilesInUse;
    }
}

void ZnCanvasTextures::upload(int x, int y, int width, int height, ilImage* image, int sourceX, int sourceY)
{
    auto* memory = dynamic_cast<ilMemoryImg*>(image);
    // A null image, or one that is not held in memory, fails the cast and is ignored.
    if (!memory || !memory->getBuffer() || width < 1 || height < 1 || m_columns == 0)
        return;
    const int s = span();
    const int b = m_border;
    // The range is widened by the border because a pixel near a seam lives in two tiles. With
    // border 2, x = 500 and width 10 give columns 498 / 508 = 0 to 511 / 508 = 1.
    const int firstColumn = std::max((x - b) / s, 0);
    const int lastColumn = std::min((x + width + b - 1) / s, m_columns - 1);
    const int firstRow = std::max((y - b) / s, 0);
    const int lastRow = std::min((y + height + b - 1) / s, m_rows - 1);
    const int shiftX = sourceX - x;
    const int shiftY = sourceY - y;
    // The dirty rectangle grown by twice the border, never left of column 0
    // or below row 0, and never past the source image.
    const int left = std::max(x - 2 * b, 0);
    const int bottom = std::max(y - 2 * b, 0);
    // Canvas pixel p is read from source pixel p + shiftX, so the source ends at its width minus
    // the shift: for x = 100, sourceX = 10 and a source 60 wide, the limit is 60 + 90 = 150.
    const int right = std::min(x + width + 2 * b, memory->getXsize() - shiftX);
    const int top = std::min(y + height + 2 * b, memory->getYsize() - shiftY);
    if (right <= left || top <= bottom)
        return;

    glEnable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The stride is that of the whole source image, since each tile receives only a window cut out
    // of it.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, memory->getXsize());
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            sendToTile(column, row, left, bottom, right, top, memory, shiftX, shiftY);
    // Unpack state is global to the context, so it is put back for later transfers.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void ZnCanvasTextures::sendToTile(int column, int row, int left, int bottom, int right, int top, ilImage* image,
                                  int shiftX, int shiftY)
{
    const int s = span();
    // The canvas pixels the tile's texels 0..511 hold.
    const int tileLeft = column * s - m_border;
    const int tileBottom = row * s - m_border;
    // Half-open intersection of the dirty area with the tile. For a dirty span 496..514 and border
    // 2, tile 0 takes 496..510 and tile 1, which starts at 506, takes 506..514 into its texels
    // 0..7.
    const int x0 = std::max(left, tileLeft);
    const int y0 = std::max(bottom, tileBottom);
    const int x1 = std::min(right, tileLeft + kTileSize);
    const int y1 = std::min(top, tileBottom + kTileSize);
    if (x1 <= x0 || y1 <= y0)
        return;
    glBindTexture(GL_TEXTURE_2D, texture(column, row));
    // The skips select the source corner in image coordinates, while the offsets passed below are
    // relative to the tile.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0 + shiftX);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y0 + shiftY);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0 - tileLeft, y0 - tileBottom, x1 - x0, y1 - y0, kPixelFormat, GL_UNSIGNED_BYTE,
                    static_cast<ilMemoryImg*>(image)->getBuffer());
}

void ZnCanvasTextures::draw(int x, int y, int width, int height, bool checkerboard)
{
    if (width < 1 || height < 1 || m_columns == 0)
        return;
    const int s = span();
    const float texel = 1.0f / kTileSize;
    // The quads are collected first because the checkerboard passes and the textured pass all walk
    // the same list.
    m_quads.clear();
    const int lastColumn = std::min((x + width - 1) / s, m_columns - 1);
    const int lastRow = std::min((y + height - 1) / s, m_rows - 1);
    for (int row = std::max(y / s, 0); row <= lastRow; ++row) {
        for (int column = std::max(x / s, 0); column <= lastColumn; ++column) {
            // Quads are cut at multiples of the span, without the border: x = 500 and width 20
            // with border 2 give 500..508 from tile 0 and 508..520 from tile 1.
            const int x0 = std::max(x, column * s);
            const int y0 = std::max(y, row * s);
            const int x1 = std::min(x + width, (column + 1) * s);
            const int y1 = std::min(y + height, (row + 1) * s);
            if (x1 <= x0 || y1 <= y0)
                continue;
            // The border is added to skip the neighbour's strip, so canvas pixel 508 in tile 1
            // starts at texel 2, u = 2 / 512.
            const float u0 = float(x0 - column * s + m_border) * texel;
            const float v0 = float(y0 - row * s + m_border) * texel;
            const float u1 = u0 + float(x1 - x0) * texel;
            const float v1 = v0 + float(y1 - y0) * texel;
            m_quads.push_back(
                Quad{{float(x0), float(y0), float(x1), float(y0), float(x1), float(y1), float(x0), float(y1)},
                     {u0, v0, u1, v0, u1, v1, u0, v1},
                     texture(column, row)});
        }
    }

    glEnable(GL_BLEND);
    // Without the checkerboard the tiles replace what is in the framebuffer, alpha included.
    glBlendFunc(GL_ONE, GL_ZERO);
    if (checkerboard) {
        auto fill = [this] {
            for (const Quad& quad : m_quads) {
                glBegin(GL_QUADS);
                for (int i = 0; i < 4; ++i)
                    glVertex2f(quad.corners[2 * i], quad.corners[2 * i + 1]);
                glEnd();
            }
        };
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        fill();
        // Grey goes over the white only where the stipple has set bits. GL aligns the stipple to
        // the window, so the squares stay in place and keep their size when the canvas is moved or
        // scaled.
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(checkerStipple());
        glColor4f(0.75f, 0.75f, 0.75f, 1.0f);
        fill();
        // Must be off before the tiles are drawn, or they would be stippled too.
        glDisable(GL_POLYGON_STIPPLE);
        // The tiles are premultiplied: they lie over the squares.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (const Quad& quad : m_quads) {
        glBindTexture(GL_TEXTURE_2D, quad.texture);
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i) {
            glTexCoord2f(quad.texCoords[2 * i], quad.texCoords[2 * i + 1]);
            glVertex2f(quad.corners[2 * i], quad.corners[2 * i + 1]);
        }
        glEnd();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void ZnCanvasTextures::setNearestFilter(bool nearest)
{
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    if (filter == m_magFilter)
        return;
    // Remembered for textures that allocate makes later; the loop below updates the existing ones.
    // Minification stays linear in either mode.
    m_magFilter = filter;
    for (int i = 0; i < m_tilesInUse; ++i) {
        glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ZnCanvasTextures::deleteTextures()
{
    if (m_generated > 0)
        glDeleteTextures(m_generated, m_textures);
    // Zeroed names and a zero count make the next allocate generate every texture afresh instead
    // of clearing deleted ones.
    std::fill(m_textures, m_textures + kMaxTiles, 0u);
    m_generated = 0;
    m_tilesInUse = 0;
}
