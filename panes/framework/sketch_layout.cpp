/*
 * Paints mouse strokes into a layer stack of the item's own and shows a copy of its layer as the
 * item's picture. updateHook decides when to build or rebuild; builds, drags, releases and clears
 * then end in refresh, which copies the layer into a new image for the rep. The switch to the
 * private stack is kept in m_savedStack and m_undoState, which hold one level, so enter and leave
 * must alternate. A stroke keeps the switch open from press to release, while clear and rebuild
 * close it within the call.
 */
#include "panes/framework/sketch_layout.h"

#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_values.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "panes/framework/pane_helpers.h"
#include "ui/events.h"
#include "ui/rep.h"
#include "ui/window.h"

#include <algorithm>

using paintcore::PaintManager;

namespace {

// AddLayer's position for "above the current layer".
constexpr int kAtCurrentLayer = -2;

}  // namespace

ZnSketchLayout::ZnSketchLayout(const std::string& name, kyUI::Window* window, int width, int height)
    : WindowLayout(name, 0), m_window(window), m_savedColor(0, 0, 0, 0)
{
    setSize(width, height);
    setHitTestable(true);
}

ZnSketchLayout::~ZnSketchLayout()
{
    // An unbuilt surface still has the index -1, so m_built is checked before a slot is given
    // back.
    PaintManager& manager = PaintManager::Instance();
    if (m_built && manager.GetCurrentStackIndex() != m_stack)
        manager.DeleteLayerStack(m_stack);
    m_parms.releaseImage();
}

void ZnSketchLayout::surfaceSize(int& width, int& height) const
{
    int w = 0, h = 0;
    getSize(w, h);
    // The cast drops the fraction: an item 101 wide at scale 1.25 gives 126 pixels.
    width = static_cast<int>(w * m_scale);
    height = static_cast<int>(h * m_scale);
}

void ZnSketchLayout::newViewImage()
{
    int w = 0, h = 0;
    surfaceSize(w, h);
    // releaseImage returns the address of the image field in m_parms; the new image is stored
    // there with a reference held for it. An item without area still gets a 1 x 1 image.
    ilImage** field = m_parms.releaseImage();
    *field = new ilMBMemoryImg(ilSize(std::max(w, 1), std::max(h, 1), 1, 4), ilUInt8, ilInterleaved);
    (*field)->ref();
}

void ZnSketchLayout::enter()
{
    PaintManager& manager = PaintManager::Instance();
    m_savedStack = manager.GetCurrentStackIndex();
    m_undoState = manager.SetUndoSuspended(true);
    manager.SetCurrentLayerStack(m_stack);
}

void ZnSketchLayout::leave()
{
    PaintManager& manager = PaintManager::Instance();
    manager.SetCurrentLayerStack(m_savedStack);
    manager.SetUndoSuspended(m_undoState);
}

void ZnSketchLayout::build()
{
    m_scale = m_window ? m_window->scaleFactor() : 1.0f;
    newViewImage();
    PaintManager& manager = PaintManager::Instance();
    // enter would switch to m_stack, which has no index yet, so the two values that leave reads
    // are saved by hand.
    m_savedStack = manager.GetCurrentStackIndex();
    m_undoState = manager.SetUndoSuspended(true);
    const int index = manager.CreateLayerStack(&m_parms);
    // No free slot: the current stack (a document's) must not get the
    // surface's layer; the surface stays unbuilt.
    if (index < 0) {
        manager.SetUndoSuspended(m_undoState);
        return;
    }
    m_stack = index;
    m_built = true;
    manager.AddLayer(nullptr, nullptr, 0, 0, 0, m_stack, 0, 0, 0, kAtCurrentLayer, 0, 0, 0);
    manager.ClearLayer(m_stack);
    const kyColorRGBA background(254 / 255.0f, 254 / 255.0f, 254 / 255.0f, 1.0f);
    manager.SetBackgroundColor(&background, m_stack, 1);
    manager.SetStackDisplayFlags(m_stack, 1, 1);
    leave();
    refresh();
}

void ZnSketchLayout::rebuild()
{
    m_scale = m_window->scaleFactor();
    // Keeps refresh from copying a layer while the view image and the layers are being replaced.
    m_resizing = true;
    newViewImage();
    PaintManager& manager = PaintManager::Instance();
    enter();
    manager.AttachStackView(&m_parms, m_stack);
    manager.ClearLayerStack(m_stack);
    manager.AddLayer(nullptr, nullptr, 0, 0, 0, m_stack, 0, 0, 0, kAtCurrentLayer, 0, 0, 0);
    manager.RebuildStackComposite(m_stack);
    leave();
    m_resizing = false;
    refresh();
}

// A build that found no slot leaves m_built false, so the next update tries again. The null test
// here also covers rebuild, which uses m_window unchecked.
bool ZnSketchLayout::updateHook(kyUI::WindowUpdateContext&)
{
    if (!m_built)
        build();
    else if (m_window && m_window->scaleFactor() != m_scale)
        rebuild();
    return false;
}

void ZnSketchLayout::refresh()
{
    if (m_resizing || !m_built)
        return;
    ilImage* layer = PaintManager::Instance().GetCurrentLayerImage(m_stack);
    int w = 0, h = 0;
    surfaceSize(w, h);
    if (!layer || w <= 0 || h <= 0)
        return;
    // The picture is a copy because its byte order is changed for display, which must not happen
    // to the layer that later strokes paint on.
    auto* copy = new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
    copy->copyRegion(0, 0, 0, w, h, 1, layer, 0, 0, 0, nullptr, 1);
    toBackBufferOrder(copy);
    auto* surface = dynamic_cast<kyUI::GenericLayoutItemRep*>(rep());
    if (!surface) {
        surface = new kyUI::GenericLayoutItemRep("SketchRep");
        setRep(surface);
    }
    surface->setStateImages(copy, nullptr, nullptr, nullptr);
}

void ZnSketchLayout::clear()
{
    if (!m_built)
        return;
    enter();
    PaintManager::Instance().ClearLayer(m_stack);
    leave();
    refresh();
}

bool ZnSketchLayout::toSurface(const kyUI::MouseEvent& event, float& x, float& y) const
{
    kyUI::Rectangle f;
    if (!itemFrameInWindow(m_window, const_cast<ZnSketchLayout*>(this), f))
        return false;
    // With the item's frame at x 40 and a scale of 1.5, a point at x 60 lands on surface pixel 30.
    x = static_cast<float>((event.localPoint().x - f.x()) * m_scale);
    y = static_cast<float>((event.localPoint().y - f.y()) * m_scale);
    return true;
}

bool ZnSketchLayout::onMouseEvent(kyUI::MouseEvent& event)
{
    // The press and the release are tested before isDown, so that neither is taken for a drag.
    if (event.isInitialPress())
        onPress(event);
    else if (event.isFinalRelease())
        onRelease(event);
    else if (event.isDown())
        onDrag(event);
    return true;
}

void ZnSketchLayout::onPress(kyUI::MouseEvent&)
{
    PaintManager& manager = PaintManager::Instance();
    if (!m_built || manager.IsStrokeActive())
        return;
    enter();
    paintcore::PaintParms paint = *manager.GetPaintParms();
    const paintcore::StrokeParms stroke = *manager.GetStrokeParms();
    m_colorless = isCurrentBrushColorless();
    // A colourless brush paints with a fully transparent colour; the real one is kept in
    // m_savedColor for the release to put back.
    if (m_colorless) {
        m_savedColor = paint.color;
        paint.color = kyColorRGBA(0, 0, 0, 0);
    }
    ilImage* layer = manager.GetCurrentLayerImage(m_stack);
    // Both refusals come before the paint parameters are changed, so leave is enough to undo the
    // press, and m_stroking stays false for the release.
    const bool whiteMarker = stroke.markerBlend && paint.color == kyColorRGBA(1, 1, 1, 1);
    // No stroke starts into an empty layer image.
    if (whiteMarker || !layer || layer->getWidth() < 1 || layer->getHeight() < 1) {
        leave();
        return;
    }
    manager.SetPaintParms(paint, true);
    manager.SetStrokeParms(stroke);
    manager.MarkStrokePending();
    manager.BeginStroke();
    m_stroking = true;
}

void ZnSketchLayout::onDrag(kyUI::MouseEvent& event)
{
    PaintManager& manager = PaintManager::Instance();
    float x = 0, y = 0;
    if (!manager.IsStrokeActive() || !toSurface(event, x, y))
        return;
    const paintcore::PaintParms& paint = *manager.GetPaintParms();
    const float radius = paintcore::PressureRadius(paint, 1.0f);
    const float opacity = paintcore::PressureOpacity(paint, 1.0f);
    manager.StrokeTo(x, y, radius, opacity, 1.0f, 0.0f);
    refresh();
}

void ZnSketchLayout::onRelease(kyUI::MouseEvent&)
{
    PaintManager& manager = PaintManager::Instance();
    if (!m_stroking)
        return;
    m_stroking = false;
    manager.EndStroke();
    manager.ClearStrokePending();
    // The colour goes back before leave, while the surface's stack is still current, as it was
    // when the press replaced it.
    if (m_colorless) {
        paintcore::PaintParms paint = *manager.GetPaintParms();
        paint.color = m_savedColor;
        manager.SetPaintParms(paint, true);
    }
    leave();
    refresh();
}
