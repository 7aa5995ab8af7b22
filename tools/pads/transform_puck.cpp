/*
 * Refines the base's ring classification with a one-axis sector and turns the resulting region
 * into pictures. The region kept by the base drives both the normal display and the flash.
 */
#include "tools/pads/transform_puck.h"

#include "tools/core/tool_ids.h"

#include <cmath>

namespace {

// In the order of the Image enum, which indexes the loaded pictures.
const char16_t* const kNames[ZnTransformPuck::kImageCount] = {
    u"Puck_Transform_Close.png", u"Puck_Transform_Move.png",   u"Puck_Transform_Outline.png",
    u"Puck_Transform_Scale.png", u"Puck_Transform_Rotate.png", u"Puck_Transform_Scale_NP.png",
};

const int kOwnerTools[] = {kTransformLayerToolId, kRectSelectToolId, kLassoToolId};

}  // namespace

ZnTransformPuck::ZnTransformPuck() : ZnThreeRingPuck(kNames) {}

void ZnTransformPuck::showRegion(int region)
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
    case kRotate:
        first = image(kRotateImage);
        break;
    case kMove:
        first = image(kMoveImage);
        break;
    case kScaleOneAxis:
        first = image(kScaleOneAxisImage);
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

void ZnTransformPuck::updateRegion()
{
    ZnPuck::updateRegion();
    // Only the middle ring is split, so the base classifies first; y grows upward, and a pointer
    // level with the centre keeps kRotate.
    if (region() != kRotate || pointerY() <= centreY())
        return;
    // The direction above the horizontal, 0..180 degrees.
    float a = 90.0f;
    // Straight up keeps 90 and avoids dividing by zero.
    if (pointerX() != centreX()) {
        // Left of the centre atan is negative, hence the half turn: offset (-25, 25) gives -45,
        // then 135, inside the sector.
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
        return image(kScaleImage);
    case kRotate:
        return image(kRotateImage);
    case kScaleOneAxis:
        return image(kScaleOneAxisImage);
    // kClose and kDisabled also get the move picture.
    default:
        return image(kMoveImage);
    }
}
