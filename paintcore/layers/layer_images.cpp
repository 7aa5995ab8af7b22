/*
 * Makes, copies and fills the images that layer operations work on. Copies go through CopyBoxMoved
 * and fills through FillWithFillValue; both take an empty box as success, so callers need not test
 * for one first. A status of 0 means success, and CopyToSmartImage turns any other copy status
 * into a null reference.
 */
#include "paintcore/layers/layer_images.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/smart_image_services.h"

namespace paintcore {

ilSmartImage* NewSmartImage(int channels, uint8_t fill)
{
    const uint8_t bytes[4] = {fill, fill, fill, fill};
    return GetSmartImageServices().newSmartImage(ilPixel(ilUInt8, channels, bytes));
}

ilImageRef CopyToSmartImage(ilImage* source)
{
    ilSmartImage* copy = GetSmartImageServices().newSmartImage(source->getFillValue());
    // The reference is taken before the copy, so that the early return lets go of the partly
    // filled image.
    ilImageRef held(copy);
    const ilTile box = ImageBox(source);
    if (!box.empty() && CopyBox(copy, source, box) != 0)
        return ilImageRef();
    copy->setValidBox(box, false);
    return held;
}

ilImageRef SeededCopy(ilImage* image)
{
    if (ilSmartImage* smart = ilSmartImage::isSmartImage(image))
        return ilImageRef(GetSmartImageServices().newSeededImage(smart));
    return CopyToSmartImage(image);
}

int CopyBox(ilImage* target, ilImage* source, const ilTile& box) { return CopyBoxMoved(target, source, box, 0, 0); }

int CopyBoxMoved(ilImage* target, ilImage* source, const ilTile& box, int dx, int dy)
{
    if (box.empty())
        return 0;
    const ilTile to(box.x + dx, box.y + dy, box.z, box.nx, box.ny, box.nz);
    return target->copyTile(to, source, box, nullptr, 1);
}

bool FillShows(ilImage* image)
{
    if (!image)
        return false;
    const ilPixel& fill = image->getFillValue();
    const uint8_t* bytes = fill.getData();
    if (image->getCsize() == 1)
        return bytes[0] != 0;
    // One non-zero byte is enough: 0, 0, 1, 0 answers true.
    return (bytes[0] | bytes[1] | bytes[2] | bytes[3]) != 0;
}

int FillWithFillValue(ilImage* image, const ilTile& box)
{
    if (box.empty())
        return 0;
    const ilPixel fill = image->getFillValue();
    return image->fillTile(box, fill.getData());
}

int PaintWriteStatus(int opsStatus) { return opsStatus == 0 ? 0 : ilNoMemory; }

}  // namespace paintcore

namespace paintcore {

const ilTileConfig* CoverageAsFourChannels()
{
    // Each of the four target channels reads source channel 0. Both objects are static, so the
    // returned pointer stays valid after the call.
    static const int32_t list[4] = {0, 0, 0, 0};
    static const ilTileConfig config(ilUInt8, ilInterleaved, 4, list);
    return &config;
}

}  // namespace paintcore
