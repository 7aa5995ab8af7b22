/*
 * Moves the current stack's view from one canvas box to another: pan, canvas origin, view image
 * and textures, followed by a signal to the tools. The commands store both boxes, and undo runs
 * much the same steps with the boxes exchanged. None of them touches layer pixels, so the order
 * against the layer records of the same group matters. Stack, view and controller are looked up
 * afresh on each run, since a command can run long after it was made.
 */
#include "canvas/document/canvas_commands.h"

#include "actions/undo/undo_document_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/layer_stack_view.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/gdiplus/large_pages.h"
#include "windows/records/viewer_parms.h"

#include <algorithm>

using paintcore::PaintManager;
using paintcore::ViewTransform;

namespace {

// Passed as a stack index, this stands for the current stack. Where a real index is wanted,
// GetCurrentStackIndex() supplies it.
constexpr int kCurrentStack = -2;
// What a refused canvas size is cut to, a side.
constexpr int kLargestFallbackSide = 6400;

// The cast is unchecked, so the views attached to the paint manager must be of this class. A null
// view stays null, and the callers test for it.
ZnLayerStackView* currentStackView()
{
    PaintManager& paint = PaintManager::Instance();
    return static_cast<ZnLayerStackView*>(paint.GetStackView(paint.GetCurrentStackIndex()));
}

void refreshCurrentView()
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->redraw();
}

// Gives the view a new image and binds it again. The new image's words are
// fresh memory that the next frame's compose writes: on large pages they
// fault in, and are given back when the image goes, 2 MB at a time instead
// of 4 KB; for a large canvas the small pages cost about as much as the
// compose itself.
void replaceViewImage(ZnLayerStackView& view, ilMBMemoryImg* image)
{
    // Each factor is widened before multiplying: 30000 by 30000 pixels at 4 bytes is 3.6 billion,
    // more than an int holds.
    if (void* words = image->getBuffer())
        Gdiplus::adviseLargePages(words, std::size_t(image->getXsize()) * std::size_t(image->getYsize()) * 4);
    ViewerParms& parms = view.viewerParms();
    ilImage** field = parms.releaseImage();
    *field = image;
    // The reference taken here belongs to the viewer parameters, which now hold the image in their
    // field.
    image->ref();
    PaintManager& paint = PaintManager::Instance();
    paint.AttachStackView(&parms, paint.GetCurrentStackIndex());
}

}  // namespace

void panViewBy(int dx, int dy)
{
    // The pan is in screen units and the shift in canvas units, hence the factor: at scale 2 a dx
    // of 10 lowers panX by 20. Without a transform nothing moves.
    PaintManager& paint = PaintManager::Instance();
    const ViewTransform* current = paint.GetViewTransform(kCurrentStack);
    if (!current)
        return;
    ViewTransform moved = *current;
    moved.panX -= moved.scaleX * float(dx);
    moved.panY -= moved.scaleY * float(dy);
    paint.SetViewTransform(&moved, kCurrentStack);
}

void shiftCanvasOrigin(int dx, int dy)
{
    PaintManager& paint = PaintManager::Instance();
    int x = 0, y = 0;
    // With the origin at 0 and a dx of -50, the new origin is 50.
    paint.GetCanvasOrigin(&x, &y, kCurrentStack);
    paint.SetCanvasOrigin(x - dx, y - dy, kCurrentStack);
}

void announceCanvasSizeChanged()
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->tools().canvasSizeChanged.emit();
}

void resizeCanvasView(int width, int height)
{
    ZnLayerStackView* stackView = currentStackView();
    if (!stackView)
        return;
    // One plane of four interleaved 8-bit channels, which is the 4 bytes a pixel that
    // replaceViewImage counts on.
    replaceViewImage(*stackView, new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    ZnSketchViewController* view = ZnSketchViewController::current();
    if (view)
        view->requestTextureAllocation();
    // If the canvas box has no extent in some direction there is nothing to show, so the view
    // falls back to actual size. This can replace the caller's pan and zoom, so a caller that
    // wants a certain transform must set it after this call.
    ilTile inView;
    PaintManager::Instance().GetCanvasBox(&inView, kCurrentStack);
    if (view && (inView.nx <= 0 || inView.ny <= 0 || inView.nz <= 0))
        view->actualSize(false);
    announceCanvasSizeChanged();
}

ZnCropCommand::ZnCropCommand(kyUndo::Group* group, const char* name, const ilTile& oldBox, const ilTile& newBox,
                             bool keepWhole)
    : Command(group, name), m_old(oldBox), m_new(newBox)
{
    // Cut to 6400 a side, and never below one pixel: the box becomes the
    // size of a new view image.
    if (!PaintManager::Instance().IsImageSizeAllowed(m_new.nx, m_new.ny)) {
        // Only the sides are cut, the position stays: a refused 7000 by 0 becomes 6400 by 1 at the
        // same x and y. The stored box can therefore differ from the one the caller passed.
        m_new.nx = std::clamp(m_new.nx, 1, kLargestFallbackSide);
        m_new.ny = std::clamp(m_new.ny, 1, kLargestFallbackSide);
    }
    if (!keepWhole)
        m_new = ilTile::intersect(m_new, m_old);
}

void ZnCropCommand::moveCanvas(const ilTile& from, const ilTile& to)
{
    // Going from x 0 to x -50, dx is -50: the origin rises by 50 and the pan by 50 times the
    // scale. Both are moved before the resize, so that its check for an empty canvas box runs on
    // the moved state.
    const int dx = to.x - from.x, dy = to.y - from.y;
    panViewBy(dx, dy);
    shiftCanvasOrigin(dx, dy);
    resizeCanvasView(to.nx, to.ny);
    ZnSketchViewController* view = ZnSketchViewController::current();
    // While drawing is blocked, as during a scale, whoever blocked it is left to redraw later.
    if (view && !view->isDrawingBlocked())
        view->redraw();
    announceCanvasSizeChanged();
}

bool ZnCropCommand::doIt()
{
    moveCanvas(m_old, m_new);
    return true;
}

bool ZnCropCommand::undoIt()
{
    // With the boxes exchanged dx and dy change sign, so the pan and origin shifts cancel those of
    // doIt.
    moveCanvas(m_new, m_old);
    return true;
}

ZnGrowCanvasCommand::ZnGrowCanvasCommand(kyUndo::Group* group, const char* name, const ilTile& oldBox,
                                         const ilTile& newBox)
    : ZnCropCommand(group, name, oldBox, newBox, true)
{
    // A defined value for undoIt in case apply() finds no transform to save.
    m_savedView.setIdentity();
}

bool ZnGrowCanvasCommand::apply()
{
    PaintManager& paint = PaintManager::Instance();
    // Saved before the resize, which can itself change the view. Each redo saves again, so an undo
    // returns to the view as it was just before that redo.
    if (const ViewTransform* current = paint.GetViewTransform(kCurrentStack))
        m_savedView = *current;
    resizeCanvasView(m_new.nx, m_new.ny);
    shiftCanvasOrigin(m_new.x - m_old.x, m_new.y - m_old.y);
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->actualSize(false);
    announceCanvasSizeChanged();
    paint.AddDirtyRect(m_new, kCurrentStack);
    paint.UpdateCurrentView();
    return true;
}

bool ZnGrowCanvasCommand::undoIt()
{
    // The saved transform goes in after the resize, because resizeCanvasView may switch to actual
    // size and would overwrite it.
    shiftCanvasOrigin(m_old.x - m_new.x, m_old.y - m_new.y);
    resizeCanvasView(m_old.nx, m_old.ny);
    PaintManager::Instance().SetViewTransform(&m_savedView, kCurrentStack);
    refreshCurrentView();
    announceCanvasSizeChanged();
    return true;
}

ZnScaleCanvasCommand::ZnScaleCanvasCommand(kyUndo::Group* group, const char* name, const ilTile& oldBox,
                                           float oldResolution, int oldUnit, const ilTile& newBox, float newResolution,
                                           int newUnit)
    : ZnCropCommand(group, name, oldBox, newBox, true),
      m_oldResolution(oldResolution),
      m_oldUnit(oldUnit),
      m_newResolution(newResolution),
      m_newUnit(newUnit)
{}

bool ZnScaleCanvasCommand::apply(const ilTile& from, const ilTile& to, float resolution, int unit)
{
    // The stored pairs are compared, not the arguments, so doing and undoing decide alike. A
    // missing document is found before the canvas has moved, so a false answer leaves the geometry
    // untouched.
    if (m_oldResolution != m_newResolution || m_oldUnit != m_newUnit) {
        ZnUndoDocumentPort* document = undoDocument();
        if (!document)
            return false;
        document->setResolution(resolution, unit);
        document->setModified(true);
    }
    if (from != to)
        moveCanvas(from, to);
    return true;
}

// Doing and undoing are the same step, since exchanging the sides twice restores them: 800 by 600
// becomes 600 by 800 and then 800 by 600 again. No size or direction has to be stored for it.
bool ZnRotateCommand::refreshView()
{
    ZnLayerStackView* stackView = currentStackView();
    if (!stackView)
        return true;
    ZnSketchViewController* view = ZnSketchViewController::current();
    if (view)
        view->requestTextureAllocation();
    PaintManager& paint = PaintManager::Instance();
    if (ilImage* image = stackView->viewImage()) {
        // A quarter turn exchanges the sides.
        const int width = image->getXsize(), height = image->getYsize();
        replaceViewImage(*stackView, new ilMBMemoryImg(ilSize(height, width, 1, 4), ilUInt8, ilInterleaved));
    }
    const int stack = paint.GetCurrentStackIndex();
    paint.RebuildStackComposite(stack);
    // Asked for again because the earlier pointer refers to the image that was replaced above.
    if (ilImage* image = stackView->viewImage())
        paint.ExpandDirtyToView(0, 0, image->getXsize(), image->getYsize(), 1, stack);
    paint.UpdateCurrentView();
    refreshCurrentView();
    announceCanvasSizeChanged();
    return true;
}
