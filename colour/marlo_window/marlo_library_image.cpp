/*
 * Builds the window's panels once, then keeps them consistent as input arrives. Points are
 * resolved to a panel index and an element id, which press, clickAt and setHoverIcon turn into
 * icon states. Those methods share three remembered ids for the hovered element, the selected cell
 * and the held control, and look the icons up afresh each time. Changes of look only raise the
 * dirty flag; render does the drawing and lowers it. Layout runs top down from height(), so a
 * panel whose height changes needs relayout before hit tests and drawing agree again.
 */
#include "colour/marlo_window/marlo_library_image.h"

#include "colour/marlo/marlo_color_library.h"
#include "colour/marlo_window/marlo_images.h"
#include "colour/marlo_window/marlo_library_controller.h"
#include "paintcore/ops/image_blender.h"

using kyString::IString;
using paintcore::ImageBlender;

namespace {

ZnMarloColorLibrary& library() { return ZnMarloColorLibrary::inUse(); }

}  // namespace

// A scale below 1 becomes 1, so 0 or a negative scale cannot collapse the image size in render.
ZnMarloLibraryImage::ZnMarloLibraryImage(ZnMarloLibraryController& controller, int scale)
    : m_controller(controller), m_scale(scale < 1 ? 1 : scale)
{}

ZnMarloLibraryImage::~ZnMarloLibraryImage() = default;

void ZnMarloLibraryImage::build()
{
    ilImageRef brand = loadMarloPicture(u"Marlo_brand.png", 1);
    // The brand panel takes its size from the picture; if that does not load, it still gets 40
    // pixels of height and the window width, so the panels below keep a sensible place.
    const int brandHeight = brand ? brand->getHeight() : 40;
    auto brandView =
        std::make_unique<ZnMarloBrandView>(ZnMarloLibraryController::kBrandPanel, 0, 0,
                                           brand ? brand->getWidth() : width(), brandHeight, u"Marlo_brand.png");
    brandView->setScale(m_scale);
    m_panels.push_back(std::move(brandView));

    const IString hideText = marloLocalized(u"Hide Color Set");
    const IString showText = marloLocalized(u"Show Color Set");
    auto standard =
        std::make_unique<ZnMarloColorGroup>(ZnMarloLibraryController::kStandardPanel, 0, 0, kCellSize, kCellSize,
                                            kCellCount, kColumns, m_controller, false, 1, 1, true, false);
    standard->title = u"Marlo Color";
    standard->titleBackground = u"Standard_arror_background.png";
    standard->expandedTip = hideText;
    standard->collapsedTip = showText;
    standard->setScale(m_scale);
    // The stored collapse state goes in before the first refresh and before positionPanels, which
    // builds hot regions for the state it finds.
    standard->expanded = !m_controller.standardCollapsed();
    standard->refresh();
    m_standardPanel = standard.get();
    m_panels.push_back(std::move(standard));

    auto info = std::make_unique<ZnCurrentColorInfoView>(ZnMarloLibraryController::kColorInfoPanel, 0, 0, 146, 80,
                                                         m_controller);
    info->setScale(m_scale);
    m_colorInfoView = info.get();
    m_panels.push_back(std::move(info));

    auto custom =
        std::make_unique<ZnMarloColorGroup>(ZnMarloLibraryController::kCustomPanel, 0, 0, kCellSize, kCellSize,
                                            kCellCount, kColumns, m_controller, true, 1, 2, true, true);
    custom->title = marloLocalized(u"Custom set");
    custom->titleBackground = u"Custom_arror_background.png";
    custom->expandedTip = hideText;
    custom->collapsedTip = showText;
    custom->setScale(m_scale);
    custom->expanded = !m_controller.customCollapsed();
    custom->refresh();
    m_customPanel = custom.get();
    m_panels.push_back(std::move(custom));

    // Must wait until the last panel is added: the top of the first panel is the sum of all
    // heights.
    positionPanels();
    // Index -1 names no panel, so press skips the panel's own handling and only gives the current
    // colour's cell the selected look; no click is awaited.
    if (const ZnMarloColorEntry* current = library().currentEntry())
        press(-1, current->commandId());
}

int ZnMarloLibraryImage::height() const
{
    int sum = 0;
    for (const auto& panel : m_panels)
        sum += panel->height();
    return sum;
}

// Null for -1 and for an index past the end. Callers pass on the -1 of panelAt unchecked and rely
// on this.
ZnMarloPanel* ZnMarloLibraryImage::panel(int index) const
{
    return index >= 0 && index < int(m_panels.size()) ? m_panels[size_t(index)].get() : nullptr;
}

int ZnMarloLibraryImage::hitTest(int x, int y) const
{
    for (size_t i = m_panels.size(); i-- > 0;) {
        const int id = m_panels[i]->hitTest(x, y);
        if (id > 0)
            return id;
    }
    return -1;
}

int ZnMarloLibraryImage::panelAt(int x, int y) const
{
    // Both edges count as inside, so at the width of 146 an x of 146 is still accepted.
    if (x < 0 || x > width())
        return -1;
    // Neighbouring panels share their border line, because contains includes both ends. Going from
    // the last panel up gives that line to the lower one: with panel 0 spanning 160 to 200 and
    // panel 1 starting at 160, y = 160 answers 1.
    for (size_t i = m_panels.size(); i-- > 0;)
        if (m_panels[i]->contains(y))
            return int(i);
    return -1;
}

// The first panel from the top that knows the id wins, so an id present in two panels resolves to
// the upper one's icon.
ZnStateIcon* ZnMarloLibraryImage::iconFor(int hotId)
{
    for (auto& panel : m_panels)
        if (ZnStateIcon* icon = panel->iconFor(hotId))
            return icon;
    return nullptr;
}

bool ZnMarloLibraryImage::isDropTarget(int panelIndex) const
{
    const ZnMarloPanel* target = panel(panelIndex);
    return target && target->acceptsDrops();
}

bool ZnMarloLibraryImage::isSetBarId(int hotId) const
{
    return m_standardPanel && m_standardPanel->setBar() && m_standardPanel->setBar()->isBarId(hotId);
}

bool ZnMarloLibraryImage::isControl(int panelIndex, int hotId) const
{
    const ZnMarloPanel* target = panel(panelIndex);
    if (target && target->isTitleButton(hotId))
        return true;
    for (const auto& each : m_panels)
        if (each->isTitleButton(hotId))
            return true;
    return isSetBarId(hotId) || (m_standardPanel && m_standardPanel->isTab(hotId)) ||
           (m_colorInfoView && m_colorInfoView->complementaryBar() &&
            m_colorInfoView->complementaryBar()->isBarId(hotId));
}

// Returns true while a control is held and its click is awaited. The flag is set even when the
// element has no icon, and it stays set until clickAt consumes it. Without an icon no look changes
// and no id is remembered.
bool ZnMarloLibraryImage::press(int panelIndex, int hotId)
{
    ZnMarloPanel* target = panel(panelIndex);
    if (target && target->press(hotId))
        m_pressingControl = true;
    if (target && target->isTitleButton(hotId))
        m_pressingControl = true;
    ZnStateIcon* icon = iconFor(hotId);
    if (!icon)
        return m_pressingControl;
    // Controls and cells keep separate pressed looks: pressing a collapse
    // button leaves the selected cell as it is.
    int& previousId = isControl(panelIndex, hotId) ? m_pressedControlId : m_pressedCellId;
    // Pressing the element that is already held must not reset it first; otherwise the old icon
    // returns to normal before the new one takes state 2.
    if (previousId != hotId)
        if (ZnStateIcon* previous = iconFor(previousId))
            previous->setState(0);
    icon->setState(2);
    previousId = hotId;
    // The press replaces the hover look, so the hover is forgotten and the next setHoverIcon on
    // this element counts as a change.
    if (m_hoverId == hotId)
        m_hoverId = -1;
    m_dirty = true;
    return m_pressingControl;
}

// Does nothing and returns false unless press flagged a control, so releasing the pen over a
// colour cell ends here. Otherwise the wait ends even when the pen went up outside every panel.
bool ZnMarloLibraryImage::clickAt(int panelIndex, int hotId)
{
    if (!m_pressingControl)
        return false;
    m_pressingControl = false;
    if (ZnStateIcon* pressed = iconFor(m_pressedControlId)) {
        // Released on the control that was pressed, the icon falls back to the hover look, since
        // the pen is still over it; released elsewhere, it returns to normal.
        const bool on = m_pressedControlId == hotId;
        pressed->setState(on ? 1 : 0);
        if (on)
            m_hoverId = hotId;
    }
    m_pressedControlId = -1;
    ZnMarloPanel* target = panel(panelIndex);
    if (!target)
        return true;
    // The toggle comes before the panel's own click, which therefore sees the new state. The
    // button's id changes with it: panel 1 pressed as 0xFFFFD3 while expanded answers to 0xFFFFD2
    // afterwards.
    if (target->isTitleButton(hotId))
        toggleExpanded(panelIndex);
    target->click(hotId);
    m_dirty = true;
    return true;
}

bool ZnMarloLibraryImage::setHoverIcon(ZnStateIcon* icon)
{
    const int id = icon ? icon->id() : -1;
    if (id == m_hoverId)
        return false;
    // Only states 0 and 1 are exchanged here. An icon in state 2 keeps its pressed look while the
    // pen passes over it, although its id is still recorded as hovered.
    ZnStateIcon* old = iconFor(m_hoverId);
    if (old && old->state() == 1)
        old->setState(0);
    m_hoverId = id;
    if (icon && icon->state() == 0)
        icon->setState(1);
    m_dirty = true;
    return true;
}

void ZnMarloLibraryImage::positionPanels()
{
    // y points upwards, so the first top is the full height and the last panel ends at 0. Heights
    // of 40, 100, 80 and 100 give tops of 320, 280, 180 and 80.
    int y = height();
    for (auto& each : m_panels) {
        each->setPosition(0, y);
        y -= each->height();
    }
    // Tooltips are cleared once for the whole window, because each panel adds its own to the same
    // receiver. Regions follow the positions, from which they are computed.
    m_controller.clearToolTips();
    for (auto& each : m_panels)
        each->buildHotRegions(m_controller);
}

void ZnMarloLibraryImage::relayout()
{
    positionPanels();
    m_dirty = true;
}

// The remembered ids go with the cells. The selected cell's id then stays -1 until the next press
// on a cell.
void ZnMarloLibraryImage::clearPanelContents()
{
    for (auto& each : m_panels)
        each->clear();
    m_hoverId = -1;
    m_pressedCellId = -1;
    m_pressedControlId = -1;
}

void ZnMarloLibraryImage::rebuildPanels()
{
    clearPanelContents();
    for (auto& each : m_panels)
        each->refresh();
}

void ZnMarloLibraryImage::applyCollapsePreferences()
{
    if (m_standardPanel)
        m_standardPanel->expanded = !m_controller.standardCollapsed();
    if (m_customPanel)
        m_customPanel->expanded = !m_controller.customCollapsed();
    rebuildPanels();
    relayout();
}

// Flips the state and stores it for the two colour panels; another panel would flip without a
// preference. Positions and hot regions keep the old layout until positionPanels runs.
void ZnMarloLibraryImage::toggleExpanded(int panelIndex)
{
    ZnMarloPanel* target = panel(panelIndex);
    if (!target)
        return;
    target->expanded = !target->expanded;
    if (target == m_customPanel)
        m_controller.setCustomCollapsed(!target->expanded);
    else if (target == m_standardPanel)
        m_controller.setStandardCollapsed(!target->expanded);
}

void ZnMarloLibraryImage::render()
{
    // Without a target the dirty flag stays up, so the drawing is still owed once one is set.
    if (!m_target)
        return;
    ImageBlender blender(m_target.get());
    const uint32_t white = marloPixel(255, 255, 255, 255);
    // Copy overwrites whatever the last drawing left in the target; the panels then need Over so
    // that their transparent parts show the white.
    blender.SetBlendType(ImageBlender::Copy);
    blender.FillRect(0, 0, width() * m_scale, height() * m_scale, &white);
    blender.SetBlendType(ImageBlender::Over);
    // The image width is passed in scaled pixels, while x and top stay in unscaled window units
    // that the panels scale themselves.
    const int imageWidth = width() * m_scale;
    int y = height();
    for (auto& each : m_panels) {
        each->draw(blender, imageWidth, 0, y);
        y -= each->height();
    }
    m_dirty = false;
}
