/*
 * Draws strokes and batches of dabs through the current stamp renderer, and reads, writes, fills
 * and copies rectangles of the target image. A stroke pulls points from a stream, drops those
 * outside the clip or the symmetry range, and draws the rest with their mirror images. Both
 * drawing methods collect the box each dab changed, then give up held pages and last report the
 * damage. Writes, image draws and the general fill all end in rect_copy.
 */
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/scale_span.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/ops/stroke_canvas.h"
#include "paintcore/ops/stroke_run.h"

#include <cmath>
#include <memory>
#include <vector>

namespace paintcore {

namespace {

// The caller's buffer layout and, with a config, the map from target channels
// to buffer slots.
struct BufferLayout {
    int dataType = 0, order = 0, coordSpace = 0, channels = 0;
    std::vector<int32_t> map;
    ilTileConfig mapConfig;
    bool hasMap = false;

    BufferLayout(ilImage* target, const ilTileConfig* config)
    {
        ilTileConfig own(target);
        if (!config) {
            dataType = own.dataType, order = own.order, coordSpace = own.coordSpace, channels = own.channelCount;
            return;
        }
        dataType = config->dataType, order = config->order, coordSpace = config->coordSpace;
        channels = config->channelCount;
        const int targetChannels = own.channelCount;
        // Entries start at -1, so a channel that inverseChannelMap does not fill in keeps -1. The
        // size is at least 1, so map.data() has storage even for a target with no channels.
        map.assign(static_cast<size_t>(targetChannels > 0 ? targetChannels : 1), -1);
        config->inverseChannelMap(targetChannels, reinterpret_cast<int*>(map.data()));
        mapConfig = own;
        // channelList points into map's storage, so what mapOrNull returns is good only while this
        // object lives and map is not resized.
        mapConfig.channelList = map.data();
        hasMap = true;
    }
    const ilTileConfig* mapOrNull() const { return hasMap ? &mapConfig : nullptr; }
};

}  // namespace

int StampImpl::DrawNextStamps(StrokeRun& run)
{
    return run.DrawEach([this](float x, float y, ilTile& changed) { return DrawNextStamp(x, y, changed); });
}

int SoftPaintOps::draw_stroke(PointStream* points, int)
{
    if (!currentRenderer)
        return -1;
    float x = 0.0f, y = 0.0f;
    if (!points || !points->NextPoint(x, y))
        return 0;
    stampsDrawn = 1;
    ilTile strokeBox(0, 0, 0, 0, 0, 1);
    bool prepared = false;
    int status = 0;
    StrokeCanvas* canvas = GetStrokeCanvas();
    // The canvas geometry the mirror images need, read once: nothing a dab
    // does changes it.
    int cx = 0, cy = 0, width = 0, height = 0, ox = 0, oy = 0, lx = 0, ly = 0;
    if (mirrorX || mirrorY) {
        canvas->GetCanvasSize(cx, cy, width, height);
        canvas->GetCanvasOrigin(ox, oy);
        canvas->GetLayerOffset(lx, ly);
    }
    const float fullWidth = float(width), fullHeight = float(height);
    const float layerX = float(2 * lx), layerY = float(2 * ly), originX = float(2 * ox), originY = float(2 * oy);
    // A quiet stream's dabs follow one another with nothing in between; the
    // first of the call may follow anything.
    const bool quiet = points->QuietPoints();
    bool follows = false;
    DamageBandRun bands(kept_damage_bands());
    // A dab that could not be drawn ends the call: none of its mirror
    // images or later dabs is drawn, and its status is the answer.
    auto draw = [&](float dx, float dy) {
        if (status != 0)
            return;
        ilTile changed(0, 0, 0, 0, 0, 1);
        status =
            follows ? currentRenderer->DrawNextStamp(dx, dy, changed) : currentRenderer->DrawStamp(dx, dy, changed);
        // Mirror images count too, so on a quiet stream only the very first dab of the call goes
        // through DrawStamp.
        follows = quiet;
        BookDab(strokeBox, bands, changed);
    };
    const ClipEdges clip(clipBox);
    do {
        // In a do-while, continue goes to the condition below, so a rejected point still moves the
        // stream on.
        if (!clip.Contains(x, y))
            continue;
        // Prepare waits for a point inside the clip, so a stroke wholly outside it never reaches
        // the renderer. If the first Prepare fails, prepared stays false and Finish is not called.
        if (!prepared && (status = currentRenderer->Prepare()) != 0)
            break;
        if (!(canvas->ClipToSymmetryRangeX(x, y) && canvas->ClipToSymmetryRangeY(x, y)))
            continue;
        draw(x - 0.5f, y - 0.5f);
        // Mirror images across the canvas, computed in floats.
        if (mirrorX || mirrorY) {
            // With a width of 100 and no offsets, x = 10 draws at 9.5 and its mirror at 89.5. The
            // offsets are doubled because mirroring adds them to reach canvas coordinates and
            // takes them off again after the sign has turned.
            const float mx = fullWidth - x - 0.5f - layerX - originX;
            const float my = fullHeight - y - 0.5f - layerY - originY;
            if (mirrorX)
                draw(mx, y - 0.5f);
            if (mirrorY)
                draw(x - 0.5f, my);
            if (mirrorX && mirrorY)
                draw(mx, my);
        }
        prepared = true;
        // Without mirror images, the dabs after a quiet stream's first
        // follow one another alone: the renderer draws them as one run.
        if (follows && status == 0 && !mirrorX && !mirrorY) {
            // The run is given the same stream, box and bands, so this loop must stop afterwards
            // instead of fetching points of its own.
            StrokeRun run(*points, clip, *canvas, strokeBox, bands);
            status = currentRenderer->DrawNextStamps(run);
            break;
        }
    } while (status == 0 && points->NextPoint(x, y));
    // The steps from here on also run after a failed dab, so the damage of the dabs drawn before
    // it is still reported.
    if (prepared)
        currentRenderer->Finish();
    release_held_pages();
    bands.flush();
    unite_damage_boxes(strokeBox);
    return status;
}

int SoftPaintOps::draw_stamps(const float* points, int count, int)
{
    prepare_stamp_buffers();
    if (!currentRenderer)
        return -1;
    if (count <= 0)
        return 0;
    stampsDrawn = 1;
    int status = currentRenderer->Prepare();
    ilTile dabBox(0, 0, 0, 0, 0, 1);
    DamageBandRun bands(kept_damage_bands());
    for (int i = 0; status == 0 && i < count; ++i) {
        ilTile changed(0, 0, 0, 0, 0, 1);
        // Nothing comes between the dabs of a batch.
        const float x = points[2 * i] - 0.5f, y = points[2 * i + 1] - 0.5f;
        status = i == 0 ? currentRenderer->DrawStamp(x, y, changed) : currentRenderer->DrawNextStamp(x, y, changed);
        // The first box is taken as it is, so the empty starting box at the origin has no part in
        // the union.
        if (i == 0)
            dabBox = changed;
        else
            unite_box(dabBox, changed);
        bands.add(changed);
    }
    currentRenderer->Finish();
    release_held_pages();
    bands.flush();
    unite_damage_boxes(dabBox);
    return status;
}

int SoftPaintOps::read_rect(int x, int y, int w, int h, void* buffer, const ilTileConfig* config)
{
    release_held_pages();
    if (!target)
        return -1;
    return target->readTile(x, y, 0, w, h, 1, buffer, x, y, 0, w, h, 1, config) != 0 ? -1 : 0;
}

int SoftPaintOps::write_rect(int x, int y, int w, int h, const void* buffer, const ilTileConfig* config)
{
    if (!target)
        return -1;
    BufferLayout layout(target, config);
    // Wraps the caller's pixels without copying them.
    ilImageRef wrapper(
        new ilMBMemoryImg(const_cast<void*>(buffer), ilSize(w, h, 1, layout.channels), layout.dataType, layout.order));
    if (layout.coordSpace != 0)
        wrapper->setCoordSpace(layout.coordSpace);
    return rect_copy(x, y, w, h, wrapper.get(), 0, 0, layout.mapOrNull(), 1.0f, 1.0f);
}

int SoftPaintOps::fill_rect(int x, int y, int w, int h, const void* colour, const ilTileConfig* config)
{
    release_held_pages();
    if (w <= 0 || h <= 0)
        return 0;
    if (!target)
        return -1;
    // Filling the target directly fits only a plain overwrite of all channels in the target's own
    // layout; other fills go through rect_copy.
    if (!config && writeMask == 0xffffffffu && sourceFactor == One && destinationFactor == Zero) {
        // A span may be empty once scaled, hence the second size test. The fill and its damage
        // both use the scaled box.
        ScaleSpan(scaleX, x, w);
        ScaleSpan(scaleY, y, h);
        if (w <= 0 || h <= 0)
            return 0;
        const int status = target->fillTile(x, y, 0, w, h, 1, colour);
        if (status == 0)
            add_damage(ilTile(x, y, 0, w, h, 1));
        return status;
    }
    BufferLayout layout(target, config);
    ilPixel value(layout.dataType, layout.channels, colour);
    // The constant image keeps its value between calls, so repeated fills with one colour skip
    // setFillValue.
    if (value != constantImage.getFillValue()) {
        const int status = constantImage.setFillValue(value);
        if (status != 0)
            return status;
    }
    return rect_copy(x, y, w, h, &constantImage, 0, 0, layout.mapOrNull(), 1.0f, 1.0f);
}

int SoftPaintOps::draw_image(ilImage* image, int x, int y, int, int)
{
    if (!image)
        return -1;
    return rect_copy(-x, -y, image->getXsize(), image->getYsize(), image, 0, 0, nullptr, 1.0f, 1.0f);
}

}  // namespace paintcore
