#pragma once
// ZnPanZoomPuck: the pan/zoom tool's puck. The inner disc zooms, the band
// outside it pans, the part of the disc well below the centre rotates the
// view (when canvas rotation is on), and the close button leaves the tool.
#include "tools/pads/puck.h"

class ZnPanZoomTool;

class ZnPanZoomPuck : public ZnPuck {
public:
    enum Region { kDisabled = 0, kZoom = 1, kPan = 2, kRotate = 3, kClose = -1 };

    // The owner answers whether the puck is disabled.
    ZnPanZoomPuck(bool withRotate, const ZnPanZoomTool* owner);
    ~ZnPanZoomPuck() override;

    // A change loads the other image set at the next showRegion.
    void setRotateEnabled(bool on);
    bool isRotateEnabled() const { return m_rotateEnabled; }

    void showRegion(int region) override;
    void updateRegion() override;
    // While the tool's pointer is over the Rondel (never during playback).
    bool isDisabled() const override;
    void onDisplayScaleChanged() override;

    // The images of the set in use, loaded on first show; for checks.
    ilImage* image(int which) const { return m_images[which].get(); }
    enum Image { kOutline = 0, kZoomImage = 1, kPanImage = 2, kCloseImage = 3, kRotateImage = 4 };
    int imageCount() const { return m_rotateEnabled ? 5 : 4; }

private:
    void loadImages();

    const ZnPanZoomTool* m_owner;
    ilImageRef m_images[5];
    bool m_rotateEnabled = false;
};
