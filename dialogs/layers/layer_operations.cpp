// What each layer command does: the warnings before it, the recorded
// action it becomes, and the dispatcher that carries the operation out
// through the paint core and the layer undo commands.
#include "dialogs/layers/layers_editor_controller.h"

#include "actions/undo/layer_actions.h"
#include "actions/undo/layer_commands.h"
#include "actions/undo/paint_core_undo.h"
#include "actions/undo/perform_command.h"
#include "actions/undo/undo_document_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "dialogs/layers/blend_mode_commands.h"
#include "dialogs/layers/layers_editor_actions.h"
#include "dialogs/text_layers/edit_text_layer_controller.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/actions/action_manager.h"
#include "services/preferences/user_preference.h"
#include "services/shell/wait_cursor.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool.h"
#include "windows/drawing/rtf_text_converter.h"
#include "windows/drawing/text_layer_image.h"

using paintcore::LayerTextObj;
using paintcore::PaintManager;

namespace {

// Passed as the stack index, this means the current stack. The bare -2 passed as a layer below
// means the current layer.
constexpr int kCurrentStack = -2;
constexpr int kTransformLayerTool = 4;
constexpr uint32_t kTextLayerBit = 0x4;
const char16_t kNoMemoryToDuplicate[] = u"There is not enough memory to duplicate the layer.\n";

PaintManager& paint() { return PaintManager::Instance(); }

// Null when no tool manager exists, so callers test the result before using it.
ZnSketchToolManager* toolManager() { return ZnSketchToolManager::exists() ? ZnSketchToolManager::instance() : nullptr; }

void setCurrentTool(int id)
{
    if (ZnSketchToolManager* tools = toolManager())
        tools->setCurrentTool(id);
}

void redrawCanvas()
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->redraw();
}

// Flags are looked up by handle, not by position, hence the two steps.
bool currentLayerIsText()
{
    const int handle = paint().GetLayerHandle(paint().GetCurrentLayerPosition(kCurrentStack), kCurrentStack);
    return (paint().GetLayerFlags(handle, kCurrentStack) & kTextLayerBit) != 0;
}

bool isHidden(int position) { return !paint().IsLayerVisible(position, kCurrentStack); }

// Releases a text object's reference when it goes out of scope.
struct TextRef {
    // Takes over a reference and never adds one: an object made with new needs its own Ref first.
    // It must not be copied, since each copy would Unref the same object.
    LayerTextObj* text = nullptr;
    ~TextRef()
    {
        if (text)
            text->Unref();
    }
};

}  // namespace

// Commands

void ZnLayersEditorController::performCommand(unsigned commandId)
{
    // An edit still open on the layer is finished first, so that the command works on the layer's
    // settled content.
    paint().FinishCurrentLayerEdit();
    switch (commandId) {
    case kAddLayer:
        runNewLayerOperation();
        break;
    case kRenameLayer:
        renameCurrentLayer();
        break;
    case kDeleteLayer:
        requestDeleteLayer();
        break;
    case kMergeDown:
        requestMergeDown();
        break;
    case kMergeAll:
        requestMergeAll();
        break;
    case kLockLayer:
    case kUnlockLayer:
    case kHideLayer:
    case kShowLayer:
    case kDuplicateLayer:
    case kLockTransparency:
    case kUnlockTransparency:
        requestLayerToggle(int(commandId));
        break;
    case kAddTextLayer:
        if (ZnSketchToolManager* tools = toolManager()) {
            if (tools->isStrokeShapeModeActive())
                tools->suspendStrokeShapeMode();
            tools->closeSymmetryAndGuides();
        }
        requestAddTextLayer();
        break;
    case kEditTextLayer:
        if (ZnSketchToolManager* tools = toolManager())
            tools->closeSymmetryAndGuides();
        editTextLayer();
        break;
    case kRasterizeTextLayer:
        requestRasterizeTextLayer();
        break;
    default:
        // The lookup compares only the command column of the table, not plainCommand. An id found
        // in no row is dropped here.
        if (blendModeCommand(int(commandId)))
            requestBlendMode(int(commandId));
        break;
    }
}

// Wraps the operation in an action for the action manager; performOperation is what carries it
// out. An index of -1 goes with operations that work on the current layer and ignore the position.
void ZnLayersEditorController::submitOperation(int operation, int layerIndex, const kyString::IString& text)
{
    kyActionManager::instance().submitAction(new ZnLayersEditorOperationAction(operation, layerIndex, text), true);
}

void ZnLayersEditorController::updateToolCursor()
{
    if (ZnSketchToolManager* tools = toolManager())
        if (kyTool* tool = tools->currentTool())
            tool->updateCursor(0, 0);
}

void ZnLayersEditorController::runNewLayerOperation() { submitOperation(kAddLayer, -1); }

void ZnLayersEditorController::requestDeleteLayer() { submitOperation(kDeleteLayer, -1); }

void ZnLayersEditorController::requestLayerToggle(int operation)
{
    submitOperation(operation, currentPosition());
    if (operation != kDuplicateLayer)
        updateToolCursor();
}

void ZnLayersEditorController::requestBlendMode(int operation)
{
    // The position is fixed when the request is made and travels with the action, because the
    // blend case of performOperation looks the layer up by it.
    submitOperation(operation, currentPosition());
    markDocumentModified();
    updateToolCursor();
}

void ZnLayersEditorController::requestMergeDown()
{
    const int p = paint().GetCurrentLayerPosition(kCurrentStack);
    // Positions start at 1, so the lowest layer has nothing beneath it to merge into.
    if (p <= 1)
        return;
    // The question appears only if one of the two layers is hidden, and declining leaves both as
    // they were.
    if ((isHidden(p) || isHidden(p - 1)) &&
        !confirmWarning(u"Warning: Merging hidden layer", u"The information on the hidden layer(s) will be lost."))
        return;
    submitOperation(kMergeDown, -1);
}

void ZnLayersEditorController::requestMergeAll()
{
    const int count = paint().GetLayerCount(kCurrentStack);
    // Asks at most once. With layer 1 plain, 2 locked and 3 hidden, the warning comes at 2; a yes
    // breaks out of the loop without looking at 3, and a no abandons the merge. If no layer is
    // locked or hidden, nothing is asked.
    for (int i = 1; i <= count; ++i) {
        if (!paint().IsLayerLocked(i, kCurrentStack) && !isHidden(i))
            continue;
        if (!confirmWarning(u"Warning: Merging locked/hidden layer",
                            u"One or more layers are hidden and/or locked.\nInformation on hidden layers will be "
                            u"lost.\nInformation on locked layers will be flattened into the image."))
            return;
        break;
    }
    submitOperation(kMergeAll, -1);
}

void ZnLayersEditorController::requestRasterizeTextLayer()
{
    if (currentLayerIsText())
        submitOperation(kRasterizeTextLayer, -1);
}

void ZnLayersEditorController::requestAddTextLayer()
{
    // List refreshes are held off while the editor is open; the matching call at the end must be
    // reached on both outcomes.
    blockRefresh(true, true);
    TextRef edited;
    if (runTextEditor(edited.text) && edited.text) {
        // An operation carries only a string, so the text travels as RTF and addTextLayer converts
        // it back into a text object.
        submitOperation(kAddTextLayer, -1, RtfTextConverter::instance().textObjToRtf(*edited.text));
        refresh(true, false);
        setCurrentTool(kTransformLayerTool);
    }
    blockRefresh(false, true);
}

void ZnLayersEditorController::editTextLayer()
{
    if (!currentLayerIsText())
        return;
    LayerTextObj* current = paint().GetLayerTextObj(paint().GetLayerHandle(-2, kCurrentStack));
    if (!current)
        return;
    // The editor works on a copy, so cancelling leaves the layer's own text untouched. Ref
    // supplies the reference that TextRef gives back on every way out.
    TextRef edited{new LayerTextObj(*current)};
    edited.text->Ref();
    if (!runTextEditor(edited.text) || !edited.text)
        return;
    // The extent is measured upright and unscaled.
    float scaleX = 1, scaleY = 1;
    // Scale and angle are saved here and put back after measuring. Text at scale 2 turned by 30
    // degrees is measured at scale 1 and angle 0, and then gets 2 and 30 again.
    edited.text->GetScale(&scaleX, &scaleY);
    const float angle = edited.text->GetAngle();
    edited.text->SetScale(1.0f, 1.0f);
    edited.text->SetAngle(0.0f);
    // Unmeasured (the memory refused the drawing), the text keeps the
    // extent it had; the picture's update then tells the painter.
    const RasterizedText measured = rasterizeLayerText(*edited.text, false);
    if (!measured.refused)
        edited.text->SetExtent(float(measured.width), float(measured.height));
    edited.text->SetScale(scaleX, scaleY);
    edited.text->SetAngle(angle);
    // Pending tool work is finished before the old text is read, since it may still change the
    // layer. That is also why the text object is fetched again instead of reusing current.
    if (ZnSketchToolManager* tools = toolManager())
        tools->finishPendingOperations(true);
    LayerTextObj* now = paint().GetLayerTextObj(paint().GetLayerHandle(-2, kCurrentStack));
    // The undo side needs a copy of its own, as the layer's live object is about to change. It is
    // null if the layer no longer has a text object.
    TextRef old{now ? new LayerTextObj(*now) : nullptr};
    if (old.text)
        old.text->Ref();
    kyActionManager::instance().submitAction(new ZnEditTextLayerAction(old.text, edited.text), true);
    // The picture is redrawn only after the action has been submitted with the new text.
    updateTextLayerImage(paint().GetLayerHandle(-2, kCurrentStack));
    setCurrentTool(kTransformLayerTool);
}

void ZnLayersEditorController::renameCurrentLayer()
{
    const int p = currentPosition();
    const int handle = paint().GetLayerHandle(-2, stackIndex);
    // Gives the rename dialog its own copy of the layer's icon, or an empty reference when the
    // layer has none yet.
    auto iconCopy = [&]() -> ilImageRef {
        ilImage* icon = paint().GetLayerThumbnailImage(handle, stackIndex);
        return icon ? ilImageRef(new ilMBMemoryImg(icon)) : ilImageRef();
    };
    ZnLayerNameEdit edit;
    edit.icon = iconCopy();
    if (!edit.icon) {
        // Building the row makes the icon.
        buildRowImage(p, false, false, false, false, false);
        edit.icon = iconCopy();
    }
    rowScreenPosition(p, edit.x, edit.y);
    // A nonzero editor flag means that the layer keeps its own display choices: bit 0x80 for the
    // name and 0x20 for the thumbnail. Otherwise the preferences decide, both true by default.
    // Flags of 0xA1, for example, show both.
    if (paint().GetLayerEditorFlag(-2, kCurrentStack)) {
        const uint32_t flags = paint().GetLayerFlags(handle, stackIndex);
        edit.textVisible = (flags & 0x80) != 0;
        edit.thumbnailVisible = (flags & 0x20) != 0;
    } else {
        edit.textVisible = *kyUserPreferenceBool::registerOrGet(u"Display Layer Text Name", true);
        edit.thumbnailVisible = *kyUserPreferenceBool::registerOrGet(u"Display Layer Thumbnail", true);
    }
    if (const char* name = paint().GetLayerName(-2, kCurrentStack))
        edit.name = kyString::IString(name, kyString::UTF8Encoding);
    // Without an icon, even after the row was built, the dialog is not opened and nothing is
    // renamed.
    if (edit.icon && runNameLayer(edit))
        kyActionManager::instance().submitAction(
            new ZnRenameLayerAction(edit.textVisible, edit.thumbnailVisible, edit.name, edit.icon.get(), p), true);
    redrawCanvas();
}

void ZnLayersEditorController::mergeDownIfTextLayer()
{
    if (currentLayerIsText())
        mergeDown();
}

// The dispatcher

int ZnLayersEditorController::performOperation(int operation, int position, const kyString::IString& text)
{
    switch (operation) {
    case kAddLayer: {
        kyWaitCursor wait;
        paint().AddLayer(nullptr, nullptr, 0, 1, 1, kCurrentStack, 0, 0, 0, -2, 1, 0, 1);
        // The new row takes its display flags from the preferences.
        paint().SetLayerEditorFlag(0, -2, kCurrentStack);
        break;
    }
    case kDeleteLayer:
        paint().DeleteLayer(stackIndex);
        break;
    case kMergeDown:
        mergeDown();
        break;
    case kMergeAll:
        mergeAll();
        break;
    case kLockLayer:
    case kUnlockLayer:
        performLockLayer(operation == kLockLayer, position);
        break;
    case kHideLayer:
    case kShowLayer:
        performHideLayer(operation == kHideLayer, position);
        break;
    case kDuplicateLayer:
        // With a current layer, only a copy the memory refused fails: no
        // layer and no undo step are added.
        if (paint().DuplicateCurrentLayer(1, kCurrentStack))
            redrawCanvas();
        else if (paint().GetCurrentLayerPosition(kCurrentStack) > 0)
            PaintCoreHostCallbacks::reportToUser(kNoMemoryToDuplicate);
        break;
    case kLockTransparency:
    case kUnlockTransparency:
        performPreserveTransparency(operation == kLockTransparency, position);
        break;
    case kAddTextLayer:
        addTextLayer(text);
        break;
    case kRasterizeTextLayer:
        rasterizeTextLayer();
        // rasterizeTextLayer has already refreshed the list, so the common refresh is skipped.
        return 0;
    default:
        // The blend mode is set by handle, so the position is converted first. The stack is then
        // invalidated before the view update, so that the new mode shows. An unknown operation
        // changes no layer and only refreshes the list.
        if (const ZnBlendModeCommand* blend = blendModeCommand(operation)) {
            const int handle = paint().GetLayerHandle(position, kCurrentStack);
            paint().SetLayerBlendMode(int(blend->mode), handle, kCurrentStack);
            paint().InvalidateCurrentStack(1, 1);
            paint().UpdateCurrentView();
        }
        break;
    }
    refresh(true, false);
    return 0;
}

void ZnLayersEditorController::addTextLayer(const kyString::IString& rtf)
{
    // Empty text, or RTF that yields no text object, adds no layer.
    if (rtf.length() == 0)
        return;
    TextRef obj{RtfTextConverter::instance().rtfToTextObj(rtf)};
    if (!obj.text)
        return;
    ZnSketchViewController* view = ZnSketchViewController::current();
    const float scale = view ? view->displayScale() : 1.0f;
    float boxWidth = 0, boxHeight = 0;
    ZnEditTextLayerController& texts = ZnEditTextLayerController::instance();
    texts.getTextBoxSize(boxWidth, boxHeight);
    // The steps after this reach the new layer as the current one, so it has to be added before
    // they run.
    paint().AddTextLayer(obj.text, int(boxWidth), int(boxHeight), stackIndex);
    texts.setCurrentLayerTextObj(obj.text);
    const RasterizedText measured = rasterizeLayerText(*obj.text, false);
    float w = float(measured.width), h = float(measured.height);
    // When the drawing was refused there is no measured size, so the extent the object already
    // holds is used for centring.
    if (measured.refused)
        obj.text->GetExtent(&w, &h);
    else
        obj.text->SetExtent(w, h);
    int cx = 0, cy = 0, cw = 0, ch = 0;
    paint().GetCanvasSize(&cx, &cy, &cw, &ch, kCurrentStack);
    // Half the space left over centres the scaled text. On a canvas 1000 wide, text 200 wide at
    // scale 2 gives (1000 - 400) >> 1 = 300. Text wider than the canvas gives a negative offset,
    // so it overhangs both sides: 1200 gives -100.
    const int dx = (cw - int(w * scale)) >> 1;
    const int dy = (ch - int(scale * h)) >> 1;
    const float centre[2] = {float(cx + cw / 2), float(cy + ch / 2)};
    // The text object stores the centre point, while the placement below takes the offset of the
    // corner.
    obj.text->SetPosition(centre);
    obj.text->SetScale(scale, scale);
    PaintManager::LayerPlacement placement;
    placement.transform.setIdentity();
    placement.x = float(dx + cx);
    placement.y = float(dy + cy);
    placement.position = -2;
    placement.updateView = 1;
    placement.unconstrained = 0;
    paint().TransformLayer(placement, kCurrentStack);
    // Done last, so that the picture is made from the final extent, position and scale.
    updateTextLayerImage(paint().GetLayerHandle(-2, kCurrentStack));
}

// Multi-step operations

void ZnLayersEditorController::beginMergeGroup()
{
    blockRefresh(true, true);
    kyUndo::Manager* manager = kyUndo::Manager::global();
    // Recorded steps of the merge gather in one group, so that they can be undone or withdrawn
    // together. Each call needs its endMergeGroup, which also lifts the refresh block.
    setOpenUndoGroup(manager ? manager->newGroup("Merge Layers", false) : nullptr);
}

// A merge the paint core refused (it has told the painter why) leaves no
// undo step: the hidden layers cleared or deleted for it are brought back.
void ZnLayersEditorController::endMergeGroup(bool merged)
{
    // Fetched before the open group is cleared, because the pointer is still needed to withdraw
    // it. The withdrawal comes before the refresh, so the list is drawn with the layers brought
    // back.
    kyUndo::Group* group = openUndoGroup();
    setOpenUndoGroup(nullptr);
    if (!merged && group)
        withdrawUndoGroup(group);
    blockRefresh(false, true);
    refresh(true, false);
    redrawCanvas();
}

// Empties the current layer and the one below if they are hidden, so that their pixels do not show
// up in the merged result. Returns false as soon as a clear fails.
bool ZnLayersEditorController::clearHiddenForMergeDown()
{
    const int p = currentPosition();
    if (isHidden(p) && !paint().ClearLayer(stackIndex))
        return false;
    if (p >= 2 && isHidden(p - 1)) {
        // ClearLayer works on the current layer, so the one below is made current for the moment.
        // The original is selected again even after a failed clear, because the merge starts from
        // it.
        paint().SetCurrentLayer(p - 1, stackIndex, 1, 0);
        const bool cleared = paint().ClearLayer(stackIndex);
        paint().SetCurrentLayer(p, stackIndex, 1, 0);
        return cleared;
    }
    return true;
}

void ZnLayersEditorController::mergeDown()
{
    beginMergeGroup();
    // A hidden layer the paint core could not clear (it told the painter)
    // is not merged.
    const bool merged = clearHiddenForMergeDown() && paint().MergeLayerDown(-2);
    // If the merged layer still carries the text bit, it is turned into plain pixels while the
    // undo group is open, so that this belongs to the same step.
    if (merged && currentLayerIsText())
        rasterizeTextLayer();
    endMergeGroup(merged);
}

void ZnLayersEditorController::deleteHiddenLayers()
{
    // Runs from the top down, because deleting a layer lowers the positions of those above it.
    // With 2 and 3 hidden, 3 goes first and 2 keeps its number; going upwards, the old 3 would
    // become 2 and be passed over.
    for (int n = paint().GetLayerCount(stackIndex); n >= 1; --n) {
        if (paint().IsLayerVisible(n, stackIndex))
            continue;
        // DeleteLayer takes no position, so the hidden layer must be made current first.
        paint().SetCurrentLayer(n, stackIndex, 1, 0);
        paint().DeleteLayer(stackIndex);
    }
}

void ZnLayersEditorController::mergeAll()
{
    beginMergeGroup();
    // Hidden layers are removed inside the group, so a refused merge brings them back.
    deleteHiddenLayers();
    const bool merged = paint().MergeVisibleLayers(stackIndex);
    if (merged) {
        // The merged layer's icon is made again from its new content.
        paint().SetLayerImage(nullptr, -2, stackIndex);
        // The result is made visible and unlocked whatever state the merged layers were in.
        paint().SetLayerVisible(1, -2, stackIndex, 1);
        paint().SetLayerLocked(0, -2, stackIndex);
        if (currentLayerIsText())
            rasterizeTextLayer();
    }
    updateLayerCounter();
    endMergeGroup(merged);
}

void ZnLayersEditorController::rasterizeTextLayer()
{
    // The undo record is pushed before the flags change, so that it holds the layer while it is
    // still text.
    blockRefresh(true, true);
    // The record comes with a reference of its own, the database keeps another.
    if (paint().IsUndoEnabled())
        if (paintcore::PntUndoLayerStack* record = paint().PushStackUndo(stackIndex, true))
            record->release();
    // The text layer's flag word without the text bit: its pixels stay.
    paint().SetLayerFlags(0xA1, -2, kCurrentStack);
    blockRefresh(false, true);
    paint().UpdateLayerFlags(kCurrentStack);
    refresh(false, false);
}

void ZnLayersEditorController::reorderLayers(int source, int destination)
{
    if (source == destination)
        return;
    blockRefresh(true, true);
    paint().SetCurrentLayer(source, stackIndex, 1, 0);
    // Moving up passes one more than the destination, since the layer's old place below closes up:
    // from 2 to 4 passes 5. Moving down needs no correction: from 4 to 2 passes 2.
    paint().MoveCurrentLayerTo(source < destination ? destination + 1 : destination);
    blockRefresh(false, true);
    paint().UpdateLayerFlags(kCurrentStack);
    refresh(false, false);
}
