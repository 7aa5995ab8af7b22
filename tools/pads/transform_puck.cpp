#include "tools/pads/transform_puck.h"

#include "tools/core/tool_ids.h"

#include <cmath>

namespace {

const int kRings[] = {23, 47, 62};
const int kCloseTab[] = {99, 126, 115, 8};
constexpr int kHalfSize = 70;

const char16_t* const kNames[ZnTransformPuck::kImageCount] = {
    u"Puck_Transform_Close.png", u"Puck_Transform_Move.png",   u"Puck_Transform_Outline.png",
    u"Puck_Transform_Scale.png", u"Puck_Transform_Rotate.png", u"Puck_Transform_Scale_NP.png",
};

const int kOwnerTools[] = {kTransformLayerToolId, kRectSelectToolId, kLassoToolId};

}  // namespace

ZnTransformPuck::ZnTransformPuck() : ZnPuck(3, kHalfSize, kRings, kCloseTab) {}

ZnTransformPuck::~ZnTransformPuck() { onDisplayScaleChanged(); }

void ZnTransformPuck::onDisplayScaleChanged()
{
    for (ilImageRef& image : m_images)
        image = nullptr;
}

void ZnTransformPuck::loadImages()
{
    if (!m_images[kCloseImage])
        loadNamedImages(kNames, m_images, kImageCount);
}

void ZnTransformPuck::showRegion(int region)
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
    case kRotate:
        first = m_images[kRotateImage].get();
        break;
    case kMove:
        first = m_images[kMoveImage].get();
        break;
    case kScaleOneAxis:
        first = m_images[kScaleOneAxisImage].get();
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

void ZnTransformPuck::updateRegion()
{
    ZnPuck::updateRegion();
    if (region() != kRotate || pointerY() <= centreY())
        return;
    // The direction above the horizontal, 0..180 degrees.
    float a = 90.0f;
    if (pointerX() != centreX()) {
        a = float(std::atan(double(pointerY() - centreY()) / double(pointerX() - centreX())) * 180.0 / M_PI);
        if (a < 0.0f)
            a += 180.0f;
    }
    if (a > 44.0f && a < 136.0f)
        setRegion(kScaleOneAxis);
}

bool ZnTransformPuck::isDisabled() const
{
    return activeToolOverRondel(kOwnerTools, int(sizeof kOwnerTools / sizeof kOwnerTools[0]));
}

ilImage* ZnTransformPuck::flashImage()
{
    switch (region()) {
    case kScale:
        return m_images[kScaleImage].get();
    case kRotate:
        return m_images[kRotateImage].get();
    case kScaleOneAxis:
        return m_images[kScaleOneAxisImage].get();
    default:
        return m_images[kMoveImage].get();
    }
}
