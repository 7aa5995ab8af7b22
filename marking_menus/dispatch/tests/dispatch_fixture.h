#pragma once
// Test support: a tool manager of recording tools, the dispatch's slots
// filled with recorders, and one log of everything they were asked to do.
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/mm_services.h"
#include "marking_menus/dispatch/tests/action_description.h"
#include "marking_menus/menus/item_catalogue.h"
#include "marking_menus/menus/tests/menu_test_support.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

#include <memory>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

// Stands in for a real tool under a chosen id. Activation and deactivation succeed and flip the
// inherited engaged flag, but write nothing to the log, so tests check them through engaged()
// instead.
class RecordingTool : public ZnTool {
public:
    RecordingTool(ZnSketchToolManager* manager, int id, bool shape) : ZnTool(manager), m_id(id), m_shape(shape) {}
    bool activate() override
    {
        engaged = true;
        return true;
    }
    bool deactivate() override
    {
        engaged = false;
        return true;
    }
    int id() const override { return m_id; }
    kyString::CString typeName() const override { return "Recording"; }
    bool isStrokeShapeMode() const override { return m_shape; }

private:
    int m_id;
    bool m_shape;
};

// Each command appends its own name to a log owned by someone else, which must outlive this
// object. The queries answer from the public fields, so a test sets the document's state directly.
class RecordingCommands : public ZnMMAppCommands {
public:
    explicit RecordingCommands(Log& log) : m_log(log) {}
    void selectAll() override { m_log.push_back("selectAll"); }
    void deselect() override { m_log.push_back("deselect"); }
    void clear() override { m_log.push_back("clear"); }
    void copyLayer() override { m_log.push_back("copyLayer"); }
    void copyMerged() override { m_log.push_back("copyMerged"); }
    void paste() override { m_log.push_back("paste"); }
    void cut() override { m_log.push_back("cut"); }
    void cropToSelection() override { m_log.push_back("cropToSelection"); }
    void cropTool() override { m_log.push_back("cropTool"); }
    void addImage() override { m_log.push_back("addImage"); }
    void brightnessContrast() override { m_log.push_back("brightnessContrast"); }
    void hueSaturation() override { m_log.push_back("hueSaturation"); }
    void colorBalance() override { m_log.push_back("colorBalance"); }
    void grayscale() override { m_log.push_back("grayscale"); }
    void invert() override { m_log.push_back("invert"); }
    void rotateCanvasLeft() override { m_log.push_back("rotateCanvasLeft"); }
    void rotateCanvasRight() override { m_log.push_back("rotateCanvasRight"); }
    void mirrorCanvas() override { m_log.push_back("mirrorCanvas"); }
    void flipCanvasVertical() override { m_log.push_back("flipCanvasVertical"); }
    void mirrorLayer() override { m_log.push_back("mirrorLayer"); }
    void flipLayerVertical() override { m_log.push_back("flipLayerVertical"); }
    void toggleSymmetryX() override { m_log.push_back("symmetryX"); }
    void toggleSymmetryY() override { m_log.push_back("symmetryY"); }
    bool isCurrentLayerPaintable() const override { return paintable; }
    bool hasActiveSelection() const override { return selection; }
    bool clipboardHasImage() const override { return clipboard; }
    bool isLayerCommandEnabled(int command) const override { return command == enabledLayerCommand; }

    bool paintable = false, selection = false, clipboard = false;
    // Holds the single layer command reported as enabled. With 593 here, 592 is still reported as
    // disabled.
    int enabledLayerCommand = 0;

private:
    Log& m_log;
};

// Carries the command id in its type name, so that describeAction logs "File541" for command 541
// and file commands can be told apart.
class FileAction : public kyAction {
public:
    explicit FileAction(int command) : m_name("File" + std::to_string(command)) {}
    bool perform() override { return true; }
    kyString::CString typeName() const override { return m_name.c_str(); }

private:
    std::string m_name;
};

class DispatchFixture {
public:
    explicit DispatchFixture(int firstTool = kRectSelectToolId)
    {
        ensureMarkingMenuCatalogue();
        for (int id : {0, 2, 4, 5, 6, 7, 8, 13, 14, 15, 22})
            manager.addTool(new RecordingTool(&manager, id, false));
        // These ids report stroke-shape mode, unlike the ones above, which lets the tests see a
        // guide and a shape tool displace each other.
        for (int id : {17, 18, 19, 20, 24})
            manager.addTool(new RecordingTool(&manager, id, true));
        ZnMMServices& s = ZnMMServices::installed();
        // Starting from a fresh object keeps slots set by an earlier test from surviving into this
        // one.
        s = ZnMMServices();
        s.commands = &commands;
        // Takes ownership of the action: it is described first, since deleting it ends its life,
        // and it is never performed. A submitted action therefore changes no state in a test.
        s.submitAction = [this](kyAction* action) {
            log.push_back(describeAction(action));
            delete action;
        };
        s.layerOperation = [this](int c) { log.push_back("layer " + std::to_string(c)); };
        s.refreshBrushWindows = [this] { log.push_back("brush windows"); };
        s.clearMarloSelection = [this] { log.push_back("marlo clear"); };
        s.leaveFloodFillBrush = [this] { log.push_back("leave flood fill"); };
        // Besides logging, this really disengages the three guide tools, as the tests on guides
        // and shapes check the tools' state and not just the log.
        s.deactivateSnapGuide = [this] {
            log.push_back("snap guide off");
            for (int id : {13, 14, 22})
                manager.toolById(id)->deactivate();
        };
        s.showNotificationPane = [this] { log.push_back("notifications"); };
        // The flag is read when the slot is called, so a test can set it after the fixture is
        // built.
        s.isSandboxed = [this] { return sandboxed; };
        s.isRondelNub = [this] { return nub; };
        s.isFullScreen = [this] { return fullScreen; };
        s.makeFileAction = [](int command) { return new FileAction(command); };
        manager.highlightTool = [this](int id, bool on) {
            log.push_back("highlight " + std::to_string(id) + (on ? " on" : " off"));
        };
        mm = new ZnMM(nullptr, &manager);
        manager.addTool(mm);
        // The tool must already be registered, hence the call comes last. The log has to be empty
        // after this, because tests compare the first take() with the entries of their first
        // command alone.
        manager.setCurrentTool(firstTool);
    }
    // The slots capture this fixture, so they are cleared before its members are destroyed.
    ~DispatchFixture() { ZnMMServices::installed() = ZnMMServices(); }

    int currentTool() const { return manager.currentTool() ? manager.currentTool()->id() : -1; }
    // The id must be one registered in the constructor, since the result of toolById is used
    // without a check.
    bool engaged(int id) const { return manager.toolById(id)->isEngaged(); }
    Log take()
    {
        Log out;
        out.swap(log);
        return out;
    }

    SizedImages images;
    Log log;
    // Initialised with a reference to log, so log has to stay declared before it.
    RecordingCommands commands{log};
    ZnSketchToolManager manager;
    ZnMM* mm = nullptr;
    bool sandboxed = false, nub = false, fullScreen = false;
};
