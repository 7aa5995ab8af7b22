/*
 * Draws triangles of a tiled source into a tiled destination. SetImages fixes the pair, Begin
 * builds the reader, the tile writers and the matching records, and End takes them down. A draw
 * prepares the triangle, makes sure the tiles it may reach own pixel buffers, then rasterises tile
 * by tile through the filter. Writers, records and ready flags share one index, row times
 * tileColumns plus column, and large four-channel triangles are split into bands of tile rows on
 * several threads.
 */
#include "paintcore/memory/resample/polygon_shader.h"
#include "paintcore/memory/resample/polygon_shader_raster.h"

#include "paintcore/memory/resample/resample4_thread.h"
#include "paintcore/memory/resample/shader_bands.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"
#include "paintcore/memory/tiled/tiled_iterator.h"
#include "paintcore/memory/tiled/tiled_pixel_reader.h"
#include "paintcore/memory/workers/worker_crew.h"

#include "foundation/files/system_info.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace paintcore {

using kyTiledImage::Rect;

namespace {

Rect rectOf(const ilTile& box) { return Rect{box.x, box.y, box.nx, box.ny}; }

// Floor of c / 128, towards minus infinity for negative positions.
int floorTile(int c) { return kyTiledImage::tileNumber(c); }

}  // namespace

PolygonShader::PolygonShader() : filter(ResampleFilter::Create(ResampleFilter::Bilinear, ResampleFilter::Transparent))
{}

PolygonShader::~PolygonShader() { release(); }

bool PolygonShader::SetImages(ilImage* src, const ilTile& srcBox, ilImage* dst, const ilTile& dstBox)
{
    // Two memory images were accepted once but nothing drew between them;
    // refusing them keeps a caller from getting a silent no-op.
    auto* tiledSource = dynamic_cast<ilKYTiledImage*>(src);
    // All checks come before the first assignment, so a refused pair leaves the earlier one in
    // place.
    auto* tiledDestination = dynamic_cast<ilKYTiledImage*>(dst);
    if (!tiledSource || !tiledDestination || !tiledSource->getTiledImage() || !tiledDestination->getTiledImage())
        return false;
    source = src;
    destination = dst;
    sourceBox = srcBox;
    destinationBox = dstBox;
    // These plain pointers stay valid through the references held in source and destination.
    sourceTiled = tiledSource;
    destinationTiled = tiledDestination;
    tiled = true;
    channels = tiledSource->getTiledImage()->bytesPerPixel();
    return true;
}

void PolygonShader::Begin(int dx, int dy, bool unit, ResampleFilter* f)
{
    offsetX = dx;
    offsetY = dy;
    normalised = unit;
    failure.store(0, std::memory_order_release);
    filter = f;
    if (!tiled)
        return;

    kyTiledImage::Image& sourceImage = *sourceTiled->getTiledImage();
    // The filter reads only inside its rectangle, and the reader can only
    // answer inside the grid.
    const Rect sourceRect = kyTiledImage::intersect(rectOf(sourceBox), sourceImage.bounds());
    if (channels == 4)
        reader = new kyTiledImage::TypedPixelReader<unsigned int>(sourceImage, sourceRect);
    else
        reader = new kyTiledImage::TypedPixelReader<unsigned char>(sourceImage, sourceRect);

    kyTiledImage::Image& target = *destinationTiled->getTiledImage();
    const Rect box = rectOf(destinationBox);
    // The destination grows until it contains the whole box. Bounds (0, 0, 100, 100) and a box at
    // (50, -20) of 100 by 60 give (0, -20, 150, 120). Empty bounds are replaced outright, as a
    // union would draw in their meaningless corner.
    if (kyTiledImage::intersect(box, target.bounds()) != box && !box.empty()) {
        const Rect old = target.bounds();
        if (old.empty()) {
            target.setBounds(box);
        } else {
            const int x0 = std::min(old.x, box.x), y0 = std::min(old.y, box.y);
            const int x1 = std::max(old.x + old.width, box.x + box.width);
            const int y1 = std::max(old.y + old.height, box.y + box.height);
            target.setBounds(Rect{x0, y0, x1 - x0, y1 - y0});
        }
    }
    writers.clear();
    tileRecords.clear();
    tileRows = tileColumns = 0;
    firstTileColumn = floorTile(destinationBox.x);
    firstTileRow = floorTile(destinationBox.y);
    if (!box.empty()) {
        // The walk has to visit tiles row by row, left to right, because the records made below
        // are matched to the writers by index alone.
        kyTiledImage::TypedTileIteratorRect<kyTiledImage::Type> walk(target, box);
        tileRows = walk.tileRows();
        tileColumns = walk.tileColumns();
        writers.reserve(static_cast<size_t>(tileRows) * tileColumns);
        for (; walk.valid(); walk.next())
            writers.emplace_back(walk.node());
    }
    // A tile gets its private pixel buffer when a triangle first reaches it
    // (see ensureFilled), so tiles no triangle reaches cost no memory and a
    // tile is filled just before it is drawn into, while it is in the cache.
    tileReady.reset(new std::atomic<bool>[writers.size()]);
    // A tile that cannot be written also counts as ready, so nobody tries to fill it; DrawTile
    // turns it down and records the failure.
    for (size_t i = 0; i < writers.size(); ++i)
        tileReady[i].store(!writers[i].ok() || writers[i].node()->kind() == kyTiledImage::Filled,
                           std::memory_order_relaxed);
    for (int r = 0; r < tileRows; ++r)
        for (int c = 0; c < tileColumns; ++c) {
            // Tile positions are floored, so they hold for negative coordinates. A box from x =
            // -10 of width 200 starts in tile column -1, whose origin is -128; its three columns
            // are clipped to widths of 10, 128 and 62.
            const int x = (firstTileColumn + c) * kTileSize, y = (firstTileRow + r) * kTileSize;
            TileRecord record;
            record.box = ilTile::intersect(
                ilTile(x, y, 0, kTileSize, kTileSize, 1),
                ilTile(destinationBox.x, destinationBox.y, 0, destinationBox.nx, destinationBox.ny, 1));
            record.stride = kTileSize;
            record.originX = x;
            record.originY = y;
            tileRecords.push_back(record);
        }
    // The filter gets the source rectangle as half-open ranges and a plain pointer to the reader,
    // which must therefore outlive the filter's use of it.
    if (filter)
        filter->Begin(reader.get(), sourceRect.x, sourceRect.y, sourceRect.x + sourceRect.width,
                      sourceRect.y + sourceRect.height);
}

void PolygonShader::LendCrew(WorkerCrew* workers)
{
    std::lock_guard<std::mutex> hold(crewLock);
    lentCrew = workers;
}

void PolygonShader::End()
{
    {
        // The lock keeps the crew from being dropped while a tile-by-tile draw holds it.
        std::lock_guard<std::mutex> hold(crewLock);
        crew.reset();
        lentCrew = nullptr;
    }
    // The filter is ended before the reader it was given is released. Both are empty afterwards,
    // so drawing again needs a new Begin with a filter.
    if (filter)
        filter->End();
    filter.reset();
    reader.reset();
    writers.clear();
    tileReady.reset();
    tileRecords.clear();
}

// Tests the box's four outermost pixel centres against each edge. The edge function is linear, so
// what holds at all four holds for every centre between them. Across is the cautious answer: it
// promises nothing and leaves the decision to the rasteriser.
PolygonShader::TilePlace PolygonShader::placeTile(const Prepared& t, const ilTile& box)
{
    // Every pixel centre of the box at least this far inside every edge, or
    // outside one: the rasteriser's stepped edges cannot cross that far.
    constexpr double kMargin = 2;
    const ShaderVertex* corners[3] = {&t.top, &t.middle, &t.bottom};
    const double orientation =
        (t.middle.x - t.top.x) * (t.bottom.y - t.top.y) - (t.middle.y - t.top.y) * (t.bottom.x - t.top.x);
    // Without an area there is no inner side to measure from.
    if (orientation == 0 || box.nx <= 0 || box.ny <= 0)
        return TilePlace::Across;
    // Makes the inner side positive for either winding of the corners.
    const double sign = orientation > 0 ? 1 : -1;
    const double xs[2] = {box.x + 0.5, box.x + box.nx - 0.5}, ys[2] = {box.y + 0.5, box.y + box.ny - 0.5};
    bool inside = true;
    for (int e = 0; e < 3; ++e) {
        const ShaderVertex& a = *corners[e];
        const ShaderVertex& b = *corners[(e + 1) % 3];
        const double ex = b.x - a.x, ey = b.y - a.y;
        // The edge function is the distance to the edge times the edge's length, so the margin is
        // scaled by that length too. With an edge 100 long, reach is 200; a centre 1.5 pixels
        // inside gives 150, which is not enough for Inside.
        const double reach = kMargin * std::sqrt(ex * ex + ey * ey);
        bool allOutside = true;
        for (double x : xs)
            for (double y : ys) {
                const double along = sign * (ex * (y - a.y) - ey * (x - a.x));
                // Written as a negated comparison so that a NaN clears both answers and ends as
                // Across.
                if (!(along >= reach))
                    inside = false;
                if (!(along <= -reach))
                    allOutside = false;
            }
        // One edge with the whole box beyond it settles the matter. A box near a corner that no
        // single edge excludes stays Across.
        if (allOutside)
            return TilePlace::Outside;
    }
    return inside ? TilePlace::Inside : TilePlace::Across;
}

bool PolygonShader::coversTile(const Prepared& t, const ilTile& box)
{
    // A tile cut by the destination box never counts as covered, because its pixels outside the
    // box must keep their values.
    return box.nx == kTileSize && box.ny == kTileSize && placeTile(t, box) == TilePlace::Inside;
}

void PolygonShader::ensureFilled(const Prepared& t) const { ensureRowsFilled(t, t.firstRow, t.lastRow); }

void PolygonShader::ensureRowsFilled(const Prepared& t, int firstRow, int lastRow) const
{
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = t.firstColumn; c <= t.lastColumn; ++c)
            ensureTileFilled(t, static_cast<size_t>(r) * tileColumns + c);
}

void PolygonShader::ensureTileFilled(const Prepared& t, size_t index) const
{
    // Pairs with the release store at the end: a thread that sees true here also sees the finished
    // buffer, without taking the lock.
    if (tileReady[index].load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> hold(fillLocks[index % kFillLocks]);
    // Another thread may have filled the tile while this one waited. The mutex already orders that
    // write, so a relaxed load is enough. Indices 3 and 19 share a lock, which costs only waiting.
    if (tileReady[index].load(std::memory_order_relaxed))
        return;
    // The fill value or solid value the tile read as before is kept,
    // unless this triangle draws every pixel of the tile anyway.
    const bool covered = coversTile(t, tileRecords[index].box);
    kyTiledImage::TileNode* node = writers[index].node();
    kyTiledImage::Image& image = *destinationTiled->getTiledImage();
    // A tile lent its memory since Begin was Empty: it still has to read as
    // the fill value where the triangles leave it.
    if (node->kind() == kyTiledImage::Filled) {
        if (!covered)
            node->fill(image.fillValue());
    } else {
        node->setKind(kyTiledImage::Filled, image, !covered);
    }
    // Must come last, since other threads may draw into the tile as soon as the flag is set.
    tileReady[index].store(true, std::memory_order_release);
}

void PolygonShader::finishTile(size_t index) const
{
    const kyTiledImage::TileNodeWriter& writer = writers[index];
    if (writer.ok() && writer.node()->kind() == kyTiledImage::Filled)
        writer.node()->tilePointer()->drawingFinished();
}

void PolygonShader::release()
{
    // Comes before the references are dropped, as the writers and the reader work on the images'
    // tiles.
    End();
    source = nullptr;
    destination = nullptr;
    sourceTiled = destinationTiled = nullptr;
}

void PolygonShader::DrawTriangles(const ShaderTriangleList& triangles)
{
    for (const ShaderTriangle& t : triangles)
        DrawTriangle(t.vertex[0], t.vertex[1], t.vertex[2]);
}

void PolygonShader::DrawIndexedTriangles(const std::vector<int>& indices, const std::vector<ShaderVertex>& vertices)
{
    // Indices left over after the last full triple are ignored, so 7 indices draw 2 triangles.
    // Adding to i rather than subtracting from size() keeps an empty list from wrapping round.
    // Each index must lie within vertices.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        DrawTriangle(vertices[static_cast<size_t>(indices[i])], vertices[static_cast<size_t>(indices[i + 1])],
                     vertices[static_cast<size_t>(indices[i + 2])]);
}

void PolygonShader::DrawTriangle(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c)
{
    if (channels == 1)
        DrawTriangle1(a, b, c);
    else if (channels == 4)
        DrawTriangle4(a, b, c);
}

bool PolygonShader::Prepare(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, Prepared& t) const
{
    return prepareOn<BaselineRoad>(a, b, c, t);
}

void PolygonShader::SetUpVertices(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c,
                                  Prepared& t) const
{
    setUpVerticesOn<BaselineRoad>(a, b, c, t);
}

bool PolygonShader::TileBlockOf(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c,
                                TileBlock& out) const
{
    return tileBlockOn<BaselineRoad>(a, b, c, out);
}

void PolygonShader::DrawTriangle1(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c) const
{
    Prepared t;
    if (!Prepare(a, b, c, t))
        return;
    // Buffers come first because DrawTile refuses a tile that is not Filled.
    ensureFilled(t);
    DrawRows(t, t.firstRow, t.lastRow, false);
}

void PolygonShader::DrawTriangle4(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c) const
{
    Prepared t;
    if (!Prepare(a, b, c, t))
        return;
    // Both ends of the block are inclusive: rows 2 to 3 and columns 0 to 2 make 6 tiles and are
    // split, while a 2 by 2 block stays on this thread.
    const int tiles = (t.lastRow - t.firstRow + 1) * (t.lastColumn - t.firstColumn + 1);
    if (!threaded || tiles <= 4) {
        ensureFilled(t);
        DrawRows(t, t.firstRow, t.lastRow, true);
        return;
    }
    // Each band gives its own tiles their buffers (Resample4Thread::Run), so
    // that filling them is shared out with the drawing instead of coming
    // first on this thread alone.
    const int cpus = static_cast<int>(kyOS::SystemInfo::instance().logicalCPUs());
    const std::vector<ShaderBand> bands = ShaderBands(cpus, t.firstRow, t.lastRow);
    std::vector<std::unique_ptr<Resample4Thread>> workers;
    workers.reserve(bands.size());
    // Band 0 is kept for the calling thread. Bands own separate tile rows, so no two threads write
    // the same tile for this triangle.
    for (size_t i = 1; i < bands.size(); ++i) {
        auto worker = std::make_unique<Resample4Thread>(*this, t, bands[i].firstRow, bands[i].lastRow);
        // A band whose thread cannot be started is drawn here instead of
        // being left blank.
        if (Resample4Thread::Start(*worker).code() != 0)
            worker->Run();
        else
            workers.push_back(std::move(worker));
    }
    Resample4Thread(*this, t, bands[0].firstRow, bands[0].lastRow).Run();
    // Every started band is waited for before returning, so t and the shader stay in place while
    // threads use them.
    for (std::unique_ptr<Resample4Thread>& worker : workers)
        worker->wait();
}

void PolygonShader::DrawRows(const Prepared& t, int firstRow, int lastRow, bool fourChannels) const
{
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = t.firstColumn; c <= t.lastColumn; ++c)
            DrawTile(t, static_cast<size_t>(r) * tileColumns + c, fourChannels);
}

void PolygonShader::sampleGathered(SampleGathering& gathering) const
{
    // An empty gathering never reaches the filter, and resetting the count lets the same buffer
    // take the next samples.
    if (gathering.count != 0)
        filter->SampleBatch(gathering.samples, gathering.count);
    gathering.count = 0;
}

void PolygonShader::DrawTile(const Prepared& t, size_t index, bool fourChannels, SampleGathering* gathering,
                             bool avxRoad) const
{
    const kyTiledImage::TileNodeWriter& writer = writers[index];
    const kyTiledImage::TileNode* node = writer.node();
    // The tile could not be made private or given its pixels.
    if (!writer.ok() || node->kind() != kyTiledImage::Filled) {
        int none = 0;
        // The exchange succeeds only while the status is still 0, so the first failure is kept
        // when several threads fail.
        failure.compare_exchange_strong(none, ilNoMemory, std::memory_order_acq_rel);
        return;
    }
    // The caller picks the road. DrawRows leaves the default, so triangles drawn through it take
    // the baseline form.
    if (avxRoad)
        rasteriseAvx(t, tileRecords[index], node->tilePointer()->data(), fourChannels, gathering);
    else
        rasterise(t, tileRecords[index], node->tilePointer()->data(), fourChannels, gathering);
}

void PolygonShader::rasterise(const Prepared& t, const TileRecord& record, void* pixels, bool fourChannels,
                              SampleGathering* gathering) const
{
    rasteriseOn<BaselineRoad>(t, record, pixels, fourChannels, gathering);
}

}  // namespace paintcore
