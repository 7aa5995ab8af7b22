/*
 * Collects into one key the paint manager's values for a layer and the row state the caller passes
 * in, so that two keys can be compared to tell whether a row's picture still holds.
 */
#include "panes/layer_pane/layer_row_picture_key.h"

#include "paintcore/manager/paint_manager.h"

namespace {

constexpr int kCurrentStack = -2;
constexpr uint32_t kShowsThumbnail = 0x20;

}  // namespace

// Both images are compared by address, so an image with equal pixels at another address counts as
// a change. The name is compared only once the plain values agree.
bool ZnLayerRowPictureKey::operator==(const ZnLayerRowPictureKey& o) const
{
    return scale == o.scale && handle == o.handle && flags == o.flags && blendMode == o.blendMode &&
           locked == o.locked && preservesTransparency == o.preservesTransparency && hidden == o.hidden &&
           current == o.current && dragged == o.dragged && dragMoved == o.dragMoved && dropAfter == o.dropAfter &&
           dropBefore == o.dropBefore && name == o.name && thumbnail.get() == o.thumbnail.get() &&
           icon.get() == o.icon.get();
}

std::optional<ZnLayerRowPictureKey> layerRowPictureKey(const ZnLayerRowPictureRequest& r)
{
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    const int stack = r.stackIndex;
    ZnLayerRowPictureKey key;
    key.handle = paint.GetLayerHandle(r.position, stack);
    if (key.handle == -1 || !paint.GetLayerEditorFlag(r.position, kCurrentStack))
        return std::nullopt;
    key.flags = paint.GetLayerFlags(key.handle, stack);
    // While this bit is clear the key's thumbnail stays null, and a changed thumbnail does not
    // make the key differ.
    if ((key.flags & kShowsThumbnail) != 0) {
        if (paint.IsLayerThumbnailDirty(key.handle, stack))
            return std::nullopt;
        paint.GetScaledLayerImage(key.thumbnail, key.handle, stack, float(r.scale));
    }
    key.scale = r.scale;
    key.icon = paint.GetLayerThumbnailImage(key.handle, stack);
    key.blendMode = paint.GetLayerBlendMode(key.handle, kCurrentStack);
    key.locked = paint.IsLayerLocked(r.position, stack);
    key.preservesTransparency = paint.GetPreserveTransparency(r.position, stack) != 0;
    key.hidden = !paint.IsLayerVisible(r.position, stack);
    key.current = r.current;
    key.dragged = r.dragged;
    key.dragMoved = r.dragMoved;
    key.dropAfter = r.dropAfter;
    key.dropBefore = r.dropBefore;
    const char* name = paint.GetLayerName(r.position, stack);
    // A std::string must not be built from a null pointer, so a null name becomes an empty one.
    key.name = name ? name : "";
    return key;
}
