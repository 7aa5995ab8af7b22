#pragma once

// The engine by which the paint core resamples a tiled image under a
// geometric mapping. Triangles carry destination positions and the source
// positions that map to them; every destination pixel whose centre lies
// inside a triangle (top and left edges inclusive, bottom and right edges
// exclusive) gets the filter's sample at the interpolated source position,
// written straight into the destination tile's pixels.
//
// Drawing only reads the shader, so several threads may draw into one begun
// shader at once as long as their triangles cover disjoint pixels. Large
// four-channel triangles are themselves split into bands of tile rows drawn
// on worker threads; SetThreaded(false) turns that off.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"
#include "paintcore/memory/resample/resample_filter.h"
#include "paintcore/memory/resample/shader_triangle.h"
#include "paintcore/memory/tiled/tiled_node.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class ilKYTiledImage;

namespace paintcore {

class WorkerCrew;

class PolygonShader : public ky::ReferenceCount {
public:
    static constexpr int kTileSize = 128;

    PolygonShader();
    ~PolygonShader() override;
    PolygonShader(const PolygonShader&) = delete;
    PolygonShader& operator=(const PolygonShader&) = delete;

    // Both images must be tiled images; any other pair is refused.
    bool SetImages(ilImage* source, const ilTile& sourceBox, ilImage* destination, const ilTile& destinationBox);
    // With `normalised`, u and v are fractions of the source box. A vertex at
    // (x, y) draws into destination pixel (x - offsetX, y - offsetY).
    void Begin(int offsetX, int offsetY, bool normalised, ResampleFilter* filter);
    void End();
    // The tile-by-tile draws share their work with `workers` (not owned,
    // kept until End) rather than starting threads of their own, so that a
    // caller drawing one picture after another keeps one set of threads.
    // The caller runs no other job on them while a draw is under way.
    void LendCrew(WorkerCrew* workers);

    void DrawTriangles(const ShaderTriangleList& triangles);
    void DrawIndexedTriangles(const std::vector<int>& indices, const std::vector<ShaderVertex>& vertices);
    void DrawTriangle(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c);
    void DrawTriangle1(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c) const;
    void DrawTriangle4(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c) const;
    // Draws many small triangles as DrawTriangles does, with the destination
    // tiles they reach shared out over worker threads (unless SetThreaded
    // (false)): each tile is drawn by one thread, its triangles in list
    // order, so overlapping triangles leave the same pixels. Tiles no
    // triangle reaches are not visited. The worker threads stay up for the
    // next call until End; calls from several threads take turns. A
    // destination drawn for a smart image (ilKYTiledImage::drawStraightInto)
    // is lent that image's pages for the tiles reached, on the calling
    // thread, before any is drawn; each tile is told when its drawing ends.
    // A filter that prefers batches gets each tile's samples gathered.
    //
    // The whole call is one job of the threads: they sort the triangles by
    // the tiles they reach and then, once every triangle is sorted, take
    // the tiles, so that a picture handed over in one call waits for every
    // thread that joined only once, at its end.
    void DrawTrianglesByTile(const ShaderTriangleList& triangles) const;
    // The same for the grid's triangle list, each triangle read from the
    // grid where it is wanted instead of from a list made first. A grid
    // without its vertex reader is refused (ilNoSource), and so is one of
    // more triangles than the sorting can number (ilNoMemory); so is a list
    // of that many.
    void DrawGridByTile(const ShaderGrid& grid) const;
    void SetThreaded(bool on) { threaded = on; }
    // The first failure of the draws since Begin: ilNoMemory when a tile a
    // triangle reaches could not get its memory (the tile then reads as
    // before), the refusal of a tile-by-tile draw, 0 when every tile
    // reached was drawn.
    int Status() const { return failure.load(std::memory_order_acquire); }

    ilImageRef GetSource() const { return source; }
    ilImageRef GetDestination() const { return destination; }
    const ilTile& GetSourceBox() const { return sourceBox; }
    const ilTile& GetDestinationBox() const { return destinationBox; }
    bool IsTiled() const { return tiled; }
    int GetChannels() const { return channels; }

private:
    friend class Resample4Thread;

    // The three vertices sorted by y, with u and v in source pixels, and the
    // block of tile records they can touch (inclusive). False when the block
    // is empty.
    struct Prepared {
        ShaderVertex top, middle, bottom;
        int firstRow, lastRow, firstColumn, lastColumn;
    };
    bool Prepare(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, Prepared& out) const;
    // The same set-up and rasteriser compiled for AVX (polygon_shader_avx.cpp),
    // which the tile-by-tile draws take on a processor that has it; both
    // forms are made from the templates of polygon_shader_raster.h, one for
    // each road.
    struct BaselineRoad {};
    struct AvxRoad {};
    template <class Road>
    bool prepareOn(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, Prepared& out) const;
    bool PrepareAvx(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, Prepared& out) const;
    // Only the vertices of Prepare, sorted and moved, for a triangle whose
    // block is known to hold the tile it is drawn into; the block is not
    // set.
    template <class Road>
    void setUpVerticesOn(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, Prepared& out) const;
    void SetUpVertices(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, Prepared& out) const;
    void SetUpVerticesAvx(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, Prepared& out) const;
    // Only the block of tile records that Prepare finds, from the positions
    // alone, and false where it finds none.
    struct TileBlock {
        int firstRow, lastRow, firstColumn, lastColumn;
    };
    template <class Road>
    bool tileBlockOn(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, TileBlock& out) const;
    bool TileBlockOf(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, TileBlock& out) const;
    bool TileBlockOfAvx(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, TileBlock& out) const;
    // The block of the sorted, moved vertices' rows and columns.
    template <class Road>
    bool blockOn(double top, double bottom, double x0, double x1, double x2, int& firstRow, int& lastRow,
                 int& firstColumn, int& lastColumn) const;
    // Where the pixels of `box` lie against the triangle: Inside and
    // Outside leave a margin that the rasteriser's stepped edges cannot
    // cross, so Outside boxes get no pixel from it.
    enum class TilePlace { Inside, Outside, Across };
    static TilePlace placeTile(const Prepared& triangle, const ilTile& box);
    // True when the triangle draws every pixel of the tile whose part of
    // the destination box is `box`.
    static bool coversTile(const Prepared& triangle, const ilTile& box);
    // Gives every tile of the block that is not yet Filled its pixel buffer;
    // safe while other threads draw other triangles.
    void ensureFilled(const Prepared& triangle) const;
    // The same for the block's tile rows firstRow..lastRow only.
    void ensureRowsFilled(const Prepared& triangle, int firstRow, int lastRow) const;
    // The same for the one tile record `index`.
    void ensureTileFilled(const Prepared& triangle, size_t index) const;
    // Tells the tile of record `index` that this draw has finished with it.
    void finishTile(size_t index) const;
    // Four-channel samples of a tile's triangles gathered for a filter that
    // prefers batches, handed to it when the gathering is full and when the
    // tile's last triangle is rasterised, in the order the rasteriser met
    // them.
    struct SampleGathering {
        static constexpr int kCapacity = 256;
        PixelSample samples[kCapacity];
        int count = 0;
    };
    void sampleGathered(SampleGathering& gathering) const;
    // Rasterises into tile record `index` when it may be drawn; four-channel
    // samples go into `gathering` when there is one.
    void DrawTile(const Prepared& triangle, size_t index, bool fourChannels, SampleGathering* gathering = nullptr,
                  bool avxRoad = false) const;
    // Rasterises into every tile of rows firstRow..lastRow of the block.
    void DrawRows(const Prepared& triangle, int firstRow, int lastRow, bool fourChannels) const;

    struct TileRecord {
        ilTile box;  // the part of the destination box inside the tile
        int stride;
        int originX, originY;
    };
    void rasterise(const Prepared& t, const TileRecord& record, void* pixels, bool fourChannels,
                   SampleGathering* gathering) const;
    void rasteriseAvx(const Prepared& t, const TileRecord& record, void* pixels, bool fourChannels,
                      SampleGathering* gathering) const;
    template <class Road>
    void rasteriseOn(const Prepared& t, const TileRecord& record, void* pixels, bool fourChannels,
                     SampleGathering* gathering) const;
    // The tile-by-tile draw of a list or a grid (polygon_shader_tiles.cpp).
    template <class Triangles>
    void drawByTile(const Triangles& triangles) const;
    void release();

    ilImageRef source, destination;
    ilTile sourceBox{0, 0, 0, 0, 0, 1}, destinationBox{0, 0, 0, 0, 0, 1};
    int channels = 0;
    bool tiled = false;
    std::vector<TileRecord> tileRecords;
    ilKYTiledImage* sourceTiled = nullptr;
    ilKYTiledImage* destinationTiled = nullptr;
    int tileRows = 0, tileColumns = 0;
    int firstTileRow = 0, firstTileColumn = 0;
    ky::RefPtr<kyTiledImage::PixelReader> reader;
    std::vector<kyTiledImage::TileNodeWriter> writers;
    // Per writer: its tile is Filled (or cannot be written) and may be drawn.
    std::unique_ptr<std::atomic<bool>[]> tileReady;
    // A tile's buffer is made under the lock of its index modulo
    // kFillLocks: two draws never fill one tile twice, and threads filling
    // different tiles mostly do not wait for each other.
    static constexpr size_t kFillLocks = 16;
    mutable std::mutex fillLocks[kFillLocks];
    int offsetX = 0, offsetY = 0;
    bool normalised = false;
    ky::RefPtr<ResampleFilter> filter;
    bool threaded = true;
    // The tile-by-tile draws' workers, made by the first draw that wants
    // them; crewLock lets one such draw use them at a time.
    mutable std::mutex crewLock;
    mutable std::unique_ptr<WorkerCrew> crew;
    WorkerCrew* lentCrew = nullptr;
    // Set once, by the first draw into a tile that could not be written.
    mutable std::atomic<int> failure{0};
};

}  // namespace paintcore
