#pragma once
// The main window controller and the current canvas view as the commands
// reach them.
#include "foundation/strings/istring.h"

class ZnCommandWindow {
public:
    virtual ~ZnCommandWindow() = default;

    // Main window controller.
    virtual bool addImage() = 0;
    virtual void showImageSizeDialog() = 0;
    virtual void showCanvasSizeDialog() = 0;
    virtual void showBrightnessContrastDialog() = 0;
    virtual void showHueSaturationDialog() = 0;
    virtual void showColorBalanceDialog() = 0;
    virtual void clearRecentFiles() = 0;
    // Entry index counts from 1; empty when there is no such entry.
    virtual kyString::IString recentFilePath(int index) const = 0;
    virtual void close() = 0;
    virtual bool isPresentationMode() const = 0;
    virtual void setPresentationMode(bool on) = 0;
    virtual bool isFullScreen() const = 0;
    virtual void saveRecording() = 0;
    virtual void loadRecording() = 0;

    // Current view.
    virtual bool isNub() const = 0;
    virtual bool isLeftHanded() const = 0;
    virtual bool areCoordinateSystemsShown() const = 0;
    virtual void setShowCoordinateSystems(bool show) = 0;
    virtual bool areRondelHotspotsShown() const = 0;
    virtual void toggleRondelHotspots() = 0;
    // Closes and reopens the view's tablet context when it has one.
    virtual void reopenTabletContext() = 0;
    // The view module's symmetry flags: X horizontal, Y vertical.
    virtual bool symmetryFlag(bool vertical) const = 0;
    virtual void toggleSymmetryFlag(bool vertical) = 0;

    // The colour puck and the brush puck on the canvas.
    virtual bool isColorPuckShown() const = 0;
    virtual void toggleColorPuck() = 0;
    virtual bool isBrushPuckShown() const = 0;
    virtual void toggleBrushPuck() = 0;

    // The layer pane controller's answer for a layer marking-menu command.
    virtual bool layerMarkingCommandEnabled(int command) const = 0;
};
