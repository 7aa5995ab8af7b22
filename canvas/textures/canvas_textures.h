#pragma once
// ZnCanvasTextures: the OpenGL canvas's picture in video memory, a grid of
// 512 x 512 textures. Neighbouring tiles overlap by a border, so that each
// tile also holds a strip of its neighbours' pixels and filtering across a
// seam reads real pixels. Only dirty rectangles are uploaded; every paint
// draws the tiles as quads under the current model-view matrix.
//
// Texel (tx, ty) of the tile in column c, row r holds canvas pixel
// (c * span + tx - border, r * span + ty - border), span = 512 - 2 * border;
// rows count from the bottom. All operations need a current GL context.

#include <GL/gl.h>

#include <cstdint>
#include <vector>

class ilImage;

class ZnCanvasTextures {
public:
    static constexpr int kTileSize = 512;
    static constexpr int kMaxTiles = 4096;
    // Our canvas words hold red in the low byte, so their bytes in memory are
    // red, green, blue, alpha.
    static constexpr GLenum kPixelFormat = GL_RGBA;

    ZnCanvasTextures();
    ZnCanvasTextures(const ZnCanvasTextures&) = delete;
    ZnCanvasTextures& operator=(const ZnCanvasTextures&) = delete;

    // The process-wide instance, made on first use.
    static ZnCanvasTextures& instance();

    // Lays out the grid for a canvas: width / span + 1 columns and
    // height / span + 1 rows. Textures made before are cleared; missing ones
    // are made.
    void allocate(int canvasWidth, int canvasHeight, int border);
    // Sends a dirty rectangle (canvas pixels) from the image, taken at the
    // same position shifted by (sourceX - x, sourceY - y), to every tile that
    // shows part of it, borders included.
    void upload(int x, int y, int width, int height, ilImage* image, int sourceX, int sourceY);
    // Draws the tiles covering the rectangle; with the checkerboard they lie
    // over white and grey 8-pixel squares.
    void draw(int x, int y, int width, int height, bool checkerboard);
    void setNearestFilter(bool nearest);
    void deleteTextures();

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int tilesInUse() const { return m_tilesInUse; }
    int texturesGenerated() const { return m_generated; }
    int canvasWidth() const { return m_width; }
    int canvasHeight() const { return m_height; }
    int border() const { return m_border; }
    int span() const { return kTileSize - 2 * m_border; }
    // The texture of a tile; 0 outside the grid.
    GLuint texture(int column, int row) const;

private:
    struct Quad {
        float corners[8];
        float texCoords[8];
        GLuint texture;
    };

    void sendToTile(int column, int row, int left, int bottom, int right, int top, ilImage* image, int shiftX,
                    int shiftY);

    GLuint m_textures[kMaxTiles] = {};
    int m_tilesInUse = 0;
    int m_generated = 0;
    GLint m_magFilter = GL_LINEAR;
    int m_width = 0;
    int m_height = 0;
    int m_border = 0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::uint8_t> m_zeros;
    std::vector<Quad> m_quads;
};
