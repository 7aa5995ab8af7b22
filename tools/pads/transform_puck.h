#pragma once
// ZnTransformPuck: the puck of the transform-layer tool and of a floating
// selection. The inner disc scales proportionally, the middle ring rotates
// except for its upper sector (within 46 degrees of straight up), which
// scales one axis, the outer band moves, and the close button ends the
// transform. It is disabled while the pen hovers over the Rondel for the
// transform-layer tool or the active selection tool.
#include "tools/pads/three_ring_puck.h"

class ZnTransformPuck : public ZnThreeRingPuck<6> {
public:
    enum Region { kDisabled = 0, kScale = 1, kRotate = 2, kMove = 3, kScaleOneAxis = 4, kClose = -1 };
    enum Image { kCloseImage, kMoveImage, kOutlineImage, kScaleImage, kRotateImage, kScaleOneAxisImage, kImageCount };

    ZnTransformPuck();
    void showRegion(int region) override;
    void updateRegion() override;
    bool isDisabled() const override;
    ilImage* flashImage() override;
};
static_assert(ZnTransformPuck::kImageCount == 6, "the base holds one picture a name");
