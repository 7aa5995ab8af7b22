// ZnSelect's clipboard commands: paste as a new floating selection, copy of
// the selected pixels (transformed as shown), copy of the visible picture
// inside the selection box, and cut.
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/view_commands.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/smart/smart_image.h"
#include "services/resources/resource_manager.h"
#include "services/shell/message_box.h"
#include "services/shell/wait_cursor.h"
#include "tools/selection/render_transformed.h"
#include "tools/selection/select_tool.h"
#include "tools/selection/selection_clipboard.h"
#include "tools/selection/selection_image_commands.h"
#include "tools/selection/xform_selection_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

using paintcore::PaintManager;

namespace {

constexpr int kCurrent = -2;
constexpr int kInformationIcon = 0;

class NoClipboard : public ZnSelectionClipboardPort {
public:
    bool setImage(ilImage*) override { return false; }
    ilImageRef image() override { return ilImageRef(); }
};

ZnSelectionClipboardPort* g_clipboard = nullptr;

void showInformation(const char16_t* text) { showSelectionMessage(text); }

const char16_t* const kCannotCopy = u"The current selection cannot be copied. Check the amount of available memory.";
const char16_t* const kNoMemoryToPaste = u"There is not enough memory to paste the image.";
const char16_t* const kNoCompatibleImage =
    u"The image you are pasting from the clipboard does not have a compatible format.";

// The box's pixels of an image as a new 4-channel 8-bit image of the box's
// size; null when they could not all be read (a cut must not clear what
// the clipboard did not get).
ilImageRef copyOut(ilImage* source, const ilTile& box)
{
    ilImageRef out(new ilMBMemoryImg(ilSize(box.nx, box.ny, 1, 4), ilUInt8, ilInterleaved));
    std::vector<std::uint32_t> pixels(std::size_t(box.nx) * std::size_t(box.ny), 0u);
    const ilTile area(box.x, box.y, 0, box.nx, box.ny, 1);
    const ilTile whole(0, 0, 0, box.nx, box.ny, 1);
    if (source->readTile(area, pixels.data(), area) != 0 || out->writeTile(whole, pixels.data(), whole) != 0)
        return ilImageRef();
    return out;
}

}  // namespace

void showSelectionMessage(const char16_t* text)
{
    kyString::IString message(text);
    if (kyResourceManager* resources = kyResourceManager::instance())
        message = resources->localizedString(message);
    showMessageBox(message, kyString::IString(), kInformationIcon, 0, kyAnswerOK, kyString::IString());
}

ZnSelectionClipboardPort& selectionClipboard()
{
    static NoClipboard none;
    return g_clipboard ? *g_clipboard : none;
}

void setSelectionClipboard(ZnSelectionClipboardPort* port) { g_clipboard = port; }

void ZnSelect::pastePosition(ilImage* image, bool centreInView, int* outX, int* outY) const
{
    PaintManager& paint = PaintManager::Instance();
    int cx = 0, cy = 0, cw = 0, ch = 0;
    paint.GetCanvasSize(&cx, &cy, &cw, &ch, kCurrent);
    const ilTile content = paintcore::ImageBox(image);
    const int iw = content.nx, ih = content.ny;
    float sx = 1.0f, sy = 1.0f;
    if (const paintcore::ViewTransform* view = paint.GetViewTransform(kCurrent)) {
        sx = view->scaleX;
        sy = view->scaleY;
    }
    const int sw = int(std::ceil(sx * float(iw))), sh = int(std::ceil(sy * float(ih)));
    ZnSketchViewController* controller = ZnSketchViewController::current();
    const int vw = controller ? controller->viewWidth() : cw, vh = controller ? controller->viewHeight() : ch;
    int ox = 0, oy = 0;
    paint.GetCanvasOrigin(&ox, &oy, kCurrent);
    // Centred in the visible part of the view and kept on the canvas, or,
    // for an image larger than the canvas, centred on the canvas.
    auto place = [&](float viewX, float viewY, bool alongX, int extent, int canvasExtent, int origin) {
        if (!(centreInView && extent < canvasExtent))
            return (canvasExtent - extent) / 2 - origin;
        paint.ViewToImage(&viewX, &viewY, kCurrent);
        int v = int(std::floor(alongX ? viewX : viewY));
        if (v < -origin)
            v = -origin;
        else if (v + origin + extent > canvasExtent)
            v = canvasExtent - extent - origin;
        return v;
    };
    *outX = place(float(vw - sw) / 2.0f, 0.0f, true, iw, cw, ox);
    *outY = place(0.0f, float(vh - sh) / 2.0f, false, ih, ch, oy);
}

bool ZnSelect::paste(ilImage* given)
{
    kyWaitCursor wait;
    ilImageRef image(given);
    if (!image)
        image = selectionClipboard().image();
    const ilTile content = image ? paintcore::ImageBox(image.get()) : ilTile(0, 0, 0, 0, 0, 1);
    // A picture larger than a layer may be is no more usable than none.
    if (!image || content.nx <= 0 || content.ny <= 0 ||
        !PaintManager::Instance().IsImageSizeAllowed(content.nx, content.ny)) {
        showInformation(kNoCompatibleImage);
        return false;
    }
    // The image's pixels from its own corner, copied before anything
    // changes: a copy that fails leaves no floating selection behind.
    ilImageRef copy(newTransparentImage());
    if (paintcore::CopyBoxMoved(copy.get(), image.get(), content, -content.x, -content.y) != 0) {
        showInformation(kNoMemoryToPaste);
        return false;
    }
    frameRedraws(nullptr, true, nullptr);
    openGroup("Paste");
    int x = 0, y = 0;
    pastePosition(image.get(), true, &x, &y);
    if (hasSelection() && !commitFloating()) {
        closeGroup();
        frameRedraws(nullptr, false, nullptr);
        return false;
    }
    const int firstCommand = group ? group->commandCount() : 0;
    PaintManager& paint = PaintManager::Instance();
    paint.ResetLassoPath();
    count = 0;
    const int w = content.nx, h = content.ny;
    originX = float(x);
    originY = float(y);
    box = ilTile(x, y, 0, w, h, 1);
    appendPoint(float(x), float(y + h));
    appendPoint(float(x + w), float(y + h));
    appendPoint(float(x + w), float(y));
    appendPoint(float(x), float(y));
    const tools::Affine2D identity;
    if (group)
        (new ZnXFormSelectionCommand(group, "SelectionClearMatrix", floatTransform, inverseTransform, identity,
                                     identity, this, false))
            ->performDoIt();
    else
        setTransforms(identity, identity);
    addBlockLayerEditorUpdateCommand(group, true);
    // A paste that cannot be finished takes its steps back (a floating
    // selection it committed stays committed, with the tool's Select step
    // that its undo needs). Without a group the float is only moved in
    // preview.
    int floating = -1;
    const auto takeBack = [&] {
        kyUndo::Group* paste = group;
        if (paste)
            takeBackCommands(paste, firstCommand);
        // Without the paint core's records the floating layer outlives the
        // take-back.
        paintcore::LayerStack* layers = paint.GetCurrentLayerStack();
        if (const int left = floating == -1 || !layers ? -1 : layers->FindLayerPositionByHandle(floating); left != -1) {
            paint.SetCurrentLayer(left, kCurrent, 1, 0);
            paint.DeleteLayer(kCurrent);
        }
        if (firstCommand == 0 && beforeSnapshot) {
            // Nothing of the paste stays: the selection is as it was and
            // no empty step is left in the history.
            restoreSnapshot(*beforeSnapshot);
            beforeSnapshot.reset();
        } else {
            reset();
        }
        closeGroup();
        if (paste && paste->commandCount() == 0 && kyUndo::Manager::global()->groupAt(-1) == paste)
            kyUndo::Manager::global()->deleteLastGroup();
        frameRedraws(nullptr, false, nullptr);
    };
    const bool placed = placeFloatingLayer(copy.get(), x, y);
    if (placed)
        floating = paint.GetLayerHandle(kCurrent, kCurrent);
    if (!placed || (!switchProxy(group, true) && group)) {
        // The paint core refused the layer, or its working copies (it has
        // told the user why; the failed step could not be undone).
        takeBack();
        if (!placed)
            showInformation(kNoCompatibleImage);
        return false;
    }
    if (!applyTransformToLayer(identity)) {
        takeBack();
        return false;
    }
    state = 4;
    // The mask for the hit tests; the paint core's selection layer is not
    // left showing. A mask that could not be made, or a commit of it, that
    // the paint core refused (and told the user of) takes the paste back.
    bool refused = !fillMaskFromOutline();
    if (!refused)
        paint.CommitSelectionLayer(kCurrent, &refused);
    if (refused) {
        takeBack();
        return false;
    }
    setSelectionInPlay(group, false);
    closeGroup();
    transformed = true;
    frameRedraws(nullptr, false, nullptr);
    redrawAll();
    startAntsTimer();
    return true;
}

bool ZnSelect::copyFloatingContent(const char16_t** message)
{
    PaintManager& paint = PaintManager::Instance();
    ilImageRef content;
    int ox = 0, oy = 0;
    // A plain selection copies the selected pixels of the layer; a floating
    // one the floating layer's own pixels.
    // No region from a layer that exists: its copy failed.
    if (!paint.GetLayerRegionImage(content, &ox, &oy, paint.GetLayerHandle(kCurrent, kCurrent), 0, isFloating() ? 0 : 1,
                                   0) &&
        paint.GetCurrentLayerImage(kCurrent)) {
        *message = kCannotCopy;
        return false;
    }
    ilTile data = content ? paintcore::ImageBox(content.get()) : ilTile(0, 0, 0, 0, 0, 1);
    if (!isFloating() && data.nx > 0 && data.ny > 0) {
        // Only what lies inside the selection box.
        const int x0 = std::max(data.x + ox, box.x), y0 = std::max(data.y + oy, box.y);
        const int x1 = std::min(data.x + ox + data.nx, box.x + box.nx);
        const int y1 = std::min(data.y + oy + data.ny, box.y + box.ny);
        data = ilTile(x0 - ox, y0 - oy, 0, std::max(0, x1 - x0), std::max(0, y1 - y0), 1);
    }
    if (data.nx <= 0 || data.ny <= 0) {
        *message = u"The current selection is empty, so cannot be copied.";
        return false;
    }
    ilImageRef copied = copyOut(content.get(), data);
    // A moved, scaled or turned floating selection is copied as it shows:
    // drawn through the transform at the quality its scale and turn need.
    if (copied && isFloating() && !floatTransform.isIdentity()) {
        const paintcore::ViewTransform shown = floatTransform.toViewTransform();
        copied = renderTransformed(static_cast<ilMBMemoryImg*>(copied.get()), shown, copyQuality(shown));
    }
    if (!copied || !selectionClipboard().setImage(copied.get())) {
        *message = kCannotCopy;
        return false;
    }
    return true;
}

bool ZnSelect::copySelection()
{
    ilTile selected;
    if (!selectionBox(&selected))
        return false;
    kyWaitCursor wait;
    PaintManager& paint = PaintManager::Instance();
    // The floating layer's own pixels, not the preview of them.
    const bool previewed = paint.IsInProxy(kCurrent);
    if (previewed)
        paint.ExitProxy(kCurrent);
    const char16_t* message = nullptr;
    const bool ok = copyFloatingContent(&message);
    // The copy is made even when the preview, shown again, fails (it says
    // so itself).
    const bool reshown = !previewed || applyFloatTransformToLayer();
    if (!ok && message)
        showInformation(message);
    return ok && reshown;
}

bool ZnSelect::copyMerged()
{
    ilTile selected;
    if (!selectionBox(&selected))
        return false;
    return copyViewRegion(selected.x, selected.y, selected.nx, selected.ny);
}

bool ZnSelect::copyViewRegion(int x, int y, int w, int h)
{
    PaintManager& paint = PaintManager::Instance();
    paintcore::LayerStack* stack = paint.GetCurrentLayerStack();
    ilImageRef picture;
    if (stack)
        stack->GetFlattenedImage(picture);
    int ox = 0, oy = 0;
    paint.GetCanvasOrigin(&ox, &oy, kCurrent);
    // Only what the picture holds on the canvas: a selection moved to the
    // canvas edge never reads beyond it.
    ilTile shown = picture ? paintcore::ImageBox(picture.get()) : ilTile(0, 0, 0, 0, 0, 1);
    ilTile canvas;
    paint.GetCanvasBox(&canvas, kCurrent);
    const int x0 = std::max({x + ox, shown.x, canvas.x}), y0 = std::max({y + oy, shown.y, canvas.y});
    const int x1 = std::min({x + ox + w, shown.x + shown.nx, canvas.x + canvas.nx});
    const int y1 = std::min({y + oy + h, shown.y + shown.ny, canvas.y + canvas.ny});
    const ilImageRef copied =
        picture && x1 > x0 && y1 > y0 ? copyOut(picture.get(), ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1)) : ilImageRef();
    if (!copied || !selectionClipboard().setImage(copied.get())) {
        showInformation(kCannotCopy);
        return false;
    }
    return true;
}

void ZnSelect::cut()
{
    // The pixels are cleared only once they are safely on the clipboard.
    if (hasSelection() && !copySelection())
        return;
    clear();
}
