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
constexpr int kPictureChannels = 4;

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

// The padded content region scaled to fit: the fit-to-size render writes
// four-channel words, so the picture has four channels whatever the layer's.
// Null when it cannot be drawn whole.
ilImageRef Layer::ScaledPicture(const ThumbnailLayout& layout)
{
    ilMBMemoryImg* scaled = static_cast<ilMBMemoryImg*>(
        NewThumbnailImage(int(layout.scaledWidth), int(layout.scaledHeight), kPictureChannels));
    ilImageRef held(scaled);
    if (!colorImage)
        return held;
    const int width = layout.width + layout.padX, height = layout.height + layout.padY;
    ilSmartImage* region = NewSmartImage(kPictureChannels, 0);
    ilImageRef heldRegion(region);
    const ilTile from(layout.sourceX - layout.padX / 2, layout.sourceY - layout.padY / 2, 0, width, height, 1);
    const ilTileConfig* config = colorImage->getCsize() == 1 ? CoverageAsFourChannels() : nullptr;
    if (region->copyTile(ilTile(0, 0, 0, width, height, 1), colorImage.get(), from, config, 1) != 0)
        return ilImageRef();
    region->setValidBox(ilTile(0, 0, 0, width, height, 1), false);
    if (region->renderToFit(scaled) != 0)
        return ilImageRef();
    return held;
}

void Layer::RebuildThumbnail(const ilTile& box, int shiftX, int shiftY)
{
    ThumbnailRequest request;
    request.canvasBox = box;
    request.shiftX = shiftX;
    request.shiftY = shiftY;
    request.thumbWidth = thumbnailWidth;
    request.thumbHeight = thumbnailHeight;
    ShrinkWrap(false, false);
    GetContentBounds(&request.content);
    GetOffset(&request.offsetX, &request.offsetY);
    const ThumbnailLayout layout = LayOutThumbnail(request);
    // A rebuild draws a new picture: one handed out (held by a row that
    // keeps what it drew from it, or shared with a clone of this layer)
    // never changes under its holder. One that cannot be drawn leaves the
    // old picture (or a blank one, when there is none) stale, so the next
    // request tries again.
    const int channels = colorImage ? colorImage->getCsize() : 4;
    ilImageRef scaled = ScaledPicture(layout);
    if (!scaled) {
        if (!thumbnail)
            thumbnail = NewThumbnailImage(thumbnailWidth, thumbnailHeight, channels);
        thumbnailStale = 1;
        return;
    }
    thumbnailStale = 0;
    thumbnail = NewThumbnailImage(thumbnailWidth, thumbnailHeight, channels);
    SetThumbnailBox(layout.canvasBox, shiftX, shiftY);

    const ilTile from(int(layout.fromX), int(layout.fromY), 0, int(layout.copyWidth), int(layout.copyHeight), 1);
    const ilTile to(int(layout.destX), int(layout.destY), 0, from.nx, from.ny, 1);
    const ilTile inside = ilTile::intersect(to, ilTile(0, 0, 0, thumbnail->getXsize(), thumbnail->getYsize(), 1));
    if (!inside.empty() &&
        thumbnail->copyTile(inside, scaled.get(),
                            ilTile(from.x + inside.x - to.x, from.y + inside.y - to.y, 0, inside.nx, inside.ny, 1),
                            nullptr, 1) != 0)
        thumbnailStale = 1;
}

}  // namespace paintcore
