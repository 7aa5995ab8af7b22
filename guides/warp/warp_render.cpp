// The rendering half of the warp engine: the mesh as textured triangles
// into a fresh tiled picture over the mesh box, written into the layer.

#include "guides/warp/warp_engine.h"
#include "guides/warp/warp_layer.h"
#include "guides/warp/warp_triangles.h"

#include "foundation/core/stopwatch.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/resample/polygon_shader.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"

#include <cstdio>

namespace {

const ilPixel& transparentFill()
{
    static const uint8_t zero[4] = {0, 0, 0, 0};
    static const ilPixel pixel(ilUInt8, 4, zero);
    return pixel;
}

}  // namespace

bool WarpEngine::render(ilTile& out)
{
    ilImageRef picture = source;
    if (sourceBox.nx <= 0 || sourceBox.ny <= 0 || sourceBox.nz <= 0 || !picture)
        return false;
    ilTile clearBox = sourceBox;
    ilTile layerBox;
    renderFailure = 0;
    if (warpCurrentLayerBox(layerBox))
        clearBox = ilTile::unite(layerBox, sourceBox);
    else if (warpCurrentLayer())
        return false;  // its offset could not be baked; the user was told
    if (!regenerate() && !outputStale)
        return false;
    out = ilTile(0, 0, 0, 0, 0, 1);
    meshBounds(out);
    if (out.nx < 1 || out.ny < 1)
        return false;
    // A destination the paint core would refuse as an image is not made.
    if (!isMeshSizeAllowed())
        return false;
    paintcore::ResampleFilter* sampler = obtainFilter();
    if (!sampler)
        return false;
    outputStale = false;

    ilImageRef destination;
    if (isIdentity() && out == sourceBox) {
        // Resampling at the pixel centres would still round some values by a
        // level; the unwarped picture is the source itself.
        destination = new ilKYTiledImage(picture.get(), out);
        if (const int status = destination->getStatus())
            return failRender(status);
    } else {
        destination = new ilKYTiledImage(out, transparentFill());
        paintcore::PolygonShader shader;
        if (!shader.SetImages(picture.get(), sourceBox, destination.get(), out))
            return false;
        shader.Begin(0, 0, true, sampler);
        // One set of threads for the grid and for every render of this
        // engine, rather than a new one for each render.
        if (threaded)
            shader.LendCrew(&workerCrew());
        const bool whole = drawCoordTriangles(shader);
        shader.End();
        // A cancelled drawing leaves the picture undrawn: nothing of it is
        // shown, and the next render draws it again.
        if (!whole) {
            outputStale = true;
            return false;
        }
        // A tile that could not get its memory reads clear: the picture is
        // not whole, and the last one stays the result.
        if (const int status = shader.Status())
            return failRender(status);
    }
    result = destination;
    // The engine's threads, just done drawing, copy the picture in too.
    if (const int written = writeWarpPreview(destination.get(), out, clearBox, threaded ? &workerCrew() : nullptr)) {
        // The picture is whole and stays the result; the layer shows it
        // unfinished until the next render writes it again.
        if (written != ilNoSource)
            failRender(written);
        return false;
    }
    if (!interactive)
        updateView();
    return true;
}

bool WarpEngine::failRender(int status)
{
    renderFailure = status;
    outputStale = true;
    tellWarpFailure(status);
    return false;
}

bool WarpEngine::drawCoordTriangles(paintcore::PolygonShader& shader)
{
    // The grid is drawn into the shader's tiles without locks: always the
    // synchronous queue, never an installed threaded one (the shader spreads
    // the tiles over its own threads).
    return drawCoordTriangles(shader, *kyUtil::ThreadedTaskQueue::defaultQueue());
}

bool WarpEngine::drawCoordTriangles(paintcore::PolygonShader& shader, kyUtil::ThreadedTaskQueue& queue)
{
    if (columns == 0 || rows == 0)
        return true;
    queue.reset();
    kyOS::Stopwatch watch;
    watch.start();
    // The whole grid is one task and one job of the shader's threads: its
    // triangles are read from the nodes where they are drawn, with no list
    // made first, and the threads wait for each other once, at the end.
    const WarpGridNodes nodes{positions.data(), biasedParams.data()};
    paintcore::ShaderGrid grid;
    grid.columns = static_cast<size_t>(columns);
    grid.rows = static_cast<size_t>(rows);
    grid.vertex = &WarpGridNodes::Vertex;
    grid.data = &nodes;
    const bool whole = queue.run(new DrawCoordTrianglesTask(&shader, grid));
    queue.waitAll();
    queue.reset();
    std::printf("totally drawCoordTriangles <%d, %d> time_cost: %f \n", rows, columns, watch.stop());
    return whole;
}

bool WarpEngine::updateView()
{
    paintcore::PaintManager::Instance().UpdateCurrentView();
    return true;
}

bool WarpEngine::finish(bool commit)
{
    if (commit) {
        if (result) {
            ilTile mesh;
            meshBounds(mesh);
            // The new image is made whole before the layer is touched: a
            // commit without the memory for it leaves the open warp as it was.
            ilImageRef made;
            int status = makeWarpResult(result.get(), mesh, sourceBox, made);
            const bool touched = status == 0;
            if (status == 0) {
                // A layer with nothing to write into takes the new image all
                // the same (it has no old pixels to keep).
                status = writeWarpPreview(source.get(), sourceBox, mesh);
                if (status == ilNoSource)
                    status = 0;
            }
            if (status == 0)
                status = commitWarpResult(made.get(), mesh, sourceBox);
            if (status != 0) {
                if (status != ilNoSource)
                    tellWarpFailure(status);
                // Put the preview back so the layer still shows the open warp.
                if (touched)
                    writeWarpPreview(result.get(), mesh, sourceBox);
                return false;
            }
        }
    } else if (source) {
        ilTile mesh;
        meshBounds(mesh);
        // The old pixels could not all be put back: the warp stays open,
        // still showing its picture, so that it can be ended again.
        const int status = writeWarpPreview(source.get(), sourceBox, mesh);
        if (status != 0 && status != ilNoSource) {
            tellWarpFailure(status);
            if (result)
                writeWarpPreview(result.get(), mesh, sourceBox);
            return false;
        }
    }
    result = nullptr;
    source = nullptr;
    return true;
}
