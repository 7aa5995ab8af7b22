#include "tools/selection/rect_crop.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/layer_stack_view.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/tool_ids.h"
#include "tools/core/view_coordinates.h"
#include "tools/pads/puck.h"
#include "tools/selection/select_actions.h"

namespace {

const char16_t* const kHandleNames[2] = {u"Transform_Crop_Handle.png", u"Transform_Crop_Handle_over.png"};

}  // namespace

ZnRectCrop::~ZnRectCrop() = default;

int ZnRectCrop::id() const { return kCropToolId; }

kyString::IString ZnRectCrop::modeIndicatorImage() const { return kyString::IString(u"modeIndicator_crop.png"); }

ZnSelectActionBase* ZnRectCrop::createAction() { return new ZnCropAction(true); }

bool ZnRectCrop::activate()
{
    ZnSelect::activate();
    placeHandle();
    // Finished rectangles stay plain selections.
    transformMode = false;
    return true;
}

bool ZnRectCrop::deactivate()
{
    if (ZnLayerStackView* view = currentStackView())
        for (ilImage* image : {handleImage.get(), handleOverImage.get()})
            if (image)
                view->removeOverlayImage(image, false, true);
    return ZnSelect::deactivate();
}

void ZnRectCrop::updateCursor(float x, float y)
{
    ZnSelect::updateCursor(x, y);
    const bool hovered = hitsHandle(x, y) && currentLayerEditable();
    if (hovered != handleHovered) {
        handleHovered = hovered;
        placeHandle();
    }
}

bool ZnRectCrop::isCropSelection() const { return (state == 2 || state == 3) && box.nx > 0 && box.ny > 0; }

void ZnRectCrop::applyCrop()
{
    if (ZnPuck* puck = currentPuck(); puck && puck->isShown())
        puck->hide();
    cropToSelection();
    reset();
    placeHandle();
}

void ZnRectCrop::endOpenShape()
{
    if (isCropSelection())
        applyCrop();
}

void ZnRectCrop::press(float x, float y)
{
    if (isCropSelection() && hitsHandle(x, y) && currentLayerEditable()) {
        applyCrop();
        return;
    }
    ZnSelect::press(x, y);
}

void ZnRectCrop::drag(float x, float y) { ZnSelect::drag(x, y); }

void ZnRectCrop::release(float x, float y)
{
    ZnSelect::release(x, y);
    placeHandle();
}

bool ZnRectCrop::hitsHandle(float x, float y)
{
    if (!handleImage)
        return false;
    const int w = handleImage->getWidth(), h = handleImage->getHeight();
    return float(handleX) < x && x < float(handleX + w) && float(handleY) < y && y < float(handleY + h);
}

void ZnRectCrop::placeHandle()
{
    if (!handleImage || !handleOverImage) {
        ilImageRef loaded[2];
        ZnPuck::loadNamedImages(kHandleNames, loaded, 2);
        handleImage = loaded[0];
        handleOverImage = loaded[1];
    }
    if (!handleImage || !handleOverImage)
        return;
    const int w = handleImage->getWidth(), h = handleImage->getHeight();
    handleX = box.x + box.nx + kHandleMargin;
    handleY = box.y - h - kHandleMargin;
    imageToViewInt(handleX, handleY);
    if (ZnSketchViewController* controller = ZnSketchViewController::current()) {
        const int viewWidth = controller->viewWidth();
        if (viewWidth - w - kHandleMargin < handleX)
            handleX = viewWidth - w - kHandleMargin;
    }
    if (handleY < h)
        handleY = h;
    if (ZnLayerStackView* view = currentStackView()) {
        const bool shown = isCropSelection();
        if (view->hasOverlayImage(handleImage.get())) {
            if (shown) {
                view->moveOverlayImage(handleImage.get(), handleX, handleY, true);
                view->moveOverlayImage(handleOverImage.get(), handleX, handleY, true);
                view->setOverlayImageOpacity(handleImage.get(), handleHovered ? 0.0f : 1.0f, false);
                view->setOverlayImageOpacity(handleOverImage.get(), handleHovered ? 1.0f : 0.0f, false);
            } else {
                view->setOverlayImageOpacity(handleImage.get(), 0.0f, false);
                view->setOverlayImageOpacity(handleOverImage.get(), 0.0f, false);
            }
        } else {
            view->addOverlayImage(handleImage.get(), handleX, handleY, false, shown ? 1.0f : 0.0f, true);
            view->addOverlayImage(handleOverImage.get(), handleX, handleY, false, 0.0f, true);
        }
    }
    redrawAll();
}
