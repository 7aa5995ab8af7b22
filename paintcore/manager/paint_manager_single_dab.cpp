// One dab at a point, outside any stroke: the click of a brush. The layer is
// put in proxy mode for it, and the proxy period ends after the view has
// drawn the dab.

#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/proxy_parms.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_values.h"
#include "paintcore/stamps/profile_factory.h"
#include "paintcore/stamps/stamp.h"

#include <algorithm>

namespace paintcore {

namespace {

const char16_t kNoMemoryToPaintDab[] = u"There is not enough memory to paint the brush mark.\n";
const char16_t kDabNotPainted[] = u"The brush mark could not be painted.\n";

}  // namespace

bool PaintManager::StampOnce(float x, float y, float radius, float opacity, float squish, float angle)
{
    LayerStack* stack = currentStack;
    if (paintParms.smear || !stack || stack->IsLayerLocked(LayerStack::kCurrent) ||
        !stack->IsLayerVisible(LayerStack::kCurrent) || !PaintStaysMasked(*stack))
        return false;
    stampOnceBusy = 1;
    radius = std::max(radius, 1.0f);
    squish = LimitSquish(squish, radius);

    stack->ExitProxyIfActive();
    stack->SetEditing(strokeMode == 3 || strokeMode == 4);
    ProxyParms proxy(1, 1);
    const int32_t position = stack->GetCurrentLayerPosition();
    // Working copies that cannot be made leave the layer as it was, and the
    // stack has told the painter why: no dab is painted then.
    PaintOps* ops = stack->EnterProxy(proxy, 1, &position) ? stack->GetCurrentPaintOps() : nullptr;
    int status = ops ? 0 : -1;
    if (ops) {
        SetStackDisplayFlags(kCurrentStack, 1, 1);
        ViewToLayer(&x, &y, LayerStack::kCurrent, kCurrentStack);
        ops->set_stamp(nullptr, nullptr);
        if (profileOverride) {
            stamp->SetProfile(profileOverride.get());
        } else {
            ResourceRef<GenericFunction> profile(
                MakeProfileFromSelector(paintParms.profile, 0.5f * (paintParms.minRadius + paintParms.maxRadius)));
            if (profile)
                stamp->SetProfile(profile.get());
        }
        auto* source = dynamic_cast<ImagePaintObj*>(paintParms.GetSecondImage());
        if (stack->GetFilteredSource()) {
            // One that cannot be rebuilt stays as it was, to be tried again.
            if (filteredSourceDirty && RebuildFilteredSource())
                filteredSourceDirty = 0;
            stamp->SetPaintSource(new ImagePaintObj(stack->GetFilteredSource()));
            stamp->SetFlags(2);
        } else if (!stamp->GetPaintSource() || stamp->GetPaintSource() != source) {
            if (source)
                stamp->SetPaintSource(source);
            else
                SetPaintColor(paintParms.color, true);
            stamp->SetOffset(0, 0);
            stamp->SetFlags(0);
        }
        stamp->SetOpacity(opacity);
        stamp->SetSize(radius);
        stamp->SetAspect(squish);
        stamp->SetRotation(angle);
        stack->ResetPaintDamage();
        stamp->SetMaxRadius(paintParms.maxRadius + 1.0f);
        ops->set_stamp(stamp, nullptr);
        ops->set_blend_factors(1, 7);
        const float point[2] = {x, y};
        status = ops->draw_stamps(point, 1, 0);
        if (status != 0)
            PaintCoreHostCallbacks::reportToUser(status == ilNoMemory ? kNoMemoryToPaintDab : kDabNotPainted);

        ilTile box = stack->GetDirtyBox();
        box.nx += 1;
        box.ny += 1;
        if (box.nx > 1 && box.ny > 1) {
            stack->FlushPendingDamage();
            stack->SetPendingDamage(box);
            stack->AddDirtyBox(box);
        }
    }
    RestartDeferredRedraw();
    UpdateCurrentView();
    DeferProxyExit(currentIndex);
    stack->SetEditing(false);
    stampOnceBusy = 0;
    return status == 0;
}

}  // namespace paintcore
