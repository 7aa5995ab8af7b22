#include "marking_menus/dispatch/marking_menu_tool.h"

#include "actions/undo/undo_actions.h"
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

ZnMMServices& ZnMMServices::installed()
{
    static ZnMMServices services;
    return services;
}

namespace {

ZnMMServices& services() { return ZnMMServices::installed(); }

template <class... Args>
void call(const std::function<void(Args...)>& slot, Args... args)
{
    if (slot)
        slot(args...);
}

bool ask(const std::function<bool()>& slot) { return slot && slot(); }

// The commands that are one application command each.
struct AppCommandRow {
    int id;
    void (ZnMMAppCommands::*run)();
};
const AppCommandRow kAppCommands[] = {
    {508, &ZnMMAppCommands::deselect},
    {534, &ZnMMAppCommands::clear},
    {535, &ZnMMAppCommands::copyLayer},
    {537, &ZnMMAppCommands::paste},
    {538, &ZnMMAppCommands::cut},
    {539, &ZnMMAppCommands::cropToSelection},
    {540, &ZnMMAppCommands::cropTool},
    {544, &ZnMMAppCommands::addImage},
    {545, &ZnMMAppCommands::brightnessContrast},
    {546, &ZnMMAppCommands::hueSaturation},
    {547, &ZnMMAppCommands::colorBalance},
    {548, &ZnMMAppCommands::grayscale},
    {549, &ZnMMAppCommands::invert},
    {550, &ZnMMAppCommands::rotateCanvasLeft},
    {551, &ZnMMAppCommands::rotateCanvasRight},
    {552, &ZnMMAppCommands::mirrorCanvas},
    {553, &ZnMMAppCommands::flipCanvasVertical},
    {554, &ZnMMAppCommands::mirrorLayer},
    {555, &ZnMMAppCommands::flipLayerVertical},
};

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

bool colorForCommand(int commandId, kyColorRGBA* colour)
{
    struct Row {
        int id;
        float r, g, b, a;
    };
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
    if (commandId >= 565 && commandId <= 573) {
        // Gray N0 % is the level 1 - N/10.
        const float level = 1.0f - float(commandId - 564) / 10.0f;
        *colour = kyColorRGBA(level, level, level, 1.0f);
        return true;
    }
    if (commandId >= 629 && commandId <= 636) {
        const unsigned char* c = kMarlo[commandId - 629];
        *colour = kyColorRGBA(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
        return true;
    }
    return false;
}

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
    rebuildMenus(false);
    kyPreferenceResetEventHandler::registerHandler(this);
}

ZnMM::~ZnMM()
{
    kyPreferenceResetEventHandler::unregisterHandler(this);
    destroyMenus();
}

ZnMM* ZnMM::instance()
{
    if (!ZnSketchToolManager::exists())
        return nullptr;
    return dynamic_cast<ZnMM*>(ZnSketchToolManager::instance()->toolById(kMarkingMenuToolId));
}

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

void ZnMM::performCommand(int commandId)
{
    if (commandId < 1)
        return;
    const int k = commandId < 10000 ? commandId : 10000;
    if (performing)
        return;
    PerformingScope scope(performing);
    if (commandNeedsToolsFinished(k))
        managerAsSketchToolManager()->finishPendingOperations(0);
    perform(k, commandId);
}

void ZnMM::perform(int k, int commandId)
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    ZnMMAppCommands* app = services().commands;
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
    for (const AppCommandRow& row : kAppCommands)
        if (row.id == k) {
            (commands.*row.run)();
            return;
        }
    switch (k) {
    case 500:
        submit(new ZnActualSizeAction);
        return;
    case 501:
        submit(new ZnZoomToFitAction);
        return;
    case 502:
        guidesOff();
        selectTool(kPanZoomToolId);
        return;
    case 503:
        guidesOff();
        selectTool(kLassoToolId);
        return;
    case 504:
        submit(new ZnDisplayEditorsAction(ZnDisplayEditorsAction::kLayers));
        return;
    case 505: {
        const kyTool* current = manager->currentTool();
        const bool toggle = current && (current->id() == kBrushToolId || isFloodFillToolCurrent());
        submit(new ZnLastBrushAction(toggle));
        selectTool(toggle ? tools->defaultToolForBrush() : kBrushToolId);
        return;
    }
    case 506:
        guidesOff();
        selectTool(kRectSelectToolId);
        return;
    case 507:
        guidesOff();
        commands.selectAll();
        return;
    case 513:
        submit(new ZnDisplayEditorsAction(ZnDisplayEditorsAction::kBrushes));
        return;
    case 522:
        submit(new ZnChangeBrushAction(12));
        selectTool(kFloodFillToolId);
        return;
    case 523:
        submit(new ZnChangeBrushAction(13));
        selectTool(kFloodFillAllToolId);
        return;
    case 532:
        submit(new ZnUndoAction);
        tools->resumePendingOperation();
        return;
    case 533:
        submit(new ZnRedoAction);
        tools->resumePendingOperation();
        return;
    case 536:
        commands.selectAll();
        commands.copyMerged();
        return;
    case 541:
    case 542:
    case 543:
    case 585:
    case 587: {
        if ((k == 585 || k == 587) && ask(services().isSandboxed))
            return;
        if (kyAction* action = services().makeFileAction ? services().makeFileAction(k) : nullptr)
            submit(action);
        if ((k == 541 || k == 542) && !isFloodFillToolCurrent())
            selectTool(kBrushToolId);
        return;
    }
    case 559:
        submit(new ZnDisplayEditorsAction(ZnDisplayEditorsAction::kColorEditor));
        return;
    case 582:
    case 583:
        setRondelMode(ask(services().isRondelNub), ask(services().isFullScreen), k == 582);
        return;
    case 589:
        guidesOff();
        selectTool(kTransformLayerToolId);
        return;
    case 604:
        toggleGuide(kRulerToolId);
        return;
    case 605:
        toggleGuide(kEllipseToolId);
        return;
    case 637:
        toggleGuide(kFrenchCurveToolId);
        return;
    case 606:
    case 607: {
        if (k == 606)
            commands.toggleSymmetryX();
        else
            commands.toggleSymmetryY();
        const kyTool* symmetry = manager->toolById(kSymmetryToolId);
        if (symmetry && symmetry->isEngaged())
            tools->selectDefaultToolForBrush();
        return;
    }
    case 608:
        strokeShapeMode(kLineToolId);
        return;
    case 609:
        strokeShapeMode(kRectangleToolId);
        return;
    case 610:
        strokeShapeMode(kOvalToolId);
        return;
    case 611:
        strokeShapeMode(kPolylineToolId);
        return;
    case 638:
        strokeShapeMode(kSmoothToolId);
        return;
    case 612:
        freeDrawing();
        return;
    case 622:
        submit(new ZnDisplayEditorsAction(ZnDisplayEditorsAction::kColorLibrary));
        return;
    case 682:
        call(services().showNotificationPane);
        return;
    case 10000:
        submit(new ZnChangeBrushAction(commandId));
        selectTool(kBrushToolId);
        return;
    default:
        break;
    }
    int brush = 0;
    if (brushIdForCommand(k, &brush)) {
        submit(new ZnChangeBrushAction(brush));
        selectTool(kBrushToolId);
        return;
    }
    performLayerCommand(k);
}

void ZnMM::performLayerCommand(int command)
{
    const bool isLayerCommand =
        (command >= 590 && command <= 603) || (command >= 613 && command <= 616) || command == 621;
    if (isLayerCommand)
        call(services().layerOperation, command);
}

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
    managerAsSketchToolManager()->suspendStrokeShapeMode();
    if (kyTool* shape = manager->toolById(toolId)) {
        shape->activate();
        selectTool(kBrushToolId);
    }
}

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

ZnMarkingMenu* ZnMM::menuAt(int index) const
{
    return index >= 0 && index < int(menus.size()) ? menus[std::size_t(index)] : nullptr;
}

void ZnMM::updateItemStates(ZnMarkingMenu* menu)
{
    ZnMMAppCommands* commands = services().commands;
    if (!menu || !menu->markMenu() || !commands)
        return;
    const kyTool* current = manager ? manager->currentTool() : nullptr;
    const bool selecting = current && (current->id() == kRectSelectToolId || current->id() == kLassoToolId) &&
                           commands->hasActiveSelection();
    for (int position : itemPositions) {
        const int command = menu->markMenu()->valueAtPosition(position);
        if (command == 0)
            continue;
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
    menus.push_back(new ZnMarkingMenu(owner, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]));
}

void ZnMM::destroyMenus()
{
    for (ZnMarkingMenu* menu : menus)
        delete menu;
    menus.clear();
}

void ZnMM::rebuildMenus(bool reload)
{
    destroyMenus();
    ensureDefinitions(reload);
    for (int i = 0; i < kMenuCount; ++i)
        createMenu(i);
}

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
    static const int kOrder[8] = {6, 4, 2, 8, 0, 10, 12, 14};
    for (int i = 0; i < int(menus.size()); ++i) {
        std::map<int, int> byPosition;
        menus[std::size_t(i)]->commandsByPosition(byPosition);
        int c[8];
        for (int j = 0; j < 8; ++j)
            c[j] = byPosition[kOrder[j]];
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
        std::map<int, int> byPosition;
        menu->commandsByPosition(byPosition);
        for (const auto& entry : byPosition)
            visit(*menu, entry.first, entry.second);
    }
}

}  // namespace

void ZnMM::updateCustomBrushItem(const ZnMMCatalogueDescription& description)
{
    setCatalogueEntry(description);
    visitPositions(menus, [&](ZnMarkingMenu& menu, int position, int command) {
        if (command == description.id)
            menu.setItemCommand(position, description.id);
    });
}

bool ZnMM::menusContainCommand(int id) const
{
    bool found = false;
    visitPositions(menus, [&](ZnMarkingMenu&, int, int command) { found = found || command == id; });
    return found;
}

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
    return new ZnMM(ZnSketchViewController::current(), manager);
}

}  // namespace

void registerMarkingMenuTool() { ZnSketchToolManager::addToolMaker(&makeMarkingMenuTool); }
