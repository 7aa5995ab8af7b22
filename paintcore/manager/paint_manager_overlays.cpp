// The facade's overlay colours, boxes of the selection mask, and the small
// painting helpers: the marker spacing factor, the stamp profile override
// and the colour jitter settings.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/stamps/stamp.h"

namespace paintcore {

namespace {

// Runs the fallback colours below through snap(), the same step GetLayerOverlayColor applies to
// what it returns.
kyColorRGBA Snapped(float r, float g, float b, float a)
{
    kyColorRGBA color(r, g, b, a);
    color.snap();
    return color;
}

}  // namespace

void PaintManager::SetSelectionOverlayColor(const kyColorRGBA& color, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetSelectionTint(color);
}

// Without a stack the caller still gets a usable colour, half blue at half opacity. Its alpha of
// 0.5 matches what GetSelectionOverlayOpacity answers in that case.
void PaintManager::GetSelectionOverlayColor(kyColorRGBA* out, int stackIndex) const
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->GetSelectionTint(out);
    else
        *out = Snapped(0.0f, 0.0f, 0.5f, 0.5f);
}

float PaintManager::GetSelectionOverlayOpacity(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetSelectionOverlayOpacity() : 0.5f;
}

void PaintManager::SetMaskOverlayColor(const kyColorRGBA& color, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetMaskTint(color);
}

void PaintManager::GetMaskOverlayColor(kyColorRGBA* out, int stackIndex) const
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->GetMaskTint(out);
    else
        *out = Snapped(0.5f, 0.0f, 0.0f, 0.5f);
}

void PaintManager::SetMaskOverlayOpacity(float opacity, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetMaskOverlayOpacity(opacity);
}

float PaintManager::GetMaskOverlayOpacity(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetMaskOverlayOpacity() : 0.5f;
}

// The pointer returned leads to the layer's own colour, not to the argument, so it must not
// outlive the layer. Null means there is no layer at that position.
const kyColorRGBA* PaintManager::SetLayerOverlayColor(const kyColorRGBA& color, int position, int stackIndex)
{
    Layer* layer = FindLayerAt(position, stackIndex);
    if (!layer)
        return nullptr;
    layer->SetOverlayColor(color);
    return &layer->GetOverlayColor();
}

void PaintManager::GetLayerOverlayColor(kyColorRGBA* out, int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    *out = stack ? stack->GetLayerOverlayColor(position) : Snapped(0.5f, 0.0f, 0.0f, 0.5f);
    // Applied to the stack's answer as well as to the fallback, so the caller gets a snapped
    // colour on both paths.
    out->snap();
}

void PaintManager::SetLayerOverlayOpacity(float opacity, int position, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetLayerOverlayOpacity(position, opacity);
}

float PaintManager::GetLayerOverlayOpacity(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetLayerOverlayOpacity(position) : 0.5f;
}

// Full coverage is selected, which the mask holds as 0.
void PaintManager::FillSelectionBox(int stackIndex, const ilTile& box)
{
    // The two false arguments mean that the mask is not trimmed first and that no undo record is
    // asked for. The result is dropped, so a caller cannot tell here whether the box was filled.
    ChangeSelection(
        stackIndex, false, [&](LayerStack& s) { return s.SelectBox(box); }, false);
}

bool PaintManager::ClearSelectionBox(int stackIndex, const ilTile& box)
{
    // ChangeSelection also answers true when there is no selection layer, so false here means a
    // change that was tried and failed.
    if (!ChangeSelection(
            stackIndex, false, [&](LayerStack& s) { return s.DeselectBox(box); }, false))
        return false;
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->InvalidateBelow();
    return true;
}

void PaintManager::SelectSelectionLayer(int stackIndex)
{
    LeaveCurrentProxy();
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SelectSelectionLayer();
}

bool PaintManager::IsSelectionActive(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->IsSelectionActive();
}

// Both outputs are set before the lookup, so a missing stack reads as empty with a box of no size.
void PaintManager::GetSelectionBounds(int stackIndex, uint8_t* empty, ilTile* box)
{
    *empty = 1;
    *box = ilTile(0, 0, 0, 0, 0, 1);
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    int x = 0, y = 0, width = 0, height = 0;
    stack->GetSelectionBounds(empty, &x, &y, &width, &height);
    *box = ilTile(x, y, 0, width, height, 1);
}

// The position is absolute, unlike OffsetSelectionLayer, which adds to the present one. The
// unnamed byte has no effect.
LayerStack* PaintManager::PlaceSelectionLayer(float x, float y, uint8_t, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (stack)
        stack->SetSelectionLayerOffset(x, y, 0);
    return stack;
}

// The factor rises in two straight pieces that meet at their ends, so the spacing does not jump as
// the size changes. It is 0.3 up to size 8, 0.55 at 14, 0.8 at 20, 0.9 at 30 and 1 from 40 on.
// Other tools than a marker blend, and a missing stack, get 1.
float PaintManager::GetMarkerSizeFactor(float size)
{
    PaintOps* ops = currentStack ? currentStack->GetCurrentPaintOps() : nullptr;
    if (!ops || !ops->is_marker_blend() || size > 40.0f)
        return 1.0f;
    // The tests run from large to small, so each needs only its lower bound; swapping them would
    // send size 30 into the wrong piece.
    if (size >= 20.0f)
        return 0.8f + 0.2f * (size - 20.0f) / 20.0f;
    if (size >= 8.0f)
        return 0.3f + 0.5f * (size - 8.0f) / 12.0f;
    return 0.3f;
}

// Passing null removes the override. The answer is 0 in every case.
int PaintManager::SetStampProfileOverride(GenericFunction* function)
{
    if (function != profileOverride.get())
        profileOverride = function;
    return 0;
}

void PaintManager::ClearStampTexture()
{
    // The image is held in two places, the parameters and the live stamp, and both must let go of
    // it. The stamp may not exist yet.
    paintParms.SetStampImage(nullptr);
    if (stamp)
        stamp->SetTexture(nullptr);
}

void PaintManager::ClearSourceImage() { paintParms.SetSecondImage(nullptr); }

void PaintManager::ClearStrokePendingIfSet()
{
    if (strokePending)
        ClearStrokePending();
}

// The amounts are stored as given, without a range check, in the order hue, saturation, lightness.
void PaintManager::SetColorJitterAmounts(float hue, float saturation, float lightness)
{
    colourJitterAmounts[0] = hue;
    colourJitterAmounts[1] = saturation;
    colourJitterAmounts[2] = lightness;
}

}  // namespace paintcore
