// Rendering a smart image through its transform: the outline becomes
// textured triangles whose destination positions come from the forward
// transform and whose source positions are the untransformed coordinates,
// and the polygon shader resamples with the filter the transform selects.
// Every render reads a tiled image over the source's valid box (its whole
// pages in place) and draws into a tiled image over the destination area,
// whose tiles drawn whole are the target's own pages.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/resample/polygon_shader.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart_transform/clip_polygon_to_rect.h"
#include "paintcore/memory/smart_transform/kept_render_crew.h"
#include "paintcore/memory/smart_transform/shown_render.h"
#include "paintcore/memory/smart_transform/triangle_render.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"
#include "paintcore/memory/tiled/tiled_region.h"

#include <algorithm>
#include <cmath>

using paintcore::ShaderTriangle;
using paintcore::ShaderTriangleList;
using paintcore::ShaderVertex;

namespace {

constexpr int kNoTarget = 17;
const uint8_t kTransparent[4] = {0, 0, 0, 0};

// Zero in every channel, for images of the given channel count: a mask is
// copied as a mask.
ilPixel transparentPixel(int channels) { return ilPixel(ilUInt8, channels, kTransparent); }

// The box that holds the given coordinates, counting them as pixel indices.
ilTile boxOf(const ShaderTriangleList& triangles, double ShaderVertex::*first, double ShaderVertex::*second)
{
    double lowA = triangles[0].vertex[0].*first, highA = lowA;
    double lowB = triangles[0].vertex[0].*second, highB = lowB;
    for (const ShaderTriangle& t : triangles)
        for (const ShaderVertex& v : t.vertex) {
            lowA = std::min(lowA, v.*first);
            highA = std::max(highA, v.*first);
            lowB = std::min(lowB, v.*second);
            highB = std::max(highB, v.*second);
        }
    const int x = static_cast<int>(lowA), y = static_cast<int>(lowB);
    return ilTile(x, y, 0, static_cast<int>(highA + 0.5) - x + 1, static_cast<int>(highB + 0.5) - y + 1, 1);
}

// A tiled copy of the image's valid box at its own coordinates, transparent
// elsewhere, with pixels of `channels` channels (the shader draws between
// images of one pixel size). `status` receives the copy's status.
ilImageRef tiledCopyOfValidBox(ilSmartImage& image, int channels, int& status)
{
    const ilTile valid = image.getBounds();
    auto* copy = new ilKYTiledImage(valid, transparentPixel(channels));
    ilImageRef held(copy);
    status = copy->copyFromSmartImage(&image, valid);
    return held;
}

// Tile by tile: the workers take whole destination tiles from a shared
// counter, so a thread held up by the machine delays one tile, not a fixed
// band of rows. They are `crew` when given, else threads the shader starts
// for this render. A pair of images the shader refuses draws nothing and
// says so, as does a tile that cannot get its memory.
int drawWithShader(ilImage* source, const ilTile& sourceBox, ilImage* destination, const ilTile& destinationBox,
                   paintcore::ResampleFilter* filter, const ShaderTriangleList& triangles, paintcore::WorkerCrew* crew)
{
    paintcore::PolygonShader shader;
    if (!shader.SetImages(source, sourceBox, destination, destinationBox))
        return ilBadLayout;
    shader.Begin(0, 0, false, filter);
    if (crew)
        shader.LendCrew(crew);
    shader.DrawTrianglesByTile(triangles);
    const int status = shader.Status();
    shader.End();
    return status;
}

// The two triangles of a rectangle, placed so that the transformed box's
// corner lies at (0, 0). The source corners are grown by one unit to the
// left and top only.
ShaderTriangleList rectTriangles(ilSmartImage& image, float x, float y, float w, float h)
{
    float bw = 0, bh = 0, bx = 0, by = 0;
    image.getTransformedBoxF(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), bw, bh,
                             bx, by);
    const float cornerX = std::trunc(bx), cornerY = std::trunc(by);
    const ilPointF corners[4] = {{x - 1, y - 1}, {x + w, y - 1}, {x + w, y + h}, {x - 1, y + h}};
    ShaderVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const ilPointF p = image.transformPoint(corners[i]);
        v[i] = ShaderVertex{p.x - cornerX, p.y - cornerY, 1.0, corners[i].x, corners[i].y};
    }
    return {ShaderTriangle{{v[0], v[1], v[2]}}, ShaderTriangle{{v[2], v[3], v[0]}}};
}

// The box grown outwards to whole shader tiles: a tile drawn in part of a
// box then starts and steps exactly as when the whole picture is drawn.
ilTile alignedToShaderTiles(const ilTile& box)
{
    constexpr int kSize = paintcore::PolygonShader::kTileSize;
    const auto down = [](int c) { return c >= 0 ? c / kSize * kSize : -((-c + kSize - 1) / kSize) * kSize; };
    const int x0 = down(box.x), y0 = down(box.y);
    const int x1 = down(box.x + box.nx + kSize - 1), y1 = down(box.y + box.ny + kSize - 1);
    return ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
}

// The source positions that the destination pixels of `box` map to, over
// every triangle's own affine mapping (each triangle is interpolated on
// its own), grown by `margin` pixels. False when a triangle is degenerate.
bool sourceOfDestination(const ShaderTriangleList& triangles, const ilTile& box, int margin, ilTile& out)
{
    double lowU = 0, highU = 0, lowV = 0, highV = 0;
    bool any = false;
    const double xs[2] = {double(box.x), double(box.x + box.nx)}, ys[2] = {double(box.y), double(box.y + box.ny)};
    for (const ShaderTriangle& t : triangles) {
        const ShaderVertex &a = t.vertex[0], &b = t.vertex[1], &c = t.vertex[2];
        const double e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
        const double det = e1x * e2y - e2x * e1y;
        if (det == 0)
            return false;
        for (double x : xs)
            for (double y : ys) {
                const double s = ((x - a.x) * e2y - e2x * (y - a.y)) / det;
                const double r = (e1x * (y - a.y) - (x - a.x) * e1y) / det;
                const double u = a.u + s * (b.u - a.u) + r * (c.u - a.u);
                const double v = a.v + s * (b.v - a.v) + r * (c.v - a.v);
                if (!std::isfinite(u) || !std::isfinite(v))
                    return false;
                if (!any) {
                    lowU = highU = u;
                    lowV = highV = v;
                    any = true;
                }
                lowU = std::min(lowU, u);
                highU = std::max(highU, u);
                lowV = std::min(lowV, v);
                highV = std::max(highV, v);
            }
    }
    if (!any)
        return false;
    // Positions far outside any image are left to the caller's box.
    constexpr double kFar = 1 << 29;
    lowU = std::max(lowU, -kFar);
    lowV = std::max(lowV, -kFar);
    highU = std::min(highU, kFar);
    highV = std::min(highV, kFar);
    const int x0 = static_cast<int>(std::floor(lowU)) - margin, y0 = static_cast<int>(std::floor(lowV)) - margin;
    const int x1 = static_cast<int>(std::ceil(highU)) + margin, y1 = static_cast<int>(std::ceil(highV)) + margin;
    out = ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
    return true;
}

// The triangles drawn into `target`, all of them or, with `shown`, only the
// destination tiles that meet it, reading only the source they need.
// Answers the first failure of the copy in, the drawing or the copy out;
// after a failure the target may hold some of the picture. A page that
// cannot be lent while drawing is asked for again by the copy out, whose
// status then carries the failure, once.
int renderTrianglesInto(ilSmartImage& image, const ShaderTriangleList& triangles, ilSmartImage* target,
                        const ilTile* shown)
{
    if (!target)
        return kNoTarget;
    if (triangles.empty())
        return 0;
    ky::RefPtr<paintcore::ResampleFilter> filter = image.makeResampleFilter();
    filter->SetEdgeMode(paintcore::ResampleFilter::Transparent);
    ilTile sourceBox = ilTile::intersect(boxOf(triangles, &ShaderVertex::u, &ShaderVertex::v), image.getBounds());
    if (sourceBox.nx <= 0 || sourceBox.ny <= 0)
        return 0;
    ilTile destinationBox = boxOf(triangles, &ShaderVertex::x, &ShaderVertex::y);

    // Vertex positions count as pixel indices; the shader works with centres.
    ShaderTriangleList centred = triangles;
    for (ShaderTriangle& t : centred)
        for (ShaderVertex& v : t.vertex) {
            v.x += 0.5;
            v.y += 0.5;
            v.u += 0.5;
            v.v += 0.5;
        }

    ilImageRef source;
    int status = 0;
    if (shown) {
        destinationBox = ilTile::intersect(destinationBox, alignedToShaderTiles(*shown));
        if (destinationBox.nx <= 0 || destinationBox.ny <= 0)
            return 0;
        // Every pixel of the drawn tiles reads a 2 x 2 (bilinear) or 4 x 4
        // (bicubic) block around its position: a margin beyond that keeps
        // the blocks clear of the copy's edge, where the filter would read
        // transparent pixels instead of the image's. The copy covers whole
        // tiles, as the copy of the whole box does.
        constexpr int kBlockMargin = 4;
        ilTile needed;
        if (sourceOfDestination(centred, destinationBox, kBlockMargin, needed))
            sourceBox = ilTile::intersect(sourceBox, alignedToShaderTiles(needed));
        if (sourceBox.nx <= 0 || sourceBox.ny <= 0)
            return 0;
        auto* copy = new ilKYTiledImage(sourceBox, transparentPixel(target->getCsize()));
        source = copy;
        status = copy->copyFromSmartImage(&image, sourceBox);
    } else {
        source = tiledCopyOfValidBox(image, target->getCsize(), status);
    }
    if (status != 0)
        return status;

    auto* destination = new ilKYTiledImage(destinationBox, transparentPixel(target->getCsize()));
    ilImageRef heldDestination(destination);
    // The whole destination tiles are drawn straight into the target's pages.
    if (target != &image && (status = destination->drawStraightInto(target, destinationBox)) != 0)
        return status;
    // The threads that drew the tiles copy them out too.
    const KeptRenderCrew crew;
    if ((status = drawWithShader(source.get(), sourceBox, destination, destinationBox, filter.get(), centred,
                                 crew.get())) != 0)
        return status;
    return destination->copyToSmartImage(target, destinationBox, crew.get());
}

}  // namespace

ky::RefPtr<paintcore::ResampleFilter> ilSmartImage::makeResampleFilter()
{
    const SmartImageTransform& t = transformRecord();
    const int kind = t.xScale.factor > 1 || t.yScale.factor > 1 ? t.magnifyFilter : t.minifyFilter;
    const int made = kind == 1 || kind == 2 ? kind : paintcore::ResampleFilter::Nearest;
    return paintcore::ResampleFilter::Create(made, paintcore::ResampleFilter::Transparent);
}

int ilSmartImage::renderTransformedInto(float x, float y, float w, float h, uint32_t* buffer, int bufferWidth,
                                        int bufferHeight)
{
    if (!buffer)
        return kNoTarget;
    if (w < 1 || h < 1)
        return 0;
    const ilTile sourceBox = ilTile::intersect(
        ilTile(static_cast<int>(x), static_cast<int>(y), 0, static_cast<int>(w), static_cast<int>(h), 1), getBounds());
    const ilTile destinationBox(0, 0, 0, bufferWidth, bufferHeight, 1);
    ky::RefPtr<paintcore::ResampleFilter> filter = makeResampleFilter();
    const ShaderTriangleList triangles = rectTriangles(*this, x, y, w, h);

    auto* destination = new ilKYTiledImage(bufferWidth, bufferHeight, 1, 4, buffer);
    ilImageRef heldDestination(destination);
    int status = 0;
    ilImageRef source = tiledCopyOfValidBox(*this, 4, status);
    // The buffer is written only once the whole picture is drawn.
    if (status != 0)
        return status;
    const KeptRenderCrew crew;
    if ((status = drawWithShader(source.get(), sourceBox, destination, destinationBox, filter.get(), triangles,
                                 crew.get())) != 0)
        return status;
    kyTiledImage::readRegion(*destination->getTiledImage(), buffer,
                             kyTiledImage::Rect{0, 0, bufferWidth, bufferHeight});
    return 0;
}

int renderTransformedShown(ilSmartImage& image, float x, float y, float w, float h, ilSmartImage* target,
                           const ilTile& shown)
{
    if (!target)
        return kNoTarget;
    if (w < 1 || h < 1 || shown.nx <= 0 || shown.ny <= 0)
        return 0;
    return renderTrianglesInto(image, rectTriangles(image, x, y, w, h), target, &shown);
}

int ilSmartImage::renderTransformed(float x, float y, float w, float h, ilSmartImage* target, int, int)
{
    if (!target)
        return kNoTarget;
    if (w < 1 || h < 1)
        return 0;
    return renderTrianglesInto(*this, rectTriangles(*this, x, y, w, h), target, nullptr);
}

int renderTrianglesChecked(ilSmartImage& image, const ShaderTriangleList& triangles, ilSmartImage* target)
{
    return renderTrianglesInto(image, triangles, target, nullptr);
}

void ilSmartImage::renderTriangles(const std::vector<ShaderTriangle>& triangles, ilSmartImage* target)
{
    // This form answers nothing; renderTrianglesChecked is the one that
    // says whether the picture was drawn whole.
    static_cast<void>(renderTrianglesChecked(*this, triangles, target));
}

int ilSmartImage::resampleInto(ilSmartImage* target, const ilTile& clipBox, const ilPoint& sourceOffset,
                               const ilPoint& destinationOffset, ilPoint& origin)
{
    if (!target)
        return kNoTarget;
    const ilTile bounds = getBounds();
    ilPointF corners[4] = {
        {static_cast<float>(bounds.x + sourceOffset.x), static_cast<float>(bounds.y + sourceOffset.y)}, {}, {}, {}};
    corners[1] = {corners[0].x + bounds.nx, corners[0].y};
    corners[2] = {corners[0].x + bounds.nx, corners[0].y + bounds.ny};
    corners[3] = {corners[0].x, corners[0].y + bounds.ny};
    std::vector<ilPointF> outline;
    for (const ilPointF& c : corners) {
        const ilPointF p = transformPoint(c);
        outline.push_back(ilPointF{p.x + destinationOffset.x, p.y + destinationOffset.y});
    }
    const std::vector<ilPointF> clipped =
        ClipPolygonToRect(outline, static_cast<float>(clipBox.x), static_cast<float>(clipBox.y),
                          static_cast<float>(clipBox.nx), static_cast<float>(clipBox.ny));
    if (clipped.size() < 3)
        return 0;

    const auto vertexOf = [&](const ilPointF& p) {
        const ilPointF at{p.x - destinationOffset.x, p.y - destinationOffset.y};
        const ilPointF from = inverseTransformPoint(at);
        return ShaderVertex{at.x, at.y, 1.0, static_cast<double>(from.x - sourceOffset.x),
                            static_cast<double>(from.y - sourceOffset.y)};
    };
    ShaderTriangleList triangles;
    for (size_t k = 2; k < clipped.size(); ++k)
        triangles.push_back(ShaderTriangle{{vertexOf(clipped[0]), vertexOf(clipped[k - 1]), vertexOf(clipped[k])}});

    double lowX = triangles[0].vertex[0].x, lowY = triangles[0].vertex[0].y;
    for (const ShaderTriangle& t : triangles)
        for (const ShaderVertex& v : t.vertex) {
            lowX = std::min(lowX, v.x);
            lowY = std::min(lowY, v.y);
        }
    origin.x = static_cast<int>(lowX);
    origin.y = static_cast<int>(lowY);
    for (ShaderTriangle& t : triangles)
        for (ShaderVertex& v : t.vertex) {
            v.x -= origin.x;
            v.y -= origin.y;
        }
    return renderTrianglesInto(*this, triangles, target, nullptr);
}

int ilSmartImage::renderToFit(ilMBMemoryImg* image)
{
    if (!image)
        return kNoTarget;
    const int targetWidth = image->getXsize(), targetHeight = image->getYsize();
    void* pixels = image->getBuffer();
    if (targetWidth <= 0 || targetHeight <= 0)
        return 0;
    if (!pixels)
        return kNoTarget;
    setMagnifyFilter(1);
    setMinifyFilter(1);

    const int width = getXsize(), height = getYsize();
    if (width <= 0 || height <= 0)
        return 0;
    int w = width, h = height;
    float s = 1;
    while (w / 2 > targetWidth && h / 2 > targetHeight) {
        w /= 2;
        h /= 2;
        s /= 2;
    }
    ilSmartImage* source = this;
    int sourceWidth = width, sourceHeight = height;
    ilImageRef halved;
    if (s < 1) {
        auto* copy = new ilSmartImage(transparentPixel(4));
        halved = copy;
        copy->setValidBox(ilTile(0, 0, 0, w, h, 1), false);
        setTransformScale(s, s);
        // A halving that cannot be drawn whole leaves the picture as it was.
        if (const int status =
                renderTransformed(0, 0, static_cast<float>(width), static_cast<float>(height), copy, w, h))
            return status;
        source = copy;
        // The render may grow the copy's valid box by a pixel at the edges;
        // the copy stands for a W x H image all the same.
        sourceWidth = w;
        sourceHeight = h;
    }
    const float f = std::min(static_cast<float>(targetWidth) / static_cast<float>(sourceWidth),
                             static_cast<float>(targetHeight) / static_cast<float>(sourceHeight));
    source->setTransformScale(f, f);
    source->setMagnifyFilter(1);
    source->setMinifyFilter(1);
    // The render writes the picture only when it drew it whole, so a
    // failure leaves it as it was.
    return source->renderTransformedInto(0, 0, static_cast<float>(sourceWidth), static_cast<float>(sourceHeight),
                                         static_cast<uint32_t*>(pixels), targetWidth, targetHeight);
}
