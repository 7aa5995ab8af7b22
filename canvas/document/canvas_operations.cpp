/*
 * Runs each canvas change as one undo step. The usual path is to require an undo manager, make a
 * group, add the command to it and do the pixel work while the group is open, so that the paint
 * core's layer records land behind the command. The command's doIt then brings the view in line,
 * after the pixels for scale, turn, flip and colour, but before the layer cuts for a crop. Where
 * the paint core refuses a turn, flip or colour change, the group is withdrawn. The stack work at
 * the end carries out the long layer changes and reports progress through an optional status.
 */
#include "canvas/document/canvas_operations.h"

#include "actions/undo/paint_core_undo.h"
#include "actions/undo/perform_command.h"
#include "actions/undo/undo_document_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/canvas_commands.h"
#include "canvas/document/threaded_jobs.h"
#include "canvas/document/view_commands.h"
#include "paintcore/layers/color_adjust/color_adjust_parm.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/proxy_parms.h"
#include "paintcore/manager/iterate/layer_iterators.h"
#include "paintcore/manager/paint_manager.h"
#include "services/shell/wait_cursor.h"

#include <cmath>
#include <cstdio>
#include <vector>

using paintcore::PaintManager;

namespace {

constexpr int kCurrentStack = -2;

// Filters of the resampling layer transform.
constexpr int kFilterBox = 2;
constexpr int kFilterBilinear = 1;

// The blur and sharpen brushes off for one scope.
class BrushModesOff {
public:
    // The initialisers read both modes before the body switches them off, so the destructor can
    // put back what was set.
    BrushModesOff()
        : m_blur(PaintManager::Instance().blurMode != 0), m_sharpen(PaintManager::Instance().sharpenMode != 0)
    {
        PaintManager::Instance().SetBlurMode(false, true);
        PaintManager::Instance().SetSharpenMode(false, true);
    }
    ~BrushModesOff()
    {
        PaintManager::Instance().SetBlurMode(m_blur, true);
        PaintManager::Instance().SetSharpenMode(m_sharpen, true);
    }
    // Not copyable, as each copy would restore the modes once more when it ends.
    BrushModesOff(const BrushModesOff&) = delete;
    BrushModesOff& operator=(const BrushModesOff&) = delete;

private:
    bool m_blur, m_sharpen;
};

// The open group of one operation, cleared on every way out.
class OpenGroup {
public:
    // Scopes of this class must not be nested: the end of an inner one sets the open group to
    // null, not back to the outer group, and later records would miss the outer step.
    explicit OpenGroup(kyUndo::Group* group) { setOpenUndoGroup(group); }
    ~OpenGroup() { setOpenUndoGroup(nullptr); }
    OpenGroup(const OpenGroup&) = delete;
    OpenGroup& operator=(const OpenGroup&) = delete;
};

// The positions of the stack's layers, stencils left out, bottom first.
std::vector<int> layerPositions(int stack)
{
    // The positions are collected before anything is done to the layers, so callers can change the
    // current layer without disturbing a running iteration.
    paintcore::LayerIterator layers;
    layers.stackIndex = stack;
    layers.skipStencils = 1;
    layers.Begin();
    std::vector<int> positions;
    int stackIndex = 0, position = 0;
    while (layers.Next(&stackIndex, &position) != -1)
        positions.push_back(position);
    return positions;
}

// Each layer made current with the refresh flag and cut to the box.
void cropLayersTo(const ilTile& box, int stack, int refresh)
{
    PaintManager& paint = PaintManager::Instance();
    // The loop has to make each layer current, so the user's choice is remembered and put back at
    // the end. Stencils are not in the list and stay uncut.
    const int remembered = paint.GetCurrentLayerPosition(stack);
    for (const int position : layerPositions(stack)) {
        paint.SetCurrentLayer(position, stack, std::uint8_t(refresh), 0);
        paint.CropLayer(box, paint.GetLayerHandle(position, stack), 1);
    }
    paint.SetCurrentLayer(remembered, stack, std::uint8_t(refresh), 0);
}

void damageCanvasAndUpdate()
{
    PaintManager& paint = PaintManager::Instance();
    ilTile inView;
    // Covers the whole canvas, because a flip or colour change can alter pixels anywhere on it.
    paint.GetCanvasBox(&inView, kCurrentStack);
    paint.ExpandDirtyToView(inView.x, inView.y, inView.nx, inView.ny, 1, kCurrentStack);
    paint.UpdateCurrentView();
}

bool hasUndoManager() { return kyUndo::Manager::global() != nullptr; }

// A given group lets the caller join this operation to a larger step. The result can still be null
// when a new group is refused, so callers test it.
kyUndo::Group* groupOr(kyUndo::Group* given, const char* name) { return given ? given : newUndoGroup(name); }

// A step the paint core refused (it has told the user why) leaves the
// canvas as it was and no undo step: the records its first cuts made are
// taken back, as an undo takes them back, and the group, the newest one,
// goes.
void withdrawGroup(kyUndo::Group* group) { withdrawUndoGroup(group); }

}  // namespace

ilTile currentCanvasBox()
{
    int x = 0, y = 0, width = 0, height = 0;
    PaintManager::Instance().GetCanvasSize(&x, &y, &width, &height, kCurrentStack);
    // Depth is fixed at z 0 and 1, as in the boxes the actions build, so comparing two boxes comes
    // down to position and size.
    return ilTile(x, y, 0, width, height, 1);
}

// Uses the canvas as it stands at the call. To trim layers to a new size, the canvas must have
// been changed first.
void cropLayersToCanvas(int stack) { cropLayersTo(currentCanvasBox(), stack, 0); }

bool performCrop(const ilTile& oldBox, const ilTile& newBox, bool keepWhole, kyUndo::Group* group)
{
    if (!hasUndoManager())
        return false;
    kyWaitCursor wait;
    group = groupOr(group, "CropCommand");
    if (!group)
        return false;
    OpenGroup open(group);
    // Made before any layer is cut, which puts it ahead of the layer records in the group.
    auto* command = new ZnCropCommand(group, nullptr, oldBox, newBox, keepWhole);
    const bool result = command->performDoIt();
    // Cuts to the canvas now set and not to newBox, since the command may have limited or
    // intersected the box it was given.
    cropLayersToCanvas(kCurrentStack);
    return result;
}

bool performGrowCanvas(const ilTile& oldBox, const ilTile& newBox)
{
    if (!hasUndoManager())
        return false;
    kyWaitCursor wait;
    kyUndo::Group* group = newUndoGroup("GrowCanvasCommand");
    if (!group)
        return false;
    OpenGroup open(group);
    auto* command = new ZnGrowCanvasCommand(group, nullptr, oldBox, newBox);
    // The cut to the old box comes before the growth. Otherwise pixels that lay hidden beyond the
    // old edge would show up in the new rows.
    cropLayersTo(oldBox, kCurrentStack, 1);
    command->apply();
    return true;
}

bool performScaleCanvas(const ilTile& oldBox, float oldResolution, int oldUnit, const ilTile& newBox,
                        float newResolution, int newUnit, kyUndo::Group* group)
{
    ZnSketchViewController* view = ZnSketchViewController::current();
    // An empty old canvas has no scale factor.
    if (!hasUndoManager() || !view || oldBox.nx < 1 || oldBox.ny < 1)
        return false;
    kyWaitCursor wait;
    group = groupOr(group, "ScaleCanvasCommand");
    if (!group)
        return false;
    const bool sizeChanged = oldBox != newBox;
    // This command and its counterpart with false further down enclose the layer records in the
    // group. Both are left out when only the resolution changes, as no layer is touched then.
    if (sizeChanged)
        new ZnBlockRedrawCommand(group, true, true);
    // Created ahead of the layer work but run after it. scaleStackWork takes its pivot from the
    // canvas size then set, so the box may change only once the layers are scaled.
    auto* command =
        new ZnScaleCanvasCommand(group, nullptr, oldBox, oldResolution, oldUnit, newBox, newResolution, newUnit);
    bool wasBlocked = false;
    if (sizeChanged) {
        wasBlocked = view->setDrawingBlocked(true);
        setOpenUndoGroup(group);
        // From 1000 to 1500 wide the factor is 1.5. The check at the top keeps both divisors at 1
        // or more.
        const float scaleX = float(newBox.nx) / float(oldBox.nx);
        const float scaleY = float(newBox.ny) / float(oldBox.ny);
        // Each layer's record marks the document, and undoing it counts
        // the mark back.
        ZnThreadedTaskScaleCanvas job(scaleX, scaleY, PaintManager::Instance().GetCurrentStackIndex());
        runThreadedTask(job);
    }
    const bool result = command->performDoIt();
    // The command answers false when the resolution changes and no document is there to take it.
    if (!result)
        group->markInvalid();
    if (sizeChanged) {
        // The canvas has its new box by now, so this trims what the scaled layers have outside it.
        // The group is still open, which keeps these cuts in the same step.
        cropLayersToCanvas(kCurrentStack);
        setOpenUndoGroup(nullptr);
        new ZnBlockRedrawCommand(group, false, true);
        // Drawing is released only if it was free on entry. A caller that blocked it beforehand,
        // as ZnImageSizeAction does, invalidates and redraws by itself.
        if (!wasBlocked) {
            view->setDrawingBlocked(false);
            PaintManager::Instance().InvalidateCurrentStack(1, 1);
        }
    }
    return result;
}

bool performRotateCanvas(bool rotateRight)
{
    if (!hasUndoManager())
        return false;
    kyWaitCursor wait;
    kyUndo::Group* group = newUndoGroup("Rotate");
    if (!group)
        return false;
    auto* command = new ZnRotateCommand(group, nullptr, rotateRight);
    bool turned = false;
    {
        OpenGroup open(group);
        // The turn's stack record marks the document, and undoing it counts
        // the mark back: a mark of its own here would outlive the undo.
        ZnThreadedTaskRotateCanvas job(rotateRight);
        runThreadedTask(job);
        // Copied out because the job ends with this scope, while the answer is needed after the
        // group has been closed.
        turned = job.succeeded();
    }
    // The group is no longer the open one here, so nothing can be added to it while its records
    // are taken back.
    if (!turned) {
        withdrawGroup(group);
        return false;
    }
    // The view follows only after the stack has turned, because the refresh rebuilds the composite
    // from the turned layers.
    return command->performDoIt();
}

bool FlipCommand::performCommand(int direction, bool layerOnly)
{
    if (!hasUndoManager())
        return false;
    kyWaitCursor wait;
    kyUndo::Group* group = newUndoGroup("FlipCommand");
    if (!group)
        return false;
    auto* command = new ZnFlipCommand(group, direction, layerOnly);
    PaintManager& paint = PaintManager::Instance();
    const ilTile canvas = currentCanvasBox();
    // Exactly one of the two is set: 0 mirrors horizontally, any other direction vertically.
    const std::uint8_t horizontal = direction == 0, vertical = direction != 0;
    bool flipped = false;
    {
        OpenGroup open(group);
        // Declared after the group, so it is destroyed first and the brush modes return while the
        // group is still open.
        BrushModesOff modes;
        if (layerOnly) {
            const int handle = paint.GetLayerHandle(paint.GetCurrentLayerPosition(kCurrentStack), kCurrentStack);
            // The cut is made inside the open group, so a refused flip takes it back as well.
            paint.CropLayer(canvas, handle, 1);
            flipped = paint.FlipLayer(horizontal, vertical, 0, handle);
        } else {
            std::puts("FlipCommand::performCommand -- canvas");
            std::fflush(stdout);
            cropLayersToCanvas(kCurrentStack);
            flipped = paint.FlipStack(horizontal, vertical, kCurrentStack);
        }
    }
    if (!flipped) {
        withdrawGroup(group);
        return false;
    }
    damageCanvasAndUpdate();
    return command->performDoIt();
}

// Translates an adjustment type and its four numbers into the paint core's parameters. The switch
// fills in the values and the table at the end picks the mode; a type outside 0 to 3 passes
// through the switch without values and becomes an invert.
paintcore::ColorAdjustParm colorAdjustParameters(int type, float parm1, float parm2, float parm3, float parm4)
{
    paintcore::ColorAdjustParm parms;
    switch (type) {
    case 0:
        parms.SetBrightnessContrast(paintcore::kAllRanges, parm1, parm2);
        break;
    case 1: {
        parms.SetSubMode(2);
        // Each pair has zero in its first place and the value in its second. A lightness of
        // exactly 0 is passed as 0.01.
        const float hue[2] = {0.0f, parm1}, saturation[2] = {0.0f, parm2};
        const float lightness[2] = {0.0f, parm3 == 0.0f ? 0.01f : parm3};
        parms.SetHueSaturationLightness(hue, saturation, lightness);
        break;
    }
    case 2: {
        // The sign picks the colour and the size gives the amount, the same for all three ranges:
        // parm1 at -0.3 sets yellow to 0.3, at 0.3 it sets blue to 0.3. parm2 runs from magenta to
        // green and parm3 from cyan to red. Zero takes the negative colour with amount 0.
        const float values[3] = {parm1, parm2, parm3};
        const int positive[3] = {paintcore::kBlue, paintcore::kGreen, paintcore::kRed};
        const int negative[3] = {paintcore::kYellow, paintcore::kMagenta, paintcore::kCyan};
        for (int i = 0; i < 3; ++i)
            for (int range = 0; range < 3; ++range)
                parms.SetColorBalance(range, values[i] > 0.0f ? positive[i] : negative[i], std::fabs(values[i]));
        parms.SetKeepSaturation(parm4 > 0.0f);
        break;
    }
    case 3: {
        parms.SetSubMode(2);
        // Grayscale is a fixed hue and saturation setting, with saturation at -1 and lightness at
        // 0.1; the caller's numbers are not used.
        const float hue[2] = {0.0f, 0.0f}, saturation[2] = {0.0f, -1.0f}, lightness[2] = {0.0f, 0.1f};
        parms.SetHueSaturationLightness(hue, saturation, lightness);
        break;
    }
    default:
        break;
    }
    const int modes[] = {paintcore::kAdjustBrightnessContrast, paintcore::kAdjustHueSaturationLightness,
                         paintcore::kAdjustColorBalance, paintcore::kAdjustHueSaturationLightness};
    // The range test comes before the table is indexed. Types 1 and 3 share a mode and differ only
    // in the values set above.
    parms.SetMode(type >= 0 && type <= 3 ? modes[type] : paintcore::kAdjustInvert);
    return parms;
}

bool performAdjustColor(int type, float parm1, float parm2, float parm3, float parm4)
{
    if (!hasUndoManager())
        return false;
    kyWaitCursor wait;
    PaintManager& paint = PaintManager::Instance();
    // Finished before the new group exists, so whatever the pending edit still records stays out
    // of the colour step.
    paint.FinishCurrentLayerEdit();
    kyUndo::Group* group = newUndoGroup("AdjustColor");
    if (!group)
        return false;
    auto* command = new ZnAdjustColorCommand(group);
    bool adjusted = false;
    {
        OpenGroup open(group);
        // Only the current layer is adjusted, whatever else the stack holds.
        const int handle = paint.GetLayerHandle(paint.GetCurrentLayerPosition(kCurrentStack), kCurrentStack);
        const int stack = paint.GetCurrentStackIndex();
        const paintcore::ColorAdjustParm parms = colorAdjustParameters(type, parm1, parm2, parm3, parm4);
        adjusted = paint.AdjustLayerColors(handle, stack, &parms, nullptr);
    }
    if (!adjusted) {
        withdrawGroup(group);
        return false;
    }
    damageCanvasAndUpdate();
    return command->performDoIt();
}

void setCanvasBoxWithoutUndo(const ilTile& box, int stack)
{
    PaintManager& paint = PaintManager::Instance();
    // Must come first: the helpers below work on the current stack and would otherwise change
    // another one.
    paint.SetCurrentLayerStack(stack);
    // The layers' cuts make no records either: they would be steps of
    // their own that undo a canvas no step made.
    const bool undoWasSuspended = paint.SetUndoSuspended(true);
    const ilTile canvas = currentCanvasBox();
    const int dx = box.x - canvas.x, dy = box.y - canvas.y;
    // The same shifts as a crop, but without a command. From x 0 to x -20 the origin rises by 20
    // and the pan by 20 times the scale.
    panViewBy(dx, dy);
    shiftCanvasOrigin(dx, dy);
    resizeCanvasView(box.nx, box.ny);
    cropLayersToCanvas(kCurrentStack);
    // Puts back the earlier state and does not simply switch undo on, so a caller that had
    // suspended it keeps it suspended.
    paint.SetUndoSuspended(undoWasSuspended);
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->redraw();
}

void scaleStackWork(float scaleX, float scaleY, int stack, kyUtil::TaskStatus* status)
{
    PaintManager& paint = PaintManager::Instance();
    // An unknown stack ends the work before the status is started.
    if (!paint.ResolveLayerStack(stack))
        return;
    if (paint.IsInProxy(stack))
        paint.ExitProxy(stack);
    int x = 0, y = 0, width = 0, height = 0, originX = 0, originY = 0;
    paint.GetCanvasSize(&x, &y, &width, &height, stack);
    paint.GetCanvasOrigin(&originX, &originY, stack);
    // Includes the canvas origin: a canvas at x 0, 1000 wide, with its origin at 50 has its pivot
    // at 550.
    const float centreX = float(x) + float(width) / 2.0f + float(originX);
    const float centreY = float(y) + float(height) / 2.0f + float(originY);
    // A layer scales about its pivot, which each layer is given at the
    // canvas centre: x' = s x + (1 - s) c, whatever the layer's offset.
    paintcore::ViewTransform transform;
    transform.scaleX = scaleX;
    transform.scaleY = scaleY;
    transform.Update();
    // The horizontal factor alone chooses both filters. At 0.4 shrinking uses box and enlarging
    // bilinear, at 1.5 both are bilinear, and at 3 enlarging uses box.
    const int minify = scaleX < 0.5f ? kFilterBox : kFilterBilinear;
    const int magnify = scaleX < 2.0f ? kFilterBilinear : kFilterBox;

    const int current = paint.GetCurrentLayerPosition(stack);
    const std::vector<int> positions = layerPositions(stack);
    const int count = int(positions.size());
    if (status) {
        kyUtil::TaskStatus sizes;
        // The work is measured by the larger of the old and new side: 1000 at factor 1.5 counts as
        // 1500, at 0.5 still as 1000.
        sizes.setSize(scaleX > 1.0f ? int(float(width) * scaleX) : width,
                      scaleY > 1.0f ? int(float(height) * scaleY) : height, count);
        status->start(sizes);
    }
    // The layers share 98 percent, so four layers advance by 0.245 each and the full mark comes
    // only after the current layer is restored. The test avoids dividing by zero for a stack
    // without layers.
    const float step = count > 0 ? 0.98f / float(count) : 0.98f;
    for (int i = 0; i < count; ++i) {
        const int position = positions[std::size_t(i)];
        paint.SetCurrentLayer(position, stack, 0, 0);
        // The layer's pixels come into memory as one proxy, at once released.
        // An entry the memory refuses only loses that head start (the paint
        // core has told the user): the transform reads the pixels itself.
        paintcore::ProxyParms parms(0, 1);
        if (paint.EnterProxy(parms, 1, &position, stack))
            paint.ExitProxy(stack);
        int bx = 0, by = 0, bw = 0, bh = 0;
        paint.GetLayerTransformBox(&bx, &by, &bw, &bh, 0, position, stack, 0);
        // A layer with an empty box has nothing to resample and is skipped. It reports no
        // progress, but the next layer's fraction counts it because it is taken from the index.
        if (bw > 0 && bh > 0) {
            // The pivot must be in place before the transform is applied, or the layer would scale
            // about another point and drift from its neighbours.
            if (paintcore::LayerStack* layers = paint.ResolveLayerStack(stack))
                layers->SetLayerPivot(centreX, centreY, 1, position);
            paint.ApplyLayerTransform(transform, 1, &position, minify, magnify, stack, 0);
            if (status)
                status->setFractionDone(float(i + 1) * step);
        }
    }
    paint.SetCurrentLayer(current, stack, 0, 0);
    if (status)
        status->setFractionDone(1.0f);
}

bool rotateStackWork(bool rotateRight, kyUtil::TaskStatus* status)
{
    PaintManager& paint = PaintManager::Instance();
    BrushModesOff modes;
    // Cut before the size test, so even a refused turn may leave cut records in the group;
    // performRotateCanvas takes them back when it withdraws it.
    cropLayersToCanvas(kCurrentStack);
    const ilTile canvas = currentCanvasBox();
    // The paint core refuses a turned size beyond its limits.
    if (canvas.nx > 0 && canvas.ny > 0 && !paint.IsImageSizeAllowed(canvas.ny, canvas.nx))
        return false;
    return paint.RotateStack(rotateRight ? 1 : 0, kCurrentStack, status);
}
