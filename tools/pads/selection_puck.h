#pragma once
// ZnSelectionPuck: the puck of a plain selection (an outline without lifted
// pixels). The inner disc scales proportionally, the middle ring is split
// into four quarters that each move one side of the selection, the outer
// band moves, and the close button drops the selection. It is disabled
// while the pen hovers over the Rondel for the transform-layer tool or the
// active selection tool.
#include "tools/pads/three_ring_puck.h"

class ZnSelectionPuck : public ZnThreeRingPuck<8> {
public:
    enum Region {
        kDisabled = 0,
        kScale = 1,
        kMove = 3,
        kResizeTop = 4,
        kResizeRight = 5,
        kResizeBottom = 6,
        kResizeLeft = 7,
        kClose = -1
    };
    enum Image {
        kCloseImage,
        kMoveImage,
        kOutlineImage,
        kScaleImage,
        kResizeLeftImage,
        kResizeRightImage,
        kResizeTopImage,
        kResizeBottomImage,
        kImageCount
    };

    ZnSelectionPuck();
    void showRegion(int region) override;
    void updateRegion() override;
    bool isDisabled() const override;
    ilImage* flashImage() override;
};
static_assert(ZnSelectionPuck::kImageCount == 8, "the base holds one picture a name");
