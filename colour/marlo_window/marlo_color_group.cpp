/*
 * Builds, places and draws one panel of colour cells, holding either the custom colours or the
 * selected set of the category shown, with two tabs and a bar of sets to choose from. refresh()
 * reads the library and creates the controls and cells, setPosition() moves them,
 * buildHotRegions() registers their mouse areas and draw() blends them. The category and selected
 * set are kept in the library, not in the panel. click() changes that choice but builds no cells
 * itself; they follow from a later refresh(), which appends to the cell list and so expects it to
 * be empty.
 */
#include "colour/marlo_window/marlo_color_group.h"

#include "colour/marlo/marlo_color_library.h"
#include "colour/marlo_window/marlo_images.h"
#include "colour/marlo_window/marlo_library_controller.h"
#include "paintcore/ops/image_blender.h"

using kyString::IString;
using paintcore::ImageBlender;

namespace {

constexpr int kTabStrip = 22;  // the band below the title bar that holds the set bar
constexpr int kLabelHeight = 16;

// Asked for at each use and not stored, so the panel holds no reference to a library of its own.
ZnMarloColorLibrary& library() { return ZnMarloColorLibrary::inUse(); }

// maxWidth is already in image pixels, as buildTabs() multiplies it by the scale; height and text
// size are scaled here.
ilImageRef tabLabel(const IString& text, int maxWidth, uint32_t rgba, int scale)
{
    ZnMarloText label;
    label.text = text;
    label.maxWidth = maxWidth;
    label.height = kLabelHeight * scale;
    label.rgba = rgba;
    label.size = 8.0f * scale;
    label.centred = false;
    label.fitWidth = true;
    return marloTextImage(label);
}

}  // namespace

// Tabs, set bar and cells do not exist yet; refresh() or setPosition() makes the controls. The
// icon generator starts at scale 1 and gets the panel's scale through setScale().
ZnMarloColorGroup::ZnMarloColorGroup(int id, int x, int top, int cellWidth, int cellHeight, int cellCount, int columns,
                                     ZnMarloLibraryController& controller, bool isCustom, int flags, int titleMode,
                                     bool hasTabs, bool acceptsDrops)
    : ZnMarloPanel(id, x, top, cellWidth, cellHeight, cellCount, columns, flags, titleMode, acceptsDrops),
      m_controller(controller),
      m_iconGenerator(u"palette_marlo_normal_mask.png", u"palette_marlo_color.png", u"palette_marlo_color_rollover.png",
                      u"palette_marlo_color_pressed.png", 1),
      m_isCustom(isCustom),
      m_hasTabs(hasTabs)
{}

ZnMarloColorGroup::~ZnMarloColorGroup() = default;

int ZnMarloColorGroup::expandedHeight(bool isExpanded) const
{
    // The index of the last row, which is also the number of gaps between rows: 24 cells in 6
    // columns give 23 / 6 = 3, so four rows and three gaps of 3.
    const int rows = (m_cellCount - 1) / m_columns;
    const int r1 = rows + 1;
    // Without a title bar there is nothing to collapse to, so isExpanded is ignored. A single row
    // is just the cell height; the 6 extra units come with the second row.
    if (!hasTitleBar())
        return r1 * m_cellHeight + (r1 > 1 ? rows * 3 + 6 : 0);
    if (!isExpanded)
        return kTitleBarHeight;
    // For four rows of height 20 this is 80 + 9 + 23 = 112. A standard panel then comes to 136
    // with tabs and 114 without.
    int height = r1 * m_cellHeight + rows * 3 + 23;
    if (!m_isCustom)
        height += m_hasTabs ? 24 : 2;
    return height;
}

bool ZnMarloColorGroup::contains(int y) const
{
    // The y axis points up here: m_top is the largest y of the panel and everything else is
    // subtracted from it. A collapsed panel answers for its title bar only, and both ends count as
    // inside.
    int bottom = m_top - kTitleBarHeight;
    if (expanded) {
        const int rows = (m_cellCount - 1) / m_columns;
        bottom = m_top - (rows + 1) * m_cellHeight - rows * 3 - kTitleBarHeight;
        if (!m_isCustom)
            bottom -= 24;
    }
    return bottom <= y && y <= m_top;
}

void ZnMarloColorGroup::cellPosition(int x, int top, int index, int& cellX, int& cellY) const
{
    ZnMarloPanel::cellPosition(x, top, index, cellX, cellY);
    // Adjusts the base grid: custom cells sit 2 higher, cells of a tabbed panel 22 lower to leave
    // room for the set bar, and a standard panel without tabs keeps the base position.
    if (m_isCustom)
        cellY += 2;
    else if (m_hasTabs)
        cellY -= 22;
}

ZnStateIcon* ZnMarloColorGroup::iconFor(int hotId)
{
    // Index 1 is the Illustration tab. The result is null while the tab has not been built.
    if (isTab(hotId))
        return tabIndex(hotId) == 1 ? m_illustrationTab.get() : m_designTab.get();
    if (m_setBar && m_setBar->isBarId(hotId))
        return m_setBar->icon();
    return ZnMarloPanel::iconFor(hotId);
}

// Only notes in the controller what was pressed; the choice itself is made in click(). False means
// that the id is neither a tab nor the set bar.
bool ZnMarloColorGroup::press(int hotId)
{
    if (isTab(hotId)) {
        m_controller.tabPressed = true;
        return true;
    }
    if (m_setBar && m_setBar->isBarId(hotId)) {
        m_controller.setBarPressed = true;
        return true;
    }
    return false;
}

void ZnMarloColorGroup::click(int hotId)
{
    ZnMarloColorLibrary& colors = library();
    if (isTab(hotId)) {
        const int index = tabIndex(hotId);
        // A click on the tab already shown changes nothing, so its state is left alone.
        if (index == colors.categoryMode)
            return;
        colors.categoryMode = index;
        // State 2 is the selected look. Both tabs are reset first so that exactly one ends up with
        // it.
        if (m_illustrationTab && m_designTab) {
            m_illustrationTab->setState(0);
            m_designTab->setState(0);
            (index == 1 ? m_illustrationTab : m_designTab)->setState(2);
        }
    } else if (m_setBar && m_setBar->isBarId(hotId)) {
        // The click carries only an id, so the horizontal place comes from the controller, which
        // must have stored it in setBarX beforehand, in the panel units indexAt() expects.
        const int index = m_setBar->indexAt(m_controller.setBarX);
        // Off the bar's segments nothing is chosen.
        if (index < 0)
            return;
        // The library's selection and the bar's pointer are set together; the bar is not rebuilt
        // here, so its frame would otherwise stay on the old set.
        colors.selectSetIndex(index);
        m_setBar->pointer = index;
    }
}

IString ZnMarloColorGroup::tooltipText(int commandId) const
{
    const ZnMarloColorEntry* entry = library().findEntryByCommandId(commandId, true);
    if (!entry)
        return IString();
    const IString base = entry->baseColorName();
    // The first line is the base colour's name, or the preset name where there is none; the second
    // is the entry's display name.
    return (base.isEmpty() ? entry->presetName() : base) + IString(u"\n") + entry->displayName();
}

void ZnMarloColorGroup::setScale(int scale)
{
    // The base class goes first because the bar and the icon generator are given m_scale, the
    // value the panel holds afterwards, not the argument.
    ZnMarloPanel::setScale(scale);
    if (m_setBar)
        m_setBar->setScale(m_scale);
    m_iconGenerator.setScale(m_scale);
}

// Dropping the tabs and the bar matters as much as dropping the cells: buildTabs() and
// placeSetBar() merely move existing ones, so new labels or another category's segments appear
// only after a clear.
void ZnMarloColorGroup::clear()
{
    ZnMarloPanel::clear();
    m_designTab.reset();
    m_illustrationTab.reset();
    m_setBar.reset();
}

void ZnMarloColorGroup::refresh()
{
    if (!expanded) {
        // The tabs stay in the title bar of a collapsed standard panel.
        if (isStandardWithTabs())
            buildTabs(m_x, m_top);
        return;
    }
    if (m_isCustom)
        fillCustom();
    else
        fillStandard();
}

// Puts the cell in the next free place, the current cell count being its index. Entries beyond
// m_cellCount are dropped, so callers set that count before adding.
void ZnMarloColorGroup::addCell(int commandId, uint32_t pixel, bool selected)
{
    if (int(m_cells.size()) >= m_cellCount)
        return;
    int cx = 0, cy = 0;
    cellPosition(m_x, m_top, int(m_cells.size()), cx, cy);
    ilImageRef normal = m_iconGenerator.normalIcon(pixel);
    ilImageRef rollover = m_iconGenerator.rolloverIcon(pixel);
    ilImageRef pressed = m_iconGenerator.pressedIcon(pixel);
    auto cell =
        std::make_unique<ZnStateIcon>(commandId, cx, cy, normal.get(), rollover.get(), pressed.get(), nullptr, 1);
    if (selected)
        cell->setState(2);
    m_cells.push_back(std::move(cell));
}

void ZnMarloColorGroup::fillStandard()
{
    if (m_hasTabs)
        buildTabs(m_x, m_top);
    // Done before the check for a selected set, so the bar can appear even when there are no cells
    // to show.
    placeSetBar(m_x, m_top - 33);
    ZnMarloColorLibrary& colors = library();
    ZnMarloColorSet* category = colors.currentCategorySet();
    ZnMarloColorSet* leaf = category ? category->selectedLeaf() : nullptr;
    if (!leaf)
        return;
    // The Design sets of a tabbed panel get 24 places, other standard panels 36. The same count
    // determines the panel's height.
    m_cellCount = m_hasTabs && colors.categoryMode != ZnMarloColorLibrary::kIllustration ? 24 : 36;
    const ZnMarloColorEntry* current = colors.currentEntry();
    for (const auto& entry : leaf->entries()) {
        // Compares addresses, not colours: two entries of the same colour are not both marked.
        const bool isCurrent = entry.get() == current;
        addCell(entry->commandId(), marloPixel(entry->color()), isCurrent);
        // Brings the controller in line with the library's current entry, and is skipped when they
        // already agree.
        if (isCurrent && entry->commandId() != m_controller.selectedId())
            m_controller.setSelectedId(entry->commandId());
    }
}

void ZnMarloColorGroup::fillCustom()
{
    ZnMarloColorLibrary& colors = library();
    const ZnMarloColorSet* set = colors.findSet(kMarloCustom);
    if (!set) {
        m_cellCount = 16;
        return;
    }
    const int count = set->entryCount();
    // At least 16 places, growing with the set: 3 entries give 16, 20 give 20. No custom entry is
    // therefore cut off by addCell().
    m_cellCount = count > 15 ? count : 16;
    for (const auto& entry : set->entries())
        addCell(entry->commandId(), marloPixel(entry->color()), entry.get() == colors.currentEntry());
}

void ZnMarloColorGroup::buildTabs(int x, int top)
{
    const int maxWidth = width() / 2 * m_scale;
    const IString design = marloLocalized(u"Design");
    const IString illustration = marloLocalized(u"Illustration");
    const uint32_t normal = marloPixel(150, 150, 150, 255);
    const uint32_t over = marloPixel(75, 75, 75, 255);
    const uint32_t selected = marloPixel(0, 0, 0, 255);
    const bool illustrationShown = library().categoryMode == ZnMarloColorLibrary::kIllustration;
    // Fills the pictures for states 0 to 3. The shown category has the same black label in each,
    // so hovering does not change it; the other goes from grey to dark grey under the mouse and to
    // black when selected.
    auto images = [&](const IString& text, bool shown, ilImageRef out[4]) {
        if (shown) {
            out[0] = out[1] = out[2] = out[3] = tabLabel(text, maxWidth, selected, m_scale);
        } else {
            out[0] = out[3] = tabLabel(text, maxWidth, normal, m_scale);
            out[1] = tabLabel(text, maxWidth, over, m_scale);
            out[2] = tabLabel(text, maxWidth, selected, m_scale);
        }
    };
    ilImageRef designImages[4], illustrationImages[4];
    images(design, !illustrationShown, designImages);
    images(illustration, illustrationShown, illustrationImages);
    // The tabs share the title bar with the centred button, one half each.
    const int ty = top - kTitleBarHeight;
    // Each label is centred in its half. The picture width is divided by the scale to get panel
    // units: a half of 70 and a label of 40 leave an offset of 15.
    const int half = width() / 2;
    const int illustrationX = x + (half - illustrationImages[0]->getWidth() / m_scale) / 2;
    const int designX = x + half + (half - designImages[0]->getWidth() / m_scale) / 2;
    // An existing tab keeps its pictures and state and is only moved; the labels made above then
    // serve just to work out the position.
    auto place = [&](std::unique_ptr<ZnStateIcon>& tab, int id, ilImageRef* imagesOf, int tx) {
        if (!tab) {
            tab = std::make_unique<ZnStateIcon>(id, tx, ty, imagesOf[0].get(), imagesOf[1].get(), imagesOf[2].get(),
                                                imagesOf[3].get(), 1);
            tab->setListener(this);
        } else {
            tab->setPosition(tx, ty);
        }
    };
    place(m_illustrationTab, illustrationTabId(), illustrationImages, illustrationX);
    place(m_designTab, designTabId(), designImages, designX);
}

void ZnMarloColorGroup::placeSetBar(int x, int y)
{
    if (m_isCustom)
        return;
    if (m_setBar) {
        m_setBar->setPosition(x, y);
        return;
    }
    // Without a category, or with one that has no sets, no bar is made, which is why other methods
    // test m_setBar before using it.
    const ZnMarloColorSet* category = library().currentCategorySet();
    if (!category || category->childCount() == 0)
        return;
    std::vector<kyColorRGBA> colors;
    // One segment per child in child order, so the index of a clicked segment can go straight to
    // selectSetIndex().
    for (int i = 0; i < category->childCount(); ++i)
        colors.push_back(category->childAt(i)->color());
    // The panel's id gives the bar its hot id, and the pointer starts on the category's selected
    // set.
    m_setBar = std::make_unique<ZnMarloColorBar>(138, 11, colors, m_id, category->selectedChildIndex(), 0, m_scale);
    m_setBar->setPosition(x, y);
}

// May also create the tabs and the bar if they do not exist yet, as both helpers build what is
// missing. Without tabs the bar is placed 22 units lower.
void ZnMarloColorGroup::setPosition(int x, int top)
{
    if (!m_isCustom) {
        if (m_hasTabs)
            buildTabs(x, top);
        placeSetBar(x, top - kTitleBarHeight - (m_hasTabs ? 0 : 22) - 16);
    }
    ZnMarloPanel::setPosition(x, top);
}

void ZnMarloColorGroup::buildHotRegions(ZnToolTipReceiver& receiver)
{
    ZnMarloPanel::buildHotRegions(receiver);
    if (m_isCustom)
        return;
    const struct {
        ZnStateIcon* tab;
        const char16_t* tip;
    } tabs[] = {{m_illustrationTab.get(), u"Illustration color set"}, {m_designTab.get(), u"Design color set"}};
    for (const auto& tab : tabs) {
        if (!tab.tab)
            continue;
        // Regions are in panel units, so the label's pixel size is divided by the scale, then
        // widened by 3 on each side.
        ilImage* image = tab.tab->image(0);
        const int w = image ? image->getWidth() / m_scale : 0;
        const int h = image ? image->getHeight() / m_scale : 0;
        addRegion(tab.tab->id(), tab.tab->x() - 3, tab.tab->y(), w + 6, h, &receiver, marloLocalized(tab.tip));
    }
    // A collapsed panel hides its set bar under the next panel: no region
    // may answer for it there.
    if (m_setBar && expanded)
        m_setBar->addHotRegion(m_hotRegions);
}

// Paints from back to front, later steps covering earlier ones. Coordinates are multiplied by the
// scale, while imageWidth is already in pixels and is used as it is.
void ZnMarloColorGroup::draw(ImageBlender& blender, int imageWidth, int x, int top)
{
    const int s = m_scale;
    const uint32_t grey = marloPixel(140, 140, 140, 255);
    if (hasTitleBar())
        drawTitle(blender, imageWidth, top);
    if (isStandardWithTabs()) {
        // The shown category's half of the title bar white, the other light.
        const int ty = top - kTitleBarHeight;
        const uint32_t white = marloPixel(255, 255, 255, 255);
        const uint32_t light = marloPixel(232, 230, 230, 255);
        const bool illustration = library().categoryMode == ZnMarloColorLibrary::kIllustration;
        const int half = width() / 2;
        // Starts one unit in and is two units shorter than the title bar, leaving its top and
        // bottom edges visible.
        blender.FillRect((illustration ? x : x + half) * s, (ty + 1) * s, imageWidth / 2, (kTitleBarHeight - 2) * s,
                         &white);
        blender.FillRect((illustration ? x + half + 1 : x) * s, (ty + 1) * s, imageWidth / 2 - 1,
                         (kTitleBarHeight - 2) * s, &light);
        for (ZnStateIcon* tab : {m_illustrationTab.get(), m_designTab.get()})
            if (tab)
                blendImage(blender, tab->image(tab->state()), tab->x() * s, tab->y() * s);
        // The button goes on after the two halves, whose fills would otherwise cover it.
        if (hasTitleBar()) {
            ZnStateIcon* button = iconFor(titleButtonId());
            blendImage(blender, button->image(button->state()), button->x() * s, button->y() * s);
        }
    }
    if (!m_isCustom && expanded) {
        const uint32_t light = marloPixel(232, 230, 230, 255);
        blender.FillRect(0, (top - kTitleBarHeight - kTabStrip) * s, imageWidth, kTabStrip * s, &light);
        // The x of 4 matches the left edge that indexAt() assumes, so the drawn segments and the
        // clicked ones agree.
        if (m_setBar)
            m_setBar->draw(4, top - kTitleBarHeight - kTabStrip + 6, blender);
    }
    if (!expanded)
        return;
    for (auto& cell : m_cells)
        blendImage(blender, cell->image(cell->state()), cell->x() * s, cell->y() * s);
    // The closing line at the panel's lower edge, one pixel thick at any scale. The height of the
    // expanded state applies, since a collapsed panel has returned above.
    blender.FillRect(0, (top - expandedHeight(true)) * s, imageWidth, 1, &grey);
}
