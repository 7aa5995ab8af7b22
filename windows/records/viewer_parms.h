#pragma once
// What a window that shows a layer stack tells the paint core about itself:
// its handle, its paint context, its DIB, the image the view renders into
// and its client height (to turn window rectangles into boxes with y up).

#include "paintcore/memory/image/il_tile.h"
#include "platform/w32/core/types.h"

class ilImage;
class kyWinDIB;

struct ViewerParms {
    ViewerParms() = default;
    virtual ~ViewerParms() = default;
    ViewerParms(const ViewerParms&) = delete;
    ViewerParms& operator=(const ViewerParms&) = delete;

    // Hooks the paint core may call; nothing here needs them.
    virtual void notify() {}
    virtual void notify(int, int) {}
    // The DIB's size, or 0 x 0 without one.
    virtual void getSize(int& width, int& height) const;

    // Drops the view image's reference and answers the field, so that the
    // caller can store a new reference in it.
    ilImage** releaseImage();
    // A window rectangle (y down) as a paint-core box (y up).
    ilTile paintBox(int left, int top, int right, int bottom) const;

    w32::HWND window = nullptr;
    w32::HDC deviceContext = nullptr;
    kyWinDIB* dib = nullptr;
    int reserved = 0;
    ilImage* viewImage = nullptr;
    int height = 0;
};
