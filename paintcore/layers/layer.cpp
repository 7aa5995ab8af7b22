/*
 * Creates, copies and destroys layers, and answers for their properties, their neighbours in the
 * stack and their offset. A clone shares the source's images and handle, while a duplicate gets
 * copies and a new handle; both pass through CopyProperties, which runs after the construction
 * steps whose defaults it overwrites. The owner searches follow the below links that the stack
 * sets. The two counters are plain globals without a lock, so layers must not be created on
 * several threads at once.
 */
#include "paintcore/layers/layer.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer_colors.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_scratch.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace paintcore {

namespace {
int32_t handleCounter = 0;
int32_t nameCounter = 1;
// The debug switch under which layers describe themselves.
constexpr int kLayerDumpSwitch = 8214;
}  // namespace

void Layer::ResetNameCounter() { nameCounter = 1; }

void Layer::StartRecord() { overlayColor = ColorFromBytes(255, 0, 0, 255); }

Layer::Layer(ilImage* color, ilImage* stencil, bool mask, bool stencilKind, int flagWord, int x, int y)
{
    StartRecord();
    handle = handleCounter++;
    isMask = mask;
    isStencil = stencilKind;
    colorImage = color;
    stencilImage = stencil;
    flags = uint32_t(flagWord);
    // A wrong image kind is only reported: construction goes on and the layer keeps the image.
    if (color && !ilSmartImage::isSmartImage(color))
        std::printf("Color Img must be a smart image!\n");
    if (stencil && !ilSmartImage::isSmartImage(stencil))
        std::printf("Stencil must be a smart image!\n");
    // Comes after stencilImage is set, so that a stencil passed in is kept and not replaced by a
    // new one.
    EnsureStencil();
    ++nameCounter;
    char initial[kNameSize];
    const char* pattern = isMask ? "MaskLayer-%d" : isStencil ? "StencilLayer-%d" : "PaintLayer-%d";
    // The counter starts at 1 and has just been raised to 2, so the first name ends in 0. A
    // duplicate uses up a number too, though it then takes its source's name.
    std::snprintf(initial, sizeof initial, pattern, nameCounter - 2);
    SetName(initial);
    SetOffset(float(x), float(y));
}

Layer::Layer(const Layer& source) : Resource()
{
    StartRecord();
    SetXmlMetadata(source.xmlMetadata);
    // A clone shares the full-resolution images, never the working copies.
    Layer& original = const_cast<Layer&>(source);
    // Leaving proxy mode changes the source despite the const reference. It must come before the
    // images and properties are read, or the clone would take the proxy state.
    if (original.inProxy)
        original.ResetProxy(false);
    colorImage = source.colorImage;
    stencilImage = source.stencilImage;
    auxImage = source.auxImage;
    EnsureStencil();
    CopyProperties(source);
    isMask = source.isMask;
    isStencil = source.isStencil;
    handle = source.handle;
    flags = source.flags;
    editorFlag = source.editorFlag;
    // A plain pointer that holds no reference: it does not keep the source alive.
    cloneSource = const_cast<Layer*>(&source);
    paintOps = source.paintOps;
    stencilComposite = source.stencilComposite;
    textObj = source.textObj;
    // A stale thumbnail is not shared; CopyProperties has already passed on the stale mark, so the
    // clone makes its own when asked.
    if (source.thumbnail && !source.thumbnailStale) {
        thumbnail = source.thumbnail;
        SetThumbnailBox(source.thumbnailBox, source.thumbnailShiftX, source.thumbnailShiftY);
    }
}

Layer::~Layer()
{
    ReleaseRenderScratch();
    textObj.Reset();
    proxySource = nullptr;
    paintOps.Reset();
    thumbnail = nullptr;
    savedStencilImage = nullptr;
    savedColorImage = nullptr;
    proxyStencilImage = nullptr;
    proxyColorImage = nullptr;
    auxImage = nullptr;
    stencilComposite = nullptr;
    stencilImage = nullptr;
    colorImage = nullptr;
    // The text comes from strdup, so it must go back through free and not delete.
    std::free(xmlMetadata);
}

// Leaves out the images, kind, flags, handle and modified mark, which each caller deals with
// itself. A new property that copies should inherit belongs here, or both Clone and Duplicate lose
// it.
void Layer::CopyProperties(const Layer& source)
{
    offsetX = source.offsetX;
    offsetY = source.offsetY;
    savedOffsetX = source.savedOffsetX;
    savedOffsetY = source.savedOffsetY;
    proxyShiftX = source.proxyShiftX;
    proxyShiftY = source.proxyShiftY;
    proxyCanvasOriginX = source.proxyCanvasOriginX;
    proxyCanvasOriginY = source.proxyCanvasOriginY;
    pivotX = source.pivotX;
    pivotY = source.pivotY;
    pivotValid = source.pivotValid;
    opacity = source.opacity;
    overlayOpacity = source.overlayOpacity;
    visible = source.visible;
    active = source.active;
    enabled = source.enabled;
    locked = source.locked;
    preserveTransparency = source.preserveTransparency;
    thumbnailWidth = source.thumbnailWidth;
    thumbnailHeight = source.thumbnailHeight;
    thumbnailStale = source.thumbnailStale;
    overlayColor = source.overlayColor;
    blendMode = source.blendMode;
    colorTag = source.colorTag;
    std::memcpy(name, source.name, sizeof name);
}

Layer* Layer::Clone() { return new Layer(*this); }

Layer* Layer::Duplicate()
{
    // Works on this layer, not on the copy, and so comes before its images and offset are read.
    ShrinkWrap(true, false);
    ilImageRef color(colorImage ? CopyToSmartImage(colorImage.get()) : nullptr);
    ilImageRef stencil(stencilImage ? CopyToSmartImage(stencilImage.get()) : nullptr);
    // A null copy is a failure only where there was an image to copy; a layer without a colour
    // image can still be duplicated.
    if ((colorImage && !color) || (stencilImage && !stencil))
        return nullptr;
    // The casts cut an offset of 2.75 to 2; CopyProperties below puts the fraction back, along
    // with the name.
    Layer* copy = new Layer(color.get(), stencil.get(), isMask, isStencil, int(flags), int(offsetX), int(offsetY));
    if (auxImage) {
        copy->auxImage = duplicate(auxImage.get());
        if (!copy->auxImage) {
            // Nothing else owns the new layer yet, so this reference takes it and drops it, with
            // the images it holds, at the end of the block.
            ResourceRef<Layer> dropped(copy);
            return nullptr;
        }
    }
    copy->CopyProperties(*this);
    // The constructor already took a handle, which this one replaces: with the counter at 5 the
    // copy ends with 6, and 5 goes unused. Handles are therefore not consecutive.
    copy->handle = handleCounter++;
    if (thumbnail && !thumbnailStale) {
        copy->thumbnail = duplicate(thumbnail.get());
        // A thumbnail that cannot be copied is made again when next shown.
        if (copy->thumbnail)
            copy->SetThumbnailBox(thumbnailBox, thumbnailShiftX, thumbnailShiftY);
        else
            copy->MarkThumbnailStale();
    }
    // Copied, not shared as in a clone, so the duplicate has a text object of its own.
    if (textObj)
        copy->textObj = new LayerTextObj(*textObj.get());
    return copy;
}

void Layer::Dump()
{
    if (PaintCoreHostCallbacks::current().debugSwitch() != kLayerDumpSwitch)
        return;
    std::printf("Layer[%s] lh[%d] active[%d]\n", name, handle, visible ? 1 : 0);
}

void Layer::SetName(const char* text)
{
    if (!text)
        text = "__NULL LAYER NAME__";
    // The rest of the field stays zero, as a name written out whole expects.
    std::memset(name, 0, kNameSize);
    // At most 127 bytes are copied, so the last byte stays zero and ends the name; a longer text
    // is cut there.
    std::memcpy(name, text, strnlen(text, kNameSize - 1));
}

void Layer::SetXmlMetadata(const char* text)
{
    std::free(xmlMetadata);
    xmlMetadata = text ? strdup(text) : nullptr;
}

void Layer::SetColorTag(int tag)
{
    // A tag outside 0..7 is ignored and the old one stays.
    if (tag >= 0 && tag <= 7)
        colorTag = tag;
}

void Layer::SetOpacity(float value)
{
    // Setting the same value again must not mark the layer as modified.
    if (value == opacity)
        return;
    SetModified(1);
    opacity = value;
}

void Layer::SetModified(uint8_t value)
{
    if (!isStencil) {
        modified = value;
        return;
    }
    // A stencil with no paint layer beneath it has no owner, and the mark is then dropped.
    if (Layer* owner = FindOwner())
        owner->modified = value;
}

// Starts at the layer itself, so a paint layer is its own owner. From a mask above a stencil above
// a paint layer it steps down twice; it returns null when the links end first.
Layer* Layer::FindOwner()
{
    Layer* layer = this;
    while (layer && (layer->isMask || layer->isStencil))
        layer = layer->below;
    return layer;
}

// Unlike FindOwner this never returns null: a stencil, a paint layer or a mask with nothing to own
// it gets itself back.
Layer* Layer::OwnerOfMask()
{
    if (!isMask)
        return this;
    for (Layer* layer = below; layer; layer = layer->below)
        if (!layer->isMask && !layer->isStencil)
            return layer;
    return this;
}

Layer* Layer::FindVisibleAbove(bool skipMasks)
{
    // The search starts one above, so this layer's own visibility plays no part. skipMasks passes
    // over masks but not stencils.
    for (Layer* layer = above; layer; layer = layer->above)
        if (layer->visible && !(skipMasks && layer->isMask))
            return layer;
    return nullptr;
}

// Adds the offset in place: with an offset of (10, -5) the point (3, 4) becomes (13, -1).
// CanvasToLayer undoes it.
void Layer::LayerToCanvas(int* x, int* y) const
{
    int ox = 0, oy = 0;
    GetOffset(&ox, &oy);
    *x += ox;
    *y += oy;
}

void Layer::CanvasToLayer(int* x, int* y) const
{
    int ox = 0, oy = 0;
    GetOffset(&ox, &oy);
    *x -= ox;
    *y -= oy;
}

void Layer::LayerToCanvasF(float* x, float* y) const
{
    float ox = 0, oy = 0;
    GetOffsetF(&ox, &oy);
    *x += ox;
    *y += oy;
}

void Layer::CanvasToLayerF(float* x, float* y) const
{
    float ox = 0, oy = 0;
    GetOffsetF(&ox, &oy);
    *x -= ox;
    *y -= oy;
}

// The painter is not told of the new image; GetPaintOps retargets it when next called, so ask for
// it again after a change.
void Layer::SetColorImage(ilImage* image)
{
    if (image != colorImage.get())
        colorImage = image;
}

void Layer::SetAuxImage(ilImage* image)
{
    if (image != auxImage.get())
        auxImage = image;
}

// A clone shares this painter once it exists, so a call on either layer can move the other's
// target. Call it again before drawing rather than keeping the pointer.
PaintOps* Layer::GetPaintOps()
{
    if (!paintOps)
        paintOps = new PaintOps(colorImage.get(), true);
    else if (paintOps->get_target() != colorImage.get())
        paintOps->retarget(colorImage.get(), false, false);
    return paintOps.get();
}

// The shape flag makes no difference here: the answer is the content's box either way.
void Layer::GetBounds(ilTile* out, bool) { GetContentBounds(out); }

void Layer::GetContentBounds(ilTile* out) { *out = ImageBox(colorImage.get()); }

void Layer::RenderHook(bool, bool) {}

}  // namespace paintcore
