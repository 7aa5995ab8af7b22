#pragma once
// ZnToolPaletteController: the floating tool palette apart from its window:
// the visibility preference, the undo and redo buttons in step with the
// current document's undo manager, which button shows the active tool,
// guides and stroke shape, and what a press does. The palette is the tool
// user interface only while the palette UI is forced; the Windows class
// below owns the dialog and implements the window operations. Main thread
// only.
#include "foundation/core/callback_signal.h"
#include "foundation/strings/istring.h"
#include "services/preferences/preference_reset_handler.h"

#include <functional>

class ZnToolPaletteController : public kyPreferenceResetEventHandler {
public:
    static constexpr int kUndoButton = 0;
    static constexpr int kRedoButton = 1;
    static constexpr int kSymmetryXButton = 10;
    static constexpr int kSymmetryYButton = 11;
    static constexpr int kFreeButton = 12;
    static constexpr int kFreeCommand = 612;

    // The process-wide palette, made on first call over the main window
    // given to setMainWindow (none: no window), destroyed at exit.
    static ZnToolPaletteController* instance();
    static bool exists();

    ZnToolPaletteController();
    ~ZnToolPaletteController() override;

    // Stores the visibility and follows the undo manager.
    virtual void show();
    virtual void hide();
    virtual bool isVisible() = 0;
    virtual void destroyWindow() = 0;
    // Momentary buttons ignore it.
    virtual void setButtonState(int id, bool down) = 0;
    // Only buttons that can be disabled (undo and redo) take it.
    virtual void setButtonEnabled(int id, bool enabled) = 0;
    // A rectangle of the palette picture (rows from the bottom).
    virtual void addToolTip(int x, int y, int width, int height, const kyString::IString& text) = 0;
    virtual void removeToolTips() = 0;

    // Connects once to the current document's undo manager (again after
    // the manager went away) and shows its state at once.
    void connectToUndoManager();
    // true: the undo state changed; false: the manager is going.
    void onUndoStateChanged(bool alive);
    void setUndoRedoEnabled(bool canUndo, bool canRedo);
    // A tool (by tool id) was switched on or off.
    void highlightTool(int toolId, bool on);
    bool isBusy() const { return m_busy; }
    bool isConnectedToUndoManager() const { return m_undoConnection != nullptr; }

    // Seams the program fills in: how a marking-menu command is performed
    // and the symmetry tool's two switches.
    std::function<void(int command)> performCommand;
    std::function<void(bool& x, bool& y)> symmetryFlags;

protected:
    // What pressing (down) or releasing a button does: its command, and
    // "Free" pressed or released to match.
    void pressButton(int id, bool down);
    void perform(int command);
    // After a button was switched on or off: "Free" as it must look then.
    void followWithFree(int button, bool on);

private:
    kyRTB::Signal m_trackedConnections;
    kyRTB::Connection* m_undoConnection = nullptr;
    bool m_busy = false;
};
