/*
 * Runs a pane's window: sets up its look and place, draws its items, and turns mouse events into
 * hover, dragging and closing. Drawing goes item by item; the root layout prepares the shared pane
 * image, and the other items are then drawn into it, clipped to the dirty areas. Each mouse event
 * first updates the hover item, and both window dragging and the close button act on that item
 * rather than on the event's own position. Docking changes the corners, the root colour and
 * whether the close button shows, and hovering over a drag handle lifts the docked look for a
 * while. Moving and closing are passed on to the controller, and without one neither happens.
 */
#include "panes/framework/pane.h"

#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_controller.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "services/resources/resource_manager.h"
#include "ui/cursor.h"
#include "ui/docking.h"
#include "ui/events.h"
#include "ui/factory.h"
#include "ui/position_algorithms.h"
#include "ui/toolkit_impl.h"
#include "ui/win32/win_toolkit_impl.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <cmath>
#include <memory>

namespace {

// Leaves room for rounding residue in the differences that dragWindow() compares.
bool isZero(double value) { return std::fabs(value) < 1e-12; }

// Compares by components, so two separate objects of one colour are equal. Two nulls are equal; a
// null and a colour are not.
bool sameColor(kyUI::Color* a, kyUI::Color* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    int x[4], y[4];
    a->getComponents(x);
    b->getComponents(y);
    return x[0] == y[0] && x[1] == y[1] && x[2] == y[2] && x[3] == y[3];
}

kyUI::Color* dockedColor()
{
    const int* c = ZnPane::kDockedColor;
    return sharedPaneColor(c[0], c[1], c[2], c[3]);
}

kyUI::Cursor* standardCursor(int id)
{
    return kyUI::Factory::instance() ? kyUI::Factory::instance()->standardCursor(id) : nullptr;
}

}  // namespace

const int ZnPane::kDockedColor[4] = {198, 198, 198, 255};

ZnPane::ZnPane() { kyUI::makeColor(m_backgroundColor, 0, 0, 0, 255); }

ZnPane::~ZnPane() = default;

// The order runs down the left side and then down the right, not clockwise: (0, r, 0, r) squares
// both top corners.
void ZnPane::setCornerRadii(int topLeft, int bottomLeft, int topRight, int bottomRight)
{
    int* radii = style()->cornerRadii;
    radii[0] = topLeft;
    radii[1] = bottomLeft;
    radii[2] = topRight;
    radii[3] = bottomRight;
}

// Has no effect while the root layout has no rep.
void ZnPane::setRootColor(kyUI::Color* color)
{
    if (rootLayout()->rep())
        rootLayout()->rep()->setColor(color);
}

void ZnPane::beforeCreate()
{
    setCornerRadii(paneCornerRadius, paneCornerRadius, paneCornerRadius, paneCornerRadius);
    setRootColor(m_backgroundColor.get());

    m_closeButton = new kyUI::WindowLayoutItem("Pane.closeButton");
    // The English word stays as the label when there is no resource manager.
    kyString::IString label(u"Close");
    if (kyResourceManager* resources = kyResourceManager::createInstance())
        label = resources->localizedString(label);
    m_closeButton->setLabel(label.asUTF8());
    m_closeButton->setSize(closeButtonSize, closeButtonSize);
    m_closeButton->setRep(new ZnPaneItemImageRep(-1, u"pane_close.png", u"pane_close_over.png", u"pane_close_over.png",
                                                 u"pane_close.png"));

    positionAlgorithms().add(new kyUI::WindowPosDockAlg);
    // Every panel's native window is owned by the toolkit's main window.
    dockLeaders()->changedSignal.connect(kyRTB::bind(this, &ZnPane::onDockChanged), trackingSignal);
    scaleChangedSignal.connect(kyRTB::bind(this, &ZnPane::onScaleSignal), trackingSignal);
}

// Placing waits until now because placeWindow() gives up without a live window.
void ZnPane::afterCreate(kyUI::Window*) { placeWindow(); }

// Null when the pane's implementation is not the Windows one.
w32::HWND ZnPane::win32Window() const
{
    auto* native = dynamic_cast<kyUI::WinToolkitImpl*>(impl());
    return native ? native->windowHandle() : nullptr;
}

bool ZnPane::placeWindow()
{
    if (!hasLiveWindow())
        return false;
    // Read before the frame is set, so that moving the window cannot alter the code used below.
    const int code = dockCode();
    kyUI::Rectangle saved;
    if (savedFrame(saved)) {
        setFrame(saved);
    } else {
        // Only the position comes from the default; the window keeps its present width and height.
        // A saved frame replaces both.
        kyUI::Point p(0, 0);
        defaultPosition(p);
        const kyUI::Rectangle f = frame();
        setFrame(kyUI::Rectangle(p.x, p.y, f.width(), f.height()));
    }
    // Docking comes last, so it starts from the restored or default frame. A code of 0 or above
    // 255 leaves the pane where it is.
    if (code >= 1 && code <= 255 && kyUI::Factory::instance()) {
        ky::RefPtr<kyUI::WindowPosDockAlg> docking(new kyUI::WindowPosDockAlg);
        docking->dockWindow(this, kyUI::Factory::instance()->mainWindow(), 0, code);
    }
    return true;
}

bool ZnPane::defaultPosition(kyUI::Point& point)
{
    point.set(0, 0);
    return true;
}

// With wholeWindow the item is ignored. Otherwise an item whose frame cannot be found ends the
// call, with no immediate update either.
void ZnPane::invalidateItem(kyUI::WindowLayoutItem* item, bool updateNow, bool wholeWindow)
{
    if (wholeWindow) {
        invalidate(false, nullptr);
    } else {
        kyUI::Rectangle r;
        if (!itemFrameInWindow(this, item, r))
            return;
        invalidate(false, &r);
    }
    if (updateNow)
        this->updateNow();
}

void ZnPane::invalidateRect(const kyUI::Rectangle& rect, bool updateNow)
{
    invalidate(false, &rect);
    if (updateNow)
        this->updateNow();
}

bool ZnPane::isDoubleResolution() const { return isWindowDoubleResolution(this); }

// Gives 0 when the pane is not docked to that window.
int ZnPane::dockCodeFor(kyUI::Window* target) const
{
    kyUI::DockAttribute* attribute = dockLeaders() ? dockLeaders()->get(target) : nullptr;
    return attribute ? attribute->edges() : 0;
}

bool ZnPane::isDocked() const { return dockLeaders() && dockLeaders()->count() > 0; }

// ---- drawing ----

void ZnPane::updateItem(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item)
{
    // Declared outside the if so that it lasts for the whole call: pictures loaded by the base
    // class and by the drawing below get the double-resolution scale too.
    std::unique_ptr<ZnResourceScaleScope> scope;
    if (isDoubleResolution())
        scope = std::make_unique<ZnResourceScaleScope>(1);
    kyUI::PanelWindow::updateItem(context, item);
    if (item->isLayout()) {
        auto* layout = static_cast<kyUI::WindowLayout*>(item);
        // Only the root prepares the pane image, and updateItemImage() draws nothing until that
        // image exists. The hook after it runs for every layout, nested ones included.
        if (layout == rootLayout())
            prepareRootImage(context, layout);
        afterRootUpdate(context, layout);
    } else {
        updateItemImage(context, item);
    }
}

void ZnPane::prepareRootImage(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* root)
{
    // One image serves all updates and is pointed at a new target only when the context's target
    // differs.
    if (!m_paneImage)
        m_paneImage = new ZnPaneImage(this, context.target);
    else if (!m_paneImage->hasTarget(context.target))
        m_paneImage->setTarget(context.target);
    drawBackground(context, root, m_paneImage.get());
}

void ZnPane::drawBackground(kyUI::WindowUpdateContext&, kyUI::WindowLayout*, ZnPaneImage*) {}

bool ZnPane::itemOrigin(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem*, kyUI::Point& point)
{
    return kyUI::pathOffsetFromStart(context.path, point);
}

// Fills rects with the parts of the item to redraw, relative to the item's own origin. False means
// there is nothing to draw: no origin, an item whose right or top edge lies below 0, or no overlap
// with the dirty areas.
bool ZnPane::itemDirtyRects(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item,
                            std::vector<kyUI::Rectangle>& rects)
{
    rects.clear();
    kyUI::Point o;
    if (!itemOrigin(context, item, o))
        return false;
    const kyUI::Rectangle r(o.x, o.y, item->size().x, item->size().y);
    if (r.right() < 0 || r.top() < 0)
        return false;
    return clipToContext(context, r, rects);
}

// Adds to rects without clearing it. For an item at (10, 10) sized 100 by 20 and a dirty area at
// (50, 0) sized 100 by 15, the overlap is (50, 10) sized 60 by 5, stored as (40, 0) sized 60 by 5.
bool ZnPane::clipToContext(kyUI::WindowUpdateContext& context, const kyUI::Rectangle& r,
                           std::vector<kyUI::Rectangle>& rects)
{
    // An empty dirty list means that everything is redrawn, so the whole item is the one part.
    if (context.dirtyRects.empty()) {
        rects.emplace_back(0, 0, r.width(), r.height());
        return true;
    }
    bool added = false;
    for (const kyUI::Rectangle& d : context.dirtyRects) {
        kyUI::Rectangle common;
        if (kyUI::Rectangle::intersect(r, d, common)) {
            // Overlaps of half a unit or less in either direction are dropped.
            if (common.width() > 0.5 && common.height() > 0.5) {
                rects.push_back(common.moved(-r.x(), -r.y()));
                added = true;
            }
        } else if (d.containsRect(r)) {
            rects.emplace_back(0, 0, r.width(), r.height());
            added = true;
        } else if (r.containsRect(d)) {
            rects.push_back(d.moved(-r.x(), -r.y()));
            added = true;
        }
    }
    return added;
}

bool ZnPane::updateItemImage(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item)
{
    // Taken, not shared: an item drawn while this one draws gets its own.
    std::vector<kyUI::Rectangle> parts;
    parts.swap(m_itemParts);
    kyUI::Point o;
    // The origin is asked for only once there are parts to draw; itemDirtyRects() does not hand
    // out the one it used.
    const bool drew = itemDirtyRects(context, item, parts) && !parts.empty() && itemOrigin(context, item, o);
    for (std::size_t i = 0; drew && i < parts.size(); ++i) {
        const kyUI::Rectangle& part = parts[i];
        const kyUI::Rectangle clip(kyUI::roundToInt(part.x()), kyUI::roundToInt(part.y()),
                                   kyUI::roundToInt(part.width()), kyUI::roundToInt(part.height()));
        if (m_paneImage && clip.width() > 0 && clip.height() > 0)
            m_paneImage->drawItemClipped(item, kyUI::roundToInt(o.x), kyUI::roundToInt(o.y), clip);
    }
    // Gives the buffer back, so the next item can reuse its memory.
    parts.swap(m_itemParts);
    return drew;
}

bool ZnPane::scaleFactorChanged(kyUI::Window*, float)
{
    // Reps render only into empty slots, so pictures made for the old scale would otherwise stay
    // in use.
    resetItemReps(rootLayout());
    return true;
}

// ---- docking ----

void ZnPane::onDockChanged(kyUI::DockAttribute* attribute, bool docked)
{
    // A subclass that handles the change itself returns true and skips all of the standard look.
    if (dockChanging(attribute, docked))
        return;
    const int r = paneCornerRadius;
    if (docked) {
        // Squares the two corners on the docked edge and rounds the others. A combination of edges
        // matches no case and keeps the corners it had.
        switch (attribute ? attribute->edges() : 0) {
        case kyUI::DockTop:
            setCornerRadii(0, r, 0, r);
            break;
        case kyUI::DockBottom:
            setCornerRadii(r, 0, r, 0);
            break;
        case kyUI::DockLeft:
            setCornerRadii(0, 0, r, r);
            break;
        case kyUI::DockRight:
            setCornerRadii(r, r, 0, 0);
            break;
        default:
            break;
        }
        setRootColor(dockedColor());
    } else {
        setCornerRadii(r, r, r, r);
        setRootColor(m_backgroundColor.get());
    }
    // A docked pane hides its button until the pointer is over a drag handle; see
    // dragHandleHover().
    if (m_closeButton)
        m_closeButton->setVisible(!docked);
    invalidate(true, nullptr);
}

// ---- input ----

bool ZnPane::onMouseEvent(kyUI::MouseEvent& event)
{
    const bool press = event.isInitialPress(), release = event.isFinalRelease(), held = event.isDown();
    // Only a move without buttons goes back to the standard cursor, so a drag keeps the one it
    // has.
    if (!press && !release && !held)
        m_cursor = standardCursor(0);
    // Must come before dragWindow(), which looks at the hover item and not at the event's
    // position.
    trackHover(event);
    if (dragWindow(event) || preMouseEvent(event))
        return true;
    if (press)
        return event.clickCount() == 2 ? mouseDoubleClicked(event) : mousePressed(event);
    if (release)
        return mouseReleased(event);
    return mouseMoved(event, held);
}

bool ZnPane::afterMouseEvent()
{
    if (!m_cursor)
        return false;
    m_cursor->activate();
    return true;
}

bool ZnPane::onMouseEnter()
{
    m_hoverItem = nullptr;
    return true;
}

bool ZnPane::onMouseLeave()
{
    // The hook takes care of drag handles and the close button. Any other item gets its normal
    // state back here; with no event the button counts as up, so only a highlight is removed.
    if (m_hoverItem && !itemLeft(nullptr, m_hoverItem))
        updateHoverState(nullptr, m_hoverItem, false);
    m_hoverItem = nullptr;
    return true;
}

void ZnPane::trackHover(kyUI::MouseEvent& event)
{
    if (event.isFinalRelease())
        return;
    // Unless a pane asks for hover during drags, the pressed item stays the hover item until
    // release. That keeps a window drag going when the pointer runs ahead of the handle.
    const bool dragging = event.isDown() && !event.isInitialPress();
    if (dragging && !m_hoverWhileDragging)
        return;
    setHoverItem(&event, itemAt(event.localPoint()));
}

// Leaves the old item, then enters the new one. An item becomes the hover item only if
// itemEntered() accepts it; after a refusal there is none, or still the old one if that would not
// leave. The result is false for a refusal on either side.
bool ZnPane::setHoverItem(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    // An unchanged item with a rep is entered again, since the button may have changed: a press
    // turns the highlighted close button into a pressed one.
    if (item == m_hoverItem && (!item || !item->rep()))
        return true;
    bool hadOld = false, oldLeft = true;
    if (item != m_hoverItem) {
        hadOld = m_hoverItem != nullptr;
        oldLeft = itemLeft(event, m_hoverItem);
        if (oldLeft)
            m_hoverItem = nullptr;
    }
    if (!itemEntered(event, item))
        return false;
    m_hoverItem = item;
    return !(hadOld && !oldLeft);
}

bool ZnPane::itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    if (!item)
        return false;
    // The order matters for the close button: dragHandleHover() updates the background for it but
    // returns false, so closeButtonHover() still runs. itemLeft() relies on the same order.
    return dragHandleHover(event, item, true) || closeButtonHover(event, item, true);
}

bool ZnPane::itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    if (!item)
        return true;
    return dragHandleHover(event, item, false) || closeButtonHover(event, item, false);
}

bool ZnPane::updateHoverState(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    kyUI::WindowLayoutItemRep* rep = item ? item->rep() : nullptr;
    if (!rep)
        return true;
    // Entering never changes a pressed or disabled item. Leaving with the button held also clears
    // the pressed state, while leaving without it clears only a highlight.
    const bool held = event && event->isDown();
    const int state = rep->state();
    bool changed = false;
    if (entering) {
        const int target = held ? kyUI::WindowLayoutItemRep::Pressed : kyUI::WindowLayoutItemRep::Highlighted;
        if (state != kyUI::WindowLayoutItemRep::Pressed && state != kyUI::WindowLayoutItemRep::Disabled &&
            state != target) {
            rep->setState(target);
            changed = true;
        }
    } else if (state != kyUI::WindowLayoutItemRep::Disabled &&
               (held || state == kyUI::WindowLayoutItemRep::Highlighted)) {
        rep->setState(kyUI::WindowLayoutItemRep::Normal);
        // Compares the state from before the change, so an item that was already normal is not
        // redrawn.
        changed = state != kyUI::WindowLayoutItemRep::Normal;
    }
    if (changed)
        invalidateItem(item, true, false);
    return true;
}

bool ZnPane::closeButtonHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    if (!item || item != m_closeButton.get())
        return false;
    // While docked the button shows only under the pointer; otherwise it stays visible.
    item->setVisible(isDocked() ? entering : true);
    updateHoverState(event, item, entering);
    return true;
}

bool ZnPane::dragHandleHover(kyUI::MouseEvent*, kyUI::WindowLayoutItem* item, bool entering)
{
    const bool handle = isDragHandle(item);
    // The close button counts here too, so that the pane keeps its hover colour while the pointer
    // is on it.
    if (!handle && item != m_closeButton.get())
        return false;
    const bool docked = isDocked();
    kyUI::Color* wanted = nullptr;
    // The docked colour applies only when the pointer leaves a docked pane's handle or button.
    // Without a background colour nothing is recoloured.
    if (m_backgroundColor)
        wanted = !entering && docked ? dockedColor() : m_backgroundColor.get();
    bool changed = false, backgroundChanged = false;
    kyUI::WindowLayoutItemRep* rootRep = rootLayout()->rep();
    if (wanted && rootRep && !sameColor(wanted, rootRep->color())) {
        rootRep->setColor(wanted);
        changed = backgroundChanged = true;
    }
    // Moving onto a handle is what reveals a docked pane's close button. For the button itself,
    // closeButtonHover() sets the visibility.
    if (handle && m_closeButton) {
        const bool visible = docked ? entering : true;
        if (m_closeButton->isVisible() != visible) {
            m_closeButton->setVisible(visible);
            changed = true;
        }
    }
    // The background spans the whole window, so its change redraws it all.
    if (changed)
        invalidateItem(item, true, backgroundChanged);
    return handle;
}

// Consumes every event while the pointer's hover item is a drag handle, even those that move
// nothing, so the later handlers in onMouseEvent() do not see them.
bool ZnPane::dragWindow(kyUI::MouseEvent& event)
{
    if (!m_controller || !m_hoverItem || !isDragHandle(m_hoverItem))
        return false;
    m_cursor = standardCursor(3);
    const kyUI::Point& screen = event.screenPoint();
    if (event.isInitialPress()) {
        // Deferred moves are off for the length of the drag; the release restores the saved
        // setting.
        m_savedDeferMoves = isDeferEnabled();
        setDeferEnabled(false);
        m_lastPointer = screen;
        m_pressScreen = screen;
        // Measured in the screen's coordinates: the toolkit flips a window
        // point within the pixel row and a screen point at its edge, one
        // unit apart, which would read as a stray at the first move.
        m_pressLocal.set(screen.x - frame().x(), screen.y - frame().y());
        return true;
    }
    if (event.isFinalRelease()) {
        setDeferEnabled(m_savedDeferMoves);
        return true;
    }
    if (!event.isDown())
        return true;
    // Only the primary button drags.
    if (event.buttons() != kyUI::ButtonLeft)
        return true;
    // The step since the last anchor. The raw copy shows afterwards whether adjustPosition()
    // changed an axis.
    double dx = screen.x - m_lastPointer.x, dy = screen.y - m_lastPointer.y;
    double rawX = dx, rawY = dy;
    if (!adjustPosition(dx, dy) || (isZero(dx) && isZero(dy)))
        return true;
    const kyUI::Rectangle f = frame();
    // Strayed from the anchored place: the pressed point returns under the pointer.
    if (std::fabs(screen.x - m_pressLocal.x - (f.x() + dx)) >= 0.1 ||
        std::fabs(screen.y - m_pressLocal.y - (f.y() + dy)) >= 0.1) {
        // Restarts from the pressed point. Pressed at 205 on a frame at 100, the local offset is
        // 105. If a snap moved the frame to 130 with the pointer at 230, the anchor stays 205; at
        // 232 the step of 27 would put the frame at 157 instead of 127, so it becomes 232 - 105 -
        // 130 = -3 and is adjusted again.
        dx = rawX = screen.x - m_pressLocal.x - f.x();
        dy = rawY = screen.y - m_pressLocal.y - f.y();
        if (!adjustPosition(dx, dy) || (isZero(dx) && isZero(dy)))
            return true;
    }
    m_controller->movePaneBy(dx, dy);
    // An axis that an algorithm snapped keeps its anchor.
    if (isZero(dx - rawX))
        m_lastPointer.x = screen.x;
    if (isZero(dy - rawY))
        m_lastPointer.y = screen.y;
    return true;
}

bool ZnPane::closeClicked(kyUI::MouseEvent&)
{
    // Depends on the hover item, so trackHover() must have run for the event first.
    if (!m_hoverItem || m_hoverItem != m_closeButton.get())
        return false;
    // Without a controller the click is consumed but nothing closes.
    if (!m_controller)
        return true;
    // The button's state, its visibility and the hover item go back to rest before the request, so
    // a pane shown again does not start with a pressed button. The request comes last, and no
    // member is used after it.
    if (m_closeButton->rep())
        m_closeButton->rep()->setState(kyUI::WindowLayoutItemRep::Normal);
    m_closeButton->setVisible(!isDocked());
    m_hoverItem = nullptr;
    m_controller->closeRequested();
    return true;
}
