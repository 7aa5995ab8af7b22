// Many small triangles drawn tile by tile: the triangles are sorted into the
// destination tiles they can reach (keeping their order), and threads take
// whole tiles from a shared counter. A tile's pixels are written by one
// thread only and stay in its cache while all of that tile's triangles are
// drawn, which a mesh of cells much smaller than the picture cannot get
// from splitting each triangle.

#include "paintcore/memory/resample/polygon_shader.h"

#include "paintcore/memory/resample/resample4_thread.h"
#include "paintcore/memory/resample/tile_worker_crew.h"

#include "foundation/files/system_info.h"

#include <algorithm>
#include <atomic>
#include <memory>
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
    std::vector<Prepared> prepared;
    prepared.reserve(triangles.size());
    for (const ShaderTriangle& t : triangles) {
        Prepared p;
        if (Prepare(t.vertex[0], t.vertex[1], t.vertex[2], p))
            prepared.push_back(p);
    }
    if (prepared.empty())
        return;

    // Count the triangles of every tile, then place them, in two passes so
    // each tile's list is one run of `order`.
    const size_t tileCount = tileRecords.size();
    std::vector<size_t> counts(tileCount + 1, 0);
    for (const Prepared& p : prepared)
        for (int r = p.firstRow; r <= p.lastRow; ++r)
            for (int c = p.firstColumn; c <= p.lastColumn; ++c)
                ++counts[static_cast<size_t>(r) * tileColumns + c + 1];
    TileWork work;
    for (size_t i = 0; i < tileCount; ++i) {
        if (counts[i + 1] != 0)
            work.tiles.push_back(i);
        counts[i + 1] += counts[i];
    }
    work.order.resize(counts[tileCount]);
    std::vector<size_t> fill(counts.begin(), counts.end() - 1);
    for (size_t k = 0; k < prepared.size(); ++k) {
        const Prepared& p = prepared[k];
        for (int r = p.firstRow; r <= p.lastRow; ++r)
            for (int c = p.firstColumn; c <= p.lastColumn; ++c)
                work.order[fill[static_cast<size_t>(r) * tileColumns + c]++] = static_cast<int>(k);
    }
    work.tileStart = std::move(counts);

    const bool fourChannels = channels == 4;
    struct Context {
        const PolygonShader* shader;
        const std::vector<Prepared>* prepared;
        TileWork* work;
        bool fourChannels;
    } context{this, &prepared, &work, fourChannels};
    const auto drain = [](void* data) {
        const Context& c = *static_cast<const Context*>(data);
        TileWork& w = *c.work;
        for (size_t k = w.next.fetch_add(1); k < w.tiles.size(); k = w.next.fetch_add(1)) {
            const size_t tile = w.tiles[k];
            const size_t first = w.tileStart[tile], end = w.tileStart[tile + 1];
            c.shader->ensureTileFilled((*c.prepared)[static_cast<size_t>(w.order[first])], tile);
            for (size_t i = first; i < end; ++i)
                c.shader->DrawTile((*c.prepared)[static_cast<size_t>(w.order[i])], tile, c.fourChannels);
        }
    };

    const int cpus = threaded ? static_cast<int>(kyOS::SystemInfo::instance().logicalCPUs()) : 1;
    const size_t helpers = std::min(work.tiles.size(), static_cast<size_t>(std::max(cpus, 1))) - 1;
    if (helpers == 0) {
        drain(&context);
        return;
    }
    // The crew is sized for the machine once; a call with fewer tiles wakes
    // fewer workers. A thread that cannot start, or starts late, leaves its
    // tiles to the others.
    std::lock_guard<std::mutex> hold(crewLock);
    if (!crew)
        crew = std::make_unique<TileWorkerCrew>(std::max(cpus, 1) - 1);
    crew->RunAlongside(drain, &context, static_cast<int>(helpers));
}

}  // namespace paintcore
