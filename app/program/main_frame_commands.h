#pragma once
// The main frame's menu and accelerator commands: the application commands
// with the shell's services, and the frame as their window. Closing, full
// screen, Add Image, the image dialogs, the recent files and the
// recordings go to the main window controller; the other window questions
// answer "no" and their requests do nothing. Once the canvas area is
// attached, the commands see the controller's document.

#include "app/commands/application_commands.h"
#include "app/commands/command_window.h"
#include "app/commands/shell_command_services.h"
#include "app/program/canvas_document_commands.h"
#include "app/program/task_progress_window.h"
#include "app/program/tool_manager_commands.h"

#include <memory>

class ZnLayerListWiring;
class ZnSketchRondel;
class ZnSketchViewController;
class ZnWin32Window;

class ZnMainFrameCommands : public ZnCommandWindow {
public:
    // Installs itself and the shell's services as the commands' targets.
    explicit ZnMainFrameCommands(ZnWin32Window& frame);
    ~ZnMainFrameCommands() override;
    ZnMainFrameCommands(const ZnMainFrameCommands&) = delete;
    ZnMainFrameCommands& operator=(const ZnMainFrameCommands&) = delete;

    bool dispatch(int id) { return m_commands.dispatch(id); }
    ZnApplicationCommands& applicationCommands() { return m_commands; }
    // Installs the sketch document's commands as the commands' document and
    // action maker, and the tool manager as their tools.
    void attachCanvas(ZnSketchViewController& canvas, ZnSketchToolManager& tools);

    void close() override;
    bool isFullScreen() const override;

    // The main window controller's: Add Image, the image dialogs, the
    // recent files and the recordings.
    bool addImage() override;
    void showImageSizeDialog() override;
    void showCanvasSizeDialog() override;
    void showBrightnessContrastDialog() override;
    void showHueSaturationDialog() override;
    void showColorBalanceDialog() override;
    void clearRecentFiles() override;
    kyString::IString recentFilePath(int index) const override;
    bool isPresentationMode() const override { return false; }
    void setPresentationMode(bool) override {}
    void saveRecording() override;
    void loadRecording() override;
    // The Rondel's modes and hot-spot display; "no" before it exists.
    void setRondel(ZnSketchRondel* rondel) { m_rondel = rondel; }
    bool isNub() const override;
    bool isLeftHanded() const override;
    bool areCoordinateSystemsShown() const override { return false; }
    void setShowCoordinateSystems(bool) override {}
    bool areRondelHotspotsShown() const override;
    void toggleRondelHotspots() override;
    void reopenTabletContext() override {}
    // The paint core's symmetry switches: X mirrors with vertical false.
    bool symmetryFlag(bool vertical) const override;
    void toggleSymmetryFlag(bool vertical) override;
    bool isColorPuckShown() const override;
    void toggleColorPuck() override;
    bool isBrushPuckShown() const override;
    void toggleBrushPuck() override;
    // The layer pane's answers; "no" before the layer list exists.
    void setLayerList(ZnLayerListWiring* layers) { m_layers = layers; }
    bool layerMarkingCommandEnabled(int command) const override;

private:
    ZnWin32Window& m_frame;
    ZnShellCommandServices m_services;
    std::unique_ptr<ZnCanvasDocumentCommands> m_document;
    std::unique_ptr<ZnTaskProgressWindow> m_progress;
    std::unique_ptr<ZnToolManagerCommands> m_tools;
    ZnApplicationCommands m_commands;
    ZnSketchRondel* m_rondel = nullptr;
    ZnLayerListWiring* m_layers = nullptr;
};
