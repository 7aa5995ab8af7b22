/*
 * Keeps a private, editable picture of the Rondel beside the tool's live menus. ensureBuilt loads
 * the pictures and places the buttons, and release drops them when the scale changes or the object
 * dies. selectButton sets m_currentButton, and the item rectangles, the highlight and command
 * edits all reach the live menu through that index. Picture edits stay in the overlays here until
 * applyButtonImages copies their names into the stored definitions, which buildButtons reads back.
 * The compositor is handed bare overlay pointers, so an overlay must leave it before it is
 * destroyed.
 */
#include "dialogs/rondel_editor/preferences_rondel.h"

#include "dialogs/rondel_editor/hot_spot_layout.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/mm_definition.h"
#include "marking_menus/dispatch/mm_services.h"
#include "marking_menus/menus/item_catalogue.h"
#include "marking_menus/menus/mark_menu.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "marking_menus/rondel/rondel_compositor.h"
#include "marking_menus/rondel/rondel_overlay.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <cstdint>
#include <initializer_list>

using kyString::IString;

namespace {

// The pictures the user may give a button: normal (also disabled), rolled
// over and pressed.
const char16_t* const kMenuImageBases[ZnPreferencesRondel::kMenuImageCount] = {
    u"ToolsMM",    u"BrushesMM",  u"ColoursMM",  u"EditMM",     u"FileMM",
    u"Generic1MM", u"Generic2MM", u"Generic3MM", u"Generic4MM", u"Generic5MM"};

// Command ids the list leaves out.
bool isLeftOut(int id)
{
    return id == 575 || id == 577 || id == 579 || id == 581 || id == 586 || id == 588 || (id >= 524 && id <= 531) ||
           (id >= 613 && id <= 621) || (id >= 639 && id <= 654) || id == 622;
}

// The ids first to last from a to b.
void appendRange(std::vector<int>& ids, int a, int b)
{
    for (int id = a; id <= b; ++id)
        ids.push_back(id);
}

// Rounds to the nearest whole pixel for values from zero up: 33 at scale 1.5 gives 49.5 and so 50.
int pixel(float value, float scale) { return int(value * scale + 0.5f); }

int roundedCoordinate(float value) { return int(value + 0.5f); }

// The order of the four names is fixed: normal, disabled, rolled over, pressed. imageName(k) and
// the definitions' picture lists are read in the same order.
std::unique_ptr<ZnMMRondelOverlay> overlayFromNames(const IString names[4])
{
    return std::make_unique<ZnMMRondelOverlay>(0, 0, names[0], names[1], names[2], names[3]);
}

}  // namespace

ZnPreferencesRondel::ZnPreferencesRondel(ZnMM* tool) : m_tool(tool)
{
    // This works before anything is built, because currentMarkMenu asks the tool and needs none of
    // the page's pictures.
    highlightItem(0);
    ensureBuilt();
}

ZnPreferencesRondel::~ZnPreferencesRondel() { release(); }

// pressRondel passes its hit-test result here unchecked, so this is where an index outside the
// tool's menus, an empty slot or a missing tool is turned away.
bool ZnPreferencesRondel::hasMenu(int index) const
{
    return m_tool && index >= 0 && index < m_tool->menuCount() && m_tool->menuAt(index);
}

ZnMMRondelOverlay* ZnPreferencesRondel::button(unsigned index) const
{
    return index < m_buttons.size() ? m_buttons[index].get() : nullptr;
}

// ---- building ----

void ZnPreferencesRondel::ensureBuilt()
{
    // The compositor doubles as the mark that everything is built; release resets it, which makes
    // the next call load again.
    if (m_rondelImage)
        return;
    // The scope has to outlive all the loading below. Scales of 1.5 and 2 both pass 1, while 1 or
    // less passes 0.
    ZnResourceScaleScope scope(m_scale > 1.0f ? 1 : 0);
    m_rondelImage = std::make_unique<ZnRondelCompositor>(
        loadRondelImage(IString(u"SketchRondel.png")), loadRondelImage(IString(u"SketchRondel_L.png")),
        loadRondelImage(IString(u"Nub.png")), loadRondelImage(IString(u"Nub_L.png")));
    buildMenuImages();
    buildButtons();
    // Comes last because it sets states on the new buttons. m_currentButton survives release, so a
    // rebuild keeps the chosen button, though the highlight goes back to item 0.
    selectButton(m_currentButton);
}

// ToolsMM, for example, gives ToolsMM.png twice, then ToolsMM_over.png and ToolsMM_pressed.png.
// The overlays are appended, so the table must be empty on entry; its position is the image index
// used by assignImage.
void ZnPreferencesRondel::buildMenuImages()
{
    for (const char16_t* base : kMenuImageBases) {
        const IString normal = IString(base) + IString(u".png");
        const IString names[4] = {normal, normal, IString(base) + IString(u"_over.png"),
                                  IString(base) + IString(u"_pressed.png")};
        m_menuImages.push_back(overlayFromNames(names));
    }
}

// Needs a definition for each of the six menu names. Overlays join the compositor in button order,
// and applyButtonImages relies on that to pair overlay i with menu i.
void ZnPreferencesRondel::buildButtons()
{
    for (int i = 0; i < kButtonCount; ++i) {
        const ZnMMDefinition* definition = definitionFor(rondelMenuName(i));
        IString names[4];
        // A definition with fewer than four pictures leaves the remaining names empty, and
        // pictures past the fourth are ignored.
        for (size_t k = 0; k < 4 && k < definition->overlayImages.size(); ++k)
            names[k] = definition->overlayImages[k];
        m_buttons.push_back(overlayFromNames(names));
    }
    for (auto& each : m_buttons)
        m_rondelImage->addOverlay(each.get());
    const IString layout(kRondelPageHotSpots);
    // Placing needs the finished m_buttons, since placeButton looks the overlay up there.
    for (int i = 0; i < kButtonCount; ++i)
        placeButton(layout, rondelMenuName(i), i);
}

// Without a usable layout entry the button keeps its initial position and gets no hit circle, so a
// press cannot pick it.
bool ZnPreferencesRondel::placeButton(const IString& layout, const IString& name, int id)
{
    ZnHotSpot spot;
    if (!findHotSpot(layout, name, spot))
        return false;
    IString upper = name;
    upper.toUpper();
    for (int k = 0; k < kButtonCount; ++k) {
        if (upper == rondelMenuName(k) && button(unsigned(k)))
            button(unsigned(k))->setPosition(pixel(float(spot.x), m_scale), pixel(float(spot.y), m_scale));
    }
    // The circle stays in unscaled layout pixels while the overlay is scaled. At scale 2 a spot at
    // (50, 40) draws at (100, 80) but is hit at (50, 40), so presses must arrive in unscaled
    // pixels.
    m_buttonRegion.addCircle(id, spot.x, spot.y, spot.radius);
    return true;
}

// Overlays are taken out of the compositor before the vector destroys them; the other order would
// leave it with dangling pointers. The circles go too, because buildButtons adds them anew.
void ZnPreferencesRondel::removeButtons()
{
    if (m_rondelImage) {
        for (auto& each : m_buttons)
            m_rondelImage->removeOverlay(each.get());
    }
    m_buttons.clear();
    m_buttonRegion.clear();
}

void ZnPreferencesRondel::rebuildButtons()
{
    removeButtons();
    if (m_rondelImage)
        buildButtons();
}

// The compositor goes last, as removeButtons still has to detach the buttons from it.
void ZnPreferencesRondel::release()
{
    m_menuImages.clear();
    removeButtons();
    m_rondelImage.reset();
}

// A change of scale reloads the button pictures from the stored definitions, so assigned pictures
// must be applied first if they are to be kept. Pointers to images obtained earlier should not be
// used after it.
ilImage* ZnPreferencesRondel::composedImage(float scale)
{
    if (scale != m_scale) {
        release();
        m_scale = scale;
    }
    ensureBuilt();
    return m_rondelImage->image();
}

ilImage* ZnPreferencesRondel::menuImage(unsigned index) const
{
    if (index >= m_menuImages.size())
        return nullptr;
    return m_menuImages[index]->currentImage().get();
}

// ---- selection ----

kyMarkMenu* ZnPreferencesRondel::currentMarkMenu() const
{
    if (!hasMenu(int(m_currentButton)))
        return nullptr;
    return m_tool->menuAt(int(m_currentButton))->markMenu();
}

// An index without a button is accepted: no button is then pressed, and if the tool has no such
// menu either, the item rectangles end up empty.
void ZnPreferencesRondel::selectButton(unsigned index)
{
    for (auto& each : m_buttons)
        each->setState(kRondelNormal);
    if (ZnMMRondelOverlay* chosen = button(index))
        chosen->setState(kRondelPressed);
    // Must be set before the next two calls, which find their menu through it.
    m_currentButton = index;
    rebuildItemRegions();
    highlightItem(0);
}

void ZnPreferencesRondel::rebuildItemRegions()
{
    // Cleared before the menu check, so the rectangles of the previous menu cannot be hit when the
    // new button has none.
    m_itemRegion.clear();
    kyMarkMenu* menu = currentMarkMenu();
    if (!menu)
        return;
    for (int i = 0; i < menu->itemCount(); ++i) {
        const kyMarkItem* item = menu->itemAt(i);
        if (!item)
            continue;
        float x = 0, y = 0;
        item->centrePoint(x, y);
        const float width = item->width(), height = item->height();
        // Turns a centre into a corner: an item of 60 by 20 centred on (40, -30) gets its corner
        // at (10, -40). The region id is the item's index, which pressMenu passes to
        // highlightItem.
        m_itemRegion.addRect(i, int(x - width / 2), int(y - height / 2), int(width), int(height));
    }
}

// Changes the states of the live menu's own items, not of a copy. The index goes to selectIndex
// unchecked, even when a press hit no rectangle; by then the items are back to Normal.
void ZnPreferencesRondel::highlightItem(int item)
{
    kyMarkMenu* menu = currentMarkMenu();
    if (!menu)
        return;
    for (int i = 0; i < menu->itemCount(); ++i) {
        if (kyMarkItem* each = menu->itemAt(i))
            each->setState(kyMarkItem::Normal);
    }
    menu->selectIndex(item);
}

bool ZnPreferencesRondel::pressRondel(const ZnPenEvent& event)
{
    const int id = m_buttonRegion.hitTest(roundedCoordinate(event.x()), roundedCoordinate(event.y()));
    if (!hasMenu(id))
        return false;
    selectButton(unsigned(id));
    return true;
}

// The answer tells whether there is a menu, not whether an item was hit.
bool ZnPreferencesRondel::pressMenu(const ZnPenEvent& event)
{
    const int id = m_itemRegion.hitTest(roundedCoordinate(event.x()), roundedCoordinate(event.y()));
    if (!hasMenu(int(m_currentButton)))
        return false;
    highlightItem(id);
    return true;
}

// ---- edits ----

bool ZnPreferencesRondel::assignImage(unsigned index, int imageIndex)
{
    if (index == kFixedImageButton)
        return false;
    if (index >= m_buttons.size() || !m_rondelImage)
        return true;
    if (imageIndex < 0 || imageIndex >= int(m_menuImages.size()))
        return false;
    ZnResourceScaleScope scope(m_scale > 1.0f ? 1 : 0);
    const ZnMMRondelOverlay& source = *m_menuImages[size_t(imageIndex)];
    // A new overlay is made from the names, so the table keeps its own and several buttons can
    // show the same picture.
    IString names[4];
    for (int k = 0; k < 4; ++k)
        names[k] = source.imageName(k);
    std::unique_ptr<ZnMMRondelOverlay> replacement = overlayFromNames(names);
    ZnMMRondelOverlay* old = m_buttons[index].get();
    // The old position is already scaled and is copied as it stands; applying the scale again
    // would move the button.
    replacement->setPosition(old->positionX(), old->positionY());
    // The compositor has to switch to the new overlay while the old one still exists, because the
    // assignment to m_buttons below destroys the old one.
    m_rondelImage->replaceOverlay(old, replacement.get());
    replacement->owner = m_rondelImage.get();
    m_buttons[index] = std::move(replacement);
    m_buttons[index]->setState(kRondelPressed);
    m_rondelImage->markDirty();
    return true;
}

// The command is written twice, to the widget's item and to the live menu's command at its
// selected position. An item found here proves that the tool and its menu exist, so neither is
// tested again.
void ZnPreferencesRondel::assignCommand(int commandId)
{
    kyMarkMenu* menu = currentMarkMenu();
    kyMarkItem* item = menu ? menu->currentItem() : nullptr;
    if (!item)
        return;
    // The item's value is its command.
    item->setValue(commandId);
    ZnMarkingMenu* live = m_tool->menuAt(int(m_currentButton));
    live->setItemCommand(live->selectedPosition(), commandId);
}

// Copies picture names, not pixels. Overlay i belongs to menu i because buildButtons added them in
// that order.
void ZnPreferencesRondel::applyButtonImages()
{
    if (!m_rondelImage)
        return;
    for (int i = 0; i < kButtonCount && i < m_rondelImage->overlayCount(); ++i) {
        const auto* overlay = dynamic_cast<const ZnMMRondelOverlay*>(m_rondelImage->overlayAt(i));
        if (!overlay)
            continue;
        definitionFor(rondelMenuName(i))
            ->setOverlayImages(overlay->imageName(0), overlay->imageName(1), overlay->imageName(2),
                               overlay->imageName(3));
    }
}

void ZnPreferencesRondel::resetToFactoryDefaults()
{
    if (!m_tool)
        return;
    ZnResourceScaleScope scope(m_scale > 1.0f ? 1 : 0);
    for (int i = 0; i < ZnMM::kMenuCount; ++i) {
        // Made afresh for each menu, so pictures of the previous one cannot carry over.
        ZnMMDefinition defaults;
        m_tool->loadDefaultDefinition(i, &defaults);
        IString names[4];
        for (size_t k = 0; k < 4 && k < defaults.overlayImages.size(); ++k)
            names[k] = defaults.overlayImages[k];
        definitionFor(rondelMenuName(i))->setOverlayImages(names[0], names[1], names[2], names[3]);
    }
    // Runs after the definitions are overwritten, because the new buttons take their pictures from
    // them.
    rebuildButtons();
    m_tool->resetMenusToDefaults();
    if (m_rondelImage)
        m_rondelImage->markDirty();
}

// ---- the command list ----

const ZnRondelCommandMap& ZnPreferencesRondel::commandList()
{
    // The returned reference is to this map, so the next call invalidates iterators and entries a
    // caller still holds.
    m_commandMap.clear();
    std::map<int, ZnMMCatalogueLabel> labels;
    listCatalogueLabels(labels);
    // The catalogue's ordinal is a starting row; it stays for a listed id that none of the steps
    // below places.
    for (const auto& [id, entry] : labels) {
        if (!isLeftOut(id))
            m_commandMap[id] = ZnRondelCommandRow{entry.label, entry.ordinal};
    }

    const ZnMMServices& services = ZnMMServices::installed();
    const bool sandboxed = services.isSandboxed && services.isSandboxed();
    // The fixed rows: every id takes its row, listed or not.
    std::vector<std::vector<int>> groups;
    // 683 takes row 0 and 541 row 1. With 587 and 585 present 684 lands on row 7, in a sandbox on
    // row 5. An unset isSandboxed counts as no sandbox.
    groups.push_back({683, 541, 542, 543, 544});
    if (!sandboxed)
        groups.back().insert(groups.back().end(), {587, 585});
    groups.push_back({684, 532, 533, 538, 535, 536, 537, 534, 506, 503, 507, 508});
    groups.push_back({685, 539, 540});
    appendRange(groups.back(), 545, 555);
    groups.push_back({686, 502, 501, 500});
    groups.push_back({687, 504, 590, 592, 591, 594, 593});
    appendRange(groups.back(), 595, 603);
    groups.back().push_back(589);

    int row = 0;
    // A fixed id missing from the map still uses up a row: without 541, 542 keeps row 2. The page
    // sorts by row, so such a gap shows no blank line. Brush ids pass true and leave no gap.
    const auto place = [&](int id, bool onlyWhenListed) {
        const auto found = m_commandMap.find(id);
        if (found != m_commandMap.end())
            found->second.row = row++;
        else if (!onlyWhenListed)
            ++row;
    };
    for (const auto& group : groups) {
        for (int id : group)
            place(id, false);
    }
    place(688, false);
    std::vector<int> brushes;
    listMarkingMenuCommandIds(brushes);
    for (int id : brushes)
        place(id, true);
    for (int id : {513, 505, 604, 605, 637, 606, 607, 612, 638, 608, 609, 610, 611})
        place(id, false);
    std::vector<int> colours = {689, 559, 556, 558, 557, 564, 562, 561, 560, 563};
    appendRange(colours, 565, 573);
    colours.push_back(584);
    appendRange(colours, 629, 636);
    for (int id : colours)
        place(id, false);
    for (int id : {690, 574, 576, 578, 580, 582, 583})
        place(id, false);
    place(691, false);
    // The map is ordered by id, so ids from 10000 up follow 691 in ascending order.
    for (auto it = m_commandMap.lower_bound(10000); it != m_commandMap.end(); ++it)
        it->second.row = row++;

    // Commands stand indented under their headers.
    for (auto& [id, entry] : m_commandMap) {
        // The map is filled from fresh labels on each call, so the indent is never added twice.
        if (isAssignableCommand(id))
            entry.label = IString(u"     ") + entry.label;
    }
    return m_commandMap;
}
