// Many small triangles drawn tile by tile: the triangles are sorted into the
// destination tiles they can reach (keeping their order), and threads take
// whole tiles from a shared counter. A tile's pixels are written by one
// thread only and stay in its cache while all of that tile's triangles are
// drawn, which a mesh of cells much smaller than the picture cannot get
// from splitting each triangle.

#include "paintcore/memory/resample/polygon_shader.h"

#include "paintcore/memory/image/processor_features.h"
#include "paintcore/memory/resample/resample4_thread.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"
#include "paintcore/memory/workers/worker_crew.h"

#include "foundation/files/system_info.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

namespace paintcore {

namespace {

// One chunk of the list sorted by the tiles its triangles reach, by the
// thread that prepared it, so that no pass over the whole list runs on one
// thread: the tiles low .. low + window - 1 of the chunk's reach, tile
// low + i having the triangles order[start[i] .. start[i + 1]) in list order.
struct ChunkTiles {
    size_t low = 0;
    std::vector<unsigned> start;
    std::vector<int> order;
};

// The work of one call: which tiles have triangles (a tile's triangles are
// those of every chunk in chunk order), and the counter threads take them by.
struct TileWork {
    std::vector<size_t> tiles;
    const ChunkTiles* chunks = nullptr;
    size_t chunkCount = 0;
    std::atomic<size_t> next{0};
};

}  // namespace

void PolygonShader::DrawTrianglesByTile(const ShaderTriangleList& triangles) const
{
    if (triangles.empty())
        return;
    const int cpus = threaded ? std::max(static_cast<int>(kyOS::SystemInfo::instance().logicalCPUs()), 1) : 1;
    // The set-up and the rasteriser compiled for AVX where the processor has
    // it: they draw what the baseline's draw.
#ifdef __SSE2__
    static const bool avxRoad = ProcessorHasAvx();
#else
    constexpr bool avxRoad = false;
#endif
    // The crew is sized for the machine once; a job with less work wakes
    // fewer workers. A thread that cannot start, or starts late, leaves its
    // share to the others.
    std::unique_lock<std::mutex> hold(crewLock, std::defer_lock);
    const auto share = [&](WorkerCrew::Job job, void* data, size_t parts) {
        const size_t helpers = std::min(parts, static_cast<size_t>(cpus)) - 1;
        if (helpers == 0) {
            job(data, 0);
            return;
        }
        if (!hold.owns_lock())
            hold.lock();
        if (lentCrew) {
            lentCrew->RunAlongside(job, data, static_cast<int>(helpers));
            return;
        }
        if (!crew)
            crew = std::make_unique<WorkerCrew>(cpus - 1);
        crew->RunAlongside(job, data, static_cast<int>(helpers));
    };

    // Every triangle prepared in its place, in chunks taken from a shared
    // counter, and each chunk then sorted by the tiles its triangles reach.
    // The records are made by the threads that prepare them: made here, a
    // batch's megabytes of them would be cleared on this thread alone while
    // the others wait. A large triangle's block of tiles holds many that lie
    // wholly outside it: those are left out, so they get no buffer (nor a
    // page) and stay as they read.
    constexpr size_t kPrepareChunk = 1024;
    struct alignas(Prepared) PreparedPlace {
        unsigned char bytes[sizeof(Prepared)];
    };
    static_assert(std::is_trivially_destructible<Prepared>::value, "the records are never destroyed");
    const std::unique_ptr<PreparedPlace[]> places(new PreparedPlace[triangles.size()]);
    Prepared* const prepared = reinterpret_cast<Prepared*>(places.get());
    const size_t chunkCount = (triangles.size() + kPrepareChunk - 1) / kPrepareChunk;
    const std::unique_ptr<ChunkTiles[]> chunks(new ChunkTiles[chunkCount]);
    struct Preparing {
        const PolygonShader* shader;
        const ShaderTriangleList* triangles;
        PreparedPlace* places;
        ChunkTiles* chunks;
        bool avxRoad;
        size_t stride;
        std::atomic<size_t> next{0};
    } preparing{this, &triangles, places.get(), chunks.get(), avxRoad, static_cast<size_t>(tileColumns)};
    const auto prepare = [](void* data, int) {
        Preparing& p = *static_cast<Preparing*>(data);
        const size_t count = p.triangles->size();
        // A triangle's block of tiles (empty when it draws nothing), and for
        // a block of at most 2 x 2 tiles which of them it reaches (bit
        // 2 x row + column within the block), worked out once for the
        // chunk's two passes.
        static constexpr unsigned kAskEachTile = ~0u;
        struct Block {
            int firstRow, lastRow, firstColumn, lastColumn;
            unsigned reached;
        };
        Block blocks[kPrepareChunk];
        std::vector<unsigned> fill;
        for (size_t first = p.next.fetch_add(kPrepareChunk); first < count; first = p.next.fetch_add(kPrepareChunk)) {
            const size_t end = std::min(first + kPrepareChunk, count);
            size_t low = SIZE_MAX, high = 0;
            for (size_t k = first; k < end; ++k) {
                const ShaderTriangle& t = (*p.triangles)[k];
                Prepared* record = ::new (static_cast<void*>(&p.places[k])) Prepared;
                Block& b = blocks[k - first];
                if (!(p.avxRoad ? p.shader->PrepareAvx(t.vertex[0], t.vertex[1], t.vertex[2], *record)
                                : p.shader->Prepare(t.vertex[0], t.vertex[1], t.vertex[2], *record))) {
                    b = Block{0, -1, 0, -1, 0};
                    continue;
                }
                b = Block{record->firstRow, record->lastRow, record->firstColumn, record->lastColumn, kAskEachTile};
                low = std::min(low, static_cast<size_t>(b.firstRow) * p.stride + static_cast<size_t>(b.firstColumn));
                high = std::max(high, static_cast<size_t>(b.lastRow) * p.stride + static_cast<size_t>(b.lastColumn));
                if (b.lastRow - b.firstRow > 1 || b.lastColumn - b.firstColumn > 1)
                    continue;
                // A block of one tile holds the whole triangle.
                if (b.firstRow == b.lastRow && b.firstColumn == b.lastColumn) {
                    b.reached = 1;
                    continue;
                }
                b.reached = 0;
                for (int r = b.firstRow; r <= b.lastRow; ++r)
                    for (int c = b.firstColumn; c <= b.lastColumn; ++c) {
                        const size_t tile = static_cast<size_t>(r) * p.stride + static_cast<size_t>(c);
                        if (placeTile(*record, p.shader->tileRecords[tile].box) != TilePlace::Outside)
                            b.reached |= 1u << (2 * (r - b.firstRow) + (c - b.firstColumn));
                    }
            }
            ChunkTiles& chunk = p.chunks[first / kPrepareChunk];
            if (low > high)
                continue;
            // Count the triangles of every tile of the chunk's reach, then
            // place them, so each tile's list is one run of `order`.
            const size_t window = high - low + 1;
            chunk.low = low;
            chunk.start.assign(window + 1, 0);
            const auto eachTile = [&](size_t k, const Block& b, auto&& use) {
                for (int r = b.firstRow; r <= b.lastRow; ++r)
                    for (int c = b.firstColumn; c <= b.lastColumn; ++c) {
                        const size_t tile = static_cast<size_t>(r) * p.stride + static_cast<size_t>(c);
                        const bool reaches =
                            b.reached != kAskEachTile
                                ? ((b.reached >> (2 * (r - b.firstRow) + (c - b.firstColumn))) & 1u) != 0
                                : placeTile(*reinterpret_cast<const Prepared*>(&p.places[k]),
                                            p.shader->tileRecords[tile].box) != TilePlace::Outside;
                        if (reaches)
                            use(tile - low);
                    }
            };
            for (size_t k = first; k < end; ++k)
                eachTile(k, blocks[k - first], [&](size_t i) { ++chunk.start[i + 1]; });
            for (size_t i = 0; i < window; ++i)
                chunk.start[i + 1] += chunk.start[i];
            chunk.order.resize(chunk.start[window]);
            fill.assign(chunk.start.begin(), chunk.start.end() - 1);
            for (size_t k = first; k < end; ++k)
                eachTile(k, blocks[k - first], [&](size_t i) { chunk.order[fill[i]++] = static_cast<int>(k); });
        }
    };
    share(prepare, &preparing, chunkCount);

    // The tiles that any chunk reaches, in tile order.
    const size_t tileCount = tileRecords.size();
    std::vector<unsigned char> used(tileCount, 0);
    for (size_t n = 0; n < chunkCount; ++n) {
        const ChunkTiles& chunk = chunks[n];
        for (size_t i = 0; i + 1 < chunk.start.size(); ++i)
            if (chunk.start[i + 1] != chunk.start[i])
                used[chunk.low + i] = 1;
    }
    TileWork work;
    work.chunks = chunks.get();
    work.chunkCount = chunkCount;
    for (size_t i = 0; i < tileCount; ++i)
        if (used[i])
            work.tiles.push_back(i);
    if (work.tiles.empty())
        return;
    // A destination drawn for a smart image may lend that image's pages to
    // the tiles now, so that they are drawn where they stay.
    if (destinationTiled && destinationTiled->lendsPages()) {
        std::vector<kyTiledImage::Point> reached;
        reached.reserve(work.tiles.size());
        for (const size_t tile : work.tiles)
            reached.push_back(kyTiledImage::Point{firstTileColumn + static_cast<int>(tile % tileColumns),
                                                  firstTileRow + static_cast<int>(tile / tileColumns)});
        destinationTiled->lendPages(reached);
    }

    const bool fourChannels = channels == 4;
    // The lines of a mesh's small triangles are a few pixels long: a filter
    // that prefers batches gets a tile's samples together instead.
    struct Context {
        const PolygonShader* shader;
        const Prepared* prepared;
        TileWork* work;
        bool fourChannels, gathered, avxRoad;
    } context{this, prepared, &work, fourChannels, fourChannels && filter->PrefersBatches(), avxRoad};
    const auto drain = [](void* data, int) {
        const Context& c = *static_cast<const Context*>(data);
        TileWork& w = *c.work;
        SampleGathering gathering;
        SampleGathering* const into = c.gathered ? &gathering : nullptr;
        for (size_t k = w.next.fetch_add(1); k < w.tiles.size(); k = w.next.fetch_add(1)) {
            const size_t tile = w.tiles[k];
            bool filled = false;
            for (size_t n = 0; n < w.chunkCount; ++n) {
                const ChunkTiles& chunk = w.chunks[n];
                if (tile < chunk.low || tile - chunk.low + 1 >= chunk.start.size())
                    continue;
                const size_t i = tile - chunk.low;
                for (unsigned j = chunk.start[i]; j < chunk.start[i + 1]; ++j) {
                    const Prepared& t = c.prepared[static_cast<size_t>(chunk.order[j])];
                    if (!filled) {
                        c.shader->ensureTileFilled(t, tile);
                        filled = true;
                    }
                    c.shader->DrawTile(t, tile, c.fourChannels, into, c.avxRoad);
                }
            }
            if (into)
                c.shader->sampleGathered(gathering);
            c.shader->finishTile(tile);
        }
    };
    share(drain, &context, work.tiles.size());
}

}  // namespace paintcore
