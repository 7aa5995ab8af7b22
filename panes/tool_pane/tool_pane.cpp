/*
 * Builds a horizontal strip of tool buttons from the ZnToolLayout table, with a grip at each end
 * and the close button inside the right one. A press passes through two steps: setHoverItem() with
 * the mouse button down changes the look and notes the item in m_pressedItem, then mousePressed()
 * hands the item's id and its new state to the controller. m_rolloverItem names the button that
 * shows the hover look, and code that gives that button another look must clear it.
 * setItemHighlighted() and setItemEnabled() change looks apart from the mouse. Dock changes swap
 * the pictures of the grips and the background and show or hide the close button.
 */
#include "panes/tool_pane/tool_pane.h"

#include "panes/framework/pane_item_reps.h"
#include "panes/tool_pane/tool_pane_controller.h"
#include "tools/layout/tool_layout.h"
#include "ui/docking.h"
#include "ui/events.h"
#include "ui/factory.h"
#include "ui/layout.h"
#include "ui/position_algorithms.h"
#include "ui/visit_context.h"
#include "ui/window_style.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <cstdio>

namespace {

// Stored in both coordinates while the pane has no remembered position.
constexpr int kNeverPlaced = 32767;

// The grip and background pictures of each dock state: floating, top, bottom.
struct DockPictures {
    // Index 0 is the normal picture and index 1 the one shown under the pointer.
    const char16_t* left[2];
    const char16_t* right[2];
    const char16_t* background;
};
// Only the sign counts: positive is docked at the top, negative at the bottom, and zero floats.
// The sets are static, so the returned reference and its strings stay valid.
const DockPictures& picturesFor(int dockState)
{
    static const DockPictures floating{{u"toolbar_handleL.png", u"toolbar_handleL_over.png"},
                                       {u"toolbar_handleR.png", u"toolbar_handleR_over.png"},
                                       u"tool_pane_background.png"};
    static const DockPictures top{{u"toolbar_handleL_top.png", u"toolbar_handleL_top_over.png"},
                                  {u"toolbar_handleR_top.png", u"toolbar_handleR_top_over.png"},
                                  u"tool_pane_background_top.png"};
    static const DockPictures bottom{{u"toolbar_handleL_bottom.png", u"toolbar_handleL_bottom_over.png"},
                                     {u"toolbar_handleR_bottom.png", u"toolbar_handleR_bottom_over.png"},
                                     u"tool_pane_background_bottom.png"};
    return dockState > 0 ? top : dockState < 0 ? bottom : floating;
}

int flagsOf(int itemId) { return ZnToolLayout::instance().flagsFor(itemId); }

// Gives null for a null item and for items with another kind of rep or none, such as separators.
// The mouse code relies on this to pass over whatever is not a picture button.
ZnPaneItemImageRep* imageRepOf(kyUI::WindowLayoutItem* item)
{
    return item ? dynamic_cast<ZnPaneItemImageRep*>(item->rep()) : nullptr;
}

// Finds the first item whose image or colour representation has the id.
class ToolItemFindContext : public kyUI::IWindowCustomVisitContext {
public:
    explicit ToolItemFindContext(int id) : IWindowCustomVisitContext(nullptr, "com.vrnt.qmp.ToolItemFinder"), m_id(id)
    {}
    void visit(kyUI::WindowLayoutItem* item) override
    {
        // Ignores visits that still arrive after the match, so the first item in visiting order
        // wins.
        if (m_found)
            return;
        int id = 0;
        // Image and colour reps are searched in one id space, and items without either are
        // skipped.
        if (auto* image = dynamic_cast<ZnPaneItemImageRep*>(item->rep()))
            id = image->id();
        else if (auto* colour = dynamic_cast<ZnPaneItemColorRep*>(item->rep()))
            id = colour->id();
        else
            return;
        if (id != m_id)
            return;
        m_item = item;
        m_found = true;
        // Asks the walk to end early.
        continueVisit = false;
    }
    kyUI::WindowLayoutItem* found() const { return m_found ? m_item : nullptr; }

private:
    int m_id;
    kyUI::WindowLayoutItem* m_item = nullptr;
    bool m_found = false;
};

}  // namespace

ZnToolPane::ZnToolPane() = default;
ZnToolPane::~ZnToolPane() = default;

// Null when there is no controller or it is of another kind, so callers check it.
ZnToolPaneController* ZnToolPane::toolController() const { return dynamic_cast<ZnToolPaneController*>(controller()); }

// ---- building ----

void ZnToolPane::beforeCreate()
{
    setBackgroundColor(nullptr);
    ZnPane::beforeCreate();
    // Square corners: the strip sits flush against the main window's edge.
    int* radii = style()->cornerRadii;
    // The radii are changed in place in the window's own style.
    radii[0] = radii[1] = radii[2] = radii[3] = 0;
    buildLayout();
    // The layout has to be computed before defaultPosition() runs, because centring reads the root
    // layout's width.
    rootLayout()->doLayout();
    kyUI::Point p(0, 0);
    defaultPosition(p);
    rootLayout()->setPosition(p.x, p.y);
    setBackgroundImage(0);
    // Only the main window's top and bottom edges take the pane.
    dockStyle()->setMainTarget(0, kyUI::DockTop | kyUI::DockBottom);
}

void ZnToolPane::buildLayout()
{
    kyUI::WindowLayout* root = rootLayout();
    root->setKind(0);
    m_leftGrip = new kyUI::WindowLayoutItem("ToolPane.LeftGrip");
    m_leftGrip->setSize(kGripWidth, kHeight);
    root->appendItem(m_leftGrip.get());

    const ZnToolLayout& table = ZnToolLayout::instance();
    // Separators are numbered from a start derived from the table size, for example 271 for 27
    // entries. The numbers must not meet a button's id, because findToolItem() searches both kinds
    // and returns the first match.
    int separator = firstSeparatorNumber(table.count());
    for (int position = 0; position < table.count(); ++position) {
        const int id = table.idAt(position);
        if (id == ZnToolLayout::kSeparator)
            addSeparator(separator++);
        else
            addToolButton(position, id);
    }

    m_rightGrip = new kyUI::WindowLayout("ToolPane.RightGrip", 0);
    m_rightGrip->setSize(kGripWidth, kHeight);
    // This grip is a layout rather than a plain item, so hit testing is switched on for it
    // explicitly; the area around the close button has to react as a grip.
    m_rightGrip->setHitTestable(true);
    closeButton()->setMargins(3, 2, 1, 29);
    m_rightGrip->appendItem(closeButton());
    root->appendItem(m_rightGrip.get());
    // Both grips must exist by now: this call gives them their reps and skips a grip that is null.
    setGripImages(0);
}

void ZnToolPane::addToolButton(int position, int itemId)
{
    const ZnToolLayout& table = ZnToolLayout::instance();
    char name[48];
    std::snprintf(name, sizeof name, "ToolPane.tool_%d", itemId);
    ky::RefPtr<kyUI::WindowLayoutItem> button(new kyUI::WindowLayoutItem(name));
    button->setSize(kButtonWidth, kHeight);
    button->setLabel(table.toolTipAt(position).asUTF8());
    kyString::IString normal, over, pressed, disabled;
    table.imageNames(position, normal, over, pressed, disabled);
    // The rep carries the item id. Presses, flag lookups and findToolItem() read it from here, not
    // from the item's name.
    button->setRep(new ZnPaneItemImageRep(itemId, normal, over, pressed, disabled));
    rootLayout()->appendItem(button.get());
}

void ZnToolPane::addSeparator(int number)
{
    // The longest name, with an 11-character number and the "_layout" ending, needs 32 bytes with
    // its terminator.
    char name[48];
    std::snprintf(name, sizeof name, "ToolPane.sep_%d_layout", number);
    ky::RefPtr<kyUI::WindowLayout> holder(new kyUI::WindowLayout(name, 0));
    // The width of 5 is the line's 1 plus a margin of 2 on either side.
    holder->setSize(5, kHeight);
    std::snprintf(name, sizeof name, "ToolPane.sep_%d", number);
    ky::RefPtr<kyUI::WindowLayoutItem> line(new kyUI::WindowLayoutItem(name));
    line->setSize(1, 42);
    line->setMargins(2, 1, 2, 1);
    line->setHitTestable(false);
    line->setRep(new ZnPaneItemColorRep(number, kyColorRGBA(198 / 255.0f, 198 / 255.0f, 198 / 255.0f, 1.0f)));
    holder->appendItem(line.get());
    rootLayout()->appendItem(holder.get());
}

void ZnToolPane::setGripImages(int dockState)
{
    const DockPictures& pictures = picturesFor(dockState);
    struct {
        kyUI::WindowLayoutItem* grip;
        int id;
        const char16_t* const* names;
    } grips[] = {{m_leftGrip.get(), kLeftGripId, pictures.left}, {m_rightGrip.get(), kRightGripId, pictures.right}};
    for (const auto& g : grips) {
        if (!g.grip)
            continue;
        // The rep is created on the first call and kept afterwards, so a later dock change swaps
        // only the picture names and leaves the grip's state alone.
        ZnPaneItemImageRep* rep = imageRepOf(g.grip);
        if (!rep) {
            rep = new ZnPaneItemImageRep(g.id, u"", u"", u"", u"");
            g.grip->setRep(rep);
        }
        // Pressed looks like "over"; a grip is never disabled.
        rep->setImageNames(g.names[0], g.names[1], g.names[1], u"");
    }
}

// Only stores the name; drawBackground() uses it at the next repaint, so the caller has to
// invalidate the pane.
void ZnToolPane::setBackgroundImage(int dockState) { m_backgroundImage = picturesFor(dockState).background; }

// ---- drawing ----

void ZnToolPane::drawBackground(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* root, ZnPaneImage* image)
{
    ZnPane::drawBackground(context, root, image);
    if (m_backgroundImage.isEmpty() || !image)
        return;
    // Between the grips.
    const kyUI::Rectangle f = root->frame();
    // The margins and both grips are taken off the width. The origin uses the bottom margin
    // because y grows upward.
    const kyUI::Rectangle area(root->marginLeft() + kGripWidth, root->marginBottom(),
                               f.width() - root->marginLeft() - root->marginRight() - 2 * kGripWidth,
                               f.height() - root->marginTop() - root->marginBottom());
    std::vector<kyUI::Rectangle> parts;
    // The parts come back relative to the area, which is why its origin is added when drawing: a
    // part at x 10 in an area starting at x 20 is drawn at x 30.
    if (!clipToContext(context, area, parts))
        return;
    // Kept in a local string so the pointer from c_str() stays valid through the loop.
    const std::string name = m_backgroundImage.asUTF8();
    for (const kyUI::Rectangle& part : parts)
        image->drawResourceImage(
            name.c_str(), kyUI::Rectangle(part.x() + area.x(), part.y() + area.y(), part.width(), part.height()));
}

bool ZnToolPane::afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout)
{
    // The right grip is a layout (it holds the close button) drawn like an item.
    if (layout != m_rightGrip.get())
        return false;
    // Other layouts, such as the separator holders, are turned away above with false.
    updateItemImage(context, layout);
    return true;
}

// ---- placement and docking ----

bool ZnToolPane::windowMoved(kyUI::Window* window)
{
    // The base class handles the move first, so the controller is told once the window has taken
    // it in.
    const bool result = kyUI::Window::windowMoved(window);
    if (ZnPaneController* c = controller())
        c->paneMoved();
    return result;
}

void ZnToolPane::afterCreate(kyUI::Window* window)
{
    ZnPane::afterCreate(window);
    // Free is selected from the start, before any tool has reported a switch.
    setItemHighlighted(kFreeItem, true);
}

bool ZnToolPane::defaultPosition(kyUI::Point& point)
{
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().toolPalettePosition(x, y);
    point.set(x, y);
    // Both coordinates must hold the mark to count as unplaced; a position such as (32767, 200) is
    // used as it stands.
    if (x != kNeverPlaced || y != kNeverPlaced)
        return true;
    kyUI::Window* main = kyUI::Factory::instance() ? kyUI::Factory::instance()->mainWindow() : nullptr;
    if (!main)
        return true;
    // Centred on the main window, 90 below its top edge (y grows upward).
    const kyUI::Rectangle m = main->frame();
    const double width = rootLayout()->size().x;
    // For a main window at (100, 100) sized 1200 by 600 and a pane 800 wide, x is 100 + 600 - 400
    // = 300 and y is 100 + 600 - 90 = 610.
    point.set(m.x() + m.width() / 2 - width / 2, m.y() + m.height() - 90);
    return true;
}

int ZnToolPane::dockCode() { return ZnModelessDialogManager::instance().toolPaletteDockPosition(); }

bool ZnToolPane::dockChanging(kyUI::DockAttribute* attribute, bool docked)
{
    // Stays 0, the floating look, when undocked whatever the edge says, and also for a value that
    // is not exactly one of the two edges.
    int state = 0;
    if (docked && attribute) {
        if (attribute->edges() == kyUI::DockTop)
            state = 1;
        else if (attribute->edges() == kyUI::DockBottom)
            state = -1;
    }
    if (closeButton())
        closeButton()->setVisible(!docked);
    setGripImages(state);
    setBackgroundImage(state);
    // The calls above only exchange picture names, so the whole pane is repainted here.
    invalidate(true, nullptr);
    return true;
}

// ---- hover and press ----

bool ZnToolPane::isDragHandle(kyUI::WindowLayoutItem* item)
{
    // Matched by name, so these strings have to stay equal to the ones given in buildLayout().
    return item && (item->name() == "ToolPane.LeftGrip" || item->name() == "ToolPane.RightGrip");
}

bool ZnToolPane::setHoverItem(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    // The base class answers true for items it handles itself, the grips and the close button.
    if (ZnPane::setHoverItem(event, item)) {
        // On a grip or the close button no button stays lit.
        updateRollover(nullptr);
        return true;
    }
    // With the mouse button down only the look and m_pressedItem change here. mousePressed() reads
    // both afterwards, so this has to come first.
    if (event && event->isDown()) {
        if (updatePressState(item))
            redraw(item);
        else
            m_pressedItem = nullptr;
        // A press away from the buttons has cleared m_pressedItem, so mousePressed() cannot act on
        // a button left from an earlier press.
        return false;
    }
    updateRollover(item);
    return false;
}

bool ZnToolPane::itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    // When the base class takes the event the rollover stays untouched; otherwise the lit button
    // goes back to normal. The result is true either way.
    if (!ZnPane::itemLeft(event, item))
        updateRollover(nullptr);
    return true;
}

bool ZnToolPane::onMouseLeave()
{
    updateRollover(nullptr);
    return ZnPane::onMouseLeave();
}

bool ZnToolPane::closeButtonHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    const bool handled = ZnPane::closeButtonHover(event, item, entering);
    // The grip that holds the close button lights up with it.
    if (handled)
        dragHandleHover(event, m_rightGrip.get(), entering);
    return handled;
}

bool ZnToolPane::dragHandleHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    const bool handled = ZnPane::dragHandleHover(event, item, entering);
    // The close button is left out, so only grips get their state from here. Both grips are then
    // invalidated, although the state changes on one.
    if (handled && item && item->rep() && item != closeButton()) {
        item->rep()->setState(entering ? kyUI::WindowLayoutItemRep::Highlighted : kyUI::WindowLayoutItemRep::Normal);
        invalidateGrips(true);
    }
    return handled;
}

void ZnToolPane::invalidateGrips(bool updateNow)
{
    if (m_leftGrip)
        invalidateItem(m_leftGrip.get(), false, false);
    // Only the second call passes updateNow, so both grips are marked before the repaint.
    if (m_rightGrip)
        invalidateItem(m_rightGrip.get(), updateNow, false);
}

bool ZnToolPane::updatePressState(kyUI::WindowLayoutItem* item)
{
    ZnPaneItemImageRep* rep = imageRepOf(item);
    if (!rep)
        return false;
    // Noted for disabled buttons as well; mousePressed() turns those away later.
    m_pressedItem = item;
    const int flags = flagsOf(rep->id());
    // A momentary button such as Undo never takes the selected look, so it keeps its rollover look
    // through the press.
    if (flags & kMomentary)
        return true;
    // A disabled button keeps its look.
    if (rep->state() == kyUI::WindowLayoutItemRep::Disabled)
        return true;
    if (rep->state() != kyUI::WindowLayoutItemRep::Pressed) {
        rep->setState(kyUI::WindowLayoutItemRep::Pressed);
        // The button now shows Pressed instead of the hover look, so it no longer counts as the
        // lit one.
        if (m_rolloverItem == item)
            m_rolloverItem = nullptr;
    } else if (!(flags & kStaysDown)) {
        // A second press releases a toggle: Lasso Select goes from Pressed back to Normal, while a
        // kStaysDown button such as Line remains Pressed.
        rep->setState(kyUI::WindowLayoutItemRep::Normal);
    }
    return true;
}

// Moves the hover look from the old button to the given one; null just clears it. The result is
// true only when a new button lights up.
bool ZnToolPane::updateRollover(kyUI::WindowLayoutItem* item)
{
    if (item == m_rolloverItem)
        return false;
    if (kyUI::WindowLayoutItem* old = m_rolloverItem) {
        ZnPaneItemImageRep* rep = imageRepOf(old);
        if (!rep)
            return false;
        const bool keepsDisabled =
            (flagsOf(rep->id()) & kHasDisabledImage) && rep->state() == kyUI::WindowLayoutItemRep::Disabled;
        // Only the rollover look goes: a selected button stays selected.
        if (!keepsDisabled && rep->state() == kyUI::WindowLayoutItemRep::Highlighted)
            rep->setState(kyUI::WindowLayoutItemRep::Normal);
        m_rolloverItem = nullptr;
        redraw(old);
    }
    ZnPaneItemImageRep* rep = imageRepOf(item);
    if (!rep)
        return false;
    // Selected and disabled buttons keep their look and are not recorded, so leaving them has
    // nothing to undo.
    if (rep->state() == kyUI::WindowLayoutItemRep::Pressed || rep->state() == kyUI::WindowLayoutItemRep::Disabled)
        return false;
    rep->setState(kyUI::WindowLayoutItemRep::Highlighted);
    m_rolloverItem = item;
    redraw(item);
    return true;
}

bool ZnToolPane::mousePressed(kyUI::MouseEvent& event)
{
    if (ZnPane::mousePressed(event))
        return true;
    kyUI::WindowLayoutItem* item = m_pressedItem;
    // Only a press that landed on a live button acts.
    if (!item || itemAt(event.localPoint()) != item)
        return false;
    ZnPaneItemImageRep* rep = imageRepOf(item);
    if (!rep || rep->state() == kyUI::WindowLayoutItemRep::Disabled)
        return false;
    // updatePressState() has already changed the look, so the flag tells the new selection: true
    // for the first press on Lasso Select, false for the second. Momentary buttons pass false.
    if (ZnToolPaneController* c = toolController())
        c->onToolButtonPressed(rep->id(), rep->state() == kyUI::WindowLayoutItemRep::Pressed);
    return true;
}

bool ZnToolPane::mouseDoubleClicked(kyUI::MouseEvent& event)
{
    ZnPaneItemImageRep* rep = imageRepOf(m_pressedItem);
    // Returns without calling mousePressed(), so a double click on this item opens its options and
    // performs no command. A null m_pressedItem gives a null rep and takes the ordinary path
    // below.
    if (rep && rep->id() == kSteadyStrokeItem && itemAt(event.localPoint()) == m_pressedItem) {
        if (ZnToolPaneController* c = toolController())
            c->openToolOptions(kSteadyStrokeItem);
        return true;
    }
    return mousePressed(event);
}

// ---- button looks ----

kyUI::WindowLayoutItem* ZnToolPane::findToolItem(int itemId)
{
    // The context is released on return, but the item found still belongs to the layout, so the
    // caller gets a pointer it does not own.
    ky::RefPtr<ToolItemFindContext> context(new ToolItemFindContext(itemId));
    rootLayout()->accept(*context);
    return context->found();
}

bool ZnToolPane::itemRepId(kyUI::WindowLayoutItem* item, int& id)
{
    ZnPaneItemImageRep* rep = imageRepOf(item);
    // The id is left untouched when the item has no image rep, so callers must check the result.
    if (!rep)
        return false;
    id = rep->id();
    return true;
}

void ZnToolPane::setItemHighlighted(int itemId, bool on)
{
    // Momentary buttons have no selected look to switch.
    if (flagsOf(itemId) & kMomentary)
        return;
    kyUI::WindowLayoutItem* item = findToolItem(itemId);
    if (!item || !item->rep())
        return;
    item->rep()->setState(on ? kyUI::WindowLayoutItemRep::Pressed : kyUI::WindowLayoutItemRep::Normal);
    // If the record stayed, updateRollover() would take the button for lit already and return
    // early while the pointer is on it.
    if (item == m_rolloverItem)
        m_rolloverItem = nullptr;
    // The state lives in the rep and can be set before the window exists; only the redraw needs a
    // live one.
    if (hasLiveWindow())
        redraw(item);
}

void ZnToolPane::setItemEnabled(int itemId, bool enabled)
{
    // Only buttons whose flags promise a disabled picture can be disabled; requests for others are
    // dropped.
    if (!(flagsOf(itemId) & kHasDisabledImage))
        return;
    kyUI::WindowLayoutItem* item = findToolItem(itemId);
    // Repeating the current setting ends here, so an enabled button under the pointer keeps its
    // rollover look when the undo manager reports again.
    if (!item || !item->rep() || item->rep()->isDisabled() == !enabled)
        return;
    item->rep()->setDisabled(!enabled);
    if (item == m_rolloverItem)
        m_rolloverItem = nullptr;
    if (hasLiveWindow())
        redraw(item);
}
