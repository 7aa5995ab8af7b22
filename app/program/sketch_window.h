#pragma once
// ZnWin32SketchWindow: the program's main frame, made and owned by the main
// window controller. It holds the canvas area: the canvas window with its
// view controller, whose pen and scroll-bar events go to the Rondel and then
// the tool manager, the brush tool current; and the layer list's model. Closing it asks to
// save the changed document first; the File menu lists the recent files.
// Its end ends the message loop.
//
// ZnSketchMainWindow: the controller with this frame, as the program and
// its tests make it.

#include "app/program/colour_pad_wiring.h"
#include "app/program/file_browser_wiring.h"
#include "app/program/layer_list_wiring.h"
#include "app/program/main_frame_commands.h"
#include "app/program/rondel_wiring.h"
#include "canvas/main_window/win_sketch_window_controller.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "services/preferences/preference_reset_handler.h"

#include <memory>
#include <vector>

class ZnBrushUIPort;
class ZnCanvasOutlineWiring;
class ZnPaletteVisibility;
class ZnPreferencesWiring;
class ZnSketchToolManager;
class ZnToolWiring;

// The frame opens where it was last closed (its restored rectangle, kept on
// the work area) unless Ctrl is held at start-up.
class ZnWin32SketchWindow : public ZnSketchFrameWindow, public kyPreferenceResetEventHandler {
public:
    // Another start of the program finds the running one by this class.
    static constexpr const char16_t* kClassName = u"com.orbel.ZnWin32SketchWindowQuillmarchBrisk6";

    explicit ZnWin32SketchWindow(ZnWinSketchWindowController& controller);
    ~ZnWin32SketchWindow() override;

    // The size create makes the frame (unless it opens at its initial rect).
    void setSize(int width, int height);
    // Registers the class and makes the frame with its menu, hidden.
    bool create() override;
    // The canvas window is in the frame: the tools, commands and layer list
    // join it.
    void canvasAttached() override;

    // Closes when the document is closed, keeping the restored rectangle.
    void onClose() override;
    // A termination request closes as onClose does, but gives the changes up
    // without the save question: nobody may be there to answer it.
    void closeUnasked();
    // A reset of kind bit 8 forgets the stored place.
    void beforeReset(int kind) override;
    // A wheel turn zooms at the pointer by the lines the system scrolls.
    void onMouseWheel(w32::LPARAM lParam, w32::WPARAM wParam) override;
    // Dropped files go to the controller, which opens one at a time.
    void onDropFiles(w32::HDROP drop) override;
    void onDestroy() override;
    // The File menu's recent files, filled each time the menu bar opens,
    // and the items enabled and checked as the commands say.
    void onInitMenu(w32::HMENU menu) override;
    // The update check's answer, posted once it has been read.
    void onAppMessage16() override;
    // Requests from another start of the program: a file to open and a
    // screen capture, each opened as the document in the shown frame.
    w32::LRESULT onAppMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) override;
    void onEnable(w32::WPARAM enabled) override;
    // Menu and accelerator commands.
    void onCommand(int id, int notification) override;
    // A held hotkey ends when the frame is minimised or deactivated: its
    // release would go to another window.
    void onMinimize() override;
    void onDeactivate(w32::LPARAM lParam) override;
    // The canvas area; null until the frame is made.
    ZnWinSketchViewController* canvas() const;

private:
    // Keeps the restored rectangle for the next start, then destroys the frame.
    void destroyKeepingPlace();
    // The hotkeys that reach the layer list, the palettes, the guides and
    // the document.
    void connectHotkeys(ZnSketchToolManager& tools);

    ZnWinSketchWindowController& m_controller;
    int m_width = 1024;
    int m_height = 720;
    bool m_attached = false;
    std::unique_ptr<ZnBrushUIPort> m_brushUI;
    std::unique_ptr<ZnMainFrameCommands> m_commands;
    std::unique_ptr<ZnToolWiring> m_toolWiring;
    std::unique_ptr<ZnLayerListWiring> m_layers;
    std::unique_ptr<ZnRondelWiring> m_rondel;
    std::unique_ptr<ZnPaletteVisibility> m_palettes;
    std::unique_ptr<ZnColourPadWiring> m_colourPad;
    std::unique_ptr<ZnCanvasOutlineWiring> m_outlines;
    std::unique_ptr<ZnPreferencesWiring> m_preferences;
};

// The zoom steps of a wheel turn of `delta` (120 a notch) when a notch
// scrolls `lines` lines: delta * lines / 120 in whole steps of 120 / lines,
// signed like delta; 0 when lines is 0 or above 120, and for a turn smaller
// than one step.
int wheelZoomSteps(int delta, unsigned lines);

// The Edit commands Undo to Select All (33008 to 33014) on the edit control
// with the keyboard focus: true when `focus` is one (its class "Edit" or
// ending in ".EDIT") and the command went to it, and nothing else is to
// run. Redo does nothing in an edit control.
bool runEditCommandOnFocus(w32::HWND focus, int id);

// The "Open Recent" menu: the names given (oldest first) newest on top, a
// separator, then "Clear Recent"; only "Clear Recent" while there are none.
void fillRecentFileMenu(w32::HMENU recentMenu, const std::vector<kyString::IString>& names);

class ZnSketchMainWindow {
public:
    ZnSketchMainWindow();
    ~ZnSketchMainWindow();
    ZnSketchMainWindow(const ZnSketchMainWindow&) = delete;
    ZnSketchMainWindow& operator=(const ZnSketchMainWindow&) = delete;

    // Makes the frame of that size with its canvas area and a new document,
    // and shows it. False when the frame could not be made.
    bool createFrame(int width, int height);

    ZnWinSketchWindowController& controller() { return m_controller; }
    ZnWin32SketchWindow* frame() const;
    w32::HWND handle() const;
    ZnWinSketchViewController* canvas() const;

private:
    ZnFileBrowsingSketchWindowController m_controller;
};
