/*
 * Runs the corner widget: it owns the overlays, the hit regions and the current mode, and hands
 * the view a composed picture. A pen position is turned into picture pixels, tested against the
 * picture's alpha and the hit circles, and becomes an item number that selects a look, a tooltip
 * or a command. Set 0 holds the normal pictures and is built by the constructor; set 1, the
 * doubled one, is built on first use and copies its state from set 0. State changes therefore go
 * only to the sets built so far, while positions, hot spots and the tool picture for the doubled
 * set are recorded for later. Visible changes end in place(), which shows the result.
 */
#include "marking_menus/rondel/sketch_rondel.h"

#include "foundation/undo/undo.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/mm_definition.h"
#include "marking_menus/dispatch/mm_services.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "marking_menus/rondel/hot_spot_overlay.h"
#include "marking_menus/rondel/rondel_layout.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "tools/actions/color_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "windows/hidpi/hidpi_images.h"

#include <algorithm>
#include <cmath>

using kyString::IString;

namespace {

constexpr int kSets = 2;
// The arrow cursor of the view's cursor slots.
constexpr int kArrowCursor = 9;

// The pointer leads to the stored preference itself, so setMirrored changes the setting by writing
// through it.
bool* leftHandedPreference() { return kyUserPreferenceBool::registerOrGet(IString(u"Left Handed"), false); }
bool* nubPreference() { return kyUserPreferenceBool::registerOrGet(IString(u"IsNub"), false); }

// A picture of set 0 (the resource's own) or set 1 (its "@2x" variant, else
// the normal one doubled).
ilImage* loadForSet(int set, const IString& name) { return set == 0 ? loadRondelImage(name) : loadHiDpiImage(name); }

// The colour is snapped before packing, as color() does after unpacking, so setColor can compare
// two colours as plain integers.
uint32_t packedColor(const kyColorRGBA& colour)
{
    kyColorRGBA snapped = colour;
    snapped.snap();
    uint32_t packed = 0;
    snapped.toPackedRGBA(&packed);
    return packed;
}

IString localized(const char16_t* text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(IString(text)) : IString(text);
}

ZnMM* markingMenuTool() { return ZnMM::instance(); }

// The four pictures of a button's definition; a definition without all four
// (one the file did not hold) shows the button's factory pictures, as its
// menu is then the factory's too.
std::vector<IString> buttonImageNames(int index)
{
    const ZnMMDefinition* definition = definitionFor(rondelMenuName(index));
    if (definition->overlayImages.size() == 4)
        return definition->overlayImages;
    std::vector<IString> names(4);
    // Used only when there is no tool to ask; the cast lets the same menuImages call serve either
    // manager.
    const ZnRondelMarkingMenuMgrPlenum factory;
    const ZnMM* tool = markingMenuTool();
    (tool ? tool->menuManagerRef() : static_cast<const ZnRondelMarkingMenuMgr&>(factory))
        .menuImages(index, names[0], names[1], names[2], names[3]);
    return names;
}

}  // namespace

// The order matters: set 0 must exist before its overlays are touched, and mirrored must be known
// before buildMenuOverlays decides which edge button to hide. The final relayout gives the
// overlays their positions and shows the widget for the first time.
ZnSketchRondel::ZnSketchRondel(ZnRondelHost* host) : view(host), doubledToolName(u"modeIndicator_pencil.png")
{
    mirrored = *leftHandedPreference();
    buildSet(0);
    // Both stay disabled until place() connects to the undo manager and reads what it can really
    // do.
    undoButton[0]->setState(kRondelDisabled);
    redoButton[0]->setState(kRondelDisabled);
    notification[0]->setState(kRondelHidden);
    ilImageRef pencil(loadRondelImage(u"modeIndicator_pencil.png"));
    toolIndicator[0]->setMainImage(pencil.get());
    compositors[0]->setMirrored(mirrored);
    buildMenuOverlays();
    for (ZnRondelOverlay* overlay :
         {static_cast<ZnRondelOverlay*>(notification[0].get()), static_cast<ZnRondelOverlay*>(colorIndicator[0].get()),
          static_cast<ZnRondelOverlay*>(toolIndicator[0].get()), static_cast<ZnRondelOverlay*>(undoButton[0].get()),
          static_cast<ZnRondelOverlay*>(redoButton[0].get())})
        compositors[0]->addOverlay(overlay);
    setColor(view->currentColor());
    // The brush takes the colour the widget shows.
    submitMarkingMenuAction(new ZnChangeColorAction(color(), nullptr));
    menuPositions = {4, 2, 0, 14, 12, 10, 8, 6};
    relayout();
}

// Builds all pictures and overlays of one set. For set 0 it stops after the fixed overlays and
// leaves the rest to the constructor; for set 1 it goes on to copy whatever set 0 shows at that
// moment.
void ZnSketchRondel::buildSet(int set) const
{
    ilImageRef nubMirrored(loadForSet(set, u"Nub_L.png"));
    ilImageRef nubRight(loadForSet(set, u"Nub.png"));
    ilImageRef fullMirrored(loadForSet(set, u"SketchRondel_L.png"));
    ilImageRef fullRight(loadForSet(set, u"SketchRondel.png"));
    // This must be assigned before the code below calls fixedOverlay for this set: fixedOverlay
    // goes through ensureSet, which would start buildSet again while the compositor is still null.
    compositors[set] =
        std::make_unique<ZnRondelCompositor>(fullRight.get(), fullMirrored.get(), nubRight.get(), nubMirrored.get());

    // The four suffixes follow the order of the states, so "undo_button" gives undo_button.png,
    // undo_button_dim.png, undo_button_over.png and undo_button_press.png for states 0 to 3.
    auto stateButton = [set](const char16_t* base) {
        const IString stem(base);
        ilImageRef images[4] = {loadForSet(set, stem + IString(u".png")), loadForSet(set, stem + IString(u"_dim.png")),
                                loadForSet(set, stem + IString(u"_over.png")),
                                loadForSet(set, stem + IString(u"_press.png"))};
        return std::make_unique<ZnMMRondelOverlay>(0, 0, images[0].get(), images[1].get(), images[2].get(),
                                                   images[3].get());
    };
    undoButton[set] = stateButton(u"undo_button");
    redoButton[set] = stateButton(u"redo_button");

    notification[set] = std::make_unique<ZnToolIndicatorRondelOverlay>(0, 0);
    ilImageRef bell(loadForSet(set, u"Notification.png"));
    ilImageRef bellOver(loadForSet(set, u"Notification_over.png"));
    notification[set]->setMainImage(bell.get());
    notification[set]->setHighlightImageCopy(bellOver.get());

    // By name only: no doubled stand-ins for the colour's pictures.
    auto name = [set](const char16_t* text) { return set == 0 ? IString(text) : hiDpiImageName(IString(text)); };
    colorIndicator[set] = std::make_unique<ZnColorIndicatorRondelOverlay>(
        0, 0, name(u"CurrentColour.png"), name(u"CurrentColour_over.png"), name(u"CurrentColourMask.png"),
        name(u"CurrentColourTransparency.png"), name(u"CurrentColourTransparency_over.png"));

    toolIndicator[set] = std::make_unique<ZnToolIndicatorRondelOverlay>(0, 0);
    ilImageRef over(loadForSet(set, u"currentTool_over.png"));
    toolIndicator[set]->setHighlightImageCopy(over.get());
    if (set == 0)
        return;

    // The doubled set takes the normal set's state: its tool picture, colour,
    // buttons and their looks, layout and hot spots, with its overlays in the
    // same order.
    if (doubledToolByName) {
        // The tool was chosen while this set did not exist, so only its name was kept and the
        // picture is loaded now.
        ilImageRef pencil(loadHiDpiImage(doubledToolName));
        toolIndicator[1]->setMainImage(pencil.get());
    } else {
        toolIndicator[1]->setMainImage(doubledToolImage.get());
    }
    colorIndicator[1]->setValue(colorIndicator[0]->getValue());
    // The menu buttons come before the two loops below, which look up every item and would find
    // null for the menus otherwise.
    makeMenuButtons(1);
    for (int item = 0; item <= kRedo; ++item)
        if (ZnRondelOverlay* overlay = fixedOverlay(1, item))
            overlay->setState(fixedOverlay(0, item)->getState());
    // placeHotSpot records these positions on each layout even while this set is unbuilt, so no
    // layout text has to be parsed again here.
    for (int item = 0; item <= kRedo; ++item)
        if (ZnRondelOverlay* overlay = fixedOverlay(1, item))
            overlay->setPosition(doubledPositions[item][0], doubledPositions[item][1]);
    // doubledSpots is filled on each layout, but set 0 has circles only while hot spots are shown,
    // so its count decides whether any are made here.
    for (std::size_t k = 0; k < hotSpotOverlays[0].size() && k < doubledSpots.size(); ++k)
        hotSpotOverlays[1].emplace_back(createHotSpotOverlay(doubledSpots[k].x, doubledSpots[k].y, doubledSpots[k].r));
    compositors[1]->setMirrored(compositors[0]->isMirrored());
    if (compositors[0]->isNub())
        compositors[1]->setNub();
    else
        compositors[1]->setFull();
    // Walks set 0's compositor and finds each overlay's counterpart by identity, first among the
    // numbered items and then among the hot spot circles. Adding them in this order keeps the same
    // overlay on top in both sets.
    for (int index = 0; index < compositors[0]->overlayCount(); ++index) {
        const ZnRondelOverlay* normal = compositors[0]->overlayAt(index);
        ZnRondelOverlay* doubled = nullptr;
        for (int item = 0; item <= kRedo && !doubled; ++item)
            if (fixedOverlay(0, item) == normal)
                doubled = fixedOverlay(1, item);
        for (std::size_t k = 0; k < hotSpotOverlays[0].size() && !doubled; ++k)
            if (hotSpotOverlays[0][k].get() == normal && k < hotSpotOverlays[1].size())
                doubled = hotSpotOverlays[1][k].get();
        if (doubled)
            compositors[1]->addOverlay(doubled);
    }
}

// Building is put off until a set is asked for, so a view that never needs doubled pictures does
// not load them. It is const because drawing and lookups trigger it too.
void ZnSketchRondel::ensureSet(int set) const
{
    if (!compositors[set])
        buildSet(set);
}

ZnRondelCompositor& ZnSketchRondel::compositor(int set) const
{
    ensureSet(set);
    return *compositors[set];
}

// Overlays are taken out of the compositors before they are destroyed, so the compositors must
// still exist during the two removal calls and are reset only afterwards.
ZnSketchRondel::~ZnSketchRondel()
{
    disconnectUndo();
    removeMenuOverlays();
    clearHotSpots();
    for (int set = 0; set < kSets; ++set)
        compositors[set].reset();
    connections.disconnectAll();
}

int ZnSketchRondel::currentSet() const { return view->isHiDpi() ? 1 : 0; }

ZnMMRondelOverlay* ZnSketchRondel::menuOverlay(int set, int index) const
{
    ensureSet(set);
    return index >= 0 && index < int(menuOverlays[set].size()) ? menuOverlays[set][std::size_t(index)].get() : nullptr;
}

// Items below the fixed ones are menu buttons and take the default branch; a number that fits
// neither gives null. Asking for a set that is not built yet builds it, so loops that must avoid
// this check builtSets() first.
ZnRondelOverlay* ZnSketchRondel::fixedOverlay(int set, int item) const
{
    ensureSet(set);
    switch (item) {
    case kNotification:
        return notification[set].get();
    case kCurrentColor:
        return colorIndicator[set].get();
    case kCurrentTool:
        return toolIndicator[set].get();
    case kUndo:
        return undoButton[set].get();
    case kRedo:
        return redoButton[set].get();
    default:
        return menuOverlay(set, item);
    }
}

void ZnSketchRondel::buildMenuOverlays()
{
    // The names are kept as a member because makeMenuButtons needs them again when the doubled set
    // is built later.
    menuImageNames.clear();
    for (int i = 0; i < ZnMM::kMenuCount; ++i)
        menuImageNames.push_back(buttonImageNames(i));
    // New buttons start at the widget's origin until a layout places them.
    for (int item = 0; item < ZnMM::kMenuCount; ++item)
        doubledPositions[item][0] = doubledPositions[item][1] = 0;
    for (int set = 0; set < builtSets(); ++set) {
        makeMenuButtons(set);
        // Buttons 5 and 6 are alternatives for the two sides: 5 is hidden when mirrored and 6
        // otherwise, so just one of them shows in the full layout.
        menuOverlays[set][mirrored ? 5 : 6]->setState(kRondelHidden);
        for (const auto& button : menuOverlays[set])
            compositors[set]->addOverlay(button.get());
    }
}

// Buttons are appended, so the set's list must be empty on entry; refresh ensures this by calling
// removeMenuOverlays first. The position in the list is the menu's item number.
void ZnSketchRondel::makeMenuButtons(int set) const
{
    for (const std::vector<IString>& names : menuImageNames) {
        ilImageRef images[4];
        for (std::size_t k = 0; k < 4; ++k)
            images[k] = loadForSet(set, names[k]);
        menuOverlays[set].push_back(std::make_unique<ZnMMRondelOverlay>(0, 0, images[0].get(), images[1].get(),
                                                                        images[2].get(), images[3].get()));
    }
}

void ZnSketchRondel::removeMenuOverlays()
{
    for (int set = 0; set < builtSets(); ++set) {
        // The compositor is given plain pointers, so each button is removed there before clear()
        // destroys it.
        for (const auto& button : menuOverlays[set])
            compositors[set]->removeOverlay(button.get());
        menuOverlays[set].clear();
    }
}

// Registers one named spot of the layout for both resolutions and moves the item's overlay to its
// centre. If either the normal or the doubled entry cannot be parsed, the item is skipped in both
// sets: it gets no hit region and keeps its old position.
void ZnSketchRondel::placeHotSpot(const std::string& layout, const char* name, int index)
{
    int spots[kSets][3];
    if (!parseRondelHotspot(layout, name, &spots[0][0], &spots[0][1], &spots[0][2]) ||
        !parseRondelHotspotDoubled(layout, name, &spots[1][0], &spots[1][1], &spots[1][2]))
        return;
    doubledSpots.push_back({spots[1][0], spots[1][1], spots[1][2]});
    doubledPositions[index][0] = spots[1][0];
    doubledPositions[index][1] = spots[1][1];
    for (int set = 0; set < kSets; ++set) {
        const int x = spots[set][0], y = spots[set][1], r = spots[set][2];
        // Regions are numbered from 1, so item 5 is stored as 6 and the pen handlers subtract 1
        // again. Both sets get their region, built or not, so hit testing needs no new layout when
        // the view changes resolution.
        hotRegions[set].addCircle(index + 1, x, y, r);
        // This check has to come before fixedOverlay, which would otherwise build the doubled set
        // just to move an overlay in it.
        if (set >= builtSets())
            continue;
        if (ZnRondelOverlay* overlay = fixedOverlay(set, index))
            overlay->setPosition(x, y);
        if (showHotSpots) {
            hotSpotOverlays[set].emplace_back(createHotSpotOverlay(x, y, r));
            compositors[set]->addOverlay(hotSpotOverlays[set].back().get());
        }
    }
}

// Undoes what placeHotSpot collected. Each layout calls this first, since regions, recorded spots
// and circles are appended and would otherwise pile up from one layout to the next.
void ZnSketchRondel::clearHotSpots()
{
    doubledSpots.clear();
    for (int set = 0; set < kSets; ++set) {
        hotRegions[set].clear();
        for (const auto& spot : hotSpotOverlays[set])
            if (compositors[set])
                compositors[set]->removeOverlay(spot.get());
        hotSpotOverlays[set].clear();
    }
}

void ZnSketchRondel::applyFullLayout()
{
    const std::string& text = rondelLayoutText(mirrored ? ZnRondelLayout::FullLeft : ZnRondelLayout::FullRight);
    int x = 0, y = 0;
    parseRondelOffset(text, "rondel", &x, &y);
    posX = unsigned(x);
    posY = unsigned(y);
    clearHotSpots();
    // The index into this table is passed on as the item number, so the order of the names must
    // match the item constants.
    static const char* const kNames[12] = {"MM0", "MM1",          "MM2",      "MM3",     "MM4",        "MM5",
                                           "MM6", "Notification", "CurColor", "CurTool", "UndoButton", "RedoButton"};
    for (int index = 0; index < 12; ++index)
        placeHotSpot(text, kNames[index], index);
    for (int set = 0; set < builtSets(); ++set) {
        compositors[set]->setMirrored(mirrored);
        compositors[set]->setFull();
    }
}

// Only two menu buttons, undo and redo are placed, so the other items have no hit region in this
// mode. The widget's offset comes from the entry of the button on its own side, MM6 when mirrored
// and MM5 otherwise.
void ZnSketchRondel::applyNubLayout()
{
    for (int set = 0; set < builtSets(); ++set) {
        compositors[set]->setMirrored(mirrored);
        compositors[set]->setNub();
    }
    const std::string& text = rondelLayoutText(mirrored ? ZnRondelLayout::NubLeft : ZnRondelLayout::NubRight);
    int x = 0, y = 0;
    parseRondelOffset(text, mirrored ? "MM6" : "MM5", &x, &y);
    posX = unsigned(x);
    posY = unsigned(y);
    clearHotSpots();
    placeHotSpot(text, "MM5", 5);
    placeHotSpot(text, "MM6", 6);
    placeHotSpot(text, "UndoButton", kUndo);
    placeHotSpot(text, "RedoButton", kRedo);
}

void ZnSketchRondel::applyLayout()
{
    if (nub)
        applyNubLayout();
    else
        applyFullLayout();
}

// Composes the current set's picture and hands it to the view. Width and height are taken from
// that picture, so they are in its own pixels, doubled on a high-resolution view. When mirrored, a
// view of 1000 and a picture of 300 give posX 700, while a view of 200 gives 0.
void ZnSketchRondel::place()
{
    // The view may have moved on to another document, so the connection is checked on each
    // placement. A new connection can call place() again from inside; that inner call finds the
    // manager already connected and goes on to draw.
    connectUndoSignal();
    ilImage* picture = compositor(currentSet()).image();
    width = picture ? picture->getWidth() : 0;
    height = picture ? picture->getHeight() : 0;
    // At the right edge; a view narrower than the picture (before the first
    // resize) puts it at 0 rather than wrapping the unsigned position.
    if (mirrored)
        posX = unsigned(std::max(0, viewWidth - width));
    if (picture)
        view->setCornerImage(picture, int(posX), int(posY));
}

// The view's width is read first because place() uses it to put a mirrored widget at the right
// edge.
void ZnSketchRondel::relayout()
{
    viewWidth = view->viewWidth();
    applyLayout();
    place();
}

// Rebuilds the menu buttons after their definitions have changed. The new ones sit at 0, 0, so a
// full relayout has to follow.
void ZnSketchRondel::refresh()
{
    removeMenuOverlays();
    buildMenuOverlays();
    relayout();
}

// Scales the event to picture pixels and subtracts the widget's origin: with scale 2, x 150 and
// posX 100 the result is 200.
void ZnSketchRondel::widgetPoint(const ZnPenEvent& event, int* x, int* y) const
{
    *x = int(double(event.scale()) * double(event.x()) - double(posX));
    *y = int(double(event.scale()) * double(event.y()) - double(posY));
}

// A point counts as inside only where the composed picture is visible enough: an alpha of 26 out
// of 255 is inside, 25 is not. Transparent corners of the picture therefore leave the pen to the
// canvas.
bool ZnSketchRondel::containsPoint(int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    ilImage* picture = compositor(currentSet()).image();
    // The stored size dates from the last place(), while the picture is the current one and may
    // belong to the other set, so the bounds are checked again before a pixel is read.
    if (!picture || x >= picture->getWidth() || y >= picture->getHeight())
        return false;
    uint32_t pixel = 0;
    picture->readTileBox(x, y, 0, 1, 1, 1, &pixel);
    return (pixel >> 24) > 0x19;
}

bool ZnSketchRondel::onPenHover(const ZnPenEvent& event)
{
    int x, y;
    widgetPoint(event, &x, &y);
    if (!containsPoint(x, y)) {
        setHighlightedItem(kNoItem);
        return false;
    }
    // A miss is -1 and becomes -2, which is no item: the old highlight is cleared, no new look is
    // set and the tooltip is hidden.
    setHighlightedItem(hotRegions[currentSet()].hitTest(x, y) - 1);
    if (ZnSketchToolManager::exists())
        ZnSketchToolManager::instance()->penOverRondel.emit<const ZnPenEvent&>(event);
    view->setCursor(kArrowCursor);
    return true;
}

// Returns whether the press belongs to the widget. The fixed buttons map straight to a command
// number, while a menu button opens its menu and takes the command from the choice made there; 0
// means there is nothing to perform.
bool ZnSketchRondel::onPenDown(const ZnPenEvent& event)
{
    view->hideTooltip(true);
    int x, y;
    widgetPoint(event, &x, &y);
    if (!containsPoint(x, y))
        return false;
    // Set only for presses that begin on the widget, so onPenUp can tell them from strokes that
    // merely end over it.
    penDown = true;
    if (ZnSketchToolManager::exists())
        ZnSketchToolManager::instance()->popTemporaryTool();
    const int hit = hotRegions[currentSet()].hitTest(x, y);
    // A press on the painted picture between the buttons belongs to the
    // widget too, so no stroke starts under it.
    if (hit == -1)
        return true;
    const int item = hit - 1;
    setPressedItem(item);
    int command = 0;
    ZnMM* tool = markingMenuTool();
    switch (item) {
    case kUndo:
        command = 532;
        break;
    case kRedo:
        command = 533;
        break;
    case kNotification:
        command = 682;
        break;
    case kCurrentColor:
        command = 559;
        break;
    case kCurrentTool:
        command = 513;
        break;
    default:
        if (ZnMarkingMenu* menu = tool ? tool->menuAt(item) : nullptr) {
            // Item states are updated first, so that hiding the edge items comes last and is what
            // the popup shows.
            tool->updateItemStates(menu);
            adjustMenuItems(item, menu, false);
            // The popup wants screen coordinates, while the event's are the view's.
            float sx = event.x(), sy = event.y();
            view->viewToScreen(&sx, &sy);
            command = menu->markMenu()->popup(sx, sy, true);
            setHighlightedItem(kNoItem);
            // The press ends with the popup, so a later onPenUp finds no press of the widget's to
            // finish.
            penDown = false;
            adjustMenuItems(item, menu, true);
            view->resumeGestures();
        }
        break;
    }
    // The notification's command waits for the pen to lift and is run by onPenUp; the others run
    // at once.
    if (command == 682)
        deferredCommand = command;
    else if (command != 0 && tool)
        tool->performCommand(command);
    return true;
}

// The highlight is cleared for any release, but only a press that began on the widget makes this
// return true.
bool ZnSketchRondel::onPenUp(const ZnPenEvent&)
{
    setHighlightedItem(kNoItem);
    if (!penDown)
        return false;
    penDown = false;
    if (deferredCommand != 0) {
        const int command = deferredCommand;
        // Cleared before the command runs, so a pen event arriving during the command cannot start
        // it a second time.
        deferredCommand = 0;
        if (ZnMM* tool = markingMenuTool())
            tool->performCommand(command);
    }
    return true;
}

// Called in pairs around the popup: restore false hides and disables the positions, restore true
// brings them back. Menus other than those of items 4 and 5 have no such positions, and neither
// does item 5 when mirrored.
void ZnSketchRondel::adjustMenuItems(int item, ZnMarkingMenu* menu, bool restore)
{
    auto showPositions = [&](std::initializer_list<int> positions) {
        for (int p : positions)
            menu->setItemVisible(p, restore);
        for (int p : positions)
            menu->setItemEnabled(p, restore);
    };
    // The edge buttons' menus would open items beyond the canvas's edge.
    if (item == 4)
        showPositions({10, 12, 14});
    else if (item == 5 && !mirrored)
        showPositions({6, 8, 10});
    if (!menu->markMenu())
        return;
    // Entries with a value of 10000 or more are shown and enabled in both calls. This runs last,
    // so it also wins over the hiding above: such an entry at position 12 of item 4 stays visible.
    for (int p : menuPositions)
        if (menu->markMenu()->valueAtPosition(p) >= 10000) {
            menu->setItemVisible(p, true);
            menu->setItemEnabled(p, true);
        }
}

// Applies a look to one item in each built set. Numbers that are no item fall through without
// effect, so callers may pass kNoItem.
void ZnSketchRondel::setItemLook(int item, int look)
{
    for (int set = 0; set < builtSets(); ++set) {
        if (item >= 0 && item < ZnMM::kMenuCount) {
            menuOverlays[set][std::size_t(item)]->setState(look);
            continue;
        }
        switch (item) {
        case kNotification:
            // A look would replace kRondelHidden and make a hidden notification appear.
            if (notificationVisible)
                notification[set]->setState(look);
            break;
        case kCurrentColor:
            colorIndicator[set]->setState(look);
            break;
        case kCurrentTool:
            toolIndicator[set]->setState(look);
            break;
        case kUndo:
            // Undo and redo ignore the wanted look while they have nothing to do, so hovering or
            // pressing leaves them dimmed.
            undoButton[set]->setState(canUndo ? look : kRondelDisabled);
            break;
        case kRedo:
            redoButton[set]->setState(canRedo ? look : kRondelDisabled);
            break;
        default:
            break;
        }
    }
}

// Moves the highlight from currentItem to the given item, with its tooltip. Hovering on within the
// same item returns at once, which avoids redrawing for each pen move and leaves a pressed look in
// place.
void ZnSketchRondel::setHighlightedItem(int item)
{
    if (item == currentItem)
        return;
    // In nub mode the old item is not set back to normal, because that would overwrite the hidden
    // state of its button.
    if (!nub)
        resetItemState();
    setItemLook(item, kRondelRolledOver);
    IString tip;
    if (item >= 0 && item < ZnMM::kMenuCount) {
        kyResourceManager* resources = kyResourceManager::instance();
        const IString text = definitionFor(rondelMenuName(item))->tooltip;
        tip = resources ? resources->localizedString(text) : text;
    } else if (item == kNotification) {
        tip = localized(u"Notification");
    } else if (item == kCurrentColor) {
        tip = localized(u"Current Color");
    } else if (item == kCurrentTool) {
        tip = localized(u"Current Tool");
    } else if (item == kUndo) {
        tip = localized(u"Undo (Ctrl+Z)");
    } else if (item == kRedo) {
        tip = localized(u"Redo (Ctrl+Y)");
    }
    if (tip.isEmpty())
        view->hideTooltip(false);
    else
        view->showTooltip(tip);
    place();
    // Updated last, since resetItemState above needs the previous item.
    currentItem = item;
}

// Unlike setHighlightedItem there is no early return for the same item: the pressed item is
// usually the hovered one already and still has to change its look.
void ZnSketchRondel::setPressedItem(int item)
{
    if (!nub)
        resetItemState();
    setItemLook(item, kRondelPressed);
    place();
    currentItem = item;
}

void ZnSketchRondel::resetItemState() { setItemLook(currentItem, kRondelNormal); }

void ZnSketchRondel::connectUndoSignal()
{
    kyUndo::Manager* manager = view->undoManager();
    // With no manager the present connection is left alone; with the same manager there is nothing
    // to do.
    if (!manager || (undoConnection && undoSource == manager))
        return;
    // Another document's manager: the old connection goes first, so the
    // widget never collects a second one.
    disconnectUndo();
    undoConnection = manager->changed.connect(kyRTB::bind(this, &ZnSketchRondel::onUndoStateChanged), connections);
    // The source must be stored before the call below, which reads the undo and redo states
    // through it.
    undoSource = manager;
    // The signal reports only later changes, so the handler is called by hand once to pick up the
    // present state.
    onUndoStateChanged(true);
}

// Both pointers are cleared, so a second call does nothing.
void ZnSketchRondel::disconnectUndo()
{
    if (undoConnection && undoSource)
        undoSource->changed.disconnect(undoConnection);
    undoConnection = nullptr;
    undoSource = nullptr;
}

void ZnSketchRondel::onUndoStateChanged(bool alive)
{
    if (!alive) {
        // The manager is being destroyed; its signal takes the connection.
        undoConnection = nullptr;
        undoSource = nullptr;
        return;
    }
    // These flags are stored even in nub mode, because setUndoRedoStates and setItemLook rely on
    // them later.
    canUndo = undoSource && undoSource->canUndo();
    canRedo = undoSource && undoSource->canRedo();
    // The buttons are hidden in nub mode; leaving it shows the states read
    // here.
    if (nub)
        return;
    // The signal may come often, so the picture is composed again only when a button's state
    // really differs.
    bool changed = false;
    for (int set = 0; set < builtSets(); ++set) {
        const int undoState = canUndo ? kRondelNormal : kRondelDisabled;
        const int redoState = canRedo ? kRondelNormal : kRondelDisabled;
        if (undoButton[set]->getState() != undoState) {
            undoButton[set]->setState(undoState);
            changed = true;
        }
        if (redoButton[set]->getState() != redoState) {
            redoButton[set]->setState(redoState);
            changed = true;
        }
    }
    if (changed)
        place();
}

// Changes side: the preference is stored, buttons 5 and 6 swap visibility, and the layout for the
// other side is loaded. The view's width is the one read by the last relayout.
void ZnSketchRondel::setMirrored(bool leftHanded)
{
    if (leftHanded == mirrored)
        return;
    mirrored = leftHanded;
    *leftHandedPreference() = leftHanded;
    for (int set = 0; set < builtSets(); ++set) {
        compositors[set]->setMirrored(leftHanded);
        menuOverlays[set][5]->setState(leftHanded ? kRondelHidden : kRondelNormal);
        menuOverlays[set][6]->setState(leftHanded ? kRondelNormal : kRondelHidden);
    }
    applyLayout();
    place();
}

// Nub mode hides both buttons; otherwise the flags kept by onUndoStateChanged decide, so leaving
// nub mode shows the right state without asking the manager.
void ZnSketchRondel::setUndoRedoStates()
{
    for (int set = 0; set < builtSets(); ++set) {
        undoButton[set]->setState(nub ? kRondelHidden : canUndo ? kRondelNormal : kRondelDisabled);
        redoButton[set]->setState(nub ? kRondelHidden : canRedo ? kRondelNormal : kRondelDisabled);
    }
}

void ZnSketchRondel::setNubMode(bool nubMode)
{
    if (nubMode == nub)
        return;
    // Stored before the calls below, as setUndoRedoStates and applyLayout both read it.
    nub = nubMode;
    *nubPreference() = nubMode;
    setUndoRedoStates();
    const int shown = nubMode ? kRondelHidden : kRondelNormal;
    for (int set = 0; set < builtSets(); ++set) {
        for (const auto& button : menuOverlays[set])
            button->setState(shown);
        // The loop above has just shown every menu button, so the one belonging to the other side
        // is hidden again.
        if (!nubMode)
            menuOverlays[set][mirrored ? 5 : 6]->setState(kRondelHidden);
        colorIndicator[set]->setState(shown);
        toolIndicator[set]->setState(shown);
        if (notificationVisible)
            notification[set]->setState(shown);
    }
    applyLayout();
    place();
}

void ZnSketchRondel::setNotificationVisible(bool visible)
{
    notificationVisible = visible;
    // In nub mode the notification stays hidden and only the flag is kept; setNubMode shows it on
    // leaving that mode.
    for (int set = 0; set < builtSets(); ++set)
        notification[set]->setState(nub || !visible ? kRondelHidden : kRondelNormal);
    applyLayout();
    place();
}

void ZnSketchRondel::setShowHotSpots(bool show)
{
    showHotSpots = show;
    // The layout drops all circles and creates them again only if the flag is set, so this one
    // call both shows and hides them.
    applyLayout();
    place();
}

void ZnSketchRondel::setColor(const kyColorRGBA& colour)
{
    const uint32_t packed = packedColor(colour);
    // Colours that pack to the same word count as unchanged, so the view is not told and nothing
    // is redrawn.
    if (packed == colorIndicator[0]->getValue())
        return;
    view->setCurrentColor(colour);
    // A doubled set built later takes this value from set 0.
    for (int set = 0; set < builtSets(); ++set)
        colorIndicator[set]->setValue(packed);
    place();
}

// Unpacks the indicator's value with red in the lowest byte and alpha in the highest: 0xFF0000FF
// becomes 1, 0, 0, 1, an opaque red.
kyColorRGBA ZnSketchRondel::color() const
{
    const uint32_t packed = colorIndicator[0]->getValue();
    kyColorRGBA colour(float(packed & 0xFF) / 255.0f, float((packed >> 8) & 0xFF) / 255.0f,
                       float((packed >> 16) & 0xFF) / 255.0f, float(packed >> 24) / 255.0f);
    colour.snap();
    return colour;
}

void ZnSketchRondel::setToolIndicatorImage(const IString& name)
{
    toolIndicator[0]->setMainImageByName(name);
    // If the doubled set exists it gets its picture now. Otherwise only the name is noted, and the
    // picture noted earlier is dropped so that buildSet has a single source.
    if (builtSets() > 1) {
        ilImageRef doubled(loadHiDpiImage(name));
        toolIndicator[1]->setMainImage(doubled.get());
    } else {
        doubledToolByName = true;
        doubledToolName = name;
        doubledToolImage = ilImageRef();
    }
    place();
}

void ZnSketchRondel::setToolIndicatorImages(ilImage* normal, ilImage* doubleResolution)
{
    toolIndicator[0]->setMainImage(normal);
    if (builtSets() > 1) {
        toolIndicator[1]->setMainImage(doubleResolution);
    } else {
        doubledToolByName = false;
        doubledToolName = IString();
        // The reference keeps the picture until buildSet hands it to the doubled indicator; null
        // is allowed and leaves that indicator without a main picture.
        doubledToolImage = doubleResolution;
    }
    place();
}
