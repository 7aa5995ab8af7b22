#include "windows/records/viewer_parms.h"

#include "paintcore/memory/image/il_image.h"
#include "services/shell/win_dib.h"

void ViewerParms::getSize(int& width, int& height_) const
{
    width = dib ? dib->width() : 0;
    height_ = dib ? dib->height() : 0;
}

ilImage** ViewerParms::releaseImage()
{
    if (viewImage) {
        viewImage->unref();
        viewImage = nullptr;
    }
    return &viewImage;
}

ilTile ViewerParms::paintBox(int left, int top, int right, int bottom) const
{
    return ilTile(left, height - bottom, 0, right - left, bottom - top, 1);
}
