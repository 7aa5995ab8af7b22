#include "paintcore/layers/layer.h"

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/thumbnail_layout.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <algorithm>
#include <vector>

namespace paintcore {

namespace {

constexpr int kMinThumbnailSide = 16;
constexpr int kMaxThumbnailSide = 256;

void ClearImage(ilImage* image)
{
    const uint8_t zero[4] = {0, 0, 0, 0};
    image->fillTile(ilTile(0, 0, 0, image->getXsize(), image->getYsize(), 1), zero);
}

ilImage* NewThumbnailImage(int width, int height, int channels)
{
    ilImage* image = new ilMBMemoryImg(ilSize(width, height, 1, channels), ilUInt8, ilInterleaved);
    ClearImage(image);
    return image;
}

}  // namespace

void Layer::SetThumbnailBox(const ilTile& box, int shiftX, int shiftY)
{
    thumbnailBox = box;
    thumbnailShiftX = shiftX;
    thumbnailShiftY = shiftY;
}

void Layer::DropThumbnail() { thumbnail = nullptr; }

bool Layer::IsThumbnailValid(const ilTile& box, int shiftX, int shiftY) const
{
    return thumbnail && !thumbnailStale && box == thumbnailBox && shiftX == thumbnailShiftX &&
           shiftY == thumbnailShiftY;
}

ilImageRef Layer::GetThumbnail(const ilTile& box, int shiftX, int shiftY, float)
{
    if (!IsThumbnailValid(box, shiftX, shiftY))
        RebuildThumbnail(box, shiftX, shiftY);
    return thumbnail;
}

void Layer::SetThumbnailSize(int width, int height)
{
    width = std::clamp(width, kMinThumbnailSide, kMaxThumbnailSide);
    height = std::clamp(height, kMinThumbnailSide, kMaxThumbnailSide);
    if (width != thumbnailWidth) {
        thumbnailWidth = width;
        thumbnailStale = 1;
        DropThumbnail();
    }
    if (height != thumbnailHeight) {
        thumbnailHeight = height;
        thumbnailStale = 1;
        DropThumbnail();
    }
}

void Layer::RebuildThumbnail(const ilTile& box, int shiftX, int shiftY)
{
    thumbnailStale = 0;
    ThumbnailRequest request;
    request.canvasBox = box;
    request.shiftX = shiftX;
    request.shiftY = shiftY;
    request.thumbWidth = thumbnailWidth;
    request.thumbHeight = thumbnailHeight;
    const int channels = colorImage ? colorImage->getCsize() : 4;
    if (!thumbnail)
        thumbnail = NewThumbnailImage(thumbnailWidth, thumbnailHeight, channels);
    ShrinkWrap(false, false);
    GetContentBounds(&request.content);
    GetOffset(&request.offsetX, &request.offsetY);
    const ThumbnailLayout layout = LayOutThumbnail(request);
    SetThumbnailBox(layout.canvasBox, shiftX, shiftY);

    // The scaled picture of the padded content region. Its pixels come from
    // the smart image's fit-to-size render, which joins here once the smart
    // image offers it; until then the picture stays clear.
    ilImageRef scaled(NewThumbnailImage(int(layout.scaledWidth), int(layout.scaledHeight), channels));

    ClearImage(thumbnail.get());
    const ilTile from(int(layout.fromX), int(layout.fromY), 0, int(layout.copyWidth), int(layout.copyHeight), 1);
    const ilTile to(int(layout.destX), int(layout.destY), 0, from.nx, from.ny, 1);
    const ilTile inside = ilTile::intersect(to, ilTile(0, 0, 0, thumbnail->getXsize(), thumbnail->getYsize(), 1));
    if (!inside.empty())
        thumbnail->copyTile(inside, scaled.get(),
                            ilTile(from.x + inside.x - to.x, from.y + inside.y - to.y, 0, inside.nx, inside.ny, 1),
                            nullptr, 1);
}

}  // namespace paintcore
