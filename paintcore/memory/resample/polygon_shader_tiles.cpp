// Many small triangles drawn tile by tile: the triangles are sorted into the
// destination tiles they can reach (keeping their order), and threads take
// whole tiles from a shared counter. A tile's pixels are written by one
// thread only and stay in its cache while all of that tile's triangles are
// drawn, which a mesh of cells much smaller than the picture cannot get
// from splitting each triangle.
//
// Sorting and drawing are one job of the threads. A triangle's set-up is
// made again where it is drawn rather than kept from the sorting: a
// picture's worth of set-ups is hundreds of megabytes, written once and read
// once, while making one again costs less than reading it back.

#include "paintcore/memory/resample/polygon_shader.h"

#include "paintcore/memory/image/processor_features.h"
#include "paintcore/memory/resample/resample4_thread.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"
#include "paintcore/memory/workers/worker_crew.h"

#include "foundation/files/system_info.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace paintcore {

namespace {

// One chunk of the list sorted by the tiles its triangles reach, by the
// thread that took it, so that no pass over the whole list runs on one
// thread: the tiles low .. low + window - 1 of the chunk's reach, tile
// low + i having the triangles order[start[i] .. start[i + 1]) in list order.
struct ChunkTiles {
    size_t low = 0;
    std::vector<unsigned> start;
    std::vector<uint32_t> order;
};

constexpr size_t kSortChunk = 1024;

// The triangles of a list, each handed over in place. A Reader serves one
// thread.
struct ListTriangles {
    const ShaderTriangleList* list;

    size_t size() const { return list->size(); }
    struct Reader {
        explicit Reader(const ListTriangles& triangles) : list(triangles.list) {}
        template <class Use>
        void with(size_t k, const Use& use)
        {
            const ShaderTriangle& t = (*list)[k];
            use(t.vertex[0], t.vertex[1], t.vertex[2]);
        }
        const ShaderTriangleList* list;
    };
};

// The triangles of a grid, made from its vertices when they are wanted. A
// cell's two triangles mostly come one after the other, and the next cell
// of its row mostly after them: a Reader keeps the last cell's four
// vertices, and the next cell takes its left two from them.
struct GridTriangles {
    const ShaderGrid* grid;

    size_t size() const { return grid->triangleCount(); }
    struct Reader {
        explicit Reader(const GridTriangles& triangles) : grid(*triangles.grid) {}
        template <class Use>
        void with(size_t k, const Use& use)
        {
            const size_t cell = k / 2;
            if (cell != kept) {
                const size_t cells = grid.columns - 1;
                const size_t n = cell / cells * grid.columns + cell % cells;
                if (cell == kept + 1 && cell % cells != 0) {
                    corner[0] = corner[1];
                    corner[3] = corner[2];
                } else {
                    read(0, n);
                    read(3, n + grid.columns);
                }
                read(1, n + 1);
                read(2, n + grid.columns + 1);
                kept = cell;
            }
            if (k % 2 == 0)
                use(corner[0], corner[1], corner[2]);
            else
                use(corner[0], corner[2], corner[3]);
        }
        // Vertex k made straight into corner i: a copy of it would wait on
        // the stores that made it.
        void read(int i, size_t k) { new (&corner[i]) ShaderVertex(grid.vertex(grid.data, k)); }
        const ShaderGrid& grid;
        size_t kept = SIZE_MAX;
        ShaderVertex corner[4];
    };
};

// Waits for `until` with a short pause a round, yielding the processor every
// few rounds: what is waited for is work under way on other threads of the
// job, never a thread that has to be woken.
template <class Until>
void WaitFor(const Until& until)
{
    for (unsigned round = 1; !until(); ++round) {
        if (round % 16 == 0)
            sched_yield();
#if defined(__x86_64__) || defined(__i386__)
        else
            __builtin_ia32_pause();
#endif
    }
}

// Where the job stands: its triangles being sorted, its tiles ready to be
// taken, or nothing to draw.
enum : int { kSorting = 0, kDrawing = 1, kNothing = 2 };

}  // namespace

void PolygonShader::DrawTrianglesByTile(const ShaderTriangleList& triangles) const
{
    drawByTile(ListTriangles{&triangles});
}

void PolygonShader::DrawGridByTile(const ShaderGrid& grid) const
{
    if (grid.triangleCount() != 0 && !grid.vertex) {
        int none = 0;
        failure.compare_exchange_strong(none, ilNoSource, std::memory_order_acq_rel);
        return;
    }
    drawByTile(GridTriangles{&grid});
}

template <class Triangles>
void PolygonShader::drawByTile(const Triangles& triangles) const
{
    const size_t count = triangles.size();
    // Without a filter no triangle is set up, so none draws.
    if (count == 0 || tileRecords.empty() || !filter)
        return;
    // The sorted lists number triangles in 32 bits.
    if (count > UINT32_MAX) {
        int none = 0;
        failure.compare_exchange_strong(none, ilNoMemory, std::memory_order_acq_rel);
        return;
    }
    const int cpus = threaded ? std::max(static_cast<int>(kyOS::SystemInfo::instance().logicalCPUs()), 1) : 1;
    // The set-up and the rasteriser compiled for AVX where the processor has
    // it: they draw what the baseline's draw.
#ifdef __SSE2__
    static const bool avxRoad = ProcessorHasAvx();
#else
    constexpr bool avxRoad = false;
#endif
    const bool fourChannels = channels == 4;

    using Reader = typename Triangles::Reader;
    struct Job {
        const PolygonShader* shader;
        const Triangles* triangles;
        size_t count, chunkCount;
        ChunkTiles* chunks;
        // The lines of a mesh's small triangles are a few pixels long: a
        // filter that prefers batches gets a tile's samples together
        // instead.
        bool avxRoad, fourChannels, gathered;
        std::atomic<size_t> nextChunk{0}, chunksSorted{0};
        std::atomic<int> stage{kSorting};
        // Set by the caller once every chunk is sorted: the tiles that any
        // chunk reaches, in tile order, and for tiles[i] the chunks that
        // reach it, tileChunks[tileStart[i] .. tileStart[i + 1]), in order.
        std::vector<size_t> tiles{};
        std::vector<size_t> tileStart{}, tileChunks{};
        // The order the threads take the tiles in: positions in `tiles`.
        std::vector<size_t> drawOrder{};
        std::atomic<size_t> nextTile{0};

        bool tileBlock(Reader& reader, size_t k, TileBlock& block) const
        {
            bool made = false;
            reader.with(k, [&](const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c) {
                made = avxRoad ? shader->TileBlockOfAvx(a, b, c, block) : shader->TileBlockOf(a, b, c, block);
            });
            return made;
        }

        bool prepare(Reader& reader, size_t k, Prepared& record) const
        {
            bool made = false;
            reader.with(k, [&](const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c) {
                made = avxRoad ? shader->PrepareAvx(a, b, c, record) : shader->Prepare(a, b, c, record);
            });
            return made;
        }

        // Sorts the chunks this thread takes. A large triangle's block of
        // tiles holds many that lie wholly outside it: those are left out,
        // so they get no buffer (nor a page) and stay as they read.
        void sortChunks()
        {
            // A triangle's block of tiles (empty when it draws nothing), and
            // for a block of at most 2 x 2 tiles which of them it reaches
            // (bit 2 x row + column within the block), worked out once for
            // the chunk's two passes.
            static constexpr unsigned kAskEachTile = ~0u;
            // The block is set in place by tileBlock: read back whole from a
            // copy, its fields would wait on the stores that made them.
            struct Block : TileBlock {
                unsigned reached;
            };
            Block blocks[kSortChunk];
            std::vector<unsigned> fill;
            Reader reader(*triangles);
            const size_t stride = static_cast<size_t>(shader->tileColumns);
            const auto tileAt = [stride](int r, int c) {
                return static_cast<size_t>(r) * stride + static_cast<size_t>(c);
            };
            for (size_t n = nextChunk.fetch_add(1); n < chunkCount; n = nextChunk.fetch_add(1)) {
                const size_t first = n * kSortChunk, end = std::min(first + kSortChunk, count);
                size_t low = SIZE_MAX, high = 0;
                for (size_t k = first; k < end; ++k) {
                    // Most triangles lie in one tile, which their positions
                    // alone tell; the others are set up whole.
                    Block& b = blocks[k - first];
                    if (!tileBlock(reader, k, b)) {
                        b = Block{{0, -1, 0, -1}, 0};
                        continue;
                    }
                    b.reached = kAskEachTile;
                    low = std::min(low, tileAt(b.firstRow, b.firstColumn));
                    high = std::max(high, tileAt(b.lastRow, b.lastColumn));
                    if (b.lastRow - b.firstRow > 1 || b.lastColumn - b.firstColumn > 1)
                        continue;
                    // A block of one tile holds the whole triangle.
                    if (b.firstRow == b.lastRow && b.firstColumn == b.lastColumn) {
                        b.reached = 1;
                        continue;
                    }
                    Prepared record;
                    if (!prepare(reader, k, record)) {
                        b = Block{{0, -1, 0, -1}, 0};
                        continue;
                    }
                    b.reached = 0;
                    for (int r = b.firstRow; r <= b.lastRow; ++r)
                        for (int c = b.firstColumn; c <= b.lastColumn; ++c)
                            if (placeTile(record, shader->tileRecords[tileAt(r, c)].box) != TilePlace::Outside)
                                b.reached |= 1u << (2 * (r - b.firstRow) + (c - b.firstColumn));
                }
                ChunkTiles& chunk = chunks[n];
                if (low <= high) {
                    // Count the triangles of every tile of the chunk's reach,
                    // then place them, so each tile's list is one run of
                    // `order`. A large triangle is set up again for each
                    // pass rather than kept.
                    const size_t window = high - low + 1;
                    chunk.low = low;
                    chunk.start.assign(window + 1, 0);
                    const auto eachTile = [&](size_t k, const Block& b, auto&& use) {
                        Prepared record;
                        if (b.reached == kAskEachTile && !prepare(reader, k, record))
                            return;
                        for (int r = b.firstRow; r <= b.lastRow; ++r)
                            for (int c = b.firstColumn; c <= b.lastColumn; ++c) {
                                const size_t tile = tileAt(r, c);
                                const bool reaches =
                                    b.reached != kAskEachTile
                                        ? ((b.reached >> (2 * (r - b.firstRow) + (c - b.firstColumn))) & 1u) != 0
                                        : placeTile(record, shader->tileRecords[tile].box) != TilePlace::Outside;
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
                        eachTile(k, blocks[k - first],
                                 [&](size_t i) { chunk.order[fill[i]++] = static_cast<uint32_t>(k); });
                }
                chunksSorted.fetch_add(1, std::memory_order_acq_rel);
            }
        }

        // On the calling thread, once every chunk is sorted: the tiles and
        // their chunks, and a destination drawn for a smart image is lent
        // that image's pages for them, so that they are drawn where they
        // stay.
        void gatherTiles()
        {
            WaitFor([this] { return chunksSorted.load(std::memory_order_acquire) == chunkCount; });
            const size_t tileCount = shader->tileRecords.size();
            std::vector<size_t> chunksOf(tileCount, 0);
            for (size_t n = 0; n < chunkCount; ++n) {
                const ChunkTiles& chunk = chunks[n];
                for (size_t i = 0; i + 1 < chunk.start.size(); ++i)
                    if (chunk.start[i + 1] != chunk.start[i])
                        ++chunksOf[chunk.low + i];
            }
            std::vector<size_t> slot(tileCount, 0);
            tileStart.push_back(0);
            for (size_t t = 0; t < tileCount; ++t)
                if (chunksOf[t] != 0) {
                    slot[t] = tiles.size();
                    tiles.push_back(t);
                    tileStart.push_back(tileStart.back() + chunksOf[t]);
                }
            tileChunks.resize(tileStart.back());
            std::vector<size_t> placed(tileStart.begin(), tileStart.end() - 1);
            std::vector<size_t> counts(tiles.size(), 0);
            for (size_t n = 0; n < chunkCount; ++n) {
                const ChunkTiles& chunk = chunks[n];
                for (size_t i = 0; i + 1 < chunk.start.size(); ++i)
                    if (chunk.start[i + 1] != chunk.start[i]) {
                        tileChunks[placed[slot[chunk.low + i]]++] = n;
                        counts[slot[chunk.low + i]] += chunk.start[i + 1] - chunk.start[i];
                    }
            }
            // The tiles with most triangles are taken first and the light
            // ones (the picture's edges, a corner pulled in) last, so that
            // the threads end together: a picture of a few dozen tiles
            // otherwise waits for a thread that took a whole tile last.
            // Each tile is still drawn by one thread, its triangles in list
            // order, so the order of tiles changes no pixel.
            std::vector<size_t> heaviest(tiles.size());
            for (size_t k = 0; k < heaviest.size(); ++k)
                heaviest[k] = k;
            std::stable_sort(heaviest.begin(), heaviest.end(),
                             [&counts](size_t a, size_t b) { return counts[a] > counts[b]; });
            drawOrder.swap(heaviest);
            if (!tiles.empty() && shader->destinationTiled && shader->destinationTiled->lendsPages()) {
                std::vector<kyTiledImage::Point> reached;
                reached.reserve(tiles.size());
                const size_t columns = static_cast<size_t>(shader->tileColumns);
                for (const size_t tile : tiles)
                    reached.push_back(kyTiledImage::Point{shader->firstTileColumn + static_cast<int>(tile % columns),
                                                          shader->firstTileRow + static_cast<int>(tile / columns)});
                shader->destinationTiled->lendPages(reached);
            }
            stage.store(tiles.empty() ? kNothing : kDrawing, std::memory_order_release);
        }

        // Draws the tiles this thread takes, each tile's triangles in list
        // order.
        void drawTiles()
        {
            SampleGathering gathering;
            SampleGathering* const into = gathered ? &gathering : nullptr;
            Reader reader(*triangles);
            for (size_t next = nextTile.fetch_add(1); next < drawOrder.size(); next = nextTile.fetch_add(1)) {
                const size_t k = drawOrder[next];
                const size_t tile = tiles[k];
                bool filled = false;
                for (size_t j = tileStart[k]; j < tileStart[k + 1]; ++j) {
                    const ChunkTiles& chunk = chunks[tileChunks[j]];
                    const size_t i = tile - chunk.low;
                    for (unsigned m = chunk.start[i]; m < chunk.start[i + 1]; ++m) {
                        // Sorted into this tile, so only its vertices are
                        // wanted.
                        Prepared t;
                        reader.with(chunk.order[m],
                                    [&](const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c) {
                                        if (avxRoad)
                                            shader->SetUpVerticesAvx(a, b, c, t);
                                        else
                                            shader->SetUpVertices(a, b, c, t);
                                    });
                        if (!filled) {
                            shader->ensureTileFilled(t, tile);
                            filled = true;
                        }
                        shader->DrawTile(t, tile, fourChannels, into, avxRoad);
                    }
                }
                if (into)
                    shader->sampleGathered(gathering);
                shader->finishTile(tile);
            }
        }
    };

    const size_t chunkCount = (count + kSortChunk - 1) / kSortChunk;
    const std::unique_ptr<ChunkTiles[]> chunks(new ChunkTiles[chunkCount]);
    Job job{this,         &triangles, count,        chunkCount,
            chunks.get(), avxRoad,    fourChannels, fourChannels && filter->PrefersBatches()};
    const auto run = [](void* data, int seat) {
        Job& j = *static_cast<Job*>(data);
        j.sortChunks();
        if (seat == 0) {
            if (j.stage.load(std::memory_order_acquire) == kSorting)
                j.gatherTiles();
        } else {
            WaitFor([&j] { return j.stage.load(std::memory_order_acquire) != kSorting; });
        }
        j.drawTiles();
    };
    // A list of one chunk is sorted here first, so that only its tiles are
    // shared out.
    size_t parts = std::max(chunkCount, tileRecords.size());
    if (chunkCount == 1) {
        job.sortChunks();
        job.gatherTiles();
        parts = job.tiles.size();
    }
    const size_t helpers = std::min(parts, static_cast<size_t>(cpus)) - 1;
    if (helpers == 0 || job.stage.load(std::memory_order_relaxed) == kNothing) {
        run(&job, 0);
        return;
    }
    // The crew is sized for the machine once; a job with less work wakes
    // fewer workers. A thread that cannot start, or starts late, leaves its
    // share to the others.
    std::lock_guard<std::mutex> hold(crewLock);
    if (lentCrew) {
        lentCrew->RunAlongside(run, &job, static_cast<int>(helpers));
        return;
    }
    if (!crew)
        crew = std::make_unique<WorkerCrew>(cpus - 1);
    crew->RunAlongside(run, &job, static_cast<int>(helpers));
}

}  // namespace paintcore
