#pragma once
// ZnSelectionPuck: the puck of a plain selection (an outline without lifted
// pixels). The inner disc scales proportionally, the middle ring is split
// into four quarters that each move one side of the selection, the outer
// band moves, and the close button drops the selection. It is disabled
// while the pen hovers over the Rondel for the transform-layer tool or the
// active selection tool.
#include "tools/pads/puck.h"

class ZnSelectionPuck : public ZnPuck {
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
    ~ZnSelectionPuck() override;

    // Loads the pictures unless the close picture is loaded already.
    void loadImages();
    void showRegion(int region) override;
    void updateRegion() override;
    bool isDisabled() const override;
    ilImage* flashImage() override;
    void onDisplayScaleChanged() override;

    ilImage* image(int which) const { return m_images[which].get(); }

private:
    ilImageRef m_images[kImageCount];
};
