/*
 * Builds and runs the column of layer rows, where each row draws its picture and carries the
 * controls for visibility, transparency lock, color label, opacity and moving. Positions count
 * from 1 at the bottom, and the row at index j shows position j + 1. The column's update() hands
 * out positions and asks for refreshes, which the rows hold back until showRowsInView() has
 * settled what is visible. A row then compares a fresh picture key with its last one and redraws
 * when they differ or when there is no key. Presses act through the controller, and a floating
 * selection is committed before another layer is selected.
 */
#include "panes/layer_pane/layer_rows.h"

#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "panes/layer_pane/clear_positions.h"
#include "panes/layer_pane/layer_pane.h"
#include "panes/layer_pane/layer_pane_controller.h"
#include "services/resources/resource_manager.h"
#include "ui/events.h"
#include "ui/image.h"
#include "ui/rep.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace {

kyString::IString translated(const char16_t* text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedStringOr(text, text) : kyString::IString(text);
}

void setImages(kyUI::WindowLayoutItem* item, const char16_t* normal, const char16_t* other)
{
    setItemImages(item, normal, other, other, other, false);
}

// Hands back a newly allocated rep that nothing holds yet. The callers pass it straight to
// setUncheckedRep() or setCheckedRep(), which keep it for later swaps.
ZnPaneGenericItemRep* namedRep(const std::string& name, const char16_t* normal, const char16_t* other)
{
    auto* rep = new ZnPaneGenericItemRep(name);
    rep->setImageNames(normal, other, other, other);
    return rep;
}

const char16_t* colorLabelImage(int tag)
{
    static const char16_t* const kImages[8] = {
        u"layer_mm_label_nocolor.png", u"layer_mm_label_red.png",   u"layer_mm_label_orange.png",
        u"layer_mm_label_yellow.png",  u"layer_mm_label_green.png", u"layer_mm_label_blue.png",
        u"layer_mm_label_violet.png",  u"layer_mm_label_gray.png",
    };
    // A tag outside 0 to 7 must not index the table, so -1 or 8 gives the same image as tag 0.
    return tag >= 0 && tag < 8 ? kImages[tag] : kImages[0];
}

}  // namespace

std::string layerRowName(int position)
{
    // The prefix takes 21 characters and an int at most 11, so the name with its terminator fits
    // the buffer. Position 3 gives "LayerPane.layerLayout3".
    char name[48];
    std::snprintf(name, sizeof name, "LayerPane.layerLayout%d", position);
    return name;
}

// ---- items ----

bool ZnLayerLayoutItem::onMouseEvent(kyUI::MouseEvent& event)
{
    mouse.emit<kyUI::MouseEvent&>(event);
    return true;
}

// Stores the rep for the unchecked state and shows it at once only if the item has no rep yet.
// With a rep already in place, the switch waits for the next setChecked().
void ZnLayerDoubleStateLayoutItem::setUncheckedRep(kyUI::WindowLayoutItemRep* rep)
{
    m_unchecked = rep;
    if (!this->rep() || this->rep() == nullptr) {
        setRep(rep);
        rep->setState(0);
    }
}

void ZnLayerDoubleStateLayoutItem::setCheckedRep(kyUI::WindowLayoutItemRep* rep) { m_checked_rep = rep; }

// Swaps the rep to match the state without emitting toggled, so a refresh can call it without
// setting off the handlers that change the layer. If the wanted rep has not been set, the old one
// stays while the state is still recorded.
void ZnLayerDoubleStateLayoutItem::setChecked(bool checked)
{
    m_checked = checked;
    kyUI::WindowLayoutItemRep* wanted = checked ? m_checked_rep.get() : m_unchecked.get();
    if (wanted && wanted != rep()) {
        // The highlight state belongs to the rep and not to the item, so it is carried over.
        // Otherwise a button would lose its highlighted look when pressed under the mouse.
        const int state = rep() ? rep()->state() : 0;
        setRep(wanted);
        wanted->setState(state);
    }
}

bool ZnLayerDoubleStateLayoutItem::onMouseEvent(kyUI::MouseEvent& event)
{
    if (event.isInitialPress()) {
        toggle();
        // The signal carries the opposite of the state reached by toggle(). The handlers take it
        // as the state before the press: an eye that has just become checked sends false, and
        // onEyeToggled() then hides the layer.
        toggled.emit<bool>(!m_checked);
    }
    if (rep())
        rep()->setState(kyUI::WindowLayoutItemRep::Highlighted);
    return true;
}

bool ZnLayerDoubleStateLayoutItem::onMouseLeave()
{
    if (rep())
        rep()->setState(kyUI::WindowLayoutItemRep::Normal);
    return true;
}

// ---- a row ----

ZnLayerLayout::ZnLayerLayout(ZnLayersLayout* parent) : WindowLayout("NULL", 0), m_parent(parent)
{
    setHitTestable(true);
    build();
}

ZnLayerPaneController* ZnLayerLayout::controller() const { return m_parent->controller(); }
ZnLayerPane* ZnLayerLayout::pane() const { return m_parent->pane(); }

// Creates the controls once per row. The vertical margins are worked out from the row height so
// that each stack fills it: at a height of 66 the left one adds up to 2 + 25 for the eye and 12 +
// 25 + 2 for the label.
void ZnLayerLayout::build()
{
    const int rh = m_parent->rowHeight();
    ky::RefPtr<kyUI::WindowLayout> eyeAndColor(new kyUI::WindowLayout("eyeAndColor", 1));
    eyeAndColor->setMargins(2, 0, 3, 0);
    prependItem(eyeAndColor.get());

    m_eye = new ZnLayerDoubleStateLayoutItem("eye");
    m_eye->setSize(25, 25);
    m_eye->setMargins(0, 2, 0, 0);
    // This plain rep is a placeholder. Because it is there, setUncheckedRep() only stores its rep,
    // and the eye images appear with the first setChecked() made by refresh().
    m_eye->setRep(new kyUI::WindowLayoutItemRep("eyeRep"));
    m_eye->setUncheckedRep(namedRep("eyeRepOn", u"LayerEye.png", u"LayerEyeOver.png"));
    m_eye->setCheckedRep(namedRep("eyeRepOff", u"LayerEyeClose.png", u"LayerEyeCloseOver.png"));
    m_eye->toggled.connect(kyRTB::bind(this, &ZnLayerLayout::onEyeToggled), trackingSignal);
    eyeAndColor->prependItem(m_eye.get());

    m_colorLabel = new ZnLayerLayoutItem("colorMM");
    m_colorLabel->setSize(25, 25);
    m_colorLabel->setMargins(0, rh - 54, 0, 2);
    setImages(m_colorLabel.get(), colorLabelImage(0), colorLabelImage(0));
    m_colorLabel->mouse.connect(kyRTB::bind(this, &ZnLayerLayout::onColorLabelMouse), trackingSignal);
    eyeAndColor->prependItem(m_colorLabel.get());

    m_layersMenuIcon = new ZnLayerLayoutItem("layersMM");
    m_layersMenuIcon->setSize(25, 25);
    m_layersMenuIcon->setMargins(15, (rh - 25) / 2, 0, (rh - 25) / 2);
    m_layersMenuIcon->setHitTestable(false);
    setImages(m_layersMenuIcon.get(), u"PrimeMMBlue.png", u"PrimeMMBlue.png");
    appendItem(m_layersMenuIcon.get());

    m_opacitySlider = new kyUI::WindowLayout("opacity_slider", 1);
    m_opacitySlider->setSize(15, 64);
    m_opacitySlider->setMargins(35, (rh - 64) / 2, 0, (rh - 64) / 2);
    m_opacitySlider->setHitTestable(true);
    setItemImages(m_opacitySlider.get(), u"SliderBkg.png", u"SliderBkg.png", u"SliderBkg.png",
                  u"SliderBkg_disabled.png", false);
    appendItem(m_opacitySlider.get());
    m_opacityFill = new kyUI::WindowLayout("opacity_pos_layout", 0);
    m_opacityFill->setSize(15, 64);
    m_opacityFill->setHitTestable(false);
    setItemImages(m_opacityFill.get(), u"SliderMid.png", u"SliderMid.png", u"SliderMid.png", u"SliderMid.png", true);
    m_opacitySlider->appendItem(m_opacityFill.get());
    m_opacityMarker = new kyUI::WindowLayoutItem("opacity_pos");
    m_opacityMarker->setSize(15, 5);
    m_opacityMarker->setHitTestable(false);
    setImages(m_opacityMarker.get(), u"PosBlue.png", u"PosBlue.png");
    m_opacityFill->appendItem(m_opacityMarker.get());

    ky::RefPtr<kyUI::WindowLayout> moveAndLock(new kyUI::WindowLayout("moveAndLockLayout", 1));
    moveAndLock->setMargins(1, 0, 0, 0);
    appendItem(moveAndLock.get());
    m_moveHandle = new ZnLayerLayoutItem("move_layer");
    m_moveHandle->setSize(25, 25);
    m_moveHandle->setMargins(0, 5, 4, 0);
    setImages(m_moveHandle.get(), u"LayerMove.png", u"LayerMoveOver.png");
    moveAndLock->prependItem(m_moveHandle.get());
    m_lock = new ZnLayerDoubleStateLayoutItem("lock");
    m_lock->setSize(25, 25);
    m_lock->setMargins(0, rh - 60, 4, 5);
    m_lock->setRep(new kyUI::WindowLayoutItemRep("lockRep"));
    m_lock->setUncheckedRep(namedRep("lockRepOn", u"LayerUnlockTrans.png", u"LayerUnlockTransOver.png"));
    m_lock->setCheckedRep(namedRep("lockRepOff", u"LayerLockTrans.png", u"LayerLockTransOver.png"));
    m_lock->toggled.connect(kyRTB::bind(this, &ZnLayerLayout::onLockToggled), trackingSignal);
    moveAndLock->prependItem(m_lock.get());

    // These are the controls that show on the current row alone. refresh() sets the visibility of
    // the whole list from m_showsControls and then hides the exceptions, so a new control of this
    // kind has to be added here.
    m_currentRowControls = {m_layersMenuIcon.get(), m_opacitySlider.get(), m_opacityFill.get(), m_opacityMarker.get(),
                            m_moveHandle.get(),     m_lock.get(),          moveAndLock.get()};
    doLayout();
    // The row keeps its size whatever of its controls show.
    setSize(m_parent->rowWidth(), rh);
    setOpacityDisplay(1.0f, false);
    for (kyUI::WindowLayoutItem* item : m_currentRowControls)
        item->setVisible(false);
}

bool ZnLayerLayout::isCurrentRow() const { return m_parent->currentIndex() == m_position; }

// Makes sure there is a rep to carry the picture and returns true if it had to be made. refresh()
// takes that as a reason to draw even when it was not forced.
bool ZnLayerLayout::ensureThumbnailRep()
{
    bool created = false;
    if (!rep()) {
        setRep(new kyUI::WindowLayoutItemRep("LayerThumbnail"));
        created = true;
    }
    if (isVisible())
        renewToolTips();
    return created;
}

void ZnLayerLayout::renewToolTips()
{
    ZnLayerPaneController* c = controller();
    if (!c)
        return;
    // Every refresh of the row passes here: the texts are looked up only
    // when what they say changes.
    const int hidden = c->isLayerHidden(m_position) ? 1 : 0;
    const int locked = c->isTransparencyLocked(m_position) ? 1 : 0;
    // A negative value means that no tips have been set yet. The color label's text does not
    // depend on the layer, so it is set that one time.
    if (m_tipsHidden < 0)
        m_colorLabel->setLabel(translated(u"Color Label").asUTF8());
    if (hidden != m_tipsHidden)
        m_eye->setLabel(translated(hidden ? u"Show Layer" : u"Hide Layer").asUTF8());
    if (locked != m_tipsLocked)
        m_lock->setLabel(translated(locked ? u"Unlock Transparency" : u"Lock Transparency").asUTF8());
    m_tipsHidden = hidden;
    m_tipsLocked = locked;
}

// Draws the row's picture unless the last one still holds. The scale is updated first, ahead of
// both the key and the picture.
void ZnLayerLayout::renderThumbnail(bool highlight, bool flag)
{
    ZnLayerPaneController* c = controller();
    if (!c)
        return;
    c->updateScale();
    ensureThumbnailRep();
    m_picturePending = false;
    std::optional<ZnLayerRowPictureKey> key = c->rowPictureKey(m_position, highlight, flag, m_dropAfter, m_dropBefore);
    // Keeping the old picture takes two equal keys and an image still in the rep. A missing key on
    // either side forces a draw, and since the missing key is stored below, the call after that
    // draws as well.
    if (key && m_pictureKey && *key == *m_pictureKey && rep()->image())
        return;
    m_pictureKey = std::move(key);
    // The row picture is made afresh for this row alone: it is turned into
    // the back buffer's order where it is rather than copied first.
    ilImageRef picture = c->layerThumbnail(m_position, highlight, flag, m_dropAfter, m_dropBefore, false);
    toBackBufferOrder(picture.get());
    ky::RefPtr<kyUI::Image> image(picture ? new kyUI::Image(picture.get(), 1.0f) : nullptr);
    if (image)
        image->setOpaque(isOpaqueMemoryImage(picture.get()));
    rep()->setImage(image.get());
}

// Catches up on what was put off while the row was out of view. The refresh goes first because a
// forced one normally draws the picture and clears m_picturePending, which saves a second draw.
void ZnLayerLayout::cameIntoView()
{
    if (m_refreshPending) {
        // The flag is read and cleared before refresh() runs, so that a refresh put off again
        // starts from its own force value and not from a used one.
        const bool force = m_pendingRefreshForced;
        m_pendingRefreshForced = false;
        refresh(force);
    }
    if (m_picturePending)
        renderThumbnail(false, false);
}

// The returned image is held by m_dragImage, so the caller borrows it only until the next call
// replaces it. It is null when there is no controller or no picture.
kyUI::Image* ZnLayerLayout::dragImage()
{
    ZnLayerPaneController* c = controller();
    if (!c)
        return nullptr;
    c->updateScale();
    ilImageRef picture = c->layerThumbnail(m_position, false, false, false, false, true);
    m_dragImage = picture ? new kyUI::Image(backBufferCopy(picture.get()), 1.0f) : nullptr;
    return m_dragImage.get();
}

void ZnLayerLayout::highlight()
{
    renderThumbnail(true, false);
    m_parent->redrawRow(this);
}

void ZnLayerLayout::resetMoveHandle()
{
    if (m_moveHandle->rep())
        m_moveHandle->rep()->setState(0);
    if (ZnLayerPane* p = pane())
        p->invalidateItem(m_moveHandle.get(), true, false);
}

// Opacity is clamped to 0 to 1 and mapped onto the slider's height of 64. The marker is 5 high and
// so travels only 59, which keeps it inside at full opacity. At 0.5 the fill is 32 high and the
// marker sits at 29.
void ZnLayerLayout::setOpacityDisplay(float opacity, bool redraw)
{
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    m_opacityFill->setSize(15, int(opacity * 64));
    m_opacityFill->setPosition(0, 0);
    m_opacityMarker->setPosition(0, int(opacity * 59));
    if (redraw)
        if (ZnLayerPane* p = pane())
            p->invalidateItem(m_opacitySlider.get(), true, false);
}

void ZnLayerLayout::updateMoveHandle()
{
    ZnLayerPaneController* c = controller();
    // Moving needs a second layer to move past, so the handle is hidden when only one is
    // displayed, even on the current row.
    m_moveHandle->setVisible(m_showsControls && c && c->displayedLayerCount() > 1);
}

void ZnLayerLayout::setColorTag(int tag)
{
    if (tag == m_colorTag)
        return;
    m_colorTag = tag;
    setImages(m_colorLabel.get(), colorLabelImage(tag), colorLabelImage(tag));
}

// The strip of 45 at the right edge is left out of the menu area. For a row 150 wide, a press at x
// = 105 still opens the menu and one at 106 only selects.
bool ZnLayerLayout::isInMenuArea(const kyUI::Point& local) const
{
    const double width = hasSize() ? size().x : 0;
    return local.x <= width - 45;
}

// Brings the controls into line with the layer and, if asked, the picture too. Without force the
// picture is drawn only for a row that had no rep yet.
void ZnLayerLayout::refresh(bool force)
{
    ZnLayerPaneController* c = controller();
    if (!c)
        return;
    // While the rows are laid out anew it is not known yet which are in
    // view: those that come into view are refreshed then, the others when
    // they are scrolled into view.
    if (m_parent->isLayingOutRows()) {
        m_refreshPending = true;
        // Requests that arrive while waiting are merged, and one forced request among them makes
        // the later refresh forced.
        m_pendingRefreshForced = m_pendingRefreshForced || force;
        return;
    }
    m_refreshPending = false;
    const bool created = ensureThumbnailRep();
    // A forced draw of the current row is skipped while the controller blocks refreshes. Other
    // rows are still drawn, as is a row whose rep has just been made.
    if (created || (force && (!isCurrentRow() || !c->isRefreshBlocked()))) {
        // A row nobody sees costs nothing until it is scrolled into view.
        if (!isVisible())
            m_picturePending = true;
        else
            renderThumbnail(false, false);
    }
    setColorTag(c->layerColorTag(m_position));
    for (kyUI::WindowLayoutItem* item : m_currentRowControls)
        item->setVisible(m_showsControls);
    if (m_showsControls) {
        const bool locked = c->isLayerLocked(m_position);
        // The loop above has already shown every control, so only the exceptions are handled here.
        // A locked, transparency-locked or hidden layer gets a disabled slider that takes no mouse
        // input, and a locked one loses the transparency button as well.
        if (locked || c->isTransparencyLocked(m_position) || c->isLayerHidden(m_position)) {
            m_opacitySlider->rep()->setState(kyUI::WindowLayoutItemRep::Disabled);
            m_opacitySlider->setHitTestable(false);
            m_opacityFill->setVisible(false);
            m_opacityMarker->setVisible(false);
            if (locked)
                m_lock->setVisible(false);
        } else {
            m_opacitySlider->rep()->setState(kyUI::WindowLayoutItemRep::Normal);
            m_opacitySlider->setHitTestable(true);
        }
    }
    // This has to follow the loop over the current row's controls, which would otherwise show the
    // move handle again for a single layer.
    updateMoveHandle();
    if (m_rowNamePosition != m_position) {
        m_rowName = layerRowName(m_position);
        m_rowNamePosition = m_position;
    }
    m_eye->setChecked(c->isLayerHidden(m_position));
    m_lock->setChecked(c->isTransparencyLocked(m_position));
    // The controller is asked for the current layer's opacity, so the value may be shown on that
    // layer's row alone.
    if (isCurrentRow() && isVisible())
        setOpacityDisplay(c->currentLayerOpacity(), false);
}

// Handles a left press on the row: commits a floating selection, selects the layer and, in the
// menu area, opens the layer menu. The press is taken as handled in every case.
bool ZnLayerLayout::onMouseEvent(kyUI::MouseEvent& event)
{
    if (!event.isInitialPress() || event.buttons() != kyUI::ButtonLeft)
        return true;
    ZnLayerPaneController* c = controller();
    ZnLayerPane* p = pane();
    if (!c || !p)
        return true;
    const int temp = c->tempSelectionLayerPosition();
    if (temp > 0) {
        // The floating selection is committed on the old layer, kept, and
        // lifted again from the chosen one (one undo step for the user).
        c->blockRefresh(true, true);
        c->rememberSelection();
        ZnLayerPaneController::finishPendingOperations();
        c->blockRefresh(false, true);
    }
    int target = m_position;
    // The floating selection's layer above this row is gone.
    if (temp > 0 && m_parent->currentIndex() < m_position)
        target = m_position - 1;
    const bool changed = m_parent->selectRow(target);
    // Refreshes stay blocked from here until the selection has been restored or discarded. The
    // matching call at the end must be reached on every path, so do not return in between.
    if (temp > 0)
        c->blockRefresh(true, true);
    kyUI::Point screen = event.screenPoint();
    p->flipToNative(screen);
    kyUI::Rectangle frameInWindow;
    kyUI::Point local = event.localPoint();
    if (itemFrameInWindow(p, this, frameInWindow))
        local = kyUI::Point(local.x - frameInWindow.x(), local.y - frameInWindow.y());
    if (isInMenuArea(local)) {
        const int r = c->showLayerMenu(m_position, float(screen.x), float(screen.y), !changed);
        // A result below 1 means that no command changed the layers, so the remembered selection
        // can be lifted again from the chosen layer.
        if (r < 1) {
            if (temp > 0)
                c->restoreRememberedSelection(target);
            c->updateSelectionTool(target, false);
        } else {
            if (temp <= 0)
                c->refreshLayers(false);
            // The chosen command changed the layers: the selection stays
            // committed where it was.
            if (temp > 0)
                c->discardRememberedSelection();
            c->updateSelectionTool(target, true);
        }
    } else {
        if (temp > 0)
            c->restoreRememberedSelection(target);
        c->updateSelectionTool(target, false);
    }
    if (temp > 0)
        c->blockRefresh(false, true);
    return true;
}

bool ZnLayerLayout::onMouseLeave()
{
    if (!isCurrentRow())
        m_showsControls = false;
    return true;
}

bool ZnLayerLayout::updateHook(kyUI::WindowUpdateContext&)
{
    // Covers a row that reaches an update with a rep but no image, for example after a draw that
    // got no picture.
    if (rep() && !rep()->image())
        renderThumbnail(false, false);
    return false;
}

bool ZnLayerLayout::customHook(kyUI::IWindowCustomVisitContext& context)
{
    // Only hidden rows react, and only to a visitor whose type is exactly ZnClearPositions. The
    // typeid comparison does not match classes derived from it.
    if (isVisible() || typeid(context) != typeid(ZnClearPositions))
        return false;
    clearPosition();
    return true;
}

void ZnLayerLayout::onEyeToggled(bool wasHidden)
{
    ZnLayerPaneController* c = controller();
    if (!c)
        return;
    ZnLayerLayout* row = this;
    const int temp = c->tempSelectionLayerPosition();
    if (temp > 0) {
        ZnLayerPaneController::finishPendingOperations();
        // As with a press on the row, the commit may have moved this layer down by one, so the
        // change goes to the row that now holds its position. If no such row is found, this row is
        // used.
        if (m_parent->currentIndex() < m_position)
            if (ZnLayerLayout* below = m_parent->rowAt(m_position - 1))
                row = below;
    }
    c->setLayerHidden(!wasHidden, row->layerPosition());
    row->refresh(true);
    m_parent->redrawRow(row);
    renewToolTips();
    if (ZnLayerPane* p = pane())
        p->relayout();
    if (temp > 0)
        c->updateSelectionTool(m_position, true);
}

void ZnLayerLayout::onLockToggled(bool wasLocked)
{
    ZnLayerPaneController* c = controller();
    if (!c)
        return;
    if (wasLocked)
        c->unlockTransparency(m_position);
    else
        c->lockTransparency(m_position);
    // The refresh reads the lock state back from the controller, so the button ends up showing
    // what the layer really has, whatever toggle() set.
    refresh(true);
    renewToolTips();
    if (ZnLayerPane* p = pane())
        p->relayout();
    m_parent->redrawRow(this);
}

void ZnLayerLayout::onColorLabelMouse(kyUI::MouseEvent& event)
{
    ZnLayerPaneController* c = controller();
    ZnLayerPane* p = pane();
    if (!c || !p || !event.isInitialPress())
        return;
    ZnLayerPaneController::finishPendingOperations();
    kyUI::Point screen = event.screenPoint();
    p->flipToNative(screen);
    // Only a positive result means that a label was chosen. The rows are then refreshed, while the
    // selection tool is updated either way.
    if (c->showColorLabelMenu(m_position, float(screen.x), float(screen.y), true) > 0) {
        setColorTag(c->layerColorTag(m_position));
        c->refreshLayers(false);
    }
    c->updateSelectionTool(m_position, false);
}

// ---- the column ----

ZnLayersLayout::ZnLayersLayout(const std::string& name, ZnLayerPane* pane) : WindowLayout(name, 0), m_pane(pane)
{
    setKind(1);
    // Building a row asks for the row width and height through m_pane, so the pane must be able to
    // answer both while this constructor runs.
    for (int i = 0; i < kRowsPerPage; ++i)
        addRow();
}

ZnLayerPaneController* ZnLayersLayout::controller() const
{
    // Every row asks several times per refresh: the cast is made again only
    // for another controller.
    ZnPaneController* base = m_pane ? m_pane->controller() : nullptr;
    if (base != m_castFrom) {
        m_castFrom = base;
        m_controller = dynamic_cast<ZnLayerPaneController*>(base);
    }
    // The result is null when there is no pane, or when its controller is of another type, and
    // callers have to check for that.
    return m_controller;
}

int ZnLayersLayout::rowWidth() const { return m_pane ? m_pane->rowWidth() : 150; }
int ZnLayersLayout::rowHeight() const { return m_pane ? m_pane->rowHeight() : 66; }

void ZnLayersLayout::addRow()
{
    ky::RefPtr<ZnLayerLayout> row(new ZnLayerLayout(this));
    row->setVisible(false);
    // The first row is the bottom one and has no gap below it. Each later row adds a gap of 1,
    // which contentHeight() counts.
    row->setMargins(1, 0, 0, m_rows.empty() ? 0 : 1);
    appendItem(row.get());
    m_rows.push_back(row.get());
}

int ZnLayersLayout::displayedLayerCount() const
{
    ZnLayerPaneController* c = controller();
    return c ? c->displayedLayerCount() : 0;
}

// Gives the height of n rows, or of all displayed rows if n is not between 1 and their number.
// Three rows of 66 take 3 * 67 - 1 = 200, as the last gap is not needed. With no rows the result
// is -1, which showRowsInView() raises to 0.
int ZnLayersLayout::contentHeight(int n) const
{
    const int d = displayedLayerCount();
    const int rows = n > 0 && n <= d ? n : d;
    return rows * (rowHeight() + 1) - 1;
}

bool ZnLayersLayout::layerCountChanged() const
{
    ZnLayerPaneController* c = controller();
    return c && c->layerCount() != m_layerCount;
}

bool ZnLayersLayout::layerCountChangedByMoreThanTwo() const
{
    ZnLayerPaneController* c = controller();
    // The comparison is with the count at the last update(): from 5 layers, 8 gives true and 7
    // gives false.
    return c && std::abs(c->layerCount() - m_layerCount) > 2;
}

ZnLayerLayout* ZnLayersLayout::rowAt(int position) const
{
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it)
        if ((*it)->layerPosition() == position)
            return *it;
    return nullptr;
}

bool ZnLayersLayout::selectRow(int position)
{
    // Asked before the selection: selecting refreshes the rows, which makes
    // the position current at once.
    const bool changed = position != m_currentIndex;
    if (ZnLayerPaneController* c = controller())
        c->selectLayer(position);
    return changed;
}

void ZnLayersLayout::redrawRow(ZnLayerLayout* row)
{
    if (row && row->hasSize() && m_pane)
        m_pane->invalidateItem(row, true, false);
}

// Matches the rows to the layers after a change in the stack. Rows are added as needed, and
// surplus ones are hidden and kept for reuse.
void ZnLayersLayout::update()
{
    ZnLayerPaneController* c = controller();
    if (!c)
        return;
    const int n = c->layerCount();
    m_layerCount = n;
    while (int(m_rows.size()) < n)
        addRow();
    const int temp = c->tempSelectionLayerPosition();
    // Asked once: finding the floating selection's layer walks the stack.
    const int currentRow = c->currentRowPosition();
    m_layingOutRows = true;
    for (size_t j = 0; j < m_rows.size(); ++j) {
        ZnLayerLayout* row = m_rows[j];
        const int position = int(j) + 1;
        row->setLayerPosition(position);
        // The floating selection's layer and text layers keep their row and position but are not
        // shown, so a position always maps to the same index in m_rows.
        const bool shown = int(j) < n && position != temp && !c->isTextLayer(position);
        row->setVisible(shown);
        if (!shown)
            continue;
        row->setShowsControls(position == currentRow);
        if (row->showsControls())
            m_currentIndex = position;
        row->setDropAfter(false);
        row->setDropBefore(false);
        row->refresh(true);
    }
    // This must be cleared before showRowsInView(), or the refreshes made by cameIntoView() would
    // be put off once more.
    m_layingOutRows = false;
    // A structural change starts at the top page, a page high at most.
    m_visibleRows = std::min(std::max(m_visibleRows, 1), std::max(displayedLayerCount(), 1));
    m_rowsAbove = std::min(m_rowsAbove, std::max(displayedLayerCount() - m_visibleRows, 0));
    showRowsInView();
}

void ZnLayersLayout::setView(int visibleRows, int rowsAbove)
{
    const int d = displayedLayerCount();
    m_visibleRows = std::clamp(visibleRows, 1, std::max(d, 1));
    // The view cannot run past the last displayed row. With 10 rows and 4 visible, rowsAbove is
    // held between 0 and 6.
    m_rowsAbove = std::clamp(rowsAbove, 0, std::max(d - m_visibleRows, 0));
    showRowsInView();
}

// Rows outside the view are hidden; the view counts displayed rows from the top.
void ZnLayersLayout::showRowsInView()
{
    ZnLayerPaneController* c = controller();
    if (!c)
        return;
    const int n = std::min(m_layerCount, int(m_rows.size()));
    const int temp = c->tempSelectionLayerPosition();
    int fromTop = 0;
    // The walk goes from the highest position down, since that row is at the top. Skipped layers
    // do not advance fromTop, so they use up no place in the view.
    for (int j = n - 1; j >= 0; --j) {
        const int position = j + 1;
        if (position == temp || c->isTextLayer(position))
            continue;
        ZnLayerLayout* row = m_rows[size_t(j)];
        row->setVisible(fromTop >= m_rowsAbove && fromTop < m_rowsAbove + m_visibleRows);
        if (row->isVisible())
            row->cameIntoView();
        ++fromTop;
    }
    // The lowest row shown has no gap below it.
    bool first = true;
    for (ZnLayerLayout* row : m_rows) {
        row->setMargins(1, 0, 0, first ? 0 : 1);
        if (row->isVisible())
            first = false;
    }
    setSize(listWidth(), std::max(contentHeight(m_visibleRows), 0));
}

bool ZnLayersLayout::scrollTowardFirstRow()
{
    // The first row is the bottom one, so moving toward it puts one more row above the view. With
    // 10 rows, 4 visible and 6 above, the end is reached and false is returned.
    if (!isScrolling() || m_rowsAbove + m_visibleRows >= displayedLayerCount())
        return false;
    setView(m_visibleRows, m_rowsAbove + 1);
    return true;
}

bool ZnLayersLayout::scrollTowardLastRow()
{
    if (!isScrolling() || m_rowsAbove == 0)
        return false;
    setView(m_visibleRows, m_rowsAbove - 1);
    return true;
}

void ZnLayersLayout::setCurrentIndex(int position)
{
    if (position == m_currentIndex)
        return;
    // The old row is refreshed while m_currentIndex still points to it, so it counts as the
    // current row there and a blocked refresh leaves its picture alone.
    if (ZnLayerLayout* old = currentRow()) {
        old->setShowsControls(false);
        old->refresh(true);
        if (m_pane)
            m_pane->invalidateItem(old, true, false);
    }
    if (ZnLayerLayout* row = rowAt(position)) {
        m_currentIndex = position;
        row->setShowsControls(true);
        row->refresh(true);
        if (m_pane)
            m_pane->invalidateItem(row, true, false);
    }
    if (m_pane)
        m_pane->invalidateFooter();
}

// Marks where a dragged layer would land, and -1 clears the marks. With the current row at 3,
// target 5 sets dropAfter on row 5, target 1 sets dropBefore on row 1, and target 3 sets neither.
void ZnLayersLayout::setDropTarget(int position)
{
    for (ZnLayerLayout* row : m_rows) {
        const int p = row->layerPosition();
        row->setDropAfter(position != -1 && position > m_currentIndex && p == position);
        row->setDropBefore(position != -1 && position < m_currentIndex && p == position);
        // Every visible row is asked, which also wipes the mark from the previous target. Rows
        // whose key has not changed keep their picture.
        if (row->isVisible())
            row->renderThumbnail(p == m_currentIndex, false);
    }
    if (m_pane)
        m_pane->invalidateItem(this, true, false);
}
