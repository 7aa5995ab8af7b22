#pragma once
// Choosing the brush: the command the user picks, the eraser the pen's
// eraser end applies meanwhile, the way back to the brush before, and the
// picture the Rondel's tool indicator shows for the applied brush. The
// windows that show the brush (the brush editor and pane, the Rondel) are
// reached through a port their owners install.
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"

class ZnBrushUIPort {
public:
    virtual ~ZnBrushUIPort() = default;
    // The brush editor takes the texture a capture made (before a new brush
    // is applied) and reloads itself from the current brush.
    virtual void storeCapturedTexture(ilImage* /*image*/, const kyString::IString& /*name*/,
                                      const kyString::IString& /*kind*/)
    {}
    virtual void refreshBrushEditor() {}
    // The brush editor's warning that its capture mode holds the brush.
    virtual void warnCaptureMode() {}
    // The brush pane shows a new current brush, without selecting it.
    virtual void brushPaneCurrentBrushChanged() {}
    // Where the next start begins: the view's "InitialBrushID".
    virtual void storeInitialBrush(int /*command*/) {}
    // The Rondel's tool indicator shows the named picture; whether the
    // program's pictures hold a name.
    virtual void showToolIndicatorImage(const kyString::IString& /*name*/) {}
    virtual bool hasImage(const kyString::IString& /*name*/) const { return false; }
};

// The port in use; a default one that does nothing until the program
// installs its own (null gives the default back).
ZnBrushUIPort& brushUI();
void setBrushUIPort(ZnBrushUIPort* port);

// The command's preset paints with paint opacity exactly 0.
bool isEraserBrush(int command);

// Makes the command current and applies it (the eraser stays applied while
// the pen is turned over); an id without a preset selects 0.
void selectBrush(int command);
// Back to the brush before the current one (0 when that one is disabled).
void selectPreviousBrush();
// The pen turned over applies the eraser, and turned back the current brush.
void flipToEraserBrush();
void flipBackFromEraserBrush();

// The mode-indicator picture of the brush type of the command's preset.
kyString::IString modeIndicatorImageName(int command);
// Shows the applied brush in the Rondel's tool indicator while the brush
// tool is active.
void updateToolIndicator();
