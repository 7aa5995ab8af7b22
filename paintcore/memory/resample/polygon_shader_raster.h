#pragma once

// The polygon shader's set-up of a triangle and its rasteriser, as templates
// over the road they are compiled for: polygon_shader.cpp makes the
// baseline's, and polygon_shader_avx.cpp reads this file again under the
// AVX target for the tile-by-tile draws, where ceil and floor are single
// instructions rather than a few. Both do the same double operations in the
// same order, so they draw the same pixels.

#include "paintcore/memory/resample/polygon_shader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace paintcore {

// Each file that reads this one has its own copy of these.
namespace {

// Rows at least this long prefetch the destination of the row this many
// rows on.
constexpr int kPrefetchRow = 16;
constexpr int kRowsAhead = 3;

// x, u and v along one edge, advanced one row at a time.
struct EdgeWalk {
    double x, u, v;
    double dx, du, dv;

    void start(const ShaderVertex& from, const ShaderVertex& to, double dy)
    {
        const double height = to.y - from.y;
        dx = (to.x - from.x) / height;
        du = (to.u - from.u) / height;
        dv = (to.v - from.v) / height;
        x = from.x + dx * dy;
        u = from.u + du * dy;
        v = from.v + dv * dy;
    }
    void step()
    {
        x += dx;
        u += du;
        v += dv;
    }
};

// The tile number of a pixel relative to the block that starts at tile
// firstTile and holds `tiles`, kept within one tile of it before it becomes
// an int.
int tileOf(double pixel, int firstTile, int tiles)
{
    const double tile = std::floor(pixel / PolygonShader::kTileSize) - firstTile;
    return tile < -1 ? -1 : (tile > tiles ? tiles : static_cast<int>(tile));
}

}  // namespace

template <class Road>
bool PolygonShader::prepareOn(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, Prepared& t) const
{
    if (!filter || tileRecords.empty())
        return false;
    setUpVerticesOn<Road>(a, b, c, t);
    return blockOn<Road>(t.top.y, t.bottom.y, t.top.x, t.middle.x, t.bottom.x, t.firstRow, t.lastRow, t.firstColumn,
                         t.lastColumn);
}

template <class Road>
void PolygonShader::setUpVerticesOn(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c,
                                    Prepared& t) const
{
    t.top = a;
    t.middle = b;
    t.bottom = c;
    if (t.top.y > t.middle.y)
        std::swap(t.top, t.middle);
    if (t.top.y > t.bottom.y)
        std::swap(t.top, t.bottom);
    if (t.middle.y > t.bottom.y)
        std::swap(t.middle, t.bottom);
    for (ShaderVertex* v : {&t.top, &t.middle, &t.bottom}) {
        if (normalised) {
            v->u = sourceBox.x + v->u * sourceBox.nx;
            v->v = sourceBox.y + v->v * sourceBox.ny;
        }
        v->x -= offsetX;
        v->y -= offsetY;
    }
}

template <class Road>
bool PolygonShader::tileBlockOn(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c,
                                TileBlock& out) const
{
    if (!filter || tileRecords.empty())
        return false;
    // The positions sorted and moved as prepareOn sorts and moves them, so
    // that the block is the one it finds.
    double x[3] = {a.x, b.x, c.x}, y[3] = {a.y, b.y, c.y};
    const auto order = [&](int i, int j) {
        if (y[i] > y[j]) {
            std::swap(x[i], x[j]);
            std::swap(y[i], y[j]);
        }
    };
    order(0, 1);
    order(0, 2);
    order(1, 2);
    for (int i = 0; i < 3; ++i) {
        x[i] -= offsetX;
        y[i] -= offsetY;
    }
    return blockOn<Road>(y[0], y[2], x[0], x[1], x[2], out.firstRow, out.lastRow, out.firstColumn, out.lastColumn);
}

template <class Road>
bool PolygonShader::blockOn(double top, double bottom, double x0, double x1, double x2, int& firstRow, int& lastRow,
                            int& firstColumn, int& lastColumn) const
{
    // The tile block holds every pixel the rasteriser covers and, as far as
    // can be told cheaply, no tile without one. Rows are exact: the
    // rasteriser starts at ceil(top - 0.5) and stops before
    // ceil(bottom - 0.5). Columns come from the vertices with a pixel to
    // spare, since the edges are interpolated in steps.
    const double firstPixelRow = std::ceil(top - 0.5), endPixelRow = std::ceil(bottom - 0.5);
    if (!(firstPixelRow < endPixelRow))
        return false;
    const double left = std::min({x0, x1, x2});
    const double right = std::max({x0, x1, x2});
    const double firstPixelColumn = std::ceil(left - 1.5), endPixelColumn = std::ceil(right + 0.5);
    if (!(firstPixelColumn < endPixelColumn))
        return false;
    firstRow = std::max(0, tileOf(firstPixelRow, firstTileRow, tileRows));
    lastRow = std::min(tileRows - 1, tileOf(endPixelRow - 1, firstTileRow, tileRows));
    firstColumn = std::max(0, tileOf(firstPixelColumn, firstTileColumn, tileColumns));
    lastColumn = std::min(tileColumns - 1, tileOf(endPixelColumn - 1, firstTileColumn, tileColumns));
    return firstColumn <= lastColumn && firstRow <= lastRow;
}

template <class Road>
void PolygonShader::rasteriseOn(const Prepared& t, const TileRecord& record, void* pixels, bool fourChannels,
                                SampleGathering* gathering) const
{
    const ilTile& box = record.box;
    int y0 = static_cast<int>(std::ceil(t.top.y - 0.5));
    int y1 = static_cast<int>(std::ceil(t.middle.y - 0.5));
    int y2 = static_cast<int>(std::ceil(t.bottom.y - 0.5));
    if (y0 < box.y) {
        y0 = box.y;
        if (y1 < box.y)
            y1 = box.y;
    }
    if (y2 > box.y + box.ny) {
        y2 = box.y + box.ny;
        if (y1 > y2)
            y1 = y2;
    }
    if (y0 >= y2)
        return;

    EdgeWalk longEdge, shortEdge;
    longEdge.start(t.top, t.bottom, y0 + 0.5 - t.top.y);
    shortEdge.start(t.top, t.middle, y0 + 0.5 - t.top.y);
    const bool longOnRight = longEdge.dx > shortEdge.dx;
    const ResampleFilter& f = *filter;

    // The rows down to the middle vertex, then the rest along its lower edge.
    for (int part = 0; part < 2; ++part) {
        const int from = part == 0 ? y0 : y1, to = part == 0 ? y1 : y2;
        if (part == 1)
            shortEdge.start(t.middle, t.bottom, y1 + 0.5 - t.middle.y);
        for (int y = from; y < to; ++y) {
            const EdgeWalk& left = longOnRight ? shortEdge : longEdge;
            const EdgeWalk& right = longOnRight ? longEdge : shortEdge;
            const int xs = std::max(box.x, static_cast<int>(std::ceil(left.x - 0.5)));
            const int xe = std::min(box.x + box.nx, static_cast<int>(std::ceil(right.x - 0.5)));
            if (xs < xe) {
                const double width = right.x - left.x;
                const double du = (right.u - left.u) / width, dv = (right.v - left.v) / width;
                const double along = xs + 0.5 - left.x;
                double u = left.u + du * along, v = left.v + dv * along;
                // Long rows wait on the destination's memory: the lines of
                // the row a few rows on are asked for while this one is drawn.
                if (fourChannels && xe - xs >= kPrefetchRow && y + kRowsAhead < box.y + box.ny) {
                    const uint32_t* ahead = static_cast<const uint32_t*>(pixels) +
                                            static_cast<size_t>(y + kRowsAhead - record.originY) * record.stride +
                                            (xs - record.originX);
                    for (int k = 0; k < xe - xs + 15; k += 16)
                        __builtin_prefetch(ahead + (k < xe - xs ? k : xe - xs - 1), 1);
                }
                const size_t first = static_cast<size_t>(y - record.originY) * record.stride + (xs - record.originX);
                if (gathering) {
                    // The positions the line of samples would reach, step by
                    // step; a row of a tile always fits in an empty
                    // gathering.
                    static_assert(SampleGathering::kCapacity >= kTileSize, "a row fits");
                    if (gathering->count + (xe - xs) > SampleGathering::kCapacity)
                        sampleGathered(*gathering);
                    PixelSample* into = gathering->samples + gathering->count;
                    gathering->count += xe - xs;
                    uint32_t* out = static_cast<uint32_t*>(pixels) + first;
                    for (int x = xs; x < xe; ++x, ++out, ++into, u += du, v += dv)
                        *into = PixelSample{out, u, v};
                } else if (fourChannels) {
                    f.SamplePixels(static_cast<uint32_t*>(pixels) + first, xe - xs, u, v, du, dv);
                } else {
                    uint8_t* out = static_cast<uint8_t*>(pixels) + first;
                    for (int x = xs; x < xe; ++x, ++out, u += du, v += dv)
                        f.SampleChannel(*out, u, v);
                }
            }
            longEdge.step();
            shortEdge.step();
        }
    }
}

}  // namespace paintcore
