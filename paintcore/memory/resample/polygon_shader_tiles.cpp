// Many small triangles drawn tile by tile: the triangles are sorted into the
// destination tiles they can reach (keeping their order), and threads take
// whole tiles from a shared counter. A tile's pixels are written by one
// thread only and stay in its cache while all of that tile's triangles are
// drawn, which a mesh of cells much smaller than the picture cannot get
// from splitting each triangle.

#include "paintcore/memory/resample/polygon_shader.h"

#include "paintcore/memory/image/processor_features.h"
#include "paintcore/memory/resample/resample4_thread.h"
#include "paintcore/memory/resample/tile_worker_crew.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"

#include "foundation/files/system_info.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

namespace paintcore {

namespace {

// The work of one call: which tiles have triangles, and for each, its
// triangles in list order (tileStart[k] .. tileStart[k + 1] in order).
struct TileWork {
    std::vector<size_t> tiles;
    std::vector<size_t> tileStart;
    std::vector<int> order;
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
    const auto share = [&](TileWorkerCrew::Job job, void* data, size_t parts) {
        const size_t helpers = std::min(parts, static_cast<size_t>(cpus)) - 1;
        if (helpers == 0) {
            job(data);
            return;
        }
        if (!hold.owns_lock())
            hold.lock();
        if (!crew)
            crew = std::make_unique<TileWorkerCrew>(cpus - 1);
        crew->RunAlongside(job, data, static_cast<int>(helpers));
    };

    // Every triangle prepared in its place, in chunks taken from a shared
    // counter. The records are made by the threads that prepare them: made
    // here, a batch's megabytes of them would be cleared on this thread
    // alone while the others wait. Beside each, its block of tiles, which
    // the passes below read without the record (empty when the triangle
    // draws nothing), and for a block of at most 2 x 2 tiles which of them
    // the triangle reaches (bit 2 x row + column within the block), so that
    // those passes, on this thread alone, need not work it out.
    constexpr size_t kPrepareChunk = 1024;
    struct alignas(Prepared) PreparedPlace {
        unsigned char bytes[sizeof(Prepared)];
    };
    static_assert(std::is_trivially_destructible<Prepared>::value, "the records are never destroyed");
    static constexpr unsigned kAskEachTile = ~0u;
    struct Block {
        int firstRow, lastRow, firstColumn, lastColumn;
        unsigned reached;
        // The one tile of a block of one tile, else -1.
        int single;
    };
    const std::unique_ptr<PreparedPlace[]> places(new PreparedPlace[triangles.size()]);
    Prepared* const prepared = reinterpret_cast<Prepared*>(places.get());
    const std::unique_ptr<Block[]> blocks(new Block[triangles.size()]);
    struct Preparing {
        const PolygonShader* shader;
        const ShaderTriangleList* triangles;
        PreparedPlace* places;
        Block* blocks;
        bool avxRoad;
        size_t stride;
        std::atomic<size_t> next{0};
    } preparing{this, &triangles, places.get(), blocks.get(), avxRoad, static_cast<size_t>(tileColumns)};
    const auto prepare = [](void* data) {
        Preparing& p = *static_cast<Preparing*>(data);
        const size_t count = p.triangles->size();
        for (size_t first = p.next.fetch_add(kPrepareChunk); first < count; first = p.next.fetch_add(kPrepareChunk))
            for (size_t k = first; k < std::min(first + kPrepareChunk, count); ++k) {
                const ShaderTriangle& t = (*p.triangles)[k];
                Prepared* record = ::new (static_cast<void*>(&p.places[k])) Prepared;
                if (!(p.avxRoad ? p.shader->PrepareAvx(t.vertex[0], t.vertex[1], t.vertex[2], *record)
                                : p.shader->Prepare(t.vertex[0], t.vertex[1], t.vertex[2], *record))) {
                    p.blocks[k] = Block{0, -1, 0, -1, 0, -1};
                    continue;
                }
                Block& b = p.blocks[k];
                b = Block{record->firstRow, record->lastRow, record->firstColumn, record->lastColumn, kAskEachTile, -1};
                if (b.lastRow - b.firstRow > 1 || b.lastColumn - b.firstColumn > 1)
                    continue;
                // A block of one tile holds the whole triangle, so its
                // record need not be read.
                b.reached = 1;
                if (b.firstRow == b.lastRow && b.firstColumn == b.lastColumn) {
                    b.single = static_cast<int>(static_cast<size_t>(b.firstRow) * p.stride +
                                                static_cast<size_t>(b.firstColumn));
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
    };
    share(prepare, &preparing, (triangles.size() + kPrepareChunk - 1) / kPrepareChunk);

    // Count the triangles of every tile, then place them, in two passes so
    // each tile's list is one run of `order`. A large triangle's block of
    // tiles holds many that lie wholly outside it: those are left out, so
    // they get no buffer (nor a page) and stay as they read.
    const auto reaches = [this, prepared](size_t k, const Block& b, int r, int c, size_t tile) {
        if (b.reached != kAskEachTile)
            return ((b.reached >> (2 * (r - b.firstRow) + (c - b.firstColumn))) & 1u) != 0;
        return placeTile(prepared[k], tileRecords[tile].box) != TilePlace::Outside;
    };
    const size_t tileCount = tileRecords.size();
    const size_t stride = static_cast<size_t>(tileColumns);
    std::vector<size_t> counts(tileCount + 1, 0);
    for (size_t k = 0; k < triangles.size(); ++k) {
        const Block& b = blocks[k];
        if (b.single >= 0) {
            ++counts[static_cast<size_t>(b.single) + 1];
            continue;
        }
        for (int r = b.firstRow; r <= b.lastRow; ++r)
            for (int c = b.firstColumn; c <= b.lastColumn; ++c) {
                const size_t tile = static_cast<size_t>(r) * stride + static_cast<size_t>(c);
                if (reaches(k, b, r, c, tile))
                    ++counts[tile + 1];
            }
    }
    TileWork work;
    for (size_t i = 0; i < tileCount; ++i) {
        if (counts[i + 1] != 0)
            work.tiles.push_back(i);
        counts[i + 1] += counts[i];
    }
    if (work.tiles.empty())
        return;
    work.order.resize(counts[tileCount]);
    std::vector<size_t> fill(counts.begin(), counts.end() - 1);
    for (size_t k = 0; k < triangles.size(); ++k) {
        const Block& b = blocks[k];
        if (b.single >= 0) {
            work.order[fill[static_cast<size_t>(b.single)]++] = static_cast<int>(k);
            continue;
        }
        for (int r = b.firstRow; r <= b.lastRow; ++r)
            for (int c = b.firstColumn; c <= b.lastColumn; ++c) {
                const size_t tile = static_cast<size_t>(r) * stride + static_cast<size_t>(c);
                if (reaches(k, b, r, c, tile))
                    work.order[fill[tile]++] = static_cast<int>(k);
            }
    }
    work.tileStart = std::move(counts);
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
    const auto drain = [](void* data) {
        const Context& c = *static_cast<const Context*>(data);
        TileWork& w = *c.work;
        SampleGathering gathering;
        SampleGathering* const into = c.gathered ? &gathering : nullptr;
        for (size_t k = w.next.fetch_add(1); k < w.tiles.size(); k = w.next.fetch_add(1)) {
            const size_t tile = w.tiles[k];
            const size_t first = w.tileStart[tile], end = w.tileStart[tile + 1];
            c.shader->ensureTileFilled(c.prepared[static_cast<size_t>(w.order[first])], tile);
            for (size_t i = first; i < end; ++i)
                c.shader->DrawTile(c.prepared[static_cast<size_t>(w.order[i])], tile, c.fourChannels, into, c.avxRoad);
            if (into)
                c.shader->sampleGathered(gathering);
            c.shader->finishTile(tile);
        }
    };
    share(drain, &context, work.tiles.size());
}

}  // namespace paintcore
