// The open transform of ZnTransformLayerTool: its preview through the
// paint core's proxy images, the undo step of each gesture, the commit to
// the pixels, text layers transformed through their text object, and undo
// and redo putting a transform back into the tool.
#include "actions/undo/paint_core_undo.h"
#include "actions/undo/perform_command.h"
#include "actions/undo/undo_document_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/view_commands.h"
#include "foundation/core/stopwatch.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/layers/proxy_parms.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/smart/smart_image.h"
#include "services/shell/wait_cursor.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/transform/text_layer_transform.h"
#include "tools/transform/transform_layer_command.h"
#include "tools/transform/transform_layer_tool.h"
#include "windows/drawing/text_layer_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using paintcore::PaintManager;
using tools::Affine2D;

namespace {

constexpr int kCurrent = PaintManager::kCurrentStack;
constexpr int kBilinear = 1, kBicubic = 2;
constexpr double kSlowPreviewSeconds = 0.2;
constexpr double kDegreesPerRadian = 57.29577951308232;

PaintManager& paint() { return PaintManager::Instance(); }

// The margin the layer keeps around the canvas while it is resampled: 512
// below 2048 pixels, 256 below 5120, none from there.
void growByMargin(int& start, int& size)
{
    if (size >= 5120)
        return;
    const int margin = size < 2048 ? 512 : 256;
    start -= margin;
    size += 2 * margin;
}

void placeLayer(float x, float y, bool redraw)
{
    PaintManager::LayerPlacement placement;
    placement.x = x;
    placement.y = y;
    placement.updateView = redraw ? 1 : 0;
    paint().TransformLayerFloat(placement, kCurrent);
}

void layerOffset(float& x, float& y) { paint().GetLayerOffsetF(&x, &y, kCurrent, kCurrent); }

// Whether the current layer's last transform could not be drawn whole: the
// paint core then left the layer as it was and told the user.
bool lastTransformFailed(PaintManager& manager)
{
    paintcore::LayerStack* stack = manager.GetCurrentLayerStack();
    paintcore::Layer* layer = stack ? stack->GetCurrentLayer() : nullptr;
    return layer && layer->GetTransformStatus() != 0;
}

// A commit that changed nothing leaves no undo step: one that did nothing
// would tell the user it undid the transform. The group is the newest one,
// opened by the commit.
void dropUndoGroup(kyUndo::Group* group) { withdrawUndoGroup(group); }

void transformBox(int& x, int& y, int& w, int& h)
{
    paint().GetLayerTransformBox(&x, &y, &w, &h, 1, kCurrent, kCurrent, 0);
}

paintcore::LayerTextObj* currentText() { return paint().GetLayerTextObj(paint().GetLayerHandle(kCurrent, kCurrent)); }

// A copy of an image's valid box into a new smart image of its fill value;
// null when the copy could not be made whole.
ilImageRef smartCopy(ilSmartImage& source)
{
    ilImageRef copy(new ilSmartImage(source.getFillValue()));
    const ilTile& box = source.validTile();
    if (copy->copyRegion(box.x, box.y, 0, box.nx, box.ny, 1, &source, box.x, box.y, 0, nullptr, 1) != 0)
        return ilImageRef();
    return copy;
}

// Clears what `image` holds inside `outer` but outside `keep`.
void clearAround(ilSmartImage& image, const ilTile& outer, const ilTile& keep)
{
    const int x0 = outer.x, y0 = outer.y, x1 = outer.x + outer.nx, y1 = outer.y + outer.ny;
    const int kx0 = std::clamp(keep.x, x0, x1), kx1 = std::clamp(keep.x + keep.nx, x0, x1);
    const int ky0 = std::clamp(keep.y, y0, y1), ky1 = std::clamp(keep.y + keep.ny, y0, y1);
    const ilTile strips[] = {ilTile(x0, y0, 0, x1 - x0, ky0 - y0, 1), ilTile(x0, ky1, 0, x1 - x0, y1 - ky1, 1),
                             ilTile(x0, ky0, 0, kx0 - x0, ky1 - ky0, 1), ilTile(kx1, ky0, 0, x1 - kx1, ky1 - ky0, 1)};
    for (const ilTile& strip : strips)
        if (strip.nx > 0 && strip.ny > 0)
            image.clearToFill(strip);
}

const char16_t kNoMemoryToPutBack[] = u"There is not enough memory to give the layer back all its pixels.\n";

bool g_lastPreviewSlow = false;

// The canvas box the current view shows, a pixel to spare on each side;
// false without a view.
bool shownCanvasBox(ilTile& box)
{
    const ZnSketchViewController* view = ZnSketchViewController::current();
    if (!view)
        return false;
    int width = 0, height = 0;
    view->viewSize(&width, &height);
    if (width <= 0 || height <= 0)
        return false;
    float xs[4] = {0.0f, float(width), 0.0f, float(width)};
    float ys[4] = {0.0f, 0.0f, float(height), float(height)};
    for (int i = 0; i < 4; ++i)
        paint().ViewToImage(&xs[i], &ys[i], kCurrent);
    const float lowX = *std::min_element(xs, xs + 4), highX = *std::max_element(xs, xs + 4);
    const float lowY = *std::min_element(ys, ys + 4), highY = *std::max_element(ys, ys + 4);
    // A view so far out that its box means nothing: the whole layer.
    constexpr float kFar = 1 << 28;
    if (!(lowX > -kFar && lowY > -kFar && highX < kFar && highY < kFar))
        return false;
    const int x0 = int(std::floor(lowX)) - 1, y0 = int(std::floor(lowY)) - 1;
    const int x1 = int(std::ceil(highX)) + 1, y1 = int(std::ceil(highY)) + 1;
    box = ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
    return true;
}

}  // namespace

void ZnTransformLayerTool::commitFilters(float scaleX, int& reduce, int& enlarge)
{
    reduce = scaleX < 0.5f ? kBicubic : kBilinear;
    enlarge = scaleX < 2.0f ? kBilinear : kBicubic;
}

// The paint core turns and scales a layer about its pivot, the centre of
// its content, which is the centre the gestures turn about: what it is
// handed as pan is the part of the matrix's translation beyond that.
void ZnTransformLayerTool::panBeyondPivot(const Affine2D& m, paintcore::ViewTransform& vt) const
{
    int ox = 0, oy = 0;
    paint().GetCanvasOrigin(&ox, &oy, kCurrent);
    const float cx = float(ox) + centreX, cy = float(oy) + centreY;
    vt.panX = m.get(0, 2) + m.get(0, 0) * cx + m.get(0, 1) * cy - cx;
    vt.panY = m.get(1, 2) + m.get(1, 0) * cx + m.get(1, 1) * cy - cy;
}

void ZnTransformLayerTool::redrawCanvas()
{
    ilTile canvas;
    paint().GetCanvasBox(&canvas, kCurrent);
    paint().ExpandDirtyToView(canvas.x, canvas.y, canvas.nx, canvas.ny, 1, kCurrent);
    paint().UpdateCurrentView();
}

void ZnTransformLayerTool::captureOrigin()
{
    layerOffset(originX, originY);
    originCaptured = true;
    int bx = 0, by = 0, bw = 0, bh = 0;
    transformBox(bx, by, bw, bh);
    pivotX = float(bx) + float(bw) / 2.0f;
    pivotY = float(by) + float(bh) / 2.0f;
}

void ZnTransformLayerTool::computeCentre()
{
    if (onTextLayer()) {
        if (const paintcore::LayerTextObj* text = currentText())
            text->GetPosition(&centreX, &centreY);
        return;
    }
    int bx = 0, by = 0, bw = 0, bh = 0;
    transformBox(bx, by, bw, bh);
    centreX = float(bx + (bw >> 1));
    centreY = float(by + (bh >> 1));
}

void ZnTransformLayerTool::prepareGesture(bool withSnapshot)
{
    PaintManager& manager = paint();
    if (onTextLayer()) {
        captureOrigin();
        manager.SetInteractiveMode(true);
        rotationDelta = 0.0f;
        translationX = translationY = 0.0f;
        scaleDeltaX = scaleDeltaY = 1.0f;
        moveDeltaX = moveDeltaY = textDeltaX = textDeltaY = 0.0f;
        if (textAfter) {
            textAfter->Unref();
            textAfter = nullptr;
        }
        if (paintcore::LayerTextObj* text = currentText()) {
            if (textBefore)
                textBefore->Unref();
            textBefore = new paintcore::LayerTextObj(*text);
            textBefore->Ref();
            text->GetScale(&scaleBaseX, &scaleBaseY);
            rotationBase = float(text->GetAngle() * 180.0 / M_PI);
            text->GetPosition(&textX, &textY);
            float w = 0, h = 0;
            text->GetExtent(&w, &h);
            if (w == 0.0f) {
                const RasterizedText measured = rasterizeLayerText(*text, false);
                if (!measured.refused)
                    text->SetExtent(float(measured.width), float(measured.height));
            }
        }
        computeCentre();
        dragging = true;
        return;
    }
    if (withSnapshot && !inProxy) {
        // The crop only speeds the preview up: without a whole snapshot to
        // give the cut pixels back, the layer is transformed uncropped.
        if (takeLayerSnapshot()) {
            int x = 0, y = 0, w = 0, h = 0;
            manager.GetCanvasSize(&x, &y, &w, &h, kCurrent);
            growByMargin(x, w);
            growByMargin(y, h);
            manager.CropLayer(ilTile(x, y, 0, w, h, 1), manager.GetLayerHandle(kCurrent, kCurrent), 0);
        }
        int bx = 0, by = 0, bw = 0, bh = 0;
        transformBox(bx, by, bw, bh);
        layerWidth = float(bw);
        layerHeight = float(bh);
        computeCentre();
        enterProxy();
    }
    manager.SetInteractiveMode(true);
    moveDeltaX = moveDeltaY = 0.0f;
    dragging = true;
    applyPreview(openMatrix);
}

void ZnTransformLayerTool::enterProxy()
{
    PaintManager& manager = paint();
    if (manager.IsInProxy(kCurrent))
        manager.ExitProxy(kCurrent);
    if (onTextLayer()) {
        computeCentre();
    } else if (originCaptured) {
        placeLayer(originX, originY, false);
        computeCentre();
    }
    paintcore::ProxyParms parms(0, 1);
    const int position = manager.GetCurrentLayerPosition(kCurrent);
    // Without working copies (the paint core has told the user why) the
    // preview only moves the layer and the commit resamples it directly.
    inProxy = manager.EnterProxy(parms, 1, &position, kCurrent);
}

void ZnTransformLayerTool::applyPreview(const Affine2D& matrix)
{
    PaintManager& manager = paint();
    paintcore::ViewTransform vt = matrix.toViewTransform();
    panBeyondPivot(matrix, vt);
    if (inProxy) {
        // The preview is placed from the position the layer had when proxy
        // mode began; moving the layer here would rewrite that position
        // and each step would land further off.
        vt.panX += translationX + moveDeltaX;
        vt.panY += translationY + moveDeltaY;
        // A slow preview makes the next one show the wait cursor.
        std::unique_ptr<kyWaitCursor> wait;
        if (g_lastPreviewSlow)
            wait = std::make_unique<kyWaitCursor>();
        kyOS::Stopwatch watch;
        watch.start();
        // While a gesture drags, only what the view shows is drawn; the
        // gesture's end draws the rest (completePreview).
        ilTile shown;
        const bool partial = dragging && shownCanvasBox(shown);
        const int status =
            manager.TransformLayersInProxy(vt, kBilinear, kBilinear, kCurrent, partial ? &shown : nullptr);
        g_lastPreviewSlow = watch.stop() > kSlowPreviewSeconds;
        // A step the paint core refused leaves the last preview showing.
        if (previewFailed(status))
            return;
        m_previewTransform = vt;
        m_previewPartial = partial;
    } else {
        placeLayer(originX + translationX + moveDeltaX, originY + translationY + moveDeltaY, true);
    }
    shownMatrix = matrix;
}

bool ZnTransformLayerTool::previewFailed(int status)
{
    if (status == 0)
        return false;
    std::fprintf(stderr, "The layer's transform preview failed: status %d\n", status);
    return true;
}

void ZnTransformLayerTool::completePreview()
{
    if (!m_previewPartial)
        return;
    if (inProxy && paint().IsInProxy(kCurrent) &&
        previewFailed(paint().TransformLayersInProxy(m_previewTransform, kBilinear, kBilinear, kCurrent)))
        return;
    m_previewPartial = false;
}

void ZnTransformLayerTool::endDrag()
{
    dragging = false;
    PaintManager& manager = paint();
    if (onTextLayer()) {
        if (textBefore && textAfter) {
            performTransformText(textBefore, textAfter);
            releaseTexts();
            manager.SetInteractiveMode(false);
            redrawCanvas();
        }
        return;
    }
    completePreview();
    manager.SetInteractiveMode(false);
    redrawCanvas();
    if (moveDeltaX == 0.0f && moveDeltaY == 0.0f && openMatrix.equals(shownMatrix))
        return;
    const float afterX = translationX + moveDeltaX, afterY = translationY + moveDeltaY;
    ZnTransformLayerCommand* step = nullptr;
    if (kyUndo::Group* group = newUndoGroup("TransformLayer")) {
        step = new ZnTransformLayerCommand(group, nullptr, openMatrix, translationX, translationY, shownMatrix, afterX,
                                           afterY);
        if (snapshot) {
            step->setPreview(snapshot.get(), snapshotX, snapshotY);
            snapshot = ilImageRef();
        }
    }
    openMatrix = shownMatrix;
    translationX = afterX;
    translationY = afterY;
    moveDeltaX = moveDeltaY = 0.0f;
    if (inProxy && openMatrix.isIdentity() && translationX == 0.0f && translationY == 0.0f && m_openSnapshot) {
        // Turned or scaled back to where it started: the layer gets back the
        // pixels the crop cut off, in this same step, and a redo to here
        // gives them back again.
        if (step)
            step->setPreview(m_openSnapshot.get(), m_openSnapshotX, m_openSnapshotY);
        exitProxy(false);
        snapshot = m_openSnapshot;
        snapshotX = m_openSnapshotX;
        snapshotY = m_openSnapshotY;
        restoreLayerSnapshot();
        redrawCanvas();
    }
}

void ZnTransformLayerTool::exitProxy(bool commit)
{
    PaintManager& manager = paint();
    if (manager.IsInProxy(kCurrent))
        manager.ExitProxy(kCurrent);
    inProxy = false;
    if (!commit)
        return;
    if (onTextLayer()) {
        if (textAfter && textBefore)
            performTransformText(textBefore, textAfter);
        releaseTexts();
        return;
    }
    if (translationX == 0.0f && translationY == 0.0f && openMatrix.isIdentity()) {
        // Left where it began after a failed give-back: the cut pixels
        // are given back now.
        if (m_giveBackOwed && !snapshot) {
            snapshot = m_openSnapshot;
            snapshotX = m_openSnapshotX;
            snapshotY = m_openSnapshotY;
        }
        restoreLayerSnapshot();
    } else {
        commitToPixels();
    }
    m_openSnapshot = ilImageRef();
    m_giveBackOwed = false;
}

void ZnTransformLayerTool::commitToPixels()
{
    kyWaitCursor wait;
    PaintManager& manager = paint();
    kyUndo::Group* group = newUndoGroup("TransformLayerCommit");
    if (group)
        (new ZnBlockRedrawCommand(group, true, true))->performDoIt();
    if (group)
        new ZnTransformLayerCommand(group, nullptr, openMatrix, translationX, translationY, pivotX, pivotY);
    paintcore::ViewTransform vt = openMatrix.toViewTransform();
    panBeyondPivot(openMatrix, vt);
    const float panX = vt.panX + translationX, panY = vt.panY + translationY;
    const bool resample = vt.rotation != 0.0f || vt.scaleX != 1.0f || vt.scaleY != 1.0f;
    bool drawn = true;
    if (resample) {
        vt.panX = vt.panY = 0.0f;
        const int position = manager.GetCurrentLayerPosition(kCurrent);
        int reduce = kBilinear, enlarge = kBicubic;
        commitFilters(vt.scaleX, reduce, enlarge);
        setOpenUndoGroup(group);
        manager.ApplyLayerTransform(vt, 1, &position, reduce, enlarge, kCurrent, 0);
        setOpenUndoGroupQuietly(nullptr);
        // A layer left untransformed is not moved by the pan either.
        drawn = !lastTransformFailed(manager);
    } else {
        placeLayer(originX, originY, false);
    }
    if (drawn) {
        float lx = 0.0f, ly = 0.0f;
        layerOffset(lx, ly);
        placeLayer(lx + panX, ly + panY, false);
    }
    if (group)
        (new ZnBlockRedrawCommand(group, false, true))->performDoIt();
    if (resample)
        setOpenUndoGroup(nullptr);
    if (!drawn)
        dropUndoGroup(group);
    else if (group)
        markDocumentModified();
    manager.UpdateCurrentView();
    rotationDelta = rotationBase = 0.0f;
    scaleDeltaX = scaleDeltaY = scaleBaseX = scaleBaseY = 1.0f;
    moveDeltaX = moveDeltaY = translationX = translationY = 0.0f;
    for (Affine2D* m : {&openMatrix, &shownMatrix, &rotationMatrix, &scaleMatrix})
        m->setIdentity();
    originCaptured = false;
}

bool ZnTransformLayerTool::takeLayerSnapshot()
{
    if (m_giveBackOwed && m_openSnapshot) {
        // The layer is still cut: the snapshot that holds its whole
        // pixels stays the one to give back.
        snapshot = m_openSnapshot;
        snapshotX = m_openSnapshotX;
        snapshotY = m_openSnapshotY;
        return true;
    }
    snapshot = ilImageRef();
    bool whole = true;
    if (auto* image = dynamic_cast<ilSmartImage*>(paint().GetCurrentLayerImage(kCurrent))) {
        snapshot = smartCopy(*image);
        whole = bool(snapshot);
    }
    layerOffset(snapshotX, snapshotY);
    m_openSnapshot = snapshot;
    m_openSnapshotX = snapshotX;
    m_openSnapshotY = snapshotY;
    return whole;
}

void ZnTransformLayerTool::restoreLayerSnapshot()
{
    if (!snapshot)
        return;
    auto* kept = dynamic_cast<ilSmartImage*>(snapshot.get());
    if (auto* image = dynamic_cast<ilSmartImage*>(paint().GetCurrentLayerImage(kCurrent)); image && kept) {
        // The kept pixels go over the cropped ones, which they hold too, so
        // that a copy that stops early loses nothing; then the rest of
        // the layer's own box and whatever it holds beyond (a moved layer's
        // pixels may lie at negative coordinates) is cleared.
        const ilTile& box = kept->validTile();
        if (image->copyRegion(box.x, box.y, 0, box.nx, box.ny, 1, kept, box.x, box.y, 0, nullptr, 1) != 0) {
            // The snapshot stays the open one, to be given back at the next
            // return to the start or when the tool leaves the layer there.
            PaintCoreHostCallbacks::reportToUser(kNoMemoryToPutBack);
            placeLayer(snapshotX, snapshotY, false);
            if (!m_giveBackOwed || !m_openSnapshot) {
                m_openSnapshot = snapshot;
                m_openSnapshotX = snapshotX;
                m_openSnapshotY = snapshotY;
            }
            m_giveBackOwed = true;
            snapshot = ilImageRef();
            return;
        }
        clearAround(*image, ilTile(0, 0, 0, image->getXsize(), image->getYsize(), 1), box);
        clearAround(*image, image->validTile(), box);
        image->compactPages();
        placeLayer(snapshotX, snapshotY, false);
        m_giveBackOwed = false;
    }
    snapshot = ilImageRef();
}

void ZnTransformLayerTool::restoreTransform(const Affine2D& matrix, float tx, float ty)
{
    openMatrix = matrix;
    translationX = tx;
    translationY = ty;
    rotationDelta = rotationBase = 0.0f;
    scaleDeltaX = scaleDeltaY = scaleBaseX = scaleBaseY = 1.0f;
    if (matrix.isIdentity()) {
        if (inProxy) {
            exitProxy(false);
            restoreLayerSnapshot();
        }
        if (!originCaptured) {
            float lx = 0.0f, ly = 0.0f;
            layerOffset(lx, ly);
            int bx = 0, by = 0, bw = 0, bh = 0;
            transformBox(bx, by, bw, bh);
            originX = lx + pivotX - (float(bx) + float(bw) / 2.0f);
            originY = ly + pivotY - (float(by) + float(bh) / 2.0f);
            originCaptured = true;
        }
    } else {
        const paintcore::ViewTransform& vt = matrix.toViewTransform();
        rotationBase = vt.rotation;
        scaleBaseX = vt.scaleX;
        scaleBaseY = vt.scaleY;
        if (!inProxy)
            enterProxy();
    }
    applyPreview(matrix);
    redrawCanvas();
}

bool ZnTransformLayerTool::isActiveTool() const
{
    return manager->currentTool() == this || manager->temporaryToolNow() == this;
}

void ZnTransformLayerTool::refreshCurrentLayer(int position)
{
    paint().SetCurrentLayer(position, kCurrent, 1, 0);
    if (layerListsRefresh())
        layerListsRefresh()();
}

void ZnTransformLayerTool::redoFromCommand(ZnTransformLayerCommand& command)
{
    if (!isActiveTool()) {
        if (!command.committed) {
            restorePending = true;
            openMatrix = command.after;
            translationX = command.afterX;
            translationY = command.afterY;
        }
        return;
    }
    if (command.committed) {
        if (inProxy)
            exitProxy(false);
        originCaptured = false;
        openMatrix.setIdentity();
        translationX = translationY = 0.0f;
        rotationMatrix.setIdentity();
        scaleMatrix.setIdentity();
        return;
    }
    if (!inProxy)
        refreshCurrentLayer(command.layerPosition);
    if (command.before.isIdentity() && command.beforeX == 0.0f && command.beforeY == 0.0f)
        captureOrigin();
    // A redo back to the start gives the layer its uncropped pixels again.
    if (command.after.isIdentity() && command.afterX == 0.0f && command.afterY == 0.0f)
        command.preview(snapshot, snapshotX, snapshotY);
    restoreTransform(command.after, command.afterX, command.afterY);
    computeCentre();
}

void ZnTransformLayerTool::undoFromCommand(ZnTransformLayerCommand& command)
{
    if (command.committed) {
        pivotX = command.pivotX;
        pivotY = command.pivotY;
        originCaptured = false;
    }
    if (!isActiveTool()) {
        restorePending = true;
        restoreLayerPosition = command.layerPosition;
        openMatrix = command.before;
        translationX = command.beforeX;
        translationY = command.beforeY;
        if (command.committed)
            ZnBlockRedrawCommand::skipNextUnblockRedraw = true;
        return;
    }
    if (!inProxy)
        refreshCurrentLayer(command.layerPosition);
    command.preview(snapshot, snapshotX, snapshotY);
    restoreTransform(command.before, command.beforeX, command.beforeY);
    if (command.before.isIdentity() && command.beforeX == 0.0f && command.beforeY == 0.0f)
        originCaptured = false;
    else
        computeCentre();
}

void ZnTransformLayerTool::applyTextTransform()
{
    paintcore::LayerTextObj* text = currentText();
    if (!text)
        return;
    if (textAfter)
        textAfter->Unref();
    textAfter = new paintcore::LayerTextObj(*text);
    textAfter->Ref();
    textAfter->SetScale(scaleDeltaX * scaleBaseX, scaleDeltaY * scaleBaseY);
    textAfter->SetAngle(float((rotationDelta + rotationBase) / kDegreesPerRadian));
    const float position[2] = {textX + textDeltaX, textY + textDeltaY};
    textAfter->SetPosition(position);
    const int handle = paint().GetLayerHandle(kCurrent, kCurrent);
    paint().SetLayerTextObj(textAfter, handle);
    applyTextLayerTransform(kCurrent);
    updateTextLayerImage(handle);
}
