#pragma once
// ZnMM: the marking-menu tool (tool 1, no pen handling of its own). It owns
// the seven menus the Rondel opens from its buttons, built from the Rondel
// menu definitions, keeps their items' enabled states, and is the one place
// where a command id becomes an effect: an action submitted, a tool made
// current, a guide switched, a colour or brush chosen, a window opened.
// The Rondel, the hotkeys, the tool pane and the tool palette all perform
// their commands here, so a command acts the same whichever way it came.
#include "foundation/maths/color_rgba.h"
#include "marking_menus/dispatch/mm_definition.h"
#include "marking_menus/dispatch/rondel_menu_manager.h"
#include "services/preferences/preference_reset_handler.h"
#include "tools/core/tool.h"

#include <memory>
#include <vector>

class ZnMarkingMenu;
class ZnMMAppCommands;
class kyAction;
struct ZnMMCatalogueDescription;

class ZnMM : public ZnTool, public kyPreferenceResetEventHandler {
public:
    static constexpr int kMenuCount = 7;
    // The reset kind bit of the marking menus.
    static constexpr int kResetMarkingMenus = 4;

    // The owner is handed to every menu. Builds the menus from the stored
    // definitions; on a first start (an empty store) the defaults are
    // stored and the Rondel menu file is written at once.
    ZnMM(kyPreferenceResetEventHandler* owner, ZnSketchToolManager* manager);
    ~ZnMM() override;

    int id() const override { return 1; }
    kyString::CString typeName() const override { return "ZnMM"; }

    // The tool manager's marking-menu tool, or null.
    static ZnMM* instance();

    // Ids below 1 do nothing; a command that arrives while another runs is
    // dropped. Ids from 10000 are custom brushes.
    void performCommand(int commandId);
    // A command is being performed (the re-entry guard).
    bool isPerforming() const { return performing; }
    static bool commandNeedsToolsFinished(int commandId);
    // The brush paints with the colour; every window that shows it follows.
    void changeColor(const kyColorRGBA& colour);
    void setRondelMode(bool isNub, bool isFullScreen, bool isLeftHanded);
    // Menu of Rondel button index, or null.
    ZnMarkingMenu* menuAt(int index) const;
    int menuCount() const { return int(menus.size()); }
    // Enables the menu's items by the document's and tools' state, just
    // before the menu is shown.
    void updateItemStates(ZnMarkingMenu* menu);

    // Definitions and menus.
    void loadDefaultDefinition(int index, ZnMMDefinition* definition) const;
    void buildDefaultDefinitions();
    void ensureDefinitions(bool reload);
    void createMenu(int index);
    void destroyMenus();
    void rebuildMenus(bool reload);
    void resetMenusToDefaults();
    void saveMenusToDefinitions();
    void updateCustomBrushItem(const ZnMMCatalogueDescription& description);
    bool menusContainCommand(int id) const;
    void replaceCustomBrushItems();
    void beforeReset(int kind) override;

    const ZnRondelMarkingMenuMgr& menuManagerRef() const { return *menuManager; }

private:
    // A row of the command table: the id and what it does; the id is passed
    // on for the rows that share their action.
    struct CommandRow {
        int id;
        void (*run)(ZnMM& tool, ZnMMAppCommands& commands, int commandId);
    };
    // The table's row of the id, or null.
    static const CommandRow* findCommand(int id);

    void submit(kyAction* action);
    void perform(int k, int commandId);
    void performLayerCommand(int command);
    void toggleGuide(int toolId);
    void strokeShapeMode(int toolId);
    void freeDrawing();
    void guidesOff();
    void selectTool(int toolId);
    bool isFloodFillToolCurrent() const;

    kyPreferenceResetEventHandler* owner;
    std::vector<ZnMarkingMenu*> menus;
    std::vector<int> itemPositions;
    // Not ZnTool's busy, which means a shape under way.
    bool performing = false;
    std::unique_ptr<ZnRondelMarkingMenuMgr> menuManager;
};

// The colour of a colour command (556-558, 560-573, 584, 629-636),
// snapped; false for any other id.
bool colorForCommand(int commandId, kyColorRGBA* colour);
// The modes of a Rondel mode command (574-581); false for any other id.
bool rondelModeForCommand(int commandId, bool* isNub, bool* isFullScreen, bool* isLeftHanded);

// Makes the marking-menu tool part of every tool manager made from now on,
// with the current view controller as its menus' owner.
void registerMarkingMenuTool();
