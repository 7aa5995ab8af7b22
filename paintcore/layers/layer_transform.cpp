// Committed transforms: the layer's full-resolution content is resampled
// once, and the result replaces the colour image's pixels.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_transform_box.h"

namespace paintcore {

ilImageRef Layer::ExtractForTransform(int margin)
{
    if (inProxy)
        ResetProxy(true);
    if (!ilSmartImage::isSmartImage(colorImage.get()))
        return ilImageRef();
    ShrinkWrap(false, true);
    if ((transformStatus = ApplyStencil()) != 0)
        return ilImageRef();
    const ilPixel fill = colorImage->getFillValue();
    ilTile box = ImageBox(colorImage.get());
    box.x -= margin;
    box.y -= margin;
    box.nx += 2 * margin;
    box.ny += 2 * margin;
    ilSmartImage* extracted = new ilSmartImage(fill);
    ilImageRef held(extracted);
    transformStatus = CopyBoxMoved(extracted, colorImage.get(), box, -box.x, -box.y);
    if (transformStatus != 0)
        return ilImageRef();
    extracted->setValidBox(ilTile(0, 0, 0, box.nx, box.ny, 1), false);
    // The pivot is taken where the content still is on the canvas.
    float px = 0, py = 0;
    uint8_t valid = 0;
    GetPivot(&px, &py, &valid);
    offsetX += float(box.x);
    offsetY += float(box.y);
    return held;
}

ilImageRef Layer::TransformImageAffine(ilSmartImage* source, const LayerResampleRecord& record, ilTile* area)
{
    const ViewTransform& t = record.transform;
    source->setMinifyFilter(record.minifyFilter);
    source->setMagnifyFilter(record.magnifyFilter);
    source->setTransform(t.scaleX, t.scaleY, t.rotation, pivotX - offsetX, pivotY - offsetY);
    const ilTile box = ImageBox(source);
    int w = 0, h = 0;
    source->getTransformedBox(box.x, box.y, box.nx, box.ny, w, h, proxyShiftX, proxyShiftY);
    const ilPixel fill = source->getFillValue();
    ilSmartImage* result = new ilSmartImage(fill);
    ilImageRef held(result);
    transformStatus = result->fillTile(ilTile(proxyShiftX, proxyShiftY, 0, w, h, 1), fill.getData());
    if (transformStatus == 0)
        transformStatus =
            source->renderTransformed(float(box.x), float(box.y), float(box.nx), float(box.ny), result, w, h);
    if (transformStatus != 0)
        return ilImageRef();
    offsetX = pivotX - t.scaleX * (pivotX - offsetX) + float(proxyShiftX) + t.panX;
    offsetY = t.panY + (pivotY - t.scaleY * (pivotY - offsetY) + float(proxyShiftY));
    thumbnailStale = 1;
    *area = ilTile(0, 0, 0, w, h, 1);
    return held;
}

ilImageRef Layer::WarpImageToQuad(ilSmartImage* source, const Quad& quad, int filterKind, double biasX, double biasY,
                                  ilTile* area)
{
    const ilTile bounds = QuadIntegerBox(quad);
    offsetX = float(bounds.x);
    offsetY = float(bounds.y);
    float px = 0, py = 0;
    uint8_t valid = 0;
    GetPivot(&px, &py, &valid);
    source->setMinifyFilter(filterKind);
    source->setMagnifyFilter(filterKind);
    source->setTransformScale(float(biasX), float(biasY));
    const ilPixel fill = source->getFillValue();
    ilSmartImage* result = new ilSmartImage(fill);
    ilImageRef held(result);
    result->setValidBox(bounds, false);
    transformStatus = result->fillTile(bounds, fill.getData());
    if (transformStatus == 0)
        transformStatus = source->renderTransformed(quad.x(0), quad.y(0), quad.x(3) - quad.x(0), quad.y(1) - quad.y(0),
                                                    result, bounds.nx, bounds.ny);
    if (transformStatus != 0)
        return ilImageRef();
    thumbnailStale = 1;
    *area = ilTile(0, 0, 0, bounds.nx, bounds.ny, 1);
    return held;
}

int Layer::ReplaceContent(ilImage* extracted, ilImage* result, const ilTile& area)
{
    const ilPixel fill = result->getFillValue();
    // The content was extracted from wherever its box lay; clear that box
    // too, or the old picture would stay beside the new one.
    int status = colorImage->fillTile(ImageBox(colorImage.get()), fill.getData());
    const ilTile extractedBox = ImageBox(extracted);
    if (status == 0)
        status = colorImage->fillTile(ilTile(0, 0, 0, extractedBox.nx, extractedBox.ny, 1), fill.getData());
    // The render also writes the partly covered edge just outside the area.
    if (status == 0)
        status = CopyBoxMoved(colorImage.get(), result, ilTile::unite(area, ImageBox(result)), 0, 0);
    ShrinkWrap(false, true);
    SetModified(1);
    return status;
}

void Layer::PutBackExtracted(ilImage* extracted, int movedX, int movedY, float keptX, float keptY)
{
    // The extraction moved the content's corner to (0, 0) and the offset by
    // as much: the content goes back to its own box under the old offset.
    // Whether that succeeds or not, the replacement's failure is the one
    // the user hears of.
    int status = colorImage->fillTile(ImageBox(colorImage.get()), colorImage->getFillValue().getData());
    if (status == 0)
        status = CopyBoxMoved(colorImage.get(), extracted, ImageBox(extracted), movedX, movedY);
    if (status == 0) {
        offsetX = keptX;
        offsetY = keptY;
    } else {
        // Without the pages for the copy (those of a picture shared with an
        // undo record are not freed by the clear) the extracted copy itself
        // becomes the picture, at the offset the extraction gave it: it
        // shows every pixel the layer showed.
        colorImage = extracted;
        offsetX = keptX + float(movedX);
        offsetY = keptY + float(movedY);
        thumbnailStale = 1;
    }
    ShrinkWrap(false, true);
}

void Layer::TransformAffine(const LayerResampleRecord& record)
{
    transformStatus = 0;
    ReleaseProxyTransformScratch();
    // Out of proxy mode first: a render that fails leaves the content at
    // the place it has outside it.
    if (inProxy)
        ResetProxy(true);
    const float keptX = offsetX, keptY = offsetY;
    ilImageRef extracted = ExtractForTransform(0);
    if (!extracted)
        return;
    const int movedX = int(offsetX - keptX), movedY = int(offsetY - keptY);
    ilTile area;
    ilImageRef result = TransformImageAffine(ilSmartImage::isSmartImage(extracted.get()), record, &area);
    if (!result) {
        offsetX = keptX;
        offsetY = keptY;
        return;
    }
    thumbnailStale = 1;
    transformStatus = ReplaceContent(extracted.get(), result.get(), area);
    if (transformStatus != 0)
        PutBackExtracted(extracted.get(), movedX, movedY, keptX, keptY);
}

void Layer::WarpToQuad(const Quad& quad, int filterKind, int, double biasX, double biasY)
{
    transformStatus = 0;
    if (inProxy)
        ResetProxy(true);
    const float keptX = offsetX, keptY = offsetY;
    ilImageRef extracted = ExtractForTransform(0);
    if (!extracted)
        return;
    const int movedX = int(offsetX - keptX), movedY = int(offsetY - keptY);
    ilTile area;
    ilImageRef result =
        WarpImageToQuad(ilSmartImage::isSmartImage(extracted.get()), quad, filterKind, biasX, biasY, &area);
    if (!result) {
        offsetX = keptX;
        offsetY = keptY;
        return;
    }
    transformStatus = ReplaceContent(extracted.get(), result.get(), area);
    if (transformStatus != 0)
        PutBackExtracted(extracted.get(), movedX, movedY, keptX, keptY);
}

}  // namespace paintcore
