// Proxy mode: while the user drags transform handles, the layer works on
// copies of its images, and every step resamples from the untouched copies
// so that the error of one step never carries into the next.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_transform_box.h"
#include "paintcore/memory/smart_transform/shown_render.h"
#include "paintcore/ops/smart_image_services.h"

#include <cmath>

namespace paintcore {

namespace {

// The target every interactive step renders into, kept with the aligned box
// it was made for.
struct ProxyScratch {
    ilImageRef image;
    ilTile box;
};

ProxyScratch& Scratch()
{
    static ProxyScratch scratch;
    return scratch;
}

// A target for `box`: the held scratch when it was made for the same box
// and nobody else still shows its pixels, else a new one.
ilSmartImage* ScratchFor(const ilTile& box, const ilPixel& fill)
{
    ProxyScratch& scratch = Scratch();
    const bool reusable = scratch.image && scratch.box == box && scratch.image->getRefCount() == 1;
    if (!reusable) {
        ilSmartImage* image = GetSmartImageServices().newSmartImage(fill);
        image->setValidBox(box, false);
        scratch.image = image;
        scratch.box = box;
    }
    return ilSmartImage::isSmartImage(scratch.image.get());
}

// A new image holding the content of `box` moved by (dx, dy), its valid
// box the moved box; null when the copy is not whole.
ilImageRef MovedCopy(ilImage* image, const ilTile& box, int dx, int dy)
{
    ilImageRef moved(new ilSmartImage(image->getFillValue()));
    if (CopyBoxMoved(moved.get(), image, box, dx, dy) != 0)
        return ilImageRef();
    const ilTile to(box.x + dx, box.y + dy, box.z, box.nx, box.ny, box.nz);
    static_cast<ilSmartImage*>(moved.get())->setValidBox(to, false);
    return moved;
}

// Gives `image` the content of `moved` in place: what `box` held is
// cleared. Answers the first failure of the fill and the copy.
int PutMovedContent(ilImage* image, const ilTile& box, ilImage* moved)
{
    const ilTile to = ImageBox(moved);
    int status = FillWithFillValue(image, box);
    if (status == 0 && !to.empty())
        status = CopyBox(image, moved, to);
    if (ilSmartImage* smart = ilSmartImage::isSmartImage(image); smart && status == 0)
        smart->setValidBox(to, false);
    return status;
}

}  // namespace

void Layer::ReleaseProxyTransformScratch() { Scratch() = ProxyScratch(); }

ilImage* Layer::GetProxyTransformScratch() { return Scratch().image.get(); }

int Layer::BuildProxy(int keep, int level, bool keepProxySource)
{
    if (inProxy)
        return 0;
    EnsureStencil();
    ilImageRef saved[2] = {colorImage, stencilImage};
    // Every copy is made before the layer changes: a copy that fails leaves
    // the layer as it was, out of proxy mode.
    const auto giveUp = [&](int status) {
        colorImage = saved[0];
        stencilImage = saved[1];
        return status != 0 ? status : int(ilNoMemory);
    };
    ilImageRef working[2], proxies[2], movedSaved[2];
    int dx = 0, dy = 0;
    if (keep != 0) {
        for (int k = 0; k < 2; ++k) {
            working[k] = SeededCopy(saved[k].get());
            proxies[k] = SeededCopy(saved[k].get());
            if (!working[k] || !proxies[k])
                return giveUp(0);
        }
    } else {
        ShrinkWrap(false, true);
        for (int k = 0; k < 2; ++k)
            if (!(working[k] = SeededCopy(saved[k].get())))
                return giveUp(0);
        colorImage = working[0];
        stencilImage = working[1];
        if (const int status = ApplyStencil())
            return giveUp(status);
        working[1] = stencilImage;
        const ilTile box = ImageBox(colorImage.get());
        if (box.x != 0 || box.y != 0) {
            // Every copy starts its content at the origin; the offset keeps
            // it in its place on the canvas. The layer's own images move in
            // place below, so no working copy may still read through to them.
            dx = -box.x;
            dy = -box.y;
            if (!(movedSaved[0] = MovedCopy(saved[0].get(), box, dx, dy)) ||
                !(movedSaved[1] = MovedCopy(saved[1].get(), ImageBox(saved[1].get()), dx, dy)) ||
                !(working[0] = MovedCopy(working[0].get(), box, dx, dy)) ||
                !(working[1] = CopyToSmartImage(working[1].get())))
                return giveUp(0);
        }
        // The proxies keep what the working copies start from; painting
        // into the working copies does not reach them.
        for (int k = 0; k < 2; ++k) {
            proxies[k] = working[k];
            if (!(working[k] = SeededCopy(proxies[k].get())))
                return giveUp(0);
        }
        // The layer's own images move in place, so that undo records that
        // hold them see the move too. A page the move cannot get leaves an
        // image partly moved: the whole moved copy then takes its place.
        for (int k = 0; k < 2; ++k)
            if (movedSaved[k] && PutMovedContent(saved[k].get(), ImageBox(saved[k].get()), movedSaved[k].get()) != 0)
                saved[k] = movedSaved[k];
        offsetX -= float(dx);
        offsetY -= float(dy);
        if (!keepProxySource)
            proxySource = nullptr;
    }
    proxyKeep = keep;
    proxyLevel = level;
    savedColorImage = saved[0];
    savedStencilImage = saved[1];
    colorImage = working[0];
    stencilImage = working[1];
    proxyColorImage = proxies[0];
    proxyStencilImage = proxies[1];
    savedOffsetX = offsetX;
    savedOffsetY = offsetY;
    proxyShiftX = proxyShiftY = 0;
    inProxy = 1;
    return 0;
}

void Layer::ResetProxy(bool keepProxySource)
{
    if (inProxy) {
        offsetX = savedOffsetX;
        offsetY = savedOffsetY;
        proxyShiftX = proxyShiftY = 0;
        colorImage = savedColorImage;
        stencilImage = savedStencilImage;
        savedColorImage = nullptr;
        proxyColorImage = nullptr;
        savedStencilImage = nullptr;
        proxyStencilImage = nullptr;
        inProxy = 0;
    }
    if (!keepProxySource)
        proxySource = nullptr;
}

int Layer::RebuildProxy()
{
    // A rebuild that fails keeps the proxy state it started from.
    ilImageRef images[6] = {colorImage,        stencilImage,    savedColorImage,
                            savedStencilImage, proxyColorImage, proxyStencilImage};
    const float offsets[4] = {offsetX, offsetY, savedOffsetX, savedOffsetY};
    const int32_t shifts[2] = {proxyShiftX, proxyShiftY};
    const uint8_t wasInProxy = inProxy;
    ResetProxy(true);
    const int status = BuildProxy(proxyKeep, proxyLevel, true);
    if (status != 0) {
        colorImage = images[0];
        stencilImage = images[1];
        savedColorImage = images[2];
        savedStencilImage = images[3];
        proxyColorImage = images[4];
        proxyStencilImage = images[5];
        offsetX = offsets[0];
        offsetY = offsets[1];
        savedOffsetX = offsets[2];
        savedOffsetY = offsets[3];
        proxyShiftX = shifts[0];
        proxyShiftY = shifts[1];
        inProxy = wasInProxy;
    }
    return status;
}

int Layer::TransformProxyAffine(const LayerResampleRecord& record)
{
    transformStatus = 0;
    // Without saved images there is nothing to start from.
    if (!inProxy)
        return 0;
    // The frame shown now stays the layer's picture if this one fails.
    ProxyFrame lastFrame{colorImage, offsetX, offsetY};
    if ((transformStatus = RebuildProxy()) != 0)
        return transformStatus;
    const ProxyFrame start{colorImage, offsetX, offsetY};
    const ViewTransform& t = record.transform;
    if (record.displayOnly) {
        transform = t;
        renderChanged = 1;
        return 0;
    }
    ilSmartImage* proxy = ilSmartImage::isSmartImage(proxyColorImage.get());
    if (!proxy)
        return 0;
    const ilPixel fill = savedColorImage->getFillValue();
    float px = 0, py = 0;
    uint8_t valid = 0;
    GetPivot(&px, &py, &valid);

    proxy->setTransformScale(t.scaleX, t.scaleY);
    proxy->setMagnifyFilter(record.magnifyFilter);
    proxy->setMinifyFilter(record.minifyFilter);
    proxy->setTransform(t.scaleX, t.scaleY, t.rotation, px - savedOffsetX, py - savedOffsetY);
    const ilTile box = ImageBox(proxy);
    int w = 0, h = 0;
    proxy->getTransformedBox(box.x, box.y, box.nx, box.ny, w, h, proxyShiftX, proxyShiftY);
    ++w;
    ++h;

    colorImage = nullptr;
    const ilTile aligned = AlignBoxTo256(ilTile(proxyShiftX, proxyShiftY, 0, w, h, 1));
    // A scratch of the same box is drawn over in place: its frame cannot
    // be kept, and the picture the period started from stands in for it.
    if (lastFrame.image.get() == Scratch().image.get() && Scratch().box == aligned)
        lastFrame = start;
    ilSmartImage* target = ScratchFor(aligned, fill);
    // A reused target may still hold a larger picture of the last step: a
    // target not cleared whole would show some of it beside the new one.
    transformStatus = target->fillTile(ImageBox(target), fill.getData());
    if (transformStatus == 0)
        transformStatus = target->fillTile(aligned, fill.getData());
    if (transformStatus == 0)
        transformStatus = target->setFillValue(fill);
    if (transformStatus != 0) {
        DropFailedProxyFrame(lastFrame);
        return transformStatus;
    }
    const float placedX = px - t.scaleX * (px - savedOffsetX) + float(proxyShiftX) + t.panX;
    const float placedY = py - t.scaleY * (py - savedOffsetY) + float(proxyShiftY) + t.panY;
    if (record.shown.nx > 0 && record.shown.ny > 0) {
        // The shown box in the target's pixels, a pixel to spare for the
        // fractional placement.
        const int x0 = int(std::floor(float(record.shown.x) - placedX)) - 1;
        const int y0 = int(std::floor(float(record.shown.y) - placedY)) - 1;
        const ilTile within(x0, y0, 0, record.shown.nx + 3, record.shown.ny + 3, 1);
        transformStatus =
            renderTransformedShown(*proxy, float(box.x), float(box.y), float(box.nx), float(box.ny), target, within);
    } else {
        transformStatus =
            proxy->renderTransformed(float(box.x), float(box.y), float(box.nx), float(box.ny), target, w, h);
    }
    if (transformStatus != 0) {
        DropFailedProxyFrame(lastFrame);
        return transformStatus;
    }

    offsetX = placedX;
    offsetY = placedY;
    colorImage = target;
    SetModified(1);
    return 0;
}

void Layer::DropFailedProxyFrame(const ProxyFrame& shown)
{
    // The frame's target holds only some of its picture: it is not kept,
    // not even for the next step, and the layer shows `shown` again, kept
    // rather than made anew (which may need the memory that just ran out).
    ReleaseProxyTransformScratch();
    colorImage = shown.image;
    offsetX = shown.x;
    offsetY = shown.y;
}

int Layer::WarpProxyToQuad(const Quad& quad, int filterKind, int, double biasX, double biasY)
{
    transformStatus = 0;
    if (!inProxy)
        return 0;
    const ProxyFrame lastFrame{colorImage, offsetX, offsetY};
    if ((transformStatus = RebuildProxy()) != 0)
        return transformStatus;
    ilSmartImage* proxy = ilSmartImage::isSmartImage(proxyColorImage.get());
    if (!proxy)
        return 0;
    const ilPixel fill = savedColorImage->getFillValue();
    float px = 0, py = 0;
    uint8_t valid = 0;
    GetPivot(&px, &py, &valid);
    const ilTile bounds = QuadIntegerBox(quad);
    offsetX = float(bounds.x);
    offsetY = float(bounds.y);
    proxy->setMinifyFilter(filterKind);
    proxy->setMagnifyFilter(filterKind);
    colorImage = nullptr;

    ilSmartImage* target = GetSmartImageServices().newSmartImage(fill);
    ilImageRef held(target);
    target->setValidBox(bounds, false);
    transformStatus = target->fillTile(bounds, fill.getData());
    // The preview keeps the proxy image's own scale: the bias goes to the
    // target, which the render does not read.
    target->setTransformScale(float(biasX), float(biasY));
    if (transformStatus == 0)
        transformStatus = proxy->renderTransformed(quad.x(0), quad.y(0), quad.x(3) - quad.x(0), quad.y(1) - quad.y(0),
                                                   target, bounds.nx, bounds.ny);
    if (transformStatus != 0) {
        DropFailedProxyFrame(lastFrame);
        return transformStatus;
    }
    colorImage = held;
    SetModified(1);
    return 0;
}

ilImageRef Layer::RenderProxyTransformed(const ViewTransform& view, const ilTile& box, ilPointF inPoint,
                                         ilPointF* outPoint)
{
    // A layer whose effective picture cannot be made shows none, rather
    // than its pixels without the stencil and opacity.
    if (!proxySource && GetRenderImage(nullptr, false, false, proxySource))
        return ilImageRef();
    ilSmartImage* source = ilSmartImage::isSmartImage(proxySource ? proxySource.get() : colorImage.get());
    if (!source)
        return ilImageRef();
    const ViewTransform& t = transform;
    ilImageRef result(new ilSmartImage(source->getFillValue()));
    source->setMinifyFilter(0);
    source->setMagnifyFilter(0);
    source->setTransform(view.scaleX * t.scaleX, view.scaleY * t.scaleY, t.rotation,
                         pivotX - savedOffsetX + float(proxyCanvasOriginX),
                         pivotY - savedOffsetY + float(proxyCanvasOriginY));
    ilPointF out{(t.scaleX * savedOffsetX + t.panX) * view.scaleX, (t.scaleY * savedOffsetY + t.panY) * view.scaleY};
    const ilPoint destination{int(inPoint.x + out.x), int(inPoint.y + out.y)};
    ilPoint origin{0, 0};
    // A picture that cannot be drawn whole is no picture.
    if (source->resampleInto(ilSmartImage::isSmartImage(result.get()), box,
                             ilPoint{proxyCanvasOriginX, proxyCanvasOriginY}, destination, origin) != 0)
        return ilImageRef();
    out.x += float(origin.x);
    out.y += float(origin.y);
    if (outPoint)
        *outPoint = out;
    return result;
}

}  // namespace paintcore
