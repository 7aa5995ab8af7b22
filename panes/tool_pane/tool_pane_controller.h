#pragma once
// ZnToolPaneController: shows, hides and places the tool pane, performs its
// buttons' commands through the marking-menu tool, keeps the buttons'
// selected looks in step with the current tool (the tools report every
// switch through highlightTool) and the Undo and Redo buttons in step with
// the document's undo manager. The pane's place, visibility and dock edge
// are kept in the tool palette's preferences.

#include "foundation/core/callback_signal.h"
#include "panes/framework/pane_controller.h"

#include <functional>

class ZnToolPane;

class ZnToolPaneController : public ZnPaneController {
public:
    // The undo and redo buttons.
    static constexpr int kUndoItem = 0;
    static constexpr int kRedoItem = 1;
    static constexpr int kSymmetryXItem = 10;
    static constexpr int kSymmetryYItem = 11;
    static constexpr int kFreeCommand = 612;

    // Built on first use, destroyed at exit.
    static ZnToolPaneController& instance();

    void afterReset(int kind) override;
    void showPane() override;
    void hidePane() override;
    // The close button toggles the tool pane as a recorded action.
    void closeRequested() override;
    void paneMoved() override;
    ZnPane* pane() override;
    // The pane of the pane manager, bound to this controller.
    virtual ZnToolPane* toolPane();

    // A tool (by tool id) was switched on or off.
    void highlightTool(int toolId, bool on);
    void onToolButtonPressed(int itemId, bool selected);
    // Opens the steady-stroke window for its button; false for any other.
    bool openToolOptions(int itemId);
    // Follows the current document's undo manager (once per show, and again
    // whenever the document installs a new one).
    void connectUndoManager();
    void onUndoChanged(bool alive);
    void updateUndoRedo(bool canUndo, bool canRedo);
    void resetPlacement();
    bool isBusy() const { return m_busy; }

    // Seams the program fills in: how a command is performed (the
    // marking-menu tool's, by default) and how the steady-stroke window
    // opens over the main window.
    std::function<void(int command)> performCommand;
    std::function<void()> openSteadyStroke;

private:
    ZnToolPaneController();
    ~ZnToolPaneController() override;
    void perform(int command);

    kyRTB::Signal m_tracking;
    kyRTB::Connection* m_undoConnection = nullptr;
    bool m_busy = false;
};
