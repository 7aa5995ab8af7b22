/*
 * Draws a brush preview on a layer stack of its own in the paint manager and shows the flattened
 * result as the item's picture. The constructor sets up the stack, one layer and a renderer for
 * the pixel size; updateHook redoes layer and renderer when the window's scale changes. Both
 * updateHook and requestRender end in renderIfDirty, which works only when the dirty flag is set.
 * The current stack and the undo state are shared with the open documents, so setup, rebuild and
 * flattening borrow them and put them back. With a negative m_stack nothing is drawn.
 */
#include "panes/brush_pane/brush_preview_layout.h"

#include "brush_editor/preview/brush_preview_renderer.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "panes/framework/pane_helpers.h"
#include "ui/rep.h"
#include "ui/window.h"

#include <algorithm>

using paintcore::PaintManager;

namespace {

constexpr int kAtCurrentLayer = -2;

// The current stack and the undo state, put back when the scope ends.
class BorrowedPaintCore {
public:
    // Members are initialised in the order of their declaration, so m_paint must stay declared
    // first. The earlier undo state is kept for the destructor, which lets scopes nest.
    BorrowedPaintCore()
        : m_paint(PaintManager::Instance()),
          m_stack(m_paint.GetCurrentStackIndex()),
          m_undoSuspended(m_paint.SetUndoSuspended(true))
    {}
    ~BorrowedPaintCore()
    {
        m_paint.SetCurrentLayerStack(m_stack);
        m_paint.SetUndoSuspended(m_undoSuspended);
    }
    // A copy would put the shared state back a second time, at the wrong moment.
    BorrowedPaintCore(const BorrowedPaintCore&) = delete;
    BorrowedPaintCore& operator=(const BorrowedPaintCore&) = delete;

private:
    PaintManager& m_paint;
    int m_stack;
    bool m_undoSuspended;
};

}  // namespace

ZnBrushPreviewLayout::ZnBrushPreviewLayout(int width, int height, kyUI::Window* window)
    : WindowLayout(std::string(), 0),
      m_window(window),
      m_width(width < 1 ? 254 : width),
      m_height(height < 1 ? 93 : height)
{
    setSize(m_width, m_height);
    setRep(new kyUI::GenericLayoutItemRep("BrushPreviewRep"));
    // Comes before CreateLayerStack, which is handed m_parms and should find the image in it.
    newViewImage();
    PaintManager& paint = PaintManager::Instance();
    {
        BorrowedPaintCore borrowed;
        const int index = paint.CreateLayerStack(&m_parms);
        // No free slot: the layer must not go onto the current (a
        // document's) stack.
        if (index >= 0) {
            m_stack = index;
            paint.AddLayer(nullptr, nullptr, 0, 0, 0, m_stack, 0, 0, 0, kAtCurrentLayer, 0, 0, 0);
            paint.ClearLayer(m_stack);
        }
    }
    int w = 0, h = 0;
    pixelSize(w, h);
    m_renderer = std::make_unique<ZnBrushPreviewRenderer>(w, h, m_stack);
}

ZnBrushPreviewLayout::~ZnBrushPreviewLayout()
{
    PaintManager& paint = PaintManager::Instance();
    if (m_stack >= 0 && paint.GetCurrentStackIndex() != m_stack)
        paint.DeleteLayerStack(m_stack);
    m_parms.releaseImage();
}

// Fractions are cut off: at a scale of 1.5, 254 by 93 becomes 381 by 139.
void ZnBrushPreviewLayout::pixelSize(int& w, int& h) const
{
    w = static_cast<int>(m_width * m_scale);
    h = static_cast<int>(m_height * m_scale);
}

void ZnBrushPreviewLayout::newViewImage()
{
    int w = 0, h = 0;
    pixelSize(w, h);
    // Yields the address of the image field, which is refilled with an image of at least 1 by 1.
    // The field is a plain pointer, so the reference is taken by hand.
    ilImage** field = m_parms.releaseImage();
    *field = new ilMBMemoryImg(ilSize(std::max(w, 1), std::max(h, 1), 1, 4), ilUInt8, ilInterleaved);
    (*field)->ref();
}

bool ZnBrushPreviewLayout::updateHook(kyUI::WindowUpdateContext&)
{
    if (m_window && m_window->scaleFactor() != m_scale && m_stack >= 0) {
        // Has to be stored first, as newViewImage and pixelSize compute from it.
        m_scale = m_window->scaleFactor();
        newViewImage();
        PaintManager& paint = PaintManager::Instance();
        {
            BorrowedPaintCore borrowed;
            paint.SetCurrentLayerStack(m_stack);
            // The view image was just replaced, so the stack is attached to the new one before its
            // layer is made again.
            paint.AttachStackView(&m_parms, m_stack);
            paint.ClearLayerStack(m_stack);
            paint.AddLayer(nullptr, nullptr, 0, 0, 0, m_stack, 0, 0, 0, kAtCurrentLayer, 0, 0, 0);
            paint.RebuildStackComposite(m_stack);
        }
        int w = 0, h = 0;
        pixelSize(w, h);
        // The renderer is built for a fixed pixel size and cannot outlive a change of scale.
        m_renderer = std::make_unique<ZnBrushPreviewRenderer>(w, h, m_stack);
        m_dirty = true;
    }
    renderIfDirty();
    return false;
}

void ZnBrushPreviewLayout::requestRender()
{
    m_dirty = true;
    renderIfDirty();
}

void ZnBrushPreviewLayout::renderIfDirty()
{
    if (!m_dirty)
        return;
    // Cleared before the work, so a render that yields no image is not repeated on every update
    // but waits for the next request.
    m_dirty = false;
    if (m_stack < 0)
        return;
    m_renderer->drawPreview();
    int w = 0, h = 0;
    pixelSize(w, h);
    ilImage* flattened = nullptr;
    {
        BorrowedPaintCore borrowed;
        flattened = PaintManager::Instance().RenderStackImage(m_stack, 0);
    }
    if (!flattened || w <= 0 || h <= 0)
        return;
    auto* copy = new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
    copy->copyRegion(0, 0, 0, w, h, 1, flattened, 0, 0, 0, nullptr, 1);
    m_picture = copy;
    ilImage* shown = backBufferCopy(copy);
    if (auto* preview = dynamic_cast<kyUI::GenericLayoutItemRep*>(rep()))
        preview->setStateImages(shown, nullptr, nullptr, nullptr);
}
