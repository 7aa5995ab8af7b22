/*
 * Links the on-canvas views to the current controller and its layer-stack view. Views work in
 * logical pixels, and the functions here multiply by the display scale on the way to the overlay
 * list and divide by it when sizes come back. ZnStateImages compares the wanted state with the
 * state drawn last and turns the difference into calls on the overlay list.
 */
#include "canvas/views/view_surface.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "canvas/views/view.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "services/resources/resource_manager.h"
#include "windows/hidpi/hidpi_images.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <cmath>

// 2.5 gives 3 and 2.4 gives 2; below zero the truncation goes upwards, so -2.6 becomes -2.1 and
// then -2.
int roundPen(float coordinate) { return int(std::trunc(coordinate + 0.5f)); }

ZnViewPoint roundedPen(const ZnPenEvent& event) { return {roundPen(event.x()), roundPen(event.y())}; }

float viewDisplayScale()
{
    ZnSketchViewController* controller = ZnSketchViewController::current();
    // Without a client width the scale counts as 1, which makes logical and view pixels the same.
    if (!controller || controller->clientWidth() <= 0)
        return 1.0f;
    return controller->displayScale();
}

namespace {
ZnLayerStackViewSource g_viewSource = nullptr;
}

void setLayerStackViewSource(ZnLayerStackViewSource source) { g_viewSource = source; }

ZnLSVBase* currentLayerStackView()
{
    if (g_viewSource)
        return g_viewSource();
    paintcore::LayerStack* stack = paintcore::PaintManager::Instance().GetCurrentLayerStack();
    // The cast is unchecked and relies on the stack's view being a ZnLSVBase.
    return stack ? static_cast<ZnLSVBase*>(stack->GetView()) : nullptr;
}

void setViewCursor(int id)
{
    if (ZnSketchViewController* controller = ZnSketchViewController::current())
        controller->router().setCursor(id);
}

ilImageRef loadViewImage(const char16_t* name)
{
    const bool hiDpi = isHiDpiDisplay();
    // The scope object lives until the function returns, so it covers both ways of loading below.
    ZnResourceScaleScope scope(hiDpi ? 1 : 0);
    if (hiDpi)
        return ilImageRef(loadHiDpiImage(kyString::IString(name)));
    kyResourceManager* resources = kyResourceManager::instance();
    return ilImageRef(resources ? resources->loadImage(name) : nullptr);
}

int logicalSize(ilImage* image, bool height)
{
    const int pixels = height ? image->getHeight() : image->getWidth();
    // A picture 101 pixels wide at scale 2 is 50 logical pixels wide. The image must not be null.
    return int(float(pixels) / viewDisplayScale());
}

namespace {
void report(bool* changed, ilImage** shown, ilImage* image)
{
    if (changed)
        *changed = true;
    if (shown)
        *shown = image;
}
}  // namespace

void ZnStateImages::sync(int state, ZnViewPoint position, float opacity, bool* changed, ilImage** shown)
{
    // `shown` is written only together with a true `changed`, so a caller reads it only in that
    // case.
    if (changed)
        *changed = false;
    ZnLSVBase* view = currentLayerStackView();
    const float scale = viewDisplayScale();
    // Logical 10 at scale 1.5 becomes 15 in the view.
    const int x = roundPen(float(position.x) * scale), y = roundPen(float(position.y) * scale);
    ilImage* wanted = current(state);
    ilImage* drawn = current(drawnState);
    if (view) {
        if (drawnState == 0) {
            if (wanted) {
                view->addOverlayImage(wanted, x, y, false, opacity, true);
                report(changed, shown, wanted);
            }
        } else if (state == 0) {
            if (drawn)
                view->removeOverlayImage(drawn, false, true);
            report(changed, shown, nullptr);
        } else if (state == drawnState) {
            // Only the position is passed on here; the opacity goes to the overlay list when an
            // item is added.
            if (drawn)
                view->moveOverlayImage(drawn, x, y, true);
        } else if (drawn && wanted) {
            // The item is named by its old image, so the move has to come before that image is
            // replaced.
            view->moveOverlayImage(drawn, x, y, false);
            if (drawn != wanted)
                view->replaceOverlayImage(drawn, wanted, true);
        } else if (drawn) {
            // A state without an image shows nothing.
            view->removeOverlayImage(drawn, false, true);
            report(changed, shown, nullptr);
        } else if (wanted) {
            view->addOverlayImage(wanted, x, y, false, opacity, true);
            report(changed, shown, wanted);
        }
    }
    drawnState = state;
}

void ZnStateImages::drop()
{
    ZnLSVBase* view = currentLayerStackView();
    for (ilImageRef& image : images) {
        // An image may be loaded without being in the list, hence the question first. The removal
        // comes before our reference is given up.
        if (view && image && view->hasOverlayImage(image.get()))
            view->removeOverlayImage(image.get(), false, true);
        image = ilImageRef();
    }
}

void ZnStateImages::release()
{
    // Unlike drop, this does not touch the overlay list.
    for (ilImageRef& image : images)
        image = ilImageRef();
}

void logicalViewSize(int* width, int* height)
{
    *width = *height = 0;
    if (ZnSketchViewController* controller = ZnSketchViewController::current()) {
        const float scale = viewDisplayScale();
        *width = int(float(controller->viewWidth()) / scale);
        *height = int(float(controller->viewHeight()) / scale);
    }
}
