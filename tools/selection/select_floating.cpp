// ZnSelect's floating selection: lifting the selected pixels into a
// temporary layer above their source, and the commit that bakes the
// floating transform into that layer and merges it down (or, when nothing
// changed, deletes it and puts the source back as it was).
#include "actions/undo/layer_commands.h"
#include "actions/undo/paint_core_undo.h"
#include "actions/undo/perform_command.h"
#include "actions/undo/undo_document_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/view_commands.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/smart/smart_image.h"
#include "services/shell/wait_cursor.h"
#include "tools/selection/select_tool.h"
#include "tools/selection/selection_image_commands.h"
#include "tools/selection/xform_selection_command.h"

using paintcore::PaintManager;

namespace {

constexpr int kCurrent = -2;

const char16_t* const kNoMemoryToLift = u"There is not enough memory to lift the selection.";
const char16_t* const kNotLifted = u"The selection could not be lifted.";

int currentPosition() { return PaintManager::Instance().GetCurrentLayerPosition(kCurrent); }

}  // namespace

void ZnSelect::frameRedraws(kyUndo::Group* group, bool block, const char* name)
{
    if (group) {
        (new ZnBlockRedrawCommand(group, block, !block, name))->performDoIt();
        return;
    }
    ZnBlockRedrawCommand once(nullptr, block, !block, name);
    once.doIt();
}

bool ZnSelect::switchProxy(kyUndo::Group* group, bool enter)
{
    // The paint core's entry is all or nothing, so one that fails has
    // changed nothing: the switch is made before its command is recorded,
    // and a failure leaves the group valid with the steps made before it
    // (a group left invalid is dropped from the history whole).
    ZnEnterProxyCommand once(nullptr, enter);
    if (!once.doIt())
        return false;
    if (group)
        (new ZnEnterProxyCommand(group, enter))->markDone();
    return true;
}

void ZnSelect::takeBackCommands(kyUndo::Group* group, int first) { takeBackUndoCommands(group, first); }

const char* const ZnSelect::kFloatingLayerName = "tempSelectionLayerName";

void ZnSelect::setOrigLayerImage(ilImage* image) { origLayerImage = image; }

int ZnSelect::saveOrigLayerImage()
{
    PaintManager& paint = PaintManager::Instance();
    ilImage* layer = paint.GetCurrentLayerImage(kCurrent);
    const ilTile data = layer ? paintcore::ImageBox(layer) : ilTile(0, 0, 0, 0, 0, 1);
    if (data.nx <= 0 || data.ny <= 0) {
        origLayerImage = nullptr;
        return 0;
    }
    ilImageRef copy(new ilSmartImage(layer->getFillValue()));
    if (const int status = paintcore::CopyBox(copy.get(), layer, data))
        return status;
    addSetSelectOrigLayerImgCommand(group, true, copy.get(), this);
    return 0;
}

int ZnSelect::liftSelection(ilImageRef& image, int* x, int* y)
{
    // Without the mask made from the outline the old one would choose what
    // is lifted: nothing is. The mask's steps fail for want of a page.
    if (!fillMaskFromOutline())
        return ilNoMemory;
    const int status = saveOrigLayerImage();
    return status != 0 ? status : copyLiftedImage(image, x, y);
}

bool ZnSelect::placeFloatingLayer(ilImage* image, int x, int y)
{
    // The preview places the layer by its content's corner: the content is
    // what holds paint, not the transparent rest of the selection box (a
    // select all of a sparse canvas would jump to the canvas corner).
    if (ilSmartImage* smart = ilSmartImage::isSmartImage(image))
        smart->shrinkWrap(false);
    PaintManager& paint = PaintManager::Instance();
    const int blend = paint.GetLayerBlendMode(paint.GetLayerHandle(kCurrent, kCurrent), kCurrent);
    if (paint.AddLayer(image, nullptr, 0, 0, 1, kCurrent, 0, 0, 0, paintcore::LayerStack::kCurrent, 1, 0, 0) == -1)
        return false;
    paint.SetLayerName(kFloatingLayerName, kCurrent, kCurrent);
    PaintManager::LayerPlacement placement;
    placement.transform.setIdentity();
    placement.x = float(x);
    placement.y = float(y);
    paint.TransformLayer(placement, kCurrent);
    paint.SetLayerBlendMode(blend, paint.GetLayerHandle(kCurrent, kCurrent), kCurrent);
    int placedX = 0, placedY = 0;
    paint.GetLayerImageAndOffset(&placedX, &placedY, paint.GetLayerHandle(kCurrent, kCurrent));
    // The paint core's preview places a layer by its content's corner.
    const ilTile content = paintcore::ImageBox(image);
    floatLayerX = float(placedX + content.x);
    floatLayerY = float(placedY + content.y);
    floatPivotX = floatLayerX + float(content.nx / 2);
    floatPivotY = floatLayerY + float(content.ny / 2);
    return true;
}

int ZnSelect::selectLayerBelow()
{
    PaintManager& paint = PaintManager::Instance();
    const int p = currentPosition();
    paint.SetCurrentLayer(p - 1, kCurrent, 1, 0);
    return p;
}

bool ZnSelect::clearLiftedArea()
{
    PaintManager& paint = PaintManager::Instance();
    const int floating = selectLayerBelow();
    // With the selection layer active only the selected area is cleared; a
    // clear the paint core refused (it told the user) leaves the lift to be
    // taken back.
    if (!paint.ClearLayer(kCurrent)) {
        paint.SetCurrentLayer(floating, kCurrent, 1, 0);
        return false;
    }
    bool refused = false;
    paint.CommitSelectionLayer(kCurrent, &refused);
    setSelectionInPlay(group, false);
    paint.SetCurrentLayer(floating, kCurrent, 1, 0);
    return !refused;
}

void ZnSelect::enterFloatingMode(float hintX, float hintY, float testX, float testY, bool withHint)
{
    state = 4;
    if (hasSelection()) {
        const int firstCommand = group ? group->commandCount() : 0;
        const ilImageRef keptOrigLayerImage = origLayerImage;
        // Nothing of the lift reaches the window before the canvas is
        // redrawn whole below: on the way the selection layer is shown with
        // whatever the mask held before (after an ended select all it selects
        // nothing, and its tint would cover the whole canvas for a frame).
        ZnSketchViewController* view = ZnSketchViewController::current();
        const bool wasBlocked = view && view->setDrawingBlocked(true);
        // Undoing or redoing the lift replays the same steps, the mask's
        // switch before the mask itself: the group holds drawing for them
        // too (recorded only; the lift itself is held directly above).
        if (group)
            (new ZnBlockRedrawCommand(group, true, true, "blockRedrawOnRedo"))->markDone();
        PaintManager& paint = PaintManager::Instance();
        addBlockLayerEditorUpdateCommand(group, true);
        const float opacity = paint.GetLayerOpacity(kCurrent, kCurrent);
        const bool translucent = opacity != 1.0f;
        // Lifted and merged back at full opacity; the floating layer shows
        // the source's opacity meanwhile.
        if (translucent)
            performLayerTransparency(1.0f, opacity, currentPosition(), group, false);
        ilImageRef lifted;
        int x = 0, y = 0;
        int status = liftSelection(lifted, &x, &y);
        if (status == 0 && translucent)
            performLayerTransparency(opacity, 1.0f, currentPosition(), group, false);
        if (status == 0 && !placeFloatingLayer(lifted.get(), x, y))
            status = ilNoSource;
        if (status != 0) {
            // Nothing is lifted: the steps so far are taken back and the
            // selection stays a plain one.
            if (group)
                takeBackCommands(group, firstCommand);
            origLayerImage = keptOrigLayerImage;
            if (view)
                view->setDrawingBlocked(wasBlocked);
            showSelectionMessage(status == ilNoMemory ? kNoMemoryToLift : kNotLifted);
            enterSelectionMode(hintX, hintY, testX, testY, withHint);
            redrawAll();
            return;
        }
        if (translucent)
            performLayerTransparency(opacity, 1.0f, currentPosition(), group, false);
        const bool cleared = clearLiftedArea();
        if (view)
            view->setDrawingBlocked(wasBlocked);
        if (!cleared && group) {
            // The paint core refused to clear the lifted area or to commit
            // its selection (and told the user): the lift is taken back and the selection stays a
            // plain one. Without a group the clear cannot be taken back:
            // the lifted pixels float on.
            takeBackCommands(group, firstCommand);
            origLayerImage = keptOrigLayerImage;
            enterSelectionMode(hintX, hintY, testX, testY, withHint);
            redrawAll();
            return;
        }
        ilTile canvas;
        paint.GetCanvasBox(&canvas, kCurrent);
        paint.ExpandDirtyToView(canvas.x, canvas.y, canvas.nx, canvas.ny, 1, kCurrent);
        paint.InvalidateCurrentStack(1, 1);
        paint.UpdateCurrentView();
        if (group)
            (new ZnBlockRedrawCommand(group, false, true, "blockRedrawOnUndo"))->markDone();
        if (!switchProxy(group, true) && group) {
            // Without working copies the lift is taken back: its step could
            // not be undone. Without a group the float is only moved in
            // preview.
            takeBackCommands(group, firstCommand);
            origLayerImage = keptOrigLayerImage;
            enterSelectionMode(hintX, hintY, testX, testY, withHint);
            redrawAll();
            return;
        }
        floatTransform.setIdentity();
        inverseTransform.setIdentity();
        transformed = false;
        if (withHint && !containsPoint(testX, testY))
            flashPuck(*transformPuck, hintX, hintY);
        pivotValid = false;
    } else {
        state = 0;
    }
    startAntsTimer();
}

bool ZnSelect::bakeFloatingTransform(bool* revertible)
{
    kyWaitCursor wait;
    *revertible = true;
    // Leaving the preview keeps the place it gave the layer (where the
    // matrix sends the content's centre) but gives the layer its own pixels
    // back: they are then resampled by the scale and turn, about the
    // content's centre as the preview showed them.
    if (!switchProxy(group, false))
        return false;
    paintcore::ViewTransform vt = floatTransform.toViewTransform();
    if (vt.rotation == 0.0f && vt.scaleX == 1.0f && vt.scaleY == 1.0f)
        return true;
    vt.panX = vt.panY = 0.0f;
    PaintManager& paint = PaintManager::Instance();
    const int position = paint.GetCurrentLayerPosition(kCurrent);
    const int commands = group ? group->commandCount() : 0;
    paint.ApplyLayerTransform(vt, 1, &position, 1, 2, kCurrent, 0);
    // A transform that could not be drawn whole left the layer as it was
    // (the paint core told the user).
    paintcore::LayerStack* stack = paint.GetCurrentLayerStack();
    paintcore::Layer* layer = stack ? stack->GetCurrentLayer() : nullptr;
    if (!layer || layer->GetTransformStatus() != 0)
        return false;
    // The paint core's record of the resampling joins the group when it
    // keeps one.
    *revertible = group && group->commandCount() > commands;
    return true;
}

void ZnSelect::keepBakedFloat(const ilTile& content, int x, int y)
{
    // The resampled pixels are the float's own now, where the preview
    // showed them: no transform is pending on them. The mask of the lift
    // and the source's kept pixels no longer match them (an unchanged
    // commit would put the source back over them); hit tests go by the
    // selection's box.
    floatTransform.setIdentity();
    inverseTransform.setIdentity();
    floatLayerX = float(x + content.x);
    floatLayerY = float(y + content.y);
    floatPivotX = floatLayerX + float(content.nx / 2);
    floatPivotY = floatLayerY + float(content.ny / 2);
    setMaskImage(nullptr);
    setOrigLayerImage(nullptr);
    // Only a failed commit keeps the float: it answers failure already, and
    // a preview that fails as well says so itself.
    static_cast<void>(applyTransformToLayer(floatTransform));
}

bool ZnSelect::commitFloatingLayer()
{
    if (transformPuck->isShown())
        transformPuck->hide();
    PaintManager& paint = PaintManager::Instance();
    const int floating = paint.GetLayerHandle(kCurrent, kCurrent);
    const bool unchanged = !transformed || floatTransform.isIdentity();
    if (unchanged && origLayerImage) {
        const int firstCommand = group ? group->commandCount() : 0;
        if (!switchProxy(group, false))
            return false;
        // The source takes its pixels back before the floating layer goes:
        // a copy the memory refuses (the paint core told the user) leaves
        // the selection afloat as it was, and nothing of the lift is lost.
        const int above = selectLayerBelow();
        const bool copied = paint.CopyImageIntoCurrentLayer(origLayerImage.get());
        paint.SetCurrentLayer(above, kCurrent, 1, 0);
        if (!copied) {
            // The take-back enters the proxy again; without a group the
            // unchanged float looks the same outside it, and its next
            // preview enters it.
            if (group)
                takeBackCommands(group, firstCommand);
            return false;
        }
        reset();
        paint.DeleteLayer(kCurrent);
        return true;
    }
    const int firstCommand = group ? group->commandCount() : 0;
    // The commit's record is in effect as it is made: a take-back undoes it.
    if (group)
        (new ZnXFormSelectionCommand(group, "XFormSelectionCommit", floatTransform, inverseTransform, floatTransform,
                                     inverseTransform, this, true))
            ->markDone();
    frameRedraws(group, true, "blockRedrawOnRedo");
    const float opacity = paint.GetLayerOpacity(kCurrent, kCurrent);
    const bool translucent = opacity != 1.0f;
    if (translucent) {
        performLayerTransparency(1.0f, opacity, currentPosition(), group, false);
        const int above = selectLayerBelow();
        performLayerTransparency(1.0f, opacity, currentPosition(), group, false);
        paint.SetCurrentLayer(above, kCurrent, 1, 0);
    }
    // Without a group to take back, both layers get their opacity back.
    const auto restoreOpacities = [&] {
        performLayerTransparency(opacity, 1.0f, currentPosition(), group, false);
        const int above = selectLayerBelow();
        performLayerTransparency(opacity, 1.0f, currentPosition(), group, false);
        paint.SetCurrentLayer(above, kCurrent, 1, 0);
    };
    bool revertible = true;
    if (!bakeFloatingTransform(&revertible)) {
        // Nothing is merged: the lifted pixels stay afloat, shown as the
        // preview showed them, and the selection stays as it was. Undone,
        // the commit's commands put back the opacities, the preview and
        // its transform (the first of them shows it again).
        if (group) {
            takeBackCommands(group, firstCommand);
            frameRedraws(nullptr, false, nullptr);
            return false;
        }
        if (translucent)
            restoreOpacities();
        // The preview enters the proxy again, or without working copies
        // only moves the float; the commit fails either way.
        static_cast<void>(applyTransformToLayer(floatTransform));
        frameRedraws(group, false, "blockRedrawOnUndo");
        return false;
    }
    // A merge the paint core refused (it told the user why) left both
    // layers as they were: the selection stays afloat.
    int placedX = 0, placedY = 0;
    ilImage* baked = paint.GetLayerImageAndOffset(&placedX, &placedY, floating);
    const ilTile content = baked ? paintcore::ImageBox(baked) : ilTile(0, 0, 0, 0, 0, 1);
    if (!paint.MergeLayerDown(floating)) {
        // Taken back, the commit's commands show the float as the preview
        // showed it, its pixels as they were lifted.
        if (group)
            takeBackCommands(group, firstCommand);
        if (!group && translucent)
            restoreOpacities();
        // Pixels resampled for good stay so, and the float goes on with
        // them; else the preview enters the proxy again.
        if (!revertible)
            keepBakedFloat(content, placedX, placedY);
        else if (!group)
            static_cast<void>(applyTransformToLayer(floatTransform));
        frameRedraws(nullptr, false, nullptr);
        return false;
    }
    reset();
    if (translucent)
        performLayerTransparency(opacity, 1.0f, currentPosition(), group, false);
    frameRedraws(group, false, "blockRedrawOnUndo");
    return true;
}
