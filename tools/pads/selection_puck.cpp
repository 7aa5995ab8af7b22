#include "tools/pads/selection_puck.h"

#include "tools/core/tool_ids.h"

#include <cmath>

namespace {

const int kRings[] = {23, 47, 62};
const int kCloseTab[] = {99, 126, 115, 8};
constexpr int kHalfSize = 70;
constexpr int kMiddleRing = 2;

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
    const float t = float(std::atan(double(dy) / double(dx)) * 180.0 / M_PI);
    if (t < 0.0f)
        return dy > 0 ? t + 180.0f : t + 360.0f;
    return dy > 0 ? t : t + 180.0f;
}

}  // namespace

ZnSelectionPuck::ZnSelectionPuck() : ZnPuck(3, kHalfSize, kRings, kCloseTab) {}

ZnSelectionPuck::~ZnSelectionPuck() { onDisplayScaleChanged(); }

void ZnSelectionPuck::onDisplayScaleChanged()
{
    for (ilImageRef& image : m_images)
        image = nullptr;
}

void ZnSelectionPuck::loadImages()
{
    if (!m_images[kCloseImage])
        loadNamedImages(kNames, m_images, kImageCount);
}

void ZnSelectionPuck::showRegion(int region)
{
    loadImages();
    ilImage* first = nullptr;
    ilImage* second = nullptr;
    switch (region) {
    case kDisabled:
        second = m_images[kOutlineImage].get();
        break;
    case kScale:
        first = m_images[kScaleImage].get();
        break;
    case kMove:
        first = m_images[kMoveImage].get();
        break;
    case kResizeTop:
        first = m_images[kResizeTopImage].get();
        break;
    case kResizeRight:
        first = m_images[kResizeRightImage].get();
        break;
    case kResizeBottom:
        first = m_images[kResizeBottomImage].get();
        break;
    case kResizeLeft:
        first = m_images[kResizeLeftImage].get();
        break;
    case kClose:
        first = m_images[kCloseImage].get();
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
        return m_images[kScaleImage].get();
    case kResizeTop:
        return m_images[kResizeTopImage].get();
    case kResizeRight:
        return m_images[kResizeRightImage].get();
    case kResizeBottom:
        return m_images[kResizeBottomImage].get();
    case kResizeLeft:
        return m_images[kResizeLeftImage].get();
    default:
        return m_images[kMoveImage].get();
    }
}
