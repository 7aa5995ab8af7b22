/*
 * Refines the three-ring puck for selections: updateRegion takes the base's ring number and splits
 * the middle ring by the pointer's direction, and showRegion turns the resulting region into one
 * image in one of the two slots. The region stays stored, so flashImage can pick a picture from
 * the last classification.
 */
#include "tools/pads/selection_puck.h"

#include "tools/core/tool_ids.h"

#include <cmath>

namespace {

// The base's number for the middle ring. Region has no name for it, because updateRegion replaces
// it with one of 4 to 7.
constexpr int kMiddleRing = 2;

// In the order of the Image enum, whose values index the loaded pictures; change both together.
const char16_t* const kNames[ZnSelectionPuck::kImageCount] = {
    u"Puck_Selection_Close.png",      u"Puck_Selection_Move.png",          u"Puck_Selection_Outline.png",
    u"Puck_Selection_Scale.png",      u"Puck_Selection_Resize_Left.png",   u"Puck_Selection_Resize_Right.png",
    u"Puck_Selection_Resize_Top.png", u"Puck_Selection_Resize_Bottom.png",
};

const int kOwnerTools[] = {kTransformLayerToolId, kRectSelectToolId, kLassoToolId, kCropToolId};

// The pointer's direction about the centre, counter-clockwise from +x,
// in [0, 360) degrees.
float directionDegrees(int dx, int dy)
{
    if (dx == 0)
        return dy > 0 ? 90.0f : 270.0f;
    if (dy == 0)
        return dx > 0 ? 0.0f : 180.0f;
    // atan repeats every 180 degrees, so the sign of dy picks the half. For (-10, -5) it gives
    // 26.6, which becomes 206.6, the left quarter; for (10, -5) it gives -26.6, which becomes
    // 333.4, the right one.
    const float t = float(std::atan(double(dy) / double(dx)) * 180.0 / M_PI);
    if (t < 0.0f)
        return dy > 0 ? t + 180.0f : t + 360.0f;
    return dy > 0 ? t : t + 180.0f;
}

}  // namespace

ZnSelectionPuck::ZnSelectionPuck() : ZnThreeRingPuck(kNames) {}

void ZnSelectionPuck::showRegion(int region)
{
    loadImages();
    ilImage* first = nullptr;
    ilImage* second = nullptr;
    switch (region) {
    case kDisabled:
        second = image(kOutlineImage);
        break;
    case kScale:
        first = image(kScaleImage);
        break;
    case kMove:
        first = image(kMoveImage);
        break;
    case kResizeTop:
        first = image(kResizeTopImage);
        break;
    case kResizeRight:
        first = image(kResizeRightImage);
        break;
    case kResizeBottom:
        first = image(kResizeBottomImage);
        break;
    case kResizeLeft:
        first = image(kResizeLeftImage);
        break;
    case kClose:
        first = image(kCloseImage);
        break;
    default:
        break;
    }
    setPuckImages(first, second);
    invalidate(true);
}

void ZnSelectionPuck::updateRegion()
{
    ZnPuck::updateRegion();
    if (region() != kMiddleRing)
        return;
    const float a = directionDegrees(pointerX() - centreX(), pointerY() - centreY());
    // The quarters are centred on the axes and own their upper bound, so exactly 135 is still the
    // top. The right quarter wraps through 0 and is therefore the one left for the else.
    if (a > 45.0f && a <= 135.0f)
        setRegion(kResizeTop);
    else if (a > 135.0f && a <= 225.0f)
        setRegion(kResizeLeft);
    else if (a > 225.0f && a <= 315.0f)
        setRegion(kResizeBottom);
    else
        setRegion(kResizeRight);
}

bool ZnSelectionPuck::isDisabled() const
{
    return activeToolOverRondel(kOwnerTools, int(sizeof kOwnerTools / sizeof kOwnerTools[0]));
}

ilImage* ZnSelectionPuck::flashImage()
{
    switch (region()) {
    case kScale:
        return image(kScaleImage);
    case kResizeTop:
        return image(kResizeTopImage);
    case kResizeRight:
        return image(kResizeRightImage);
    case kResizeBottom:
        return image(kResizeBottomImage);
    case kResizeLeft:
        return image(kResizeLeftImage);
    // Close, disabled and move all flash the move picture.
    default:
        return image(kMoveImage);
    }
}
