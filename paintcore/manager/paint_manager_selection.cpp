// The facade's selection entries. In the mask 0 means selected and 255 not
// selected: clearing the selection selects everything (nothing restricts
// painting) and committing it leaves nothing selected. Each mask change is
// made on a copy-on-write picture of the selection's own and recorded once
// whole; one that fails gives the selection its picture back.

#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/pending_change.h"

namespace paintcore {

namespace {

// These reach the smoother only when ResetLassoPath builds one, so a path already under way keeps
// the values it started with.
constexpr float kLassoGain = 0.9f;
constexpr float kLassoDamping = 0.921f;
constexpr int kLassoWindow = 6;

const char16_t kNoMemoryToCopyIn[] = u"There is not enough memory to put the image into the layer.\n";
const char16_t kNotCopiedIn[] = u"The image could not be put into the layer.\n";

}  // namespace

const PaintManager::EditFailureTexts PaintManager::kSelectionNotMade = {
    u"There is not enough memory to make this selection.\n", u"The selection could not be made.\n"};

// The common path of the mask edits in this file. A change answers 0 for success, and any other
// status makes the edit fail. With no stack or no selection layer the change is not called and the
// answer is true, so true does not prove that a mask was altered.
bool PaintManager::ChangeSelection(int stackIndex, bool shrinkFirst, const std::function<int(LayerStack&)>& change,
                                   bool record)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    Layer* selection = stack ? stack->GetSelectionLayer() : nullptr;
    if (!selection)
        return true;
    // Trimming comes before EditWhole, so the edit starts from the trimmed layer.
    if (shrinkFirst)
        selection->ShrinkWrap(true, true);
    return EditWhole(
        stackIndex, stack, selection, [&] { return change(*stack); }, kSelectionNotMade, record);
}

// False has two meanings, told apart by refused: an empty selection leaves it false, a mask change
// that failed sets it to true. A stack without a selection layer counts as done and answers true.
bool PaintManager::CommitSelectionLayer(int stackIndex, bool* refused)
{
    if (refused)
        *refused = false;
    LayerStack* stack = ResolveLayerStack(stackIndex);
    Layer* selection = stack ? stack->GetSelectionLayer() : nullptr;
    if (!selection)
        return true;
    // The layer is trimmed first so that the bounds tested next are those of its remaining content
    // and not of a larger picture.
    selection->ShrinkWrap(true, true);
    ilTile bounds;
    selection->GetBounds(&bounds, false);
    if (bounds.empty())
        return false;
    if (ChangeSelection(stackIndex, false, [](LayerStack& s) { return s.ClearSelectionMask(); }))
        return true;
    if (refused)
        *refused = true;
    return false;
}

// The names cross between the facade and the stack: this calls the stack's ResetSelectionMask,
// while the stack's own ClearSelectionMask serves CommitSelectionLayer.
void PaintManager::ClearSelectionMask(int stackIndex)
{
    ChangeSelection(stackIndex, false, [](LayerStack& s) { return s.ResetSelectionMask(); });
}

void PaintManager::SelectAllButRect(const ilTile& box, int stackIndex)
{
    // Both of the "all but" entries ask for the trim first; the "only" entries do not.
    ChangeSelection(stackIndex, true, [&](LayerStack& s) { return s.SelectAllButBox(box); });
}

bool PaintManager::SelectRect(const ilTile& box, int stackIndex)
{
    return ChangeSelection(stackIndex, false, [&](LayerStack& s) { return s.SelectOnlyBox(box); });
}

void PaintManager::SelectAllButImage(ilImage* image, int stackIndex)
{
    ChangeSelection(stackIndex, true, [&](LayerStack& s) { return s.SelectAllButImage(image); });
}

void PaintManager::SelectImage(ilImage* image, int stackIndex)
{
    ChangeSelection(stackIndex, false, [&](LayerStack& s) { return s.SelectOnlyImage(image); });
}

void PaintManager::AddImageToSelection(ilImage* image, float x, float y, int stackIndex)
{
    ChangeSelection(stackIndex, false, [&](LayerStack& s) { return s.AddImageToSelection(image, x, y); });
}

void PaintManager::SubtractImageFromSelection(ilImage* image, float x, float y, int stackIndex)
{
    ChangeSelection(stackIndex, false, [&](LayerStack& s) { return s.SubtractImageFromSelection(image, x, y); });
}

void PaintManager::CreateSelectionLayer(ilImage* image, float x, int y, int stackIndex)
{
    ChangeSelection(stackIndex, false, [&](LayerStack& s) {
        s.CreateSelectionLayer(image, x, float(y));
        return 0;
    });
}

// The copy's status leaves through the captured variable and not through the lambda. A missing
// selection, a null image and empty bounds all answer 0 with nothing copied.
int PaintManager::CopySelectionToImage(ilImage* image, int stackIndex)
{
    int status = 0;
    ChangeSelection(stackIndex, false, [&](LayerStack& s) {
        ilTile bounds;
        s.GetSelectionLayer()->GetBounds(&bounds, false);
        if (image && !bounds.empty())
            status = CopyBox(image, s.GetSelectionLayer()->GetColorImage(), bounds);
        // The mask was only read, so a failed copy into the image must not make ChangeSelection
        // treat the selection as damaged.
        return 0;
    });
    return status;
}

bool PaintManager::FillSelectionStroke(const float* points, int count, int stackIndex)
{
    return ChangeSelection(stackIndex, false, [&](LayerStack& s) { return s.FillSelectionPolygon(points, count); });
}

int PaintManager::ApplySelectionToLayer(int handle)
{
    LayerStack* stack = nullptr;
    Layer* layer = FindLayerAnywhere(handle, &stack, nullptr);
    return layer ? stack->CopySelectionToLayer(layer) : 0;
}

// The handle decides which stack is used. An unknown handle answers 0, and a stack without a
// selection layer runs the copy directly, as there is no earlier picture to keep.
int PaintManager::SelectFromLayer(int handle)
{
    LayerStack* stack = nullptr;
    int stackIndex = 0;
    Layer* layer = FindLayerAnywhere(handle, &stack, &stackIndex);
    Layer* selection = layer ? stack->GetSelectionLayer() : nullptr;
    if (!selection)
        return layer ? stack->CopyMaskLayerToSelection(layer) : 0;
    // The caller is answered the copy's status and tells it; the selection
    // keeps the picture it had.
    KeptLayers kept;
    // Must come before the copy, since PutBack can only restore what was kept beforehand.
    kept.Keep(selection);
    const int status = stack->CopyMaskLayerToSelection(layer);
    if (status)
        kept.PutBack();
    return status;
}

void PaintManager::AddLayerToSelection(int handle)
{
    LayerStack* stack = nullptr;
    int stackIndex = 0;
    // The stack index found with the layer is passed on, so the layer and the selection belong to
    // the same stack. The last argument asks for no undo record.
    if (Layer* layer = FindLayerAnywhere(handle, &stack, &stackIndex))
        ChangeSelection(
            stackIndex, false, [&](LayerStack& s) { return s.AddLayerToSelection(layer); }, false);
}

void PaintManager::SubtractLayerFromSelection(int handle)
{
    LayerStack* stack = nullptr;
    int stackIndex = 0;
    if (Layer* layer = FindLayerAnywhere(handle, &stack, &stackIndex))
        ChangeSelection(
            stackIndex, false, [&](LayerStack& s) { return s.SubtractLayerFromSelection(layer); }, false);
}

void PaintManager::SetSelectionLayerActive(int stackIndex, uint8_t on)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetSelectionLayerActive(on != 0);
}

ilImage* PaintManager::GetSelectionMaskImage(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetSelectionMaskImage() : nullptr;
}

void PaintManager::OffsetSelectionLayer(float dx, float dy, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    Layer* selection = stack ? stack->GetSelectionLayer() : nullptr;
    if (!selection)
        return;
    float x = 0.0f, y = 0.0f;
    // The offset is read as floats so that small moves add up: 10.25 moved by 0.5 gives 10.75,
    // where a whole-number offset would lose the fraction.
    selection->GetOffsetF(&x, &y);
    stack->SetSelectionLayerOffset(x + dx, y + dy, 0);
}

// The option itself changes nothing in the stack; the selection is taken
// out of play around it all the same.
void PaintManager::SetSelectionOption(uint8_t, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    // Must be read before the layer is switched off, or the old state would be lost. A selection
    // that was inactive stays inactive.
    const bool wasActive = stack->IsSelectionActive();
    stack->SetSelectionLayerActive(false);
    if (wasActive)
        stack->SetSelectionLayerActive(true);
}

// Starts a new path by dropping the old smoother with all its points. It has to be called before
// GetLassoPath, which answers null until a smoother exists.
void PaintManager::ResetLassoPath() { lassoSmoother.reset(new PathSmoother(kLassoGain, kLassoDamping, kLassoWindow)); }

// Feeds one raw point in and hands out the smoothed points that are ready, as x and y pairs: point
// 3 lies at indexes 6 and 7. The result is the manager's own buffer, overwritten by the next call,
// so the caller must copy what it wants to keep. A non-null result can still come with a count of
// 0.
const float* PaintManager::GetLassoPath(float x, float y, int* count)
{
    *count = 0;
    if (!lassoSmoother)
        return nullptr;
    lassoSmoother->AddPoint(x, y);
    float px = 0.0f, py = 0.0f;
    // The limit is tested first, so no point is asked of the smoother when the buffer has no room
    // for it.
    while (*count < kLassoPoints && lassoSmoother->NextPoint(px, py)) {
        lassoPoints[2 * *count] = px;
        lassoPoints[2 * *count + 1] = py;
        ++*count;
    }
    return lassoPoints;
}

void PaintManager::FillCurrentLayer(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack || !PaintStaysMasked(*stack))
        return;
    // The record has to be made while the layer still holds its old pixels. Without a record the
    // fill goes ahead all the same.
    fillUndo = MakeLayerUndo(stackIndex, stack, stack->GetCurrentLayer());
    if (fillUndo)
        if (PntUndoDatabase* database = GetUndoDatabase())
            database->Push(fillUndo.get());
    stack->FillCurrentLayer();
    EndEdit();
}

void PaintManager::FillCheckerboard(int squares, int stackIndex)
{
    LeaveCurrentProxy();
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->FillCheckerboard(squares);
}

// When no stack holds the handle, out is left as it was, so the caller should test the returned
// pointer and not out.
ilImage* PaintManager::GetLayerRegionImage(ilImageRef& out, int* x, int* y, int handle, uint8_t onBackground,
                                           uint8_t insideSelection, uint8_t backgroundFirst)
{
    LayerStack* stack = FindStackOfLayer(handle);
    if (!stack)
        return nullptr;
    return stack->GetLayerRegionImage(out, x, y, handle, onBackground, insideSelection, backgroundFirst).get();
}

bool PaintManager::CopyImageIntoCurrentLayer(ilImage* image)
{
    LayerStack* stack = currentStack;
    Layer* layer = stack ? stack->GetCurrentLayer() : nullptr;
    if (!image || !layer)
        return false;
    // A copy that is not whole gives the layer its picture back.
    KeptLayers kept;
    kept.Keep(layer, !IsUndoEnabled());
    // Made before the copy but pushed only after it succeeds, so a failed copy leaves no step in
    // the undo history.
    ky::RefPtr<PntUndoStroke> record = MakeLayerUndo(currentIndex, stack, layer);
    ilTile box = ImageBox(image);
    if (ilImage* color = layer->GetColorImage())
        if (const int status = CopyBox(color, image, box)) {
            kept.PutBack();
            PaintCoreHostCallbacks::reportToUser(status == ilNoMemory ? kNoMemoryToCopyIn : kNotCopiedIn);
            return false;
        }
    // The copy needed the box in the image's coordinates, while the dirty rectangle is wanted in
    // those of the canvas. A box at 0, 0 in a layer offset by 20, 30 is reported at 20, 30.
    box.x += layer->GetOffsetX();
    box.y += layer->GetOffsetY();
    AddDirtyRect(box, currentIndex);
    stack->UpdateView();
    if (record)
        if (PntUndoDatabase* database = GetUndoDatabase())
            database->Push(record.get());
    EndEdit();
    return true;
}

void PaintManager::InvertMaskLayer(int position, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    LeaveCurrentProxy();
    // Looked up after the proxy is left, so that the layer tested is the one the edit will work
    // on.
    Layer* layer = stack->FindLayer(position);
    if (!layer || !layer->IsMask())
        return;
    EditWhole(
        stackIndex, stack, layer, [&] { return stack->InvertMaskLayer(position); }, kSelectionNotMade, true);
}

// kCurrent takes the place of a position and is passed to the stack unchanged, both for the lookup
// and for the inversion.
void PaintManager::InvertCurrentMaskLayer(int stackIndex) { InvertMaskLayer(LayerStack::kCurrent, stackIndex); }

}  // namespace paintcore
