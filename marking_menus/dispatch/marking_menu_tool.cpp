/*
 * Keeps the marking menus and carries out the commands chosen in them. Definitions in a shared
 * store, taken from the saved file or from defaults, are turned into menu objects, and edits in
 * the menus can be copied back to the definitions. A chosen id enters at performCommand(), which
 * drops nested calls and finishes pending tool work; perform() then tries colours, rondel modes,
 * the command table, brushes and layer operations in turn. The application is reached through the
 * slots of ZnMMServices, which may be empty.
 */
#include "marking_menus/dispatch/marking_menu_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/view_actions.h"
#include "marking_menus/dispatch/mm_services.h"
#include "marking_menus/dispatch/rondel_mm_io.h"
#include "marking_menus/menus/item_catalogue.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "services/actions/action_manager.h"
#include "tools/actions/brush_actions.h"
#include "tools/actions/color_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

#include <algorithm>

using kyString::IString;

// One set of hooks for the whole program, made on first use. The code below reads the slots at
// each call, so a hook set later still takes effect.
ZnMMServices& ZnMMServices::installed()
{
    static ZnMMServices services;
    return services;
}

namespace {

ZnMMServices& services() { return ZnMMServices::installed(); }

// Does nothing if the slot is empty. Args is deduced from the slot and from the arguments alike,
// so their types must agree exactly.
template <class... Args>
void call(const std::function<void(Args...)>& slot, Args... args)
{
    if (slot)
        slot(args...);
}

// An empty slot counts as the answer no.
bool ask(const std::function<bool()>& slot) { return slot && slot(); }

// Clears the re-entry flag however the command ends.
class PerformingScope {
public:
    explicit PerformingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~PerformingScope() { m_flag = false; }
    PerformingScope(const PerformingScope&) = delete;
    PerformingScope& operator=(const PerformingScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace

// Looks in the fixed colours, then the greys, then the Marlo row. On false *colour is untouched,
// and perform() goes on to the other kinds of command.
bool colorForCommand(int commandId, kyColorRGBA* colour)
{
    struct Row {
        int id;
        float r, g, b, a;
    };
    // 584 is the only row with alpha 0, so it gives full transparency and not black.
    static const Row kColours[] = {
        {556, 0, 0, 0, 1}, {557, 0, 1, 0, 1}, {558, 1, 0, 0, 1}, {560, 0, 0, 1, 1},
        {561, 1, 0, 1, 1}, {562, 1, 1, 1, 1}, {563, 1, 1, 0, 1}, {564, 1, 160.0f / 255.0f, 0, 1},
        {584, 0, 0, 0, 0},
    };
    // The Marlo colours, in 8-bit channels.
    static const unsigned char kMarlo[8][4] = {{166, 188, 64, 255},  {56, 126, 182, 255}, {201, 205, 203, 255},
                                               {211, 219, 220, 255}, {255, 188, 8, 255},  {231, 94, 90, 255},
                                               {0, 0, 0, 255},       {98, 102, 104, 255}};
    for (const Row& row : kColours)
        if (row.id == commandId) {
            *colour = kyColorRGBA(row.r, row.g, row.b, row.a);
            return true;
        }
    // 565 gives 1 - 1/10 = 0.9 and 573 gives 1 - 9/10 = 0.1. Full black and white are not in this
    // range; they are 556 and 562 in the table.
    if (commandId >= 565 && commandId <= 573) {
        // Gray N0 % is the level 1 - N/10.
        const float level = 1.0f - float(commandId - 564) / 10.0f;
        *colour = kyColorRGBA(level, level, level, 1.0f);
        return true;
    }
    // The id minus 629 is the row, so the range has to match the eight rows of kMarlo.
    if (commandId >= 629 && commandId <= 636) {
        const unsigned char* c = kMarlo[commandId - 629];
        *colour = kyColorRGBA(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
        return true;
    }
    return false;
}

// For example 579 - 574 = 5, binary 101: left-handed and full screen, but not nub. Outside the
// range the three flags are left as they were.
bool rondelModeForCommand(int commandId, bool* isNub, bool* isFullScreen, bool* isLeftHanded)
{
    if (commandId < 574 || commandId > 581)
        return false;
    // 574 ... 581 count through left-handed, nub and full screen, in that
    // order of bits.
    const int bits = commandId - 574;
    *isLeftHanded = (bits & 1) != 0;
    *isNub = (bits & 2) != 0;
    *isFullScreen = (bits & 4) != 0;
    return true;
}

ZnMM::ZnMM(kyPreferenceResetEventHandler* owner, ZnSketchToolManager* manager)
    : ZnTool(manager),
      owner(owner),
      itemPositions{4, 2, 0, 14, 12, 10, 8, 6},
      menuManager(std::make_unique<ZnRondelMarkingMenuMgrPlenum>(ask(services().isSandboxed)))
{
    // Needs menuManager, which the initialiser list has already made. With false, definitions
    // already in the store are used as they are.
    rebuildMenus(false);
    kyPreferenceResetEventHandler::registerHandler(this);
}

ZnMM::~ZnMM()
{
    // Unregistered first, so that no reset can reach the tool while its menus are being deleted.
    kyPreferenceResetEventHandler::unregisterHandler(this);
    destroyMenus();
}

// Gives null if the tool manager does not exist yet, and also if the tool under this id is missing
// or of another type. It does not create the manager.
ZnMM* ZnMM::instance()
{
    if (!ZnSketchToolManager::exists())
        return nullptr;
    return dynamic_cast<ZnMM*>(ZnSketchToolManager::instance()->toolById(kMarkingMenuToolId));
}

// Finishing pending work is the default; a new command that must leave an unfinished operation
// alone has to be listed here. The range covers the rondel modes 574 to 581 and also 582 and 583.
bool ZnMM::commandNeedsToolsFinished(int commandId)
{
    switch (commandId) {
    case 500:
    case 501:
    case 504:
    case 513:
    case 532:
    case 533:
    case 534:
    case 535:
    case 538:
    case 539:
    case 559:
    case 682:
        return false;
    default:
        return !(commandId >= 574 && commandId <= 583);
    }
}

void submitMarkingMenuAction(kyAction* action)
{
    if (services().submitAction)
        services().submitAction(action);
    else
        kyActionManager::instance().submitAction(action, true);
}

void ZnMM::submit(kyAction* action) { submitMarkingMenuAction(action); }

void ZnMM::selectTool(int toolId)
{
    if (manager)
        manager->setCurrentTool(toolId);
}

bool ZnMM::isFloodFillToolCurrent() const
{
    const kyTool* current = manager ? manager->currentTool() : nullptr;
    return current && (current->id() == kFloodFillToolId || current->id() == kFloodFillAllToolId);
}

void ZnMM::guidesOff()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    tools->suspendStrokeShapeMode();
    tools->closeSymmetryAndGuides();
}

// Ids below 1, such as the 0 of an empty position, do nothing. Ids from 10000 up share one key:
// 10007 is looked up as 10000, while the real id travels along as the second argument.
void ZnMM::performCommand(int commandId)
{
    if (commandId < 1)
        return;
    const int k = commandId < 10000 ? commandId : 10000;
    // A command that sets off another one while it runs has that second one dropped, not queued.
    if (performing)
        return;
    PerformingScope scope(performing);
    if (commandNeedsToolsFinished(k))
        managerAsSketchToolManager()->finishPendingOperations(0);
    perform(k, commandId);
}

// The first kind that recognises the id handles it, so the order decides if two ranges ever
// overlap.
void ZnMM::perform(int k, int commandId)
{
    ZnMMAppCommands* app = services().commands;
    // If the application has set no commands object, the table rows get this default one and need
    // no null test. It lives only for this call.
    ZnMMAppCommands none;
    ZnMMAppCommands& commands = app ? *app : none;
    kyColorRGBA colour;
    bool isNub = false, isFullScreen = false, isLeftHanded = false;
    if (colorForCommand(k, &colour)) {
        changeColor(colour);
        return;
    }
    if (rondelModeForCommand(k, &isNub, &isFullScreen, &isLeftHanded)) {
        setRondelMode(isNub, isFullScreen, isLeftHanded);
        return;
    }
    if (const CommandRow* row = findCommand(k)) {
        row->run(*this, commands, commandId);
        return;
    }
    int brush = 0;
    if (brushIdForCommand(k, &brush)) {
        // The brush is changed first and then its tool selected, so the choice takes effect even
        // when another tool was current.
        submit(new ZnChangeBrushAction(brush));
        selectTool(kBrushToolId);
        return;
    }
    performLayerCommand(k);
}

// The last stop for an id: one outside these ranges ends here without any effect.
void ZnMM::performLayerCommand(int command)
{
    const bool isLayerCommand =
        (command >= 590 && command <= 603) || (command >= 613 && command <= 616) || command == 621;
    if (isLayerCommand)
        call(services().layerOperation, command);
}

// Switches the guide over. Before another guide goes on, the snap guide is let go.
void ZnMM::toggleGuide(int toolId)
{
    kyTool* guide = manager->toolById(toolId);
    if (!guide)
        return;
    if (guide->isEngaged()) {
        guide->deactivate();
    } else {
        call(services().deactivateSnapGuide);
        guide->activate();
    }
    // The state is asked again and not assumed, so the stroke shape is only given up if the guide
    // is engaged after the switch.
    if (guide->isEngaged()) {
        ZnSketchToolManager* tools = managerAsSketchToolManager();
        tools->suspendStrokeShapeMode();
        tools->selectDefaultToolForBrush();
    }
}

void ZnMM::strokeShapeMode(int toolId)
{
    call(services().deactivateSnapGuide);
    call(services().leaveFloodFillBrush);
    // Has to come before activate(), so that it ends the earlier shape and not the one about to
    // start. An unknown toolId still ends the earlier shape.
    managerAsSketchToolManager()->suspendStrokeShapeMode();
    if (kyTool* shape = manager->toolById(toolId)) {
        shape->activate();
        selectTool(kBrushToolId);
    }
}

// Does the same clearing as strokeShapeMode() but activates no shape, which leaves the plain
// brush.
void ZnMM::freeDrawing()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    call(services().leaveFloodFillBrush);
    call(services().deactivateSnapGuide);
    tools->suspendStrokeShapeMode();
    selectTool(kBrushToolId);
    if (tools->highlightTool)
        tools->highlightTool(kBrushToolId, true);
}

void ZnMM::changeColor(const kyColorRGBA& colour)
{
    submit(new ZnChangeColorAction(colour, nullptr));
    call(services().refreshBrushWindows);
    call(services().clearMarloSelection);
    managerAsSketchToolManager()->selectDefaultToolForBrush();
}

void ZnMM::setRondelMode(bool isNub, bool isFullScreen, bool isLeftHanded)
{
    submit(new ZnNubAction(isNub, isFullScreen, isLeftHanded));
}

// An index out of range gives null. The menus stay owned by this tool, and rebuildMenus() deletes
// them, so a pointer from here must not be kept across a rebuild.
ZnMarkingMenu* ZnMM::menuAt(int index) const
{
    return index >= 0 && index < int(menus.size()) ? menus[std::size_t(index)] : nullptr;
}

// Without a menu or the application's commands the items keep the state they have.
void ZnMM::updateItemStates(ZnMarkingMenu* menu)
{
    ZnMMAppCommands* commands = services().commands;
    if (!menu || !menu->markMenu() || !commands)
        return;
    const kyTool* current = manager ? manager->currentTool() : nullptr;
    // Both are needed: a selection tool must be current and something must be selected. 535, 538
    // and 539 depend on it.
    const bool selecting = current && (current->id() == kRectSelectToolId || current->id() == kLassoToolId) &&
                           commands->hasActiveSelection();
    for (int position : itemPositions) {
        const int command = menu->markMenu()->valueAtPosition(position);
        if (command == 0)
            continue;
        // Starting from true also switches an item back on that an earlier call had disabled.
        bool enabled = true;
        switch (command) {
        case 534:
        case 544:
            enabled = commands->isCurrentLayerPaintable();
            break;
        case 535:
        case 538:
        case 539:
            enabled = selecting;
            break;
        case 537:
            enabled = commands->clipboardHasImage() && commands->isCurrentLayerPaintable();
            break;
        case 592:
        case 593:
        case 594:
        case 603:
            enabled = commands->isLayerCommandEnabled(command);
            break;
        default:
            break;
        }
        menu->setItemEnabled(position, enabled);
    }
}

void ZnMM::loadDefaultDefinition(int index, ZnMMDefinition* definition) const
{
    definition->setName(menuManager->menuName(index));
    definition->setTooltip(menuManager->menuTitle(index));
    IString normal, disabled, rolledOver, pressed;
    menuManager->menuImages(index, normal, disabled, rolledOver, pressed);
    definition->setOverlayImages(normal, disabled, rolledOver, pressed);
    // Zeroed, so a position that the manager does not fill counts as empty.
    int c[8] = {};
    menuManager->defaultCommands(index, c);
    definition->setCommands(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

void ZnMM::buildDefaultDefinitions()
{
    for (int i = 0; i < kMenuCount; ++i) {
        ZnMMDefinition definition;
        loadDefaultDefinition(i, &definition);
        storeDefinition(rondelMenuName(i), definition);
    }
}

// If the manager does not persist definitions, the store is filled from defaults and no file is
// read or written. Otherwise an empty store is taken to mean that nothing was saved, and the
// defaults are written out at once; saved menus must therefore be in the store before this runs.
void ZnMM::ensureDefinitions(bool reload)
{
    kyPersistentDataMap& store = rondelMMDataStore();
    if (!menuManager->persistsDefinitions()) {
        store.deleteAll();
        buildDefaultDefinitions();
    } else if (store.size() == 0) {
        buildDefaultDefinitions();
        saveRondelMenus();
    } else if (reload) {
        // Emptied before loading, so that a size of 0 afterwards shows that nothing was read.
        store.deleteAll();
        loadRondelMenus();
        // A file that could not be read leaves the defaults, written anew.
        if (store.size() == 0) {
            buildDefaultDefinitions();
            saveRondelMenus();
        }
    }
}

void ZnMM::createMenu(int index)
{
    // A definition without exactly eight commands gives its button the
    // default menu, so every later button still opens its own menu.
    ZnMMDefinition fallback;
    const ZnMMDefinition* definition = definitionFor(rondelMenuName(index));
    if (!definition->hasEightCommands()) {
        loadDefaultDefinition(index, &fallback);
        definition = &fallback;
    }
    const std::vector<int>& c = definition->commands;
    // Appends, so a menu's index matches its definition only if the calls run from 0 upwards on an
    // empty list, as in rebuildMenus().
    menus.push_back(new ZnMarkingMenu(owner, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]));
}

void ZnMM::destroyMenus()
{
    for (ZnMarkingMenu* menu : menus)
        delete menu;
    // The list owns its menus through plain pointers; clearing it keeps menuAt() from handing out
    // deleted ones.
    menus.clear();
}

void ZnMM::rebuildMenus(bool reload)
{
    destroyMenus();
    ensureDefinitions(reload);
    for (int i = 0; i < kMenuCount; ++i)
        createMenu(i);
}

// Changes the existing menu objects in place, so pointers to them stay valid. The stored
// definitions keep their old commands until saveMenusToDefinitions() is called.
void ZnMM::resetMenusToDefaults()
{
    for (int i = 0; i < int(menus.size()); ++i) {
        ZnMMDefinition definition;
        loadDefaultDefinition(i, &definition);
        const std::vector<int>& c = definition.commands;
        menus[std::size_t(i)]->setCommands(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    }
}

void ZnMM::saveMenusToDefinitions()
{
    // Maps the argument order of setCommands() to menu positions: the first command comes from
    // position 6, the fourth from 8, the fifth from 0. A position missing from the map reads as 0,
    // an empty one.
    static const int kOrder[8] = {6, 4, 2, 8, 0, 10, 12, 14};
    for (int i = 0; i < int(menus.size()); ++i) {
        std::map<int, int> byPosition;
        menus[std::size_t(i)]->commandsByPosition(byPosition);
        int c[8];
        for (int j = 0; j < 8; ++j)
            c[j] = byPosition[kOrder[j]];
        // Updates the definitions in memory; writing them to disk takes a separate
        // saveRondelMenus().
        definitionFor(rondelMenuName(i))->setCommands(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    }
}

namespace {

// Every position of every menu with the command it holds (0 when empty),
// as the menus' records give them.
template <class Visit>
void visitPositions(const std::vector<ZnMarkingMenu*>& menus, Visit visit)
{
    for (ZnMarkingMenu* menu : menus) {
        // The commands are copied out before the visits, so a visitor may change the menu it is
        // given without disturbing the loop.
        std::map<int, int> byPosition;
        menu->commandsByPosition(byPosition);
        for (const auto& entry : byPosition)
            visit(*menu, entry.first, entry.second);
    }
}

}  // namespace

void ZnMM::updateCustomBrushItem(const ZnMMCatalogueDescription& description)
{
    // The catalogue comes first, so that items set again under the same id below can pick up the
    // new entry.
    setCatalogueEntry(description);
    visitPositions(menus, [&](ZnMarkingMenu& menu, int position, int command) {
        if (command == description.id)
            menu.setItemCommand(position, description.id);
    });
}

bool ZnMM::menusContainCommand(int id) const
{
    bool found = false;
    // The walk has no early end, so the result is or-ed to keep a match from an earlier position.
    visitPositions(menus, [&](ZnMarkingMenu&, int, int command) { found = found || command == id; });
    return found;
}

// Puts the item of command 514 in place of each custom brush, that is, each id from 10000 up. If
// the catalogue has no entry for 514, the menus stay as they are.
void ZnMM::replaceCustomBrushItems()
{
    const ZnMMItemInfo* pencil = catalogueItemFor(514);
    if (!pencil)
        return;
    visitPositions(menus, [&](ZnMarkingMenu& menu, int position, int command) {
        if (command > 9999)
            menu.setItem(position, *pencil);
    });
}

// kind is a set of bits, and resets without the marking menu bit are ignored. The defaults
// overwrite the stored definitions; the menu objects are not touched here.
void ZnMM::beforeReset(int kind)
{
    if (!(kind & kResetMarkingMenus))
        return;
    for (int i = 0; i < kMenuCount; ++i)
        loadDefaultDefinition(i, definitionFor(rondelMenuName(i)));
}

namespace {

kyTool* makeMarkingMenuTool(ZnSketchToolManager* manager)
{
    // The current view controller is looked up when the manager runs this maker, not when the
    // maker is registered.
    return new ZnMM(ZnSketchViewController::current(), manager);
}

}  // namespace

void registerMarkingMenuTool() { ZnSketchToolManager::addToolMaker(&makeMarkingMenuTool); }
